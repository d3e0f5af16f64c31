/*
 * Brings the breeding, cryo, fusion and incubation flags of the loaded pets into line with the
 * jobs held by the buildings, then cancels scheduled jobs that lack what they need. A table pairs
 * each job list with the flag it governs, so one loop handles the four kinds. The jobs decide and
 * the flags follow. Pets and buildings must both be loaded before this runs, as loadSavedData()
 * does; with the jobs still absent, flags that are set would be cleared. The cancelling pass is
 * skipped when the load may not write back.
 */
#include "game/player/Player.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/player/PlayerServices.h"
#include "rt/app/Log.h"

#include <string>
#include <vector>

namespace game {

namespace {

constexpr std::string_view kPlayerLoadJobsLog = "Player";

using PlayerLoadJob = std::shared_ptr<tracked::BuildingAppointmentDataVO>;

// One agreement check between a pet flag and the jobs of one building type.
struct PlayerLoadJobCheck {
    // Member pointers let the same loop read and write a different flag for each kind.
    bool (engine::Pet::*flag)() const;
    void (engine::Pet::*setFlag)(bool);
    // True when the job holds the pet in a role that counts for this flag.
    bool (*names)(const tracked::BuildingAppointmentDataVO& job, int32_t petIndex);
    std::string_view found;
    std::string_view notFound;
};

// Either parent counts. An idle slot holds -1, so a petIndex of -1 would match it; the caller
// rules that out first.
bool playerLoadJobNamesParent(const tracked::BuildingAppointmentDataVO& job, int32_t petIndex) {
    return job.getParentOnePetIndex() == petIndex || job.getParentTwoPetIndex() == petIndex;
}

bool playerLoadJobNamesPet(const tracked::BuildingAppointmentDataVO& job, int32_t petIndex) {
    return job.getPetIndex() == petIndex;
}

bool playerLoadJobNamesFusionPet(const tracked::BuildingAppointmentDataVO& job, int32_t petIndex) {
    return job.getBasePetIndex() == petIndex || job.getFeederPetIndex() == petIndex;
}

void playerLoadJobsLog(std::string_view message) {
    rt::Log::info(kPlayerLoadJobsLog, message);
}

} // namespace

void Player::reconcilePetsWithBuildingJobs() {
    const auto jobsOf = [this](std::string_view type) {
        // No result for a type becomes an empty list, which means that no pet is named by such a
        // job.
        return getAllAppointmentDataByBuildingType(type).value_or(std::vector<PlayerLoadJob>());
    };
    const std::vector<PlayerLoadJob> breeding = jobsOf("breeding");
    const std::vector<PlayerLoadJob> fusion = jobsOf("fusion");
    const std::vector<PlayerLoadJob> incubation = jobsOf("incubation");
    const std::vector<PlayerLoadJob> cryo = jobsOf("cryo");

    struct Kind {
        // A reference, not a copy: the address of the list is compared below to recognise the
        // fusion row.
        const std::vector<PlayerLoadJob>& jobs;
        PlayerLoadJobCheck check;
    };
    const Kind kinds[] = {
        {breeding,
         {&engine::Pet::inBreeding, &engine::Pet::setInBreeding, &playerLoadJobNamesParent,
          "IO2 error: Found scheduled breed appointment but pet not in breeding: ",
          "IO2 error: Could not find scheduled breed appointment and pet in breeding: "}},
        {cryo,
         {&engine::Pet::inCryo, &engine::Pet::setInCryo, &playerLoadJobNamesPet,
          "IO2 error: Found scheduled cryo appointment but pet not in cryo: ",
          "IO2 error: Could not find scheduled cryo appointment and pet in cryo: "}},
        {fusion,
         {&engine::Pet::inFusion, &engine::Pet::setInFusion, &playerLoadJobNamesFusionPet,
          "IO2 error: Found scheduled fusion appointment but pet not in fusion: ",
          "IO2 error: Could not find scheduled fusion appointment and pet in fusion: "}},
        {incubation,
         {&engine::Pet::inIncubation, &engine::Pet::setInIncubation, &playerLoadJobNamesPet,
          "IO2 error: Found scheduled incubation appointment but pet not in incubation: ",
          "IO2 error: Could not find scheduled incubation appointment and pet in incubation: "}},
    };

    // Flags follow the jobs, scheduled or not. For another player the flags
    // change in memory only (its records are read-only).
    for (const PetPtr& pet : m_Pets) {
        const int32_t petIndex = pet->getIndex();
        for (const Kind& kind : kinds) {
            // The outer parentheses are required, because a call binds tighter than the .*
            // operator.
            const bool flag = ((*pet).*kind.check.flag)();
            bool isNamed = false;
            // There is no early exit once the pet is named: a later fusion job may still have it
            // as the feeder, and that has to be marked too.
            for (const PlayerLoadJob& job : kind.jobs) {
                // -1 is the index of no pet: every idle slot holds it.
                if (petIndex != -1 && kind.check.names(*job, petIndex))
                    isNamed = true;
                if (petIndex != -1 && &kind.jobs == &fusion && job->getFeederPetIndex() == petIndex)
                    pet->setInFusionAsFeeder(true);
            }
            // Only a disagreement is logged and changed. If a breeding job has pet 7 as a parent
            // and its flag is off, the flag is turned on; if it is on and no breeding job names
            // pet 7, it is turned off.
            if (isNamed && !flag) {
                playerLoadJobsLog(std::string(kind.check.found) + pet->petName());
                ((*pet).*kind.check.setFlag)(true);
            } else if (!isNamed && flag) {
                playerLoadJobsLog(std::string(kind.check.notFound) + pet->petName());
                ((*pet).*kind.check.setFlag)(false);
            }
        }
    }

    // Cancelling a job changes the saved buildings: only the main player's.
    if (!loadWritesBack())
        return;
    // The job knows its building only by identifier, so the building is looked up first; if it is
    // not found, nothing is cancelled. The loops below walk the local lists, not the buildings'
    // own.
    const auto cancel = [this](const tracked::BuildingAppointmentDataVO& job) {
        if (auto building = getTileFromBuildTable(job.getTileLuid()))
            PlayerServices::get().cancelAppointment(*building, job.getType(), job.getSlot());
    };
    for (const PlayerLoadJob& job : breeding) {
        if (!job->isScheduled())
            continue;
        // Breeding needs both parents: a job with parents 12 and -1 is cancelled. The continue
        // keeps it from reaching the egg check and being cancelled twice.
        if (job->getParentOnePetIndex() == -1 || job->getParentTwoPetIndex() == -1) {
            cancel(*job);
            continue;
        }
        const auto& egg = job->getEggData();
        if (!egg) {
            // Nothing says the job is broken: keep it, but say so.
            playerLoadJobsLog("IO2 error: scheduled breed appointment without egg data kept: building " +
                              std::to_string(job->getTileLuid()) + " slot " + std::to_string(job->getSlot()));
            continue;
        }
        if (!egg->isValid())
            cancel(*job);
    }
    // Fusion needs both a base and a feeder. Unscheduled slots are passed over, since an idle one
    // holds -1 in the ordinary way.
    for (const PlayerLoadJob& job : fusion) {
        if (job->isScheduled() && (job->getBasePetIndex() == -1 || job->getFeederPetIndex() == -1))
            cancel(*job);
    }
}

} // namespace game
