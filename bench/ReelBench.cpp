// The animation runtime's two costs: playing many movies and loading a library.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_BENCH=ON
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=ReelBench
//
// BM_ReelAdvanceMovies: one frame (1/30 s) of 1,000 playing movies of three
// tweened layers each, advanced through one MoviePlayer, on the thread's CPU
// time. Target: under 1 ms.
//
// BM_ReelLoadLibrary: a whole library load (bytes to a ready Library: ZIP
// entries, description, PNG decodes, texture uploads on a driver that does
// nothing, symbol creators), against a reference measured in the same run:
// inflating the same archive's entries and decoding the atlases of the group
// the load picks, nothing else ("reference_ms"). "x_reference" is load /
// reference. Target:
// at most 1.5. The library is the bundled creature library when the
// environment variable VEX_REEL_LIBRARY names it, else a library of the same
// shape made here (movies "idle" and "walk", groups 1 and 2, one atlas each).
// The runtime clock is stepped by hand, so the executor's timer ticks cost
// no waiting; both sides are measured in the thread's CPU time (everything
// runs on the calling thread), so a busy machine does not skew the ratio.

#include "formats/json/JSON.h"
#include "formats/zip/Zip.h"
#include "formats/zip/ZipFile.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/textures/SubTexture.h"
#include "gpu2d/textures/Texture.h"
#include "reel/display/ImageCreator.h"
#include "reel/display/Library.h"
#include "reel/display/LibraryImpl.h"
#include "reel/display/LibraryLoader.h"
#include "reel/display/Movie.h"
#include "reel/display/MovieCreator.h"
#include "reel/display/MoviePlayer.h"
#include "reel/executor/Future.h"
#include "reel/mold/AtlasMold.h"
#include "reel/mold/LibraryMold.h"
#include "reel/mold/MovieMold.h"
#include "reel/mold/TextureGroupMold.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/gpu/Context3D.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "rt/image/PngWriter.h"
#include "rt/platform/NativeStage.h"
#include "signals/Connection.h"
#include "signals/SignalView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMovies = 1000;
constexpr double kFrameSeconds = 1.0 / 30;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A runtime clock moved by hand.
class SteppedClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return 1577836800000.0 + m_Now; }
    void sleepUntil(double timeMs) override {
        if (timeMs > m_Now)
            m_Now = timeMs;
    }
    void advance(double milliseconds) { m_Now += milliseconds; }

private:
    double m_Now = 0;
};

// A GPU context whose driver accepts everything and does nothing.
class ReelNullContext3D : public rt::Context3D {
public:
    explicit ReelNullContext3D(std::string profile) : Context3D(std::move(profile)) {}
    ~ReelNullContext3D() override { releaseAllResources(); }

protected:
    std::string driverDescription() const override { return "Null"; }
    void onConfigureBackBuffer(int, int, int, bool) override {}
    uint32_t onCreateResource(rt::Context3DResource&) override { return ++m_LastHandle; }
    void onReleaseResource(rt::Context3DResource&) override {}
    void onUploadVertices(rt::VertexBuffer3D&, int, int, std::span<const uint8_t>) override {}
    void onUploadIndices(rt::IndexBuffer3D&, int, std::span<const uint16_t>) override {}
    void onUploadProgram(rt::Program3D&) override {}
    void onUploadTexture(rt::TextureBase&, int, int, int, std::span<const uint8_t> bytes) override {
        benchmark::DoNotOptimize(bytes.data());
    }
    void onClear(double, double, double, double, double, uint32_t, uint32_t) override {}
    void onDrawTriangles(rt::IndexBuffer3D&, int, int) override {}
    void onPresent() override {}
    void onDrawToBitmapData(rt::BitmapData&) override {}
    void onDispose() override {}

private:
    uint32_t m_LastHandle = 0;
};

// The framework on the null driver and the stepped clock, made once.
class ReelScene {
public:
    static ReelScene& get() {
        static ReelScene s_Scene;
        return s_Scene;
    }

    bool isReady() const { return m_Gpu && m_Gpu->contextValid(); }
    void runFrame() {
        m_Clock->advance(1);
        rt::Application::instance().runFrame();
    }

private:
    ReelScene() : m_Clock(std::make_shared<SteppedClock>()) {
        rt::Log::setLevel(rt::LogLevel::Warning);
        rt::setClock(m_Clock);
        rt::Stage3D::ContextFactory factory = [](std::string_view, std::string_view profile) {
            return std::static_pointer_cast<rt::Context3D>(
                std::make_shared<ReelNullContext3D>(std::string(profile)));
        };
        m_NativeStage = rt::NativeStage::create(1024, 768, factory);
        m_Gpu = gpu2d::core::Gpu2D::create(
            gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), m_NativeStage,
            std::nullopt, nullptr, "auto", std::string("auto"));
        for (int frame = 0; frame < 100 && !m_Gpu->contextValid(); ++frame)
            runFrame();
    }

    std::shared_ptr<SteppedClock> m_Clock;
    std::shared_ptr<rt::NativeStage> m_NativeStage;
    std::shared_ptr<gpu2d::core::Gpu2D> m_Gpu;
};

// ---- playing ----

// Three layers of four tweened keyframes, each layer on its own symbol.
std::string threeLayerMovieJson() {
    std::string layers;
    for (int layer = 0; layer < 3; ++layer) {
        if (layer > 0)
            layers += ",";
        layers += R"({"name":"layer)" + std::to_string(layer) + R"(","keyframes":[)";
        for (int key = 0; key < 4; ++key) {
            if (key > 0)
                layers += ",";
            layers += R"({"index":)" + std::to_string(key * 8) + R"(,"duration":8,"ref":"part)" +
                      std::to_string(layer) + R"(","loc":[)" + std::to_string(key * 3) + "," +
                      std::to_string(layer * 5) + R"(],"scale":[1.1,0.9],"skew":[0.1,0.1],"ease":-0.5)" +
                      (key == 2 ? R"(,"label":"step")" : "") + "}";
        }
        layers += "]}";
    }
    return R"({"id":"creature","layers":[)" + layers + "]}";
}

void BM_ReelAdvanceMovies(benchmark::State& state) {
    ReelScene& scene = ReelScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    auto atlas = gpu2d::textures::Texture::fromColor(64, 64, 0xFF336699);
    reel::display::LibraryImpl::Creators creators;
    for (int part = 0; part < 3; ++part) {
        const std::string name = "part" + std::to_string(part);
        creators[name] = std::make_shared<reel::display::ImageCreator>(
            gpu2d::textures::Texture::fromTexture(atlas, rt::Rectangle(part * 16, 0, 16, 16)),
            rt::Point(8, 8), name, nullptr);
    }
    auto mold = reel::mold::MovieMold::fromJSON(formats::json::JSON::decode(threeLayerMovieJson()));
    mold->fillLabels();
    creators["creature"] = std::make_shared<reel::display::MovieCreator>(mold, 30);
    auto library = reel::display::LibraryImpl::create({atlas}, std::move(creators));

    auto root = std::make_shared<gpu2d::display::Sprite>();
    reel::display::MoviePlayer player(root);
    int labels = 0;
    for (int index = 0; index < kMovies; ++index) {
        auto movie = library->createMovie("creature");
        movie->labelPassed()->connect([&labels] { ++labels; });
        movie->goTo(index % movie->numFrames());
        movie->setX(index % 40 * 20);
        movie->setY(index / 40 * 20);
        root->addChild(movie);
    }
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        player.advanceTime(kFrameSeconds);
        state.SetIterationTime(threadCpuSeconds() - start);
    }
    state.counters["labels_per_frame"] = labels / static_cast<double>(state.iterations());
    player.dispose();
    library->dispose();
}
BENCHMARK(BM_ReelAdvanceMovies)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- loading ----

std::vector<uint8_t> atlasPng(int size) {
    auto bitmap = rt::BitmapData::create(size, size, true, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Opaque blobs on a clear ground, like packed sprites.
            const bool isInside = (x / 16 + y / 16) % 3 != 0;
            bitmap->setPixel32(x, y,
                               isInside ? 0xFF000000u | uint32_t(x * 7 % 256) << 16 |
                                              uint32_t(y * 5 % 256) << 8 | uint32_t((x + y) % 256)
                                        : 0u);
        }
    return rt::PngWriter::encode(*bitmap).bytes;
}

std::string creatureTextures(int scale) {
    std::string textures;
    for (int index = 0; index < 16; ++index) {
        if (index > 0)
            textures += ",";
        const int size = 64 * scale;
        textures += R"({"symbol":"part)" + std::to_string(index) + R"(","rect":[)" +
                    std::to_string(index % 8 * size) + "," + std::to_string(index / 8 * size) + "," +
                    std::to_string(size) + "," + std::to_string(size) + R"(],"origin":[)" +
                    std::to_string(size / 2) + "," + std::to_string(size) + "]}";
    }
    return textures;
}

std::string creatureMovie(const std::string& id) {
    std::string layers;
    for (int layer = 0; layer < 6; ++layer) {
        if (layer > 0)
            layers += ",";
        layers += R"({"name":"l)" + std::to_string(layer) +
                  R"(","keyframes":[{"index":0,"duration":12,"ref":"part)" + std::to_string(layer) +
                  R"("},{"index":12,"duration":12,"ref":"part)" + std::to_string(layer + 6) +
                  R"(","loc":[4,2]}]})";
    }
    return R"({"id":")" + id + R"(","layers":[)" + layers + "]}";
}

std::shared_ptr<rt::ByteArray> creatureArchive() {
    if (const char* path = std::getenv("VEX_REEL_LIBRARY")) {
        std::ifstream input(path, std::ios::binary);
        if (input)
            return rt::ByteArray::create(std::vector<uint8_t>(std::istreambuf_iterator<char>(input),
                                                              std::istreambuf_iterator<char>()));
    }
    const std::string json =
        R"({"frameRate":30,"md5":"0","movies":[)" + creatureMovie("idle") + "," + creatureMovie("walk") +
        R"(],"textureGroups":[{"scaleFactor":1,"atlases":[{"file":"creature.png","textures":[)" +
        creatureTextures(1) + R"(]}]},{"scaleFactor":2,"atlases":[{"file":"creature@2x.png","textures":[)" +
        creatureTextures(2) + "]}]}]}";
    auto zip = formats::zip::Zip::create();
    zip->addFileFromString("library.json", json);
    zip->addFileFromString("version", "2");
    zip->addFileFromString("md5", "0");
    rt::ByteArray one(atlasPng(512));
    zip->addFile("creature.png", &one);
    rt::ByteArray two(atlasPng(1024));
    zip->addFile("creature@2x.png", &two);
    auto archive = rt::ByteArray::create();
    zip->serialize(archive.get());
    return archive;
}

// The atlas entries of the group a load at scale 1 picks (not timed).
std::vector<std::string> chosenAtlasEntries(const std::shared_ptr<rt::ByteArray>& archive) {
    auto zip = formats::zip::Zip::create();
    archive->setPosition(0);
    zip->loadBytes(*archive);
    auto json = zip->getFileByName("library.json")->content();
    auto description = reel::mold::LibraryMold::fromJSON(
        formats::json::JSON::decode(rt::ByteArray::textFromUtf8(json->data(), json->length())));
    std::vector<std::string> names;
    for (const auto& atlas : description->bestTextureGroupForScaleFactor(1)->m_Atlases)
        names.push_back(atlas->m_File);
    return names;
}

// The reference: every entry inflated, the chosen group's atlases decoded.
double inflateAndDecodeSeconds(const std::shared_ptr<rt::ByteArray>& archive,
                               const std::vector<std::string>& atlasEntries) {
    const double start = threadCpuSeconds();
    auto zip = formats::zip::Zip::create();
    archive->setPosition(0);
    zip->loadBytes(*archive);
    for (uint32_t index = 0; index < zip->getFileCount(); ++index)
        benchmark::DoNotOptimize(zip->getFileAt(index)->content());
    for (const auto& name : atlasEntries) {
        auto content = zip->getFileByName(name)->content();
        auto decoded = rt::ImageDecoder::decode(std::span<const uint8_t>(content->data(), content->length()));
        benchmark::DoNotOptimize(decoded);
    }
    return threadCpuSeconds() - start;
}

double loadSeconds(ReelScene& scene, const std::shared_ptr<rt::ByteArray>& archive, int& frames) {
    const double start = threadCpuSeconds();
    auto future = reel::display::LibraryLoader::create()->setScaleFactor(1).loadBytes(archive);
    for (frames = 0; frames < 1000 && !future->isComplete(); ++frames)
        scene.runFrame();
    const double seconds = threadCpuSeconds() - start;
    if (auto library = future->result().as<reel::display::Library>())
        library->dispose();
    return future->isSuccessful() ? seconds : -1;
}

void BM_ReelLoadLibrary(benchmark::State& state) {
    ReelScene& scene = ReelScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    auto archive = creatureArchive();
    const std::vector<std::string> atlasEntries = chosenAtlasEntries(archive);
    double loadTotal = 0;
    double referenceTotal = 0;
    int frames = 0;
    for (auto _ : state) {
        const double load = loadSeconds(scene, archive, frames);
        if (load < 0) {
            state.SkipWithError("the library did not load");
            return;
        }
        const double reference = inflateAndDecodeSeconds(archive, atlasEntries);
        state.SetIterationTime(load);
        loadTotal += load;
        referenceTotal += reference;
    }
    state.counters["reference_ms"] = referenceTotal / static_cast<double>(state.iterations()) * 1000;
    state.counters["x_reference"] = loadTotal / referenceTotal;
    // Frames the load spans (the executor and the image decode each wait a tick).
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ReelLoadLibrary)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
