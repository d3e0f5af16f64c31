// BM_OpenPvePreBattle: over the bundled art and the party editor's home world with a full home party,
// the campaign pre-battle dialog of battle 11 against six enemies (its three star rewards bound), made
// by its creator, drawn once and closed (the enemies released). Aim: under 10 ms.
// BM_OpenPvpPreBattle: over that home world with a full home party, the raid search dialog made by its
// creator, drawn once and closed. Aim: under 10 ms.
// BM_PvpHoldSecond: the open raid dialog holding an opponent of six pets, one second of its countdown
// and the redraw it asks for. Aim: under 100 us.
// BM_OpenEndBattleDialog: over that home world, the end-of-battle dialog of a campaign victory of
// three stars with four rewards (two of no star bound at once), made by its creator, drawn once and
// closed. Aim: under 10 ms.
// BM_EndBattleCountFrame: one frame of its lunar and experience count-up (both texts written, the
// redraw pass). Aim: under 50 us.
// BM_AttackedNoticeFrame: the open under-attack notice's frame once a whole second has passed (the
// count text looked up, its font picked and fitted). Aim: under 20 us.

#include "hud/DialogBenchSupport.h"

namespace {

// Opening over 40 habitat pets: the sorted list, the first redraw, the close.
void BM_OpenPartyEditor(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    for (auto _ : state) {
        auto editor = game::hud::HudCreationManager::spaceshipDialog(0, true, rt::Value::null());
        game::hud::HudManager::update();
        if (!editor || editor->availablePets().size() != 40) {
            state.SkipWithError("no editor over 40 pets");
            break;
        }
        editor->close();
    }
}
BENCHMARK(BM_OpenPartyEditor)->Unit(benchmark::kMillisecond);

// One drag step over the six slots.
void BM_DragPreview(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    auto editor = game::hud::HudCreationManager::spaceshipDialog(0, true, rt::Value::null());
    game::hud::HudManager::update();
    if (!editor || editor->availablePets().empty() || !editor->partyHud()[5]) {
        state.SkipWithError("no editor");
        return;
    }
    const auto pet = editor->availablePets().front();
    const auto bounds = editor->partyHud()[5]->getDisplay()->getBounds(game::Globals::nativeStage);
    for (auto _ : state)
        editor->onPetDrag(pet, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
}
BENCHMARK(BM_DragPreview)->Unit(benchmark::kMicrosecond);

// ---- the campaign pre-battle dialog and the under-attack notice ----

// The game's enemies for a battle, six of them: the battle's own and, to
// fill the other side, those of battle 13.
class PreBattleBenchServices final : public game::hud::HudServices {
public:
    std::vector<std::shared_ptr<engine::Monster>>
    createMonstersWithBattleTagBeforeBattle(const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        std::vector<std::shared_ptr<engine::Monster>> enemies;
        const auto* player = game::Player::player().get();
        for (const auto& tag : {battle, managers::CampaignManager::getBattleTagById(13)}) {
            if (!tag)
                continue;
            for (const auto& monster : managers::CampaignManager::createMonstersFromCampaignBattleTag(*tag, player, false))
                if (enemies.size() < 6)
                    enemies.push_back(monster);
        }
        return enemies;
    }
    void addTutorialTarget(std::string_view, const std::shared_ptr<rt::DisplayObject>&) override {}
    void removeTutorialTarget(std::string_view, const std::shared_ptr<rt::DisplayObject>&) override {}
};

void BM_OpenPvePreBattle(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    const auto& player = game::Player::player();
    for (int32_t slot = 0; slot < 6; ++slot)
        player->setPartySlot(slot, player->pets()[static_cast<size_t>(slot)]->getIndex(), game::Player::kPartyIdDefault);
    auto previous = game::hud::HudServices::install(std::make_shared<PreBattleBenchServices>());
    const auto planet = managers::CampaignManager::getCampaignPlanetTagById(1);
    const auto battle = managers::CampaignManager::getBattleTagById(11);
    size_t enemies = 0;
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::pvePreBattleDialog(nullptr, planet, battle);
        game::hud::HudManager::update();
        enemies = dialog ? dialog->enemyMonsters().size() : 0;
        if (!dialog || !dialog->defenders())
            break;
        dialog->close();
        game::hud::HudManager::update();
    }
    game::hud::HudServices::install(previous);
    if (enemies != 6 || !battle || !battle->m_ThirdStarReward)
        state.SkipWithError("no pre-battle dialog of battle 11 against six with three rewards");
}
BENCHMARK(BM_OpenPvePreBattle)->Unit(benchmark::kMicrosecond);

// ---- the raid search dialog ----

void fillPvpBenchParty(game::Player& player) {
    for (int32_t slot = 0; slot < 6; ++slot)
        player.setPartySlot(slot, player.pets()[static_cast<size_t>(slot)]->getIndex(), game::Player::kPartyIdDefault);
}

void BM_OpenPvpPreBattle(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    const auto& player = game::Player::player();
    fillPvpBenchParty(*player);
    size_t shown = 0;
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::pvpPreBattleDialog();
        game::hud::HudManager::update();
        if (!dialog || !dialog->attackers())
            break;
        shown = player->createPartyAsPets(false, game::Player::kPartyIdDefault, -1).size();
        dialog->close();
        game::hud::HudManager::update();
    }
    if (shown != 6)
        state.SkipWithError("no raid dialog over a party of six");
}
BENCHMARK(BM_OpenPvpPreBattle)->Unit(benchmark::kMicrosecond);

void BM_PvpHoldSecond(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    const auto& player = game::Player::player();
    fillPvpBenchParty(*player);
    auto dialog = game::hud::HudCreationManager::pvpPreBattleDialog();
    game::hud::HudManager::update();
    // The home player stands in as the opponent: a party of six with medals.
    if (!dialog) {
        state.SkipWithError("no raid dialog");
        return;
    }
    dialog->onGetPlayer(player);
    game::hud::HudManager::update();
    const double now = managers::TimeManager::getServerTime();
    for (auto _ : state) {
        // The same second each time, so the hold never runs out.
        managers::TimeManager::setServerTime(now + 1);
        dialog->onTimerUpdate();
        dialog->updateDisplay();
        game::hud::HudManager::update();
        benchmark::DoNotOptimize(dialog->fieldText("validTimeCountdown"));
    }
    const bool held = dialog->isHolding();
    // The stand-in opponent is the home player: not released at close.
    dialog->close();
    game::hud::HudManager::update();
    if (!held)
        state.SkipWithError("the opponent was not held");
}
BENCHMARK(BM_PvpHoldSecond)->Unit(benchmark::kMicrosecond);

// ---- the end-of-battle dialog ----

// A campaign victory of all three stars, 1,200 lunar taken (half the enemy's)
// and 36 experience, with four star-gem rewards: two of no star, one of each of
// the first two stars.
std::shared_ptr<game::hud::dialog::EndBattleDialog> endBattleBenchOpen() {
    game::battle::BattleOutcome outcome;
    outcome.victory = true;
    outcome.stars = 7;
    outcome.lunarTaken = 1200;
    outcome.lunarShare = 0.5;
    auto items = std::make_shared<game::battle::EndBattleItemsVO>();
    items->m_XpGained = 36;
    items->m_Rewards = std::make_shared<std::vector<std::shared_ptr<engine::RewardTag>>>();
    for (const int32_t star : {-1, 1, -1, 0}) {
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = "currency2";
        reward->m_Value = 5;
        reward->setStarReward(star);
        items->m_Rewards->push_back(reward);
    }
    auto dialog = game::hud::HudCreationManager::endBattleDialog(
        nullptr, outcome, items, managers::CampaignManager::getCampaignPlanetTagById(1), nullptr);
    game::hud::HudManager::update();
    return dialog;
}

void BM_OpenEndBattleDialog(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    int32_t bound = 0;
    for (auto _ : state) {
        const auto dialog = endBattleBenchOpen();
        if (!dialog)
            break;
        bound = dialog->rewardIndex();
        dialog->close();
        game::hud::HudManager::update();
    }
    // The two rewards of no star are bound at once.
    if (bound != 2)
        state.SkipWithError("the victory did not bind its two starless rewards");
}
BENCHMARK(BM_OpenEndBattleDialog)->Unit(benchmark::kMicrosecond);

void BM_EndBattleCountFrame(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    using Dialog = game::hud::dialog::EndBattleDialog;
    std::shared_ptr<Dialog> dialog;
    rt::Event frame(rt::Event::kEnterFrame);
    // A dialog whose count-up has just begun (its stars all revealed).
    const auto counting = [&] {
        if (dialog)
            dialog->close();
        game::hud::HudManager::update();
        dialog = endBattleBenchOpen();
        for (int step = 0; dialog && step < 200 && dialog->animationState() != Dialog::kShowValuesIncreasing; ++step)
            dialog->getDisplay()->dispatchEvent(frame);
        return dialog && dialog->animationState() == Dialog::kShowValuesIncreasing;
    };
    if (!counting()) {
        state.SkipWithError("the dialog did not reach its count-up");
        return;
    }
    int32_t frames = 0;
    for (auto _ : state) {
        // A count lasts a few frames: a fresh dialog before it ends, off the clock.
        if (++frames >= Dialog::kFramesToShowTextIncrease - 1) {
            state.PauseTiming();
            const bool ready = counting();
            frames = 0;
            state.ResumeTiming();
            if (!ready) {
                state.SkipWithError("the dialog did not reach its count-up");
                break;
            }
        }
        dialog->getDisplay()->dispatchEvent(frame);
        game::hud::HudManager::update();
    }
    if (dialog)
        dialog->close();
    game::hud::HudManager::update();
}
BENCHMARK(BM_EndBattleCountFrame)->Unit(benchmark::kMicrosecond);

void BM_AttackedNoticeFrame(benchmark::State& state) {
    DialogBenchRuntime runtime;
    vex::bench::loadBundledDefinitions(VEX_CONTENT_DIR);
    rt::Log::setConsoleOutput(false);
    if (!dialogBenchLoadBundledArt(state))
        return;
    managers::TimeManager::init();
    double now = 1000000;
    managers::TimeManager::setServerTime(now);
    auto notice = game::hud::HudCreationManager::gettingAttackedDialog();
    notice->updateEndTime(static_cast<int32_t>(now) + 86400);
    game::hud::HudManager::update();
    rt::Event frame(rt::Event::kEnterFrame);
    for (auto _ : state) {
        now += 1;
        managers::TimeManager::setServerTime(now);
        notice->getDisplay()->dispatchEvent(frame);
    }
    if (notice->timeUntilCache() <= 0)
        state.SkipWithError("the notice did not count");
    notice->close();
    game::hud::HudManager::update();
    managers::TimeManager::reset();
}
BENCHMARK(BM_AttackedNoticeFrame)->Unit(benchmark::kMicrosecond);

} // namespace
