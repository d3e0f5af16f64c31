/*
 * Shows one campaign battle as a button and starts it. A redraw resolves the bound planet and
 * battle, then either hides the lock and arms the click or reduces the art to its cover and lock.
 * A click pays the planet's fuel cost, asks the HUD services to start the battle and announces a
 * successful start with an event.
 */
#include "game/hud/campaign/BattleInfo.h"

#include "art/SymbolInstance.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/player/Player.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/TutorialManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"

namespace game::hud {

RT_DEFINE_CLASS(BattleInfo, "com.vexmoor.game.hud.common", ButtonElement, [](rt::ClassBuilder<BattleInfo>&) {})

BattleInfo::BattleInfo(DisplayPtr display, HudElement* parent) : ButtonElement(std::move(display), parent) {}

BattleInfo::~BattleInfo() = default;

std::shared_ptr<engine::CampaignPlanetTag> BattleInfo::planet() const {
    return getValue("planet").as<engine::CampaignPlanetTag>();
}

// Accepts two kinds of binding: a number is looked up as a battle id, anything else is read as the
// tag itself.
std::shared_ptr<engine::CampaignBattleTag> BattleInfo::battleTag() const {
    const rt::Value bound = getValue("battleTag");
    if (bound.isNumber())
        return managers::CampaignManager::getBattleTagById(bound.toInt32());
    return bound.as<engine::CampaignBattleTag>();
}

void BattleInfo::initVariablesInternal() {
    const auto battle = battleTag();
    // Only the first campaign battle is a tutorial target, so buttons for other battles register
    // nothing.
    if (battle && battle->id == managers::TutorialManager::kTargetFirstCampaignBattleId)
        managers::TutorialManager::addTarget(managers::TutorialManager::kTargetFirstCampaignStart, m_Display);
    ButtonElement::initVariablesInternal();
}

void BattleInfo::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    const auto planetTag = planet();
    const auto battle = battleTag();
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    const auto lockIcon = engine::Utils::getChildByName(container, kLockIconName);
    // A missing planet or battle counts as locked.
    if (planetTag && battle && managers::CampaignManager::isBattleUnlocked(*planetTag, *battle)) {
        if (lockIcon)
            lockIcon->setVisible(false);
        // However often the button redraws, one click function.
        if (!getClickFunction())
            addClickFunction([this](rt::MouseEvent& event) { onClick(event); });
        return;
    }
    // This also hides a cover or lock that is a direct child, so it has to run before the two are
    // shown again.
    for (int index = 0; index < container->numChildren(); ++index)
        container->getChildAt(index)->setVisible(false);
    const auto cover = engine::Utils::getChildByType(
        container, [](const rt::DisplayObject& child) { return art::isSymbol(&child, kCoverSymbol); });
    if (cover)
        cover->setVisible(true);
    if (lockIcon)
        lockIcon->setVisible(true);
}

void BattleInfo::onClick(rt::Event&) {
    const auto planetTag = planet();
    const auto battle = battleTag();
    // m_Starting keeps a further click from paying a second time while a start is under way or
    // after it has succeeded.
    if (!battle || !planetTag || m_Starting)
        return;
    const auto& player = Player::player();
    if (!player)
        return;
    // Payment comes before the start. When it is refused, m_Starting is still false, so the player
    // can click again once there is fuel.
    if (!player->payBattleCosts(planetTag->getBattleFuelCost())) {
        HudCreationManager::showNoFuelDialog();
        return;
    }
    // Set before the call below, so a click arriving during the start returns early.
    m_Starting = true;
    // A battle that does not start gets its fuel back from the game.
    if (!HudServices::get().startBattleWithBattleTag(planetTag, battle)) {
        // Cleared on failure alone, which lets the player retry; after a success it stays set.
        m_Starting = false;
        return;
    }
    // Sent only after the start has succeeded, so listeners can take the battle as begun.
    rt::Event started(kBattleInitiated, false, false);
    dispatchEvent(started);
}

void BattleInfo::cleanupInternal() {
    removeClickFunction();
    ButtonElement::cleanupInternal();
    managers::TutorialManager::removeTarget(managers::TutorialManager::kTargetFirstCampaignStart,
                                            managers::TutorialManager::NativePtr());
}

} // namespace game::hud
