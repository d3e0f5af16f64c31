// A placed tile built from its save record, and the two ranges of local
// unique ids.

#include "managers/DataTableFixture.h"

#include "engine/defs/Defs.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TileSaveData.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Vector.h"

using engine::GameObj;
using engine::Tile;
using engine::TileTag;

namespace {

// The definition id and the building id differ, so a lookup made with the wrong one of the two
// finds no building.
constexpr int32_t kTileRecordHabitat = 40;
constexpr int32_t kTileRecordHabitatBuilding = 3;

// Capacities 2, 4 and 6 sit at upgrade indexes 0, 1 and 2. No two are alike, so a capacity read
// back tells which upgrade it came from.
std::shared_ptr<managers::vo::BuildingTagVO> tileRecordHabitat() {
    auto building = std::make_shared<managers::vo::BuildingTagVO>();
    building->id = kTileRecordHabitatBuilding;
    building->type = "habitat";
    auto upgrades = rt::VectorObject::create("com.vexmoor.managers.vo.BuildingUpgradeVO");
    for (int32_t capacity : {2, 4, 6}) {
        auto upgrade = std::make_shared<managers::vo::BuildingUpgradeVO>();
        upgrade->m_Capacity = capacity;
        upgrades->push(rt::Value(upgrade));
    }
    building->upgrades = rt::Value(upgrades);
    return building;
}

} // namespace

// Puts a table of two definitions, building 40 and natural 41, behind the static lookups, and
// keeps a save root under which the tests create their records.
class TileRecordTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        // Starts the uid counter afresh, because the tests below expect exact uids and an earlier
        // test may have moved it.
        GameObj::initLevelUIDs();
        auto habitat = TileTag::newTileTag(TileTag::ITEM_TYPE_BUILDING, kTileRecordHabitat);
        habitat->buildingID = kTileRecordHabitatBuilding;
        auto tags = rt::VectorObject::create("com.vexmoor.engine.TileTag");
        tags->push(rt::Value(habitat));
        tags->push(rt::Value(TileTag::newTileTag(TileTag::ITEM_TYPE_NATURAL, 41)));
        auto table = rt::Object::create();
        table->set(TileTag::kDataKey, rt::Value(tags));
        loadDataTable(table);
        // Has to follow loadDataTable: init files the definitions out of the table loaded just
        // before, and getTagByID would not find 40 or 41 otherwise.
        TileTag::init();
        const auto building = tileRecordHabitat();
        // The lambda holds its own shared pointer, so the building outlives SetUp for as long as
        // the lookup is installed. An id other than 3 gives null.
        Tile::setBuildingTagLookup(
            [building](int32_t id) { return id == building->id ? building : nullptr; });
        m_Root = io2::PlayerSaveData::create("5", nullptr);
    }
    void TearDown() override {
        // The lookup, the uid counter, the registry and the definitions are static and would carry
        // over into the next test. The base class is torn down last, the reverse of SetUp.
        Tile::reset();
        GameObj::initLevelUIDs();
        engine::DDLRegistry::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // Makes a record in the root's tile table with a fixed cell of (7, -2, 1). The rotation is
    // left unset, so a tile built from it shows the record's default.
    std::shared_ptr<io2::TileSaveData> savedTile(int32_t tagId, int32_t luid) {
        auto record = io2::TileSaveData::create(std::nullopt, m_Root->m_Tiles);
        record->setTagId(tagId);
        record->setLuid(luid);
        record->setX(7);
        record->setY(-2);
        record->setZ(1);
        return record;
    }

    std::shared_ptr<io2::PlayerSaveData> m_Root;
};

// Follows one record into a tile, through its building data, and back again when the definition
// changes.
TEST_F(TileRecordTest, ATileTakesItsDefinitionLuidAndPositionFromTheRecord) {
    const auto record = savedTile(kTileRecordHabitat, GameObj::LUID_BUILD_OFFSET + 9);
    const auto tile = Tile::io2Constructor(record);
    ASSERT_NE(tile->tag(), nullptr);
    EXPECT_EQ(tile->id(), kTileRecordHabitat);
    EXPECT_EQ(tile->luid(), GameObj::LUID_BUILD_OFFSET + 9);
    // The record sets no rotation and the tile reports 0, whereas a default-constructed Tile
    // starts at 1, so the value does come from the record.
    EXPECT_EQ(tile->rot(), 0);
    EXPECT_EQ(tile->pos.x, 7);
    EXPECT_EQ(tile->pos.y, -2);
    EXPECT_EQ(tile->pos.z, 1);
    EXPECT_EQ(tile->getSaveData(), record);
    EXPECT_TRUE(tile->isABuilding());
    ASSERT_NE(tile->getBuildingTag(), nullptr);
    EXPECT_EQ(tile->customClassInstance, nullptr);
    // Later build uids never repeat the loaded one.
    EXPECT_EQ(GameObj::getNewBuildUID(), GameObj::LUID_BUILD_OFFSET + 10);

    // The capacity of the building's upgrade, the last one past the end, 0 without a building.
    auto buildingRecord = io2::BuildingSaveData::create(std::nullopt, m_Root->m_BuildingTable);
    // Upgrade 1 is what -1 falls back to below: index 1 of {2, 4, 6} gives 4. An explicit 0 gives
    // 2, and 7 is held to the last index and gives 6.
    buildingRecord->setUpgrade(1);
    tile->setBuildingData(std::make_shared<game::tracked::BuildingDataVO>(buildingRecord));
    EXPECT_EQ(tile->getCapacity(-1), 4);
    EXPECT_EQ(tile->getCapacity(0), 2);
    EXPECT_EQ(tile->getCapacity(7), 6);
    const auto rock = Tile::io2Constructor(savedTile(41, 3));
    EXPECT_FALSE(rock->isABuilding());
    EXPECT_EQ(rock->getCapacity(-1), 0);

    // The definition id goes back to both records.
    tile->setTag(TileTag::getTagByID(41));
    // The tile keeps writing to the record it was built from; the building record is reached
    // through the building data attached above.
    EXPECT_EQ(record->getTagId(), 41);
    EXPECT_EQ(buildingRecord->getTileId(), 41);
}

// The table holds 40 and 41, so 999 matches nothing. The tile still gets a non-null tag, with id 1
// like a bare TileTag, and callers can read its definition without a null check.
TEST_F(TileRecordTest, AnUnknownDefinitionBecomesAPlaceholder) {
    const auto tile = Tile::io2Constructor(savedTile(999, 4));
    ASSERT_NE(tile->tag(), nullptr);
    EXPECT_EQ(tile->id(), 1);
    EXPECT_FALSE(tile->isABuilding());
}

// One counter, two ranges: level uids from 2, build uids above the offset.
TEST_F(TileRecordTest, LevelAndBuildUidsShareOneCounter) {
    // The reset counter hands out 2, then 3 as a build uid (offset + 3), then 4, so a number used
    // in one range is skipped in the other.
    EXPECT_EQ(GameObj::getNewLevelUID(), 2);
    EXPECT_EQ(GameObj::getNewBuildUID(), GameObj::LUID_BUILD_OFFSET + 3);
    EXPECT_EQ(GameObj::getNewLevelUID(), 4);
    // The offset itself still belongs to the level range; build uids begin one above it.
    EXPECT_FALSE(GameObj::isBuildUID(GameObj::LUID_BUILD_OFFSET));
    EXPECT_TRUE(GameObj::isBuildUID(GameObj::LUID_BUILD_OFFSET + 1));
    Tile tile;
    // Taking on luid 20 lifts the counter, so the next level uid is 21. The lower luid 5 leaves it
    // there, which keeps new uids clear of those already in use.
    tile.setLuid(20);
    EXPECT_EQ(GameObj::getNewLevelUID(), 21);
    tile.setLuid(5);
    EXPECT_EQ(GameObj::getHighestLevelUID(), 21);
}
