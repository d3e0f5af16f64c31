// Dialogs over the HUD test art on a headless native stage.
//
// BM_ConfirmationOpenClose: a question made by its creator (art converted,
// sized, centred, queued and shown), one HUD update pass, then accepted
// (its callback runs, it closes and leaves the layer). Aim: under 2 ms.
// BM_ManagerRebuild20: with 20 dialogs queued, the active one closes and the
// manager shows the next. Aim: under 300 us.
// BM_OpenCloseEachCreator: over the bundled art, each run opens the next
// creator of the dialog factory with default arguments, draws it once and
// closes what it queued. Aim: under 0.5 ms a run.
// BM_CloseStack100, BM_CloseStack400: the same at 100 and 400 deep. Aim: the
// deeper within 6 times the shallower (a close is linear in the stack).
// BM_OpenLaboratory: over the bundled art and a laboratory of econ_sim's
// scenario code with four items and two crafts, the laboratory's dialog made,
// drawn once and closed. Aim: under 8 ms.
// BM_LaboratoryTick: one second of its running craft (time text, price,
// redraw). Aim: under 200 us.
// BM_ShortageDialogBuy: the lunar shortage dialog opened, drawn once, the
// missing lunar bought and the dialog closed. Aim: under 2 ms.

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/laboratory/CraftItemsDialog.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Object.h"
#include "engine/app/Globals.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Value.h"
#include "rt/platform/NativeStage.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class DialogBenchClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    double m_Now = 10000;
};

// The stage with the native display's layers, the art and the dialog services.
struct DialogBenchRuntime {
    DialogBenchRuntime() {
        rt::Log::setConsoleOutput(false);
        previousClock = rt::setClock(clock);
        game::Globals::nativeStage = stage.get();
        std::ifstream file(VEX_HUD_TEST_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "hud_test"))
            throw std::runtime_error("no HUD test art at " VEX_HUD_TEST_ART);
        managers::InputManager::reset();
        engine::NativeDisplay::reset();
        managers::DialogManager::reset();
        display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            display->addLayer(rt::Sprite::create(), name);
        stage->addChild(display);
        game::hud::HudServices::installDialogServices();
    }
    ~DialogBenchRuntime() {
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        managers::InputManager::reset();
        art::ArtLibrary::reset();
        game::Globals::nativeStage = nullptr;
        rt::setClock(previousClock);
    }
    std::shared_ptr<DialogBenchClock> clock = std::make_shared<DialogBenchClock>();
    std::shared_ptr<rt::Clock> previousClock;
    std::shared_ptr<rt::NativeStage> stage = rt::NativeStage::create(1024, 768);
    std::shared_ptr<engine::NativeDisplay> display;
};

void BM_ConfirmationOpenClose(benchmark::State& state) {
    DialogBenchRuntime runtime;
    int answers = 0;
    auto callback = [&answers](const std::vector<rt::Value>&) { ++answers; };
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::confirmationDialogSimple(callback, rt::Value::null());
        game::hud::HudManager::update();
        dialog->acceptButton()->trigger();
    }
    if (answers != static_cast<int>(state.iterations()))
        state.SkipWithError("a question was not answered");
}
BENCHMARK(BM_ConfirmationOpenClose)->Unit(benchmark::kMicrosecond);

void BM_ManagerRebuild20(benchmark::State& state) {
    DialogBenchRuntime runtime;
    for (auto _ : state) {
        state.PauseTiming();
        // Closed, not dropped: the last round's dialogs give back their input blocks and variables.
        managers::DialogManager::closeAll();
        for (int index = 0; index < 20; ++index)
            game::hud::HudCreationManager::infoDialog("Title", "Text");
        // Their first redraw, so the timed part is the close and the rebuild alone.
        game::hud::HudManager::update();
        state.ResumeTiming();
        managers::DialogManager::closeActive();
    }
    managers::DialogManager::closeAll();
}
BENCHMARK(BM_ManagerRebuild20)->Unit(benchmark::kMicrosecond);

// Every creator with default arguments (nulls, zeros), in the factory's order.
using DialogBenchCreator = void (*)();
const std::vector<DialogBenchCreator>& dialogBenchCreators() {
    using M = game::hud::HudCreationManager;
    static const M::Callback cb = [](const std::vector<rt::Value>&) {};
    static const rt::Value d = rt::Value::null();
    static const std::vector<DialogBenchCreator> creators = {
        [] { M::confirmationDialogSimple(cb, d); },
        [] { M::confirmationDialogRemoveShield(cb, d); },
        [] { M::confirmationDialogUseStarGems(cb, d); },
        [] { M::confirmationDialogUseLunar(cb, d); },
        [] { M::confirmationDialogSellPet(cb, d); },
        [] { M::confirmationDialogSellPetFromIncubation(cb, d); },
        [] { M::confirmationDialogSetPetNameDialog(cb, d); },
        [] { M::confirmationDialogCrystalPet(cb, d); },
        [] { M::confirmationDialogCrystalPetTheBest(cb, d); },
        [] { M::confirmationDialogFusePets(cb, d); },
        [] { M::confirmationDialogSellEgg(cb, d); },
        [] { M::confirmationDialogCancelBreed(cb, d); },
        [] { M::confirmationDialogUpgradeBuilding(cb, d); },
        [] { M::confirmationQuantumLunarBoost(cb, d); },
        [] { M::confirmationDialogCancelUpgrade(cb, d); },
        [] { M::confirmationDialogSellTile(cb, d); },
        [] { M::confirmationDialogSpeedUpItemUpgrade(cb, d); },
        [] { M::confirmationDialogSpeedUpCraftItem(cb, d); },
        [] { M::confirmationDialogCancelItem(cb, d); },
        [] { M::confirmationDialogUpgradeItem(cb, d); },
        [] { M::confirmationDialogCraftItem(cb, d); },
        [] { M::confirmationDialogSetTalisman(cb, d); },
        [] { M::confirmationDialogSetTalismanCrystal(cb, d); },
        [] { M::infoDialog("T", "X"); },
        [] { M::errorDialog("X", false); },
        [] { M::insufficientFundsStargemsDialog("X"); },
        [] { M::insufficientFundsLunarDialog(cb, d); },
        [] { M::insufficientFundsDustDialog(cb, d); },
        [] { M::purchaseFuelDialog(1, cb); },
        [] { M::purchaseFuelFromBattleDialog(cb, d); },
        [] { M::storeDialog(d); },
        [] { M::promotionDialog(d, d); },
        [] { M::promotionDialogVIP(); },
        [] { M::dailyBonusDialog(0, 0); },
        [] { M::achievementsDialog(); },
        [] { M::completeMissionDialog(nullptr); },
        [] { M::levelUpDialog(); },
        [] { M::petInfoDialog(1, nullptr, nullptr, 0); },
        [] { M::createPetSkillsDialog(nullptr); },
        [] { M::petInfoLightDialog(nullptr); },
        [] { M::beastInfoDialog(nullptr, 0); },
        [] { M::bestiaryDialog(); },
        [] { M::runesInventoryDialog(); },
        [] { M::selectFirstPetDialog(); },
        [] { M::newPetDialog(nullptr, "", cb); },
        [] { M::purchaseRemainingRunesDialog(nullptr, cb); },
        [] { M::prepurchaseTrainToMaxDialog(nullptr, 0, cb); },
        [] { M::purchaseTrainToMaxDialog(d, 0, 0, cb, d, d); },
        [] { M::startBreedingDialog(nullptr); },
        [] { M::newEggDialog(nullptr, "", cb, nullptr); },
        [] { M::newBattleEggDialog(nullptr, "", cb); },
        [] { M::dealWithBattleEggDialog(nullptr, "", cb); },
        [] { M::newCrystalDialog(nullptr, cb); },
        [] { M::sellCrystalDialog(nullptr, cb); },
        [] { M::newPetStatsDialog(nullptr, nullptr); },
        [] { M::manageCryoPetsDialog(nullptr); },
        [] { M::fuseTogetherDialog(nullptr); },
        [] { M::resultsDialogFusePets(nullptr, d); },
        [] { M::tileInfoDialog(nullptr); },
        [] { M::craftItemsDialog(nullptr); },
        [] { M::newExpansionPurchaseDialog(cb, d); },
        [] { M::craftTalismansDialog(); },
        [] { M::talismanModifyDialog(nullptr); },
        [] { M::talismanEquipDialog(nullptr, nullptr); },
        [] { M::talismanInfoDialog(nullptr, false, false); },
        [] { M::talismanDialog(nullptr); },
        [] { M::talismanRecipeDialog(nullptr); },
        [] { M::pvePreBattleDialog(nullptr, nullptr, nullptr); },
        [] { M::pvpPreBattleDialog(); },
        [] { M::pvpPreRevengeDialog(0, 0); },
        [] { M::mpPreBattleDialog(nullptr, d, d); },
        [] { M::challengePreBatleDialog(nullptr, 0); },
        [] { M::occPreBattleDialog(d); },
        [] { M::spaceshipDialog(0, false, d); },
        [] { M::battleSelect(nullptr); },
        [] { M::teamChallengeSelectDialog(); },
        [] { M::npcDefeatDialog(cb, nullptr, false); },
        [] { M::endBattleDialog(cb, d, d, nullptr, nullptr); },
        [] { M::endAllianceChallengeBattleDialog(cb, d, d, d); },
        [] { M::endChallengeBattleDialog(cb, d, d, nullptr, 0); },
        [] { M::endMPTournamentBattleDialog(cb, d, d); },
        [] { M::loginBattleReportDialog(d); },
        [] { M::gettingAttackedDialog(); },
        [] { M::inboxDialog(cb, 0); },
        [] { M::campaignHud(nullptr, nullptr, false); },
        [] { M::challengeHud(d); },
        [] { M::challengePlanetInfoDialog(d); },
        [] { M::challengeResultsAllianceDialog(d); },
        [] { M::challengeResultsPersonalDialog(d, 0); },
        [] { M::currentChallengeStandingsDialog(); },
        [] { M::challengeAnnounceDialog(); },
        [] { M::beginChallengeDialog("T", "X", d); },
        [] { M::challengeMapInfoDialog("T", "X"); },
        [] { M::challengeInfoDialog("T", "X"); },
        [] { M::tournyChallengeInfoDialog(nullptr, 0); },
        [] { M::unlockNextChallengeDifficultyDialog(nullptr, 0); },
        [] { M::tournamentDialog(d); },
        [] { M::tournamentBattleLog(d); },
        [] { M::tournamentPlayerInfoDialog(d, nullptr, d); },
        [] { M::tournamentRewardDialog(0, d); },
        [] { M::tournamentTierChangeDialog(d); },
        [] { M::tournamentStartAnnounceDialog(); },
        [] { M::tournamentSignupAnnounceDialog(); },
        [] { M::allianceDialog(-1); },
        [] { M::allianceInfoDialog("T", "X"); },
        [] { M::createJoinMessage(cb); },
        [] { M::mascotSelectionDialog(); },
        [] { M::friendsDialog(); },
        [] { M::leaderboardsDialog(); },
        [] { M::playerInfoDialog(nullptr, d, false); },
        [] { M::shareReplayMessageDialog(d, cb); },
        [] { M::petShareCompleteDialog("", ""); },
        [] { M::adminGiftDialog(0, cb); },
        [] { M::adminTitleDialog(0, cb); },
    };
    return creators;
}

// Alliances open, an administrator, room for any shortfall: every creator makes its dialog.
class DialogBenchServices final : public game::hud::HudServices {
public:
    bool getAlliancesUnlocked() override { return true; }
    bool isAdmin() override { return true; }
    int32_t getMaxCurrency() override { return 1000000; }
    int32_t getMaxDust() override { return 1000000; }
    void showTutorialDialog(int32_t) override {}
    void setTutorialDialogViewed(int32_t) override {}
    void clearTargetTileHard(bool) override {}
    void clearTargetTile() override {}
};

void BM_OpenCloseEachCreator(benchmark::State& state) {
    DialogBenchRuntime runtime;
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, "bundled")) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto previous = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
    const auto& creators = dialogBenchCreators();
    size_t next = 0;
    for (auto _ : state) {
        creators[next]();
        next = (next + 1) % creators.size();
        game::hud::HudManager::update();
        managers::DialogManager::closeAll();
    }
    game::hud::HudManager::update();
    game::hud::HudServices::install(previous);
    state.counters["creators"] = static_cast<double>(creators.size());
}
BENCHMARK(BM_OpenCloseEachCreator)->Unit(benchmark::kMicrosecond);
// One close at the top of a stack `depth` deep: the manager shows the rest
// again, at a cost in proportion to the stack.
void dialogBenchCloseStack(benchmark::State& state, int depth) {
    DialogBenchRuntime runtime;
    for (int index = 0; index < depth; ++index)
        game::hud::HudCreationManager::infoDialog("Title", "Text");
    game::hud::HudManager::update();
    for (auto _ : state) {
        managers::DialogManager::closeActive();
        state.PauseTiming();
        game::hud::HudCreationManager::infoDialog("Title", "Text");
        game::hud::HudManager::update();
        state.ResumeTiming();
    }
    if (managers::DialogManager::queueSnapshot().size() != static_cast<size_t>(depth))
        state.SkipWithError("the stack lost a dialog");
    managers::DialogManager::closeAll();
}

void BM_CloseStack100(benchmark::State& state) {
    dialogBenchCloseStack(state, 100);
}
BENCHMARK(BM_CloseStack100)->Unit(benchmark::kMicrosecond);

void BM_CloseStack400(benchmark::State& state) {
    dialogBenchCloseStack(state, 400);
}
BENCHMARK(BM_CloseStack400)->Unit(benchmark::kMicrosecond);

// ---- the laboratory and the shortage dialogs over a home world ----

// The laboratory crafting scenario's world (two crafts of four items booked),
// the bundled art, the dialog layer and services with room for any shortfall.
struct DialogBenchEconomy {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<engine::NativeDisplay> display;
    std::shared_ptr<game::hud::HudServices> previous;
    std::shared_ptr<engine::Tile> lab;

    DialogBenchEconomy() {
        rt::Log::setConsoleOutput(false);
        rt::Config::instance().set("contentDir", VEX_DIALOG_BENCH_CONTENT);
        home = std::make_unique<econsim::EconSimHome>(VEX_DIALOG_BENCH_SCENARIOS "/laboratory-crafting.json");
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled") || home->buildings().empty())
            return;
        stage = rt::NativeStage::create(1024, 768);
        game::Globals::nativeStage = stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        managers::InputManager::reset();
        engine::NativeDisplay::reset();
        managers::DialogManager::reset();
        display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            display->addLayer(rt::Sprite::create(), name);
        stage->addChild(display);
        previous = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
        game::hud::HudServices::installDialogServices();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        if (!managers::TimeManager::secondTimer())
            managers::TimeManager::init();
        game::hud::HudVariableManager::init();
        lab = home->buildings().front().second;
    }
    ~DialogBenchEconomy() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        if (previous)
            game::hud::HudServices::install(previous);
        engine::NativeDisplay::reset();
        managers::InputManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};

void BM_OpenLaboratory(benchmark::State& state) {
    DialogBenchEconomy bench;
    if (!bench.lab) {
        state.SkipWithError("no laboratory over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::craftItemsDialog(bench.lab);
        game::hud::HudManager::update();
        if (dialog->queueAppointments().size() != 2 || !dialog->isTicking()) {
            state.SkipWithError("the laboratory shows no two crafts");
            return;
        }
        dialog->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_OpenLaboratory)->Unit(benchmark::kMicrosecond);

void BM_LaboratoryTick(benchmark::State& state) {
    DialogBenchEconomy bench;
    if (!bench.lab) {
        state.SkipWithError("no laboratory over " VEX_BUNDLED_ART);
        return;
    }
    auto dialog = game::hud::HudCreationManager::craftItemsDialog(bench.lab);
    game::hud::HudManager::update();
    if (!dialog->isTicking()) {
        state.SkipWithError("no running craft");
        return;
    }
    // Two server seconds in turn, so the time text changes every tick.
    const double now = managers::TimeManager::getServerTime();
    rt::Event tick{rt::Event::kTimer};
    size_t turn = 0;
    for (auto _ : state) {
        managers::TimeManager::setServerTime(now + static_cast<double>(++turn % 2));
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        game::hud::HudManager::update();
    }
    dialog->close();
}
BENCHMARK(BM_LaboratoryTick)->Unit(benchmark::kMicrosecond);

void BM_ShortageDialogBuy(benchmark::State& state) {
    DialogBenchEconomy bench;
    const auto& player = game::Player::player();
    if (!bench.lab || !player) {
        state.SkipWithError("no player over " VEX_BUNDLED_ART);
        return;
    }
    player->m_PlayerSaveData->setLevel(7);
    auto options = rt::Object::create();
    options->set("lunarAmount", rt::Value(1350));
    int answers = 0;
    const auto callback = [&answers](const std::vector<rt::Value>& arguments) {
        answers += !arguments.empty() && arguments.front().toInt32() == 1 ? 1 : 0;
    };
    for (auto _ : state) {
        state.PauseTiming();
        player->m_PlayerSaveData->setCurrency(100);
        player->m_PlayerSaveData->setCurrency2(60);
        state.ResumeTiming();
        game::hud::HudCreationManager::insufficientFundsLunarDialog(callback, rt::Value(options));
        game::hud::HudManager::update();
        auto* dialog = managers::DialogManager::getDialogByType<game::hud::dialog::InsufficientFundsLunarDialog>();
        std::shared_ptr<game::hud::ButtonElement> buy;
        for (const auto& child : dialog ? dialog->children() : std::vector<game::hud::HudElement::ElementPtr>{}) {
            auto button = std::dynamic_pointer_cast<game::hud::ButtonElement>(child);
            if (button && button->getDisplay()->qualifiedClassName() == "PurchaseRemainingLunarButtonMC")
                buy = button;
        }
        if (!buy) {
            state.SkipWithError("no buy button");
            return;
        }
        buy->trigger();
        game::hud::HudManager::update();
    }
    if (answers != static_cast<int>(state.iterations()))
        state.SkipWithError("a purchase was not made");
}
BENCHMARK(BM_ShortageDialogBuy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
