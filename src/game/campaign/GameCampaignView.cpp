/*
 * Carries out the campaign service's requests by forwarding them to the running game, the HUD, the
 * dialogs, the planet map and the named display layers. The class adds no fields of its own: the
 * caller holds the HUD, the map and the chat lines as opaque handles and passes them back, and
 * they are cast to their concrete type again here. A handle that is empty or of the wrong type
 * makes a call do nothing, or return false or 0 where a value is due. A map is made by
 * createPlanetMap, shown by addToLayer and taken down by cleanupPlanets.
 */
#include "game/campaign/GameCampaignView.h"

#include "engine/app/Globals.h"
#include "engine/display/Display.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/campaign/CampaignHud.h"
#include "game/hud/common/HudText.h"
#include "art/SymbolInstance.h"
#include "rt/display/DisplayObjectContainer.h"
#include "game/session/Game.h"
#include "managers/events/TutorialManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"
#include "rt/platform/NativeStage.h"

#include <cmath>
#include <memory>
#include <string>

namespace game::campaign {

namespace {

constexpr std::string_view kGameCampaignViewLog = "CampaignView";

// Gives a borrowed pointer, null for an empty handle or another kind of object. The handle keeps
// the ownership, so use the pointer within one call and do not store it.
game::hud::dialog::CampaignHud* gameCampaignViewHud(const managers::CampaignView::Handle& hud) {
    return dynamic_cast<game::hud::dialog::CampaignHud*>(hud.get());
}

// initPlanets, enablePlanets, disablePlanets and cleanupPlanets rely on the null result to skip a
// handle that holds no map.
CampaignPlanetsScrollMap* gameCampaignViewMap(const managers::CampaignView::Handle& map) {
    return dynamic_cast<CampaignPlanetsScrollMap*>(map.get());
}

} // namespace

void GameCampaignView::pvpPreBattleDialog() {
    hud::HudCreationManager::pvpPreBattleDialog();
}

bool GameCampaignView::isLoading() {
    return Game::isLoading();
}

int32_t GameCampaignView::gameMode() {
    return Game::gameMode();
}

void GameCampaignView::setGameMode(int32_t mode) {
    // Tools and tests show the map without a running game.
    if (Game::getInstance())
        Game::setGameMode(mode);
    else
        Game::forceSetGameMode(mode);
}

// Silent when no game is running, as when a tool shows only the map.
void GameCampaignView::startLevelMusic() {
    if (const auto& game = Game::getInstance())
        game->startLevelMusic(rt::Value::null());
}

// 0 stands for a missing native stage, so a caller that divides by the width has to check for it.
double GameCampaignView::nativeStageWidth() {
    return Globals::nativeStage ? Globals::nativeStage->stageWidth() : 0;
}

void GameCampaignView::flushDialogs(uint32_t flags) {
    managers::DialogManager::flushDialogs(flags);
}

// True only for a dialog that is open but not the active one. An empty handle, an object that is
// no dialog and a closed dialog all give false, so false does not prove that the dialog is in
// front.
bool GameCampaignView::dialogIsCovered(const Handle& dialog) {
    auto* shown = dynamic_cast<game::hud::dialog::Dialog*>(dialog.get());
    return shown && !shown->isClosed() && !shown->isActive();
}

void GameCampaignView::closeDialog(const Handle& dialog) {
    if (auto* shown = dynamic_cast<game::hud::dialog::Dialog*>(dialog.get()))
        shown->close();
}

// ---- the campaign HUD ----------------------------------------------------------------------------

managers::CampaignView::Handle GameCampaignView::campaignHud(const PlanetPtr& planet, const BattlePtr& battle,
                                                            bool firstTimeBossDefeated) {
    return game::hud::HudCreationManager::campaignHud(planet, battle, firstTimeBossDefeated);
}

void GameCampaignView::showZoomedPlanet(const Handle& hud, const PlanetPtr& planet, const BattlePtr& battle) {
    if (auto* screen = gameCampaignViewHud(hud))
        screen->showZoomedPlanet(planet, battle);
}

// False covers both a HUD without an active mission map and a handle that holds no HUD.
bool GameCampaignView::getMissionMapActive(const Handle& hud) {
    const auto* screen = gameCampaignViewHud(hud);
    return screen && screen->getMissionMapActive();
}

void GameCampaignView::startMapWithPartySelect(const Handle& hud) {
    if (auto* screen = gameCampaignViewHud(hud))
        screen->startMapWithPartySelect();
}

// A height that is NaN or infinite becomes 0, so it cannot spread through the caller's layout
// arithmetic.
double GameCampaignView::pvePlanetStartHeight() {
    const double height = game::hud::dialog::CampaignHud::s_PvePlanetStartHeight;
    return std::isfinite(height) ? height : 0;
}

// ---- the planet map ----------------------------------------------------------------------------

managers::CampaignView::Handle GameCampaignView::createPlanetMap(const PlanetPtr& planet,
                                                                 bool firstTimeBossDefeated) {
    // The new map is not attached to any layer here; that takes a call to addToLayer with the
    // returned handle.
    return std::make_shared<CampaignPlanetsScrollMap>(planet, firstTimeBossDefeated);
}

void GameCampaignView::addToLayer(std::string_view layer, const Handle& display, double x, double y) {
    auto object = std::dynamic_pointer_cast<gpu2d::display::DisplayObject>(display);
    const auto stack = engine::Display::getInstance();
    const auto holder = stack ? stack->resolveClip(rt::Value(std::string(layer))) : nullptr;
    // Both lookups are settled before anything changes: with no object or no layer the display
    // list stays as it was, and the log line is the only sign of it.
    if (!object || !holder) {
        rt::Log::error(kGameCampaignViewLog, "no display layer " + std::string(layer) + " for the map");
        return;
    }
    holder->addChild(object);
    // The position is relative to the layer, not to the stage.
    object->setX(x);
    object->setY(y);
}

void GameCampaignView::initPlanets(const Handle& map) {
    if (auto* planets = gameCampaignViewMap(map))
        planets->initPlanets();
}

void GameCampaignView::enablePlanets(const Handle& map) {
    if (auto* planets = gameCampaignViewMap(map))
        planets->enable();
}

void GameCampaignView::disablePlanets(const Handle& map) {
    if (auto* planets = gameCampaignViewMap(map))
        planets->disable();
}

// The map cleans up its planets first and leaves the display list after that. The object itself
// lives on for as long as someone keeps a handle to it.
void GameCampaignView::cleanupPlanets(const Handle& map) {
    auto* planets = gameCampaignViewMap(map);
    if (!planets)
        return;
    planets->cleanupPlanets();
    planets->removeFromParent();
}

void GameCampaignView::preloadPlanets() {
    CampaignPlanetsScrollMap::preloadPlanets();
}

void GameCampaignView::unlockNextChallengeDifficultyDialog(const std::shared_ptr<managers::vo::TournamentTag>& tournament,
                                                           int32_t difficulty) {
    game::hud::HudCreationManager::unlockNextChallengeDifficultyDialog(tournament, difficulty);
}

void GameCampaignView::showTutorialDialog(int32_t dialogId) {
    managers::TutorialManager::showTutorialDialog(dialogId);
}

void GameCampaignView::setTutorialDialogViewed(int32_t dialogId) {
    managers::TutorialManager::setTutorialDialogViewed(dialogId);
}

// ---- chat lines ----

namespace {

// Null when the element is no HUD element or has no child of that name. The callers below treat
// both cases alike, so a misspelled child name goes unnoticed.
std::shared_ptr<hud::HudElement> gameCampaignViewChild(const managers::CampaignView::Handle& element,
                                                       std::string_view child) {
    const auto line = std::dynamic_pointer_cast<hud::HudElement>(element);
    return line ? line->getChildElementByName(child) : nullptr;
}

} // namespace

// A missing child also reads as 0, which a caller cannot tell from a child placed at 0.
double GameCampaignView::childY(const Handle& element, std::string_view child) {
    const auto found = gameCampaignViewChild(element, child);
    return found ? found->getDisplay()->y() : 0;
}

void GameCampaignView::setChildY(const Handle& element, std::string_view child, double y) {
    if (const auto found = gameCampaignViewChild(element, child))
        found->getDisplay()->setY(y);
}

double GameCampaignView::childHeight(const Handle& element, std::string_view child) {
    const auto found = gameCampaignViewChild(element, child);
    return found ? found->getDisplay()->height() : 0;
}

// The extra cast limits this to text children: a child that exists but is no HudText is left
// alone, as in setChildColor.
void GameCampaignView::setChildText(const Handle& element, std::string_view child, std::string_view text) {
    if (const auto found = std::dynamic_pointer_cast<hud::HudText>(gameCampaignViewChild(element, child)))
        found->setText(text);
}

void GameCampaignView::setChildColor(const Handle& element, std::string_view child, uint32_t color) {
    if (const auto found = std::dynamic_pointer_cast<hud::HudText>(gameCampaignViewChild(element, child)))
        found->setColor(color);
}

void GameCampaignView::setChildVisible(const Handle& element, std::string_view child, bool visible) {
    if (const auto found = gameCampaignViewChild(element, child))
        found->getDisplay()->setVisible(visible);
}

void GameCampaignView::setBackgroundColorTransform(const Handle& element, const rt::ColorTransform& transform) {
    const auto line = std::dynamic_pointer_cast<hud::HudElement>(element);
    auto* container = line ? line->getDisplayAsContainer() : nullptr;
    if (!container)
        return;
    // Looks only at the line's direct children and stops at the first match, so a background
    // nested deeper or a second one keeps its colors.
    for (int index = 0; index < container->numChildren(); ++index) {
        const auto& child = container->getChildAt(index);
        if (child && art::isSymbol(child.get(), "ModalBackgroundMC")) {
            child->setColorTransform(transform);
            return;
        }
    }
}

} // namespace game::campaign
