// The playfield's own work per frame and its depth sort, on a generated
// foreground of 5,000 decorations with models (no GPU): goals: the playfield's
// work per panning frame (updateGameplay, update with its display-list
// update, 4 px a frame) under 0.25 ms; a smart sort of the foreground under
// 20 ms. The standing-still frame is shown beside the panning one.
//
// The whole frame of the bundled home world in a headless 1024 x 768 window
// (SDL's offscreen driver; Mesa's software renderer where there is no GPU),
// each tile a flat placeholder picture as playfield_probe draws it:
// updateGameplay, update, the framework's frame (juggler, clear, draw,
// present) and the wait for the renderer. Goal: under 2 ms of CPU time on
// the frame's thread, standing still and panning 4 px a frame; the
// renderer's worker threads' CPU per frame is "renderer_ms". "x_reference"
// divides the frame's thread CPU by that of drawing the same pictures from
// one flat sprite (no playfield), measured in the same run.

#include "BenchRunner.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/LevelCompiler.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/LevelTag.h"
#include "engine/display/Display.h"
#include "engine/iso/Iso.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/player/Player.h"
#include "game/session/PlayfieldBindings.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "probe_support/ProbeWindow.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/geom/Rectangle.h"
#include "rt/gpu/Context3D.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/BlockPool.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPlayfieldBenchTiles = 5000;

std::shared_ptr<engine::Playfield> playfieldBenchWorld() {
    static std::shared_ptr<engine::Playfield> s_Playfield;
    if (s_Playfield)
        return s_Playfield;
    rt::Log::setConsoleOutput(false);
    managers::bindEngineServices();
    managers::RegisterClassAliases::registerClassAliases();
    auto tags = rt::VectorObject::create("com.vexmoor.engine.TileTag");
    auto decoration = engine::TileTag::newTileTag(11, 11);
    decoration->collision = 0;
    tags->push(decoration);
    auto placeholder = engine::TileTag::newTileTag(7, engine::Playfield::DUMMY_SORT_TILE_ID);
    tags->push(placeholder);
    auto table = rt::Object::create();
    table->set("TileTag.allTags", tags);
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0u);
    managers::GlobalDataManager::readByteArray(bytes);
    engine::TileTag::init();
    engine::PlayfieldServices::install(std::make_shared<engine::PlayfieldServices>());

    s_Playfield = engine::Playfield::create();
    engine::Iso::setScale(0.6);
    for (int32_t i = 0; i < kPlayfieldBenchTiles; ++i) {
        auto tile = std::make_shared<engine::Tile>();
        tile->setTag(engine::TileTag::getTagByID(11));
        tile->setLuid(i + 1);
        auto model = std::make_shared<gpu2d::display::Sprite>();
        model->addChild(std::make_shared<gpu2d::display::Quad>(40, 40));
        tile->setModel(model);
        tile->renderAt(i % 100, i / 100, 0, -1.0);
        s_Playfield->addTile(tile, engine::Playfield::LAYER_FOREGROUND);
    }
    auto rebuild = rt::Object::create();
    rebuild->set("rebuildSortGrid", true);
    s_Playfield->smartSort(engine::Playfield::LAYER_FOREGROUND, rt::Value(rebuild));
    s_Playfield->generateQuadTree();
    s_Playfield->setX(300);
    s_Playfield->setY(-400);
    s_Playfield->updateDisplayList();
    return s_Playfield;
}

void BM_PlayfieldSmartSort(benchmark::State& state) {
    auto playfield = playfieldBenchWorld();
    auto rebuild = rt::Object::create();
    rebuild->set("rebuildSortGrid", true);
    const rt::Value options(rebuild);
    for (auto _ : state)
        benchmark::DoNotOptimize(playfield->smartSort(engine::Playfield::LAYER_FOREGROUND, options));
}
BENCHMARK(BM_PlayfieldSmartSort)->Unit(benchmark::kMillisecond);

void BM_PlayfieldFrameStill(benchmark::State& state) {
    auto playfield = playfieldBenchWorld();
    for (auto _ : state) {
        playfield->updateGameplay();
        playfield->update();
    }
}
BENCHMARK(BM_PlayfieldFrameStill)->Unit(benchmark::kMicrosecond);

// Back and forth over 400 px, so the view keeps changing and never drifts off.
void BM_PlayfieldFramePanning(benchmark::State& state) {
    auto playfield = playfieldBenchWorld();
    double step = 4;
    for (auto _ : state) {
        if (playfield->x() > 500 || playfield->x() < 100)
            step = -step;
        playfield->setX(playfield->x() + step);
        playfield->updateGameplay();
        playfield->update();
    }
    state.counters["shown"] = playfield->foreground->numChildren();
}
BENCHMARK(BM_PlayfieldFramePanning)->Unit(benchmark::kMicrosecond);

// The full depth sort of a container of n objects in shuffled child order
// (forced, as after a level's load): goal: 4,000 children under 5 ms and
// within 5x of 1,000 children (n log n). Both sizes repeat five times, in a
// random order among each other, so that a drift in a shared machine's load
// meets both; the median is the figure.
void benchFullDepthSort(benchmark::State& state) {
    playfieldBenchWorld();
    const auto count = static_cast<int32_t>(state.range(0));
    auto container = std::make_shared<gpu2d::display::Sprite>();
    std::vector<std::shared_ptr<engine::GameObj>> objects;
    for (int32_t i = 0; i < count; ++i) {
        // Made as the level's loader makes its objects, each with its own model.
        auto o = rt::makeDense<engine::GameObj>();
        o->pos.setFromScalars(i % 64, i / 64, 0);
        o->addToModelDictionary();
        objects.push_back(o);
    }
    auto force = rt::Object::create();
    force->set("forceSort", true);
    const rt::Value options(force);
    uint32_t seed = 12345;
    for (auto _ : state) {
        state.PauseTiming();
        // From the back: the same removals, without shifting the rest each time.
        for (int32_t i = container->numChildren(); i-- > 0;)
            container->removeChildAt(i, false);
        for (size_t i = objects.size(); i > 1; --i) {
            seed = seed * 1103515245u + 12345u;
            std::swap(objects[i - 1], objects[(seed >> 8) % i]);
        }
        for (const auto& o : objects)
            container->addChild(o->model());
        state.ResumeTiming();
        engine::Iso::sortChildrenByDepth(container.get(), options);
    }
}

void BM_FullDepthSort1000(benchmark::State& state) {
    benchFullDepthSort(state);
}
BENCHMARK(BM_FullDepthSort1000)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

void BM_FullDepthSort4000(benchmark::State& state) {
    benchFullDepthSort(state);
}
BENCHMARK(BM_FullDepthSort4000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// ---- the whole frame on the GPU --------------------------------------------------------------

double benchCpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A flat diamond per footprint cell, in one colour per item type.
std::shared_ptr<gpu2d::display::Sprite> benchTilePicture(const engine::Tile& tile) {
    static constexpr uint32_t kColours[] = {0x5E8C4A, 0x8C7A5E, 0x7A6A5A, 0xB05A3C, 0xC8A040, 0x4A78B0,
                                            0x9A5AB0, 0x888888, 0x40A0A0, 0xA0A040, 0x606060, 0xD07090};
    const int32_t type = tile.tag() ? tile.tag()->itemType : -1;
    const uint32_t colour = type >= 0 && type < 12 ? kColours[type] : 0xFFFFFF;
    auto picture = std::make_shared<gpu2d::display::Sprite>();
    const double side = 58 * std::sqrt(2.0);
    for (const engine::IsoVec& cell : tile.getPosGridSimple()) {
        const double dc = cell.x - tile.pos.x;
        const double dr = cell.y - tile.pos.y;
        auto squash = std::make_shared<gpu2d::display::Sprite>();
        squash->setX((dc - dr) * 58);
        squash->setY((dc + dr) * 29);
        squash->setScaleY(0.5);
        auto quad = std::make_shared<gpu2d::display::Quad>(side, side);
        quad->setColor(colour);
        quad->setPivotX(side / 2);
        quad->setPivotY(side / 2);
        quad->setRotation(std::numbers::pi / 4);
        squash->addChild(quad);
        picture->addChild(squash);
    }
    return picture;
}

// The bundled level files compiled here; tiles get their pictures at once.
class BenchHomeServices : public game::GamePlayfieldServices {
public:
    double stageWidth() override { return 1024; }
    double stageHeight() override { return 768; }
    std::shared_ptr<engine::Model> getModel(const std::string&, const std::string&, const rt::Value&) override {
        return nullptr;
    }
    void loadTileArt(const std::shared_ptr<engine::Tile>& tile) override {
        auto playfield = engine::Playfield::getInstance();
        if (!tile || !playfield)
            return;
        playfield->incPendingTileLoads(tile.get());
        if (tile->id() != engine::Playfield::DUMMY_SORT_TILE_ID)
            tile->setMainModel(benchTilePicture(*tile));
        playfield->tileLoadComplete(tile.get());
    }
    int32_t loadLevelFile(const std::string& name, LevelBytesCallback onLoaded) override {
        const std::filesystem::path source = std::filesystem::path(VEX_CONTENT_DIR) / "levels" /
                                             (std::filesystem::path(name).stem().string() + ".json");
        auto bytes = std::make_shared<rt::ByteArray>();
        bytes->writeObject(contentc::LevelCompiler::build(source));
        onLoaded(bytes);
        return 0;
    }
};

// The home world on a playfield in a headless window, made once per program.
class BenchHomeWindow {
public:
    static BenchHomeWindow& get() {
        static BenchHomeWindow s_Window;
        return s_Window;
    }
    bool isReady() const { return m_Playfield != nullptr; }
    const std::string& error() const { return m_Error; }
    engine::Playfield& playfield() { return *m_Playfield; }
    gpu2d::display::Sprite& root() { return static_cast<gpu2d::display::Sprite&>(*gpu().root()); }
    gpu2d::display::Stage& stage() { return *gpu().stage(); }
    // The framework's frame and the wait for the renderer (the read-back
    // cannot finish before it has drawn everything).
    void drawAndWait() {
        gpu().nextFrame();
        gpu().context()->drawToBitmapData(*m_Pixel);
    }

private:
    gpu2d::core::Gpu2D& gpu() { return *m_Window->gpu(); }

    BenchHomeWindow() {
        rt::Log::setConsoleOutput(false);
        managers::bindEngineServices();
        contentc::registerContentClasses();
        const rt::Value table(contentc::DataCompiler::buildTable(VEX_CONTENT_DIR));
        rt::ByteArray bytes;
        bytes.writeObject(table);
        bytes.setPosition(0u);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        auto services = std::make_shared<BenchHomeServices>();
        engine::PlayfieldServices::install(services);
        game::Globals::playerID = 1;
        auto playerOptions = rt::Object::create();
        playerOptions->set("loadBlobData", false);
        playerOptions->set("mainPlayer", true);
        auto player = game::Player::create(rt::Value(playerOptions));
        game::Player::setPlayer(player);
        player->initFirstTimePlayerData();
        services->setCurLevel(player->homeLevelID);
        auto tag = engine::LevelTag::getTagByID(player->homeLevelID);
        if (!tag) {
            m_Error = "no home level";
            return;
        }

        probesupport::ProbeWindowOptions options;
        options.window.width = 1024;
        options.window.height = 768;
        options.window.isHeadless = true;
        m_Window = std::make_unique<probesupport::ProbeWindow>(options);
        if (!m_Window->hasWindow()) {
            m_Error = m_Window->error();
            return;
        }
        if (!m_Window->isReady()) {
            m_Error = "no GPU context: " + m_Window->error();
            return;
        }
        m_Pixel = rt::BitmapData::create(1, 1, false, 0xFF000000);

        m_Display = engine::Display::create();
        root().addChild(m_Display);
        auto playfield = engine::Playfield::create();
        m_Display->addLayer(playfield, std::string(engine::Display::LAYER_PLAYFIELD));
        playfield->loadLevel(tag->getFilename());
        if (!playfield->xmlDataReady()) {
            m_Error = "the home level did not load";
            return;
        }
        for (const auto& tile : player->buildTable) {
            playfield->addTile(tile, engine::Playfield::LAYER_FOREGROUND);
            tile->load();
        }
        for (int i = 0; i < 100 && (!playfield->areTilesLoaded() || playfield->hasTriggeredEvents()); ++i) {
            playfield->handleTriggeredEvents();
            drawAndWait();
        }
        playfield->centerOnPlayerPos();
        for (int i = 0; i < 100 && playfield->m_AutoPanning; ++i)
            drawAndWait();
        m_Playfield = playfield;
    }

    std::string m_Error;
    // Left open for the program's life: the benchmarks share it.
    std::unique_ptr<probesupport::ProbeWindow> m_Window;
    std::shared_ptr<rt::BitmapData> m_Pixel;
    std::shared_ptr<engine::Display> m_Display;
    std::shared_ptr<engine::Playfield> m_Playfield;
};

// Thread CPU of the frame, with the other threads' CPU (the renderer's) beside it.
struct BenchFrameCpu {
    double thread = 0;
    double others = 0;
};

BenchFrameCpu benchMeasureFrames(BenchHomeWindow& home, int frames, double panStep) {
    engine::Playfield& playfield = home.playfield();
    const double homeX = playfield.x();
    double step = panStep;
    const double thread0 = benchCpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = benchCpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int frame = 0; frame < frames; ++frame) {
        if (step != 0) {
            if (playfield.x() > homeX + 200 || playfield.x() < homeX - 200)
                step = -step;
            playfield.setX(playfield.x() + step);
        }
        playfield.updateGameplay();
        playfield.update();
        home.drawAndWait();
    }
    const double thread = benchCpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    const double process = benchCpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    return {thread / frames, (process - thread) / frames};
}

// The same pictures at the same places under one flat sprite, drawn alone.
double benchReferenceFrameCpu(BenchHomeWindow& home, int frames) {
    engine::Playfield& playfield = home.playfield();
    auto flat = std::make_shared<gpu2d::display::Sprite>();
    for (const auto& layer : playfield.layerTiles) {
        for (const auto& tile : *layer) {
            const auto& model = tile->model();
            if (!model || !model->stage())
                continue;
            const rt::Rectangle bounds = model->getBounds(&home.stage());
            auto picture = benchTilePicture(*tile);
            const rt::Rectangle own = picture->getBounds(picture.get());
            if (own.width <= 0 || own.height <= 0)
                continue;
            picture->setScaleX(bounds.width / own.width);
            picture->setScaleY(bounds.height / own.height);
            picture->setX(bounds.x - own.x * picture->scaleX());
            picture->setY(bounds.y - own.y * picture->scaleY());
            flat->addChild(picture);
        }
    }
    playfield.setVisible(false);
    home.root().addChild(flat);
    home.drawAndWait();
    const double start = benchCpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int frame = 0; frame < frames; ++frame)
        home.drawAndWait();
    const double seconds = (benchCpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start) / frames;
    home.root().removeChild(flat);
    playfield.setVisible(true);
    return seconds;
}

void benchHomeFrame(benchmark::State& state, double panStep) {
    BenchHomeWindow& home = BenchHomeWindow::get();
    if (!home.isReady()) {
        state.SkipWithError(home.error().c_str());
        return;
    }
    constexpr int kFramesPerIteration = 60;
    BenchFrameCpu total;
    for (auto _ : state) {
        const BenchFrameCpu cpu = benchMeasureFrames(home, kFramesPerIteration, panStep);
        state.SetIterationTime(cpu.thread);
        total.thread += cpu.thread;
        total.others += cpu.others;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["renderer_ms"] = total.others / iterations * 1e3;
    state.counters["x_reference"] = total.thread / iterations / benchReferenceFrameCpu(home, 300);
}

void BM_HomeWholeFrameStill(benchmark::State& state) {
    benchHomeFrame(state, 0);
}
BENCHMARK(BM_HomeWholeFrameStill)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_HomeWholeFramePanning(benchmark::State& state) {
    benchHomeFrame(state, 4);
}
BENCHMARK(BM_HomeWholeFramePanning)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

VEX_BENCH_INTERLEAVED_REPETITIONS();
