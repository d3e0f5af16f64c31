/*
 * Runs levels through the playfield's loader against fake services and checks what ends up in its
 * tile lists, object list, grids and log. loadLevel files a request, deliver answers it with
 * serialized records, and each record is either entered, corrected or skipped. When the count of
 * pending tile loads falls back to zero, handleTriggeredEvents runs two stages, one per call, and
 * the second announces the loaded level. The luid counter and the configuration are static state
 * shared between levels. Budgets, coordinate limits, repeated luids and exhausted luids are tested
 * at their edges.
 */
#include "engine/PlayfieldFixture.h"
#include "engine/defs/Defs.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/playfield/vo/PlayfieldPriusVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "support/FakePlayfieldServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Builds a square definition. Its depthPush is set to 0, so that any push seen on a tile comes
// from the level record.
std::shared_ptr<TileTag> playfieldLoadTestTag(int32_t id, int32_t itemType, int32_t collision, int32_t size = 1,
                                              int32_t buildingID = 0) {
    auto tag = TileTag::newTileTag(itemType, id);
    tag->name = "tag_" + std::to_string(id);
    tag->collision = collision;
    tag->xTiles = size;
    tag->yTiles = size;
    tag->buildingID = buildingID;
    tag->depthPush = 0;
    return tag;
}

class PlayfieldLoadTest : public test::PlayfieldFixture {
protected:
    void SetUp() override {
        // Id 14 covers 3 x 3 cells, which the footprint sums of the budget test rely on. Id 99,
        // used as an unknown tile, must stay out of this list.
        setUpPlayfield({playfieldLoadTestTag(1, 0, 4), playfieldLoadTestTag(2, 1, 1),
                        playfieldLoadTestTag(11, 11, 0), playfieldLoadTestTag(12, 11, 0),
                        playfieldLoadTestTag(13, 12, 0), playfieldLoadTestTag(14, 11, 0, 3)});
    }
    // Only warnings, errors and range reports are of interest here.
    void record(rt::LogLevel level, std::string_view message) override {
        // Range reports are matched by their text, whatever their level. Tests index m_Errors, so
        // its lines stay in the order they were logged.
        if (level >= rt::LogLevel::Warning || message.find("out of range") != std::string_view::npos)
            m_Errors.emplace_back(message);
    }

    // The optional keys go through setKey, so a test names only what departs from a bare record. A
    // bare tile record loads with region 0, layer 1 and type 0.
    static std::shared_ptr<vo::TilePriusVO> tileRecord(int32_t col, int32_t row, int32_t id, int32_t luid,
                                                       std::initializer_list<std::pair<const char*, rt::Value>> keys = {}) {
        auto record = std::make_shared<vo::TilePriusVO>();
        record->col = col;
        record->row = row;
        record->id = id;
        record->luid = luid;
        for (const auto& [key, value] : keys)
            record->setKey(key, value);
        return record;
    }
    static std::shared_ptr<vo::GameObjPriusVO> objectRecord(int32_t type, int32_t luid,
                                                            std::initializer_list<std::pair<const char*, rt::Value>> keys = {}) {
        auto record = std::make_shared<vo::GameObjPriusVO>();
        record->type = type;
        record->luid = luid;
        for (const auto& [key, value] : keys)
            record->setKey(key, value);
        return record;
    }
    static std::shared_ptr<rt::ByteArray> levelBytes(const rt::Value& level) {
        auto bytes = std::make_shared<rt::ByteArray>();
        bytes->writeObject(level);

        // Writing leaves the position at the end of the data; without the rewind a reader would
        // find nothing left to read.
        bytes->setPosition(0u);
        return bytes;
    }
};

TEST_F(PlayfieldLoadTest, RequestsTheLowerCasedSnoName) {
    struct Case {
        const char* given;
        const char* requested;
    };
    // The extension is swapped before the name is lower-cased, and only when it is written in
    // lower case: "Home.xml" becomes "home.sno", while "A.XML" keeps its extension and becomes
    // "a.xml". The load statistics keep the name as it was given.
    for (const Case& c : {Case{"Levels/Home.xml", "levels/home.sno"}, {"A.XML", "a.xml"}}) {
        m_Playfield->loadLevel(c.given);
        EXPECT_EQ(m_Services->requests.back(), c.requested);
        EXPECT_EQ(m_Playfield->m_PlayfieldLoadStatsVO.m_Filename.toString(), c.given);
    }
    // The second request cancelled the first, whose late answer is dropped.
    EXPECT_EQ(m_Services->cancelled, std::vector<int32_t>{1});
    auto level = std::make_shared<vo::PlayfieldPriusVO>();
    level->m_TilePriuses.as<rt::VectorObject>()->push(tileRecord(0, 0, 1, 3));
    // Answers request 1, which the second loadLevel cancelled; its bytes are well formed, so only
    // the key can cause them to be dropped.
    m_Services->deliver(levelBytes(level), 1);
    EXPECT_FALSE(m_Playfield->xmlDataReady());
    m_Services->deliver(levelBytes(level), 2);
    EXPECT_TRUE(m_Playfield->xmlDataReady());
    // 0 stands for no request under way, so the key has to be cleared once the answer has been
    // taken.
    EXPECT_EQ(m_Playfield->m_CancelKey, 0);
    EXPECT_EQ(m_Playfield->regionTiles[0].size(), 1u);
}

TEST_F(PlayfieldLoadTest, ANameWithoutAFileOrBytesWithoutALevelFailOnce) {
    // Neither name has a file part. The load fails at once with one report, and no request goes
    // out.
    for (const char* name : {"", "levels/"}) {
        m_Services->failures.clear();
        m_Playfield->loadLevel(name);
        EXPECT_EQ(m_Playfield->m_CancelKey, 0);
        EXPECT_EQ(m_Services->failures.size(), 1u) << name;
    }
    EXPECT_TRUE(m_Services->requests.empty());

    m_Services->failures.clear();
    m_Playfield->loadLevel("levels/bad.sno");
    auto notALevel = rt::Object::create();
    // The bytes decode without trouble, but into a plain object with a number where the tile list
    // belongs.
    notALevel->set("m_TilePriuses", 3);
    m_Services->deliver(levelBytes(rt::Value(notALevel)));
    EXPECT_FALSE(m_Playfield->xmlDataReady());
    EXPECT_EQ(m_Services->failures.size(), 1u);
    EXPECT_EQ(m_Playfield->m_CancelKey, 0);
    // A refused level must leave no tiles behind, and it is reported once.
    EXPECT_TRUE(m_Playfield->regionTiles[0].empty());
}

TEST_F(PlayfieldLoadTest, SkipsBadRecordsAndScrubsTheRest) {
    auto level = std::make_shared<vo::PlayfieldPriusVO>();
    auto tiles = level->m_TilePriuses.as<rt::VectorObject>();
    tiles->push(tileRecord(1, -1001, 1, 1));                                    // out of range: logged
    tiles->push(tileRecord(1, 1, 1, 2, {{"z", 50}, {"region", rt::Value::null()}}));  // kept, region 0
    tiles->push(tileRecord(2, 2, 13, 3, {{"type", 12}}));                      // item type 12: skipped
    tiles->push(tileRecord(3, 3, 1, 4, {{"region", 25}}));                     // bad region: logged
    tiles->push(tileRecord(4, 4, 1, 5, {{"layer", 7}}));                       // bad layer: logged
    tiles->push(tileRecord(5, 5, 99, 6));                                      // no definition: skipped
    tiles->push(tileRecord(6, 6, 11, 7, {{"type", 11}, {"depthPush", 3}, {"scale", 12},
                                         {"name", "my instance 2"}, {"group", "null_group"}}));
    tiles->push(tileRecord(7, 7, 1, 8, {{"region", 3}}));
    auto objects = level->m_GameObjPriuses.as<rt::VectorObject>();
    objects->push(objectRecord(5, 0, {{"region", 3}}));
    objects->push(objectRecord(6, 0));
    objects->push(objectRecord(5, 20, {{"region", -1}}));
    objects->push(objectRecord(9, 21));
    m_Playfield->loadLevel("levels/faults.sno");
    m_Services->deliver(levelBytes(level));
    ASSERT_TRUE(m_Playfield->xmlDataReady());

    // Two of the skipped tiles, item type 12 and the unknown id 99, leave no line, and neither
    // does the object of type 9.
    ASSERT_EQ(m_Errors.size(), 4u);
    // The message gives the row first, then the column and z: the record has column 1 and row
    // -1001.
    EXPECT_EQ(m_Errors[0], "Tile out of range at: -1001,1,0");
    // The number is the record's index in the level's list, counted from 0, not its luid, which is
    // 4 here.
    EXPECT_EQ(m_Errors[1], "Playfield: tile 3 skipped: region 25 layer 1 type 0");
    EXPECT_EQ(m_Errors[2], "Playfield: tile 4 skipped: region 0 layer 7 type 0");
    EXPECT_EQ(m_Errors[3], "Playfield: object 2 skipped: region -1");

    // Of the eight records, three are kept: the second and the seventh in region 0, the last in
    // region 3.
    ASSERT_EQ(m_Playfield->regionTiles[0].size(), 2u);
    EXPECT_EQ(m_Playfield->regionTiles[0][0]->pos.z, 50);
    // The push of 3 is stored as -3, the scale of 12 is capped at 10, and the placeholder name and
    // group are dropped to null.
    const auto& scrubbed = m_Playfield->regionTiles[0][1];
    EXPECT_EQ(scrubbed->depthPush, -3);
    EXPECT_EQ(scrubbed->_scale, 10);
    EXPECT_TRUE(scrubbed->name.isNull());
    EXPECT_TRUE(scrubbed->group.isNull());
    EXPECT_EQ(scrubbed->depthAdj, -500);
    EXPECT_EQ(m_Playfield->lastRegion(), 3);
    ASSERT_EQ(m_Playfield->gameplayObjects.size(), 2u);
    // Both objects came with luid 0, so each gets a fresh one, above the highest tile luid of 8
    // and different from the other's.
    EXPECT_GT(m_Playfield->gameplayObjects[0]->luid(), 8);
    EXPECT_NE(m_Playfield->gameplayObjects[0]->luid(), m_Playfield->gameplayObjects[1]->luid());
    EXPECT_EQ(m_Playfield->gameplayObjects[0]->region, 3);
}

TEST_F(PlayfieldLoadTest, ALevelLoadedOverAnotherDropsTheOldTilesFromTheCollisionGrid) {
    auto first = std::make_shared<vo::PlayfieldPriusVO>();
    first->m_TilePriuses.as<rt::VectorObject>()->push(tileRecord(4, 4, 2, 1, {{"type", 1}}));
    m_Playfield->loadLevel("levels/first.sno");
    m_Services->deliver(levelBytes(first));
    ASSERT_EQ(m_Playfield->getCollGridObjects(IsoVec(4, 4, 0), 0).size(), 1u);
    // Held weakly, so that the test does not itself keep the old tile alive and hide a reference
    // left in a list or grid.
    std::weak_ptr<Tile> wall = m_Playfield->regionTiles[0][0];

    auto second = std::make_shared<vo::PlayfieldPriusVO>();
    // Same cell and same luid as the first level's wall, so a leftover would show as a second
    // object in the cell.
    second->m_TilePriuses.as<rt::VectorObject>()->push(tileRecord(4, 4, 1, 1));
    m_Playfield->loadLevel("levels/second.sno");
    m_Services->deliver(levelBytes(second));
    const auto& cell = m_Playfield->getCollGridObjects(IsoVec(4, 4, 0), 0);
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_EQ(cell[0], m_Playfield->regionTiles[0][0]);
    EXPECT_TRUE(wall.expired());
}

TEST_F(PlayfieldLoadTest, CounterTriggersTheStagesInTurn) {
    Tile tile;
    // Two loads are pending, so the first decrement must not trigger anything; only the return to
    // zero does.
    m_Playfield->incPendingTileLoads(&tile);
    m_Playfield->incPendingTileLoads(&tile);
    m_Playfield->decPendingTileLoads(&tile);
    EXPECT_FALSE(m_Playfield->hasTriggeredEvents());
    m_Playfield->decPendingTileLoads(&tile);
    EXPECT_TRUE(m_Playfield->hasTriggeredEvents());
    m_Playfield->handleTriggeredEvents();
    // No tile loading: the second stage is due at the next poll.
    EXPECT_EQ(m_Playfield->m_PlayfieldLoadState, 1);
    EXPECT_TRUE(m_Playfield->hasTriggeredEvents());
    int loaded = 0;
    m_Playfield->addEventListener(Playfield::EVENT_PLAYFIELD_LOADED, [&loaded](gpu2d::events::Event&) { ++loaded; });
    m_Playfield->handleTriggeredEvents();
    // The state is 1 only between the stages. The second stage sets it back to 0 and sends the
    // loaded event once.
    EXPECT_EQ(m_Playfield->m_PlayfieldLoadState, 0);
    EXPECT_EQ(loaded, 1);
    // A decrement when nothing is pending must not start the stages again.
    m_Playfield->decPendingTileLoads(&tile);
    EXPECT_FALSE(m_Playfield->hasTriggeredEvents());
}

TEST_F(PlayfieldLoadTest, FillsARectangleOfCells) {
    // Corners 0, 1 and 3 span the rectangle; the third is far off and has no influence. Columns
    // 2.4 to 5.6 round to 2 to 6 and rows run from 1 to 3, so 5 x 3 = 15 tiles are made.
    std::vector<IsoVec> corners = {IsoVec(2.4, 3, 0), IsoVec(5.6, 3, 0), IsoVec(100, 100, 0), IsoVec(2.4, 1, 0)};
    m_Playfield->loadTilesByRect(corners, TileTag::getTagByID(1), Playfield::LAYER_BACKGROUND);
    const auto& tiles = *m_Playfield->layerTiles[0];
    ASSERT_EQ(tiles.size(), 15u);
    EXPECT_EQ(tiles.front()->pos.col(), 2);
    EXPECT_EQ(tiles.front()->pos.row(), 1);
    EXPECT_EQ(tiles.back()->pos.col(), 6);
    EXPECT_EQ(tiles.back()->pos.row(), 3);
}

TEST_F(PlayfieldLoadTest, HomeWorldKeepsMovableTilesWhereThePlayerPutThem) {
    m_Services->home = true;
    auto tags = std::make_shared<vo::TileGameDataVO>();
    // Decoration 11 is movable; record 1 says the player may move it.
    auto mine = std::make_shared<Tile>();
    mine->setTag(TileTag::getTagByID(11));
    mine->pos.setFromScalars(30, 30, 0);
    // The build table is looked up by luid, so this tile answers for the level's record 1, which
    // would put it at 1, 1.
    m_Services->buildTable[1] = mine;
    auto data = std::make_shared<vo::TileGameDataVO>();
    auto level = std::make_shared<vo::PlayfieldPriusVO>();
    level->m_TilePriuses.as<rt::VectorObject>()->push(tileRecord(1, 1, 11, 1, {{"type", 11}, {"gameData", data}}));
    auto locked = std::make_shared<vo::TileGameDataVO>();
    // With a storeItemId set, the record stays a level tile in locked mode and its luid is not
    // looked up in the build table.
    locked->storeItemId = 77;
    level->m_TilePriuses.as<rt::VectorObject>()->push(tileRecord(0, 0, 1, 2, {{"gameData", locked}}));
    m_Playfield->loadLevel("levels/home.sno");
    m_Services->deliver(levelBytes(level));
    EXPECT_TRUE(mine->pos.equalsScalar(30, 30, 0));
    EXPECT_EQ(m_Services->buildTableLuids, std::vector<int32_t>{1});
    // Only the locked tile is entered. Record 1 makes no second tile, because the player's own
    // stands for it.
    ASSERT_EQ(m_Playfield->regionTiles[0].size(), 1u);
    EXPECT_EQ(m_Playfield->regionTiles[0][0]->getPlayfieldMode(), Tile::kPlayfieldModeLocked);
}

TEST_F(PlayfieldLoadTest, ReadsTheXmlForm) {
    // The first tile has no id and gets 1, and its group is percent-decoded, %41 being "A". The
    // second is dropped for region 25, as in the binary form.
    m_Playfield->parseLevelXml(R"(<level><highest_luid>40</highest_luid>
        <tile><row>2</row><col>3</col><luid>5</luid><group>%41b</group>
          <game_data><action>teleport</action><tileLink>2</tileLink></game_data></tile>
        <tile><row>1</row><col>1</col><id>2</id><type>1</type><reg>25</reg></tile>
        <object><type>5</type><reg>2</reg><game_data><action>collision</action></game_data></object>
        </level>)");
    ASSERT_EQ(m_Playfield->regionTiles[0].size(), 1u);
    const auto& t = m_Playfield->regionTiles[0][0];
    EXPECT_EQ(t->id(), 1);
    EXPECT_EQ(t->group.toString(), "Ab");
    EXPECT_EQ(t->tileGameData()->tileLink, 2);
    EXPECT_EQ(m_Playfield->actionTiles.size(), 1u);
    ASSERT_EQ(m_Playfield->gameplayObjects.size(), 1u);
    EXPECT_EQ(m_Playfield->gameplayObjects[0]->region, 2);
    // At least 40 and not exactly 40, since the object has no luid of its own and takes a fresh
    // one from the counter.
    EXPECT_GE(GameObj::getHighestLevelUID(), 40);
}

// A square floor of side x side tiles, luid col * side + row + 1.
std::shared_ptr<vo::PlayfieldPriusVO> playfieldLoadTestFloor(int32_t side) {
    auto level = std::make_shared<vo::PlayfieldPriusVO>();
    // Rows run outside while luids count down the columns, so with side 5 the records come as 1,
    // 6, 11 and so on. Neither the file order nor the luid order equals the sorted one.
    for (int32_t row = 0; row < side; ++row) {
        for (int32_t col = 0; col < side; ++col) {
            auto record = std::make_shared<vo::TilePriusVO>();
            record->col = col;
            record->row = row;
            record->id = 1;
            record->luid = col * side + row + 1;
            record->setKey("layer", Playfield::LAYER_BACKGROUND);
            level->m_TilePriuses.as<rt::VectorObject>()->push(record);
        }
    }
    return level;
}

TEST_F(PlayfieldLoadTest, TheFinishedLoadSortsTheFloorsTooAndAsksForAFirstPet) {
    m_Playfield->loadLevel("levels/floor.sno");
    m_Services->deliver(levelBytes(playfieldLoadTestFloor(5)));
    // Each tile's art arriving enters it into the grids, as in the game.
    Tile art;
    // One extra pending load holds the stages back until each tile has been entered; the sort
    // would otherwise run on unfilled grids.
    m_Playfield->incPendingTileLoads(&art);
    for (const auto& t : m_Playfield->regionTiles[0])
        m_Playfield->updateTilePosition(t, t->layer, rt::Value());
    m_Playfield->decPendingTileLoads(&art);
    // Two calls, since each runs one stage and loading ends with the second.
    m_Playfield->handleTriggeredEvents();
    m_Playfield->handleTriggeredEvents();
    ASSERT_FALSE(m_Playfield->m_LevelLoading);
    // A player without pets is offered one once the level is there.
    EXPECT_EQ(std::count(m_Services->calls.begin(), m_Services->calls.end(), "checkForNoPets"), 1);
    const auto& sorted = m_Playfield->sortGrid(Playfield::LAYER_BACKGROUND, 0).m_SortedTiles;
    ASSERT_TRUE(sorted);
    std::vector<int32_t> luids;
    for (const auto& t : *sorted)
        luids.push_back(t->luid());
    ASSERT_EQ(luids.size(), 25u);
    // Tiles are ordered by diagonals of equal col + row, the larger column first: 1 is cell 0,0,
    // then 6 and 2 are 1,0 and 0,1, then 11, 7 and 3 are 2,0, 1,1 and 0,2.
    EXPECT_EQ(std::vector<int32_t>(luids.begin(), luids.begin() + 6),
              (std::vector<int32_t>{1, 6, 2, 11, 7, 3}));
}

TEST_F(PlayfieldLoadTest, ALevelLeftWhileItsStagesWaitDoesNotFinishTheNextOne) {
    int loaded = 0;
    m_Playfield->addEventListener(Playfield::EVENT_PLAYFIELD_LOADED,
                                  [&loaded](gpu2d::events::Event&) { ++loaded; });
    Tile art;
    struct Case {
        const char* name;
        bool unloadAll;   // leaving through unloadAll instead of the next loadLevel
        bool lateTrigger; // the old level's last art ends after the next request
    };
    for (const Case& c :
         {Case{"next load", false, false}, Case{"unload", true, false}, Case{"late art", false, true}}) {
        // The listener is added once for the three cases, so the count has to start over in each.
        loaded = 0;
        m_Playfield->loadLevel("levels/first.sno");
        m_Services->deliver(levelBytes(playfieldLoadTestFloor(2)));
        m_Playfield->incPendingTileLoads(&art);
        m_Playfield->decPendingTileLoads(&art);
        m_Playfield->handleTriggeredEvents();
        // The first level now waits between its two stages, which is the moment at which it is
        // left.
        ASSERT_EQ(m_Playfield->m_PlayfieldLoadState, 1) << c.name;
        if (c.unloadAll)
            m_Playfield->unloadAll();
        m_Playfield->loadLevel("levels/second.sno");
        // The pending count falls to zero while the second level is only requested. That must not
        // count as its tiles having arrived.
        if (c.lateTrigger) {
            m_Playfield->incPendingTileLoads(&art);
            m_Playfield->decPendingTileLoads(&art);
        }
        // The old level's second stage must be gone: no loaded event, state 0, and the new level
        // still loading.
        m_Playfield->handleTriggeredEvents();
        EXPECT_EQ(loaded, 0) << c.name;
        EXPECT_EQ(m_Playfield->m_PlayfieldLoadState, 0) << c.name;
        EXPECT_TRUE(m_Playfield->m_LevelLoading) << c.name;
        m_Services->deliver(levelBytes(playfieldLoadTestFloor(3)));
        m_Playfield->incPendingTileLoads(&art);
        m_Playfield->decPendingTileLoads(&art);
        // The second level then goes through both of its stages as usual and is announced exactly
        // once.
        m_Playfield->handleTriggeredEvents();
        m_Playfield->handleTriggeredEvents();
        EXPECT_EQ(loaded, 1) << c.name;
        EXPECT_FALSE(m_Playfield->m_LevelLoading) << c.name;
        EXPECT_FALSE(m_Playfield->hasTriggeredEvents()) << c.name;
    }
}

TEST_F(PlayfieldLoadTest, ALevelPastItsBudgetSkipsTheRestWithOneLine) {
    rt::Config& config = rt::Config::instance();
    // Two separate limits: the number of tiles, and the sum of cells covered by tiles and
    // collision rectangles.
    config.set("maxLevelTiles", 10);
    config.set("maxLevelFootprintCells", 400);
    struct Case {
        const char* name;
        int32_t plain;  // 1 x 1 floors
        double scale;   // of a 3 x 3 building after them
        int32_t rects;  // collision rectangles of 10 x 10 cells
        size_t tiles;   // entered
        size_t objects; // entered
        size_t lines;   // budget lines
    };
    // In "cells" the rectangle of 100 cells would still fit beside the 2 used, but nothing is
    // entered once the budget has been passed. In "scaled" 2 + 324 = 326 cells are used and the
    // rectangle would make 426. In "rects" the sum is 312, and a fourth rectangle would make 412.
    const Case cases[] = {
        {"under", 9, 1, 0, 10, 0, 0},     // 10 tiles: the last admitted
        {"tiles", 12, 1, 0, 10, 0, 1},    // the 11th and the rest skipped
        {"cells", 2, 10, 1, 2, 0, 1},     // 30 x 30 = 900 cells: skipped, and the rest
        {"scaled", 2, 6, 1, 3, 0, 1},     // 18 x 18 = 324 cells fit, the rectangle not
        {"rects", 3, 1, 3, 4, 3, 0},      // 3 + 9 + 300 cells
        {"rects past", 3, 1, 4, 4, 3, 1}, // the fourth rectangle is past 400
    };
    for (const Case& c : cases) {
        m_Errors.clear();
        auto level = std::make_shared<vo::PlayfieldPriusVO>();
        auto tiles = level->m_TilePriuses.as<rt::VectorObject>();
        for (int32_t i = 0; i < c.plain; ++i)
            tiles->push(tileRecord(i, 0, 1, i + 1));
        // Pushed after the plain floors and before the objects, because the order of the records
        // decides what the budget still admits.
        tiles->push(tileRecord(5, 5, 14, 100, {{"type", 11}, {"scale", c.scale}}));
        auto objects = level->m_GameObjPriuses.as<rt::VectorObject>();
        for (int32_t i = 0; i < c.rects; ++i) {
            auto data = std::make_shared<vo::RectGameDataVO>();
            data->width = 10;
            data->height = 10;
            // These luids stay clear of the tiles' 1 to 12 and 100, so no record is renumbered as
            // a repeat.
            objects->push(objectRecord(5, 200 + i, {{"gameData", data}}));
        }
        m_Playfield->loadLevel("levels/big.sno");
        m_Services->deliver(levelBytes(level));
        size_t tileCount = 0;
        for (const auto& region : m_Playfield->regionTiles)
            tileCount += region.size();
        EXPECT_EQ(tileCount, c.tiles) << c.name;
        EXPECT_EQ(m_Playfield->gameplayObjects.size(), c.objects) << c.name;
        size_t lines = 0;
        // Counts only the budget's own line, so that other warnings do not disturb the result; one
        // line covers everything skipped.
        for (const std::string& line : m_Errors)
            lines += line.find("levels/big.sno is past its budget") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
    // The configuration is a single shared instance, so the limits would otherwise apply to later
    // tests. The checks in the loop are EXPECTs, which do not return early and skip this.
    config.unset("maxLevelTiles");
    config.unset("maxLevelFootprintCells");
}

TEST_F(PlayfieldLoadTest, ExtremeRowsColumnsAndDepthPushesStayInRange) {
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t col, row;
        bool kept;
    };
    // 1000 is the last value allowed in either direction and 1001 is out. The lowest int32 has no
    // positive counterpart, so a check through its absolute value would overflow.
    for (const Case& c :
         {Case{kLowest, 0, false}, {0, kLowest, false}, {-1000, 1000, true}, {1001, 0, false}}) {
        m_Errors.clear();
        auto level = std::make_shared<vo::PlayfieldPriusVO>();
        level->m_TilePriuses.as<rt::VectorObject>()->push(
            tileRecord(c.col, c.row, 1, 1, {{"depthPush", kLowest}}));
        m_Playfield->loadLevel("levels/range.sno");
        m_Services->deliver(levelBytes(level));
        ASSERT_EQ(m_Playfield->regionTiles[0].size(), c.kept ? 1u : 0u) << c.col << "," << c.row;
        if (c.kept)
            EXPECT_EQ(m_Playfield->regionTiles[0][0]->depthPush, kLowest);
        else
            EXPECT_EQ(m_Errors.size(), 1u);
    }
}

TEST_F(PlayfieldLoadTest, ARepeatedLuidTakesAFreshOneWithALine) {
    auto level = std::make_shared<vo::PlayfieldPriusVO>();
    // The level claims 5 as its highest luid although 6 and 7 occur further on, so counting up
    // from 5 alone would hand out an id that a later record owns.
    level->m_HighestLuid = 5;
    auto tiles = level->m_TilePriuses.as<rt::VectorObject>();
    tiles->push(tileRecord(0, 0, 1, 5, {{"gameData", std::make_shared<vo::TileGameDataVO>()}}));
    // Repeats 5 and must take a fresh luid, but not 6, which the next tile brings and keeps.
    tiles->push(tileRecord(1, 0, 1, 5));
    tiles->push(tileRecord(2, 0, 1, 6));
    auto objects = level->m_GameObjPriuses.as<rt::VectorObject>();
    // Tiles and objects share one range of luids, so this 5 clashes with the first tile's.
    objects->push(objectRecord(5, 5));
    objects->push(objectRecord(6, 7));
    objects->push(objectRecord(6, 7));
    m_Playfield->loadLevel("levels/twins.sno");
    m_Services->deliver(levelBytes(level));
    const auto& region = m_Playfield->regionTiles[0];
    ASSERT_EQ(region.size(), 3u);
    // The first holder of a luid keeps it, and a lookup finds that one: 5 the first tile, 6 the
    // third, 7 the second object.
    EXPECT_EQ(m_Playfield->getObjectByLuid(5), region[0]);
    EXPECT_EQ(m_Playfield->getTileByLuid(6), region[2]);
    ASSERT_EQ(m_Playfield->gameplayObjects.size(), 3u);
    EXPECT_EQ(m_Playfield->getObjectByLuid(7), m_Playfield->gameplayObjects[1]);
    std::vector<int32_t> luids = {region[0]->luid(), region[1]->luid(), region[2]->luid()};
    for (const auto& obj : m_Playfield->gameplayObjects)
        luids.push_back(obj->luid());
    // Sorting brings equal luids side by side, so adjacent_find reaching the end means that the
    // six are all different.
    std::sort(luids.begin(), luids.end());
    EXPECT_EQ(std::adjacent_find(luids.begin(), luids.end()), luids.end());
    // The renumbered ones must be found under their new luids too, not just carry them.
    for (int32_t luid : luids)
        EXPECT_NE(m_Playfield->getObjectByLuid(luid), nullptr) << luid;
    // One line for each repeat, in loading order. The tile line names the luid only, while the
    // object lines give the object's index as well.
    ASSERT_EQ(m_Errors.size(), 3u);
    EXPECT_NE(m_Errors[0].find("levels/twins.sno: tile luid 5 repeats"), std::string::npos) << m_Errors[0];
    EXPECT_NE(m_Errors[1].find("object 0 repeats luid 5"), std::string::npos) << m_Errors[1];
    EXPECT_NE(m_Errors[2].find("object 2 repeats luid 7"), std::string::npos) << m_Errors[2];
}

TEST_F(PlayfieldLoadTest, ALevelWhoseIdsLeaveNoFreshOneIsRefused) {
    // The largest level luid. A build luid is LUID_BUILD_OFFSET plus such a number, and the offset
    // plus kMax is the int32 maximum.
    constexpr int32_t kMax = GameObj::kMaxLevelUID;
    struct Case {
        int32_t highest;
        int32_t tileLuid;
        bool loads;
    };
    // A level loads only if at least one fresh luid is left. A highest of kMax - 1 leaves one,
    // kMax none. Build luids count without their offset: offset + kMax - 1 leaves one as well, the
    // int32 maximum none. The bare offset, with nothing added, is refused too.
    const Case cases[] = {
        {kMax - 1, 3, true},
        {kMax, 3, false},
        {5, std::numeric_limits<int32_t>::max(), false},
        {5, GameObj::LUID_BUILD_OFFSET, false},
        {std::numeric_limits<int32_t>::max(), 3, false},
        {5, GameObj::LUID_BUILD_OFFSET + kMax - 1, true},
    };
    for (const Case& c : cases) {
        m_Services->failures.clear();
        auto level = std::make_shared<vo::PlayfieldPriusVO>();
        level->m_HighestLuid = c.highest;
        level->m_TilePriuses.as<rt::VectorObject>()->push(tileRecord(0, 0, 1, c.tileLuid));
        m_Playfield->loadLevel("levels/edge.sno");
        m_Services->deliver(levelBytes(level));
        // A refusal is reported exactly once, and a level that loads reports no failure.
        EXPECT_EQ(m_Services->failures.size(), c.loads ? 0u : 1u) << c.highest << " " << c.tileLuid;
        if (c.loads) {
            // The one fresh id left is handed out; after it the counter refuses.
            EXPECT_EQ(GameObj::getNewBuildUID(), std::numeric_limits<int32_t>::max());
            // The counter is static and now used up, yet the last case loads after the first one
            // did this, so loading another level has to start it over.
            EXPECT_THROW(GameObj::getNewLevelUID(), rt::RangeError);
        }
    }
}

} // namespace
} // namespace engine
