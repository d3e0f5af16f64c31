/*
 * Checks path finding over a tile playfield, from its building blocks up: the open list ordered by
 * score, the hash table keyed by cell, and the queued position with its text key. The fixture then
 * lays out tiles in a real playfield and asks for ground heights, walkable lines and paths. Nav
 * keeps static caches and a lookup counter, which the tests clear or reset so that one question
 * cannot answer the next.
 */
#include "engine/PlayfieldFixture.h"
#include "engine/iso/IsoVec.h"
#include "engine/nav/Nav.h"
#include "engine/nav/NavCellTable.h"
#include "engine/nav/NavIsoStrPairVO.h"
#include "engine/nav/NavPriorityQueue.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(NavPriorityQueueTest, PopsTheLowestScoreAndTheNewestAmongEquals) {
    nav::NavPriorityQueue queue;
    // Scores 1 and 3 are each used twice. Of the two with score 1, the later 4,0,0 comes out
    // before 2,0,0, and likewise 3,0,0 before 1,0,0.
    queue.insert(3, IsoVec(1, 0, 0));
    queue.insert(1, IsoVec(2, 0, 0));
    queue.insert(3, IsoVec(3, 0, 0));
    queue.insert(1, IsoVec(4, 0, 0));
    queue.insert(2, IsoVec(5, 0, 0));
    EXPECT_EQ(queue.length(), 5);
    EXPECT_TRUE(queue.contains("3,0,0"));
    std::vector<std::string> popped;
    // An empty queue returns null, which ends the loop.
    while (auto pair = queue.getBestFscore())
        popped.push_back(pair->str());
    EXPECT_EQ(popped, (std::vector<std::string>{"4,0,0", "2,0,0", "5,0,0", "3,0,0", "1,0,0"}));
    EXPECT_EQ(queue.length(), 0);
    EXPECT_FALSE(queue.contains("3,0,0"));
}

TEST(NavCellTableTest, GrowsKeepsEveryCellAndForgetsThemOnClear) {
    nav::NavCellTable<int> table;
    std::vector<nav::NavCell> cells;
    // The 300 cells run through negative and positive coordinates, enough to make the table grow.
    // The two extra cells hold the extreme 64-bit values, which the hashing has to cope with.
    for (int64_t i = -150; i < 150; ++i)
        cells.push_back(nav::NavCell{i, i * 7 - 3, i % 3});
    cells.push_back(nav::NavCell{INT64_MIN, 0, 0});
    cells.push_back(nav::NavCell{INT64_MAX, INT64_MAX, INT64_MAX});
    // Values start at 1, so that a lost entry, which would read as the default 0, cannot pass for
    // a stored one.
    for (size_t i = 0; i < cells.size(); ++i)
        table[cells[i]] = static_cast<int>(i) + 1;
    EXPECT_EQ(table.size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        ASSERT_TRUE(table.find(cells[i]));
        EXPECT_EQ(*table.find(cells[i]), static_cast<int>(i) + 1);
    }
    EXPECT_FALSE(table.contains(nav::NavCell{0, 1, 0}));
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_FALSE(table.contains(cells.front()));
    EXPECT_EQ(table[cells.front()], 0) << "a cleared cell starts again from the default";
}

TEST(NavIsoStrPairVOTest, TheKeyIsThePositionAsItWasQueued) {
    nav::NavIsoStrPairVO pair(nullptr, "");
    const IsoVec pos(3, 4, 0);
    pair = nav::NavIsoStrPairVO(&pos, "");
    // The key is fixed when the pair is made. Changing the position afterwards does not alter it,
    // so the queue can still find the entry under the key it was filed with.
    pair.isoVec().z = 1;
    EXPECT_EQ(pair.str(), "3,4,0");
}

TEST(NavIsoStrPairVOTest, AnEmptyKeyStandsForThePositionsNodeKey) {
    const IsoVec pos(1.5, -1.2, 0.4);
    // The node key rounds each coordinate: 1.5 to 2, -1.2 to -1 and 0.4 to 0. A key that is given
    // wins over it, and without a position the key stays empty.
    EXPECT_EQ(nav::NavIsoStrPairVO(&pos, "").str(), "2,-1,0");
    EXPECT_EQ(nav::NavIsoStrPairVO(&pos, "k").str(), "k");
    EXPECT_EQ(nav::NavIsoStrPairVO(nullptr, "").str(), "");
}

class NavTest : public test::PlayfieldFixture {
protected:
    void SetUp() override {
        // Tag 1 is floor, 2 a solid wall and 3 a left ramp; the tests pass these numbers to put().
        setUpPlayfield({tileTag(1, TileTag::ITEM_TYPE_FLOOR, GameObj::COLL_TYPE_FLOOR),
                        tileTag(2, TileTag::ITEM_TYPE_LWALL, GameObj::COLL_TYPE_SOLID),
                        tileTag(3, TileTag::ITEM_TYPE_LRAMP, GameObj::COLL_TYPE_LEFT_RAMP)});
        Nav::reset();
        Nav::init();
    }
    void TearDown() override {
        // Nav is reset before the base fixture takes the playfield down, the reverse of the order
        // in SetUp.
        Nav::reset();
        PlayfieldFixture::TearDown();
    }
    void put(int32_t x, int32_t y, int32_t z, int32_t tagId) {
        auto tile = std::make_shared<Tile>();
        // The tag and position are set before the tile is added, because the playfield files a
        // tile by its cell.
        tile->setTag(TileTag::getTagByID(tagId));
        tile->pos.setFromScalars(x, y, z);
        m_Playfield->addTile(tile, Playfield::LAYER_FOREGROUND);
    }
    static rt::Value useCache() {
        auto into = rt::Object::create();
        into->set("useCache", true);
        return rt::Value(into);
    }
};

TEST_F(NavTest, CachesKeyByTheRoundedCell) {
    // Neighbouring cells have different heights, and the first question of each pair fills the
    // cache for one of them. A wrong key for the second question would then return the neighbour's
    // height.
    put(2, 0, 0, 1);
    put(3, 0, 2, 1);
    put(0, -1, 1, 1);
    put(0, 0, 0, 1);
    // Truncated keys would answer 2.6 with cell 2 and -0.6 with cell 0.
    EXPECT_EQ(Nav::getGroundZ(IsoVec(2.2, 0, 0), useCache()), 0);
    EXPECT_EQ(Nav::getGroundZ(IsoVec(2.6, 0, 0), useCache()), 2);
    EXPECT_EQ(Nav::getGroundZ(IsoVec(0, 0.2, 0), useCache()), 0);
    EXPECT_EQ(Nav::getGroundZ(IsoVec(0, -0.6, 0), useCache()), 1);
}

TEST_F(NavTest, CountsOnlyWalkabilityMissesUntilCleared) {
    put(0, 0, 0, 1);
    put(1, 0, 0, 1);
    auto path = Nav::makeNavPath(IsoVec(0, 0, 0), IsoVec(0, 0, 0), nullptr, rt::Value());
    ASSERT_TRUE(path);
    // Start and goal share a cell, so its walkability is looked up once and then comes from the
    // cache.
    EXPECT_EQ(Nav::tileLookUpCnt(), 1);
    Nav::clearCache();
    EXPECT_EQ(Nav::tileLookUpCnt(), 0);
    EXPECT_TRUE(Nav::pointsAreWalkable(IsoVec(0, 0, 0), IsoVec(1, 0, 0), nullptr));
    // One sample 0.4 along: only the cell beyond the start is new.
    EXPECT_EQ(Nav::tileLookUpCnt(), 1);
}

TEST_F(NavTest, AnUnwalkableGoalSnapsNearTheStartAndKeepsItsCoordinates) {
    put(0, 0, 0, 1);
    put(1, 0, 0, 1);
    put(2, 0, 0, 2);
    // The goal lies in cell 2,0, which is a wall, so the search ends at the floor cell 1,0 beside
    // it. The path has a single point, which carries the exact coordinates asked for and not those
    // of the cell.
    auto path = Nav::makeNavPath(IsoVec(0, 0, 0), IsoVec(2.2, 0.1, 0), nullptr, rt::Value());
    ASSERT_TRUE(path);
    ASSERT_EQ(path->size(), 1u);
    EXPECT_TRUE(path->back()->equalsScalar(2.2, 0.1, 0));
}

TEST_F(NavTest, GroundOfAnotherItemTypeKeepsTheFallbackAndNamesTheTile) {
    put(0, 0, 0, 2);
    auto options = rt::Object::create();
    options->set("currentGroundZ", 3);
    std::shared_ptr<Tile> tile;
    // A wall is not ground, so the given height of 3 is returned, but the tile that was found is
    // still handed out through the pointer.
    EXPECT_EQ(Nav::getGroundZ(IsoVec(0, 0, 1), rt::Value(options), &tile), 3);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->tag()->itemType, TileTag::ITEM_TYPE_LWALL);
    // With neither a tile nor a fallback, the position's own z comes back.
    EXPECT_EQ(Nav::getGroundZ(IsoVec(5, 5, 1.5), rt::Value()), 1.5);
}

TEST_F(NavTest, AWalkPastTheLevelOrToNoNumberIsRefused) {
    // One row of floor 128 cells wide: columns 0 to 127.
    for (int32_t x = 0; x < 128; ++x)
        put(x, 0, 0, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        IsoVec goal;
        bool isWalkable;
    };
    // The goals past the row would need very many steps or never be reached, and NaN compares
    // false with everything, so the walk has to refuse them instead of looping on them.
    const Case cases[] = {
        {"along the row", IsoVec(100, 0, 0), true},
        {"past its end", IsoVec(1000, 0, 0), false},
        {"one cell past the grid", IsoVec(128, 0, 0), false},
        {"far away", IsoVec(1e200, 0, 0), false},
        {"infinite", IsoVec(inf, 0, 0), false},
        {"not a number", IsoVec(nan, 0, 0), false},
        {"height not a number", IsoVec(5, 0, nan), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Nav::pointsAreWalkable(IsoVec(0, 0, 0), c.goal, nullptr), c.isWalkable) << c.what;
    // The cells themselves: past the grid they are not walkable, not the cell they would wrap onto.
    EXPECT_TRUE(m_Playfield->isTileWalkable(IsoVec(0, 0, 0)));
    EXPECT_FALSE(m_Playfield->isTileWalkable(IsoVec(128, 0, 0)));
    // 261 modulo 256 is 5, a column that does have floor, so a coordinate wrapped to a byte would
    // wrongly be walkable.
    EXPECT_FALSE(m_Playfield->isTileWalkable(IsoVec(256 + 5, 0, 0)));
    EXPECT_FALSE(m_Playfield->isTileWalkable(IsoVec(nan, 0, 0)));
}

TEST_F(NavTest, TheCellIndexFollowsEveryChangeOfTheRegionsTiles) {
    // The first question indexes the region; each change after it is seen.
    put(0, 0, 0, 1);
    put(1, 0, 0, 1);
    const auto tilesAt = [this](double x) {
        // A cell without tiles may give a null list, which counts as 0.
        const auto tiles = m_Playfield->getCellTiles(IsoVec(x, 0, 0), m_Playfield->curRegion);
        return tiles ? tiles->size() : 0u;
    };
    EXPECT_EQ(tilesAt(0), 1u);
    EXPECT_EQ(tilesAt(2), 0u);
    put(2, 0, 0, 1);
    EXPECT_EQ(tilesAt(2), 1u) << "a tile added after the index was made";
    // A cell can hold several tiles. The wall is added last and so stands at the back of the list,
    // which is how it is picked for removal below.
    put(2, 0, 0, 2);
    EXPECT_EQ(tilesAt(2), 2u);
    const auto tiles = m_Playfield->getCellTiles(IsoVec(2, 0, 0), m_Playfield->curRegion);
    const auto wall = tiles->back();
    // Only the wall leaves the cell; the floor tile beneath it is still indexed.
    m_Playfield->removeTile(wall);
    EXPECT_EQ(tilesAt(2), 1u) << "a tile removed";
    EXPECT_EQ(tilesAt(3), 0u);
}

TEST_F(NavTest, ADestroyedPlayfieldReadsAsNone) {
    put(0, 0, 0, 1);
    Nav::setPlayfield(m_Playfield);
    EXPECT_EQ(Nav::playfield(), m_Playfield);
    // Both owners have to let go, the fixture's pointer and the static instance. Nav holds no
    // share of its own, so its playfield then reads as null, a path request gives null and a walk
    // is refused.
    m_Playfield.reset();
    Playfield::reset();
    EXPECT_EQ(Nav::playfield(), nullptr);
    EXPECT_EQ(Nav::makeNavPath(IsoVec(0, 0, 0), IsoVec(0, 0, 0), nullptr, rt::Value()), nullptr);
    EXPECT_FALSE(Nav::pointsAreWalkable(IsoVec(0, 0, 0), IsoVec(2, 0, 0), nullptr));
}

} // namespace
} // namespace engine
