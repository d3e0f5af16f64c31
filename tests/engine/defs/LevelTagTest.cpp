/*
 * Runs level tags against a fake neighbour object that owns the progress table and decides which
 * conditions are met, so each test controls both sides of a lookup. Tests build tags in memory,
 * enter them in the shared definitions, then call LevelTag and check the returned value together
 * with the progress record it leaves behind. The fixture installs the neighbour before a test and
 * removes it and the definitions afterwards, since both are global. The usage statistics test
 * works on a local list and needs no neighbour.
 */
#include "engine/defs/LevelTag.h"

#include "engine/defs/Defs.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/GlowbugGateReqVO.h"
#include "engine/defs/vo/LevelSwapVO.h"
#include "engine/defs/vo/RegionTagVO.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using engine::LevelTag;

namespace {

// A main player whose conditions are the ones the test marks complete (a
// condition list is identified by its object).
class LevelTestNeighbours : public engine::WorldDefsNeighbours {
public:
    // The lookup compares addresses, so two condition lists with equal contents still count as
    // different.
    bool checkConditionsComplete(const rt::Value& conditions) override {
        return m_Complete.count(conditions.asObject().get()) != 0;
    }
    LevelTable* levelTable() override { return &m_Levels; }

    // Holds plain pointers without owning them, so the swaps whose conditions are listed must stay
    // alive while a check can run.
    std::set<const rt::Object*> m_Complete;
    LevelTable m_Levels;
};

// The description is derived from the file name, so a swap that copies both fields from another
// level can be recognised by either: "c.xml" comes with "c.xml_desc".
std::shared_ptr<LevelTag> levelTestTag(int32_t id, const std::string& file) {
    auto tag = std::make_shared<LevelTag>();
    tag->id = id;
    tag->name = "level_" + std::to_string(id);
    tag->filename = file;
    tag->descriptionTag = file + "_desc";
    return tag;
}

// The swap's own file name differs from that of the level it points to. A level that ends up with
// "c.xml" therefore took the name from the target tag, not from "swap.xml".
std::shared_ptr<engine::vo::LevelSwapVO> levelTestSwap(int32_t levelID) {
    auto swap = std::make_shared<engine::vo::LevelSwapVO>();
    swap->levelID = levelID;
    swap->filename = "swap.xml";
    return swap;
}

rt::Value levelTestVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

} // namespace

class LevelTagTest : public ::testing::Test {
protected:
    void SetUp() override { engine::WorldDefsNeighbours::install(m_Neighbours); }
    void TearDown() override {
        // Clearing the neighbour and the definitions keeps the tags and records of one test from
        // being found by the next.
        engine::WorldDefsNeighbours::install(nullptr);
        engine::Defs::current().reset();
    }

    // GoogleTest builds a new fixture object per test, so the progress table and the set of
    // complete conditions start empty each time.
    std::shared_ptr<LevelTestNeighbours> m_Neighbours = std::make_shared<LevelTestNeighbours>();
};

TEST_F(LevelTagTest, ANullSwapListReadsAsNone) {
    auto grove = levelTestTag(5, "grove.xml");
    ASSERT_TRUE(grove->levelSwaps.isNull());
    LevelTag::enterTag(grove);
    // The record is added by hand so there is an index to inspect: reading the file name must
    // leave it at -1, meaning no swap was taken.
    m_Neighbours->m_Levels.push_back(std::make_shared<engine::LevelTagProgress>());
    m_Neighbours->m_Levels.back()->id = 5;
    EXPECT_EQ(grove->getFilename(), "assets/xml/levels/grove.xml");
    EXPECT_EQ(m_Neighbours->m_Levels.back()->levelSwapIndex, -1);
}

TEST_F(LevelTagTest, TheLastCompleteSwapWinsAndIsNeverUndone) {
    auto level = levelTestTag(1, "home.xml");
    auto swapA = levelTestSwap(10);
    auto swapB = levelTestSwap(11);
    auto swapC = levelTestSwap(12);
    level->levelSwaps = levelTestVector(engine::vo::LevelSwapVO::kAlias, {swapA, swapB, swapC});
    for (const auto& tag :
         {level, levelTestTag(10, "a.xml"), levelTestTag(11, "b.xml"), levelTestTag(12, "c.xml")})
        LevelTag::enterTag(tag);
    // A and C are complete and B is not, so the complete swaps have indexes 0 and 2. The result
    // must be 2, which shows that the incomplete one between them does not end the search.
    m_Neighbours->m_Complete = {swapA->conditions.asObject().get(), swapC->conditions.asObject().get()};
    auto record = LevelTag::getLevelData(1, true);
    ASSERT_NE(record, nullptr);

    level->applyLevelSwap();
    EXPECT_EQ(record->levelSwapIndex, 2);
    EXPECT_EQ(level->filename, "c.xml");
    EXPECT_EQ(level->descriptionTag, "c.xml_desc");

    // With no condition met any more, the recorded index 2 still decides the file, so progress
    // already made is kept.
    m_Neighbours->m_Complete.clear();
    EXPECT_EQ(level->getFilename(), "assets/xml/levels/c.xml");
    EXPECT_EQ(record->levelSwapIndex, 2);
}

TEST_F(LevelTagTest, ASwapWithoutAFileIsRecordedButChangesNothing) {
    auto level = levelTestTag(1, "home.xml");
    auto swap = levelTestSwap(10);
    swap->filename.clear();
    level->levelSwaps = levelTestVector(engine::vo::LevelSwapVO::kAlias, {swap});
    LevelTag::enterTag(level);
    LevelTag::enterTag(levelTestTag(10, "a.xml"));
    m_Neighbours->m_Complete = {swap->conditions.asObject().get()};
    auto record = LevelTag::getLevelData(1, true);
    // There is no explicit applyLevelSwap call here. The name must stay "home.xml" while the
    // record moves to index 0 once getFilename has returned, so the two reads stay in this order.
    EXPECT_EQ(level->getFilename(), "assets/xml/levels/home.xml");
    EXPECT_EQ(record->levelSwapIndex, 0);
}

TEST_F(LevelTagTest, GlowbugGateCostsOneItemCostPerColour) {
    auto gate = std::make_shared<engine::vo::GlowbugGateReqVO>();
    gate->costsPerColor = rt::Value(rt::Vector<double>::create({3, 0, 5}));
    auto level = levelTestTag(3, "gates.xml");
    level->glowbugGateReqs = levelTestVector(engine::vo::GlowbugGateReqVO::kAlias, {gate});
    LevelTag::enterTag(level);

    const auto costs = LevelTag::getGateCost(3, 0);
    ASSERT_EQ(costs.size(), 3u);
    const double amounts[] = {3, 0, 5};
    // A colour is known by its position, so the zero in the middle must keep its own entry.
    // Dropping it would give colour 2's cost of 5 the index 1.
    for (size_t colour = 0; colour < costs.size(); ++colour) {
        EXPECT_EQ(costs[colour]->m_Type, engine::vo::CostVO::kCostTypeItem);
        EXPECT_EQ(costs[colour]->glowBugIndex, static_cast<int32_t>(colour));
        EXPECT_EQ(costs[colour]->itemID, -1);
        EXPECT_EQ(costs[colour]->value(), amounts[colour]);
    }
    // The level has one gate, so 0 is its sole valid gate number; one below and one above must
    // both give an empty list.
    for (int32_t gateID : {-1, 1})
        EXPECT_TRUE(LevelTag::getGateCost(3, gateID).empty()) << gateID;
    EXPECT_TRUE(LevelTag::getGateCost(99, 0).empty()) << "an unknown level has no gates";

    // Colour indexes outside the list are pulled to the nearest end: 7 reads the last cost, 5, and
    // -2 reads the first, 3. Index 1 is in range and reads its own 0.
    const std::pair<int32_t, int32_t> clamped[] = {{7, 5}, {-2, 3}, {1, 0}};
    for (const auto& [index, amount] : clamped)
        EXPECT_EQ(gate->getCost(index), amount) << index;
    // A gate without a cost list has no end to clamp to and answers 0.
    EXPECT_EQ(engine::vo::GlowbugGateReqVO().getCost(0), 0);
}

TEST_F(LevelTagTest, RegionsVisitsAndUnlocks) {
    auto locked = std::make_shared<engine::vo::RegionTagVO>();
    locked->region = 2;
    locked->locked = true;
    auto open = std::make_shared<engine::vo::RegionTagVO>();
    open->region = 3;
    auto level = levelTestTag(4, "regions.xml");
    level->regionTags = levelTestVector(engine::vo::RegionTagVO::kAlias, {locked, open});
    LevelTag::enterTag(level);

    EXPECT_TRUE(LevelTag::isRegionUnocked(4, 3));
    EXPECT_TRUE(LevelTag::isRegionUnocked(4, 9)) << "a region the level does not list";
    EXPECT_FALSE(LevelTag::isRegionUnocked(4, 2));
    LevelTag::unlockRegion(4, 2);
    // The second unlock of the same region must not add a duplicate; the list checked below holds
    // a single 2.
    LevelTag::unlockRegion(4, 2);
    auto record = LevelTag::getLevelData(4);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->regionUnlocks, std::vector<int32_t>{2});
    EXPECT_TRUE(LevelTag::isRegionUnocked(4, 2));

    // Region -1 asks about the world as a whole. Region 2 stays unvisited, although unlocked,
    // until copyRegionData has run.
    record->hasVisitedWorld = true;
    EXPECT_TRUE(LevelTag::hasVisitedRegion(4, -1));
    EXPECT_FALSE(LevelTag::hasVisitedRegion(4, 2));
    LevelTag::copyRegionData();
    EXPECT_TRUE(LevelTag::hasVisitedRegion(4, 2));
    // Without a main player nothing is recorded.
    engine::WorldDefsNeighbours::install(nullptr);
    // Even when asked to create a record, the lookup gives null because there is no table to put
    // it in. The calls after it must cope with that and fall back to false, 1 and a usable tuning
    // tag.
    EXPECT_EQ(LevelTag::getLevelData(4, true), nullptr);
    EXPECT_FALSE(LevelTag::hasVisitedRegion(4, -1));
    EXPECT_EQ(LevelTag::getAvgMonsterLevel(), 1);
    EXPECT_NE(LevelTag::getCurAutoTuneTag(), nullptr);
}

TEST(LevelUsageStatsTest, RepeatUsesCountAndNoteEachLevelOnce) {
    // These statics must start unset, so a test that fills them has to clear them again.
    EXPECT_EQ(engine::LevelTag::levelUsageStats, nullptr);
    EXPECT_TRUE(engine::LevelTag::levelUsageList.empty());
    EXPECT_FALSE(engine::LevelTag::levelUsageStatsCallback);

    std::vector<engine::LevelUsageStatVO> stats;
    engine::LevelTag::incLevelUsageStat(stats, 7, 244);
    engine::LevelTag::incLevelUsageStat(stats, 9, 244);
    // Item 7 is used in levels 244, 301 and 244 again: its count reaches 3 while its level list
    // stays {244, 301}. Entries keep the order of first use, so 7 stays ahead of 9.
    engine::LevelTag::incLevelUsageStat(stats, 7, 301);
    engine::LevelTag::incLevelUsageStat(stats, 7, 244);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].id, 7);
    EXPECT_EQ(stats[0].count, 3);
    EXPECT_EQ(stats[0].levelIDs, (std::vector<int32_t>{244, 301}));
    EXPECT_EQ(stats[1].id, 9);
    EXPECT_EQ(stats[1].count, 1);
    EXPECT_EQ(stats[1].levelIDs, (std::vector<int32_t>{244}));

    const engine::LevelUsageStatVO fresh;
    EXPECT_EQ(fresh.id, -1);
    EXPECT_EQ(fresh.count, 0);
}
