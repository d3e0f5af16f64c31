/*
 * Runs the client frame by frame, feeds it scripted events and decides when and with which exit
 * code the run ends. Settings are first parsed into Options, a frame limit, a mode to wait for and
 * a list of injections; bad text gives an error message and no options. The frame loop then runs
 * the host's frames, follows the game's mode changes and fires each injection when its frame or
 * mode count comes up. Ends chosen by the loop go through a shared shutdown that keeps running
 * frames until the application is ready to exit.
 */
#include "game/session/ClientRun.h"

#include "engine/app/Globals.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/records/DDLRegistry.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/session/Debug.h"
#include "game/session/Game.h"
#include "game/session/GameLoader.h"
#include "game/session/GameServices.h"
#include "game/session/Main.h"
#include "game/session/MainHudBindings.h"
#include "game/player/Player.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/InitManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <cmath>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

namespace {

constexpr std::string_view kClientRunLog = "ClientRun";

// A button of that art symbol with a click function, anywhere under the element.
std::shared_ptr<hud::ButtonElement> clientRunButtonUnder(const hud::HudElement& root,
                                                         std::string_view symbol) {
    // Searches depth first and returns the first match, so a child's whole subtree is searched
    // before its next sibling. The root itself is not tested, and a button without a click
    // function is passed over though its children are still searched.
    for (const auto& child : root.children()) {
        auto button = std::dynamic_pointer_cast<hud::ButtonElement>(child);
        if (button && button->getClickFunction() && child->getDisplay() &&
            child->getDisplay()->qualifiedClassName() == symbol)
            return button;
        if (auto below = clientRunButtonUnder(*child, symbol))
            return below;
    }
    return nullptr;
}

// The level id of a "level=<id>" event.
std::optional<int64_t> levelOfEvent(std::string_view event);
std::optional<int64_t> count(std::string_view text);

// The value of "<name>=<value>" for that name; nothing for another event.
std::optional<std::string_view> eventValue(std::string_view event, std::string_view name) {
    // At least one character must follow the '=', so "select=" gives nothing while "select=5"
    // gives "5". The returned view points into the event text and must not outlive it.
    if (event.size() <= name.size() + 1 || event.substr(0, name.size()) != name || event[name.size()] != '=')
        return std::nullopt;
    return event.substr(name.size() + 1);
}

// "answer=<n>": a small signed whole number.
std::optional<int32_t> answerOfEvent(std::string_view event) {
    auto value = eventValue(event, "answer");
    if (!value)
        return std::nullopt;
    // The sign is taken off before count, which accepts digits only: "-1" becomes magnitude 1 and
    // then -1, while "-" and "--5" are rejected.
    const bool negative = !value->empty() && value->front() == '-';
    const auto magnitude = count(negative ? value->substr(1) : *value);
    if (!magnitude || *magnitude > 1000000)
        return std::nullopt;
    return static_cast<int32_t>(negative ? -*magnitude : *magnitude);
}

// "tap=<x>:<y>": a press and release at that stage point, in whole pixels.
std::optional<std::pair<int64_t, int64_t>> tapOfEvent(std::string_view event) {
    const auto value = eventValue(event, "tap");
    // "120:45" gives x 120 and y 45. The split is at the first colon, so in "1:2:3" the second
    // part "2:3" is no number and the event is rejected.
    const size_t colon = value ? value->find(':') : std::string_view::npos;
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto x = count(value->substr(0, colon));
    const auto y = count(value->substr(colon + 1));
    if (!x || !y)
        return std::nullopt;
    return std::pair{*x, *y};
}

// Checks an event's form while the settings are parsed, so a misspelt one stops the run before it
// starts. A new event needs an entry here and a branch in ClientRun::inject, which silently
// ignores text it does not match.
bool isKnownEvent(std::string_view event) {
    if (levelOfEvent(event) || answerOfEvent(event) || tapOfEvent(event))
        return true;
    if (const auto luid = eventValue(event, "select"); luid && count(*luid))
        return true;
    if (const auto symbol = eventValue(event, "click"); symbol && !symbol->empty())
        return true;
    for (std::string_view known : {"deactivate", "activate", "suspend", "exiting", "contextloss", "reload",
                                   "session", "modal", "throw", "back"}) {
        if (event == known)
            return true;
    }
    return false;
}

// A whole number from 0 to 10^9; nothing for anything else.
std::optional<int64_t> count(std::string_view text) {
    // Ten characters are enough for the largest allowed value, and the length check keeps the sum
    // far below the int64_t limit. The cap of 10^9 also means that callers can narrow the result
    // to int32_t without changing it.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 1000000000)
        return std::nullopt;
    return value;
}

std::optional<int64_t> levelOfEvent(std::string_view event) {
    constexpr std::string_view kPrefix = "level=";
    if (event.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    return count(event.substr(kPrefix.size()));
}

// "<mode>" or "<mode>+N".
bool parseModeCount(std::string_view text, int32_t* mode, int32_t* updates, bool countRequired) {
    // "GAME_MODE_PLAY+30" gives that mode and 30 updates. Without a '+' the whole text is the name
    // and *updates keeps the caller's value, which is an error only when a count is required.
    // *mode is written even when the name is unknown and the result is false.
    const size_t plus = text.find('+');
    const std::string name(text.substr(0, plus));
    *mode = Game::gameModeFromString(name);
    if (*mode < 0)
        return false;
    if (plus == std::string_view::npos)
        return !countRequired;
    const auto n = count(text.substr(plus + 1));
    if (!n)
        return false;
    *updates = static_cast<int32_t>(*n);
    return true;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string modeName(int32_t mode) {
    const char* name = Game::getGameModeString(mode);
    return name ? name : std::to_string(mode);
}

// Rethrowing is the way to get at the exception behind the pointer. Exceptions not derived from
// std::exception, and a null pointer, give a fixed text.
std::string uncaughtText(std::exception_ptr error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "unknown error";
    }
    return "unknown error";
}

} // namespace

// ---- settings --------------------------------------------------------------------------

std::optional<double> ClientRun::wholeSetting(const std::string& text, double minimum, double maximum) {
    if (text.empty())
        return std::nullopt;
    const double number = rt::num::toNumber(text);
    // The finite check comes first because NaN would pass the range comparisons; "12.5" fails as
    // it differs from its truncated value.
    if (!std::isfinite(number) || number != std::trunc(number) || number < minimum || number > maximum)
        return std::nullopt;
    return number;
}

std::string ClientRun::wholeSettingError(std::string_view key, const std::string& text, double minimum,
                                         double maximum) {
    return "bad setting \"" + std::string(key) + "\": \"" + text + "\" is not a whole number from " +
           rt::num::toString(minimum) + " to " + rt::num::toString(maximum);
}

std::optional<ClientRun::Options> ClientRun::parse(std::string* error) {
    const rt::Config& config = rt::Config::instance();
    // --frames is the short form of the setting "frameLimit"; both follow the
    // settings check's rule (frames from 1, the limit from 0 for none).
    const bool isShort = config.has("frames") && !config.getString("frames").empty();
    // A non-empty "frames" wins over "frameLimit", and the error message names the key that was
    // really read. So frames=0 is an error, frameLimit=0 turns the limit off, and with neither set
    // the limit is 0 as well.
    const char* key = isShort ? "frames" : "frameLimit";
    const std::string frames = config.getString(key);
    const double minimum = isShort ? 1 : 0;
    const auto limit = frames.empty() && !isShort ? std::optional<double>(0)
                                                  : wholeSetting(frames, minimum, kMaxFrameLimit);
    if (!limit) {
        *error = wholeSettingError(key, frames, minimum, kMaxFrameLimit);
        return std::nullopt;
    }
    return parseValues(static_cast<int64_t>(*limit), config.getString("until"), config.getString("inject"),
                       config.getBool("dump-startup-steps"), error);
}

// Takes the inject list as comma-separated <event>@<when> items.
// "level=3@120,back@GAME_MODE_PLAY+5" loads level 3 at frame 120 and presses back once play has
// lasted 5 updates. The first bad item fails the whole parse, and *error is written only on
// failure.
std::optional<ClientRun::Options> ClientRun::parseValues(int64_t frameLimit, const std::string& until,
                                                         const std::string& inject, bool dumpStartupSteps,
                                                         std::string* error) {
    Options options;
    options.frameLimit = frameLimit;
    options.dumpStartupSteps = dumpStartupSteps;
    if (!until.empty() && !parseModeCount(until, &options.untilMode, &options.untilUpdates, false)) {
        *error =
            "--until: expected <mode>[+N] with a mode name such as GAME_MODE_PLAY, not \"" + until + "\"";
        return std::nullopt;
    }
    size_t start = 0;
    while (start < inject.size()) {
        size_t comma = inject.find(',', start);
        if (comma == std::string::npos)
            comma = inject.size();
        const std::string_view item = std::string_view(inject).substr(start, comma - start);
        // Moves past the comma before the item is checked. A trailing comma therefore just ends
        // the loop, while an empty item between two commas has no '@' and is an error.
        start = comma + 1;
        const size_t at = item.find('@');
        Injection injection;
        injection.event = std::string(item.substr(0, at));
        bool ok = at != std::string_view::npos && isKnownEvent(injection.event);
        if (ok) {
            const std::string_view when = item.substr(at + 1);
            // A plain number is a frame; anything else must be a mode with a count, so a bare mode
            // name is refused here although --until accepts it.
            if (const auto frame = count(when))
                injection.frame = *frame;
            else
                ok = parseModeCount(when, &injection.mode, &injection.updates, true);
        }
        if (!ok) {
            *error = "--inject: expected <event>@<frame or mode+N>, not \"" + std::string(item) + "\"";
            return std::nullopt;
        }
        options.injections.push_back(std::move(injection));
    }
    return options;
}

std::vector<std::string> ClientRun::startupStepLines(bool firstTimePlayer, bool debugBuild) {
    std::vector<std::string> lines;
    for (const StartupStep& step : Main::startupSteps(firstTimePlayer, debugBuild)) {
        std::string line = step.name;
        if (!step.dependencies.empty())
            line += " <- " + joined(step.dependencies);
        if (step.isStandIn)
            line += "  [stand-in]";
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> ClientRun::startupStepLines() {
    // A player counts as a first-time player when the platform has no stored app version.
    return startupStepLines(!managers::PlatformManager::hasAppVersion(), Debug::isDebugBuild());
}

// ---- the run ---------------------------------------------------------------------------

void ClientRun::installUncaughtErrorHandler() {
    rt::Application::instance().setUncaughtErrorHandler(
        [](std::exception_ptr error) { Debug::reportUncaughtError(uncaughtText(error)); });
}

// Carries out one event at once, on the caller's thread of control. An event whose target is
// absent does not stop the run: most branches log a warning, while a context loss without a host
// callback or a level without a game is skipped silently.
void ClientRun::inject(const Injection& injection, const Host& host) {
    rt::Log::info(kClientRunLog, "inject " + injection.event);
    rt::Application& application = rt::Application::instance();
    const std::string& event = injection.event;
    if (event == "deactivate" || event == "activate") {
        const bool active = event == "activate";
        engine::Gpu2DUtils::setInBackground(!active);
        application.setActive(active);
    } else if (event == "suspend" || event == "exiting") {
        rt::Event lifecycle(event == "suspend" ? rt::Event::kSuspend : rt::Event::kExiting);
        application.dispatchEvent(lifecycle);
    } else if (event == "contextloss") {
        if (host.loseContext)
            host.loseContext();
    } else if (event == "reload") {
        GameLoader::staticForceReload();
    } else if (event == "session") {
        GameLoader::staticReestablishSession();
    } else if (event == "modal") {
        GameLoader::reestablishSessionWithModal("lost_connection_title", "lost_connection_info");
    } else if (const auto level = levelOfEvent(event)) {
        if (const auto& game = Game::getInstance())
            game->loadLevel(static_cast<int32_t>(*level));
    } else if (event == "back") {
        // Escape pressed and released on the stage, as the window delivers it.
        constexpr uint32_t kEscape = 27;
        if (rt::NativeStage* stage = Globals::nativeStage) {
            stage->injectKey("keyDown", kEscape, kEscape);
            stage->injectKey("keyUp", kEscape, kEscape);
        } else {
            rt::Log::warning(kClientRunLog, "back: no stage");
        }
    } else if (const auto tap = tapOfEvent(event)) {
        // A finger's press and release at the point, as the window delivers them.
        if (rt::NativeStage* stage = Globals::nativeStage) {
            const auto x = static_cast<double>(tap->first);
            const auto y = static_cast<double>(tap->second);
            stage->injectMouse("mouseDown", x, y);
            stage->injectMouse("mouseUp", x, y);
        } else {
            rt::Log::warning(kClientRunLog, "tap: no stage");
        }
    } else if (event == "throw") {
        // Thrown inside the next frame, where the uncaught-error handling sees it.
        application.callLater(0, [] { throw rt::Error("injected error"); });
    } else if (const auto luid = eventValue(event, "select")) {
        // The tile as a tap on it selects it: through the game's services to the main HUD.
        const auto& game = Game::getInstance();
        const auto tile = game && game->playfield
                              ? game->playfield->getTileByLuid(static_cast<int32_t>(count(*luid).value_or(0)))
                              : nullptr;
        if (tile)
            GameServices::get().targetTile(tile);
        else
            rt::Log::warning(kClientRunLog, "select: no tile " + std::string(*luid));
    } else if (const auto symbol = eventValue(event, "click")) {
        // A tap as a player's: a button no player could press is not pressed.
        // The active dialog lies in front of the HUD: its buttons take the press first.
        auto* dialog = dynamic_cast<hud::dialog::Dialog*>(managers::DialogManager::getActive());
        // Both lookups go by art symbol, so when the active dialog and the HUD hold a button of
        // the same symbol, the dialog's is pressed. The HUD is asked only when the dialog has
        // none.
        const auto dialogButton = dialog ? clientRunButtonUnder(*dialog, *symbol) : nullptr;
        hud::MainHud* hud = sessionMainHud();
        const auto press = dialogButton ? std::optional(dialogButton->pressAsPlayer())
                                        : hud ? hud->pressButton(*symbol) : std::nullopt;
        // An empty result means that neither place has such a button. A result other than Pressed
        // means the button was found but did not take the press, and the log gives the reason.
        if (!press)
            rt::Log::warning(kClientRunLog, "click: no button " + std::string(*symbol));
        else if (*press != hud::ButtonElement::PlayerPress::Pressed)
            rt::Log::warning(kClientRunLog, "click: " + std::string(*symbol) + " is " +
                                                hud::ButtonElement::playerPressWord(*press));
    } else if (const auto answer = answerOfEvent(event)) {
        auto* active = managers::DialogManager::getActive();
        auto* pending = dynamic_cast<hud::dialog::PendingConfirmationDialog*>(active);
        auto* built = dynamic_cast<hud::dialog::ConfirmationDialog*>(active);
        // A pending confirmation takes any parsed number as its answer, whereas a built one has
        // just two buttons, so values other than 0 and 1 end in the warning below.
        if (pending) {
            pending->answer(*answer);
        } else if (built && (*answer == 0 || *answer == 1)) {
            // A built confirmation is answered the player's way: 1 presses accept, 0 decline.
            const auto& button = *answer == 1 ? built->acceptButton() : built->declineButton();
            // Cleared before the press, so a lock left by an earlier click does not stand in the
            // way of this answer.
            hud::ButtonElement::resetClickLock();
            // A missing button is reported as Hidden, which keeps a single path for the warning.
            const auto press = button ? button->pressAsPlayer() : hud::ButtonElement::PlayerPress::Hidden;
            if (press != hud::ButtonElement::PlayerPress::Pressed)
                rt::Log::warning(kClientRunLog, std::string("answer: the button is ") +
                                                    hud::ButtonElement::playerPressWord(press));
        } else {
            rt::Log::warning(kClientRunLog, "answer: the active dialog is no confirmation");
        }
    }
}

// Shuts the run down in order: the host is told first, the game is asked to exit with the code,
// then the application. Frames must go on after that, since the exit work is finished by running
// them.
int ClientRun::finish(const Host& host, int code) {
    if (host.stopped)
        host.stopped();
    // The way a stop signal leaves: "exiting" reaches the game, which saves and
    // sends its keep-alive; the application's exit condition, or its grace,
    // says when that is done. The frame budget keeps a host whose frames never
    // advance the clock from holding the run.
    GameServices::get().exitProcess(code);
    rt::Application& application = rt::Application::instance();
    application.requestExit();
    // The poll comes before each frame, so an application that is already done gets no further
    // frame; the budget ends the loop even if the poll never turns true.
    for (int32_t frame = 0; frame < kExitFrameBudget && !application.pollExit(); ++frame)
        host.runFrame();
    // An exit code recorded by the game services takes precedence over the one passed in.
    return GameServices::exitRequested() ? GameServices::exitCode() : code;
}

// Explains a run that got stuck, for the frame limit's error. Pending start-up steps are named
// first and end the search. Otherwise the checks go from the earliest condition to the latest, so
// the text names the first one unmet, for example "pending start-up steps: none; waiting for the
// level's data (2 transaction batches unanswered)".
std::string ClientRun::waitedOn(int32_t mode) {
    const std::vector<std::string> steps = managers::InitManager::pendingSteps();
    std::string text = "pending start-up steps: " + (steps.empty() ? std::string("none") : joined(steps));
    if (!steps.empty())
        return text;
    // Every step is done: name what the mode still waits for.
    std::string what;
    const auto& player = Player::player();
    if (!managers::PlatformManager::inited())
        what = "the session start";
    else if (!Game::getInstance())
        what = "the game to be made (the login check)";
    else if (mode == Game::GAME_MODE_INITING && !(player && player->m_PlayerDataLoaded))
        what = "the main player's records";
    else if (mode == Game::GAME_MODE_LOAD || mode == Game::GAME_MODE_LOADING0)
        what = "the level's data";
    else
        what = "the loading steps of " + modeName(mode);
    text += "; waiting for " + what;
    if (const size_t inFlight = managers::TransactionManager::inFlightCount(); inFlight > 0)
        text += " (" + std::to_string(inFlight) + " transaction batches unanswered)";
    return text;
}

// The check for unanswered saves comes after the shutdown frames, which may still send saves or
// receive answers. It only warns and leaves the exit code as it is.
int ClientRun::run(const Options& options, const Host& host) {
    const int code = runFrames(options, host);
    // Saves still waiting for their answer are changes the server may not have.
    if (engine::DDLRegistry::pendingBatchCount() > 0)
        rt::Log::warning(kClientRunLog, "the last save was not acknowledged by the server");
    return code;
}

// Order within a frame matters: frame injections, the host's frame, exit and failure checks, mode
// tracking, mode injections, the wait for a mode, and last the frame limit. lastMode is the mode
// whose updates are being counted, modeEnteredAt the update at which it began, and lastTold the
// mode last written to the log.
int ClientRun::runFrames(const Options& options, const Host& host) {
    std::vector<Injection> injections = options.injections;
    bool hasPlayed = false;
    int32_t lastMode = -1;
    int32_t lastTold = -1;
    uint32_t modeEnteredAt = 0;
    if (host.start)
        host.start();
    for (int64_t frame = 1;; ++frame) {
        // Tested before and after the host's frame, as start, an injection or the frame itself can
        // request an exit. The code is returned directly because the shutdown in finish would only
        // ask for the exit again.
        if (GameServices::exitRequested())
            return GameServices::exitCode();
        for (Injection& injection : injections) {
            // Frames count from 1 and these events go in before the frame runs, so an event for
            // frame 5 is already seen by frame 5.
            if (!injection.isDone && injection.frame == frame) {
                injection.isDone = true;
                inject(injection, host);
            }
        }
        host.runFrame();
        if (GameServices::exitRequested())
            return GameServices::exitCode();
        if (host.failed) {
            // kExitDone from this callback means that nothing has failed, and the run goes on.
            if (const int code = host.failed(); code != kExitDone)
                return finish(host, code);
        }

        const std::shared_ptr<Game>& game = Game::getInstance();
        const int32_t mode = Game::gameMode();
        const uint32_t updates = game ? static_cast<uint32_t>(game->getFrameNum()) : 0;
        // Loading steps that finish at once pass on in the same frame: every
        // mode passed through is told, the one the frame ended in last. For
        // --until a mode counts where the frame ended, or as a loading step
        // passed through; another mode entered and left within one update
        // (the first play update that starts a battle) does not.
        std::vector<int32_t> passed = Game::takeModesEntered();
        // Makes the current mode the last entry even when no change was recorded, which the index
        // test below relies on to recognise the mode the frame ended in.
        if (passed.empty() || passed.back() != mode)
            passed.push_back(mode);
        for (std::size_t index = 0; index < passed.size(); ++index) {
            const int32_t next = passed[index];
            const bool counts = index + 1 == passed.size() || Game::isLoadingMode(next);
            // Later means a greater mode number. The lastMode >= 0 test matters before the first
            // mode is known: lastMode is then -1 and could equal the negative untilMode of a run
            // that waits for no mode. Waiting for 50 updates of a mode entered at update 100 and
            // left at 120 ends here with "after 20 updates".
            if (counts && next > lastMode && lastMode >= 0 && lastMode == options.untilMode) {
                // The mode the run waits in was left onward (a later mode, not a
                // reload back into loading) before its count: stop here, before
                // the next mode's first update.
                rt::Log::info(kClientRunLog, "left " + modeName(lastMode) + " after " +
                                                 std::to_string(updates - modeEnteredAt) + " updates");
                return finish(host, kExitDone);
            }
            // Logging and counting are kept apart. If play is left for a battle and entered again
            // within one frame, both changes are logged, but lastMode stays at play and its update
            // count is not restarted.
            if (next != lastTold) {
                rt::Log::info(kClientRunLog, "mode " + modeName(next));
                lastTold = next;
            }
            if (counts && next != lastMode) {
                lastMode = next;
                modeEnteredAt = updates;
            }
        }
        hasPlayed = hasPlayed || mode == Game::GAME_MODE_PLAY;
        // Counts game updates, not host frames: a mode entered at update 120 has an inMode of 30
        // at update 150.
        const int32_t inMode = static_cast<int32_t>(updates - modeEnteredAt);
        if (game && mode == Game::GAME_MODE_PLAY && host.inPlay && host.inPlay()) {
            rt::Log::info(kClientRunLog, "done after " + std::to_string(frame) + " frames");
            return finish(host, kExitDone);
        }
        if (game) {
            for (Injection& injection : injections) {
                // Compares with >= because one frame may advance several updates and step over the
                // exact number; isDone then keeps the event from firing again. These come before
                // the --until check, so an event at the same mode and count as --until is still
                // injected before the run ends.
                if (!injection.isDone && injection.mode == mode && inMode >= injection.updates) {
                    injection.isDone = true;
                    inject(injection, host);
                }
            }
            if (options.untilMode == mode && inMode >= options.untilUpdates) {
                rt::Log::info(kClientRunLog, "done after " + std::to_string(frame) + " frames");
                return finish(host, kExitDone);
            }
        }
        // The limit is reached after the frame has run, so a limit of 1 still runs one frame. When
        // a mode was asked for with --until, reaching the limit is a failure even if the game has
        // played.
        if (options.frameLimit > 0 && frame >= options.frameLimit) {
            // A limit alone is a good end once the game has played; before that
            // the run never got going.
            if (options.untilMode < 0 && hasPlayed)
                return finish(host, kExitDone);
            rt::Log::error(kClientRunLog,
                           "frame limit " + std::to_string(options.frameLimit) + " reached in mode " +
                               modeName(mode) + "; " + waitedOn(mode));
            return finish(host, kExitFrameLimit);
        }
    }
}

} // namespace game
