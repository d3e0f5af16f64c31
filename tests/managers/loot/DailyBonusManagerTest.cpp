// The daily bonus: the day from the collected count, the seeded draw in the
// player's level band, the crystals day without a crystallizer, and the
// faults of a data file without a cycle, a day or an item.

#include "managers/loot/DailyBonusManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/DDLRegistry.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Rand.h"
#include "managers/DataTableFixture.h"
#include "managers/loot/vo/DailyBonusVO.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Vector.h"
#include "support/FakeEventPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using managers::DailyBonusManager;

// The manager asks for the tiles of "crystallizer" to learn whether the player owns one. The flag
// decides between a list of one tile and no list at all. That one tile is a null pointer, so a
// manager that looked inside it would crash these tests.
class DailyBonusTestPlayer final : public vex::test::FakeEventPlayer {
public:
    std::optional<std::vector<TilePtr>> getBuildingTiles(std::string_view type) const override {
        if (type == "crystallizer" && m_Crystallizer)
            return std::vector<TilePtr>{nullptr};
        return std::nullopt;
    }
    bool m_Crystallizer = false;
};

// A reward whose value names it: item * 100 + band * 10 + index.
std::shared_ptr<engine::RewardTag> dailyBonusTestReward(int32_t value) {
    // Item 2, band 1, index 0 gives 210, so a test can read from the value alone which item, band
    // and element the manager chose.
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency";
    reward->setValue(value);
    return reward;
}

// Bands 1..5 (three rewards), 6..10 (two), 11..20 (one).
std::shared_ptr<managers::vo::DailyBonusItemVO> dailyBonusTestItem(int32_t id) {
    auto item = std::make_shared<managers::vo::DailyBonusItemVO>();
    item->id = id;
    item->name = "item_" + std::to_string(id);
    // The two level lists and the reward list below run in parallel: entry k of each describes
    // band k, both ends included. Level 6 is at least 6 and at most 10, so it is in band 1.
    item->m_MinLevels = rt::Value(rt::VectorInt::create({1, 6, 11}));
    item->m_MaxLevels = rt::Value(rt::VectorInt::create({5, 10, 20}));
    auto bands = rt::VectorObject::create(managers::vo::DailyBonusItemRewardsVO::kAlias);
    for (int32_t band = 0; band < 3; ++band) {
        auto rewards = std::make_shared<managers::vo::DailyBonusItemRewardsVO>();
        auto list = rt::VectorObject::create(engine::RewardTag::kAlias);
        // Each band has its own length (3, 2, 1), so a draw over another band's size would show up
        // in the expected index.
        for (int32_t k = 0; k < 3 - band; ++k)
            list->items().emplace_back(dailyBonusTestReward(id * 100 + band * 10 + k));
        rewards->m_RewardsPerLevel = rt::Value(list);
        bands->items().emplace_back(rewards);
    }
    item->m_Rewards = rt::Value(bands);
    return item;
}

class DailyBonusManagerTest : public vex::test::DataTableTest {
protected:
    // The manager and the registry keep static state, so both are cleared here and again in
    // TearDown; a table loaded by one test must not reach the next. Level 3 puts the player in
    // band 0, the one with three rewards.
    void SetUp() override {
        DataTableTest::SetUp();
        engine::DDLRegistry::reset();
        managers::RegisterClassAliases::registerClassAliases();
        DailyBonusManager::reset();
        // install hands back the player that was there before, and TearDown puts it back.
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
        m_Player->m_Level = 3;
    }
    void TearDown() override {
        DailyBonusManager::reset();
        managers::EventPlayer::install(m_PreviousPlayer);
        engine::DDLRegistry::reset();
        DataTableTest::TearDown();
    }

    // Days 0..6 name item (day + 1) by the names given; every item has the bands above.
    void load(const std::vector<std::string>& names, bool withItems = true) {
        // Days count from 0 and item ids from 1, so day 3 names item 4. Without items the item
        // list is still stored, but empty: the cycle is then found and only the item lookup fails.
        auto days = rt::VectorObject::create(managers::vo::DailyBonusVO::kAlias);
        auto items = rt::VectorObject::create(managers::vo::DailyBonusItemVO::kAlias);
        for (size_t day = 0; day < names.size(); ++day) {
            auto bonus = std::make_shared<managers::vo::DailyBonusVO>();
            bonus->day = static_cast<int32_t>(day);
            bonus->m_ItemId = static_cast<int32_t>(day) + 1;
            bonus->m_ItemName = names[day];
            days->items().emplace_back(bonus);
            if (withItems)
                items->items().emplace_back(dailyBonusTestItem(static_cast<int32_t>(day) + 1));
        }
        auto table = rt::Object::create();
        table->set(DailyBonusManager::kDataKeyDailyBonuses, rt::Value(days));
        table->set(DailyBonusManager::kDataKeyDailyBonusItems, rt::Value(items));
        loadDataTable(table);
        // The table must be in place before init, which is why every test that needs other data
        // goes through load again.
        DailyBonusManager::init();
    }
    // -1 is no value a test reward can have, so a missing reward fails the comparison instead of
    // crashing it.
    static int32_t value(const DailyBonusManager::RewardPtr& reward) {
        return reward ? reward->getValue() : -1;
    }
    // Works out the expected index apart from the manager, from the collected count as seed. Both
    // bounds are included: with n = 3 a count of 7 gives index 2, and with n = 1 the only result
    // is 0.
    static int32_t draw(int32_t count, int32_t n) {
        return engine::Rand(static_cast<uint32_t>(count), engine::Rand::kRandSeedInitializeSpin)
            .randInRangeInt(0, n - 1);
    }
    // Counts the lines that contain the text, not its occurrences within a line.
    long loggedCount(std::string_view text) const {
        return std::count_if(logLines.begin(), logLines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::shared_ptr<DailyBonusTestPlayer> m_Player = std::make_shared<DailyBonusTestPlayer>();
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
};

// "lunar" stands on days 0 and 4, so the value shows which of them replaced the crystals day: item
// 1 for the first, item 5 for the second.
const std::vector<std::string> kDailyBonusTestWeek = {"lunar", "dust", "gems", "crystals",
                                                      "lunar", "fuel", "eggs"};

TEST_F(DailyBonusManagerTest, TheCountChoosesTheDayAndSeedsTheDrawInTheBand) {
    load(kDailyBonusTestWeek);
    EXPECT_TRUE(DailyBonusManager::inited());
    struct Case {
        int32_t count;
        int32_t index;
    };
    // Three rewards in the band of level 3; 7 collected is day 0 again.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{7, 2}}) {
        SCOPED_TRACE(c.count);
        // The indices are written out as numbers, so a change in the generator or its seed
        // constant fails here instead of moving the helper and the manager together.
        ASSERT_EQ(draw(c.count, 3), c.index);
        // Count 7 gives 7 % 7 + 1 = item 1 and the value 102. Count 3 is left out because that day
        // depends on the crystallizer.
        const int32_t item = c.count % 7 + 1;
        EXPECT_EQ(value(DailyBonusManager::getDailyBonusReward(0, c.count)), item * 100 + c.index);
        // The same count gives the same element again.
        EXPECT_EQ(DailyBonusManager::getDailyBonusReward(12345, c.count),
                  DailyBonusManager::getDailyBonusReward(0, c.count));
    }
    // The day reported counts from 1, unlike the day field of the records: 7 % 7 + 1 = 1 and 13 %
    // 7 + 1 = 7.
    EXPECT_EQ(DailyBonusManager::getDailyBonusDay(7), 1);
    EXPECT_EQ(DailyBonusManager::getDailyBonusDay(13), 7);
}

TEST_F(DailyBonusManagerTest, ABandsMaximumFallsInItAndALevelWithoutABandGetsNothing) {
    load(kDailyBonusTestWeek);
    struct Case {
        int32_t level;
        int32_t band;
        int32_t size;
    };
    // Count 8 is day 1 and so item 2, hence the 200. Level 20 has a single reward in its band and
    // must give exactly 220.
    for (const Case c : {Case{5, 0, 3}, Case{6, 1, 2}, Case{10, 1, 2}, Case{20, 2, 1}}) {
        SCOPED_TRACE(c.level);
        m_Player->m_Level = c.level;
        EXPECT_EQ(value(DailyBonusManager::getDailyBonusReward(0, 8)), 200 + c.band * 10 + draw(8, c.size));
    }
    // 0 lies below the first minimum and 21 above the last maximum; neither is moved to the
    // nearest band.
    for (const int32_t level : {0, 21}) {
        m_Player->m_Level = level;
        EXPECT_EQ(DailyBonusManager::getDailyBonusReward(0, 8), nullptr);
    }
}

TEST_F(DailyBonusManagerTest, ACrystalsDayWithoutACrystallizerGivesTheLunarDayWithTheSameSeed) {
    load(kDailyBonusTestWeek);
    // Day 3 is "crystals"; the first "lunar" day is day 0 (item 1).
    EXPECT_EQ(value(DailyBonusManager::getDailyBonusReward(0, 3)), 100 + draw(3, 3));
    // Nothing is loaded again here, so the building must be looked up on each call and not
    // remembered from init. Only the item changes, from 1 to 4; the seed stays 3.
    m_Player->m_Crystallizer = true;
    EXPECT_EQ(value(DailyBonusManager::getDailyBonusReward(0, 3)), 400 + draw(3, 3));
}

TEST_F(DailyBonusManagerTest, WithoutALunarDayTheCrystalsDayIsKept) {
    load({"dust", "crystals", "gems"});
    EXPECT_EQ(value(DailyBonusManager::getDailyBonusReward(0, 1)), 200 + draw(1, 3));
    // The cycle has three days here, so count 4 is day 4 % 3 = 1 again, drawn with seed 4. Both
    // calls meet the missing lunar day, yet one line is logged.
    EXPECT_EQ(value(DailyBonusManager::getDailyBonusReward(0, 4)), 200 + draw(4, 3));
    EXPECT_EQ(loggedCount("the crystals day is kept"), 1);
}

TEST_F(DailyBonusManagerTest, NoCycleNoDayOrNoItemGivesNoRewardLoggedOnce) {
    DailyBonusManager::init();
    EXPECT_EQ(DailyBonusManager::getDailyBonusReward(0, 0), nullptr);
    EXPECT_EQ(DailyBonusManager::getDailyBonusReward(0, 1), nullptr);
    // Real days start at 1, so 0 can only mean that there is no cycle.
    EXPECT_EQ(DailyBonusManager::getDailyBonusDay(5), 0);
    EXPECT_EQ(loggedCount("no daily bonus cycle"), 1);

    // Days without items: count 1 finds day 1, and the fault comes one step later, at item 2.
    load({"lunar", "dust"}, false);
    EXPECT_EQ(DailyBonusManager::getDailyBonusReward(0, 1), nullptr);
    EXPECT_EQ(loggedCount("daily bonus item 2 not found"), 1);
    EXPECT_EQ(DailyBonusManager::getDailyBonusByName("dust")->day, 1);
    EXPECT_EQ(DailyBonusManager::getDailyBonusByDay(9), nullptr);
    EXPECT_EQ(DailyBonusManager::getDailyBonusItem(1), nullptr);
}

TEST_F(DailyBonusManagerTest, NewRecordsStartWithEmptyLists) {
    const managers::vo::DailyBonusItemVO item;
    // A new record holds typed empty lists, not null values, so code may ask for their length
    // before anything is read into them. The assertion comes first because the next line
    // dereferences the list.
    ASSERT_NE(item.m_MinLevels.as<rt::VectorInt>(), nullptr);
    EXPECT_EQ(item.m_MinLevels.as<rt::VectorInt>()->length(), 0u);
    EXPECT_EQ(item.m_MaxLevels.as<rt::VectorInt>()->length(), 0u);
    EXPECT_EQ(item.m_Rewards.as<rt::VectorObject>()->length(), 0u);
    const managers::vo::DailyBonusItemRewardsVO rewards;
    EXPECT_EQ(rewards.m_RewardsPerLevel.as<rt::VectorObject>()->length(), 0u);
}

} // namespace
