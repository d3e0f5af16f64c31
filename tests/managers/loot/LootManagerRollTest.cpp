// The loot-table roll with a scripted source: which row a draw picks, the
// rarity and table multipliers, the table's own chance, crystal values.

#include "engine/defs/loot/LootTableRowVO.h"
#include "engine/defs/loot/LootTableVO.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/util/MathUtils.h"
#include "utils/AllocationCount.h"
#include "managers/loot/LootManager.h"
#include "rt/lang/Object.h"
#include "utils/RollTable.h"
#include "utils/vo/RollDataVO.h"
#include "utils/vo/RollElemVO.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

using engine::RewardTag;

// Crystals restore as their class or as dynamic records: read by field name.
int32_t lootRollField(const RewardTag& reward, std::string_view name) {
    // -100 lies outside every value the tests expect, so a reward without a crystal fails the
    // comparison instead of passing as 0.
    return reward.m_CrystalData ? reward.m_CrystalData->get(name).toInt32() : -100;
}
using managers::LootManager;

// Draws the scripted numbers in order; a draw past the script fails the test.
class LootRollScript {
public:
    // Installs itself as the random source and keeps the one before. The source captures this
    // object, so a script has to stay alive and in place for as long as rolls may draw from it.
    explicit LootRollScript(std::deque<double> draws) : m_Draws(std::move(draws)) {
        m_Previous = engine::MathUtils::setRandomSource([this] {
            if (m_Draws.empty()) {
                ADD_FAILURE() << "a draw past the script";
                return 0.0;
            }
            const double draw = m_Draws.front();
            m_Draws.pop_front();
            return draw;
        });
    }
    // Puts the previous source back, which is why tests with several scripts give each its own
    // block.
    ~LootRollScript() { engine::MathUtils::setRandomSource(std::move(m_Previous)); }
    // Lets a test check that the roll used up its script; drawing too much is caught by the source
    // itself.
    size_t left() const { return m_Draws.size(); }

private:
    std::deque<double> m_Draws;
    engine::MathUtils::RandomSource m_Previous;
};

std::shared_ptr<RewardTag> lootRollLoot(int32_t id) {
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeLoot;
    reward->setId(id);
    reward->setCount(1);
    return reward;
}

std::shared_ptr<RewardTag> lootRollCrystal(int32_t attack) {
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeCrystal;
    auto crystal = std::make_shared<game::tracked::CrystalDataVO>();
    crystal->setElementId(1);
    crystal->setAttack(attack);
    // Defense differs from attack on purpose. A crystal with its own values shows two different
    // numbers, one with a rolled value shows the same number twice.
    crystal->setDefense(attack + 1);
    reward->m_CrystalData = crystal;
    return reward;
}

// Chance is in percent. Rows of chance 0 share what is left according to their rarity.
void lootRollAddRow(engine::vo::LootTableVO& table, std::shared_ptr<RewardTag> reward, double chance,
                    double rarity, double min = 0, double max = 0) {
    auto row = std::make_shared<engine::vo::LootTableRowVO>();
    row->m_RewardTag = std::move(reward);
    row->setChance(chance);
    row->setRarity(rarity);
    row->setMin(min);
    row->setMax(max);
    table.m_Rows.push_back(row);
}

// One pick (linear 1..1) over chance-0 rows of rarities 1, 2 and 4.
engine::vo::LootTableVO lootRollRarityTable() {
    engine::vo::LootTableVO table;
    table.id = 9001;
    table.m_LootChance = 100;
    table.rollData = std::make_shared<utils::vo::RollDataVO>();
    table.rollData->rollType = utils::RollTable::ROLL_TYPE_LINEAR;
    // The count is drawn even though both bounds are 1, so a script for this table starts with a
    // number for it.
    table.rollData->min = 1;
    table.rollData->max = 1;
    lootRollAddRow(table, lootRollLoot(7), 0, 1);
    lootRollAddRow(table, lootRollLoot(9), 0, 2);
    lootRollAddRow(table, lootRollLoot(300), 0, 4);
    return table;
}

TEST(LootManagerRoll, ARollAllocatesAFewTimesHoweverManyRowsTheTableHas) {
    // A data patch's table of thousands of rows: the roll's own lists are
    // made once each, never once per row.
    {
        // The count sees allocations at all.
        std::vector<std::shared_ptr<int>> kept;
        // The empty vector allocates its buffer and make_shared the integer, which makes at least
        // two.
        const vex::test::AllocationCount count;
        kept.push_back(std::make_shared<int>(7));
        EXPECT_GE(count.count(), 2u);
        EXPECT_EQ(*kept.front(), 7);
    }
    for (const int32_t rows : {1000, 10000}) {
        engine::vo::LootTableVO table;
        table.m_LootChance = 100;
        table.rollData = std::make_shared<utils::vo::RollDataVO>();
        table.rollData->min = 1;
        table.rollData->max = 1;
        // Mixes both sorts of row: every third one has a small fixed chance, except where the
        // index is a multiple of 7, and the rest go by rarity. For 10,000 rows the fixed chances
        // add up to about 10 percent, so the rarity rows keep a share.
        for (int32_t index = 0; index < rows; ++index)
            lootRollAddRow(table, lootRollLoot(index + 1), index % 3 == 0 ? 0.001 * (index % 7) : 0,
                           1 + index % 5);
        RewardTag reward;
        // A first roll outside the count, so that anything allocated only once does not weigh on
        // the limit.
        ASSERT_TRUE(LootManager::rollRandomRewardFromTable(reward, table));
        size_t allocations = 0;
        {
            const vex::test::AllocationCount count;
            ASSERT_TRUE(LootManager::rollRandomRewardFromTable(reward, table));
            // Read inside the block, before the expectations below can allocate anything of their
            // own.
            allocations = count.count();
        }
        // The same limit holds for 1,000 and 10,000 rows, so one allocation per row would break it
        // at once.
        EXPECT_LE(allocations, 16u) << rows << " rows";
        // No script is set here, so the row is random and only its range can be checked.
        EXPECT_GE(reward.getId(), 1);
        EXPECT_LE(reward.getId(), rows);
    }
}

TEST(LootManagerRoll, RaritiesShareTheChanceInverselyWithTheirThresholds) {
    // The shares go as 1, 1/2 and 1/4, which sum to 7/4: 4/7, 2/7 and 1/7 of the whole. The
    // element chances are percentages, while a threshold is the fraction at which an element's
    // interval begins: 4/7 for the second, 6/7 for the third.
    utils::RollTable table;
    table.addElem(0, 1);
    table.addElem(1, 2);
    table.addElem(2, 4);
    table.buildTable();
    const auto elems = table.getTable();
    ASSERT_EQ(elems.size(), 3u);
    EXPECT_NEAR(elems[0].chance, 400.0 / 7, 1e-9);
    EXPECT_NEAR(elems[1].chance, 200.0 / 7, 1e-9);
    EXPECT_NEAR(elems[2].chance, 100.0 / 7, 1e-9);
    EXPECT_NEAR(table.getIndexChanceThresh(1), 0.5714, 1e-4);
    EXPECT_NEAR(table.getIndexChanceThresh(2), 0.8571, 1e-4);
}

TEST(LootManagerRoll, DrawsPickRowsAndTheRarityMultiplierSkewsThem) {
    const engine::vo::LootTableVO table = lootRollRarityTable();
    struct Case {
        double pick;
        double rarityMultiplier;
        int32_t id;
    };
    // 0.5 with a rarity multiplier of 2 reads as 0.75.
    for (const Case& c : {Case{0.5, 1, 7}, Case{0.6, 1, 9}, Case{0.9, 1, 300}, Case{0.5, 2, 9}}) {
        auto options = rt::Object::create();
        options->set("rarityMultiplier", c.rarityMultiplier);
        // The count, the pick, the choice among the picks.
        LootRollScript script({0.3, c.pick, 0.0});
        RewardTag reward;
        ASSERT_TRUE(LootManager::rollRandomRewardFromTable(reward, table, rt::Value(options)));
        EXPECT_EQ(reward.m_Type, RewardTag::kRewardTypeLoot);
        EXPECT_EQ(reward.getId(), c.id) << c.pick << " x" << c.rarityMultiplier;
        // Nothing is left over, so the roll takes exactly the three draws named above.
        EXPECT_EQ(script.left(), 0u);
    }
}

TEST(LootManagerRoll, TheTableMultiplierScalesACopyOfAnAdditiveTable) {
    engine::vo::LootTableVO table;
    table.m_LootChance = 100;
    table.rollData = std::make_shared<utils::vo::RollDataVO>();
    table.rollData->rollType = utils::RollTable::ROLL_TYPE_ADDITIVE;
    // In an additive table each row is tested against its own draw, so several can pass at once. A
    // script therefore has one number for each of the three rows, then one for the choice among
    // those that passed, then one for the crystal's value.
    lootRollAddRow(table, lootRollCrystal(1), 30, 1, 3, 7);
    lootRollAddRow(table, lootRollCrystal(1), 60, 1, 3, 7);
    lootRollAddRow(table, lootRollCrystal(1), 100, 1, 3, 7);
    auto options = rt::Object::create();
    options->set("tableMultiplier", 1.5);

    // 0.44 and 0.89 pass only the scaled chances 45 and 90; 100 stays 100.
    // The choice takes the first pick; the crystal draws its top, 11 (7 x 1.5 halves up).
    {
        LootRollScript script({0.44, 0.89, 0.99, 0.0, 0.999});
        RewardTag reward;
        ASSERT_TRUE(LootManager::rollRandomRewardFromTable(reward, table, rt::Value(options)));
        EXPECT_EQ(lootRollField(reward, "m_Attack"), 11);
        // The row's own crystal would show 1 and 2. Equal numbers mean both stats were set from
        // the one drawn value.
        EXPECT_EQ(lootRollField(reward, "m_Defense"), 11);
    }
    // The bottom of the scaled range: 5 (3 x 1.5 = 4.5 halves up).
    {
        LootRollScript script({0.0, 0.0, 0.0, 0.0, 0.0});
        RewardTag reward;
        ASSERT_TRUE(LootManager::rollRandomRewardFromTable(reward, table, rt::Value(options)));
        EXPECT_EQ(lootRollField(reward, "m_Attack"), 5);
    }
    // Without the multiplier 0.44 and 0.89 fail 30 and 60: only the third row passes.
    {
        LootRollScript script({0.44, 0.89, 0.99, 0.0, 0.999});
        RewardTag reward;
        ASSERT_TRUE(LootManager::rollRandomRewardFromTable(reward, table));
        // The range is unscaled as well, 3 to 7, and the last draw takes its top.
        EXPECT_EQ(lootRollField(reward, "m_Attack"), 7);
    }
    // The catalogue's rows are not changed.
    EXPECT_EQ(table.m_Rows[0]->getChance(), 30);
    EXPECT_EQ(table.m_Rows[0]->getMin(), 3);
    EXPECT_EQ(table.m_Rows[0]->getMax(), 7);
}

TEST(LootManagerRoll, AnAdditiveTableWithoutAPassingRowLeavesTheReward) {
    engine::vo::LootTableVO table;
    table.m_LootChance = 100;
    table.rollData = std::make_shared<utils::vo::RollDataVO>();
    table.rollData->rollType = utils::RollTable::ROLL_TYPE_ADDITIVE;
    lootRollAddRow(table, lootRollLoot(7), 30, 1);
    lootRollAddRow(table, lootRollLoot(9), 60, 1);
    // 0.5 fails the chance of 30 and 0.7 the chance of 60. No number follows, so the roll may not
    // go on to choose among no picks.
    LootRollScript script({0.5, 0.7});
    RewardTag reward;
    // Filled in beforehand so that the checks below can tell an untouched reward from one that was
    // reset.
    reward.m_Type = RewardTag::kRewardTypeGameVar;
    reward.setValue(12);
    EXPECT_FALSE(LootManager::rollRandomRewardFromTable(reward, table));
    EXPECT_EQ(reward.m_Type, RewardTag::kRewardTypeGameVar);
    EXPECT_EQ(reward.getValue(), 12);
}

TEST(LootManagerRoll, AFailedChanceGivesAFailedRewardOfTheFirstRow) {
    engine::vo::LootTableVO table = lootRollRarityTable();
    // The table's own chance comes before any row, so the script needs just one number.
    table.m_LootChance = 0;
    LootRollScript script({0.5});
    RewardTag reward;
    // A failed chance still returns true, because the reward was written. A caller tells it from a
    // win by the type and the count of -1, while the id names the first row's loot.
    EXPECT_TRUE(LootManager::rollRandomRewardFromTable(reward, table));
    EXPECT_EQ(reward.m_Type, RewardTag::kRewardTypeFailedReward);
    EXPECT_EQ(reward.getId(), 7);
    EXPECT_EQ(reward.getCount(), -1);
}

TEST(LootManagerRoll, ATableWithoutRowsYieldsNothing) {
    engine::vo::LootTableVO table;
    // With rows, this chance of 0 would give a failed reward and return true. Without a first row
    // there is nothing to build it from, so the call returns false and the reward keeps its type.
    table.m_LootChance = 0;
    RewardTag reward;
    reward.m_Type = RewardTag::kRewardTypeLoot;
    EXPECT_FALSE(LootManager::rollRandomRewardFromTable(reward, table));
    EXPECT_EQ(reward.m_Type, RewardTag::kRewardTypeLoot);
}

TEST(LootManagerRoll, CrystalRowsDrawOneValueForAttackAndDefense) {
    engine::vo::LootTableVO table;
    table.m_LootChance = 100;
    table.rollData = std::make_shared<utils::vo::RollDataVO>();
    table.rollData->min = 1;
    table.rollData->max = 1;
    lootRollAddRow(table, lootRollCrystal(1), 100, 1, 3, 7);
    // Indexed by the drawn value. The asserts on 3 and 7 come before the write and keep it inside
    // the eight entries.
    bool seen[8] = {};
    // Uses the ordinary random source. With five equally likely values, the chance that 400 rolls
    // miss one end is about 0.8 to the power of 400, which is practically none.
    for (int i = 0; i < 400; ++i) {
        RewardTag reward;
        ASSERT_TRUE(LootManager::rollRandomRewardFromTable(reward, table));
        const int32_t attack = lootRollField(reward, "m_Attack");
        ASSERT_EQ(attack, lootRollField(reward, "m_Defense"));
        ASSERT_GE(attack, 3);
        ASSERT_LE(attack, 7);
        seen[attack] = true;
    }
    EXPECT_TRUE(seen[3] && seen[7]);

    // Min -1: the row's own values, a copy of them.
    table.m_Rows[0]->setMin(-1);
    RewardTag reward;
    ASSERT_TRUE(LootManager::rollRandomRewardFromTable(reward, table));
    EXPECT_EQ(lootRollField(reward, "m_Attack"), 1);
    EXPECT_EQ(lootRollField(reward, "m_Defense"), 2);
    // Compares the objects, not their values: changing the crystal of a reward must not change the
    // row in the table.
    EXPECT_NE(reward.m_CrystalData, table.m_Rows[0]->m_RewardTag->m_CrystalData);
}

TEST(LootManagerRoll, AScaledCrystalRangeSaturatesAndNeverTurnsNegative) {
    constexpr double kIntMax = 2147483647;
    // The first two cases go past the largest 32-bit integer after scaling, as 1073741824 x 3 is
    // 3221225472, and both ends stop at 2147483647. The range from 0 to that maximum holds
    // 2147483648 values, one more than an int32_t can count. Bounds below 0 are raised to 0, so -9
    // to -3 leaves only 0. A minimum of -1 is kept out of this list because it means no range.
    const struct {
        double min, max, multiplier;
        int32_t low, high;
    } cases[] = {
        {2147483000, 2147483000, 2, 2147483647, 2147483647},
        {1073741824, 2147483647, 3, 2147483647, 2147483647},
        {0, kIntMax, 1, 0, 2147483647},
        {-2147483648.0, kIntMax, 1, 0, 2147483647},
        {-9, -3, 1, 0, 0},
        {-5, -2, 2, 0, 0},
    };
    for (const auto& c : cases) {
        engine::vo::LootTableVO table;
        table.m_LootChance = 100;
        table.rollData = std::make_shared<utils::vo::RollDataVO>();
        table.rollData->min = 1;
        table.rollData->max = 1;
        lootRollAddRow(table, lootRollCrystal(1), 100, 1, c.min, c.max);
        auto options = rt::Object::create();
        options->set("tableMultiplier", c.multiplier);
        // The draws are not scripted, so the checks hold for whatever value comes up within the
        // limits.
        for (int i = 0; i < 50; ++i) {
            RewardTag reward;
            ASSERT_TRUE(LootManager::rollRandomRewardFromTable(reward, table, rt::Value(options)));
            const int32_t attack = lootRollField(reward, "m_Attack");
            EXPECT_GE(attack, c.low) << c.min << " " << c.max << " x" << c.multiplier;
            EXPECT_LE(attack, c.high) << c.min << " " << c.max << " x" << c.multiplier;
            EXPECT_EQ(attack, lootRollField(reward, "m_Defense"));
        }
    }
    // A range of -1 scaled is still no range: the crystal keeps its own values.
    engine::vo::LootTableVO table;
    table.m_LootChance = 100;
    table.rollData = std::make_shared<utils::vo::RollDataVO>();
    table.rollData->min = 1;
    table.rollData->max = 1;
    // The -1 has to be recognised before scaling. Taken as a number it would become -2, be raised
    // to 0 and give a range from 0 to 18 in place of the crystal's own 4 and 5.
    lootRollAddRow(table, lootRollCrystal(4), 100, 1, -1, 9);
    auto options = rt::Object::create();
    options->set("tableMultiplier", 2);
    RewardTag reward;
    ASSERT_TRUE(LootManager::rollRandomRewardFromTable(reward, table, rt::Value(options)));
    EXPECT_EQ(lootRollField(reward, "m_Attack"), 4);
    EXPECT_EQ(lootRollField(reward, "m_Defense"), 5);
}

TEST(LootManagerRoll, MergeAppendsTheOtherTablesRows) {
    engine::vo::LootTableVO table = lootRollRarityTable();
    engine::vo::LootTableVO other;
    lootRollAddRow(other, lootRollLoot(1), 10, 1);
    table.merge(other);
    ASSERT_EQ(table.m_Rows.size(), 4u);
    // The row is shared, not copied, so a change made to it through one table shows in the other.
    EXPECT_EQ(table.m_Rows[3], other.m_Rows[0]);
    // Merging a table into itself reads the same list that it extends. It must add only the rows
    // present at the start, 4 of them, and so end at 8.
    table.merge(table);
    EXPECT_EQ(table.m_Rows.size(), 8u);
}

} // namespace
