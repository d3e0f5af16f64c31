// The main HUD's selected tile: its highlight on the playfield and the
// action bar that slides up for it. At most one bar exists; a bar that
// slides out stays referenced until it says it has finished.
#include "game/hud/main/MainHud.h"

#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/main/TargetTileHud.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"

#include <vector>

namespace game::hud {

namespace {

std::shared_ptr<engine::Playfield> mainHudPlayfield() {
    return engine::Playfield::getInstance();
}

// A bar that is forgotten leaves the art too, so that its empty display
// does not pile up there selection after selection.
void mainHudDetach(const std::shared_ptr<TargetTileHud>& bar) {
    const auto& display = bar ? bar->getDisplay() : nullptr;
    if (display && display->parent())
        display->parent()->removeChild(display.get());
}

// The buttons at any depth under `root` that show the symbol, in tree order.
void mainHudButtonsUnder(const HudElement& root, std::string_view symbol,
                         std::vector<std::shared_ptr<ButtonElement>>& found) {
    for (const auto& child : root.children()) {
        auto button = std::dynamic_pointer_cast<ButtonElement>(child);
        if (button && child->getDisplay() && child->getDisplay()->qualifiedClassName() == symbol)
            found.push_back(std::move(button));
        mainHudButtonsUnder(*child, symbol, found);
    }
}

} // namespace

std::optional<ButtonElement::PlayerPress> MainHud::pressButton(std::string_view symbol) {
    std::vector<std::shared_ptr<ButtonElement>> buttons;
    if (m_TileHud)
        mainHudButtonsUnder(*m_TileHud, symbol, buttons);
    mainHudButtonsUnder(*this, symbol, buttons);
    if (buttons.empty())
        return std::nullopt;
    for (const auto& button : buttons) {
        if (button->playerReach() == ButtonElement::PlayerPress::Pressed)
            return button->pressAsPlayer();
    }
    // Why the first one that does something cannot be reached.
    for (const auto& button : buttons) {
        if (button->getClickFunction())
            return button->playerReach();
    }
    return buttons.front()->playerReach();
}

void MainHud::listenToBar(bool on) {
    if (!m_TileHud || on == m_ListeningToBar)
        return;
    m_ListeningToBar = on;
    const auto listener = rt::bind(this, &MainHud::onTargetTileCleanup);
    if (on)
        m_TileHud->addEventListener(TargetTileHud::kFinishedTileSlideOut, listener);
    else
        m_TileHud->removeEventListener(TargetTileHud::kFinishedTileSlideOut, listener);
}

void MainHud::targetTile(const TilePtr& tile) {
    if (tile == m_Tile)
        return;
    clearTargetTileHard(true);
    m_Tile = tile;
    if (!m_Tile)
        return;
    const auto playfield = mainHudPlayfield();
    if (playfield)
        playfield->startHighlightTile(m_Tile, kPlayfieldEndOn);
    if (!m_TileHud) {
        assignNextTargetTile();
    }
    if (playfield && m_Tile)
        playfield->panToGameObjCenter(*m_Tile, kPanTime);
}

void MainHud::toggleTargetTile(const TilePtr& tile) {
    if (tile && tile == m_Tile)
        clearTargetTile();
    else
        targetTile(tile);
}

void MainHud::showTargetHud() {
    if (const auto playfield = mainHudPlayfield()) {
        playfield->cancelAutoPan();
        playfield->cancelAutoZoom();
    }
    if (m_TileHud) {
        if (rt::MovieClip* art = getDisplayAsMainHud())
            art->addChild(m_TileHud->getDisplay());
    }
    retractChatWindow();
}

void MainHud::clearTargetTile() {
    if (!m_Tile)
        return;
    if (const auto playfield = mainHudPlayfield())
        playfield->endHighlightTile();
    if (m_TileHud) {
        listenToBar(false);
        m_TileHud->cleanup();
        m_TileHud->activateSlideDownAnimation();
        listenToBar(true);
    }
    m_Tile.reset();
}

void MainHud::onTargetTileCleanup(rt::Event&) {
    listenToBar(false);
    mainHudDetach(m_TileHud);
    m_TileHud.reset();
    assignNextTargetTile();
}

void MainHud::assignNextTargetTile() {
    // No bar while a dialog is open: the last close brings it.
    if (!m_Tile || managers::DialogManager::hasDialog())
        return;
    m_TileHud = HudElement::create<TargetTileHud>(this);
    m_TileHud->setTile(m_Tile);
    showTargetHud();
}

void MainHud::clearTargetTileHard(bool forgetTile) {
    if (m_Tile) {
        if (const auto playfield = mainHudPlayfield())
            playfield->endHighlightTile();
        if (forgetTile)
            m_Tile.reset();
    }
    if (m_TileHud) {
        // The hard removal reports the slide-out at once; keep the bar
        // alive through that report.
        const auto bar = m_TileHud;
        bar->cleanupHard();
        listenToBar(false);
        mainHudDetach(bar);
        if (m_TileHud == bar)
            m_TileHud.reset();
    }
}

void MainHud::hideTargetHud() {
    if (!m_TileHud)
        return;
    if (const auto tile = m_TileHud->getTile())
        tile->deselect();
    m_TileHud->cleanup();
    const auto& display = m_TileHud->getDisplay();
    if (display && display->parent())
        display->parent()->removeChild(display.get());
}

void MainHud::moveTargetTile() {
    if (!m_Tile)
        return;
    const TilePtr tile = m_Tile;
    clearTargetTile();
    if (const auto playfield = mainHudPlayfield())
        playfield->startMoveTile(tile, kPlayfieldEndOn);
}

} // namespace game::hud
