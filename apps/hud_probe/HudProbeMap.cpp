// hud_probe --map campaign: the campaign map on the bundled content, drawn
// by the GPU framework on a headless window, driven by a script on a clock
// of 33 ms a frame.
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Defs.h"
#include "engine/display/Display.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/display/NativeDisplay.h"
#include "engine/tiles/Tile.h"
#include "game/campaign/CampaignPlanetSprite.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/campaign/GameCampaignView.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/campaign/CampaignHud.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/session/Game.h"
#include "generated/io2/Io2Global.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignView.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "playerload/PlayerLoadServices.h"
#include "probe_support/ProbeWindow.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace hudprobe {

namespace {

using game::campaign::CampaignPlanetSprite;
using game::campaign::CampaignPlanetsScrollMap;

// Scripted frame N is drawn at 10000 + 33 * (N - 1) ms, so frame 1 falls at 10000 and frame 4 at
// 10099. The two waits before frame 1 take at most 150 steps each, and 300 * 33 = 9900 ms stays
// below this mark, so on a clock that starts at zero the script's times do not depend on how long
// the art took.
constexpr double kMapProbeFirstFrameMs = 10000;
// Feeds the clock as a double and AssetManager::update as an int32_t cast, so a fractional frame
// length would be cut there and the two would drift apart.
constexpr double kMapProbeFrameMs = 33;
// Frames the planet art may take before frame 1.
constexpr int kMapProbeArtFrames = 150;
// A fixed time, given to TimeManager before the player is created, so a run does not depend on the
// date of the machine.
constexpr double kMapProbeServerTime = 1000000;

struct MapProbeOptions {
    std::string map;
    ProbeRunOptions run;
    std::string playerData;
    // Negative means no planet to return to, since runMapProbe tests for >= 0; planet id 0 is
    // therefore a real choice.
    int returnPlanet = -1;
    bool boss = false;
    bool printMap = false;
};

// The length of values follows from op: two for down, move and up, one for reload, none for
// nobattle and close-active. runMapProbe indexes values without looking at the size, so a new op
// needs its count set in readMapProbeScript too.
struct MapProbeStep {
    int frame = 0;
    std::string op;
    std::vector<double> values;
};

MapProbeOptions parseMapProbeOptions(const std::vector<std::string>& arguments) {
    MapProbeOptions options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Captures index by reference: the loop has no skip of its own, so reading a value must
        // also move index past it, or "campaign" after "--map" would be taken for the next
        // argument. takeRunOption gets the callable rather than a string, so a value is consumed
        // only for an option that has one.
        const auto value = [&]() -> const std::string& { return probeOptionValue(arguments, index); };
        if (argument == "--map") {
            options.map = value();
            if (options.map != "campaign")
                throw std::runtime_error("--map wants campaign, not " + options.map);
        } else if (argument == "--player-data") {
            options.playerData = value();
        } else if (argument == "--return") {
            // std::stoi throws on text that does not start with a number and on a number outside
            // int, which ends the parse like an unknown argument does.
            options.returnPlanet = std::stoi(value());
        } else if (argument == "--boss") {
            options.boss = true;
        } else if (argument == "--print-map") {
            options.printMap = true;
        } else if (!takeRunOption(argument, value, options.run, 16)) {
            throw std::runtime_error("unknown argument " + argument + " for --map");
        }
    }
    return options;
}

// "<frame> down|move|up <x> <y>", "<frame> nobattle", "<frame> reload <planet id>",
// "<frame> close-active".
std::vector<MapProbeStep> readMapProbeScript(const std::string& path) {
    std::vector<MapProbeStep> steps;
    // Steps keep the order in which the lines arrive and are not sorted by frame. runMapProbe
    // scans the whole list for each frame, so lines may come in any frame order, while those of
    // one frame run in the order of the script.
    forEachProbeScriptLine(path, [&steps](ProbeScriptLine& line) {
        size_t wanted = 0;
        if (line.op == "down" || line.op == "move" || line.op == "up")
            wanted = 2;
        else if (line.op == "reload")
            wanted = 1;
        else if (line.op != "nobattle" && line.op != "close-active")
            throw unknownProbeStep(line);
        steps.push_back({line.frame, line.op, probeStepNumbers(line, wanted)});
    });
    return steps;
}

// Streaming a double directly would cut it to the stream's default six significant digits,
// 1234.5678 becoming 1234.57, and small changes of the scroll would vanish from the output.
std::string mapProbeNumber(double value) {
    return rt::num::toString(value);
}

// The map that says which planet each tap landed on.
class ProbeCampaignMap final : public CampaignPlanetsScrollMap {
public:
    // frame is runMapProbe's own loop counter, held by reference so that each printed line carries
    // the frame of the moment. The counter and the stream must outlive the map.
    ProbeCampaignMap(PlanetPtr returnTo, bool boss, const int& frame, std::ostream& out)
        : CampaignPlanetsScrollMap(std::move(returnTo), boss), m_Frame(frame), m_Out(out) {}

protected:
    // The planet is looked up before the base class handles the click, so the answer reflects the
    // map as it was when tapped, and the tap line comes before anything the handling prints.
    // Without a stage, or with no planet under the mouse, the line says none.
    void onClick(rt::Event& event) override {
        const rt::NativeStage* native = stage();
        const PlanetPtr planet = native ? planetAt(native->mouseX(), native->mouseY()) : nullptr;
        m_Out << m_Frame << " tap " << (planet ? std::to_string(planet->id) : std::string("none")) << '\n';
        CampaignPlanetsScrollMap::onClick(event);
    }

private:
    const int& m_Frame;
    std::ostream& m_Out;
};

// The game's campaign view with the game's campaign screen over the map (it
// measures the map's touch area as in the client): the planet a tap selects
// is printed; no running game is needed for the mode.
class ProbeCampaignView final : public game::campaign::GameCampaignView {
public:
    ProbeCampaignView(const int& frame, std::ostream& out) : m_Frame(frame), m_Out(out) {}
    bool isLoading() override { return false; }
    // Left empty so that opening the map starts no level music in a probe run.
    void startLevelMusic() override {}
    // Prints first and then lets the game's own handler run, so the screen still changes as in the
    // client. A null planet is printed as -1.
    void showZoomedPlanet(const Handle& hud, const PlanetPtr& planet, const BattlePtr& battle) override {
        m_Out << m_Frame << " selected " << (planet ? planet->id : -1) << '\n';
        GameCampaignView::showZoomedPlanet(hud, planet, battle);
    }
    // The hook that puts ProbeCampaignMap in place of the ordinary map; without it selections
    // would still be printed, but not the taps that led to them.
    Handle createPlanetMap(const PlanetPtr& planet, bool firstTimeBossDefeated) override {
        return std::make_shared<ProbeCampaignMap>(planet, firstTimeBossDefeated, m_Frame, m_Out);
    }

private:
    const int& m_Frame;
    std::ostream& m_Out;
};

// The main player: a new one, or the one a stored "io2LoadMain" reply holds.
game::Player::PlayerPtr loadMapProbePlayer(const std::string& replyFile,
                                           const std::shared_ptr<playerload::PlayerLoadServices>& services) {
    io2::Io2Global::init();
    game::Player::registerSaveDataUpgrades();
    // The lookup captures the shared pointer by value, so the services stay alive for as long as
    // Tile keeps the lookup.
    engine::Tile::setBuildingTagLookup(
        [services](int32_t buildingId) { return services->getBuildingTag(buildingId); });
    managers::TimeManager::setServerTime(kMapProbeServerTime);
    auto playerOptions = rt::Object::create();
    playerOptions->set("loadBlobData", false);
    playerOptions->set("mainPlayer", true);
    rt::ArrayPtr reply;
    // With an empty path reply stays null: the player is a new one and loadPlayerHandler is not
    // called from here.
    if (!replyFile.empty()) {
        rt::ByteArray bytes;
        bytes.bytes() = contentc::FileIo::readBytes(replyFile);
        // The buffer was filled directly, and readObject reads from the current position, so
        // reading has to start at zero.
        bytes.setPosition(0);
        // as<rt::Array>() gives null for anything but an array, which the next test turns into an
        // error along with a short one. Index 2 is read just below, hence the minimum length of 3,
        // and playerID is not touched until the reply has passed.
        reply = bytes.readObject().as<rt::Array>();
        if (!reply || reply->length() < 3)
            throw std::runtime_error(replyFile + ": not a load reply [info, blobs, playerId]");
        game::Globals::playerID = reply->at(2).toNumber();
    }
    auto player = game::Player::create(rt::Value(playerOptions));
    // The player is made the current one before the stored reply is applied, so the load handler
    // already finds it through game::Player.
    game::Player::setPlayer(player);
    if (reply)
        managers::SaveDataManager::onIo2LoadComplete([player] { player->loadPlayerHandler(); }, reply);
    return player;
}

// Prints one line per preloaded panel and a last one for the map's bounds. Tag and click area
// positions are in unscaled map units, while the map's own position is added as it is: with the
// map at x 10, a tag at 100 and a scale of 0.5, the panel is printed at 10 + 100 * 0.5 = 60.
void printMapProbePanels(const CampaignPlanetsScrollMap& map, std::ostream& out) {
    const double scale = game::Globals::s_GlobalScale;
    for (const auto& panel : CampaignPlanetsScrollMap::s_PreloadedMaps) {
        const engine::CampaignPlanetTag& tag = *panel->m_CampaignPlanetTag;
        out << "panel " << tag.id << " x " << mapProbeNumber(map.x() + tag.m_X * scale) << " y "
            << mapProbeNumber(map.y() + tag.m_Y * scale) << " rect ";
        // Four dashes stand for x, y, width and height, so the line has the same number of fields
        // whether or not a planet has loaded.
        if (panel->m_LoadedPlanets.empty()) {
            out << "- - - -";
        } else {
            // Only the first loaded planet's area is printed. Its width and height are scaled but
            // get no map offset, being sizes and not positions.
            const rt::Rectangle& area = panel->m_LoadedPlanets[0].m_ClickArea;
            out << mapProbeNumber(map.x() + area.x * scale) << ' ' << mapProbeNumber(map.y() + area.y * scale)
                << ' ' << mapProbeNumber(area.width * scale) << ' ' << mapProbeNumber(area.height * scale);
        }
        const auto& shown = panel->shown();
        out << " progress \"" << shown.progress << "\" lock " << shown.lock << " new " << shown.isNew
            << " art " << shown.art << '\n';
    }
    // Before the map has measured a click area the optional is empty, and a default rectangle is
    // printed so that the line keeps its shape.
    const rt::Rectangle click = map.m_ClickAreaRectangle.value_or(rt::Rectangle());
    out << "bounds final " << mapProbeNumber(map.m_FinalObjectPosition) << " initial "
        << mapProbeNumber(map.m_InitialObjectPosition) << " click " << mapProbeNumber(click.x) << ' '
        << mapProbeNumber(click.y) << ' ' << mapProbeNumber(click.width) << ' '
        << mapProbeNumber(click.height) << " infoHeight "
        << mapProbeNumber(CampaignPlanetsScrollMap::s_PlanetMapInfoHeight) << " scroll "
        << mapProbeNumber(map.m_ScrollObjectRelativePosition) << '\n';
}

// The native layers the campaign screen is pushed on, as in the game.
void startMapProbeHud(rt::NativeStage& stage) {
    // Starts from an empty NativeDisplay, so layers left from earlier use are not carried over.
    // The new display must be on the stage for the screens pushed on its layers to be drawn.
    engine::NativeDisplay::reset();
    auto layers = engine::NativeDisplay::create();
    for (const char* name : {"hud", "dialogs"})
        layers->addLayer(rt::Sprite::create(), name);
    stage.addChild(layers);
    managers::DialogManager::reset();
    game::hud::HudServices::installDialogServices();
    game::hud::HudVariableManager::init();
}

// Every state the run touches, back to the process's first.
void resetMapProbe() {
    // These are process-wide statics that outlive runMapProbe, so a manager newly used by the run
    // needs its reset added here, or the next run in the process starts with its leftovers. finish
    // calls this while the run's view and player services are still installed.
    managers::CampaignManager::initHideMap();
    managers::DialogManager::reset();
    managers::DialogServices::install(nullptr);
    engine::NativeDisplay::reset();
    managers::InputManager::reset();
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::hud::HudCreationManager::reset();
    game::hud::dialog::CampaignHud::reset();
    CampaignPlanetsScrollMap::reset();
    engine::Display::reset();
    game::Player::reset();
    managers::SaveDataManager::reset();
    managers::TimeManager::reset();
    managers::MovieClipAssetManager::reset();
    managers::AssetManager::reset();
    engine::Defs::current().reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
    engine::Tile::reset();
    art::ArtLibrary::reset();
    game::Globals::playerID = -1;
}

int runMapProbe(const MapProbeOptions& options, std::ostream& out) {
    // The clock is installed before the window is made and the same object is passed to it, so the
    // window, the application and the script share one time.
    auto clock = std::make_shared<probesupport::FrameClock>(kMapProbeFrameMs);
    const auto previousClock = rt::setClock(clock);
    probesupport::ProbeWindow window(probesupport::ProbeWindowOptions::headless(
        "hud_probe", options.run.stageWidth, options.run.stageHeight, clock));
    // Declared ahead of the view, which keeps a reference to it. It stays 0 through the whole
    // setup, so a line printed while the map opens carries frame 0.
    int frame = 0;
    std::error_code ignored;
    // The process id keeps probes running side by side out of each other's cache. If no temporary
    // folder can be found the first part is empty, and the folder is made relative to the working
    // directory.
    const std::filesystem::path storage =
        std::filesystem::temp_directory_path(ignored) / ("hud_probe_map_" + std::to_string(::getpid()));
    const auto services = std::make_shared<playerload::PlayerLoadServices>();
    // install hands back what was there before; finish puts it back, here and for the view and the
    // clock.
    const auto previousPlayerServices = game::PlayerServices::install(services);
    const auto view = std::make_shared<ProbeCampaignView>(frame, out);
    const auto previousView = managers::CampaignView::install(view);
    // Undoes the setup on success and on failure alike. The global stage pointers are raw, so they
    // are cleared before the window that owns the stages is closed, and the clock goes back last.
    // remove_all takes an error code so that a folder that cannot be deleted does not throw over
    // the exception being handled.
    const auto finish = [&](int status) {
        resetMapProbe();
        managers::CampaignView::install(previousView);
        game::PlayerServices::install(previousPlayerServices);
        game::Game::forceSetGameMode(0);
        game::Globals::nativeStage = nullptr;
        game::Globals::stage = nullptr;
        window.close();
        rt::setHttpTransport(nullptr);
        std::filesystem::remove_all(storage, ignored);
        if (rt::Application::exists())
            rt::Application::reset();
        rt::setClock(previousClock);
        return status;
    };
    if (!window.hasWindow() || !window.isReady())
        throw std::runtime_error("no headless GPU stage: " + window.error());
    const std::shared_ptr<rt::NativeStage>& stage = window.nativeStage();
    const auto& gpu = window.gpu();
    rt::Application& application = rt::Application::instance();
    try {
        // Read before any content is loaded, so a mistake in the script ends the run early.
        const std::vector<MapProbeStep> steps =
            options.run.script.empty() ? std::vector<MapProbeStep>() : readMapProbeScript(options.run.script);
        int frames = options.run.frames;
        // Zero frames means up to the last step: steps at 5 and 40 give 40 frames. With no steps
        // either it stays 0, and only the opening state is printed. An explicit count wins, so
        // with 20 frames a step at 40 does not run.
        if (frames == 0) {
            for (const MapProbeStep& step : steps)
                frames = std::max(frames, step.frame);
        }
        game::Globals::nativeStage = stage.get();
        game::Globals::stage = &*gpu->stage();
        game::Globals::setGlobalStageScale(options.run.stageWidth, options.run.stageHeight);
        // Downloads are cached in a folder of the run's own.
        startProbeMapContent(storage.string());
        managers::AssetManager::init();
        managers::MovieClipAssetManager::init();
        startMapProbeHud(*stage);
        // One frame of waiting: the clock moves first, then the application runs, then the asset
        // manager takes in what has arrived. frame is left alone, so the waits do not count as
        // scripted frames.
        const auto step = [&] {
            clock->nextFrame();
            application.runFrame();
            managers::AssetManager::update(static_cast<int32_t>(kMapProbeFrameMs),
                                           managers::AssetManager::kUpdateFlagNone);
        };
        // The stash's table of contents, read in the background.
        for (int wait = 0; wait < kMapProbeArtFrames && !managers::AssetManager::inited(); ++wait)
            step();
        loadMapProbePlayer(options.playerData, services);
        game::Game::forceSetGameMode(game::Game::GAME_MODE_PLAY);

        auto display = engine::Display::create();
        // The cast is unchecked: the root has to be a gpu2d Sprite.
        static_cast<gpu2d::display::Sprite&>(*gpu->root()).addChild(display);
        // The name must match the one given to resolveClip below, where the map is looked for.
        display->addLayer(std::make_shared<gpu2d::display::Sprite>(), "campaignLayer");

        // The panels of the run, their art loaded before the map opens.
        CampaignPlanetsScrollMap::preloadPlanets();
        for (int wait = 0;
             wait < kMapProbeArtFrames && CampaignPlanetsScrollMap::s_ExternalLoadedPlanetsCounter > 0;
             ++wait)
            step();
        if (CampaignPlanetsScrollMap::s_ExternalLoadedPlanetsCounter > 0)
            rt::Log::warning("hud_probe", "planet art still loading when the map opens");
        // No return planet is a valid start and passes null on. A given id that matches nothing is
        // an error, so a mistyped number does not pass for a plain opening.
        const auto returnTo = options.returnPlanet >= 0
                                  ? managers::CampaignManager::getCampaignPlanetTagById(options.returnPlanet)
                                  : nullptr;
        if (options.returnPlanet >= 0 && !returnTo)
            throw std::runtime_error("no campaign planet " + std::to_string(options.returnPlanet));
        managers::CampaignManager::showMap(returnTo, nullptr, false, options.boss);
        // The map is picked up from its layer as the first child. An absent layer, an empty one or
        // a child of another type all leave held null, which is reported as the map not having
        // opened.
        const auto layer = display->resolveClip(rt::Value("campaignLayer"));
        // Held: a script that closes the campaign screen takes the map off its layer.
        const auto held = layer && layer->numChildren()
                              ? std::dynamic_pointer_cast<CampaignPlanetsScrollMap>(layer->getChildAt(0))
                              : nullptr;
        // Borrowed from held, which keeps it valid until the frames and the screenshot are done.
        CampaignPlanetsScrollMap* map = held.get();
        if (!map)
            throw std::runtime_error("the campaign map did not open");
        if (options.printMap)
            printMapProbePanels(*map, out);

        // The starting state is always printed; after that a line appears only on a frame where
        // the state has changed.
        bool enabled = map->isEnabled();
        out << "0 enabled " << enabled << '\n';
        for (frame = 1; frame <= frames; ++frame) {
            // An absolute time rather than a step from the last frame, so the number of waiting
            // frames does not shift the script.
            clock->sleepUntil(kMapProbeFirstFrameMs + kMapProbeFrameMs * (frame - 1));
            // Taken before the steps, so a drag by a move step and a flick in the frame's events
            // show up together in one scroll line.
            const double before = map->m_ScrollObjectRelativePosition;
            // Frames count from 1, so a step at frame 0 does not match, and neither does one
            // beyond the last frame.
            for (const MapProbeStep& step : steps) {
                if (step.frame != frame)
                    continue;
                if (step.op == "down" || step.op == "move" || step.op == "up") {
                    injectProbeMouse(*stage, step.op, step.values[0], step.values[1]);
                } else if (step.op == "close-active") {
                    managers::DialogManager::closeActive();
                } else if (step.op == "nobattle") {
                    rt::Event noBattle(CampaignPlanetsScrollMap::kEventNoBattleSelected);
                    // Sent to the stage itself, not to the map, so it reaches whoever listens
                    // there.
                    stage->dispatchEvent(noBattle);
                } else {
                    // Only reload gets this far, because readMapProbeScript refuses any op it does
                    // not know. Script numbers are doubles, so the id is converted back to an
                    // integer.
                    const auto tag =
                        managers::CampaignManager::getCampaignPlanetTagById(rt::num::toInt32(step.values[0]));
                    CampaignPlanetsScrollMap::reloadSelectedPlanet(tag);
                }
            }
            // The frame: the stage's frame events (the flick), then the drawing.
            application.runFrame();
            managers::AssetManager::update(static_cast<int32_t>(kMapProbeFrameMs),
                                           managers::AssetManager::kUpdateFlagNone);
            const double after = map->m_ScrollObjectRelativePosition;
            // An exact comparison is meant: a position nobody wrote to is bit for bit the same,
            // and the smallest real movement still gets a line.
            if (after != before) {
                // Looked up by name on each scroll line, with a dash printed when the map has no
                // such child.
                const auto background = map->getChildByName(CampaignPlanetsScrollMap::kBackgroundName);
                out << frame << " scroll " << mapProbeNumber(after) << " delta "
                    << mapProbeNumber(map->m_DeltaPosition.y) << " bg "
                    << (background ? mapProbeNumber(background->y()) : std::string("-")) << " flick "
                    << map->isFlicking() << '\n';
            }
            if (map->isEnabled() != enabled) {
                enabled = map->isEnabled();
                out << frame << " enabled " << enabled << '\n';
            }
        }
        if (!options.run.screenshot.empty())
            writeProbeMapScreenshot(*gpu, options.run.screenshot, frames);
    } catch (...) {
        // The status is dropped here, since the exception itself goes on to the caller once
        // everything has been put back.
        finish(1);
        throw;
    }
    return finish(0);
}

} // namespace

namespace {

// Replaces the HTTP transport for the whole process with one that answers from disk. A URL outside
// the probe's prefix gets a 404 and no network is used. The transport stays until
// setHttpTransport(nullptr), which finish calls.
void serveProbeCdn() {
    auto transport = rt::FakeHttpTransport::install();
    transport->setResponder([](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
        const std::string_view prefix = kProbeCdnUrl;
        if (!request.url.starts_with(prefix))
            return rt::FakeHttpReply::withStatus(404);
        const std::filesystem::path root = std::filesystem::path(VEX_HUD_PROBE_BUILT_CDN).lexically_normal();
        // An uncached request carries a query after the path; the file is the path.
        std::string_view path = std::string_view(request.url).substr(prefix.size());
        // For a rest of "maps/a.bin?v=3" this leaves "maps/a.bin". Without a question mark find
        // gives npos and substr keeps the whole text.
        path = path.substr(0, path.find('?'));
        const std::filesystem::path file = (root / std::string(path)).lexically_normal();
        // Both paths are normalised first, so a climb out of the folder shows as a leading "..":
        // with root /r/cdn, "../x" becomes /r/x, which relative to the root is "../x" and gets a
        // 404. An empty path yields the root itself, which is not a regular file and ends the same
        // way.
        const auto relative = file.lexically_relative(root);
        std::error_code error;
        if (relative.empty() || *relative.begin() == ".." || !std::filesystem::is_regular_file(file, error))
            return rt::FakeHttpReply::withStatus(404);
        // Binary mode keeps the bytes as they are on every platform, and the file is read whole
        // into the reply.
        std::ifstream input(file, std::ios::binary);
        return rt::FakeHttpReply::ok(
            std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()));
    });
}

} // namespace

game::Player::PlayerPtr loadProbeMapPlayer(const std::string& replyFile,
                                           const std::shared_ptr<playerload::PlayerLoadServices>& services) {
    return loadMapProbePlayer(replyFile, services);
}

// Resets NativeDisplay and DialogManager on the way, so call it before adding layers or opening
// dialogs of your own.
void startProbeMapHud(rt::NativeStage& stage) {
    startMapProbeHud(stage);
}

void loadProbeContent() {
    // The classes are registered before the table is built, written and read back, as the objects
    // in it pass through serialisation.
    contentc::registerContentClasses();
    const rt::Value table(contentc::DataCompiler::buildTable(VEX_HUD_PROBE_CONTENT));
    rt::ByteArray bytes;
    // The table is written out and read in again so that it enters through readByteArray, the
    // manager's own loading path. Writing leaves the position at the end, hence the rewind before
    // the read.
    bytes.writeObject(table);
    bytes.setPosition(0u);
    managers::GlobalDataManager::readByteArray(bytes);
    managers::LocalizationManager::init();
    // The steps run in their listed order, and only after the global data and the localisation are
    // in place.
    for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
        step.init();
}

// Each stage prepares the next: configuration, settings, transport, engine bindings and class
// aliases, then art and content. It undoes nothing itself, so the caller has to reset the managers
// and the transport afterwards.
void startProbeMapContent(const std::string& storageDir) {
    useBuiltProbeContent();
    rt::Config& config = rt::Config::instance();
    config.set("storageDir", storageDir);
    // No server: downloads are answered from this build's delivery folder.
    config.set("cdnUrl", kProbeCdnUrl);
    // The delivery addresses are read once per settings load: an earlier run's stay otherwise.
    game::Globals::loadSettings();
    serveProbeCdn();
    managers::bindEngineServices();
    managers::RegisterClassAliases::registerClassAliases();
    // The art library first: the catalogues' start makes the map's background from it.
    if (!art::ArtLibrary::loadBundled())
        throw std::runtime_error("no bundled art library");
    loadProbeContent();
}

// The download half of startProbeMapContent, for a caller that brings its own content. The
// configuration is written before loadSettings, which would otherwise take up the old address.
void serveProbeCdnDownloads(const std::string& storageDir) {
    rt::Config& config = rt::Config::instance();
    config.set("storageDir", storageDir);
    config.set("cdnUrl", kProbeCdnUrl);
    game::Globals::loadSettings();
    serveProbeCdn();
}

// Anything but down and up becomes a move, so op has to be checked beforehand, as
// readMapProbeScript does for this mode.
void injectProbeMouse(rt::NativeStage& stage, const std::string& op, double x, double y) {
    stage.injectMouse(op == "down" ? "mouseDown" : op == "up" ? "mouseUp" : "mouseMove", x, y);
}

void writeProbeMapScreenshot(gpu2d::core::Gpu2D& gpu, const std::string& path, int frames) {
    // Without frames the opened map has not been drawn yet.
    if (frames == 0)
        rt::Application::instance().runFrame();
    // The result converts to false on failure, and its message is thrown; inside runMapProbe that
    // still passes through finish.
    if (const rt::FileWriteResult written = rt::Screenshot::writeBackBuffer(*gpu.context(), path); !written)
        throw std::runtime_error(written.error);
}

// Looks only at the word after the first "--map", and checks that there is one before reading it.
// Everything but "challenge", a missing value included, goes to the campaign parser. The parsing
// happens inside the callable, so its exceptions are raised within runProbeMode, which holds the
// error stream.
int runMap(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const auto map = std::find(arguments.begin(), arguments.end(), "--map");
    if (map != arguments.end() && map + 1 != arguments.end() && *(map + 1) == "challenge")
        return runChallengeMap(arguments, out, err);
    return runProbeMode(err, [&] { return runMapProbe(parseMapProbeOptions(arguments), out); });
}

} // namespace hudprobe
