// The appointment model: default job types, capacities, slot lists,
// selectors, sorting and the building's quality.

#include "managers/buildings/BuildingManager.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/session/TimeManager.h"

#include <algorithm>

namespace managers {

namespace {

// Works out which job slots a building has and finds, filters and orders the jobs in them. The
// look-ups all go through getAppointmentDatasForType, which resolves type 0 to the building's own
// job type, takes the slot count from the catalogue tag and fills up the list held in the
// building's record. Even a plain query can therefore add idle slots to that record. Negative slot
// numbers are selectors judged by matchesSlotAt against one time reading, while numbers from 0 up
// name a slot. Sorted queries leave their key, direction and time in one function-local static,
// which appointmentDataCompare reads back.
uint32_t buildingManagerDefaultType(std::string_view type) {
    if (type == BuildingManager::kBuildingTypeBreeding)
        return BuildingManager::kAppointmentTypeBreed;
    if (type == BuildingManager::kBuildingTypeCryo)
        return BuildingManager::kAppointmentTypeFreeze;
    if (type == BuildingManager::kBuildingTypeCrystallizer)
        return BuildingManager::kAppointmentTypeCrystallize;
    if (type == BuildingManager::kBuildingTypeFusion)
        return BuildingManager::kAppointmentTypeFuse;
    if (type == BuildingManager::kBuildingTypeHabitat)
        return BuildingManager::kAppointmentTypeFarm;
    if (type == BuildingManager::kBuildingTypeIncubation)
        return BuildingManager::kAppointmentTypeIncubate;
    // A laboratory also has slots for item upgrades, and a crystallizer for enhancing and storage.
    // Type 0 never reaches those, so callers must name these types explicitly.
    if (type == BuildingManager::kBuildingTypeLaboratory)
        return BuildingManager::kAppointmentTypeCraftItem;
    if (type == BuildingManager::kBuildingTypeQuantum)
        return BuildingManager::kAppointmentTypeQuantumLunarBoost;
    if (type == BuildingManager::kBuildingTypeCosmicDustCollector)
        return BuildingManager::kAppointmentTypeDust;
    if (type == BuildingManager::kBuildingTypeCosmicForge)
        return BuildingManager::kAppointmentTypeCraftRecipe;
    // Space ships, comm towers, arenas and unknown types end here. The capacity functions give 0
    // slots for this value, so look-ups by default type on such a building return null.
    return BuildingManager::kAppointmentTypeDefault;
}

// The value a sort key compares; nullopt for keys that compare nothing.
std::optional<double> buildingManagerSortValue(const game::tracked::BuildingAppointmentDataVO& job, int32_t key,
                                               double now) {
    switch (key) {
    case BuildingManager::kAppointmentSortStartTime:
        return job.getStartTime();
    case BuildingManager::kAppointmentSortFinishTime:
        return job.getFinishTime();
    case BuildingManager::kAppointmentSortTimeRequired:
        return job.getDuration();
    case BuildingManager::kAppointmentSortTimeCompleted:
        return job.getTimeCompleted(now);
    case BuildingManager::kAppointmentSortTimeRemaining:
        return job.getTimeRemaining(now);
    // kAppointmentSortNone and unknown keys land here, and the comparison then treats all jobs as
    // equal.
    default:
        return std::nullopt;
    }
}

// The comparison takes only two jobs, so the rest of what it needs travels through this struct.
struct BuildingManagerSortOrder {
    int32_t key = 0;
    bool ascending = true;
    // The time of the sort in force, read once per sort.
    double now = 0;
};

// The single instance outlives the sort that filled it. A direct call of appointmentDataCompare
// uses the order of the latest sort, or key 0, where everything compares equal, if none has run.
BuildingManagerSortOrder& buildingManagerSortOrder() {
    static BuildingManagerSortOrder s_Order;
    return s_Order;
}

} // namespace

uint32_t BuildingManager::getAppointmentTypeDefaultForTile(const TilePtr& tile) {
    const vo::BuildingTagVO* tag = tile ? tile->getBuildingTag().get() : nullptr;
    return tag ? buildingManagerDefaultType(tag->type) : kAppointmentTypeDefault;
}

// The slot count at the highest upgrade level, whatever level the building has now. Slot lists are
// sized by this number, while getAppointmentCapacity tells how many slots count at present.
int32_t BuildingManager::getAppointmentCapacityMax(const TilePtr& tile, uint32_t type) {
    const vo::BuildingTagVO* tag = tile ? tile->getBuildingTag().get() : nullptr;
    if (!tag)
        return 0;
    const std::string& kind = tag->type;
    // Levels count from 0, so levels - 1 is the top one: with 5 upgrades, capacities are asked for
    // level 4.
    const int32_t levels = tag->upgradeCount();
    switch (type) {
    case kAppointmentTypeBreed:
        return kind == kBuildingTypeBreeding ? 1 : 0;
    case kAppointmentTypeIncubate:
        return kind == kBuildingTypeIncubation ? tile->getCapacity(levels - 1) : 0;
    case kAppointmentTypeFarm:
        return kind == kBuildingTypeHabitat ? getBeastCapacity(tile, levels - 1) : 0;
    case kAppointmentTypeUpgrade:
        return levels > 0 ? 1 : 0;
    case kAppointmentTypeCraftItem:
    case kAppointmentTypeUpgradeItem:
        // One slot per level, for crafts and item upgrades separately. A laboratory with 5
        // upgrades gets 5 slots of each type.
        return kind == kBuildingTypeLaboratory ? levels : 0;
    case kAppointmentTypeFuse:
        return kind == kBuildingTypeFusion ? 1 : 0;
    case kAppointmentTypeFreeze:
        return kind == kBuildingTypeCryo ? getBeastCapacity(tile, levels - 1) : 0;
    case kAppointmentTypeCrystalEnhance:
    case kAppointmentTypeCrystallize:
        return kind == kBuildingTypeCrystallizer ? 1 : 0;
    case kAppointmentTypeCrystalStorage:
        return kind == kBuildingTypeCrystallizer ? tile->getCapacity(levels - 1) : 0;
    case kAppointmentTypeConstruction:
        return tag->requiresConstruction() ? 1 : 0;
    case kAppointmentTypeQuantumLunarBoost:
        return kind == kBuildingTypeQuantum ? 1 : 0;
    case kAppointmentTypeDust:
        return kind == kBuildingTypeCosmicDustCollector ? 1 : 0;
    case kAppointmentTypeCraftRecipe:
        return kind == kBuildingTypeCosmicForge ? 1 : 0;
    default:
        return 0;
    }
}

// The slot count at the building's present state. It can be smaller than the list from
// getAppointmentDatasForType, so the list's size is no measure of how many jobs may run now.
int32_t BuildingManager::getAppointmentCapacity(const TilePtr& tile, uint32_t type) {
    const vo::BuildingTagVO* tag = tile ? tile->getBuildingTag().get() : nullptr;
    if (!tag)
        return 0;
    const std::string& kind = tag->type;
    switch (type) {
    case kAppointmentTypeIncubate:
        return kind == kBuildingTypeIncubation ? tile->getCapacity(-1) : 0;
    case kAppointmentTypeFarm:
        return kind == kBuildingTypeHabitat ? getBeastCapacity(tile, -1) : 0;
    case kAppointmentTypeUpgrade:
        return hasUpgrade(tile, -1) ? 1 : 0;
    case kAppointmentTypeCraftItem:
    case kAppointmentTypeUpgradeItem:
        // Level 0 already gives one slot: at level 2 a laboratory has 3, even if its list holds 5.
        return kind == kBuildingTypeLaboratory ? getUpgradeLevel(tile) + 1 : 0;
    case kAppointmentTypeFreeze:
        return kind == kBuildingTypeCryo ? getBeastCapacity(tile, -1) : 0;
    case kAppointmentTypeCrystalStorage:
        return kind == kBuildingTypeCrystallizer ? tile->getCapacity(-1) : 0;
    default:
        // The remaining types don't depend on the current level, so their maximum applies as it
        // is.
        return getAppointmentCapacityMax(tile, type);
    }
}

// Returns a pointer into the building's record, not a copy, so changes through it alter the record
// and it must not be kept beyond the record's life. Null means no slots for this type or no
// record.
BuildingManager::JobList* BuildingManager::getAppointmentDatasForType(const TilePtr& tile, uint32_t type) {
    if (type == kAppointmentTypeDefault)
        type = getAppointmentTypeDefaultForTile(tile);
    const int32_t max = getAppointmentCapacityMax(tile, type);
    if (max <= 0)
        return nullptr;
    const RecordPtr& record = peekBuildingData(tile);
    if (!record)
        return nullptr;
    JobList& list = record->getAppointmentDatasForType(static_cast<int32_t>(type));
    // Only missing slots are added and existing jobs stay untouched: with 2 entries and a maximum
    // of 5, indexes 2, 3 and 4 are created. A list longer than the maximum is not cut.
    for (auto index = static_cast<int32_t>(list.size()); index < max; ++index)
        record->addAppointmentData(static_cast<int32_t>(type), index);
    return &list;
}

BuildingManager::JobPtr BuildingManager::getAppointmentData(const TilePtr& tile, uint32_t type, int32_t slot) {
    JobList* list = getAppointmentDatasForType(tile, type);
    if (!list)
        return nullptr;
    // Selectors from -2 down return the first match in list order, not the earliest or latest by
    // time.
    if (slot < -1) {
        const double t = now();
        for (const auto& job : *list) {
            if (job && matchesSlotAt(*job, slot, t))
                return job;
        }
        return nullptr;
    }
    // Here -1 means the first slot, whatever its state, and not a search. Slots past the end of
    // the list give null.
    const size_t index = slot == -1 ? 0 : static_cast<size_t>(slot);
    return index < list->size() ? (*list)[index] : nullptr;
}

bool BuildingManager::doesAppointmentDataMatchSlotType(const game::tracked::BuildingAppointmentDataVO& job,
                                                       int32_t slot) {
    // The time plays no part when a slot number is compared, so the clock is read only for
    // selectors.
    return matchesSlotAt(job, slot, slot >= 0 ? 0 : now());
}

bool BuildingManager::matchesSlotAt(const game::tracked::BuildingAppointmentDataVO& job, int32_t slot, double t) {
    // Compares the number stored in the job, whereas getAppointmentData uses the number as a
    // position in the list.
    if (slot >= 0)
        return job.getSlot() == slot;
    const bool scheduled = job.isScheduled();
    const bool started = job.isStarted(t);
    const bool paused = job.isPaused();
    const bool finished = job.isFinished(t);
    switch (slot) {
    case kAppointmentSlotAny:
        return true;
    case kAppointmentSlotIdle:
        return !scheduled;
    case kAppointmentSlotScheduled:
        return scheduled;
    case kAppointmentSlotUnstarted:
        return !started;
    case kAppointmentSlotWorking:
        return started && !paused && !finished;
    case kAppointmentSlotPaused:
        return started && paused;
    case kAppointmentSlotUnfinished:
        // Tests scheduled as well, so that an idle slot doesn't pass for a job still to be
        // finished.
        return scheduled && !finished;
    case kAppointmentSlotFinished:
        return finished;
    default:
        return false;
    }
}

// Negative puts a first, positive puts b first. With start times 100 and 200 the result is -1
// ascending and 1 descending.
double BuildingManager::appointmentDataCompare(const game::tracked::BuildingAppointmentDataVO& a,
                                               const game::tracked::BuildingAppointmentDataVO& b) {
    const auto& order = buildingManagerSortOrder();
    const auto va = buildingManagerSortValue(a, order.key, order.now);
    const auto vb = buildingManagerSortValue(b, order.key, order.now);
    if (!va || !vb)
        return 0;
    // Paused jobs finish at the largest double; compare, never subtract, them.
    if (*va == *vb)
        return 0;
    const double sign = *va < *vb ? -1.0 : 1.0;
    return order.ascending ? sign : -sign;
}

// Returns a new list that shares the job objects with the record. No match gives nullopt just as a
// missing slot list does, so a returned list always has at least one entry.
std::optional<BuildingManager::JobList> BuildingManager::getAppointmentDatas(const TilePtr& tile, uint32_t type,
                                                                             int32_t slot, int32_t sort,
                                                                             bool ascending) {
    JobList* list = getAppointmentDatasForType(tile, type);
    if (!list)
        return std::nullopt;
    std::optional<JobList> matches;
    const double t = now();
    for (const auto& job : *list) {
        if (job && matchesSlotAt(*job, slot, t)) {
            if (!matches)
                matches.emplace();
            matches->push_back(job);
        }
    }
    if (matches && sort != kAppointmentSortNone) {
        // Must be set before the sort starts, since the comparison reads its key, direction and
        // time from here.
        buildingManagerSortOrder() = {sort, ascending, t};
        // Being stable, the sort keeps jobs with equal values in list order, in both directions.
        std::stable_sort(matches->begin(), matches->end(),
                         [](const JobPtr& a, const JobPtr& b) { return appointmentDataCompare(*a, *b) < 0; });
    }
    return matches;
}

// Tells whether a slot matches, not whether a job is booked: with -1 or a plain slot number an
// idle slot also counts. Use isAppointmentScheduled to ask for a booking.
bool BuildingManager::hasAppointment(const TilePtr& tile, uint32_t type, int32_t slot) {
    return getAppointmentData(tile, type, slot) != nullptr;
}

bool BuildingManager::isAppointmentScheduled(const TilePtr& tile, uint32_t type, int32_t slot) {
    // Without this swap, -1 would look at slot 0 alone. If slot 0 is idle and slot 1 is booked,
    // the answer is now true.
    const auto job = getAppointmentData(tile, type, slot == -1 ? kAppointmentSlotScheduled : slot);
    return job && job->isScheduled();
}

bool BuildingManager::isAppointmentFinished(const TilePtr& tile, uint32_t type, int32_t slot) {
    const auto job = getAppointmentData(tile, type, slot == -1 ? kAppointmentSlotFinished : slot);
    // The selector has already tested this, but a job fetched by slot number may still be running.
    return job && job->isFinished(now());
}

int32_t BuildingManager::getAppointmentMostRecent(const TilePtr& tile, uint32_t type, int32_t slot) {
    const auto list = getAppointmentDatas(tile, type, slot, kAppointmentSortStartTime, false);
    if (!list)
        return -1;
    // A job still running is preferred over a finished one that started later. If slot 0 started
    // at 300 and is finished, and slot 1 started at 200 and is not, the answer is 1. With both
    // finished it falls through to the latest start, slot 0.
    if (slot == kAppointmentSlotScheduled) {
        const double synced = TimeManager::serverTime();
        for (const auto& job : *list) {
            if (!job->isFinished(synced) && job->isScheduled())
                return job->getSlot();
        }
    }
    return list->front()->getSlot();
}

// Needs the building's record even when a level is given, and returns null without one. A level of
// -1 stands for the record's current upgrade.
std::shared_ptr<vo::MonsterRarityTagVO> BuildingManager::getCurrentQuality(const TilePtr& tile, int32_t level) {
    if (!tile || !tile->getBuildingTag())
        return nullptr;
    const RecordPtr& record = peekBuildingData(tile);
    if (!record)
        return nullptr;
    if (level == -1)
        level = record->upgrade();
    const std::string& kind = tile->getBuildingTag()->type;
    if (kind == kBuildingTypeBreeding || kind == kBuildingTypeCrystallizer || kind == kBuildingTypeFusion ||
        kind == kBuildingTypeHabitat || kind == kBuildingTypeCosmicForge)
        return MonsterRarityManager::getRarityByOrder(level);
    // For other building types the level has no influence, so the rarity of order 0 is returned at
    // every level.
    return MonsterRarityManager::getRarityByOrder(0);
}

} // namespace managers
