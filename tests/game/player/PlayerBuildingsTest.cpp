// The player's tiles, groups, level-defined tiles, building records and
// queries, item upgrades, and the home world's build table and shield.

#include "game/player/PlayerFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/GameObjStateVO.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/LevelDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/session/PlayfieldBindings.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/ItemSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TileSaveData.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <numeric>

namespace {

using game::Player;

// Tile definitions: a fence group (stages 1, 3 and another 3), a decoration,
// and one building of each type the queries name.
constexpr int32_t kFenceGroup = 5;
constexpr int32_t kFenceStage1 = 101;
constexpr int32_t kFenceStage3 = 103;
// Shares group and stage with the definition above, so the search for the highest stage meets a
// tie.
constexpr int32_t kFenceStage3Other = 104;
constexpr int32_t kFlower = 110;
// Tile ids 200 to 205 belong to building ids 20 to 25. SetUp makes the link twice: in each tile's
// buildingID and in the building tags the services return.
constexpr int32_t kLaboratory = 200;
constexpr int32_t kCrystallizer = 201;
constexpr int32_t kCosmicForge = 202;
constexpr int32_t kSpaceShip = 203;
constexpr int32_t kHabitat = 204;
constexpr int32_t kCryo = 205;

// Job types are part of the key under which a test stores the answer of a fake job lookup, and
// they appear as plain numbers in the recorded calls: "4 -2" is an upgrade job on an idle slot.
constexpr uint32_t kApptUpgrade = 4;
constexpr uint32_t kApptCrystalStorage = 10;
constexpr uint32_t kApptCrystallize = 11;
// Selectors used in place of a slot number. They are negative so that they cannot be mistaken for
// a real slot, which counts from 0. A stored answer is found under its own selector alone, so a
// test has to use the one the player's code asks with.
constexpr int32_t kSlotAny = -1;
constexpr int32_t kSlotIdle = -2;
constexpr int32_t kSlotScheduled = -3;

// Tiles outside a group pass -1 for both group and stage, and decorations pass building id 0.
std::shared_ptr<engine::TileTag> playerBuildingsTestTag(int32_t itemType, int32_t id, int32_t group,
                                                        int32_t stage, int32_t buildingId) {
    auto tag = engine::TileTag::newTileTag(itemType, id);
    tag->tileGroup = group;
    tag->groupIndex = stage;
    tag->buildingID = buildingId;
    return tag;
}

std::shared_ptr<managers::vo::BuildingTagVO> playerBuildingsTestBuilding(int32_t id, std::string type) {
    auto building = std::make_shared<managers::vo::BuildingTagVO>();
    building->id = id;
    building->type = std::move(type);
    return building;
}

// A slot record of a building, as the building service would hand it out.
std::shared_ptr<game::tracked::BuildingAppointmentDataVO>
playerBuildingsTestJob(const std::shared_ptr<game::tracked::BuildingDataVO>& building, int32_t type,
                       int32_t slot) {
    // Held by reference because addAppointmentData grows this same list and the loop reads its
    // size again on each pass. Asking for slot 2 of an empty list adds slots 0, 1 and 2; asking
    // for a slot that exists adds nothing and returns the job already there.
    auto& list = building->getAppointmentDatasForType(type);
    while (static_cast<int32_t>(list.size()) <= slot)
        building->addAppointmentData(type, static_cast<int32_t>(list.size()));
    return list[static_cast<size_t>(slot)];
}

// A main player on top of a small set of tile and building definitions. The player's calls to the
// outside end in m_Services, which writes them down in m_Calls and answers from maps that a test
// fills beforehand. Tests therefore place tiles, clear m_Calls, act, and compare the whole list,
// so that an extra or misplaced call fails as well.
class PlayerBuildingsTest : public vex::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        // The uids handed out by getNewBuildUID come from static state that outlives a test, so it
        // is set up here and again in TearDown.
        engine::GameObj::initLevelUIDs();
        using engine::TileTag;
        // The callback lets a derived fixture add its own definitions to the same table before it
        // is loaded, as there is a single load for both.
        loadTileTags(
            {
                playerBuildingsTestTag(TileTag::ITEM_TYPE_DECOR, kFenceStage1, kFenceGroup, 1, 0),
                playerBuildingsTestTag(TileTag::ITEM_TYPE_DECOR, kFenceStage3, kFenceGroup, 3, 0),
                playerBuildingsTestTag(TileTag::ITEM_TYPE_DECOR, kFenceStage3Other, kFenceGroup, 3, 0),
                playerBuildingsTestTag(TileTag::ITEM_TYPE_DECOR, kFlower, -1, -1, 0),
                playerBuildingsTestTag(TileTag::ITEM_TYPE_BUILDING, kLaboratory, -1, -1, 20),
                playerBuildingsTestTag(TileTag::ITEM_TYPE_BUILDING, kCrystallizer, -1, -1, 21),
                playerBuildingsTestTag(TileTag::ITEM_TYPE_BUILDING, kCosmicForge, -1, -1, 22),
                playerBuildingsTestTag(TileTag::ITEM_TYPE_BUILDING, kSpaceShip, -1, -1, 23),
                playerBuildingsTestTag(TileTag::ITEM_TYPE_BUILDING, kHabitat, -1, -1, 24),
                playerBuildingsTestTag(TileTag::ITEM_TYPE_BUILDING, kCryo, -1, -1, 25),
            },
            [this](rt::Object& table) { addDefinitions(table); });
        // Runs after the table is loaded, since the catalogues take their entries from it. The two
        // hooks are virtual and are called from SetUp, not from a constructor, so a derived
        // override is reached.
        startCatalogues();

        auto laboratory = playerBuildingsTestBuilding(20, "laboratory");
        auto items = rt::VectorObject::create("com.vexmoor.managers.vo.BuildingItemVO");
        // Items 7 and 8 are what the laboratory can make. The item upgrade tests rely on exactly
        // these two ids.
        for (double lootId : {7.0, 8.0}) {
            auto item = std::make_shared<managers::vo::BuildingItemVO>();
            item->m_ItemId = lootId;
            items->push(rt::Value(item));
        }
        laboratory->items = rt::Value(items);
        // Keyed by building id, not by tile id: tile 200 carries building id 20, and 20 leads to
        // the type "laboratory" that the queries compare with.
        m_Services->m_BuildingTags = {{20, laboratory},
                                      {21, playerBuildingsTestBuilding(21, "crystallizer")},
                                      {22, playerBuildingsTestBuilding(22, "cosmic forge")},
                                      {23, playerBuildingsTestBuilding(23, "space ship")},
                                      {24, playerBuildingsTestBuilding(24, "habitat")},
                                      {25, playerBuildingsTestBuilding(25, "cryo")}};
        auto services = m_Services;
        // The lookup is static on Tile, so it captures a copy of the shared pointer and not the
        // fixture. The services then stay alive for as long as the lookup is installed.
        engine::Tile::setBuildingTagLookup([services](int32_t id) { return services->getBuildingTag(id); });
        // Made last, when definitions, building tags and the lookup are all in place.
        m_Player = makeMainPlayer();
    }
    // More definitions for the data table, and the catalogues to start after the tiles'.
    virtual void addDefinitions(rt::Object&) {}
    virtual void startCatalogues() {}

    void TearDown() override {
        // The player goes first, while the static tables its tiles refer to still stand; the base
        // fixture cleans up last, in the reverse of SetUp.
        m_Player.reset();
        engine::Tile::reset();
        engine::GameObj::initLevelUIDs();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        PlayerFixture::TearDown();
    }

    // Puts a tile straight into the build table under a fresh uid, without a building record.
    // Tiles placed with the default position share one spot, so a test that cares about position
    // must pass its own.
    std::shared_ptr<engine::Tile> place(int32_t tagId, double x = 2, double y = 3) {
        return m_Player->newBuildTableTile(engine::TileTag::getTagByID(tagId),
                                           engine::GameObj::getNewBuildUID(),
                                           std::make_shared<engine::IsoVec>(x, y, 0));
    }
    // A building tile with a record at that upgrade level.
    std::shared_ptr<engine::Tile> placeBuilding(int32_t tagId, int32_t upgrade) {
        auto tile = place(tagId);
        // The second argument is the level the record belongs to. The record is not attached by
        // creating it: without setBuildingData below, the tile would count as a building without
        // data.
        auto data = m_Player->createBuildingData(tile->luid(), 244);
        data->setUpgrade(upgrade);
        tile->setBuildingData(data);
        return tile;
    }
    // Returns a handle for eventsSeen, not a count. The number of events has to be read later,
    // after the action under test.
    int32_t countEvents(std::string_view type) {
        auto counter = std::make_shared<int32_t>(0);
        // The listener shares ownership of its counter, so the count stays valid when m_Counters
        // grows and moves its elements.
        m_Player->addEventListener(type, [counter](gpu2d::events::Event&) { ++*counter; });
        m_Counters.push_back(counter);
        return static_cast<int32_t>(m_Counters.size()) - 1;
    }
    int32_t eventsSeen(int32_t counter) const { return *m_Counters[static_cast<size_t>(counter)]; }
    // Lists the saved tiles, not the build table, because removal has to clear both and a test can
    // empty one without the other.
    std::vector<int32_t> savedTileLuids() const {
        std::vector<int32_t> luids;
        const auto& tiles = m_Player->m_PlayerSaveData->m_Tiles;
        for (int32_t i = 0; i < tiles->length(); ++i)
            luids.push_back(tiles->recordAt<io2::TileSaveData>(i)->getLuid());
        return luids;
    }
    // Reads the first slots of the store of removed level tiles, where -1 marks a free slot. The
    // count must not exceed the length of the store.
    std::vector<int32_t> removedSlots(int32_t count) const {
        std::vector<int32_t> slots;
        for (int32_t i = 0; i < count; ++i)
            slots.push_back(m_Player->m_PlayerSaveData->m_RemovedTileLuids->getAt(i).toInt32());
        return slots;
    }

    Player::PlayerPtr m_Player;
    // Grows only, since countEvents hands out positions in it.
    std::vector<std::shared_ptr<int32_t>> m_Counters;
};

// ---- tiles ---------------------------------------------------------------------------

TEST_F(PlayerBuildingsTest, AddNewTileRecordsShowsAndManagesABuilding) {
    // The fractions show that the record and the picture treat the position differently. The
    // record cuts towards zero, so 3.7, 4.5, -1.2 is saved as 3, 4, -1, where rounding down would
    // give -2. The tile is drawn at x and y rounded to 4 and 5, with z left at -1.2.
    auto tile = m_Player->addNewTile(engine::TileTag::getTagByID(kLaboratory),
                                     std::make_shared<engine::IsoVec>(3.7, 4.5, -1.2));
    ASSERT_TRUE(tile);
    EXPECT_TRUE(engine::GameObj::isBuildUID(tile->luid()));
    EXPECT_TRUE(m_Player->inBuildTable(tile));
    const auto record = m_Player->m_PlayerSaveData->m_Tiles->recordAt<io2::TileSaveData>(0);
    EXPECT_EQ(record->getLuid(), tile->luid());
    EXPECT_EQ(record->getTagId(), kLaboratory);
    EXPECT_EQ(record->getX(), 3);
    EXPECT_EQ(record->getY(), 4);
    EXPECT_EQ(record->getZ(), -1);
    const std::string luid = std::to_string(tile->luid());
    // The order matters: the building's data exists before the tile is loaded, and the building is
    // managed last, once the tile is on the playfield.
    EXPECT_EQ(
        m_Services->m_Calls,
        (std::vector<std::string>{"createBuildingDataFromTile " + luid, "loadTile " + luid,
                                  "renderTileAt " + luid + " 4 5 -1.2", "playfieldAddTile " + luid + " 1",
                                  "playfieldMoveTile " + luid + " 1", "manageBuilding " + luid}));
    // The laboratory's items got their upgrade records at level 0.
    ASSERT_TRUE(m_Player->getItemUpgradeData(7));
    EXPECT_EQ(m_Player->getItemUpgradeData(8)->getUpgradeLevel(), 0);
}

TEST_F(PlayerBuildingsTest, NewTilesNeedADefinitionAPositionAndTheSaveRecord) {
    const auto position = std::make_shared<engine::IsoVec>(1, 1, 0);
    EXPECT_THROW(m_Player->addNewTile(nullptr, position), rt::Error);
    EXPECT_THROW(m_Player->addNewTile(engine::TileTag::getTagByID(kFlower), nullptr), rt::Error);
    // With the save record gone, a tile could not be saved. The call has to throw before it
    // touches the build table, or a tile would remain that has no record.
    m_Player->m_PlayerSaveData.reset();
    EXPECT_THROW(m_Player->newBuildTableTile(engine::TileTag::getTagByID(kFlower), 9, position), rt::Error);
    EXPECT_TRUE(m_Player->buildTable.empty());
}

TEST_F(PlayerBuildingsTest, TileQueriesCountByDefinitionAndFilterBuildingsByType) {
    place(kFlower);
    place(kFlower);
    auto lab = place(kLaboratory);
    auto ship = place(kSpaceShip);
    EXPECT_EQ(m_Player->getTileCount(kFlower), 2);
    EXPECT_EQ(m_Player->buildTableCount(kLaboratory), 1);
    // The two flowers are left out because they are decorations. The laboratory comes before the
    // ship, in the order of placing.
    EXPECT_EQ(m_Player->getBuildingTiles(std::nullopt),
              (std::vector<std::shared_ptr<engine::Tile>>{lab, ship}));
    EXPECT_EQ(m_Player->getBuildingTiles("space ship"), (std::vector<std::shared_ptr<engine::Tile>>{ship}));
    // A type without tiles gives no list at all, not an empty one, so a caller must test the
    // result before using it.
    EXPECT_EQ(m_Player->getBuildingTiles("habitat"), std::nullopt);
}

TEST_F(PlayerBuildingsTest, GetTileFromBuildTableLooksInTheMainPlayersTable) {
    auto tile = place(kFlower);
    auto other = makeOtherPlayer(7);
    // Player 7 has no such tile of its own. The lookup goes to the main player's table whichever
    // player is asked.
    EXPECT_EQ(other->getTileFromBuildTable(tile->luid()), tile);
    EXPECT_EQ(m_Player->getTileFromBuildTable(tile->luid() + 1), nullptr);
}

// ---- groups ----------------------------------------------------------------------------

TEST_F(PlayerBuildingsTest, UpgradeGroupedTilesBringsOnlyTheLaggingTilesUpOnce) {
    auto stage1 = place(kFenceStage1);
    auto stage3 = place(kFenceStage3);
    place(kFenceStage3Other);
    const int32_t upgrades = countEvents(Player::kEventUpgradeGroup);

    // Definitions 103 and 104 are both at stage 3; the tile placed first decides, so 103 is the
    // target.
    EXPECT_EQ(m_Player->getHighestGroupUpgrade(kFenceGroup)->id, kFenceStage3);
    m_Services->m_Calls.clear();
    m_Player->upgradeGroupedTiles(kFenceGroup);
    // The tile object and its luid stay the same while its definition changes from 101 to 103,
    // both on the tile and in its saved record. Unloading before loading lets the new look replace
    // the old one.
    EXPECT_EQ(stage1->id(), kFenceStage3);
    EXPECT_EQ(stage1->getSaveData()->getTagId(), kFenceStage3);
    const std::string luid = std::to_string(stage1->luid());
    // Just the stage 1 tile is reloaded. The tile with definition 104 already stands at stage 3,
    // so it is not turned into 103.
    EXPECT_EQ(m_Services->m_Calls, (std::vector<std::string>{"unloadTile " + luid, "loadTile " + luid}));
    EXPECT_EQ(eventsSeen(upgrades), 1);

    // Nothing lags behind any more, so a second run must not announce an upgrade.
    m_Player->upgradeGroupedTiles(kFenceGroup);
    EXPECT_EQ(eventsSeen(upgrades), 1);
    EXPECT_EQ(stage3->id(), kFenceStage3);
}

TEST_F(PlayerBuildingsTest, AGroupWithoutTilesIsNullAndUpgradesNothing) {
    place(kFlower);
    const int32_t upgrades = countEvents(Player::kEventUpgradeGroup);
    // The flower has group -1 and so does not belong to the fence group. Each query has its own
    // answer for a group without tiles: no list, a count of 0, and a null definition.
    EXPECT_EQ(m_Player->getGroupedTiles(kFenceGroup), std::nullopt);
    EXPECT_EQ(m_Player->getGroupedTileCount(kFenceGroup), 0);
    EXPECT_EQ(m_Player->getHighestGroupUpgrade(kFenceGroup), nullptr);
    m_Player->upgradeGroup(engine::TileTag::getTagByID(kFenceStage3));
    EXPECT_EQ(eventsSeen(upgrades), 0);
}

TEST_F(PlayerBuildingsTest, ConstructionCompleteCountsTilesWithoutAScheduledConstructionJob) {
    auto building = placeBuilding(kCrystallizer, 0);
    placeBuilding(kCrystallizer, 0);
    auto job = playerBuildingsTestJob(building->buildingData(), 12, 0);
    // The job is stored for the first building alone. The second has no construction job and
    // counts as complete throughout.
    m_Services->m_AppointmentData[{building->luid(), 12u, kSlotScheduled}] = job;
    EXPECT_EQ(m_Player->constructionCompleteCount(kCrystallizer), 2);
    // Finding a job is not enough to call the building unfinished; the job must also have a
    // duration. As created it leaves the count at 2, and with 60 set the count falls to 1.
    job->getSaveData()->setDuration(60);
    EXPECT_EQ(m_Player->constructionCompleteCount(kCrystallizer), 1);
}

// ---- level-defined tiles ---------------------------------------------------------------

TEST_F(PlayerBuildingsTest, ARemovedLevelTileIsSkippedUntilTheLevelNoLongerDefinesIt) {
    auto kept = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kFlower), 11,
                                            std::make_shared<engine::IsoVec>(1, 1, 0));
    auto removed = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kFlower), 12,
                                               std::make_shared<engine::IsoVec>(2, 1, 0));
    // Tells the player which luids the level itself defines. A deleted tile is remembered only if
    // it is among them, because the level would otherwise bring it back.
    m_Player->setBuildTableTileLuids({11, 12});
    EXPECT_TRUE(m_Player->isTileFromLevelDef(*removed));

    m_Player->deleteTile(removed);
    // Luid 12 takes the first free slot of the store, and the next slot still holds -1.
    EXPECT_EQ(removedSlots(2), (std::vector<int32_t>{12, -1}));
    EXPECT_TRUE(m_Player->shouldIgnoreTileFromLevelDef(12));
    EXPECT_FALSE(m_Player->shouldIgnoreTileFromLevelDef(11));
    EXPECT_EQ(m_Player->buildTable, (std::vector<std::shared_ptr<engine::Tile>>{kept}));

    // Once the level stops defining tile 12, its entry has no use and the slot returns to -1. This
    // keeps the limited store from filling up with old luids.
    m_Player->setBuildTableTileLuids({11});
    EXPECT_EQ(removedSlots(1), (std::vector<int32_t>{-1}));
    EXPECT_FALSE(m_Player->shouldIgnoreTileFromLevelDef(12));
}

TEST_F(PlayerBuildingsTest, AwayFromHomeTheTileAndItsRecordsGoButNothingIsRecordedAsRemoved) {
    auto lab = placeBuilding(kLaboratory, 0);
    m_Player->setBuildTableTileLuids({lab->luid()});
    // The tile does count as defined by the level, so being away from home is the one reason why
    // its removal is not remembered.
    m_Services->m_OnHomeWorld = false;
    const int32_t removals = countEvents(Player::EVENT_TILE_REMOVED);
    m_Services->m_Calls.clear();

    m_Player->deleteTile(lab);
    const std::string luid = std::to_string(lab->luid());
    // The building's data is destroyed before the tile's data is removed. The decoration removed
    // in a later test gets just the second call, since it has no building data.
    EXPECT_EQ(m_Services->m_Calls, (std::vector<std::string>{"destroyBuildingDataFromTile " + luid,
                                                             "removeTileData " + luid + " -1"}));
    EXPECT_TRUE(savedTileLuids().empty());
    EXPECT_EQ(removedSlots(1), (std::vector<int32_t>{-1}));
    EXPECT_FALSE(m_Player->inBuildTable(lab));
    EXPECT_EQ(eventsSeen(removals), 1);
    EXPECT_FALSE(m_Player->shouldIgnoreTileFromLevelDef(lab->luid()));
}

TEST_F(PlayerBuildingsTest, ALevelWithMorePlayerTilesThanTheStoreIsReported) {
    // The length is read from the store, so the test follows a change of its size. One luid more
    // than fits is enough to trigger the report.
    const int32_t store = m_Player->m_PlayerSaveData->m_RemovedTileLuids->length();
    std::vector<int32_t> luids(static_cast<size_t>(store) + 1);
    std::iota(luids.begin(), luids.end(), 1);
    m_Player->setBuildTableTileLuids(luids);
    EXPECT_EQ(logLinesWith("more player tiles than PlayerSaveData.removedTileLuids can store").size(), 1u);
}

TEST_F(PlayerBuildingsTest, RemovingATileNotInTheBuildTableStillDropsItsDataAndRecord) {
    auto tile = place(kFlower);
    // Empties the table behind the player's back, so the tile is missing there while its saved
    // record remains.
    m_Player->buildTable.clear();
    const int32_t removals = countEvents(Player::EVENT_TILE_REMOVED);
    int32_t removedId = 0;
    m_Player->addEventListener(Player::EVENT_TILE_REMOVED, [&removedId](gpu2d::events::Event& event) {
        // The cast holds because this event is sent as a CustomEvent. Its id is that of the tile's
        // definition, here 110, and not the luid.
        removedId = static_cast<game::CustomEvent&>(event).id;
    });
    m_Services->m_Calls.clear();
    // The result says only whether the tile was in the table. The service call, the saved record
    // and the event are dealt with even when it is false.
    EXPECT_FALSE(m_Player->removeTileFromBuildTable(tile));
    EXPECT_EQ(m_Services->m_Calls,
              (std::vector<std::string>{"removeTileData " + std::to_string(tile->luid()) + " -1"}));
    EXPECT_TRUE(savedTileLuids().empty());
    EXPECT_EQ(eventsSeen(removals), 1);
    EXPECT_EQ(removedId, kFlower);
}

// ---- building records ------------------------------------------------------------------

TEST_F(PlayerBuildingsTest, BuildingRecordsAreFoundByLuidAndLevelAndDestroyedByLuid) {
    auto first = m_Player->createBuildingData(30, 244);
    m_Player->createBuildingData(31, 244);
    EXPECT_EQ(m_Player->getBuildingData(30, 244), first);
    // Luid and level must both match, as the same luid can have a record on more than one level.
    EXPECT_EQ(m_Player->getBuildingData(30, 245), nullptr);

    const auto& saved = m_Player->m_PlayerSaveData->m_BuildingTable;
    // An unknown luid changes neither the saved table nor the runtime one.
    m_Player->destroyBuildingData(99);
    EXPECT_EQ(saved->length(), 2);
    EXPECT_EQ(m_Player->buildingTable.size(), 2u);

    // Taken before the destruction, since afterwards the record can no longer be reached through
    // the player and its deleted mark could not be checked.
    auto record = first->getSaveData();
    m_Player->destroyBuildingData(30);
    EXPECT_EQ(saved->length(), 1);
    EXPECT_EQ(saved->recordAt<io2::BuildingSaveData>(0)->getLuid(), 31);
    EXPECT_TRUE(record->getIsDeleted());
    EXPECT_EQ(m_Player->getBuildingData(30, 244), nullptr);
}

// ---- building queries ------------------------------------------------------------------

TEST_F(PlayerBuildingsTest, UpgradeAlreadyCountsAScheduledJobOnlyWhenAsked) {
    auto lab = placeBuilding(kLaboratory, 2);
    // The laboratory stands at 2 and one upgrade is under way. Counting the job makes it 3, which
    // meets the request; without the job, 2 is the most that can be asked for.
    m_Services->m_ScheduledAppointments.insert({lab->luid(), kApptUpgrade, kSlotAny});
    EXPECT_TRUE(m_Player->hasBuildingUpgradeAlready("laboratory", 3, true));
    EXPECT_FALSE(m_Player->hasBuildingUpgradeAlready("laboratory", 3, false));
    EXPECT_TRUE(m_Player->hasBuildingUpgradeAlready("laboratory", 2, false));
    // No forge has been placed, so even level 0 is not reached: a building has to exist first.
    EXPECT_FALSE(m_Player->hasBuildingUpgradeAlready("cosmic forge", 0, false));
}

TEST_F(PlayerBuildingsTest, UpgradeBuildingsSchedulesFreeJobsAndCompletesThemWhenInstant) {
    auto first = placeBuilding(kCrystallizer, 1);
    auto second = placeBuilding(kCrystallizer, 1);
    m_Services->m_Calls.clear();
    m_Player->upgradeBuildings("crystallizer", 2, Player::kFlagUpgradeBuildingsNone);
    const std::string a = std::to_string(first->luid());
    const std::string b = std::to_string(second->luid());
    // The target is 2, so the job starts from level 1 and goes to an idle slot (-2). Both
    // crystallizers get one, in the order of placing.
    EXPECT_EQ(m_Services->m_Calls,
              (std::vector<std::string>{"scheduleAppointment " + a + " 4 -2 fromLevel=1 flags=1",
                                        "scheduleAppointment " + b + " 4 -2 fromLevel=1 flags=1"}));
    m_Services->m_Calls.clear();
    // The fake services only write calls down and leave both buildings at level 1, which is why
    // the same two can be scheduled again.
    m_Player->upgradeBuildings("crystallizer", 2, Player::kFlagUpgradeBuildingsInstant);
    // An instant upgrade finishes one building before it starts the next. The job is scheduled on
    // an idle slot (-2), then sped up and completed as a scheduled one (-3), so the order of the
    // three calls cannot change.
    EXPECT_EQ(
        m_Services->m_Calls,
        (std::vector<std::string>{
            "scheduleAppointment " + a + " 4 -2 fromLevel=1 flags=1", "speedUpAppointment " + a + " 4 -3",
            "completeAppointment " + a + " 4 -3", "scheduleAppointment " + b + " 4 -2 fromLevel=1 flags=1",
            "speedUpAppointment " + b + " 4 -3", "completeAppointment " + b + " 4 -3"}));
}

TEST_F(PlayerBuildingsTest, BuildingToUpgradeIsTheFirstThatCanTakeTheJob) {
    placeBuilding(kLaboratory, 1);
    auto second = placeBuilding(kLaboratory, 2);
    EXPECT_FALSE(m_Player->hasBuildingToUpgrade("laboratory", 3));
    // Permission is given by luid. The first laboratory stays refused, so the search must pass
    // over it and go on to the second, not stop at the first of the right type.
    m_Services->m_CanSchedule.insert(second->luid());
    EXPECT_EQ(m_Player->getBuildingToUpgrade("laboratory", 3), second);
    EXPECT_EQ(m_Player->getBuildingAtUpgrade("laboratory", 2), second);
    EXPECT_FALSE(m_Player->hasBuildingAtUpgrade("laboratory", 3));
}

TEST_F(PlayerBuildingsTest, AFreeCrystallizerSlotLeavesRoomForARunningCrystallizeJob) {
    auto building = placeBuilding(kCrystallizer, 0);
    const auto data = building->buildingData();
    auto idle0 = playerBuildingsTestJob(data, kApptCrystalStorage, 0);
    auto idle1 = playerBuildingsTestJob(data, kApptCrystalStorage, 1);
    // One idle storage slot and one running crystallize job: the job will need the slot for its
    // crystal, so 1 - 1 = 0 are free and the result is null.
    m_Services->m_AppointmentDatas[{building->luid(), kApptCrystalStorage, kSlotIdle}] = {idle0};
    m_Services->m_AppointmentData[{building->luid(), kApptCrystallize, kSlotScheduled}] =
        playerBuildingsTestJob(data, kApptCrystallize, 0);
    EXPECT_EQ(m_Player->getFreeCrystalizerAppointment(), nullptr);

    // With two idle slots, 2 - 1 = 1 is free, and the first idle one is returned.
    m_Services->m_AppointmentDatas[{building->luid(), kApptCrystalStorage, kSlotIdle}] = {idle0, idle1};
    EXPECT_EQ(m_Player->getFreeCrystalizerAppointment(), idle0);

    // A building under construction takes no crystal.
    m_Services->m_ScheduledAppointments.insert({building->luid(), 12u, kSlotAny});
    EXPECT_EQ(m_Player->getFreeCrystalizerAppointment(), nullptr);
}

TEST_F(PlayerBuildingsTest, BattleItemsAreTheFinishedValidCraftsOfEveryLaboratory) {
    auto first = placeBuilding(kLaboratory, 0);
    auto second = placeBuilding(kLaboratory, 0);
    // Without a single finished craft the result is no list, not an empty one.
    EXPECT_EQ(m_Player->getAllBattleItems(), std::nullopt);
    auto crafted = playerBuildingsTestJob(first->buildingData(), 5, 0);
    crafted->getLaboratoryItemData()->setLootId(7);
    // Its loot id is left as created, which counts as no item, so this job must be missing from
    // the result.
    auto empty = playerBuildingsTestJob(first->buildingData(), 5, 1);
    auto later = playerBuildingsTestJob(second->buildingData(), 5, 0);
    // Loot id 0 is a valid item. A check that treated 0 as empty would lose this craft.
    later->getLaboratoryItemData()->setLootId(0);
    m_Services->m_AppointmentDatas[{first->luid(), 5u, -8}] = {crafted, empty};
    m_Services->m_AppointmentDatas[{second->luid(), 5u, -8}] = {later};
    // The crafts of both laboratories are joined into one list, in the order of the buildings.
    EXPECT_EQ(m_Player->getAllBattleItems(), (Player::BuildingAppointmentList::value_type{crafted, later}));
}

TEST_F(PlayerBuildingsTest, ForgeAndShipUpgradesAreZeroWithoutTheBuildingOrItsData) {
    EXPECT_EQ(m_Player->getCosmicForgeUpgrade(), 0);
    EXPECT_EQ(m_Player->getShipUpgrade(), 0);
    // These tiles stand in the build table but have no building record, and so are treated as if
    // the buildings were absent.
    place(kCosmicForge);
    place(kSpaceShip);
    EXPECT_EQ(m_Player->getCosmicForge(), nullptr);
    EXPECT_EQ(m_Player->getCosmicForgeUpgrade(), 0);
    EXPECT_EQ(m_Player->getShipUpgrade(), 0);
    // A second forge, this time with data. The search must pass over the first forge tile and find
    // this one.
    auto forge = placeBuilding(kCosmicForge, 3);
    placeBuilding(kSpaceShip, 2);
    EXPECT_EQ(m_Player->getCosmicForge(), forge);
    EXPECT_EQ(m_Player->getCosmicForgeUpgrade(), 3);
    EXPECT_EQ(m_Player->getShipUpgrade(), 2);
}

TEST_F(PlayerBuildingsTest, SpaceshipRoomIsTenWithoutAShipOrItsUpgrade) {
    EXPECT_EQ(m_Player->getTotalSpaceShipSize(1), 10);
    placeBuilding(kSpaceShip, 1);
    // The ship exists now, but no upgrade definition is stored for it yet, so the room stays at
    // the default of 10 until the definition with 14 slots is added below.
    EXPECT_EQ(m_Player->getTotalSpaceShipSize(1), 10);
    auto upgrade = std::make_shared<managers::vo::BuildingUpgradeVO>();
    upgrade->spaceShipSlots = 14;
    m_Services->m_BuildingUpgrades[1] = upgrade;
    EXPECT_EQ(m_Player->getTotalSpaceShipSize(1), 14);
}

TEST_F(PlayerBuildingsTest, HabitatPercentGoesToEveryTileAsOfNowUnlessTimed) {
    auto first = place(kLaboratory);
    auto second = place(kFlower);
    m_Services->m_Calls.clear();
    // Without a time the call uses the current one, which is 1000000 in this fixture, as in the
    // shield test. The flower gets the call as well: tiles are not filtered by type here.
    m_Player->setHabitatPercent(0.5);
    m_Player->setHabitatPercent(0.25, 77);
    const std::string a = std::to_string(first->luid());
    const std::string b = std::to_string(second->luid());
    EXPECT_EQ(m_Services->m_Calls,
              (std::vector<std::string>{"setBuildingHarvestPercent " + a + " 0.5 1000000",
                                        "setBuildingHarvestPercent " + b + " 0.5 1000000",
                                        "setBuildingHarvestPercent " + a + " 0.25 77",
                                        "setBuildingHarvestPercent " + b + " 0.25 77"}));
}

// ---- item upgrades ---------------------------------------------------------------------

TEST_F(PlayerBuildingsTest, ItemUpgradeRecordsOnlyRise) {
    struct Case {
        int32_t stored;
        int32_t asked;
        int32_t expected;
    };
    // Asking for 2 where 5 is stored keeps 5; asking for 2 where 1 is stored raises it to 2. In
    // both cases the existing record is returned and no second one is made.
    for (const Case& c : {Case{5, 2, 5}, Case{1, 2, 2}}) {
        SCOPED_TRACE(c.stored);
        auto record = m_Player->createItemUpgradeData(7, c.stored);
        EXPECT_EQ(m_Player->createItemUpgradeData(7, c.asked), record);
        EXPECT_EQ(record->getUpgradeLevel(), c.expected);
        // Clears item 7 before the next case, which would otherwise find the record at level 5 and
        // could not start from 1.
        record->destroy();
        m_Player->m_PlayerSaveData->m_ItemUpgrades->splice(0, 1);
    }
}

TEST_F(PlayerBuildingsTest, OnlyALaboratoryGivesItsMissingItemsRecords) {
    m_Player->createItemUpgradeData(7, 4);
    // None of these three may add a record: a building that is not a laboratory, a decoration, and
    // an id without a definition, which must not throw either.
    m_Player->checkTileItemUpgradeDatas(kCrystallizer);
    m_Player->checkTileItemUpgradeDatas(kFlower);
    m_Player->checkTileItemUpgradeDatas(999);
    EXPECT_EQ(m_Player->m_PlayerSaveData->m_ItemUpgrades->length(), 1);
    m_Player->checkTileItemUpgradeDatas(kLaboratory);
    EXPECT_EQ(m_Player->m_PlayerSaveData->m_ItemUpgrades->length(), 2);
    // The laboratory's list holds 7 and 8, but 7 already has a record. It keeps its level 4, and
    // just the missing item 8 is added at 0.
    EXPECT_EQ(m_Player->getItemUpgradeData(7)->getUpgradeLevel(), 4);
    EXPECT_EQ(m_Player->getItemUpgradeData(8)->getUpgradeLevel(), 0);
}

// ---- levels ----------------------------------------------------------------------------

TEST_F(PlayerBuildingsTest, ResetLevelForgetsTheLevelsRuntimeDataOnly) {
    m_Player->activePlanetID = 300;
    // The active planet is held twice, at runtime and in the save data, and the reset has to clear
    // both.
    m_Player->m_PlayerSaveData->setActivePlanetId(300);
    for (int32_t id : {300, 301}) {
        auto level = std::make_shared<game::tracked::LevelDataVO>();
        level->id = id;
        m_Player->levelTable.push_back(level);
        auto state = std::make_shared<engine::vo::GameObjStateVO>();
        state->level = id;
        m_Player->gameObjStateTable.push_back(state);
        // Both levels use luid 40, so the reset must choose by level; choosing by luid would drop
        // the record of level 301 too.
        m_Player->createBuildingData(40, id);
    }
    m_Player->resetLevel(300);
    EXPECT_EQ(m_Player->activePlanetID, 0);
    EXPECT_EQ(m_Player->m_PlayerSaveData->getActivePlanetId(), 0);
    ASSERT_EQ(m_Player->levelTable.size(), 1u);
    EXPECT_EQ(m_Player->levelTable[0]->id, 301);
    ASSERT_EQ(m_Player->gameObjStateTable.size(), 1u);
    EXPECT_EQ(m_Player->gameObjStateTable[0]->level, 301);
    ASSERT_EQ(m_Player->buildingTable.size(), 1u);
    EXPECT_EQ(m_Player->buildingTable[0]->level(), 301);
    // The dropped building's record stays saved.
    EXPECT_EQ(m_Player->m_PlayerSaveData->m_BuildingTable->length(), 2);
}

// ---- shield ----------------------------------------------------------------------------

TEST_F(PlayerBuildingsTest, ShieldTimeExtendsARunningShieldOrStartsFromNow) {
    const int32_t now = 1000000;
    const int32_t shieldEvents = countEvents(Player::kEventAddShieldTime);
    struct Case {
        int32_t storedEnd;
        int32_t expectedEnd;
    };
    // A shield that ended a day ago starts again from now, giving now + 3600. One with 600 seconds
    // left is extended from its end: 600 + 3600 = 4200 seconds from now.
    for (const Case& c : {Case{now - 86400, now + 3600}, Case{now + 600, now + 600 + 3600}}) {
        m_Player->m_PlayerSaveData->setShieldEndTime(c.storedEnd);
        m_Player->addShieldTime(3600);
        EXPECT_EQ(m_Player->getShieldEndTime(), c.expectedEnd);
        EXPECT_TRUE(m_Player->hasShield());
    }
    EXPECT_EQ(eventsSeen(shieldEvents), 2);
    m_Player->clearShieldTime();
    // Clearing sets the end to the current time, not to 0. A shield that ends exactly now no
    // longer protects, so the end must be later than now for hasShield to hold.
    EXPECT_EQ(m_Player->getShieldEndTime(), now);
    EXPECT_FALSE(m_Player->hasShield());
    // Clearing a running shield is announced with the same event as adding time, hence 3.
    EXPECT_EQ(eventsSeen(shieldEvents), 3);
    // Without an active shield nothing changes and nothing is announced.
    m_Player->m_PlayerSaveData->setShieldEndTime(now - 5);
    m_Player->clearShieldTime();
    EXPECT_EQ(m_Player->getShieldEndTime(), now - 5);
    EXPECT_EQ(eventsSeen(shieldEvents), 3);
}

// ---- other players ---------------------------------------------------------------------

TEST_F(PlayerBuildingsTest, AnotherPlayersTilesAndShieldQueueNoSaves) {
    auto other = makeOtherPlayer(7);
    other->newBuildTableTile(engine::TileTag::getTagByID(kFlower), 50,
                             std::make_shared<engine::IsoVec>(1, 1, 0));
    other->addShieldTime(60);
    other->createItemUpgradeData(7, 1);
    other->setSpaceshipLevel(3);
    // Player 7's records have "7" as their root name. Other dirty objects may well be present,
    // since the main player was set up before; the check is just that none belongs to player 7.
    for (const auto& dirty : engine::DDLRegistry::dirtyObjects())
        EXPECT_NE(engine::DDLObject::getRootName(dirty), "7") << dirty->getFieldSpecification();
    // The changes do take effect on the other player's data; they are merely not queued for
    // saving.
    EXPECT_EQ(other->getSpaceshipLevel(), 3);
}

// ---- pets of buildings -----------------------------------------------------------------

// Two beasts: 11 of a rarity that breeds, 12 of one that does not; each
// makes 100 lunar an hour at level 1 and takes 3 and 2 spaceship slots.
class PlayerBuildingsPetsTest : public PlayerBuildingsTest {
protected:
    // Called while the base fixture fills its data table, before startCatalogues reads the entries
    // back.
    void addDefinitions(rt::Object& table) override {
        std::vector<rt::Value> rarities;
        for (int32_t id : {1, 2}) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            rarity->m_Id = id;
            rarity->m_Name = id == 1 ? "common" : "uncommon";
            rarity->m_LunarProductionPerHourBase = 100;
            // Gives 30 for rarity 1 and 60 for rarity 2. The egg test expects the 60 for monster
            // 12.
            rarity->m_SellPrice = id * 30;
            // Whether a beast can breed depends on this cap for the player's level. Rarity 2 gets
            // no cap, which makes monster 12 the kind that does not breed.
            if (id == 1)
                rarity->m_BreedingCapsByPlayerLevel->set("1", 1.0);
            rarities.emplace_back(rarity);
        }
        std::vector<rt::Value> monsters;
        for (int32_t id : {11, 12}) {
            auto monster = std::make_shared<engine::MonsterTag>();
            monster->id = id;
            monster->name = "beast_" + std::to_string(id);
            // Links monster 11 to rarity 1 and monster 12 to rarity 2.
            monster->rarityId = id - 10;
            monster->elementId = 1;
            monster->setSpaceShipSlots(id == 11 ? 3 : 2);
            monsters.emplace_back(monster);
        }
        auto element = std::make_shared<managers::vo::ElementVO>();
        element->m_Id = 1;
        element->m_Name = "element1";
        table.set(managers::MonsterRarityManager::kDataKey,
                  playerBuildingsTestVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        table.set(managers::ElementManager::kDataKey,
                  playerBuildingsTestVector(managers::vo::ElementVO::kAlias, {rt::Value(element)}));
        table.set(managers::MonsterManager::kDataKey,
                  playerBuildingsTestVector(engine::MonsterTag::kAlias, monsters));
        table.set(managers::LocalizationManager::kDataKeyMessages, rt::Value(rt::Dictionary::create()));
        table.set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
    }
    // Rarities and elements start before the monsters, which refer to both by id.
    void startCatalogues() override {
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
    }
    void TearDown() override {
        PlayerBuildingsTest::TearDown();
        managers::LocalizationManager::reset();
    }

    // The alias names the element type of the vector, so it has to match the class of the items
    // passed in.
    static rt::Value playerBuildingsTestVector(const char* alias, const std::vector<rt::Value>& items) {
        auto vector = rt::VectorObject::create(alias);
        vector->items() = items;
        return rt::Value(vector);
    }
    // Creates the saved record under the player's pets and adds the pet to the runtime list, as
    // the queries go through the latter. The index is what jobs and parties refer to; the monster
    // id chooses the definition.
    Player::PetPtr addPet(int32_t index, int32_t monsterId) {
        auto record = io2::PetSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                               m_Player->m_PlayerSaveData->m_Pets);
        record->setTagId(monsterId);
        record->setLevel(1);
        record->setIndex(index);
        auto pet = std::make_shared<engine::Pet>(record, 42, rt::Value::null());
        m_Player->m_Pets.push_back(pet);
        return pet;
    }
    // A building whose jobs hold these pet indices.
    void house(int32_t tagId, const std::vector<int32_t>& petIndices) {
        // Each call places one more building and gives it a job of type 0 per pet, in slots 0, 1,
        // 2 and so on. The pets need not exist, which lets a test house an index that leads
        // nowhere.
        auto building = placeBuilding(tagId, 0);
        Player::BuildingAppointmentList::value_type jobs;
        for (int32_t petIndex : petIndices) {
            auto job = playerBuildingsTestJob(building->buildingData(), 0, static_cast<int32_t>(jobs.size()));
            job->setPetIndex(petIndex);
            jobs.push_back(job);
        }
        // Stored under the selector for any slot, so the whole list is returned in one lookup.
        m_Services->m_AppointmentDatas[{building->luid(), 0u, kSlotAny}] = jobs;
    }
};

TEST_F(PlayerBuildingsPetsTest, HabitatPetsLeaveOutMissingAndExcludedPets) {
    EXPECT_EQ(m_Player->getHabitatPets(Player::kHabitatPetExcludeNone), std::nullopt);
    EXPECT_EQ(m_Player->getHabitatEarnRate(), 0);

    auto breeding = addPet(1, 11);
    breeding->setInBreeding(true);
    auto fusing = addPet(2, 11);
    fusing->setInFusion(true);
    auto idleBreeder = addPet(3, 11);
    auto nonBreeder = addPet(4, 12);
    auto frozen = addPet(5, 11);
    // Index 9 has no pet and must be left out without ending the list, as pet 3 comes after it.
    house(kHabitat, {1, 2, 9, 3});
    house(kHabitat, {4});
    house(kCryo, {5});
    using Pets = Player::BuildingPetList::value_type;
    struct Case {
        int32_t flags;
        Pets habitat;
        Pets habitatAndCryo;
    };
    // The frozen pet sits in the cryo building, so it appears in the second list alone. The first
    // flag set removes pets by what they are doing now, which is why the non-breeding beast stays.
    const Case cases[] = {
        {Player::kHabitatPetExcludeNone,
         {breeding, fusing, idleBreeder, nonBreeder},
         {breeding, fusing, idleBreeder, nonBreeder, frozen}},
        {Player::kHabitatPetExcludeBreeding | Player::kHabitatPetExcludeFusion,
         {idleBreeder, nonBreeder},
         {idleBreeder, nonBreeder, frozen}},
        // Those that cannot breed: breeding, fusing, of a kind that never breeds.
        {Player::kHabitatPetExcludeCanBreed, {idleBreeder}, {idleBreeder, frozen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(m_Player->getHabitatPets(c.flags), c.habitat);
        EXPECT_EQ(m_Player->getHabitatAndCryoPets(c.flags), c.habitatAndCryo);
    }
    // Four habitat pets at 100 an hour each make 400. Breeding and fusing pets still earn, the
    // frozen one does not.
    EXPECT_EQ(m_Player->getHabitatEarnRate(), 400);
}

TEST_F(PlayerBuildingsPetsTest, ThePartysPetsTakeTheirDefinitionsShipRoom) {
    addPet(1, 11);
    addPet(2, 12);
    // Pet 1 takes 3 slots and pet 2 takes 2, so the party needs 5. Empty places (-1) and index 9,
    // which has no pet, add nothing.
    m_Player->m_PartyPetIds[0] = {1, -1, 2, 9, -1, -1};
    EXPECT_EQ(m_Player->getCurrentSpaceShipSize(0), 5);
    EXPECT_EQ(m_Player->getCurrentSpaceShipSize(2), 0);
}

TEST_F(PlayerBuildingsTest, ThePlayfieldAsksTheSignedInPlayerForItsBuildings) {
    game::GamePlayfieldServices services;
    EXPECT_EQ(services.getBuildingTiles(""), nullptr);
    auto lab = place(kLaboratory);
    auto ship = place(kSpaceShip);
    place(kFlower);
    ASSERT_TRUE(services.getBuildingTiles(""));
    // The flower is not a building and is left out. The services return a pointer, null where the
    // player itself would return no list.
    EXPECT_EQ(*services.getBuildingTiles(""), (std::vector<std::shared_ptr<engine::Tile>>{lab, ship}));
    EXPECT_EQ(*services.getBuildingTiles("space ship"), (std::vector<std::shared_ptr<engine::Tile>>{ship}));
    EXPECT_EQ(services.getBuildingTiles("habitat"), nullptr);
}

} // namespace

// Selling and removing pets (the queues topic's rules, on this fixture's housed pets).
TEST_F(PlayerBuildingsPetsTest, CryoPetMayGoWithThreeHousedOthersNeedFour) {
    // Pet 9 is the only pet here and stays in the player's list, so it counts in the checks that
    // follow.
    EXPECT_FALSE(m_Player->canRemovePet(*addPet(9, 11)));
    auto frozen = addPet(1, 11);
    frozen->setInCryo(true);
    auto other = addPet(2, 11);
    // There are now three pets, 9, 1 and 2: enough to sell an egg, but not a pet. Adding pet 3
    // makes four and allows it.
    EXPECT_TRUE(m_Player->canSellEgg());
    EXPECT_FALSE(m_Player->canSellPet());
    addPet(3, 12);
    EXPECT_TRUE(m_Player->canSellPet());
    house(kHabitat, {1, 2, 3});
    // Three pets are housed. The frozen one may go, but the other one needs a fourth housed pet,
    // which the next building supplies with pet 9.
    EXPECT_TRUE(m_Player->canRemovePet(*frozen));
    EXPECT_FALSE(m_Player->canRemovePet(*other));
    house(kHabitat, {9});
    EXPECT_TRUE(m_Player->canRemovePet(*other));
}

// Selling an egg pays its monster's value and leaves the queue entry to the caller.
TEST_F(PlayerBuildingsPetsTest, SellingAnEggPaysAndKeepsItsEntry) {
    auto egg = m_Player->addEggToBattleEggQueue(12);
    const int32_t before = m_Player->getGameVar("currency");
    m_Player->sellEgg(*egg);
    // Monster 12 has rarity 2, whose sell price is 2 * 30 = 60.
    EXPECT_EQ(m_Player->getGameVar("currency"), before + 60);
    EXPECT_EQ(m_Player->getFirstEggData(), egg);
    EXPECT_EQ(egg->getMonsterId(), 12);
    // Without a monster definition there is no price, so the call pays nothing and must not throw.
    m_Player->sellEggByMonsterTag(nullptr);
    EXPECT_EQ(m_Player->getGameVar("currency"), before + 60);
}
