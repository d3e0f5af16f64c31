// hud_probe --main-hud: the session's main HUD over a scenario's home world or
// a stored player, driven by a script of selections, dialogs and presses.
#include "hud_probe/HudProbe.h"
#include "hud_probe/HudProbePlayer.h"

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/Globals.h"
#include "engine/display/NativeDisplay.h"
#include "engine/tiles/Tile.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "game/session/MainHudBindings.h"
#include "managers/ui/DialogManager.h"
#include "probe_support/ProbeWindow.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hudprobe {

namespace {

// After parsing, exactly one of scenario and playerData is non-empty, and runMainHudProbe chooses
// the world by that.
struct MainHudProbeOptions {
    std::string scenario;
    std::string playerData;
    bool printHud = false;
    ProbeRunOptions run;
};

// Tries this mode's options first and then the shared run options; an argument that neither takes
// ends the run with an error.
MainHudProbeOptions parseMainHudProbeOptions(const std::vector<std::string>& arguments) {
    MainHudProbeOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Also handed to takeRunOption, so a shared option consumes its value in the same way, by
        // moving i past it.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw std::runtime_error(argument + " wants a value");
            return arguments[++i];
        };
        // The mode's own flag carries no value; the empty branch keeps it from falling through to
        // the shared options.
        if (argument == "--main-hud") {
        } else if (argument == "--economy") {
            options.scenario = value();
        } else if (argument == "--player-data") {
            options.playerData = value();
        } else if (argument == "--print-hud") {
            options.printHud = true;
        } else if (!takeRunOption(argument, value, options.run)) {
            throw std::runtime_error("--main-hud does not take " + argument);
        }
    }
    // The two are equal here when both are missing or both are given, so one test refuses either
    // case.
    if (options.scenario.empty() == options.playerData.empty())
        throw std::runtime_error("--main-hud wants one of --economy <scenario> and --player-data <reply>");
    return options;
}

struct MainHudProbeStep {
    // Counted from 1; the script reader refuses smaller numbers, as the run loop starts at frame
    // 1.
    int frame = 0;
    std::string op;
    // The step's words after the op ("open": the creator and the rest of the line).
    std::vector<std::string> words;
};

// Checks each step while reading, so a malformed line fails before the HUD is built. The steps
// keep the file's order and need not be sorted by frame, since the run loop goes through all of
// them on every frame.
std::vector<MainHudProbeStep> readMainHudProbeScript(const std::string& path) {
    std::vector<MainHudProbeStep> steps;
    forEachProbeScriptLine(path, [&steps](ProbeScriptLine& line) {
        MainHudProbeStep step{line.frame, line.op, probeStepWords(line.rest, line.op)};
        // The exact word count for every op but "open", where it is a minimum: "select 12" passes,
        // "select 12 13" is refused, and "open" may carry a second word with the rest of its line.
        size_t wanted = 0;
        if (step.op == "select" || step.op == "toggle" || step.op == "click" || step.op == "answer" ||
            step.op == "open")
            wanted = 1;
        else if (step.op != "clear" && step.op != "clear-hard" && step.op != "move" &&
                 step.op != "close-active")
            throw unknownProbeStep(line);
        if (step.frame < 1 || step.words.size() < wanted || (step.op != "open" && step.words.size() > wanted))
            throw std::runtime_error(line.where + ": " + step.op + " wants a frame and " +
                                     std::to_string(wanted) + " word(s)");
        steps.push_back(std::move(step));
    });
    return steps;
}

// The HUD section of the services reaches the session's main HUD, as in the
// game; the rest keeps its logging defaults.
class MainHudProbeServices final : public game::hud::HudServices {
public:
    int32_t gameMode() override { return 15; }
    // The forwards look the HUD up on each call and do nothing without one, because these services
    // are installed before the HUD is created and stay installed while it is torn down.
    void addBackdropOnMultipleDialogs() override {
        if (auto* hud = game::sessionMainHud())
            hud->addBackdropOnMultipleDialogs();
    }
    void removeBackdropOnMultipleDialogs() override {
        if (auto* hud = game::sessionMainHud())
            hud->removeBackdropOnMultipleDialogs();
    }
    void hideOnFullscreenDialog() override {
        if (auto* hud = game::sessionMainHud())
            hud->hideOnFullscreenDialog();
    }
    void showOnFullscreenDialog() override {
        if (auto* hud = game::sessionMainHud())
            hud->showOnFullscreenDialog();
    }
    // Without a HUD the questions are answered with false: no open chat, no target tile, no cancel
    // button.
    bool isChatWindowOpen() override {
        auto* hud = game::sessionMainHud();
        return hud && hud->isChatWindowOpen();
    }
    void updateMainHudDisplay() override {
        if (auto* hud = game::sessionMainHud())
            hud->updateDisplay();
    }
    // Goes to the chat window's static method, so it needs no HUD.
    void chatKeepExtended(bool keep) override { game::hud::ChatWindow::keepExtended(keep); }
    bool hasTargetTile() override {
        auto* hud = game::sessionMainHud();
        return hud && hud->hasTargetTile();
    }
    void clearTargetTile() override {
        if (auto* hud = game::sessionMainHud())
            hud->clearTargetTile();
    }
    void clearTargetTileHard(bool forget) override {
        if (auto* hud = game::sessionMainHud())
            hud->clearTargetTileHard(forget);
    }
    void targetTile(const std::shared_ptr<engine::Tile>& tile) override {
        if (auto* hud = game::sessionMainHud())
            hud->targetTile(tile);
    }
    bool cancelPlacementButtonIsVisible() override {
        auto* hud = game::sessionMainHud();
        return hud && hud->cancelPlacementButtonIsVisible();
    }
};

// A tile by its luid (a scenario's building also by its name).
std::shared_ptr<engine::Tile> mainHudProbeTile(const econsim::EconSimHome* home, const std::string& luid) {
    // Collects the names and luids passed over, for the error message only.
    std::string known;
    if (home) {
        for (const auto& [name, tile] : home->buildings()) {
            // The luid is compared as text, so one word can be a number or a name, and "012" does
            // not find tile 12. The first match in the order of the buildings wins.
            if (tile && (std::to_string(tile->luid()) == luid || name == luid))
                return tile;
            // A building without a tile is listed with -1.
            known += " " + name + "=" + std::to_string(tile ? tile->luid() : -1);
        }
    } else if (const auto& player = game::Player::player()) {
        // The stored player's table is searched only when there is no scenario home; its tiles
        // have no names here, so the error then lists none.
        for (const auto& tile : player->buildTable)
            if (tile && std::to_string(tile->luid()) == luid)
                return tile;
    }
    // For a scenario with two buildings this reads, for example, "no tile 99 ( farm=12 mill=-1 )".
    throw std::runtime_error("no tile " + luid + (known.empty() ? "" : " (" + known + " )"));
}

// "hud tile <luid|none> bar <luid|none|sliding> backdrop <on|off> chat <open|closed>".
std::string mainHudProbeState(const game::hud::MainHud& hud) {
    // The run loop compares this text from frame to frame, so whatever is put into it also decides
    // when a line is printed.
    const auto luidText = [](const std::shared_ptr<engine::Tile>& tile) {
        return tile ? std::to_string(tile->luid()) : std::string("none");
    };
    std::string bar = "none";
    if (const auto& tileHud = hud.m_TileHud) {
        // Sliding out is tested first, so a bar on its way out reads "sliding" whatever tile it
        // holds. Otherwise the bar counts only while its display has a parent: "tile 12 bar none"
        // is a selected tile whose bar is not on display.
        if (tileHud->m_AnimationState == game::hud::TargetTileHud::kAnimationStateOut)
            bar = "sliding";
        else if (tileHud->getDisplay() && tileHud->getDisplay()->parent())
            bar = luidText(tileHud->getTile());
    }
    return "hud tile " + luidText(hud.m_Tile) + " bar " + bar + " backdrop " +
           (hud.m_ShowMainHudBackdrop ? "on" : "off") + " chat " +
           (hud.isChatWindowOpen() ? "open" : "closed");
}

// The frame comes as a reference to the run's counter and not as a copy, so a callee that keeps
// the reference sees the current frame later on.
void runMainHudProbeStep(const MainHudProbeStep& step, const econsim::EconSimHome* home,
                         game::hud::MainHud& hud, const int& frame, std::ostream& out) {
    if (step.op == "select") {
        hud.targetTile(mainHudProbeTile(home, step.words[0]));
    } else if (step.op == "toggle") {
        hud.toggleTargetTile(mainHudProbeTile(home, step.words[0]));
    } else if (step.op == "clear") {
        hud.clearTargetTile();
    } else if (step.op == "clear-hard") {
        hud.clearTargetTileHard(true);
    } else if (step.op == "move") {
        hud.moveTargetTile();
    } else if (step.op == "open") {
        // The rest of the script line, if there is one, is passed on as a single string, otherwise
        // an empty one.
        openProbeDialogNamed(step.words[0], step.words.size() > 1 ? step.words[1] : std::string(), frame,
                             out);
    } else if (step.op == "close-active") {
        managers::DialogManager::closeActive();
    } else if (step.op == "click") {
        const auto press = hud.pressButton(step.words[0]);
        // An empty result means there is no such button and ends the run. A button that was found
        // but did not take the press is only reported, and the script goes on.
        if (!press)
            throw std::runtime_error("click: no button " + step.words[0]);
        if (*press != game::hud::ButtonElement::PlayerPress::Pressed)
            out << frame << " click: " << step.words[0] << " is "
                << game::hud::ButtonElement::playerPressWord(*press) << "\n";
    } else {
        // Only "answer" is left here, as the script reader refuses unknown ops. The cast gives
        // null both when no dialog is active and when the active one is of another kind.
        auto* pending =
            dynamic_cast<game::hud::dialog::PendingConfirmationDialog*>(managers::DialogManager::getActive());
        if (!pending)
            throw std::runtime_error("answer: the active dialog is no pending confirmation");
        pending->answer(rt::num::toInt32(rt::num::toNumber(step.words[0])));
    }
}

constexpr double kMainHudProbeFrameMs = 33;
constexpr double kMainHudProbeStartMs = 10000;

// Builds the world, swaps in a frame-driven clock and fresh managers, runs the script frame by
// frame, and undoes the global changes through finish on success and on failure.
int runMainHudProbe(const MainHudProbeOptions& options, std::ostream& out) {
    // One of the two is set. They are declared before the stage and the display, so they are
    // destroyed after them and the tiles' owner outlives the HUD that shows them.
    std::unique_ptr<econsim::EconSimHome> home;
    std::unique_ptr<ProbePlayerSession> playerSession;
    if (!options.scenario.empty())
        home = std::make_unique<econsim::EconSimHome>(options.scenario);
    else
        playerSession = std::make_unique<ProbePlayerSession>(
            options.playerData, std::vector<ProbePlayerSession::Setting>{}, std::nullopt);
    // Read before the clock and the managers are replaced, as finish does not cover an error
    // thrown here.
    const std::vector<MainHudProbeStep> steps =
        options.run.script.empty() ? std::vector<MainHudProbeStep>() : readMainHudProbeScript(options.run.script);
    // Time moves by the frames (33 ms each, from 10 s), as for a player: the
    // buttons' shared press lock and the HUD's waits see it pass.
    auto clock = std::make_shared<probesupport::FrameClock>(kMainHudProbeFrameMs, kMainHudProbeStartMs,
                                                            rt::clock().wallTime() - kMainHudProbeStartMs);
    auto previousClock = rt::setClock(clock);

    auto stage = startProbeNativeStage(options.run.stageWidth, options.run.stageHeight);
    engine::NativeDisplay::reset();
    auto nativeDisplay = engine::NativeDisplay::create();
    auto hudLayer = rt::Sprite::create();
    nativeDisplay->addLayer(hudLayer, "hud");
    nativeDisplay->addLayer(rt::Sprite::create(), "dialogs");
    stage->addChild(nativeDisplay);
    managers::DialogManager::reset();
    // The earlier services are kept so that finish can install them again.
    auto previousServices = game::hud::HudServices::install(std::make_shared<MainHudProbeServices>());
    game::hud::HudServices::installDialogServices();
    // Clears what an earlier run in the same process may have left in these statics, the shared
    // press lock included.
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::hud::ButtonElement::resetClickLock();
    startProbeHudManagers();

    // The HUD goes first, while its services, the display and the art library are still there. The
    // clock is put back last, so the whole teardown still runs on frame time.
    const auto finish = [&] {
        game::resetSessionMainHud();
        managers::DialogManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(previousServices);
        engine::NativeDisplay::reset();
        if (rt::Application::exists())
            rt::Application::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        rt::setClock(previousClock);
    };
    // Declared outside the try block so that it is still alive while finish tears down the dialogs
    // on the error path.
    int frame = 0;
    try {
        const auto display = game::createSessionMainHud();
        hudLayer->addChild(display);
        game::hud::MainHud& hud = *game::sessionMainHud();
        // The player was loaded before the HUD existed, so the HUD is told of it by hand.
        if (game::Player::player())
            hud.onPlayerLoaded();
        // The children as the anchors placed them, before the first redraw moves bars.
        if (options.printHud) {
            if (rt::MovieClip* art = hud.getDisplayAsMainHud()) {
                for (int i = 0; i < art->numChildren(); ++i) {
                    const auto& child = art->getChildAt(i);
                    out << "child " << child->name() << ' ' << rt::num::toString(child->x()) << ' '
                        << rt::num::toString(child->y()) << '\n';
                }
            }
        }
        // One update before the first frame settles the HUD; the state taken after it is the
        // baseline that frame 1 is compared with.
        game::hud::HudManager::update();
        std::string state = mainHudProbeState(hud);
        if (options.printHud)
            out << "0 " << state << '\n';
        int frames = options.run.frames;
        // The run is stretched to the last scripted step: with 10 frames asked for and a step at
        // frame 25, it lasts 25 frames.
        for (const MainHudProbeStep& step : steps)
            frames = std::max(frames, step.frame);
        for (frame = 1; frame <= frames; ++frame) {
            // The clock moves before anything else in the frame, so frame 3 runs at 10000 + 3 * 33
            // = 10099 ms.
            clock->nextFrame();
            rt::Application::instance().runFrame();
            // Steps of the same frame run in file order, before the stage events and the HUD
            // update, so their effect shows in the state printed for that same frame.
            for (const MainHudProbeStep& step : steps)
                if (step.frame == frame)
                    runMainHudProbeStep(step, home.get(), hud, frame, out);
            stage->runFrameEvents();
            game::hud::HudManager::update();
            std::string now = mainHudProbeState(hud);
            // Only changes are printed, so a quiet frame leaves no line.
            if (options.printHud && now != state)
                out << frame << ' ' << now << '\n';
            state = std::move(now);
        }
        // Written while the HUD is still on the stage, as finish removes it. A failed write throws
        // inside the try block, so the teardown still runs.
        if (!options.run.screenshot.empty() && !stage->writeCompositePng(options.run.screenshot))
            throw std::runtime_error("cannot write " + options.run.screenshot);
    } catch (...) {
        // The same teardown as on success, after which the original exception is passed on to the
        // caller.
        finish();
        throw;
    }
    finish();
    return 0;
}

} // namespace

int runMainHud(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Parsing happens inside the callback, so a bad option reaches runProbeMode in the same way as
    // an error during the run.
    return runProbeMode(err, [&] { return runMainHudProbe(parseMainHudProbeOptions(arguments), out); });
}

} // namespace hudprobe
