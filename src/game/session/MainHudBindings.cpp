// The services' road to the session's main HUD.
#include "game/session/MainHudBindings.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/main/MainHud.h"
#include "game/session/PlayfieldBindings.h"
#include "rt/display/DisplayObjectContainer.h"

namespace game {

namespace {

// The one owner of the HUD. It returns a reference so that create and reset can replace the
// pointer itself; the static is made on first use and starts out null.
std::shared_ptr<hud::MainHud>& mainHudHeld() {
    static std::shared_ptr<hud::MainHud> s_MainHud;
    return s_MainHud;
}

} // namespace

// The pointer is borrowed. It dangles after resetSessionMainHud() or createSessionMainHud(), so
// callers fetch it for each use and do not store it.
hud::MainHud* sessionMainHud() {
    return mainHudHeld().get();
}

std::shared_ptr<rt::DisplayObjectContainer> createSessionMainHud() {
    // The old HUD is cleaned up and taken off its parent before the factory makes the next, so the
    // two never share the screen.
    resetSessionMainHud();
    mainHudHeld() = hud::HudCreationManager::mainHud();
    // Null if the display is not a container; the HUD itself is still held then.
    return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(mainHudHeld()->getDisplay());
}

void resetSessionMainHud() {
    auto& held = mainHudHeld();
    if (!held)
        return;
    // The display is fetched before cleanup() so that it can still be detached afterwards. The
    // pointer is released last, which means sessionMainHud() still answers the old HUD while
    // cleanup runs.
    const auto display = held->getDisplay();
    held->cleanup();
    if (display && display->parent())
        display->parent()->removeChild(display.get());
    held.reset();
}

// ---- the player model ----

bool PlayfieldPlayerServices::hasMainHud() {
    return sessionMainHud() != nullptr;
}

// Without a HUD the request is dropped silently, unlike the economy's version below.
void PlayfieldPlayerServices::mainHudTargetTile(const std::shared_ptr<engine::Tile>& tile) {
    if (hud::MainHud* hud = sessionMainHud())
        hud->targetTile(tile);
}

void PlayfieldPlayerServices::updateMainHudDisplay() {
    if (hud::MainHud* hud = sessionMainHud())
        hud->updateDisplay();
}

void PlayfieldPlayerServices::checkCargo() {
    if (hud::MainHud* hud = sessionMainHud())
        hud->checkCargo();
}

// ---- the buildings ----

// Without a main HUD (tools, tests) the defaults log the selection.
void GameEconomyServices::targetTile(const std::shared_ptr<engine::Tile>& tile) {
    // The qualified base call bypasses virtual dispatch; a plain targetTile(tile) would call this
    // function again without end.
    if (hud::MainHud* hud = sessionMainHud())
        hud->targetTile(tile);
    else
        managers::EconomyServices::targetTile(tile);
}

void GameEconomyServices::clearTargetTile() {
    if (hud::MainHud* hud = sessionMainHud())
        hud->clearTargetTile();
    else
        managers::EconomyServices::clearTargetTile();
}

void GameEconomyServices::updateMainHudBars() {
    if (hud::MainHud* hud = sessionMainHud())
        hud->updateBars();
}

void GameEconomyServices::updateMainHudDisplay() {
    if (hud::MainHud* hud = sessionMainHud())
        hud->updateDisplay();
}

// ---- the playfield ----

void GamePlayfieldServices::moveTargetTile() {
    // The playfield's calls from here on have no fallback: before the HUD exists, or after its
    // reset, they do nothing.
    if (hud::MainHud* hud = sessionMainHud())
        hud->moveTargetTile();
}

void GamePlayfieldServices::clearTargetTile() {
    if (hud::MainHud* hud = sessionMainHud())
        hud->clearTargetTile();
}

void GamePlayfieldServices::clearTargetTileHard(bool forget) {
    if (hud::MainHud* hud = sessionMainHud())
        hud->clearTargetTileHard(forget);
}

void GamePlayfieldServices::showCancelPlacementButton() {
    if (hud::MainHud* hud = sessionMainHud())
        hud->showCancelPlacementButton();
}

void GamePlayfieldServices::hideCancelPlacementButton() {
    if (hud::MainHud* hud = sessionMainHud())
        hud->hideCancelPlacementButton();
}

} // namespace game
