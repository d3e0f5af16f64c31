#pragma once

// A benchmark program's main whose repetitions run in a random order among
// each other: on a shared machine whose load drifts, the sizes compared
// with each other then meet the same conditions (a flag given later still
// wins).

#include <benchmark/benchmark.h>

#include <vector>

inline int runInterleavedBenchmarks(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
