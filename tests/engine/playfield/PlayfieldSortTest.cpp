/*
 * Checks how the playfield brings models into drawing order: by the grid walk of smartSort, by
 * placing a single creature, and by the depth sort of one display clip. Tiles enter bins keyed by
 * cell; a successful walk numbers them through sortIndex and arranges the foreground's children to
 * match. sortObject reads those numbers, which its test writes by hand. The depth tests use a clip
 * of their own, where position flags decide between reinserting a few children and sorting the
 * whole list.
 */
#include "engine/PlayfieldFixture.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Moby.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/display/Sprite.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Decoration 11 (no sort offset, walkable), floor 1, building 300 (3 x 3),
// the placeholder 675.
class PlayfieldSortTest : public test::PlayfieldFixture {
protected:
    void SetUp() override {
        setUpPlayfield({tileTag(11, 11, 0), tileTag(1, 0, 4),
                        tileTag(300, 4, 1, 3), tileTag(675, 7, 0)});
    }

    // Gives the tile a fresh luid but leaves it out of the playfield. The test decides whether it
    // goes in by addTile, straight into a bin, or serves just to be compared or asked about.
    std::shared_ptr<Tile> tile(int32_t id, double x, double y, bool withModel = true) {
        auto t = std::make_shared<Tile>();
        t->setRot(0); // placed as level tiles are (a fresh tile faces 1)
        t->setTag(TileTag::getTagByID(id));
        t->pos.setFromScalars(x, y, 0);
        t->setLuid(++m_Luid);
        if (withModel)
            t->setModel(std::make_shared<gpu2d::display::Sprite>());
        return t;
    }


    int32_t indexIn(const gpu2d::display::Sprite& clip, const GameObj& obj) const {
        return obj.model() ? clip.getChildIndex(obj.model().get()) : -1;
    }

    int32_t m_Luid = 0;
};

TEST_F(PlayfieldSortTest, BinsKeepDepthOrderAndEqualDepthsKeepTheirEntryOrder) {
    vo::SortGridVO grid;
    std::vector<std::shared_ptr<Tile>> entered;
    for (int32_t depth : {10, 20, 20, 30}) {
        auto t = tile(11, 2, 3);
        t->depth = depth;
        m_Playfield->addTileToSortGridPos(t, IsoVec(2, 3, 0), grid);
        entered.push_back(t);
    }
    // A third 20 arrives when the 30 is already in. It has to go behind both equal entries, giving
    // 10, 20, 20, 20, 30 with the late tile at index 3 and the first 20 still at index 1.
    auto late = tile(11, 2, 3);
    late->depth = 20;
    m_Playfield->addTileToSortGridPos(late, IsoVec(2, 3, 0), grid);
    const auto* bin = grid.getTileVector(IsoVec(2, 3, 0).node2dKey());
    ASSERT_NE(bin, nullptr);
    ASSERT_EQ(bin->size(), 5u);
    EXPECT_EQ((*bin)[3], late);
    EXPECT_EQ((*bin)[1], entered[1]);
    EXPECT_EQ(grid.m_MinCol, 2);
    EXPECT_EQ(grid.m_MinRow, 3);
    EXPECT_EQ(grid.m_BottomMostY, 5);
    // A key without a bin answers null, while a bin whose last tile was removed stays as an empty
    // list.
    EXPECT_EQ(grid.getTileVector(60000), nullptr);

    // Floors enter four cells back diagonally; removal leaves the bounds.
    auto floor = tile(1, 10, 10);
    m_Playfield->addTile(floor);
    auto& fg = m_Playfield->sortGrid(Playfield::LAYER_FOREGROUND, 0);
    ASSERT_NE(fg.getTileVector(IsoVec(6, 6, 0).node2dKey()), nullptr);
    EXPECT_EQ(fg.getTileVector(IsoVec(6, 6, 0).node2dKey())->front(), floor);
    m_Playfield->removeTile(floor);
    EXPECT_TRUE(fg.getTileVector(IsoVec(6, 6, 0).node2dKey())->empty());
    EXPECT_EQ(fg.m_MinCol, 6);
}

// With no tile entered, both minima keep their start value of 127 and the walk still counts one
// iteration. The sorted list exists but is empty, which tells this success from a sort that gave
// up, where it stays unset.
TEST_F(PlayfieldSortTest, AnEmptyGridSortsFromItsStartCornerAndSucceeds) {
    EXPECT_EQ(m_Playfield->smartSort(Playfield::LAYER_FOREGROUND), Playfield::SMART_SORT_STATUS_SUCCESS);
    EXPECT_NE(std::find(m_Lines.begin(), m_Lines.end(), "sort iterations: 1"), m_Lines.end());
    const auto& grid = m_Playfield->sortGrid(Playfield::LAYER_FOREGROUND, 0);
    EXPECT_EQ(grid.m_MinCol, 127);
    EXPECT_EQ(grid.m_MinRow, 127);
    ASSERT_TRUE(grid.m_SortedTiles);
    EXPECT_TRUE(grid.m_SortedTiles->empty());
}

// The walk meets (1, 1), (1, 2), the placeholder at (2, 2) and then (3, 3), numbered 0 to 3. The
// placeholder uses up number 2 without adding a child, so the front tile has sortIndex 3 but sits
// in slot 2.
TEST_F(PlayfieldSortTest, OrdersModelsByTheWalkAndGivesPlaceholdersAnIndexButNoSlot) {
    // Added out of order; the walk goes from the top corner down both edges.
    auto front = tile(11, 3, 3);
    auto back = tile(11, 1, 1);
    auto left = tile(11, 1, 2);
    m_Playfield->addTile(front);
    m_Playfield->addTile(back);
    m_Playfield->addTile(left);
    auto placeholder = m_Playfield->addDummySortTile(IsoVec(2, 2, 0), 0);
    EXPECT_EQ(placeholder->id(), Playfield::DUMMY_SORT_TILE_ID);

    ASSERT_EQ(m_Playfield->smartSort(Playfield::LAYER_FOREGROUND), 1);
    const auto& fg = *m_Playfield->foreground;
    EXPECT_EQ(fg.numChildren(), 3);
    EXPECT_EQ(indexIn(fg, *back), 0);
    EXPECT_EQ(indexIn(fg, *left), 1);
    EXPECT_EQ(indexIn(fg, *front), 2);
    EXPECT_EQ(back->sortIndex, 0);
    EXPECT_EQ(left->sortIndex, 1);
    EXPECT_EQ(placeholder->sortIndex, 2);
    EXPECT_EQ(front->sortIndex, 3);
    auto probe = tile(11, 2, 2, false);
    EXPECT_EQ(m_Playfield->getSortIndexFromDummySortTile(*probe), 2);
    EXPECT_EQ(m_Playfield->getSortIndexFromDummySortTile(*tile(11, 9, 9, false)), 0);

    // Two tiles of one cell come out in depth order.
    auto low = tile(11, 1, 1);
    // Set before addTile, since a bin is ordered as tiles enter it. Entry order alone would put
    // this tile after back; the lowered depth puts it first.
    low->depthAdj = -50;
    m_Playfield->addTile(low);
    ASSERT_EQ(m_Playfield->smartSort(Playfield::LAYER_FOREGROUND), 1);
    EXPECT_EQ(indexIn(fg, *low), 0);
    EXPECT_EQ(indexIn(fg, *back), 1);
}

TEST_F(PlayfieldSortTest, ALargeFootprintPushesTheTilesAlongItsFrontEdges) {
    // A 3 x 3 building anchored at (5, 5) covers 3..5; a decoration just in
    // front of its left edge at (3, 6) would otherwise be popped before the
    // building's anchor cell and end up behind it.
    auto building = tile(300, 5, 5);
    // Column plus row is 9 here and 10 for the building's anchor, so the footprint has to hold
    // this tile back in the walk.
    auto side = tile(11, 3, 6);
    m_Playfield->addTile(building);
    m_Playfield->addTile(side);
    ASSERT_EQ(m_Playfield->smartSort(Playfield::LAYER_FOREGROUND), 1);
    EXPECT_GT(side->sortIndex, building->sortIndex);
    EXPECT_GT(indexIn(*m_Playfield->foreground, *side), indexIn(*m_Playfield->foreground, *building));
}

TEST_F(PlayfieldSortTest, GivesUpPastTheIterationCapAndReordersNothing) {
    auto a = tile(11, 0, 0);
    auto b = tile(11, 0, 0);
    // The children start in the reverse of the bin order, b before a. A sort that went through
    // would swap them, so finding b still in slot 0 shows that the failed one left the display
    // list alone.
    m_Playfield->foreground->addChild(b->model());
    m_Playfield->foreground->addChild(a->model());
    auto& grid = m_Playfield->sortGrid(Playfield::LAYER_FOREGROUND, 0);
    // The bin below is filled directly, past addTileToSortGridPos, so the minima that lead the
    // walk to (0, 0) have to be set by hand.
    grid.m_MinCol = 0;
    grid.m_MinRow = 0;
    auto& bin = grid.allocateTileVector(IsoVec(0, 0, 0).node2dKey());
    bin.push_back(a);
    bin.push_back(b);
    for (int32_t i = 0; i < Playfield::SMART_SORT_MAX_ITERATIONS; ++i)
        bin.push_back(std::make_shared<Tile>());
    m_Errors.clear();
    EXPECT_EQ(m_Playfield->smartSort(Playfield::LAYER_FOREGROUND), Playfield::SMART_SORT_STATUS_FAIL);
    ASSERT_FALSE(m_Errors.empty());
    EXPECT_EQ(m_Errors.back(), "level is too big for smart sort.  Timing out after 100000 iterations.");
    EXPECT_EQ(indexIn(*m_Playfield->foreground, *b), 0);
    EXPECT_EQ(indexIn(*m_Playfield->foreground, *a), 1);
    EXPECT_FALSE(grid.m_SortedTiles);
    // The queue is left empty for the next sort.
    bin.resize(2);
    EXPECT_EQ(m_Playfield->smartSort(Playfield::LAYER_FOREGROUND), Playfield::SMART_SORT_STATUS_SUCCESS);
    EXPECT_EQ(indexIn(*m_Playfield->foreground, *a), 0);
}

TEST_F(PlayfieldSortTest, PlacesACreatureAboveTheBestTileBehindItAndPastNearbyCreaturesBehind) {
    auto older = tile(11, 4, 5);
    auto newer = tile(11, 5, 4);
    auto filler = tile(11, 20, 20);
    m_Playfield->addTile(older);
    m_Playfield->addTile(newer);
    m_Playfield->addTile(filler);
    // Written by hand in place of a smart sort. The tile numbered 7 goes to slot 0 below and the
    // one numbered 3 to slot 4, so the result shows that sortIndex decides and not the child
    // order.
    older->sortIndex = 3;
    newer->sortIndex = 7;
    auto neighbour = std::make_shared<Moby>();
    neighbour->pos.setFromScalars(4, 4, 0);
    neighbour->setModel(std::make_shared<gpu2d::display::Sprite>());
    auto walker = std::make_shared<Moby>();
    walker->pos.setFromScalars(5, 5, 0);
    walker->setModel(std::make_shared<gpu2d::display::Sprite>());
    m_Playfield->addGameplayObject(neighbour);
    m_Playfield->addGameplayObject(walker);

    auto& fg = *m_Playfield->foreground;
    // newer, neighbour, filler, walker, older.
    fg.setChildIndex(newer->model().get(), 0);
    fg.setChildIndex(neighbour->model().get(), 1);
    fg.setChildIndex(filler->model().get(), 2);
    fg.setChildIndex(walker->model().get(), 3);
    fg.setChildIndex(older->model().get(), 4);

    // Nothing at (5, 5); ring 0 holds the two tiles, the higher index wins,
    // and the neighbour behind the walker (already above) is passed.
    m_Playfield->sortObject(*walker);
    // The chosen tile is in slot 0, so the walker would go to slot 1. The neighbour at (4, 4)
    // holds that slot and is behind (5, 5), so the walker lands in 2 and the filler moves up to 3.
    EXPECT_EQ(walker->sortIndex, 7);
    EXPECT_EQ(indexIn(fg, *walker), 2);
    EXPECT_EQ(indexIn(fg, *neighbour), 1);

    // Far from the neighbour, the walker goes right above the tile.
    neighbour->pos.setFromScalars(-4, 4, 0);
    fg.setChildIndex(walker->model().get(), 4);
    m_Playfield->sortObject(*walker);
    EXPECT_EQ(indexIn(fg, *walker), 1);

    // Nothing within four rings: nothing changes.
    walker->pos.setFromScalars(60, 60, 0);
    walker->sortIndex = -1;
    const int32_t before = indexIn(fg, *walker);
    m_Playfield->sortObject(*walker);
    EXPECT_EQ(walker->sortIndex, -1);
    EXPECT_EQ(indexIn(fg, *walker), before);
}

// The building has by far the greater depth and would win on that alone. While it is solid, with
// its y of 100 against the object's 0, it is passed over; with the collision type taken off, the
// same tile at the same y is chosen.
TEST_F(PlayfieldSortTest, TheBestTileSkipsSolidTilesWhollyInFront) {
    auto obj = std::make_shared<Moby>();
    obj->pos.setFromScalars(2, 2, 0);
    obj->y = 0;
    auto solid = tile(300, 3, 3);
    solid->collision = GameObj::COLL_TYPE_SOLID;
    solid->y = 100;
    solid->depth = 1000000;
    auto under = tile(11, 2, 2);
    under->depth = -1000000;
    Playfield::TileList list{under, solid};
    EXPECT_EQ(m_Playfield->getBestSortTileFromList(*obj, &list), under);
    solid->collision = GameObj::COLL_TYPE_NONE;
    EXPECT_EQ(m_Playfield->getBestSortTileFromList(*obj, &list), solid);
    EXPECT_EQ(m_Playfield->getBestSortTileFromList(*obj, nullptr), nullptr);
    Playfield::TileList empty;
    EXPECT_EQ(m_Playfield->getBestSortTileFromList(*obj, &empty), nullptr);
}

// 200 objects along a row in depth order, except that 10 and 11 are swapped.
class PlayfieldDepthSortTest : public PlayfieldSortTest {
protected:
    // Builds a clip separate from the playfield. Depth grows with x here, so object i belongs in
    // slot i, and the expected slots below can be read off the object numbers.
    void SetUp() override {
        PlayfieldSortTest::SetUp();
        m_Clip = std::make_shared<gpu2d::display::Sprite>();
        for (int32_t i = 0; i < 200; ++i) {
            auto o = std::make_shared<GameObj>();
            o->pos.setFromScalars(i, 0, 0);
            o->setModel(std::make_shared<gpu2d::display::Sprite>());
            // Already in place: only the moves below count.
            o->clearPosUpdated();
            m_Objects.push_back(o);
        }
        // The swapped pair marks which path a sort took: reinserting the moved children leaves it
        // swapped, a full sort puts it right.
        for (int32_t i = 0; i < 200; ++i)
            m_Clip->addChild(m_Objects[static_cast<size_t>(i == 10 ? 11 : (i == 11 ? 10 : i))]->model());
    }
    int32_t at(int32_t i) const { return m_Clip->getChildIndex(m_Objects[static_cast<size_t>(i)]->model().get()); }

    std::shared_ptr<gpu2d::display::Sprite> m_Clip;
    std::vector<std::shared_ptr<GameObj>> m_Objects;
};

// Two flagged children of 200 are reinserted by depth. Object 50 at x 500 goes to the end, and
// object 60 at x -5 to slot 0, which shifts the swapped pair by one: 11 goes from slot 10 to 11,
// and 10 from slot 11 to 12.
TEST_F(PlayfieldDepthSortTest, TwoMovedOfTwoHundredAreReinsertedThreeSortFully) {
    m_Objects[50]->pos.setFromScalars(500, 0, 0);
    m_Objects[50]->setPosUpdated();
    m_Objects[60]->pos.setFromScalars(-5, 0, 0);
    m_Objects[60]->setPosUpdated();
    Iso::sortChildrenByDepth(m_Clip.get());
    EXPECT_EQ(at(50), 199);
    EXPECT_EQ(at(60), 0);
    EXPECT_EQ(at(10), 12); // unmoved: left swapped
    EXPECT_EQ(at(11), 11);
    EXPECT_FALSE(m_Objects[50]->wasPosUpdated());

    // The positions stay as they are; the flags alone are enough to bring on the full sort. Object
    // 60 keeps slot 0, so 10 and 11 end one slot above their numbers.
    for (int32_t i : {70, 80, 90})
        m_Objects[static_cast<size_t>(i)]->setPosUpdated();
    Iso::sortChildrenByDepth(m_Clip.get());
    EXPECT_EQ(at(10), 11);
    EXPECT_EQ(at(11), 12);
    EXPECT_FALSE(m_Objects[80]->wasPosUpdated());
}

TEST_F(PlayfieldDepthSortTest, ForceSortAlwaysSortsFully) {
    Iso::sortChildrenByDepth(m_Clip.get());
    EXPECT_EQ(at(10), 11);
    Iso::sortChildrenByDepth(m_Clip.get(), options({{"forceSort", true}}));
    EXPECT_EQ(at(10), 10);
    EXPECT_EQ(at(11), 11);
    EXPECT_EQ(at(199), 199);
}

TEST_F(PlayfieldDepthSortTest, TheFullSortKeepsEqualDepthsInChildOrder) {
    // 0 and 1 share the depth of 5: a selection sort's swaps put 1 before 0.
    m_Objects[0]->pos.setFromScalars(5, 0, 0);
    // Object 5 already has x 5, so three objects tie, in the child order 0, 1, 5. The lower ones,
    // 2, 3 and 4, move ahead into slots 0 to 2, and the tie fills 3 to 5.
    m_Objects[1]->pos.setFromScalars(5, 0, 0);
    Iso::sortChildrenByDepth(m_Clip.get(), options({{"forceSort", true}}));
    for (const auto& [object, index] :
         {std::pair{2, 0}, {3, 1}, {4, 2}, {0, 3}, {1, 4}, {5, 5}, {10, 10}, {199, 199}})
        EXPECT_EQ(at(object), index) << object;
}

TEST_F(PlayfieldDepthSortTest, TheFullSortOrdersTheWholeDepthRange) {
    // Depths near the lowest 32-bit value and below zero first, depths never
    // chosen last in child order, children without an object behind them all.
    auto plain = std::make_shared<gpu2d::display::Sprite>();
    m_Clip->addChildAt(plain, 0);
    m_Objects[5]->depthAdj = -2000000000;
    m_Objects[150]->pos.setFromScalars(-3000, 0, 0);
    m_Objects[101]->depthAdj = 20000000;
    m_Objects[100]->depthAdj = 20000000;
    // Objects 5 and 150 lead, so 0 to 4 move up by two and 6 to 99 by one. With 100 and 101 sent
    // to the end, 102 lands in 101, and past 150 the shift is minus two, giving 197 for object
    // 199.
    Iso::sortChildrenByDepth(m_Clip.get(), options({{"forceSort", true}}));
    for (const auto& [object, index] : {std::pair{5, 0},
                                        {150, 1},
                                        {0, 2},
                                        {4, 6},
                                        {6, 7},
                                        {99, 100},
                                        {102, 101},
                                        {199, 197},
                                        {100, 198},
                                        {101, 199}})
        EXPECT_EQ(at(object), index) << object;
    EXPECT_EQ(m_Clip->getChildIndex(plain.get()), 200);
}

TEST_F(PlayfieldDepthSortTest, TheFullSortMatchesAStableSortOfShuffledChildren) {
    // Shuffled children, depths over several key bytes with many ties, plain
    // children among them: the models in the order of a stable sort by depth
    // (never chosen as one depth), the plain ones behind them in their order.
    m_Clip->removeChildren(0, -1, false);
    uint32_t seed = 7;
    // The fixed seed gives the same sequence in each run. The unsigned product wraps by
    // definition, and the shift drops the low bits, which repeat soonest in such a generator. The
    // bound is a divisor and must not be 0.
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    std::vector<std::shared_ptr<GameObj>> shuffled = m_Objects;
    for (size_t i = shuffled.size(); i > 1; --i)
        std::swap(shuffled[i - 1], shuffled[next(static_cast<uint32_t>(i))]);
    // With 5 x 3 positions and five different adjustments there are at most 75 combinations for
    // 200 objects, so ties must occur, while the large values spread the depths widely.
    const int32_t adjusts[] = {0, 0, 0, -70000, 300000, -2000000000, 20000000};
    std::vector<std::shared_ptr<gpu2d::display::DisplayObject>> expected;
    std::vector<std::shared_ptr<gpu2d::display::DisplayObject>> plains;
    std::vector<std::pair<int32_t, std::shared_ptr<gpu2d::display::DisplayObject>>> models;
    for (const auto& o : shuffled) {
        if (next(9) == 0) {
            plains.push_back(std::make_shared<gpu2d::display::Sprite>());
            m_Clip->addChild(plains.back());
        }
        o->pos.setFromScalars(next(5), next(3), 0);
        o->depthAdj = adjusts[next(7)];
        // The expected list needs the depth before a sort has run, so it is computed here from the
        // position and adjustment just set. Depths above 9999999 count as that value, so such
        // objects tie and keep their child order.
        o->setDepth(true);
        models.emplace_back(std::min(o->depth, 9999999), o->model());
        m_Clip->addChild(o->model());
    }
    ASSERT_FALSE(plains.empty());
    // Compares the depths alone. The pairs' own ordering would go on to compare pointers on a tie
    // and lose the child order.
    std::stable_sort(models.begin(), models.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, model] : models)
        expected.push_back(model);
    expected.insert(expected.end(), plains.begin(), plains.end());
    Iso::sortChildrenByDepth(m_Clip.get(), options({{"forceSort", true}}));
    ASSERT_EQ(m_Clip->numChildren(), static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(m_Clip->getChildAt(static_cast<int32_t>(i)), expected[i]) << i;
}

TEST_F(PlayfieldDepthSortTest, TheSpanOfTheDepthsDoesNotChangeTheFullSortsOrder) {
    // Depths within 2^16 of each other sort by shorter keys than wider
    // spans: at and past that edge, far from zero and with depths never
    // chosen, the order is that of a stable sort by depth.
    struct Case {
        int32_t lowest, highest;
    };
    // The second row spans 65530 + 5 = 65535 and the third 65536, one on each side of the edge.
    // The fourth has its top cut to 9999999 and so spans 65535 again, the fifth 65536. The last
    // lies close to the lowest 32-bit number.
    const Case cases[] = {
        {-5, -5},
        {-5, 65530},
        {-5, 65531},
        {9999999 - 65535, 10000500},
        {9999999 - 65536, 9999999},
        {-2147483000, -2147482990},
    };
    uint32_t seed = 11;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (const Case& c : cases) {
        m_Clip->removeChildren(0, -1, false);
        std::vector<std::shared_ptr<GameObj>> shuffled = m_Objects;
        for (size_t i = shuffled.size(); i > 1; --i)
            std::swap(shuffled[i - 1], shuffled[next(static_cast<uint32_t>(i))]);
        // The middle is built from the difference, since adding both ends of the last case would
        // overflow 32 bits. The value lowest + 1 gives even the first case two depths, -5 and -4.
        const int32_t depths[] = {c.lowest, c.highest, c.lowest + (c.highest - c.lowest) / 2, c.lowest + 1};
        std::vector<std::pair<int32_t, std::shared_ptr<gpu2d::display::DisplayObject>>> models;
        for (const auto& o : shuffled) {
            o->pos.setFromScalars(0, 0, 0);
            o->depthPush = 0;
            o->depthAdj = depths[next(4)];
            o->setDepth(true);
            models.emplace_back(std::min(o->depth, 9999999), o->model());
            m_Clip->addChild(o->model());
        }
        std::stable_sort(models.begin(), models.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Iso::sortChildrenByDepth(m_Clip.get(), options({{"forceSort", true}}));
        ASSERT_EQ(m_Clip->numChildren(), static_cast<int32_t>(models.size()));
        for (size_t i = 0; i < models.size(); ++i)
            ASSERT_EQ(m_Clip->getChildAt(static_cast<int32_t>(i)), models[i].second) << c.lowest << " " << i;
    }
}

// A negative result puts a first. The higher layer comes first whatever the rest says; within a
// layer a Rect comes before a tile, even with key 9 against 0; the sort keys count last, lower
// first.
TEST_F(PlayfieldSortTest, ComparesLayersThenEditorKindsThenSortKeys) {
    struct Case {
        int32_t layerA, layerB;
        bool rectA, rectB;
        int32_t keyA, keyB;
        int32_t expected;
    };
    const Case cases[] = {
        {2, 1, false, false, 0, 0, -1}, {1, 2, false, false, 0, 0, 1}, {1, 1, true, false, 9, 0, -1},
        {1, 1, false, true, 0, 9, 1},   {1, 1, true, true, 3, 7, -1},  {1, 1, false, false, 7, 3, 1},
        {1, 1, false, false, 4, 4, 0},
    };
    for (const Case& c : cases) {
        std::shared_ptr<GameObj> a = c.rectA ? std::static_pointer_cast<GameObj>(std::make_shared<Rect>())
                                             : std::static_pointer_cast<GameObj>(tile(11, 0, 0, false));
        std::shared_ptr<GameObj> b = c.rectB ? std::static_pointer_cast<GameObj>(std::make_shared<Rect>())
                                             : std::static_pointer_cast<GameObj>(tile(11, 0, 0, false));
        a->layer = c.layerA;
        b->layer = c.layerB;
        a->m_DepthSortKey = c.keyA;
        b->m_DepthSortKey = c.keyB;
        EXPECT_EQ(Playfield::compareGameObjectDepth(*a, *b), c.expected)
            << c.layerA << " " << c.layerB << " " << c.keyA << " " << c.keyB;
    }
}

// Both requests wait for update(). The first update runs one sort for the two of them and the
// second finds nothing queued. The options are merged into an object of the playfield, which is
// emptied afterwards, so the caller's fast does not gain a region.
TEST_F(PlayfieldSortTest, RequestsOfOneFrameMergeIntoOneSortAndTheCallersOptionsStayUntouched) {
    const rt::Value fast = options({{"fast", true}});
    const rt::Value region = options({{"region", 3}});
    m_Playfield->queueSort(fast);
    m_Playfield->queueSort(region);
    EXPECT_FALSE(m_Playfield->fastSortFlag);
    const int32_t before = m_Playfield->m_SortsRun;
    m_Playfield->update();
    m_Playfield->update();
    EXPECT_EQ(m_Playfield->m_SortsRun, before + 1);
    EXPECT_EQ(m_Playfield->m_DepthSortsRun, 1);
    EXPECT_FALSE(fast.asObject()->hasOwnProperty("region"));
    EXPECT_TRUE(m_Playfield->m_SortOptions.asObject()->dynamicMembers().empty());

    const rt::Value mine = options({{"includeBackground", true}});
    m_Playfield->sortObjects(mine);
    EXPECT_FALSE(mine.asObject()->hasOwnProperty("region"));
    EXPECT_EQ(m_Playfield->m_DepthSortsRun, 1); // the smart sort of the background succeeded
}

} // namespace
} // namespace engine
