// The player's tiles, tile groups, level-defined tiles, building records,
// building queries by type and item upgrades.

#include "game/player/Player.h"

#include "engine/defs/LevelTag.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/CostVO.h"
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
#include "game/player/PlayerServices.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/ItemSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TileSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerBuildingsLog = "Player";

// The building service's appointment types and slot selectors used here.
constexpr uint32_t kPlayerBuildingsApptDefault = 0;
constexpr uint32_t kPlayerBuildingsApptUpgrade = 4;
constexpr uint32_t kPlayerBuildingsApptCraftItem = 5;
constexpr uint32_t kPlayerBuildingsApptCrystalStorage = 10;
constexpr uint32_t kPlayerBuildingsApptCrystallize = 11;
constexpr uint32_t kPlayerBuildingsApptConstruction = 12;
constexpr int32_t kPlayerBuildingsSlotAny = -1;
constexpr int32_t kPlayerBuildingsSlotIdle = -2;
constexpr int32_t kPlayerBuildingsSlotScheduled = -3;
constexpr int32_t kPlayerBuildingsSlotFinished = -8;
// Scheduling flag: the job is granted, not paid for.
constexpr int32_t kPlayerBuildingsIgnoreCosts = 1;

constexpr std::string_view kPlayerBuildingsLaboratory = "laboratory";
constexpr std::string_view kPlayerBuildingsCrystallizer = "crystallizer";
constexpr std::string_view kPlayerBuildingsCosmicForge = "cosmic forge";
constexpr std::string_view kPlayerBuildingsSpaceShip = "space ship";

// A removed-tile slot that holds no luid.
constexpr int32_t kPlayerBuildingsFreeSlot = -1;

// The options of an upgrade job to `level` that costs nothing.
rt::Value playerBuildingsUpgradeOptions(int32_t level) {
    // For level 5 the options read fromLevel 4 and flags 1. Scheduling, cost queries and
    // can-schedule checks all build their options here, so they ask the service about the same
    // job.
    auto options = rt::Object::create();
    options->set("fromLevel", level - 1);
    options->set("flags", kPlayerBuildingsIgnoreCosts);
    return rt::Value(options);
}

// A tile without a building tag matches no type.
bool playerBuildingsIsType(const engine::Tile& tile, std::string_view type) {
    const auto& buildingTag = tile.getBuildingTag();
    return buildingTag && buildingTag->type == type;
}

// Tiles without a tag answer to group -1.
int32_t playerBuildingsGroup(const engine::Tile& tile) {
    return tile.tag() ? tile.tag()->tileGroup : -1;
}

// A missing tag ranks as -1, below a tag whose index is 0 or more.
int32_t playerBuildingsGroupIndex(const engine::TileTag* tag) {
    return tag ? tag->groupIndex : -1;
}

// The first building of the type that has building data.
std::shared_ptr<engine::Tile>
playerBuildingsFirstWithData(const std::vector<std::shared_ptr<engine::Tile>>& tiles, std::string_view type) {
    // Takes the first match in build table order. Tiles without building data are passed over,
    // which lets callers read buildingData() on the result after checking only the tile itself.
    for (const auto& tile : tiles) {
        if (tile && tile->isABuilding() && playerBuildingsIsType(*tile, type) && tile->buildingData())
            return tile;
    }
    return nullptr;
}

// Throws when a precondition does not hold. A missing position in addNewTile gives
// "Player::addNewTile() - a position is required".
void playerBuildingsRequire(bool present, std::string_view operation, std::string_view what) {
    if (!present)
        throw rt::Error("Player::" + std::string(operation) + "() - " + std::string(what) + " is required");
}

// A null list contains nothing, which covers the time before the level's luids have been set.
bool playerBuildingsContains(const std::vector<int32_t>* list, int32_t value) {
    return list && std::find(list->begin(), list->end(), value) != list->end();
}

} // namespace

// ---- the player's tiles ----------------------------------------------------------------

std::shared_ptr<engine::Tile> Player::addNewTile(const std::shared_ptr<engine::TileTag>& tag,
                                                 const std::shared_ptr<engine::IsoVec>& position) {
    // The three checks come before any change, so a call that fails one of them leaves no record
    // or tile behind.
    playerBuildingsRequire(tag != nullptr, "addNewTile", "a tile definition");
    playerBuildingsRequire(position != nullptr, "addNewTile", "a position");
    playerBuildingsRequire(m_PlayerSaveData != nullptr, "addNewTile", "the save record");
    // If the tile is a laboratory, its items get their upgrade records before the tile itself
    // exists.
    checkTileItemUpgradeDatas(tag->id);
    const int32_t luid = engine::GameObj::getNewBuildUID();
    // Creates the save record and the build table entry. The steps after it bring the same tile
    // into the running game: load, render, playfield, then building service.
    auto tile = newBuildTableTile(tag, luid, position);
    PlayerServices& services = PlayerServices::get();
    services.loadTile(tile);
    services.renderTileAt(tile, rt::num::round(position->x), rt::num::round(position->y), position->z);
    // There may be no playfield. The tile is then still saved, listed and rendered, and only the
    // two playfield steps fall away.
    if (services.hasPlayfield()) {
        services.playfieldAddTile(tile, 1);
        services.playfieldMoveTile(tile, *position, 1);
    }
    if (tile->getBuildingTag())
        services.manageBuilding(tile);
    return tile;
}

// Creates the saved and listed form of a tile without loading or drawing it; addNewTile does that
// afterwards. The caller supplies the luid, and nothing here checks that it is unused.
std::shared_ptr<engine::Tile> Player::newBuildTableTile(const std::shared_ptr<engine::TileTag>& tag,
                                                        int32_t luid,
                                                        const std::shared_ptr<engine::IsoVec>& position) {
    playerBuildingsRequire(tag != nullptr, "newBuildTableTile", "a tile definition");
    playerBuildingsRequire(position != nullptr, "newBuildTableTile", "a position");
    playerBuildingsRequire(m_PlayerSaveData != nullptr, "newBuildTableTile", "the save record");
    auto record =
        io2::TileSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate, m_PlayerSaveData->m_Tiles);
    // The record is filled in completely before the tile is constructed from it.
    record->setLuid(luid);
    record->setTagId(tag->id);
    record->setX(rt::num::toInt32(position->x));
    record->setY(rt::num::toInt32(position->y));
    record->setZ(rt::num::toInt32(position->z));
    auto tile = engine::Tile::io2Constructor(record);
    buildTable.push_back(tile);
    // Building data is made last, when the tile already has its record and its place in
    // buildTable.
    if (tile->isABuilding())
        PlayerServices::get().createBuildingDataFromTile(tile);
    return tile;
}

// Takes a tile out of the running game and then out of the save. The building service and the
// playfield are touched only on the home world, while the record and the list entry go in either
// case.
void Player::deleteTile(const std::shared_ptr<engine::Tile>& tile) {
    if (!tile)
        return;
    PlayerServices& services = PlayerServices::get();
    if (services.onHomeWorld()) {
        // Service and playfield let go of the tile while its record and building data still exist;
        // deleteBuildTableTile destroys those afterwards.
        if (tile->isABuilding())
            services.unmanageBuilding(tile);
        if (services.hasPlayfield())
            services.playfieldRemoveObject(tile, false, true);
    }
    deleteBuildTableTile(tile);
}

// Removes the tile's save record, its building data and its build table entry, and notes the luid
// if the tile came from the level definition. Without a save record only the parts that live
// outside it are handled.
void Player::deleteBuildTableTile(const std::shared_ptr<engine::Tile>& tile) {
    if (!tile)
        return;
    // Read before the record is destroyed, since both the record search and the list of removed
    // tiles need it.
    const int32_t luid = tile->luid();
    if (m_PlayerSaveData) {
        const auto& tiles = m_PlayerSaveData->m_Tiles;
        for (int32_t i = 0; i < tiles->length(); ++i) {
            auto record = tiles->recordAt<io2::TileSaveData>(i);
            if (!record || record->getLuid() != luid)
                continue;
            record->destroy();
            // The splice shifts later records down by one, so the loop has to stop here rather
            // than go on with i.
            tiles->splice(i, 1);
            break;
        }
    }
    PlayerServices& services = PlayerServices::get();
    if (tile->isABuilding())
        services.destroyBuildingDataFromTile(tile);
    // A tile from the level definition would be defined again the next time the level is read, so
    // its luid is kept for shouldIgnoreTileFromLevelDef to find. Tiles the player added need no
    // such note: they are gone once their record is.
    if (m_PlayerSaveData && services.onHomeWorld() &&
        playerBuildingsContains(m_BuildTableTileLuidsFromLevelDef.get(), luid)) {
        const auto& removed = m_PlayerSaveData->m_RemovedTileLuids;
        for (int32_t i = 0; i < removed->length(); ++i) {
            // The list has a fixed set of slots, with -1 marking a free one. The luid goes into
            // the first free slot, so [7, -1, -1] becomes [7, 9, -1] when tile 9 is deleted.
            if (removed->getAt(i).toInt32() == kPlayerBuildingsFreeSlot) {
                removed->setAt(i, rt::Value(luid));
                break;
            }
        }
    }
    // The playfield takes a tile it removes out of buildTable; away from it
    // (or without one) a deleted tile must not stay listed with its record gone.
    if (inBuildTable(tile))
        removeTileFromBuildTable(tile);
}

int32_t Player::getTileCount(int32_t tagId) const {
    return buildTableCount(tagId);
}

// Collects the player's buildings, of one type or, without a type, of all types. When none match,
// the result is nullopt and never an empty list, so callers that have checked for a value may use
// front().
Player::BuildingTileList Player::getBuildingTiles(std::optional<std::string_view> type) const {
    BuildingTileList result;
    for (const auto& tile : buildTable) {
        if (!tile || !tile->isABuilding())
            continue;
        if (type && !playerBuildingsIsType(*tile, *type))
            continue;
        if (!result)
            result.emplace();
        result->push_back(tile);
    }
    return result;
}

// ---- tile groups -----------------------------------------------------------------------

Player::BuildingTileList Player::getGroupedTiles(int32_t group) const {
    // Follows the same rule as getBuildingTiles: nullopt when the group has no tiles, otherwise a
    // list with at least one. The list is a separate one, so callers can change the tiles' tags
    // while walking it.
    BuildingTileList result;
    for (const auto& tile : buildTable) {
        if (!tile || playerBuildingsGroup(*tile) != group)
            continue;
        if (!result)
            result.emplace();
        result->push_back(tile);
    }
    return result;
}

int32_t Player::getGroupedTileCount(int32_t group) const {
    const auto tiles = getGroupedTiles(group);
    // Turns the missing list of an empty group into 0.
    return tiles ? static_cast<int32_t>(tiles->size()) : 0;
}

// Counts the tiles of the group that are not under construction. A tile with no construction job
// at all counts as complete, so a group of four with one scheduled job gives 3.
int32_t Player::getGroupConstructionCompleteCount(int32_t group) const {
    const auto tiles = getGroupedTiles(group);
    if (!tiles)
        return 0;
    PlayerServices& services = PlayerServices::get();
    int32_t count = 0;
    for (const auto& tile : *tiles) {
        const auto job = services.getAppointmentData(tile, kPlayerBuildingsApptConstruction,
                                                     kPlayerBuildingsSlotScheduled);
        if (!job || !job->isScheduled())
            ++count;
    }
    return count;
}

// Returns the tag with the largest groupIndex in the group, or null if the group has no tiles.
// With indexes 1, 3, 3 it is the tag of the second tile.
std::shared_ptr<engine::TileTag> Player::getHighestGroupUpgrade(int32_t group) const {
    const auto tiles = getGroupedTiles(group);
    if (!tiles)
        return nullptr;
    std::shared_ptr<engine::TileTag> highest;
    for (const auto& tile : *tiles) {
        // The first stage met wins among equals.
        if (!highest || playerBuildingsGroupIndex(tile->tag().get()) > highest->groupIndex)
            highest = tile->tag();
    }
    return highest;
}

// Gives the tag to each tile of its group that stands at a lower groupIndex. The tag serves both
// as the target and as the way to find the group.
void Player::upgradeGroup(const std::shared_ptr<engine::TileTag>& tag) {
    if (!tag)
        return;
    const auto tiles = getGroupedTiles(tag->tileGroup);
    if (!tiles)
        return;
    PlayerServices& services = PlayerServices::get();
    bool changed = false;
    for (const auto& tile : *tiles) {
        // Tiles already at or above the target stay as they are, so a group is never moved down.
        // With target index 2, a tile at 1 changes while tiles at 2 and 3 do not.
        if (playerBuildingsGroupIndex(tile->tag().get()) >= tag->groupIndex)
            continue;
        // Unloading has to happen while the tile still carries its old tag, and loading after it
        // has the new one.
        services.unloadTile(tile);
        tile->setTag(tag);
        services.loadTile(tile);
        // Asked after setTag, so it is the new tag that decides whether the building service takes
        // the tile on.
        if (tile->isABuilding())
            services.manageBuilding(tile);
        changed = true;
    }
    // One event covers the whole group, and none is sent if no tile changed.
    if (!changed)
        return;
    CustomEvent event(std::string(kEventUpgradeGroup), rt::Value(-1));
    dispatchEvent(event);
}

// Brings the tiles of the group that lag behind up to the highest stage already present in it.
void Player::upgradeGroupedTiles(int32_t group) {
    if (auto highest = getHighestGroupUpgrade(group))
        upgradeGroup(highest);
}

// ---- tiles of the level's definition ---------------------------------------------------

void Player::setBuildTableTileLuids(const std::vector<int32_t>& luids) {
    // The list is replaced even away from the home world, since isTileFromLevelDef reads it on any
    // level. Only the upkeep of the removed list below is tied to the home world.
    m_BuildTableTileLuidsFromLevelDef = std::make_unique<std::vector<int32_t>>(luids);
    if (!m_PlayerSaveData || !PlayerServices::get().onHomeWorld())
        return;
    const auto& removed = m_PlayerSaveData->m_RemovedTileLuids;
    // Each level tile could be removed at some point and would then need a slot. With 120 luids
    // and 100 slots this is logged, and the work goes on.
    if (static_cast<int32_t>(luids.size()) > removed->length()) {
        rt::Log::error(kPlayerBuildingsLog,
                       "Level contains more player tiles than PlayerSaveData.removedTileLuids can store");
    }
    // A removed tile that the level no longer defines frees its slot.
    for (int32_t i = 0; i < removed->length(); ++i) {
        // With removed luids [7, 9, -1] and a level that defines 7 and 8, slot 1 is freed and the
        // list becomes [7, -1, -1].
        const int32_t luid = removed->getAt(i).toInt32();
        if (luid != kPlayerBuildingsFreeSlot && !playerBuildingsContains(&luids, luid))
            removed->setAt(i, rt::Value(kPlayerBuildingsFreeSlot));
    }
}

// False for every tile until setBuildTableTileLuids has run.
bool Player::isTileFromLevelDef(const engine::Tile& tile) const {
    return playerBuildingsContains(m_BuildTableTileLuidsFromLevelDef.get(), tile.luid());
}

// Tells whether the player has removed this level-defined tile, so that it should not be put back.
// Removals are noted only for the home world, so on other levels nothing is ignored.
bool Player::shouldIgnoreTileFromLevelDef(int32_t luid) const {
    if (!PlayerServices::get().onHomeWorld())
        return false;
    if (!m_PlayerSaveData) {
        rt::Log::info(kPlayerBuildingsLog, "Player::shouldIgnoreTileFromLevelDef() - no playerSaveData!");
        return false;
    }
    const auto& removed = m_PlayerSaveData->m_RemovedTileLuids;
    for (int32_t i = 0; i < removed->length(); ++i) {
        if (removed->getAt(i).toInt32() == luid)
            return true;
    }
    return false;
}

// ---- building records ------------------------------------------------------------------

std::shared_ptr<tracked::BuildingDataVO> Player::createBuildingData(int32_t luid, int32_t level) {
    // Creates the save record and the runtime entry that wraps it, then sets luid and level
    // through the entry. Each call adds a new pair, without looking for one that has the same
    // luid.
    playerBuildingsRequire(m_PlayerSaveData != nullptr, "createBuildingData", "the save record");
    auto record = io2::BuildingSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                                m_PlayerSaveData->m_BuildingTable);
    auto data = std::make_shared<tracked::BuildingDataVO>(record);
    data->setLuid(luid);
    data->setLevel(level);
    buildingTable.push_back(data);
    return data;
}

// Both luid and level have to match. The level here is the id of the level the building stands on,
// the value resetLevel compares with, and not its upgrade stage.
std::shared_ptr<tracked::BuildingDataVO> Player::getBuildingData(int32_t luid, int32_t level) const {
    for (const auto& data : buildingTable) {
        if (data && data->level() == level && data->luid() == luid)
            return data;
    }
    return nullptr;
}

// Removes the save record and the runtime entry of the luid, the first match in each. The two are
// searched separately because one can exist without the other: resetLevel drops runtime entries
// and leaves their records.
void Player::destroyBuildingData(int32_t luid) {
    if (m_PlayerSaveData) {
        const auto& records = m_PlayerSaveData->m_BuildingTable;
        for (int32_t i = 0; i < records->length(); ++i) {
            auto record = records->recordAt<io2::BuildingSaveData>(i);
            if (record && record->getLuid() == luid) {
                records->splice(i, 1);
                break;
            }
        }
    }
    auto found = std::find_if(buildingTable.begin(), buildingTable.end(),
                              [luid](const auto& data) { return data && data->luid() == luid; });
    // Without a runtime entry there is nothing more to do; the record has been taken out above.
    if (found == buildingTable.end())
        return;
    (*found)->destroy();
    buildingTable.erase(found);
}

// ---- building queries and upgrades -----------------------------------------------------

void Player::upgradeBuildings(std::string_view type, int32_t level, uint32_t flags) {
    // Schedules a free upgrade job to the given level for each building of the type. With the
    // instant flag each job is also finished at once.
    const auto tiles = getBuildingTiles(type);
    if (!tiles)
        return;
    const rt::Value options = playerBuildingsUpgradeOptions(level);
    const bool instant = (flags & static_cast<uint32_t>(kFlagUpgradeBuildingsInstant)) != 0;
    PlayerServices& services = PlayerServices::get();
    for (const auto& tile : *tiles) {
        // The job is put into an idle slot and from then on is addressed as a scheduled one, which
        // is why the selector differs in the two calls below.
        services.scheduleAppointment(tile, kPlayerBuildingsApptUpgrade, kPlayerBuildingsSlotIdle, options);
        if (!instant)
            continue;
        // The job is sped up first and completed second, one building at a time.
        services.speedUpAppointment(tile, kPlayerBuildingsApptUpgrade, kPlayerBuildingsSlotScheduled);
        services.completeAppointment(tile, kPlayerBuildingsApptUpgrade, kPlayerBuildingsSlotScheduled);
    }
}

// Asks for the cost of the first building of the type only. The result is nullopt when the player
// has none.
Player::BuildingCostList Player::getCostsForBuildingsToUpgrade(std::string_view type, int32_t level) const {
    const auto tiles = getBuildingTiles(type);
    if (!tiles)
        return std::nullopt;
    return PlayerServices::get().getCostsForAppointment(tiles->front(), kPlayerBuildingsApptUpgrade,
                                                        kPlayerBuildingsSlotIdle,
                                                        playerBuildingsUpgradeOptions(level));
}

// Wants the exact upgrade level, unlike hasBuildingUpgradeAlready, which also accepts higher ones.
// Buildings without data are passed over.
std::shared_ptr<engine::Tile> Player::getBuildingAtUpgrade(std::string_view type, int32_t upgrade) const {
    const auto tiles = getBuildingTiles(type);
    if (!tiles)
        return nullptr;
    for (const auto& tile : *tiles) {
        if (tile->buildingData() && tile->buildingData()->upgrade() == upgrade)
            return tile;
    }
    return nullptr;
}

bool Player::hasBuildingAtUpgrade(std::string_view type, int32_t upgrade) const {
    return getBuildingAtUpgrade(type, upgrade) != nullptr;
}

// Returns the first building for which the service would accept the upgrade job that
// upgradeBuildings schedules. It only asks, and schedules nothing.
std::shared_ptr<engine::Tile> Player::getBuildingToUpgrade(std::string_view type, int32_t level) const {
    const auto tiles = getBuildingTiles(type);
    if (!tiles)
        return nullptr;
    const rt::Value options = playerBuildingsUpgradeOptions(level);
    PlayerServices& services = PlayerServices::get();
    for (const auto& tile : *tiles) {
        if (services.canScheduleAppointment(tile, kPlayerBuildingsApptUpgrade, kPlayerBuildingsSlotIdle,
                                            options))
            return tile;
    }
    return nullptr;
}

bool Player::hasBuildingToUpgrade(std::string_view type, int32_t level) const {
    return getBuildingToUpgrade(type, level) != nullptr;
}

// Tells whether a building of the type has reached the level or, with countScheduled, is on its
// way there. For level 3, an upgrade of 3 or more is enough, and so is 2 with an upgrade job
// scheduled. An upgrade of 1 is not, since its job leads only to 2.
bool Player::hasBuildingUpgradeAlready(std::string_view type, int32_t level, bool countScheduled) const {
    const auto tiles = getBuildingTiles(type);
    if (!tiles)
        return false;
    PlayerServices& services = PlayerServices::get();
    for (const auto& tile : *tiles) {
        // A building without data counts as upgrade 0.
        const int32_t upgrade = tile->buildingData() ? tile->buildingData()->upgrade() : 0;
        if (upgrade >= level)
            return true;
        if (countScheduled && upgrade == level - 1 &&
            services.isAppointmentScheduled(tile, kPlayerBuildingsApptUpgrade, kPlayerBuildingsSlotAny))
            return true;
    }
    return false;
}

// Joins the job lists of all buildings of the type, in build table order. The result is nullopt
// both when there is no such building and when none of them has a job.
Player::BuildingAppointmentList Player::getAllAppointmentDataByBuildingType(std::string_view type) const {
    const auto tiles = getBuildingTiles(type);
    if (!tiles)
        return std::nullopt;
    PlayerServices& services = PlayerServices::get();
    BuildingAppointmentList result;
    for (const auto& tile : *tiles) {
        auto jobs =
            services.getAppointmentDatas(tile, kPlayerBuildingsApptDefault, kPlayerBuildingsSlotAny, 0, true);
        if (!jobs || jobs->empty())
            continue;
        if (!result)
            result.emplace();
        result->insert(result->end(), jobs->begin(), jobs->end());
    }
    return result;
}

// Gathers the finished crafting jobs of all laboratories, leaving out jobs whose item data is
// missing or not valid. When nothing remains the result is nullopt, not an empty list.
Player::BuildingAppointmentList Player::getAllBattleItems() const {
    const auto tiles = getBuildingTiles(kPlayerBuildingsLaboratory);
    if (!tiles)
        return std::nullopt;
    PlayerServices& services = PlayerServices::get();
    BuildingAppointmentList result;
    for (const auto& tile : *tiles) {
        const auto jobs = services.getAppointmentDatas(tile, kPlayerBuildingsApptCraftItem,
                                                       kPlayerBuildingsSlotFinished, 0, true);
        if (!jobs)
            continue;
        for (const auto& job : *jobs) {
            if (!job || !job->getLaboratoryItemData() || !job->getLaboratoryItemData()->isValid())
                continue;
            if (!result)
                result.emplace();
            result->push_back(job);
        }
    }
    return result;
}

// Finds a storage slot that can be used now, or returns null. Crystallizers are tried in build
// table order, and those with a construction job are skipped.
std::shared_ptr<tracked::BuildingAppointmentDataVO> Player::getFreeCrystalizerAppointment() const {
    const auto tiles = getBuildingTiles(kPlayerBuildingsCrystallizer);
    if (!tiles)
        return nullptr;
    PlayerServices& services = PlayerServices::get();
    for (const auto& tile : *tiles) {
        if (services.isAppointmentScheduled(tile, kPlayerBuildingsApptConstruction, kPlayerBuildingsSlotAny))
            continue;
        const auto idle = services.getAppointmentDatas(tile, kPlayerBuildingsApptCrystalStorage,
                                                       kPlayerBuildingsSlotIdle, 0, true);
        if (!idle || idle->empty())
            continue;
        const auto crystallizing =
            services.getAppointmentData(tile, kPlayerBuildingsApptCrystallize, kPlayerBuildingsSlotScheduled);
        // A running crystallize job will want a storage slot of its own.
        const size_t needed = crystallizing ? 2 : 1;
        // With a crystallize job running, one idle slot is not enough and the next building is
        // tried; with two, the first is handed out and one stays for the job. Without such a job a
        // single idle slot will do.
        if (idle->size() >= needed)
            return idle->front();
    }
    return nullptr;
}

std::shared_ptr<engine::Tile> Player::getCosmicForge() const {
    return playerBuildingsFirstWithData(buildTable, kPlayerBuildingsCosmicForge);
}

// Gives 0 both for a forge at upgrade 0 and for no forge at all; callers that need the difference
// have to ask getCosmicForge.
int32_t Player::getCosmicForgeUpgrade() const {
    const auto forge = getCosmicForge();
    return forge ? forge->buildingData()->upgrade() : 0;
}

// Works like getCosmicForgeUpgrade, with 0 also standing for no ship.
int32_t Player::getShipUpgrade() const {
    const auto ship = playerBuildingsFirstWithData(buildTable, kPlayerBuildingsSpaceShip);
    return ship ? ship->buildingData()->upgrade() : 0;
}

// ---- item upgrades ---------------------------------------------------------------------

std::shared_ptr<io2::ItemSaveData> Player::getItemUpgradeData(int32_t lootId) const {
    // Null has two meanings here: no save record, or no entry for the item.
    if (!m_PlayerSaveData)
        return nullptr;
    const auto& items = m_PlayerSaveData->m_ItemUpgrades;
    for (int32_t i = 0; i < items->length(); ++i) {
        auto record = items->recordAt<io2::ItemSaveData>(i);
        if (record && record->getLootId() == lootId)
            return record;
    }
    return nullptr;
}

// Makes sure the item has a record of at least the given level, and returns it. An existing record
// is only ever raised: one at 3 stays at 3 when asked for 2 and becomes 5 when asked for 5.
std::shared_ptr<io2::ItemSaveData> Player::createItemUpgradeData(int32_t lootId, int32_t level) {
    if (auto record = getItemUpgradeData(lootId)) {
        if (record->getUpgradeLevel() < level)
            record->setUpgradeLevel(level);
        return record;
    }
    // Needed after the lookup, because getItemUpgradeData also returns null when there is no save
    // record to add to.
    if (!m_PlayerSaveData)
        return nullptr;
    auto record = io2::ItemSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                            m_PlayerSaveData->m_ItemUpgrades);
    record->setLootId(lootId);
    record->setUpgradeLevel(level);
    return record;
}

// Gives each item a laboratory can make an upgrade record at level 0 if it has none yet. Tiles of
// any other kind are left alone.
void Player::checkTileItemUpgradeDatas(int32_t tileId) {
    const auto tag = engine::TileTag::getTagByID(tileId);
    // Definitions that name no building (buildingID below 1) have no items.
    if (!tag || tag->buildingID < 1)
        return;
    const auto building = PlayerServices::get().getBuildingTag(tag->buildingID);
    if (!building || building->type != kPlayerBuildingsLaboratory)
        return;
    // The items are held as a general value; if it is not a vector, there is nothing to create.
    const auto items = building->items.as<rt::VectorObject>();
    if (!items)
        return;
    for (const auto& item : items->itemsAs<managers::vo::BuildingItemVO>()) {
        // Items that already have a record keep the level they have reached.
        if (item && !getItemUpgradeData(item->getItemId()))
            createItemUpgradeData(item->getItemId(), 0);
    }
}

// ---- levels ----------------------------------------------------------------------------

void Player::resetLevel(int32_t levelId) {
    // If the player is on the level being reset, the active planet goes back to 0 in both the
    // runtime field and the save record, so the two do not drift apart.
    if (activePlanetID == levelId) {
        activePlanetID = 0;
        if (m_PlayerSaveData)
            m_PlayerSaveData->setActivePlanetId(0);
    }
    // Null entries are kept by this and the two filters below; only entries of the given level are
    // erased.
    std::erase_if(levelTable, [levelId](const auto& entry) { return entry && entry->id == levelId; });
    std::erase_if(gameObjStateTable,
                  [levelId](const auto& entry) { return entry && entry->level == levelId; });
    // Only the runtime entries go; their save records and jobs stay.
    std::erase_if(buildingTable, [levelId](const auto& entry) { return entry && entry->level() == levelId; });
    engine::LevelTag::resetCustomGates(levelId);
}

bool Player::isInRect(int32_t) const {
    throw rt::Error("stub");
}

void Player::resetLevelTable() {
    // Clears the runtime table only; no save record is changed here.
    levelTable.clear();
}

int32_t Player::getCurBattleAreaID() const {
    return PlayerServices::get().getCurLevel();
}

} // namespace game
