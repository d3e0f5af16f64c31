// The definition catalogues' costs, each against a reference measured in the
// same run:
// - Macro.getVal of a tuning value by name against a plain lookup of a hash
//   map of the same keys (the goal: within 4x);
// - initialising every catalogue from the decoded data table against the
//   AMF 3 decode of that table, both on the bundled content (compiled
//   in-process from content/); the goal: at most half ("x_decode" <= 0.5).
//   It runs last: it resets the catalogues.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=DefsBench

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/Amf3Reader.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kDefsBenchKeys = 200;

std::string defsBenchKey(int index) {
    return "tuningValue_" + std::to_string(index);
}

void loadTuningValues() {
    static const bool s_IsLoaded = [] {
        rt::Log::setLevel(rt::LogLevel::Warning);
        managers::bindEngineServices();
        managers::RegisterClassAliases::registerClassAliases();
        auto list = rt::Array::create();
        for (int i = 0; i < kDefsBenchKeys; ++i) {
            auto tag = std::make_shared<game::MacroValVO>();
            tag->id = i + 1;
            tag->name = defsBenchKey(i);
            tag->valArr =
                rt::Value(rt::Array::create({rt::Value(rt::Vector<double>::create({i * 1.5, 2.0}))}));
            list->push(rt::Value(tag));
        }
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(list));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        game::Macro::init();
        return true;
    }();
    (void)s_IsLoaded;
}

void BM_MacroGetVal(benchmark::State& state) {
    loadTuningValues();
    const std::string key = defsBenchKey(kDefsBenchKeys / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(game::Macro::getVal(key, 0, 1));
}
BENCHMARK(BM_MacroGetVal);

// The reference: a hash map from the same keys to doubles.
void BM_HashMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, double> values;
    for (int i = 0; i < kDefsBenchKeys; ++i)
        values[defsBenchKey(i)] = i * 1.5;
    const std::string key = defsBenchKey(kDefsBenchKeys / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(values.find(key)->second);
}
BENCHMARK(BM_HashMapLookup);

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
    managers::bindEngineServices();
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
