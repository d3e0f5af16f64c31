// defs_dump's challenge map: the planets a client generates for a seed, from
// a small description of the inputs or from a data file's definitions.
#include "defs_dump/DefsDumpChallenge.h"

#include "contentc/ContentError.h"
#include "contentc/FileIo.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/util/Rand.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengeBattleTag.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace defsdump {

namespace {

// The challenge planets and battles are held by AllianceManager, so it is emptied here along with
// the other catalogues.
void defsDumpChallengeReset() {
    engine::Defs::current().reset();
    managers::AllianceManager::reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
}

// The catalogues the map reads, from the table as the data file delivers it.
void defsDumpChallengeLoad(const rt::Value& table) {
    // Sending the table through AMF bytes gives a table built from a description the same loading
    // path as one from a data file. The position must go back to 0, since writing leaves it at the
    // end.
    rt::ByteArray bytes;
    bytes.writeObject(table);
    bytes.setPosition(0);
    managers::bindEngineServices();
    managers::GlobalDataManager::readByteArray(bytes);
    // Planet names are localised when the table holds texts (an inputs description has none).
    if (table.asObject()->hasOwnProperty(managers::LocalizationManager::kDataKeyMessages))
        managers::LocalizationManager::init();
    // Both take their records from the global data, so they must come after readByteArray.
    game::Macro::init();
    managers::AllianceManager::init();
}

// Generates and prints; 1 when there is no map.
int defsDumpChallengeGenerate(const ChallengeMapRequest& request, std::ostream& output) {
    auto state = std::make_shared<managers::vo::ChallengeStateVO>();
    // The id is signed, so a seed above 2147483647 wraps: 4294967295 becomes -1. The generator
    // further down still gets the unsigned seed.
    state->m_ChallengeId = static_cast<int32_t>(request.seed);
    state->m_PlayerCount = request.players;
    state->m_Tier = request.tier;
    state->m_RarityOrderDistribution =
        managers::ChallengeMapGenerator::parseDistribution(request.rarityDistribution);
    state->m_SpaceshipDistribution =
        managers::ChallengeMapGenerator::parseDistribution(request.spaceshipDistribution);
    // Taken before the planet states are added, because the planet range found here decides how
    // many neutral states are needed.
    const managers::ChallengeMapGenerator::Inputs inputs = managers::ChallengeMap::inputsFor(*state);
    // Without a list of states, one neutral state for every planet the range allows.
    std::vector<int32_t> stateIds = request.states;
    // The flag, not an empty list, asks for the default, so a list given as empty stays empty.
    // With a range of 5 to 8 planets the loop makes the ids 0 to 7; the larger bound is used
    // whichever of the two it is.
    if (!request.hasStates) {
        for (int32_t id = 0; id < std::max(inputs.minPlanets, inputs.maxPlanets); ++id)
            stateIds.push_back(id);
    }
    // Only the id is set; everything else keeps its default, which makes the planet neutral.
    for (int32_t id : stateIds) {
        auto planetState = std::make_shared<managers::vo::ChallengePlanetStateVO>();
        planetState->m_Id = id;
        state->m_ChallengePlanetStates.push_back(std::move(planetState));
    }
    managers::ChallengeMap map(state);
    engine::Rand rand(request.seed, managers::ChallengeMapGenerator::kSpin);
    // Nothing has been printed at this point, so a failed generation leaves the output empty.
    if (!map.generateFromRandom(rand))
        return 1;
    output << "count " << map.getPlanetCount() << " min " << inputs.minPlanets << " max " << inputs.maxPlanets
           << "\n";
    const auto& planets = map.getPlanets();
    for (size_t index = 0; index < planets.size(); ++index) {
        const managers::ChallengePlanet& planet = *planets[index];
        // The index shifts the checksum offset, starting one above the constant: planet 0 uses the
        // constant plus 1, planet 3 the constant plus 4. Planets that are otherwise alike are
        // therefore summed with different offsets.
        output << "planet " << index << " name " << planet.m_PlanetTagForName->id << " image "
               << planet.m_PlanetTagForImage->id << " stars " << planet.getStars() << " difficulty "
               << planet.getDifficulty() << " rarity " << planet.getPlanetRarityCap() << " ship "
               << planet.getSpaceshipUpgrade() << " seed " << planet.m_NeutralMonsterRandSeed << " checksum "
               << planet.getChecksum(managers::ChallengeMap::kLogChecksumOffset + 1 +
                                     static_cast<int32_t>(index))
               << "\n";
    }
    output << map.checksumLine() << "\n";
    if (request.defenders) {
        // Each planet gets its own generator, started from that planet's seed as it is. The choice
        // for one planet thus depends neither on the planets before it nor on how many draws the
        // map took.
        for (size_t index = 0; index < planets.size(); ++index) {
            engine::Rand defenders(planets[index]->m_NeutralMonsterRandSeed,
                                   engine::Rand::kRandSeedInitializeAsIs);
            const auto tag = planets[index]->chooseNeutralBattleTag(defenders);
            // -1 stands for a planet for which no battle tag could be chosen.
            output << "defenders " << index << " tag " << (tag ? tag->id : -1) << "\n";
        }
    }
    return 0;
}

// Packs the items into an object vector whose element class is named by the alias. No items give
// an empty vector, so the key is still present in the table.
rt::Value defsDumpChallengeVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    for (rt::Value& item : items)
        vector->items().push_back(std::move(item));
    return rt::Value(vector);
}

// The data table an inputs description stands for.
rt::Value defsDumpChallengeTable(const nlohmann::json& inputs) {
    // Uses the same keys the managers look up in a data file, so nothing after this point needs to
    // know where the table came from. A list missing from the description counts as empty.
    auto table = rt::Object::create();
    auto counts = std::make_shared<game::MacroValVO>();
    counts->id = 1;
    counts->name = std::string(game::Macro::kChallengeMapPlanetCounts);
    auto rows = rt::Array::create();
    // Each row becomes a vector of numbers: [10, 5, 8] reads as 10 players with 5 to 8 planets. An
    // item that is not a number throws a JSON exception, which the caller reports.
    for (const nlohmann::json& row : inputs.value("counts", nlohmann::json::array()))
        rows->push(rt::Value(rt::Vector<double>::create(row.get<std::vector<double>>())));
    counts->valArr = rt::Value(rows);
    table->set(game::Macro::kDataKey, defsDumpChallengeVector(game::MacroValVO::kAlias, {rt::Value(counts)}));

    std::vector<rt::Value> planets;
    for (const nlohmann::json& entry : inputs.value("tags", nlohmann::json::array())) {
        auto tag = std::make_shared<managers::ChallengePlanetTag>();
        tag->id = entry.at("id").get<int32_t>();
        const nlohmann::json file = entry.value("file", nlohmann::json());
        // A tag whose file is absent, null or "" keeps its default file names, so it has an id but
        // no image of its own.
        if (file.is_string() && !file.get<std::string>().empty()) {
            auto filename = std::make_shared<engine::vo::FilenameTagVO>();
            filename->_filename = file.get<std::string>();
            tag->m_Filenames =
                defsDumpChallengeVector(engine::vo::FilenameTagVO::kAlias, {rt::Value(filename)});
        }
        planets.push_back(rt::Value(tag));
    }
    table->set(managers::AllianceManager::kDataKeyChallengePlanets,
               defsDumpChallengeVector(managers::ChallengePlanetTag::kAlias, std::move(planets)));

    std::vector<rt::Value> battles;
    for (const nlohmann::json& entry : inputs.value("battleTags", nlohmann::json::array())) {
        auto tag = std::make_shared<managers::ChallengeBattleTag>();
        // The id is required and at() throws without it, while the three fields below fall back to
        // -1.
        tag->id = entry.at("id").get<int32_t>();
        tag->m_Difficulty = entry.value("difficulty", -1);
        tag->m_RarityOrder = entry.value("rarityOrder", -1);
        tag->m_SpaceshipUpgrade = entry.value("upgrade", -1);
        battles.push_back(rt::Value(tag));
    }
    table->set(managers::AllianceManager::kDataKeyChallengeBattles,
               defsDumpChallengeVector(managers::ChallengeBattleTag::kAlias, std::move(battles)));
    return rt::Value(table);
}

} // namespace

int printChallengeMap(const rt::Value& table, const ChallengeMapRequest& request, std::ostream& output,
                      std::ostream& errors) {
    // The catalogues are shared by the whole process, so anything loaded earlier has to go before
    // this table is read.
    defsDumpChallengeReset();
    // Log lines go with the errors, so the output holds the map alone.
    const rt::Log::Sink previousSink =
        rt::Log::setSink([&errors](rt::LogLevel, std::string_view channel, std::string_view message) {
            errors << channel << ": " << message << "\n";
        });
    int status = 0;
    try {
        defsDumpChallengeLoad(table);
        // Both ways to fail end in status 1: a generator that yields no map is reported with its
        // seed, a runtime error with its message.
        status = defsDumpChallengeGenerate(request, output);
        if (status != 0)
            errors << "defs_dump: no challenge map for seed " << request.seed << "\n";
    } catch (const rt::Error& failure) {
        errors << "defs_dump: challenge map: " << failure.what() << "\n";
        status = 1;
    }
    // The sink refers to the caller's stream, so it must not stay installed after the return;
    // failures caught above come through here too.
    rt::Log::setSink(previousSink);
    defsDumpChallengeReset();
    return status;
}

int printChallengeMapFromInputs(const std::string& path, bool defenders, std::ostream& output,
                                std::ostream& errors) {
    // The description is read and converted completely before any catalogue is touched, so a bad
    // file returns early with nothing to restore.
    ChallengeMapRequest request;
    rt::Value table;
    try {
        const std::vector<uint8_t> bytes = contentc::FileIo::readBytes(path);
        const nlohmann::json inputs = nlohmann::json::parse(bytes.begin(), bytes.end());
        // Seed and players are required; the tier defaults to 0 and the distributions to an empty
        // text.
        request.seed = inputs.at("seed").get<uint32_t>();
        request.players = inputs.at("players").get<int32_t>();
        request.tier = inputs.value("tier", 0);
        request.rarityDistribution = inputs.value("rarityDistribution", std::string());
        request.spaceshipDistribution = inputs.value("spaceshipDistribution", std::string());
        // Testing for the key keeps "states": [] apart from no "states" at all, which asks for
        // neutral planets.
        if (inputs.contains("states")) {
            request.hasStates = true;
            request.states = inputs.at("states").get<std::vector<int32_t>>();
        }
        request.defenders = defenders;
        table = defsDumpChallengeTable(inputs);
    } catch (const contentc::ContentError& failure) {
        errors << "defs_dump: " << path << ": " << failure.what() << "\n";
        return 1;
    } catch (const nlohmann::json::exception& failure) {
        // Catches faulty syntax as well as a missing required key or a value of the wrong type,
        // including those met while the table is built.
        errors << "defs_dump: " << path << ": " << failure.what() << "\n";
        return 1;
    }
    return printChallengeMap(table, request, output, errors);
}

} // namespace defsdump
