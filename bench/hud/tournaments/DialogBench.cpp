// BM_PoolRefresh: over the bundled art, the panel of a running pool of 9 players rebuilt on the pool
// event (rows, rarity, countdown). Aim: under 8 ms.
// BM_OpenOpponentCard: over the party editor's home world, the card of an opponent with a party of six
// opened, drawn once and closed. Aim: under 8 ms.
// BM_OpenMpPreBattle: over the party editor's home world, the tournament pre-battle dialog on an
// opponent with a party of six opened, drawn once (both parties, the stakes, the rarity) and closed,
// the opponent's record released with it. Aim: under 10 ms.
// BM_BattleLogRows: over the same world, the battle log of a pool of 30 battles with records opened
// (each record decoded, its beasts built without animations, the rows drawn) and closed. Aim: under 60
// ms.

#include "hud/DialogBenchSupport.h"

namespace {

// ---- the tournament pool panel and the opponent card ----

// A running common pool of event 3 whose first member is the local player.
std::shared_ptr<game::TournamentPool> poolBenchPool(int32_t players) {
    // Turns a list of key and value pairs into a dynamic object, the form in which the reply
    // carries its records.
    const auto object = [](std::initializer_list<std::pair<const char*, rt::Value>> fields) {
        auto made = rt::Object::create();
        for (const auto& [key, value] : fields)
            made->set(key, value);
        return rt::Value(made);
    };
    auto pools = rt::Array::create();
    // Pool 5 belongs to event 3 and ends 3600 s after 1000000. The callers set the server time to
    // 1000000, so an hour is left on the countdown.
    pools->push(object({{"tournamentPoolId", rt::Value(5)}, {"id", rt::Value(3)}, {"tournamentId", rt::Value(3)},
                        {"rarity", rt::Value("common")}, {"status", rt::Value(4)},
                        {"finished_at", rt::Value(1000000 + 3600)}, {"cup", rt::Value(0)}, {"tier", rt::Value(1)},
                        {"battles", rt::Value(rt::Array::create())}}));
    auto members = rt::Array::create();
    for (int32_t index = 0; index < players; ++index) {
        // The first member takes the local player's id, the others 71, 72 and so on. In a pool of
        // two the second is 71, the id that attackBenchOpponent gives its player.
        const int32_t id = index == 0 ? static_cast<int32_t>(game::Globals::playerID) : 70 + index;
        members->push(object({{"tournamentPoolId", rt::Value(5)}, {"player_id", rt::Value(id)},
                              {"username", rt::Value("p" + std::to_string(id))}, {"token", rt::Value(3)},
                              {"attacks", rt::Value(3)}, {"wins", rt::Value(index)}}));
    }
    // The reply is a list by position: the call's name, the pools, then the members. The members
    // find their pool by the id 5 they carry.
    auto reply = rt::Array::create();
    reply->push(rt::Value("getTournamentPoolInfo"));
    reply->push(rt::Value(pools));
    reply->push(rt::Value(members));
    // The data goes in through the handler of the service's reply, so the manager builds the pool
    // itself and the lookup below can find it. Callers test the result for null.
    game::MPTournamentManager::onTournamentPoolsComplete(reply);
    return game::MPTournamentManager::getPool(5);
}

// Enables the panel on a pool of nine and draws it before the loop. An iteration then sends the
// pool event and runs the update that rebuilds the rows.
void BM_PoolRefresh(benchmark::State& state) {
    DialogBenchRuntime runtime;
    if (!dialogBenchLoadBundledArt(state))
        return;
    managers::TimeManager::init();
    // Must agree with the times in poolBenchPool, which are counted from the same 1000000.
    managers::TimeManager::setServerTime(1000000);
    // The manager is global: it is emptied of earlier pools and given its definitions before the
    // new pool is loaded.
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    const auto pool = poolBenchPool(9);
    auto display = art::ArtLibrary::create("MPTournamentsPoolMC");
    if (!display || !pool) {
        state.SkipWithError("no pool panel art or no pool");
        return;
    }
    runtime.stage->addChild(display);
    auto panel = game::hud::HudElement::create<game::hud::MPTournamentPoolElements>(display, nullptr);
    // The first build happens here, outside the time, so the loop measures rebuilding alone.
    panel->enable(pool);
    game::hud::HudManager::update();
    rt::Event changed{std::string(game::MPTournamentManager::kTournamentPoolInfoChanged)};
    for (auto _ : state) {
        panel->dispatchEvent(changed);
        game::hud::HudManager::update();
    }
    // A panel without a list gives nullopt, which the check below treats like a wrong number of
    // rows. The reference keeps the temporary optional alive.
    const auto& rows = panel->list() ? panel->list()->rows() : std::nullopt;
    if (!rows || rows->size() != 9)
        state.SkipWithError("the rebuilt panel has not 9 rows");
    // The panel goes first, while the manager still has the pool it shows, and the update follows
    // before the managers are reset.
    panel->cleanup();
    game::hud::HudManager::update();
    game::MPTournamentManager::reset();
    managers::TimeManager::reset();
}
BENCHMARK(BM_PoolRefresh)->Unit(benchmark::kMicrosecond);

// Player 71's record as its load gives it: six pets, all in event 3's tournament party.
game::Player::PlayerPtr attackBenchOpponent() {
    // Players are found by id, so an earlier 71 is cleaned up before another is created under the
    // same number.
    if (const auto old = game::Player::getInstance(71))
        old->cleanup();
    auto options = rt::Object::create();
    options->set("playerID", 71);
    // No stored record is loaded; the save is filled by hand below.
    options->set("loadBlobData", false);
    const auto opponent = game::Player::create(rt::Value(options));
    auto& saved = *opponent->m_PlayerSaveData;
    // The record is opened for writing here and closed again once the pets and the party are in.
    saved.setReadWrite(true);
    // The party is stored under the event's record, and the event id 3 is the one poolBenchPool
    // gives its pool.
    auto eventRecord = io2::MPTournamentSaveData::create(std::nullopt, saved.m_Mptournaments);
    eventRecord->setEventId(3);
    static constexpr int32_t kParty[] = {21, 484, 239, 534, 105, 66};
    for (int32_t slot = 0; slot < 6; ++slot) {
        auto pet = io2::PetSaveData::create(std::nullopt, saved.m_Pets);
        pet->setIndex(slot);
        pet->setTagId(kParty[slot]);
        pet->setLevel(5);
        // The party holds the index of a pet, not its tag. Slot 2 holds index 2, and the pet with
        // that index has the tag 239.
        eventRecord->m_Party->setAt(slot, rt::Value(slot));
    }
    saved.setReadWrite(false);
    // Runs last, because it works on the finished save.
    opponent->loadPlayerHandler();
    return opponent;
}

// One opponent and one pool serve all iterations; an iteration opens the card, draws it, counts
// the beasts shown and closes it.
void BM_OpenOpponentCard(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    const auto pool = poolBenchPool(2);
    const auto opponent = attackBenchOpponent();
    // The local player is put in first, so the last entry of a pool of two is taken as the
    // opponent's. A missing pool gives a null entry, reported after the loop.
    const auto entry = pool ? pool->getPlayers().back() : nullptr;
    size_t shown = 0;
    for (auto _ : state) {
        // Values hold plain objects, so the entry and the pool are cast to their base first. The
        // cast of a null pointer stays null.
        auto card = game::hud::HudCreationManager::tournamentPlayerInfoDialog(
            rt::Value(std::static_pointer_cast<rt::Object>(entry)), opponent,
            rt::Value(std::static_pointer_cast<rt::Object>(pool)));
        game::hud::HudManager::update();
        shown = card ? card->challengeMonsters().size() : 0;
        // Leaves with shown at 0, so the check after the loop reports the failure once the cleanup
        // is done.
        if (!card)
            break;
        card->close();
        game::hud::HudManager::update();
    }
    // The opponent was made outside the loop and is released here once, unlike in
    // BM_OpenMpPreBattle, where each dialog takes its own.
    opponent->cleanup();
    game::MPTournamentManager::reset();
    if (shown != 6 || !entry)
        state.SkipWithError("no card of an opponent with a party of six");
}
BENCHMARK(BM_OpenOpponentCard)->Unit(benchmark::kMicrosecond);

// ---- the tournaments hub ----

// `count` common events open for registration, the first one registered.
void hubBenchEvents(int32_t count) {
    auto events = rt::Array::create();
    for (int32_t index = 0; index < count; ++index) {
        auto event = rt::Object::create();
        // Ids run from 100 upwards; with twelve events the last is 111.
        event->set("id", rt::Value(100 + index));
        event->set("restrict_id", rt::Value(0));
        event->set("rarity", rt::Value("common"));
        event->set("status", rt::Value(1));
        event->set("namespace", rt::Value("default"));
        // Registration opened 100 s before the bench's clock and the events start an hour or more
        // after it, so they are open for registration now.
        event->set("registration_started_at", rt::Value(1000000 - 100));
        // Each event starts one second after the one before, so no two share a start time: index 5
        // starts at 1003605.
        event->set("started_at", rt::Value(1000000 + 3600 + index));
        event->set("finished_at", rt::Value(1000000 + 90000));
        events->push(rt::Value(event));
    }
    // Wraps a result as the manager's handlers take it, with a name in the first place and the
    // result in the second.
    const auto reply = [](const rt::Value& result) {
        auto made = rt::Array::create();
        made->push(rt::Value("service"));
        made->push(result);
        return made;
    };
    // The id of the first event above, which makes that one the registered event.
    auto registered = rt::Array::create();
    registered->push(rt::Value(100));
    // The events go in before the registration, which refers to one of them by id.
    game::MPTournamentManager::onLoadTournamentsComplete(reply(rt::Value(events)));
    game::MPTournamentManager::onLoadRegistrationComplete(reply(rt::Value(registered)));
}

// BM_OpenHub: over the bundled art and the party editor's home world, the
// tournaments hub of a named player over twelve events, made by its creator,
// drawn once and closed. Aim: under 20 ms. BM_HubSwitchMode: on the open hub
// the other mode chosen (the list rebuilt, a row and its panel selected).
// Aim: under 10 ms.
void BM_OpenHub(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    // The name is a global, so the former one is kept and put back after the loop; the hub is
    // opened for a named player.
    const std::string previousName = game::Globals::playerName;
    game::Globals::playerName = "Zo";
    hubBenchEvents(12);
    int32_t mode = 0;
    for (auto _ : state) {
        auto hub = game::hud::HudCreationManager::tournamentDialog(rt::Value::null());
        game::hud::HudManager::update();
        // Read before the close and kept for the check at the end, which expects a hub without an
        // argument to open in multiplayer mode.
        mode = hub ? hub->mode() : 0;
        if (!hub)
            break;
        hub->close();
        game::hud::HudManager::update();
    }
    game::Globals::playerName = previousName;
    // The hub keeps state beyond a single dialog, so it is reset too, ahead of the manager.
    game::hud::dialog::TournamentDialog::reset();
    game::MPTournamentManager::reset();
    if (mode != game::hud::dialog::TournamentDialog::kModeMultiplayer)
        state.SkipWithError("no hub in multiplayer mode");
}
BENCHMARK(BM_OpenHub)->Unit(benchmark::kMicrosecond);

// Opens the hub once and keeps it open. An iteration chooses the mode that is not showing and runs
// one update, so opening and closing stay out of the time.
void BM_HubSwitchMode(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    const std::string previousName = game::Globals::playerName;
    game::Globals::playerName = "Zo";
    hubBenchEvents(12);
    auto hub = game::hud::HudCreationManager::tournamentDialog(rt::Value::null());
    game::hud::HudManager::update();
    // The order matters: the hub is tested before its buttons are asked for. From here on the flag
    // tells whether the last step worked.
    bool switched = hub && hub->multiplayerButton() && hub->challengeButton();
    for (auto _ : state) {
        // Stops on a missing hub or button before either is used, and after a switch that failed.
        if (!switched)
            break;
        // True while the multiplayer mode shows, which makes the trials the next choice. The mode
        // therefore alternates, and two iterations come back to where they began.
        const bool trials = hub->mode() == game::hud::dialog::TournamentDialog::kModeMultiplayer;
        switched = hub->select(trials ? hub->challengeButton() : hub->multiplayerButton());
        game::hud::HudManager::update();
    }
    // The hub may be null here, as a failed creation also comes this way.
    if (hub)
        hub->close();
    game::hud::HudManager::update();
    game::Globals::playerName = previousName;
    game::hud::dialog::TournamentDialog::reset();
    game::MPTournamentManager::reset();
    // Checked after the cleanup, so the name and the managers are restored on failure too.
    if (!switched)
        state.SkipWithError("the hub did not switch modes");
}
BENCHMARK(BM_HubSwitchMode)->Unit(benchmark::kMicrosecond);

// Sets up the pool and the stakes once, but needs a new opponent for each dialog. An iteration
// times the creation, the first draw of both parties and the close with its update.
void BM_OpenMpPreBattle(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    // Set after the reset and before any dialog is made, since the dialog shows them.
    game::MPTournamentManager::setStakes(24, -24);
    const auto pool = poolBenchPool(2);
    const auto entry = pool ? pool->getPlayers().back() : nullptr;
    size_t shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The dialog owns its opponent's record and releases it when it closes.
        auto opponent = attackBenchOpponent();
        // Building the opponent's six pets is preparation and stays out of the time; the clock
        // runs again from the dialog's creation.
        state.ResumeTiming();
        auto dialog = game::hud::HudCreationManager::mpPreBattleDialog(
            opponent, rt::Value(std::static_pointer_cast<rt::Object>(entry)),
            rt::Value(std::static_pointer_cast<rt::Object>(pool)));
        game::hud::HudManager::update();
        // Counted before the close; a dialog that was not made leaves 0 and fails the check below.
        shown = dialog ? dialog->enemyMonsters().size() : 0;
        if (!dialog)
            break;
        dialog->close();
        game::hud::HudManager::update();
    }
    game::MPTournamentManager::reset();
    if (shown != 6 || !entry)
        state.SkipWithError("no pre-battle dialog on an opponent with a party of six");
}
BENCHMARK(BM_OpenMpPreBattle)->Unit(benchmark::kMicrosecond);

// A record of six bundled beasts a side.
std::string attackBenchRecord() {
    auto record = std::make_shared<game::battle::BattleRecordData>();
    static constexpr int32_t kSide[] = {21, 484, 239, 534, 105, 66};
    // Walks the two lists by pointer, so both sides are filled in place with the same six beasts.
    for (const rt::Value* list : {&record->m_PlayerMonsters, &record->m_EnemyMonsters}) {
        // A reference to the record's own storage: what is pushed here is in the record when it is
        // turned into text.
        auto& items = list->as<rt::VectorObject>()->items();
        for (const int32_t id : kSide) {
            auto beast = rt::Object::create();
            beast->set("tagId", rt::Value(id));
            beast->set("level", rt::Value(5));
            items.push_back(rt::Value(beast));
        }
    }
    return game::battle::BattleRecordData::toString(*record);
}

// Builds a pool whose thirty battles carry records, then opens and closes its log. The decoding of
// the records and the building of the beasts fall inside the loop.
void BM_BattleLogRows(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    auto pools = rt::Array::create();
    auto battles = rt::Array::create();
    // Encoded once and shared by the thirty battles; writing the text is not part of the time.
    const std::string text = attackBenchRecord();
    for (int32_t index = 0; index < 30; ++index) {
        auto battle = rt::Object::create();
        battle->set("battle_id", rt::Value(900 + index));
        battle->set("pool_id", rt::Value(5));
        // The sides alternate: at even indexes the local player attacks 71, at odd ones 71 attacks
        // the local player.
        battle->set("attacker_id", rt::Value(index % 2 ? 71 : static_cast<int32_t>(game::Globals::playerID)));
        battle->set("defender_id", rt::Value(index % 2 ? static_cast<int32_t>(game::Globals::playerID) : 71));
        // The outcome is text, not a number. Indexes divisible by three get 0, so of thirty
        // battles ten carry 0 and twenty carry 1.
        battle->set("victory", rt::Value(index % 3 ? "1" : "0"));
        battle->set("record", rt::Value(text));
        battles->push(rt::Value(battle));
    }
    auto poolObject = rt::Object::create();
    // The same fields as in poolBenchPool, written out here because that helper gives its pool an
    // empty list of battles.
    for (const auto& [key, value] :
         std::initializer_list<std::pair<const char*, rt::Value>>{
             {"tournamentPoolId", rt::Value(5)}, {"id", rt::Value(3)}, {"tournamentId", rt::Value(3)},
             {"rarity", rt::Value("common")}, {"status", rt::Value(4)}, {"finished_at", rt::Value(1000000 + 3600)},
             {"cup", rt::Value(0)}, {"tier", rt::Value(1)}, {"battles", rt::Value(battles)}})
        poolObject->set(key, value);
    pools->push(rt::Value(poolObject));
    auto members = rt::Array::create();
    // The two sides of the battles above, so the ids in each record of the log belong to a member
    // of the pool.
    for (const int32_t id : {static_cast<int32_t>(game::Globals::playerID), 71}) {
        auto member = rt::Object::create();
        member->set("tournamentPoolId", rt::Value(5));
        member->set("player_id", rt::Value(id));
        member->set("username", rt::Value("p" + std::to_string(id)));
        members->push(rt::Value(member));
    }
    auto reply = rt::Array::create();
    reply->push(rt::Value("getTournamentPoolInfo"));
    reply->push(rt::Value(pools));
    reply->push(rt::Value(members));
    game::MPTournamentManager::onTournamentPoolsComplete(reply);
    const auto pool = game::MPTournamentManager::getPool(5);
    size_t rows = 0;
    size_t pets = 0;
    for (auto _ : state) {
        auto log = game::hud::HudCreationManager::tournamentBattleLog(
            rt::Value(std::static_pointer_cast<rt::Object>(pool)));
        game::hud::HudManager::update();
        // A missing log or list becomes nullopt and counts as no rows.
        const auto& list = log && log->list() ? log->list()->rows() : std::nullopt;
        rows = list ? list->size() : 0;
        // Set back in each iteration; otherwise a second pass would count twelve beasts instead of
        // six.
        pets = 0;
        // Looks at the attackers of the first row alone, and a beast that was not built does not
        // count.
        if (list && !list->empty())
            for (const auto& pet : list->front()->attackerPets())
                pets += pet ? 1 : 0;
        if (!log)
            break;
        log->close();
        game::hud::HudManager::update();
    }
    game::MPTournamentManager::reset();
    if (rows != 30 || pets != 6)
        state.SkipWithError("the log has not 30 rows with six beasts each");
}
BENCHMARK(BM_BattleLogRows)->Unit(benchmark::kMillisecond);

// ---- the other battles' results and the ended pool's reward ----

// The alliance challenge's, the trial's (trial 101 at difficulty 2, three
// rewards) and the tournament's result over a party of six, by the argument.
std::shared_ptr<game::hud::dialog::BattleResultDialog>
resultBenchOpen(int64_t kind, const std::shared_ptr<game::TournamentPool>& pool) {
    game::battle::BattleOutcome outcome;
    outcome.victory = true;
    auto items = std::make_shared<game::battle::EndBattleItemsVO>();
    // The points and the rewards go to the alliance challenge and the trial. The tournament's
    // result is given the pool instead and does not receive these items.
    items->m_ChallengePlanetPoints = 350;
    // The list is held by pointer, so it has to be made before the rewards are pushed.
    items->m_Rewards = std::make_shared<std::vector<std::shared_ptr<engine::RewardTag>>>();
    for (int32_t value : {5, 6, 7}) {
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = "currency2";
        reward->m_Value = value;
        items->m_Rewards->push_back(reward);
    }
    std::shared_ptr<game::hud::dialog::BattleResultDialog> dialog;
    // 0 is the alliance challenge, 1 the trial, and any other value the tournament.
    if (kind == 0)
        dialog = game::hud::HudCreationManager::endAllianceChallengeBattleDialog(nullptr, outcome, items,
                                                                                 rt::Value::null());
    else if (kind == 1)
        dialog = game::hud::HudCreationManager::endChallengeBattleDialog(
            nullptr, outcome, items, managers::ChallengeManager::getChallenge(101), 2);
    else
        dialog = game::hud::HudCreationManager::endMPTournamentBattleDialog(nullptr, outcome, pool);
    // The first draw is done here, so it falls into the time of the caller's loop together with
    // the making of the rewards.
    game::hud::HudManager::update();
    return dialog;
}

// Runs once for each kind of result. The party is filled for that kind before the loop; an
// iteration opens the result, counts the pets it bound and closes it.
void BM_OpenResultDialogs(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    const auto& player = game::Player::player();
    // Indexed by the benchmark's argument, in the same order as the kinds of resultBenchOpen.
    // Another argument needs an entry here as well.
    static constexpr int32_t kParties[] = {game::Player::kPartyIdAllianceChallenge, game::Player::kPartyIdChallenge,
                                           game::Player::kPartyIdTournament};
    const int32_t party = kParties[state.range(0)];
    // Puts the player's first six pets into the party of this kind. A slot takes the pet's own
    // index, which need not be its place in the list.
    for (int32_t slot = 0; slot < 6; ++slot)
        player->setPartySlot(slot, player->pets()[static_cast<size_t>(slot)]->getIndex(), party);
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    game::MPTournamentManager::setStakes(20, -25);
    const auto pool = poolBenchPool(2);
    // Tested for the trial alone, and before the loop, so resultBenchOpen gets a trial that
    // exists.
    if (state.range(0) == 1 && !managers::ChallengeManager::getChallenge(101)) {
        state.SkipWithError("no trial 101 in the bundled content");
        return;
    }
    state.SetLabel(state.range(0) == 0 ? "alliance challenge" : state.range(0) == 1 ? "trial" : "tournament");
    int32_t pets = 0;
    for (auto _ : state) {
        auto dialog = resultBenchOpen(state.range(0), pool);
        if (!dialog)
            break;
        pets = 0;
        // The pets are read back through the HUD variables that the dialog binds, pet0 to pet5
        // under its own name. This has to happen before the close; a slot with no value adds
        // nothing.
        for (int32_t slot = 0; slot < 6; ++slot)
            pets += game::hud::HudVariableManager::getValue(dialog->getHudElementName("pet", "pet" + std::to_string(slot)))
                            .isNullish()
                        ? 0
                        : 1;
        dialog->close();
        game::hud::HudManager::update();
    }
    game::MPTournamentManager::reset();
    if (pets != 6)
        state.SkipWithError("the result did not show the party of six");
}
BENCHMARK(BM_OpenResultDialogs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The reward of the bundled bronze cup's first place: its tier's rewards
// bound, the first redraw, closed without Collect (which gives the pool back
// its uncollected mark).
void BM_OpenTournamentReward(benchmark::State& state) {
    // Opens the same pool's reward again and again.
    PartyEditorBenchRuntime runtime;
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    const auto pool = poolBenchPool(9);
    // The dialog needs the local player's entry and the rewards of the pool's cup. The pool is
    // tested first, as the other two are read through it.
    if (!pool || !pool->m_Player || !game::MPTournamentManager::getRewards(pool->m_Cup)) {
        state.SkipWithError("no pool of the local player or no rewards of its cup");
        return;
    }
    const rt::Value held(std::static_pointer_cast<rt::Object>(pool));
    size_t rewards = 0;
    for (auto _ : state) {
        // The first argument is the place, here the first.
        auto dialog = game::hud::HudCreationManager::tournamentRewardDialog(1, held);
        game::hud::HudManager::update();
        if (!dialog)
            break;
        // Taken while the dialog is open; a dialog without a reward list counts as 0 and fails the
        // check after the loop.
        rewards = dialog->rewards() ? dialog->rewards()->size() : 0;
        dialog->close();
        game::hud::HudManager::update();
    }
    game::MPTournamentManager::reset();
    if (rewards == 0)
        state.SkipWithError("the first place showed no rewards");
}
BENCHMARK(BM_OpenTournamentReward)->Unit(benchmark::kMicrosecond);

// ---- trials ----

// The content's first trial with six enemies (its first spawn six times): the card's fullest party.
std::shared_ptr<managers::vo::ChallengeTag> trialBenchSixEnemies() {
    // Copies the trial and replaces the copy's spawns. The result is null when the trial, the copy
    // or its first spawn is missing, and callers test for that.
    const auto content = managers::ChallengeManager::getChallenge(101);
    if (!content)
        return nullptr;
    // The trial belongs to the loaded content, so the change is made on a copy and the manager's
    // own trial keeps its party.
    auto six = engine::Utils::clone(rt::Value(content)).as<managers::vo::ChallengeTag>();
    const auto spawns = content->m_SpawnInfo.as<rt::VectorObject>();
    if (!six || !spawns || spawns->items().empty())
        return nullptr;
    // Takes over the element type of the original list, so the new one can stand in its place.
    auto vector = rt::VectorObject::create(spawns->typeName());
    for (int slot = 0; slot < 6; ++slot)
        vector->push(spawns->items().front());
    six->m_SpawnInfo = rt::Value(vector);
    return six;
}

// The card over six enemies: the hub builds them, the first redraw, the close.
void BM_OpenTrialCard(benchmark::State& state) {
    // The enemies are built as part of opening the card and so are in the time;
    // BM_OpenTrialPreBattle builds its enemies before the loop.
    PartyEditorBenchRuntime runtime;
    const auto trial = trialBenchSixEnemies();
    if (!trial) {
        state.SkipWithError("no trial 101 in the content");
        return;
    }
    for (auto _ : state) {
        auto card = game::hud::HudCreationManager::tournyChallengeInfoDialog(trial, 1);
        game::hud::HudManager::update();
        // Checked in each iteration, before the close, so a card with a short party ends the run
        // at once.
        if (!card || card->boundEnemySlots().size() != 6) {
            state.SkipWithError("not six enemies on the card");
            break;
        }
        card->close();
        game::hud::HudManager::update();
    }
    // Drops the state that the hub's class keeps between dialogs, on the way out of a failed run
    // too.
    game::hud::dialog::TournamentDialog::reset();
}
BENCHMARK(BM_OpenTrialCard)->Unit(benchmark::kMicrosecond);

// The pre-battle dialog over the hub's six enemies: bindings, the first redraw, the close.
void BM_OpenTrialPreBattle(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    const auto trial = trialBenchSixEnemies();
    if (!trial) {
        state.SkipWithError("no trial 101 in the content");
        return;
    }
    // The pre-battle dialog shows enemies that the hub has already made, so they are built here,
    // once and outside the time. The trial and the second argument are the same as in the dialog's
    // call below.
    game::hud::dialog::TournamentDialog::createMonstersFromChallenge(*trial, 1);
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::challengePreBatleDialog(trial, 1);
        game::hud::HudManager::update();
        // The null test comes first; a dialog that did not pick up the six enemies made above ends
        // the loop.
        if (!dialog || dialog->enemyMonsters().size() != 6) {
            state.SkipWithError("not six enemies before the battle");
            break;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
    game::hud::dialog::TournamentDialog::reset();
}
BENCHMARK(BM_OpenTrialPreBattle)->Unit(benchmark::kMicrosecond);

} // namespace
