// hud_probe --map challenge: the alliance challenge's map view over a stored
// challenge state, the map generated from the bundled planet tags, drawn by
// the GPU framework on a headless window, driven by a script on a clock of
// 33 ms a frame.
#include "hud_probe/HudProbe.h"
#include "hud_probe/HudProbeArt.h"
#include "hud_probe/HudProbeTree.h"

#include "art/ArtLibrary.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/display/Display.h"
#include "engine/display/NativeDisplay.h"
#include "engine/tiles/Tile.h"
#include "engine/objects/DisposableImage.h"
#include "engine/util/Rand.h"
#include "game/challenge/ChallengeAlliance.h"
#include "game/challenge/ChallengeGrid.h"
#include "game/challenge/ChallengeHudState.h"
#include "game/challenge/ChallengePlanetSprite.h"
#include "game/challenge/ChallengePlanetsScrollMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/challenge/ChallengeHud.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "playerload/PlayerLoadServices.h"
#include "probe_support/ProbeWindow.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Num.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Screenshot.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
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

// Frame n of the run is due at 10000 + 33 * (n - 1) ms on the probe's clock: frame 1 at 10000,
// frame 4 at 10099. The start is a fixed time and is not counted from the end of the build and
// layout waits, which take a varying number of frames.
constexpr double kChallengeProbeFirstFrameMs = 10000;
constexpr double kChallengeProbeFrameMs = 33;
constexpr double kChallengeProbeServerTime = 1000000;
// Where the star field starts while the challenge HUD is a stand-in.
constexpr double kChallengeProbeStarMarker = 120;
// The limit of each of three separate waits: for the asset manager, for the view to create its
// planets and for its layout. Each wait starts its own count, and the one for the planets is
// printed as "build-frames", so 300 there means that wait used its whole allowance.
constexpr int kChallengeProbeLayoutFrames = 300;
// A stored state is outside input: its lists are bounded.
constexpr size_t kChallengeProbeMaxRecords = 1000;

// What the command line asked for, plus what it implies: `hud` is also turned on by --tree, by
// --trace-art and by a script with an "open" step. A negative `returnPlanet` means no planet to
// return to, since 0 can be asked for.
struct ChallengeProbeOptions {
    ProbeRunOptions run;
    std::string state;
    double player = 1;
    int32_t alliance = 0;
    int32_t returnPlanet = -1;
    int32_t mode = 0;
    double clock = kChallengeProbeServerTime;
    bool printGrid = false;
    // The challenge screen over the map, its ticks and recounts traced, its tree printed.
    bool hud = false;
    bool traceChallenge = false;
    bool tree = false;
    bool geometry = false;
    // --trace-art: the screen's and the queued dialogs' texts and clips as they change.
    bool traceArt = false;
};

// One script line. A pointer step has exactly two numbers in `values`, "update" and "timer" have
// none, and "open" leaves `values` empty and has at least one entry in `words`. The frame loop
// indexes both lists without checking, so readChallengeProbeScript has to keep these counts.
struct ChallengeProbeStep {
    int frame = 0;
    std::string op;
    std::vector<double> values;
    // "open": the creator and its JSON.
    std::vector<std::string> words;
};

// Declared ahead because the option parser reads the script too, to learn whether a step opens a
// dialog.
std::vector<ChallengeProbeStep> readChallengeProbeScript(const std::string& path);

ChallengeProbeOptions parseChallengeProbeOptions(const std::vector<std::string>& arguments) {
    ChallengeProbeOptions options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Asked for only in the branches whose option has a value, so a plain flag such as --hud
        // takes nothing from the list. The call moves `index` past the value; otherwise the loop
        // would read that value as the next option.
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
        } else if (argument == "--hud") {
            options.hud = true;
        } else if (argument == "--trace-challenge") {
            options.traceChallenge = true;
        } else if (argument == "--tree") {
            options.tree = true;
        } else if (argument == "--geometry") {
            options.geometry = true;
        } else if (ProbeArtTrace::takeOption(argument, options.traceArt)) {
            // The dialogs it follows stand over the screen.
            options.hud = true;
        } else if (!takeRunOption(argument, value, options.run, 16)) {
            // Reached only when neither the options above nor the run options shared by the
            // probe's modes know the argument. The shared ones are tried last, so a name handled
            // above wins.
            throw std::runtime_error("unknown argument " + argument + " for --map challenge");
        }
    }
    if (options.state.empty())
        throw std::runtime_error("--map challenge needs --state <state.json>");
    // The tree is the screen's, and an opened dialog stands over it: both bring the screen.
    if (options.tree)
        options.hud = true;
    // The script is read here just to look for "open" and once more when the run starts. A
    // malformed script is therefore reported before a window is made.
    if (!options.run.script.empty()) {
        const auto steps = readChallengeProbeScript(options.run.script);
        if (std::any_of(steps.begin(), steps.end(), [](const ChallengeProbeStep& step) { return step.op == "open"; }))
            options.hud = true;
    }
    // Checked after every option that can bring the screen has been applied, so the order on the
    // command line does not matter: "--geometry --tree" passes because --tree has set `hud`, while
    // "--geometry" alone is refused.
    if (!options.hud && (options.traceChallenge || options.geometry))
        throw std::runtime_error("--trace-challenge and --geometry want --hud");
    return options;
}

// "<frame> down|move|up <x> <y>", "<frame> update" (the alliance service's refresh), "<frame> timer",
// "<frame> open <creator> [<JSON arguments>]" (a dialog over the screen, as the dialog mode opens it).
std::vector<ChallengeProbeStep> readChallengeProbeScript(const std::string& path) {
    std::vector<ChallengeProbeStep> steps;
    forEachProbeScriptLine(path, [&steps](ProbeScriptLine& line) {
        if (line.op == "open") {
            std::vector<std::string> words = probeStepWords(line.rest, line.op);
            // The run counts its frames from 1, so an "open" on frame 0 would never be carried
            // out; it is refused with the script position instead.
            if (line.frame < 1 || words.empty())
                throw std::runtime_error(line.where + ": open wants a frame and a creator");
            steps.push_back({line.frame, line.op, {}, std::move(words)});
            return;
        }
        // How many numbers the line must carry: two for the pointer steps, none for "update" and
        // "timer". Any other word is rejected here, which lets the frame loop treat whatever is
        // left after its named steps as a pointer step.
        size_t wanted = 0;
        if (line.op == "down" || line.op == "move" || line.op == "up")
            wanted = 2;
        else if (line.op != "update" && line.op != "timer")
            throw unknownProbeStep(line);
        steps.push_back({line.frame, line.op, probeStepNumbers(line, wanted), {}});
    });
    return steps;
}

std::string challengeProbeNumber(double value) {
    return rt::num::toString(value);
}

// A missing key and a value of another type both give the fallback. The type test is strict: 7 is
// taken, but 7.0 and "7" are not.
int32_t challengeProbeInt(const nlohmann::json& object, const char* key, int32_t fallback = 0) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int32_t>() : fallback;
}

// Takes whole and fractional numbers alike. NaN stands for a missing or non-numeric value, so a
// caller can tell "not given" from a real 0; it has to test with std::isfinite before using the
// result.
double challengeProbeDouble(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<double>()
                                                       : std::numeric_limits<double>::quiet_NaN();
}

// The state file in memory. The alliance records are shared with the probe's HudServices, while
// feedChallengeProbeAlliances builds its replies from copies of their fields.
struct ChallengeProbeState {
    managers::vo::ChallengeStatePtr state;
    std::vector<std::shared_ptr<ChallengeAlliance>> alliances;
    // The challenge event's start and end (server seconds; 0 when not given).
    double startTime = 0;
    double endTime = 0;
};

// {"challengeId", "tier", "playerCount", "allianceId0", "allianceId1", "startTimeSec", "endTimeSec"
// (the challenge event's), "planets": [{"id",
// "defendingAllianceId", "defendingPlayerId", "captureTime", "playerLastAttackTime",
// "captureCount"}], "alliances": [{"id", "name", "members": [{"id", "name", "allianceId"}]}]}
ChallengeProbeState readChallengeProbeState(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    // With exceptions off, a syntax error gives a discarded value, which is not an object. Broken
    // JSON and a valid file holding, say, a list therefore end in the same message below.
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
    // Both times go through one loop by way of pointers into `result`. The NaN of a missing time
    // becomes 0 here, unlike the planet times further down, which keep it.
    for (auto [key, time] : {std::pair<const char*, double*>{"startTimeSec", &result.startTime},
                             {"endTimeSec", &result.endTime}}) {
        const double value = challengeProbeDouble(json, key);
        *time = std::isfinite(value) ? value : 0;
    }
    if (const auto planets = json.find("planets"); planets != json.end() && planets->is_array()) {
        for (const auto& row : *planets) {
            // Rows that are not objects are passed over, and once 1000 planets are stored the rest
            // are ignored without an error.
            if (!row.is_object() || state.m_ChallengePlanetStates.size() >= kChallengeProbeMaxRecords)
                continue;
            auto planet = std::make_shared<managers::vo::ChallengePlanetStateVO>();
            // A row without an id takes its place among the rows accepted so far, not its place in
            // the file. With [{"id": 5}, 7, {}] the 7 is skipped, one planet is already stored,
            // and the last row gets id 1.
            planet->m_Id =
                challengeProbeInt(row, "id", static_cast<int32_t>(state.m_ChallengePlanetStates.size()));
            planet->m_DefendingAllianceId = challengeProbeInt(row, "defendingAllianceId");
            planet->m_DefendingPlayerId = challengeProbeInt(row, "defendingPlayerId");
            // These two times stay NaN when the file does not give them; the reply built from them
            // later leaves the key out in that case.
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
                    // A member belongs to the alliance it is listed under unless it names another.
                    // That other id is seen only through the cached alliance records; the replies
                    // fed to AllianceManager write the id of the enclosing record.
                    entry.allianceId = challengeProbeInt(member, "allianceId", alliance->id);
                    alliance->members.push_back(std::move(entry));
                }
            }
            result.alliances.push_back(alliance);
        }
    }
    return result;
}

// Builds one reply object from key and value pairs. The result is itself a Value, so calls can be
// nested to write a whole reply in one expression; a repeated key is set again by the later pair.
rt::Value challengeProbeObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto made = rt::Object::create();
    for (const auto& [key, value] : members)
        made->set(key, value);
    return rt::Value(made);
}

// The stored state as the alliance service's replies would bring it: the viewer's membership of
// --alliance with its record naming the active challenge, the other alliances' records, then the
// challenge with its event, its planets and the viewer's participant record.
void feedChallengeProbeAlliances(const ChallengeProbeState& stored, const ChallengeProbeOptions& options) {
    using managers::AllianceManager;
    const managers::vo::ChallengeStateVO& state = *stored.state;
    // Makes the service's record for an alliance id even when the state file does not describe
    // that alliance: the name is then empty and the member list has no entries, but the record
    // still names the active challenge.
    const auto record = [&](int32_t id) {
        const ChallengeAlliance* alliance = nullptr;
        // The conditional keeps the first match, so when two stored alliances share an id the
        // earlier one is used. ProbeAllianceHud answers by the same rule, which keeps both sources
        // in agreement.
        for (const auto& known : stored.alliances)
            alliance = !alliance && known->id == id ? known.get() : alliance;
        auto members = rt::Array::create();
        if (alliance) {
            for (const auto& member : alliance->members)
                members->push(challengeProbeObject(
                    {{"player_id", rt::Value(member.friendID)},
                     {"name", rt::Value(member.name)},
                     {"alliance_id", rt::Value(id)},
                     {"alliance_rank", rt::Value(member.friendID == options.player
                                                     ? AllianceManager::kAllianceRankLeader
                                                     : AllianceManager::kAllianceRankCadet)}}));
        }
        return challengeProbeObject({{"id", rt::Value(id)},
                                     {"name", rt::Value(alliance ? alliance->name : std::string())},
                                     {"members", rt::Value(members)},
                                     {"status", rt::Value(AllianceManager::kChallengeStatusActive)},
                                     {"active_challenge_id", rt::Value(state.m_ChallengeId)}});
    };
    // The viewer's membership goes in first and brings the record of its own alliance with it,
    // which is why the loop after it skips that id. The viewer is made leader here and in the
    // member list alike.
    AllianceManager::onPlayerAllianceResponse(
        challengeProbeObject({{"success", rt::Value(true)},
                              {"alliance_id", rt::Value(options.alliance)},
                              {"alliance_rank", rt::Value(AllianceManager::kAllianceRankLeader)},
                              {"alliance_data", record(options.alliance)}}));
    for (const auto& alliance : stored.alliances) {
        if (alliance->id != options.alliance)
            AllianceManager::updateAllianceVO(record(alliance->id));
    }
    auto planets = rt::Array::create();
    for (const auto& planet : state.m_ChallengePlanetStates) {
        auto row = challengeProbeObject({{"planetId", rt::Value(planet->m_Id)},
                                         {"defendingAllianceId", rt::Value(planet->m_DefendingAllianceId)},
                                         {"defendingPlayerId", rt::Value(planet->m_DefendingPlayerId)},
                                         {"captureCount", rt::Value(planet->m_CaptureCount)}});
        // A time the file did not give is left out of the row, so no NaN gets into the reply. A
        // time given as 0 is finite and is sent.
        if (std::isfinite(planet->m_CaptureTime))
            row.asObject()->set("captureTimeSec", rt::Value(planet->m_CaptureTime));
        if (std::isfinite(planet->m_PlayerLastAttackTime))
            row.asObject()->set("playerLastAttackTime", rt::Value(planet->m_PlayerLastAttackTime));
        planets->push(row);
    }
    // The event and the challenge carry the same event id, 1, because the state file has no id for
    // the event. The participant record ties --player to --alliance whether or not that alliance
    // is one of the challenge's two.
    const bool merged = AllianceManager::parseChallengeResponse(challengeProbeObject(
        {{"success", rt::Value(true)},
         {"status", rt::Value(AllianceManager::kChallengeStatusActive)},
         {"challengeEvent", challengeProbeObject({{"challengeEventId", rt::Value(1)},
                                                  {"startTimeSec", rt::Value(stored.startTime)},
                                                  {"endTimeSec", rt::Value(stored.endTime)}})},
         {"challenge", challengeProbeObject({{"challengeEventId", rt::Value(1)},
                                             {"challengeId", rt::Value(state.m_ChallengeId)},
                                             {"status", rt::Value(AllianceManager::kChallengeStatusActive)},
                                             {"allianceId0", rt::Value(state.m_AllianceId0)},
                                             {"allianceId1", rt::Value(state.m_AllianceId1)},
                                             {"playerCount", rt::Value(state.m_PlayerCount)},
                                             {"tier", rt::Value(state.m_Tier)},
                                             {"challengePlanets", rt::Value(planets)}})},
         {"challengePlayer", challengeProbeObject({{"playerId", rt::Value(options.player)},
                                                   {"allianceId", rt::Value(options.alliance)}})}}));
    // A merge that reports false is accepted as long as a challenge state is in place afterwards;
    // the run stops only when there is none for the screen to show.
    if (!merged && !AllianceManager::getChallengeState())
        throw std::runtime_error("the stored challenge did not merge");
}

// --trace-challenge: the screen's time left at each second tick, the fuel at each five-second tick.
class ChallengeProbeTrace {
public:
    // Keeps references to the screen, the frame counter and the stream, so all three must outlive
    // the trace. The counter is read at each tick, and each line therefore carries the frame it
    // was printed in.
    ChallengeProbeTrace(game::hud::dialog::ChallengeHud& hud, const int& frame, std::ostream& out)
        : m_Hud(hud), m_Frame(frame), m_Out(out) {
        // Added after the screen's own listeners: each line shows what the tick wrote.
        if (const auto& second = managers::TimeManager::secondTimer())
            m_Second = second->addEventListener(rt::Event::kTimer, [this](rt::Event&) { onSecond(); });
        if (const auto& five = managers::TimeManager::fiveSecondTimer())
            m_Five = five->addEventListener(rt::Event::kTimer, [this](rt::Event&) { onFiveSeconds(); });
    }
    // The listeners capture `this`, so they have to go before the object does. The timers are
    // fetched again because they may have been reset by now, and a listener that was never added
    // is left alone.
    ~ChallengeProbeTrace() {
        if (const auto& second = managers::TimeManager::secondTimer(); second && m_Second != rt::kNoListener)
            second->removeEventListener(m_Second);
        if (const auto& five = managers::TimeManager::fiveSecondTimer(); five && m_Five != rt::kNoListener)
            five->removeEventListener(m_Five);
    }
    // A copy would hold the same listener ids, and its destructor would remove the listeners of
    // the original.
    ChallengeProbeTrace(const ChallengeProbeTrace&) = delete;
    ChallengeProbeTrace& operator=(const ChallengeProbeTrace&) = delete;

    // Not tied to a timer: the frame loop calls it after an "update" step, once the screen has
    // recounted its planets.
    void printCounts() const {
        m_Out << m_Frame << " counts mine " << game::hud::dialog::ChallengeHud::myAlliancePlanets() << " enemy "
              << game::hud::dialog::ChallengeHud::enemyAlliancePlanets() << '\n';
    }

private:
    // Prints the time left as AllianceManager computes it next to the text the screen shows, so
    // the two can be compared on one line. Without a text field the quotes are empty.
    void onSecond() const {
        const auto& text = m_Hud.timeRemainingValue();
        m_Out << m_Frame << " second remaining "
              << challengeProbeNumber(managers::AllianceManager::getChallengeTimeRemaining()) << " text \""
              << (text ? text->getText() : std::string()) << "\"\n";
    }
    void onFiveSeconds() const {
        const auto& player = game::Player::player();
        m_Out << m_Frame << " fuel " << challengeProbeNumber(player ? player->getChallengeFuel() : 0) << " period "
              << managers::AllianceManager::getChallengeFuelRegenPeriodMinutes() << " text ";
        const auto& text = m_Hud.timeToNextAttackText();
        // "hidden" covers three cases: the screen has no such text, the text has no display
        // object, or that object is not visible. Without a player the line reports fuel 0.
        if (text && text->getDisplay() && text->getDisplay()->visible())
            m_Out << '"' << text->getText() << "\"\n";
        else
            m_Out << "hidden\n";
    }

    game::hud::dialog::ChallengeHud& m_Hud;
    const int& m_Frame;
    std::ostream& m_Out;
    rt::ListenerId m_Second = rt::kNoListener;
    rt::ListenerId m_Five = rt::kNoListener;
};

// The alliance service of the probe: the records of the state file; a planet
// asked to be shown is printed.
class ProbeAllianceHud final : public game::hud::HudServices {
public:
    ProbeAllianceHud(std::vector<std::shared_ptr<ChallengeAlliance>> alliances, const int& frame,
                     std::ostream& out)
        : m_Alliances(std::move(alliances)), m_Frame(frame), m_Out(out) {}
    // The answer comes before this call returns, so a caller must be ready for its callback to run
    // at once. The callback runs exactly once, with the first record of that id or with null.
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
    // Shows nothing itself; the line is the whole effect, with "none" when no planet is passed.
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
    // The line is written before the base class handles the tap, so "tap" stands ahead of anything
    // that handling prints.
    void onClick(rt::Event& event) override {
        // The tile is looked up at the stage's mouse position, not from the event. "none" is
        // printed when the view is off the stage, when no tile lies there, or when the tile has no
        // challenge planet.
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
    // The mask drops the top byte, so 0xFF3366CC is printed as 0x3366CC. That leaves at most six
    // digits, nine characters with the prefix and the terminator, within the 16 of the buffer.
    std::snprintf(text, sizeof text, "0x%06X", *color & 0xFFFFFF);
    return text;
}

void printChallengeProbeGrid(const ChallengePlanetsScrollMap& view, const managers::ChallengeMap& map,
                             int buildFrames, bool cells, std::ostream& out) {
    const game::challenge::ChallengeGrid* grid = view.grid();
    // Before the view has built its grid there is nothing to print, not even the tiles.
    if (!grid)
        return;
    const auto& geometry = grid->geometry();
    out << "grid columns " << grid->columns() << " planets " << grid->planetCount() << " marker "
        << challengeProbeNumber(geometry.marker) << " pitch " << challengeProbeNumber(geometry.cellWidth)
        << ' ' << challengeProbeNumber(geometry.cellHeight) << " bottom "
        << challengeProbeNumber(geometry.bottom) << " build-frames " << buildFrames << '\n';
    // The cell list is printed just for --print-grid. `cell.planet` is an index into the map's
    // planet list, with a negative value for an empty cell, while the line shows that planet's id.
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
            // The tap rectangle in the coordinates of the view's parent: the offsets of view, tile
            // and click area added up. With the view at -100, the tile at 250 and the area at -20,
            // x is 130. Scaling is not applied.
            out << challengeProbeNumber(view.x() + tile->x() + r.x) << ' '
                << challengeProbeNumber(view.y() + tile->y() + r.y) << ' ' << challengeProbeNumber(r.width)
                << ' ' << challengeProbeNumber(r.height);
        } else {
            out << "- - - -";
        }
        // The owner comes from the state the tile was last rendered with, so the line shows what
        // is drawn even if the map has changed since. A tile without such a state prints owner 0.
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

// Puts the process-wide state the run has touched back to its start, so a later run in the same
// process does not meet this one's player, map or content. The screen and the view must be closed
// before, as they use these managers.
void resetChallengeProbe() {
    managers::DialogManager::reset();
    managers::DialogServices::install(nullptr);
    engine::NativeDisplay::reset();
    managers::InputManager::reset();
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::hud::HudCreationManager::reset();
    game::hud::dialog::ChallengeHud::reset();
    game::Player::reset();
    managers::SaveDataManager::reset();
    engine::Tile::reset();
    game::Globals::playerID = -1;
    // This function captures the run's options by reference, so it must not stay installed after
    // the run returns.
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
    // The earlier clock is kept so that `finish` can put it back. The window gets the same probe
    // clock, so frames and timers move on the same time.
    const auto previousClock = rt::setClock(clock);
    probesupport::ProbeWindow window(probesupport::ProbeWindowOptions::headless(
        "hud_probe", options.run.stageWidth, options.run.stageHeight, clock));
    // Declared ahead of the services, the view and the trace because they hold a reference to it.
    // It stays 0 through the set-up, so lines printed before the loop are marked as frame 0.
    int frame = 0;
    std::error_code ignored;
    // The process id in the name keeps probes running side by side out of each other's files.
    // `finish` removes the directory.
    const std::filesystem::path storage =
        std::filesystem::temp_directory_path(ignored) / ("hud_probe_challenge_" + std::to_string(::getpid()));
    const ChallengeProbeState stored = readChallengeProbeState(options.state);
    const auto hud = std::make_shared<ProbeAllianceHud>(stored.alliances, frame, out);
    const auto previousHud = game::hud::HudServices::install(hud);
    const auto playerServices = std::make_shared<playerload::PlayerLoadServices>();
    const auto previousPlayerServices =
        options.hud ? game::PlayerServices::install(playerServices) : std::shared_ptr<game::PlayerServices>();
    std::shared_ptr<ChallengePlanetsScrollMap> view;
    std::shared_ptr<game::hud::dialog::ChallengeHud> screen;
    std::unique_ptr<ChallengeProbeTrace> trace;
    // The one way out, for success and failure alike. The order matters: the trace refers to the
    // screen, so it goes first; screen and view are closed while the managers still exist; then
    // the managers are reset and the earlier services put back. The earlier clock returns last,
    // after everything that may still ask for the time.
    const auto finish = [&](int status) {
        trace.reset();
        if (screen)
            screen->close();
        screen = nullptr;
        if (view)
            view->dispose();
        view = nullptr;
        resetChallengeProbe();
        if (options.hud)
            game::PlayerServices::install(previousPlayerServices);
        game::hud::HudServices::install(previousHud);
        game::Globals::nativeStage = nullptr;
        game::Globals::stage = nullptr;
        window.close();
        rt::setHttpTransport(nullptr);
        std::filesystem::remove_all(storage, ignored);
        // When the window could not be made, this function has not yet asked for the application;
        // the test avoids resetting one that does not exist.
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
        // The run is stretched to reach the last step: with 10 frames asked for and a step on
        // frame 25, it runs 25 frames.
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
        // No frame loop is running yet, so the clock, the application and the asset manager are
        // moved on by hand, 33 ms at a time, until the assets are ready.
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
        if (options.hud) {
            // The screen's parts: a new main player of --player, then the dialog layers and the
            // HUD's variables (the player among them).
            game::Globals::playerID = options.player;
            loadProbeMapPlayer("", playerServices);
            startProbeMapHud(*stage);
        }
        // Set before the map and the screen are built, so that they see the time of --clock. The
        // waits that follow let time pass, which is why frame 1 sets it again.
        managers::TimeManager::setServerTime(options.clock);
        ChallengePlanetSprite::s_Viewer = [&options] {
            return game::challenge::ChallengeViewer{options.player, options.alliance,
                                                    static_cast<double>(options.alliance)};
        };

        std::shared_ptr<managers::ChallengeMap> map;
        if (options.hud) {
            // The screen counts on the alliance service's map: the view shows that one.
            feedChallengeProbeAlliances(stored, options);
            map = managers::AllianceManager::getChallengeMap();
            if (!map || map->getPlanets().empty())
                throw std::runtime_error("no challenge map for challenge " +
                                         std::to_string(stored.state->m_ChallengeId));
        } else {
            // Without the screen, the map is generated directly from the stored state. The
            // challenge id is the seed, so the same id over the same content gives the same map on
            // each run.
            map = std::make_shared<managers::ChallengeMap>(stored.state);
            engine::Rand rand(static_cast<uint32_t>(stored.state->m_ChallengeId),
                              engine::Rand::kRandSeedInitializeSpin);
            if (!map->generateFromRandom(rand))
                throw std::runtime_error("no challenge map for challenge " +
                                         std::to_string(stored.state->m_ChallengeId));
        }
        // An option left out gives a null planet, which the view accepts as "no return". A planet
        // that was asked for but is not on the map is an error.
        const auto returnTo = options.returnPlanet >= 0 ? map->getPlanet(options.returnPlanet) : nullptr;
        if (options.returnPlanet >= 0 && !returnTo)
            throw std::runtime_error("no challenge planet " + std::to_string(options.returnPlanet));

        auto display = engine::Display::create();
        static_cast<gpu2d::display::Sprite&>(*gpu->root()).addChild(display);
        auto layer = std::make_shared<gpu2d::display::Sprite>();
        display->addLayer(layer, "challengeLayer");
        if (options.hud) {
            // As the challenge screen opens: the screen (its marker starts the star field), then the map.
            screen = game::hud::HudCreationManager::challengeHud(
                managers::ChallengeStateValue::wrap(managers::AllianceManager::getChallengeState()));
            if (!screen)
                throw std::runtime_error("the challenge screen did not open");
        } else {
            game::challenge::ChallengeHudState::s_StarBgStartingMarker = kChallengeProbeStarMarker;
        }
        view = std::make_shared<ProbeChallengeMap>(map, returnTo, options.mode, frame, out);
        layer->addChild(view);
        // The event that marks the end of a HUD change is sent by hand, after the view has been
        // added to its layer, so that the view is in place when the event arrives.
        rt::Event transition{std::string(game::hud::HudManager::kFinishHudTransition)};
        stage->dispatchEvent(transition);
        int buildFrames = 0;
        // Counts the frames until the view has created its planets, and the count is printed
        // later. It is 0 if the view had finished before the first frame.
        for (; buildFrames < kChallengeProbeLayoutFrames && !view->m_FinishedCreatingPlanets; ++buildFrames) {
            clock->nextFrame();
            application.runFrame();
        }
        // A second wait with its own limit, for the layout. Unlike the wait before it, it also
        // updates the asset manager on each frame.
        for (int wait = 0; wait < kChallengeProbeLayoutFrames && !view->isLaidOut(); ++wait) {
            clock->nextFrame();
            application.runFrame();
            managers::AssetManager::update(static_cast<int32_t>(kChallengeProbeFrameMs),
                                           managers::AssetManager::kUpdateFlagNone);
        }
        if (!view->isLaidOut())
            rt::Log::warning("hud_probe", "the challenge map is not laid out");
        view->updateDisplay();
        if (screen) {
            screen->updateScores();
            game::hud::HudManager::update();
        }
        printChallengeProbeGrid(*view, *map, buildFrames, options.printGrid, out);
        out << "counts mine " << game::challenge::ChallengeHudState::s_MyAlliancePlanets << " enemy "
            << game::challenge::ChallengeHudState::s_EnemyAlliancePlanets << '\n';
        // How many of the view's sounds have been printed. The view's list is read from this index
        // on, so after two printed sounds a third one gives a single new line. The call right
        // after set-up reports its sounds under frame 0.
        size_t sounds = 0;
        const auto printSounds = [&] {
            for (; sounds < view->m_PlayedSounds.size(); ++sounds)
                out << frame << " sound " << view->m_PlayedSounds[sounds] << '\n';
        };
        printSounds();
        out << "0 enabled " << view->isEnabled() << '\n';
        // Made once the screen exists and its first state has been printed, so the trace's
        // listeners come after the screen's and its lines start with the frame loop.
        if (screen && options.traceChallenge)
            trace = std::make_unique<ChallengeProbeTrace>(*screen, frame, out);
        ProbeArtTrace artTrace(options.traceArt, out);
        artTrace.flush(screen.get(), 0);
        for (frame = 1; frame <= frames; ++frame) {
            // Each frame waits for an absolute time, so a delay in one frame does not push back
            // the frames after it.
            clock->sleepUntil(kChallengeProbeFirstFrameMs + kChallengeProbeFrameMs * (frame - 1));
            if (frame == 1) {
                // The server time starts at --clock on frame 1 and flows with the frames.
                managers::TimeManager::setServerTime(options.clock);
                managers::TimeManager::restartTicks();
            }
            // The whole list is searched on each frame, so the script need not be sorted by frame.
            // Steps of the same frame run in the order of the list.
            for (const ChallengeProbeStep& step : steps) {
                if (step.frame != frame)
                    continue;
                if (step.op == "update") {
                    // As the alliance service's refresh updates the screen: the map, then the scores.
                    view->updateDisplay();
                    if (screen) {
                        screen->updateScores();
                        screen->updateDisplay();
                        if (trace)
                            trace->printCounts();
                    }
                } else if (step.op == "timer") {
                    // The view's handler is called directly. The shared timers do not fire, so
                    // this step adds no "second" or "fuel" line to the trace.
                    rt::Event tick(rt::Event::kTimer);
                    view->onTimer(tick);
                } else if (step.op == "open") {
                    openProbeDialogNamed(step.words[0], step.words.size() > 1 ? step.words[1] : std::string(), frame,
                                         out);
                } else {
                    injectProbeMouse(*stage, step.op, step.values[0], step.values[1]);
                }
            }
            // The steps come first, then the timers, then the drawing. A step's effect can thus
            // appear in the lines and the picture of its own frame.
            managers::TimeManager::update();
            application.runFrame();
            if (screen)
                game::hud::HudManager::update();
            artTrace.flush(screen.get(), frame);
            printSounds();
        }
        if (screen && options.tree) {
            // The screen, then the dialogs opened over it.
            printProbeTree(*screen, options.geometry, out);
            // The screen may be among these trees; it has just been printed and is skipped by its
            // address.
            for (const game::hud::HudElement* tree : probeTapTrees(nullptr)) {
                if (tree != screen.get())
                    printProbeTree(*tree, options.geometry, out);
            }
        }
        if (!options.run.screenshot.empty() && screen) {
            // The window's picture: the GPU frame with the native layer (the screen) over it.
            if (frames == 0)
                application.runFrame();
            const auto picture = rt::Screenshot::readBackBuffer(*gpu->context());
            if (!picture)
                throw std::runtime_error("no GPU frame to write");
            // The back buffer is read first and the native layer drawn onto that copy, because the
            // GPU frame alone does not contain the screen. With 0 frames the loop has drawn
            // nothing, so one frame is run above to have a picture.
            stage->renderLayer();
            if (const auto& layer = stage->layer())
                picture->draw(*layer);
            if (const rt::FileWriteResult written = rt::PngWriter::write(*picture, options.run.screenshot); !written)
                throw std::runtime_error(written.error);
        } else if (!options.run.screenshot.empty()) {
            writeProbeMapScreenshot(*gpu, options.run.screenshot, frames);
        }
    } catch (...) {
        // Everything is taken down before the error goes on, and the bare `throw` passes on the
        // same exception with its type and message.
        finish(1);
        throw;
    }
    return finish(0);
}

} // namespace

int runChallengeMap(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // The options are parsed inside the callback, so a bad argument reaches runProbeMode in the
    // same way as an error during the run.
    return runProbeMode(err, [&] { return runChallengeProbe(parseChallengeProbeOptions(arguments), out); });
}

} // namespace hudprobe
