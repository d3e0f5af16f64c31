// The home world's hot paths.
//
// BM_CollectHabitats: the lunar of 40 habitats of 6 housed creatures each,
// computed as the display asks it. BM_InfoRefresh: the icons, full state and
// countdown of 60 buildings (the 5-second refresh). BM_WaywardPets: the
// repair over 500 creatures and 40 full homes (the 260 without a home are
// tried in every home). The 4x forms have four times the creatures and homes:
// aim, within five times the plain ones (both are linear). The collection's
// two sizes run five repetitions each, in a random order among each other, so
// that a drift in a shared machine's load meets both; the median is the figure.
#include "BenchHomeWorld.h"
#include "BenchRunner.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/player/Player.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;
// The world's present time. The economy starts at this value and addHabitats dates the farm jobs
// back from it, so a change here moves both together.
constexpr double kHomeWorldBenchNow = 1000000;

// Keeps the player's level at 1, so that what depends on the level is the same in every run.
class HomeWorldBenchServices : public game::GameEconomyServices {
public:
    int32_t getCurLevel() override { return 1; }
};

// Wraps the items in a vector object that carries the class alias, the form in which the managers'
// tables are stored. The items are copied, so the caller's list is left as it was.
rt::Value homeWorldBenchVector(const char* alias, const std::vector<rt::Value>& items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = items;
    return rt::Value(vector);
}

// A main player (not loaded) with `pets` creatures of one monster, and
// habitats of `slots` slots, the first creatures housed in them.
struct HomeWorldBenchWorld {
    // Builds the definitions in memory, sends them through the same serialised form as loaded
    // content, and lets each manager read its table from there. The services come first and the
    // player last, when every catalogue it may consult is filled.
    HomeWorldBenchWorld() {
        vex::bench::startBenchEconomy(kHomeWorldBenchNow);
        // The habitats' figures reach the managers as in the game.
        managers::bindEngineServices();
        managers::EconomyServices::install(std::make_shared<HomeWorldBenchServices>());
        game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
        auto table = rt::Object::create();
        auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
        rarity->m_Id = 1;
        rarity->m_Name = "common";
        rarity->m_HabitatLunarCapacity = 100000;
        auto monster = std::make_shared<engine::MonsterTag>();
        monster->id = 1;
        monster->name = "monster_1";
        monster->rarityId = 1;
        // 3600 an hour is one a second, which keeps amounts easy to check by hand.
        monster->setLunarProductionPerHourBase(3600);
        table->set(managers::MonsterRarityManager::kDataKey,
                   homeWorldBenchVector(managers::vo::MonsterRarityTagVO::kAlias, {rt::Value(rarity)}));
        table->set(managers::MonsterManager::kDataKey,
                   homeWorldBenchVector(engine::MonsterTag::kAlias, {rt::Value(monster)}));
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(rt::Dictionary::create()));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        // The habitat's tile definition, in the catalogue so the player lists its buildings.
        auto tileTag = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_BUILDING, 1012);
        // Three ids have to agree: this building id with the building tag's id in addHabitats, and
        // the tile tag's 1012 with the lookup there.
        tileTag->buildingID = 12;
        table->set(engine::TileTag::kDataKey,
                   homeWorldBenchVector("com.vexmoor.engine.TileTag", {rt::Value(tileTag)}));
        table->set(engine::TileTag::kLimitArrayKey,
                   rt::Value(rt::VectorObject::create("com.vexmoor.engine.vo.TileLimitVO")));
        table->set(engine::TileTag::kGroupDebugDataKey,
                   rt::Value(rt::VectorObject::create("com.vexmoor.engine.GroupDebugData")));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end; without the rewind the read would find no data.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::MonsterManager::init();
        engine::TileTag::init();
        player = vex::bench::newBenchMainPlayer();
    }
    // The tiles and the player are let go before the static managers and services they rely on are
    // reset. All of that state is process-wide, so the next benchmark's world starts empty only
    // because of this.
    ~HomeWorldBenchWorld() {
        tiles.clear();
        player.reset();
        game::Player::reset();
        managers::BuildingManager::reset();
        managers::EconomyServices::install(nullptr);
        game::PlayerServices::install(nullptr);
        engine::Tile::reset();
    }

    // Has to run before addHabitats, which houses the creatures that exist at that time. Every
    // creature is of monster 1, the only one in the catalogue.
    void addPets(int32_t count) {
        for (int32_t index = 0; index < count; ++index)
            player->newPetById(1, 1, rt::Value::null(), "bench", rt::Value::null());
    }

    // Places the habitats and fills every slot with a farm job, taking the creatures in list
    // order: with six slots, habitat 0 gets creatures 0 to 5 and habitat 1 gets 6 to 11. Creatures
    // beyond the last slot stay without a home, which the wayward benchmark depends on.
    void addHabitats(int32_t count, int32_t slots) {
        auto habitat = std::make_shared<managers::vo::BuildingTagVO>();
        habitat->id = 12;
        habitat->name = "habitat";
        habitat->type = "habitat";
        auto level = std::make_shared<managers::vo::BuildingUpgradeVO>();
        level->m_Capacity = slots;
        habitat->upgrades.as<rt::VectorObject>()->push(rt::Value(level));
        // Answers every id with the one habitat tag. The lambda holds its own shared pointer, so
        // the tag lives on after this function returns.
        engine::Tile::setBuildingTagLookup([habitat](int32_t) { return habitat; });
        const auto tileTag = engine::TileTag::getTagByID(1012);
        int32_t petIndex = 0;
        const auto& pets = player->pets();
        for (int32_t index = 0; index < count; ++index) {
            auto tile = player->newBuildTableTile(tileTag, engine::GameObj::getNewBuildUID(),
                                                  std::make_shared<engine::IsoVec>(0, 0, 0));
            // The building record has to exist before the loop below can ask for its slots'
            // appointment data.
            BM::createBuildingDataFromTile(tile);
            for (int32_t slot = 0; slot < slots; ++slot) {
                const auto job = BM::getAppointmentData(tile, BM::kAppointmentTypeFarm, slot);
                // With more slots than creatures the pet is null, and the job takes the running
                // number as its index. The three benchmarks here never get that far: 240, 300 and
                // 500 creatures for 240, 300 and 240 slots.
                const auto pet = static_cast<size_t>(petIndex) < pets.size() ? pets[static_cast<size_t>(petIndex)]
                                                                              : nullptr;
                job->setPetIndex(pet ? pet->getIndex() : petIndex);
                // The jobs began 100 s ago, one second earlier for each further slot (slot 5 began
                // 105 s ago), and have no end, so they are all still running at the world's
                // present.
                job->schedule(kHomeWorldBenchNow - 100 - slot, BM::kOpenEndedSeconds);
                ++petIndex;
            }
            // Called after the last slot is set, so the building is brought up to date once with
            // all its creatures in.
            BM::manageBuilding(tile);
            tiles.push_back(tile);
        }
    }

    game::Player::PlayerPtr player;
    std::vector<std::shared_ptr<engine::Tile>> tiles;
};

// The creatures exactly fill the homes at each scale: 240 for 40 x 6 slots, or 960 for 160 x 6.
void homeWorldBenchCollect(benchmark::State& state, int scale) {
    HomeWorldBenchWorld world;
    world.addPets(240 * scale);
    world.addHabitats(40 * scale, 6);
    int64_t total = 0;
    for (auto _ : state) {
        // Set back to 0 for each pass, so the counter shows the sum of one sweep over all habitats
        // and does not depend on the number of iterations.
        total = 0;
        for (const auto& tile : world.tiles)
            total += BM::getBuildingHarvest(tile, false, nullptr, false);
        benchmark::DoNotOptimize(total);
    }
    state.counters["lunar"] = static_cast<double>(total);
    state.counters["pets"] = static_cast<double>(world.player->pets().size());
    // Counted in habitats, so the items per second of the two sizes compare directly: equal rates
    // mean the cost grows in step with the number of homes.
    state.SetItemsProcessed(state.iterations() * 40 * scale);
}
void BM_CollectHabitats(benchmark::State& state) {
    homeWorldBenchCollect(state, 1);
}
BENCHMARK(BM_CollectHabitats)->Repetitions(5)->DisplayAggregatesOnly(true);
void BM_CollectHabitats4x(benchmark::State& state) {
    homeWorldBenchCollect(state, 4);
}
BENCHMARK(BM_CollectHabitats4x)->Repetitions(5)->DisplayAggregatesOnly(true);

// All 300 creatures are housed, five in each of the 60 buildings, so every refresh finds full
// slots.
void BM_InfoRefresh(benchmark::State& state) {
    HomeWorldBenchWorld world;
    world.addPets(300);
    world.addHabitats(60, 5);
    for (auto _ : state) {
        for (const auto& tile : world.tiles)
            BM::updateBuildingInfo(tile);
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_InfoRefresh);

// At scale 1, 500 creatures share 240 slots and 260 are left over. No slot is free, so a pass
// cannot house any of them and the next one meets the same work.
void homeWorldBenchWayward(benchmark::State& state, int scale) {
    HomeWorldBenchWorld world;
    world.addPets(500 * scale);
    world.addHabitats(40 * scale, 6);
    for (auto _ : state)
        BM::findHomesForWaywardPets();
    state.SetItemsProcessed(state.iterations() * 500 * scale);
    // The counters below confirm the set-up: at scale 1 they should read 40 homes, 500 pets and
    // main 1. A null list counts as 0 homes, and any of these at 0 would mean the repair had
    // nothing to walk through and its time says little.
    const auto homes = world.player->getBuildingTiles(std::string_view("habitat"));
    state.counters["homes"] = homes ? static_cast<double>(homes->size()) : 0;
    state.counters["pets"] = static_cast<double>(world.player->pets().size());
    state.counters["main"] = managers::EconomyServices::get().mainPlayer() ? 1 : 0;
}
void BM_WaywardPets(benchmark::State& state) {
    homeWorldBenchWayward(state, 1);
}
BENCHMARK(BM_WaywardPets);
void BM_WaywardPets4x(benchmark::State& state) {
    homeWorldBenchWayward(state, 4);
}
BENCHMARK(BM_WaywardPets4x);

} // namespace

VEX_BENCH_INTERLEAVED_REPETITIONS();
