// Player features read every frame or on every screen.
//
// Job finish states: the home screen asks every job of every building
// whether it is finished. 60 buildings of 8 jobs each, a mix of idle,
// working, paused and finished jobs; one iteration asks all 480.
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/app/Log.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using game::tracked::BuildingAppointmentDataVO;
using game::tracked::BuildingDataVO;

// Builds a fixed set of building records once, then times only the pass that asks each job whether
// it is finished. The save objects hang off one player's building table, and the player is
// declared before the buildings so that it outlives them. The registry is reset before setup and
// again at the end.
constexpr int32_t kPlayerFeaturesBuildings = 60;
constexpr int32_t kPlayerFeaturesJobs = 8;
constexpr int32_t kPlayerFeaturesJobType = 3;
// A constant time keeps every job in the same state for the whole run.
constexpr double kPlayerFeaturesNow = 1000000;

void BM_JobFinishStates(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    engine::DDLRegistry::reset();
    io2::Io2Global::init();
    const auto player = io2::PlayerSaveData::create("1", nullptr);
    std::vector<std::unique_ptr<BuildingDataVO>> buildings;
    for (int32_t index = 0; index < kPlayerFeaturesBuildings; ++index) {
        const auto saved = io2::BuildingSaveData::create(std::nullopt, player->m_BuildingTable);
        saved->setLuid(index + 1);
        auto building = std::make_unique<BuildingDataVO>(saved);
        for (int32_t slot = 0; slot < kPlayerFeaturesJobs; ++slot) {
            building->addAppointmentData(kPlayerFeaturesJobType, slot);
            // Fetches the job just added, relying on new jobs going to the end of the list.
            auto& job = *building->getAppointmentDatasForType(kPlayerFeaturesJobType).back();
            // Slots 0 to 7 give each state twice per building, so 120 jobs of each kind in total.
            // Slot 0 stays unscheduled.
            switch (slot % 4) {
            case 0:
                break;
            case 1:
                job.schedule(kPlayerFeaturesNow - 100, 3600);
                break;
            case 2:
                job.schedule(kPlayerFeaturesNow - 100, 3600);
                job.addPause(kPlayerFeaturesNow - 50);
                break;
            default:
                // Starts at 992800 and lasts 3600, so it ended at 996400, before the fixed time of
                // 1000000.
                job.schedule(kPlayerFeaturesNow - 7200, 3600);
                break;
            }
        }
        buildings.push_back(std::move(building));
    }

    for (auto _ : state) {
        int32_t finished = 0;
        for (const auto& building : buildings) {
            for (const auto& job : building->getAppointmentDatasForType(kPlayerFeaturesJobType))
                finished += job->isFinished(kPlayerFeaturesNow) ? 1 : 0;
        }
        // Using the sum stops the compiler from dropping the loop as dead code.
        benchmark::DoNotOptimize(finished);
    }
    state.SetItemsProcessed(state.iterations() * kPlayerFeaturesBuildings * kPlayerFeaturesJobs);
    // Destroys the buildings before the registry reset; otherwise they would live until the
    // function returns, after it.
    buildings.clear();
    engine::DDLRegistry::reset();
}
BENCHMARK(BM_JobFinishStates)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
