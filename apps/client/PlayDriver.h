#pragma once

#include "client/PlayScreen.h"
#include "client/PlayScript.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace rt {
class NativeStage;
class Window;
} // namespace rt

namespace client {

// A finger and a keyboard on the window: each action is an event posted on
// the window's queue (the next frame's pump takes it, as a real mouse's),
// spread over frames as a hand spreads them.
class PlayHand {
public:
    explicit PlayHand(std::shared_ptr<rt::Window> window, rt::NativeStage& stage);

    // Stage pixels to window points (the window may be scaled or resized).
    std::pair<int, int> toWindow(double stageX, double stageY) const;

    void tap(int x, int y);
    // A tap whose hand is free again at once (the crawler's: it looks for the
    // screen to settle itself).
    void quickTap(int x, int y);
    void longPress(int x, int y);
    void drag(int x1, int y1, int x2, int y2, int64_t milliseconds);
    void wheel(int steps);
    [[nodiscard]] bool key(const std::string& name);
    void resize(int width, int height);
    // Frames to let pass with nothing posted.
    void rest(int frames);

    bool isBusy() const { return !m_Actions.empty(); }
    // Posts what is due after this frame.
    void advance();

private:
    struct Action {
        enum class Type { Move, Down, Up, Wheel, KeyDown, KeyUp, Resize, Rest };
        Type type = Type::Rest;
        int a = 0;
        int b = 0;
        std::string key;
        // Frames to wait after posting it.
        int framesAfter = 0;
    };
    void queue(Action action) { m_Actions.push_back(std::move(action)); }

    std::shared_ptr<rt::Window> m_Window;
    rt::NativeStage& m_Stage;
    static constexpr double kPressGapMs = 250;

    std::deque<Action> m_Actions;
    int m_WaitFrames = 0;
    double m_LastDownAt = -1;
};

struct PlayOptions {
    // Where the picture of a failed run goes (empty: the storage folder's "play").
    std::string screenshotDir;
    std::set<std::string> allowedTexts;
    // Texts the screen check finds wrong that a known, open fault shows: each
    // is reported once and the run goes on.
    std::set<std::string> knownFaultTexts;
    bool isScreenChecked = true;
    // Every finding reported once, none stopping the run (to survey a build).
    bool isScreenCheckReportOnly = false;
};

// Makes the click of every reachable button of this art symbol throw, as a
// broken handler would: the planted fault of the crawler's own test.
void plantThrowingButtons(const std::string& symbol);

// The screen check's findings on this frame that stop a run (the first
// one's line), after the known ones are reported once each.
std::optional<std::string> screenFault(const play::ScreenCheck& check, rt::NativeStage& stage,
                                       const PlayOptions& options, std::set<std::string>& reported);

// Plays a script after each frame of the run. A failed step or screen check
// ends the run with kExitPlayFailed and one line: the step, what it
// expected, what it saw and the picture of the frame.
class PlayDriver {
public:
    static constexpr int kExitPlayFailed = 7;

    PlayDriver(PlayScript script, std::shared_ptr<rt::Window> window, rt::NativeStage& stage, PlayOptions options);

    // 0 to go on; kExitPlayFailed once a step failed (failureLine says why).
    int afterFrame();
    // Every step has run.
    bool isFinished() const { return m_Next >= m_Script.steps.size() && !m_Hand.isBusy(); }
    // The code an expect-exit step waits for.
    std::optional<int> expectedExit() const { return m_ExpectedExit; }
    // The run ended with this code: wrong when a step expected another (the line is set).
    bool acceptsExit(int code);
    const std::string& failureLine() const { return m_FailureLine; }

private:
    // True once the current step is done.
    bool runStep(const PlayStep& step);
    void fail(const PlayStep* step, const std::string& expected, const std::string& seen);

    PlayScript m_Script;
    std::shared_ptr<rt::Window> m_Window;
    rt::NativeStage& m_Stage;
    PlayOptions m_Options;
    PlayHand m_Hand;
    play::ScreenCheck m_ScreenCheck;
    size_t m_Next = 0;
    int64_t m_StepFrames = 0;
    std::optional<std::pair<double, double>> m_LastAim;
    std::optional<int> m_ExpectedExit;
    std::set<std::string> m_ReportedFaults;
    bool m_HasFailed = false;
    std::string m_FailureLine;
};

// Presses the buttons a player can reach, in a seeded order, through the
// same events; Escape when a screen offers nothing new. On the home world it
// now and then drags the world to bring a building it has not pressed into
// view, then presses that building; after a building's tap, one of its
// bar's buttons not yet pressed, as a player looks at what it offers (a tap
// that collected instead is followed by another). Stops on the screen
// check, an uncaught error (the run's own handling), a frame over 5 s, or a
// screen no press leaves within 20 presses; prints each press as a play
// step, and at the end the screens and the buildings' action bars it reached.
class PlayCrawler {
public:
    static constexpr double kSlowFrameMs = 5000;
    static constexpr int kStuckPresses = 20;
    static constexpr int kSettleFrames = 4;
    // The longest a crawl waits for a screen to hold still before it presses.
    static constexpr int kStillWaitFrames = 60;
    // One home world press in this many is a pan first, while a building
    // not yet pressed is out of reach; a pan's drag takes this long.
    static constexpr int kPanOneIn = 3;
    static constexpr int64_t kPanMs = 400;
    static constexpr int kTapsWithoutBar = 2;

    PlayCrawler(uint32_t seed, int presses, std::shared_ptr<rt::Window> window, rt::NativeStage& stage,
                PlayOptions options);
    void requireScreens(int count) { m_RequiredScreens = count; }

    int afterFrame();
    // The run ended otherwise (an uncaught error): the stop line, with the presses.
    void noteEnd(int code);
    bool isFinished() const { return m_IsFinished; }
    const std::string& failureLine() const { return m_FailureLine; }
    const std::set<std::string>& screens() const { return m_Screens; }
    // The buildings whose action bars were shown (their tiles' names).
    const std::set<std::string>& actionBars() const { return m_ActionBars; }

private:
    std::string screenName() const;
    void fail(const std::string& why);
    void pressSomething();
    // A drag of the home world towards a building not yet pressed that no
    // tap reaches now; false when none is or no drag brings it nearer.
    bool panSomewhere(const std::set<std::string>& pressed);

    uint32_t m_Seed;
    int m_Presses;
    std::shared_ptr<rt::Window> m_Window;
    rt::NativeStage& m_Stage;
    PlayOptions m_Options;
    PlayHand m_Hand;
    play::ScreenCheck m_ScreenCheck;
    std::mt19937 m_Random;
    int m_Done = 0;
    int m_Settle = kSettleFrames;
    std::set<std::string> m_Screens;
    std::set<std::string> m_ActionBars;
    // The building a pan went towards ("tile:<name>"), pressed next when a tap reaches it.
    std::string m_PanTarget;
    // The building just tapped, whose action bar is to come.
    std::string m_AwaitedBar;
    // The building the last press tapped: the next press looks at its bar.
    std::string m_TappedBuilding;
    // The taps on a building whose bar has not come: a first tap that
    // collected what it made (lunar or dust rose) is followed by another; it
    // counts as pressed once its bar came, a tap collected nothing, or after
    // kTapsWithoutBar taps.
    std::map<std::string, int> m_TapsWithoutBar;
    int64_t m_GainsAtTap = 0;
    // What was pressed on each screen (by its description), to prefer the new.
    std::map<std::string, std::set<std::string>> m_Pressed;
    std::string m_StuckScreen;
    int m_StuckCount = 0;
    std::vector<std::string> m_Steps;
    std::vector<std::tuple<std::string, double, double>> m_LastShown;
    int m_StillWaits = 0;
    double m_LastFrameAt = 0;
    int64_t m_FramesSinceAction = 0;
    int m_RequiredScreens = 0;
    std::set<std::string> m_ReportedFaults;
    bool m_IsFinished = false;
    bool m_HasFailed = false;
    std::string m_FailureLine;
};

} // namespace client
