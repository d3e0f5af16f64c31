// The factory's two screens outside the dialog queue: the loading screen on
// the native "loadingUi" layer and the level-up splash on the native overlay.

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/display/NativeDisplay.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/main/LoadingScreen.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/EventDispatcher.h"
#include "rt/events/MouseEvent.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <cmath>

namespace game::hud {

namespace {

constexpr const char* kHudScreensLog = "HudCreationManager";
// Timer ticks end the splash once this much time has passed since s_LevelTriggerTime. With a
// trigger time of 100, an elapsed 2 leaves it up and an elapsed 3 removes it.
constexpr double kLevelUpSplashSeconds = 3;
// A click before this age is ignored, but the listener stays, so a later click still closes the
// splash.
constexpr double kLevelUpSplashTapSeconds = 1;

// The layer is looked up again on each call and is null without a native display, so callers test
// the result before using it.
std::shared_ptr<rt::DisplayObjectContainer> hudScreensLoadingLayer() {
    auto native = engine::NativeDisplay::getInstance();
    return native ? native->resolveClip(rt::Value(std::string(engine::NativeDisplay::kLayerLoadingUi)))
                  : nullptr;
}

// Held for the whole process and never destroyed: at exit the display tree
// they sit on may already be gone.
std::shared_ptr<main::LoadingScreen>& hudScreensLoadingScreen() {
    static auto* held = new std::shared_ptr<main::LoadingScreen>();
    return *held;
}

// Returned by reference: assigning or resetting through it changes the one splash that the
// functions below share.
std::shared_ptr<rt::Sprite>& hudScreensLevelUpDisplay() {
    static auto* held = new std::shared_ptr<rt::Sprite>();
    return *held;
}

} // namespace

const std::shared_ptr<main::LoadingScreen>& HudCreationManager::loadingScreen() {
    return hudScreensLoadingScreen();
}

const std::shared_ptr<rt::Sprite>& HudCreationManager::levelUpDisplay() {
    return hudScreensLevelUpDisplay();
}

// ---- loading screen ----

void HudCreationManager::showLoadingScreen(bool firstTime) {
    // firstTime counts only while no screen is held. A later call with the other value shows the
    // existing screen again.
    if (!hudScreensLoadingScreen()) {
        if (firstTime)
            hudScreensLoadingScreen() = HudElement::create<main::FirstTimePlayerInitialLoadingScreen>();
        else
            hudScreensLoadingScreen() = HudElement::create<main::LoadingScreen>(nullptr);
        rt::Log::info(kHudScreensLog,
                      "HudCreationManager: loading screen " + hudScreensLoadingScreen()->elementClassName());
    }
    // Index 0 puts the screen behind whatever else the layer holds.
    if (auto layer = hudScreensLoadingLayer())
        layer->addChildAt(hudScreensLoadingScreen()->getDisplay(), 0);
}

// Only the display leaves the layer. The element stays held, so the next showLoadingScreen puts
// the same one back; dismissLoadingScreen is the call that lets it go.
void HudCreationManager::hideLoadingScreen() {
    // Without a loading screen there is nothing to take off.
    if (!hudScreensLoadingScreen())
        return;
    if (auto layer = hudScreensLoadingLayer())
        engine::Utils::removeChild(layer.get(), hudScreensLoadingScreen()->getDisplay().get());
}

void HudCreationManager::updateLoadingScreen() {
    if (hudScreensLoadingScreen())
        hudScreensLoadingScreen()->frameUpdateDisplayRecursive();
}

// No screen counts as done, so a caller waiting on this is not held up when none was shown or it
// was already dismissed.
bool HudCreationManager::isLoadingScreenDone() {
    return !hudScreensLoadingScreen() || hudScreensLoadingScreen()->isDone();
}

void HudCreationManager::dismissLoadingScreen() {
    if (!hudScreensLoadingScreen())
        return;
    // This has to come before the move, because hideLoadingScreen finds the screen through the
    // holder and returns early once that is empty.
    hideLoadingScreen();
    // The holder is emptied before close(), so code reached from there sees no loading screen,
    // while the local pointer keeps the element alive until close() returns.
    auto screen = std::move(hudScreensLoadingScreen());
    hudScreensLoadingScreen().reset();
    screen->close();
}

// ---- level-up splash ----

void HudCreationManager::showPlayerLevelUpSplash() {
    std::shared_ptr<rt::Sprite>& splash = hudScreensLevelUpDisplay();
    if (!splash) {
        // The splash is built once and reused until resetScreens drops it. An empty sprite takes
        // over when the art is missing or is not a Sprite, so the steps below always have an
        // object.
        splash = std::dynamic_pointer_cast<rt::Sprite>(dialog::Dialog::createArt("PlayerLevelUpMC"));
        if (!splash)
            splash = rt::Sprite::create();
        if (auto rays = std::dynamic_pointer_cast<rt::MovieClip>(splash->getChildByName("rays")))
            rays->gotoAndStop(0);
        // A NaN or infinite global scale would spoil the size and the position, so 1.0 is used
        // instead.
        const double scale = std::isfinite(Globals::s_GlobalScale) ? Globals::s_GlobalScale : 1.0;
        splash->setScaleY(scale);
        splash->setScaleX(scale);
        // The size is read after scaling. On a stage 1000 wide, a splash with width() 400 gets x =
        // 500 - 200 = 300.
        if (const auto* stage = Globals::nativeStage) {
            splash->setX(stage->stageWidth() * 0.5 - splash->width() * 0.5);
            splash->setY(stage->stageHeight() * 0.5 - splash->height() * 0.5);
        }
        // The text placed in the art is itself the message key. The translation overwrites it,
        // which is why this belongs in the build-once block.
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(splash->getChildByName("nonsense"))) {
            field->setText(managers::LocalizationManager::msg(field->text()));
            engine::TextUtils::selectWhichTextFormatForTextField(field->text(), *field, false);
            engine::TextUtils::resizeTextToTextfield(*field);
        }
    }
    // A second level-up while it shows changes nothing, not even the time.
    if (splash->parent())
        return;
    // Both the tick and the click handler measure from this moment.
    s_LevelTriggerTime = static_cast<int32_t>(managers::TimeManager::getServerTime());
    if (Globals::nativeOverlay)
        Globals::nativeOverlay->addChild(splash);
    if (Globals::nativeStage)
        Globals::nativeStage->addEventListener(rt::MouseEvent::kClick, &HudCreationManager::onLevelUpClick);
    if (const auto& timer = managers::TimeManager::secondTimer())
        timer->addEventListener(rt::Event::kTimer, &HudCreationManager::onLevelUpTimer);
}

// Each step has its own test, so the listeners are taken off even when the splash is already out
// of the display tree.
void HudCreationManager::removePlayerLevelUp() {
    if (hudScreensLevelUpDisplay() && hudScreensLevelUpDisplay()->parent())
        hudScreensLevelUpDisplay()->parent()->removeChild(hudScreensLevelUpDisplay().get());
    if (Globals::nativeStage)
        Globals::nativeStage->removeEventListener(rt::MouseEvent::kClick,
                                                  &HudCreationManager::onLevelUpClick);
    if (const auto& timer = managers::TimeManager::secondTimer())
        timer->removeEventListener(rt::Event::kTimer, &HudCreationManager::onLevelUpTimer);
}

void HudCreationManager::onLevelUpTimer(rt::Event&) {
    if (managers::TimeManager::timeSinceSTS(s_LevelTriggerTime) >= kLevelUpSplashSeconds)
        removePlayerLevelUp();
}

void HudCreationManager::onLevelUpClick(rt::Event&) {
    if (managers::TimeManager::timeSinceSTS(s_LevelTriggerTime) >= kLevelUpSplashTapSeconds)
        removePlayerLevelUp();
}

// A level-up dialog that is not active leaves the splash to its timer or a click.
void HudCreationManager::removeLevelUpSplashForDialog(const dialog::Dialog& levelUp) {
    if (levelUp.isActive() && hudScreensLevelUpDisplay() && hudScreensLevelUpDisplay()->parent())
        removePlayerLevelUp();
}

void HudCreationManager::resetScreens() {
    if (hudScreensLoadingScreen()) {
        auto screen = std::move(hudScreensLoadingScreen());
        hudScreensLoadingScreen().reset();
        // The display is taken from whatever parent it has now, without going through the native
        // layer lookup.
        if (auto* parent = screen->getDisplay()->parent())
            parent->removeChild(screen->getDisplay().get());
        screen->close();
    }
    if (hudScreensLevelUpDisplay())
        removePlayerLevelUp();
    // The holder is cleared only after removePlayerLevelUp, which needs it to find the splash. The
    // next level-up then builds a new one.
    hudScreensLevelUpDisplay().reset();
    s_LevelTriggerTime = 0;
}

} // namespace game::hud
