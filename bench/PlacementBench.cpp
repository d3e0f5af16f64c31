// Building placement on a home-sized world: three floor islands (16 x 16,
// 8 x 8, 8 x 8), every cell of them covered by a 1 x 1 decoration so that no
// cell is valid, and a 3 x 3 building. Goals: the full 49-ring search without
// a valid cell under 30 ms; getObjectAtScreenCoords at the stage centre under
// 50 us; a drag step of the view with its display-list update under 0.5 ms.

#include "engine/defs/Defs.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/display/Quad.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Measures three playfield operations on one shared world, which the first benchmark to run builds
// and the others reuse. Tile tags are written to a byte buffer, read back through the global data
// and then looked up by id as tiles are placed. Two benchmarks query the playfield directly, while
// the drag goes through the static input manager and leaves the view moved. The drag is registered
// last, so in the library's default order the queries run before it.
constexpr int32_t kFloorIsland = 20;
constexpr int32_t kSmallIsland = 21;
constexpr int32_t kDecor = 30;
constexpr int32_t kHouse = 40;

std::shared_ptr<engine::Playfield> placementBenchWorld() {
    static std::shared_ptr<engine::Playfield> s_Playfield;
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so the static pointer keeps setup to a single run.
    if (s_Playfield)
        return s_Playfield;
    rt::Log::setConsoleOutput(false);
    managers::bindEngineServices();
    managers::RegisterClassAliases::registerClassAliases();
    auto tags = rt::VectorObject::create("com.vexmoor.engine.TileTag");
    // Takes the id first, whereas newTileTag takes the type first; both are int32_t here, so
    // swapped arguments would still compile.
    const auto tag = [&](int32_t id, int32_t type, int32_t size) {
        auto t = engine::TileTag::newTileTag(type, id);
        t->name = "tag_" + std::to_string(id);
        t->xTiles = size;
        t->yTiles = size;
        tags->push(t);
    };
    tag(kFloorIsland, engine::TileTag::ITEM_TYPE_FLOOR, 16);
    tag(kSmallIsland, engine::TileTag::ITEM_TYPE_FLOOR, 8);
    tag(kDecor, engine::TileTag::ITEM_TYPE_DECOR, 1);
    tag(kHouse, engine::TileTag::ITEM_TYPE_BUILDING, 3);
    auto table = rt::Object::create();
    table->set("TileTag.allTags", tags);
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    // Writing leaves the position at the end of the buffer; without the rewind the read below
    // would start past the data.
    bytes.setPosition(0u);
    managers::GlobalDataManager::readByteArray(bytes);
    engine::TileTag::init();
    engine::Playfield::reset();
    s_Playfield = engine::Playfield::create();
    engine::Playfield& pf = *s_Playfield;
    int32_t luid = 0;
    // Places one tile, with luids counting up from 1 in call order. A width of 0 means no quad is
    // made, as for the islands.
    const auto add = [&](int32_t id, double x, double y, int32_t layer, double w, double h) {
        auto t = std::make_shared<engine::Tile>();
        t->setTag(engine::TileTag::getTagByID(id));
        t->pos.setFromScalars(x, y, 0);
        t->setLuid(++luid);
        if (w > 0) {
            auto quad = std::make_shared<gpu2d::display::Quad>(w, h);
            // Puts the bottom centre of the quad on the tile's origin: a 40 x 40 quad spans -20 to
            // 20 across and -40 to 0 down.
            quad->setX(-w / 2);
            quad->setY(-h);
            t->setMainModel(quad);
        }
        t->addToModelDictionary();
        pf.addTile(t, layer);
        t->igRender(0);
        // A model that already has a parent stays where it is; only an unattached one is added to
        // the clip of its layer.
        if (!t->model()->parent())
            pf.layerClips[static_cast<size_t>(layer)]->addChild(t->model());
        return t;
    };
    const struct {
        int32_t id;
        int32_t x, y, size;
    } islands[] = {{kFloorIsland, 0, 0, 16}, {kSmallIsland, 12, 0, 8}, {kSmallIsland, 0, 12, 8}};
    // Cells run from the island's position towards lower coordinates, so the 16-wide island at 0
    // covers -15 to 0 and the 8-wide one at 12 covers 5 to 12. That gives 256 + 64 + 64 = 384
    // decorations.
    for (const auto& island : islands) {
        auto t = add(island.id, island.x, island.y, engine::Playfield::LAYER_BACKGROUND, 0, 0);
        pf.m_PlayerIslands[t.get()] = t;
        for (int32_t i = 0; i < island.size; ++i)
            for (int32_t j = 0; j < island.size; ++j)
                add(kDecor, island.x - i, island.y - j, engine::Playfield::LAYER_FOREGROUND, 40, 40);
    }
    pf.setViewOfs(512, 300);
    // Once: the playfield files its handler only the first time it is asked.
    engine::PlayfieldInputManager::reset();
    pf.registerInput();
    return s_Playfield;
}

void BM_NearestValidBuildingPlacementFullSearch(benchmark::State& state) {
    auto pf = placementBenchWorld();
    const engine::TileTag& house = *engine::TileTag::getTagByID(kHouse);
    // A clock that never runs out: all 49 rings are searched.
    engine::Playfield::setPlacementClock([] { return 0.0; });
    // Done once before the loop, so the timing covers the search alone; the islands are reset
    // after it.
    pf->calcValidBuildingPlacementIslands(house, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(pf->nearestValidBuildingPlacement(house, 512, 384));
    pf->resetValidBuildingPlacementIslands();
    engine::Playfield::setPlacementClock(nullptr);
}
BENCHMARK(BM_NearestValidBuildingPlacementFullSearch)->Unit(benchmark::kMillisecond);

void BM_GetObjectAtScreenCoordsAtTheCentre(benchmark::State& state) {
    auto pf = placementBenchWorld();
    for (auto _ : state)
        benchmark::DoNotOptimize(pf->getObjectAtScreenCoords(512, 384));
}
BENCHMARK(BM_GetObjectAtScreenCoordsAtTheCentre)->Unit(benchmark::kMicrosecond);

void BM_DragStep(benchmark::State& state) {
    auto pf = placementBenchWorld();
    engine::PlayfieldInputManager::mouseDown(512, 384);
    const double startX = pf->x();
    double x = 512;
    double dir = 1;
    for (auto _ : state) {
        // The pointer sweeps back and forth one pixel per iteration. It turns at 701 and at 299,
        // and the next step is back within 300 to 700, so the direction does not flip twice in a
        // row.
        x += dir;
        if (x > 700 || x < 300)
            dir = -dir;
        engine::PlayfieldInputManager::mouseMove(x, 384);
        pf->update();
    }
    // Guards against timing a drag that has no effect on the view, which would give a
    // meaninglessly low figure.
    if (pf->x() == startX)
        state.SkipWithError("the view did not move");
    engine::PlayfieldInputManager::mouseUp(x, 384);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
