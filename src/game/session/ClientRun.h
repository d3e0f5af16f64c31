#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One run of the client driven frame by frame, with the runtime's settings:
//   --frames=N (the setting "frameLimit"): stop after N frames;
//   --until=<mode>[+N]: done after N Game updates (30 by default) in that mode
//     (a name of Game::getGameModeString) since it was last entered; also done,
//     logging "left <mode> after <k> updates", when that mode is left for a
//     later one first (before the later mode's first update);
//   --inject=<event>@<when>,... : when a frame number or <mode>+N; events
//     deactivate, activate, suspend, exiting, contextloss, reload, session,
//     modal, throw (rt::Error "injected error"), level=<id> (loads that level),
//     select=<luid> (selects that tile as a tap would), click=<symbol> (a
//     tap at the centre of the active dialog's, else the action bar's, else the
//     main HUD's, button of that art symbol; one that is hidden, disabled or covered is not tapped
//     and "click: <symbol> is hidden|disabled|covered" is logged),
//     back (Escape pressed and released, the back key of the desktop),
//     tap=<x>:<y> (a press and release at that stage point) and
//     answer=<n> (the active confirmation closes with that answer);
//   --dump-startup-steps: prints the start-up steps this storage folder
//     would get and runs nothing.
// It logs "mode <name>" for the first mode and every change. A run that ends
// itself leaves the way a stop signal does (the "exiting" event, then frames
// until the application's exit condition holds). Exit codes: 0 done, 1 an
// uncaught error, 2 bad settings, 3 the frame limit came first (before
// --until's mode, or before play at all; the mode and the pending start-up
// steps, or what the run waited for when none is, are logged), 5 no game
// content, 6 a --battle that could not start (the host's failed hook). A run
// that ends with saves the server has not acknowledged logs "the last save
// was not acknowledged by the server".
class ClientRun {
public:
    static constexpr int kExitDone = 0;
    static constexpr int kExitError = 1;
    static constexpr int kExitBadSettings = 2;
    static constexpr int kExitFrameLimit = 3;
    static constexpr int kDefaultUntilUpdates = 30;
    // Frames the exiting path may take at most (the application's grace is 3 s).
    static constexpr int32_t kExitFrameBudget = 300;

    struct Injection {
        std::string event;
        // A frame number (from 1), or a mode with a count of updates in it.
        int64_t frame = -1;
        int32_t mode = -1;
        int32_t updates = 0;
        bool isDone = false;
    };
    struct Options {
        int64_t frameLimit = 0;
        int32_t untilMode = -1;
        int32_t untilUpdates = kDefaultUntilUpdates;
        std::vector<Injection> injections;
        bool dumpStartupSteps = false;
    };
    // What the run needs of its host: one frame of the application (the host
    // paces it or advances its clock) and, for "contextloss", a GPU context loss.
    struct Host {
        // Called once before the first frame (a Main made by hand runs doMain0 here).
        std::function<void()> start;
        std::function<void()> runFrame;
        std::function<void()> loseContext;
        // Called after each frame in play, before --until's count; true ends
        // the run as done. It may run frames of its own through runFrame.
        std::function<bool()> inPlay;
        // Called after each frame: a code other than 0 ends the run with it,
        // by the exiting path (what the run was asked to do cannot happen).
        std::function<int()> failed;
        // Called once when the run has decided to end, before the exiting
        // path runs further frames: the frame shown now is the one it ended on.
        std::function<void()> stopped;
    };

    // The largest frame limit, what the runtime's frame count holds.
    static constexpr double kMaxFrameLimit = 4294967295.0;

    // Reads the settings; on an error returns nothing and sets the message.
    static std::optional<Options> parse(std::string* error);
    // The rule of every whole-number setting: decimal or 0x text of a whole
    // number within [minimum, maximum]; and its message,
    // `bad setting "<key>": "<text>" is not a whole number from <min> to <max>`.
    static std::optional<double> wholeSetting(const std::string& text, double minimum, double maximum);
    static std::string wholeSettingError(std::string_view key, const std::string& text, double minimum,
                                         double maximum);
    static std::optional<Options> parseValues(int64_t frameLimit, const std::string& until,
                                              const std::string& inject, bool dumpStartupSteps,
                                              std::string* error);
    // The lines of --dump-startup-steps: "name <- dep, dep" and "  [stand-in]".
    static std::vector<std::string> startupStepLines(bool firstTimePlayer, bool debugBuild);
    // The lines for the storage folder and settings of this run.
    static std::vector<std::string> startupStepLines();

    // Drives frames until the run ends; returns the exit code.
    static int run(const Options& options, const Host& host);
    // The uncaught-error handler of a run: reports once and ends with 1.
    static void installUncaughtErrorHandler();

    // What a run stopped by its frame limit waited on: "pending start-up
    // steps: <steps>", or "pending start-up steps: none; waiting for <what>".
    static std::string waitedOn(int32_t mode);

private:
    static int runFrames(const Options& options, const Host& host);
    // Leaves by the exiting path with this code.
    static int finish(const Host& host, int code);
    static void inject(const Injection& injection, const Host& host);
};

} // namespace game
