// The alliance-challenge map: the generator's draws, the map and its planets
// over the alliance service's definitions, points, defenders and checksums.

#include "managers/challenge/ChallengeMap.h"
#include "managers/DataTableFixture.h"
#include "engine/creatures/Monster.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/util/Rand.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengeBattleTag.h"
#include "managers/challenge/ChallengeMapGenerator.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/challenge/ChallengeServices.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using managers::AllianceManager;
using managers::ChallengeMap;
using managers::ChallengeMapGenerator;
using managers::ChallengePlanet;

namespace {

// Seed 12345, 12 players, tier 2, rows [10, 6, 8] and [20, 10, 14], tags
// 201-205 with images a, b, a, c and none, distributions "3 2 0 0" and "0 0 5".
ChallengeMapGenerator::Inputs challengeMapFixtureInputs(uint32_t seed = 12345) {
    ChallengeMapGenerator::Inputs inputs;
    inputs.seed = seed;
    inputs.tier = 2;
    // The bounds are given directly here. The map built over the planet-count rows of the data
    // table must still reach the same checksum.
    inputs.minPlanets = 6;
    inputs.maxPlanets = 10;
    inputs.rarityOrderDistribution = ChallengeMapGenerator::parseDistribution("3 2 0 0");
    inputs.spaceshipDistribution = ChallengeMapGenerator::parseDistribution("0 0 5");
    inputs.nameTagIds = {201, 202, 203, 204, 205};
    // Tag 203 repeats image a and 205 has none, so both can give a planet its name but not its
    // picture.
    inputs.imageTagIds = {201, 202, 204};
    // Equal to maxPlanets, so no drawn planet count can run out of states.
    inputs.stateCount = 10;
    return inputs;
}

// Reads one field from every planet, in map order, so a test can compare a whole column at once.
// Values are cast to int32_t, so an unsigned field above 2147483647 would not keep its value.
template <typename F>
std::vector<int32_t> challengeMapColumn(const ChallengeMapGenerator::Result& result, F field) {
    std::vector<int32_t> values;
    for (const auto& planet : result.planets)
        values.push_back(static_cast<int32_t>(field(planet)));
    return values;
}

// Wraps the items in a vector object created under the element class's alias, the form in which
// the tests put lists into the data table.
rt::Value challengeMapVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

// A null file leaves m_Filenames unset, which is how tag 205 becomes a planet tag without an
// image.
std::shared_ptr<managers::ChallengePlanetTag> challengeMapPlanetTag(int32_t id, const char* file) {
    auto tag = std::make_shared<managers::ChallengePlanetTag>();
    tag->id = id;
    tag->m_LocName = "planet_" + std::to_string(id);
    if (file) {
        auto filename = std::make_shared<engine::vo::FilenameTagVO>();
        filename->_filename = file;
        tag->m_Filenames = challengeMapVector(engine::vo::FilenameTagVO::kAlias, {rt::Value(filename)});
    }
    return tag;
}

// A -1 for difficulty, rarity order or upgrade makes the tag match any value of that criterion.
std::shared_ptr<managers::ChallengeBattleTag> challengeMapBattleTag(int32_t id, int32_t difficulty,
                                                                    int32_t rarityOrder, int32_t upgrade) {
    auto tag = std::make_shared<managers::ChallengeBattleTag>();
    tag->id = id;
    tag->m_Difficulty = difficulty;
    tag->m_RarityOrder = rarityOrder;
    tag->m_SpaceshipUpgrade = upgrade;
    return tag;
}

// Answers a held planet's party with a list of its own.
class ChallengeMapFakeServices : public managers::ChallengeServices {
public:
    // Returns one empty slot per party entry, so the size of the answer shows which party was
    // passed, and counts the call so a test can tell whether the service was asked at all.
    std::optional<MonsterList> defendingMonsters(int32_t playerId,
                                                 const std::vector<int32_t>& party) override {
        ++calls;
        return MonsterList(party.size(), nullptr);
    }
    int calls = 0;
};

} // namespace

// ---- the generator alone ------------------------------------------------------------------------

TEST(ChallengeMapGenerator, TheFixtureGivesTheSameMapOnEveryClient) {
    // The expected values below pin the order of the draws. Each draw moves the generator on, so
    // adding, dropping or swapping one would shift what follows it and clients would disagree
    // about the map.
    const auto result = ChallengeMapGenerator::generate(challengeMapFixtureInputs());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->count(), 6);
    using P = ChallengeMapGenerator::Planet;
    // The first five names are one whole shuffle of the five tags; the sixth, 205, opens a second
    // one.
    EXPECT_EQ(challengeMapColumn(*result, [](const P& p) { return p.nameTagId; }),
              (std::vector<int32_t>{201, 204, 202, 205, 203, 205}));
    // Six planets over three images take two whole shuffles: 201, 202, 204 and then 202, 201, 204.
    EXPECT_EQ(challengeMapColumn(*result, [](const P& p) { return p.imageTagId; }),
              (std::vector<int32_t>{201, 202, 204, 202, 201, 204}));
    EXPECT_EQ(challengeMapColumn(*result, [](const P& p) { return p.stars; }),
              (std::vector<int32_t>{2, 3, 3, 2, 1, 1}));
    // In this fixture the difficulty is the star count plus one: stars 2, 3, 1 give 3, 4, 2.
    EXPECT_EQ(challengeMapColumn(*result, [](const P& p) { return p.difficulty; }),
              (std::vector<int32_t>{3, 4, 4, 3, 2, 2}));
    EXPECT_EQ(challengeMapColumn(*result, [](const P& p) { return p.rarityCap; }),
              (std::vector<int32_t>{1, 0, 0, 0, 1, 1}));
    // The drawn upgrades stay unassigned: every client keeps "any".
    EXPECT_EQ(challengeMapColumn(*result, [](const P& p) { return p.shipUpgrade; }),
              (std::vector<int32_t>(6, -1)));
    // One upgrade per planet is still drawn and reported in the result, although the planets
    // themselves carry -1.
    EXPECT_EQ(result->shipUpgrades.size(), 6u);
    // Planet seeds are unsigned, so they are collected without the signed cast of
    // challengeMapColumn.
    std::vector<uint32_t> seeds;
    for (const P& planet : result->planets)
        seeds.push_back(planet.seed);
    EXPECT_EQ(seeds, (std::vector<uint32_t>{1758495039, 1356170459, 1912958802, 1120905977, 1340203955,
                                            1999381949}));
    // The map built over the data table has to return this same number from getChecksum(100).
    EXPECT_EQ(ChallengeMapGenerator::mapChecksum(result->planets, result->count(), 100), -1270772956);
}

TEST(ChallengeMapGenerator, SeedZeroAlwaysDrawsTheLowerBound) {
    const auto result = ChallengeMapGenerator::generate(challengeMapFixtureInputs(0));
    ASSERT_TRUE(result);
    using P = ChallengeMapGenerator::Planet;
    // With every draw at its lower bound a shuffle only moves the first entry to the end: 201 to
    // 205 becomes 202, 203, 204, 205, 201. The sixth name is 203 and not 202 because the second
    // shuffle starts from the result of the first.
    EXPECT_EQ(challengeMapColumn(*result, [](const P& p) { return p.nameTagId; }),
              (std::vector<int32_t>{202, 203, 204, 205, 201, 203}));
    // The stars before the shuffle run 1, 2, 3, 1, 2, 3; moving the first to the end gives 2, 3,
    // 1, 2, 3, 1.
    EXPECT_EQ(challengeMapColumn(*result, [](const P& p) { return p.stars; }),
              (std::vector<int32_t>{2, 3, 1, 2, 3, 1}));
    // The seeds handed to the planets are drawn from the same generator, so they are 0 as well.
    EXPECT_EQ(challengeMapColumn(*result, [](const P& p) { return p.seed; }), (std::vector<int32_t>(6, 0)));
    EXPECT_EQ(ChallengeMapGenerator::mapChecksum(result->planets, result->count(), 100), 26824502);
}

TEST(ChallengeMapGenerator, DistributionsPoolsAndStars) {
    // Trailing zeros are dropped, so "3 2 0 0" leaves {3, 2}. When nothing remains the result is
    // {1} and not an empty list, and a word that is no number counts as 0 but keeps its place.
    const struct {
        const char* text;
        std::vector<int32_t> parsed;
    } texts[] = {{"3 2 0 0", {3, 2}}, {"0 0", {1}}, {"", {1}}, {"x 4", {0, 4}}};
    for (const auto& c : texts)
        EXPECT_EQ(ChallengeMapGenerator::parseDistribution(c.text), c.parsed) << c.text;
    // The pool repeats each index, highest first: five 2s from the given count, then three 1s and
    // one 0, although the counts for those two are 0.
    EXPECT_EQ(ChallengeMapGenerator::spaceshipPool({0, 0, 5}),
              (std::vector<int32_t>{2, 2, 2, 2, 2, 1, 1, 1, 0}));

    // Stars are dealt 1, 2, 3 in turn, so leftovers go to the low ratings: five planets get 1, 2,
    // 3, 1, 2 and seven get one more 3 and one more 1.
    const struct {
        int32_t planets;
        std::vector<int32_t> stars;
    } counts[] = {{5, {1, 1, 2, 2, 3}}, {7, {1, 1, 1, 2, 2, 3, 3}}};
    for (const auto& c : counts) {
        auto inputs = challengeMapFixtureInputs();
        // Equal bounds leave the draw a single possible planet count.
        inputs.minPlanets = inputs.maxPlanets = c.planets;
        const auto result = ChallengeMapGenerator::generate(inputs);
        ASSERT_TRUE(result);
        auto stars =
            challengeMapColumn(*result, [](const ChallengeMapGenerator::Planet& p) { return p.stars; });
        // Only how often each rating occurs matters here, so the shuffled order is sorted away.
        std::sort(stars.begin(), stars.end());
        EXPECT_EQ(stars, c.stars) << c.planets;
    }
}

TEST(ChallengeMapGenerator, FewTagsRepeatByWholeShufflesAndAnEmptyDistributionCapsAtZero) {
    auto inputs = challengeMapFixtureInputs();
    inputs.minPlanets = inputs.maxPlanets = 7;
    inputs.nameTagIds = {1, 2, 3};
    // parseDistribution turns an empty text into {1}, so an empty list can only be tested by
    // clearing it directly.
    inputs.rarityOrderDistribution.clear();
    const auto result = ChallengeMapGenerator::generate(inputs);
    ASSERT_TRUE(result);
    const auto names =
        challengeMapColumn(*result, [](const ChallengeMapGenerator::Planet& p) { return p.nameTagId; });
    // Seven names from three tags are two full passes and one name over. The loop checks the
    // passes at 0 and 3 and stops at 6, where fewer than three names remain.
    for (size_t start = 0; start + 3 <= names.size(); start += 3) {
        std::vector<int32_t> pass(names.begin() + static_cast<long>(start),
                                  names.begin() + static_cast<long>(start) + 3);
        std::sort(pass.begin(), pass.end());
        EXPECT_EQ(pass, (std::vector<int32_t>{1, 2, 3})) << "pass at " << start;
    }
    EXPECT_EQ(challengeMapColumn(*result, [](const ChallengeMapGenerator::Planet& p) { return p.rarityCap; }),
              (std::vector<int32_t>(7, 0)));
}

// A suite of its own, because GoogleTest does not let TEST and TEST_F share a suite name and these
// checks need the fixture's log.
class ChallengeMapGeneratorLog : public vex::test::DataTableTest {};

TEST_F(ChallengeMapGeneratorLog, AnEmptyTagListOrTooFewStatesGiveNoMapAndOneErrorLine) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. Each one alters fresh
        // inputs, so no case sees the change of another.
        void (*change)(ChallengeMapGenerator::Inputs&);
    };
    const Case cases[] = {
        {"no planet tags", [](ChallengeMapGenerator::Inputs& i) { i.nameTagIds.clear(); }},
        {"no unique images", [](ChallengeMapGenerator::Inputs& i) { i.imageTagIds.clear(); }},
        {"three states", [](ChallengeMapGenerator::Inputs& i) { i.stateCount = 3; }},
        // A level's count sizes the upgrade pool: none past the planet count, none below 0.
        {"ships 2147483647",
         [](ChallengeMapGenerator::Inputs& i) {
             // The largest int32_t: the count must be refused, as a pool with one entry per ship
             // would run to over two billion entries.
             i.spaceshipDistribution = ChallengeMapGenerator::parseDistribution("2147483647");
         }},
        {"ships 30000000",
         [](ChallengeMapGenerator::Inputs& i) {
             // The large count stands in the second place, so a check of the first entry alone
             // would not catch it.
             i.spaceshipDistribution = ChallengeMapGenerator::parseDistribution("1 30000000");
         }},
        {"ships -1",
         [](ChallengeMapGenerator::Inputs& i) {
             i.spaceshipDistribution = ChallengeMapGenerator::parseDistribution("-1");
         }},
        {"ships one past the planets",
         [](ChallengeMapGenerator::Inputs& i) {
             // Fixing the map at six planets makes 7 the smallest count that is too large.
             i.minPlanets = i.maxPlanets = 6;
             i.spaceshipDistribution = ChallengeMapGenerator::parseDistribution("0 7");
         }},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the single "no map" line counted below belongs to this case
        // alone.
        logLines.clear();
        auto inputs = challengeMapFixtureInputs();
        c.change(inputs);
        EXPECT_FALSE(ChallengeMapGenerator::generate(inputs)) << c.name;
        EXPECT_EQ(countLog("no map"), 1) << c.name;
    }
    // As many as the planets is still a map.
    auto inputs = challengeMapFixtureInputs();
    // The boundary from the other side: six ships for six planets are accepted.
    inputs.minPlanets = inputs.maxPlanets = 6;
    inputs.spaceshipDistribution = ChallengeMapGenerator::parseDistribution("0 6");
    EXPECT_TRUE(ChallengeMapGenerator::generate(inputs));
}

// ---- the map over the alliance service's definitions --------------------------------------------

class ChallengeMapTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        AllianceManager::reset();
        managers::RegisterClassAliases::registerClassAliases();
        // install hands back the services that were active before, which TearDown needs to put
        // them in place again.
        m_PreviousServices = managers::ChallengeServices::install(m_Services);
    }
    void TearDown() override {
        managers::ChallengeServices::install(m_PreviousServices);
        AllianceManager::reset();
        engine::Defs::current().reset();
        // The server time is shared state that the points test moves, so it goes back to 0 for
        // whichever test runs next.
        managers::TimeManager::setServerTime(0);
        DataTableTest::TearDown();
    }

    // Builds a data table with the planet counts, the five planet tags and the given battle tags,
    // then starts the managers on it. A test has to call this before it uses any definition;
    // without an argument the battle list is present but empty.
    void load(std::vector<std::shared_ptr<managers::ChallengeBattleTag>> battles = {}) {
        auto counts = std::make_shared<game::MacroValVO>();
        counts->id = 1;
        counts->name = std::string(game::Macro::kChallengeMapPlanetCounts);
        auto rows = rt::Array::create();
        rows->push(rt::Value(rt::Vector<double>::create({10, 6, 8})));
        rows->push(rt::Value(rt::Vector<double>::create({20, 10, 14})));
        counts->valArr = rt::Value(rows);
        std::vector<rt::Value> battleValues;
        for (auto& battle : battles)
            battleValues.push_back(rt::Value(battle));
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, challengeMapVector(game::MacroValVO::kAlias, {rt::Value(counts)}));
        table->set(AllianceManager::kDataKeyChallengePlanets,
                   challengeMapVector(managers::ChallengePlanetTag::kAlias,
                                      {rt::Value(challengeMapPlanetTag(201, "a")),
                                       rt::Value(challengeMapPlanetTag(202, "b")),
                                       rt::Value(challengeMapPlanetTag(203, "a")),
                                       rt::Value(challengeMapPlanetTag(204, "c")),
                                       rt::Value(challengeMapPlanetTag(205, nullptr))}));
        table->set(AllianceManager::kDataKeyChallengeBattles,
                   challengeMapVector(managers::ChallengeBattleTag::kAlias, std::move(battleValues)));
        // The table must be in place before the two init calls, which take their definitions from
        // it.
        loadDataTable(table);
        game::Macro::init();
        AllianceManager::init();
    }

    // Builds a challenge with the same tier and distributions as the generator fixture, so both
    // routes can be compared. Planet states get the ids 0 to states - 1, in step with their
    // positions.
    static managers::vo::ChallengeStatePtr state(uint32_t seed, int32_t states) {
        auto challenge = std::make_shared<managers::vo::ChallengeStateVO>();
        challenge->m_ChallengeId = static_cast<int32_t>(seed);
        challenge->m_PlayerCount = 12;
        challenge->m_Tier = 2;
        challenge->m_RarityOrderDistribution = ChallengeMapGenerator::parseDistribution("3 2 0 0");
        challenge->m_SpaceshipDistribution = ChallengeMapGenerator::parseDistribution("0 0 5");
        for (int32_t id = 0; id < states; ++id) {
            auto planet = std::make_shared<managers::vo::ChallengePlanetStateVO>();
            planet->m_Id = id;
            challenge->m_ChallengePlanetStates.push_back(planet);
        }
        return challenge;
    }

    // Makes a planet that nobody holds, using tag 201 for both name and image. The tag is looked
    // up in the alliance service, so load() has to come first.
    static std::shared_ptr<ChallengePlanet> planet(int32_t stars = 1) {
        auto result = std::make_shared<ChallengePlanet>(
            std::make_shared<managers::vo::ChallengePlanetStateVO>(),
            AllianceManager::getChallengePlanetTag(201), AllianceManager::getChallengePlanetTag(201));
        result->setStars(stars);
        return result;
    }

    // Created with the fixture object, so it already exists when SetUp installs it.
    std::shared_ptr<ChallengeMapFakeServices> m_Services = std::make_shared<ChallengeMapFakeServices>();
    std::shared_ptr<managers::ChallengeServices> m_PreviousServices;
};

TEST_F(ChallengeMapTest, TheDefinitionsGiveTheFixturesMapAndItsChecksumLine) {
    load();
    std::vector<int32_t> unique;
    for (const auto& tag : AllianceManager::getChallengePlanetTagsWithUniqueImages())
        unique.push_back(tag->id);
    EXPECT_EQ(unique, (std::vector<int32_t>{201, 202, 204}));
    // Fresh copies: a caller's changes stay its own.
    AllianceManager::getChallengePlanetTags().clear();
    // The list emptied just before was only the caller's copy, so the service still returns all
    // five tags.
    EXPECT_EQ(AllianceManager::getChallengePlanetTags().size(), 5u);

    ChallengeMap map(state(12345, 10));
    engine::Rand rand(12345, ChallengeMapGenerator::kSpin);
    ASSERT_TRUE(map.generateFromRandom(rand));
    EXPECT_EQ(map.getPlanetCount(), 6);
    EXPECT_EQ(map.getChecksum(100), -1270772956);
    // One line in total, counted after both the generating and the explicit getChecksum call.
    EXPECT_EQ(countLog("ChallengeMap checksum: -1270772956"), 1);
    // Name and image are drawn separately: the fourth planet takes its name from tag 205, which
    // has no image, and its picture "b" from tag 202.
    EXPECT_EQ(map.getPlanets()[3]->getName(), "planet_205");
    EXPECT_EQ(map.getPlanets()[3]->getFilename(), "b");
    for (const auto& planet : map.getPlanets())
        EXPECT_EQ(planet->getSpaceshipUpgrade(), -1);
    EXPECT_EQ(map.getPlanet(4), map.getPlanets()[4]);
    // An id that no planet has gives null, so callers must check the result.
    EXPECT_EQ(map.getPlanet(42), nullptr);
    EXPECT_EQ(map.getRandomSeed(), 12345u);
}

TEST_F(ChallengeMapTest, FewerStatesThanPlanetsGiveNoMap) {
    load();
    // This seed draws six planets, so five states are one too few.
    ChallengeMap map(state(12345, 5));
    engine::Rand rand(12345, ChallengeMapGenerator::kSpin);
    EXPECT_FALSE(map.generateFromRandom(rand));
    EXPECT_FALSE(map.isGenerated());
    // A refused map stays empty; no planets are kept from the attempt.
    EXPECT_EQ(map.getPlanetCount(), 0);
    EXPECT_EQ(countLog("5 planet states for 6 planets: no map"), 1);
    EXPECT_EQ(countLog("ChallengeMap checksum"), 0);
}

TEST_F(ChallengeMapTest, BattleTagsMatchEachCriterionOrAWildcard) {
    // The arguments are id, difficulty, rarity order and upgrade.
    load({challengeMapBattleTag(1, -1, -1, -1), challengeMapBattleTag(2, 2, 5, 1),
          challengeMapBattleTag(3, 2, -1, 0), challengeMapBattleTag(4, 3, 5, 1),
          challengeMapBattleTag(5, -1, 5, -1)});
    const auto ids = [](const AllianceManager::BattleTagList& tags) {
        std::vector<int32_t> result;
        for (const auto& tag : tags)
            result.push_back(tag->id);
        return result;
    };
    EXPECT_EQ(ids(AllianceManager::getChallengeBattleTags(-1, -1, -1)),
              (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // Tag 1 is open in everything, 2 fits exactly and 5 asks only for rarity order 5. Tag 3 drops
    // out because its upgrade is 0 and not 1, tag 4 because its difficulty is 3 and not 2.
    EXPECT_EQ(ids(AllianceManager::getChallengeBattleTags(2, 5, 1)), (std::vector<int32_t>{1, 2, 5}));
}

TEST_F(ChallengeMapTest, ConstantsAreFixedAndAnUnknownNameIsReported) {
    load();
    const struct {
        const char* name;
        int32_t value;
    } constants[] = {{"kChallengeMinMembers", 8},
                     {"kChallengeMinSecondsSinceLastAttack", 0},
                     {"kChallengePointsHoldPlanetPeriodMinutes", 60},
                     {"kChallengePointsHoldPlanetMetaPeriodCount", 6},
                     {"kChallengePlayerTeamSize", 0}};
    for (const auto& c : constants)
        EXPECT_EQ(AllianceManager::getChallengeConstant(c.name).toInt32(), c.value) << c.name;
    // Setting an override has no effect: reading it back gives nothing, and the constant keeps its
    // value of 8.
    AllianceManager::setChallengeConstantOverride("kChallengeMinMembers", rt::Value(3));
    EXPECT_TRUE(AllianceManager::getChallengeConstantOverride("kChallengeMinMembers").isNullish());
    EXPECT_EQ(AllianceManager::getChallengeConstant("kChallengeMinMembers").toInt32(), 8);
    // An unknown name gives a null-like value and one log line, so a misspelt constant shows up in
    // the log.
    EXPECT_TRUE(AllianceManager::getChallengeConstant("kNoSuchConstant").isNullish());
    EXPECT_EQ(countLog("getChallengeConstant(kNoSuchConstant) - is not overrideable"), 1);
}

TEST_F(ChallengeMapTest, PointsForCapturingAndHolding) {
    load();
    // The index is the star count. Only 1 to 3 stars score; 0 and 4 lie outside the range and give
    // 0.
    const int32_t capture[] = {0, 3, 5, 10, 0};
    for (int32_t stars = 0; stars <= 4; ++stars)
        EXPECT_EQ(planet(stars)->getPointValue(), capture[stars]) << stars;

    const double now = 1'000'000;
    managers::TimeManager::setServerTime(now);
    const auto held = planet();
    EXPECT_EQ(held->getPointsForOwning(), 1) << "nobody holds it";
    held->m_PlanetState->m_DefendingPlayerId = 7;
    // Six periods of 60 minutes make a step of six hours, and each full step adds a point to the
    // first: 5.9 hours give 1, 6 give 2 and 18 give 4. The points stop at 4, so 40 hours earn no
    // more.
    const struct {
        double hours;
        int32_t points;
    } holding[] = {{0, 1}, {5.9, 1}, {6, 2}, {11.9, 2}, {12, 3}, {17.9, 3}, {18, 4}, {40, 4}};
    for (const auto& c : holding) {
        // Times are in seconds, hence the factor 3600.
        held->m_PlanetState->m_CaptureTime = now - c.hours * 3600;
        EXPECT_EQ(held->getPointsForOwning(), c.points) << c.hours << " h";
    }
    // The minimum time between attacks is the constant 0, so even an attack five seconds ago
    // leaves no cooldown.
    held->m_PlanetState->m_PlayerLastAttackTime = now - 5;
    EXPECT_EQ(held->getCooldownTimeRemaining(), 0);
}

TEST_F(ChallengeMapTest, NeutralDefendersComeBackTheSameAndAHeldPartyNeedsSixEntries) {
    // Tags 1 to 3 accept any planet. Tag 4 wants difficulty 9 and must stay out of the draw for
    // this planet of difficulty 2.
    load({challengeMapBattleTag(1, -1, -1, -1), challengeMapBattleTag(2, -1, -1, -1),
          challengeMapBattleTag(3, -1, -1, -1), challengeMapBattleTag(4, 9, -1, -1)});
    const auto defended = planet();
    defended->setDifficulty(2);
    defended->m_NeutralMonsterRandSeed = 1758495039;
    defended->createNeutralMonsters();
    ASSERT_NE(defended->m_BattleTag, nullptr);
    const int32_t first = defended->m_BattleTag->id;
    // The planet's own generator: the seed, one draw, modulo the three tags that match.
    EXPECT_EQ(first, static_cast<int32_t>(engine::Rand(1758495039).randomUint() % 3) + 1);
    defended->clearNeutralMonsters();
    EXPECT_FALSE(defended->m_NeutralMonsters);
    defended->createNeutralMonsters();
    EXPECT_EQ(defended->m_BattleTag->id, first);

    defended->m_PlanetState->m_DefendingPlayerId = 7;
    // Sizes on both sides of six: with either party the planet answers with its neutral monsters,
    // although a player holds it, and the services are not asked.
    for (size_t size : {5u, 7u}) {
        defended->m_PlanetState->m_DefendingParty = std::vector<int32_t>(size, 1);
        EXPECT_EQ(defended->getBattleMonsters(), *defended->m_NeutralMonsters) << size;
    }
    EXPECT_EQ(m_Services->calls, 0);
    defended->m_PlanetState->m_DefendingParty = std::vector<int32_t>(6, 1);
    EXPECT_EQ(defended->getBattleMonsters().size(), 6u);
    EXPECT_EQ(m_Services->calls, 1);
}

TEST_F(ChallengeMapTest, APlanetNoBattleTagMatchesFallsBackToAllOfThem) {
    // The only tag wants difficulty 9, so the search for difficulty 2 finds nothing and the planet
    // has to draw from the full list.
    load({challengeMapBattleTag(4, 9, -1, -1)});
    const auto defended = planet();
    defended->setDifficulty(2);
    defended->createNeutralMonsters();
    // The fallback is reported, so a gap in the battle definitions can be seen although the planet
    // still gets defenders.
    EXPECT_EQ(countLog("No challenge battleTags found for upgrade -1 and difficulty 2."), 1);
    ASSERT_NE(defended->m_BattleTag, nullptr);
    EXPECT_EQ(defended->m_BattleTag->id, 4);
}
