#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Config;
class Window;
} // namespace rt

namespace client {

// The exit codes of `client`, also those of scripts/play.
enum ExitCode : int {
    kExitDone = 0,
    kExitUncaughtError = 1,
    kExitBadSettings = 2,
    kExitFrameLimitFirst = 3,
    kExitNoWindow = 4,
    kExitNoContent = 5,
    // --battle named a battle that could not start ("battle not started: <reason>").
    kExitBattleNotStarted = 6,
    // A play script's step or the screen check failed, or a crawl stopped on a
    // fault (the line says which; PlayDriver::kExitPlayFailed).
    kExitPlayFailed = 7,
};

// `client [--setting=value ...] [--print-env]`: checks the settings and the
// game content, opens the window (or the headless one) and runs the game.
// Every failure is one line on `errors` ("client: ...") and its exit code,
// before anything is written to the storage folder.
int runClient(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors);

// Defines the client's settings over rt's, with the content folder of the
// build tree as "contentDir" for a client run from there.
void defineClientSettings(rt::Config& config);

// The first setting whose value the client cannot use, as the line to print
// (`bad setting "frames": "abc" is not a whole number ...`); nullopt when all are good.
std::optional<std::string> findBadSetting(const rt::Config& config);

// A flag that names no setting (`--frams=30`), as the line to print; nullopt when all are known.
std::optional<std::string> findUnknownSetting(const rt::Config& config);

// The lines of --help: every setting with its default (secrets hidden) and
// its description, by group.
std::vector<std::string> helpLines(const rt::Config& config);

// What is missing in the content folder for a game to start: the data file
// or a loadable art library; nullopt when both are there.
std::optional<std::string> findMissingContent(const std::string& contentDir);

// The environment lines of --print-env: the build lines, the server and
// content-delivery URLs, device, profile, folders, window and scales.
// Secret settings are never among them.
std::vector<std::string> environmentLines(const rt::Config& config);

// The client's memory as --print-memory shows it, summed over the mappings
// of a /proc/<pid>/smaps text: what is resident, and of that what read-only
// file mappings hold (the code and constants of the program and its
// libraries, which the system shares with any process that maps them).
struct MemoryFigures {
    uint64_t residentKb = 0;
    uint64_t readOnlyFileKb = 0;
    uint64_t privateKb() const { return residentKb - readOnlyFileKb; }
};
MemoryFigures readMemoryFigures(std::istream& smaps);
// "memory at frame 600: private 88.1 MB (resident 160.2 MB less 72.1 MB of read-only file mappings)"
std::string memoryLine(const MemoryFigures& figures, uint64_t frame);

// Runs the game in the window until the frame limit, the window's close or
// a stop signal, and returns the exit code. The game's own run takes this
// place; until then the window shows the empty stage.
int runGame(const std::shared_ptr<rt::Window>& window, std::ostream& errors);

} // namespace client
