// The level background's cost: goals: drawing level 301's kind of background
// (a fill, a repeating tile of 1024 x 300 art, a horizontal strip and a
// single picture) under 30 ms; positioning eight layers for a camera move
// under 2 us. BM_HomePlayFrame: a frame of play on the bundled home level
// (the whole client in-process: recording GPU context, in-process stand-in),
// CPU time of the game's thread from the first frame of play to the last of
// kHomeFrameBenchFrames more, per frame; goal under 2 ms.

#include "engine/defs/vo/BackgroundClipVO.h"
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
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<rt::MovieClip> homeFrameBenchArt(double width, double height) {
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0x445566);
    shape->graphics().drawRect(0, 0, width, height);
    shape->graphics().endFill();
    auto clip = rt::MovieClip::create();
    clip->addChild(shape);
    return clip;
}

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
    if (type != engine::vo::BackgroundTagVO::TYPE_FILL)
        record->clipFile = homeFrameBenchArt(artWidth, artHeight);
    return record;
}

std::shared_ptr<game::Game> homeFrameBenchGame() {
    rt::Log::setConsoleOutput(false);
    rt::Log::setLevel(rt::LogLevel::Warning);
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

void useHomeFrameBenchLayers(game::Game& game, std::vector<std::shared_ptr<engine::vo::BackgroundClipVO>> layers) {
    game.m_Background = std::make_shared<gpu2d::display::Sprite>();
    game.m_BackgroundClips =
        std::make_shared<std::vector<std::shared_ptr<engine::vo::BackgroundClipVO>>>(std::move(layers));
}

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
    game->unloadBackground();
    game::Game::reset();
}
BENCHMARK(BM_RenderBackground)->Unit(benchmark::kMillisecond);

void BM_BackgroundScrolling(benchmark::State& state) {
    auto game = homeFrameBenchGame();
    std::vector<std::shared_ptr<engine::vo::BackgroundClipVO>> layers;
    for (int i = 0; i < 8; ++i)
        layers.push_back(homeFrameBenchLayer("fill", i / 7.0, "", 0, 0));
    useHomeFrameBenchLayers(*game, std::move(layers));
    game->renderBackground();
    double x = 0;
    for (auto _ : state) {
        x += 1;
        game->playfield->setX(x);
        game->updateBackgroundScrolling();
    }
    benchmark::DoNotOptimize(game->m_BackgroundClips->front()->clip->x());
    game->unloadBackground();
    game::Game::reset();
}
BENCHMARK(BM_BackgroundScrolling)->Unit(benchmark::kMicrosecond);

constexpr int kHomeFrameBenchFrames = 600;

double homeFrameBenchThreadCpu() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_HomePlayFrame(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    rt::Log::setLevel(rt::LogLevel::Info);
    // The game thread's CPU when play begins and when the run is done.
    double atPlay = -1, atDone = -1;
    rt::Log::setSink([&](rt::LogLevel, std::string_view, std::string_view message) {
        if (message == "mode GAME_MODE_PLAY")
            atPlay = homeFrameBenchThreadCpu();
        else if (message.starts_with("done after "))
            atDone = homeFrameBenchThreadCpu();
    });
    for (auto _ : state) {
        rt::Config::instance().reset();
        atPlay = atDone = -1;
        const int code = sessionprobe::run({"--until=GAME_MODE_PLAY+" + std::to_string(kHomeFrameBenchFrames)});
        if (code != 0 || atPlay < 0 || atDone < atPlay) {
            state.SkipWithError("the client did not reach play");
            break;
        }
        state.SetIterationTime((atDone - atPlay) / kHomeFrameBenchFrames);
    }
    rt::Log::setSink(nullptr);
}
BENCHMARK(BM_HomePlayFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
