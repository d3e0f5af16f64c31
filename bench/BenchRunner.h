#pragma once

// The benchmark programs of this folder (bench/<Name>.cpp) are linked into
// one executable, bench_runner, which runs one of them at a time:
//
//   bench_runner --program=<Name> [Google Benchmark flags]
//
// One link instead of one per program: each of them linked every layer
// again. bench/CMakeLists.txt compiles each file through a generated unit
// that defines VEX_BENCH_PROGRAM and includes this header first, so the
// file's benchmark macros hand their benchmarks to the runner (which
// registers only the chosen program's: a program's set-up of services,
// configuration and content never meets another's in one process) and its
// BENCHMARK_MAIN() adds nothing.

#include <benchmark/benchmark.h>

namespace vex::bench {

// Keeps `benchmark` of `program` until the runner knows which program runs
// (the runner owns it from then on).
benchmark::internal::Benchmark* holdBenchmark(const char* program, benchmark::internal::Benchmark* benchmark);

// The repetitions of `program`'s benchmarks run in a random order among each
// other (a flag given later still wins): on a shared machine whose load
// drifts, the sizes compared with each other then meet the same conditions.
bool interleaveRepetitions(const char* program);

} // namespace vex::bench

#if defined(VEX_BENCH_PROGRAM)

namespace benchmark::internal {
// Every registering macro of the library (BENCHMARK, BENCHMARK_CAPTURE,
// BENCHMARK_F, ...) calls RegisterBenchmarkInternal by its qualified name:
// renamed, they call this, once per file, with the file's program.
static inline Benchmark* vexHoldBenchmark(Benchmark* benchmark) {
    return ::vex::bench::holdBenchmark(VEX_BENCH_PROGRAM, benchmark);
}
} // namespace benchmark::internal
#define RegisterBenchmarkInternal vexHoldBenchmark

#undef BENCHMARK_MAIN
#define BENCHMARK_MAIN() static_assert(true, "bench_runner holds the main of every benchmark program")

// A program whose sizes are compared with each other in one run says so once.
#define VEX_BENCH_INTERLEAVED_REPETITIONS()                                                                 \
    [[maybe_unused]] static const bool vexBenchInterleaved = ::vex::bench::interleaveRepetitions(VEX_BENCH_PROGRAM)

#elif !defined(VEX_BENCH_RUNNER)
#error "a benchmark program compiles through its generated unit: add bench/<Name>.cpp, bench/CMakeLists.txt makes it"
#endif
