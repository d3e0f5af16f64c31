/*
 * Checks the named number tables behind the game's formulas: loading them, reading cells, scaling
 * them and computing prices, times and sizes from them. A test describes its tables as rows, which
 * are encoded into a data table and picked up by Macro::init, so reads go through the same path as
 * delivered data. Missing cells usually read as 0 with a log line, and many tests therefore check
 * the log as well as the number. Tables, multipliers and the loaded flag live in the shared
 * definitions, which the fixture resets around each test.
 */
#include "engine/defs/Macro.h"

#include "engine/defs/Defs.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/vo/CostVO.h"
#include "managers/DataTableFixture.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

using game::Macro;

namespace {

// Each inner list becomes one row, so the first index of getVal picks the row and the second the
// column. Rows may differ in length.
std::shared_ptr<game::MacroValVO> macroTestVal(int32_t id, std::string name, const Macro::Rows& rows) {
    auto tag = std::make_shared<game::MacroValVO>();
    tag->id = id;
    tag->name = std::move(name);
    auto array = rt::Array::create();
    for (const std::vector<double>& row : rows)
        array->push(rt::Value(rt::Vector<double>::create(row)));
    tag->valArr = rt::Value(array);
    return tag;
}

} // namespace

class MacroTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        // Has to run before load(), since decoding needs the alias to rebuild MacroValVO objects
        // instead of plain ones.
        Macro::registerClassAliases();
    }
    void TearDown() override {
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // Through AMF 3, as the data file delivers them.
    void load(const std::vector<std::shared_ptr<game::MacroValVO>>& tags) {
        auto list = rt::Array::create();
        for (const auto& tag : tags)
            list->push(rt::Value(tag));
        // The list is stored under the key that init looks up, so init must come last.
        auto table = rt::Object::create();
        table->set(Macro::kDataKey, rt::Value(list));
        loadDataTable(table);
        Macro::init();
    }
};

TEST_F(MacroTest, UnknownNamesAndRowsPastTheEndReadZeroWithAReport) {
    load({macroTestVal(7, "three", {{1, 2}, {3, 4}, {5, 6}})});
    ASSERT_TRUE(Macro::inited());
    EXPECT_EQ(Macro::getVal("nope"), 0);
    EXPECT_EQ(countLog("Tried to get macro val for unknown var: nope"), 1);
    // Three rows have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(Macro::getVal("three", 3), 0);
    EXPECT_EQ(countLog("Tried to get out of range index 3 from macro value: three"), 1);
    EXPECT_EQ(Macro::getVal("three", 2, 1), 6);
    // Without indexes the first column of the first row is read, here 1.
    EXPECT_EQ(Macro::getVal("three"), 1);

    // A negative row or a column outside the row is reported the same way, not raised.
    const struct {
        int32_t index;
        int32_t subIndex;
    } outside[] = {{-1, 0}, {0, 2}, {1, -1}};
    for (const auto& c : outside) {
        // The log size is taken anew for each case, which proves that one bad read adds exactly
        // one line.
        const size_t reports = logLines.size();
        EXPECT_EQ(Macro::getVal("three", c.index, c.subIndex), 0) << c.index << "," << c.subIndex;
        EXPECT_EQ(logLines.size(), reports + 1);
        EXPECT_NE(logLines.back().find("from macro value: three"), std::string::npos) << logLines.back();
    }
}

TEST_F(MacroTest, RecordsAnswerByNameAndIdAndTheLaterOneWins) {
    // Ids 8 and 9 share the name "twice". The record loaded last owns the name, so the lookup
    // gives 2.
    load(
        {macroTestVal(7, "seven", {{70}}), macroTestVal(8, "twice", {{1}}), macroTestVal(9, "twice", {{2}})});
    ASSERT_TRUE(Macro::getTag(rt::Value(7)));
    EXPECT_EQ(Macro::getTag(rt::Value(7)), Macro::getTag(rt::Value("seven")));
    EXPECT_EQ(Macro::getTag(rt::Value(7))->classInfo(), &game::MacroValVO::staticClassInfo());
    EXPECT_EQ(Macro::getValByID(7), Macro::getVal("seven"));
    EXPECT_EQ(Macro::getVal("twice"), 2);
    EXPECT_EQ(Macro::getValByID(12345), 0);
    // An unknown id has no record to take a name from, so the report says null.
    EXPECT_EQ(countLog("Tried to get macro val for unknown var: null"), 1);
}

TEST_F(MacroTest, MultipliersComposeAndVanishNearOne) {
    load({macroTestVal(7, "seven", {{10, 20}, {30}})});
    // A multiplier belongs to the whole table: both rows and both columns are doubled, 20 to 40
    // and 30 to 60.
    Macro::adjustMultiplier(7, 2);
    EXPECT_EQ(Macro::getVal("seven", 0, 1), 40);
    EXPECT_EQ(Macro::getVal("seven", 1), 60);
    // Multipliers combine by product, 2 * 0.5 = 1, and a product of 1 is removed instead of
    // stored. The value 1.0005 is close enough to 1 to be dropped as well.
    Macro::adjustMultiplier(7, 0.5);
    EXPECT_TRUE(Macro::state().macroMultiplier.empty());
    EXPECT_EQ(Macro::getVal("seven", 1), 30);
    Macro::adjustMultiplier(7, 1.0005);
    EXPECT_TRUE(Macro::state().macroMultiplier.empty());
    // A product of 0 counts as no multiplier.
    Macro::adjustMultiplier(7, 0);
    EXPECT_EQ(Macro::getVal("seven"), 10);
    // Adjusting an id without a table must leave the other tables unchanged.
    Macro::adjustMultiplier(404, 3);
    EXPECT_EQ(Macro::getVal("seven"), 10);
}

TEST_F(MacroTest, FormulasOverTheirTables) {
    load({
        macroTestVal(1, "playerXpThresh", {{0}, {100}, {10}, {1}}),
        macroTestVal(2, "LunarPayout_Battle_SinglePlayer_Multiplier", {{1}}),
        macroTestVal(3, "oneClickHealCosts", {{1, 5}, {2, 8}, {5, 20}}),
        macroTestVal(4, "breedingTime", {{0, 2}, {1, 4}}),
        macroTestVal(5, "campaignAiDifficulty", {{10, 50}, {20, 100}}),
        macroTestVal(6, "challengeMapPlanetCounts", {{10, 4, 8}, {20, 6, 12}}),
        macroTestVal(7, "challengeTeamSize", {{1, 3, 2}, {4, 6, 3}}),
        macroTestVal(8, "fuelToStargemCost", {{1, 1}}),
        macroTestVal(9, "lunarToStarGems", {{10, 20, 1}}),
        macroTestVal(10, "homeworldExpansionMaterialCosts", {{1, 300, 2}, {2, 301, 4}, {1, 302}}),
        macroTestVal(11, "campaignFuelCostMultiplier", {{1.5}}),
    });
    // A planet's battle fuel cost of 3 scaled by the tuned multiplier, truncated.
    EXPECT_EQ(rt::num::toInt32(3 * Macro::getVal(Macro::kCampaignFuelCostMultiplier)), 4);
    // The four rows act as the coefficients of a cubic in the level: 0 + 100 * 2 + 10 * 4 + 1 * 8
    // = 248.
    EXPECT_EQ(Macro::getPlayerLevelXpThreshold(2), 248);
    const int32_t payouts[][2] = {{12, 10}, {13, 15}, {2, 5}, {0, 5}};
    for (const auto& payout : payouts)
        EXPECT_EQ(Macro::currencyPayoutPerBattle(payout[0]), payout[1]) << payout[0];
    // 61 gets the cost of the last row and 0 that of the first, so values outside the table still
    // have a price.
    EXPECT_EQ(Macro::getOneClickHealCost(61), 20);
    EXPECT_EQ(Macro::getOneClickHealCost(0), 5);
    EXPECT_EQ(Macro::getBreedTime(1), 2);
    EXPECT_EQ(Macro::getBreedTime(2), 4);
    // 24 appears in no row; it is the fallback for an input the table does not cover.
    EXPECT_EQ(Macro::getBreedTime(0), 24);
    // Values between rows are interpolated: 5 is halfway to the first row and gives 25, and 15
    // lies midway between 50 and 100 and gives 75. Past the last row the result stays at 100.
    const int32_t difficulties[][2] = {{5, 25}, {10, 50}, {15, 75}, {25, 100}};
    for (const auto& difficulty : difficulties)
        EXPECT_EQ(Macro::getCampaignDifficulty(difficulty[0]), difficulty[1]) << difficulty[0];
    EXPECT_EQ(Macro::getMaxChallengePlanetsForPlayerCountMetric(5), 6);
    // 15 players lie midway between the rows for 10 and 20, so the maximum is midway between 8 and
    // 12.
    EXPECT_EQ(Macro::getMaxChallengePlanetsForPlayerCountMetric(15), 10);
    EXPECT_EQ(Macro::getMinChallengePlanetsForPlayerCountMetric(5), 3);
    EXPECT_EQ(countLog("No ChallengeMapPlanetCounts"), 0);
    // Past the last row the answer, 30, comes from no row. The call logs its own report plus two
    // for reads of row 99, all of which are counted below.
    EXPECT_EQ(Macro::getMaxChallengePlanetsForPlayerCountMetric(25), 30);
    EXPECT_EQ(countLog("No ChallengeMapPlanetCounts for playerCount 25"), 1);
    EXPECT_EQ(countLog("Tried to get out of range index 99 from macro value: challengeMapPlanetCounts"), 2);
    EXPECT_EQ(Macro::getChallengeTeamSize(4), 3);
    // Even no fuel at all costs one gem.
    EXPECT_EQ(Macro::fuelToStarGems(0), 1);
    // The row supplies the rate at both ends: 100 / 10 = 10 at level 1 and 100 / 20 = 5 at level
    // 100.
    EXPECT_EQ(Macro::lunarToStarGems(100, 1), 10);
    EXPECT_EQ(Macro::lunarToStarGems(100, 100), 5);
    // Step 0 matches rows that start with 1. Of the two, {1, 302} has no amount and is left out,
    // so one cost remains: two of item 300.
    const auto costs = Macro::landExpansionCraftableCosts(0);
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0]->m_Type, engine::vo::CostVO::kCostTypeItem);
    EXPECT_EQ(costs[0]->itemID, 300);
    EXPECT_EQ(costs[0]->value(), 2);
    EXPECT_TRUE(Macro::getStargemGiftValues().empty());

    const Macro::Rows columns = {{1}, {5}, {9}, {3}};
    // Ties go to the earlier row: 7 is 2 away from both 5 and 9, and 4 is 1 away from both 5 and
    // 3; index 1 comes first each time.
    EXPECT_EQ(Macro::getPositionOfClosestValue(7, columns), 1);
    EXPECT_EQ(Macro::getPositionOfClosestValue(4, columns), 1);
    // The answer is index 0, although the 3 at index 3 is nearer to 4, so rows should ascend when
    // the nearest lower value is wanted.
    EXPECT_EQ(Macro::getPositionOfClosestValueWithoutGoingOver(4, columns), 0);
}

TEST_F(MacroTest, RawTablesThatMustExistRaise) {
    load({});
    // Unlike a read through getVal, these formulas do not fall back to 0 when their table is
    // absent.
    EXPECT_THROW(Macro::getCampaignDifficulty(5), rt::Error);
    EXPECT_THROW(Macro::landExpansionCraftableCosts(0), rt::Error);
}

TEST_F(MacroTest, FunctionsByNameAreOnlyTheFixedFormulas) {
    load(
        {macroTestVal(1, "glowBugTreeGlowbugPayout", {{12.7}}), macroTestVal(2, "GlowBug_DropRate", {{25}})});
    // The payout 12.7 is cut to 12, and the drop rate of 25 percent becomes the fraction 0.25.
    EXPECT_EQ(Macro::getFuncVal("glowbugTreeGlowbugPayout").toNumber(), 12);
    EXPECT_EQ(Macro::getFuncVal("getGlowbugDropChance").toNumber(), 0.25);
    // Real Macro methods must not be reachable by name, or data could trigger a reload or change a
    // multiplier. They answer 0 and are logged like any unknown name.
    for (const char* name : {"init", "parseXML", "getVal", "adjustMultiplier", ""}) {
        EXPECT_EQ(Macro::getFuncVal(name).toNumber(), 0) << name;
        EXPECT_EQ(logLines.back(), "Macro: Tried to call unknown macro function: " + std::string(name));
    }
    // Pins the size of the list of callable names, so exposing another formula has to be a
    // deliberate change here too.
    EXPECT_EQ(Macro::funcNames().size(), 7u);
}

TEST_F(MacroTest, ParsesTheXmlForm) {
    loadDataTable(rt::Object::create());
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<vars>
        <var><id>5</id><name>five</name><val><val>1</val><val3>3</val3></val><val><val>2</val><val2>4</val2></val><val/></var>
        <var><id>0</id><name>skipped</name><val><val>1</val></val></var>
        <var><id>6</id><type>other</type><name>dropped</name><val><val>1</val></val></var>
    </vars>)"));
    Macro::parseXML(document);
    ASSERT_TRUE(Macro::inited());
    ASSERT_TRUE(Macro::getTag(rt::Value("five")));
    // The first row has val and val3 but no val2, and reading stops at that gap, giving {1}. The
    // second has no gap and gives {2, 4}; the empty third adds no row.
    EXPECT_EQ(Macro::getTag(rt::Value("five"))->rows(), (Macro::Rows{{1}, {2, 4}}));
    // An entry with id 0 and one with a foreign type are both left out.
    EXPECT_FALSE(Macro::getTag(rt::Value("skipped")));
    EXPECT_FALSE(Macro::getTag(rt::Value(6)));

    // The reset clears the loaded flag, so the check below proves that a missing node still counts
    // as loaded, with one report.
    engine::Defs::current().reset();
    Macro::parseXML(pugi::xml_node());
    EXPECT_TRUE(Macro::inited());
    EXPECT_EQ(countLog("Macro xml is missing."), 1);
}
