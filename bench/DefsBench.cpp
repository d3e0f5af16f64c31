// The definition catalogues at start-up: initialising every catalogue from
// the decoded data table against the AMF 3 decode of that table, both on the
// bundled content (compiled in-process from content/), measured in one run.
// The catalogues should cost at most half the decode ("x_decode" <= 0.5).
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_TESTS=OFF
//   cmake --build build/rel --target bench_DefsBench && build/rel/bench/bench_DefsBench

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/Defs.h"
#include "managers/ABTestManager.h"
#include "managers/DefsStartupSteps.h"
#include "managers/GlobalDataManager.h"
#include "managers/LocalizationManager.h"
#include "rt/amf/Amf3Reader.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

// The bundled table as the data file carries it (AMF 3, before compression).
const std::vector<uint8_t>& defsTableBytes() {
    static const std::vector<uint8_t> bytes = [] {
        contentc::registerContentClasses();
        rt::ByteArray encoded;
        rt::Amf3Writer(encoded).writeValue(rt::Value(contentc::DataCompiler::buildTable(VEX_CONTENT_DIR)));
        return std::vector<uint8_t>(encoded.data(), encoded.data() + encoded.length());
    }();
    return bytes;
}

rt::Value decodeDefsTable() {
    rt::ByteArray bytes;
    bytes.bytes() = defsTableBytes();
    return rt::Amf3Reader(bytes).readValue();
}

// Every catalogue from empty, as the start-up steps run them.
void initDefsCatalogues() {
    engine::Defs::current().reset();
    managers::ABTestManager::reset();
    for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
        step.init();
}

double defsSecondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CatalogueInitAgainstDecode(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    rt::ByteArray table;
    table.bytes() = defsTableBytes();
    managers::GlobalDataManager::readByteArray(table);
    managers::LocalizationManager::init();
    double initSeconds = 0;
    double decodeSeconds = 0;
    for (auto _ : state) {
        initSeconds += defsSecondsOf(initDefsCatalogues);
        state.PauseTiming();
        rt::Value decoded;
        decodeSeconds += defsSecondsOf([&decoded] { decoded = decodeDefsTable(); });
        if (!decoded.isObject())
            state.SkipWithError("the table did not decode");
        decoded = rt::Value();
        state.ResumeTiming();
    }
    state.counters["amf_kB"] = static_cast<double>(defsTableBytes().size()) / 1e3;
    state.counters["steps"] = static_cast<double>(managers::DefsStartupSteps::steps().size());
    state.counters["x_decode"] = initSeconds / decodeSeconds;
}
BENCHMARK(BM_CatalogueInitAgainstDecode)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_DecodeDefsTable(benchmark::State& state) {
    for (auto _ : state) {
        rt::Value decoded = decodeDefsTable();
        benchmark::DoNotOptimize(decoded);
        state.PauseTiming();
        decoded = rt::Value();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * defsTableBytes().size()));
}
BENCHMARK(BM_DecodeDefsTable)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
