// bench_runner: runs the benchmarks of one program of this folder.
//
//   bench_runner --program=<Name> [Google Benchmark flags]
//
// <Name> is the stem of bench/<Name>.cpp (or of its parts,
// bench/hud/<family>/<Name>.cpp); without it (or with a name that is none)
// the runner lists the programs and exits 2.

#define VEX_BENCH_RUNNER
#include "BenchRunner.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct BenchRunnerProgram {
    std::vector<std::unique_ptr<benchmark::internal::Benchmark>> benchmarks;
    bool interleaved = false;
};

// Filled by the programs' static initialisers, which may run before this
// file's: made on first use.
std::map<std::string, BenchRunnerProgram>& benchRunnerPrograms() {
    static std::map<std::string, BenchRunnerProgram> programs;
    return programs;
}

int benchRunnerUsage(const std::string& asked) {
    if (!asked.empty())
        std::fprintf(stderr, "bench_runner: no benchmark program \"%s\"\n", asked.c_str());
    std::fprintf(stderr, "usage: bench_runner --program=<Name> [benchmark flags]; the programs:\n");
    for (const auto& [name, program] : benchRunnerPrograms())
        std::fprintf(stderr, "  %s (%zu benchmarks)\n", name.c_str(), program.benchmarks.size());
    return 2;
}

} // namespace

benchmark::internal::Benchmark* vex::bench::holdBenchmark(const char* program,
                                                           benchmark::internal::Benchmark* benchmark) {
    benchRunnerPrograms()[program].benchmarks.emplace_back(benchmark);
    return benchmark;
}

bool vex::bench::interleaveRepetitions(const char* program) {
    benchRunnerPrograms()[program].interleaved = true;
    return true;
}

int main(int argc, char** argv) {
    constexpr std::string_view kProgramFlag = "--program=";
    std::string asked;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (i > 0 && arg.starts_with(kProgramFlag))
            asked = arg.substr(kProgramFlag.size());
        else
            args.push_back(argv[i]);
    }
    const auto chosen = benchRunnerPrograms().find(asked);
    if (chosen == benchRunnerPrograms().end())
        return benchRunnerUsage(asked);

    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (chosen->second.interleaved)
        args.insert(args.begin() + (args.empty() ? 0 : 1), interleave);
    for (auto& benchmark : chosen->second.benchmarks)
        benchmark::internal::RegisterBenchmarkInternal(benchmark.release());
    // The other programs' benchmarks are never registered.
    benchRunnerPrograms().clear();

    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
