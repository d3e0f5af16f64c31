// The battle log's and the leaderboards' reply handling.
//
// BM_LogReply: a "getBattleLog" reply of 100 records, none unreported:
// converted, sorted newest first and stored (goal: under 200 µs).
// BM_LeaderboardReply: a "getLeaderboardTopPlayersAndAlliances" reply of 50
// players in each player list and 3 × 50 alliances: every list converted and
// sorted (goal: under 500 µs).
#include "managers/combat/PvpManager.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using managers::LeaderboardManager;
using managers::PvpManager;

// Also the modulus of the battleTime formula below. 37 and 100 share no factor, so ids 1 to 100
// each get a different second; with a multiple of 37, say 111, only three different times would be
// left and the sort would meet mostly ties.
constexpr int kBattleLogBenchRecords = 100;
constexpr int kBattleLogBenchRows = 50;

// The info object takes index 0 and the elements follow from index 1 in the order given. The
// vector comes by value so that its elements can be moved into the reply.
rt::ArrayPtr battleLogBenchReply(std::vector<rt::Value> elements) {
    auto info = rt::Object::create();
    info->set("serviceName", rt::Value("bench"));
    auto reply = rt::Array::create();
    reply->push(rt::Value(info));
    for (rt::Value& element : elements)
        reply->push(std::move(element));
    return reply;
}

rt::Value battleLogBenchRecords() {
    auto list = rt::Array::create();
    for (int id = 1; id <= kBattleLogBenchRecords; ++id) {
        auto record = rt::Object::create();
        record->set("battleId", id);
        record->set("battleType", 1);
        // 17 attackers share the 100 records: ids 17 and 34 both give 1000, id 18 gives 1001.
        record->set("attackerId", 1000 + id % 17);
        record->set("attackerMedals", 900 + id);
        record->set("defenderId", 7);
        record->set("defenderMedals", 1000);
        // Mixed order: the reply is sorted newest first.
        record->set("battleTime", rt::Value(1700000000.0 + (id * 37) % kBattleLogBenchRecords));
        record->set("starRating", id % 8);
        record->set("lunarStolen", 100 * id);
        record->set("record", rt::Value("eJzLSM3JyVcozy/KSQEAGgQEXQ=="));
        record->set("finalized", 1);
        list->push(rt::Value(record));
    }
    return rt::Value(list);
}

// The reply is built once, outside the loop, and the same object is handed over in each iteration,
// so only its handling is timed.
void BM_LogReply(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    PvpManager::reset();
    const rt::ArrayPtr reply = battleLogBenchReply({battleLogBenchRecords()});
    for (auto _ : state) {
        PvpManager::onBattleLogReply(reply);
        benchmark::DoNotOptimize(PvpManager::battleLog().data());
    }
    PvpManager::reset();
}
BENCHMARK(BM_LogReply)->Unit(benchmark::kMicrosecond);

// Both player lists hold the same ids; the offset only shifts their figures. With offsets 1 and 2
// the moduli are not reached (49 * 53 + 2 = 2599), so medals and lunarJacked rise with the index.
rt::Value battleLogBenchPlayers(int offset) {
    auto list = rt::Array::create();
    for (int index = 0; index < kBattleLogBenchRows; ++index) {
        auto player = rt::Object::create();
        player->set("player_id", 100 + index);
        player->set("username", rt::Value("Player " + std::to_string(index)));
        player->set("level", 20 + index % 30);
        player->set("medals", (index * 53 + offset) % 5000);
        player->set("lunarJacked", (index * 71 + offset) % 90000);
        player->set("alliance_id", index % 7);
        list->push(rt::Value(player));
    }
    return rt::Value(list);
}

// Offsets 1000, 2000 and 3000 keep the ids of the three lists apart: 1000 to 1049, 2000 to 2049,
// 3000 to 3049.
rt::Value battleLogBenchAlliances(int offset) {
    auto list = rt::Array::create();
    for (int index = 0; index < kBattleLogBenchRows; ++index) {
        auto alliance = rt::Object::create();
        alliance->set("id", offset + index);
        alliance->set("name", rt::Value("Alliance " + std::to_string(index)));
        alliance->set("description", rt::Value("we raid at dawn"));
        alliance->set("trophies", (index * 97 + offset) % 20000);
        // Unlike the trophies, this wraps within a list: at offset 1000, row 15 has 295 and row 16
        // has 8.
        alliance->set("challenges_won", (index * 13 + offset) % 300);
        alliance->set("alliance_score", index * 10);
        alliance->set("icon_id", 0);
        // Odd rows name the next id as their enemy, even rows have -1: at offset 1000, row 1 (id
        // 1001) names 1002.
        alliance->set("enemy_alliance_id", index % 2 ? offset + index + 1 : -1);
        list->push(rt::Value(alliance));
    }
    return rt::Value(list);
}

void BM_LeaderboardReply(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    LeaderboardManager::reset();
    managers::PlayerInfoManager::reset();
    // Behind the info object come the player lists at 1 and 2, the alliance lists at 3 to 5 and an
    // empty object at 6.
    const rt::ArrayPtr reply = battleLogBenchReply(
        {battleLogBenchPlayers(1), battleLogBenchPlayers(2), battleLogBenchAlliances(1000),
         battleLogBenchAlliances(2000), battleLogBenchAlliances(3000), rt::Value(rt::Object::create())});
    for (auto _ : state) {
        LeaderboardManager::onCompleteGetTops(reply);
        benchmark::DoNotOptimize(LeaderboardManager::s_TopAlliancesMedals.data());
    }
    LeaderboardManager::reset();
    managers::PlayerInfoManager::reset();
}
BENCHMARK(BM_LeaderboardReply)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
