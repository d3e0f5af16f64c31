// The challenge map view's costs, on the recording GPU context with the
// bundled art library.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_BENCH=ON
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=ChallengeViewBench
//
// BM_BuildGridSlice: a frame's columns of the grid for 30 planets (the whole grid when it fits the
// frame's 60 ms), each cell
// made as a tile (empty hexes drawn from the shared texture, planet tiles
// composed and drawn into their images). Goal: under 10 ms. Between runs
// (untimed) the view is disposed and the recording context forgets what it
// kept of the released textures, so each run starts from the same memory.
// BM_CooldownRefresh: the minute refresh of 30 planet tiles whose shields
// keep their text. Goal: under 100 µs.
#include "BenchRecordingStage.h"
#include "art/ArtLibrary.h"
#include "contentc/ArtCompiler.h"
#include "engine/app/Globals.h"
#include "game/challenge/ChallengeGrid.h"
#include "game/challenge/ChallengeHudState.h"
#include "game/challenge/ChallengePlanetSprite.h"
#include "game/challenge/ChallengePlanetsScrollMap.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/Font.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::challenge::ChallengePlanetSprite;
using game::challenge::ChallengePlanetsScrollMap;

constexpr int kChallengeViewBenchPlanets = 30;

// The framework on a recording context and the bundled art; neutral planets
// (no alliance record needed) with a running cooldown.
class ChallengeViewBenchScene {
public:
    static ChallengeViewBenchScene& get() {
        static ChallengeViewBenchScene s_Scene;
        return s_Scene;
    }
    bool isReady() const { return m_Gpu && m_Gpu->contextValid(); }

    std::shared_ptr<managers::ChallengeMap> map() const {
        auto state = std::make_shared<managers::vo::ChallengeStateVO>();
        state->m_ChallengeId = 4711;
        auto result = std::make_shared<managers::ChallengeMap>(state);
        std::vector<managers::ChallengePlanetPtr> planets;
        for (int32_t id = 0; id < kChallengeViewBenchPlanets; ++id) {
            auto planetState = std::make_shared<managers::vo::ChallengePlanetStateVO>();
            planetState->m_Id = id;
            auto tag = std::make_shared<managers::ChallengePlanetTag>();
            tag->m_LocName = "Planet " + std::to_string(id);
            auto planet = std::make_shared<managers::ChallengePlanet>(planetState, tag, tag);
            planet->setStars(1 + id % 3);
            planets.push_back(planet);
        }
        result->m_Planets = std::move(planets);
        return result;
    }

    // Drops what the recording context kept of the last run, so a run does
    // not pay for the memory of every earlier one.
    void forgetRecords() const {
        if (m_Context && *m_Context) {
            (*m_Context)->clearRecords();
            (*m_Context)->forgetReleased();
        }
    }

    std::shared_ptr<rt::NativeStage> m_NativeStage;

private:
    std::shared_ptr<std::shared_ptr<rt::RecordingContext3D>> m_Context;
    ChallengeViewBenchScene() {
        auto recording = vex::bench::makeRecordingStage();
        m_NativeStage = std::move(recording.stage);
        m_Gpu = std::move(recording.gpu);
        m_Context = std::move(recording.context);
        game::Globals::nativeStage = m_NativeStage.get();
        game::Globals::s_GlobalScale = 1;
        game::challenge::ChallengeHudState::s_StarBgStartingMarker = 100;
        static_cast<void>(rt::Font::loadBundledFonts(std::string(VEX_CONTENT_DIR) + "/fonts"));
        vex::bench::loadBundledArt(VEX_CONTENT_DIR);
        ChallengePlanetSprite::s_Viewer = [] { return game::challenge::ChallengeViewer{7, 5, 5}; };
        ChallengePlanetSprite::s_CooldownRemaining = [](const managers::ChallengePlanet&) { return 3000.0; };
    }

    std::shared_ptr<gpu2d::core::Gpu2D> m_Gpu;
};

void BM_BuildGridSlice(benchmark::State& state) {
    ChallengeViewBenchScene& scene = ChallengeViewBenchScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    const auto challenge = scene.map();
    rt::Event transition("FinishHudTransition");
    rt::Event frame(rt::Event::kEnterFrame);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_shared<ChallengePlanetsScrollMap>(challenge, nullptr, 0);
        scene.m_NativeStage->dispatchEvent(transition);
        state.ResumeTiming();
        view->createPlanetsOverTime(frame);
        state.PauseTiming();
        const bool built = view->grid() && !view->grid()->cells().empty();
        view->dispose();
        scene.forgetRecords();
        state.ResumeTiming();
        if (!built) {
            state.SkipWithError("the slice built no column");
            break;
        }
    }
}
BENCHMARK(BM_BuildGridSlice)->Unit(benchmark::kMillisecond);

void BM_CooldownRefresh(benchmark::State& state) {
    ChallengeViewBenchScene& scene = ChallengeViewBenchScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    const auto challenge = scene.map();
    std::vector<std::shared_ptr<ChallengePlanetSprite>> tiles;
    for (const auto& planet : challenge->getPlanets())
        tiles.push_back(ChallengePlanetSprite::create(planet, nullptr));
    for (auto _ : state) {
        for (const auto& tile : tiles)
            tile->updateCooldownTimer();
    }
    for (const auto& tile : tiles) {
        if (!tile->hasShield())
            state.SkipWithError("a tile shows no shield");
        tile->dispose();
    }
}
BENCHMARK(BM_CooldownRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
