// Rolls by rarity and element, spawn entries and enemy line-ups: which
// species, and which draws of the seeded generator shape them, in which order.

#include "managers/CreatureCatalogueFixture.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/SpawnAverageValuesVO.h"
#include "engine/creatures/vo/SpawnInfoDynamicElementVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/util/Rand.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "support/FakeCreaturePlayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using managers::MonsterManager;
using managers::vo::SpawnInfoDynamicElementVO;
using managers::vo::SpawnInfoVO;

// One dynamic rule in short form, so that a test can write its rules as a braced list. lineupSpawn
// copies each into a record.
struct LineupRule {
    uint32_t type;
    uint32_t op;
    uint32_t valueLocation;
    int32_t group;
};

// Ids that a spawn type does not use stay 0. Without rules m_DynamicElements is left as
// constructed instead of being set to an empty list; the dynamic test counts on such an entry
// raising a TypeError.
std::shared_ptr<SpawnInfoVO> lineupSpawn(int32_t type, int32_t minLevel, int32_t maxLevel,
                                         int32_t monsterId = 0, int32_t rarityId = 0, int32_t elementId = 0,
                                         const std::vector<LineupRule>& rules = {}) {
    auto spawn = std::make_shared<SpawnInfoVO>();
    spawn->m_SpawnType = type;
    spawn->m_MonsterId = monsterId;
    spawn->m_RarityId = rarityId;
    spawn->m_ElementId = elementId;
    spawn->m_MinLevel = minLevel;
    spawn->m_MaxLevel = maxLevel;
    if (!rules.empty()) {
        auto list = rt::VectorObject::create(SpawnInfoDynamicElementVO::kAlias);
        for (const LineupRule& rule : rules) {
            auto record = std::make_shared<SpawnInfoDynamicElementVO>();
            record->m_Type = rule.type;
            record->m_Op = rule.op;
            record->m_ValueLocation = rule.valueLocation;
            record->m_GroupIndex = rule.group;
            list->push(rt::Value(record));
        }
        spawn->m_DynamicElements = rt::Value(list);
    }
    return spawn;
}

std::shared_ptr<SpawnInfoVO> lineupSpecific(int32_t monsterId, int32_t minLevel = 1, int32_t maxLevel = 1) {
    return lineupSpawn(SpawnInfoVO::kSpawnTypeSpecific, minLevel, maxLevel, monsterId);
}

std::shared_ptr<SpawnInfoVO> lineupElemental(int32_t rarityId, int32_t elementId) {
    return lineupSpawn(SpawnInfoVO::kSpawnTypeElemental, 1, 1, 0, rarityId, elementId);
}

// The level range is fixed at 1 to 1; a test that needs another one changes the entry afterwards.
std::shared_ptr<SpawnInfoVO> lineupDynamic(const std::vector<LineupRule>& rules) {
    return lineupSpawn(SpawnInfoVO::kSpawnTypeDynamic, 1, 1, 0, 0, 0, rules);
}

// Takes its tag from the catalogue, so the creatures must be loaded before a party is built.
std::shared_ptr<engine::Pet> lineupPet(int32_t monsterId) {
    return std::make_shared<engine::Pet>(MonsterManager::getTagById(monsterId), 1, rt::Value::null());
}

// Stage 0 to 10, stage 1 to 20, then stage 2: where a fresh monster ends after evolving all it can.
int32_t lineupStageAtLevel(int32_t level) {
    // A stage ends on reaching its level, not after it: level 9 is stage 0, 10 is already stage 1,
    // and 20 is stage 2.
    return level >= 20 ? 2 : (level >= 10 ? 1 : 0);
}

// A call that does not throw gives an empty text, which then fails against the expected message.
// Only rt::Error is caught; other exceptions reach the test runner.
std::string lineupErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const rt::Error& error) {
        return error.what();
    }
    return {};
}

} // namespace

// One species for every rarity r and element e, id 10 r + e, each of three
// stages (to levels 10, 20, 100) and of stats 100, 100, 20, 100; plus what a
// test adds.
class MonsterLineupTest : public vex::test::CreatureCatalogueTest {
protected:
    // Rarity and element can be read off the ids: 43 is rarity 4, element 3. Since each pair has
    // exactly one species, a roll for a pair has one possible result unless a test adds to it.
    // Extra creatures come after the 36 of the grid.
    void loadGrid(std::vector<std::shared_ptr<engine::MonsterTag>> extra = {}) {
        std::vector<std::shared_ptr<engine::MonsterTag>> monsters;
        for (int32_t rarity = 1; rarity <= 6; ++rarity) {
            for (int32_t element = 1; element <= 6; ++element)
                monsters.push_back(makeCreature(10 * rarity + element, rarity, element, {10, 20, 100}));
        }
        monsters.insert(monsters.end(), extra.begin(), extra.end());
        loadCreatures(monsters);
    }
};

TEST_F(MonsterLineupTest, QueriesKeepDataOrderAndTellEmptyFromNothing) {
    // Only 9 is not breedable, through its last argument of -1. Creatures 7 and 9 share rarity 1,
    // and 7 and 8 share element 1, so each filter has something to keep and something to drop.
    loadCreatures({makeCreature(7, 1, 1), makeCreature(8, 2, 1), makeCreature(9, 1, 2, {100}, -1)});
    // Turns a missing list into an empty one, which would hide the difference between the two; the
    // calls that should find nothing are therefore checked on the optional itself.
    const auto ids = [](const std::optional<MonsterManager::TagList>& list) {
        std::vector<int32_t> result;
        for (const auto& tag : list.value_or(MonsterManager::TagList{}))
            result.push_back(tag->id);
        return result;
    };
    // Here -1 matches any rarity or element, and a third argument leaves out that species.
    // getMonstersWithRarity below differs twice: it answers with an empty list instead of nothing,
    // and -1 is no wildcard for it.
    EXPECT_EQ(ids(MonsterManager::getMonstersWithRarityAndElement(-1, -1)), (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(ids(MonsterManager::getMonstersWithRarityAndElement(-1, -1, 7)), (std::vector<int32_t>{8, 9}));
    EXPECT_EQ(ids(MonsterManager::getMonstersWithRarityAndElement(1, -1)), (std::vector<int32_t>{7, 9}));
    EXPECT_FALSE(MonsterManager::getMonstersWithRarityAndElement(5, 1));
    EXPECT_EQ(ids(MonsterManager::getMonstersWithElement(1)), (std::vector<int32_t>{7, 8}));
    EXPECT_FALSE(MonsterManager::getMonstersWithElement(6));
    EXPECT_TRUE(MonsterManager::getMonstersWithRarity(5).empty());
    EXPECT_TRUE(MonsterManager::getMonstersWithRarity(-1).empty());
    EXPECT_TRUE(MonsterManager::isBreedable(*MonsterManager::getTagById(7)));
    EXPECT_FALSE(MonsterManager::isBreedable(*MonsterManager::getTagById(9)));

    // Breeding rolls keep the breedable only.
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(MonsterManager::rollBreedingMonsterWithRarityAndElement(1, -1)->id, 7);
    // The message repeats the ids asked for, and only the breeding roll adds that breedable ones
    // were wanted: creature 9 does match rarity 1 and element 2.
    EXPECT_EQ(lineupErrorOf([] { MonsterManager::rollBreedingMonsterWithRarityAndElement(1, 2); }),
              "No monsters with rarityTypeId 1 and elementId 2 which are breedable");
    EXPECT_EQ(lineupErrorOf([] { MonsterManager::rollBattleMonsterWithRarityAndElement(4, 2); }),
              "No monsters with rarityTypeId 4 and elementId 2");
    EXPECT_EQ(lineupErrorOf([] { MonsterManager::rollMonsterWithRarity(3); }),
              "No monsters with rarityTypeId 3");
    // A given source decides the pick.
    EXPECT_EQ(MonsterManager::rollMonsterWithRarity(1, [] { return 0.0; })->id, 7);
    // With 7 and 9 to choose from, a draw of 0.0 gives the first and one of 0.99 the last, so the
    // pick follows the order of the data.
    EXPECT_EQ(MonsterManager::rollMonsterWithRarity(1, [] { return 0.99; })->id, 9);
    // Each call draws from its own generator, so the order in which the two arguments are
    // evaluated does not matter. Equal seeds must keep giving the same tag through all ten draws.
    engine::Rand first(77);
    engine::Rand second(77);
    for (int draw = 0; draw < 10; ++draw)
        EXPECT_EQ(MonsterManager::rollBattleMonsterWithRarityAndElement(-1, -1, -1, &first),
                  MonsterManager::rollBattleMonsterWithRarityAndElement(-1, -1, -1, &second));
}

TEST_F(MonsterLineupTest, APlayerWithOnePetNeverMeetsItsSpecies) {
    loadGrid({makeCreature(71, 1, 1, {10, 20, 100})});
    // Both 11 and 71 are of rarity 1 and element 1. The only pet is an 11, so every one of the
    // thirty draws has to give 71.
    const vex::test::FakeCreaturePlayer single({lineupPet(11)});
    for (int draw = 0; draw < 30; ++draw)
        EXPECT_EQ(MonsterManager::getMonsterTagFromSpawnInfo(*lineupElemental(1, 1), &single, 0)->id, 71);
    // Even when it is the only candidate: the roll then fails.
    const vex::test::FakeCreaturePlayer onlyOne({lineupPet(22)});
    EXPECT_EQ(lineupErrorOf(
                  [&] { MonsterManager::getMonsterTagFromSpawnInfo(*lineupElemental(2, 2), &onlyOne, 0); }),
              "No monsters with rarityTypeId 2 and elementId 2");
    // With a second pet the species may come.
    const vex::test::FakeCreaturePlayer two({lineupPet(22), lineupPet(11)});
    EXPECT_EQ(MonsterManager::getMonsterTagFromSpawnInfo(*lineupElemental(2, 2), &two, 0)->id, 22);
}

TEST_F(MonsterLineupTest, DynamicRulesDeriveFromTheParty) {
    loadGrid();
    using Rule = SpawnInfoDynamicElementVO;
    // Rarities 1, 2, 3, 6 and elements 1, 2, 3, 6, all different from pet to pet, so the species
    // found tells which pet a rule referred to.
    const vex::test::FakeCreaturePlayer party({lineupPet(11), lineupPet(22), lineupPet(33), lineupPet(66)});

    // One rarer than the pet of the same slot, of its own element; legendary stays legendary.
    const auto rarer = lineupDynamic({{Rule::kTypeRarity, Rule::kOpBetter, Rule::kValueSameSlot, 0}});
    // Slot 2 is pet 33: rarity 3 goes up to 4 and element 3 stays, which gives 43. Slot 7 lies
    // beyond the party of four and refers to pet 66, whose rarity 6 cannot rise.
    EXPECT_EQ(MonsterManager::getMonsterTagFromSpawnInfo(*rarer, &party, 2)->id, 43);
    EXPECT_EQ(MonsterManager::getMonsterTagFromSpawnInfo(*rarer, &party, 7)->id, 66);
    // An element the reference attacks at half damage: here 3 attacks 2 so.
    const auto better = lineupDynamic({{Rule::kTypeElement, Rule::kOpBetter, Rule::kValueSameSlot, 0}});
    // No rule touches the rarity, so it stays that of pet 33 and only the element changes from 3
    // to 2.
    EXPECT_EQ(MonsterManager::getMonsterTagFromSpawnInfo(*better, &party, 2)->id, 32);

    // Random rules take the party pets in turn from the counter: 3, 0, 1.
    const auto turns = lineupDynamic({{Rule::kTypeRarity, Rule::kOpSame, Rule::kValueRandom, 0},
                                      {Rule::kTypeElement, Rule::kOpSame, Rule::kValueRandom, 0},
                                      {Rule::kTypeRarity, Rule::kOpSame, Rule::kValueRandom, 0}});
    managers::vo::SpawnAverageValuesVO summary;
    summary.m_InitialRandom = 3;
    // Counter 3 takes rarity 6 from pet 66, 4 wraps to pet 11 for element 1, and 5 takes rarity 2
    // from pet 22. The later rarity rule replaces the earlier one, so the result is 21, and the
    // counter has moved on by one for each rule.
    EXPECT_EQ(MonsterManager::getMonsterTagFromSpawnInfo(*turns, &party, 0, &summary)->id, 21);
    EXPECT_EQ(summary.m_InitialRandom, 6);
    // Without a summary every rule refers to the pet of the slot.
    EXPECT_EQ(MonsterManager::getMonsterTagFromSpawnInfo(*turns, &party, 1)->id, 22);

    // A missing player is logged and answered with null, whereas an entry without rules and a
    // party without pets both throw.
    EXPECT_EQ(MonsterManager::getMonsterTagFromSpawnInfo(*rarer, nullptr, 0), nullptr);
    EXPECT_EQ(countLog("A player is required for kSpawnTypeDynamic"), 1);
    EXPECT_THROW(MonsterManager::getMonsterTagFromSpawnInfo(*lineupDynamic({}), &party, 0), rt::TypeError);
    const vex::test::FakeCreaturePlayer empty({});
    EXPECT_THROW(MonsterManager::getMonsterTagFromSpawnInfo(*rarer, &empty, 0), rt::TypeError);
}

TEST_F(MonsterLineupTest, ASeedRepeatsTheLineupInTheDocumentedDrawOrder) {
    loadGrid();
    using Rule = SpawnInfoDynamicElementVO;
    const vex::test::FakeCreaturePlayer party({lineupPet(11), lineupPet(23), lineupPet(35)});
    // Rules with the same group number work together, and one group is drawn for each entry. Group
    // 0 sets only an element, so its rarity comes from the pet of the slot; group 1 sets both.
    auto dynamic = lineupDynamic({{Rule::kTypeElement, Rule::kOpBetter, Rule::kValueSameSlot, 0},
                                  {Rule::kTypeRarity, Rule::kOpSame, Rule::kValueAverage, 1},
                                  {Rule::kTypeElement, Rule::kOpWorse, Rule::kValueRandom, 1}});
    dynamic->m_MinLevel = 20;
    dynamic->m_MaxLevel = 25;
    const std::vector<std::shared_ptr<SpawnInfoVO>> spawns = {
        lineupSpecific(66, 5, 15), lineupSpawn(SpawnInfoVO::kSpawnTypeElemental, 1, 30, 0, 3, 2), dynamic};

    // For each seed the line-up is made twice from fresh generators, and a third one then replays
    // the draws step by step. A draw added, dropped or moved in the manager shifts every later
    // value and shows up here.
    for (const uint32_t seed : {1u, 4242u, 987654321u}) {
        engine::Rand rand(seed);
        const auto lineup = MonsterManager::createMonstersFromSpawnInfos(spawns, &party, &rand, false);
        engine::Rand again(seed);
        const auto repeat = MonsterManager::createMonstersFromSpawnInfos(spawns, &party, &again, false);
        ASSERT_EQ(lineup.size(), 3u);
        ASSERT_EQ(repeat.size(), 3u);

        // The same draws by hand: summary; per entry its group, its element
        // choice, its species and its level; per monster one option per stage.
        engine::Rand mirror(seed);
        // This value starts the counter for random rules. It can be 3 in a party of three, which
        // wraps to the first pet.
        const int32_t initialRandom = mirror.randInRangeInt(0, 3);
        std::vector<int32_t> levels;
        // An entry for a specific species draws nothing but its level.
        levels.push_back(mirror.randInRangeInt(5, 15));
        // The species pick costs a draw even with a single candidate, and it comes before the
        // level. The result is not needed, but leaving the call out would put the mirror out of
        // step.
        mirror.random();
        levels.push_back(mirror.randInRangeInt(1, 30));
        const int32_t group = mirror.randInRangeInt(0, 1);
        // Each group has exactly one element rule with one fitting element, so the range is 0 to 0
        // whichever group came up. The draw still has to be used up.
        mirror.randInRangeInt(0, 0);
        mirror.random();
        levels.push_back(mirror.randInRangeInt(20, 25));
        // Group 0: slot 2's pet (element 5) and an element 5 attacks at half
        // damage (4). Group 1: the average rarity (uncommon) and an element
        // that the counted pet's element attacks at double damage.
        const int32_t countedElement = std::vector<int32_t>{1, 3, 5}[static_cast<size_t>(initialRandom % 3)];
        // Group 0 gives 34: rarity 3 from pet 35 and element 4. In group 1 the average of rarities
        // 1, 2 and 3 is 2, and elements 1, 3, 5 lead to 2, 4, 6; a counted element 3 therefore
        // gives 24.
        const std::vector<int32_t> species = {66, 32, group == 0 ? 34 : 20 + countedElement % 6 + 1};

        for (size_t position = 0; position < 3; ++position) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " position " + std::to_string(position));
            const auto& monster = lineup[position];
            ASSERT_TRUE(monster);
            EXPECT_EQ(monster->tag()->id, species[position]);
            EXPECT_EQ(monster->level(), levels[position]);
            EXPECT_EQ(monster->getEvolutionStage(), lineupStageAtLevel(levels[position]));
            std::vector<std::string> options;
            // The option draws follow only after all species and levels are settled, which is why
            // they are replayed in this second loop. Stage 0 counts too, so a monster at stage 2
            // uses three draws.
            for (int32_t stage = 0; stage <= monster->getEvolutionStage(); ++stage)
                options.emplace_back(mirror.random() < 0.5 ? "a" : "b");
            EXPECT_EQ(monster->evolutionSkillOptions(), options);
            EXPECT_EQ(repeat[position]->tag(), monster->tag());
            EXPECT_EQ(repeat[position]->level(), monster->level());
            EXPECT_EQ(repeat[position]->evolutionSkillOptions(), monster->evolutionSkillOptions());
            // Made without art and not told to load it.
            EXPECT_FALSE(monster->animsLoaded());
            EXPECT_TRUE(monster->waitingForAnims());
        }
        // Nothing else was drawn.
        EXPECT_EQ(rand.seed(), mirror.seed());
    }
}

TEST_F(MonsterLineupTest, ADesiredPowerClimbsFromLevelOne) {
    auto stuck = makeCreature(90, 1, 1, {10, 20, 100});
    // No speed: no damage, so no power, whatever the level or boosts.
    stuck->statCoeffs = rt::Vector<double>::create({100, 100, 0, 100});
    loadGrid({stuck});
    rt::Log::setLevel(rt::LogLevel::Debug);

    // The level range of 10 to 10 and the stat boost of 40 are set on purpose, so the checks can
    // show that a desired power overrides both.
    auto target = lineupSpecific(11, 10, 10);
    target->m_DesiredPower = 500;
    target->m_StatBoost = 40;
    auto plain = lineupSpecific(11, 10, 10);
    plain->m_StatBoost = 40;
    auto hopeless = lineupSpecific(90, 10, 10);
    hopeless->m_DesiredPower = 500;
    engine::Rand rand(5);
    const auto lineup =
        MonsterManager::createMonstersFromSpawnInfos({target, plain, hopeless}, nullptr, &rand);
    ASSERT_EQ(lineup.size(), 3u);

    // Power at level 25 is 450; six boosts of 2 bring attack and defense to 106: 505.
    EXPECT_EQ(lineup[0]->level(), 25);
    EXPECT_EQ(lineup[0]->getEvolutionStage(), 2);
    // Five boosts give 105 x 105 x 0.045 = 496.1, still below 500, and the sixth gives 106 x 106 x
    // 0.045 = 505.6, cut to 505. The climb stops at the first boost that reaches the target.
    EXPECT_EQ(lineup[0]->crystalStatIncrease()[0], 6);
    EXPECT_EQ(lineup[0]->power(), 505);
    EXPECT_EQ(countLog("desiredPower: 500     actualPower: 505"), 1);
    EXPECT_TRUE(lineup[0]->animsLoaded());
    // Without a target the level range and the stat boost apply.
    EXPECT_EQ(lineup[1]->level(), 10);
    // The boost of 40 is shared evenly between the first two stats, 20 each.
    EXPECT_EQ(lineup[1]->crystalStatIncrease()[0], 20);
    EXPECT_EQ(lineup[1]->crystalStatIncrease()[1], 20);
    // A power that cannot grow stops after the levels and a bounded number of boosts.
    EXPECT_EQ(lineup[2]->level(), 25);
    // The power stays at 0 through every boost, so only the limit ends the loop. The monster is
    // still delivered, with one log line for the shortfall.
    EXPECT_EQ(lineup[2]->crystalStatIncrease()[0], MonsterManager::kDesiredPowerMaxBoosts);
    EXPECT_EQ(countLog("monster 90 stops short of its desired power 500"), 1);
}

TEST_F(MonsterLineupTest, SixPositionsAtMostAndGapsStayEmpty) {
    loadGrid();
    std::vector<std::shared_ptr<SpawnInfoVO>> seven;
    // The ids run from 11 to 17. The grid has no 17, but that entry is past the sixth and is
    // dropped because of its place.
    for (int32_t index = 0; index < 7; ++index)
        seven.push_back(lineupSpecific(11 + index));
    engine::Rand rand(3);
    const auto six = MonsterManager::createMonstersFromSpawnInfos(seven, nullptr, &rand, false);
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(six[5]->tag()->id, 16);
    EXPECT_EQ(countLog("the entries past the sixth are dropped"), 1);

    const auto gapped = MonsterManager::createMonstersFromSpawnInfos(
        {lineupSpecific(11), lineupSpecific(999), lineupSpecific(12), lineupSpecific(998)}, nullptr, &rand,
        false);
    // An unknown species leaves a null at its position, so the monsters after it keep theirs. A
    // gap at the end is not kept: four entries give three positions. Whoever reads a line-up must
    // expect null inside it.
    ASSERT_EQ(gapped.size(), 3u);
    EXPECT_EQ(gapped[0]->tag()->id, 11);
    EXPECT_EQ(gapped[1], nullptr);
    EXPECT_EQ(gapped[2]->tag()->id, 12);

    // No entries make an empty line-up, while a null entry is an error and throws, unlike an entry
    // whose species is unknown.
    EXPECT_TRUE(MonsterManager::createMonstersFromSpawnInfos({}, nullptr, &rand).empty());
    EXPECT_THROW(MonsterManager::createMonstersFromSpawnInfos({nullptr}, nullptr, &rand), rt::TypeError);
}
