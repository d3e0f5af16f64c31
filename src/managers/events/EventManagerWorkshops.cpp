/*
 * Answers three yes-or-no questions about the current player's breeding and incubation jobs. Each
 * method hands a building type, a job type and a test to one shared search, which walks the
 * player's tiles and their jobs and stops at the first match. No result is kept, so every call
 * searches again.
 */
#include "managers/events/EventManager.h"

#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/EventPlayer.h"

namespace managers {

namespace {

constexpr uint32_t kEventWorkshopsBreed = 1;
constexpr uint32_t kEventWorkshopsIncubate = 2;

// Whether some job of the type on the player's buildings of that kind passes the test.
template <typename Test> bool eventWorkshopsAny(std::string_view buildingType, uint32_t jobType, Test test) {
    // No installed player and no tiles of the type both give false, the same answer as no matching
    // job.
    EventPlayer* player = EventPlayer::current();
    if (!player)
        return false;
    const auto tiles = player->getBuildingTiles(buildingType);
    if (!tiles)
        return false;
    for (const auto& tile : *tiles) {
        if (!tile)
            continue;
        const auto jobs = BuildingManager::getAppointmentDatas(tile, jobType, -1, 0, true);
        if (!jobs)
            continue;
        for (const auto& job : *jobs)
            if (job && test(*job))
                return true;
    }
    return false;
}

} // namespace

bool EventManager::petsBreeding() {
    return eventWorkshopsAny("breeding", kEventWorkshopsBreed,
                             [](const game::tracked::BuildingAppointmentDataVO& job) {
                                 // An index of -1 means no pet here, so parents 3 and -1 fail the
                                 // test; both must be set.
                                 return job.getParentOnePetIndex() != -1 && job.getParentTwoPetIndex() != -1;
                             });
}

bool EventManager::petInIncubator() {
    return eventWorkshopsAny(
        "incubation", kEventWorkshopsIncubate,
        [](const game::tracked::BuildingAppointmentDataVO& job) { return job.getPetIndex() != -1; });
}

bool EventManager::eggInIncubator() {
    return eventWorkshopsAny("incubation", kEventWorkshopsIncubate,
                             [](const game::tracked::BuildingAppointmentDataVO& job) {
                                 const auto& egg = job.getEggData();
                                 // The pointer is tested first because isValid() must not be
                                 // called on null.
                                 return egg && egg->isValid();
                             });
}

} // namespace managers
