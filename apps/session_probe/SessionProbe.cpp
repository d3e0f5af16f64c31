#include "session_probe/SessionProbe.h"

#include "session_probe/SessionProbeScript.h"
#include "session_probe/SessionProbeTournaments.h"

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/display/Display.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/display/NativeDisplay.h"
#include "engine/nav/Nav.h"
#include "engine/objects/MobyClip.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/records/DDLRegistry.h"
#include "game/challenge/ChallengePlanetSprite.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElementFactory.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/battle/GettingAttackedDialog.h"
#include "game/hud/common/HudText.h"
#include "game/hud/challenge/ChallengeHud.h"
#include "game/player/Player.h"
#include "game/session/ClientRun.h"
#include "game/session/Debug.h"
#include "game/session/Game.h"
#include "game/session/GameInstall.h"
#include "game/session/GameLoader.h"
#include "game/session/GameServices.h"
#include "game/session/Main.h"
#include "game/tournament/MPTournamentManager.h"
#include "gpu2d/core/Gpu2D.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/LoadManager.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/ReelAssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/UIManager.h"
#include "managers/combat/PvpManager.h"
#include "managers/platform/DeviceCapabilitiesManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/platform/PushNotificationManager.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/InitManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "managers/ui/TipsManager.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/audio/AudioBackend.h"
#include "rt/audio/RecordingAudioBackend.h"
#include "rt/events/Event.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/net/CurlHttpTransport.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"
#include "standin/ChallengeServices.h"
#include "standin/Server.h"
#include "standin/ServerOptions.h"

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace sessionprobe {

namespace {

constexpr std::string_view kProbeLog = "session_probe";
constexpr double kFrameMs = 33;

// The runtime clock of a probe run: it moves only by whole frames.
class FrameClock final : public rt::Clock {
public:
    double milliseconds() const override { return now; }
    double wallTime() const override { return 1577836800000.0 + now; }
    void sleepUntil(double timeMs) override { now = std::max(now, timeMs); }
    double now = 0;
};

// A folder removed with its contents when the run ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) {
        std::random_device random;
        m_Path = std::filesystem::temp_directory_path() /
                 (prefix + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_Path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

void defineSettings(rt::Config& config) {
    config.define("serverPort", "0");
    config.define("until", "");
    config.define("inject", "");
    config.define("dump-startup-steps", "false");
    config.define("cdnDir", VEX_SESSION_PROBE_CDN);
    config.define("standinScript", "");
    config.define("script", "");
    if (config.getString("contentDir").empty() || config.source("contentDir") == rt::Config::Source::Default)
        config.define("contentDir", VEX_SESSION_PROBE_CONTENT);
    game::Debug::defineSettings();
    config.define("desktopLifecycle", "true");
}

// The process-wide state a run leaves behind, cleared for the next one (a
// process may run the client more than once: tests, benchmarks).
void resetRun() {
    // The loading screen and the splash sit on the native layers about to go,
    // and give their input hold back to the managers first.
    game::hud::HudCreationManager::resetScreens();
    // First, while the run's native display and its dialog layer still exist.
    managers::DialogManager::reset();
    game::Game::reset();
    game::GameLoader::reset();
    game::GameServices::resetExitCode();
    game::GameServices::install(nullptr);
    game::Debug::reset();
    game::Player::reset();
    game::Player::resetServerStatics();
    // Before the transactions and the second timer they hold on to.
    managers::PvpManager::reset();
    managers::PlayerInfoManager::reset();
    game::MPTournamentManager::reset();
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::hud::HudElementFactory::reset();
    managers::InitManager::reset();
    managers::PlatformManager::reset();
    managers::TransactionManager::reset();
    managers::TimeManager::reset();
    managers::LoadManager::reset();
    managers::SaveDataManager::reset();
    managers::AssetManager::reset();
    managers::SnoAssetManager::reset();
    managers::GlobalDataManager::reset();
    managers::LocalizationManager::reset();
    managers::DeviceCapabilitiesManager::reset();
    managers::UIManager::reset();
    managers::TipsManager::reset();
    managers::StatsManager::reset();
    managers::ABTestManager::reset();
    managers::ModelManager::reset();
    managers::MovieClipAssetManager::reset();
    managers::ReelAssetManager::reset();
    managers::SoundManager::reset();
    managers::InputManager::reset();
    managers::PushNotificationManager::reset();
    engine::vo::FilenameTagVO::reset();
    engine::Defs::current().reset();
    engine::DDLRegistry::reset();
    engine::Playfield::reset();
    engine::PlayfieldInputManager::reset();
    engine::Display::reset();
    engine::NativeDisplay::reset();
    // The challenge map's textures belong to this run's GPU context.
    game::challenge::ChallengePlanetSprite::resetCaches();
    game::hud::dialog::ChallengeHud::reset();
    engine::MobyClip::reset();
    engine::Nav::reset();
    art::ArtLibrary::reset();
    game::Globals::reset();
}

// The under-attack notice's text each time it changes while the notice is up,
// as `attacked "<text>"` (the client waits behind it before it plays).
void printAttackedNotice(std::string& shown, std::ostream& out) {
    auto* notice = managers::DialogManager::getDialogByType<game::hud::dialog::GettingAttackedDialog>();
    if (!notice || notice->isClosed()) {
        shown.clear();
        return;
    }
    const auto body = std::dynamic_pointer_cast<game::hud::HudText>(notice->getChildElementByName("body"));
    const std::string text = body && body->textField() ? body->textField()->text() : std::string();
    if (text == shown)
        return;
    shown = text;
    out << "attacked \"" << text << "\"\n";
}

} // namespace

int run(const std::vector<std::string>& arguments) {
    return run(arguments, std::cout);
}

int run(const std::vector<std::string>& arguments, std::ostream& out) {
    std::vector<const char*> argv = {"session_probe"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    rt::Config& config = rt::Config::instance();
    if (const rt::Config::LoadResult loaded = config.load(static_cast<int>(argv.size()), argv.data()); !loaded) {
        rt::Log::error(kProbeLog, loaded.error);
        return game::ClientRun::kExitBadSettings;
    }
    defineSettings(config);
    std::optional<ScratchFolder> storage;
    if (config.source("storageDir") == rt::Config::Source::Default ||
        config.source("storageDir") == rt::Config::Source::None) {
        storage.emplace("session_probe-storage-");
        config.set("storageDir", storage->path().string());
    }
    std::string error;
    const std::optional<game::ClientRun::Options> options = game::ClientRun::parse(&error);
    if (!options) {
        rt::Log::error(kProbeLog, error);
        return game::ClientRun::kExitBadSettings;
    }
    if (options->dumpStartupSteps) {
        for (const std::string& line : game::ClientRun::startupStepLines())
            out << line << "\n";
        return game::ClientRun::kExitDone;
    }
    std::optional<Script> script;
    if (const std::string path = config.getString("script"); !path.empty()) {
        script = Script::load(path, &error);
        if (!script) {
            rt::Log::error(kProbeLog, error);
            return game::ClientRun::kExitBadSettings;
        }
    }

    resetRun();
    // Before the start-up cycle, which may present rewards already.
    installTournamentTrace();
    rt::Application::reset();
    auto clock = std::make_shared<FrameClock>();
    const std::shared_ptr<rt::Clock> previousClock = rt::setClock(clock);

    // The server: the one named, or our own on a fresh database.
    std::optional<ScratchFolder> serverFolder;
    std::unique_ptr<standin::Server> server;
    const int serverPort = config.getInt("serverPort");
    if (serverPort > 0) {
        config.set("serverUrl", "http://127.0.0.1:" + std::to_string(serverPort) + "/");
        config.set("cdnUrl", "http://127.0.0.1:" + std::to_string(serverPort) + "/cdn/");
    } else {
        serverFolder.emplace("session_probe-server-");
        standin::ServerOptions serverOptions(serverFolder->path() / "standin.db", config.getString("cdnDir"), true);
        server = std::make_unique<standin::Server>(std::move(serverOptions));
        if (server->start(0) <= 0) {
            rt::Log::error(kProbeLog, "the stand-in server did not start");
            rt::setClock(previousClock);
            return game::ClientRun::kExitError;
        }
        // The client's content, once loaded, draws the server's challenge maps too.
        standin::shareChallengeContentWithClient();
        config.set("serverUrl", server->baseUrl());
        config.set("cdnUrl", server->baseUrl() + "cdn/");
        if (const std::string script = config.getString("standinScript"); !script.empty()) {
            httplib::Client hooks("127.0.0.1", server->port());
            auto result = hooks.Post("/__standin/script", script, "application/json");
            if (!result || result->status != 200) {
                rt::Log::error(kProbeLog, "the stand-in refused the script: " + script);
                server->stop();
                rt::setClock(previousClock);
                return game::ClientRun::kExitBadSettings;
            }
        }
    }
    auto curl = std::make_shared<rt::CurlHttpTransport>();
    rt::setHttpTransport(curl);
    // Headless: sounds are recorded, not played.
    const std::shared_ptr<rt::AudioBackend> previousAudio =
        rt::AudioBackend::install(std::make_shared<rt::RecordingAudioBackend>());

    game::installGameServices();
    // Nobody is at the screen to pick a starter: a new player gets the default one.
    game::setStarterChoiceOffered(false);
    game::ClientRun::installUncaughtErrorHandler();

    // The GPU layer on a recording context; the framework makes Main its root.
    rt::Application& application = rt::Application::instance();
    auto latestContext = std::make_shared<std::shared_ptr<rt::RecordingContext3D>>();
    auto makeContext = rt::RecordingContext3D::factory(latestContext);
    auto nativeStage = rt::NativeStage::create(
        1024, 768, [makeContext, latestContext](std::string_view driver, std::string_view profile) {
            auto context = makeContext(driver, profile);
            // Nothing reads a run's records of calls and draws; a long run
            // spent most of its frames writing them.
            (*latestContext)->setRecordsCalls(false);
            (*latestContext)->setRecordsDraws(false);
            return context;
        });
    nativeStage->attachToApplication(application);
    gpu2d::core::Gpu2D::setHandleLostContext(true);
    std::shared_ptr<gpu2d::core::Gpu2D> gpu;
    auto contextCreated = [&gpu](rt::Event& event) {
        if (gpu)
            game::GameLoader::onContextCreated(*gpu, event);
    };
    gpu = gpu2d::core::Gpu2D::create(gpu2d::core::Gpu2D::RootClass::of<game::Main>("[class Main]"), nativeStage,
                                     std::nullopt, nullptr, "auto", std::string("auto"), contextCreated);
    engine::Gpu2DUtils::gpu2d = gpu.get();
    gpu->start();

    game::ClientRun::Host host;
    std::string attackedText;
    host.runFrame = [&] {
        clock->now += kFrameMs;
        application.runFrame();
        printAttackedNotice(attackedText, out);
        // A frame waits (up to 50 ms) for a request in flight: the server
        // answers within frames as a real one would within 33 ms.
        curl->wait(50);
    };
    // The client's way out: a few frames for the "exiting" saves and keep-alive
    // to leave, then until the server has answered them.
    std::uint64_t exitingSince = 0;
    application.setExitCondition([&] {
        if (exitingSince == 0)
            exitingSince = application.frameCount();
        return application.frameCount() >= exitingSince + 3 &&
               managers::TransactionManager::inFlightCount() == 0 &&
               managers::TransactionManager::waitingBatchCount() == 0;
    });
    host.loseContext = [&] {
        if (*latestContext)
            (*latestContext)->simulateContextLoss();
    };
    if (script) {
        host.inPlay = [&] {
            script->run(host.runFrame, kFrameMs, out);
            return true;
        };
    }
    const int exitCode = game::ClientRun::run(*options, host);
    application.setExitCondition(nullptr);
    rt::Log::info(kProbeLog, "exit " + std::to_string(exitCode));

    // The managers first: some keep the framework's stage by address.
    resetRun();
    engine::Gpu2DUtils::gpu2d = nullptr;
    gpu->dispose();
    gpu.reset();
    nativeStage->detachFromApplication();
    rt::setHttpTransport(nullptr);
    curl.reset();
    rt::Application::reset();
    if (server)
        server->stop();
    rt::AudioBackend::install(previousAudio);
    rt::setClock(previousClock);
    return exitCode;
}

} // namespace sessionprobe
