/*
 * Checks RollTable's chances, entry order, picks, roll counts and XML parsing. Random draws are
 * scripted: RollTableDraws replaces the shared source in engine::MathUtils for a scope, or a test
 * hands roll() a source of its own. Draws are fractions of 1 while chances are percentages, so a
 * draw of 0.3 stands for 30 on the table's scale. Expected values can therefore be worked out by
 * hand from the numbers in each test.
 */
#include "utils/RollTable.h"

#include "engine/util/MathUtils.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "utils/vo/RollDataVO.h"
#include "utils/vo/RollElemVO.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

using utils::RollTable;
using utils::vo::RollDataVO;

namespace {

// Plays back draws for the unseeded source; after the script, `rest`.
class RollTableDraws {
public:
    explicit RollTableDraws(std::vector<double> draws, double rest = 0)
        : m_Draws(std::move(draws)), m_Rest(rest) {
        // The installed function reads this object's members through `this`, so the object must
        // stay where it is while installed. Keeping the source that was replaced lets fakes nest,
        // as long as they end in reverse order.
        m_Previous = engine::MathUtils::setRandomSource(
            [this] { return m_Next < m_Draws.size() ? m_Draws[m_Next++] : m_Rest; });
    }
    ~RollTableDraws() { engine::MathUtils::setRandomSource(std::move(m_Previous)); }

private:
    std::vector<double> m_Draws;
    double m_Rest;
    size_t m_Next = 0;
    engine::MathUtils::RandomSource m_Previous;
};

// Chances in the table's current order, which is the sorted one once the table is built, not the
// order of the addElem calls.
std::vector<double> rollTableChances(const RollTable& table) {
    std::vector<double> chances;
    for (const auto& elem : table.getTable())
        chances.push_back(elem.chance);
    return chances;
}

// Leaves explicitChances untouched; a test of explicit rolls sets it on the result.
RollDataVO rollTableData(int32_t type, int32_t min, int32_t max, double taper = 0) {
    RollDataVO data;
    data.rollType = type;
    data.min = min;
    data.max = max;
    data.taperFactor = taper;
    return data;
}

} // namespace

// The entry with a fixed chance keeps its 50. The other 50 is shared inversely to rarities 1 and
// 4, so in parts 4 to 1, giving 40 and 10. Sorting puts the largest chance first, whatever the
// order of adding.
TEST(RollTable, DerivesChancesSortsAndDrawsByBand) {
    RollTable table;
    table.addElem(20, 1);
    table.addElem(10, 1, 50);
    table.addElem(30, 4);
    table.buildTable();
    const auto entries = table.getTable();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].index, 10);
    EXPECT_EQ(entries[1].index, 20);
    EXPECT_EQ(entries[2].index, 30);
    EXPECT_DOUBLE_EQ(entries[0].chance, 50);
    EXPECT_DOUBLE_EQ(entries[1].chance, 40);
    EXPECT_DOUBLE_EQ(entries[2].chance, 10);
    // An entry's threshold is the sum of the chances before it, as a fraction: 50 gives 0.5, and
    // 50 + 40 gives 0.9. An index not in the table gives NaN.
    EXPECT_DOUBLE_EQ(table.getIndexChanceThresh(20), 0.5);
    EXPECT_DOUBLE_EQ(table.getIndexChanceThresh(30), 0.9);
    EXPECT_TRUE(std::isnan(table.getIndexChanceThresh(99)));

    // The bands are 0 to 0.5, 0.5 to 0.9 and 0.9 to 1. A draw of exactly 0.9 still belongs to the
    // lower band, so 20 is picked and not 30.
    const struct {
        double draw;
        int32_t index;
    } cases[] = {{0.95, 30}, {0.9, 20}, {0.3, 10}};
    for (const auto& c : cases) {
        RollTableDraws draws({c.draw});
        EXPECT_EQ(table.roll(), c.index) << c.draw;
    }
}

TEST(RollTable, TheOrderIsTheSelectionSortsWithEqualChancesAsItLeavesThem) {
    // The order a plain selection sort leaves (the first largest of the rest
    // swapped to the front): equal chances do not keep their input order.
    const auto selectionOrder = [](const std::vector<double>& chances) {
        std::vector<std::pair<double, int32_t>> entries;
        for (size_t i = 0; i < chances.size(); ++i)
            entries.emplace_back(chances[i], static_cast<int32_t>(i));
        for (size_t j = 0; j < entries.size(); ++j) {
            // The strict comparison picks the first of equal chances; with >= the last would win
            // and the reference order would change.
            size_t best = j;
            for (size_t k = j + 1; k < entries.size(); ++k)
                if (entries[k].first > entries[best].first)
                    best = k;
            std::swap(entries[j], entries[best]);
        }
        std::vector<int32_t> order;
        for (const auto& entry : entries)
            order.push_back(entry.second);
        return order;
    };
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same tables on
    // each run, so a reported round can be repeated.
    uint32_t state = 7;
    const auto next = [&state] { return state = state * 1103515245u + 12345u; };
    for (int round = 0; round < 40; ++round) {
        std::vector<double> chances;
        const size_t rows = 1 + next() % 60;
        // With just four possible chances, a table of five or more rows must contain a tie, which
        // is the case under test.
        for (size_t i = 0; i < rows; ++i)
            chances.push_back(static_cast<double>(1 + next() % 4));
        RollTable table;
        for (size_t i = 0; i < chances.size(); ++i)
            table.addElem(static_cast<int32_t>(i), 1, chances[i]);
        table.buildTable();
        std::vector<int32_t> order;
        for (const auto& elem : table.getTable())
            order.push_back(elem.index);
        ASSERT_EQ(order, selectionOrder(chances)) << "round " << round;
    }
    // The 2 at index 2 swaps places with index 0, leaving 2, 1, 0. A stable sort would give 2, 0,
    // 1.
    EXPECT_EQ(selectionOrder({1, 1, 2}), (std::vector<int32_t>{2, 1, 0})) << "the reference itself";
}

TEST(RollTable, RollTakesTheGivenSourceInsteadOfTheUnseededOne) {
    RollTable table;
    table.addElem(10, 1, 50);
    table.addElem(20, 1, 50);
    // The unseeded source would pick 10 every time; the given one decides.
    RollTableDraws unseeded({}, 0.1);
    // Against two bands of 50, a draw of 0.9 falls in the second and 0.2 in the first. `next`
    // counts the draws, showing that one roll takes exactly one and that the plain roll() leaves
    // this source alone.
    std::vector<double> given = {0.9, 0.2};
    size_t next = 0;
    const RollTable::RandomSource source = [&] { return given[next++]; };
    EXPECT_EQ(table.roll(rt::Value::null(), source), 20);
    EXPECT_EQ(table.roll(rt::Value::null(), source), 10);
    EXPECT_EQ(next, 2u);
    EXPECT_EQ(table.roll(), 10);
    // An empty table answers 0 without drawing.
    RollTable empty;
    EXPECT_EQ(empty.roll(rt::Value::null(), source), 0);
    EXPECT_EQ(next, 2u);
}

// Rarities 2 and 3 weigh 1/2 to 1/3, or 3 to 2, hence 60 and 40. Fractions are dropped but a
// rarity counts as at least 1: 0.5 and 2.9 act as 1 and 2, giving two thirds and one third.
TEST(RollTable, SharesTheRemainderInverselyToTheWholeRarity) {
    const struct {
        std::vector<double> rarities;
        std::vector<double> chances;
    } cases[] = {
        {{2, 3}, {60, 40}},
        {{0.5, 2.9}, {100.0 * 2 / 3, 100.0 / 3}},
        // Their common multiple, kept in 32 bits, wraps to 0.
        {{65536, 131072}, {100.0 * 2 / 3, 100.0 / 3}},
        {{4096, 8192, 16384, 32768}, {800.0 / 15, 400.0 / 15, 200.0 / 15, 100.0 / 15}},
    };
    for (const auto& c : cases) {
        RollTable table;
        for (size_t i = 0; i < c.rarities.size(); ++i)
            table.addElem(static_cast<int32_t>(i), c.rarities[i]);
        table.buildTable();
        const std::vector<double> chances = rollTableChances(table);
        ASSERT_EQ(chances.size(), c.chances.size());
        for (size_t i = 0; i < chances.size(); ++i)
            EXPECT_NEAR(chances[i], c.chances[i], 1e-9) << c.rarities[0] << " entry " << i;
    }
}

TEST(RollTable, RarityMultiplierPushesDrawsToTheRareEnd) {
    // The multiplier is 1 / (1 - threshold), here 1 / 0.25 = 4. A threshold of 1 would divide by
    // zero and yields the largest double instead.
    EXPECT_DOUBLE_EQ(RollTable::minThreshToRarityMultiplier(0.75), 4);
    EXPECT_EQ(RollTable::minThreshToRarityMultiplier(1), std::numeric_limits<double>::max());

    RollTable table;
    table.addElem(1, 1, 75);
    table.addElem(2, 1, 25);
    auto options = rt::Object::create();
    options->set("rarityMultiplier", rt::Value(5));
    RollDataVO additive = rollTableData(RollTable::ROLL_TYPE_ADDITIVE, 0, 0);
    // r = 0 lands at max(1 - 1/5, 5/20) = 0.8: above the rare band's 0.75,
    // and not below 0.25 in an additive trial of the 25 % entry.
    RollTableDraws draws({}, 0);
    EXPECT_EQ(table.multiRoll(additive, rt::Value(options)), (std::vector<int32_t>{}));
    EXPECT_EQ(table.roll(rt::Value(options)), 2);
    // Without the options the same draw of 0 stays at 0, in the common entry's band.
    EXPECT_EQ(table.roll(), 1);
}

// The results match a guaranteed first roll, a second with chance 0.5 and a third, after it, with
// 0.5 * 0.5 = 0.25. That makes one roll 0.5, two 0.5 * 0.75 = 0.375 and three 0.5 * 0.25 = 0.125.
// The single entry keeps the choice of index out of the test.
TEST(RollTable, TaperCountsFallOffByTheFactor) {
    RollTable table;
    table.addElem(7, 1);
    const RollDataVO taper = rollTableData(RollTable::ROLL_TYPE_TAPER, 1, 3, 0.5);
    // Every pair of first and second draws on a grid of midpoints.
    constexpr int kGrid = 40;
    std::vector<int> counts(4, 0);
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            // Midpoints never hit 0.5 or 0.25 exactly, and 40 steps divide evenly at both, so the
            // shares come out exact: 800, 600 and 200 of 1600 pairs.
            RollTableDraws draws({(i + 0.5) / kGrid, (j + 0.5) / kGrid});
            const size_t rolls = table.multiRoll(taper).size();
            ASSERT_GE(rolls, 1u);
            ASSERT_LE(rolls, 3u);
            ++counts[rolls];
        }
    }
    EXPECT_DOUBLE_EQ(counts[1] / double(kGrid * kGrid), 0.5);
    EXPECT_DOUBLE_EQ(counts[2] / double(kGrid * kGrid), 0.375);
    EXPECT_DOUBLE_EQ(counts[3] / double(kGrid * kGrid), 0.125);
}

TEST(RollTable, CountsOfLinearExplicitAndAdditiveRolls) {
    RollTable table;
    table.addElem(4, 1, 30);
    table.addElem(5, 1, 70);
    auto options = rt::Object::create();
    options->set("countMultiplier", rt::Value(2));
    // The multiplier of 2 turns the range of 1 to 2 rolls into 2 at the lowest draw and 4 at a
    // draw just under 1.
    const RollDataVO linear = rollTableData(RollTable::ROLL_TYPE_LINEAR, 1, 2);
    {
        RollTableDraws draws({0});
        EXPECT_EQ(table.multiRoll(linear, rt::Value(options)).size(), 2u);
    }
    {
        RollTableDraws draws({0.999});
        EXPECT_EQ(table.multiRoll(linear, rt::Value(options)).size(), 4u);
    }
    RollDataVO explicitRolls = rollTableData(RollTable::ROLL_TYPE_EXPLICIT, 1, 1);
    explicitRolls.explicitChances = rt::Value(rt::Vector<double>::create({0.5, 0.25}));
    {
        // Two rolls are the minimum of one plus one extra: 0.4 is below 0.5 and adds it, while 0.3
        // is not below 0.25 and adds none.
        RollTableDraws draws({0.4, 0.3});
        EXPECT_EQ(table.multiRoll(explicitRolls).size(), 2u);
    }
    const RollDataVO additive = rollTableData(RollTable::ROLL_TYPE_ADDITIVE, 0, 0);
    {
        // An additive roll tries each entry on its own: 0.99 misses both 30 % and 70 %, whereas 0
        // below hits both.
        RollTableDraws draws({}, 0.99);
        EXPECT_TRUE(table.multiRoll(additive).empty());
    }
    {
        // In the table's order, which the linear rolls above built.
        RollTableDraws draws({}, 0);
        EXPECT_EQ(table.multiRoll(additive), (std::vector<int32_t>{5, 4}));
    }
    RollTable empty;
    EXPECT_EQ(empty.roll(), 0);
    EXPECT_FALSE(empty.hasIndexChance(4));
}

TEST(RollTable, ParsesRollDataFromXml) {
    // A taper value is a percentage, so 25 becomes 0.25, while explicit chances are kept as
    // fractions. NaN marks a row with no taper factor, and an unknown type falls back to linear.
    const struct {
        const char* xml;
        int32_t type;
        double taper;
        std::vector<double> chances;
    } cases[] = {
        {"<r><roll_type>taper</roll_type><roll_values>25</roll_values></r>",
         RollTable::ROLL_TYPE_TAPER,
         0.25,
         {}},
        {"<r><roll_type>explicit</roll_type><roll_values>0.5 0.25</roll_values></r>",
         RollTable::ROLL_TYPE_EXPLICIT,
         std::nan(""),
         {0.5, 0.25}},
        {"<r><roll_type>additive</roll_type></r>", RollTable::ROLL_TYPE_ADDITIVE, std::nan(""), {}},
        {"<r><roll_type>other</roll_type><min_spawn>2</min_spawn></r>",
         RollTable::ROLL_TYPE_LINEAR,
         std::nan(""),
         {}},
    };
    for (const auto& c : cases) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(c.xml));
        const auto data = RollTable::parseRollData(document.first_child());
        EXPECT_EQ(data->rollType, c.type) << c.xml;
        // NaN equals nothing, itself included, so it needs its own check.
        if (std::isnan(c.taper))
            EXPECT_TRUE(std::isnan(data->taperFactor)) << c.xml;
        else
            EXPECT_DOUBLE_EQ(data->taperFactor, c.taper);
        const auto chances = data->explicitChances.as<rt::Vector<double>>();
        // Absent explicit chances give a null pointer here, compared as an empty list.
        EXPECT_EQ(chances ? chances->items() : std::vector<double>{}, c.chances) << c.xml;
    }
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<r><min_spawn>2</min_spawn></r>"));
    const auto data = RollTable::parseRollData(document.first_child());
    EXPECT_EQ(data->min, 2);
    // The default maximum stays 1 even when the given minimum is larger.
    EXPECT_EQ(data->max, 1);
}
