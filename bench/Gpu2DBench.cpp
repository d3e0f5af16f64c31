// A stage of 5,000 textured images from one atlas, all moving every frame,
// 300 frames per run, drawn headless.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=Gpu2DBench
//
// BM_Gpu2DFrameworkWork: the framework's own work per frame on the CPU (the
// reported time is the thread's CPU time): the render state's frame reset,
// the display-tree walk, batching (every vertex transformed into the batch),
// the vertex upload (down to the bytes handed to the driver) and the draw
// submission, on a GPU context whose driver does nothing, so that no
// driver work is counted. Target: under 4 ms with at most 2 draw calls.
// "walk_ms" is the part before the final flush (tree walk and batching).
// "x_reference" divides the time by that of writing the same 20,000
// vertices, transformed by one matrix, into a flat array: the least any 2D
// renderer must do per frame, measured in the same run.
//
// On OpenGL ES (SDL's offscreen driver; Mesa's software renderer where
// there is no GPU):
// BM_Gpu2DFrameworkWorkGL: the same part of the frame, now including what the
// driver does inside the upload and draw calls (Mesa's software renderer
// runs the vertex shader there). BM_Gpu2DWholeFrameGL: the whole frame as
// the application runs it (Gpu2D::nextFrame: clear, draw, present) plus the
// wait for the GPU to finish, on the wall clock. The game's moving of the
// images lies outside every measured part.

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/textures/SubTexture.h"
#include "gpu2d/textures/Texture.h"
#include "rt/app/Application.h"
#include "rt/image/BitmapData.h"
#include "rt/gpu/Context3D.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kStageWidth = 1024;
constexpr int kStageHeight = 768;
constexpr int kNumImages = 5000;
// The frames each framed benchmark measures; VEX_GPU2D_BENCH_FRAMES=N sets
// another count (the exit test draws a few: it checks the program, not the
// timing). The runner's flags belong to the benchmark library, hence no flag.
constexpr int kFrames = 300;

int framesToRun() {
    static const int frames = [] {
        const char* text = std::getenv("VEX_GPU2D_BENCH_FRAMES");
        if (text == nullptr || *text == 0)
            return kFrames;
        const std::string_view value = text;
        int parsed = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        if (error != std::errc() || end != value.data() + value.size() || parsed < 1) {
            std::fprintf(stderr, "VEX_GPU2D_BENCH_FRAMES: a whole number from 1 is expected, not \"%s\"\n", text);
            std::exit(2);
        }
        return parsed;
    }();
    return frames;
}
constexpr int kAtlasCells = 4; // 4 x 4 regions of 64 x 64 pixels
// Frames drawn before measuring: the first ones make buffers and programs.
constexpr int kWarmUpFrames = 3;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU time of the calling thread: the work done, not the time waited for
// other processes (the machine may be busy) or for the GPU.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A GPU context whose driver accepts everything and does nothing.
class NullContext3D : public rt::Context3D {
public:
    explicit NullContext3D(std::string profile) : Context3D(std::move(profile)) {}
    ~NullContext3D() override { releaseAllResources(); }

protected:
    std::string driverDescription() const override { return "Null"; }
    void onConfigureBackBuffer(int, int, int, bool) override {}
    uint32_t onCreateResource(rt::Context3DResource&) override { return ++m_LastHandle; }
    void onReleaseResource(rt::Context3DResource&) override {}
    void onUploadVertices(rt::VertexBuffer3D&, int, int, std::span<const uint8_t> bytes) override {
        benchmark::DoNotOptimize(bytes.data());
    }
    void onUploadIndices(rt::IndexBuffer3D&, int, std::span<const uint16_t>) override {}
    void onUploadProgram(rt::Program3D&) override {}
    void onUploadTexture(rt::TextureBase&, int, int, int, std::span<const uint8_t>) override {}
    void onClear(double, double, double, double, double, uint32_t, uint32_t) override {}
    void onDrawTriangles(rt::IndexBuffer3D&, int, int) override {}
    void onPresent() override {}
    void onDrawToBitmapData(rt::BitmapData&) override {}
    void onDispose() override {}

private:
    uint32_t m_LastHandle = 0;
};

enum class Driver { Null, OpenGL };

struct Mover {
    std::shared_ptr<gpu2d::display::Image> image;
    double velocityX = 0;
    double velocityY = 0;
};

// The framework instance and its stage of images on one kind of driver;
// made once per program (a GL context is slow to make with a software renderer).
class Scene {
public:
    static Scene& on(Driver driver) {
        if (driver == Driver::Null) {
            static Scene s_Null(Driver::Null);
            return s_Null;
        }
        static Scene s_OpenGL(Driver::OpenGL);
        return s_OpenGL;
    }

    bool isReady() const { return m_Gpu && m_Gpu->contextValid(); }
    const std::string& error() const { return m_Error; }
    gpu2d::core::Gpu2D& gpu() { return *m_Gpu; }

    // What the game does between frames: every image moves and bounces.
    void moveImages() {
        for (Mover& mover : m_Movers) {
            gpu2d::display::Image& image = *mover.image;
            const double x = image.x() + mover.velocityX;
            const double y = image.y() + mover.velocityY;
            if (x < 0 || x > kStageWidth - 32)
                mover.velocityX = -mover.velocityX;
            if (y < 0 || y > kStageHeight - 32)
                mover.velocityY = -mover.velocityY;
            image.setX(x);
            image.setY(y);
        }
    }

    // Waits until the GPU has drawn everything submitted (the read-back
    // cannot finish before).
    void finishGpu() { m_Gpu->context()->drawToBitmapData(*m_Pixel); }

private:
    explicit Scene(Driver driver) {
        rt::Stage3D::ContextFactory factory = [](std::string_view, std::string_view profile) {
            return std::static_pointer_cast<rt::Context3D>(
                std::make_shared<NullContext3D>(std::string(profile)));
        };
        if (driver == Driver::OpenGL) {
            rt::WindowOptions options;
            options.width = kStageWidth;
            options.height = kStageHeight;
            options.isHeadless = true;
            rt::Window::CreateResult created = rt::Window::create(options);
            if (!created.window) {
                m_Error = created.error;
                return;
            }
            m_Window = created.window;
            factory = m_Window->contextFactory();
        }
        m_NativeStage = rt::NativeStage::create(kStageWidth, kStageHeight, factory);
        m_Gpu = gpu2d::core::Gpu2D::create(
            gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), m_NativeStage,
            std::nullopt, nullptr, "auto", std::string("auto"));
        for (int frame = 0; frame < 100 && !m_Gpu->contextValid(); ++frame)
            rt::Application::instance().runFrame();
        if (!m_Gpu->contextValid()) {
            m_Error = "no GPU context: " + m_Gpu->fatalErrorMessage();
            return;
        }
        m_Pixel = rt::BitmapData::create(1, 1, false, 0xFF000000);
        buildStage();
    }

    void buildStage() {
        // One atlas of 16 coloured regions.
        auto atlasBitmap = rt::BitmapData::create(kAtlasCells * 64, kAtlasCells * 64, true, 0);
        for (int cell = 0; cell < kAtlasCells * kAtlasCells; ++cell)
            atlasBitmap->fillRect((cell % kAtlasCells) * 64, (cell / kAtlasCells) * 64, 64, 64,
                                  0xFF000000u | static_cast<uint32_t>(cell * 0x0F0A05 + 0x203040));
        m_Atlas = gpu2d::textures::Texture::fromBitmapData(atlasBitmap, false);
        std::vector<gpu2d::textures::TexturePtr> regions;
        for (int cell = 0; cell < kAtlasCells * kAtlasCells; ++cell)
            regions.push_back(gpu2d::textures::Texture::fromTexture(
                m_Atlas, rt::Rectangle((cell % kAtlasCells) * 64, (cell / kAtlasCells) * 64, 64, 64)));

        auto& root = static_cast<gpu2d::display::Sprite&>(*m_Gpu->root());
        std::mt19937 random(20240611);
        std::uniform_real_distribution<double> placeX(0, kStageWidth - 32);
        std::uniform_real_distribution<double> placeY(0, kStageHeight - 32);
        std::uniform_real_distribution<double> speed(-3, 3);
        for (int index = 0; index < kNumImages; ++index) {
            auto image =
                std::make_shared<gpu2d::display::Image>(regions[static_cast<size_t>(index) % regions.size()]);
            image->setScaleX(0.5);
            image->setScaleY(0.5);
            image->setX(placeX(random));
            image->setY(placeY(random));
            root.addChild(image);
            m_Movers.push_back(Mover{image, speed(random), speed(random)});
        }
    }

    std::string m_Error;
    std::shared_ptr<rt::Window> m_Window;
    std::shared_ptr<rt::NativeStage> m_NativeStage;
    std::shared_ptr<gpu2d::core::Gpu2D> m_Gpu;
    gpu2d::textures::TexturePtr m_Atlas;
    std::vector<Mover> m_Movers;
    std::shared_ptr<rt::BitmapData> m_Pixel;
};

// Seconds to transform 4 vertices of every image by one matrix into 8
// floats each: the reference of this run.
double referenceSeconds() {
    static const double s_Seconds = [] {
        std::vector<float> vertices(static_cast<size_t>(kNumImages) * 4 * 8);
        std::vector<std::array<double, 2>> corners(static_cast<size_t>(kNumImages) * 4);
        for (size_t index = 0; index < corners.size(); ++index)
            corners[index] = {static_cast<double>(index % 1000), static_cast<double>(index / 1000)};
        const double a = 0.5, b = 0.0, c = 0.0, d = 0.5;
        double tx = 3;
        constexpr int kRuns = 200;
        const double start = threadCpuSeconds();
        for (int run = 0; run < kRuns; ++run) {
            tx += 1;
            for (size_t index = 0; index < corners.size(); ++index) {
                const auto& [x, y] = corners[index];
                float* vertex = &vertices[index * 8];
                vertex[0] = static_cast<float>(a * x + c * y + tx);
                vertex[1] = static_cast<float>(b * x + d * y + tx);
                vertex[2] = vertex[3] = vertex[4] = vertex[5] = 1.0f;
                vertex[6] = static_cast<float>(index & 1);
                vertex[7] = static_cast<float>(index & 2);
            }
            benchmark::DoNotOptimize(vertices.data());
            benchmark::ClobberMemory();
        }
        return (threadCpuSeconds() - start) / kRuns;
    }();
    return s_Seconds;
}

// The framework's part of Gpu2D::render (without the clear and present),
// measured in thread CPU time.
void measureFrameworkWork(benchmark::State& state, Driver driver) {
    Scene& scene = Scene::on(driver);
    if (!scene.isReady()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    gpu2d::core::Gpu2D& gpu = scene.gpu();
    gpu2d::core::RenderSupport& support = gpu.support();
    const std::shared_ptr<rt::Context3D>& context = gpu.context();
    const auto drawFrame = [&](double* batchedAt) {
        support.nextFrame();
        support.setRenderTarget(nullptr);
        support.setOrthographicProjection(0, 0, kStageWidth, kStageHeight);
        gpu.stage()->render(support, 1.0);
        if (batchedAt)
            *batchedAt = threadCpuSeconds();
        support.finishQuadBatch();
    };
    gpu.makeCurrent();
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        scene.moveImages();
        drawFrame(nullptr);
        context->present();
        scene.finishGpu();
    }

    double drawCalls = 0;
    double totalSeconds = 0;
    double walkSeconds = 0;
    double worstSeconds = 0;
    for (auto _ : state) {
        scene.moveImages();
        gpu.makeCurrent();
        const double start = threadCpuSeconds();
        double batchedAt = start;
        drawFrame(&batchedAt);
        const double seconds = threadCpuSeconds() - start;
        drawCalls += support.drawCount();
        context->present();
        scene.finishGpu();

        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        walkSeconds += batchedAt - start;
        worstSeconds = std::max(worstSeconds, seconds);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = drawCalls / frames;
    state.counters["walk_ms"] = walkSeconds / frames * 1000;
    state.counters["worst_ms"] = worstSeconds * 1000;
    state.counters["x_reference"] = totalSeconds / frames / referenceSeconds();
}

void BM_Gpu2DFrameworkWork(benchmark::State& state) {
    measureFrameworkWork(state, Driver::Null);
}

void BM_Gpu2DFrameworkWorkGL(benchmark::State& state) {
    measureFrameworkWork(state, Driver::OpenGL);
}

void BM_Gpu2DWholeFrameGL(benchmark::State& state) {
    Scene& scene = Scene::on(Driver::OpenGL);
    if (!scene.isReady()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    gpu2d::core::Gpu2D& gpu = scene.gpu();
    double drawCalls = 0;
    for (auto _ : state) {
        scene.moveImages();
        const Clock::time_point start = Clock::now();
        gpu.nextFrame();
        scene.finishGpu();
        state.SetIterationTime(secondsSince(start));
        drawCalls += gpu.support().drawCount();
    }
    state.counters["draw_calls"] = drawCalls / static_cast<double>(state.iterations());
}

void BM_ReferenceTransformVertices(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(referenceSeconds());
}

} // namespace

BENCHMARK(BM_Gpu2DFrameworkWork)->Iterations(framesToRun())->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gpu2DFrameworkWorkGL)->Iterations(framesToRun())->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gpu2DWholeFrameGL)->Iterations(framesToRun())->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceTransformVertices)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
