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
constexpr double kLevelUpSplashSeconds = 3;
constexpr double kLevelUpSplashTapSeconds = 1;

std::shared_ptr<rt::DisplayObjectContainer> hudScreensLoadingLayer() {
    auto native = engine::NativeDisplay::getInstance();
    return native ? native->resolveClip(rt::Value(std::string(engine::NativeDisplay::kLayerLoadingUi)))
                  : nullptr;
}

} // namespace

// ---- loading screen ----

void HudCreationManager::showLoadingScreen(bool firstTime) {
    if (!m_LoadingScreen) {
        if (firstTime)
            m_LoadingScreen = HudElement::create<main::FirstTimePlayerInitialLoadingScreen>();
        else
            m_LoadingScreen = HudElement::create<main::LoadingScreen>(nullptr);
        rt::Log::info(kHudScreensLog,
                      "HudCreationManager: loading screen " + m_LoadingScreen->elementClassName());
    }
    if (auto layer = hudScreensLoadingLayer())
        layer->addChildAt(m_LoadingScreen->getDisplay(), 0);
}

void HudCreationManager::hideLoadingScreen() {
    // Without a loading screen there is nothing to take off.
    if (!m_LoadingScreen)
        return;
    if (auto layer = hudScreensLoadingLayer())
        engine::Utils::removeChild(layer.get(), m_LoadingScreen->getDisplay().get());
}

void HudCreationManager::updateLoadingScreen() {
    if (m_LoadingScreen)
        m_LoadingScreen->frameUpdateDisplayRecursive();
}

bool HudCreationManager::isLoadingScreenDone() {
    return !m_LoadingScreen || m_LoadingScreen->isDone();
}

void HudCreationManager::dismissLoadingScreen() {
    if (!m_LoadingScreen)
        return;
    hideLoadingScreen();
    auto screen = std::move(m_LoadingScreen);
    m_LoadingScreen.reset();
    screen->close();
}

// ---- level-up splash ----

void HudCreationManager::showPlayerLevelUpSplash() {
    if (!s_LevelUpDisplay) {
        s_LevelUpDisplay =
            std::dynamic_pointer_cast<rt::Sprite>(dialog::Dialog::createArt("PlayerLevelUpMC"));
        if (!s_LevelUpDisplay)
            s_LevelUpDisplay = rt::Sprite::create();
        if (auto rays = std::dynamic_pointer_cast<rt::MovieClip>(s_LevelUpDisplay->getChildByName("rays")))
            rays->gotoAndStop(0);
        const double scale = std::isfinite(Globals::s_GlobalScale) ? Globals::s_GlobalScale : 1.0;
        s_LevelUpDisplay->setScaleY(scale);
        s_LevelUpDisplay->setScaleX(scale);
        if (const auto* stage = Globals::nativeStage) {
            s_LevelUpDisplay->setX(stage->stageWidth() * 0.5 - s_LevelUpDisplay->width() * 0.5);
            s_LevelUpDisplay->setY(stage->stageHeight() * 0.5 - s_LevelUpDisplay->height() * 0.5);
        }
        if (auto field =
                std::dynamic_pointer_cast<rt::TextField>(s_LevelUpDisplay->getChildByName("nonsense"))) {
            field->setText(managers::LocalizationManager::msg(field->text()));
            engine::TextUtils::selectWhichTextFormatForTextField(field->text(), *field, false);
            engine::TextUtils::resizeTextToTextfield(*field);
        }
    }
    // A second level-up while it shows changes nothing, not even the time.
    if (s_LevelUpDisplay->parent())
        return;
    s_LevelTriggerTime = static_cast<int32_t>(managers::TimeManager::getServerTime());
    if (Globals::nativeOverlay)
        Globals::nativeOverlay->addChild(s_LevelUpDisplay);
    if (Globals::nativeStage)
        Globals::nativeStage->addEventListener(rt::MouseEvent::kClick, &HudCreationManager::onLevelUpClick);
    if (const auto& timer = managers::TimeManager::secondTimer())
        timer->addEventListener(rt::Event::kTimer, &HudCreationManager::onLevelUpTimer);
}

void HudCreationManager::removePlayerLevelUp() {
    if (s_LevelUpDisplay && s_LevelUpDisplay->parent())
        s_LevelUpDisplay->parent()->removeChild(s_LevelUpDisplay.get());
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

void HudCreationManager::removeLevelUpSplashForDialog(const dialog::Dialog& levelUp) {
    if (levelUp.isActive() && s_LevelUpDisplay && s_LevelUpDisplay->parent())
        removePlayerLevelUp();
}

void HudCreationManager::resetScreens() {
    if (m_LoadingScreen) {
        auto screen = std::move(m_LoadingScreen);
        m_LoadingScreen.reset();
        if (auto* parent = screen->getDisplay()->parent())
            parent->removeChild(screen->getDisplay().get());
        screen->close();
    }
    if (s_LevelUpDisplay)
        removePlayerLevelUp();
    s_LevelUpDisplay.reset();
    s_LevelTriggerTime = 0;
}

} // namespace game::hud
