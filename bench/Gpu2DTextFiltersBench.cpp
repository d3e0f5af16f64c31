// One frame of the 2D framework with changing bitmap-font text and filtered
// objects, drawn headless through OpenGL ES (Mesa's software renderer where
// there is no GPU), against a frame of the same number of plain quads
// measured in the same run.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner
//   LP_NUM_THREADS=0 build/rel/bench/bench_runner --program=Gpu2DTextFiltersBench
//
// LP_NUM_THREADS=0 makes Mesa's software renderer rasterise on the calling
// thread, so the whole frame runs on one core.
//
// "ms_per_frame" is the wall time of one frame (time step, render, present
// and a read-back of one pixel so the GPU work is finished); "x_quads" is
// that time divided by the time of the plain-quad frame. The scene: 200
// text fields in the built-in font whose texts change every frame, and 50
// objects with a greyscale, blur, glow or drop-shadow filter, on a 1024 x 768
// stage. The target is below 8 ms per frame on one core. Argument 0 runs the
// whole scene, 1 only the text and 2 only the filtered objects.

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/filters/BlurFilter.h"
#include "gpu2d/filters/ColorMatrixFilter.h"
#include "gpu2d/text/TextField.h"
#include "rt/app/Application.h"
#include "rt/image/BitmapData.h"
#include "rt/gpu/Context3D.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStageWidth = 1024;
constexpr int kStageHeight = 768;
constexpr int kTextFields = 200;
constexpr int kFilteredObjects = 50;

struct Scene {
    std::shared_ptr<rt::Window> window;
    std::shared_ptr<rt::NativeStage> nativeStage;
    std::shared_ptr<gpu2d::core::Gpu2D> gpu;
    std::vector<std::shared_ptr<gpu2d::text::TextField>> fields;
    std::shared_ptr<rt::BitmapData> probe = rt::BitmapData::create(1, 1);
    int frame = 0;

    bool start(std::string& error) {
        rt::WindowOptions options;
        options.width = 64;
        options.height = 64;
        options.isHeadless = true;
        rt::Window::CreateResult created = rt::Window::create(options);
        if (!created.window) {
            error = created.error;
            return false;
        }
        window = created.window;
        nativeStage = rt::NativeStage::create(kStageWidth, kStageHeight, window->contextFactory());
        gpu = gpu2d::core::Gpu2D::create(
            gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), nativeStage,
            std::nullopt, nullptr, "auto", std::string("baseline"));
        for (int i = 0; i < 20 && !gpu->contextValid(); ++i)
            rt::Application::instance().runFrame();
        if (!gpu->contextValid()) {
            error = "no GPU context";
            return false;
        }
        return true;
    }

    gpu2d::display::Sprite& root() { return static_cast<gpu2d::display::Sprite&>(*gpu->root()); }

    void addText() {
        for (int i = 0; i < kTextFields; ++i) {
            auto field = std::make_shared<gpu2d::text::TextField>(100, 16, "", "mini", -1, 0xffffff);
            field->setBatchable(true);
            field->setX((i % 10) * 100);
            field->setY((i / 10) * 18);
            root().addChild(field);
            fields.push_back(field);
        }
    }

    void addFilteredObjects() {
        for (int i = 0; i < kFilteredObjects; ++i) {
            auto quad = std::make_shared<gpu2d::display::Quad>(40, 20, 0xff8000);
            quad->setX(20 + (i % 10) * 100);
            quad->setY(400 + (i / 10) * 70);
            switch (i % 4) {
            case 0: {
                auto greyscale = std::make_shared<gpu2d::filters::ColorMatrixFilter>();
                greyscale->adjustSaturation(-1);
                quad->setFilter(greyscale);
                break;
            }
            case 1:
                quad->setFilter(std::make_shared<gpu2d::filters::BlurFilter>());
                break;
            case 2:
                quad->setFilter(gpu2d::filters::BlurFilter::createGlow());
                break;
            default:
                quad->setFilter(gpu2d::filters::BlurFilter::createDropShadow());
                break;
            }
            root().addChild(quad);
        }
    }

    void addPlainQuads() {
        for (int i = 0; i < kTextFields + kFilteredObjects; ++i) {
            auto quad = std::make_shared<gpu2d::display::Quad>(40, 16, 0x3080ff);
            quad->setX((i % 20) * 50);
            quad->setY((i / 20) * 30);
            root().addChild(quad);
        }
    }

    void runFrame() {
        ++frame;
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i]->setText("HP " + std::to_string((frame * 7 + static_cast<int>(i) * 13) % 10000) +
                               "/9999");
        gpu->advanceTime(1.0 / 60.0);
        gpu->render();
        // Waits for the GPU: the frame is done when its pixels can be read.
        gpu->context()->drawToBitmapData(*probe);
    }

    ~Scene() {
        if (gpu)
            gpu->dispose();
        gpu.reset();
        nativeStage.reset();
        rt::Application::reset();
        gpu2d::core::Gpu2D::resetForTests();
    }
};

double measureMilliseconds(Scene& scene, int frames) {
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        scene.runFrame();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - begin).count() / frames;
}

void BM_TextAndFiltersFrame(benchmark::State& state) {
    double quadFrameMs = 0;
    {
        Scene reference;
        std::string error;
        if (!reference.start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        reference.addPlainQuads();
        measureMilliseconds(reference, 10);
        quadFrameMs = measureMilliseconds(reference, 60);
    }

    Scene scene;
    std::string error;
    if (!scene.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // 0: the whole scene; 1: only the text; 2: only the filtered objects.
    const int64_t part = state.range(0);
    if (part != 2)
        scene.addText();
    if (part != 1)
        scene.addFilteredObjects();
    measureMilliseconds(scene, 10);

    double totalMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        scene.runFrame();
        const auto end = std::chrono::steady_clock::now();
        totalMs += std::chrono::duration<double, std::milli>(end - begin).count();
        ++frames;
    }
    const double frameMs = frames > 0 ? totalMs / static_cast<double>(frames) : 0;
    state.counters["ms_per_frame"] = frameMs;
    state.counters["ms_per_quad_frame"] = quadFrameMs;
    state.counters["x_quads"] = quadFrameMs > 0 ? frameMs / quadFrameMs : 0;
    state.counters["draw_calls"] = scene.gpu->support().drawCount();
}
BENCHMARK(BM_TextAndFiltersFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
