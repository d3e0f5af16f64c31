// BM_TournamentTypeListBuild: the tournaments window's type list over the bundled art rebuilt for
// twelve multiplayer events (aim: under 6 ms in Release).
// BM_TrialListBuild: the trial list over the bundled art rebuilt for a tournament of ten trials (aim:
// under 6 ms in Release).
// BM_ResultsListBuild: a tournament pool's standings over the bundled art rebuilt for nine players,
// each row bound and showing its place's rewards of the content's cup 0, tier 1 (aim: under 5 ms in
// Release).
// BM_TournamentLeaderboardSwitch: the tournament leaderboard's list switched between two rarities of
// 50 leaders each, its 50 rows reused and rebound and redrawn (aim: under 5 ms in Release).

#include "hud/HudBenchSupport.h"

// ---- the tournament lists ----

void BM_TournamentTypeListBuild(benchmark::State& state) {
    // The benchmark library may call this function several times while it settles the iteration
    // count, so all the setup before the timed loop has to be repeatable. The bench is a local,
    // made anew for each of those calls.
    HudBenchTournamentList<game::hud::TournamentChallengeTypeScrollCollection> bench(
        "TournamentChallengeTypeScrollCollectionMC");
    if (!bench.list) {
        // VEX_BUNDLED_ART has to be a string literal, since it is joined to the message at compile
        // time. SkipWithError only marks the run as failed; the return is what keeps the null list
        // from being used.
        state.SkipWithError("no tournament type list over " VEX_BUNDLED_ART);
        return;
    }
    // Twelve open events as the tournament reply brings them.
    auto events = rt::Array::create();
    // Odd ids are rare and even ids common, which gives six events of each rarity.
    for (int32_t id = 1; id <= 12; ++id) {
        auto event = rt::Object::create();
        event->set("id", rt::Value(id));
        event->set("rarity", rt::Value(id % 2 ? "rare" : "common"));
        event->set("status", rt::Value(1));
        event->set("namespace", rt::Value("default"));
        events->push(rt::Value(event));
    }
    // The reply is positional: the call's name at index 0, the events at index 1.
    auto reply = rt::Array::create();
    reply->push(rt::Value("getTournamentInfo"));
    reply->push(rt::Value(events));
    game::MPTournamentManager::onLoadTournamentsComplete(reply);
    // One untimed build comes first, so the count can be checked and the loop cannot end up
    // measuring an empty list.
    bench.list->setEvents(1);
    if (bench.list->getListCount() != 12) {
        state.SkipWithError("the type list did not list twelve events");
        return;
    }
    for (auto _ : state) {
        // The HUD update is timed together with the rebuild, so work the list leaves for the
        // update counts too.
        bench.list->setEvents(1);
        game::hud::HudManager::update();
    }
}
// Times print in microseconds, so the aim of 6 ms reads as 6000.
BENCHMARK(BM_TournamentTypeListBuild)->Unit(benchmark::kMicrosecond);

void BM_TrialListBuild(benchmark::State& state) {
    HudBenchTournamentList<game::hud::TournamentListScrollColleciton> bench("TournamentListScrollMC");
    const auto content = managers::ChallengeManager::getTournament(1);
    if (!bench.list || !content) {
        state.SkipWithError("no trial list over " VEX_BUNDLED_ART " or no tournament 1 in the content");
        return;
    }
    // Ten trials: the content's ladder, repeated.
    const std::vector<double> ids = engine::TagListFields::numbers(content->m_ChallengeList);
    std::vector<int32_t> ladder;
    // The modulo wraps around a short ladder: four ids give indexes 0 1 2 3 0 1 2 3 0 1, and a
    // ladder of more than ten is cut to its first ten. With no ids the condition fails before the
    // modulo could divide by zero, and the count check below then skips the run.
    for (size_t index = 0; ladder.size() < 10 && !ids.empty(); ++index)
        ladder.push_back(static_cast<int32_t>(ids[index % ids.size()]));
    // A separate tag carries the ten trials, so the content's own tournament keeps its list.
    auto tournament = std::make_shared<managers::vo::TournamentTag>();
    tournament->id = content->id;
    tournament->m_NameTag = content->m_NameTag;
    tournament->m_Rarity = content->m_Rarity;
    tournament->m_ChallengeList = rt::Value(rt::Vector<int32_t>::create(std::move(ladder)));
    bench.list->setTourny(tournament);
    if (!bench.list->entries() || bench.list->entries()->size() != 10) {
        state.SkipWithError("the trial list did not list ten trials");
        return;
    }
    for (auto _ : state) {
        bench.list->setTourny(tournament);
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_TrialListBuild)->Unit(benchmark::kMicrosecond);

void BM_ResultsListBuild(benchmark::State& state) {
    HudBenchTournamentList<game::hud::TournamentResultsScrollList> bench("TournamentResultListScrollMC");
    if (!bench.list) {
        state.SkipWithError("no standings list over " VEX_BUNDLED_ART);
        return;
    }
    game::MPTournamentManager::init();
    auto reply = rt::Object::create();
    reply->set("tournamentPoolId", rt::Value(9));
    reply->set("tournamentId", rt::Value(3));
    reply->set("cup", rt::Value(0));
    reply->set("tier", rt::Value(1));
    reply->set("battles", rt::Value(rt::Array::create()));
    auto pool = std::make_shared<game::TournamentPool>(rt::Value(reply));
    // Place 1 gets id 101 with 99 tokens and place 9 gets id 109 with 91, so there are no ties and
    // the players are added in falling order of tokens.
    for (int32_t place = 1; place <= 9; ++place) {
        auto player = rt::Object::create();
        player->set("player_id", rt::Value(100 + place));
        player->set("username", rt::Value("P" + std::to_string(place)));
        player->set("token", rt::Value(100 - place));
        pool->updatePlayer(rt::Value(player));
    }
    // createList takes no argument, so the pool has to be under this key before the first call.
    game::hud::HudVariableManager::addToHash("tournamentPool", rt::Value(pool));
    bench.list->createList();
    game::hud::HudManager::update();
    if (!bench.list->items() || bench.list->items()->size() != 9) {
        state.SkipWithError("the standings did not list nine players");
        return;
    }
    for (auto _ : state) {
        bench.list->createList();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_ResultsListBuild)->Unit(benchmark::kMicrosecond);

void BM_TournamentLeaderboardSwitch(benchmark::State& state) {
    HudBenchTournamentList<game::hud::LeaderboardsTournamentScrollCollection> bench(
        "LeaderboardTournamentScrollCollectionMC");
    if (!bench.list) {
        state.SkipWithError("no leaderboard list over " VEX_BUNDLED_ART);
        return;
    }
    std::vector<int32_t> common;
    std::vector<int32_t> uncommon;
    for (int32_t k = 0; k < 50; ++k) {
        // Each k makes one leader per rarity, with ids 1000 to 1049 and 2000 to 2049, so the two
        // lists share no player. For k = 9 both leaders get alliance A2, title 1 and 3 medals.
        for (const bool isCommon : {true, false}) {
            const int32_t id = (isCommon ? 1000 : 2000) + k;
            auto leader = rt::Object::create();
            leader->set("player_id", rt::Value(id));
            leader->set("username", rt::Value("L" + std::to_string(id)));
            leader->set("alliance_name", rt::Value("A" + std::to_string(k % 7)));
            leader->set("playerTitle", rt::Value(k % 4));
            leader->set(isCommon ? "commonMedals" : "uncommonMedals", rt::Value(k % 6));
            game::MPTournamentManager::addTournamentPlayer(std::make_shared<game::TournamentPlayer>(rt::Value(leader)));
            (isCommon ? common : uncommon).push_back(id);
        }
    }
    // These lists hold only ids; the player records were handed to MPTournamentManager above.
    managers::LeaderboardManager::s_TopCommonPlayers = common;
    managers::LeaderboardManager::s_TopUncommonPlayers = uncommon;
    bench.list->refreshList();
    game::hud::HudManager::update();
    if (bench.list->rows().size() != 50) {
        state.SkipWithError("the leaderboard did not list 50 rows");
        managers::LeaderboardManager::reset();
        return;
    }
    // The value flips before use, so the first pass asks for 2, the next for 1, and no pass
    // repeats the rarity of the one before.
    int32_t rarity = 1;
    for (auto _ : state) {
        rarity = rarity == 1 ? 2 : 1;
        bench.list->setState(rarity);
        game::hud::HudManager::update();
    }
    if (bench.list->rows().size() != 50)
        state.SkipWithError("a switch changed the number of rows");
    // The id lists are static and outlive this function, so the failed row count above resets them
    // as well before it returns.
    managers::LeaderboardManager::reset();
}
BENCHMARK(BM_TournamentLeaderboardSwitch)->Unit(benchmark::kMicrosecond);
