// hud_probe --economy: the selected tile's action bar over a home world that
// econ_sim's scenario code sets up on the bundled content.
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/Globals.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/main/TargetTileHud.h"
#include "managers/session/TimeManager.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hudprobe {

namespace {

// The settings of one run. The bar field holds a building name or a luid in text form, which
// barProbeTile resolves once the scenario exists.
struct BarProbeOptions {
    std::string scenario;
    std::string bar;
    bool printBar = false;
    bool traceBar = false;
    ProbeRunOptions run;
};

BarProbeOptions parseBarProbeOptions(const std::vector<std::string>& arguments) {
    BarProbeOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the word after the current flag and moves i onto it, so the loop does not read it
        // as a flag. The reference argument stays bound to the flag itself, so a closing "--bar"
        // fails with "--bar wants a value".
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw std::runtime_error(argument + " wants a value");
            return arguments[++i];
        };
        if (argument == "--economy") {
            options.scenario = value();
        } else if (argument == "--bar") {
            options.bar = value();
        } else if (argument == "--print-bar") {
            options.printBar = true;
        } else if (argument == "--trace-bar") {
            // Flags not known here go to the shared run options together with the value reader, so
            // those can consume a following word as well. What they refuse ends the parse.
            options.traceBar = true;
        } else if (!takeRunOption(argument, value, options.run)) {
            throw std::runtime_error("--economy does not take " + argument);
        }
    }
    // Checked after the loop because the flags may come in any order.
    if (options.bar.empty())
        throw std::runtime_error("--economy wants --bar <luid|building name>");
    return options;
}

struct BarProbeStep {
    int frame = 0;
    std::string op;
};

// Lines "<frame> deselect|deselect-hard|tick", run at the start of their frame.
std::vector<BarProbeStep> readBarProbeScript(const std::string& path) {
    std::vector<BarProbeStep> steps;
    // An unknown op is refused while reading, so the frame loop can treat whatever is neither
    // deselect op as a tick.
    forEachProbeScriptLine(path, [&steps](ProbeScriptLine& line) {
        if (line.op != "deselect" && line.op != "deselect-hard" && line.op != "tick")
            throw std::runtime_error("script line: " + line.text);
        steps.push_back({line.frame, line.op});
    });
    return steps;
}

std::string barProbeNumber(double value) {
    return rt::num::toString(value);
}

// The bar's name label and buttons as the build left them.
void printBar(const game::hud::TargetTileHud& bar, std::ostream& out) {
    // The label prints empty when the bar has no name element or when its "buildingname" child is
    // no text field. A bar without a tile prints -1 as its luid.
    const auto tile = bar.getTile();
    std::string label;
    if (bar.m_NameIdentifier)
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(
                bar.m_NameIdentifier->getChildByName("buildingname")))
            label = field->text();
    // The row as the build measured it, in the bar's own coordinates.
    const double scale = bar.getDisplay()->scaleX();
    // The measured height includes a spacing that depends on whether there are buttons, so the
    // matching constant is taken off before printing.
    const double spacing = bar.m_AllButtons.empty() ? game::hud::TargetTileHud::kNoButtonDefaultHeight
                                                    : game::hud::TargetTileHud::kTileHudSpacingY;
    // Dividing by the scale turns the width back into the bar's own units: 300 at scale 1.5 prints
    // as 200. A scale of 0 or less prints 0 and avoids the division.
    out << "bar " << (tile ? tile->luid() : -1) << " label \"" << label << "\" width "
        << barProbeNumber(scale > 0 ? bar.getUnbiasedWidth() / scale : 0) << " height "
        << barProbeNumber(bar.getUnbiasedHeight() - spacing) << '\n';
    for (size_t i = 0; i < bar.m_AllButtons.size(); ++i) {
        const auto& button = bar.m_AllButtons[i];
        // The recorded start position is preferred to the current x, which may differ from it. The
        // current x stands in when fewer positions than buttons were recorded.
        out << "button " << button->qualifiedClassName() << " x "
            << barProbeNumber(i < bar.m_StartButtonPositionsX.size() ? bar.m_StartButtonPositionsX[i]
                                                                     : button->x())
            << " width " << barProbeNumber(button->width()) << " vars";
        // A lone "-" keeps the vars column filled for a button that has none.
        const auto names = bar.variablesOf(button);
        if (names.empty())
            out << " -";
        for (const auto& name : names)
            out << ' ' << name;
        out << '\n';
    }
}

// Prints the values as they are now, unlike printBar, which prefers the start positions. Calling
// it after each frame's update makes slides and fades readable as a series of numbers.
void traceBar(const game::hud::TargetTileHud& bar, int frame, std::ostream& out) {
    out << "frame " << frame << " label "
        << (bar.m_NameIdentifier ? barProbeNumber(bar.m_NameIdentifier->alpha()) : std::string("-")) << '\n';
    for (const auto& button : bar.m_AllButtons)
        out << button->qualifiedClassName() << ' ' << barProbeNumber(button->x()) << ' '
            << barProbeNumber(button->y()) << ' ' << barProbeNumber(button->alpha()) << '\n';
}

// Matches the text against either the name or the luid and returns the first hit in the order of
// the home's buildings. A wanted value of "12" thus finds a building named "12" or one whose tile
// has luid 12.
std::shared_ptr<engine::Tile> barProbeTile(const econsim::EconSimHome& home, const std::string& wanted) {
    for (const auto& [name, tile] : home.buildings())
        if (name == wanted || (tile && std::to_string(tile->luid()) == wanted))
            return tile;
    std::string known;
    // The error lists the candidates as name=luid, so the message itself shows what --bar accepts.
    for (const auto& [name, tile] : home.buildings())
        known += " " + name + "=" + std::to_string(tile ? tile->luid() : -1);
    throw std::runtime_error("no building " + wanted + " in the scenario (" + known + " )");
}

// Sets up the home, then the stage and managers, then the bar, and plays the frames before taking
// it down again. The tile and script are resolved before the stage starts, so a wrong name or op
// ends the run early.
int runBarProbe(const BarProbeOptions& options, std::ostream& out) {
    econsim::EconSimHome home(options.scenario);
    const auto tile = barProbeTile(home, options.bar);
    const std::vector<BarProbeStep> steps =
        options.run.script.empty() ? std::vector<BarProbeStep>() : readBarProbeScript(options.run.script);

    auto stage = startProbeNativeStage(options.run.stageWidth, options.run.stageHeight);
    // The managers are reached through static calls, so their state can outlive a run. They are
    // reset here before starting and again at the end.
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    startProbeHudManagers();

    // A plain root at the stage size holds the bar.
    auto rootSprite = rt::Sprite::create();
    rootSprite->setName("root");
    // A sprite without content has no size; the filled rectangle gives it the stage's size and a
    // backdrop for the screenshot.
    rootSprite->graphics().beginFill(0x0B1024, 1);
    rootSprite->graphics().drawRect(0, 0, options.run.stageWidth, options.run.stageHeight);
    rootSprite->graphics().endFill();
    stage->addChild(rootSprite);
    auto root = game::hud::HudElement::create<game::hud::HudElement>(rootSprite, nullptr);
    auto bar = game::hud::HudElement::create<game::hud::TargetTileHud>(root.get());
    // The bar is joined twice: its display goes into the sprite so it is drawn, and its element
    // into the root's children.
    rootSprite->addChild(bar->getDisplay());
    root->addChildElement(bar);

    int frame = 0;
    // Captures frame by reference, so the line shows the frame in which the event arrives, 0
    // during set-up. It also refers to out, so it must not outlive this function and is removed
    // below.
    const rt::EventListener onFinished = [&](rt::Event&) { out << frame << " FinishedTileSlideOut\n"; };
    static_cast<rt::EventDispatcher&>(*bar).addEventListener(game::hud::TargetTileHud::kFinishedTileSlideOut,
                                                             onFinished);
    bar->setTile(tile);
    // Every build is printed once its redraw has run.
    const auto update = [&] {
        // The three values are read before the update because they are compared with the state
        // after it.
        const bool queued = game::hud::HudManager::queuedCount() > 0;
        const auto before = bar->m_AllButtons.empty() ? nullptr : bar->m_AllButtons.front();
        const double count = bar->m_CurrentFrameCount;
        game::hud::HudManager::update();
        // A different first button marks a rebuild. A bar that ends up without buttons has none to
        // compare, so there the frame count changing from NaN to a number is the mark.
        const bool rebuilt = !bar->m_AllButtons.empty()
                                 ? bar->m_AllButtons.front() != before
                                 : (std::isnan(count) && !std::isnan(bar->m_CurrentFrameCount));
        if (options.printBar && queued && rebuilt)
            printBar(*bar, out);
    };
    // Runs the build queued by setTile while frame is still 0, so the loop starts with a bar
    // already built.
    update();
    // The script can lengthen the run: with 10 frames asked for and a last step at frame 25, 25
    // frames are played.
    const int frames = std::max(options.run.frames, steps.empty() ? 0 : steps.back().frame);
    for (frame = 1; frame <= frames; ++frame) {
        // Scanning the whole list lets several steps share a frame; they run in script order.
        for (const BarProbeStep& step : steps) {
            if (step.frame != frame)
                continue;
            // The soft way cleans up and then starts the slide down, which the following frames
            // play; deselect-hard calls cleanupHard and starts no slide here.
            if (step.op == "deselect") {
                bar->cleanup();
                bar->activateSlideDownAnimation();
            } else if (step.op == "deselect-hard") {
                bar->cleanupHard();
            } else {
                // The home ticks first, so listeners of the second timer already find the new
                // state. Without a timer just the home moves on.
                home.tick();
                if (const auto& timer = managers::TimeManager::secondTimer()) {
                    rt::Event tick{rt::Event::kTimer};
                    timer->dispatchEvent(tick);
                }
            }
        }
        // Frame events run before the HUD update, and the trace comes last, so its numbers include
        // the work of both for this frame.
        stage->runFrameEvents();
        update();
        if (options.traceBar)
            traceBar(*bar, frame, out);
    }
    // Has to come before the cleanup below, while the bar is still on the stage.
    if (!options.run.screenshot.empty() && !stage->writeCompositePng(options.run.screenshot))
        throw std::runtime_error("cannot write " + options.run.screenshot);
    // Removed before the cleanup, so an event sent during it prints no line.
    static_cast<rt::EventDispatcher&>(*bar).removeEventListener(
        game::hud::TargetTileHud::kFinishedTileSlideOut, onFinished);
    // The elements are cleaned up while the managers still hold their state; the resets and the
    // release of the global stage follow.
    root->cleanup();
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    art::ArtLibrary::reset();
    return 0;
}

} // namespace

int runBar(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Parsing sits inside the callback, so a bad argument throws under runProbeMode just as a
    // failure of the run does.
    return runProbeMode(err, [&] { return runBarProbe(parseBarProbeOptions(arguments), out); });
}

} // namespace hudprobe
