// BM_ChallengeHudOpen: over the bundled art and content, the alliance challenge's screen of a member
// in an active challenge (six planets held, two by each side) made by its creator, its scores counted,
// drawn once and closed. Aim: under 8 ms.
// BM_ChallengeHudSecondTick: a second of that open screen in its last minute (a new time-left text and
// the redraw pass). Aim: under 30 us.
// BM_ResultsList50: in that world, the alliance results of a finished challenge whose 50 players of
// the own side all scored, opened (the 50 ranked rows built), drawn once and closed. Aim: under 25 ms.
// BM_RankRows: those 50 players ordered and ranked. Aim: under 10 us.
// BM_OpenPlanetDialog: in that world, the card of a planet held by 58 with six defenders and its
// capture record, made by its creator, drawn once and closed. Aim: under 10 ms.
// BM_AttackChecks: the five attack checks of that card, all passing (no cooldown, room, a free beast,
// fuel, a beast the planet allows). Aim: under 20 us.

#include "hud/DialogBenchSupport.h"

namespace {

// ---- the alliance challenge's screen ----

rt::Value challengeBenchObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    // Makes one fresh object per call. Calls nest, so a whole server reply can be written as a
    // single expression whose inner objects are built first.
    auto made = rt::Object::create();
    for (const auto& [key, value] : members)
        made->set(key, value);
    return rt::Value(made);
}

// The bundled definitions and art; the local player (42) of alliance 57 in an
// active challenge against 58 that ends in 50 s, planets 0 to 5 held by none,
// 57, 57, 58, 58 and none, the challenge's map generated.
struct ChallengeBenchWorld {
    // As a member it exists before the constructor body runs and outlives the destructor body, so
    // the managers are started and reset while it is there. BM_ChallengeHudSecondTick moves its
    // clock.
    DialogBenchRuntime runtime;
    bool ready = false;
    ChallengeBenchWorld() {
        vex::bench::loadBundledDefinitions(VEX_CONTENT_DIR);
        rt::Log::setConsoleOutput(false);
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Leaves ready false. The object still counts as constructed, so the destructor runs its
        // whole list of resets after this return too.
        if (!art::ArtLibrary::load(bytes, "bundled"))
            return;
        managers::TimeManager::init();
        managers::TimeManager::postInit();
        // The challenge times below are chosen against this value: the start at 996400 lies 3600 s
        // before it and the end at 1000050 lies 50 s after it. Changing one without the others
        // changes the time left that BM_ChallengeHudSecondTick expects.
        managers::TimeManager::setServerTime(1000000);
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        game::Player::reset();
        managers::SaveDataManager::reset();
        // The same id appears as playerId in the challengePlayer object below and in
        // PlanetBenchPets::localPlayerId, so the three must change together.
        game::Globals::playerID = 42;
        game::Globals::s_GlobalScale = 1;
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        game::Player::setPlayer(game::Player::create(rt::Value(options)));
        managers::AllianceManager::init();
        using managers::AllianceManager;
        const rt::Value active(AllianceManager::kChallengeStatusActive);
        // The own alliance is filled in first, then the opponent, then the challenge. The three
        // replies agree on the ids 57, 58 and 4242.
        AllianceManager::onPlayerAllianceResponse(challengeBenchObject(
            {{"success", rt::Value(true)},
             {"alliance_id", rt::Value(57)},
             {"alliance_rank", rt::Value(AllianceManager::kAllianceRankLeader)},
             {"alliance_data", challengeBenchObject({{"id", rt::Value(57)},
                                                     {"name", rt::Value("Night Owls")},
                                                     {"status", active},
                                                     {"active_challenge_id", rt::Value(4242)}})}}));
        AllianceManager::updateAllianceVO(challengeBenchObject({{"id", rt::Value(58)},
                                                                {"name", rt::Value("Raiders")},
                                                                {"status", active},
                                                                {"active_challenge_id", rt::Value(4242)}}));
        auto planets = rt::Array::create();
        const int32_t defenders[] = {0, 57, 57, 58, 58, 0};
        for (int32_t id = 0; id < AllianceManager::kChallengeMaxPlanets; ++id) {
            // The table covers ids 0 to 5 only, so the test keeps higher ids from reading past its
            // end and gives them defender 0. Planets 1 and 2 go to 57, planets 3 and 4 to 58,
            // which is what the two-a-side check in BM_ChallengeHudOpen and the choice of planet 3
            // in planetBenchPlanet rest on.
            const int32_t defender = id < 6 ? defenders[id] : 0;
            // A held planet also names a defending player, 900001; a free one carries 0 for both
            // ids.
            planets->push(challengeBenchObject({{"planetId", rt::Value(id)},
                                                {"defendingAllianceId", rt::Value(defender)},
                                                {"defendingPlayerId", rt::Value(defender ? 900001 : 0)}}));
        }
        AllianceManager::parseChallengeResponse(challengeBenchObject(
            {{"success", rt::Value(true)},
             {"status", active},
             {"challengeEvent", challengeBenchObject({{"challengeEventId", rt::Value(3)},
                                                      {"startTimeSec", rt::Value(996400)},
                                                      {"endTimeSec", rt::Value(1000050)}})},
             {"challenge", challengeBenchObject({{"challengeEventId", rt::Value(3)},
                                                 {"challengeId", rt::Value(4242)},
                                                 {"status", active},
                                                 {"allianceId0", rt::Value(57)},
                                                 {"allianceId1", rt::Value(58)},
                                                 {"playerCount", rt::Value(17)},
                                                 {"tier", rt::Value(2)},
                                                 {"challengePlanets", rt::Value(planets)}})},
             {"challengePlayer", challengeBenchObject({{"playerId", rt::Value(42)}, {"allianceId", rt::Value(57)}})}}));
        game::hud::dialog::ChallengeHud::reset();
        const auto map = AllianceManager::getChallengeMap();
        // Six planets are the least the benchmarks need, since the defender table describes ids 0
        // to 5 and planet 3 is opened as a card.
        ready = map && map->getPlanetCount() >= 6;
    }
    ~ChallengeBenchWorld() {
        // Open dialogs are closed and given one update before the alliance, player and time
        // managers behind them are reset.
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::AllianceManager::reset();
        game::hud::dialog::ChallengeHud::reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        engine::DDLRegistry::reset();
        managers::TimeManager::reset();
        game::Globals::playerID = -1;
    }
    static std::shared_ptr<game::hud::dialog::ChallengeHud> open() {
        auto hud = game::hud::HudCreationManager::challengeHud(
            managers::ChallengeStateValue::wrap(managers::AllianceManager::getChallengeState()));
        // The scores are counted before the update, so the pass that follows already draws them.
        // The result can be null, and callers test for it.
        if (hud)
            hud->updateScores();
        game::hud::HudManager::update();
        return hud;
    }
};

void BM_ChallengeHudOpen(benchmark::State& state) {
    ChallengeBenchWorld world;
    if (!world.ready) {
        state.SkipWithError("no bundled art or challenge map");
        return;
    }
    for (auto _ : state) {
        const auto hud = ChallengeBenchWorld::open();
        if (!hud) {
            state.SkipWithError("the challenge screen did not open");
            return;
        }
        // Closing and the update after it are inside the timed loop, so the figure covers a full
        // open, draw and close, and no screen is left to pile up for the next iteration.
        hud->close();
        game::hud::HudManager::update();
    }
    // These counts are static, so they can still be read after the last screen has closed. They
    // must be read before the world's destructor resets ChallengeHud.
    if (game::hud::dialog::ChallengeHud::myAlliancePlanets() != 2 ||
        game::hud::dialog::ChallengeHud::enemyAlliancePlanets() != 2)
        state.SkipWithError("the screen did not count two planets a side");
}
BENCHMARK(BM_ChallengeHudOpen)->Unit(benchmark::kMicrosecond);

void BM_ChallengeHudSecondTick(benchmark::State& state) {
    ChallengeBenchWorld world;
    // Opened once outside the loop; only the ticks are timed.
    const auto hud = world.ready ? ChallengeBenchWorld::open() : nullptr;
    if (!hud || !hud->timeRemainingValue()) {
        state.SkipWithError("no challenge screen with its time left");
        return;
    }
    const auto& second = managers::TimeManager::secondTimer();
    // The last minute, a second on, then back: each tick writes a new text ("49s", "50s").
    double step = 1000;
    for (auto _ : state) {
        world.runtime.clock->m_Now += step;
        // Flipping the sign keeps the clock within one second of its start however many iterations
        // run. Steady steps forward would use up the 50 s of the challenge after 50 ticks.
        step = -step;
        rt::Event tick(rt::Event::kTimer);
        // The timer's event is sent by hand, so a tick costs only its handlers and does not wait
        // for a real second.
        second->dispatchEvent(tick);
        game::hud::HudManager::update();
    }
    const std::string left = hud->timeRemainingValue()->getText();
    // Either text is right, depending on the iteration count: an odd number of ticks ends one
    // second on at "49s", an even number ends back at "50s".
    if (left != "50s" && left != "49s")
        state.SkipWithError("the time left was not written");
    hud->close();
}
BENCHMARK(BM_ChallengeHudSecondTick)->Unit(benchmark::kMicrosecond);

// 50 scoring players of alliance 57 (ties every few places) and 5 of 58.
std::shared_ptr<managers::vo::ChallengeStateVO> resultsBenchState() {
    auto finished = std::make_shared<managers::vo::ChallengeStateVO>();
    finished->m_ChallengeId = 4242;
    finished->m_AllianceId0 = 57;
    finished->m_AllianceId1 = 58;
    finished->m_WinnerId = 57;
    for (int32_t i = 0; i < 55; ++i) {
        auto player = std::make_shared<managers::vo::ChallengePlayerStateVO>();
        player->m_PlayerId = 900000 + i;
        // Indexes 0 to 49 belong to 57 and 50 to 54 to 58, so a result of 50 rows also shows that
        // the other side's five were left out.
        player->m_AllianceId = i < 50 ? 57 : 58;
        // Points drop by 10 every three players and by up to 6 more within each run of seven.
        // Player 6 gets 1000 - 20 - 6 = 974 while player 7 gets 1000 - 20 - 0 = 980, so the order
        // of ids is not the order of points and ranking has real sorting to do. The lowest value,
        // 815 at index 54, is still above zero, so everyone has scored.
        player->m_Points = 1000 - (i / 3) * 10 - (i % 7);
        player->m_RewardLunar = i * 500;
        player->m_RewardStarGems = i % 4;
        finished->m_ChallengePlayerStates[player->m_PlayerId] = player;
    }
    return finished;
}

void BM_ResultsList50(benchmark::State& state) {
    ChallengeBenchWorld world;
    if (!world.ready) {
        state.SkipWithError("no bundled art or challenge map");
        return;
    }
    // Built and wrapped once, so making the 55 players is not part of the timing.
    const rt::Value finished = managers::ChallengeStateValue::wrap(resultsBenchState());
    size_t rows = 0;
    for (auto _ : state) {
        const auto dialog = game::hud::HudCreationManager::challengeResultsAllianceDialog(finished);
        game::hud::HudManager::update();
        // The list is looked up by its child name and then cast. A missing child or one of another
        // type gives null, which counts as 0 rows and fails the check after the loop.
        const auto list = dialog ? std::dynamic_pointer_cast<game::hud::ChallengeResultsScrollCollection>(
                                       dialog->getChildElementByName("list"))
                                 : nullptr;
        rows = list ? list->rows().size() : 0;
        if (dialog)
            dialog->close();
        game::hud::HudManager::update();
    }
    if (rows != 50)
        state.SkipWithError("the results did not list 50 rows");
}
BENCHMARK(BM_ResultsList50)->Unit(benchmark::kMillisecond);

void BM_RankRows(benchmark::State& state) {
    ChallengeBenchWorld world;
    const auto finished = resultsBenchState();
    std::vector<game::hud::ChallengeResultsScrollCollection::PlayerPtr> all;
    // Players of both alliances are collected here; the 57 passed to rankedPlayers picks the side.
    for (const auto& [id, player] : finished->m_ChallengePlayerStates)
        all.push_back(player);
    size_t ranked = 0;
    for (auto _ : state) {
        // Declared inside the loop so that each iteration starts with an empty vector.
        // rankedPlayers fills it and rankRows then works on those points, so the two calls must
        // stay in this order.
        std::vector<int32_t> points;
        const auto order = game::hud::ChallengeResultsScrollCollection::rankedPlayers(all, 57, &points);
        benchmark::DoNotOptimize(order.data());
        const auto ranks = game::hud::ChallengeResultsScrollCollection::rankRows(points);
        benchmark::DoNotOptimize(ranks.data());
        ranked = ranks.size();
    }
    if (ranked != 50)
        state.SkipWithError("not 50 players ranked");
}
BENCHMARK(BM_RankRows)->Unit(benchmark::kMicrosecond);

// Planet 3 of that world held by 58 with six defenders and the capture record.
std::shared_ptr<managers::ChallengePlanet> planetBenchPlanet() {
    const auto map = managers::AllianceManager::getChallengeMap();
    // Planet 3 is one of the two that the world gives to alliance 58, so the card shows an enemy
    // planet.
    const auto planet = map ? map->getPlanet(3) : nullptr;
    if (!planet)
        return nullptr;
    auto record = std::make_shared<managers::vo::BattleLogRecordVO>();
    record->m_Id = 7001;
    record->m_AttackerId = 900001;
    record->m_DefenderId = 42;
    planet->m_PlanetState->m_BattleRecord = record;
    // With the server time still at 1000000 this gives 996400, the moment the challenge started.
    planet->m_PlanetState->m_CaptureTime = managers::TimeManager::getServerTime() - 3600;
    planet->setRarityCap(100);
    return planet;
}

void BM_OpenPlanetDialog(benchmark::State& state) {
    ChallengeBenchWorld world;
    const auto planet = world.ready ? planetBenchPlanet() : nullptr;
    if (!planet) {
        state.SkipWithError("no bundled art or challenge planet");
        return;
    }
    const rt::Value carried = managers::ChallengePlanetValue::wrap(planet);
    size_t defenders = 0;
    for (auto _ : state) {
        const auto card = game::hud::HudCreationManager::challengePlanetInfoDialog(carried);
        game::hud::HudManager::update();
        // Counted before close(), while the card still has its defenders; no card counts as 0.
        defenders = card ? card->defendingPets().size() : 0;
        if (card)
            card->close();
        game::hud::HudManager::update();
    }
    if (defenders != 6)
        state.SkipWithError("the card did not show six defenders");
}
BENCHMARK(BM_OpenPlanetDialog)->Unit(benchmark::kMicrosecond);

// The pets the challenge may send: one of the player's, partyable.
class PlanetBenchPets final : public managers::AllianceChallengeServices {
public:
    explicit PlanetBenchPets(std::shared_ptr<engine::Pet> pet) : m_Pet(std::move(pet)) {}
    int32_t localPlayerId() override { return 42; }
    std::vector<int32_t> petIndexes() override { return {0}; }
    // Returns one entry per index asked for, each the same pet, so the answer has the length of
    // the request and an empty request gives an empty list.
    std::vector<PetPtr> partyablePets(const std::vector<int32_t>& indexes) override {
        return std::vector<PetPtr>(indexes.size(), m_Pet);
    }

private:
    std::shared_ptr<engine::Pet> m_Pet;
};

// Challenge fuel of up to five, slow to come back.
class PlanetBenchFuel final : public game::PlayerServices {
public:
    int32_t challengeFuelMax() override { return 5; }
    // One period is ten hours, far longer than a run, so the fuel set by the benchmark stays as it
    // was set.
    int32_t challengeFuelRegenPeriodMinutes() override { return 600; }
};

void BM_AttackChecks(benchmark::State& state) {
    ChallengeBenchWorld world;
    const auto planet = world.ready ? planetBenchPlanet() : nullptr;
    const auto& player = game::Player::player();
    auto pet = player ? player->newPetById(21, 1, rt::Value::null(), "", rt::Value::null()) : nullptr;
    // Tested before anything is installed, so this return has no services to put back. It also
    // covers the save data pointers that are followed below.
    if (!planet || !pet || !player->m_PlayerSaveData || !player->m_PlayerSaveData->m_ChallengeSaveData) {
        state.SkipWithError("no challenge planet or pet");
        return;
    }
    // install hands back the services that were in place; they are kept so that the end of the
    // benchmark can restore them.
    const auto previousFuel = game::PlayerServices::install(std::make_shared<PlanetBenchFuel>());
    // Three of at most five: enough to attack with, yet below the maximum.
    player->m_PlayerSaveData->m_ChallengeSaveData->setChallengeFuel(3);
    // Stamped with the current server time, so no regeneration time has passed when the checks
    // begin.
    player->m_PlayerSaveData->m_ChallengeSaveData->setChallengeFuelSts(
        static_cast<uint32_t>(managers::TimeManager::getServerTime()));
    // Installed before the card is made, so the card finds the one partyable pet from the start.
    const auto previous = managers::AllianceChallengeServices::install(std::make_shared<PlanetBenchPets>(pet));
    const auto card =
        game::hud::HudCreationManager::challengePlanetInfoDialog(managers::ChallengePlanetValue::wrap(planet));
    game::hud::HudManager::update();
    using Check = game::hud::dialog::ChallengePlanetInfoDialog::AttackCheck;
    // Starts at a refusal, so only a real checkAttack() call can turn it into Passed.
    Check result = Check::Cooldown;
    for (auto _ : state) {
        result = card->checkAttack();
        benchmark::DoNotOptimize(result);
    }
    // Any other result means that a check refused the attack, and the time would not stand for
    // five passing checks.
    if (result != Check::Passed)
        state.SkipWithError("the checks did not all pass");
    // The card closes while the substitute services are still installed; they are then put back in
    // the reverse order of their installation.
    card->close();
    managers::AllianceChallengeServices::install(previous);
    game::PlayerServices::install(previousFuel);
}
BENCHMARK(BM_AttackChecks)->Unit(benchmark::kMicrosecond);

} // namespace
