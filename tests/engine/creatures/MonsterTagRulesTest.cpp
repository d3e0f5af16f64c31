// What a beast's definition derives from its rarity: stats at a level,
// production, slots, levelling and evolution costs, breeding scarcity.

#include "managers/CreatureCatalogueFixture.h"

#include "engine/creatures/MonsterEventLookups.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/LunarPerLevelVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A definition outside the catalogue, so its stage shares stay as given.
std::shared_ptr<engine::MonsterTag> monsterTagWithShares(std::vector<double> shares, int32_t rarityId = 1) {
    auto tag = std::make_shared<engine::MonsterTag>();
    tag->rarityId = rarityId;
    // Each share becomes one stage, in the order given, so the position in the list is the stage
    // index used by monsterEvoCost. A NaN share stands for a stage without a cost of its own.
    for (double share : shares) {
        auto stage = std::make_shared<engine::vo::MonsterEvoVO>();
        stage->m_MaxLevel = 100;
        stage->m_EvolutionCost = share;
        tag->m_Evos->push(rt::Value(stage));
    }
    return tag;
}

// Answers with one fixed number whichever monster is asked about, so a test can set the outcome of
// the event lookup directly.
class MonsterTagFixedEvent : public engine::MonsterEventLookups {
public:
    explicit MonsterTagFixedEvent(double value) : m_Value(value) {}
    double isModifiedBeast(const engine::MonsterTag&) override { return m_Value; }

private:
    double m_Value;
};

} // namespace

class MonsterTagRulesTest : public vex::test::CreatureCatalogueTest {
protected:
    void SetUp() override {
        CreatureCatalogueTest::SetUp();
        loadCreatures({makeCreature(11, 1, 1), makeCreature(12, 6, 2)});
    }
    // The installed lookup is reached statically and would otherwise stay in force for later
    // tests.
    void TearDown() override {
        engine::MonsterEventLookups::install(nullptr);
        CreatureCatalogueTest::TearDown();
    }
    // Returns the catalogue's own record, not a copy, so changing it changes what monsters of that
    // rarity derive from it. Rarity 1 has to be loaded, as the pointer is not checked.
    static managers::vo::MonsterRarityTagVO& common() {
        return *managers::MonsterRarityManager::getRarity(rt::Value(1));
    }
};

TEST_F(MonsterTagRulesTest, StatsAtALevel) {
    struct Case {
        int32_t monster;
        int32_t stat;
        int32_t level;
        double expected;
    };
    // For monster 11, stats 0 and 1 fit 50 + 2 * level: 52 at level 1, 100 at 25, 150 at 50. Stat
    // 3 is 60 at both level 1 and level 50, so it does not grow. Stat 7 gives 0 instead of an
    // error.
    const Case cases[] = {
        {11, 0, 1, 52}, {11, 1, 25, 100}, {11, 0, 50, 150}, {11, 2, 30, 20},
        {11, 3, 1, 60}, {11, 3, 50, 60},  {12, 3, 7, 120},  {11, 7, 1, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(managers::MonsterManager::getTagById(test.monster)->getStatFromLevel(test.stat, test.level),
                  test.expected)
            << test.monster << " " << test.stat << " " << test.level;
    }
    // (100 + 100 + 20 + 100) / 4 = 80.
    EXPECT_EQ(managers::MonsterManager::getTagById(11)->getAvgBaseStat(), 80);
}

TEST_F(MonsterTagRulesTest, OwnValuesWinOverTheRaritysFromZero) {
    const auto tag = managers::MonsterManager::getTagById(11);
    tag->m_LunarProductionPerHour = 0;
    tag->m_SpaceShipSlots = 0;
    EXPECT_EQ(tag->lunarProductionPerHourBase(), 0);
    EXPECT_EQ(tag->spaceShipSlots(), 0);
    // Only a negative value counts as not given and falls back to the rarity. The 0 set above was
    // the monster's own value and was kept.
    tag->m_LunarProductionPerHour = -1;
    tag->m_SpaceShipSlots = -1;
    EXPECT_EQ(tag->lunarProductionPerHourBase(), 100);
    EXPECT_EQ(tag->spaceShipSlots(), 2);
    EXPECT_EQ(tag->calcSellValue(), 50);
    EXPECT_FALSE(tag->canBreed());

    // Increments: below level 5 it is 7, below 10 it is 3, then the flat 10.
    auto table = rt::VectorObject::create(managers::vo::LunarPerLevelVO::kAlias);
    // The rows run upwards by level, and each one's level is the first it no longer covers, so
    // level 5 already takes the row of 10.
    for (const auto& [level, lunar] : {std::pair{5, 7}, std::pair{10, 3}}) {
        auto row = std::make_shared<managers::vo::LunarPerLevelVO>();
        row->m_Level = level;
        row->m_Lunar = lunar;
        table->push(rt::Value(row));
    }
    common().m_LunarProductionPerHourPerLevel = table;
    EXPECT_EQ(tag->getLunarIncAtLevel(4), 7);
    EXPECT_EQ(tag->getLunarIncAtLevel(5), 3);
    EXPECT_EQ(tag->getLunarIncAtLevel(10), 10);
    EXPECT_EQ(tag->calcLunarProductionPerHourForLevel(1), 100);
    // Reaching level 7 takes six increments: levels 1 to 4 add 7 each, levels 5 and 6 add 3 each,
    // which makes 134.
    EXPECT_EQ(tag->calcLunarProductionPerHourForLevel(7), 100 + 4 * 7 + 2 * 3);
}

TEST_F(MonsterTagRulesTest, LevelAndEvolutionCostsShareTheBudget) {
    // A flat cost of 1000 a level: the budget of levels 1 to 24 is 24000.
    common().m_LevelCostLunarBase = 1000;
    common().m_LevelCostLunarExpPerLevel = 1;
    // The third share is NaN. It adds nothing to the total of 0.25, and its stage costs 0.
    const auto tag = monsterTagWithShares({0.1, 0.15, rt::num::kNaN});
    EXPECT_DOUBLE_EQ(tag->monsterTotalEvolutionCostPercent(), 0.25);
    EXPECT_DOUBLE_EQ(tag->monsterTotalLevelCostPercent(), 0.75);
    // 750 / 20 = 37.5 rounds up to 38.
    EXPECT_EQ(tag->monsterLevelCost(3), 760);
    // Each stage takes its share of the 24000: 0.1 gives 2400 and 0.15 gives 3600.
    EXPECT_EQ(tag->monsterEvoCost(0), 2400);
    EXPECT_EQ(tag->monsterEvoCost(1), 3600);
    EXPECT_EQ(tag->monsterEvoCost(2), 0);
    EXPECT_THROW(tag->monsterEvoCost(3), rt::RangeError);
    // The end level is excluded, so 1 to 4 pays for levels 1, 2 and 3, and 5 to 5 costs nothing.
    EXPECT_EQ(tag->monsterTotalLevelCost(1, 4), 3 * 760);
    EXPECT_EQ(tag->monsterTotalLevelCost(5, 5), 0);
    // Here the given stage is included: 2400 + 3600.
    EXPECT_EQ(tag->monsterTotalEvoCost(1), 6000);

    // No shares: the levels take the whole budget. A cost that rounds to 0 is 20.
    EXPECT_EQ(monsterTagWithShares({rt::num::kNaN})->monsterLevelCost(3), 1000);
    EXPECT_EQ(monsterTagWithShares({0.5, 0.5})->monsterLevelCost(3), 20);
    // There is no rarity 42, and the level cost cannot be worked out without one.
    EXPECT_THROW(monsterTagWithShares({0.1}, 42)->monsterLevelCost(3), rt::TypeError);
}

TEST_F(MonsterTagRulesTest, AnEventOverridesBreedingScarcityByItsWholePart) {
    const auto tag = managers::MonsterManager::getTagById(11);
    tag->m_BreedingScarcity = 2.5;
    struct Case {
        double event;
        double expected;
    };
    // 0.7 has the whole part 0, which counts as no event, so the monster's own 2.5 stays. 3.9 is
    // cut to 3, and a negative value overrides too.
    for (const Case& test : {Case{0, 2.5}, Case{0.7, 2.5}, Case{3.9, 3}, Case{-1, -1}}) {
        // Each round replaces the lookup of the round before, and the tag asks it at the time of
        // the call.
        engine::MonsterEventLookups::install(std::make_shared<MonsterTagFixedEvent>(test.event));
        EXPECT_EQ(tag->getBreedingScarcity(), test.expected) << test.event;
    }
}
