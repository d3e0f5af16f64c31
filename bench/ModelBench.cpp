// The model cache's hot paths, on the recording GPU context.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_BENCH=ON
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=ModelBench
//
// BM_ModelServeQueuedImageModels: 1,000 image models of 20 vector sources
// (50 each, at one scale) wait in the queue of pending loads; the time is
// that of the frame steps (handleCallbacks) that serve them all: 20
// rasterisations with their masks and uploads, and 1,000 images sharing
// them. Goal: under 200 ms in all.
// BM_ModelRasterise256Vector: one 256 x 256 vector model rasterised with
// the best antialiasing, its hit mask sampled and the bitmap uploaded as a
// 4444 texture (createImage of a source with no texture or mask yet).
// Goal: under 5 ms.
// BM_ModelMaskHitTest: ModelManager::hitTest of a loaded image model at
// points spread over its art (the mapping into the image, the bounds and
// the mask lookup); BM_ModelMaskLookup the mask lookup alone. Goal: at
// least 10 million tests a second ("items_per_second").

#include "engine/objects/Model.h"
#include "engine/objects/vo/ModelHitTestDataVO.h"
#include "engine/objects/vo/ModelSourceVO.h"
#include "engine/objects/vo/ModelTextureVO.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/textures/Texture.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/session/EngineBindings.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/events/Event.h"
#include "rt/geom/Point.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/platform/NativeStage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::ModelManager;

constexpr int kModelBenchSources = 20;
constexpr int kModelBenchModels = 1000;

// Loads answered at once by the benchmark: each placeholder gets its art
// when the benchmark delivers it.
class ModelBenchLoaders final : public managers::ModelManagerLoaders {
public:
    struct Request {
        std::string urlStr;
        OnComplete onComplete;
        std::shared_ptr<rt::MovieClip> clip;
    };

    int32_t loadAtf(const std::string&, OnComplete, OnError) override { return 1; }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string&, OnComplete, OnError) override { return 1; }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t) override {}
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    std::shared_ptr<rt::MovieClip> loadClip(const std::string& urlStr, OnComplete onComplete,
                                            OnError) override {
        auto clip = rt::MovieClip::create();
        requests.push_back({urlStr, std::move(onComplete), clip});
        return clip;
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}

    void deliverAll(const std::function<std::shared_ptr<rt::DisplayObject>(int)>& makeArt) {
        for (std::size_t index = 0; index < requests.size(); ++index) {
            auto art = makeArt(static_cast<int>(index));
            requests[index].clip->addChild(art);
            requests[index].onComplete(art);
        }
        requests.clear();
    }

    std::vector<Request> requests;
};

// Vector art of a given size: a disc, a ring of petals and a slanted bar.
std::shared_ptr<rt::Shape> modelBenchArt(double size, int seed) {
    auto shape = rt::Shape::create();
    auto& graphics = shape->graphics();
    const double half = size / 2;
    graphics.beginFill(0x336699 + static_cast<uint32_t>(seed) * 0x010203);
    graphics.drawCircle(half, half, half * 0.6);
    graphics.endFill();
    for (int petal = 0; petal < 8; ++petal) {
        const double angle = petal * 3.14159265358979 / 4 + seed * 0.1;
        graphics.beginFill(0xCC8844, 0.8);
        graphics.drawCircle(half + std::cos(angle) * half * 0.7, half + std::sin(angle) * half * 0.7,
                            half * 0.28);
        graphics.endFill();
    }
    graphics.beginFill(0x22AA22);
    graphics.moveTo(0, size * 0.1);
    graphics.lineTo(size * 0.9, size);
    graphics.lineTo(size, size * 0.9);
    graphics.lineTo(size * 0.1, 0);
    graphics.endFill();
    return shape;
}

// The framework on a recording context, and the cache on the benchmark's loads.
class ModelBenchScene {
public:
    static ModelBenchScene& get() {
        static ModelBenchScene s_Scene;
        return s_Scene;
    }

    bool isReady() const { return m_Gpu && m_Gpu->contextValid(); }
    // A fresh cache; textures of earlier runs are released with their models.
    void resetCache() {
        for (const auto& model : std::vector(ModelManager::modelArray()))
            model->dispose();
        ModelManager::reset();
        ModelManager::setLoaders(loaders);
        ModelManager::init();
    }

    std::shared_ptr<ModelBenchLoaders> loaders = std::make_shared<ModelBenchLoaders>();

private:
    ModelBenchScene() {
        rt::Log::setLevel(rt::LogLevel::Warning);
        // The models reach the cache as in the game.
        managers::bindEngineServices();
        // Bitmaps are disposed after upload, as on devices that do not restore lost contexts.
        gpu2d::core::Gpu2D::setHandleLostContext(false);
        m_NativeStage = rt::NativeStage::create(1024, 768, rt::RecordingContext3D::factory());
        m_Gpu = gpu2d::core::Gpu2D::create(
            gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), m_NativeStage,
            std::nullopt, nullptr, "auto", std::string("baseline"));
        for (int frame = 0; frame < 100 && !m_Gpu->contextValid(); ++frame)
            rt::Application::instance().runFrame();
    }

    std::shared_ptr<rt::NativeStage> m_NativeStage;
    std::shared_ptr<gpu2d::core::Gpu2D> m_Gpu;
};

void BM_ModelServeQueuedImageModels(benchmark::State& state) {
    ModelBenchScene& scene = ModelBenchScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    int steps = 0;
    for (auto _ : state) {
        scene.resetCache();
        std::vector<std::shared_ptr<engine::Model>> models;
        for (int index = 0; index < kModelBenchModels; ++index)
            models.push_back(ModelManager::getModel(
                "art/bench" + std::to_string(index % kModelBenchSources) + ".swf", ""));
        scene.loaders->deliverAll([](int index) { return modelBenchArt(96 + index * 4, index); });

        const auto start = std::chrono::steady_clock::now();
        steps = 0;
        while (ModelManager::handleCallbacks(33))
            ++steps;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ModelManager::allLoaded() || !models.back()->getDisplayObject())
            state.SkipWithError("a model did not load");
    }
    state.counters["frame_steps"] = steps;
    scene.resetCache();
}
BENCHMARK(BM_ModelServeQueuedImageModels)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ModelRasterise256Vector(benchmark::State& state) {
    ModelBenchScene& scene = ModelBenchScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    scene.resetCache();
    auto holder = ModelManager::getModel("art/large.swf", "");
    scene.loaders->deliverAll([](int) { return modelBenchArt(256, 3); });
    ModelManager::handleCallbacks(0);
    auto source = holder->sourceObj;
    // Every pass makes its texture and mask anew: nothing to share.
    source->m_TextureArray->clear();
    source->m_HitTestData->clear();
    for (auto _ : state) {
        auto image = ModelManager::createImage("art/large.swf", 1, 1, 1);
        benchmark::DoNotOptimize(image.get());
        state.PauseTiming();
        auto record = ModelManager::textureVOOf(image.get());
        if (!record || record->m_Texture->width() != 256 ||
            record->m_Texture->root()->format() != "bgraPacked4444")
            state.SkipWithError("not a 256 x 256 4444 texture");
        record->m_Texture->dispose();
        source->m_TextureArray->clear();
        source->m_HitTestData->clear();
        state.ResumeTiming();
    }
    scene.resetCache();
}
BENCHMARK(BM_ModelRasterise256Vector)->Unit(benchmark::kMillisecond);

// A loaded model of 128 x 128 art, and points spread over it.
struct ModelBenchHitScene {
    std::shared_ptr<engine::Model> model;
    std::vector<rt::Point> points;
};

ModelBenchHitScene modelBenchHitScene(ModelBenchScene& scene) {
    scene.resetCache();
    ModelBenchHitScene hit;
    hit.model = ModelManager::getModel("art/hit.swf", "");
    scene.loaders->deliverAll([](int) { return modelBenchArt(128, 5); });
    ModelManager::handleCallbacks(0);
    for (int index = 0; index < 1024; ++index)
        hit.points.emplace_back((index * 37) % 131, (index * 53) % 127);
    return hit;
}

void BM_ModelMaskHitTest(benchmark::State& state) {
    ModelBenchScene& scene = ModelBenchScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    ModelBenchHitScene hit = modelBenchHitScene(scene);
    std::size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        hits += ModelManager::hitTest(hit.model, hit.points[next]);
        next = (next + 1) & 1023;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    scene.resetCache();
}
BENCHMARK(BM_ModelMaskHitTest);

void BM_ModelMaskLookup(benchmark::State& state) {
    ModelBenchScene& scene = ModelBenchScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    ModelBenchHitScene hit = modelBenchHitScene(scene);
    const auto mask = hit.model->sourceObj->m_HitTestData->at(1);
    std::size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        hits += mask->hitsPoint(hit.points[next].x, hit.points[next].y, 128, 128);
        next = (next + 1) & 1023;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    scene.resetCache();
}
BENCHMARK(BM_ModelMaskLookup);

} // namespace

BENCHMARK_MAIN();
