// The home-world economy's hot paths.
//
// BM_SecondTick: the once-a-second completion check over 60 buildings with
// running jobs (300 jobs, five housed creatures each; nothing finishes).
// BM_AppointmentQuery: the working jobs of one type of a 16-slot building,
// sorted by finish time. BM_BreedRoll: a child's rarity and element tables
// and the pick among 600 monster definitions.
#include "BenchHomeWorld.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/player/Player.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;
// The clock value the economy starts with. Job times are derived from it, so the jobs stand in a
// fixed relation to the clock on every run.
constexpr double kEconomyBenchNow = 1000000;

// Pins the level at 1; the other answers come from the base class.
class EconomyBenchServices : public game::GameEconomyServices {
public:
    int32_t getCurLevel() override { return 1; }
};

// A main player (not loaded) and the economy bound to it.
struct EconomyBenchWorld {
    // Starts the economy at the fixed clock, then installs these services, then makes the player,
    // so the player is created with both in place.
    EconomyBenchWorld() {
        vex::bench::startBenchEconomy(kEconomyBenchNow);
        managers::EconomyServices::install(std::make_shared<EconomyBenchServices>());
        player = vex::bench::newBenchMainPlayer();
    }
    // Lets go of the tiles and the player before resetting the static managers they were used
    // with. The resets matter because this state is shared by the whole process: a later world
    // would otherwise begin with the buildings of this one.
    ~EconomyBenchWorld() {
        tiles.clear();
        player.reset();
        game::Player::reset();
        managers::BuildingManager::reset();
        managers::EconomyServices::install(nullptr);
        engine::Tile::reset();
    }

    // Habitats holding `slots` creatures, each slot housing one.
    void addHabitats(int32_t count, int32_t slots) {
        // One definition serves all the buildings made by this call; only the tiles and their jobs
        // are separate.
        auto habitat = std::make_shared<managers::vo::BuildingTagVO>();
        habitat->id = 12;
        habitat->type = "habitat";
        auto level = std::make_shared<managers::vo::BuildingUpgradeVO>();
        level->m_Capacity = slots;
        // The new building has a single upgrade entry, and its capacity equals the number of slots
        // filled below.
        habitat->upgrades.as<rt::VectorObject>()->push(rt::Value(level));
        // Answers any id with this habitat, ignoring the argument. The lambda holds a shared
        // pointer, so the definition outlives this function. A second call of addHabitats() sets a
        // new lookup in place of this one.
        engine::Tile::setBuildingTagLookup([habitat](int32_t) { return habitat; });
        auto tileTag = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_BUILDING, 1012);
        tileTag->buildingID = 12;
        for (int32_t index = 0; index < count; ++index) {
            // The tiles share one position, so it is the fresh UID that tells the buildings apart.
            auto tile = player->newBuildTableTile(tileTag, engine::GameObj::getNewBuildUID(),
                                                  std::make_shared<engine::IsoVec>(0, 0, 0));
            // Must come before the slot loop: the jobs fetched there belong to this building's
            // data, and they are used without a null check.
            BM::createBuildingDataFromTile(tile);
            for (int32_t slot = 0; slot < slots; ++slot) {
                const auto job = BM::getAppointmentData(tile, BM::kAppointmentTypeFarm, slot);
                job->setPetIndex(slot);
                // Higher slots start earlier and run slightly longer. Slot 0 runs from 1000000 for
                // 3600 and ends at 1003600; slot 4 runs from 999960 for 3604 and ends at 1003564.
                // Each slot therefore ends 9 before the one below it, and all end well after the
                // clock value.
                job->schedule(kEconomyBenchNow - 10 * slot, 3600 + slot);
            }
            // Hands the building to the manager once its jobs are set. checkTileUpdates() takes no
            // arguments, so it can reach the buildings only through the manager's own state.
            BM::manageBuilding(tile);
            tiles.push_back(tile);
        }
    }

    game::Player::PlayerPtr player;
    std::vector<std::shared_ptr<engine::Tile>> tiles;
};

void BM_SecondTick(benchmark::State& state) {
    EconomyBenchWorld world;
    world.addHabitats(60, 5);
    for (auto _ : state)
        BM::checkTileUpdates();
    // 300 is 60 buildings times 5 jobs, so the rate is per job. Change it together with the
    // arguments of addHabitats().
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_SecondTick);

void BM_AppointmentQuery(benchmark::State& state) {
    EconomyBenchWorld world;
    // Finish times fall as the slot number rises, from 1003600 in slot 0 to 1003465 in slot 15, so
    // slot order is the reverse of rising finish time.
    world.addHabitats(1, 16);
    const auto& tile = world.tiles.front();
    for (auto _ : state) {
        auto jobs = BM::getAppointmentDatas(tile, BM::kAppointmentTypeFarm, BM::kAppointmentSlotWorking,
                                            BM::kAppointmentSortFinishTime, true);
        benchmark::DoNotOptimize(jobs);
    }
}
BENCHMARK(BM_AppointmentQuery);

// Wraps the items in a vector that carries its element class's alias, so the type travels with the
// data when the table is encoded.
rt::Value economyBenchVector(const char* alias, const std::vector<rt::Value>& items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = items;
    return rt::Value(vector);
}

// Builds a small content table in code and passes it through the byte format, so the managers
// initialise from decoded data. Only the roll itself is timed.
void BM_BreedRoll(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    managers::bindEngineServices();
    managers::RegisterClassAliases::registerClassAliases();
    auto table = rt::Object::create();
    std::vector<rt::Value> rarities;
    for (int32_t id = 1; id <= 6; ++id) {
        auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
        rarity->m_Id = id;
        // Ids start at 1 and the array of names at 0, hence the shift: id 1 takes the first name.
        rarity->m_Name = std::string(managers::MonsterRarityManager::kRarityTagsInOrder[static_cast<size_t>(id - 1)]);
        // Level 1 is the only player level given a cap. The caps fall from 90 for id 1 to 40 for
        // id 6.
        rarity->m_BreedingCapsByPlayerLevel->set("1", rt::Value(100 - 10 * id));
        // A child rarity up to the parent's own weighs 20 and a higher one 5. For id 3 that gives
        // 20, 20, 20, 5, 5, 5, a sum of 75.
        for (int32_t child = 1; child <= 6; ++child)
            rarity->m_OffspringRarityWeightsAtMinLevel->set(std::to_string(child), rt::Value(child <= id ? 20 : 5));
        rarities.emplace_back(rarity);
    }
    std::vector<rt::Value> elements;
    for (int32_t id = 1; id <= 6; ++id) {
        auto element = std::make_shared<managers::vo::ElementVO>();
        element->m_Id = id;
        element->m_Name = "element" + std::to_string(id);
        element->m_Strong = rt::Vector<int32_t>::create();
        // Makes a ring in which each element is strong against the next: 1 against 2, and 6 wraps
        // round to 1.
        element->m_Strong->push(id % 6 + 1);
        element->m_Weak = rt::Vector<int32_t>::create();
        elements.emplace_back(element);
    }
    std::vector<rt::Value> monsters;
    for (int32_t id = 1; id <= 600; ++id) {
        auto monster = std::make_shared<engine::MonsterTag>();
        monster->id = id;
        monster->name = "monster_" + std::to_string(id);
        // Rarity changes with each id and element with every sixth, so all 36 pairs come up in
        // each run of 36 ids. Over 600 monsters, every pair has at least 16.
        monster->rarityId = id % 6 + 1;
        monster->elementId = (id / 6) % 6 + 1;
        // Gives 1, 2 or 3. As 3 divides 6, monsters of one rarity share one scarcity: rarity 2 has
        // ids 1, 7, 13 and so on, all with scarcity 2.
        monster->m_BreedingScarcity = 1 + id % 3;
        monsters.emplace_back(monster);
    }
    auto macro = std::make_shared<game::MacroValVO>();
    macro->id = 1;
    macro->name = "breedingStrongBeastWeight";
    auto rows = rt::Array::create();
    // The value is nested: an array of rows, here one row holding the single number 0.7.
    rows->push(rt::Value(rt::Vector<double>::create(std::vector<double>{0.7})));
    macro->valArr = rt::Value(rows);
    auto macros = rt::Array::create();
    macros->push(rt::Value(macro));
    table->set(game::Macro::kDataKey, rt::Value(macros));
    table->set(managers::MonsterRarityManager::kDataKey,
               economyBenchVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
    table->set(managers::ElementManager::kDataKey, economyBenchVector(managers::vo::ElementVO::kAlias, elements));
    table->set(managers::MonsterManager::kDataKey, economyBenchVector(engine::MonsterTag::kAlias, monsters));
    table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(rt::Dictionary::create()));
    table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    // The init calls come after the read, when the decoded table is in place.
    managers::LocalizationManager::init();
    game::Macro::init();
    managers::MonsterRarityManager::init();
    managers::ElementManager::init();
    managers::MonsterManager::init();
    auto one = std::make_shared<managers::vo::SpawnInfoVO>();
    // By the formulas above, monster 7 has rarity 2 and element 2, and monster 20 has rarity 3 and
    // element 4, so the parents differ in both.
    one->m_MonsterId = 7;
    one->m_MaxLevel = 10;
    auto two = std::make_shared<managers::vo::SpawnInfoVO>();
    two->m_MonsterId = 20;
    two->m_MaxLevel = 20;
    for (auto _ : state) {
        auto child = managers::BreedingManager::getMonsterFromParents(one, two, 1);
        benchmark::DoNotOptimize(child);
    }
}
BENCHMARK(BM_BreedRoll);

} // namespace

BENCHMARK_MAIN();
