// Incubators: where an egg goes when the player is not asked, hatching the
// egg of a finished incubation, and taking a building's jobs out of play.

#include "managers/buildings/BuildingManager.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace managers {

namespace {

// Picks an incubator for an egg, turns the egg of a finished incubation into a pet, and cancels a
// building's jobs before its record is destroyed. The incubator searches work on the main player's
// tiles in the order the player lists them. Hatching leaves the new pet's index in the job, so a
// later call with the same job can still find the creature once the egg is used up.
constexpr std::string_view kIncubatorsLog = "BuildingManager";
constexpr std::string_view kIncubatorsEventHatchPet = "EVENT_HATCH_PET";

std::vector<BuildingManager::TilePtr> incubatorsOfMainPlayer() {
    const auto player = EconomyServices::get().mainPlayer();
    return player ? player->getBuildingTiles(BuildingManager::kBuildingTypeIncubation)
                  : std::vector<BuildingManager::TilePtr>{};
}

} // namespace

BuildingManager::TilePtr BuildingManager::getBestIncubator(const AppointmentOptions& options) {
    TilePtr best;
    // A wait must be below this limit to count, so an incubator that is busy for longer is not
    // chosen and the result can be null.
    int64_t shortest = std::numeric_limits<int32_t>::max();
    for (const auto& tile : incubatorsOfMainPlayer()) {
        if (!tile)
            continue;
        // An incubator that can take the egg now wins at once. The rest of the loop only ranks
        // busy ones, so a caller must check the returned tile again before booking.
        if (canScheduleAppointment(tile, kAppointmentTypeIncubate, kAppointmentSlotIdle, options) ==
            kAppointmentErrorNone)
            return tile;
        const auto jobs = getAppointmentDatas(tile, kAppointmentTypeIncubate, kAppointmentSlotAny,
                                              kAppointmentSortTimeCompleted, false);
        if (!jobs || jobs->empty())
            continue;
        const double until = TimeManager::timeUntilSTS(jobs->front()->getFinishTime());
        // The bound of 4e18 keeps the cast within int64, and a wait that is not finite counts as
        // 0.
        const int64_t left = std::isfinite(until) ? static_cast<int64_t>(std::max(0.0, std::min(until, 4e18))) : 0;
        // The strict comparison keeps the earlier tile when two have the same wait.
        if (left < shortest) {
            best = tile;
            shortest = left;
        }
    }
    return best;
}

BuildingManager::TilePtr BuildingManager::getFirstIncubator() {
    const auto incubators = incubatorsOfMainPlayer();
    return incubators.empty() ? nullptr : incubators.front();
}

// Gives the pet of a finished incubation: hatched now if the egg is still valid, otherwise looked
// up by the index in the job. An unfinished job or one of another type gives null.
std::shared_ptr<engine::Pet> BuildingManager::attemptEggHatch(const JobPtr& job) {
    if (!job || job->getType() != static_cast<int32_t>(kAppointmentTypeIncubate) || !job->isFinished(now()))
        return nullptr;
    const auto player = EconomyServices::get().mainPlayer();
    const auto egg = job->getEggData();
    if (egg && egg->isValid()) {
        auto pet = BreedingManager::hatchEgg(*egg);
        if (!pet) {
            rt::Log::error(kIncubatorsLog, "BuildingManager.attemptEggHatch(): the egg gave no creature");
            // Job and egg are left as they were, so the hatching can be tried again.
            return nullptr;
        }
        pet->setInIncubation(true);
        // Stored before the egg is reset, since afterwards the index is the job's link to the
        // creature.
        job->setPetIndex(pet->getIndex());
        egg->reset();
        if (player) {
            player->increaseIncubationCount(pet->tag());
            player->dispatchEvent(kIncubatorsEventHatchPet, rt::Value(-1));
        }
        return pet;
    }
    return player ? player->getPetByPetIndex(job->getPetIndex()) : nullptr;
}

void BuildingManager::dumpUsedIncubators() {
    for (const auto& tile : incubatorsOfMainPlayer()) {
        if (tile && (hasAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotWorking) ||
                     hasAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotFinished)))
            rt::Log::debug(kIncubatorsLog, "Incubator in use: luid " + std::to_string(tile->luid()));
    }
}

void BuildingManager::deactivateBuilding(const TilePtr& tile) {
    const auto record = tile ? buildingDataOf(tile) : nullptr;
    if (!record)
        return;
    for (uint32_t type : kAppointmentTypesAll) {
        // A copy: cancelling may change the record's list.
        const JobList jobs = record->getAppointmentDatasForType(static_cast<int32_t>(type));
        for (const auto& job : jobs) {
            if (job && job->isScheduled())
                cancelAppointment(tile, type, job->getSlot());
        }
    }
    // Comes last, because the cancellations above still work with the record's jobs.
    record->destroy();
}

} // namespace managers
