// Housing creatures: the repair after a level load that puts every creature
// without a home into the first habitat or cryo building that takes it.

#include "managers/BuildingManager.h"

#include "engine/Pet.h"
#include "engine/Tile.h"
#include "game/tracked/BuildingAppointmentDataVO.h"
#include "managers/EconomyServices.h"
#include "managers/StatsManager.h"
#include "managers/vo/EggDataVO.h"
#include "rt/lang/Object.h"
#include "managers/vo/BuildingTagVO.h"
#include "rt/app/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace managers {

namespace {

constexpr std::string_view kBuildingPlacementLog = "BuildingManager";

// Books the egg on the tile (incubation is paid); false when the tile cannot
// take it now.
bool placementCompleteEggLocation(const std::shared_ptr<vo::EggDataVO>& egg, const std::string& source,
                                  const std::function<void()>& callback, bool autoPlaced,
                                  const BuildingManager::TilePtr& tile) {
    using BM = BuildingManager;
    AppointmentOptions options;
    options.eggData = egg;
    // The tile is tested first, so a null one, as when no incubator was found, never reaches the
    // scheduler. Asking before paying means that a tile refused here causes no payment attempt.
    if (!tile || BM::canScheduleAppointment(tile, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, options) !=
                     BM::kAppointmentErrorNone)
        return false;
    if (BM::payForAndScheduleAppointment(tile, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, options) !=
        BM::kAppointmentErrorNone)
        return false;
    auto stats = rt::Object::create();
    stats->set("funnel", rt::Value(std::string("keep")));
    stats->set("source", rt::Value(source));
    stats->set("monster", egg ? egg->getMonsterId() : -1);
    StatsManager::event("new_egg", stats);
    if (callback)
        callback();
    if (autoPlaced)
        BM::updateBuildingInfo(tile);
    return true;
}

} // namespace

// Works in three passes: gather the homes, list the pets that none of them holds, then rehouse
// those one by one. A pet counts as housed when a home has a scheduled default appointment
// carrying its index.
void BuildingManager::findHomesForWaywardPets() {
    const auto player = EconomyServices::get().mainPlayer();
    if (!player)
        return;
    // Order matters: habitats go in first, so a cryo building is tried only after every habitat
    // has refused.
    std::vector<TilePtr> homes = player->getBuildingTiles(kBuildingTypeHabitat);
    for (const auto& cryo : player->getBuildingTiles(kBuildingTypeCryo))
        homes.push_back(cryo);
    // Without this return, an empty list would make each pet that is not skipped below look
    // wayward and have its appointments cancelled.
    if (homes.empty())
        return;
    // Indices are collected before anything is rehoused, because cancelling and scheduling could
    // change the job lists that the scan is walking.
    std::vector<int32_t> wayward;
    for (const auto& pet : player->pets()) {
        if (!pet || pet->inIncubation() || pet->inFusionAsFeeder())
            continue;
        bool housed = false;
        for (const auto& home : homes) {
            JobList* jobs = home ? getAppointmentDatasForType(home, kAppointmentTypeDefault) : nullptr;
            for (size_t i = 0; jobs && i < jobs->size() && !housed; ++i) {
                const auto& job = (*jobs)[i];
                housed = job && job->isScheduled() && job->getPetIndex() == pet->getIndex();
            }
            if (housed)
                break;
        }
        if (!housed)
            wayward.push_back(pet->getIndex());
    }
    for (int32_t index : wayward) {
        rt::Log::info(kBuildingPlacementLog, "Pet (index:" + std::to_string(index) + ") has no home.");
        // Old bookings go before the new one is made, and they stay cancelled even if no home then
        // accepts the pet.
        cancelAppointmentsUsingPet(index);
        if (const auto pet = player->getPetByPetIndex(index))
            player->markMonsterOwned(pet->id(), pet->getEvolutionStage());
        AppointmentOptions options;
        options.petIndex = index;
        // The first acceptance ends the search: with three homes, where the first refuses and the
        // second accepts, the third is not asked.
        for (const auto& home : homes) {
            if (home && scheduleAppointment(home, kAppointmentTypeDefault, kAppointmentSlotIdle, options) ==
                            kAppointmentErrorNone) {
                rt::Log::info(kBuildingPlacementLog, "Placed wayward pet (index:" + std::to_string(index) + ") in " +
                                                         home->getBuildingTag()->name);
                break;
            }
        }
    }
}

// The result depends on the mode. With autoPlace, true says that the egg is booked; otherwise it
// is what startTileSelect returns, and booking waits until complete runs with a tile.
bool BuildingManager::startEggPlacement(const std::shared_ptr<vo::EggDataVO>& egg, std::string_view source,
                                        std::function<void()> callback, bool autoPlace) {
    if (!egg)
        return false;
    // An owned copy, since the text behind the view may be gone by the time complete runs.
    std::string from(source);
    if (autoPlace) {
        AppointmentOptions options;
        options.eggData = egg;
        const auto tile = getBestIncubator(options);
        if (placementCompleteEggLocation(egg, from, callback, true, tile))
            return true;
        rt::Log::info(kBuildingPlacementLog, "No free incubator for egg of monster " +
                                                 std::to_string(egg->getMonsterId()) + "; it stays queued.");
        return false;
    }
    // Gives 0 for a tile that can take the egg and 1 for one that cannot, the reverse of a bool.
    const auto validate = [egg](const TilePtr& tile) -> int32_t {
        AppointmentOptions options;
        options.eggData = egg;
        return tile && buildingDataOf(tile) &&
                       canScheduleAppointment(tile, kAppointmentTypeIncubate, kAppointmentSlotIdle, options) ==
                           kAppointmentErrorNone
                   ? 0
                   : 1;
    };
    // Captures by value, so the egg, source and callback outlive this call. Booking checks the
    // tile again, as it may have changed since validate.
    const auto complete = [egg, from, callback](const TilePtr& tile) {
        placementCompleteEggLocation(egg, from, callback, false, tile);
    };
    return EconomyServices::get().startTileSelect(validate, complete, nullptr, nullptr, 1, rt::Value::null());
}

} // namespace managers
