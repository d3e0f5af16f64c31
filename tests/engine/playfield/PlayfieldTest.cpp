/*
 * Checks the playfield's bookkeeping around its tiles and objects: the lists by region, layer and
 * luid, the collision grid, the cell cache, the queries on top of them, and what unloading and
 * warping leave behind. A tile added or removed has to show up in these structures together, so
 * many tests ask, change something and ask again. The fake services stand for the player and the
 * level loader: tests write the player's position, region or mode there and read back what the
 * playfield did. Each test builds its own small level from the tiles registered in SetUp.
 */
#include "engine/PlayfieldFixture.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/playfield/vo/PlayfieldPriusVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "support/FakePlayfieldServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Tile definitions of the tests: floor 1, left wall 2, tree 1040 (2 x 2,
// solid), left ramp 9, building 300 (3 x 3) and an island floor 20 (4 x 4).
class PlayfieldTest : public test::PlayfieldFixture {
protected:
    void SetUp() override {
        setUpPlayfield({tileTag(1, 0, 4), tileTag(2, 1, 1), tileTag(1040, 3, 1, 2),
                         tileTag(9, 9, 2), tileTag(300, 4, 1, 3), tileTag(20, 0, 4, 4),
                         tileTag(11, 11, 0)});
    }

    // The defaults give a tile of region 0 with luid 0, which counts as unnumbered and cannot be
    // looked up by luid. A model is left to the tests that need one.
    std::shared_ptr<Tile> tile(int32_t id, double x, double y, int32_t luid = 0, int32_t region = 0) {
        auto t = std::make_shared<Tile>();
        t->setRot(0); // placed as level tiles are (a fresh tile faces 1)
        t->setTag(TileTag::getTagByID(id));
        t->pos.setFromScalars(x, y, 0);
        t->setLuid(luid);
        t->region = region;
        return t;
    }

};

TEST_F(PlayfieldTest, BuildsItsContainersInOrderAndAnswersTheNewestInstance) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < m_Playfield->numChildren(); ++i)
        names.push_back(m_Playfield->getChildAt(i)->name());
    EXPECT_EQ(names, (std::vector<std::string>{"background", "m_BackgroundBitmap", "foreground", "dragClip",
                                               "lootLayer", "hudLayer", "overlayLayer"}));
    // Both names lead to one shared list, so a tile on the drag layer appears through either.
    // Unloading the layers ends this, as a later test shows.
    EXPECT_EQ(m_Playfield->layerTiles[2], m_Playfield->dragTiles);
    EXPECT_EQ(m_Playfield->getRegions(), std::vector<int32_t>{0});
    // The newer playfield becomes the answer of getInstance(), while the older one stays in the
    // list of instances.
    auto second = Playfield::create();
    EXPECT_EQ(Playfield::getInstance(), second);
    EXPECT_EQ(Playfield::allInstances().size(), 2u);
    EXPECT_FALSE(Playfield::initialScaleInited());
    Playfield::setScaleInit();
    EXPECT_TRUE(Playfield::initialScaleInited());
}

// In mode 3 the update has to throw, with the mode at the end of its message; FAIL() is reached if
// it does not. The six characters compared are the length of "was: 3". Mode 15 lets the update
// run.
TEST_F(PlayfieldTest, UpdatesOnlyInPlayModeAndOnlyItsRegion) {
    m_Services->mode = 3;
    try {
        m_Playfield->updateGameplay();
        FAIL();
    } catch (const rt::Error& error) {
        const std::string text = error.what();
        EXPECT_EQ(text.substr(text.size() - 6), "was: 3");
    }
    m_Services->mode = 15;

    // Counts the calls and does nothing else, so the positions and states the test sets are not
    // changed by the creature's own update.
    struct Counting : Moby {
        int updates = 0;
        void update() override { ++updates; }
    };
    auto near = std::make_shared<Counting>();
    near->pos.setFromScalars(11, 0, 0);
    auto far = std::make_shared<Counting>();
    far->pos.setFromScalars(100, 0, 0);
    auto other = std::make_shared<Counting>();
    other->updateState = GameObj::UPDATE_ALWAYS;
    m_Playfield->addGameplayObject(near);
    m_Playfield->addGameplayObject(far);
    // Region 3 is not the current one. Even UPDATE_ALWAYS does not get this object updated, so the
    // region is the stronger condition.
    m_Playfield->addGameplayObject(other, 3);
    m_Services->planetPos->setFromScalars(0, 0, 0);
    Iso::setScale(1);
    m_Playfield->updateGameplay();
    EXPECT_EQ(near->updates, 1);
    EXPECT_EQ(near->drawMode, 1);
    EXPECT_EQ(other->updates, 0);
    EXPECT_FALSE(other->wasOnScreen);
    // Both (11, 0) and (6, 5) are 11 cells from the player when the axes are added up, yet
    // drawMode goes from 1 to 0. The choice therefore does not rest on that sum.
    near->pos.setFromScalars(6, 5, 0);
    m_Playfield->updateGameplay();
    EXPECT_EQ(near->drawMode, 0);

    m_Playfield->generateQuadTree();
    m_Playfield->update();
    m_Playfield->update();
    EXPECT_EQ(m_Playfield->m_DisplayListUpdates, 1);
}

// Adding a tile twice gives one entry in its region's list but two in its layer's list. A single
// removeTile has to clear both layer entries and the luid lookup, or the tile would live on in one
// of them.
TEST_F(PlayfieldTest, RegistersTilesOnceByRegionAndEveryTimeByLayer) {
    auto floor = tile(1, 2, 3, 5);
    m_Playfield->addTile(floor, 1);
    m_Playfield->addTile(floor, 1);
    EXPECT_EQ(m_Playfield->regionTiles[0].size(), 1u);
    EXPECT_EQ(m_Playfield->layerTiles[1]->size(), 2u);
    EXPECT_EQ(m_Playfield->getTileByLuid(5), floor);
    m_Playfield->removeTile(floor);
    EXPECT_TRUE(m_Playfield->layerTiles[1]->empty());
    EXPECT_FALSE(m_Playfield->getTileByLuid(5));

    // With luid 0 no lookup entry is made, and the tile does not count as active. The map being
    // empty also shows that the entry for 5 is gone.
    auto unnumbered = tile(1, 0, 0, 0);
    m_Playfield->addTile(unnumbered);
    EXPECT_TRUE(m_Playfield->tilesByLuid.empty());
    EXPECT_FALSE(m_Playfield->isActiveTile(*unnumbered));

    // The drag layer stays out of the collision grid.
    auto dragged = tile(1, 7, 7, 9);
    m_Playfield->addTile(dragged, Playfield::LAYER_DRAG);
    EXPECT_FALSE(m_Playfield->isTileWalkable(IsoVec(7, 7, 0)));

    // Compared with its earlier value, since adding the tiles above may have queued sorts already.
    // A creature adds none, a rectangle adds one.
    const int32_t sorts = m_Playfield->m_SortQueued;
    m_Playfield->addObject(std::make_shared<Moby>());
    EXPECT_EQ(m_Playfield->m_SortQueued, sorts);
    m_Playfield->addObject(std::make_shared<Rect>());
    EXPECT_EQ(m_Playfield->m_SortQueued, sorts + 1);
}

// A cell needs something walkable in it, so an empty one is blocked. A floor or a ramp opens it, a
// wall on the same cell closes it again, and removing the wall brings the floor's answer back.
// traceCollision gives the reason for the same cell as a log line.
TEST_F(PlayfieldTest, CollisionFollowsTheWalkabilityTableAndTracesItsReasons) {
    const IsoVec cell(4, 4, 0);
    EXPECT_FALSE(m_Playfield->isTileWalkable(cell));
    m_Playfield->traceCollision(cell);
    EXPECT_EQ(m_Lines.back(), "No walkable tiles found.");

    m_Playfield->addTile(tile(1, 4, 4, 1));
    EXPECT_TRUE(m_Playfield->isTileWalkable(cell));
    m_Playfield->traceCollision(cell);
    EXPECT_EQ(m_Lines.back(), "No collision");
    m_Playfield->addTile(tile(9, 5, 5, 2));
    EXPECT_TRUE(m_Playfield->isTileWalkable(IsoVec(5, 5, 0)));

    auto wall = tile(2, 4, 4, 3);
    m_Playfield->addTile(wall);
    EXPECT_FALSE(m_Playfield->isTileWalkable(cell));
    m_Playfield->traceCollision(cell);
    EXPECT_EQ(m_Lines.back(), "Coll tile at (4,4) with name: tag_2.");
    m_Playfield->removeTile(wall);
    EXPECT_TRUE(m_Playfield->isTileWalkable(cell));

    // A decoration without a collision type never enters the grid.
    m_Playfield->addTile(tile(11, 8, 8, 4));
    EXPECT_FALSE(m_Playfield->isTileWalkable(IsoVec(8, 8, 0)));

    // A collision rectangle blocks its own cells; other rectangles never enter.
    m_Playfield->addTile(tile(20, 13, 13, 5));
    auto rect = std::make_shared<Rect>();
    rect->pos.setFromScalars(13, 13, 0);
    // The width also counts back from the position: 13 and 12 are blocked, 11 stays open.
    rect->rectGameData()->width = 2;
    rect->rectGameData()->action = "collision";
    m_Playfield->addGameplayObject(rect);
    m_Playfield->addObjToCollGrid(rect);
    // The repeated call must not enter the rectangle twice. The cell then holds two objects, the
    // floor and the rectangle.
    m_Playfield->addObjToCollGrid(rect);
    EXPECT_FALSE(m_Playfield->isTileWalkable(IsoVec(12, 13, 0)));
    EXPECT_TRUE(m_Playfield->isTileWalkable(IsoVec(11, 13, 0)));
    EXPECT_EQ(m_Playfield->getCollGridObjects(IsoVec(12, 13, 0), 0).size(), 2u);
    m_Playfield->traceCollision(IsoVec(13, 13, 0));
    EXPECT_EQ(m_Lines.back(), "Rectangle collision.");
    auto tint = std::make_shared<Rect>();
    tint->rectGameData()->action = "tint";
    // This cell lies on the floor too, so the one object found there is the floor and the tint has
    // stayed out.
    tint->pos.setFromScalars(11, 11, 0);
    m_Playfield->addObjToCollGrid(tint);
    EXPECT_EQ(m_Playfield->getCollGridObjects(IsoVec(11, 11, 0), 0).size(), 1u);
}

TEST_F(PlayfieldTest, TheTileCacheKnowsEmptyCellsUntilATileArrives) {
    // Each step asks first, so the cell is cached (empty or filled) before the change.
    EXPECT_FALSE(m_Playfield->getTilesAt(IsoVec(2, 2, 0)));
    auto floor = tile(1, 2, 2, 1);
    m_Playfield->addTile(floor);
    ASSERT_TRUE(m_Playfield->getTilesAt(IsoVec(2, 2, 0)));
    EXPECT_FALSE(m_Playfield->getTilesAt(IsoVec(6, 2, 0)));
    // A move has to drop the cached answers of both cells: the old one was cached as filled, the
    // new one as empty just before.
    m_Playfield->moveTile(floor, IsoVec(6, 2, 0));
    EXPECT_FALSE(m_Playfield->getTilesAt(IsoVec(2, 2, 0)));
    EXPECT_TRUE(m_Playfield->getTilesAt(IsoVec(6, 2, 0)));
    // Through the drag layer and back, as placement moves a tile.
    m_Playfield->removeTile(floor, true);
    m_Playfield->addTile(floor, Playfield::LAYER_DRAG);
    EXPECT_FALSE(m_Playfield->getTilesAt(IsoVec(6, 2, 0)));
    m_Playfield->removeTile(floor, true);
    m_Playfield->addTile(floor, Playfield::LAYER_FOREGROUND);
    EXPECT_TRUE(m_Playfield->getTilesAt(IsoVec(6, 2, 0)));
    m_Playfield->removeTile(floor);
    EXPECT_FALSE(m_Playfield->getTilesAt(IsoVec(6, 2, 0)));
    // Far and negative cells keep their own entries.
    m_Playfield->addTile(tile(1, 0, 0, 2));
    // Both 128 and -256 have only zeros in their low seven bits. A cache key built from those bits
    // alone would mix these cells up with (0, 0), which is filled at this point.
    EXPECT_FALSE(m_Playfield->getTilesAt(IsoVec(128, 0, 0)));
    EXPECT_FALSE(m_Playfield->getTilesAt(IsoVec(0, -256, 0)));
    EXPECT_TRUE(m_Playfield->getTilesAt(IsoVec(0, 0, 0)));
    m_Playfield->addTile(tile(1, 128, 0, 3));
    EXPECT_EQ(m_Playfield->getTilesAt(IsoVec(128, 0, 0))->front()->luid(), 3);
    EXPECT_EQ(m_Playfield->getTilesAt(IsoVec(0, 0, 0))->front()->luid(), 2);
}

// Walkable floors at (0, 1) and (0, -1) are not accepted for a start at (0, 0), so the search
// finds nothing until the diagonal cell (1, 1) has a floor. A start that is itself walkable comes
// back unchanged.
TEST_F(PlayfieldTest, SafePositionsSkipTheCellsStraightAboveAndBelow) {
    m_Playfield->addTile(tile(1, 0, 1, 1));
    m_Playfield->addTile(tile(1, 0, -1, 2));
    EXPECT_FALSE(m_Playfield->findSafeCollisionPos(IsoVec(0, 0, 0), -1, 2));
    m_Playfield->addTile(tile(1, 1, 1, 3));
    auto safe = m_Playfield->findSafeCollisionPos(IsoVec(0, 0, 0), -1, 2);
    ASSERT_TRUE(safe);
    EXPECT_TRUE(safe->equalsScalar(1, 1, 0));
    auto self = m_Playfield->findSafeCollisionPos(IsoVec(1, 1, 0));
    EXPECT_TRUE(self->equalsScalar(1, 1, 0));

    std::array<double, 2> rowCol = {9, -3};
    // Changes the array in place: 9 is cut to 6 and -3 raised to 0, and in the second call the
    // fraction of 2.7 is dropped.
    Playfield::validateRowCol(rowCol);
    EXPECT_EQ(rowCol, (std::array<double, 2>{6, 0}));
    rowCol = {2.7, 3};
    Playfield::validateRowCol(rowCol);
    EXPECT_EQ(rowCol, (std::array<double, 2>{2, 3}));
}

TEST_F(PlayfieldTest, QueriesFindCellsRampsAndDistances) {
    EXPECT_FALSE(m_Playfield->getTilesAt(IsoVec(1, 1, 0)));
    auto floor = tile(1, 1, 1, 1);
    auto ramp = tile(9, 1, 1, 2);
    m_Playfield->addTile(floor);
    m_Playfield->addTile(ramp);
    // Asked for floors and ramps, the ramp is preferred although the floor was added first.
    // Without a type, the floor is returned.
    EXPECT_EQ(m_Playfield->getTileAt(IsoVec(1, 1, 0), TileTag::ITEM_TYPE_FLOORS_AND_RAMPS), ramp);
    EXPECT_EQ(m_Playfield->getTileAt(IsoVec(1, 1, 0)), floor);
    EXPECT_TRUE(m_Playfield->getTiles(-2).empty());
    EXPECT_FALSE(m_Playfield->getTilesAt(IsoVec(1, 1, 0), TileTag::ITEM_TYPE_BACKGROUND));
    // A building covers its footprint; the cache answers again after a move.
    auto building = tile(300, 5, 5, 3);
    m_Playfield->addTile(building);
    ASSERT_TRUE(m_Playfield->getTilesAt(IsoVec(3, 4, 0)));
    // The building at (5, 5) covers 3 to 5 on both axes, so getTilesAt finds it at (3, 4), while
    // tileExists stays false for a cell reached by the footprint alone. After the move it covers 7
    // to 9.
    EXPECT_FALSE(m_Playfield->tileExists(3, 4));
    m_Playfield->moveTile(building, IsoVec(9, 9, 0));
    EXPECT_FALSE(m_Playfield->getTilesAt(IsoVec(3, 4, 0)));
    EXPECT_TRUE(m_Playfield->getTilesAt(IsoVec(8, 8, 0)));

    // The distance shrinks by 0.45 towards zero and keeps its sign: 1 gives 0.55 and 2.5 gives
    // 2.05, while 0 stays 0.
    for (auto [val, expected] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0.55}, {-1, -0.55}, {2.5, 2.05}})
        EXPECT_DOUBLE_EQ(Playfield::getAdjacentTileDelta(val), expected) << val;
    // The straight distance is about 1.41, too far for a limit of 1 and within 1.5.
    EXPECT_FALSE(Playfield::checkDistance(IsoVec(0, 0, 0), IsoVec(1, 1, 0), 1));
    EXPECT_TRUE(Playfield::checkDistance(IsoVec(0, 0, 0), IsoVec(1, 1, 0), 1.5));

    // The open position is a copy, never a tile's own vector.
    auto open = m_Playfield->getRandomOpenPos();
    open->x = 99;
    EXPECT_NE(floor->pos.x, 99);
    EXPECT_NE(ramp->pos.x, 99);
}

TEST_F(PlayfieldTest, ReinsertsAMovedModelBeforeTheFirstLaterSortedTile) {
    std::vector<std::shared_ptr<Tile>> tiles;
    for (int32_t i = 0; i < 3; ++i) {
        auto t = tile(1, i, 0, i + 1);
        t->setModel(std::make_shared<gpu2d::display::Sprite>());
        t->sortIndex = i * 10;
        m_Playfield->addTile(t);
        tiles.push_back(t);
    }
    // The children carry the sort numbers 0, 10 and 20, and addTile brings in this one.
    // updateTilePosition has to place 15 ahead of the 20, in slot 2, and the count of four shows
    // that the model was moved and not added again.
    auto moved = tile(1, 5, 0, 9);
    moved->setModel(std::make_shared<gpu2d::display::Sprite>());
    moved->sortIndex = 15;
    m_Playfield->addTile(moved);
    m_Playfield->updateTilePosition(moved);
    EXPECT_EQ(m_Playfield->foreground->getChildIndex(moved->model().get()), 2);
    EXPECT_EQ(m_Playfield->foreground->numChildren(), 4);
}

// The pending load request is cancelled by its key, 1, and the key is set back to 0. That is why
// the second unloadAll cancels nothing more. Afterwards region 0 no longer exists, though
// lastRegion() still answers 0.
TEST_F(PlayfieldTest, UnloadingCancelsTheRequestAndSeparatesTheDragList) {
    m_Playfield->unloadLayers();
    EXPECT_NE(m_Playfield->layerTiles[2], m_Playfield->dragTiles);
    m_Playfield->loadLevel("levels/x.xml");
    ASSERT_EQ(m_Services->requests.size(), 1u);
    m_Playfield->unloadAll();
    EXPECT_EQ(m_Services->cancelled, std::vector<int32_t>{1});
    EXPECT_EQ(m_Playfield->m_CancelKey, 0);
    m_Playfield->unloadAll();
    EXPECT_EQ(m_Services->cancelled.size(), 1u);
    EXPECT_EQ(m_Playfield->lastRegion(), 0);
    EXPECT_FALSE(m_Playfield->regionExists(0));
}

TEST_F(PlayfieldTest, UnloadingSparesOnlyTheSignedInPlayersOwnPets) {
    // Counts the cleanup and still passes it on to Pet, so the pet is taken down as usual.
    struct CountingPet : Pet {
        using Pet::Pet;
        int cleaned = 0;
        void cleanup() override {
            ++cleaned;
            Pet::cleanup();
        }
    };
    m_Services->player = 7;
    // The last argument is the owner's id, 7 for the signed-in player and 8 for the visitor. Both
    // pets leave the playfield's list; the difference is that the player's own pet is not cleaned
    // up. The pointers held here keep both counters readable after the unload.
    auto own = std::make_shared<CountingPet>(std::make_shared<MonsterTag>(), 1, rt::Value::null(), 7);
    auto visitor = std::make_shared<CountingPet>(std::make_shared<MonsterTag>(), 1, rt::Value::null(), 8);
    m_Playfield->addGameplayObject(own);
    m_Playfield->addGameplayObject(visitor);
    m_Playfield->unloadAll();
    EXPECT_EQ(own->cleaned, 0);
    EXPECT_EQ(visitor->cleaned, 1);
    EXPECT_TRUE(m_Playfield->gameplayObjects.empty());
}

TEST_F(PlayfieldTest, QueriesByCellHeightNameGroupAndKind) {
    auto floor = tile(1, 2, 2, 1);
    auto tree = tile(1040, 2, 2, 2);
    auto wall = tile(2, 3, 3, 3);
    auto backWall = tile(2, 3, 3, 4);
    auto raised = tile(1, 6, 6, 5);
    // The height is set before addTile, so the tile enters the playfield at z 1 and is missed by a
    // query for (6, 6, 0).
    raised->pos.setFromScalars(6, 6, 1);
    auto otherRegion = tile(1, 9, 9, 6, 1);
    m_Playfield->addTile(floor);
    m_Playfield->addTile(tree);
    m_Playfield->addTile(wall);
    m_Playfield->addTile(backWall, Playfield::LAYER_BACKGROUND);
    m_Playfield->addTile(raised);
    m_Playfield->addTile(otherRegion);

    // The tile drawn in front wins; on equal depth the earlier one.
    floor->depth = 5;
    tree->depth = 9;
    EXPECT_EQ(m_Playfield->getHighestTileAt(IsoVec(2, 2, 0)), tree);
    tree->depth = 5;
    EXPECT_EQ(m_Playfield->getHighestTileAt(IsoVec(2, 2, 0)), floor);
    EXPECT_EQ(m_Playfield->getHighestTileAt(IsoVec(7, 7, 0)), nullptr);

    // Floors are skipped on request, walls still count.
    EXPECT_EQ(m_Playfield->getObjectsAt(IsoVec(2, 2, 0)).size(), 2u);
    EXPECT_EQ(m_Playfield->getObjectsAt(IsoVec(2, 2, 0), options({{"ignoreFloors", true}})),
              (std::vector<GameObjPtr>{tree}));
    EXPECT_EQ(m_Playfield->getObjectsAt(IsoVec(3, 3, 0), options({{"ignoreFloors", true}})),
              (std::vector<GameObjPtr>{backWall, wall}));
    // The height is part of the cell, flattened or not.
    EXPECT_TRUE(m_Playfield->getTilesByPos(IsoVec(6, 6, 0), rt::Value()).empty());
    EXPECT_EQ(m_Playfield->getTilesByPos(IsoVec(6, 6, 1), rt::Value()), (Playfield::TileList{raised}));
    EXPECT_EQ(m_Playfield->getTilesByPos(IsoVec(6, 6, 1), options({{"flattenZ", true}})),
              (Playfield::TileList{raised}));
    EXPECT_EQ(m_Playfield->getTilesByPos(IsoVec(9, 9, 0), options({{"region", 1}})),
              (Playfield::TileList{otherRegion}));

    // Only the foreground walls of the cell go.
    m_Playfield->removeWallTile(IsoVec(3, 3, 0));
    EXPECT_FALSE(m_Playfield->tileExists(3, 3, TileTag::ITEM_TYPE_LWALL));
    EXPECT_TRUE(m_Playfield->tileExists(3, 3, TileTag::ITEM_TYPE_LWALL, Playfield::LAYER_BACKGROUND));

    // Farthest along an axis: foreground before background, ties keep the first.
    EXPECT_EQ(m_Playfield->getFarthestTile(Playfield::TILE_SEARCH_X, Playfield::TILE_SEARCH_POS), raised);
    EXPECT_EQ(m_Playfield->getFarthestTile(Playfield::TILE_SEARCH_Y, Playfield::TILE_SEARCH_NEG), floor);
    auto twin = tile(1, 2, 2, 7);
    m_Playfield->addTile(twin, Playfield::LAYER_BACKGROUND);
    // The twin in the background has the same x as the floor, and the foreground tile wins the
    // tie.
    EXPECT_EQ(m_Playfield->getFarthestTile(Playfield::TILE_SEARCH_X, Playfield::TILE_SEARCH_NEG), floor);

    // Nearest tile of this very definition to the player.
    m_Services->planetPos = std::make_shared<IsoVec>(7, 7, 0);
    EXPECT_EQ(m_Playfield->getNearestTileToPlayer(TileTag::getTagByID(1)), raised);
    // A second definition built from the same values matches no tile, so definitions are compared
    // by identity and not by id.
    EXPECT_EQ(m_Playfield->getNearestTileToPlayer(tileTag(1, 0, 4)), nullptr);
    m_Services->planetPos = nullptr;
    EXPECT_EQ(m_Playfield->getNearestTileToPlayer(TileTag::getTagByID(1)), nullptr);

    // Names, groups (sizeOfGroup counts the current region only) and selection.
    floor->name = rt::Value("gate");
    // One member of the group is in the current region and one in region 1. sizeOfGroup therefore
    // answers 1, while getGroup finds both and triggerGroup reaches both.
    floor->group = rt::Value("east");
    otherRegion->group = rt::Value("east");
    tree->selected = true;
    EXPECT_EQ(m_Playfield->getObjectsByName("gate"), (std::vector<GameObjPtr>{floor}));
    EXPECT_EQ(m_Playfield->sizeOfGroup("east"), 1);
    EXPECT_EQ(m_Playfield->getGroup("east").size(), 2u);
    EXPECT_EQ(m_Playfield->sizeOfGroup(""), 0);
    m_Playfield->triggerGroup("east");
    EXPECT_TRUE(floor->isTriggered());
    EXPECT_TRUE(otherRegion->isTriggered());
    EXPECT_FALSE(tree->isTriggered());
    EXPECT_EQ(m_Playfield->getSelectedObjects(), (std::vector<GameObjPtr>{tree}));
}

// A monster and a pet also count as mobys, and a pet also counts as a monster; onlyPets narrows
// that down. Without a region option the queries cover both regions used here.
TEST_F(PlayfieldTest, CreatureQueriesTellMobysMonstersAndPetsApart) {
    auto moby = std::make_shared<Moby>();
    auto monster = std::make_shared<Monster>(std::make_shared<MonsterTag>(), 1, rt::Value::null());
    auto pet = std::make_shared<Pet>(std::make_shared<MonsterTag>(), 1, rt::Value::null(), 7);
    m_Playfield->addGameplayObject(moby, 0);
    m_Playfield->addGameplayObject(monster, 1);
    m_Playfield->addGameplayObject(pet, 1);
    EXPECT_EQ(m_Playfield->getAllMobys().size(), 3u);
    EXPECT_EQ(m_Playfield->getAllMobys(options({{"region", 0}})), (std::vector<GameObjPtr>{moby}));
    EXPECT_EQ(m_Playfield->getAllMonsters(), (std::vector<GameObjPtr>{monster, pet}));
    EXPECT_EQ(m_Playfield->getAllMonsters(options({{"onlyPets", true}})), (std::vector<GameObjPtr>{pet}));
    EXPECT_TRUE(m_Playfield->getAllMonsters(options({{"region", 0}})).empty());
    m_Playfield->unloadAll();
}

// A search in the positive direction adds a height below zero to the coordinate and takes the
// largest score: c has 6 - 3 = 3 for x. The negative direction subtracts a height above zero and
// takes the smallest: b has 4 - 2 = 2. Ties keep the first tile, so a wins y+ with 0. Unknown
// words give the result of y-.
TEST_F(PlayfieldTest, FarthestTileScoresHeightAgainstTheSearchDirection) {
    auto a = tile(1, 5, 0, 1);
    auto b = tile(1, 4, 0, 2);
    b->pos.z = 2;
    auto c = tile(1, 6, -3, 3);
    c->pos.z = -3;
    for (const auto& t : {a, b, c})
        m_Playfield->addTile(t);
    struct Case {
        std::string_view axis, dir;
        int32_t luid;
    };
    // Scores a, b, c: x+ 5 4 3, x- 5 2 6, y+ 0 0 -6, y- 0 -2 -3.
    for (const Case& c : {Case{Playfield::TILE_SEARCH_X, Playfield::TILE_SEARCH_POS, 1},
                          Case{Playfield::TILE_SEARCH_X, Playfield::TILE_SEARCH_NEG, 2},
                          Case{Playfield::TILE_SEARCH_Y, Playfield::TILE_SEARCH_POS, 1},
                          Case{Playfield::TILE_SEARCH_Y, Playfield::TILE_SEARCH_NEG, 3},
                          Case{"sideways", "back", 3}}) {
        SCOPED_TRACE(std::string(c.axis) + " " + std::string(c.dir));
        EXPECT_EQ(m_Playfield->getFarthestTile(c.axis, c.dir)->luid(), c.luid);
    }
    m_Playfield->unloadAll();
    EXPECT_EQ(m_Playfield->getFarthestTile(Playfield::TILE_SEARCH_X, Playfield::TILE_SEARCH_POS), nullptr);
}

// Luid 5 lies in the player's region 0, so just the position changes. Luid 6 lies in region 2, and
// both the player's region and the shown one follow. An unknown luid leaves a log line and the
// player where he is.
TEST_F(PlayfieldTest, WarpingToALuidShowsItsRegionOnlyWhenThePlayerLeavesHis) {
    m_Playfield->addTile(tile(1, 3, 4, 5));
    m_Playfield->addTile(tile(1, 8, 9, 6, 2));
    m_Services->planetRegion = 0;

    m_Playfield->warpPlayerToLUID(5);
    EXPECT_TRUE(m_Services->planetPos->equals(IsoVec(3, 4, 0)));
    EXPECT_EQ(m_Playfield->curRegion, 0);

    m_Playfield->warpPlayerToLUID(6);
    EXPECT_TRUE(m_Services->planetPos->equals(IsoVec(8, 9, 0)));
    EXPECT_EQ(m_Services->planetRegion, 2);
    EXPECT_EQ(m_Playfield->curRegion, 2);

    m_Lines.clear();
    m_Playfield->warpPlayerToLUID(77);
    EXPECT_EQ(m_Lines, (std::vector<std::string>{"Warp failed because LUID 77 was not found."}));
    EXPECT_TRUE(m_Services->planetPos->equals(IsoVec(8, 9, 0)));

    // Without a player nothing moves.
    m_Services->planetPos = nullptr;
    m_Playfield->warpPlayerToLUID(5);
    EXPECT_EQ(m_Services->planetRegion, 2);
    m_Playfield->unloadAll();
}

TEST_F(PlayfieldTest, WarpingToAPositionChangesRegionUnlessItIsShownOrUnderWay) {
    struct Case {
        bool changing;
        int32_t target, region, rot;
        int32_t curRegion, planetRegion, planetRot;
    };
    // In a request -1 means keep, for region and rotation alike. In the fourth row the change to
    // region 2 is already under way, so the player's region is set but curRegion stays 0. In the
    // fifth the change leads to 3, so the request for 2 does switch.
    for (const Case& c : {Case{false, -1, -1, -1, 0, 0, 4},  // keeps region and rotation
                          Case{false, -1, 0, 3, 0, 0, 3},    // already shown
                          Case{false, -1, 2, -1, 2, 2, 4},   // switches
                          Case{true, 2, 2, -1, 0, 2, 4},     // already on its way there
                          Case{true, 3, 2, -1, 2, 2, 4}}) {  // on its way elsewhere
        SCOPED_TRACE(std::to_string(c.region) + " changing " + std::to_string(c.changing));
        // Each row starts with a new playfield, so the region shown by the row before cannot make
        // a switch look done.
        m_Playfield.reset();
        Playfield::reset();
        m_Playfield = Playfield::create();
        m_Playfield->addTile(tile(1, 1, 1, 1, 2));
        m_Services->planetRegion = 0;
        m_Services->planetRot = 4;
        m_Playfield->changingRegions = c.changing;
        m_Playfield->targetRegion = c.target;
        m_Playfield->warpPlayerToPos(IsoVec(7, -2, 1), c.rot, c.region);
        EXPECT_TRUE(m_Services->planetPos->equals(IsoVec(7, -2, 1)));
        EXPECT_EQ(m_Playfield->curRegion, c.curRegion);
        EXPECT_EQ(m_Services->planetRegion, c.planetRegion);
        EXPECT_EQ(m_Services->planetRot, c.planetRot);
        m_Playfield->unloadAll();
    }
}

} // namespace
} // namespace engine
