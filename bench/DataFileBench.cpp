// Loading the data file: a ~5 MB AMF 3 table of records, stored as a ".sno"
// file in the package, loaded through SnoAssetManager (file read, unscramble,
// inflate, the completion's AMF 3 decode) against inflating and decoding the
// same bytes straight from memory, measured in the same run.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=DataFileBench
//
// "x_raw" is the time of a load through SnoAssetManager divided by the time
// of the raw inflate + decode, the two run alternately.

#include "engine/app/Globals.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/loader/SnoVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// ---- records like the catalogues' ------------------------------------------------------

class BenchCreatureTag : public rt::Object {
    RT_DECLARE_CLASS(BenchCreatureTag)
public:
    int32_t id = 0;
    std::string name;
    std::string asset;
    std::string element;
    double scale = 1;
    bool isBoss = false;
    int32_t rarityId = 0;
    int32_t health = 0;
    int32_t attack = 0;
    std::shared_ptr<rt::VectorInt> skills;
    std::shared_ptr<rt::Array> tags;
};
// Registers each member under its name. The package given here and the class name together spell
// kCreatureAlias, so renaming either means changing that constant too.
RT_DEFINE_CLASS(BenchCreatureTag, "com.vexmoor.bench", rt::Object, [](rt::ClassBuilder<BenchCreatureTag>& c) {
    c.field("id", &BenchCreatureTag::id)
        .field("name", &BenchCreatureTag::name)
        .field("asset", &BenchCreatureTag::asset)
        .field("element", &BenchCreatureTag::element)
        .field("scale", &BenchCreatureTag::scale)
        .field("isBoss", &BenchCreatureTag::isBoss)
        .field("rarityId", &BenchCreatureTag::rarityId)
        .field("health", &BenchCreatureTag::health)
        .field("attack", &BenchCreatureTag::attack)
        .field("skills", &BenchCreatureTag::skills)
        .field("tags", &BenchCreatureTag::tags);
})

class BenchLootTag : public rt::Object {
    RT_DECLARE_CLASS(BenchLootTag)
public:
    int32_t id = 0;
    std::string kind;
    int32_t amount = 0;
    double chance = 0;
    std::string description;
};
// The same pairing as for the creature record: package plus class name must match kLootAlias.
RT_DEFINE_CLASS(BenchLootTag, "com.vexmoor.bench", rt::Object, [](rt::ClassBuilder<BenchLootTag>& c) {
    c.field("id", &BenchLootTag::id)
        .field("kind", &BenchLootTag::kind)
        .field("amount", &BenchLootTag::amount)
        .field("chance", &BenchLootTag::chance)
        .field("description", &BenchLootTag::description);
})

constexpr const char* kCreatureAlias = "com.vexmoor.bench.BenchCreatureTag";
constexpr const char* kLootAlias = "com.vexmoor.bench.BenchLootTag";
// Used both to write the file under "assets" and to ask the manager for it, so the two paths
// cannot drift apart.
constexpr const char* kDataFile = "xml/globaldataios.sno";

// Builds one object with three large parts: creature records, loot records and a message
// dictionary. The seed is constant and mt19937's sequence is fixed by the C++ standard, so each
// run encodes the same table.
rt::Value buildTable() {
    std::mt19937 random(1234);
    // Gives 0 to count - 1; count must be above zero, as it is the divisor. A plain remainder is
    // used, whose results do not depend on the standard library the way its distributions do.
    auto pick = [&](int count) { return static_cast<int32_t>(random() % static_cast<uint32_t>(count)); };
    const char* elements[] = {"fire", "water", "earth", "air", "light", "dark", "metal", "wood"};
    const char* kinds[] = {"gold", "gem", "food", "egg", "shard", "potion", "ticket", "chest"};
    auto table = rt::Object::create();
    auto creatures = rt::VectorObject::create(kCreatureAlias);
    for (int i = 0; i < 30000; ++i) {
        auto creature = std::make_shared<BenchCreatureTag>();
        creature->id = 1000 + i;
        // Names repeat after 1500 records and assets after 400, so each name occurs 20 times and
        // each asset 75 times. AMF 3 writes a repeated string as a reference, so these ranges
        // affect both the encoded size and the decoding work.
        creature->name = "creature_name_" + std::to_string(i % 1500);
        creature->asset = "creatures/body_" + std::to_string(i % 400) + ".zip";
        creature->element = elements[pick(8)];
        // Steps of 1/64 from 0.5 to 2.046875, which a double holds exactly: a pick of 32 gives
        // 1.0.
        creature->scale = 0.5 + pick(100) / 64.0;
        creature->isBoss = pick(10) == 0;
        creature->rarityId = pick(6);
        creature->health = 100 + pick(5000);
        creature->attack = pick(900);
        // Between 4 and 7 skills a creature.
        std::vector<int32_t> skills(4 + pick(4));
        for (int32_t& skill : skills)
            skill = pick(3000);
        creature->skills = rt::VectorInt::create(std::move(skills));
        // The braces fix the order of the two picks from left to right, which keeps the random
        // sequence the same across compilers.
        creature->tags = rt::Array::of({elements[pick(8)], "tier" + std::to_string(pick(5))});
        creatures->push(creature);
    }
    table->set("MonsterManager.tagsArray", creatures);
    auto loot = rt::VectorObject::create(kLootAlias);
    for (int i = 0; i < 44000; ++i) {
        auto tag = std::make_shared<BenchLootTag>();
        tag->id = i;
        tag->kind = kinds[pick(8)];
        tag->amount = 1 + pick(100000);
        tag->chance = pick(10000) / 10000.0;
        tag->description = "loot_description_" + std::to_string(i % 5000);
        loot->push(tag);
    }
    table->set("LootManager.lootTags", loot);
    auto messages = rt::Dictionary::create();
    for (int i = 0; i < 25000; ++i) {
        // Keys and sentences are all different here, so this part gains nothing from string
        // references, unlike the two record lists.
        messages->insert("message_key_" + std::to_string(i),
                         "A translated sentence number " + std::to_string(i) + " with some words in it.");
    }
    table->set("LocalizationManager.messages", messages);
    return table;
}

// ---- fixture -----------------------------------------------------------------------------

struct Data {
    // What both paths start from: compressed holds the deflated AMF bytes before scrambling, and
    // amfSize is their length before deflating.
    std::filesystem::path contentDir;
    std::vector<uint8_t> compressed;
    size_t amfSize = 0;
};

// Deletes the folder when destroyed. The error_code form of remove_all reports a file system
// failure through its argument instead of throwing, which matters because an exception leaving a
// destructor ends the program. It keeps its own copy of the path.
struct DataFileBenchFolderRemoval {
    std::filesystem::path folder;
    ~DataFileBenchFolderRemoval() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// Does the whole setup on the first call and returns the same object afterwards. Both benchmarks
// call it before their loops, so the setup is not timed, and the class aliases are in place for
// either one run alone.
const Data& data() {
    static const Data instance = [] {
        rt::Log::setConsoleOutput(false);
        // Registered before the table is written, and needed again when the records are decoded
        // into their classes.
        rt::registerClassAlias(kCreatureAlias, BenchCreatureTag::staticClassInfo());
        rt::registerClassAlias(kLootAlias, BenchLootTag::staticClassInfo());
        Data result;
        rt::ByteArray bytes;
        bytes.writeObject(buildTable());
        // Taken before deflate(), which changes the buffer in place.
        result.amfSize = bytes.length();
        bytes.deflate();
        result.compressed = bytes.bytes();

        // The process id keeps two runs at the same time out of each other's folder.
        result.contentDir =
            std::filesystem::temp_directory_path() / ("vex_datafile_bench_" + std::to_string(getpid()));
        // An ofstream creates a file but not its folders, so the path has to exist first.
        std::filesystem::create_directories(result.contentDir / "assets/xml");
        // Both folders are set before the settings are loaded and the asset manager starts, so
        // that the setup after this point finds the benchmark's own folder in the configuration.
        rt::Config::instance().set("contentDir", result.contentDir.string());
        rt::Config::instance().set("storageDir", (result.contentDir / "storage").string());
        game::Globals::loadSettings();
        managers::SnoAssetManager::init();
        // A copy, because scramble changes the vector it is given and result.compressed must stay
        // plain for the raw path. The manager's init() comes first, since the scrambling uses its
        // sno object.
        std::vector<uint8_t> sno = result.compressed;
        managers::loader::scramble(sno, *managers::SnoAssetManager::getSnoObject());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a load can open it.
        std::ofstream(result.contentDir / "assets" / kDataFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(sno.data()), static_cast<std::streamsize>(sno.size()));
        return result;
    }();
    // The folder goes when the program ends, after its last benchmark.
    static const DataFileBenchFolderRemoval removal{instance.contentDir};
    return instance;
}

double secondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The reference: the compressed bytes already in memory, inflated and decoded.
rt::Value rawInflateAndDecode(const Data& fixture) {
    auto bytes = std::make_shared<rt::ByteArray>();
    // Copies the bytes, since inflate() works in place and the fixture is used again on the next
    // pass. The copy is part of the raw time.
    bytes->bytes() = fixture.compressed;
    bytes->inflate();
    return bytes->readObject();
}

// The file from the package through the loader's completion path.
rt::Value loadThroughSnoAssetManager() {
    rt::Value table;
    bool isDone = false;
    // Both callbacks end the wait, but only the completion fills the table. After a failure the
    // function returns an empty value, which the benchmark recognises with isObject().
    auto args = managers::loader::LoadArgumentsVO::create(
        [&](const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>&) {
            // Decoding happens inside the callback, so it falls within the measured load just as
            // it does on the raw path.
            table = bytes->readObject();
            isDone = true;
        },
        [&](rt::Event&) { isDone = true; });
    managers::SnoAssetManager::load(kDataFile, args);
    // The load moves on through the frames and asset updates run here. The callbacks hold
    // references to this function's locals, so it must not return before one of them has run.
    while (!isDone) {
        rt::Application::instance().runFrame();
        managers::AssetManager::update(0, managers::AssetManager::kUpdateFlagNone);
    }
    return table;
}

// Times a load and a raw decode in turn, so that a slow spell of the machine tends to touch both.
// The library's figure covers the load alone; the ratio comes from the two sums kept here.
void BM_DataFileThroughSnoAssetManager(benchmark::State& state) {
    const Data& fixture = data();
    double snoSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        rt::Value table;
        snoSeconds += secondsOf([&] { table = loadThroughSnoAssetManager(); });
        if (!table.isObject())
            state.SkipWithError("the data file did not load");
        state.PauseTiming();
        // Empties the table before the raw run; otherwise the assignment inside the timed lambda
        // would also pay for freeing the loaded one.
        table = rt::Value();
        rawSeconds += secondsOf([&] { table = rawInflateAndDecode(fixture); });
        // Freed while the timing is paused, so the end of the pass has nothing large left to
        // destroy.
        table = rt::Value();
        state.ResumeTiming();
    }
    // Counts the unpacked AMF bytes, not the file's, so the throughput can be set beside that of
    // the raw benchmark.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.amfSize));
    state.counters["amf_MB"] = static_cast<double>(fixture.amfSize) / 1e6;
    state.counters["sno_MB"] = static_cast<double>(fixture.compressed.size()) / 1e6;
    // 1.2 means that a load through the manager takes a fifth longer than the raw work.
    state.counters["x_raw"] = snoSeconds / rawSeconds;
}
BENCHMARK(BM_DataFileThroughSnoAssetManager)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Gives the raw path its own line in the results, timed by the library instead of by secondsOf.
void BM_RawInflateAndDecode(benchmark::State& state) {
    const Data& fixture = data();
    for (auto _ : state) {
        rt::Value table = rawInflateAndDecode(fixture);
        benchmark::DoNotOptimize(table);
        // Freeing the table is not part of loading it.
        state.PauseTiming();
        table = rt::Value();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.amfSize));
}
BENCHMARK(BM_RawInflateAndDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
