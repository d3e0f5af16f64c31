// AMF 3 decoding and encoding of a graph shaped like the game's data file
// (about 10 MB), against zlib inflating the same bytes in the same run.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=Amf3Bench
//
// "bytes_per_second" is AMF 3 bytes per second; "x_zlib" is the time of one
// decode (or encode) divided by the time zlib takes to uncompress a
// compressed copy of the same bytes.

#include "rt/lang/Array.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- records like the catalogues' ------------------------------------------------------

class BenchStats : public rt::Object {
    // Each monster owns one of these, so 48000 small nested objects are written beside the 48000
    // monsters.
    RT_DECLARE_CLASS(BenchStats)
public:
    int32_t m_Health = 0;
    int32_t m_Attack = 0;
    int32_t m_Defense = 0;
    int32_t m_Speed = 0;
    double m_Growth = 0;
};
// Each name is paired with its member by hand. C++ does not add a new member to this list, so it
// has to be entered here as well.
RT_DEFINE_CLASS(BenchStats, "com.vexmoor.bench", rt::Object, [](rt::ClassBuilder<BenchStats>& builder) {
    builder.field("m_Health", &BenchStats::m_Health)
        .field("m_Attack", &BenchStats::m_Attack)
        .field("m_Defense", &BenchStats::m_Defense)
        .field("m_Speed", &BenchStats::m_Speed)
        .field("m_Growth", &BenchStats::m_Growth);
})

class BenchMonsterTag : public rt::Object {
    // The record with the widest mix of field types: strings, numbers, a flag, a nested object, a
    // typed vector and a plain array.
    RT_DECLARE_CLASS(BenchMonsterTag)
public:
    int32_t m_Id = 0;
    std::string m_Name;
    std::string m_Asset;
    std::string m_Element;
    double m_Scale = 1;
    bool m_IsBoss = false;
    int32_t m_Rarity = 0;
    // Filled with full 32-bit random values. An AMF 3 integer carries 29 bits, so most of these do
    // not fit one and exercise the path for larger numbers.
    uint32_t m_Flags = 0;
    // This and the next two stay null until buildTable gives each monster its own.
    std::shared_ptr<BenchStats> m_Stats;
    std::shared_ptr<rt::VectorInt> m_Skills;
    std::shared_ptr<rt::Array> m_Tags;
};
RT_DEFINE_CLASS(BenchMonsterTag, "com.vexmoor.bench", rt::Object,
                [](rt::ClassBuilder<BenchMonsterTag>& builder) {
                    builder.field("m_Id", &BenchMonsterTag::m_Id)
                        .field("m_Name", &BenchMonsterTag::m_Name)
                        .field("m_Asset", &BenchMonsterTag::m_Asset)
                        .field("m_Element", &BenchMonsterTag::m_Element)
                        .field("m_Scale", &BenchMonsterTag::m_Scale)
                        .field("m_IsBoss", &BenchMonsterTag::m_IsBoss)
                        .field("m_Rarity", &BenchMonsterTag::m_Rarity)
                        .field("m_Flags", &BenchMonsterTag::m_Flags)
                        .field("m_Stats", &BenchMonsterTag::m_Stats)
                        .field("m_Skills", &BenchMonsterTag::m_Skills)
                        .field("m_Tags", &BenchMonsterTag::m_Tags);
                })

class BenchLootTag : public rt::Object {
    // A flat record without nested objects, made 70000 times: the cost here is that of many small
    // objects.
    RT_DECLARE_CLASS(BenchLootTag)
public:
    int32_t m_Id = 0;
    std::string m_Kind;
    int32_t m_Amount = 0;
    double m_Chance = 0;
    std::string m_Description;
};
RT_DEFINE_CLASS(BenchLootTag, "com.vexmoor.bench", rt::Object, [](rt::ClassBuilder<BenchLootTag>& builder) {
    builder.field("m_Id", &BenchLootTag::m_Id)
        .field("m_Kind", &BenchLootTag::m_Kind)
        .field("m_Amount", &BenchLootTag::m_Amount)
        .field("m_Chance", &BenchLootTag::m_Chance)
        .field("m_Description", &BenchLootTag::m_Description);
})

// A dynamic record: a few declared fields and free-form extras.
class BenchSkillVO : public rt::Object {
    RT_DECLARE_CLASS(BenchSkillVO)
public:
    int32_t m_Id = 0;
    std::string m_Effect;
    double m_Power = 0;
};
RT_DEFINE_CLASS(BenchSkillVO, "com.vexmoor.bench", rt::Object, [](rt::ClassBuilder<BenchSkillVO>& builder) {
    // The call to dynamic() at the end lets buildTable set "cooldown" and "animation", which have
    // no member behind them.
    builder.field("m_Id", &BenchSkillVO::m_Id)
        .field("m_Effect", &BenchSkillVO::m_Effect)
        .field("m_Power", &BenchSkillVO::m_Power)
        .dynamic();
})

constexpr const char* kStatsAlias = "com.vexmoor.bench.BenchStats";
// Each alias is the package given to RT_DEFINE_CLASS followed by the class name. This one and the
// next two also name the element type of the table's vectors, so they must match the registered
// names exactly.
constexpr const char* kMonsterAlias = "com.vexmoor.bench.BenchMonsterTag";
constexpr const char* kLootAlias = "com.vexmoor.bench.BenchLootTag";
constexpr const char* kSkillAlias = "com.vexmoor.bench.BenchSkillVO";

// Ties the names in the bytes to the C++ classes. It has to run before the table is encoded or
// decoded; data() calls it first.
void registerAliases() {
    // No vector is made of stats, but they travel inside the monsters as objects of a class and so
    // need a name too.
    rt::registerClassAlias(kStatsAlias, BenchStats::staticClassInfo());
    rt::registerClassAlias(kMonsterAlias, BenchMonsterTag::staticClassInfo());
    rt::registerClassAlias(kLootAlias, BenchLootTag::staticClassInfo());
    rt::registerClassAlias(kSkillAlias, BenchSkillVO::staticClassInfo());
}

// ---- the table ---------------------------------------------------------------------------

rt::Value buildTable() {
    // The fixed seed, with a generator whose sequence the C++ standard fixes, gives the same table
    // on every run, so times and sizes can be compared between runs.
    std::mt19937 random(1234);
    // Gives 0 to count - 1, so count must be above zero. The remainder is used because the results
    // of the standard distributions differ between libraries.
    auto pick = [&](int count) { return static_cast<int32_t>(random() % static_cast<uint32_t>(count)); };
    // Both lists must keep at least eight entries, since they are indexed with pick(8).
    const char* elements[] = {"fire", "water", "earth", "air", "light", "dark", "metal", "wood"};
    const char* kinds[] = {"gold", "gem", "food", "egg", "shard", "potion", "ticket", "chest"};
    auto table = rt::Object::create();

    auto monsters = rt::VectorObject::create(kMonsterAlias);
    for (int i = 0; i < 48000; ++i) {
        auto monster = std::make_shared<BenchMonsterTag>();
        monster->m_Id = 1000 + i;
        // 1500 names over 48000 monsters means each occurs 32 times, and each of the 400 assets
        // 120 times. AMF 3 can write a repeated string as a reference, so both new and repeated
        // strings are covered.
        monster->m_Name = "monster_name_" + std::to_string(i % 1500);
        monster->m_Asset = "monsters/body_" + std::to_string(i % 400) + ".swf";
        monster->m_Element = elements[pick(8)];
        // Ranges from 0.5 to 2.046875 in steps of 1/64, which a double holds exactly.
        monster->m_Scale = 0.5 + pick(100) / 64.0;
        monster->m_IsBoss = pick(10) == 0;
        monster->m_Rarity = pick(6);
        monster->m_Flags = random();
        monster->m_Stats = std::make_shared<BenchStats>();
        monster->m_Stats->m_Health = 100 + pick(5000);
        monster->m_Stats->m_Attack = pick(900);
        monster->m_Stats->m_Defense = pick(900);
        monster->m_Stats->m_Speed = pick(200);
        // Dividing by 997 gives mostly fractions with no exact binary form, so the doubles' bytes
        // vary more than those of m_Scale.
        monster->m_Stats->m_Growth = 1.0 + pick(1000) / 997.0;
        // Four to seven skills, so the vectors differ in length.
        std::vector<int32_t> skills(4 + pick(4));
        for (int32_t& skill : skills)
            skill = pick(3000);
        monster->m_Skills = rt::VectorInt::create(std::move(skills));
        // Elements in braces are evaluated from left to right, so the two draws come in a fixed
        // order and the table stays repeatable.
        monster->m_Tags = rt::Array::of({elements[pick(8)], "tier" + std::to_string(pick(5)), "evolves"});
        monsters->push(monster);
    }
    table->set("MonsterManager.tagsArray", monsters);

    auto loot = rt::VectorObject::create(kLootAlias);
    for (int i = 0; i < 70000; ++i) {
        auto tag = std::make_shared<BenchLootTag>();
        tag->m_Id = i;
        tag->m_Kind = kinds[pick(8)];
        tag->m_Amount = 1 + pick(100000);
        tag->m_Chance = pick(10000) / 10000.0;
        // 5000 texts over 70000 records: each one occurs 14 times.
        tag->m_Description = "loot_description_" + std::to_string(i % 5000);
        loot->push(tag);
    }
    table->set("LootManager.lootTags", loot);

    auto skills = rt::VectorObject::create(kSkillAlias);
    for (int i = 0; i < 27000; ++i) {
        auto skill = std::make_shared<BenchSkillVO>();
        skill->m_Id = i;
        skill->m_Effect = "effects/skill_" + std::to_string(i % 300);
        skill->m_Power = pick(1000) * 0.25;
        // Set by name, not through a member, so it goes into the record's free-form part.
        skill->set("cooldown", pick(10));
        // Every third skill, 9000 of 27000, has a second extra, so the free-form part differs in
        // length from record to record.
        if (i % 3 == 0)
            skill->set("animation", "attack_" + std::to_string(pick(20)));
        skills->push(skill);
    }
    table->set("MonsterManager.s_SkillArray", skills);

    // The 40000 keys and 40000 sentences are all different, so this part is made of strings that
    // cannot be written as references to earlier ones.
    auto messages = rt::Dictionary::create();
    for (int i = 0; i < 40000; ++i) {
        messages->insert("message_key_" + std::to_string(i),
                         "A translated sentence number " + std::to_string(i) + " with some words in it.");
    }
    table->set("LocalizationManager.messages", messages);
    return table;
}

// ---- fixture ---------------------------------------------------------------------------------

struct Data {
    // The first encoding of the table: input for the decoder and the bytes that BM_Amf3Encode
    // compares its own output with.
    std::vector<uint8_t> amf;
    std::vector<uint8_t> compressed;
    // Seconds for one uncompress of the whole table, the divisor of both x_zlib counters.
    double zlibSeconds = 0;
};

// A steady clock does not jump when the system time is changed. The work is taken as a template
// argument, so no type-erased call is added to the time.
double secondsOf(auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Built at the first call and then shared by the three benchmarks. Each calls it before its loop,
// so whichever comes first pays for the build outside its measured time.
const Data& data() {
    static const Data instance = [] {
        registerAliases();
        Data result;
        rt::Value table = buildTable();
        rt::ByteArray bytes;
        bytes.writeObject(table);
        result.amf = bytes.bytes();
        result.compressed = rt::ByteArray::compressBytes(result.amf.data(), result.amf.size());
        // The reference: the best of a few uncompress runs.
        result.zlibSeconds = 1e9;
        for (int i = 0; i < 5; ++i) {
            // The minimum is kept because interruptions can only lengthen a run. The starting
            // value of 1e9 s is replaced by the first one.
            result.zlibSeconds = std::min(result.zlibSeconds, secondsOf([&] {
                                              benchmark::DoNotOptimize(rt::ByteArray::uncompressBytes(
                                                  result.compressed.data(), result.compressed.size()));
                                          }));
        }
        return result;
    }();
    return instance;
}

void BM_Amf3Decode(benchmark::State& state) {
    const Data& input = data();
    rt::ByteArray bytes(input.amf);
    double seconds = 0;
    for (auto _ : state) {
        // Reading moves the position to the end of the data; without the rewind the second round
        // would have nothing left to read.
        bytes.setPosition(0);
        rt::Value table;
        // Timed separately as well, because the x_zlib counter needs the sum of the decode times
        // as a number.
        seconds += secondsOf([&] { table = bytes.readObject(); });
        benchmark::DoNotOptimize(table);
        // Freeing the graph is not part of decoding.
        state.PauseTiming();
        // Emptied by hand while the timer is paused. Left to the end of the round, the destructor
        // would free the graph with the timer running again.
        table = rt::Value();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.amf.size()));
    state.counters["MB"] = static_cast<double>(input.amf.size()) / 1e6;
    // Average seconds per decode over the zlib time: 2 s for 50 rounds is 40 ms each, and against
    // a zlib run of 20 ms that gives 2.
    state.counters["x_zlib"] = seconds / static_cast<double>(state.iterations()) / input.zlibSeconds;
}
// Real time is used for the report so that it rests on elapsed time, as the steady clock behind
// x_zlib does.
BENCHMARK(BM_Amf3Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Amf3Encode(benchmark::State& state) {
    const Data& input = data();
    // The graph to encode comes from decoding the stored bytes, so the comparison after the loop
    // covers a full round trip.
    rt::ByteArray bytes(input.amf);
    rt::Value table = bytes.readObject();
    rt::ByteArray output;
    // Room for the whole result is set aside first, so the timed writes need not grow the buffer.
    output.bytes().reserve(input.amf.size());
    double seconds = 0;
    for (auto _ : state) {
        // Without this each round would append to the previous output, and the comparison after
        // the loop would fail.
        output.setLength(0);
        seconds += secondsOf([&] { output.writeObject(table); });
        benchmark::DoNotOptimize(output.data());
    }
    // Checks the last round's output byte for byte, outside the timing. A value lost or reordered
    // by decoding or encoding shows up here.
    if (output.bytes() != input.amf)
        state.SkipWithError("the encoding differs from the first one");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.amf.size()));
    state.counters["x_zlib"] = seconds / static_cast<double>(state.iterations()) / input.zlibSeconds;
}
BENCHMARK(BM_Amf3Encode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the same call that data() timed for its reference, so the divisor of x_zlib can be judged
// beside the other results.
void BM_ZlibUncompressReference(benchmark::State& state) {
    const Data& input = data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            rt::ByteArray::uncompressBytes(input.compressed.data(), input.compressed.size()));
    }
    // Counts the uncompressed bytes, as the other two benchmarks do, so the three rates can be
    // compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.amf.size()));
    state.counters["compressed_MB"] = static_cast<double>(input.compressed.size()) / 1e6;
}
BENCHMARK(BM_ZlibUncompressReference)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
