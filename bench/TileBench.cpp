// Tiles on the playfield: igRender of 2,000 tiles with loaded art after a
// zoom step (the playfield's view rebuild), goal under 4 ms; one frame's
// update of 300 gate and switch tiles, goal under 0.1 ms. The HUD's
// overlays on a recording context: the second tick of 60 job timers whose
// texts stay, goal under 60 us; one frame of 10 bursts of 40 coins, goal
// under 40 us; a 4 x 4 footprint's igRender, goal under 5 us.

#include "BenchRecordingStage.h"
#include "art/ArtLibrary.h"
#include "contentc/ArtCompiler.h"
#include "contentc/DataCompiler.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Model.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/common/BuildTimer.h"
#include "game/hud/common/GridFootprint.h"
#include "game/hud/common/LunarAnimation.h"
#include "generated/io2/AppointmentSaveData.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "managers/assets/UIManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Models that exist at once; the benchmark marks them loaded.
class TileBenchServices : public engine::PlayfieldServices {
public:
    // Ignores the names it is given and returns a new, empty model on each call. Models are not
    // shared, because tileBenchTiles adds a quad to each one.
    std::shared_ptr<engine::Model> getModel(const std::string&, const std::string&, const rt::Value&) override {
        return engine::Model::create();
    }
    double getTime() override { return now; }
    // Moves only when a benchmark adds to it, so the tiles' timing does not depend on how fast the
    // loop runs.
    double now = 1000;
};

// Makes a tag with one file entry per animation: "idle" gives the file name idle.png and the
// animation name idle. The tiles made from one call to tileBenchTiles all share the tag.
std::shared_ptr<engine::TileTag> tileBenchTag(int32_t id, std::initializer_list<const char*> anims) {
    auto tag = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_NATURAL, id);
    auto files = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
    for (const char* anim : anims) {
        auto file = std::make_shared<engine::vo::FilenameTagVO>();
        file->_filename = std::string(anim) + ".png";
        file->animName = anim;
        files->push(rt::Value(file));
    }
    tag->filenames = rt::Value(files);
    return tag;
}

// Makes tiles in rows of 50 and takes each through loading by hand, so they come back with their
// models in place. Callers hold a TileBenchScope, which installs the services that the tiles use.
std::vector<std::shared_ptr<engine::Tile>> tileBenchTiles(int count, const std::shared_ptr<engine::TileTag>& tag) {
    std::vector<std::shared_ptr<engine::Tile>> tiles;
    tiles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto tile = std::make_shared<engine::Tile>();
        tile->setLuid(i + 1);
        tile->setTag(tag);
        // Column and row come from the index: for i = 123 the tile has luid 124 and stands at
        // column 23, row 2. Luids start at 1.
        tile->pos = engine::IsoVec(i % 50, i / 50, 0);
        tile->load();
        // The models are gathered first, without the empty slots, so that onModelLoaded is not
        // called while the tile's own list is being walked.
        std::vector<std::shared_ptr<engine::Model>> models;
        for (const auto& m : *tile->models())
            if (m)
                models.push_back(m);
        for (const auto& m : models) {
            // Each model gets something to draw and its loaded flag before the tile is told, so
            // the tile finds a finished model when it reacts.
            m->addChild(std::make_shared<gpu2d::display::Quad>(116, 58, 0x808080));
            m->m_IsLoaded = true;
            tile->onModelLoaded(m);
        }
        tiles.push_back(tile);
    }
    return tiles;
}

// Sets the shared tile state for one benchmark and clears it again. Declare it before the tiles:
// locals are destroyed in reverse order, so the tiles then go while the services are still
// installed.
struct TileBenchScope {
    TileBenchScope() {
        rt::Log::setConsoleOutput(false);
        engine::Tile::reset();
        engine::Iso::reset();
        services = std::make_shared<TileBenchServices>();
        engine::PlayfieldServices::install(services);
    }
    ~TileBenchScope() {
        // Leaves no services installed, whatever was there before the scope.
        engine::PlayfieldServices::install(nullptr);
        engine::Iso::reset();
        rt::Log::setConsoleOutput(true);
    }
    std::shared_ptr<TileBenchServices> services;
};

// Renders 2,000 tiles after each change of scale. The scale alternates between 0.8 and 1.0,
// starting with 0.8, so no iteration repeats the scale of the one before it.
void tileBenchIgRender(benchmark::State& state) {
    TileBenchScope scope;
    auto tiles = tileBenchTiles(2000, tileBenchTag(1, {"idle"}));
    bool zoomed = false;
    for (auto _ : state) {
        zoomed = !zoomed;
        engine::Iso::setScale(zoomed ? 0.8 : 1.0);
        for (const auto& tile : tiles)
            tile->igRender(engine::Iso::getScale());
        benchmark::DoNotOptimize(tiles.back()->x);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(tileBenchIgRender)->Unit(benchmark::kMicrosecond);

// Updates 150 gates and 150 switches per iteration, with 33 added to the services' clock each
// time. A few tiles are set off along the way, so that the loop does not measure idle tiles alone.
void tileBenchGatesAndSwitches(benchmark::State& state) {
    TileBenchScope scope;
    auto gates = tileBenchTiles(150, tileBenchTag(2, {"opening", "open", "closing", "close"}));
    auto switches = tileBenchTiles(150, tileBenchTag(3, {"trigger1", "trigger2"}));
    for (const auto& gate : gates)
        gate->tileGameData()->action = "gate";
    for (const auto& s : switches) {
        s->tileGameData()->action = "switch";
        s->tileGameData()->deactivateTime = 3;
    }
    int frame = 0;
    for (auto _ : state) {
        scope.services->now += 33;
        // Every 30th frame one of each is used.
        if (++frame % 30 == 0) {
            // Frame 30 uses index 1, frame 60 index 2, and frame 4500 wraps to index 0. Any one
            // gate or switch is therefore used again only after 4500 frames, or 148,500 on the
            // clock.
            gates[static_cast<size_t>(frame / 30) % gates.size()]->trigger();
            switches[static_cast<size_t>(frame / 30) % switches.size()]->trigger();
        }
        for (const auto& gate : gates)
            gate->update();
        for (const auto& s : switches)
            s->update();
        benchmark::DoNotOptimize(gates.back()->state);
    }
    // The 150 gates and 150 switches count as 300 items per iteration.
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(tileBenchGatesAndSwitches)->Unit(benchmark::kMicrosecond);

// The framework on a recording context, the bundled art and catalogues, the second timer.
class TileBenchHudScene {
public:
    // Built on the first call and shared by the benchmarks that need it, so the art and catalogues
    // are loaded once. It lives until the process ends.
    static TileBenchHudScene& get() {
        static TileBenchHudScene s_Scene;
        return s_Scene;
    }
    bool isReady() const { return m_Gpu && m_Gpu->contextValid(); }
    // Drops what the recording context keeps of released textures and buffers.
    void forgetReleased() {
        // The context sits in a shared holder that can be empty, so the inner pointer is tested
        // before use.
        if (*m_Context)
            (*m_Context)->forgetReleased();
    }

private:
    // The stage and context come first, then the art, then the data table, and only after those
    // the managers and the explosions.
    TileBenchHudScene() {
        auto recording = vex::bench::makeRecordingStage();
        m_NativeStage = std::move(recording.stage);
        m_Gpu = std::move(recording.gpu);
        m_Context = recording.context;
        // No benchmark here reads the records of calls and draws.
        if (*m_Context) {
            (*m_Context)->setRecordsCalls(false);
            (*m_Context)->setRecordsDraws(false);
        }
        // A plain pointer that owns nothing; m_Gpu in this lasting object keeps its target alive.
        engine::Gpu2DUtils::gpu2d = m_Gpu.get();
        vex::bench::loadBundledArt(VEX_CONTENT_DIR);
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(VEX_CONTENT_DIR)));
        // The table is written to bytes and read back from the start, which needs the position at
        // 0 again.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::UIManager::init();
        managers::TimeManager::init();
        // BM_BuildTimersTick sets its start times from this same number, so change the two
        // together.
        managers::TimeManager::setServerTime(100000);
        game::hud::LunarAnimation::loadExplosions();
    }

    std::shared_ptr<rt::NativeStage> m_NativeStage;
    std::shared_ptr<gpu2d::core::Gpu2D> m_Gpu;
    std::shared_ptr<std::shared_ptr<rt::RecordingContext3D>> m_Context;
};

// Times one tick of the shared second timer with 60 build timers alive, each on a tile and an
// appointment of its own.
void BM_BuildTimersTick(benchmark::State& state) {
    TileBenchHudScene& scene = TileBenchHudScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    TileBenchScope scope;
    auto tiles = tileBenchTiles(60, tileBenchTag(4, {"idle"}));
    std::vector<std::shared_ptr<game::hud::BuildTimer>> timers;
    for (const auto& tile : tiles) {
        auto save = io2::AppointmentSaveData::create(std::nullopt, engine::DDLObject::NullParentTag{});
        // The start is 96,400 and the duration 7,200, so the end is at 103,200. At the server time
        // of 100,000 each job is half done, with 3,600 left.
        save->setStartTime(100000 - 3600);
        save->setDuration(7200);
        timers.push_back(game::hud::BuildTimer::create(
            tile, std::make_shared<game::tracked::BuildingAppointmentDataVO>(tile->luid(), save)));
    }
    rt::Event tick(rt::Event::kTimer);
    for (auto _ : state) {
        // The event is sent by hand, so a tick takes place in every iteration without waiting for
        // a real second.
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        benchmark::DoNotOptimize(timers.back()->timeText());
    }
    // The second timer outlives this function, and the library may call the function several times
    // to settle the iteration count. The timers are cleaned up here so that none from an earlier
    // call is left for the next.
    for (const auto& timer : timers)
        timer->cleanup();
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_BuildTimersTick)->Unit(benchmark::kMicrosecond);

// Ten lunar bursts in flight, advanced as a frame of the game does: by the
// framework's juggler, which they join when made and leave when done.
void BM_BurstFrame(benchmark::State& state) {
    TileBenchHudScene& scene = TileBenchHudScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    gpu2d::animation::Juggler& juggler = engine::Gpu2DUtils::gpu2d->juggler();
    auto parent = std::make_shared<gpu2d::display::Sprite>();
    std::vector<std::shared_ptr<game::hud::LunarAnimation>> bursts;
    // Drops the old bursts from both places that hold them, the vector and the parent, then makes
    // ten new ones. It runs once before the loop and again whenever the bursts are done.
    const auto refill = [&] {
        bursts.clear();
        parent->removeChildren();
        for (int i = 0; i < 10; ++i) {
            bursts.push_back(
                game::hud::LunarAnimation::create(100000, game::hud::LunarAnimation::kAnimationStateExplode));
            parent->addChild(bursts.back());
        }
    };
    refill();
    // There is no return here: after SkipWithError the loop below does not run its body, and the
    // cleanup at the end still takes place.
    if (bursts[0]->coins().size() != 40)
        state.SkipWithError("the bursts have no coins");
    for (auto _ : state) {
        juggler.advanceTime(1.0 / 30);
        // A burst lasts 40 frames: fresh ones, outside the measured time.
        if (bursts.back()->completed()) {
            // The ten bursts are made together and advanced by the same juggler, so the last one
            // stands for all of them.
            state.PauseTiming();
            // Keeps the recording context from piling up released textures and buffers over a long
            // run.
            scene.forgetReleased();
            refill();
            state.ResumeTiming();
        }
    }
    // The bursts still in flight leave the juggler with the benchmark.
    for (const auto& burst : bursts)
        juggler.remove(burst.get());
    parent->removeChildren();
    // One item is one burst advanced by one frame.
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_BurstFrame)->Unit(benchmark::kMicrosecond);

// Times igRender of a single footprint, with a new scale before each call, as in
// tileBenchIgRender.
void BM_FootprintRender(benchmark::State& state) {
    TileBenchHudScene& scene = TileBenchHudScene::get();
    if (!scene.isReady()) {
        state.SkipWithError("no GPU context");
        return;
    }
    game::hud::GridFootprint footprint(4, 4, true);
    bool zoomed = false;
    for (auto _ : state) {
        zoomed = !zoomed;
        engine::Iso::setScale(zoomed ? 0.8 : 1.0);
        footprint.igRender();
        // A footprint of 4 x 4 has 16 cells, so index 15 is the last one; a smaller footprint
        // needs a smaller index.
        benchmark::DoNotOptimize(footprint.validFootprint()->getChildAt(15)->x());
    }
    // No TileBenchScope is used here, so the scale is reset by hand. Otherwise a run with an odd
    // number of iterations would leave it at 0.8.
    engine::Iso::reset();
    footprint.cleanup();
}
BENCHMARK(BM_FootprintRender)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
