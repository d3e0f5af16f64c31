// Loading a big player: the blobs of a load reply applied to the save
// records (SaveDataManager's reply handling), then the player's own load
// (loadPlayerHandler), on the bundled definitions.
//
// The player: 500 pets, 60 buildings of 8 slots, 200 talismans and 5,120
// bestiary keys (40 encounter records). Goals: the whole load under 30 ms,
// loadPlayerHandler at most half of the blob application. Also the beast
// journal's progress over 600 definitions, under 2 ms.

#include "BenchHomeWorld.h"
#include "BenchRunner.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/records/DDLBlobLoader.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "game/player/Player.h"
#include "game/player/vo/JournalProgressVO.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/EncounterSaveData.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "generated/io2/TileSaveData.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

namespace {

constexpr int32_t kPlayerLoadBenchPlayer = 42;
constexpr int kPlayerLoadBenchPets = 500;
constexpr int kPlayerLoadBenchBuildings = 60;
constexpr int kPlayerLoadBenchSlots = 8;
constexpr int kPlayerLoadBenchTalismans = 200;
// 128 keys per encounter record: 5,120 keys.
constexpr int kPlayerLoadBenchEncounters = 40;
constexpr int kPlayerLoadBenchDefinitions = 600;

std::string playerLoadBenchHash(const std::string& path) {
    return std::to_string(engine::Crc::crc(path));
}

rt::Value playerLoadBenchBlob(const std::string& path, uint32_t classHash, const rt::ObjectPtr& data,
                              const std::string& parentPath = {}) {
    if (!parentPath.empty())
        data->set(engine::DDLObject::kFieldLabelDDLObjectParent, rt::Value(playerLoadBenchHash(parentPath)));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(data));
    auto blob = rt::Object::create();
    blob->set(engine::DDLBlobLoader::kBlobFieldSpecName, rt::Value(path));
    blob->set(engine::DDLBlobLoader::kBlobFieldSpecNameHash, rt::Value(playerLoadBenchHash(path)));
    blob->set(engine::DDLBlobLoader::kBlobData, rt::Value(engine::FastBase64::encode(bytes)));
    blob->set(engine::DDLBlobLoader::kBlobVersion, rt::Value(int32_t{1003}));
    blob->set(engine::DDLBlobLoader::kBlobClassNameHash, rt::Value(classHash));
    blob->set(engine::DDLBlobLoader::kBlobAppVersion, rt::Value(int32_t{0}));
    return rt::Value(blob);
}

rt::ObjectPtr playerLoadBenchData(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    auto data = rt::Object::create();
    for (const auto& [key, value] : fields)
        data->set(key, value);
    return data;
}

// The reply [info, blobs, playerId] of the big player.
rt::ArrayPtr playerLoadBenchReply() {
    const std::string root = std::to_string(kPlayerLoadBenchPlayer);
    auto blobs = rt::Array::create();
    blobs->push(playerLoadBenchBlob(root, io2::PlayerSaveData::classNameHash(),
                                    playerLoadBenchData({{"version", rt::Value("3")},
                                                         {"firstTimePlayer", rt::Value(false)},
                                                         {"planetId", rt::Value(244)}})));
    const int32_t monsters[] = {21, 484, 239, 534, 105, 66};
    for (int i = 0; i < kPlayerLoadBenchPets; ++i)
        blobs->push(playerLoadBenchBlob(
            root + "/pets/p" + std::to_string(i), io2::PetSaveData::classNameHash(),
            playerLoadBenchData({{"index", rt::Value(i)},
                                 {"tagId", rt::Value(monsters[i % 6])},
                                 {"level", rt::Value(1 + i % 20)},
                                 {"equipedTalisman", rt::Value(i < kPlayerLoadBenchTalismans ? i : -1)}}),
            root + "/pets"));
    for (int i = 0; i < kPlayerLoadBenchTalismans; ++i)
        blobs->push(playerLoadBenchBlob(
            root + "/talismans/t" + std::to_string(i), io2::TalismanSaveData::classNameHash(),
            playerLoadBenchData({{"index", rt::Value(i)}, {"recipeId", rt::Value(1)}}), root + "/talismans"));
    for (int b = 0; b < kPlayerLoadBenchBuildings; ++b) {
        const std::string building = root + "/buildingTable/b" + std::to_string(b);
        const int32_t luid = 5000 + b;
        blobs->push(playerLoadBenchBlob(
            root + "/tiles/t" + std::to_string(b), io2::TileSaveData::classNameHash(),
            playerLoadBenchData(
                {{"luid", rt::Value(luid)}, {"tagId", rt::Value(300)}, {"x", rt::Value(b * 4)}}),
            root + "/tiles"));
        blobs->push(playerLoadBenchBlob(
            building, io2::BuildingSaveData::classNameHash(),
            playerLoadBenchData(
                {{"level", rt::Value(244)}, {"tileId", rt::Value(300)}, {"luid", rt::Value(luid)}}),
            root + "/buildingTable"));
        for (int s = 0; s < kPlayerLoadBenchSlots; ++s)
            blobs->push(
                playerLoadBenchBlob(building + "/appointmentDatas/a" + std::to_string(s),
                                    io2::AppointmentSaveData::classNameHash(),
                                    playerLoadBenchData({{"type", rt::Value(0)}, {"slot", rt::Value(s)}}),
                                    building + "/appointmentDatas"));
    }
    for (int e = 0; e < kPlayerLoadBenchEncounters; ++e) {
        auto ids = rt::Array::create();
        for (int k = 0; k < 128; ++k)
            ids->push(rt::Value(e * 128 + k + 1));
        blobs->push(playerLoadBenchBlob(root + "/monsters/m" + std::to_string(e),
                                        io2::EncounterSaveData::classNameHash(),
                                        playerLoadBenchData({{"ids", rt::Value(ids)}}), root + "/monsters"));
    }
    auto info = rt::Object::create();
    info->set("serviceName", rt::Value("io2LoadMain"));
    return rt::Array::of({rt::Value(info), rt::Value(blobs), rt::Value(kPlayerLoadBenchPlayer)});
}

// A player of nothing but `count` pets: the cost of one long list.
rt::ArrayPtr playerLoadBenchPetsReply(int count) {
    const std::string root = std::to_string(kPlayerLoadBenchPlayer);
    auto blobs = rt::Array::create();
    blobs->push(playerLoadBenchBlob(root, io2::PlayerSaveData::classNameHash(),
                                    playerLoadBenchData({{"version", rt::Value("3")},
                                                         {"firstTimePlayer", rt::Value(false)},
                                                         {"maxPetIndex", rt::Value(count)}})));
    // Names of one length: their checksums differ (names of several lengths
    // collide about once in 100,000, and such a pet is a bad blob).
    char name[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof(name), "p%06d", i);
        blobs->push(playerLoadBenchBlob(
            root + "/pets/" + name, io2::PetSaveData::classNameHash(),
            playerLoadBenchData({{"index", rt::Value(i)}, {"tagId", rt::Value(21)}, {"level", rt::Value(1)}}),
            root + "/pets"));
    }
    auto info = rt::Object::create();
    info->set("serviceName", rt::Value("io2LoadMain"));
    return rt::Array::of({rt::Value(info), rt::Value(blobs), rt::Value(kPlayerLoadBenchPlayer)});
}

// The bundled content, its creature list grown to 600 definitions.
rt::ObjectPtr playerLoadBenchTable() {
    const std::filesystem::path source(VEX_CONTENT_DIR);
    // One copy per process: two runs at once must not share it.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("vex_player_load_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    std::filesystem::copy(source / "data", copy / "data", std::filesystem::copy_options::recursive);
    std::filesystem::copy(source / "texts", copy / "texts", std::filesystem::copy_options::recursive);
    const std::filesystem::path creatures = copy / "data" / "creatures.json";
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(std::ifstream(creatures));
    auto& items = json["MonsterManager.tagsArray"]["items"];
    const size_t bundled = items.size();
    for (int id = 10000; items.size() < static_cast<size_t>(kPlayerLoadBenchDefinitions); ++id) {
        nlohmann::ordered_json tag = items[items.size() % bundled];
        tag["id"] = id;
        tag["name"] = "monster_" + std::to_string(id);
        items.push_back(tag);
    }
    std::ofstream(creatures) << json.dump(1);
    rt::ObjectPtr table = contentc::DataCompiler::buildTable(copy);
    std::filesystem::remove_all(copy);
    return table;
}

class PlayerLoadBenchWorld {
public:
    PlayerLoadBenchWorld() {
        rt::Log::setConsoleOutput(false);
        rt::Log::setSink([](rt::LogLevel, std::string_view, std::string_view) {});
        managers::bindEngineServices();
        contentc::registerContentClasses();
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(playerLoadBenchTable()));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        m_Reply = playerLoadBenchReply();
        managers::TimeManager::setServerTime(1000000);
        game::Globals::playerID = kPlayerLoadBenchPlayer;
    }

    // The last player and its records are let go.
    void dropPlayer() {
        game::Player::reset();
        engine::DDLRegistry::reset();
    }

    // A fresh registry and main player, its records not yet loaded.
    game::Player::PlayerPtr freshPlayer() {
        dropPlayer();
        io2::Io2Global::init();
        game::Player::registerSaveDataUpgrades();
        return vex::bench::newBenchMainPlayer();
    }

    const rt::ArrayPtr& reply() const { return m_Reply; }

private:
    rt::ArrayPtr m_Reply;
};

PlayerLoadBenchWorld& playerLoadBenchWorld() {
    static PlayerLoadBenchWorld s_World;
    return s_World;
}

void BM_ApplyBlobs(benchmark::State& state) {
    PlayerLoadBenchWorld& world = playerLoadBenchWorld();
    for (auto _ : state) {
        state.PauseTiming();
        auto player = world.freshPlayer();
        state.ResumeTiming();
        managers::SaveDataManager::onIo2LoadComplete(nullptr, world.reply());
        benchmark::DoNotOptimize(player->m_PlayerSaveData.get());
    }
}
BENCHMARK(BM_ApplyBlobs)->Unit(benchmark::kMillisecond);

void BM_LoadPlayerHandler(benchmark::State& state) {
    PlayerLoadBenchWorld& world = playerLoadBenchWorld();
    for (auto _ : state) {
        state.PauseTiming();
        auto player = world.freshPlayer();
        managers::SaveDataManager::onIo2LoadComplete(nullptr, world.reply());
        state.ResumeTiming();
        player->loadPlayerHandler();
        if (player->m_Pets.size() != static_cast<size_t>(kPlayerLoadBenchPets))
            state.SkipWithError("not every pet loaded");
    }
}
BENCHMARK(BM_LoadPlayerHandler)->Unit(benchmark::kMillisecond);

void BM_WholeLoad(benchmark::State& state) {
    PlayerLoadBenchWorld& world = playerLoadBenchWorld();
    for (auto _ : state) {
        state.PauseTiming();
        auto player = world.freshPlayer();
        state.ResumeTiming();
        managers::SaveDataManager::onIo2LoadComplete([&player] { player->loadPlayerHandler(); },
                                                     world.reply());
    }
}
BENCHMARK(BM_WholeLoad)->Unit(benchmark::kMillisecond);

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when unknown.
size_t playerLoadBenchStatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0)
            return static_cast<size_t>(std::stoull(line.substr(field.size() + 1))) * 1024;
    }
    return 0;
}

// Starts a new peak of the resident size (Linux: "5" to clear_refs).
bool playerLoadBenchResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

// Gives the heap's free memory back to the system (glibc), so that the next
// load takes fresh pages as the first one in the process does.
void playerLoadBenchTrimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Goals: 100,000 pets within 10x the CPU of 10,000 (adding a record to a
// list costs the same however long the list is), and under 4 KB of peak
// memory a pet ("peak_bytes_per_pet": the resident size's growth over the
// load, the reply itself already made). The timed region is the load alone:
// the reply is made before it, and the loaded player is let go only when the
// next repetition starts (or after the last one), untimed. Each size is one
// load a repetition; the median of the repetitions is the figure, as a
// single load of a second and a half moves by a fifth on a busy machine
// (the repetitions of both sizes run in a random order: see the end of the file).
// Before each load the last player is freed and its memory given back, so
// every repetition loads into fresh pages, as the first one does, and
// measures its own peak.
void BM_WholeLoadOfPets(benchmark::State& state) {
    PlayerLoadBenchWorld& world = playerLoadBenchWorld();
    const auto count = static_cast<int>(state.range(0));
    const rt::ArrayPtr reply = playerLoadBenchPetsReply(count);
    game::Player::PlayerPtr player;
    for (auto _ : state) {
        state.PauseTiming();
        player = nullptr;
        world.dropPlayer();
        playerLoadBenchTrimHeap();
        player = world.freshPlayer();
        const bool isPeakReset = playerLoadBenchResetPeak();
        const size_t residentBefore = playerLoadBenchStatusBytes("VmRSS");
        state.ResumeTiming();
        managers::SaveDataManager::onIo2LoadComplete([&player] { player->loadPlayerHandler(); }, reply);
        state.PauseTiming();
        const size_t peak = playerLoadBenchStatusBytes("VmHWM");
        if (isPeakReset && peak > residentBefore)
            state.counters["peak_bytes_per_pet"] = static_cast<double>(peak - residentBefore) / count;
        // At 100,000 pets a few paths (a pet's or one of its child records')
        // share a checksum; such a pet is a bad blob, reported, not loaded.
        state.counters["pets_not_loaded"] =
            static_cast<double>(count) - static_cast<double>(player->m_Pets.size());
        const bool isLost =
            player->m_Pets.size() + static_cast<size_t>(count / 10000) < static_cast<size_t>(count);
        state.ResumeTiming();
        if (isLost) {
            state.SkipWithError("pets were lost");
            break;
        }
    }
    // After the loop: untimed.
    player = nullptr;
    world.dropPlayer();
    playerLoadBenchTrimHeap();
}
BENCHMARK(BM_WholeLoadOfPets)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->DisplayAggregatesOnly(true);

void BM_BeastJournalProgress(benchmark::State& state) {
    PlayerLoadBenchWorld& world = playerLoadBenchWorld();
    auto player = world.freshPlayer();
    managers::SaveDataManager::onIo2LoadComplete([&player] { player->loadPlayerHandler(); }, world.reply());
    for (auto _ : state)
        benchmark::DoNotOptimize(player->getBeastJournalProgress("", "", true));
}
BENCHMARK(BM_BeastJournalProgress)->Unit(benchmark::kMicrosecond);

} // namespace

VEX_BENCH_INTERLEAVED_REPETITIONS();
