#include "client/ClientShell.h"

#include "engine/app/Globals.h"
#include "engine/display/Display.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/util/Utils.h"
#include "game/player/StarDoc.h"
#include "game/session/ClientRun.h"
#include "game/session/Debug.h"
#include "game/session/Game.h"
#include "game/session/GameBattleCommand.h"
#include "game/session/GameInstall.h"
#include "game/session/GameLoader.h"
#include "game/session/GameServices.h"
#include "game/session/Main.h"
#include "gpu2d/core/Gpu2D.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/vo/TutorialTarget.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/NativeLayerCompositor.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/lang/Num.h"
#include "rt/platform/Capabilities.h"
#include "rt/platform/NativeAlert.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Window.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace client {

namespace {

constexpr std::string_view kClientLog = "client";
// The data file and the art library inside the content folder.
constexpr std::string_view kDataFile = "assets/xml/globaldataios.sno";
constexpr std::string_view kArtLibrary = "art/library.zip";

std::string numberText(double number) {
    return rt::num::toString(number);
}

// The content folder the target "content" builds beside this executable's
// build tree; empty for a client run from elsewhere.
std::string buildTreeContentDir() {
#ifdef VEX_BUILD_DIR
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path buildDir = std::filesystem::path(VEX_BUILD_DIR).lexically_normal();
    const auto [buildEnd, executableAt] =
        std::mismatch(buildDir.begin(), buildDir.end(), executable.begin(), executable.end());
    if (buildEnd == buildDir.end())
        return (buildDir / "content").string();
#endif
    return {};
}


bool isBool(const std::string& text) {
    std::string word = text;
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* known : {"true", "false", "1", "0", "yes", "no", "on", "off"})
        if (word == known)
            return true;
    return false;
}

// A ZIP archive: a local header first and the end record within the last 64 KiB.
bool looksLikeZip(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::array<char, 4> head{};
    if (!file.read(head.data(), head.size()) ||
        std::string_view(head.data(), 4) != std::string_view("PK\3\4", 4))
        return false;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size < 22)
        return false;
    const auto tailSize = std::min<std::uintmax_t>(size, 65535 + 22);
    std::string tail(static_cast<std::size_t>(tailSize), '\0');
    file.seekg(static_cast<std::streamoff>(size - tailSize));
    if (!file.read(tail.data(), static_cast<std::streamsize>(tail.size())))
        return false;
    return tail.rfind(std::string("PK\5\6", 4)) != std::string::npos;
}

const char* deviceName(uint32_t deviceType) {
    switch (deviceType) {
    case game::Globals::kDeviceTypeiOS:
        return "iOS";
    case game::Globals::kDeviceTypeAndroid:
        return "Android";
    default:
        return "pc";
    }
}

const char* profileName(uint32_t profile) {
    switch (profile) {
    case game::Globals::kProfilePlaytest:
        return "playtest";
    case game::Globals::kProfileStore:
        return "store";
    default:
        return "internal";
    }
}

} // namespace

void defineClientSettings(rt::Config& config) {
    game::Globals::loadSettings();
    // A shorter name for "frameLimit" on the command line; "until" belongs to the game's run.
    config.define("frames", "");
    config.define("until", "");
    config.define("print-env", "false");
    config.define("inject", "");
    config.define("dump-startup-steps", "false");
    config.define("desktopLifecycle", "true");
    // Each frame whose tutorial arrow changed its target or place prints a line on stdout.
    config.define("print-tutorial", "false");
    // ---- levels, background, music ----
    // Comma-separated GPU layers: the screenshot shows only those, without the native display list.
    config.define("screenshot-layers", "");
    // A battle started once the game plays, and what its end dialog answers.
    config.define("battle", "");
    config.define("battleEndChoice", "exit");
    game::Debug::defineSettings();
    if (const std::string buildContent = buildTreeContentDir(); !buildContent.empty())
        config.define("contentDir", buildContent);
}

// Settings their users define only when first read; flags may name them.
constexpr std::array<std::string_view, 7> kLateSettings = {
    "config", "help", "httpCaFile", "dumpDir", "maxDataFileBytes", "appVersion", "lastChangelistLine"};

std::optional<std::string> findUnknownSetting(const rt::Config& config) {
    for (const std::string& key : config.flagKeys()) {
        if (!config.isDefined(key) &&
            std::find(kLateSettings.begin(), kLateSettings.end(), key) == kLateSettings.end())
            return "bad setting \"" + key + "\": not a setting (client --help lists them)";
    }
    return std::nullopt;
}

std::vector<std::string> helpLines(const rt::Config& config) {
    std::vector<std::string> keys = config.definedKeys();
    for (std::string_view late : kLateSettings)
        if (!config.isDefined(std::string(late)))
            keys.emplace_back(late);
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> lines{
        "client [--setting=value ...]: the game. Settings (also VEX_<SETTING> in the "
        "environment or a JSON file named by --config):"};
    for (const std::string& key : keys) {
        const std::string shown = config.isDefined(key) ? config.displayValue(key) : std::string();
        lines.push_back("  --" + key + (shown.empty() ? std::string() : "  (" + shown + ")"));
    }
    return lines;
}

std::optional<std::string> findBadSetting(const rt::Config& config) {
    struct WholeSetting {
        const char* key;
        double minimum;
        double maximum;
        bool isOptional;
    };
    const WholeSetting wholeSettings[] = {
        {"frames", 1, game::ClientRun::kMaxFrameLimit, true},
        {"frameLimit", 0, game::ClientRun::kMaxFrameLimit, false},
        {"windowWidth", 32, 8192, false},   {"windowHeight", 32, 8192, false},
        {"serverPort", 1, 65535, false},    {"alertAutoAnswerMs", 0, 2147483647.0, false},
        {"stageColor", 0, 16777215, false},
    };
    for (const WholeSetting& setting : wholeSettings) {
        // An optional setting nobody gave stays unused.
        if (setting.isOptional && config.source(setting.key) == rt::Config::Source::Default)
            continue;
        const std::string value = config.getString(setting.key);
        if (!game::ClientRun::wholeSetting(value, setting.minimum, setting.maximum))
            return game::ClientRun::wholeSettingError(setting.key, value, setting.minimum, setting.maximum);
    }
    for (const char* key :
         {"headless", "print-env", "dump-startup-steps", "desktopLifecycle", "print-tutorial"}) {
        const std::string value = config.getString(key);
        if (!isBool(value))
            return "bad setting \"" + std::string(key) + "\": \"" + value + "\" is not true or false";
    }
    const std::string level = config.getString("logLevel");
    if (!rt::Log::parseLevel(level))
        return "bad setting \"logLevel\": \"" + level + "\" is not debug, info, warning or error";
    return std::nullopt;
}

std::optional<std::string> findMissingContent(const std::string& contentDir) {
    const std::filesystem::path folder(contentDir);
    std::error_code error;
    if (!std::filesystem::is_regular_file(folder / kDataFile, error))
        return "no data file " + std::string(kDataFile);
    if (!looksLikeZip(folder / kArtLibrary))
        return "no loadable art library " + std::string(kArtLibrary);
    return std::nullopt;
}

std::vector<std::string> environmentLines(const rt::Config& config) {
    game::Globals::ensureSettingsLoaded();
    game::Globals::s_BuildIdentifier = engine::Utils::getApplicationVersionString();
    std::vector<std::string> lines = game::Globals::buildInfoLines();
    const std::string manufacturer = rt::Capabilities::manufacturer();
    const game::StarDoc::DeviceSetup device = game::StarDoc::deviceSetup(manufacturer);
    const std::string applicationId = config.getString("applicationId");
    const uint32_t profile = game::Globals::profileForApplicationId(applicationId);
    const rt::WindowOptions window = rt::Window::optionsFromConfig(config);
    game::Globals::setGlobalStageScale(window.width, window.height);
    std::string cdns;
    for (const std::string& cdn : game::Globals::SERVER_DEV_CDNS)
        cdns += (cdns.empty() ? "" : ", ") + cdn;
    lines.push_back("Server: " + game::Globals::SERVER_ROOT_PATH);
    lines.push_back("Transactions: " + game::Globals::TRANSACTIONS_URL + "php/transactions.php");
    lines.push_back("Cdn: " + cdns);
    lines.push_back("Device: " + std::to_string(device.deviceType) + " (" + deviceName(device.deviceType) +
                    ", " + manufacturer + ", " + rt::Capabilities::os() + ")");
    lines.push_back("Profile: " + std::to_string(profile) + " (" + profileName(profile) + ", " +
                    applicationId + ")");
    lines.push_back("ContentDir: " + config.getString("contentDir"));
    lines.push_back("StorageDir: " + config.getString("storageDir"));
    lines.push_back("Window: " + std::to_string(window.width) + "x" + std::to_string(window.height) +
                    (window.isHeadless ? " headless" : ""));
    lines.push_back("Scales: global " + numberText(game::Globals::s_GlobalScale) + ", playfield " +
                    numberText(game::Globals::s_PlayfieldScale));
    return lines;
}

// The runtime's key code of F11.
constexpr uint32_t kFullScreenKeyCode = 122;

// Leaves only the named GPU layers of the game's world display visible and
// hides the native display list, for a screenshot of those layers.
void showOnlyLayers(const std::string& names, rt::NativeStage& stage) {
    std::vector<std::string> wanted;
    size_t start = 0;
    while (start <= names.size()) {
        size_t comma = names.find(',', start);
        if (comma == std::string::npos)
            comma = names.size();
        if (comma > start)
            wanted.push_back(names.substr(start, comma - start));
        start = comma + 1;
    }
    if (const auto& game = game::Game::getInstance(); game && game->display) {
        for (const auto& record : game->display->displayLayers) {
            if (record.clip && std::find(wanted.begin(), wanted.end(), record.name) == wanted.end())
                record.clip->setVisible(false);
        }
    }
    for (int32_t i = 0; i < stage.numChildren(); ++i)
        stage.getChildAt(i)->setVisible(false);
    stage.invalidateLayer();
}

// The running tutorial's arrow as --print-tutorial shows it: empty while no tutorial runs.
std::string tutorialArrowLine() {
    using managers::TutorialManager;
    const int32_t id = TutorialManager::currentTutorial();
    if (id == 0)
        return {};
    std::ostringstream line;
    line << "tutorial " << id;
    const auto& arrow = TutorialManager::activeArrow();
    const auto& entry = TutorialManager::activeTarget();
    if (!arrow || !arrow->visible() || !entry) {
        line << " no-arrow";
        return line.str();
    }
    const rt::Rectangle bounds = TutorialManager::arrowBounds().value_or(rt::Rectangle());
    const auto offset = [](double value) { return std::isnan(value) ? 0.0 : value; };
    line << " target \"" << entry->m_Target << "\" direction \"" << entry->m_Direction << "\" bounds "
         << bounds.x << " " << bounds.y << " " << bounds.width << " " << bounds.height << " offset "
         << offset(entry->m_OffsetX) << " " << offset(entry->m_OffsetY) << " scale "
         << game::Globals::s_GlobalScale << " arrow " << arrow->x() << " " << arrow->y();
    return line.str();
}

int runGame(const std::shared_ptr<rt::Window>& window, std::ostream& errors) {
    rt::Config& config = rt::Config::instance();
    rt::Application& application = rt::Application::instance();
    std::string error;
    const std::optional<game::ClientRun::Options> options = game::ClientRun::parse(&error);
    if (!options) {
        errors << "client: " << error << "\n";
        return kExitBadSettings;
    }
    std::optional<game::GameBattleCommand> battleCommand;
    if (!game::GameBattleCommand::parse(config.getString("battle"), battleCommand, &error)) {
        errors << "client: " << error << "\n";
        return kExitBadSettings;
    }
    auto stage =
        rt::NativeStage::create(window->frameWidth(), window->frameHeight(), window->contextFactory());
    stage->setColor(config.getUint("stageColor"));
    stage->attachToApplication(application);
    window->attach(application, stage);
    rt::NativeLayerCompositor compositor(window, stage);
    compositor.attach(application);
    std::shared_ptr<rt::NativeAlert> previousAlert;
    if (!window->isHeadless())
        previousAlert = rt::NativeAlert::install(std::make_shared<rt::WindowNativeAlert>(stage));

    game::installGameServices();
    game::ClientRun::installUncaughtErrorHandler();
    // F11 toggles full screen until the HUD has its button.
    const rt::ListenerId fullScreenKey =
        stage->addEventListener(rt::KeyboardEvent::kKeyDown, [](rt::Event& event) {
            const auto* key = dynamic_cast<const rt::KeyboardEvent*>(&event);
            if (key && key->keyCode() == kFullScreenKeyCode) {
                if (const auto& game = game::Game::getInstance())
                    game->fullScreen();
            }
        });
    // The framework makes Main its root once the first context exists; a
    // later context goes to the frame driver's restore.
    gpu2d::core::Gpu2D::setHandleLostContext(
        game::StarDoc::deviceSetup(rt::Capabilities::manufacturer()).handleLostContext);
    std::shared_ptr<gpu2d::core::Gpu2D> gpu;
    auto contextCreated = [&gpu](rt::Event& event) {
        if (gpu)
            game::GameLoader::onContextCreated(*gpu, event);
    };
    gpu = gpu2d::core::Gpu2D::create(gpu2d::core::Gpu2D::RootClass::of<game::Main>("[class Main]"), stage,
                                     std::nullopt, nullptr, "auto", std::string("auto"), contextCreated);
    engine::Gpu2DUtils::gpu2d = gpu.get();
    gpu->start();

    // Frames at the application's rate (30 a second, 4 in the background),
    // in a window and headless alike: the server's answers arrive in real time.
    game::ClientRun::Host host;
    const bool printTutorial = config.getBool("print-tutorial");
    std::string lastTutorialLine;
    double nextFrameTime = rt::clock().milliseconds();
    host.runFrame = [&] {
        // A closed window or a stop signal: "exiting" reaches the game, which
        // saves; the run ends once its keep-alive came back or the grace ran out.
        if (application.pollExit()) {
            // A run that ended itself (frame limit, --until) has its code already.
            if (!game::GameServices::exitRequested())
                game::GameServices::get().exitProcess(kExitDone);
            return;
        }
        application.runFrame();
        if (battleCommand)
            battleCommand->frame();
        if (printTutorial) {
            if (std::string line = tutorialArrowLine(); line != lastTutorialLine) {
                if (!line.empty())
                    std::cout << line << std::endl;
                lastTutorialLine = std::move(line);
            }
        }
        nextFrameTime =
            std::max(nextFrameTime + 1000.0 / application.frameRate(), rt::clock().milliseconds());
        rt::clock().sleepUntil(nextFrameTime);
    };
    // Leaving: the game's "exiting" handler queues its saves and the
    // keep-alive; give them a few frames to leave and the server time to answer.
    std::uint64_t exitingSince = 0;
    application.setExitCondition([&] {
        if (exitingSince == 0)
            exitingSince = application.frameCount();
        return application.frameCount() >= exitingSince + 3 &&
               managers::TransactionManager::inFlightCount() == 0 &&
               managers::TransactionManager::waitingBatchCount() == 0;
    });
    rt::Application::catchStopSignals();
    int exitCode = game::ClientRun::run(*options, host);
    rt::Application::restoreStopSignals();
    application.setExitCondition(nullptr);
    stage->removeEventListener(fullScreenKey);
    // A run that ended on --until before its frame limit still leaves its picture.
    if (const std::string layers = config.getString("screenshot-layers"); !layers.empty()) {
        showOnlyLayers(layers, *stage);
        application.runFrame();
    }
    compositor.writeScreenshot();
    if (compositor.isScreenshotPending())
        application.runFrame();

    // A run that ends inside a battle lets its pictures and art go while the
    // display still exists.
    if (const auto& game = game::Game::getInstance(); game && game->m_Battle) {
        game->m_Battle->destroy();
        game->m_Battle.reset();
    }
    engine::Gpu2DUtils::gpu2d = nullptr;
    gpu->dispose();
    gpu.reset();
    if (previousAlert)
        rt::NativeAlert::install(previousAlert);
    compositor.detach();
    window->detach();
    stage->detachFromApplication();
    // The stage ends with this scope; a dialog still open (dropped at exit)
    // must not reach it through the globals.
    game::Globals::nativeStage = nullptr;
    game::Globals::nativeOverlay = nullptr;
    return exitCode;
}

int runClient(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
    rt::Config& config = rt::Config::instance();
    std::vector<const char*> argv{"client"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    if (const auto loaded = config.load(static_cast<int>(argv.size()), argv.data()); !loaded) {
        errors << "client: " << loaded.error << "\n";
        return kExitBadSettings;
    }
    defineClientSettings(config);
    if (config.has("help") && config.source("help") == rt::Config::Source::Flag) {
        for (const std::string& line : helpLines(config))
            out << line << "\n";
        return kExitDone;
    }
    if (const auto unknown = findUnknownSetting(config)) {
        errors << "client: " << *unknown << "\n";
        return kExitBadSettings;
    }
    if (const auto bad = findBadSetting(config)) {
        errors << "client: " << *bad << "\n";
        return kExitBadSettings;
    }
    if (!config.arguments().empty()) {
        errors << "client: bad setting: \"" << config.arguments().front()
               << "\" is not a setting (settings are --name=value)\n";
        return kExitBadSettings;
    }
    rt::Log::setLevel(*rt::Log::parseLevel(config.getString("logLevel")));
    if (!config.getString("frames").empty())
        config.set("frameLimit", config.getString("frames"));

    if (config.getBool("print-env")) {
        for (const std::string& line : environmentLines(config))
            out << line << "\n";
        return kExitDone;
    }

    if (config.getBool("dump-startup-steps")) {
        for (const std::string& line : game::ClientRun::startupStepLines())
            out << line << "\n";
        return kExitDone;
    }

    const std::string contentDir = config.getString("contentDir");
    if (const auto missing = findMissingContent(contentDir)) {
        rt::Log::info(kClientLog, *missing);
        errors << "client: no game content in " << contentDir
               << ": build the target \"content\" (scripts/play does)\n";
        return kExitNoContent;
    }

    const rt::Window::CreateResult created = rt::Window::create(rt::Window::optionsFromConfig(config));
    if (!created.window) {
        // "Window: <what failed>: <SDL's reason>": the reason is what helps.
        std::string reason = created.error;
        if (reason.rfind("Window: ", 0) == 0)
            reason = reason.substr(8);
        if (const auto colon = reason.find(": "); colon != std::string::npos)
            reason = reason.substr(colon + 2);
        errors << "client: cannot open a window (" << reason << "); run scripts/play --headless\n";
        return kExitNoWindow;
    }
    rt::Log::configure();
    game::StarDoc::detectDevice();
    return runGame(created.window, errors);
}

} // namespace client
