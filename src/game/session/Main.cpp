/*
 * Drives the client from the moment its root object reaches the stage until the game is running.
 * Control passes from doMain0 through the free-space check to doMain1, which prepares the
 * environment, the native layers and the step table and then starts InitManager. The rest is
 * driven by callbacks: initComplete asks for a valid login, which leads to addGame or to a waiting
 * dialog. Callbacks that may arrive late hold a weak reference, so they do nothing once the object
 * is gone. Most stages add their name to m_Stages, and the order of calls matters because later
 * ones read globals set by earlier ones.
 */
#include "game/session/Main.h"

#include "art/ArtLibrary.h"
#include "engine/app/BranchInfo.h"
#include "engine/app/BuildInfo.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/display/NativeDisplay.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/session/Game.h"
#include "game/session/GameLoader.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Event.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/LoadManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/InitManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/Delegate.h"
#include "rt/events/EventDispatcher.h"
#include "rt/events/ScopedListener.h"
#include "rt/geom/Rectangle.h"
#include "rt/platform/Capabilities.h"
#include "rt/platform/NativeStage.h"

#include <array>
#include <utility>

namespace game {

namespace {

constexpr std::string_view kMainLog = "Main";

} // namespace

Main::Main() {
    // Start-up waits for the event because later stages call shared_from_this(), which works only
    // once a shared_ptr owns the object, and that is not yet so in a constructor.
    addEventListener(gpu2d::events::Event::ADDED_TO_STAGE, rt::bind(this, &Main::onAddedToStage));
}

Main::~Main() = default;

// The position in kCodes is the number handed to LocalizationManager::setLanguage(), so the order
// of the list must not change. The match is exact: "de" gives 3, while "ja" or a longer form such
// as "pt-BR" gives 0, the same as "en".
int32_t Main::languageIndex(std::string_view code) {
    static constexpr std::array<std::string_view, 7> kCodes = {"en", "fr", "it", "de", "es", "ru", "pt"};
    for (size_t i = 0; i < kCodes.size(); ++i) {
        if (code == kCodes[i])
            return static_cast<int32_t>(i);
    }
    return 0;
}

// ---- the sequence ----------------------------------------------------------------------

void Main::onAddedToStage(gpu2d::events::Event&) {
    removeEventListener(gpu2d::events::Event::ADDED_TO_STAGE, rt::bind(this, &Main::onAddedToStage));
    doMain0();
}

void Main::doMain0() {
    // doMain0 is public and is also reached through the stage event; the flag makes a second call
    // do nothing, so the sequence cannot run twice.
    if (m_Started)
        return;
    m_Started = true;
    m_Stages.push_back("doMain0");
    if (managers::PlatformManager::needToCreateFiles())
        testSpace();
    else
        doMain0b();
}

// Goes on only when a trial write of kFreeSpaceTestBytes succeeds. Otherwise start-up stops at an
// alert whose button runs the test again, so the player can free space and retry as often as
// needed. Each attempt adds another "testSpace" to m_Stages.
void Main::testSpace() {
    m_Stages.push_back("testSpace");
    if (managers::AssetManager::tryWritingAppStorage(kFreeSpaceTestBytes)) {
        doMain0b();
        return;
    }
    std::weak_ptr<Main> weakSelf = std::static_pointer_cast<Main>(shared_from_this());
    GameServices::get().showNativeAlert("", managers::LocalizationManager::msg(kFreeSpaceTag), "OK", [weakSelf] {
        if (auto self = weakSelf.lock())
            self->testSpace();
    });
}

void Main::doMain0b() {
    Globals::init();
    doMain1();
}

void Main::doMain1() {
    m_Stages.push_back("doMain1");
    Debug::defineSettings();
    Debug::log("doMain1", 0);
    managers::ios::GameCenterManager::init();
    // An empty result means no version was stored, which sets both flags. A stored version that
    // differs from the current build sets only s_NewAppVersion, and an equal one leaves both as
    // they were. The flags must be settled before initStage() and startupSteps(), which read
    // s_FirstTimePlayer.
    const std::optional<std::string> storedVersion = managers::PlatformManager::initAppVersion();
    if (!storedVersion) {
        Globals::s_FirstTimePlayer = true;
        Globals::s_NewAppVersion = true;
    } else if (*storedVersion != Globals::s_BuildIdentifier) {
        Globals::s_NewAppVersion = true;
    }
    // The loading screen is the first screen: it needs the art.
    if (art::ArtLibrary::symbolNames().empty() && !art::ArtLibrary::loadBundled()) {
        rt::Log::error(kMainLog, "no game content: the art library is missing or broken");
        GameServices::get().exitProcess(kExitNoContent);
        // Keeps the rest of start-up from running without art if exitProcess() comes back to the
        // caller.
        return;
    }
    initStage();
    managers::RegisterClassAliases::registerClassAliases();
    battle::BattleRecordData::registerClassAliases();
    managers::TimeManager::init();
    managers::AssetManager::init();
    managers::MovieClipAssetManager::init();
    const std::string language = rt::Capabilities::language();
    managers::LocalizationManager::setLanguage(languageIndex(language));

    rt::Log::info(kMainLog, BuildInfo::lastChangelistLine());
    rt::Log::info(kMainLog, "Version: " + Globals::s_BuildIdentifier);
    rt::Log::info(kMainLog, "Branch: " + std::string(BranchInfo::BRANCH));
    rt::Log::info(kMainLog, "ServerBranch: " + Globals::s_Branch);
    rt::Log::info(kMainLog, "EnvUrl: " + Globals::s_EnvUrl);
    m_StartTime = rt::getTimer();
    managers::LoadManager::initSecurity();
    rt::Log::info(kMainLog, "Swf version:" + std::to_string(Globals::m_SwfVersion));
    // Must precede setPaths(), which is given the local-build answer.
    Debug::setLocalBuild();
    Globals::setPaths(Debug::isLocalBuild());
    managers::SnoAssetManager::setVersionedSwfLocation(Globals::SERVER_ROOT_DEV_PATH);

    registerStartupSteps(startupSteps(Globals::s_FirstTimePlayer, Debug::isDebugBuild()));

    // Picks the source of frames in order: the one set through setFrameSource(), then the native
    // stage, then the application's own frame events. initStage() has to run earlier, since it
    // fills Globals::nativeStage.
    std::shared_ptr<rt::EventDispatcher> frameSource = m_FrameSource;
    if (!frameSource && Globals::nativeStage)
        frameSource = std::static_pointer_cast<rt::EventDispatcher>(Globals::nativeStage->shared_from_this());
    // The loader exists before InitManager starts, so that addGame() finds it and can hand it the
    // game.
    GameLoader::s_GameLoader =
        GameLoader::create(frameSource ? *frameSource : rt::Application::instance().frameEvents());
    std::weak_ptr<Main> weakSelf = std::static_pointer_cast<Main>(shared_from_this());
    Game::applyLoadingFrameRate();
    managers::InitManager::start([weakSelf] {
        if (auto self = weakSelf.lock())
            self->initComplete();
    });
    managers::TransactionManager::flush();
}

// The window changed size (a drag, full screen): the world's view covers the
// new stage and the HUD is anchored to its edges again. The playfield keeps
// its zoom, which the player sets.
void Main::onStageResize(rt::Event&) {
    rt::NativeStage* native = Globals::nativeStage;
    if (!native)
        return;
    const int32_t width = native->stageWidth();
    const int32_t height = native->stageHeight();
    if (gpu2d::core::Gpu2D* gpu = engine::Gpu2DUtils::gpu2d) {
        // The view port and the GPU stage take the same size as the native stage, so the three
        // stay in agreement after a resize.
        gpu->setViewPort(rt::Rectangle(0, 0, width, height));
        if (gpu->stage()) {
            gpu->stage()->setStageWidth(width);
            gpu->stage()->setStageHeight(height);
        }
    }
    // The scale is saved before setGlobalStageScale() and written back after it, so nothing that
    // call does to the playfield's zoom survives. onStageResized() comes last and therefore sees
    // the new stage scale together with the old zoom.
    const double playfieldScale = Globals::s_PlayfieldScale;
    Globals::setGlobalStageScale(width, height);
    Globals::s_PlayfieldScale = playfieldScale;
    GameServices::get().onStageResized();
}

void Main::initStage() {
    gpu2d::core::Gpu2D* gpu = engine::Gpu2DUtils::gpu2d;
    if (gpu && gpu->nativeStage()) {
        // The globals are raw pointers and own nothing; the GPU object's shared pointers keep the
        // native stage and overlay alive.
        Globals::nativeStage = gpu->nativeStage().get();
        Globals::nativeOverlay = gpu->nativeOverlay().get();
        Globals::setGlobalStageScale();
        // Held in a member because a ScopedListener stops listening when it is destroyed; as a
        // local it would end with this function.
        m_StageResize = rt::ScopedListener(*gpu->nativeStage(), rt::Event::kResize, rt::bind(this, &Main::onStageResize));
    }
    m_NativeDisplay = engine::NativeDisplay::getInstance();
    if (!m_NativeDisplay)
        m_NativeDisplay = engine::NativeDisplay::create();
    // Both layers must exist before showLoadingScreen() is called below.
    m_NativeDisplay->addLayer(rt::Sprite::create(), "loadingUi");
    m_NativeDisplay->addLayer(rt::Sprite::create(), "dialogs");
    if (Globals::nativeOverlay)
        Globals::nativeOverlay->addChild(m_NativeDisplay);
    GameServices::get().showLoadingScreen(Globals::s_FirstTimePlayer);
    if (gpu && gpu->stage()) {
        // addGame() later passes Globals::stage to InputManager. The size and centre are taken
        // once here and onStageResize() does not renew them: a stage of 1024 by 768 gives a centre
        // of 512, 384.
        Globals::stage = gpu->stage().get();
        Globals::initStageWidth = gpu->stage()->stageWidth();
        Globals::initStageHeight = gpu->stage()->stageHeight();
        Globals::m_ScreenCenter = rt::Point(Globals::initStageWidth * 0.5, Globals::initStageHeight * 0.5);
    }
}

void Main::initComplete() {
    m_Stages.push_back("initComplete");
    GameServices::get().initPushNotifications();
    managers::TimeManager::postInit();
    std::weak_ptr<Main> weakSelf = std::static_pointer_cast<Main>(shared_from_this());
    // Exactly one way leads on to the game: the first callback. The second reports an end time and
    // leaves start-up waiting.
    GameServices::get().checkValidLogin(
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->addGame();
        },
        [weakSelf](int32_t endTime) {
            if (auto self = weakSelf.lock())
                self->onAddGameWaiting(endTime);
        });
}

// May run several times: the dialog is made on the first call and later calls only move its end
// time. The factory may answer null, in which case nothing is shown and the next call tries again.
void Main::onAddGameWaiting(int32_t endTime) {
    GameServices::get().hideLoadingScreen();
    if (!m_WaitingDialog)
        m_WaitingDialog = GameServices::get().gettingAttackedDialog();
    if (m_WaitingDialog)
        m_WaitingDialog->updateEndTime(endTime);
}

void Main::addGame() {
    // The login callback may arrive more than once; only the first creates a player and a game.
    if (m_Game)
        return;
    m_Stages.push_back("addGame");
    // Shown again because the waiting path hides the loading screen.
    GameServices::get().showLoadingScreen(false);
    gpu2d::core::Gpu2D* gpu = engine::Gpu2DUtils::gpu2d;
    if (gpu && !Debug::isDebugBuild())
        gpu->setShowStats(false);
    if (m_WaitingDialog) {
        m_WaitingDialog->close();
        m_WaitingDialog.reset();
    }
    // The player comes first, ahead of the HUD managers and the game.
    Player::init(rt::Value());
    GameServices::get().initAppTrackers();
    managers::InputManager::init(Globals::stage);
    GameServices::get().initHudScreens();
    hud::HudManager::init();
    GameServices::get().localNotificationInit();
    GameServices::get().abTestAssignment();
    // m_Game is set before addChild() and battleInit(), so game() already answers for anything
    // those calls reach. The frame loader receives the game last, once it is on the stage and
    // battles are set up.
    m_Game = Game::create();
    addChild(m_Game);
    GameServices::get().battleInit();
    if (GameLoader::s_GameLoader)
        GameLoader::s_GameLoader->setGame(m_Game);
    m_Stages.push_back("setGame");
}

} // namespace game
