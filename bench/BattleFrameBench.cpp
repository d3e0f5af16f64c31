// One frame of a battle as the session runs it: BM_BattleFrame steps a
// six-against-six player battle of the bundled content (recording, no view)
// once, restarting it when it ends; the goal is under 1 ms of CPU a frame.
// BM_SessionBattleFrame is the session's whole update in the battle mode on
// the default services; the goal is under 50 us.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_BENCH=ON
//   cmake --build build/rel --target bench_BattleFrameBench && build/rel/bench/bench_BattleFrameBench

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/SourceNotation.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/session/Game.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

void loadBattleFrameBenchContent() {
    static const bool s_IsLoaded = [] {
        rt::Log::setLevel(rt::LogLevel::Error);
        managers::bindEngineServices();
        contentc::registerContentClasses();
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(VEX_CONTENT_DIR)));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        game::battle::Battle::init();
        return true;
    }();
    (void)s_IsLoaded;
}

game::battle::Battle::MonsterList battleFrameBenchLineup(const std::string& name) {
    const std::string path = std::string(VEX_BATTLE_LINEUPS) + "/" + name;
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const rt::Value lineup = contentc::SourceNotation::toValue(contentc::SourceNotation::parse(text, path), path);
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    game::battle::Battle::MonsterList monsters;
    const auto array = lineup.as<rt::Array>();
    for (size_t position = 0; array && position < array->items().size(); ++position) {
        const rt::Value& entry = array->items()[position];
        monsters.push_back(entry.isNullish() ? nullptr : engine::Monster::objectConstructor(entry, rt::Value(options)));
    }
    return monsters;
}

std::shared_ptr<game::battle::PlayerBattle> newBattleFrameBenchBattle() {
    loadBattleFrameBenchContent();
    auto battle = std::make_shared<game::battle::PlayerBattle>(nullptr);
    battle->simulation().setSeed(5);
    battle->addMonsters(battleFrameBenchLineup("six-player.json"), game::battle::BattleGrid::kSidePlayer);
    battle->addMonsters(battleFrameBenchLineup("six-enemy.json"), game::battle::BattleGrid::kSideEnemy);
    battle->setDifficulty(75);
    return battle;
}

void BM_BattleFrame(benchmark::State& state) {
    const auto battle = newBattleFrameBenchBattle();
    battle->update();
    for (auto _ : state) {
        if (battle->simulation().isBattleEnded())
            battle->restart();
        battle->update();
    }
    battle->destroy();
}
BENCHMARK(BM_BattleFrame);

void BM_SessionBattleFrame(benchmark::State& state) {
    managers::TimeManager::init();
    const auto battle = newBattleFrameBenchBattle();
    const auto session = game::Game::create();
    session->m_Battle = battle;
    game::Game::setGameMode(game::Game::GAME_MODE_BATTLE);
    for (auto _ : state) {
        if (battle->simulation().isBattleEnded())
            battle->restart();
        session->update();
    }
    session->m_Battle.reset();
    battle->destroy();
    game::Game::reset();
}
BENCHMARK(BM_SessionBattleFrame);

} // namespace

BENCHMARK_MAIN();
