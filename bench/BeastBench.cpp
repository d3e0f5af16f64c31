// Beasts of the bundled content without art. The goals: the four stats of
// 500 pets under 200 us ("x_goal" = time / 200 us); a six-beast team rebuilt
// from its plain objects, written back and checksummed under 100 us
// ("x_goal" = time / 100 us); one field update of 200 meandering beasts on a
// real playfield under 1 ms, and one render pass of 240 pet figures on their
// habitats under 1 ms ("x_goal" = time / 1 ms).
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=BeastBench

#include "BenchContent.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/nav/Nav.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileDeco.h"
#include "engine/tiles/TileDecoPet.h"
#include "engine/tiles/TileTag.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Object.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Divides the mean time of one iteration: 100 us for the 500 pets gives an x_goal of 0.5.
constexpr double kBeastBenchStatsGoalSeconds = 200e-6;
constexpr double kBeastBenchTeamGoalSeconds = 100e-6;
constexpr size_t kBeastBenchPets = 500;
constexpr double kBeastBenchFrameGoalSeconds = 1e-3;
// Tiles along each edge, so the field has 40 * 40 = 1600 floor tiles.
constexpr int32_t kBeastBenchFieldSize = 40;
constexpr size_t kBeastBenchFieldBeasts = 200;
// Four pets are shown on each habitat, which makes the 240 figures of the render benchmark.
constexpr size_t kBeastBenchHabitats = 60;

// Must run before beastBenchBeasts, which takes its species by index % tags.size() and so needs at
// least one tag.
void loadBeastBenchContent() {
    static const bool s_IsLoaded = [] {
        // The beasts and their figures reach the managers as in the game.
        vex::bench::loadBundledDefinitions(VEX_CONTENT_DIR);
        return true;
    }();
    (void)s_IsLoaded;
}

rt::Value beastBenchNoAnims() {
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    return rt::Value(options);
}

// Every species in turn, levels 1 to 25, each with its skill options chosen.
std::vector<std::shared_ptr<engine::Monster>> beastBenchBeasts(size_t count, bool pets) {
    const auto& tags = managers::MonsterManager::tags();
    const rt::Value options = beastBenchNoAnims();
    std::vector<std::shared_ptr<engine::Monster>> beasts;
    for (size_t index = 0; index < count; ++index) {
        const auto& tag = tags[index % tags.size()];
        // Index 0 gives level 1, index 24 level 25, and index 25 starts again at 1.
        const int32_t level = static_cast<int32_t>(index % 25) + 1;
        std::shared_ptr<engine::Monster> beast = pets ? std::make_shared<engine::Pet>(tag, level, options)
                                                      : std::make_shared<engine::Monster>(tag, level, options);
        // Evolution comes before the skill options: the loop below runs up to the stage reached
        // here, that stage included, so a beast at stage 2 gets three options.
        while (beast->canEvolve())
            beast->doEvolution();
        for (int32_t stage = 0; stage <= beast->getEvolutionStage(); ++stage)
            beast->setEvolutionSkillOption(stage, index % 2 ? "a" : "b");
        beast->addCampaignStatBoost(static_cast<int32_t>(index % 7));
        beasts.push_back(std::move(beast));
    }
    return beasts;
}

// The pets are made once, before the loop. After the first iteration the getters therefore meet
// beasts whose stats have been asked for before.
void BM_FourStatsOf500Pets(benchmark::State& state) {
    loadBeastBenchContent();
    const auto pets = beastBenchBeasts(kBeastBenchPets, true);
    double seconds = 0;
    for (auto _ : state) {
        // The x_goal figure rests on this clock alone and not on the library's own timing, so only
        // the work between the two readings counts towards it.
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        for (const auto& pet : pets)
            sum += pet->attack() + pet->defense() + pet->speed() + pet->maxHealth();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["x_goal"] = seconds / static_cast<double>(state.iterations()) / kBeastBenchStatsGoalSeconds;
}
BENCHMARK(BM_FourStatsOf500Pets)->Unit(benchmark::kMicrosecond);

// The plain objects are written once before the loop. Each iteration then makes six new beasts
// from them, so no beast is carried over from one iteration to the next.
void BM_SixBeastTeamThroughItsPlainObjects(benchmark::State& state) {
    loadBeastBenchContent();
    std::vector<rt::Value> team;
    for (const auto& beast : beastBenchBeasts(6, false))
        team.emplace_back(beast->createObject());
    const rt::Value options = beastBenchNoAnims();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int32_t checksum = 0;
        for (const rt::Value& object : team) {
            const auto beast = engine::Monster::objectConstructor(object, options);
            // The written object is not used further; DoNotOptimize keeps the compiler from
            // dropping the work behind it.
            benchmark::DoNotOptimize(beast->createObject());
            // Folding the six checksums into one value that is handed to DoNotOptimize after the
            // timing keeps each of them needed.
            checksum ^= beast->getChecksum(7);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["x_goal"] = seconds / static_cast<double>(state.iterations()) / kBeastBenchTeamGoalSeconds;
}
BENCHMARK(BM_SixBeastTeamThroughItsPlainObjects)->Unit(benchmark::kMicrosecond);


// Art requests that never complete: the figures' models stay unloaded.
class BeastBenchSilentLoaders final : public managers::ModelManagerLoaders {
public:
    // The callbacks are left unnamed and are not called, so a request neither completes nor fails.
    // The caller still gets a number back as for a request under way.
    int32_t loadAtf(const std::string&, OnComplete, OnError) override { return 1; }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string&, OnComplete, OnError) override { return 1; }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t) override {}
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    std::shared_ptr<rt::MovieClip> loadClip(const std::string&, OnComplete, OnError) override {
        // The caller gets a real but empty clip, a new one for each request, where getLibrary
        // above gives null.
        return rt::MovieClip::create();
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}
};

// The tag covers a square of size * size tiles: 1 for the floor of the field, 4 for a habitat. The
// ids 9001 and 9002 keep the two tags apart.
std::shared_ptr<engine::TileTag> beastBenchTileTag(int32_t id, int32_t size) {
    auto tag = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_FLOOR, id);
    tag->collision = engine::GameObj::COLL_TYPE_FLOOR;
    tag->xTiles = size;
    tag->yTiles = size;
    return tag;
}

void BM_FieldUpdateOf200MeanderingBeasts(benchmark::State& state) {
    loadBeastBenchContent();
    // The playfield and the navigation are reset before and after the run, so neither this
    // benchmark nor a repeated call of it starts with tiles or beasts of an earlier one.
    engine::Playfield::reset();
    engine::Nav::reset();
    engine::Nav::init();
    auto playfield = engine::Playfield::create();
    const auto floorTag = beastBenchTileTag(9001, 1);
    // The floor has no gaps: each x and y from 0 to 39 gets a tile at height 0.
    for (int32_t x = 0; x < kBeastBenchFieldSize; ++x) {
        for (int32_t y = 0; y < kBeastBenchFieldSize; ++y) {
            auto tile = std::make_shared<engine::Tile>();
            tile->setTag(floorTag);
            tile->pos.setFromScalars(x, y, 0);
            // Where a level load puts its floors: beneath the objects' layer.
            playfield->addTile(tile, engine::Playfield::LAYER_BACKGROUND);
        }
    }
    auto beasts = beastBenchBeasts(kBeastBenchFieldBeasts, false);
    for (size_t index = 0; index < beasts.size(); ++index) {
        const auto& beast = beasts[index];
        // Both coordinates lie between 2 and 37, so no beast starts on the outer two rows of the
        // field. The pattern repeats after 36 beasts: indexes 0 and 36 both start at (2, 2), so
        // the 200 beasts share 36 places, five or six on each.
        beast->pos.setFromScalars(2 + static_cast<double>(index * 7 % 36), 2 + static_cast<double>(index * 13 % 36), 0);
        beast->canMeander = true;
        playfield->addGameplayObject(beast);
    }
    // The positions are copied by value before the first update, so the walking beasts do not
    // change them.
    std::vector<engine::IsoVec> before;
    for (const auto& beast : beasts)
        before.push_back(beast->pos);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The beasts are updated directly and not through the playfield, so the time is that of
        // their own actions.
        for (const auto& beast : beasts)
            beast->updateActions();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["x_goal"] = seconds / static_cast<double>(state.iterations()) / kBeastBenchFrameGoalSeconds;
    // The beasts that walked during the run: the updates did real work.
    double moved = 0;
    // Compares start and end only, so a beast that is back at its starting place does not count.
    // The result lies between 0 and 200.
    for (size_t index = 0; index < beasts.size(); ++index)
        moved += beasts[index]->pos.equals(before[index]) ? 0 : 1;
    state.counters["moved"] = moved;
    // The beasts leave the field before it is released, while the pointer to it is still held.
    for (const auto& beast : beasts)
        playfield->removeGameplayObject(beast);
    // Drops the local pointer; the static call that follows resets the class's own state.
    playfield.reset();
    engine::Playfield::reset();
    engine::Nav::reset();
}
BENCHMARK(BM_FieldUpdateOf200MeanderingBeasts)->Unit(benchmark::kMicrosecond);

void BM_RenderOf240PetFigures(benchmark::State& state) {
    loadBeastBenchContent();
    // Set before any habitat gets its pets, so that an art request made while the figures are set
    // up already goes to the silent loaders.
    managers::ModelManager::setLoaders(std::make_shared<BeastBenchSilentLoaders>());
    const auto habitatTag = beastBenchTileTag(9002, 4);
    const auto pets = beastBenchBeasts(kBeastBenchHabitats * 4, true);
    std::vector<std::shared_ptr<engine::Tile>> habitats;
    for (size_t index = 0; index < kBeastBenchHabitats; ++index) {
        auto tile = std::make_shared<engine::Tile>();
        tile->setTag(habitatTag);
        // Cuts the pets into runs of four: habitat 0 shows pets 0 to 3, habitat 59 shows pets 236
        // to 239.
        std::vector<std::shared_ptr<engine::GameObj>> shown(pets.begin() + static_cast<std::ptrdiff_t>(index * 4),
                                                            pets.begin() + static_cast<std::ptrdiff_t>(index * 4 + 4));
        tile->setDecoGameObjs(shown);
        habitats.push_back(std::move(tile));
    }
    // The habitats are filled outside the timing, so the goal is held against igRenderDecos()
    // alone, called once for each of the 60 tiles per iteration.
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& tile : habitats)
            tile->igRenderDecos();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["x_goal"] = seconds / static_cast<double>(state.iterations()) / kBeastBenchFrameGoalSeconds;
    // The decorations are cleaned up first, while the loaders are still in place for whatever the
    // figures release. Only after that are the model manager reset and the loaders taken away.
    for (const auto& tile : habitats)
        tile->cleanupDecos();
    managers::ModelManager::reset();
    managers::ModelManager::setLoaders(nullptr);
}
BENCHMARK(BM_RenderOf240PetFigures)->Unit(benchmark::kMicrosecond);

} // namespace

// Expands to a main() that runs the benchmarks registered above, so this file can have no main()
// of its own.
BENCHMARK_MAIN();
