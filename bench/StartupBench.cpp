// Start-up to play and one frame of play.
//
//   BM_StartupToPlay: the whole client (session_probe's run) from nothing to
//     its first frame of play: an in-process stand-in server, the recording
//     GPU context, frames back to back on a 33 ms clock.
//   BM_ClientStartToPlay: the real client (its own process, the real
//     renderer: Mesa on SDL's offscreen driver) from its spawn to its first
//     frame of play, against a stand-in server of its own, for a returning
//     player (aim: under 500 ms). bench/BenchClientProcess.h.
//   BM_DecodeDataFile: the reference: unscramble, inflate and AMF 3 decode of
//     the bundled data file from memory.
//   BM_PlayFrame: GameLoader.update with Game.update in play, on the default
//     services, with no level.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_BENCH=ON
//   cmake --build build/rel -j2 --target bench_runner && build/rel/bench/bench_runner --program=StartupBench

#include "game/session/Game.h"
#include "game/session/GameLoader.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/loader/SnoVO.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/InputManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/events/EventDispatcher.h"
#include "session_probe/SessionProbe.h"

#include "BenchClientProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class BenchClock final : public rt::Clock {
public:
    double milliseconds() const override { return now; }
    double wallTime() const override { return 1577836800000.0 + now; }
    void sleepUntil(double timeMs) override { now = std::max(now, timeMs); }
    double now = 0;
};

void BM_StartupToPlay(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    for (auto _ : state) {
        rt::Config::instance().reset();
        const int code = sessionprobe::run({"--until=GAME_MODE_PLAY+0"});
        if (code != 0) {
            state.SkipWithError("the client did not reach play");
            break;
        }
    }
}
BENCHMARK(BM_StartupToPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClientStartToPlay(benchmark::State& state) {
    benchclient::Server server;
    if (server.port() < 0) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    const auto arguments = server.clientArguments({"--until=GAME_MODE_PLAY+0"});
    // The first start makes the player.
    if (benchclient::startClient(arguments)->wait() != 0) {
        state.SkipWithError("the client's first start failed");
        return;
    }
    for (auto _ : state) {
        auto client = benchclient::startClient(arguments);
        const auto play = client->lineWith("mode GAME_MODE_PLAY");
        const auto reached = benchclient::Clock::now();
        if (!play) {
            state.SkipWithError("the client did not reach play");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(reached - client->startTime()).count());
        if (client->wait() != 0) {
            state.SkipWithError("the client's run failed");
            return;
        }
    }
}
BENCHMARK(BM_ClientStartToPlay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DecodeDataFile(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    rt::Config::instance().reset();
    managers::RegisterClassAliases::registerClassAliases();
    managers::SnoAssetManager::init();
    const auto& sno = managers::SnoAssetManager::getSnoObject();
    std::ifstream input(std::filesystem::path(VEX_STARTUP_BENCH_CDN) / "assets/xml/globaldataios.sno",
                        std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    if (file.empty() || !sno) {
        state.SkipWithError("no bundled data file");
        return;
    }
    for (auto _ : state) {
        rt::ByteArray bytes;
        bytes.bytes() = file;
        managers::loader::scramble(bytes.bytes(), *sno);
        bytes.setPosition(0u);
        bytes.inflate();
        bytes.setPosition(0u);
        benchmark::DoNotOptimize(bytes.readObject());
    }
}
BENCHMARK(BM_DecodeDataFile)->Unit(benchmark::kMillisecond);

void BM_PlayFrame(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    rt::Config::instance().reset();
    auto clock = std::make_shared<BenchClock>();
    const auto previous = rt::setClock(clock);
    rt::Application::reset();
    managers::TimeManager::init();
    auto frames = std::make_shared<rt::EventDispatcher>();
    auto loader = game::GameLoader::create(*frames);
    game::GameLoader::s_GameLoader = loader;
    auto game = game::Game::create();
    loader->setGame(game);
    game::Game::forceSetGameMode(game::Game::GAME_MODE_PLAY);
    for (auto _ : state) {
        clock->now += 33;
        // The player keeps touching: the session never goes idle.
        managers::InputManager::resetLastEventTime();
        loader->update();
    }
    if (loader->errorFlags() != 0)
        state.SkipWithError("the frame driver left play");
    game.reset();
    game::Game::reset();
    game::GameLoader::reset();
    managers::TimeManager::reset();
    rt::Application::reset();
    rt::setClock(previous);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
