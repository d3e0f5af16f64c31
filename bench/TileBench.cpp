// Tiles on the playfield: igRender of 2,000 tiles with loaded art after a
// zoom step (the playfield's view rebuild), goal under 4 ms; one frame's
// update of 300 gate and switch tiles, goal under 0.1 ms.

#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Model.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/display/Quad.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Models that exist at once; the benchmark marks them loaded.
class TileBenchServices : public engine::PlayfieldServices {
public:
    std::shared_ptr<engine::Model> getModel(const std::string&, const std::string&, const rt::Value&) override {
        return engine::Model::create();
    }
    double getTime() override { return now; }
    double now = 1000;
};

std::shared_ptr<engine::TileTag> tileBenchTag(int32_t id, std::initializer_list<const char*> anims) {
    auto tag = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_NATURAL, id);
    auto files = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
    for (const char* anim : anims) {
        auto file = std::make_shared<engine::vo::FilenameTagVO>();
        file->_filename = std::string(anim) + ".png";
        file->animName = anim;
        files->push(rt::Value(file));
    }
    tag->filenames = rt::Value(files);
    return tag;
}

std::vector<std::shared_ptr<engine::Tile>> tileBenchTiles(int count, const std::shared_ptr<engine::TileTag>& tag) {
    std::vector<std::shared_ptr<engine::Tile>> tiles;
    tiles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto tile = std::make_shared<engine::Tile>();
        tile->setLuid(i + 1);
        tile->setTag(tag);
        tile->pos = engine::IsoVec(i % 50, i / 50, 0);
        tile->load();
        std::vector<std::shared_ptr<engine::Model>> models;
        for (const auto& m : *tile->models())
            if (m)
                models.push_back(m);
        for (const auto& m : models) {
            m->addChild(std::make_shared<gpu2d::display::Quad>(116, 58, 0x808080));
            m->m_IsLoaded = true;
            tile->onModelLoaded(m);
        }
        tiles.push_back(tile);
    }
    return tiles;
}

struct TileBenchScope {
    TileBenchScope() {
        rt::Log::setConsoleOutput(false);
        engine::Tile::reset();
        engine::Iso::reset();
        services = std::make_shared<TileBenchServices>();
        engine::PlayfieldServices::install(services);
    }
    ~TileBenchScope() {
        engine::PlayfieldServices::install(nullptr);
        engine::Iso::reset();
        rt::Log::setConsoleOutput(true);
    }
    std::shared_ptr<TileBenchServices> services;
};

void tileBenchIgRender(benchmark::State& state) {
    TileBenchScope scope;
    auto tiles = tileBenchTiles(2000, tileBenchTag(1, {"idle"}));
    bool zoomed = false;
    for (auto _ : state) {
        zoomed = !zoomed;
        engine::Iso::setScale(zoomed ? 0.8 : 1.0);
        for (const auto& tile : tiles)
            tile->igRender(engine::Iso::getScale());
        benchmark::DoNotOptimize(tiles.back()->x);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(tileBenchIgRender)->Unit(benchmark::kMicrosecond);

void tileBenchGatesAndSwitches(benchmark::State& state) {
    TileBenchScope scope;
    auto gates = tileBenchTiles(150, tileBenchTag(2, {"opening", "open", "closing", "close"}));
    auto switches = tileBenchTiles(150, tileBenchTag(3, {"trigger1", "trigger2"}));
    for (const auto& gate : gates)
        gate->tileGameData()->action = "gate";
    for (const auto& s : switches) {
        s->tileGameData()->action = "switch";
        s->tileGameData()->deactivateTime = 3;
    }
    int frame = 0;
    for (auto _ : state) {
        scope.services->now += 33;
        // Every 30th frame one of each is used.
        if (++frame % 30 == 0) {
            gates[static_cast<size_t>(frame / 30) % gates.size()]->trigger();
            switches[static_cast<size_t>(frame / 30) % switches.size()]->trigger();
        }
        for (const auto& gate : gates)
            gate->update();
        for (const auto& s : switches)
            s->update();
        benchmark::DoNotOptimize(gates.back()->state);
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(tileBenchGatesAndSwitches)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
