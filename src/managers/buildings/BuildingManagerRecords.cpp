// Building records and upgrades: finding, creating and removing a player's
// building records, upgrade levels against the catalogue, raising a level,
// and taking buildings in and out of the per-second tick.

#include "managers/buildings/BuildingManager.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/StatsManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace managers {

namespace {

// Resolves building records for tiles, reads their upgrade levels against the catalogue tag and
// applies level changes. Tile lookups go through peekBuildingData, which prefers the record held
// by the tile and otherwise scans the building table of the current level's owner and stores the
// hit on the tile. createBuildingDataFromTile and destroyBuildingDataFromTile therefore change the
// tile's pointer together with the record. upgradeBuilding writes the new level first, since the
// rewards and events after it read the level back from the record. manageBuilding and
// unmanageBuilding mirror each other, with one tick call per scheduled job.
constexpr std::string_view kBuildingManagerRecordsLog = "BuildingManager";
constexpr int32_t kBuildingManagerSpaceshipId = 36;
constexpr int32_t kBuildingManagerCommTowerId = 412;

// A saved upgrade is outside input: the building's level reads within the
// definition's levels (0 to the last), so no level past them counts and no +1
// overflows.
int32_t buildingManagerRecordsUpgrade(const BuildingManager::TagPtr& tag,
                                      const BuildingManager::RecordPtr& record) {
    if (!record)
        return 0;
    // With four upgrades the last level is 3, so a saved 9 reads as 3 and a saved -2 as 0. Without
    // a tag the record's own level is the ceiling, so only negatives change. The inner max keeps
    // the upper bound at 0 for an empty upgrade list; std::clamp is undefined when its bounds are
    // reversed.
    const int32_t last = tag ? std::max(0, tag->upgradeCount() - 1) : std::max(0, record->upgrade());
    return std::clamp(record->upgrade(), 0, last);
}

} // namespace

// A level of -1 asks for the record's stored level, and a missing record counts as level 0. The
// stored value is used as it is, whereas getUpgradeLevel clamps it to the catalogue.
BuildingManager::UpgradePtr BuildingManager::getUpgrade(const TagPtr& tag, const RecordPtr& record, int32_t level) {
    if (level == -1)
        level = record ? record->upgrade() : 0;
    // Levels past the list (an upgrade stored beyond the last) have no entry.
    return tag ? tag->upgradeAt(level) : nullptr;
}

BuildingManager::UpgradePtr BuildingManager::getCurrentUpgrade(const TagPtr& tag, const RecordPtr& record) {
    return getUpgrade(tag, record, -1);
}

BuildingManager::UpgradePtr BuildingManager::nextUpgrade(const TagPtr& tag, const RecordPtr& record) {
    // The sum is taken in 64 bits because a stored 2147483647 plus one would overflow int32_t;
    // that case returns null. Without a record the next level is 1, since the building then counts
    // as level 0.
    const int64_t next = record ? static_cast<int64_t>(record->upgrade()) + 1 : 1;
    return next > std::numeric_limits<int32_t>::max() ? nullptr
                                                      : getUpgrade(tag, record, static_cast<int32_t>(next));
}

std::string BuildingManager::upgradeName(const TagPtr& tag, const RecordPtr& record, int32_t level) {
    const auto upgrade = getUpgrade(tag, record, level);
    return upgrade ? upgrade->name : std::string();
}

std::shared_ptr<engine::vo::TimeLengthVO> BuildingManager::upgradeTime(const TagPtr& tag, const RecordPtr& record,
                                                                       int32_t level) {
    const auto upgrade = getUpgrade(tag, record, level);
    return upgrade ? upgrade->m_UpgradeTime : nullptr;
}

// nullopt means there is no catalogue entry or no cost list, while an empty list means the entry
// exists and names no costs. Callers have to keep the two apart.
std::optional<BuildingManager::CostList> BuildingManager::upgradeCost(const TagPtr& tag, const RecordPtr& record,
                                                                      int32_t level) {
    const auto upgrade = getUpgrade(tag, record, level);
    if (!upgrade)
        return std::nullopt;
    const auto costs = upgrade->costs.as<rt::VectorObject>();
    if (!costs)
        return std::nullopt;
    CostList list = costs->itemsAs<engine::vo::CostVO>();
    std::erase(list, nullptr);
    return list;
}

// Reading the level can write to the tile: peekBuildingData stores the record it finds there.
int32_t BuildingManager::getUpgradeLevel(const TilePtr& tile) {
    if (!tile || !tile->getBuildingTag())
        return 0;
    return buildingManagerRecordsUpgrade(tile->getBuildingTag(), peekBuildingData(tile));
}

bool BuildingManager::hasUpgrade(const TilePtr& tile, int32_t level) {
    if (!tile || !tile->getBuildingTag())
        return false;
    if (level == -1)
        level = getUpgradeLevel(tile);
    // With three upgrades the levels are 0 to 2: level 1 gives 2 < 3, so another upgrade exists,
    // and level 2 gives 3 < 3, so none does. Widening keeps the +1 from overflowing for a level
    // passed in by the caller.
    return static_cast<int64_t>(level) + 1 < tile->getBuildingTag()->upgradeCount();
}

// Returns the stored level without a catalogue limit, as no tag is at hand here. A level of -1 and
// a null player are filled in by getBuildingDataForTile.
int32_t BuildingManager::currentUpgradeLevel(int32_t luid, int32_t level, const std::shared_ptr<EconomyPlayer>& player) {
    const auto record = getBuildingDataForTile(luid, level, player);
    return record ? record->upgrade() : 0;
}

// Looks through the main player's whole table, whatever level a record belongs to. Zero is
// returned both when no such building exists and when the best one is still at level 0.
int32_t BuildingManager::getMaxBuildingUpgradeLevel(int32_t tileId) {
    const auto player = EconomyServices::get().mainPlayer();
    int32_t highest = 0;
    if (!player)
        return highest;
    for (const auto& record : player->buildingTable()) {
        if (record && record->tileId() == tileId)
            highest = std::max(highest, record->upgrade());
    }
    return highest;
}

// Counts records at or above the minimum: upgrades 0, 2 and 3 with a minimum of 2 give 2.
int32_t BuildingManager::getBuildingsAtLevel(int32_t tileId, int32_t minimumUpgrade) {
    const auto player = EconomyServices::get().mainPlayer();
    int32_t count = 0;
    if (!player)
        return count;
    for (const auto& record : player->buildingTable()) {
        if (record && record->tileId() == tileId && record->upgrade() >= minimumUpgrade)
            ++count;
    }
    return count;
}

// A negative level means one step above the stored one; any other value is stored as given,
// without a check against the catalogue. Nothing is charged here. A null record returns 0 and
// sends no events.
int32_t BuildingManager::upgradeBuilding(const TagPtr& tag, const RecordPtr& record, int32_t level) {
    if (!record)
        return 0;
    // Stops at the largest int32_t instead of wrapping to a negative level.
    if (level < 0)
        level = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(record->upgrade()) + 1,
                                                       std::numeric_limits<int32_t>::max()));
    record->setUpgrade(level);
    EconomyServices& services = EconomyServices::get();
    const auto player = services.mainPlayer();
    const int32_t tagId = tag ? tag->id : 0;

    auto params = rt::Object::create();
    params->set("building", tagId);
    params->set("beast_points", player ? player->getCurrentSpaceShipSize(0) : 0);
    StatsManager::event("buildingUpgrade", params);

    if (player) {
        auto data = rt::Object::create();
        data->set("luid", record->luid());
        data->set("level", record->level());
        player->dispatchEvent("EVENT_UPGRADE_TILE", rt::Value(data));
    }
    switch (tagId) {
    case kBuildingTagIdCosmicForge: {
        if (services.hasGame())
            services.updateMainHudBars();
        // The new upgrade level doubles as the rarity order, so the level reached decides which
        // rarity the recipe is drawn from. If no rarity or no recipe comes back, no dialog opens
        // and nothing is granted.
        const auto rarity = MonsterRarityManager::getRarityByOrder(record->upgrade());
        const auto recipe = rarity ? TalismanManager::getNewRandomRecipeTagByRarity(rarity->m_Id) : nullptr;
        if (recipe) {
            services.talismanRecipeDialog(recipe);
            TalismanManager::ownRecipe(recipe->id);
        }
        break;
    }
    case kBuildingManagerSpaceshipId:
        if (services.hasGame())
            services.updateMainHudBars();
        if (player)
            player->setSpaceshipLevel(record->upgrade());
        break;
    case kBuildingManagerCommTowerId:
        StatsManager::event("commTowerRepaired", nullptr);
        break;
    default:
        break;
    }
    // Sent after the switch, so its listeners find the spaceship level already updated;
    // EVENT_UPGRADE_TILE went out before that.
    if (player)
        player->dispatchEvent("kEventBuildingUpgrade", rt::Value(tagId));
    return record->upgrade();
}

// A null player falls back to the owner of the current level, not to the main player.
BuildingManager::RecordPtr BuildingManager::createBuildingData(int32_t luid, int32_t level,
                                                               std::shared_ptr<EconomyPlayer> player) {
    if (!player)
        player = EconomyServices::get().getCurLevelOwner();
    if (!player) {
        rt::Log::error(kBuildingManagerRecordsLog, "BuildingManager: no player to own building " +
                                                       std::to_string(luid));
        return nullptr;
    }
    return player->createBuildingData(luid, level);
}

BuildingManager::RecordPtr BuildingManager::createBuildingDataFromTile(const TilePtr& tile) {
    if (!tile)
        return nullptr;
    if (tile->luid() < 1) {
        rt::Log::error(kBuildingManagerRecordsLog,
                       "Tried to create tag for invalid luid " + std::to_string(tile->luid()) + ".");
        return nullptr;
    }
    if (!tile->getBuildingTag())
        return nullptr;
    // Reuses a record the tile or the owner's table already has, so calling this again for the
    // same tile does not create a second one.
    if (auto existing = buildingDataOf(tile))
        return existing;
    auto record = createBuildingData(tile->luid(), EconomyServices::get().getCurLevel(), nullptr);
    if (!record)
        return nullptr;
    // createBuildingData is given only the luid and level. The tile id has to be set here because
    // getMaxBuildingUpgradeLevel and getBuildingsAtLevel match records by it.
    record->setTileId(tile->id());
    tile->setBuildingData(record);
    return record;
}

void BuildingManager::destroyBuildingDataFromTile(const TilePtr& tile) {
    if (!tile || !tile->getBuildingTag())
        return;
    // Held by value on purpose: a reference from peekBuildingData would point into the tile, and
    // the record must outlive its removal from the table until destroy() has run.
    const auto record = buildingDataOf(tile);
    if (!record)
        return;
    if (const auto owner = EconomyServices::get().getCurLevelOwner())
        std::erase(owner->buildingTable(), record);
    record->destroy();
    // Without this, peekBuildingData would keep returning the destroyed record from the tile.
    tile->setBuildingData(nullptr);
}

// Erases the first record whose luid and level both match, and returns true only if one was
// erased. A level of -1 means the current level.
bool BuildingManager::removeTileData(int32_t luid, int32_t level) {
    EconomyServices& services = EconomyServices::get();
    if (level == -1)
        level = services.getCurLevel();
    const auto owner = services.getCurLevelOwner();
    if (!owner)
        return false;
    auto& table = owner->buildingTable();
    const auto found = std::find_if(table.begin(), table.end(), [&](const RecordPtr& record) {
        return record && record->luid() == luid && record->level() == level;
    });
    if (found == table.end())
        return false;
    table.erase(found);
    return true;
}

// The first match in table order wins and null entries are skipped. A level of -1 means the
// current level, and a null player means that level's owner.
BuildingManager::RecordPtr BuildingManager::getBuildingDataForTile(int32_t luid, int32_t level,
                                                                   std::shared_ptr<EconomyPlayer> player) {
    EconomyServices& services = EconomyServices::get();
    if (level == -1)
        level = services.getCurLevel();
    if (!player)
        player = services.getCurLevelOwner();
    if (!player)
        return nullptr;
    for (const auto& record : player->buildingTable()) {
        if (record && record->luid() == luid && record->level() == level)
            return record;
    }
    return nullptr;
}

BuildingManager::RecordPtr BuildingManager::buildingDataOf(const TilePtr& tile) {
    return peekBuildingData(tile);
}

// Returns a reference to the tile's own pointer or to a static null, so it must not be kept past a
// later setBuildingData; buildingDataOf gives a copy for that. A miss is not remembered, so a tile
// without a record is searched for again on each call.
const BuildingManager::RecordPtr& BuildingManager::peekBuildingData(const TilePtr& tile) {
    static const RecordPtr kNoRecord;
    if (!tile)
        return kNoRecord;
    if (const RecordPtr& own = tile->buildingData())
        return own;
    auto record = getBuildingDataForTile(tile->luid(), -1, nullptr);
    if (!record)
        return kNoRecord;
    tile->setBuildingData(std::move(record));
    return tile->buildingData();
}

int32_t BuildingManager::getBeastCapacity(const TilePtr& tile, int32_t level) {
    const vo::BuildingTagVO* tag = tile ? tile->getBuildingTag().get() : nullptr;
    if (!tag)
        return 0;
    // Only these three building types hold creatures; the rest report 0 without asking the tile.
    if (tag->type == kBuildingTypeHabitat || tag->type == kBuildingTypeCryo || tag->type == kBuildingTypeCosmicForge)
        return tile->getCapacity(level);
    return 0;
}

double BuildingManager::getPerkMultiplier(const TilePtr& tile, int32_t perk) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    // 1.0 is the neutral factor, so a tile without a building leaves a multiplied value unchanged.
    if (!tag)
        return 1.0;
    const auto record = buildingDataOf(tile);
    return tag->getPerkMultiplier(record ? record->upgrade() : 0, perk);
}

void BuildingManager::manageBuilding(const TilePtr& tile) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    if (!tag)
        return;
    for (uint32_t type : kAppointmentTypesAll) {
        if (const auto jobs = getAppointmentDatas(tile, type, kAppointmentSlotScheduled, kAppointmentSortNone, true)) {
            // One call per scheduled job, so a tile with two jobs is added twice.
            // scheduleAppointment adds one more for each job it starts, and unmanageBuilding takes
            // out one per job.
            for (size_t i = 0; i < jobs->size(); ++i)
                incUpdateTile(tile);
        }
    }
    if (tag->type == kBuildingTypeCommTower) {
        if (const auto player = EconomyServices::get().mainPlayer())
            player->listenForAllianceRefresh(true);
    }
    updateBuildingAnimation(tile);
    updateBuildingInfo(tile);
    updateBuildingOverlays(tile);
}

void BuildingManager::unmanageBuilding(const TilePtr& tile) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    if (!tag)
        return;
    for (uint32_t type : kAppointmentTypesAll) {
        if (const auto jobs = getAppointmentDatas(tile, type, kAppointmentSlotScheduled, kAppointmentSortNone, true)) {
            // Has to walk the same types with the same filter as manageBuilding, or the calls in
            // and out no longer balance.
            for (size_t i = 0; i < jobs->size(); ++i)
                decActiveTile(tile);
        }
    }
    if (tag->type == kBuildingTypeCommTower) {
        if (const auto player = EconomyServices::get().mainPlayer())
            player->listenForAllianceRefresh(false);
    }
}

} // namespace managers
