// The campaign map's frame and panel costs, on the recording GPU context
// with the bundled art library.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_BENCH=ON
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=CampaignMapBench
//
// BM_FlickFrame: one frame of a flick over a map of 20 planet panels and its
// star background (every child moved, the background with parallax and its
// clamp, the friction). Goal: under 20 µs.
// BM_AssemblePanel: one planet panel built from its three symbols (texts
// fitted, a lock) and drawn into its GPU image. Goal: under 3 ms.
#include "BenchRecordingStage.h"
#include "art/ArtLibrary.h"
#include "contentc/ArtCompiler.h"
#include "engine/app/Globals.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Defs.h"
#include "game/campaign/CampaignPlanetSprite.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "managers/combat/CampaignManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/Font.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::campaign::CampaignPlanetSprite;
using game::campaign::CampaignPlanetsScrollMap;

constexpr int kCampaignMapBenchPlanets = 20;

std::shared_ptr<engine::CampaignPlanetTag> campaignMapBenchPlanet(int32_t id) {
    auto planet = std::make_shared<engine::CampaignPlanetTag>();
    planet->id = id;
    planet->name = "planet_" + std::to_string(id);
    planet->m_LocName = "Planet " + std::to_string(id);
    planet->m_X = (id % 3 - 1) * 150;
    planet->m_Y = 100 + id * 300;
    planet->m_Scale = 1;
    planet->m_BattleIds = rt::Value(rt::Vector<int32_t>::create({id * 10, id * 10 + 1}));
    planet->m_StarRequirement = id;
    return planet;
}

// The framework on a recording context, the bundled art, 20 planets in the campaign catalogue.
class CampaignMapBenchScene {
public:
    static CampaignMapBenchScene& get() {
        static CampaignMapBenchScene s_Scene;
        return s_Scene;
    }
    bool isReady() const { return m_Gpu && m_Gpu->contextValid(); }

private:
    CampaignMapBenchScene() {
        auto recording = vex::bench::makeRecordingStage();
        m_NativeStage = std::move(recording.stage);
        m_Gpu = std::move(recording.gpu);
        game::Globals::nativeStage = m_NativeStage.get();
        game::Globals::s_GlobalScale = 1;
        static_cast<void>(rt::Font::loadBundledFonts(std::string(VEX_CONTENT_DIR) + "/fonts"));
        vex::bench::loadBundledArt(VEX_CONTENT_DIR);
        std::vector<rt::Value> planets;
        for (int32_t id = 1; id <= kCampaignMapBenchPlanets; ++id)
            planets.emplace_back(campaignMapBenchPlanet(id));
        auto vector = rt::VectorObject::create(engine::CampaignPlanetTag::kAlias);
        vector->items() = std::move(planets);
        auto table = rt::Object::create();
        table->set(managers::CampaignManager::kDataKeyPlanets, rt::Value(vector));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::CampaignManager::init();
    }

    std::shared_ptr<rt::NativeStage> m_NativeStage;
    std::shared_ptr<gpu2d::core::Gpu2D> m_Gpu;
};

void BM_FlickFrame(benchmark::State& state) {
    CampaignMapBenchScene& scene = CampaignMapBenchScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    CampaignPlanetsScrollMap::preloadPlanets();
    auto map = std::make_shared<CampaignPlanetsScrollMap>(nullptr, true);
    map->initPlanets();
    map->disable();
    if (map->numChildren() < kCampaignMapBenchPlanets || !(map->m_FinalObjectPosition > 0)) {
        state.SkipWithError("the map has no panels to move");
        return;
    }
    // Mid-way down, where every step moves the panels and the background is clamped.
    map->moveScrollObject(rt::Point(0, map->m_FinalObjectPosition * 0.5));
    rt::Event frame("enterFrame");
    double direction = 1;
    int64_t frames = 0;
    for (auto _ : state) {
        if (frames++ % 50 == 0) {
            // A fresh flick, alternately up and down, so it stays inside the range.
            map->m_DeltaPosition = rt::Point(0, 8 * direction);
            direction = -direction;
        }
        map->flickCollection(frame);
    }
    benchmark::DoNotOptimize(map->m_ScrollObjectRelativePosition);
    map->cleanupPlanets();
    CampaignPlanetsScrollMap::reset();
}
BENCHMARK(BM_FlickFrame)->Unit(benchmark::kMicrosecond);

void BM_AssemblePanel(benchmark::State& state) {
    if (!CampaignMapBenchScene::get().isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    const auto tag = campaignMapBenchPlanet(7);
    for (auto _ : state) {
        auto panel = CampaignPlanetSprite::create(tag);
        if (!panel->isComplete()) {
            state.SkipWithError("the panel did not complete");
            break;
        }
        // The image and its texture go with the panel.
        panel->removeChildren(0, -1, true);
    }
    CampaignPlanetsScrollMap::reset();
}
BENCHMARK(BM_AssemblePanel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
