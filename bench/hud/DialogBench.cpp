// BM_OpenCloseEachCreator: over the bundled art, each run opens the next creator of the dialog factory
// with default arguments, draws it once and closes what it queued. Aim: under 0.5 ms a run.

#include "hud/DialogBenchSupport.h"

namespace {

// Every creator with default arguments (nulls, zeros), in the factory's order.
using DialogBenchCreator = void (*)();
// The list is a function-local static, built on the first call, so the returned reference stays
// valid for the rest of the process. The entries are plain function pointers, which a lambda
// converts to only if it captures nothing.
const std::vector<DialogBenchCreator>& dialogBenchCreators() {
    using M = game::hud::HudCreationManager;
    // Static, so that the lambdas below can use it without a capture; a captured local would stop
    // them from converting to DialogBenchCreator. The callback ignores whatever answer it gets.
    static const M::Callback cb = [](const std::vector<rt::Value>&) {};
    // Static for the same reason as the callback. This one null stands in for each argument that
    // is passed as an rt::Value.
    static const rt::Value d = rt::Value::null();
    // The benchmark walks this list by index and wraps at its end, so an entry can be added
    // anywhere without another change. A new entry has to cope with null and zero arguments, since
    // it runs with no player or save data prepared here.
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
        [] { M::purchaseTrainToMaxDialog({}, 0, 0, cb, d, d); },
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

void BM_OpenCloseEachCreator(benchmark::State& state) {
    // Comes first because the art library, the dialog layers and the dialog services have to exist
    // before a creator is called. As the first local it is also destroyed last, after everything
    // below has finished with it.
    DialogBenchRuntime runtime;
    // The whole file is read into memory. If it cannot be opened the vector is simply empty, and
    // the load below decides whether the run goes on.
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Leaving here is possible without a clean-up step: the HUD services have not been replaced
    // yet, and the destructor of `runtime` undoes the rest.
    if (!art::ArtLibrary::load(bytes, "bundled")) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    // The services are swapped for ones that answer yes to alliances and administrator rights, so
    // creators that depend on those still make their dialogs. The old ones are kept to be put back
    // at the end.
    auto previous = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
    const auto& creators = dialogBenchCreators();
    // Carries over from one iteration to the next. With three creators the runs would take 0, 1,
    // 2, 0 and so on, so the reported time is a mean over different dialogs. A run count that is
    // no multiple of the list's size opens the first ones once more often than the last.
    size_t next = 0;
    for (auto _ : state) {
        // The creator's result is dropped inside the lambda; the dialog is reached again through
        // the managers.
        creators[next]();
        next = (next + 1) % creators.size();
        // The update must come before closeAll, or the dialog would be closed without having been
        // drawn and the run would measure creation alone.
        game::hud::HudManager::update();
        // Closing everything, not just one dialog, covers creators that open none or several, and
        // keeps the stack from growing from run to run.
        managers::DialogManager::closeAll();
    }
    // In the loop, an update follows each close at the start of the next run. The last close has
    // no next run, so it gets its update here, while the benchmark's services are still installed.
    game::hud::HudManager::update();
    // Put back before `runtime` is destroyed at the end of the function.
    game::hud::HudServices::install(previous);
    // Reported next to the time because the mean depends on which dialogs are in the list: a
    // changed count explains a changed figure.
    state.counters["creators"] = static_cast<double>(creators.size());
}
// In this unit the aim of 0.5 ms reads as 500.
BENCHMARK(BM_OpenCloseEachCreator)->Unit(benchmark::kMicrosecond);
// One close at the top of a stack `depth` deep: the manager shows the rest
// again, at a cost in proportion to the stack.

} // namespace
