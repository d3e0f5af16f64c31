// The per-frame work of playfield objects: setDepth(true) and postUpdate over
// 5,000 objects that move a little each frame, goal under 0.5 ms; one pass of
// the creature clips' queue with 500 clips waiting for art, goal under 50 us;
// 1,000 loaded image models re-scaled within their bake tolerance, goal
// under 0.3 ms.

#include "engine/iso/Iso.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/MobyClip.h"
#include "engine/objects/Model.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/session/EngineBindings.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Setup clears the state shared by all game objects and the iso code, then places 5,000 objects.
// An iteration stands for one frame: each object moves, has its depth worked out and runs its
// post-update.
void objectsBenchDepthAndMovement(benchmark::State& state) {
    engine::GameObj::reset();
    engine::Iso::reset();
    std::vector<std::unique_ptr<engine::GameObj>> objects;
    objects.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        auto obj = std::make_unique<engine::GameObj>();
        // The objects fill a grid of 100 columns and 50 rows with z cycling through 0, 1 and 2, so
        // index 1234 lands at (34, 12, 1).
        obj->pos = engine::IsoVec(i % 100, i / 100, i % 3);
        obj->depthPush = i % 2;
        objects.push_back(std::move(obj));
    }
    double step = 0;
    for (auto _ : state) {
        step += 0.04;
        for (auto& obj : objects) {
            // The move comes before setDepth so that the depth is computed for a new position. x
            // is never brought back: after 1,000 iterations an object stands about 40 further
            // along.
            obj->pos.x += 0.04;
            obj->setDepth(true);
            obj->postUpdate();
        }
        benchmark::DoNotOptimize(objects.back()->depth);
    }
    benchmark::DoNotOptimize(step);
    // Items are objects, not frames, so the reported rate is object updates per second.
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(objectsBenchDepthAndMovement)->Unit(benchmark::kMicrosecond);

// Vector art arrives when the benchmark delivers it; reels and ATF never do.
class ObjectsBenchLoaders final : public managers::ModelManagerLoaders {
public:
    // The returned id is a constant and both callbacks are dropped, so the caller hears neither
    // success nor failure and the load stays open.
    int32_t loadAtf(const std::string&, OnComplete, OnError) override { return 1; }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string&, OnComplete, OnError) override { return 1; }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t) override {}
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    // Hands back an empty clip at once and keeps it with its completion callback; the load
    // finishes only when deliverAll runs.
    std::shared_ptr<rt::MovieClip> loadClip(const std::string&, OnComplete onComplete, OnError) override {
        auto clip = rt::MovieClip::create();
        pending.push_back({clip, std::move(onComplete)});
        return clip;
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}
    // Completes the waiting clip loads in request order. The art is attached before the callback
    // runs, so the callback finds the clip already filled.
    void deliverAll() {
        for (auto& [clip, onComplete] : pending) {
            auto art = rt::Shape::create();
            art->graphics().beginFill(0x336699);
            art->graphics().drawRect(0, 0, 64, 64);
            art->graphics().endFill();
            clip->addChild(art);
            onComplete(art);
        }
        // Emptying the list keeps a second call from completing the same loads again.
        pending.clear();
    }
    std::vector<std::pair<std::shared_ptr<rt::MovieClip>, OnComplete>> pending;
};

// The framework on a recording context, and the model cache on the benchmark's loads.
struct ObjectsBenchScene {
    // Built on the first call and then shared, so the framework starts once for the benchmarks
    // that use it.
    static ObjectsBenchScene& get() {
        static ObjectsBenchScene s_Scene;
        return s_Scene;
    }
    ObjectsBenchScene() {
        rt::Log::setLevel(rt::LogLevel::Warning);
        // The objects' models reach the cache as in the game.
        managers::bindEngineServices();
        nativeStage = rt::NativeStage::create(1024, 768, rt::RecordingContext3D::factory());
        gpu = gpu2d::core::Gpu2D::create(gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"),
                                         nativeStage, std::nullopt, nullptr, "auto", std::string("baseline"));
        // Gives the context at most 100 frames to become valid and goes on either way, so a
        // benchmark that needs the GPU checks contextValid itself.
        for (int frame = 0; frame < 100 && !gpu->contextValid(); ++frame)
            rt::Application::instance().runFrame();
    }
    // Gives a benchmark an empty model cache on this scene's loaders; also run at the end so no
    // models stay behind for the next one.
    void resetCache() {
        // The loop walks a vector of its own, so it holds even if dispose changes the cache's
        // array.
        for (const auto& model : std::vector(managers::ModelManager::modelArray()))
            model->dispose();
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(loaders);
        managers::ModelManager::init();
    }
    std::shared_ptr<ObjectsBenchLoaders> loaders = std::make_shared<ObjectsBenchLoaders>();
    std::shared_ptr<rt::NativeStage> nativeStage;
    std::shared_ptr<gpu2d::core::Gpu2D> gpu;
};

void objectsBenchClipQueueWaiting(benchmark::State& state) {
    ObjectsBenchScene& scene = ObjectsBenchScene::get();
    scene.resetCache();
    engine::MobyClip::reset();
    // Each clip shows its front and waits for back art that never arrives.
    std::vector<std::shared_ptr<engine::MobyClip>> clips;
    for (int index = 0; index < 500; ++index) {
        auto clip = engine::MobyClip::create(nullptr);
        // The 500 clips share 20 paths, 25 clips to each.
        clip->load("reel/waiting" + std::to_string(index % 20) + ".zip", "walk", 1, false);
        clip->setAngle(2);
        clips.push_back(clip);
    }
    // A shorter queue would make the timing meaningless. After the error the timed loop runs no
    // iterations, but the cleanup below still happens.
    if (engine::MobyClip::updateMobyClips().size() != 500)
        state.SkipWithError("the clips are not queued");
    for (auto _ : state) {
        engine::MobyClip::update(33);
        benchmark::DoNotOptimize(engine::MobyClip::updateMobyClips().size());
    }
    state.SetItemsProcessed(state.iterations() * 500);
    for (const auto& clip : clips)
        clip->cleanup();
    scene.resetCache();
}
BENCHMARK(objectsBenchClipQueueWaiting)->Unit(benchmark::kMicrosecond);

void objectsBenchRescaleWithinTolerance(benchmark::State& state) {
    ObjectsBenchScene& scene = ObjectsBenchScene::get();
    if (!scene.gpu->contextValid()) {
        state.SkipWithError("no GPU context");
        return;
    }
    scene.resetCache();
    auto options = rt::Object::create();
    // The two scales used below differ by 0.2, well inside this tolerance.
    options->set("bakeScaleTolerance", 0.5);
    std::vector<std::shared_ptr<engine::Model>> models;
    for (int index = 0; index < 1000; ++index)
        models.push_back(managers::ModelManager::getModel("art/obj" + std::to_string(index % 20) + ".swf", "",
                                                          rt::Value(options)));
    // The clip loads complete only here, so this must precede the callback loop, which runs until
    // the manager reports nothing left to handle.
    scene.loaders->deliverAll();
    while (managers::ModelManager::handleCallbacks(33)) {
    }
    if (!managers::ModelManager::allLoaded() || !models.back()->getImage())
        state.SkipWithError("a model did not load");
    // Zooming between 0.8 and 1.0: always within the tolerance, never a re-bake.
    double scale = 1.0;
    for (auto _ : state) {
        // Switching on every iteration means setScale gets a different value from the last one.
        // The exact comparison holds because the variable only ever takes these two literals.
        scale = scale == 1.0 ? 0.8 : 1.0;
        for (const auto& model : models)
            model->setScale(scale, scale);
        benchmark::DoNotOptimize(models.back()->scaleX());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    // Lets go of the benchmark's own references before the cache disposes its models.
    models.clear();
    scene.resetCache();
}
BENCHMARK(objectsBenchRescaleWithinTolerance)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
