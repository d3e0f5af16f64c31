// The playfield's own work per frame and its depth sort, on a generated
// foreground of 5,000 decorations with models (no GPU): goals: the playfield's
// work per panning frame (updateGameplay, update with its display-list
// update, 4 px a frame) under 0.25 ms; a smart sort of the foreground under
// 20 ms. The standing-still frame is shown beside the panning one.

#include "engine/Defs.h"
#include "engine/Iso.h"
#include "engine/Playfield.h"
#include "engine/PlayfieldServices.h"
#include "engine/Tile.h"
#include "engine/TileTag.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "managers/GlobalDataManager.h"
#include "managers/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int32_t kPlayfieldBenchTiles = 5000;

std::shared_ptr<engine::Playfield> playfieldBenchWorld() {
    static std::shared_ptr<engine::Playfield> s_Playfield;
    if (s_Playfield)
        return s_Playfield;
    rt::Log::setConsoleOutput(false);
    managers::RegisterClassAliases::registerClassAliases();
    auto tags = rt::VectorObject::create("com.vexmoor.engine.TileTag");
    auto decoration = engine::TileTag::newTileTag(11, 11);
    decoration->collision = 0;
    tags->push(decoration);
    auto placeholder = engine::TileTag::newTileTag(7, engine::Playfield::DUMMY_SORT_TILE_ID);
    tags->push(placeholder);
    auto table = rt::Object::create();
    table->set("TileTag.allTags", tags);
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0u);
    managers::GlobalDataManager::readByteArray(bytes);
    engine::TileTag::init();
    engine::PlayfieldServices::install(std::make_shared<engine::PlayfieldServices>());

    s_Playfield = engine::Playfield::create();
    engine::Iso::setScale(0.6);
    for (int32_t i = 0; i < kPlayfieldBenchTiles; ++i) {
        auto tile = std::make_shared<engine::Tile>();
        tile->setTag(engine::TileTag::getTagByID(11));
        tile->setLuid(i + 1);
        auto model = std::make_shared<gpu2d::display::Sprite>();
        model->addChild(std::make_shared<gpu2d::display::Quad>(40, 40));
        tile->setModel(model);
        tile->renderAt(i % 100, i / 100, 0, -1.0);
        s_Playfield->addTile(tile, engine::Playfield::LAYER_FOREGROUND);
    }
    auto rebuild = rt::Object::create();
    rebuild->set("rebuildSortGrid", true);
    s_Playfield->smartSort(engine::Playfield::LAYER_FOREGROUND, rt::Value(rebuild));
    s_Playfield->generateQuadTree();
    s_Playfield->setX(300);
    s_Playfield->setY(-400);
    s_Playfield->updateDisplayList();
    return s_Playfield;
}

void BM_PlayfieldSmartSort(benchmark::State& state) {
    auto playfield = playfieldBenchWorld();
    auto rebuild = rt::Object::create();
    rebuild->set("rebuildSortGrid", true);
    const rt::Value options(rebuild);
    for (auto _ : state)
        benchmark::DoNotOptimize(playfield->smartSort(engine::Playfield::LAYER_FOREGROUND, options));
}
BENCHMARK(BM_PlayfieldSmartSort)->Unit(benchmark::kMillisecond);

void BM_PlayfieldFrameStill(benchmark::State& state) {
    auto playfield = playfieldBenchWorld();
    for (auto _ : state) {
        playfield->updateGameplay();
        playfield->update();
    }
}
BENCHMARK(BM_PlayfieldFrameStill)->Unit(benchmark::kMicrosecond);

// Back and forth over 400 px, so the view keeps changing and never drifts off.
void BM_PlayfieldFramePanning(benchmark::State& state) {
    auto playfield = playfieldBenchWorld();
    double step = 4;
    for (auto _ : state) {
        if (playfield->x() > 500 || playfield->x() < 100)
            step = -step;
        playfield->setX(playfield->x() + step);
        playfield->updateGameplay();
        playfield->update();
    }
    state.counters["shown"] = playfield->foreground->numChildren();
}
BENCHMARK(BM_PlayfieldFramePanning)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
