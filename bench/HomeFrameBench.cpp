// The level background's cost: goals: drawing level 301's kind of background
// (a fill, a repeating tile of 1024 x 300 art, a horizontal strip and a
// single picture) under 30 ms; positioning eight layers for a camera move
// under 2 us. BM_HomePlayFrame: a frame of play on the bundled home level
// (the whole client in-process: recording GPU context, in-process stand-in),
// CPU time of the game's thread from the first frame of play to the last of
// kHomeFrameBenchFrames more, per frame; goal under 2 ms. BM_HabitatPetsFrame:
// thirty habitats of the bundled definitions, a pet figure on each, on a
// recording GPU stage; a frame is the main juggler's 33 ms and the tiles'
// render pass of their figures, with the hop checks of the second timer every
// thirtieth frame; /0 with the pets' art never arriving, /1 with their idle
// clips (creature-sized vector art of 12 frames, baked at the load) playing.
// The difference, thirty animated figures, has the goal under 0.2 ms.

#include "BenchContent.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/BackgroundClipVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/Model.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileDeco.h"
#include "engine/tiles/TileDecoPet.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/core/Gpu2D.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/assets/UIManager.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Application.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/geom/Matrix.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"
#include "engine/defs/vo/BackgroundTagVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "game/session/Game.h"
#include "gpu2d/display/Sprite.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/Graphics.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/lang/Vector.h"
#include "session_probe/SessionProbe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// Art of an exact size: one filled rectangle from the origin inside a clip, so the clip's bounds
// are width x height and a layer built on it has a known tile size. It returns a MovieClip because
// that is what the layer's clipFile takes.
std::shared_ptr<rt::MovieClip> homeFrameBenchArt(double width, double height) {
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0x445566);
    shape->graphics().drawRect(0, 0, width, height);
    shape->graphics().endFill();
    auto clip = rt::MovieClip::create();
    clip->addChild(shape);
    return clip;
}

// One background record as renderBackground reads it: a tag with type, tile method and scroll
// factor, and the art beside it. The tag's region list and filename tag are filled with minimal
// values so that neither is null.
std::shared_ptr<engine::vo::BackgroundClipVO> homeFrameBenchLayer(const std::string& type, double scrollFactor,
                                                                   const std::string& method, double artWidth,
                                                                   double artHeight) {
    auto tag = std::make_shared<engine::vo::BackgroundTagVO>();
    tag->type = type;
    tag->tileMethod = method;
    tag->scrollFactor = scrollFactor;
    auto regions = rt::Vector<int32_t>::create();
    regions->push(0);
    tag->regionList = rt::Value(regions);
    tag->filenameTag = std::make_shared<engine::vo::FilenameTagVO>();
    auto record = std::make_shared<engine::vo::BackgroundClipVO>();
    record->tag = tag;
    record->maxWidth = 0;
    record->maxHeight = 0;
    // A fill layer gets no art, so its artWidth and artHeight are ignored; the callers pass 0, 0
    // for it.
    if (type != engine::vo::BackgroundTagVO::TYPE_FILL)
        record->clipFile = homeFrameBenchArt(artWidth, artHeight);
    return record;
}

// The smallest game that can draw a background: services, a playfield and camera bounds of 40 x 40
// at (20, 20). The services, the game and the Iso scale are process-wide, so each benchmark that
// calls this ends with Game::reset() before the next one starts.
std::shared_ptr<game::Game> homeFrameBenchGame() {
    rt::Log::setConsoleOutput(false);
    rt::Log::setLevel(rt::LogLevel::Warning);
    // Installed before the game and the playfield are created, so both find the services in place
    // from their first call.
    engine::PlayfieldServices::install(std::make_shared<engine::PlayfieldServices>());
    auto game = game::Game::create();
    game->playfield = engine::Playfield::create();
    auto bounds = std::make_shared<engine::Rect>();
    bounds->rectGameData()->width = 40;
    bounds->rectGameData()->height = 40;
    bounds->pos.setFromScalars(20, 20, 0);
    game->playfield->m_CameraBounds = bounds;
    engine::Iso::setScale(0.6);
    return game;
}

// Swaps in an empty background sprite together with the new layers. Were the old sprite kept, the
// children of earlier renders would stay on it and every iteration of BM_RenderBackground would
// draw onto a longer list.
void useHomeFrameBenchLayers(game::Game& game, std::vector<std::shared_ptr<engine::vo::BackgroundClipVO>> layers) {
    game.m_Background = std::make_shared<gpu2d::display::Sprite>();
    game.m_BackgroundClips =
        std::make_shared<std::vector<std::shared_ptr<engine::vo::BackgroundClipVO>>>(std::move(layers));
}

// Times renderBackground alone. Each iteration gets new records and a new sprite, built with the
// clock paused, so no render can profit from what the one before it left on its layers.
void BM_RenderBackground(benchmark::State& state) {
    auto game = homeFrameBenchGame();
    for (auto _ : state) {
        state.PauseTiming();
        useHomeFrameBenchLayers(
            *game, {homeFrameBenchLayer("fill", 0, "", 0, 0),
                    homeFrameBenchLayer("tile", 0.5, "bidirectional", 1024, 300),
                    homeFrameBenchLayer("tile", 0.5, "horizontal", 1024, 300),
                    homeFrameBenchLayer("single", 1, "", 220, 200)});
        state.ResumeTiming();
        game->renderBackground();
        benchmark::DoNotOptimize(game->m_Background->numChildren());
    }
    // The background is unloaded while the game still exists; the reset then drops the game
    // itself.
    game->unloadBackground();
    game::Game::reset();
}
BENCHMARK(BM_RenderBackground)->Unit(benchmark::kMillisecond);

void BM_BackgroundScrolling(benchmark::State& state) {
    auto game = homeFrameBenchGame();
    std::vector<std::shared_ptr<engine::vo::BackgroundClipVO>> layers;
    // Scroll factors run evenly from 0 to 1: layer 0 has 0, layer 3 has 3/7 = 0.43 and layer 7 has
    // 1. The divisor is 7.0 because an integer division would give 0 for the first seven layers.
    for (int i = 0; i < 8; ++i)
        layers.push_back(homeFrameBenchLayer("fill", i / 7.0, "", 0, 0));
    useHomeFrameBenchLayers(*game, std::move(layers));
    // Rendered once, outside the timing: homeFrameBenchLayer leaves a record's clip unset, and
    // both the scrolling and the read after the loop work on the clips.
    game->renderBackground();
    double x = 0;
    for (auto _ : state) {
        // The camera moves by one unit every iteration, so an update never sees the position it
        // has already handled.
        x += 1;
        game->playfield->setX(x);
        game->updateBackgroundScrolling();
    }
    benchmark::DoNotOptimize(game->m_BackgroundClips->front()->clip->x());
    game->unloadBackground();
    game::Game::reset();
}
BENCHMARK(BM_BackgroundScrolling)->Unit(benchmark::kMicrosecond);

// Used twice in BM_HomePlayFrame, as the number of frames to run after play begins and as the
// divisor of the CPU time. Both must stay the same constant or the time per frame is wrong.
constexpr int kHomeFrameBenchFrames = 600;

// CPU seconds used so far by the calling thread, from whole seconds and nanoseconds: 2 s and
// 500000000 ns give 2.5. Time spent asleep does not count. The clock belongs to one thread, so two
// readings can be subtracted only when both were taken on the same one.
double homeFrameBenchThreadCpu() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the whole client and takes its times from the log: the sink reads the thread's CPU clock
// when the line for the start of play and the closing line pass through. Both texts are matched
// literally, so rewording either one in the client leaves its time at -1 and the benchmark is
// skipped.
void BM_HomePlayFrame(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    rt::Log::setLevel(rt::LogLevel::Info);
    // The game thread's CPU when play begins and when the run is done.
    double atPlay = -1, atDone = -1;
    // The sink holds references to atPlay and atDone, which live on this function's stack. It has
    // to be taken off before the function returns, which is why a failed run leaves the loop with
    // break and not with return.
    rt::Log::setSink([&](rt::LogLevel, std::string_view, std::string_view message) {
        if (message == "mode GAME_MODE_PLAY")
            atPlay = homeFrameBenchThreadCpu();
        else if (message.starts_with("done after "))
            atDone = homeFrameBenchThreadCpu();
    });
    for (auto _ : state) {
        rt::Config::instance().reset();
        // -1 means "not seen yet". Clearing both for each run keeps the times of an earlier run
        // from passing for this one's.
        atPlay = atDone = -1;
        const int code = sessionprobe::run({"--until=GAME_MODE_PLAY+" + std::to_string(kHomeFrameBenchFrames)});
        // The last test also catches a missing closing line: atDone is then -1, which is below any
        // valid atPlay.
        if (code != 0 || atPlay < 0 || atDone < atPlay) {
            state.SkipWithError("the client did not reach play");
            break;
        }
        // Seconds per frame, as SetIterationTime expects: 0.9 s of CPU over 600 frames is 0.0015,
        // shown as 1500 us.
        state.SetIterationTime((atDone - atPlay) / kHomeFrameBenchFrames);
    }
    rt::Log::setSink(nullptr);
}
// Manual time makes the library report the value given to SetIterationTime, not the wall time of
// the whole client run with its start-up. One iteration is enough, being already an average over
// 600 frames.
BENCHMARK(BM_HomePlayFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

// A pet-sized idle clip of 12 frames: a body that breathes and a head that nods.
std::shared_ptr<rt::MovieClip> habitatBenchIdleClip() {
    std::vector<rt::MovieClip::Frame> frames;
    for (int index = 0; index < 12; ++index) {
        // One full sine wave over the twelve frames: 0 at index 0, 1 at index 3, -1 at index 9.
        // Index 12 would be 0 again, so the clip loops without a jump.
        const double swing = std::sin(index * 3.14159265 / 6);
        rt::MovieClip::Placement body;
        body.key = "body";
        body.create = [] {
            auto shape = rt::Shape::create();
            shape->graphics().beginFill(0x3A8EE0);
            shape->graphics().drawEllipse(-40, -70, 80, 70);
            shape->graphics().endFill();
            return shape;
        };
        // Wider as it gets lower: at index 3 the body is scaled 1.03 across and 0.97 down. The
        // ellipse spans y -70 to 0, so its bottom edge lies on the origin and stays put while the
        // top moves.
        body.matrix = rt::Matrix(1 + 0.03 * swing, 0, 0, 1 - 0.03 * swing, 0, 0);
        rt::MovieClip::Placement head;
        head.key = "head";
        head.create = [] {
            auto shape = rt::Shape::create();
            shape->graphics().beginFill(0x8FD0FF);
            shape->graphics().drawCircle(0, 0, 22);
            shape->graphics().endFill();
            return shape;
        };
        // The head follows the top of the body: y is -77 at index 3, when the body is lowest, and
        // -83 at index 9, when it is tallest.
        head.matrix = rt::Matrix(1, 0, 0, 1, 24, -80 + 3 * swing);
        frames.push_back({{body, head}, {}, {}});
    }
    return rt::MovieClip::create(std::move(frames));
}

// Creature clips (".anim") arrive at deliver() while delivering is set; other art never does.
class HabitatBenchLoaders final : public managers::ModelManagerLoaders {
public:
    // Gives out a key but drops both callbacks, so the request neither completes nor fails.
    // loadReel does the same and draws on the same counter, so no key is used for both kinds.
    int32_t loadAtf(const std::string&, OnComplete, OnError) override { return ++m_Keys; }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string&, OnComplete, OnError) override { return ++m_Keys; }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t) override {}
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    // The caller gets an empty clip at once in every case. Only a matching request made while
    // delivering is set has its callback queued for deliver(); for the others the clip stays empty
    // and onComplete is never called.
    std::shared_ptr<rt::MovieClip> loadClip(const std::string& url, OnComplete onComplete, OnError) override {
        auto clip = rt::MovieClip::create();
        if (delivering && url.ends_with(".anim"))
            m_Pending.emplace_back(clip, std::move(onComplete));
        return clip;
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}
    void deliver() {
        // The queue is moved out before the callbacks run. A callback may ask for another clip,
        // and loadClip would then append to the vector being walked, which could invalidate the
        // loop. Such a request waits for the next deliver().
        auto pending = std::move(m_Pending);
        m_Pending.clear();
        for (auto& [clip, onComplete] : pending) {
            auto art = habitatBenchIdleClip();
            // The art goes into the clip handed out earlier before the callback runs, so a holder
            // of that clip already finds it filled when it is told.
            clip->addChild(art);
            onComplete(art);
        }
    }
    // Read at the moment of each loadClip call, so it must be set before the first figure asks for
    // its art; setting it later does not bring back requests already dropped.
    bool delivering = false;

private:
    int32_t m_Keys = 0;
    std::vector<std::pair<std::shared_ptr<rt::MovieClip>, OnComplete>> m_Pending;
};

// Sets up the GPU stage, the managers and thirty tiles with a pet each, lets the art arrive or not
// by the argument, then times only the juggler, the tiles' deco render and the occasional second
// tick. The managers need the definitions and the GPU in place, so the set-up order matters.
void BM_HabitatPetsFrame(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    vex::bench::loadBundledDefinitions(VEX_CONTENT_DIR);
    rt::Log::setLevel(rt::LogLevel::Error);
    gpu2d::core::Gpu2D::setHandleLostContext(false);
    auto nativeStage = rt::NativeStage::create(1024, 768, rt::RecordingContext3D::factory());
    auto gpu = gpu2d::core::Gpu2D::create(gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"),
                                          nativeStage, std::nullopt, nullptr, "auto", std::string("baseline"));
    // The context arrives through application frames, not from create() itself. A hundred frames
    // bound the wait, and the check below skips the benchmark if it never came.
    for (int frame = 0; frame < 100 && !gpu->contextValid(); ++frame)
        rt::Application::instance().runFrame();
    const auto habitat = engine::TileTag::getTagByID(306);
    const auto& monsters = managers::MonsterManager::tags();
    if (!gpu->contextValid() || !habitat || monsters.empty()) {
        state.SkipWithError(!gpu->contextValid() ? "no GPU context" : "no bundled habitat or monsters");
        return;
    }
    engine::Gpu2DUtils::gpu2d = gpu.get();
    managers::UIManager::init();
    auto loaders = std::make_shared<HabitatBenchLoaders>();
    // Chosen before the loaders are installed and any pet exists, so that every clip request of
    // the run is treated alike.
    loaders->delivering = state.range(0) != 0;
    managers::ModelManager::reset();
    managers::ModelManager::setLoaders(loaders);
    managers::ModelManager::init();
    managers::TimeManager::init();
    engine::Iso::setScale(0.6);
    auto& root = static_cast<gpu2d::display::Sprite&>(*gpu->root());
    std::vector<std::shared_ptr<engine::Tile>> tiles;
    std::vector<std::shared_ptr<engine::Pet>> pets;
    for (int index = 0; index < 30; ++index) {
        auto tile = std::make_shared<engine::Tile>();
        tile->setTag(habitat);
        auto options = rt::Object::create();
        options->set("noAnims", true);
        // Species are taken in turn and start over when there are fewer than thirty: with eight of
        // them, index 8 gets the first one again.
        const auto tag = std::dynamic_pointer_cast<engine::MonsterTag>(monsters[static_cast<size_t>(index) % monsters.size()]);
        auto pet = std::make_shared<engine::Pet>(tag, 5, rt::Value(options), 7);
        pets.push_back(pet);
        tile->setDecoGameObjs({pet});
        if (const auto& model = tile->model())
            root.addChild(model);
        tiles.push_back(tile);
    }
    // Called once all thirty tiles exist, so one delivery serves the requests they have made so
    // far.
    loaders->deliver();
    // Runs the model manager's callbacks until it reports none left, ten rounds at most, so a
    // manager that always has more cannot hang the set-up.
    for (int step = 0; step < 10 && managers::ModelManager::handleCallbacks(0); ++step) {
    }
    // A second of animation time passes here, so whatever falls due in it is done before the
    // figures are counted and the timing starts.
    gpu->juggler().advanceTime(1);
    // Counts the figures that really animate and reports them as a counter. This shows whether /1
    // measured moving pets and /0 still ones; without it, a failed delivery would look like a very
    // good result.
    int animating = 0;
    for (const auto& tile : tiles) {
        for (const auto& deco : tile->decos()) {
            auto figure = std::dynamic_pointer_cast<engine::TileDecoPet>(deco);
            animating += figure && figure->petModel() && figure->petModel()->getIsAnimated() ? 1 : 0;
        }
    }
    rt::Event tick(rt::Event::kTimer);
    int frame = 0;
    for (auto _ : state) {
        gpu->juggler().advanceTime(0.033);
        for (const auto& tile : tiles)
            tile->igRenderDecos();
        // The counter is raised first, so the first tick comes on frame 30. Thirty steps of 0.033
        // s are 0.99 s, close to the one second this timer stands for.
        if (++frame % 30 == 0)
            managers::TimeManager::secondTimer()->dispatchEvent(tick);
    }
    state.counters["animating"] = animating;
    // Taken down from the users to what they use: decos, tiles and pets first, then the managers,
    // and the GPU last. Gpu2DUtils holds a plain pointer to the GPU, so it is cleared before the
    // dispose.
    for (const auto& tile : tiles)
        tile->cleanupDecos();
    tiles.clear();
    pets.clear();
    managers::TimeManager::reset();
    managers::ModelManager::reset();
    managers::ModelManager::setLoaders(nullptr);
    engine::Gpu2DUtils::gpu2d = nullptr;
    gpu->dispose();
}
BENCHMARK(BM_HabitatPetsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
