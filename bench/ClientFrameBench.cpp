// The whole client frame on the real renderer: the client's own process
// (bench/BenchClientProcess.h: headless, Mesa on SDL's offscreen driver, a
// stand-in server of its own), its CPU time counted from its first frame of a
// mode to the end of its run, divided by the frames between. The GPU layer,
// the native layer's drawing and compositing, the HUD and the game are all in
// the figure, as a player's machine pays them; BM_HomeWholeFrame
// (HomeFrameBench) measures the playfield alone.
//
//   BM_PlayFrameCpu: 600 frames of play on the home world (aim: under 15 ms
//     of CPU a frame at 1024 x 768). Counters: frames a second over them,
//     the private memory at their end (MB, as --print-memory says it).
//   BM_BattleFrameCpu: the same over 600 frames of a campaign battle (or until
//     it ends, if sooner).
//
// llvmpipe's threads are the client's own: run with LP_NUM_THREADS=0 for the
// headless setting, pinned (taskset) for a figure of one core.
//
//   build/rel/bench/bench_runner --program=ClientFrameBench --benchmark_repetitions=5

#include "BenchClientProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// VEX_CLIENT_BENCH_FRAMES sets another count (the bench's test runs a few).
int frameCount() {
    const char* text = std::getenv("VEX_CLIENT_BENCH_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : 600;
}

struct FrameRun {
    bool ok = false;
    double cpuMsPerFrame = 0;
    double framesPerSecond = 0;
    double privateMb = 0;
    std::string failure;
};

// One run of the client, measured from its first frame in `mode` to the end.
FrameRun runFrames(const benchclient::Server& server, const std::string& mode, std::vector<std::string> extra) {
    FrameRun run;
    const int count = frameCount();
    extra.push_back("--until=" + mode + "+" + std::to_string(count));
    extra.push_back("--print-memory");
    auto client = benchclient::startClient(server.clientArguments(extra));
    if (!client->started() || !client->lineWith("mode " + mode)) {
        run.failure = "the client did not reach " + mode;
        return run;
    }
    const double cpuStart = client->cpuMs();
    const auto wallStart = benchclient::Clock::now();
    const auto end = client->lineWithAny({"done after", "left " + mode + " after"}, 120000);
    if (!end) {
        run.failure = "the client did not end its frames of " + mode;
        return run;
    }
    const double cpuEnd = client->cpuMs();
    const double wallMs = std::chrono::duration<double, std::milli>(benchclient::Clock::now() - wallStart).count();
    int frames = count;
    // A battle that ends sooner: "left GAME_MODE_BATTLE after <n> updates".
    if (const auto left = end->find("left "); left != std::string::npos) {
        const auto after = end->find(" after ", left);
        frames = std::max(1, std::stoi(end->substr(after + 7)));
    }
    if (const auto memory = client->lineWith("memory at frame")) {
        const auto at = memory->find("private ");
        if (at != std::string::npos)
            run.privateMb = std::stod(memory->substr(at + 8));
    }
    client->wait();
    run.ok = true;
    run.cpuMsPerFrame = (cpuEnd - cpuStart) / frames;
    run.framesPerSecond = frames * 1000.0 / wallMs;
    return run;
}

void frameBench(benchmark::State& state, const std::string& mode, const std::vector<std::string>& extra) {
    benchclient::Server server;
    if (server.port() < 0) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    // The first start makes the player; the runs measured are a returning player's.
    if (auto first = benchclient::startClient(server.clientArguments({"--until=GAME_MODE_PLAY+1"}));
        first->wait() != 0) {
        state.SkipWithError("the client's first start failed");
        return;
    }
    for (auto _ : state) {
        const FrameRun run = runFrames(server, mode, extra);
        if (!run.ok) {
            state.SkipWithError(run.failure.c_str());
            return;
        }
        state.SetIterationTime(run.cpuMsPerFrame / 1000.0);
        state.counters["fps"] = run.framesPerSecond;
        state.counters["private_MB"] = run.privateMb;
    }
}

void BM_PlayFrameCpu(benchmark::State& state) {
    frameBench(state, "GAME_MODE_PLAY", {});
}
BENCHMARK(BM_PlayFrameCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BattleFrameCpu(benchmark::State& state) {
    frameBench(state, "GAME_MODE_BATTLE", {"--battle=campaign", "--battleEndChoice=exit"});
}
BENCHMARK(BM_BattleFrameCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
