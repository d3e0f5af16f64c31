// The main HUD beside dialogs: the dark backdrop (the coin bar stays above
// it), the buttons switched off while a dialog is active, the chat window,
// the promotion button and the cancel-placement button.
#include "game/hud/main/MainHud.h"

#include "engine/app/Globals.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/main/CoinBar.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/events/MouseEvent.h"

namespace game::hud {

void MainHud::addMainHudBackdrop() {
    if (m_ShowMainHudBackdrop)
        return;
    rt::MovieClip* art = getDisplayAsMainHud();
    if (!art)
        return;
    // addChild puts the cover over all that is already in the art, so the coin bar is then moved
    // to the last index. With five children the cover lands at index 5, then the coin bar takes 5
    // and the cover drops to 4.
    art->addChild(m_HomeworldCover);
    if (const auto coin = findBySymbol("CoinBarMC"))
        art->setChildIndex(coin->getDisplay().get(), art->numChildren() - 1);
    // Set only once the cover is in the art; without art the flag stays false and a later call
    // tries again.
    m_ShowMainHudBackdrop = true;
}

void MainHud::removeMainHudBackdrop() {
    if (!m_ShowMainHudBackdrop)
        return;
    if (rt::MovieClip* art = getDisplayAsMainHud())
        engine::Utils::removeChild(art, m_HomeworldCover.get());
    // Cleared even when the art is gone, so the next add is not refused.
    m_ShowMainHudBackdrop = false;
}

void MainHud::addBackdropOnMultipleDialogs() {
    addMainHudBackdrop();
}

void MainHud::removeBackdropOnMultipleDialogs() {
    removeMainHudBackdrop();
}

void MainHud::forEachMainButton(bool enable) {
    // The braced list copies the pointers, so a button stays alive through its own call; a null
    // one is skipped.
    for (const auto& button : {m_AchievementsButton, m_ShopButton, m_AttackButton, m_ChatButton}) {
        if (!button)
            continue;
        if (enable)
            button->enable();
        else
            button->disable();
    }
}

void MainHud::disableMainHud() {
    // An active dialog suppresses only the cover; the buttons go off either way.
    if (!managers::DialogManager::getActive())
        addMainHudBackdrop();
    forEachMainButton(false);
}

void MainHud::enableMainHud() {
    removeMainHudBackdrop();
    forEachMainButton(true);
}

void MainHud::onDialogActive(rt::Event&) {
    retractChatWindow();
    // False keeps m_Tile, from which onAllDialogClose selects the tile again.
    clearTargetTileHard(false);
    disableMainHud();
}

void MainHud::onAllDialogClose(rt::Event&) {
    if (m_Tile) {
        // targetTile returns at once when given the tile already in m_Tile, so the member is
        // emptied first and the local copy keeps the tile alive.
        const TilePtr tile = m_Tile;
        m_Tile.reset();
        targetTile(tile);
    }
    enableMainHud();
}

void MainHud::hideOnFullscreenDialog() {
    getDisplay()->setVisible(false);
}

void MainHud::showOnFullscreenDialog() {
    getDisplay()->setVisible(true);
}

void MainHud::onClickChatButton(rt::MouseEvent&) {
    // A name of one character counts as no name here, the same as an empty one.
    if (Globals::playerName.size() > 1) {
        openChatWindow();
        return;
    }
    // A player chooses a name before chatting.
    HudCreationManager::setPlayerNameDialog([this] { openChatWindow(); });
}

void MainHud::openChatWindow() {
    if (!m_ChatWindow || !m_ChatWindowDisplay || m_ChatWindowDisplay->parent())
        return;
    // True forgets the tile, so unlike after a dialog the selection does not come back.
    clearTargetTileHard(true);
    HudServices::get().clearPlayfieldInterations();
    // The saved index may exceed the current child count: index 7 with five children becomes 5,
    // which is the top.
    if (rt::MovieClip* art = getDisplayAsMainHud())
        art->addChildAt(m_ChatWindowDisplay, std::min(m_ChatWindowIndex, art->numChildren()));
    m_ChatWindow->extend();
}

void MainHud::retractChatWindow() {
    if (m_ChatWindow)
        m_ChatWindow->retract();
}

bool MainHud::isChatWindowOpen() const {
    return m_ChatWindow && m_ChatWindowDisplay && m_ChatWindowDisplay->parent();
}

void MainHud::onAndroidBackButton() {
    retractChatWindow();
    clearTargetTileHard(false);
}

void MainHud::checkPromos() {
    switchPromoButton(HudServices::get().canDisplayPlayerPromotions());
}

void MainHud::switchPromoButton(bool show) {
    if (!m_PromoButton)
        return;
    m_PromoButton->getDisplay()->setVisible(show);
    if (show)
        m_PromoButton->addClickFunction([this](rt::MouseEvent& event) { showPromo(event); });
    else
        m_PromoButton->removeClickFunction();
}

void MainHud::showPromo(rt::MouseEvent&) {
    HudServices::get().displayPlayerPromosFromButton();
}

void MainHud::promoPurchased() {
    // Asks again instead of hiding the button, since another promotion may still be on offer.
    checkPromos();
}

void MainHud::showCancelPlacementButton() {
    if (const auto cancel = findBySymbol("CancelPlacementButtonMC"))
        cancel->getDisplay()->setVisible(true);
}

void MainHud::hideCancelPlacementButton() {
    if (const auto cancel = findBySymbol("CancelPlacementButtonMC"))
        cancel->getDisplay()->setVisible(false);
}

bool MainHud::cancelPlacementButtonIsVisible() const {
    const auto cancel = findBySymbol("CancelPlacementButtonMC");
    // Art without this symbol counts as not visible.
    return cancel && cancel->getDisplay()->visible();
}

} // namespace game::hud
