// The per-frame work of playfield objects: setDepth(true) and postUpdate over
// 5,000 objects that move a little each frame; goal under 0.5 ms.

#include "engine/GameObj.h"
#include "engine/Iso.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void objectsBenchDepthAndMovement(benchmark::State& state) {
    engine::GameObj::reset();
    engine::Iso::reset();
    std::vector<std::unique_ptr<engine::GameObj>> objects;
    objects.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        auto obj = std::make_unique<engine::GameObj>();
        obj->pos = engine::IsoVec(i % 100, i / 100, i % 3);
        obj->depthPush = i % 2;
        objects.push_back(std::move(obj));
    }
    double step = 0;
    for (auto _ : state) {
        step += 0.04;
        for (auto& obj : objects) {
            obj->pos.x += 0.04;
            obj->setDepth(true);
            obj->postUpdate();
        }
        benchmark::DoNotOptimize(objects.back()->depth);
    }
    benchmark::DoNotOptimize(step);
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(objectsBenchDepthAndMovement)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
