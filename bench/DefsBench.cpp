// The definition catalogues' costs: Macro.getVal of a tuning value by name
// against a plain lookup of a hash map of the same keys, measured in the
// same run as the reference (the goal: within 4x).
#include "game/Macro.h"
#include "game/MacroValVO.h"
#include "managers/GlobalDataManager.h"
#include "managers/RegisterClassAliases.h"

#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
