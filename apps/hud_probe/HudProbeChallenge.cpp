// hud_probe --map challenge: the alliance challenge's map view over a stored
// challenge state, the map generated from the bundled planet tags, drawn by
// the GPU framework on a headless window, driven by a script on a clock of
// 33 ms a frame.
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/display/Display.h"
#include "engine/objects/DisposableImage.h"
#include "engine/util/Rand.h"
#include "game/challenge/ChallengeAlliance.h"
#include "game/challenge/ChallengeGrid.h"
#include "game/challenge/ChallengeHudState.h"
#include "game/challenge/ChallengePlanetSprite.h"
#include "game/challenge/ChallengePlanetsScrollMap.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "probe_support/ProbeWindow.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/Num.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/platform/NativeStage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace hudprobe {

namespace {

using game::challenge::ChallengeAlliance;
using game::challenge::ChallengePlanetSprite;
using game::challenge::ChallengePlanetsScrollMap;

constexpr double kChallengeProbeFirstFrameMs = 10000;
constexpr double kChallengeProbeFrameMs = 33;
constexpr double kChallengeProbeServerTime = 1000000;
// Where the star field starts while the challenge HUD is a stand-in.
constexpr double kChallengeProbeStarMarker = 120;
constexpr int kChallengeProbeLayoutFrames = 300;
// A stored state is outside input: its lists are bounded.
constexpr size_t kChallengeProbeMaxRecords = 1000;

struct ChallengeProbeOptions {
    ProbeRunOptions run;
    std::string state;
    double player = 1;
    int32_t alliance = 0;
    int32_t returnPlanet = -1;
    int32_t mode = 0;
    double clock = kChallengeProbeServerTime;
    bool printGrid = false;
};

struct ChallengeProbeStep {
    int frame = 0;
    std::string op;
    std::vector<double> values;
};

ChallengeProbeOptions parseChallengeProbeOptions(const std::vector<std::string>& arguments) {
    ChallengeProbeOptions options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        const auto value = [&]() -> const std::string& { return probeOptionValue(arguments, index); };
        if (argument == "--map") {
            if (value() != "challenge")
                throw std::runtime_error("--map challenge expected");
        } else if (argument == "--state") {
            options.state = value();
        } else if (argument == "--player") {
            options.player = std::stod(value());
        } else if (argument == "--alliance") {
            options.alliance = std::stoi(value());
        } else if (argument == "--return") {
            options.returnPlanet = std::stoi(value());
        } else if (argument == "--mode") {
            options.mode = std::stoi(value());
            if (options.mode < 0 || options.mode > 2)
                throw std::runtime_error("--mode wants 0, 1 or 2");
        } else if (argument == "--clock") {
            options.clock = std::stod(value());
        } else if (argument == "--print-grid") {
            options.printGrid = true;
        } else if (!takeRunOption(argument, value, options.run, 16)) {
            throw std::runtime_error("unknown argument " + argument + " for --map challenge");
        }
    }
    if (options.state.empty())
        throw std::runtime_error("--map challenge needs --state <state.json>");
    return options;
}

// "<frame> down|move|up <x> <y>", "<frame> update" (the alliance service's refresh), "<frame> timer".
std::vector<ChallengeProbeStep> readChallengeProbeScript(const std::string& path) {
    std::vector<ChallengeProbeStep> steps;
    forEachProbeScriptLine(path, [&steps](ProbeScriptLine& line) {
        size_t wanted = 0;
        if (line.op == "down" || line.op == "move" || line.op == "up")
            wanted = 2;
        else if (line.op != "update" && line.op != "timer")
            throw unknownProbeStep(line);
        steps.push_back({line.frame, line.op, probeStepNumbers(line, wanted)});
    });
    return steps;
}

std::string challengeProbeNumber(double value) {
    return rt::num::toString(value);
}

int32_t challengeProbeInt(const nlohmann::json& object, const char* key, int32_t fallback = 0) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int32_t>() : fallback;
}

double challengeProbeDouble(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<double>()
                                                       : std::numeric_limits<double>::quiet_NaN();
}

struct ChallengeProbeState {
    managers::vo::ChallengeStatePtr state;
    std::vector<std::shared_ptr<ChallengeAlliance>> alliances;
};

// {"challengeId", "tier", "playerCount", "allianceId0", "allianceId1", "planets": [{"id",
// "defendingAllianceId", "defendingPlayerId", "captureTime", "playerLastAttackTime",
// "captureCount"}], "alliances": [{"id", "name", "members": [{"id", "name", "allianceId"}]}]}
ChallengeProbeState readChallengeProbeState(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (!json.is_object())
        throw std::runtime_error(path + ": not a JSON object");
    ChallengeProbeState result;
    result.state = std::make_shared<managers::vo::ChallengeStateVO>();
    managers::vo::ChallengeStateVO& state = *result.state;
    state.m_ChallengeId = challengeProbeInt(json, "challengeId");
    state.m_Tier = challengeProbeInt(json, "tier");
    state.m_PlayerCount = challengeProbeInt(json, "playerCount");
    state.m_AllianceId0 = challengeProbeInt(json, "allianceId0");
    state.m_AllianceId1 = challengeProbeInt(json, "allianceId1");
    if (const auto planets = json.find("planets"); planets != json.end() && planets->is_array()) {
        for (const auto& row : *planets) {
            if (!row.is_object() || state.m_ChallengePlanetStates.size() >= kChallengeProbeMaxRecords)
                continue;
            auto planet = std::make_shared<managers::vo::ChallengePlanetStateVO>();
            planet->m_Id =
                challengeProbeInt(row, "id", static_cast<int32_t>(state.m_ChallengePlanetStates.size()));
            planet->m_DefendingAllianceId = challengeProbeInt(row, "defendingAllianceId");
            planet->m_DefendingPlayerId = challengeProbeInt(row, "defendingPlayerId");
            planet->m_CaptureTime = challengeProbeDouble(row, "captureTime");
            planet->m_PlayerLastAttackTime = challengeProbeDouble(row, "playerLastAttackTime");
            planet->m_CaptureCount = challengeProbeInt(row, "captureCount");
            state.m_ChallengePlanetStates.push_back(planet);
        }
    }
    if (const auto alliances = json.find("alliances"); alliances != json.end() && alliances->is_array()) {
        for (const auto& row : *alliances) {
            if (!row.is_object() || result.alliances.size() >= kChallengeProbeMaxRecords)
                continue;
            auto alliance = std::make_shared<ChallengeAlliance>();
            alliance->id = challengeProbeInt(row, "id");
            if (const auto name = row.find("name"); name != row.end() && name->is_string())
                alliance->name = name->get<std::string>();
            if (const auto members = row.find("members"); members != row.end() && members->is_array()) {
                for (const auto& member : *members) {
                    if (!member.is_object() || alliance->members.size() >= kChallengeProbeMaxRecords)
                        continue;
                    game::challenge::ChallengeAllianceMember entry;
                    entry.friendID = challengeProbeInt(member, "id");
                    if (const auto name = member.find("name"); name != member.end() && name->is_string())
                        entry.name = name->get<std::string>();
                    entry.allianceId = challengeProbeInt(member, "allianceId", alliance->id);
                    alliance->members.push_back(std::move(entry));
                }
            }
            result.alliances.push_back(alliance);
        }
    }
    return result;
}

// The alliance service of the probe: the records of the state file; a planet
// asked to be shown is printed.
class ProbeAllianceHud final : public game::hud::HudServices {
public:
    ProbeAllianceHud(std::vector<std::shared_ptr<ChallengeAlliance>> alliances, const int& frame,
                     std::ostream& out)
        : m_Alliances(std::move(alliances)), m_Frame(frame), m_Out(out) {}
    void getCachedAlliance(int32_t allianceId, bool,
                           std::function<void(const std::shared_ptr<ChallengeAlliance>&)> callback) override {
        for (const auto& alliance : m_Alliances) {
            if (alliance->id == allianceId) {
                callback(alliance);
                return;
            }
        }
        // Unknown alliances answer with no record: the tile shows a neutral owner.
        callback(nullptr);
    }
    void viewChallengePlanet(const std::shared_ptr<managers::ChallengePlanet>& planet, bool) override {
        m_Out << m_Frame << " view " << (planet ? std::to_string(planet->getId()) : std::string("none"))
              << '\n';
    }

private:
    std::vector<std::shared_ptr<ChallengeAlliance>> m_Alliances;
    const int& m_Frame;
    std::ostream& m_Out;
};

// The view that says which planet each tap landed on.
class ProbeChallengeMap final : public ChallengePlanetsScrollMap {
public:
    ProbeChallengeMap(std::shared_ptr<managers::ChallengeMap> map, PlanetPtr returnTo, int32_t mode,
                      const int& frame, std::ostream& out)
        : ChallengePlanetsScrollMap(std::move(map), std::move(returnTo), mode), m_Frame(frame), m_Out(out) {}

protected:
    void onClick(rt::Event& event) override {
        const rt::NativeStage* native = stage();
        const TilePtr tile = native ? tileAt(native->mouseX(), native->mouseY()) : nullptr;
        m_Out << m_Frame << " tap "
              << (tile && tile->m_ChallengePlanet ? std::to_string(tile->m_ChallengePlanet->getId())
                                                  : std::string("none"))
              << '\n';
        ChallengePlanetsScrollMap::onClick(event);
    }

private:
    const int& m_Frame;
    std::ostream& m_Out;
};

std::string challengeProbeColor(const std::optional<uint32_t>& color) {
    if (!color)
        return "none";
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", *color & 0xFFFFFF);
    return text;
}

void printChallengeProbeGrid(const ChallengePlanetsScrollMap& view, const managers::ChallengeMap& map,
                             int buildFrames, bool cells, std::ostream& out) {
    const game::challenge::ChallengeGrid* grid = view.grid();
    if (!grid)
        return;
    const auto& geometry = grid->geometry();
    out << "grid columns " << grid->columns() << " planets " << grid->planetCount() << " marker "
        << challengeProbeNumber(geometry.marker) << " pitch " << challengeProbeNumber(geometry.cellWidth)
        << ' ' << challengeProbeNumber(geometry.cellHeight) << " bottom "
        << challengeProbeNumber(geometry.bottom) << " build-frames " << buildFrames << '\n';
    if (cells) {
        const auto& planets = map.getPlanets();
        for (size_t index = 0; index < grid->cells().size(); ++index) {
            const auto& cell = grid->cells()[index];
            out << "cell " << index << " col " << cell.column << " row " << cell.row << " x "
                << challengeProbeNumber(cell.x) << " y " << challengeProbeNumber(cell.y) << " r "
                << (cell.draw ? challengeProbeNumber(*cell.draw) : std::string("-")) << " eligible "
                << cell.eligible << " planet "
                << (cell.planet >= 0 && static_cast<size_t>(cell.planet) < planets.size()
                        ? std::to_string(planets[static_cast<size_t>(cell.planet)]->getId())
                        : std::string("none"))
                << '\n';
        }
    }
    for (const auto& tile : view.m_LoadedPlanets) {
        if (!tile->m_ChallengePlanet)
            continue;
        const auto& shown = tile->shown();
        out << "tile " << tile->m_ChallengePlanet->getId() << " rect ";
        if (tile->m_PlanetRectangle) {
            const rt::Rectangle& r = tile->m_PlanetRectangle->m_ClickArea;
            out << challengeProbeNumber(view.x() + tile->x() + r.x) << ' '
                << challengeProbeNumber(view.y() + tile->y() + r.y) << ' ' << challengeProbeNumber(r.width)
                << ' ' << challengeProbeNumber(r.height);
        } else {
            out << "- - - -";
        }
        const auto& state = tile->m_ChallengePlanetStateAtRender;
        out << " owner " << (state ? state->m_DefendingAllianceId : 0) << " color "
            << challengeProbeColor(shown.color) << " banner " << shown.banner << " stars " << shown.stars
            << " rarity \"" << shown.rarity << "\" shield ";
        if (tile->cooldownTimerText())
            out << '"' << *tile->cooldownTimerText() << '"';
        else
            out << "none";
        out << '\n';
    }
}

void resetChallengeProbe() {
    ChallengePlanetSprite::s_Viewer = nullptr;
    ChallengePlanetSprite::resetCaches();
    engine::Display::reset();
    managers::AllianceManager::reset();
    managers::TimeManager::reset();
    managers::MovieClipAssetManager::reset();
    managers::AssetManager::reset();
    engine::Defs::current().reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
    art::ArtLibrary::reset();
}

int runChallengeProbe(const ChallengeProbeOptions& options, std::ostream& out) {
    auto clock = std::make_shared<probesupport::FrameClock>(kChallengeProbeFrameMs);
    const auto previousClock = rt::setClock(clock);
    probesupport::ProbeWindow window(probesupport::ProbeWindowOptions::headless(
        "hud_probe", options.run.stageWidth, options.run.stageHeight, clock));
    int frame = 0;
    std::error_code ignored;
    const std::filesystem::path storage =
        std::filesystem::temp_directory_path(ignored) / ("hud_probe_challenge_" + std::to_string(::getpid()));
    const ChallengeProbeState stored = readChallengeProbeState(options.state);
    const auto hud = std::make_shared<ProbeAllianceHud>(stored.alliances, frame, out);
    const auto previousHud = game::hud::HudServices::install(hud);
    std::shared_ptr<ChallengePlanetsScrollMap> view;
    const auto finish = [&](int status) {
        if (view)
            view->dispose();
        view = nullptr;
        resetChallengeProbe();
        game::hud::HudServices::install(previousHud);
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
    if (!window.hasWindow() || !window.isReady()) {
        finish(1);
        throw std::runtime_error("no headless GPU stage: " + window.error());
    }
    const std::shared_ptr<rt::NativeStage>& stage = window.nativeStage();
    const auto& gpu = window.gpu();
    rt::Application& application = rt::Application::instance();
    try {
        const std::vector<ChallengeProbeStep> steps = options.run.script.empty()
                                                          ? std::vector<ChallengeProbeStep>()
                                                          : readChallengeProbeScript(options.run.script);
        int frames = options.run.frames;
        for (const ChallengeProbeStep& step : steps)
            frames = std::max(frames, step.frame);
        game::Globals::nativeStage = stage.get();
        game::Globals::stage = &*gpu->stage();
        game::Globals::setGlobalStageScale(options.run.stageWidth, options.run.stageHeight);
        startProbeMapContent(storage.string());
        if (!managers::AllianceManager::inited())
            managers::AllianceManager::init();
        managers::AssetManager::init();
        managers::MovieClipAssetManager::init();
        for (int wait = 0; wait < kChallengeProbeLayoutFrames && !managers::AssetManager::inited(); ++wait) {
            clock->nextFrame();
            application.runFrame();
            managers::AssetManager::update(static_cast<int32_t>(kChallengeProbeFrameMs),
                                           managers::AssetManager::kUpdateFlagNone);
        }
        if (!managers::TimeManager::inited()) {
            managers::TimeManager::init();
            managers::TimeManager::postInit();
        }
        managers::TimeManager::setServerTime(options.clock);
        ChallengePlanetSprite::s_Viewer = [&options] {
            return game::challenge::ChallengeViewer{options.player, options.alliance,
                                                    static_cast<double>(options.alliance)};
        };

        auto map = std::make_shared<managers::ChallengeMap>(stored.state);
        engine::Rand rand(static_cast<uint32_t>(stored.state->m_ChallengeId),
                          engine::Rand::kRandSeedInitializeSpin);
        if (!map->generateFromRandom(rand))
            throw std::runtime_error("no challenge map for challenge " +
                                     std::to_string(stored.state->m_ChallengeId));
        const auto returnTo = options.returnPlanet >= 0 ? map->getPlanet(options.returnPlanet) : nullptr;
        if (options.returnPlanet >= 0 && !returnTo)
            throw std::runtime_error("no challenge planet " + std::to_string(options.returnPlanet));

        auto display = engine::Display::create();
        static_cast<gpu2d::display::Sprite&>(*gpu->root()).addChild(display);
        auto layer = std::make_shared<gpu2d::display::Sprite>();
        display->addLayer(layer, "challengeLayer");
        game::challenge::ChallengeHudState::s_StarBgStartingMarker = kChallengeProbeStarMarker;
        view = std::make_shared<ProbeChallengeMap>(map, returnTo, options.mode, frame, out);
        layer->addChild(view);
        rt::Event transition(std::string(game::hud::HudManager::kFinishHudTransition));
        stage->dispatchEvent(transition);
        int buildFrames = 0;
        for (; buildFrames < kChallengeProbeLayoutFrames && !view->m_FinishedCreatingPlanets; ++buildFrames) {
            clock->nextFrame();
            application.runFrame();
        }
        for (int wait = 0; wait < kChallengeProbeLayoutFrames && !view->isLaidOut(); ++wait) {
            clock->nextFrame();
            application.runFrame();
            managers::AssetManager::update(static_cast<int32_t>(kChallengeProbeFrameMs),
                                           managers::AssetManager::kUpdateFlagNone);
        }
        if (!view->isLaidOut())
            rt::Log::warning("hud_probe", "the challenge map is not laid out");
        view->updateDisplay();
        printChallengeProbeGrid(*view, *map, buildFrames, options.printGrid, out);
        out << "counts mine " << game::challenge::ChallengeHudState::s_MyAlliancePlanets << " enemy "
            << game::challenge::ChallengeHudState::s_EnemyAlliancePlanets << '\n';
        size_t sounds = 0;
        const auto printSounds = [&] {
            for (; sounds < view->m_PlayedSounds.size(); ++sounds)
                out << frame << " sound " << view->m_PlayedSounds[sounds] << '\n';
        };
        printSounds();
        out << "0 enabled " << view->isEnabled() << '\n';
        for (frame = 1; frame <= frames; ++frame) {
            clock->sleepUntil(kChallengeProbeFirstFrameMs + kChallengeProbeFrameMs * (frame - 1));
            if (frame == 1) {
                // The server time starts at --clock on frame 1 and flows with the frames.
                managers::TimeManager::setServerTime(options.clock);
                managers::TimeManager::restartTicks();
            }
            for (const ChallengeProbeStep& step : steps) {
                if (step.frame != frame)
                    continue;
                if (step.op == "update") {
                    view->updateDisplay();
                } else if (step.op == "timer") {
                    rt::Event tick(rt::Event::kTimer);
                    view->onTimer(tick);
                } else {
                    injectProbeMouse(*stage, step.op, step.values[0], step.values[1]);
                }
            }
            managers::TimeManager::update();
            application.runFrame();
            printSounds();
        }
        if (!options.run.screenshot.empty())
            writeProbeMapScreenshot(*gpu, options.run.screenshot, frames);
    } catch (...) {
        finish(1);
        throw;
    }
    return finish(0);
}

} // namespace

int runChallengeMap(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return runProbeMode(err, [&] { return runChallengeProbe(parseChallengeProbeOptions(arguments), out); });
}

} // namespace hudprobe
