// An enemy line-up of six entries without art (two named beasts, two by
// rarity and element, two derived from a party of four), from a catalogue of
// 36 beasts of three stages, seeded. The goal: under 50 us a line-up
// ("x_goal" = time / 50 us, at most 1).
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=LineupBench

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/SpawnInfoDynamicElementVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/util/Rand.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kLineupBenchGoalSeconds = 50e-6;

rt::Value lineupBenchVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

// Rarities 1 to 6, elements 1 to 6 in a cycle, beast 10 r + e of each pair.
void loadLineupBenchCatalogue() {
    // The initialiser runs once per process. Google Benchmark may call the benchmark function
    // several times while it settles the iteration count, and the later calls find the catalogue
    // already loaded.
    static const bool s_IsLoaded = [] {
        rt::Log::setLevel(rt::LogLevel::Warning);
        managers::bindEngineServices();
        // The aliases have to be registered before the table is written and read below, since AMF
        // carries the class of a typed object by its alias.
        managers::RegisterClassAliases::registerClassAliases();
        const char* names[] = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
        std::vector<rt::Value> rarities;
        std::vector<rt::Value> elements;
        std::vector<rt::Value> monsters;
        for (int32_t index = 1; index <= 6; ++index) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            rarity->m_Id = index;
            rarity->m_Name = names[index - 1];
            rarity->m_FirstGate = 0.1;
            rarity->m_SecondGate = 0.15;
            rarities.emplace_back(rarity);
            auto element = std::make_shared<managers::vo::ElementVO>();
            element->m_Id = index;
            element->m_Name = "element" + std::to_string(index);
            // The elements form a ring: m_Strong holds the next one and m_Weak the one before.
            // Element 1 gets 1 % 6 + 1 = 2 and (1 + 4) % 6 + 1 = 6, element 6 gets 1 and 5.
            element->m_Strong = rt::Vector<int32_t>::create({index % 6 + 1});
            element->m_Weak = rt::Vector<int32_t>::create({(index + 4) % 6 + 1});
            elements.emplace_back(element);
        }
        for (int32_t rarity = 1; rarity <= 6; ++rarity) {
            for (int32_t element = 1; element <= 6; ++element) {
                auto monster = std::make_shared<engine::MonsterTag>();
                // Ids run from 11 to 66 and stay unique because the element is below 10. The party
                // and the line-up below name beasts by this formula, so a change here must be
                // carried over to their ids.
                monster->id = 10 * rarity + element;
                monster->name = "monster_" + std::to_string(monster->id);
                monster->rarityId = rarity;
                monster->elementId = element;
                monster->m_BreedingScarcity = rarity;
                monster->statCoeffs = rt::Vector<double>::create({100, 100, 20, 100});
                // The stages end at levels 10, 20 and 100, so the spawns' level range of 5 to 30
                // reaches into all three.
                for (int32_t maxLevel : {10, 20, 100}) {
                    auto stage = std::make_shared<engine::vo::MonsterEvoVO>();
                    stage->m_MaxLevel = maxLevel;
                    stage->m_OptionASkillIds = rt::Vector<int32_t>::create({1});
                    stage->m_OptionBSkillIds = rt::Vector<int32_t>::create({2});
                    monster->m_Evos->push(rt::Value(stage));
                }
                monsters.emplace_back(monster);
            }
        }
        auto table = rt::Object::create();
        table->set(managers::MonsterRarityManager::kDataKey,
                   lineupBenchVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        table->set(managers::ElementManager::kDataKey,
                   lineupBenchVector(managers::vo::ElementVO::kAlias, elements));
        table->set(managers::MonsterManager::kDataKey,
                   lineupBenchVector(engine::MonsterTag::kAlias, monsters));
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(rt::Dictionary::create()));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes; without the rewind the read would
        // start there and find nothing. The init calls come after the read because it delivers the
        // tables they work on.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        return true;
    }();
    (void)s_IsLoaded;
}

// A player with one fixed party, whatever party number is asked for. It must be constructed after
// the catalogue is loaded, because the constructor looks its beasts up by id.
class LineupBenchPlayer : public managers::CreaturePlayer {
public:
    LineupBenchPlayer() {
        // By the id formula these are rarities 1, 2, 3 and 4 with elements 1, 3, 5 and 2, so rules
        // derived from the party meet mixed values.
        for (int32_t id : {11, 23, 35, 42})
            m_Pets.push_back(std::make_shared<engine::Pet>(managers::MonsterManager::getTagById(id), 10,
                                                           rt::Value::null()));
    }
    const std::vector<PetPtr>& pets() const override { return m_Pets; }
    int32_t getNumPetsInParty(int32_t) const override { return static_cast<int32_t>(m_Pets.size()); }
    PetPtr getPartyPetByPartyIndex(int32_t index, int32_t) const override {
        return index >= 0 && static_cast<size_t>(index) < m_Pets.size() ? m_Pets[static_cast<size_t>(index)]
                                                                        : nullptr;
    }

private:
    std::vector<PetPtr> m_Pets;
};

std::vector<std::shared_ptr<managers::vo::SpawnInfoVO>> lineupBenchSpawns() {
    using Rule = managers::vo::SpawnInfoDynamicElementVO;
    std::vector<std::shared_ptr<managers::vo::SpawnInfoVO>> spawns;
    for (int32_t index = 0; index < 6; ++index) {
        auto spawn = std::make_shared<managers::vo::SpawnInfoVO>();
        // Integer division pairs the entries: 0 and 1 get type 0, 2 and 3 type 1, 4 and 5 type 2.
        spawn->m_SpawnType = index / 2;
        // Id, rarity and element are filled in whatever the type. Ids 11 to 16 are the beasts of
        // rarity 1 with elements 1 to 6, so each of them exists in the catalogue.
        spawn->m_MonsterId = 11 + index;
        spawn->m_RarityId = 1 + index;
        spawn->m_ElementId = 1 + index;
        spawn->m_MinLevel = 5;
        spawn->m_MaxLevel = 30;
        if (spawn->m_SpawnType == managers::vo::SpawnInfoVO::kSpawnTypeDynamic) {
            auto rules = rt::VectorObject::create(Rule::kAlias);
            // The columns are type, op and value location, copied below in that order; a dynamic
            // entry thus carries one rule on rarity and one on element.
            const uint32_t ops[][3] = {{Rule::kTypeRarity, Rule::kOpBetter, Rule::kValueRandom},
                                       {Rule::kTypeElement, Rule::kOpWorse, Rule::kValueAverage}};
            for (const auto& op : ops) {
                auto rule = std::make_shared<Rule>();
                rule->m_Type = op[0];
                rule->m_Op = op[1];
                rule->m_ValueLocation = op[2];
                rules->push(rt::Value(rule));
            }
            spawn->m_DynamicElements = rt::Value(rules);
        }
        spawns.push_back(spawn);
    }
    return spawns;
}

void BM_SixEntryLineupWithoutArt(benchmark::State& state) {
    loadLineupBenchCatalogue();
    const LineupBenchPlayer player;
    const auto spawns = lineupBenchSpawns();
    // One generator serves all passes, so its state carries over from one line-up to the next,
    // while the fixed seed gives each call of the benchmark the same start.
    engine::Rand rand(12345);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto lineup = managers::MonsterManager::createMonstersFromSpawnInfos(spawns, &player, &rand, false);
        // The clock stops before the line-up is destroyed at the end of the loop body, so x_goal
        // leaves out the freeing, while the time Google Benchmark reports includes it.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(lineup);
    }
    // For example, 1,000 passes that take 0.04 s in all are 40 us each, and 40 / 50 gives 0.8.
    state.counters["x_goal"] = seconds / static_cast<double>(state.iterations()) / kLineupBenchGoalSeconds;
}
BENCHMARK(BM_SixEntryLineupWithoutArt)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
