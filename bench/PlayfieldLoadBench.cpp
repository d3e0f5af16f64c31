// Level loading and the hot cell queries of the playfield. A generated level
// of 5,000 tiles and 200 objects loads without art; goals: the load under
// 40 ms (also shown against the AMF 3 decode of the same bytes),
// isTileWalkable under 50 ns, a cached getTilesAt under 300 ns.

#include "engine/defs/Defs.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/PlayfieldPriusVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The file's bytes arrive once per load; the services hand them over at once.
class PlayfieldBenchServices : public engine::PlayfieldServices {
public:
    // One stream serves both the installed services and the benchmarks that decode it directly.
    // Its read position moves with a decode, so a reader has to rewind first.
    std::shared_ptr<rt::ByteArray> bytes;
    // The path is ignored, so any name yields the same level. The rewind is needed because the
    // previous reader left the position behind the data. The callback runs before this returns, so
    // the work done in it counts toward the caller's time.
    int32_t loadLevelFile(const std::string&, LevelBytesCallback onLoaded) override {
        bytes->setPosition(0u);
        onLoaded(bytes);
        return 0;
    }
};

// Builds the tile tags and the level on the first call and returns the same services afterwards,
// so the benchmarks share one level and the global tables are filled once per process.
std::shared_ptr<PlayfieldBenchServices> playfieldBenchSetUp() {
    static std::shared_ptr<PlayfieldBenchServices> s_Services;
    if (s_Services)
        return s_Services;
    rt::Log::setConsoleOutput(false);
    managers::bindEngineServices();
    managers::RegisterClassAliases::registerClassAliases();
    auto tags = rt::VectorObject::create("com.vexmoor.engine.TileTag");
    // Tag 1 gets collision 4 and tags 2 and 3 get 1, so the two tile ids the level uses, 1 and 2,
    // differ in collision.
    for (int32_t id = 1; id <= 3; ++id) {
        auto tag = engine::TileTag::newTileTag(id - 1, id);
        tag->collision = id == 1 ? 4 : 1;
        tags->push(tag);
    }
    auto table = rt::Object::create();
    table->set("TileTag.allTags", tags);
    rt::ByteArray tableBytes;
    tableBytes.writeObject(rt::Value(table));
    tableBytes.setPosition(0u);
    managers::GlobalDataManager::readByteArray(tableBytes);
    engine::TileTag::init();

    auto level = std::make_shared<engine::vo::PlayfieldPriusVO>();
    auto tiles = level->m_TilePriuses.as<rt::VectorObject>();
    // Fills a grid of 100 columns by 50 rows with one tile per cell: columns -50 to 49, rows -25
    // to 24. For i = 2953 the column is 53 - 50 = 3 and the row is 29 - 25 = 4.
    for (int32_t i = 0; i < 5000; ++i) {
        auto record = std::make_shared<engine::vo::TilePriusVO>();
        record->col = i % 100 - 50;
        record->row = i / 100 - 25;
        // One tile in ten gets id 2 and a "type" key; the others get id 1 and a "layer" key.
        record->id = i % 10 == 0 ? 2 : 1;
        record->luid = i + 1;
        if (record->id == 2)
            record->setKey("type", 1);
        else
            record->setKey("layer", 0);
        tiles->push(record);
    }
    auto objects = level->m_GameObjPriuses.as<rt::VectorObject>();
    // The objects lie over the tiles in columns 0 to 19 and rows 0 to 9. Their luids run from 6000
    // to 6199, clear of the tiles' 1 to 5000.
    for (int32_t i = 0; i < 200; ++i) {
        auto record = std::make_shared<engine::vo::GameObjPriusVO>();
        record->col = i % 20;
        record->row = i / 20;
        record->type = i % 2 == 0 ? 5 : 6;
        record->luid = 6000 + i;
        objects->push(record);
    }
    s_Services = std::make_shared<PlayfieldBenchServices>();
    s_Services->bytes = std::make_shared<rt::ByteArray>();
    s_Services->bytes->writeObject(rt::Value(level));
    engine::PlayfieldServices::install(s_Services);
    return s_Services;
}

// The mean time of one AMF 3 decode of the level's bytes.
double playfieldBenchDecodeSeconds(PlayfieldBenchServices& services) {
    constexpr int kDecodes = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kDecodes; ++i) {
        services.bytes->setPosition(0u);
        benchmark::DoNotOptimize(services.bytes->readObject());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kDecodes;
}

void BM_PlayfieldLoadLevel(benchmark::State& state) {
    auto services = playfieldBenchSetUp();
    auto playfield = engine::Playfield::create();
    // Measured before the clock starts, so these decodes stay out of the load's mean.
    const double decodeSeconds = playfieldBenchDecodeSeconds(*services);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        playfield->loadLevel("levels/bench.sno");
    const double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                               static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(playfield->regionTiles[0].size());
    // The load as a multiple of decoding its bytes alone.
    state.counters["xDecode"] = loadSeconds / decodeSeconds;
}
BENCHMARK(BM_PlayfieldLoadLevel)->Unit(benchmark::kMillisecond);

void BM_PlayfieldDecodeOnly(benchmark::State& state) {
    auto services = playfieldBenchSetUp();
    for (auto _ : state) {
        // The decode consumes the stream; without the rewind the second iteration would start at
        // its end.
        services->bytes->setPosition(0u);
        benchmark::DoNotOptimize(services->bytes->readObject());
    }
}
BENCHMARK(BM_PlayfieldDecodeOnly)->Unit(benchmark::kMillisecond);

void BM_PlayfieldIsTileWalkable(benchmark::State& state) {
    playfieldBenchSetUp();
    auto playfield = engine::Playfield::create();
    playfield->loadLevel("levels/bench.sno");
    // This cell is occupied twice: by tile i = 2953, which has id 1, and by object i = 83 (83 % 20
    // = 3, 83 / 20 = 4).
    engine::IsoVec cell(3, 4, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(playfield->isTileWalkable(cell));
}
BENCHMARK(BM_PlayfieldIsTileWalkable);

void BM_PlayfieldCachedGetTilesAt(benchmark::State& state) {
    playfieldBenchSetUp();
    auto playfield = engine::Playfield::create();
    playfield->loadLevel("levels/bench.sno");
    engine::IsoVec cell(3, 4, 0);
    // The untimed first call fills the cache, so the loop measures repeat lookups of one cell.
    playfield->getTilesAt(cell);
    for (auto _ : state)
        benchmark::DoNotOptimize(playfield->getTilesAt(cell));
}
BENCHMARK(BM_PlayfieldCachedGetTilesAt);

} // namespace

BENCHMARK_MAIN();
