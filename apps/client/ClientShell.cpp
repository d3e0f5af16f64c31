/*
 * Takes the game client from its command line to its exit code. runClient loads and defines the
 * settings, answers the modes that just print, checks settings and content, opens the window and
 * hands over to runGame. runGame ties window, stage, GPU framework and the optional play script or
 * crawler to the application, lets ClientRun call back once a frame, and takes everything apart
 * when the run ends. Both read one shared rt::Config instance, so the definitions have to precede
 * the checks and the checks have to precede the use. Problems end as a message on the error stream
 * plus an exit code.
 */
#include "client/ClientShell.h"

#include "client/MemoryBreakdown.h"
#include "client/PlayDriver.h"
#include "client/PlayScript.h"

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
#include "rt/app/CrashReport.h"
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
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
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

// The frame clock of --frameClock=stepped: the frame loop's sleep jumps to
// the next frame's time instead of waiting for it, so a headless run covers
// minutes of the game's clock (timers, tweens, clips) in the seconds its
// frames take. It never falls behind the system clock, so the server's
// answers and the game's timeouts still meet real time. Read from the
// transports' threads too, hence atomic.
class SteppedFrameClock final : public rt::Clock {
public:
    // The initialisers lean on the declaration order of the members: m_System has to exist before
    // it is asked for the time, and m_Start before m_Milliseconds copies it. Reordering the fields
    // would read uninitialised values.
    SteppedFrameClock()
        : m_Start(m_System.milliseconds()), m_StartWall(m_System.wallTime()), m_Milliseconds(m_Start) {}
    // Lifts the stored time to the system time when it lags, then returns the later of the two.
    // Stored 1000 with the system at 1040 stores and returns 1040; stored 5000 stays 5000 until
    // real time passes it.
    double milliseconds() const override {
        const double system = m_System.milliseconds();
        double stepped = m_Milliseconds.load();
        // A failed exchange reloads stepped with what another thread stored, so the loop ends as
        // soon as the stored time has caught up, and a later time is not overwritten by an earlier
        // one.
        while (stepped < system && !m_Milliseconds.compare_exchange_weak(stepped, system)) {
        }
        // After a successful exchange stepped still holds the old, smaller value, hence the
        // maximum.
        return std::max(stepped, system);
    }
    // Wall time advances by exactly what milliseconds() has advanced since the start, so dates and
    // intervals agree even after the clock has jumped ahead.
    double wallTime() const override { return m_StartWall + (milliseconds() - m_Start); }
    // Returns at once: the wait becomes a jump of the stored time. A time already past leaves the
    // clock as it is, so time does not run backwards for other threads.
    void sleepUntil(double timeMs) override {
        double stepped = m_Milliseconds.load();
        while (stepped < timeMs && !m_Milliseconds.compare_exchange_weak(stepped, timeMs)) {
        }
    }

private:
    rt::SystemClock m_System;
    double m_Start;
    double m_StartWall;
    // Mutable because the const milliseconds() writes the system time back when the stored one
    // lags.
    mutable std::atomic<double> m_Milliseconds;
};

std::string numberText(double number) {
    return rt::num::toString(number);
}

// The content folder the target "content" builds beside this executable's
// build tree; empty for a client run from elsewhere.
std::string buildTreeContentDir() {
#ifdef VEX_BUILD_DIR
    std::error_code error;
    // The link under /proc exists on Linux; where it can't be read the error code is set instead
    // of an exception thrown, and the caller gets the empty path.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path buildDir = std::filesystem::path(VEX_BUILD_DIR).lexically_normal();
    // Compares whole path components, not characters, so a build folder /a/build does not match an
    // executable under /a/build2. Reaching buildDir's end means that all of it is a prefix of the
    // executable's path.
    const auto [buildEnd, executableAt] =
        std::mismatch(buildDir.begin(), buildDir.end(), executable.begin(), executable.end());
    if (buildEnd == buildDir.end())
        return (buildDir / "content").string();
#endif
    return {};
}


// Tests the spelling without converting it, so that a typo is reported rather than read as some
// value. Case doesn't matter, and an empty text is refused.
bool isBool(const std::string& text) {
    std::string word = text;
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can have.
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
    // A file shorter than four bytes fails the read and is refused here. The explicit length of 4
    // keeps the comparison to the signature's bytes.
    if (!file.read(head.data(), head.size()) ||
        std::string_view(head.data(), 4) != std::string_view("PK\3\4", 4))
        return false;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // An end record takes 22 bytes even without a comment, so a smaller file cannot hold one.
    if (error || size < 22)
        return false;
    // The end record may be followed by a comment of up to 65535 bytes, so it starts within the
    // last 65557 bytes. A 100-byte file is simply read whole, from offset 0.
    const auto tailSize = std::min<std::uintmax_t>(size, 65535 + 22);
    std::string tail(static_cast<std::size_t>(tailSize), '\0');
    file.seekg(static_cast<std::streamoff>(size - tailSize));
    if (!file.read(tail.data(), static_cast<std::streamsize>(tail.size())))
        return false;
    // Finding the end record's signature is enough here; the directory and the entries are not
    // read, so a damaged entry shows up later, when the library is loaded.
    return tail.rfind(std::string("PK\5\6", 4)) != std::string::npos;
}

// Used for the environment printout. Any type other than the two mobile ones reads "pc", including
// a value added later without a case here.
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

// A profile without a case of its own reads "internal", so a new profile needs its case here to be
// shown by name.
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

namespace {

using Group = rt::Config::Group;

// One row serves three readers: defineClientSettings defines and describes it, findUnknownSetting
// accepts its key before it is defined, and helpLines lists it. A setting that is first defined
// late needs a row, or its flag is refused as unknown.
struct ClientSetting {
    // Written without the leading dashes, exactly as the configuration looks it up.
    const char* key;
    // nullptr: defined, with its default, by the code that first reads it
    // (flags may name it before).
    const char* defaultValue;
    Group group;
    const char* description;
};

// The client's own settings and those defined only when first read, each
// with the help's line on it (rt's and the game's keys describe themselves).
const ClientSetting kClientSettings[] = {
    {"battle", "", Group::Play,
     "once the game plays, fights campaign[:<planet>:<battle>] or replays replay:<record file>"},
    {"battleEndChoice", "exit", Group::Play,
     "what a battle's end dialogs answer on the next frame when given: exit, continue or again (not given: "
     "they wait for the player)"},
    {"help", nullptr, Group::Debugging, "prints these lines and exits"},
    {"print-env", "false", Group::Debugging,
     "prints the build, server and content URLs, device, profile, folders and scales, and exits"},
    {"dump-startup-steps", "false", Group::Debugging,
     "prints the start-up steps and what each waits for, and exits"},
    {"frames", "", Group::Debugging, "the frames to run before leaving (the short name of frameLimit)"},
    {"until", "", Group::Debugging,
     "leaves once the game is N frames in a mode: <mode>[+N], e.g. GAME_MODE_PLAY+30"},
    {"inject", "", Group::Debugging,
     "events at frames or modes: <event>@<frame|mode+N>,... (select=<luid>, click=<symbol>, answer=<n>, "
     "deactivate, activate, suspend, exiting, contextloss, reload, session, modal, throw)"},
    {"play", "", Group::Debugging,
     "plays a script of mouse and key steps on the window, with the screen check on every frame (exit 7 "
     "names the step that failed)"},
    {"play-steps", "", Group::Debugging, "the steps of a play script on the command line, separated by \";\""},
    {"crawl", "", Group::Debugging,
     "<seed>:<presses>: presses what a player can reach, in a seeded order, with the screen check (exit 7 on a "
     "fault, with the presses to replay it)"},
    {"crawl-screens", "0", Group::Debugging, "the fewest screens a crawl must reach, else exit 7"},
    {"play-throwing-button", "", Group::Debugging,
     "an art symbol whose buttons throw when clicked (the planted fault of the crawler's own test)"},
    {"playScreenshotDir", "", Group::Debugging,
     "where a failed play script or crawl leaves its picture (empty: the storage folder's \"play\")"},
    {"playKnownFaults", "", Group::Debugging,
     "a file of texts the screen check reports once but does not stop on (faults known and still open)"},
    {"play-screen-check", "true", Group::Debugging,
     "whether a play script or crawl runs the screen check on every frame: true, false, or report (each "
     "finding printed once, none stopping the run)"},
    {"playAllowList", "", Group::Debugging,
     "a file of texts the screen check allows although they look like keys or names, one a line"},
    {"print-memory", "false", Group::Debugging,
     "prints the client's private memory (resident less read-only file mappings) on the frame the run ends"},
    {"frameClock", "real", Group::Debugging,
     "real: frames wait for their time; stepped: each frame moves the game's clock on by a frame at once, "
     "never behind real time (a headless run covers minutes of play in the seconds its frames take)"},
    {"print-tutorial", "false", Group::Debugging,
     "prints a line on each frame whose tutorial arrow changed its target or place"},
    {"screenshot-layers", "", Group::Debugging,
     "comma-separated layers of the game's world: the screenshot shows only those, without the HUD"},
    {"httpCaFile", nullptr, Group::Server,
     "a PEM file of certificate authorities to trust besides the system's; empty for none"},
    {"dumpDir", nullptr, Group::ContentAndStorage, "the folder inside storageDir for debug dumps (dumps)"},
    {"maxDataFileBytes", nullptr, Group::ContentAndStorage,
     "the largest data file the client inflates, in bytes (67108864)"},
    {"appVersion", nullptr, Group::Debugging, "the version the client reports to the server"},
    {"lastChangelistLine", nullptr, Group::Debugging, "the build line --print-env shows first"},
};

} // namespace

// Has to run after the configuration is loaded and before the help and the checks, which ask it
// what is defined. It registers the settings of the globals, of the table above and of the debug
// class in turn.
void defineClientSettings(rt::Config& config) {
    game::Globals::loadSettings();
    for (const ClientSetting& setting : kClientSettings) {
        // A row with a null default is described but not defined, which leaves the default to the
        // code that owns it. An empty string is different: it defines the setting as empty.
        if (setting.defaultValue)
            config.define(setting.key, setting.defaultValue);
        config.describe(setting.key, setting.group, setting.description);
    }
    game::Debug::defineSettings();
    // Runs after the other definitions, so contentDir points at the build tree's content when the
    // executable lies inside that tree; otherwise this function leaves contentDir alone.
    if (const std::string buildContent = buildTreeContentDir(); !buildContent.empty())
        config.define("contentDir", buildContent);
}

// Looks at the keys given as flags and returns a message for the first that nothing accounts for,
// or nothing when they are all known. Keys from other sources are not checked here.
std::optional<std::string> findUnknownSetting(const rt::Config& config) {
    for (const std::string& key : config.flagKeys()) {
        // Covers rows such as httpCaFile, which have no definition yet at this point and would
        // otherwise be refused. The key "config" is excused by name below, as it is in neither
        // place.
        const bool isLate = std::any_of(std::begin(kClientSettings), std::end(kClientSettings),
                                        [&key](const ClientSetting& setting) { return setting.key == key; });
        if (!config.isDefined(key) && !isLate && key != "config")
            return "bad setting \"" + key + "\": not a setting (client --help lists them)";
    }
    return std::nullopt;
}

// Adds up the resident sizes of a smaps listing in one pass. Each header line sets whether the
// mapping is a read-only file, and the "Rss:" line that follows is counted under that state, so
// the order of the lines matters. An empty or unreadable stream gives the figures' initial values.
MemoryFigures readMemoryFigures(std::istream& smaps) {
    MemoryFigures figures;
    bool isReadOnlyFile = false;
    std::string line;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first))
            continue;
        // Field lines start with a name ending in a colon, like "Rss:"; a header starts with an
        // address range such as 7f00-7f10, which does not.
        if (first.back() != ':') {
            // A mapping's header: "start-end perms offset device inode [path]".
            std::string perms, offset, device, inode, path;
            fields >> perms >> offset >> device >> inode >> path;
            // The second permission letter tells whether the mapping is writable: "r-xp" with
            // /lib/x.so counts as a read-only file, "rw-p" with the same path does not. Anonymous
            // memory has no path and "[heap]" doesn't start with a slash, so both stay private.
            isReadOnlyFile = perms.size() >= 2 && perms[1] != 'w' && !path.empty() && path.front() == '/';
            continue;
        }
        if (first != "Rss:")
            continue;
        uint64_t kb = 0;
        // A size that doesn't parse skips its line and leaves the sums as they were.
        if (!(fields >> kb))
            continue;
        // Past any count a real process has: a garbled line adds nothing.
        if (kb > (uint64_t{1} << 40))
            continue;
        figures.residentKb += kb;
        // The file part is counted in both sums, since the resident total includes it and the
        // printed line shows one less the other.
        if (isReadOnlyFile)
            figures.readOnlyFileKb += kb;
    }
    return figures;
}

std::string memoryLine(const MemoryFigures& figures, uint64_t frame) {
    // Takes kilobytes and divides by 1024, with one decimal: 1536 becomes "1.5 MB".
    const auto megabytes = [](uint64_t kb) {
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(1);
        text << static_cast<double>(kb) / 1024.0 << " MB";
        return text.str();
    };
    return "memory at frame " + std::to_string(frame) + ": private " + megabytes(figures.privateKb()) +
           " (resident " + megabytes(figures.residentKb) + " less " + megabytes(figures.readOnlyFileKb) +
           " of read-only file mappings)";
}

// Builds the help from the live configuration, so the defaults in brackets are the values in
// force, including those given by the environment or a file. It needs defineClientSettings to have
// run, which supplies groups and descriptions.
std::vector<std::string> helpLines(const rt::Config& config) {
    std::vector<std::string> keys = config.definedKeys();
    // The rows are added whether defined or not, because late settings are missing from
    // definedKeys(). Those that are defined now occur twice.
    for (const ClientSetting& setting : kClientSettings)
        keys.emplace_back(setting.key);
    keys.emplace_back("config");
    // std::unique drops just neighbouring duplicates, so the sort has to come first. It also puts
    // each group's lines in alphabetical order.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<std::string> lines{
        "usage: client [--setting=value ...]",
        "The game. Each setting is also VEX_<SETTING> in the environment (serverUrl: VEX_SERVER_URL)",
        "or a key of the JSON file --config names; defaults in brackets, keys and tokens hidden."};
    for (const Group group : {Group::Play, Group::WindowAndSound, Group::Server, Group::ContentAndStorage,
                              Group::Debugging, Group::Other}) {
        std::vector<std::string> groupLines;
        for (const std::string& key : keys) {
            if (config.group(key) != group)
                continue;
            // A setting without a definition is shown without brackets, and so is one whose value
            // is empty. displayValue() rather than getString() keeps hidden values out of the
            // help.
            const std::string shown = config.isDefined(key) ? config.displayValue(key) : std::string();
            std::string line = "  --" + key + (shown.empty() ? std::string() : " [" + shown + "]");
            // Aligns the descriptions at column 34 and still keeps two spaces after a longer
            // entry: "  --frames" with 10 characters is padded to 34, an entry of 40 grows to 42.
            line.resize(std::max<size_t>(line.size() + 2, 34), ' ');
            const std::string description = config.description(key);
            groupLines.push_back(line + (description.empty() ? "(no description)" : description));
        }
        // A group without settings gets neither a heading nor the blank line before it.
        if (groupLines.empty())
            continue;
        lines.emplace_back();
        lines.push_back(std::string(rt::Config::groupName(group)) + ":");
        lines.insert(lines.end(), groupLines.begin(), groupLines.end());
    }
    return lines;
}

// Returns the message for the first bad value and stops there. Later code counts on these checks:
// runClient dereferences the parsed log levels, and the boolean settings are read without another
// look at their spelling.
std::optional<std::string> findBadSetting(const rt::Config& config) {
    struct WholeSetting {
        // Both bounds belong to the allowed range: a serverPort of 65535 passes, 65536 is refused.
        const char* key;
        double minimum;
        double maximum;
        // Marks a setting whose default is no number. The default of "frames" is empty, which
        // would fail the whole-number test although nobody set it.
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
         {"headless", "print-env", "dump-startup-steps", "desktopLifecycle", "print-tutorial", "print-memory"}) {
        const std::string value = config.getString(key);
        if (!isBool(value))
            return "bad setting \"" + std::string(key) + "\": \"" + value + "\" is not true or false";
    }
    // This setting has a third value besides the boolean spellings, so it can't join the list
    // above. Unlike those spellings, "report" has to be lower case.
    if (const std::string check = config.getString("play-screen-check"); !isBool(check) && check != "report")
        return "bad setting \"play-screen-check\": \"" + check + "\" is not true, false or report";
    if (const std::string clock = config.getString("frameClock"); clock != "real" && clock != "stepped")
        return "bad setting \"frameClock\": \"" + clock + "\" is not real or stepped";
    const std::string level = config.getString("logLevel");
    if (!rt::Log::parseLevel(level))
        return "bad setting \"logLevel\": \"" + level + "\" is not debug, info, warning or error";
    // Empty is allowed here and means that runClient sets no separate console level, whereas
    // logLevel must name one.
    const std::string consoleLevel = config.getString("consoleLogLevel");
    if (!consoleLevel.empty() && !rt::Log::parseLevel(consoleLevel))
        return "bad setting \"consoleLogLevel\": \"" + consoleLevel +
               "\" is not debug, info, warning or error (or empty)";
    return std::nullopt;
}

// Tells whether a folder can start the game, without opening the content itself. The data file
// just has to exist as a regular file; the art library must also look like a whole archive, which
// catches one cut off while being written.
std::optional<std::string> findMissingContent(const std::string& contentDir) {
    const std::filesystem::path folder(contentDir);
    // With an error code a missing or unreadable folder yields false instead of an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(folder / kDataFile, error))
        return "no data file " + std::string(kDataFile);
    if (!looksLikeZip(folder / kArtLibrary))
        return "no loadable art library " + std::string(kArtLibrary);
    return std::nullopt;
}

// Not a pure query: it fills in the build identifier and the stage scale of the globals, as the
// printed lines are made from them. It opens no window, so the sizes are those asked for in the
// settings.
std::vector<std::string> environmentLines(const rt::Config& config) {
    game::Globals::ensureSettingsLoaded();
    // Has to precede buildInfoLines(), so that the identifier is in place when the lines are
    // built.
    game::Globals::s_BuildIdentifier = engine::Utils::getApplicationVersionString();
    std::vector<std::string> lines = game::Globals::buildInfoLines();
    const std::string manufacturer = rt::Capabilities::manufacturer();
    const game::StarDoc::DeviceSetup device = game::StarDoc::deviceSetup(manufacturer);
    const std::string applicationId = config.getString("applicationId");
    const uint32_t profile = game::Globals::profileForApplicationId(applicationId);
    const rt::WindowOptions window = rt::Window::optionsFromConfig(config);
    // Sets the scales that the last line prints; without this call they would not reflect the
    // configured window size.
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
    // Splits at the commas and drops empty names: "a,,b" gives a and b. When no comma is left, the
    // end of the text takes its place, start moves one past it and the loop ends.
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
    // A run can end before the game or its display exists; then there are no layers to hide and
    // just the native children below are switched off.
    if (const auto& game = game::Game::getInstance(); game && game->display) {
        for (const auto& record : game->display->displayLayers) {
            // Nothing here makes the layers visible again, so this suits the end of a run, not a
            // picture in the middle of play.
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
    // A tutorial without a visible arrow or target still gives a line, so it can be told apart
    // from no tutorial at all, which gives an empty text.
    if (!arrow || !arrow->visible() || !entry) {
        line << " no-arrow";
        return line.str();
    }
    const rt::Rectangle bounds = TutorialManager::arrowBounds().value_or(rt::Rectangle());
    // An offset may be NaN; it is printed as 0 so that the line stays numeric for whoever reads
    // it.
    const auto offset = [](double value) { return std::isnan(value) ? 0.0 : value; };
    line << " target \"" << entry->m_Target << "\" direction \"" << entry->m_Direction << "\" bounds "
         << bounds.x << " " << bounds.y << " " << bounds.width << " " << bounds.height << " offset "
         << offset(entry->m_OffsetX) << " " << offset(entry->m_OffsetY) << " scale "
         << game::Globals::s_GlobalScale << " arrow " << arrow->x() << " " << arrow->y();
    return line.str();
}

// Expects a loaded and checked configuration and an open window, which it shares with the caller.
// Many callbacks below capture local variables by reference, so whatever outlives this function,
// such as the application's exit condition, has to be released before the return.
int runGame(const std::shared_ptr<rt::Window>& window, std::ostream& errors) {
    rt::Config& config = rt::Config::instance();
    rt::Application& application = rt::Application::instance();
    std::string error;
    const std::optional<game::ClientRun::Options> options = game::ClientRun::parse(&error);
    // The options come from the configuration instance, which is why runClient copies "frames"
    // into "frameLimit" beforehand.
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
    // Stays empty in a headless run, which keeps the alert already installed. With a window it
    // holds the earlier alert, which goes back in place at the end because the new one refers to
    // this run's stage.
    std::shared_ptr<rt::NativeAlert> previousAlert;
    if (!window->isHeadless())
        previousAlert = rt::NativeAlert::install(std::make_shared<rt::WindowNativeAlert>(stage));

    // A play script or a crawl drives the window as a player's hand would.
    std::unique_ptr<PlayDriver> playDriver;
    std::unique_ptr<PlayCrawler> crawler;
    {
        PlayOptions playOptions;
        playOptions.screenshotDir = config.getString("playScreenshotDir");
        const std::string screenCheck = config.getString("play-screen-check");
        playOptions.isScreenCheckReportOnly = screenCheck == "report";
        // The order keeps "report" away from getBool(): it is no boolean, and the first operand
        // already answers for it.
        playOptions.isScreenChecked = playOptions.isScreenCheckReportOnly || config.getBool("play-screen-check");
        if (const std::string allowList = config.getString("playAllowList"); !allowList.empty()) {
            if (!std::filesystem::is_regular_file(allowList)) {
                errors << "client: bad setting \"playAllowList\": no file " << allowList << "\n";
                return kExitBadSettings;
            }
            playOptions.allowedTexts = play::ScreenCheck::readAllowList(allowList);
        }
        if (const std::string known = config.getString("playKnownFaults"); !known.empty()) {
            if (!std::filesystem::is_regular_file(known)) {
                errors << "client: bad setting \"playKnownFaults\": no file " << known << "\n";
                return kExitBadSettings;
            }
            playOptions.knownFaultTexts = play::ScreenCheck::readAllowList(known);
        }
        const std::string playFile = config.getString("play");
        const std::string playSteps = config.getString("play-steps");
        if (!playFile.empty() || !playSteps.empty()) {
            std::optional<PlayScript> script;
            // A script file wins when both settings are given; the steps from the command line are
            // then not looked at.
            if (!playFile.empty()) {
                if (!std::filesystem::is_regular_file(playFile)) {
                    errors << "client: bad setting \"play\": cannot read " << playFile << "\n";
                    return kExitBadSettings;
                }
                script = PlayScript::load(playFile, &error);
            } else {
                script = PlayScript::parseInline(playSteps, &error);
            }
            if (!script) {
                errors << "client: play script: " << error << "\n";
                return kExitBadSettings;
            }
            playDriver = std::make_unique<PlayDriver>(std::move(*script), window, *stage, playOptions);
        }
        if (const std::string crawl = config.getString("crawl"); !crawl.empty()) {
            // "7:200" splits into seed 7 and 200 presses. Without a colon the whole text is tried
            // as the seed, presses stays empty and the setting is refused. The upper bounds make
            // the casts below fit: 4294967295 is the largest uint32_t.
            const size_t colon = crawl.find(':');
            const auto seed = game::ClientRun::wholeSetting(crawl.substr(0, colon), 0, 4294967295.0);
            const auto presses = colon == std::string::npos
                                     ? std::optional<double>()
                                     : game::ClientRun::wholeSetting(crawl.substr(colon + 1), 1, 100000);
            const auto screens = game::ClientRun::wholeSetting(config.getString("crawl-screens"), 0, 10000);
            if (!seed || !presses || !screens) {
                errors << "client: bad setting \"crawl\": expected <seed>:<presses> (presses 1 to 100000), not \""
                       << crawl << "\"\n";
                return kExitBadSettings;
            }
            crawler = std::make_unique<PlayCrawler>(static_cast<uint32_t>(*seed), static_cast<int>(*presses), window,
                                                    *stage, playOptions);
            // Zero, the default, demands no particular number of screens.
            crawler->requireScreens(static_cast<int>(*screens));
        }
    }

    game::installGameServices();
    // A battle run starts its battle at once: a new player gets the default starter, not the choice.
    if (battleCommand)
        game::setStarterChoiceOffered(false);
    game::ClientRun::installUncaughtErrorHandler();
    // F11 toggles full screen until the HUD has its button.
    const rt::ListenerId fullScreenKey =
        stage->addEventListener(rt::KeyboardEvent::kKeyDown, [](rt::Event& event) {
            // The key may be pressed before the game object exists, so the instance is checked
            // below and the press is dropped without one.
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
    // Declared before the callback, which captures it by reference. While create() runs it is
    // still empty, so a context arriving that early is ignored by the callback; once it is
    // assigned, later contexts reach GameLoader.
    std::shared_ptr<gpu2d::core::Gpu2D> gpu;
    auto contextCreated = [&gpu](rt::Event& event) {
        if (gpu)
            game::GameLoader::onContextCreated(*gpu, event);
    };
    gpu = gpu2d::core::Gpu2D::create(gpu2d::core::Gpu2D::RootClass::of<game::Main>("[class Main]"), stage,
                                     std::nullopt, nullptr, "auto", std::string("auto"), contextCreated);
    // A plain pointer that owns nothing: gpu keeps the object alive. It has to be cleared before
    // gpu is disposed, as the end of this function does.
    engine::Gpu2DUtils::gpu2d = gpu.get();
    gpu->start();

    // Frames at the application's rate (30 a second, 4 in the background),
    // in a window and headless alike: the server's answers arrive in real time.
    game::ClientRun::Host host;
    const bool printTutorial = config.getBool("print-tutorial");
    std::string lastTutorialLine;
    double nextFrameTime = rt::clock().milliseconds();
    const std::string throwingButton = config.getString("play-throwing-button");
    // One turn of the main loop. The application's frame goes first, then the battle command, the
    // planted buttons, the script and the crawler, so that each of them sees the state the frame
    // has produced; the wait for the next frame comes last.
    host.runFrame = [&] {
        // A closed window or a stop signal: "exiting" reaches the game, which
        // saves; the run ends once its keep-alive came back or the grace ran out.
        if (application.pollExit()) {
            // A run that ended itself (frame limit, --until) has its code already.
            if (!game::GameServices::exitRequested())
                game::GameServices::get().exitProcess(kExitDone);
            // Leaves before the drivers and the sleep, so neither a script nor a crawler acts on a
            // game that has finished exiting.
            return;
        }
        application.runFrame();
        if (battleCommand)
            battleCommand->frame();
        if (!throwingButton.empty())
            plantThrowingButtons(throwingButton);
        // A script that has run all its steps leaves as the player's quit does.
        // With a crawl, the script is the way to where the crawl starts.
        if (playDriver && playDriver->afterFrame() == 0 && playDriver->isFinished() && !crawler &&
            !playDriver->expectedExit() && !application.isExiting())
            application.requestExit();
        // afterFrame() is called inside the condition, so the tests before it decide whether the
        // crawler gets this frame at all: not while a script is still under way. Testing
        // isExiting() keeps a finished crawl from asking for the exit again on each frame of the
        // grace period.
        if (crawler && (!playDriver || playDriver->isFinished()) && crawler->afterFrame() == 0 &&
            crawler->isFinished() && !application.isExiting())
            application.requestExit();
        if (printTutorial) {
            // Compares with the last line so that an unmoved arrow prints once. When the tutorial
            // ends the empty line is remembered too, and the same arrow appearing again later
            // prints again.
            if (std::string line = tutorialArrowLine(); line != lastTutorialLine) {
                if (!line.empty())
                    std::cout << line << std::endl;
                lastTutorialLine = std::move(line);
            }
        }
        // Adds the period to the planned time rather than to the present, so small delays don't
        // add up. At 30 frames a second, a frame due at 1000 and done at 1010 plans 1033.3. After
        // a stall until 1200 the maximum gives 1200: the lost frames are dropped instead of run in
        // a burst. The rate is read anew each time because it changes in the background.
        nextFrameTime =
            std::max(nextFrameTime + 1000.0 / application.frameRate(), rt::clock().milliseconds());
        rt::clock().sleepUntil(nextFrameTime);
    };
    // Leaving: the game's "exiting" handler queues its saves and the
    // keep-alive; give them a few frames to leave and the server time to answer.
    std::uint64_t exitingSince = 0;
    application.setExitCondition([&] {
        // Zero means that the exit has not begun; the first call notes its frame.
        if (exitingSince == 0)
            exitingSince = application.frameCount();
        // Leaving takes at least three more frames, so an exit begun at frame 120 ends no earlier
        // than 123. Both counts are needed: a batch still waiting to be sent is not yet in flight,
        // and ending then would lose the save.
        return application.frameCount() >= exitingSince + 3 &&
               managers::TransactionManager::inFlightCount() == 0 &&
               managers::TransactionManager::waitingBatchCount() == 0;
    });
    bool playFailureShown = false;
    // Shared by host.failed and by the checks after the run, which can both come upon the same
    // failure; the flag keeps it to one line on the error stream.
    const auto showPlayFailure = [&](const std::string& line) {
        if (!playFailureShown && !line.empty())
            errors << line << "\n";
        playFailureShown = true;
    };
    // Reports the first failure in a fixed order: script, crawler, then battle. kExitDone here
    // means that nothing has failed, not that the run is over.
    host.failed = [&] {
        if (playDriver && !playDriver->failureLine().empty()) {
            showPlayFailure(playDriver->failureLine());
            return int(PlayDriver::kExitPlayFailed);
        }
        if (crawler && !crawler->failureLine().empty()) {
            showPlayFailure(crawler->failureLine());
            return int(PlayDriver::kExitPlayFailed);
        }
        if (!battleCommand || battleCommand->failure().empty())
            return int(kExitDone);
        errors << "client: battle not started: " << battleCommand->failure() << "\n";
        return int(kExitBattleNotStarted);
    };
    // The picture is of the frame the run ended on (--frames, --until), taken
    // before the exiting path runs the game further.
    bool pictureTaken = false;
    // Called when the run stops and once more after it, for runs that ended another way. The flag
    // is set before any work, so the first call's frame is the one kept.
    const auto takePicture = [&] {
        if (pictureTaken)
            return;
        pictureTaken = true;
        if (const std::string layers = config.getString("screenshot-layers"); !layers.empty()) {
            showOnlyLayers(layers, *stage);
            // Hiding the layers changes no pixels yet; another frame has to be drawn before the
            // picture can show the selection.
            application.runFrame();
        }
        compositor.writeScreenshot();
    };
    const bool printMemory = config.getBool("print-memory");
    host.stopped = [&] {
        if (printMemory) {
            std::ifstream smaps("/proc/self/smaps");
            std::cout << memoryLine(readMemoryFigures(smaps), application.frameCount()) << std::endl;
            // Opened a second time because the first reader has consumed its stream to the end.
            // The two lines are therefore separate snapshots and may differ slightly.
            std::ifstream kinds("/proc/self/smaps");
            std::cout << memoryBreakdownLine(readMemoryBreakdown(kinds), readMallocFigures()) << std::endl;
        }
        // Comes after the memory lines, so that the extra frame and the picture's own buffers do
        // not count in the figures.
        takePicture();
    };
    // The signals are caught just for the length of the run; pollExit() in the frame callback
    // turns them into an orderly exit. Restoring them afterwards lets a stop during the teardown
    // act in the usual way.
    rt::Application::catchStopSignals();
    int exitCode = game::ClientRun::run(*options, host);
    rt::Application::restoreStopSignals();
    // The end the script expected, or the one line that says it was not.
    if (playDriver && exitCode != PlayDriver::kExitPlayFailed && !playDriver->acceptsExit(exitCode)) {
        // Reached when the run ended with a code the script does not accept, for example before an
        // exit it was waiting for. A failure that host.failed has already reported is excluded by
        // the exit code.
        showPlayFailure(playDriver->failureLine());
        exitCode = PlayDriver::kExitPlayFailed;
    }
    if (crawler && exitCode != PlayDriver::kExitPlayFailed && exitCode != kExitDone) {
        // Tells the crawler how the run ended before its failure line is asked for, so the line
        // can take the code into account.
        crawler->noteEnd(exitCode);
        showPlayFailure(crawler->failureLine());
    }
    // The condition refers to exitingSince on this stack frame, while the application instance
    // lives on, so it must not survive the return.
    application.setExitCondition(nullptr);
    stage->removeEventListener(fullScreenKey);
    // A run that ended otherwise (a stop signal, the game quitting) still leaves its picture.
    takePicture();
    // A picture may still be waiting for a frame to be drawn; without this one it would not be
    // written, as no further frame follows.
    if (compositor.isScreenshotPending())
        application.runFrame();

    // A run that ends inside a battle lets its pictures and art go while the
    // display still exists.
    if (const auto& game = game::Game::getInstance(); game && game->m_Battle) {
        // Needs the GPU framework, so it comes before gpu->dispose() below.
        game->m_Battle->destroy();
        game->m_Battle.reset();
    }
    // The global goes first, so that nothing reaches the framework through it while it is being
    // disposed.
    engine::Gpu2DUtils::gpu2d = nullptr;
    gpu->dispose();
    gpu.reset();
    if (previousAlert)
        rt::NativeAlert::install(previousAlert);
    // Detaching runs in the reverse order of attaching: compositor, window, stage. Each was built
    // on the one after it.
    compositor.detach();
    window->detach();
    stage->detachFromApplication();
    // The stage ends with this scope; a dialog still open (dropped at exit)
    // must not reach it through the globals.
    game::Globals::nativeStage = nullptr;
    game::Globals::nativeOverlay = nullptr;
    return exitCode;
}

// The steps are ordered by what they need: help works even beside a bad setting, the printing
// modes work without content or a window, and the window opens after the content was found. Each
// early return gives the exit code for its kind of problem.
int runClient(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
    rt::Config& config = rt::Config::instance();
    // "client" takes the place of the program name. The pointers refer to the strings in
    // arguments, which stay unchanged for the whole call.
    std::vector<const char*> argv{"client"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    if (const auto loaded = config.load(static_cast<int>(argv.size()), argv.data()); !loaded) {
        errors << "client: " << loaded.error << "\n";
        return kExitBadSettings;
    }
    defineClientSettings(config);
    // The source has to be the command line, so a "help" key in the environment or in a file does
    // not turn each start into a help printout.
    if (config.has("help") && config.source("help") == rt::Config::Source::Flag) {
        for (const std::string& line : helpLines(config))
            out << line << "\n";
        return kExitDone;
    }
    // Runs before the value check, so a misspelled name is reported as such rather than hidden
    // behind another setting's bad value.
    if (const auto unknown = findUnknownSetting(config)) {
        errors << "client: " << *unknown << "\n";
        return kExitBadSettings;
    }
    if (const auto bad = findBadSetting(config)) {
        errors << "client: " << *bad << "\n";
        return kExitBadSettings;
    }
    // Catches words without the leading dashes: "client frames=30" is refused instead of starting
    // a game without the limit.
    if (!config.arguments().empty()) {
        errors << "client: bad setting: \"" << config.arguments().front()
               << "\" is not a setting (settings are --name=value)\n";
        return kExitBadSettings;
    }
    // The level can be dereferenced without a test because findBadSetting has refused any text
    // that parseLevel does not know.
    rt::Log::setLevel(*rt::Log::parseLevel(config.getString("logLevel")));
    if (const std::string console = config.getString("consoleLogLevel"); !console.empty())
        rt::Log::setConsoleLevel(*rt::Log::parseLevel(console));
    // The short name overrides the long one when both are given. It has to happen before runGame,
    // where the options are parsed.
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
        // The exact reason goes to the log, while the error stream gets the folder and the way to
        // build the content.
        rt::Log::info(kClientLog, *missing);
        errors << "client: no game content in " << contentDir
               << ": build the target \"content\" (scripts/play does)\n";
        return kExitNoContent;
    }

    // The clock has to be exchanged before the window and the game take their first time from it;
    // a later change would mix times of two clocks.
    if (config.getString("frameClock") == "stepped")
        rt::setClock(std::make_shared<SteppedFrameClock>());
    const rt::Window::CreateResult created = rt::Window::create(rt::Window::optionsFromConfig(config));
    if (!created.window) {
        // "Window: <what failed>: <SDL's reason>": the reason is what helps.
        std::string reason = created.error;
        // "Window: init failed: no display" loses its first 8 characters here and everything up to
        // the next colon and space below, which leaves "no display". A reason without these parts
        // is shown as it is.
        if (reason.rfind("Window: ", 0) == 0)
            reason = reason.substr(8);
        if (const auto colon = reason.find(": "); colon != std::string::npos)
            reason = reason.substr(colon + 2);
        errors << "client: cannot open a window (" << reason << "); run scripts/play --headless\n";
        return kExitNoWindow;
    }
    rt::Log::configure();
    // The callback is asked for the game's mode when a report is written, not now. A mode without
    // a name is given as its number.
    rt::CrashReport::install("client", [] {
        const char* mode = game::Game::getGameModeString(game::Game::gameMode());
        return mode ? std::string(mode) : std::to_string(game::Game::gameMode());
    });
    game::StarDoc::detectDevice();
    const int exitCode = runGame(created.window, errors);
    // Comes after runGame, so a crash while the game is being taken apart is still reported.
    rt::CrashReport::uninstall();
    return exitCode;
}

} // namespace client
