/*
 * Drives the running game through its window, either by the steps of a play script or by random
 * presses from a seed. Both drivers are ticked by afterFrame(), which looks for faults on the
 * screen, sends queued input, and picks the next step or press once the hand is idle. Steps queue
 * their moves, clicks and keys with pauses counted in frames, and the window gets them over the
 * following ticks. The first failure is kept with a picture and ends the run. The crawler also
 * writes its presses down as script steps, so a stopped crawl can be replayed.
 */
#include "client/PlayDriver.h"

#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/playfield/Playfield.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/lang/Error.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Window.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <tuple>
#include <utility>

namespace client {

namespace {

constexpr std::string_view kPlayLog = "play";

// A mode without a name is given by its number, so a message or a replay step still has something
// to show.
std::string modeName(int32_t mode) {
    const char* name = game::Game::getGameModeString(mode);
    return name ? name : std::to_string(mode);
}

// Failing to make the folder, read the frame or write the file does not throw here: the result
// becomes "(no picture)", and the failure line that asked for the picture still comes out.
std::string pictureOf(rt::Window& window, const std::string& folder, const std::string& name) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (std::filesystem::path(folder) / name).string();
    const auto frame = window.readFrame();
    if (!frame || !rt::PngWriter::write(*frame, path))
        return "(no picture)";
    return path;
}

std::string defaultFolder(const std::string& given) {
    if (!given.empty())
        return given;
    return (std::filesystem::path(rt::Config::instance().getString("storageDir")) / "play").string();
}

} // namespace

// Returns the first finding that has to stop the run. Findings with a known text, or all of them
// when the options ask for reports alone, are printed and passed over. Findings after the one
// returned are left for a later call.
std::optional<std::string> screenFault(const play::ScreenCheck& check, rt::NativeStage& stage,
                                       const PlayOptions& options, std::set<std::string>& reported) {
    for (const auto& finding : check.check(stage)) {
        if (!options.knownFaultTexts.count(finding.text) && !options.isScreenCheckReportOnly)
            return finding.line;
        // The set belongs to the caller and lives on between frames, so a known fault that stays
        // on the screen is printed once and not on each frame.
        if (reported.insert(finding.text).second)
            std::cout << "play: screen check (a known fault, not stopping): " << finding.line << std::endl;
    }
    return std::nullopt;
}

// Acts on the buttons within reach at the moment of the call; one that comes up later keeps its
// own click function unless this is called again.
void plantThrowingButtons(const std::string& symbol) {
    for (const auto& button : play::reachableButtons()) {
        if (button->getDisplay()->qualifiedClassName() == symbol)
            button->replaceClickFunction([](rt::MouseEvent&) { throw rt::Error("planted fault: a click threw"); });
    }
}

// ---- the hand -------------------------------------------------------------------------

PlayHand::PlayHand(std::shared_ptr<rt::Window> window, rt::NativeStage& stage)
    : m_Window(std::move(window)), m_Stage(stage) {}

// Stage points are measured in the frame, which the window may show at another size. With a frame
// 960 wide in a window 1920 wide the scale is 2, so x = 100.4 becomes 200.8 and is rounded to 201.
// A frame size of zero gives the scale 1 and avoids a division by zero.
std::pair<int, int> PlayHand::toWindow(double stageX, double stageY) const {
    const auto [width, height] = m_Window->windowSize();
    const double scaleX = m_Window->frameWidth() > 0 ? static_cast<double>(width) / m_Window->frameWidth() : 1.0;
    const double scaleY = m_Window->frameHeight() > 0 ? static_cast<double>(height) / m_Window->frameHeight() : 1.0;
    return {static_cast<int>(std::lround(stageX * scaleX)), static_cast<int>(std::lround(stageY * scaleY))};
}

void PlayHand::tap(int x, int y) {
    // A finger's tap; the screen it lands on takes a moment to answer (and
    // the next press keeps its distance in advance()).
    queue({Action::Type::Move, x, y, {}, 0});
    // The last number is the count of frames until the next action: with 2, the release goes out
    // two calls of advance() after the press. The move before it has 0 and shares the call with
    // the press, unless the press has to keep its distance.
    queue({Action::Type::Down, x, y, {}, 2});
    queue({Action::Type::Up, x, y, {}, 7});
}

// The same tap with a pause of one frame after the release in place of seven. The crawler uses it,
// as it counts its own settling frames after a press.
void PlayHand::quickTap(int x, int y) {
    queue({Action::Type::Move, x, y, {}, 0});
    queue({Action::Type::Down, x, y, {}, 2});
    queue({Action::Type::Up, x, y, {}, 1});
}

// The pause of 36 frames after the press comes to 1200 ms at 30 frames a second. A slower or
// faster frame rate stretches or shortens the hold, because the pause is counted in frames.
void PlayHand::longPress(int x, int y) {
    queue({Action::Type::Move, x, y, {}, 0});
    // Past the long press's 875 ms at 30 frames a second, with some room.
    queue({Action::Type::Down, x, y, {}, 36});
    queue({Action::Type::Up, x, y, {}, 3});
}

void PlayHand::drag(int x1, int y1, int x2, int y2, int64_t milliseconds) {
    queue({Action::Type::Move, x1, y1, {}, 0});
    queue({Action::Type::Down, x1, y1, {}, 1});
    // One move for each frame of about 33 ms: 600 ms give 18 moves and 300 ms give 9. The lower
    // bound of 1 keeps the division below from dividing by zero when the time is short, zero or
    // negative; the upper bound ends a drag after 300 moves.
    const int steps = static_cast<int>(std::clamp<int64_t>(milliseconds / 33, 1, 300));
    for (int step = 1; step <= steps; ++step) {
        // Each point is worked out from the start and not from the point before, so rounding does
        // not add up and the last move lands exactly on the end. From 0 to 100 in 9 moves the
        // first are 11, 22 and 33.
        const int x = x1 + static_cast<int>(std::lround(static_cast<double>(x2 - x1) * step / steps));
        const int y = y1 + static_cast<int>(std::lround(static_cast<double>(y2 - y1) * step / steps));
        queue({Action::Type::Move, x, y, {}, 1});
    }
    queue({Action::Type::Up, x2, y2, {}, 3});
}

// The step count travels in the action's first number, where other actions hold an x; advance()
// hands it to postMouseWheel().
void PlayHand::wheel(int steps) {
    queue({Action::Type::Wheel, steps, 0, {}, 2});
}

// The name is tried by posting a release of the key at once, outside the queue. If the window
// refuses it, nothing is queued and the caller gets false, so advance() can ignore the result of
// its own posts.
bool PlayHand::key(const std::string& name) {
    // Known before anything is posted.
    if (!m_Window->postKey(name, false))
        return false;
    queue({Action::Type::KeyDown, 0, 0, name, 1});
    queue({Action::Type::KeyUp, 0, 0, name, 3});
    return true;
}

void PlayHand::resize(int width, int height) {
    queue({Action::Type::Resize, width, height, {}, 4});
}

// An action that sends nothing; its frame count alone holds back whatever is queued next.
void PlayHand::rest(int frames) {
    queue({Action::Type::Rest, 0, 0, {}, frames});
}

// One call stands for one frame. It sends actions in order until one asks for a pause, a press
// comes too soon after the last, or the queue is empty.
void PlayHand::advance() {
    if (m_WaitFrames > 0) {
        --m_WaitFrames;
        return;
    }
    while (!m_Actions.empty()) {
        // The buttons take no second press within 210 ms of the last: a
        // hand's next press comes a moment later.
        const double now = rt::clock().milliseconds();
        // The press stays at the front of the queue and is tried again on the next call. A move
        // sent just before it is not repeated, so the pointer simply rests on the target in the
        // meantime.
        if (m_Actions.front().type == Action::Type::Down && m_LastDownAt >= 0 && now - m_LastDownAt < kPressGapMs)
            return;
        Action action = std::move(m_Actions.front());
        m_Actions.pop_front();
        if (action.type == Action::Type::Down)
            m_LastDownAt = now;
        switch (action.type) {
        case Action::Type::Move:
            m_Window->postMouseMotion(action.a, action.b);
            break;
        case Action::Type::Down:
            m_Window->postMouseButton(true, action.a, action.b);
            break;
        case Action::Type::Up:
            m_Window->postMouseButton(false, action.a, action.b);
            break;
        case Action::Type::Wheel:
            m_Window->postMouseWheel(action.a);
            break;
        case Action::Type::KeyDown:
            (void)m_Window->postKey(action.key, true);
            break;
        case Action::Type::KeyUp:
            (void)m_Window->postKey(action.key, false);
            break;
        case Action::Type::Resize:
            m_Window->setWindowSize(action.a, action.b);
            break;
        case Action::Type::Rest:
            break;
        }
        // The current call counts as the first frame of the pause, hence the minus one: with 1 the
        // next action goes out on the next call, with 7 six calls pass first. With 0 the loop goes
        // on and sends the next action within the same call.
        if (action.framesAfter > 0) {
            m_WaitFrames = action.framesAfter - 1;
            return;
        }
    }
}

// ---- the script -----------------------------------------------------------------------

PlayDriver::PlayDriver(PlayScript script, std::shared_ptr<rt::Window> window, rt::NativeStage& stage,
                       PlayOptions options)
    : m_Script(std::move(script)), m_Window(window), m_Stage(stage), m_Options(std::move(options)),
      m_Hand(std::move(window), stage) {}

// Keeps the first failure, since later ones are often its consequences. A null step means that the
// script was past its last one. The picture is taken here, before the run ends, while the window
// still shows what went wrong.
void PlayDriver::fail(const PlayStep* step, const std::string& expected, const std::string& seen) {
    if (m_HasFailed)
        return;
    m_HasFailed = true;
    const std::string where = step ? "line " + std::to_string(step->line) + ": " + step->source : "end";
    const std::string picture = pictureOf(*m_Window, defaultFolder(m_Options.screenshotDir),
                                          "play-failed-" + (step ? std::to_string(step->line) : "end") + ".png");
    m_FailureLine = "play: " + where + ": expected " + expected + ", saw " + seen + "; screenshot " + picture;
    rt::Log::info(kPlayLog, m_FailureLine);
}

// Judges an end of the client. Once an expected exit is noted, that code alone passes, and the
// step that noted it may still be pending. Without one, steps left over make the end a failure
// whatever the code, and a script that is through accepts the code as it is.
bool PlayDriver::acceptsExit(int code) {
    if (m_HasFailed)
        return false;
    const PlayStep* pending = m_Next < m_Script.steps.size() ? &m_Script.steps[m_Next] : nullptr;
    if (m_ExpectedExit) {
        if (*m_ExpectedExit == code)
            return true;
        fail(pending, "exit " + std::to_string(*m_ExpectedExit), "exit " + std::to_string(code));
        return false;
    }
    if (pending) {
        fail(pending, "the game to go on", "it ended with " + std::to_string(code));
        return false;
    }
    return true;
}

// Returns 0 while the run may go on and kExitPlayFailed once the script has failed, on this call
// and on the ones after it.
int PlayDriver::afterFrame() {
    if (m_HasFailed)
        return kExitPlayFailed;
    // Past its last step the run is another's (a crawl) or ending.
    if (isFinished())
        return 0;
    // Comes before the hand's turn, so the screen is also checked while a drag or a pause is under
    // way. Without a game instance the check is left out.
    if (m_Options.isScreenChecked && game::Game::getInstance()) {
        if (!m_ScreenCheck.isPrepared())
            m_ScreenCheck.prepare(m_Options.allowedTexts);
        if (const auto fault = screenFault(m_ScreenCheck, m_Stage, m_Options, m_ReportedFaults)) {
            const PlayStep* current = m_Next < m_Script.steps.size() ? &m_Script.steps[m_Next] : nullptr;
            fail(current, "a screen a player can read (the screen check)", *fault);
            return kExitPlayFailed;
        }
    }
    if (m_Hand.isBusy()) {
        m_Hand.advance();
        return 0;
    }
    // Steps that are done at once follow each other within one frame, so a row of expectations
    // already met takes a single call. The loop is left at a step that has to wait or that has
    // queued input.
    while (m_Next < m_Script.steps.size()) {
        const PlayStep& step = m_Script.steps[m_Next];
        // Where the script is, for a run that ends without a word (a crash).
        if (m_StepFrames == 0)
            std::cout << "play: line " << step.line << ": " << step.source << std::endl;
        // Counts the looks at this step from 1, and frames in which the hand is busy are not among
        // them. With a frameLimit of 1 a step gets a single look before it gives up.
        ++m_StepFrames;
        const bool done = runStep(step);
        if (m_HasFailed)
            return kExitPlayFailed;
        if (!done)
            return 0;
        ++m_Next;
        m_StepFrames = 0;
        // The next press has to see its own target twice; a point kept from this step could match
        // a different target at the same place.
        m_LastAim.reset();
        // A step that posted events gives them their frames first.
        if (m_Hand.isBusy()) {
            m_Hand.advance();
            return 0;
        }
    }
    return 0;
}

// Carries out one look at a step: true means done, false means look again after the next frame. A
// step that cannot succeed calls fail(), which afterFrame() tests before the result. The numbers
// are read by position, so the step must already hold as many as its kind needs.
bool PlayDriver::runStep(const PlayStep& step) {
    using Kind = PlayStep::Kind;
    const auto& n = step.numbers;
    const auto gaveUp = [&] { return m_StepFrames >= step.frameLimit; };
    switch (step.kind) {
    case Kind::Tap:
        m_Hand.tap(static_cast<int>(n[0]), static_cast<int>(n[1]));
        return true;
    case Kind::LongPress:
    case Kind::Drag: {
        int x = 0;
        int y = 0;
        size_t next = 0;
        // Without a word the start is a window point taken from the numbers. For a drag, the word
        // "finger" copies the drag that the game's own finger shows; other words name a target to
        // aim at. Points found on the stage go through toWindow(), while the script's numbers are
        // window pixels already.
        if (step.word.empty()) {
            x = static_cast<int>(n[0]);
            y = static_cast<int>(n[1]);
            next = 2;
        } else if (step.kind == Kind::Drag && step.word == "finger") {
            std::string failure;
            const auto finger = play::shownFingerDrag(&failure);
            if (!finger) {
                // A finger or target that is not there yet is looked for again on each following
                // frame, and its absence is a failure once the limit is reached.
                if (gaveUp())
                    fail(&step, "the finger's drag", failure);
                return false;
            }
            const auto [x1, y1] = m_Hand.toWindow(finger->fromX, finger->fromY);
            const auto [x2, y2] = m_Hand.toWindow(finger->toX, finger->toY);
            std::cout << "play: the finger shows " << x1 << " " << y1 << " to " << x2 << " " << y2 << std::endl;
            m_Hand.drag(x1, y1, x2, y2, n.empty() ? 600 : n[0]);
            return true;
        } else {
            const play::AimResult result = play::aimAt(step.word, m_Stage);
            if (!result.aim) {
                if (gaveUp())
                    fail(&step, step.word + " within reach", result.failure);
                return false;
            }
            std::tie(x, y) = m_Hand.toWindow(result.aim->x, result.aim->y);
        }
        if (step.kind == Kind::LongPress) {
            m_Hand.longPress(x, y);
        } else if (!step.toWord.empty()) {
            // Both ends are found in the same look and before anything is queued, so a missing end
            // leaves no half drag behind; the next look finds the start afresh too.
            const play::AimResult to = play::aimAt(step.toWord, m_Stage);
            if (!to.aim) {
                if (gaveUp())
                    fail(&step, step.toWord + " within reach", to.failure);
                return false;
            }
            const auto [x2, y2] = m_Hand.toWindow(to.aim->x, to.aim->y);
            m_Hand.drag(x, y, x2, y2, n.empty() ? 600 : n[0]);
        } else if (step.word.empty()) {
            // Four numbers give both ends and a fifth the time: 100 200 300 200 500 drags from
            // 100, 200 to 300, 200 in 500 ms. Without the fifth it takes 300 ms.
            m_Hand.drag(x, y, static_cast<int>(n[2]), static_cast<int>(n[3]), n.size() > 4 ? n[4] : 300);
        } else {
            // From a named start the first two numbers are an offset in window pixels: a target at
            // 400, 300 with 0 and -150 is dragged to 400, 150. A third number is the time.
            m_Hand.drag(x, y, x + static_cast<int>(n[next]), y + static_cast<int>(n[next + 1]),
                        n.size() > next + 2 ? n[next + 2] : 300);
        }
        return true;
    }
    case Kind::Wheel:
        m_Hand.wheel(static_cast<int>(n[0]));
        return true;
    case Kind::Key:
        // The true returned after a failure does not move the script on, because afterFrame()
        // tests m_HasFailed first.
        if (!m_Hand.key(step.word))
            fail(&step, "a key name SDL knows", "\"" + step.word + "\"");
        return true;
    case Kind::Resize:
        m_Hand.resize(static_cast<int>(n[0]), static_cast<int>(n[1]));
        return true;
    case Kind::Wait:
        // The count is 1 at the first look, so a wait of 1 is over at once and a wait of 30 ends
        // at the 30th look.
        return m_StepFrames >= n[0];
    case Kind::WaitMode:
    case Kind::ExpectMode: {
        // Both kinds run the same code, and how long each is given depends on step.frameLimit
        // alone.
        const std::string mode = modeName(game::Game::gameMode());
        if (mode == step.word)
            return true;
        // An unknown mode name can never be met, so it fails at the first look without using up
        // the limit.
        if (game::Game::gameModeFromString(step.word) < 0)
            fail(&step, "a mode name", "\"" + step.word + "\"");
        else if (gaveUp())
            fail(&step, step.word, mode);
        return false;
    }
    case Kind::WaitDialog:
    case Kind::ExpectDialog: {
        const std::string top = play::topDialogClass();
        if (top == step.word)
            return true;
        if (gaveUp())
            fail(&step, "the dialog " + step.word, top.empty() ? "no dialog" : top);
        return false;
    }
    case Kind::ExpectNoDialog: {
        const std::string top = play::topDialogClass();
        if (top.empty())
            return true;
        if (gaveUp())
            fail(&step, "no dialog", top);
        return false;
    }
    case Kind::ExpectText:
    case Kind::ExpectNoText: {
        const auto texts = play::shownTexts(m_Stage);
        // Part of a text is enough: "Buy" is found in "Buy now".
        const bool shown = std::any_of(texts.begin(), texts.end(), [&](const play::ShownText& text) {
            return text.text == step.word || text.text.find(step.word) != std::string::npos;
        });
        // The unwanted text also has until the limit to go away; it fails the step if it is still
        // there then, not when it is first seen.
        const bool wanted = step.kind == Kind::ExpectText;
        if (shown == wanted)
            return true;
        if (gaveUp()) {
            std::string seen;
            for (const auto& text : texts) {
                // Ends the list once it has passed 300 characters, so a screen full of text does
                // not flood the failure line. The entry that crosses the mark is still whole.
                if (seen.size() > 300)
                    break;
                seen += (seen.empty() ? "" : ", ") + ("\"" + text.text + "\"");
            }
            fail(&step, wanted ? "\"" + step.word + "\" on the screen" : "no \"" + step.word + "\"",
                 wanted ? (seen.empty() ? std::string("no text") : seen) : "it shown");
        }
        return false;
    }
    case Kind::ExpectCurrency: {
        std::string shownText;
        const auto shown = play::shownCurrency(step.word, &shownText);
        // A bar that is missing or shows no number counts as not yet met, so the step waits
        // through a screen still being built.
        if (shown && *shown == n[0])
            return true;
        if (gaveUp())
            fail(&step, step.word + " " + std::to_string(n[0]),
                 shown ? "\"" + shownText + "\"" : "no " + step.word + " bar with a number");
        return false;
    }
    case Kind::ExpectPets: {
        const auto& player = game::Player::player();
        // Without a player the count is -1, so that expecting 0 pets is not met before there is a
        // player at all.
        const int64_t pets = player ? static_cast<int64_t>(player->pets().size()) : -1;
        if (pets == n[0])
            return true;
        if (gaveUp())
            fail(&step, std::to_string(n[0]) + " pets", player ? std::to_string(pets) + " pets" : "no player");
        return false;
    }
    case Kind::ExpectExit:
        // Notes the code for acceptsExit(), which makes the decision when the client ends. The
        // step itself is never done: it stays pending, steps behind it do not run, and a client
        // still running at the limit is a failure.
        m_ExpectedExit = static_cast<int>(n[0]);
        if (gaveUp())
            fail(&step, "the client to end with " + std::to_string(n[0]), "it still running");
        return false;
    case Kind::Fight: {
        if (!play::battleRuns()) {
            // Not begun yet (the countdown's mode) or over.
            if (m_StepFrames > 1 && game::Game::gameMode() != game::Game::GAME_MODE_BATTLE &&
                game::Game::gameMode() != game::Game::GAME_MODE_PRE_BATTLE)
                return true;
            if (gaveUp())
                fail(&step, "a battle to fight", "none runs");
            return false;
        }
        if (gaveUp()) {
            fail(&step, "the battle to end", "it still runs");
            return false;
        }
        std::string failure;
        // The drag shown by the game's finger goes first, as a tutorial may wait for exactly that
        // one; otherwise an idle beast gets an order. With neither, this look does nothing and the
        // next frame tries again.
        std::optional<play::FingerDrag> order = play::shownFingerDrag(&failure);
        if (!order)
            order = play::idleBeastOrder();
        if (order) {
            const auto [x1, y1] = m_Hand.toWindow(order->fromX, order->fromY);
            const auto [x2, y2] = m_Hand.toWindow(order->toX, order->toY);
            std::cout << "play: fight: drag " << x1 << " " << y1 << " " << x2 << " " << y2 << std::endl;
            // While this drag and the rest after it are played, afterFrame() does not come back to
            // the step, so they do not use up its limit.
            m_Hand.drag(x1, y1, x2, y2, 300);
            // The order takes hold before the next look.
            m_Hand.rest(5);
        }
        return false;
    }
    case Kind::Press:
    case Kind::PressIfShown: {
        // A press needs the target in two looks running, less than one stage unit apart on both
        // axes. A button at x = 500 and then 480 is still moving; at 480 and then 480.4 it is
        // tapped. Even a target at rest therefore takes two frames.
        const play::AimResult result = play::aimAt(step.word, m_Stage);
        if (result.aim) {
            const std::pair<double, double> point{result.aim->x, result.aim->y};
            // A target still sliding in is pressed once it holds still.
            if (m_LastAim && std::abs(m_LastAim->first - point.first) < 1 &&
                std::abs(m_LastAim->second - point.second) < 1) {
                const auto [x, y] = m_Hand.toWindow(point.first, point.second);
                rt::Log::info(kPlayLog, "press " + result.aim->what + " at " + std::to_string(x) + " " +
                                            std::to_string(y));
                m_Hand.tap(x, y);
                return true;
            }
            m_LastAim = point;
        } else {
            // A target that vanished has to hold still anew when it comes back.
            m_LastAim.reset();
        }
        // Here the limit is no failure: the step counts as done without a press, also when the
        // target was in view but did not stop moving.
        if (gaveUp() && step.kind == Kind::PressIfShown) {
            rt::Log::info(kPlayLog, step.word + " did not come up: not pressed");
            return true;
        }
        if (gaveUp()) {
            // What could be pressed instead helps the script's writer.
            std::string reachable;
            for (const auto& button : play::reachableButtons()) {
                if (reachable.size() > 600)
                    break;
                reachable += (reachable.empty() ? "" : ", ") + play::describeButton(*button);
            }
            // Tells the two ways of giving up apart: a target that was found but kept moving, and
            // one that could not be aimed at, for which aimAt() gives the reason.
            fail(&step, step.word + " within reach",
                 (result.aim ? std::string("it moving") : result.failure) +
                     " (within reach: " + (reachable.empty() ? std::string("no button") : reachable) + ")");
        }
        return false;
    }
    }
    return true;
}

// ---- the crawler ----------------------------------------------------------------------

namespace {

// What a building's tap may collect: the player's lunar and dust together.
int64_t crawlGains() {
    const auto& player = game::Player::player();
    return player ? static_cast<int64_t>(player->getGameVar("currency")) + player->getGameVar("dust") : 0;
}

} // namespace

// The generator starts from the seed, so the same screens met in the same order lead to the same
// choices. m_Window has to be declared before m_Hand: members are initialized in the order of
// their declaration, and the hand's initializer moves the pointer away.
PlayCrawler::PlayCrawler(uint32_t seed, int presses, std::shared_ptr<rt::Window> window, rt::NativeStage& stage,
                         PlayOptions options)
    : m_Seed(seed), m_Presses(presses), m_Window(window), m_Stage(stage), m_Options(std::move(options)),
      m_Hand(std::move(window), stage), m_Random(seed) {}

// An open dialog hides the mode below it and counts as a screen of its own. The name is also the
// key to m_Pressed, so what was pressed in a dialog is remembered apart from the world.
std::string PlayCrawler::screenName() const {
    const std::string dialog = play::topDialogClass();
    if (!dialog.empty())
        return dialog;
    return modeName(game::Game::gameMode());
}

// Joins the recorded steps with semicolons inside quotes, ready to be passed as a setting. The
// seed is in the picture's name, so crawls with different seeds do not overwrite each other's
// pictures.
void PlayCrawler::fail(const std::string& why) {
    if (m_HasFailed)
        return;
    m_HasFailed = true;
    const std::string picture =
        pictureOf(*m_Window, defaultFolder(m_Options.screenshotDir), "crawl-" + std::to_string(m_Seed) + ".png");
    std::string steps;
    for (const std::string& step : m_Steps)
        steps += (steps.empty() ? "" : ";") + step;
    m_FailureLine = "crawl: seed " + std::to_string(m_Seed) + " stopped after " + std::to_string(m_Done) +
                    " presses: " + why + "; screenshot " + picture + "; replay: --play-steps=\"" + steps + "\"";
    rt::Log::info(kPlayLog, m_FailureLine);
}

// Returns 0 while the crawl goes on and also once it has finished well; a fault gives the play
// driver's exit code from then on.
int PlayCrawler::afterFrame() {
    if (m_HasFailed)
        return PlayDriver::kExitPlayFailed;
    if (m_IsFinished)
        return 0;
    const double now = rt::clock().milliseconds();
    // Measures from one call to the next, so everything done between them counts. The first call
    // has nothing to compare with. There is no return here: the screen check may still run, but
    // fail() keeps the first reason.
    if (m_LastFrameAt > 0 && now - m_LastFrameAt > kSlowFrameMs)
        fail("a frame took " + std::to_string(static_cast<int64_t>(now - m_LastFrameAt)) + " ms");
    m_LastFrameAt = now;
    const auto& game = game::Game::getInstance();
    if (m_Options.isScreenChecked && game) {
        if (!m_ScreenCheck.isPrepared())
            m_ScreenCheck.prepare(m_Options.allowedTexts);
        if (const auto fault = screenFault(m_ScreenCheck, m_Stage, m_Options, m_ReportedFaults))
            fail("the screen check: " + *fault + " on " + screenName());
    }
    if (m_HasFailed)
        return PlayDriver::kExitPlayFailed;
    if (m_Hand.isBusy()) {
        m_Hand.advance();
        return 0;
    }
    // Counts frames with an idle hand since the last press or pan. The replay writes it as a wait
    // where it has no named target to wait for.
    ++m_FramesSinceAction;
    // The crawl starts on the home world in play.
    if (!game || (m_Done == 0 && game::Game::gameMode() != game::Game::GAME_MODE_PLAY)) {
        // Frames spent waiting for the game to come up belong to no press and must not end up in
        // the replay's first wait.
        m_FramesSinceAction = 0;
        return 0;
    }
    if (m_Settle > 0) {
        --m_Settle;
        return 0;
    }
    // Stands before the test for the last press, so the screen that press led to is counted as
    // well.
    m_Screens.insert(screenName());
    if (m_Done >= m_Presses) {
        m_IsFinished = true;
        std::string names;
        for (const std::string& screen : m_Screens)
            names += (names.empty() ? "" : ", ") + screen;
        std::cout << "crawl: seed " << m_Seed << " reached " << m_Screens.size() << " screens: " << names
                  << std::endl;
        std::string bars;
        for (const std::string& bar : m_ActionBars)
            bars += " " + bar;
        std::cout << "crawl: seed " << m_Seed << " reached the action bars of " << m_ActionBars.size()
                  << " buildings:" << bars << std::endl;
        // All the presses can go through without a fault and the crawl still fail, when it has
        // seen too few different screens.
        if (static_cast<int>(m_Screens.size()) < m_RequiredScreens) {
            fail("reached " + std::to_string(m_Screens.size()) + " screens, fewer than the " +
                 std::to_string(m_RequiredScreens) + " required");
            return PlayDriver::kExitPlayFailed;
        }
        return 0;
    }
    pressSomething();
    if (m_HasFailed)
        return PlayDriver::kExitPlayFailed;
    // What was just queued starts in this same frame. If the call queued nothing because it is
    // waiting for stillness, this has nothing to send.
    m_Hand.advance();
    return 0;
}

// An end with a code other than 0 is a fault even in the middle of a crawl; if a fault is already
// recorded, that one stays as the cause.
void PlayCrawler::noteEnd(int code) {
    if (code != 0 && !m_HasFailed)
        fail("the client ended with " + std::to_string(code) + (code == 1 ? " (an uncaught error)" : ""));
}

// Gathers what can be pressed, waits until it holds still, judges the outcome of the last building
// tap, then chooses, records and queues the next action. A call ends in a wait, a pan, a failure,
// an Escape or a tap.
void PlayCrawler::pressSomething() {
    const std::string screen = screenName();
    struct Choice {
        std::string what;
        double x = 0;
        double y = 0;
        std::shared_ptr<game::hud::ButtonElement> button;
    };
    std::vector<Choice> choices;
    for (const auto& button : play::reachableButtons()) {
        const rt::Rectangle area = button->getShownArea();
        // The point pressed is the middle of the shown area, in stage units: x = 100 with a width
        // of 60 gives 130.
        choices.push_back({play::describeButton(*button), area.x + area.width / 2, area.y + area.height / 2, button});
    }
    // With no dialog up, the world's buildings are there to tap too.
    const auto& game = game::Game::getInstance();
    if (play::topDialogClass().empty() && game && game->playfield) {
        std::set<std::string> seenNames;
        for (const auto& tile : game->playfield->getTiles(engine::TileTag::ITEM_TYPE_BUILDING)) {
            // The target below is looked up by name, so a second building of the same name would
            // add nothing but the same target again.
            if (!tile || !tile->tag() || !seenNames.insert(tile->tag()->debugName).second)
                continue;
            const play::AimResult aim = play::aimAt("tile:" + tile->tag()->debugName, m_Stage);
            // Buildings that cannot be aimed at from here are left out; panSomewhere() is what
            // brings them into view.
            if (aim.aim)
                choices.push_back({aim.aim->what, aim.aim->x, aim.aim->y, nullptr});
        }
    }
    // A hand waits until what it may press holds still (a sliding bar, a
    // dialog still coming in), as a play script's press does, so the crawl
    // and its replay tap the same screens.
    std::vector<std::tuple<std::string, double, double>> shown;
    for (const Choice& choice : choices)
        shown.emplace_back(choice.what, choice.x, choice.y);
    // The home world's Escape asks to quit: a crawl never leaves the game itself.
    const bool isHome = play::topDialogClass().empty() && game::Game::gameMode() == game::Game::GAME_MODE_PLAY;
    // A tapped building's bar slides up from below the stage: a hand waits
    // for it as for a dialog coming in.
    const std::string bar = isHome ? play::shownActionBar() : std::string();
    // Set while the bar of the building just tapped has not come up on the home world.
    const bool barDue = !m_AwaitedBar.empty() && isHome && bar != m_AwaitedBar;
    // Labels and points must equal those of the last look exactly, and the list is emptied after
    // each choice, so anything on show is looked at twice. The limit on the waits keeps a screen
    // that never stops moving, or a bar that never comes, from holding up the crawl.
    if ((shown != m_LastShown || barDue) && m_StillWaits < kStillWaitFrames) {
        m_LastShown = std::move(shown);
        ++m_StillWaits;
        return;
    }
    m_StillWaits = 0;
    m_LastShown.clear();
    m_AwaitedBar.clear();
    const bool isBarJustShown = !bar.empty() && bar == m_TappedBuilding;
    // Takes the name and empties the field in one go, so each tap is judged once.
    const std::string tapped = std::exchange(m_TappedBuilding, std::string());
    if (!bar.empty())
        m_ActionBars.insert(bar);
    if (!isHome)
        m_PanTarget.clear();
    std::set<std::string>& pressed = m_Pressed[screen];
    // The tap brought no bar, but the player's sum has grown since: the building gave what it had
    // made.
    const bool hasCollected = !tapped.empty() && !isBarJustShown && crawlGains() > m_GainsAtTap;
    if (!tapped.empty()) {
        const auto taps = m_TapsWithoutBar.find(tapped);
        // The building counts as pressed if its tap collected nothing, which includes the case
        // that its bar came up, or if it was tapped often enough without a bar. Otherwise it stays
        // open for another tap and keeps its count.
        if (taps != m_TapsWithoutBar.end() && (!hasCollected || taps->second >= kTapsWithoutBar)) {
            for (const Choice& choice : choices) {
                // The " (" in the comparison ends the name, so "tile:hut (" does not match a label
                // that starts with "tile:hut2 (".
                if (choice.what.rfind("tile:" + tapped + " (", 0) == 0)
                    pressed.insert(choice.what);
            }
            m_TapsWithoutBar.erase(taps);
        }
    }
    // A pan is no press: it neither counts nor keeps a screen "stuck".
    if (isHome && m_PanTarget.empty() && tapped.empty() &&
        std::uniform_int_distribution<int>(1, kPanOneIn)(m_Random) == 1 && panSomewhere(pressed))
        return;
    if (screen == m_StuckScreen) {
        // The first press on a screen sets the count to 0. With a limit of 3, the fourth choice in
        // a row on the same screen fails, after three presses that did not leave it.
        if (++m_StuckCount >= kStuckPresses) {
            fail("the screen " + screen + " was not left within " + std::to_string(kStuckPresses) + " presses");
            return;
        }
    } else {
        m_StuckScreen = screen;
        m_StuckCount = 0;
    }
    // These pointers lead into choices, which must not grow or be reordered from here on.
    std::vector<const Choice*> fresh;
    for (const Choice& choice : choices) {
        if (!pressed.count(choice.what))
            fresh.push_back(&choice);
    }
    const Choice* chosen = nullptr;
    // A building whose first tap brought no bar (it gave what it had made)
    // is tapped again at once, as a player does to open it.
    if (hasCollected && m_TapsWithoutBar.count(tapped) && isHome) {
        for (const Choice& choice : choices) {
            if (!choice.button && choice.what.rfind("tile:" + tapped + " (", 0) == 0)
                chosen = &choice;
        }
    }
    // After a pan, the building it brought into reach.
    if (!m_PanTarget.empty()) {
        for (const Choice& choice : choices) {
            if (!chosen && choice.what.rfind(m_PanTarget + " (", 0) == 0)
                chosen = &choice;
        }
        // Cleared whether or not the building was found, so a pan that fell short does not bind
        // later presses, and another pan becomes possible.
        m_PanTarget.clear();
    }
    // A building just tapped: what its bar offers first (a bar button that
    // leaves the bar up is no tap, so this never holds the crawl on the world).
    if (!chosen && isBarJustShown) {
        std::vector<const Choice*> offered;
        for (const Choice* choice : fresh) {
            if (choice->button && play::isOnActionBar(*choice->button))
                offered.push_back(choice);
        }
        if (!offered.empty())
            chosen = offered[std::uniform_int_distribution<size_t>(0, offered.size() - 1)(m_Random)];
    }
    // What has not been pressed on this screen goes first. When nothing new is left, the home
    // world gives any choice again, as Escape would ask to quit there; on other screens chosen
    // stays null and leads to the Escape below.
    if (!chosen && !fresh.empty()) {
        chosen = fresh[std::uniform_int_distribution<size_t>(0, fresh.size() - 1)(m_Random)];
    } else if (!chosen && isHome && !choices.empty()) {
        chosen = &choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(m_Random)];
    }
    // An Escape counts as a press too; a pan has returned before this point.
    ++m_Done;
    // The replay waits for the screen each press met (not for a count of
    // frames, which the server's and the loads' timing change), then presses
    // the same target, so it meets the same stop.
    if (m_Steps.empty())
        m_Steps.push_back("wait-mode GAME_MODE_PLAY");
    const std::string dialog = play::topDialogClass();
    if (dialog.empty()) {
        m_Steps.push_back("wait-mode " + modeName(game::Game::gameMode()));
        m_Steps.push_back("expect-no-dialog");
    } else {
        m_Steps.push_back("wait-dialog " + dialog);
    }
    // Kept before the reset, because the steps below still have to write this pause down.
    const int settled = m_FramesSinceAction;
    m_FramesSinceAction = 0;
    if (!chosen) {
        m_Steps.push_back("wait " + std::to_string(settled));
        m_Steps.push_back("key Escape");
        std::cout << "crawl step " << m_Done << ": key Escape  # " << screen << " offers nothing new" << std::endl;
        (void)m_Hand.key("Escape");
        m_Settle = kSettleFrames;
        return;
    }
    const bool isBuildingTap = !chosen->button && chosen->what.rfind("tile:", 0) == 0;
    // A building is not marked yet: whether its tap opened a bar, collected something or did
    // nothing is known at the next call, which then decides.
    if (!isBuildingTap)
        pressed.insert(chosen->what);
    const auto [x, y] = m_Hand.toWindow(chosen->x, chosen->y);
    const std::string step = "tap " + std::to_string(x) + " " + std::to_string(y);
    // A press on the target's name replays where the target is then; a tap at
    // the point only where no name reaches it (a list of equal buttons).
    // Generated instance names depend on what was made before: the art
    // symbol's name is the stable one.
    const std::string& what = chosen->what;
    // Splits the label at its last " (" into an instance path and an art symbol. "menu/ok (ui.Ok)"
    // gives the base "menu/ok" and, with the path's first part kept, the second name "menu/ui.Ok".
    // The 3 taken off the length stands for the space and the two brackets.
    const size_t open = what.rfind(" (");
    const std::string base = what.substr(0, open);
    const size_t slash = base.find('/');
    std::vector<std::string> names;
    if (base.find("instance") == std::string::npos)
        names.push_back(base);
    if (open != std::string::npos && what.back() == ')')
        names.push_back((slash == std::string::npos ? "" : base.substr(0, slash + 1)) +
                        what.substr(open + 2, what.size() - open - 3));
    std::string named;
    for (const std::string& name : names) {
        const play::AimResult aim = play::aimAt(name, m_Stage);
        // A name is used if aiming at it now leads to the chosen point, within half a stage unit;
        // among equal buttons it could find a different one. A semicolon or a quote in it would
        // break the quoted list that fail() puts together.
        if (aim.aim && std::abs(aim.aim->x - chosen->x) < 0.5 && std::abs(aim.aim->y - chosen->y) < 0.5 &&
            name.find_first_of(" \t;\"") == std::string::npos) {
            named = name;
            break;
        }
    }
    if (!named.empty()) {
        m_Steps.push_back("press " + named);
    } else {
        // A bare point gives the replay nothing to look for, so the pause before the tap is
        // repeated in its place.
        m_Steps.push_back("wait " + std::to_string(settled));
        m_Steps.push_back(step);
    }
    std::cout << "crawl step " << m_Done << ": " << step << "  # " << chosen->what << " on " << screen << std::endl;
    m_Hand.quickTap(x, y);
    m_Settle = kSettleFrames;
    // (A tap on the building whose bar is up puts the bar away.)
    if (isBuildingTap && base.substr(5) != bar) {
        m_AwaitedBar = base.substr(5);
        m_TappedBuilding = m_AwaitedBar;
        // Grows with each tap of the same building and is erased once the next call has settled
        // the building as pressed.
        ++m_TapsWithoutBar[m_TappedBuilding];
        // The tap is still in the queue here, so the sum does not yet contain what it may collect.
        m_GainsAtTap = crawlGains();
    } else if (isBuildingTap) {
        // No bar is to be awaited from this tap, so there is nothing left to judge and it counts
        // as pressed at once.
        pressed.insert(chosen->what);
    }
}

// Drags the world towards a random building that was neither pressed nor can be aimed at from
// here. On false nothing has been queued or recorded, and the caller goes on with a press.
bool PlayCrawler::panSomewhere(const std::set<std::string>& pressed) {
    const auto& game = game::Game::getInstance();
    if (!game || !game->playfield)
        return false;
    std::vector<std::pair<std::string, std::shared_ptr<engine::Tile>>> unseen;
    std::set<std::string> seenNames;
    for (const auto& tile : game->playfield->getTiles(engine::TileTag::ITEM_TYPE_BUILDING)) {
        if (!tile || !tile->tag() || !seenNames.insert(tile->tag()->debugName).second)
            continue;
        const std::string target = "tile:" + tile->tag()->debugName;
        // The set holds whole labels with the symbol in brackets, while a tile out of reach has
        // just its name, so the start of the label is compared.
        const bool wasPressed = std::any_of(pressed.begin(), pressed.end(), [&](const std::string& what) {
            return what.rfind(target + " (", 0) == 0;
        });
        if (!wasPressed && !play::aimAt(target, m_Stage).aim)
            unseen.emplace_back(target, tile);
    }
    if (unseen.empty())
        return false;
    const auto& [target, tile] = unseen[std::uniform_int_distribution<size_t>(0, unseen.size() - 1)(m_Random)];
    const auto pan = play::panTowards(*tile, m_Stage);
    if (!pan)
        return false;
    const auto [x1, y1] = m_Hand.toWindow(pan->fromX, pan->fromY);
    const auto [x2, y2] = m_Hand.toWindow(pan->toX, pan->toY);
    const std::string step = "drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) +
                             " " + std::to_string(y2) + " " + std::to_string(kPanMs);
    // Replayed as its press is: on the same screen, after as long a pause.
    if (m_Steps.empty())
        m_Steps.push_back("wait-mode GAME_MODE_PLAY");
    m_Steps.push_back("wait-mode " + modeName(game::Game::gameMode()));
    m_Steps.push_back("expect-no-dialog");
    // The drag goes by window points and has no target to wait for, so the replay needs the length
    // of the pause.
    m_Steps.push_back("wait " + std::to_string(m_FramesSinceAction));
    m_Steps.push_back(step);
    m_FramesSinceAction = 0;
    std::cout << "crawl pan: " << step << "  # towards " << target << std::endl;
    m_Hand.drag(x1, y1, x2, y2, kPanMs);
    // The next choice goes to this building if it can be reached by then, and no further pan
    // starts until that choice is made or the home world is left.
    m_PanTarget = target;
    m_Settle = kSettleFrames;
    return true;
}

} // namespace client
