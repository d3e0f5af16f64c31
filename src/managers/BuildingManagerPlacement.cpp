// Housing creatures: the repair after a level load that puts every creature
// without a home into the first habitat or cryo building that takes it.

#include "managers/BuildingManager.h"

#include "engine/Pet.h"
#include "engine/Tile.h"
#include "game/tracked/BuildingAppointmentDataVO.h"
#include "managers/EconomyServices.h"
#include "managers/vo/BuildingTagVO.h"
#include "rt/app/Log.h"

#include <string>
#include <vector>

namespace managers {

namespace {

constexpr std::string_view kBuildingPlacementLog = "BuildingManager";

} // namespace

void BuildingManager::findHomesForWaywardPets() {
    const auto player = EconomyServices::get().mainPlayer();
    if (!player)
        return;
    std::vector<TilePtr> homes = player->getBuildingTiles(kBuildingTypeHabitat);
    for (const auto& cryo : player->getBuildingTiles(kBuildingTypeCryo))
        homes.push_back(cryo);
    if (homes.empty())
        return;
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
        cancelAppointmentsUsingPet(index);
        if (const auto pet = player->getPetByPetIndex(index))
            player->markMonsterOwned(pet->id(), pet->getEvolutionStage());
        AppointmentOptions options;
        options.petIndex = index;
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

} // namespace managers
