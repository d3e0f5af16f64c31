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
// BM_PlayerInfoOpen: over the bundled art, a player's card with a title
// opened by its creator, drawn once and closed. Aim: under 3 ms.
// BM_MemberOptionsRedraw: the member options panel's redraw for a leader
// looking at a cadet (the rank rules of seven buttons and their layout).
// Aim: under 100 us.

#include "art/ArtLibrary.h"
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
// player card and member options
#include "engine/records/DDLRegistry.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/common/AllianceMemberOptions.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "art/SymbolInstance.h"
#include "game/player/Player.h"
#include "generated/io2/Io2Global.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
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

// The bundled art and a local player (42) leading alliance 57 with the cadet 900003.
struct MemberBenchWorld {
    explicit MemberBenchWorld(DialogBenchRuntime&) {
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        loaded = art::ArtLibrary::load(bytes, "bundled");
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        game::Player::reset();
        managers::SaveDataManager::reset();
        game::Globals::playerID = 42;
        game::Globals::s_GlobalScale = 1;
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        game::Player::setPlayer(game::Player::create(rt::Value(options)));
        auto members = rt::Array::create();
        for (const auto& [id, rank] : std::vector<std::pair<int32_t, int32_t>>{{42, 0}, {900003, 4}}) {
            auto member = rt::Object::create();
            member->set("player_id", rt::Value(id));
            member->set("name", rt::Value("M"));
            member->set("alliance_id", rt::Value(57));
            member->set("alliance_rank", rt::Value(rank));
            members->push(rt::Value(member));
        }
        auto data = rt::Object::create();
        data->set("id", rt::Value(57));
        data->set("members", rt::Value(members));
        auto reply = rt::Object::create();
        reply->set("success", rt::Value(true));
        reply->set("alliance_id", rt::Value(57));
        reply->set("alliance_rank", rt::Value(0));
        reply->set("alliance_data", rt::Value(data));
        managers::AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
    }
    ~MemberBenchWorld() {
        managers::AllianceManager::reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        engine::DDLRegistry::reset();
        game::Globals::playerID = -1;
    }
    bool loaded = false;
};

void BM_PlayerInfoOpen(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto info = std::make_shared<managers::PlayerInfoVO>(900003);
    info->m_Name = "Moss";
    info->m_PlayerTitle = 1;
    const rt::Value summary = game::hud::PlayerInfoBinding::of(info);
    for (auto _ : state) {
        auto card = game::hud::HudCreationManager::playerInfoDialog(game::Player::player(), summary, true);
        game::hud::HudManager::update();
        card->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_PlayerInfoOpen)->Unit(benchmark::kMicrosecond);

void BM_MemberOptionsRedraw(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto holder = rt::Sprite::create();
    holder->setName("host");
    runtime.stage->addChild(holder);
    auto host = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
    auto art = art::ArtLibrary::create("AllianceMemberOptionsMC");
    art->setName("options");
    holder->addChild(art);
    game::hud::HudManager::checkDisplay(art, host.get(), true);
    auto panel = host->getChildElement<game::hud::AllianceMemberOptions>();
    game::hud::HudVariableManager::addToHash(
        host->getHudElementName("friend", "options"),
        game::hud::FriendsInfoBinding::of(managers::AllianceManager::getPlayerAllianceMember(900003)));
    for (auto _ : state) {
        panel->updateDisplay();
        game::hud::HudManager::update();
    }
    // The profile, the kick and three rank changes (a gift too while a slot is free).
    if (!panel || panel->shownButtons().size() < 5)
        state.SkipWithError("the leader's actions on a cadet were not shown");
    host->cleanup();
    game::hud::HudManager::update();
}
BENCHMARK(BM_MemberOptionsRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
