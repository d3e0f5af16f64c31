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
// BM_OpenNews: over the bundled art, the news of three pages made, first
// drawn, turned twice and closed. Aim: under 5 ms.
// BM_OpenDailyBonus: over the bundled art, the daily bonus of a seven-day
// cycle made, first drawn and closed. Aim: under 5 ms.
// BM_OpenMissions: over the bundled art, the missions window of 40 missions
// (half primary) opened, drawn once and closed. Aim: under 15 ms.
// BM_PetCardOpen: over the bundled art and the pet card scenario's home world,
// the card of the first habitat pet made by its creator, drawn once and
// closed. Aim: under 10 ms. BM_PetCardStep: an arrow of the open card (the
// next pet bound, the card drawn again). Aim: under 1 ms.
// BM_PetSkillsDialogOpen: on that home world, the skill choice of the first
// pet (four option buttons) made by its creator, drawn once and closed. Aim:
// under 5 ms. BM_PetInfoLightOpen: the read-only card of that pet the same
// way. Aim: under 8 ms. BM_StarterDialogOpen: the starter choice (six icons)
// made, drawn once and closed. Aim: under 10 ms. BM_BeastInfoOpen: the beast
// page of the first pet's kind at its stage made, every text read once by its
// first redraw, and closed. Aim: under 5 ms.
// BM_SellConfirmationOpen: over the same home world, the sale confirmation of
// a pet made by its creator, drawn once and declined. Aim: under 5 ms.
// BM_NameInputTyping: in the open naming dialog, 16 characters typed one by
// one into its input, each copied trimmed into the static copy. Aim: under
// 500 us.
// BM_CampaignHudOpen: over the bundled art and content, the campaign screen
// opened on planet 1's four missions, drawn once and closed. Aim: under 8 ms.
// BM_SelectMission: on that screen another mission selected (its stars, runes
// and the redraw). Aim: under 300 us.
// BM_OpenStoreAtTab: over the bundled art and content, the store opened at a
// tab of 20 items: the listing, the grid, the first redraw and the close.
// Aim: under 15 ms.
// BM_PlayerInfoOpen: over the bundled art, a player's card with a title
// opened by its creator, drawn once and closed. Aim: under 3 ms.
// BM_MemberOptionsRedraw: the member options panel's redraw for a leader
// looking at a cadet (the rank rules of seven buttons and their layout).
// Aim: under 100 us.
// BM_OpenLaboratory: over the bundled art and a laboratory of econ_sim's
// scenario code with four items and two crafts, the laboratory's dialog made,
// drawn once and closed. Aim: under 8 ms.
// BM_LaboratoryTick: one second of its running craft (time text, price,
// redraw). Aim: under 200 us.
// BM_ShortageDialogBuy: the lunar shortage dialog opened, drawn once, the
// missing lunar bought and the dialog closed. Aim: under 2 ms.
// BM_CraftConfirmationOpenClose: over the laboratory of econ_sim's scenario
// code, the craft confirmation of item 1001 made by its creator, drawn once
// and declined. Aim: under 2 ms.
// BM_OpenUpgradeConfirmation: over the same laboratory, the building upgrade
// confirmation made by its creator (benefit lines, price icons, cover), drawn
// once and declined. Aim: under 3 ms.
// BM_OpenFuelDialog: the fuel purchase dialog for a battle opened (both
// offers priced), drawn once and declined. Aim: under 2 ms.
// BM_OpenPromotionPair: the promotion dialog of two bundled offers opened,
// drawn once and closed. Aim: under 5 ms.
// BM_OpenTalismanEquip: over the bundled art, 20 habitat pets and 5 free
// talismans, the equip dialog opened, drawn once and closed. Aim: under 10 ms.
// BM_EquipRiseFrame: one frame of the accepted talisman's rise (the art put
// back at its start each time, so the rise never ends). Aim: under 20 us.
// BM_OpenTalismanModify: 5 talismans of three sockets, the sockets dialog
// opened, drawn once and closed. Aim: under 8 ms.
// BM_OpenForge: the cosmic forge's crafting dialog over six owned recipes,
// opened, drawn once and closed. Aim: under 8 ms. BM_ForgeRecipeChange: on
// the open dialog another recipe centred through the rarity filter (the list
// rebuilt, the texts, slots and validity). Aim: under 500 us.
// BM_OpenTalismanInfo: a talisman of three sockets, two holding a crystal,
// its information opened, drawn once and closed. Aim: under 3 ms.
// BM_ChallengeHudOpen: over the bundled art and content, the alliance
// challenge's screen of a member in an active challenge (six planets held, two
// by each side) made by its creator, its scores counted, drawn once and
// closed. Aim: under 8 ms. BM_ChallengeHudSecondTick: a second of that open
// screen in its last minute (a new time-left text and the redraw pass). Aim:
// under 30 us.
// BM_ResultsList50: in that world, the alliance results of a finished
// challenge whose 50 players of the own side all scored, opened (the 50
// ranked rows built), drawn once and closed. Aim: under 25 ms. BM_RankRows:
// those 50 players ordered and ranked. Aim: under 10 us.
// BM_OpenPlanetDialog: in that world, the card of a planet held by 58 with
// six defenders and its capture record, made by its creator, drawn once and
// closed. Aim: under 10 ms. BM_AttackChecks: the five attack checks of that
// card, all passing (no cooldown, room, a free beast, fuel, a beast the
// planet allows). Aim: under 20 us.
// BM_OpenPvePreBattle: over the bundled art and the party editor's home world
// with a full home party, the campaign pre-battle dialog of battle 11 against
// six enemies (its three star rewards bound), made by its creator, drawn once
// and closed (the enemies released). Aim: under 10 ms.
// BM_OpenPvpPreBattle: over that home world with a full home party, the raid
// search dialog made by its creator, drawn once and closed. Aim: under 10 ms.
// BM_PvpHoldSecond: the open raid dialog holding an opponent of six pets, one
// second of its countdown and the redraw it asks for. Aim: under 100 us.
// BM_OpenEndBattleDialog: over that home world, the end-of-battle dialog of a
// campaign victory of three stars with four rewards (two of no star bound at
// once), made by its creator, drawn once and closed. Aim: under 10 ms.
// BM_EndBattleCountFrame: one frame of its lunar and experience count-up
// (both texts written, the redraw pass). Aim: under 50 us.
// BM_AttackedNoticeFrame: the open under-attack notice's frame once a whole
// second has passed (the count text looked up, its font picked and fitted).
// Aim: under 20 us.
// BM_CreateAlliancePanelShow: over the bundled art, the founding panel given
// the leader's alliance again and drawn. Aim: under 1 ms.
// BM_AllianceDialogOpen: over the bundled art, a member's alliance window
// (his alliance of 50 members, their rows built) opened, drawn once and
// closed. Aim: under 10 ms. BM_AllianceListRebuild50: the search's answer of
// 50 alliances bound and its rows built again. Aim: under 5 ms.
// BM_RemoveDuplicateMascots: 1,000 pets of 300 pairs of species and stage cut
// to one mascot a pair. Aim: under 200 us.
// BM_FriendsDialogOpen: over the bundled art, the friends window opened by
// its creator, given three news pages, drawn once on its Gifts page and
// closed. Aim: under 8 ms. BM_NewsPageTurn: on its News page, a page turned
// (counter, arrows, the HTML of a page with a link and its format, the
// redraw). Aim: under 300 us.
// BM_LeaderboardsTabSwitch: over the bundled art, the open leaderboards
// window switched to another board (tab looks, boards shown and hidden, the
// redraw). Aim: under 200 us.
// BM_PoolRefresh: over the bundled art, the panel of a running pool of 9
// players rebuilt on the pool event (rows, rarity, countdown). Aim: under
// 8 ms. BM_OpenOpponentCard: over the party editor's home world, the card of
// an opponent with a party of six opened, drawn once and closed. Aim: under
// 8 ms.
// BM_OpenMpPreBattle: over the party editor's home world, the tournament
// pre-battle dialog on an opponent with a party of six opened, drawn once
// (both parties, the stakes, the rarity) and closed, the opponent's record
// released with it. Aim: under 10 ms. BM_BattleLogRows: over the same world,
// the battle log of a pool of 30 battles with records opened (each record
// decoded, its beasts built without animations, the rows drawn) and closed.
// Aim: under 60 ms.

#include "BenchContent.h"
#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "econ_sim/EconSim.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/display/NativeDisplay.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "game/battle/BattleOutcome.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/battle/BattleResultDialog.h"
#include "game/hud/battle/EndAllianceChallengeBattleDialog.h"
#include "game/hud/battle/EndBattleDialog.h"
#include "game/hud/battle/EndChallengeBattleDialog.h"
#include "game/hud/battle/EndMPTournamentBattleDialog.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/chat/AdminGiftDialog.h"
#include "game/hud/chat/AdminPlayerTitleDialog.h"
#include "game/hud/chat/PlayerTitleScrollCollection.h"
#include "managers/ui/PlayerTitleManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/battle/GettingAttackedDialog.h"
#include "game/hud/battle/PvePreBattleDialog.h"
#include "game/hud/battle/PvpPreBattleDialog.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/campaign/CampaignHud.h"
#include "game/hud/campaign/MissionMap.h"
#include "game/hud/campaign/MissionPlanet.h"
#include "game/hud/challenge/ChallengeHud.h"
#include "game/hud/challenge/ChallengePlanetInfoDialog.h"
#include "game/hud/challenge/ChallengeResultsDialogs.h"
#include "game/hud/challenge/ChallengeResultsScrollCollection.h"
#include "game/hud/common/AllianceMemberOptions.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/buildings/ConfirmationDialogUpgradeBuilding.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/laboratory/CraftItemsDialog.h"
#include "game/hud/laboratory/LaboratoryConfirmations.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/hud/pets/BeastInfoDialog.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/PetInfoLightDialog.h"
#include "game/hud/pets/PetSkillsDialog.h"
#include "game/hud/pets/PetRunes.h"
#include "game/hud/pets/RuneDialogs.h"
#include "game/hud/pets/TrainToMaxDialogs.h"
#include "engine/defs/Macro.h"
#include "game/hud/pets/SelectFirstPetDialog.h"
#include "game/hud/pets/SetPetNameDialog.h"
#include "game/hud/social/FriendsDialog.h"
#include "game/hud/social/LeaderboardsDialog.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/vo/NewsPanelInfoVO.h"
#include "game/hud/store/DailyBonusDialog.h"
// the missions window
#include "engine/creatures/SkillPointTag.h"
#include "engine/records/DDLObject.h"
#include "game/hud/missions/AchievementScrollCollection.h"
#include "game/hud/missions/AchievementsDialog.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/SkillPointServices.h"
#include "managers/events/vo/GameConditionVO.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/hud/store/NewsInfoDialog.h"
#include "game/hud/store/PromotionDialog.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "game/hud/store/StoreDialog.h"
#include "game/hud/store/StoreItems.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/CraftTalismansDialog.h"
#include "game/hud/talismans/RecipeScrollCollection.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/tournaments/MPPreBattleDialog.h"
#include "game/hud/tournaments/MPTournamentBattlesScrollCollection.h"
#include "game/hud/tournaments/MPTournamentBattlesScrollItem.h"
#include "game/hud/tournaments/MPTournamentPoolElements.h"
#include "game/hud/tournaments/TournamentBattleLog.h"
#include "game/hud/tournaments/MPTournamentScrollCollection.h"
#include "game/hud/tournaments/ChallengePreBatleDialog.h"
#include "game/hud/tournaments/TournamentChallengeInfoDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/TournamentMultiplayerInfoDialog.h"
#include "game/hud/tournaments/TournamentRewardDialog.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "game/hud/talismans/TalismanEquipDialog.h"
#include "game/hud/talismans/TalismanInfoDialog.h"
#include "game/hud/talismans/TalismanModifyDialog.h"
#include "game/hud/alliance/BrowseMascotsDialog.h"
#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/alliance/AllianceListPanels.h"
#include "game/hud/alliance/AllianceMemberScrollCollection.h"
#include "game/hud/alliance/AllianceScrollCollection.h"
#include "game/hud/alliance/CreateAlliancePanel.h"
#include "game/hud/alliance/MyAlliancePanel.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "game/player/Player.h"
#include "game/session/TutorialBindings.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/challenge/vo/ChallengePlayerStateVO.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/loot/DailyBonusManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/vo/DailyBonusVO.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/vo/NewsPanelInfoVO.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A clock that stands still unless it is told to move. Both readings return m_Now, so code in the
// dialogs that asks for the time sees the same moment however long a benchmark runs. The library
// measures with its own timer, so replacing the runtime's clock does not change the reported
// times.
class DialogBenchClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    // A sleep returns at once and moves the time forward to the moment asked for. A moment already
    // past changes nothing: from 10000, sleepUntil(10016) gives 10016, and sleepUntil(9000) then
    // leaves it there.
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    // Public so that a benchmark can set the time itself. BM_ChallengeHudSecondTick adds and takes
    // away 1000 in turn, and the step back is one that sleepUntil would ignore.
    double m_Now = 10000;
};

// The stage with the native display's layers, the art and the dialog services.
struct DialogBenchRuntime {
    // Builds the world in the order its parts lean on each other: clock and stage first, then the
    // art, then the static managers emptied, then the display with its layers, and last the dialog
    // services. The managers are static, so a benchmark that ran earlier in the same process could
    // otherwise leave its dialogs in this one.
    DialogBenchRuntime() {
        rt::Log::setConsoleOutput(false);
        // setClock hands back the clock it replaces, which is kept so that the destructor can
        // reinstall it for the next benchmark.
        previousClock = rt::setClock(clock);
        // The global holds a plain pointer, while the stage member owns the stage. The destructor
        // therefore clears the global in its body, which runs before the members are destroyed.
        game::Globals::nativeStage = stage.get();
        std::ifstream file(VEX_HUD_TEST_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Without art the dialogs have nothing to be built from, so the constructor throws rather
        // than let a benchmark time an empty set-up. The macro is a string literal, which the
        // compiler joins to the message.
        if (!art::ArtLibrary::load(bytes, "hud_test"))
            throw std::runtime_error("no HUD test art at " VEX_HUD_TEST_ART);
        // These resets come before the new display is created, so neither input blocks nor queued
        // dialogs from an earlier display carry over.
        managers::InputManager::reset();
        engine::NativeDisplay::reset();
        managers::DialogManager::reset();
        display = engine::NativeDisplay::create();
        // The three named layers are in place before the display joins the stage and before the
        // dialog services are installed, so a dialog made later finds the display complete.
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            display->addLayer(rt::Sprite::create(), name);
        stage->addChild(display);
        game::hud::HudServices::installDialogServices();
    }
    // Takes the world down roughly in reverse: dialogs and HUD elements go while the display and
    // the art still exist, then the services, the display, the input and the art. The stage and
    // the clock are members, so they outlive this body and can still be used by whatever the
    // resets call.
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
    // These members are initialised before the constructor's body runs, which is why the body can
    // already install the clock and publish the stage. previousClock starts empty and is filled
    // there.
    std::shared_ptr<DialogBenchClock> clock = std::make_shared<DialogBenchClock>();
    std::shared_ptr<rt::Clock> previousClock;
    std::shared_ptr<rt::NativeStage> stage = rt::NativeStage::create(1024, 768);
    std::shared_ptr<engine::NativeDisplay> display;
};

// One iteration is the whole life of a question, from its creation to its answer, so nothing piles
// up in the queue between iterations and each one starts from the same state.
void BM_ConfirmationOpenClose(benchmark::State& state) {
    DialogBenchRuntime runtime;
    int answers = 0;
    // The callback only counts. It holds the counter by reference, which is sound because the
    // dialogs are answered inside the loop, while the counter is still in scope.
    auto callback = [&answers](const std::vector<rt::Value>&) { ++answers; };
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::confirmationDialogSimple(callback, rt::Value::null());
        game::hud::HudManager::update();
        // The button is triggered directly, so no pointer event or hit test is part of the
        // measured time.
        dialog->acceptButton()->trigger();
    }
    // Each iteration must have produced exactly one answer. A dialog that failed to answer would
    // look fast, so the run is reported as an error instead of as a time.
    if (answers != static_cast<int>(state.iterations()))
        state.SkipWithError("a question was not answered");
}
BENCHMARK(BM_ConfirmationOpenClose)->Unit(benchmark::kMicrosecond);

// Measures one close with 19 dialogs left behind it. Creating and first drawing the 20 happens
// while the timer is paused.
void BM_ManagerRebuild20(benchmark::State& state) {
    DialogBenchRuntime runtime;
    for (auto _ : state) {
        // The timer stops here because the set-up of a round, 20 creations and a redraw, would
        // otherwise be counted together with the single close.
        state.PauseTiming();
        // Closed, not dropped: the last round's dialogs give back their input blocks and variables.
        managers::DialogManager::closeAll();
        // The timed close leaves 19 of the 20, so each round empties the queue and fills it again.
        // Adding to the remainder would make the stack deeper from round to round, and the time
        // with it.
        for (int index = 0; index < 20; ++index)
            game::hud::HudCreationManager::infoDialog("Title", "Text");
        // Their first redraw, so the timed part is the close and the rebuild alone.
        game::hud::HudManager::update();
        state.ResumeTiming();
        managers::DialogManager::closeActive();
    }
    // The last round also leaves 19 dialogs, and no further round will clear them, so they are
    // closed here while the runtime still stands.
    managers::DialogManager::closeAll();
}
BENCHMARK(BM_ManagerRebuild20)->Unit(benchmark::kMicrosecond);

// Every creator with default arguments (nulls, zeros), in the factory's order.
using DialogBenchCreator = void (*)();
// The table is a function-local static, built at the first call and valid until the program ends,
// so callers may keep the returned reference. Adding a creator to the factory means adding a line
// here if its cost is to be part of the average.
const std::vector<DialogBenchCreator>& dialogBenchCreators() {
    using M = game::hud::HudCreationManager;
    // The shared arguments are static so that the lambdas below can name them without a capture. A
    // lambda that captures nothing converts to the plain function pointer DialogBenchCreator; one
    // that captured these as locals would not compile here.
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

// Alliances open, an administrator, room for any shortfall: every creator makes its dialog.
class DialogBenchServices final : public game::hud::HudServices {
public:
    bool getAlliancesUnlocked() override { return true; }
    bool isAdmin() override { return true; }
    // The limits are a million each, for lunar and for dust, so that a shortage dialog is not
    // turned away for asking more than the player could hold.
    int32_t getMaxCurrency() override { return 1000000; }
    int32_t getMaxDust() override { return 1000000; }
    // The tutorial and tile calls do nothing, since these benchmarks have no tutorial or selected
    // tile to act on.
    void showTutorialDialog(int32_t) override {}
    void setTutorialDialogViewed(int32_t) override {}
    void clearTargetTileHard(bool) override {}
    void clearTargetTile() override {}
};

// Each iteration opens one creator and the next iteration the one after it, so the reported time
// is an average over the table and not the cost of a single dialog. A run that stops partway
// through the table weighs its first creators slightly more.
void BM_OpenCloseEachCreator(benchmark::State& state) {
    DialogBenchRuntime runtime;
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The runtime has already loaded the small test art; the bundled art is loaded after it,
    // because most of these dialogs are not covered by a test set made for the HUD.
    if (!art::ArtLibrary::load(bytes, "bundled")) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    // Installing returns the services that were there, and they go back after the loop. The art is
    // checked before this, so the early return above has nothing to restore.
    auto previous = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
    const auto& creators = dialogBenchCreators();
    size_t next = 0;
    for (auto _ : state) {
        // The lambdas drop what the creator returns. The dialog is reachable only through the
        // manager's queue, which is why the iteration ends with closeAll and not with a close of
        // its own.
        creators[next]();
        // Wraps to the first creator after the last, so with a table of n entries iteration n
        // opens entry 0 again.
        next = (next + 1) % creators.size();
        game::hud::HudManager::update();
        managers::DialogManager::closeAll();
    }
    // One more pass runs while the benchmark's own services are still installed, so anything the
    // last close left pending is settled before the earlier services return.
    game::hud::HudManager::update();
    game::hud::HudServices::install(previous);
    // Reports how many creators the average covers, so that two results can be compared only when
    // the table was the same length.
    state.counters["creators"] = static_cast<double>(creators.size());
}
BENCHMARK(BM_OpenCloseEachCreator)->Unit(benchmark::kMicrosecond);
// One close at the top of a stack `depth` deep: the manager shows the rest
// again, at a cost in proportion to the stack.
void dialogBenchCloseStack(benchmark::State& state, int depth) {
    // The stack is built and drawn once before timing. Every iteration then closes the top dialog
    // and puts a new one back, so the depth seen by each timed close stays the same.
    DialogBenchRuntime runtime;
    for (int index = 0; index < depth; ++index)
        game::hud::HudCreationManager::infoDialog("Title", "Text");
    game::hud::HudManager::update();
    for (auto _ : state) {
        managers::DialogManager::closeActive();
        // The refill and its first redraw are off the clock. Only the close is measured, together
        // with the showing of what is left.
        state.PauseTiming();
        game::hud::HudCreationManager::infoDialog("Title", "Text");
        game::hud::HudManager::update();
        state.ResumeTiming();
    }
    // The last thing an iteration does is refill, so after the loop the queue must hold exactly
    // `depth` dialogs. A smaller count means that a close removed more than one and that later
    // iterations measured a shallower stack.
    if (managers::DialogManager::queueSnapshot().size() != static_cast<size_t>(depth))
        state.SkipWithError("the stack lost a dialog");
    managers::DialogManager::closeAll();
}

// Read this time together with that of BM_CloseStack400. The depth grows fourfold, so a cost
// linear in the stack gives a ratio near 4, and the aim of 6 leaves some room; a quadratic cost
// would give about 16.
void BM_CloseStack100(benchmark::State& state) {
    dialogBenchCloseStack(state, 100);
}
BENCHMARK(BM_CloseStack100)->Unit(benchmark::kMicrosecond);

void BM_CloseStack400(benchmark::State& state) {
    dialogBenchCloseStack(state, 400);
}
BENCHMARK(BM_CloseStack400)->Unit(benchmark::kMicrosecond);

// Loads the art and, when that fails, has already marked the run as an error before it returns
// false. The caller only has to return, and should do so before it installs anything that needs to
// be put back.
bool dialogBenchLoadBundledArt(benchmark::State& state) {
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (art::ArtLibrary::load(bytes, "bundled"))
        return true;
    state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
    return false;
}

// One iteration shows all three pages: the first by opening, the other two by pressing the right
// arrow, with a redraw after each press so that the text of every page is really laid out.
void BM_OpenNews(benchmark::State& state) {
    DialogBenchRuntime runtime;
    if (!dialogBenchLoadBundledArt(state))
        return;
    std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>> pages;
    for (int index = 0; index < 3; ++index) {
        auto page = std::make_shared<managers::vo::NewsPanelInfoVO>();
        page->m_Link = "https://example.org/news/" + std::to_string(index);
        // The content carries its own link as an HTML anchor, the same address as m_Link, so
        // drawing a page includes reading markup and not just plain text.
        page->m_Content = "<a href=\"" + page->m_Link + "\">" + page->m_Link + "</a> and forty words of news to read";
        pages.push_back(page);
    }
    for (auto _ : state) {
        // The dialog is created directly, because the pages are handed to its constructor. Nothing
        // has queued it yet, so the next line pushes it to the manager by hand.
        auto dialog = game::hud::HudElement::create<game::hud::dialog::NewsInfoDialog>("News", pages);
        managers::DialogManager::pushDialog(dialog);
        game::hud::HudManager::update();
        for (int turn = 0; turn < 2; ++turn) {
            dialog->arrowRight()->trigger();
            game::hud::HudManager::update();
        }
        // The panel number counts from 1, so two turns from the first of three pages end at 3. Any
        // other number means an arrow did nothing and the time covers fewer page layouts.
        if (dialog->currentPanel() != 3)
            state.SkipWithError("the pages did not turn");
        dialog->close();
    }
}
BENCHMARK(BM_OpenNews)->Unit(benchmark::kMicrosecond);

// A cycle of `days` days, each paying some lunar at every level.
void dialogBenchLoadDailyBonus(int32_t days) {
    // The aliases must be known before the table is written. The typed objects below travel
    // through AMF by alias, and the reader needs the same registration to give them back as their
    // own classes.
    managers::RegisterClassAliases::registerClassAliases();
    auto bonuses = rt::VectorObject::create(managers::vo::DailyBonusVO::kAlias);
    auto items = rt::VectorObject::create(managers::vo::DailyBonusItemVO::kAlias);
    // Days count from 0 and item ids from 1: day 0 points to item 1 and, in a cycle of seven, day
    // 6 points to item 7. The bonus finds its item through this id, so the two must be built from
    // the same expression.
    for (int32_t day = 0; day < days; ++day) {
        auto bonus = std::make_shared<managers::vo::DailyBonusVO>();
        bonus->day = day;
        bonus->m_ItemId = day + 1;
        bonus->m_ItemName = "lunar";
        bonuses->push(rt::Value(bonus));
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = "currency";
        // The amount differs by day, 100 on day 0 and 106 on day 6, so the chests of a cycle do
        // not all show the same figure.
        reward->setValue(100 + day);
        auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
        rewards->push(rt::Value(reward));
        // The rewards are nested: an item holds a list of bands, a band holds a list of rewards.
        // There is one band here, with one reward in it.
        auto band = std::make_shared<managers::vo::DailyBonusItemRewardsVO>();
        band->m_RewardsPerLevel = rt::Value(rewards);
        auto bands = rt::VectorObject::create(managers::vo::DailyBonusItemRewardsVO::kAlias);
        bands->push(rt::Value(band));
        auto item = std::make_shared<managers::vo::DailyBonusItemVO>();
        item->id = day + 1;
        item->name = "item_" + std::to_string(day + 1);
        // The minimum levels, the maximum levels and the bands are parallel lists with one entry
        // each. The single entry runs from 0 to 999, so the player's level does not decide whether
        // a reward is found.
        item->m_MinLevels = rt::Value(rt::VectorInt::create({0}));
        item->m_MaxLevels = rt::Value(rt::VectorInt::create({999}));
        item->m_Rewards = rt::Value(bands);
        items->push(rt::Value(item));
    }
    auto table = rt::Object::create();
    table->set(managers::DailyBonusManager::kDataKeyDailyBonuses, rt::Value(bonuses));
    table->set(managers::DailyBonusManager::kDataKeyDailyBonusItems, rt::Value(items));
    // The table is written to bytes and read back, so the manager receives it through the same
    // entry as a real data file. Writing leaves the position at the end, and without the rewind
    // the read would begin after the data.
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    // Reset comes before init so that days of an earlier table are gone, and init comes after the
    // read because it takes its definitions from the data that was just loaded.
    managers::DailyBonusManager::reset();
    managers::DailyBonusManager::init();
}

// The definitions are loaded once, outside the loop, so an iteration measures the dialog and not
// the parsing of the cycle.
void BM_OpenDailyBonus(benchmark::State& state) {
    DialogBenchRuntime runtime;
    if (!dialogBenchLoadBundledArt(state))
        return;
    dialogBenchLoadDailyBonus(7);
    int32_t count = 0;
    for (auto _ : state) {
        // The count rises with every iteration and soon passes the seven days of the cycle; the
        // eighth iteration already asks for 7. The check below therefore also covers a count
        // beyond the first cycle, where a chest must still be selected.
        auto dialog = game::hud::HudCreationManager::dailyBonusDialog(0, count++);
        game::hud::HudManager::update();
        if (!dialog->selectedChest())
            state.SkipWithError("no chest for today");
        dialog->close();
    }
    // Both the manager and the global data are emptied, because they are static and a later
    // benchmark would otherwise start with this seven-day table.
    managers::DailyBonusManager::reset();
    managers::GlobalDataManager::reset();
}
BENCHMARK(BM_OpenDailyBonus)->Unit(benchmark::kMicrosecond);

// The missions window's 40 missions, half of them primary, their records kept here.
class MissionBenchServices final : public managers::SkillPointServices {
public:
    bool hasPlayer() override { return true; }
    // Returns null for a mission without a record, which is the answer for an id that was not
    // added or was deleted.
    std::shared_ptr<io2::SkillPointSaveData> getSkillPointProgress(int32_t id) override {
        const auto found = m_Records.find(id);
        return found == m_Records.end() ? nullptr : found->second;
    }
    void addSkillPointProgress(int32_t id) override {
        // A second request for the same id keeps the first record, so progress already stored is
        // not replaced by a fresh one.
        if (m_Records.count(id) != 0)
            return;
        // Each run of the benchmark keeps records of names of its own in the save registry.
        static int32_t run = 0;
        // The counter rises with each record, not with each call of the benchmark. The library may
        // call the benchmark function several times to settle the number of iterations: the first
        // call makes bench-skillpoint-1-1 to bench-skillpoint-40-40, the second starts at
        // bench-skillpoint-41-1, so no name is used twice.
        auto record = io2::SkillPointSaveData::create(
            "bench-skillpoint-" + std::to_string(++run) + "-" + std::to_string(id),
            engine::DDLObject::kSaveDataNullParent);
        // The record is filled before it enters the map, so a lookup does not meet one without its
        // id and state.
        record->setSkillPointId(id);
        record->setState(managers::SkillPointManager::kStatusInProgressAndSeen);
        m_Records[id] = record;
    }
    void deleteSkillPointProgress(int32_t id) override { m_Records.erase(id); }
    // The notices that a mission might raise are swallowed, so that no second dialog enters the
    // queue while the missions window is being timed.
    void completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>&) override {}
    void rateThisAppDialog() override {}
    void closeAllCompleteMissionDialogs() override {}

private:
    std::map<int32_t, std::shared_ptr<io2::SkillPointSaveData>> m_Records;
};

// Sets up the services, the definitions and the progress records once, then opens and closes the
// window in the loop. Each opening builds its list anew from the same 40 missions.
void BM_OpenMissions(benchmark::State& state) {
    DialogBenchRuntime runtime;
    if (!dialogBenchLoadBundledArt(state))
        return;
    managers::RegisterClassAliases::registerClassAliases();
    auto services = std::make_shared<MissionBenchServices>();
    auto previous = managers::SkillPointServices::install(services);
    auto tags = rt::VectorObject::create(engine::SkillPointTag::kAlias);
    for (int32_t id = 1; id <= 40; ++id) {
        auto tag = std::make_shared<engine::SkillPointTag>();
        tag->id = id;
        tag->name = "mission" + std::to_string(id);
        // Even ids are primary, which gives 20 of the 40 and makes the window deal with both
        // kinds.
        tag->m_PrimaryAchievement = id % 2 == 0;
        auto conditions = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
        auto condition = std::make_shared<managers::vo::GameConditionVO>();
        condition->m_Type = "player level";
        condition->m_Count = 99;
        conditions->push(rt::Value(condition));
        tag->m_CompleteConditions = conditions;
        tags->push(rt::Value(tag));
        // The record is added before SkillPointManager::init runs below, so when the manager
        // starts it finds progress for each of the 40 definitions.
        services->addSkillPointProgress(id);
    }
    auto table = rt::Object::create();
    table->set(std::string(managers::SkillPointManager::kDataKey), rt::Value(tags));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    // The order matters: the global data is read first, then the manager is emptied, then init
    // builds it from the new table with the benchmark's services already installed.
    managers::SkillPointManager::reset();
    managers::SkillPointManager::init();
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::achievementsDialog();
        game::hud::HudManager::update();
        // Checked in every iteration, since a window that lists fewer missions would be cheaper to
        // open and its time would not answer the question.
        if (!dialog->achievementCollection() || dialog->achievementCollection()->missions().size() != 40)
            state.SkipWithError("the window does not list the 40 missions");
        dialog->close();
    }
    // The manager is emptied while the benchmark's services are still installed, and only then do
    // the earlier services return.
    managers::SkillPointManager::reset();
    managers::SkillPointServices::install(previous);
    managers::GlobalDataManager::reset();
}
BENCHMARK(BM_OpenMissions)->Unit(benchmark::kMicrosecond);
// The card scenario's home world and the bundled art; the tutorials read its player.
struct PetCardBenchRuntime {
    // The simulated home is made before the dialog runtime, because it is the first member and
    // stands in the initialiser list. The runtime is made in the body, through a pointer, so that
    // the destructor can end it at a point of its own choosing, while the home is still alive.
    PetCardBenchRuntime() : home(VEX_PET_CARD_SCENARIO) {
        runtime = std::make_unique<DialogBenchRuntime>();
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            throw std::runtime_error("no bundled art at " VEX_BUNDLED_ART);
        // The services are replaced only after the art has loaded. Both calls return what was
        // installed before, and the destructor uses these to put things back.
        previousServices = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
        previousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
    }
    // Closes the dialogs and lets the HUD settle while the services are still those the dialogs
    // were opened with. The services then go back, the dialog runtime ends, and the card's static
    // state is cleared. The home ends last, as the first declared member.
    ~PetCardBenchRuntime() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::TutorialServices::install(previousTutorials);
        game::hud::HudServices::install(previousServices);
        runtime.reset();
        game::hud::dialog::PetInfoDialog::reset();
    }
    // Reads the player of the scenario, so it may be called only while a PetCardBenchRuntime
    // exists, and with an index below the number of pets the player has.
    static std::shared_ptr<engine::Pet> pet(size_t index) { return game::Player::player()->pets().at(index); }

    // Declared first so that it is constructed first and destroyed last: the members below work on
    // the player that this home creates.
    econsim::EconSimHome home;
    std::unique_ptr<DialogBenchRuntime> runtime;
    std::shared_ptr<game::hud::HudServices> previousServices;
    std::shared_ptr<managers::TutorialServices> previousTutorials;
};

// The pet is looked up once, so the loop measures the creator, the first draw and the close of the
// card alone.
void BM_PetCardOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    const auto shown = PetCardBenchRuntime::pet(0);
    for (auto _ : state) {
        auto card = game::hud::HudCreationManager::petInfoDialog(
            game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, shown, nullptr, 0);
        game::hud::HudManager::update();
        // SkipWithError marks the run but does not leave the loop, so the break is needed to keep
        // the next lines from using a card that does not exist.
        if (!card) {
            state.SkipWithError("no card");
            break;
        }
        card->close();
    }
}
BENCHMARK(BM_PetCardOpen)->Unit(benchmark::kMicrosecond);

// Keeps one card open and steps it, so the cost of building the card stays out of the time.
// Compare with BM_PetCardOpen, which pays that cost in every iteration.
void BM_PetCardStep(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    // The cast gives the concrete card, whose onNextPetRight is called below. It yields null both
    // when the creator made nothing and when it made another kind of dialog, and one check covers
    // both.
    auto card = std::dynamic_pointer_cast<game::hud::dialog::PetInfoDialog>(game::hud::HudCreationManager::petInfoDialog(
        game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, PetCardBenchRuntime::pet(0), nullptr, 0));
    if (!card) {
        state.SkipWithError("no card");
        return;
    }
    // The first draw happens here, before the timer starts, so that the first step is not charged
    // for the opening.
    game::hud::HudManager::update();
    for (auto _ : state) {
        card->onNextPetRight();
        game::hud::HudManager::update();
    }
    // All steps are taken on the same card. If it had closed itself on the way, the remaining
    // iterations would have timed a card that is no longer shown.
    if (card->isClosed())
        state.SkipWithError("the card closed");
}
BENCHMARK(BM_PetCardStep)->Unit(benchmark::kMicrosecond);

void BM_PetSkillsDialogOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    const auto shown = PetCardBenchRuntime::pet(0);
    for (auto _ : state) {
        auto choice = game::hud::HudCreationManager::createPetSkillsDialog(shown);
        game::hud::HudManager::update();
        // Finding an option button by name shows that the buttons were really built for this pet.
        // An empty choice would open faster and hide the cost the benchmark is after.
        if (!choice->getChildElementByName("b$2")) {
            state.SkipWithError("no option buttons");
            break;
        }
        choice->close();
    }
}
BENCHMARK(BM_PetSkillsDialogOpen)->Unit(benchmark::kMicrosecond);

// Uses the same pet and the same sequence as BM_PetCardOpen, so the two times can be set side by
// side to see what the full card costs beyond this one.
void BM_PetInfoLightOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    const auto shown = PetCardBenchRuntime::pet(0);
    for (auto _ : state) {
        auto card = game::hud::HudCreationManager::petInfoLightDialog(shown);
        game::hud::HudManager::update();
        card->close();
    }
}
BENCHMARK(BM_PetInfoLightOpen)->Unit(benchmark::kMicrosecond);

// Opens a confirmation with open(callback), draws it, declines it, each
// iteration; the callback's answer at `answerAt` (from the end when
// negative) must be 0 every time.
template <typename Open> void dialogBenchOpenAndDecline(benchmark::State& state, int answerAt, Open open) {
    int declined = 0;
    // The callback notes an iteration as declined only if the chosen answer is 0. It captures the
    // counter by reference and the position by value.
    const auto callback = [&declined, answerAt](const std::vector<rt::Value>& answer) {
        // A negative position counts from the end: with five answers, -1 becomes 5 - 1 = 4, the
        // last. A position outside the list fails the range test below and counts as not declined,
        // so no element is read there.
        const auto index = answerAt < 0 ? static_cast<int>(answer.size()) + answerAt : answerAt;
        declined += index >= 0 && index < static_cast<int>(answer.size()) &&
                            answer[static_cast<size_t>(index)].toInt32() == 0
                        ? 1
                        : 0;
    };
    for (auto _ : state) {
        auto dialog = open(callback);
        game::hud::HudManager::update();
        // Covers a creator that made no dialog and a dialog whose art has no decline button. The
        // return skips the count below, because the run already carries its error.
        if (!dialog || !dialog->declineButton()) {
            state.SkipWithError("no decline button");
            return;
        }
        // Declining runs the callback. The pass after it is inside the measured time too, so work
        // that the close leaves for the next pass is charged to the dialog that caused it.
        dialog->declineButton()->trigger();
        game::hud::HudManager::update();
    }
    // Every iteration must have come back with a 0 at the expected position. This catches a
    // creator that changes the order of its answers, not only one that does not answer.
    if (declined != static_cast<int>(state.iterations()))
        state.SkipWithError("a confirmation did not answer 0");
}

// The sale confirmation gives its answer first, hence position 0. The options object is built once
// and shared by all iterations; the lambda may hold it by reference because the helper finishes
// before this function returns.
void BM_SellConfirmationOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    auto options = rt::Object::create();
    options->set("pet", game::hud::MonsterBinding::of(PetCardBenchRuntime::pet(0)));
    dialogBenchOpenAndDecline(state, 0, [&options](const auto& callback) {
        return game::hud::HudCreationManager::confirmationDialogSellPet(callback, rt::Value(options));
    });
}
BENCHMARK(BM_SellConfirmationOpen)->Unit(benchmark::kMicrosecond);

// Opens the naming dialog once and types into it again and again, so neither the creation nor the
// first draw is part of the time.
void BM_NameInputTyping(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    auto options = rt::Object::create();
    options->set("pet", game::hud::MonsterBinding::of(PetCardBenchRuntime::pet(0)));
    auto dialog = game::hud::HudCreationManager::confirmationDialogSetPetNameDialog(nullptr, rt::Value(options));
    game::hud::HudManager::update();
    if (!dialog || !dialog->input() || !dialog->fauxInput()) {
        state.SkipWithError("no input and copy");
        return;
    }
    const auto& field = dialog->input()->textField();
    // Sixteen characters, of which the first and the last are spaces. They make the input differ
    // from its copy: the trimmed text that must appear there has fourteen.
    static constexpr std::string_view kTyped = " Nova Starlight ";
    for (auto _ : state) {
        // Selects everything in the field, so the first typed character replaces the text of the
        // previous iteration. Without it the field would grow by sixteen characters a time and
        // each iteration would cost more than the last.
        field->setSelection(0, field->length());
        for (const char typed : kTyped)
            field->typeText(std::string_view(&typed, 1));
    }
    // Compares the copy after the last character. The leading and trailing spaces must be gone and
    // the one inside kept.
    if (dialog->fauxInput()->getText() != "Nova Starlight")
        state.SkipWithError("the copy is not the trimmed text");
    dialog->close();
}
BENCHMARK(BM_NameInputTyping)->Unit(benchmark::kMicrosecond);

void BM_StarterDialogOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    for (auto _ : state) {
        auto starter = game::hud::HudCreationManager::selectFirstPetDialog();
        game::hud::HudManager::update();
        // An icon chosen in advance shows that the choice was filled. Its absence means the icons
        // were not set up, and the time would be that of an empty window.
        if (!starter->selectedPetButton()) {
            state.SkipWithError("no preselected icon");
            break;
        }
        starter->close();
    }
}
BENCHMARK(BM_StarterDialogOpen)->Unit(benchmark::kMicrosecond);

// The page is about a kind of beast, not about one pet, so only the pet's tag and its evolution
// stage are passed on.
void BM_BeastInfoOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    const auto shown = PetCardBenchRuntime::pet(0);
    for (auto _ : state) {
        auto page = game::hud::HudCreationManager::beastInfoDialog(shown->tag(), shown->getEvolutionStage());
        game::hud::HudManager::update();
        page->close();
    }
}
BENCHMARK(BM_BeastInfoOpen)->Unit(benchmark::kMicrosecond);
// The bundled catalogues loaded as at start-up, and forgotten again.
struct DialogBenchContent {
    // Loads the catalogues in the order of a start: services bound, the steps prepared, the
    // content classes registered, the table compiled and read, the texts initialised, then the
    // steps. Registration has to come before the table is written, since its objects travel by
    // class.
    DialogBenchContent() {
        managers::bindEngineServices();
        managers::DefsStartupSteps::prepare();
        contentc::registerContentClasses();
        rt::ByteArray bytes;
        // The table is compiled from the content directory within this process and goes through
        // AMF bytes, so what the catalogues read has passed the same encoding as a data file.
        bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(VEX_CONTENT_DIR)));
        bytes.setPosition(0u);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        // The steps run in the order of their list, which is the start-up's own, so a step can
        // count on the catalogues set up before it.
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
    }
    // Empties the store, the texts and the raw table, the static parts that would otherwise carry
    // the bundled content into a later benchmark.
    ~DialogBenchContent() {
        managers::StoreManager::reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
    }
};

// Makes a tab of its own instead of using one from the content, so the number of items stays at 20
// even when the shop's own tabs change.
void BM_OpenStoreAtTab(benchmark::State& state) {
    DialogBenchRuntime runtime;
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, "bundled")) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    // Created after the runtime and so destroyed before it, which means the store is emptied while
    // the stage and the display still exist.
    DialogBenchContent content;
    auto previous = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
    // Twenty bundled items that show without a player's progress.
    auto tab = std::make_shared<managers::vo::StoreTabVO>();
    tab->id = 9999;
    tab->name = "store_tab_technology";
    auto entries = rt::VectorObject::create(game::vo::StoreTabItemVO::kAlias);
    int32_t listed = 0;
    for (const auto& item : managers::StoreManager::items()) {
        if (listed == 20)
            break;
        // Passes over items that are missing, not live or tied to a condition. A conditional item
        // might be hidden for this player, and the grid would then have fewer cells than the tab
        // has entries.
        if (!item || !item->m_Live || !item->getConditions().isNullish())
            continue;
        // The entry only refers to the store item by its id, so the listing must look up each of
        // the 20 when the tab is opened.
        auto entry = std::make_shared<game::vo::StoreTabItemVO>();
        entry->m_Type = game::vo::StoreTabItemVO::kTypeStoreItem;
        entry->m_Id = item->id;
        entries->push(rt::Value(entry));
        ++listed;
    }
    tab->m_Items = rt::Value(entries);
    size_t cells = 0;
    for (auto _ : state) {
        const auto store = game::hud::HudCreationManager::storeDialog(rt::Value(tab));
        game::hud::HudManager::update();
        // Read before the store closes, while the grid exists. It is 0 when the dialog has no item
        // list, and the figure reported is that of the last iteration.
        cells = store->storeItems() ? store->storeItems()->scrollObjects().size() : 0;
        managers::DialogManager::closeAll();
    }
    game::hud::HudManager::update();
    game::hud::HudServices::install(previous);
    // The counters show the entries asked for next to the cells really made, so a listing that
    // drops items can be seen in the results.
    state.counters["entries"] = static_cast<double>(listed);
    state.counters["cells"] = static_cast<double>(cells);
    // With fewer than 20 suitable items the tab is smaller and the time is not comparable, so the
    // run counts as an error.
    if (listed != 20)
        state.SkipWithError("the bundled store has fewer than 20 plain items");
}
BENCHMARK(BM_OpenStoreAtTab)->Unit(benchmark::kMillisecond);
// The bundled definitions and art over the dialog runtime; planet art is
// asked of a delivery network that never answers (a download in play).
struct DialogBenchCampaign {
    // The runtime is a member, so it is ready before the constructor's body and still stands while
    // the destructor's body closes the dialogs.
    DialogBenchRuntime runtime;
    // Stays false on the early return for missing art and becomes true only when planet 1 is
    // found. Benchmarks must check it before they open the screen.
    bool ready = false;
    DialogBenchCampaign() {
        vex::bench::loadBundledDefinitions(VEX_CONTENT_DIR);
        // Said again after the definitions are loaded, so the runs stay silent whatever that load
        // did to the log.
        rt::Log::setConsoleOutput(false);
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            return;
        // The fake transport is in place before the asset managers start, so no request of theirs
        // can go out to a real network.
        rt::FakeHttpTransport::install();
        managers::AssetManager::init();
        managers::MovieClipAssetManager::init();
        game::hud::dialog::CampaignHud::reset();
        // Also tests the definitions: a campaign without planet 1 leaves the set-up not ready, and
        // the benchmark reports that instead of opening an empty screen.
        ready = static_cast<bool>(managers::CampaignManager::getCampaignPlanetTagById(1));
    }
    // Dialogs are closed and the HUD settled first, then the asset managers go, and only after
    // them the transport that their requests were given to.
    ~DialogBenchCampaign() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::MovieClipAssetManager::reset();
        managers::AssetManager::reset();
        rt::setHttpTransport(nullptr);
        game::hud::dialog::CampaignHud::reset();
    }
    // Opens the screen on planet 1 with no battle chosen. Static, because the planet comes from
    // the manager, but it needs a DialogBenchCampaign that is ready.
    static std::shared_ptr<game::hud::dialog::CampaignHud> open() {
        return game::hud::HudCreationManager::campaignHud(managers::CampaignManager::getCampaignPlanetTagById(1),
                                                          nullptr, false);
    }
};

void BM_CampaignHudOpen(benchmark::State& state) {
    DialogBenchCampaign campaign;
    if (!campaign.ready) {
        state.SkipWithError("no bundled art or campaign");
        return;
    }
    size_t missions = 0;
    for (auto _ : state) {
        const auto hud = DialogBenchCampaign::open();
        game::hud::HudManager::update();
        // Counted before the close, while the map exists. It is 0 without a map, which the check
        // after the loop turns into an error.
        missions = hud->missionMap() ? hud->missionMap()->missionButtons().size() : 0;
        hud->close();
        game::hud::HudManager::update();
    }
    if (missions != 4)
        state.SkipWithError("planet 1 did not show its four missions");
}
BENCHMARK(BM_CampaignHudOpen)->Unit(benchmark::kMicrosecond);

void BM_SelectMission(benchmark::State& state) {
    DialogBenchCampaign campaign;
    // A set-up that is not ready gives a null screen, so the single test below reports every way
    // in which the screen can be unusable.
    const auto hud = campaign.ready ? DialogBenchCampaign::open() : nullptr;
    if (!hud || !hud->missionMap() || hud->missionMap()->missionButtons().size() != 4) {
        state.SkipWithError("no campaign screen with planet 1's four missions");
        return;
    }
    game::hud::HudManager::update();
    auto& map = *hud->missionMap();
    // A copy of the list, so the buttons it points to stay valid for the loop even if the map
    // changes its own list while a mission is selected.
    const auto buttons = map.missionButtons();
    // The battle ids are parallel to the buttons: battles[0] is shown on buttons[0], and so on.
    // That is why the check above insists on exactly four buttons.
    const std::vector<int32_t> battles = {11, 12, 13, 14};
    // Starts at the second mission and then goes 2, 3, 0 and 1 again, so two iterations in a row
    // never select the same mission and each of them has something to change.
    size_t next = 1;
    for (auto _ : state) {
        map.showSelectedMission(battles[next], buttons[next].get());
        game::hud::HudManager::update();
        next = (next + 1) % battles.size();
    }
    hud->close();
}
BENCHMARK(BM_SelectMission)->Unit(benchmark::kMicrosecond);
// The bundled art and a local player (42) leading alliance 57 with the cadet 900003.
struct MemberBenchWorld {
    // The runtime parameter is not used. It makes the compiler insist that a DialogBenchRuntime
    // already exists, since the art and the elements need its stage.
    explicit MemberBenchWorld(DialogBenchRuntime&) {
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        loaded = art::ArtLibrary::load(bytes, "bundled");
        // The registry of records is emptied and the save classes set up before a player is made,
        // because the player's save data is created from them.
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        game::Player::reset();
        managers::SaveDataManager::reset();
        // The id is set before the player is created, so the new player and the alliance reply
        // below speak of the same one, 42.
        game::Globals::playerID = 42;
        game::Globals::s_GlobalScale = 1;
        auto options = rt::Object::create();
        // Marked as the main player, and told not to load stored data, so creating it starts no
        // load that the benchmark would have to wait for.
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        game::Player::setPlayer(game::Player::create(rt::Value(options)));
        auto members = rt::Array::create();
        // Two members as pairs of id and rank: 42 with rank 0, the leader, and 900003 with rank 4,
        // the cadet.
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
        // The reply has the shape of a server's answer and is handed straight to the response
        // handler, so the alliance is filled without any request.
        auto reply = rt::Object::create();
        reply->set("success", rt::Value(true));
        reply->set("alliance_id", rt::Value(57));
        reply->set("alliance_rank", rt::Value(0));
        reply->set("alliance_data", rt::Value(data));
        managers::AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
    }
    // Takes back the alliance, the player, the save data and the registry, in that order, since
    // the first ones refer to the later ones. The player id returns to -1.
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
    // The summary is made by hand for member 900003, with a title so that the card has to show
    // one.
    auto info = std::make_shared<managers::PlayerInfoVO>(900003);
    info->m_Name = "Moss";
    info->m_PlayerTitle = 1;
    // Wrapped once outside the loop, so the iterations share one summary and measure only the
    // card.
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
    // The panel has no dialog here. An empty sprite on the stage stands in as its parent, and the
    // name given to it becomes part of the variable name under which the panel looks for its
    // friend.
    auto holder = rt::Sprite::create();
    holder->setName("host");
    runtime.stage->addChild(holder);
    auto host = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
    auto art = art::ArtLibrary::create("AllianceMemberOptionsMC");
    art->setName("options");
    holder->addChild(art);
    // Turns the art into HUD elements below the host. The panel is then found by its type, as the
    // art's class decides which element is made.
    game::hud::HudManager::checkDisplay(art, host.get(), true);
    auto panel = host->getChildElement<game::hud::AllianceMemberOptions>();
    // Publishes the cadet under the name built from the host and the art's name, options. Both
    // names must match what was set on the sprites above, or the panel would have nobody to show.
    game::hud::HudVariableManager::addToHash(
        host->getHudElementName("friend", "options"),
        game::hud::FriendsInfoBinding::of(managers::AllianceManager::getPlayerAllianceMember(900003)));
    for (auto _ : state) {
        // Asks for the redraw and lets the pass carry it out. Nothing changes between iterations,
        // so each applies the same rank rules to the same member.
        panel->updateDisplay();
        game::hud::HudManager::update();
    }
    // The profile, the kick and three rank changes (a gift too while a slot is free).
    if (!panel || panel->shownButtons().size() < 5)
        state.SkipWithError("the leader's actions on a cadet were not shown");
    // No dialog manager owns this host, so it is cleaned up by hand, and one more pass lets the
    // HUD drop it before the world goes.
    host->cleanup();
    game::hud::HudManager::update();
}
BENCHMARK(BM_MemberOptionsRedraw)->Unit(benchmark::kMicrosecond);
// ---- the laboratory and the shortage dialogs over a home world ----

// The laboratory crafting scenario's world (two crafts of four items booked),
// the bundled art, the dialog layer and services with room for any shortfall.
struct DialogBenchEconomy {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<engine::NativeDisplay> display;
    std::shared_ptr<game::hud::HudServices> previous;
    // Set at the very end of the constructor, so an empty lab also means that the set-up stopped
    // early. The benchmarks test it before they use anything else.
    std::shared_ptr<engine::Tile> lab;

    // On missing art or a home without buildings this returns early, with no stage and no services
    // installed. The object still counts as constructed, so its destructor runs in that case too.
    DialogBenchEconomy() {
        rt::Log::setConsoleOutput(false);
        // The content directory is configured before the home is built from its scenario on the
        // next line.
        rt::Config::instance().set("contentDir", VEX_DIALOG_BENCH_CONTENT);
        home = std::make_unique<econsim::EconSimHome>(VEX_DIALOG_BENCH_SCENARIOS "/laboratory-crafting.json");
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled") || home->buildings().empty())
            return;
        stage = rt::NativeStage::create(1024, 768);
        game::Globals::nativeStage = stage.get();
        // The scale is worked out from the same 1024 by 768 as the stage, so dialogs are not
        // fitted to a size left by an earlier benchmark.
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
        // The home may already have started the one-second timer, so it is started only when there
        // is none. BM_LaboratoryTick later sends its ticks through this timer.
        if (!managers::TimeManager::secondTimer())
            managers::TimeManager::init();
        game::hud::HudVariableManager::init();
        // The scenario's first building is the laboratory; the list pairs a name with a tile, and
        // the tile is what the dialogs take.
        lab = home->buildings().front().second;
    }
    // Must cope with a set-up that ended early, so every step here is a reset that can run on its
    // own. The home goes last, after the dialogs shown over its tiles.
    ~DialogBenchEconomy() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        // Empty when the constructor returned before the services were installed, and then there
        // is nothing to put back.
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
        // Both booked crafts must be in the queue and the countdown must run. Otherwise the dialog
        // would be opened over an idle laboratory, with less to build.
        if (dialog->queueAppointments().size() != 2 || !dialog->isTicking()) {
            state.SkipWithError("the laboratory shows no two crafts");
            return;
        }
        dialog->close();
    }
    // Each update inside the loop also settles the close of the iteration before. The last close
    // has no next iteration, so it gets its own pass here.
    game::hud::HudManager::update();
}
BENCHMARK(BM_OpenLaboratory)->Unit(benchmark::kMicrosecond);

// Opens the laboratory once and sends the tick of the one-second timer by hand, so a second of its
// work is measured without waiting for one.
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
    // One event object serves all iterations, so its construction is not part of the time.
    rt::Event tick{rt::Event::kTimer};
    size_t turn = 0;
    for (auto _ : state) {
        // The turn goes 1, 2, 3 and so on, which gives now + 1, now, now + 1. The time never moves
        // more than a second past the start, so the craft cannot finish during a long run.
        managers::TimeManager::setServerTime(now + static_cast<double>(++turn % 2));
        // Sent through the manager's own timer, so everything that listens to the second is
        // called, not the dialog alone.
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
    // Counts an answer only when there is one and the first argument is 1, so a dialog that merely
    // closed is not taken for a purchase.
    const auto callback = [&answers](const std::vector<rt::Value>& arguments) {
        answers += !arguments.empty() && arguments.front().toInt32() == 1 ? 1 : 0;
    };
    for (auto _ : state) {
        // The purchase changes both balances, so they are set again before each iteration and off
        // the clock. Otherwise the second run would face a different shortage from the first.
        state.PauseTiming();
        player->m_PlayerSaveData->setCurrency(100);
        player->m_PlayerSaveData->setCurrency2(60);
        state.ResumeTiming();
        game::hud::HudCreationManager::insufficientFundsLunarDialog(callback, rt::Value(options));
        game::hud::HudManager::update();
        // Fetched from the manager by type, which also confirms that the dialog was queued. The
        // pointer is a plain one and is not used after the button has been pressed.
        auto* dialog = managers::DialogManager::getDialogByType<game::hud::dialog::InsufficientFundsLunarDialog>();
        std::shared_ptr<game::hud::ButtonElement> buy;
        // Without a dialog the loop runs over an empty list, so a missing dialog and a missing
        // button end in the same error below.
        for (const auto& child : dialog ? dialog->children() : std::vector<game::hud::HudElement::ElementPtr>{}) {
            auto button = std::dynamic_pointer_cast<game::hud::ButtonElement>(child);
            // The button is recognised by the class name of its art, because the dialog is
            // searched from the outside here and the buttons among its children share one element
            // type.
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
    // One purchase must have been reported for each iteration, so the time is that of a completed
    // sale.
    if (answers != static_cast<int>(state.iterations()))
        state.SkipWithError("a purchase was not made");
}
BENCHMARK(BM_ShortageDialogBuy)->Unit(benchmark::kMicrosecond);

void BM_OpenFuelDialog(benchmark::State& state) {
    DialogBenchEconomy bench;
    const auto& player = game::Player::player();
    if (!bench.lab || !player) {
        state.SkipWithError("no player over " VEX_BUNDLED_ART);
        return;
    }
    // The player has 3.5 fuel and the battle costs 10. What is missing is 10 - 3.5 = 6.5, and as
    // the offer is made in whole units it must read 7. The check in the loop holds the dialog to
    // that.
    player->setFuel(3.5);
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::purchaseFuelDialog(10, nullptr);
        game::hud::HudManager::update();
        if (dialog->battleAmount() != 7) {
            state.SkipWithError("the battle's offer is not 7 fuel");
            return;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_OpenFuelDialog)->Unit(benchmark::kMicrosecond);

void BM_CraftConfirmationOpenClose(benchmark::State& state) {
    DialogBenchEconomy bench;
    // Goes from the tile to its building tag and from there to the item whose loot id is 1001.
    // Without a laboratory the item is null and the same check handles it.
    const auto item = bench.lab ? managers::BuildingManager::getBuildingItemFromLootId(
                                      managers::BuildingManager::getTag(bench.lab->getBuildingTag()->id), 1001)
                                : nullptr;
    if (!item) {
        state.SkipWithError("no laboratory item 1001 over " VEX_BUNDLED_ART);
        return;
    }
    auto options = rt::Object::create();
    // The confirmation needs all three: the tile that crafts, the building's item entry with its
    // costs, and the loot tag of what is made.
    options->set("tile", game::hud::TileValue::wrap(bench.lab));
    options->set("buildingItem", rt::Value(item));
    options->set("tag", rt::Value(managers::LootManager::getTagById(1001)));
    // The craft confirmation answers (tile, item, dialog, upgrade level, answer).
    dialogBenchOpenAndDecline(state, -1, [&options](const auto& callback) {
        return game::hud::HudCreationManager::confirmationDialogCraftItem(callback, rt::Value(options));
    });
}
BENCHMARK(BM_CraftConfirmationOpenClose)->Unit(benchmark::kMicrosecond);

void BM_OpenUpgradeConfirmation(benchmark::State& state) {
    DialogBenchEconomy bench;
    if (!bench.lab) {
        state.SkipWithError("no laboratory over " VEX_BUNDLED_ART);
        return;
    }
    // Only the tile is passed; the benefit lines and the prices have to be worked out from it at
    // each opening, and this is the work being measured.
    auto options = rt::Object::create();
    options->set("tile", game::hud::TileValue::wrap(bench.lab));
    // Lines, price icons and cover computed, drawn once, declined (answer first).
    dialogBenchOpenAndDecline(state, 0, [&options](const auto& callback) {
        return game::hud::HudCreationManager::confirmationDialogUpgradeBuilding(callback, rt::Value(options));
    });
}
BENCHMARK(BM_OpenUpgradeConfirmation)->Unit(benchmark::kMicrosecond);

void BM_OpenPromotionPair(benchmark::State& state) {
    DialogBenchEconomy bench;
    // The store is read only after the economy has been set up, since that is what fills it. Both
    // offers are checked together with the laboratory, so one message covers whatever is absent.
    const auto first = managers::StoreManager::getItemById(3301);
    const auto second = managers::StoreManager::getItemById(3302);
    if (!bench.lab || !first || !second) {
        state.SkipWithError("no bundled promotions 3301 and 3302");
        return;
    }
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::promotionDialog(rt::Value(first), rt::Value(second));
        game::hud::HudManager::update();
        // The second buy button is there only if the dialog took both offers. With one offer the
        // layout is smaller and the time would not be that of a pair.
        if (!dialog->buyButtonB()) {
            state.SkipWithError("the second offer has no buy button");
            return;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_OpenPromotionPair)->Unit(benchmark::kMicrosecond);

// ---- the party editor ----

// A home world of 40 habitat pets (eight habitats of five, every rarity) with an empty home party.
struct PartyEditorBenchRuntime {
    // Writes the home as a scenario file and returns its path. It is static because it runs in the
    // initialiser list, before the object is complete.
    static std::string scenario() {
        // Sixteen kinds for forty pets, used in turn: pet 16 is of the same kind as pet 0. The
        // mixture gives the sorted list pets of different rarities.
        static constexpr int kMonsters[] = {21, 484, 239, 534, 105, 66, 201, 202, 301, 302, 401, 402, 501, 502, 601, 602};
        std::string buildings;
        std::string steps;
        for (int habitat = 0; habitat < 8; ++habitat) {
            // The separator is written before every entry but the first, so the JSON list has no
            // trailing comma. The steps below use the same test.
            buildings += std::string(habitat ? ", " : "") + R"({"name": "h)" + std::to_string(habitat) +
                         R"(", "tile": 306, "upgrade": 5})";
            for (int place = 0; place < 5; ++place) {
                // Runs from 0 to 39 through both loops: habitat 7, place 4 gives 7 * 5 + 4 = 39.
                // It names the pet and picks its kind.
                const int index = habitat * 5 + place;
                const std::string name = "p" + std::to_string(index);
                // Each pet takes two steps, one that makes it and one that moves it into its
                // habitat. They must stay in this order, because the move refers to the name that
                // the first step gives.
                steps += std::string(index ? ", " : "") + R"({"at": 0, "do": "new-pet", "name": ")" + name +
                         R"(", "level": 5, "monster": )" + std::to_string(kMonsters[index % 16]) +
                         R"(}, {"at": 0, "do": "move-pet", "pet": ")" + name + R"(", "in": "h)" +
                         std::to_string(habitat) + "\"}";
            }
        }
        // The process id is part of the file name, so two runners working at the same time do not
        // write over each other's scenario.
        const auto path = std::filesystem::temp_directory_path() /
                          ("party_editor_bench_" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary, destroyed at the end of the statement. The file is therefore
        // complete and closed before its path is returned and the home reads it.
        std::ofstream(path) << R"({"player": {"level": 10, "currency": 5000, "currency2": 50, "dust": 500, )"
                            << R"("tutorials": "complete"}, "buildings": [)" << buildings << R"(], "steps": [)"
                            << steps << "]}";
        return path.string();
    }
    // The path is initialised before the home, by the order in which the members are declared.
    // Swapping the two declarations would let the home read from an empty path.
    PartyEditorBenchRuntime() : path(scenario()), home(path) {
        runtime = std::make_unique<DialogBenchRuntime>();
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            throw std::runtime_error("no bundled art at " VEX_BUNDLED_ART);
        previousServices = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
        previousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        // Pets placed by the scenario may already sit in the home party, and the editor is meant
        // to start with all forty available.
        game::Player::player()->clearParty(game::Player::kPartyIdDefault);
    }
    // Ends the dialogs, the services and the dialog runtime in this order and then deletes the
    // scenario file. The home itself ends after the body, as a member.
    ~PartyEditorBenchRuntime() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::TutorialServices::install(previousTutorials);
        game::hud::HudServices::install(previousServices);
        runtime.reset();
        std::error_code ignored;
        // Uses the form that reports through an error code, so a file that has already gone cannot
        // raise an exception out of the destructor.
        std::filesystem::remove(path, ignored);
    }

    std::string path;
    econsim::EconSimHome home;
    std::unique_ptr<DialogBenchRuntime> runtime;
    std::shared_ptr<game::hud::HudServices> previousServices;
    std::shared_ptr<managers::TutorialServices> previousTutorials;
};

// Opening over 40 habitat pets: the sorted list, the first redraw, the close.
void BM_OpenPartyEditor(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    for (auto _ : state) {
        auto editor = game::hud::HudCreationManager::spaceshipDialog(0, true, rt::Value::null());
        game::hud::HudManager::update();
        // The party is empty, so all forty pets must be on offer. A shorter list would sort and
        // draw less than the benchmark claims to measure.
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
    // Slot 5 is the sixth and last one, and it must exist because the drag is held over it.
    if (!editor || editor->availablePets().empty() || !editor->partyHud()[5]) {
        state.SkipWithError("no editor");
        return;
    }
    const auto pet = editor->availablePets().front();
    // The bounds are taken in the stage's coordinates, as the drag handler gets a position on the
    // stage. The loop passes their centre: for a slot at x 600 with a width of 80 that is 640. It
    // is computed once, so an iteration is only the drag step.
    const auto bounds = editor->partyHud()[5]->getDisplay()->getBounds(game::Globals::nativeStage);
    for (auto _ : state)
        editor->onPetDrag(pet, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
}
BENCHMARK(BM_DragPreview)->Unit(benchmark::kMicrosecond);

// ---- the alliance challenge's screen ----

rt::Value challengeBenchObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    // Builds an object from key and value pairs. The result is itself a value, so calls can be
    // nested, which lets the server replies below be written in their own shape.
    auto made = rt::Object::create();
    for (const auto& [key, value] : members)
        made->set(key, value);
    return rt::Value(made);
}

// The bundled definitions and art; the local player (42) of alliance 57 in an
// active challenge against 58 that ends in 50 s, planets 0 to 5 held by none,
// 57, 57, 58, 58 and none, the challenge's map generated.
struct ChallengeBenchWorld {
    // Declared first, so the stage and the clock exist before the constructor's body and are still
    // there when the destructor's body closes the dialogs. Benchmarks also reach the clock through
    // it.
    DialogBenchRuntime runtime;
    bool ready = false;
    ChallengeBenchWorld() {
        vex::bench::loadBundledDefinitions(VEX_CONTENT_DIR);
        rt::Log::setConsoleOutput(false);
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            return;
        // The server time is fixed at 1000000 after the manager has started, and the start and end
        // of the challenge below are given relative to this number.
        managers::TimeManager::init();
        managers::TimeManager::postInit();
        managers::TimeManager::setServerTime(1000000);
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
        // The alliance manager starts after the player exists, and the replies below are handed to
        // it afterwards. The alliance comes before the challenge that refers to it.
        managers::AllianceManager::init();
        using managers::AllianceManager;
        const rt::Value active(AllianceManager::kChallengeStatusActive);
        AllianceManager::onPlayerAllianceResponse(challengeBenchObject(
            {{"success", rt::Value(true)},
             {"alliance_id", rt::Value(57)},
             {"alliance_rank", rt::Value(AllianceManager::kAllianceRankLeader)},
             {"alliance_data", challengeBenchObject({{"id", rt::Value(57)},
                                                     {"name", rt::Value("Night Owls")},
                                                     {"status", active},
                                                     {"active_challenge_id", rt::Value(4242)}})}}));
        // The opposing alliance is entered with the same challenge id, so the manager knows its
        // name when the screen asks for the other side.
        AllianceManager::updateAllianceVO(challengeBenchObject({{"id", rt::Value(58)},
                                                                {"name", rt::Value("Raiders")},
                                                                {"status", active},
                                                                {"active_challenge_id", rt::Value(4242)}}));
        // Every planet up to the maximum gets an entry, but only the first six can have a holder;
        // the rest are sent with 0, which stands for nobody.
        auto planets = rt::Array::create();
        const int32_t defenders[] = {0, 57, 57, 58, 58, 0};
        for (int32_t id = 0; id < AllianceManager::kChallengeMaxPlanets; ++id) {
            const int32_t defender = id < 6 ? defenders[id] : 0;
            // A held planet also names a defending player, while a free one carries 0 in both
            // places, so the two fields do not contradict each other.
            planets->push(challengeBenchObject({{"planetId", rt::Value(id)},
                                                {"defendingAllianceId", rt::Value(defender)},
                                                {"defendingPlayerId", rt::Value(defender ? 900001 : 0)}}));
        }
        // With the server time at 1000000, a start at 996400 lies 3600 seconds back and an end at
        // 1000050 lies 50 seconds ahead. The challenge is therefore active and in its last minute.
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
        // The map is made from the reply that was just parsed. The world is ready only if the map
        // has the six planets that were given a state above.
        const auto map = AllianceManager::getChallengeMap();
        ready = map && map->getPlanetCount() >= 6;
    }
    ~ChallengeBenchWorld() {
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
    // The scores are counted before the pass that draws them, so a single pass shows the finished
    // screen. The pass also runs when no screen was made, and the caller then gets null.
    static std::shared_ptr<game::hud::dialog::ChallengeHud> open() {
        auto hud = game::hud::HudCreationManager::challengeHud(
            managers::ChallengeStateValue::wrap(managers::AllianceManager::getChallengeState()));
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
        hud->close();
        game::hud::HudManager::update();
    }
    // Planets 1 and 2 belong to 57 and planets 3 and 4 to 58, so each side must count two. The
    // counts are static, which is why they can still be read after the last screen has closed.
    if (game::hud::dialog::ChallengeHud::myAlliancePlanets() != 2 ||
        game::hud::dialog::ChallengeHud::enemyAlliancePlanets() != 2)
        state.SkipWithError("the screen did not count two planets a side");
}
BENCHMARK(BM_ChallengeHudOpen)->Unit(benchmark::kMicrosecond);

void BM_ChallengeHudSecondTick(benchmark::State& state) {
    ChallengeBenchWorld world;
    // Combines the readiness of the world and the opening, so one test covers a missing map, a
    // missing screen and a missing time text.
    const auto hud = world.ready ? ChallengeBenchWorld::open() : nullptr;
    if (!hud || !hud->timeRemainingValue()) {
        state.SkipWithError("no challenge screen with its time left");
        return;
    }
    // The tick goes through the manager's timer, as in BM_LaboratoryTick, so the screen is driven
    // by its own listener.
    const auto& second = managers::TimeManager::secondTimer();
    // The last minute, a second on, then back: each tick writes a new text ("49s", "50s").
    double step = 1000;
    for (auto _ : state) {
        // The clock is in milliseconds. It goes to 11000 and back to 10000, so the time left
        // swings between 49 and 50 seconds and the challenge does not end however many iterations
        // run.
        world.runtime.clock->m_Now += step;
        step = -step;
        rt::Event tick(rt::Event::kTimer);
        second->dispatchEvent(tick);
        game::hud::HudManager::update();
    }
    const std::string left = hud->timeRemainingValue()->getText();
    // Either text is right, since it depends on whether the number of iterations was odd or even.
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
    // Players 0 to 49 belong to 57 and players 50 to 54 to 58, which gives the list something to
    // leave out.
    for (int32_t i = 0; i < 55; ++i) {
        auto player = std::make_shared<managers::vo::ChallengePlayerStateVO>();
        player->m_PlayerId = 900000 + i;
        player->m_AllianceId = i < 50 ? 57 : 58;
        // The points fall with the index but not steadily: player 6 has 1000 - 20 - 6 = 974 and
        // player 7 has 1000 - 20 - 0 = 980. The players are therefore not in order of points when
        // they are stored, and the ranking has to sort them.
        player->m_Points = 1000 - (i / 3) * 10 - (i % 7);
        // The rewards differ from row to row: player 10 gets 5000 lunar and 10 % 4 = 2 star gems.
        // A row may also have 0 star gems, as player 0 has.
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
    // The finished challenge is made once and wrapped, so the loop pays for building the rows and
    // not for making up the players.
    const rt::Value finished = managers::ChallengeStateValue::wrap(resultsBenchState());
    size_t rows = 0;
    for (auto _ : state) {
        const auto dialog = game::hud::HudCreationManager::challengeResultsAllianceDialog(finished);
        game::hud::HudManager::update();
        // The list is found by its name inside the dialog and then cast, and a missing dialog, a
        // missing list or another type all end as 0 rows.
        const auto list = dialog ? std::dynamic_pointer_cast<game::hud::ChallengeResultsScrollCollection>(
                                       dialog->getChildElementByName("list"))
                                 : nullptr;
        rows = list ? list->rows().size() : 0;
        if (dialog)
            dialog->close();
        game::hud::HudManager::update();
    }
    // Out of 55 players only the 50 of the own alliance may be listed. A result of 55 would mean
    // that both sides were put into one list.
    if (rows != 50)
        state.SkipWithError("the results did not list 50 rows");
}
BENCHMARK(BM_ResultsList50)->Unit(benchmark::kMillisecond);

// Calls the two ranking functions directly on the same 50 players as BM_ResultsList50, so the
// sorting can be told apart from the cost of the rows.
void BM_RankRows(benchmark::State& state) {
    ChallengeBenchWorld world;
    const auto finished = resultsBenchState();
    // The players are copied as pointers out of the map, which the ranking function does not take.
    // This happens once and is not measured.
    std::vector<game::hud::ChallengeResultsScrollCollection::PlayerPtr> all;
    for (const auto& [id, player] : finished->m_ChallengePlayerStates)
        all.push_back(player);
    size_t ranked = 0;
    for (auto _ : state) {
        // rankedPlayers fills this list with the points in ranked order, and rankRows works from
        // it. It is made anew each time, so its allocation is part of the measured cost.
        std::vector<int32_t> points;
        const auto order = game::hud::ChallengeResultsScrollCollection::rankedPlayers(all, 57, &points);
        // Keeps the compiler from dropping the sort, as nothing else in the loop reads the order.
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
    // Needs a ChallengeBenchWorld that is ready, since the map comes from its parsed reply. It
    // returns null without a map or planet.
    const auto map = managers::AllianceManager::getChallengeMap();
    const auto planet = map ? map->getPlanet(3) : nullptr;
    if (!planet)
        return nullptr;
    // The capture as the record tells it: player 900001, the planet's present defender, attacked,
    // and the local player 42 lost it.
    auto record = std::make_shared<managers::vo::BattleLogRecordVO>();
    record->m_Id = 7001;
    record->m_AttackerId = 900001;
    record->m_DefenderId = 42;
    planet->m_PlanetState->m_BattleRecord = record;
    // The capture lies one hour, 3600 seconds, before the fixed server time.
    planet->m_PlanetState->m_CaptureTime = managers::TimeManager::getServerTime() - 3600;
    // The cap is given by hand so that it does not depend on the generated map. BM_AttackChecks
    // relies on it when it asks whether its one beast is allowed on this planet.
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
    // Wrapped once, so each opening gets the same planet with the same record.
    const rt::Value carried = managers::ChallengePlanetValue::wrap(planet);
    size_t defenders = 0;
    for (auto _ : state) {
        const auto card = game::hud::HudCreationManager::challengePlanetInfoDialog(carried);
        game::hud::HudManager::update();
        // Read before the close, while the card still holds its defenders, and 0 when no card was
        // made.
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
    // Offers a single index, which partyablePets then answers with the one pet.
    std::vector<int32_t> petIndexes() override { return {0}; }
    // Gives the same pet for each index asked for, whatever its value: two indexes would return it
    // twice, none returns an empty list.
    std::vector<PetPtr> partyablePets(const std::vector<int32_t>& indexes) override {
        return std::vector<PetPtr>(indexes.size(), m_Pet);
    }

private:
    std::shared_ptr<engine::Pet> m_Pet;
};

// Challenge fuel of up to five, slow to come back.
class PlanetBenchFuel final : public game::PlayerServices {
public:
    // With a period of 600 minutes, ten hours, no fuel comes back while the benchmark runs, so the
    // amount that is set stays as it is.
    int32_t challengeFuelMax() override { return 5; }
    int32_t challengeFuelRegenPeriodMinutes() override { return 600; }
};

void BM_AttackChecks(benchmark::State& state) {
    ChallengeBenchWorld world;
    const auto planet = world.ready ? planetBenchPlanet() : nullptr;
    const auto& player = game::Player::player();
    // A pet made for this purpose, of kind 21 at level 1, so the check for a free beast does not
    // depend on what the player owns.
    auto pet = player ? player->newPetById(21, 1, rt::Value::null(), "", rt::Value::null()) : nullptr;
    // Everything is verified before the first service is replaced, so this return leaves nothing
    // that would have to be put back.
    if (!planet || !pet || !player->m_PlayerSaveData || !player->m_PlayerSaveData->m_ChallengeSaveData) {
        state.SkipWithError("no challenge planet or pet");
        return;
    }
    const auto previousFuel = game::PlayerServices::install(std::make_shared<PlanetBenchFuel>());
    // Three of five units, and a time stamp of the present moment, so the fuel check passes and no
    // regeneration is due since that stamp.
    player->m_PlayerSaveData->m_ChallengeSaveData->setChallengeFuel(3);
    player->m_PlayerSaveData->m_ChallengeSaveData->setChallengeFuelSts(
        static_cast<uint32_t>(managers::TimeManager::getServerTime()));
    const auto previous = managers::AllianceChallengeServices::install(std::make_shared<PlanetBenchPets>(pet));
    // The card is made last, after the fuel and the pets are in place, so it meets the state that
    // the checks will read.
    const auto card =
        game::hud::HudCreationManager::challengePlanetInfoDialog(managers::ChallengePlanetValue::wrap(planet));
    game::hud::HudManager::update();
    using Check = game::hud::dialog::ChallengePlanetInfoDialog::AttackCheck;
    // Starts with a value that means failure. The result can be Passed only if the loop really ran
    // the checks.
    Check result = Check::Cooldown;
    for (auto _ : state) {
        // The checks stop at the first that fails, so only a full pass costs all five of them. The
        // card's state is not changed, and every iteration repeats the same pass.
        result = card->checkAttack();
        benchmark::DoNotOptimize(result);
    }
    if (result != Check::Passed)
        state.SkipWithError("the checks did not all pass");
    // The card closes while the benchmark's pets and fuel are still installed, and then both
    // services are put back in reverse order.
    card->close();
    managers::AllianceChallengeServices::install(previous);
    game::PlayerServices::install(previousFuel);
}
BENCHMARK(BM_AttackChecks)->Unit(benchmark::kMicrosecond);
// ---- the pet's rune and train-to-maximum dialogs and pricing, over the evolution scenario ----

struct PetRunesBenchRuntime {
    // Built like PetCardBenchRuntime but over the evolution scenario, whose first pet still has
    // two evolutions ahead of it.
    PetRunesBenchRuntime() : home(VEX_DIALOG_BENCH_SCENARIOS "/pet_evolve.json") {
        runtime = std::make_unique<DialogBenchRuntime>();
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            throw std::runtime_error("no bundled art at " VEX_BUNDLED_ART);
        previousServices = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
        previousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
    }
    // Closes the dialogs under the services they were opened with, puts the services back and ends
    // the dialog runtime. The home follows after the body, as the first declared member.
    ~PetRunesBenchRuntime() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::TutorialServices::install(previousTutorials);
        game::hud::HudServices::install(previousServices);
        runtime.reset();
    }
    static std::shared_ptr<engine::Pet> pet(size_t index) { return game::Player::player()->pets().at(index); }

    econsim::EconSimHome home;
    std::unique_ptr<DialogBenchRuntime> runtime;
    std::shared_ptr<game::hud::HudServices> previousServices;
    std::shared_ptr<managers::TutorialServices> previousTutorials;
};

// Pet 0 two stages below its last: three pictures, two rune rows, the first redraw, the close.
void BM_PrepurchaseOpen(benchmark::State& state) {
    PetRunesBenchRuntime runtime;
    const auto shown = PetRunesBenchRuntime::pet(0);
    for (auto _ : state) {
        auto preview = game::hud::HudCreationManager::prepurchaseTrainToMaxDialog(shown, 16200, nullptr);
        game::hud::HudManager::update();
        // The list for the second evolution is filled only for a pet with two stages left. If it
        // is empty, the preview has fewer pictures and the time is not comparable.
        if (!preview || preview->selectedPetEvoTwo().empty()) {
            state.SkipWithError("no preview of three pictures");
            break;
        }
        preview->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_PrepurchaseOpen)->Unit(benchmark::kMicrosecond);

void BM_RuneInventoryOpen(benchmark::State& state) {
    PetRunesBenchRuntime runtime;
    for (auto _ : state) {
        auto inventory = game::hud::HudCreationManager::runesInventoryDialog();
        game::hud::HudManager::update();
        // One named cell is enough to show that the grid was filled from the runes.
        if (!inventory || !inventory->getChildElementByName("snow3")) {
            state.SkipWithError("no inventory cells");
            break;
        }
        inventory->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_RuneInventoryOpen)->Unit(benchmark::kMicrosecond);

// A three-stage pet at level 1: the runes of both evolutions against the stock, the lunar and both prices.
void BM_TrainToMaxPricing(benchmark::State& state) {
    PetRunesBenchRuntime runtime;
    auto& player = *game::Player::player();
    // Made once before the loop. The pricing only reads the pet and the player, so all iterations
    // work on the same question.
    const auto young = player.newPetById(21, 1, rt::Value::null(), "", rt::Value::null());
    if (!young) {
        state.SkipWithError("no pet");
        return;
    }
    for (auto _ : state) {
        // The list is made again in each iteration, because the next call removes entries from it
        // in place. Runes that are not known must be gone before the list is priced.
        auto runes = game::hud::missingRunesToMaxLevel(*young, player);
        game::hud::dropUnknownRunes(runes);
        const int32_t runePrice = game::Macro::totalRunesToStarGems(runes);
        const int32_t lunar = game::hud::lunarToMaxLevel(*young);
        // Only the shortfall is bought, never less than nothing: with 500 needed and 800 in hand
        // the difference is -300 and the result 0, so a rich player gets no discount on the runes.
        const int32_t missing = std::max(0, lunar - player.currency());
        // Joins the two parts, the star gems for the runes and the lunar that is missing, into one
        // price, which also depends on the player's level.
        int32_t price = game::hud::trainToMaxPrice(runePrice, missing, player.getLevel());
        benchmark::DoNotOptimize(price);
    }
}
BENCHMARK(BM_TrainToMaxPricing)->Unit(benchmark::kMicrosecond);

// No art: a level-3 pet trained to 25 through its two evolutions, its runes and lunar at hand.
void BM_TrainToMaxLoop(benchmark::State& state) {
    PetRunesBenchRuntime runtime;
    auto& player = *game::Player::player();
    for (auto _ : state) {
        // Training uses up the pet, the runes and the lunar, so each iteration gets a new pet and
        // new stock while the timer is stopped.
        state.PauseTiming();
        const auto pet = player.newPetById(21, 3, rt::Value::null(), "", rt::Value::null());
        // One rune of each of two kinds, one for either of the two evolutions between level 3 and
        // the maximum. Adding them each time makes up for those the last iteration used.
        player.incEvoItemCount(300, 1);
        player.incEvoItemCount(301, 1);
        player.setCurrency(100000);
        state.ResumeTiming();
        // A missing pet is caught first, by the short-circuit, so it is not dereferenced. Any
        // outcome but the maximum ends the run, since a training that stopped early would look
        // fast.
        if (!pet || game::hud::trainPetToMax(*pet, nullptr) != game::hud::TrainToMaxOutcome::Maximum) {
            state.SkipWithError("the pet did not reach the maximum");
            break;
        }
        state.PauseTiming();
        // The trained pet is sold, so the player's list does not grow by one pet an iteration and
        // slow down whatever walks through it.
        player.sellPet(pet);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TrainToMaxLoop)->Unit(benchmark::kMicrosecond);
// ---- the campaign pre-battle dialog and the under-attack notice ----

// The game's enemies for a battle, six of them: the battle's own and, to
// fill the other side, those of battle 13.
class PreBattleBenchServices final : public game::hud::HudServices {
public:
    // Gives the dialog its enemies without the game's own battle code. The battle's own monsters
    // come first, so they keep the front places, and those of battle 13 fill up the rest.
    std::vector<std::shared_ptr<engine::Monster>>
    createMonstersWithBattleTagBeforeBattle(const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        std::vector<std::shared_ptr<engine::Monster>> enemies;
        const auto* player = game::Player::player().get();
        for (const auto& tag : {battle, managers::CampaignManager::getBattleTagById(13)}) {
            // Either tag may be null, and the other then has to fill the side alone. The benchmark
            // checks that six were reached.
            if (!tag)
                continue;
            // Monsters beyond the sixth are made and dropped again, so their creation is part of
            // the measured opening.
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
    // The slot takes the pet's own index, not its place in the list, as the two need not agree.
    // The player must own at least six pets, which the party editor's home provides.
    for (int32_t slot = 0; slot < 6; ++slot)
        player->setPartySlot(slot, player->pets()[static_cast<size_t>(slot)]->getIndex(), game::Player::kPartyIdDefault);
    // Replaces the services of the runtime for the time of the loop, since only these know how to
    // make the enemies. They go back before the result is checked.
    auto previous = game::hud::HudServices::install(std::make_shared<PreBattleBenchServices>());
    const auto planet = managers::CampaignManager::getCampaignPlanetTagById(1);
    const auto battle = managers::CampaignManager::getBattleTagById(11);
    size_t enemies = 0;
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::pvePreBattleDialog(nullptr, planet, battle);
        game::hud::HudManager::update();
        // Read before the close, because the dialog lets go of its enemies then.
        enemies = dialog ? dialog->enemyMonsters().size() : 0;
        if (!dialog || !dialog->defenders())
            break;
        dialog->close();
        game::hud::HudManager::update();
    }
    game::hud::HudServices::install(previous);
    // Besides the six enemies, the battle must have a reward for its third star, so that all three
    // reward places were filled when the dialog was drawn.
    if (enemies != 6 || !battle || !battle->m_ThirdStarReward)
        state.SkipWithError("no pre-battle dialog of battle 11 against six with three rewards");
}
BENCHMARK(BM_OpenPvePreBattle)->Unit(benchmark::kMicrosecond);

// ---- the raid search dialog ----

void fillPvpBenchParty(game::Player& player) {
    // Fills the default party with the first six pets of the home, as BM_OpenPvePreBattle does.
    // Both raid benchmarks use it.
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
        // Counts the party the dialog was opened over. If no dialog comes up, the loop ends at
        // once and this stays 0, which the check below reports.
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
    // Called directly in place of the search's answer, so the dialog begins to hold an opponent
    // without a request.
    dialog->onGetPlayer(player);
    game::hud::HudManager::update();
    const double now = managers::TimeManager::getServerTime();
    for (auto _ : state) {
        // The same second each time, so the hold never runs out.
        managers::TimeManager::setServerTime(now + 1);
        // Does the work of one second by hand: the countdown, the request for a redraw and the
        // pass that carries it out.
        dialog->onTimerUpdate();
        dialog->updateDisplay();
        game::hud::HudManager::update();
        benchmark::DoNotOptimize(dialog->fieldText("validTimeCountdown"));
    }
    // Read before the close, since a closed dialog no longer holds anybody.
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
    // The outcome and the rewards are made anew at each opening, because the dialog works through
    // them as it reveals the stars.
    game::battle::BattleOutcome outcome;
    outcome.victory = true;
    // One bit for each star: 7 is 1 + 2 + 4, so all three are won.
    outcome.stars = 7;
    outcome.lunarTaken = 1200;
    outcome.lunarShare = 0.5;
    auto items = std::make_shared<game::battle::EndBattleItemsVO>();
    items->m_XpGained = 36;
    items->m_Rewards = std::make_shared<std::vector<std::shared_ptr<engine::RewardTag>>>();
    // The star is counted from 0 and -1 stands for none, so this list has two rewards without a
    // star, one for the second star and one for the first. They are mixed on purpose of the test:
    // the dialog has to pick the starless ones out of the order.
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
    // Draws the dialog once before it is returned, so both benchmarks that use it start from a
    // shown dialog.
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
        // Tells how many rewards have been bound so far. It is read right after the first draw,
        // before any star is revealed by a frame.
        bound = dialog->rewardIndex();
        dialog->close();
        game::hud::HudManager::update();
    }
    // The two rewards of no star are bound at once.
    if (bound != 2)
        state.SkipWithError("the victory did not bind its two starless rewards");
}
BENCHMARK(BM_OpenEndBattleDialog)->Unit(benchmark::kMicrosecond);

// Measures single frames of the count-up. A count lasts only a limited number of frames, so the
// benchmark replaces the dialog again and again while the timer is stopped.
void BM_EndBattleCountFrame(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    using Dialog = game::hud::dialog::EndBattleDialog;
    std::shared_ptr<Dialog> dialog;
    rt::Event frame(rt::Event::kEnterFrame);
    // A dialog whose count-up has just begun (its stars all revealed).
    const auto counting = [&] {
        if (dialog)
            dialog->close();
        // Lets the HUD settle the old dialog's close before the next one opens, so two of them are
        // not drawn together.
        game::hud::HudManager::update();
        dialog = endBattleBenchOpen();
        // Sends frames until the stars are done and the count begins. The limit of 200 keeps a
        // dialog that never gets there from looping without end; the return value then says false.
        for (int step = 0; dialog && step < 200 && dialog->animationState() != Dialog::kShowValuesIncreasing; ++step)
            dialog->getDisplay()->dispatchEvent(frame);
        return dialog && dialog->animationState() == Dialog::kShowValuesIncreasing;
    };
    if (!counting()) {
        state.SkipWithError("the dialog did not reach its count-up");
        return;
    }
    // Counts the frames sent to the present dialog. If a count took 10 frames, the first dialog
    // would get 8 and be replaced in the ninth iteration; later ones get 9, since the iteration
    // that replaces a dialog also sends it a frame. Neither reaches the tenth, where the count
    // would end.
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
        // The frame event goes to the dialog's own display, so nothing else on the stage that
        // follows frames is part of the time.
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
    // The timer starts only after the art has loaded, so the early return above leaves no time
    // manager running.
    managers::TimeManager::init();
    double now = 1000000;
    managers::TimeManager::setServerTime(now);
    auto notice = game::hud::HudCreationManager::gettingAttackedDialog();
    // The end lies a day, 86400 seconds, after the start. Each iteration uses up one of them, and
    // the check after the loop wants some of them left.
    notice->updateEndTime(static_cast<int32_t>(now) + 86400);
    game::hud::HudManager::update();
    rt::Event frame(rt::Event::kEnterFrame);
    for (auto _ : state) {
        // A whole second passes before each frame. Within the same second the notice would have no
        // new text to write, and the frame would cost less than the one to be measured.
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

// ---- the talisman dialogs ----

// A home world of 20 habitat pets (four habitats of five) and 5 free talismans.
struct TalismanBenchRuntime {
    // Writes the home as a file, like the party editor's scenario, but with one step for each pet,
    // as these need no name: nothing refers to them later.
    static std::string scenario() {
        static constexpr int kMonsters[] = {21, 484, 239, 534, 105, 66, 201, 202, 301, 302};
        std::string buildings;
        std::string steps;
        for (int habitat = 0; habitat < 4; ++habitat) {
            buildings += std::string(habitat ? ", " : "") + R"({"name": "h)" + std::to_string(habitat) +
                         R"(", "tile": 306, "upgrade": 5})";
            for (int place = 0; place < 5; ++place) {
                const int index = habitat * 5 + place;
                // Ten kinds for twenty pets, so pet 10 is again of the first kind.
                steps += std::string(index ? ", " : "") + R"({"at": 0, "do": "place-pet", "monster": )" +
                         std::to_string(kMonsters[index % 10]) + R"(, "in": "h)" + std::to_string(habitat) + "\"}";
            }
        }
        // The process id keeps the files of runners working at the same time apart.
        const auto path = std::filesystem::temp_directory_path() /
                          ("talisman_bench_" + std::to_string(::getpid()) + ".json");
        std::ofstream(path) << R"({"player": {"level": 10, "talismans": [1, 2, 3, 4, 5], "tutorials": "complete"}, )"
                            << R"("buildings": [)" << buildings << R"(], "steps": [)" << steps << "]}";
        return path.string();
    }
    // Over the talisman scenario, or another written the same way (its file removed at the end).
    explicit TalismanBenchRuntime(std::string scenarioPath = scenario()) : path(std::move(scenarioPath)), home(path) {
        // The path and the home are ready by now, from the initialiser list. The art is loaded
        // over the runtime's test art, and the services are replaced last, so a failed load has
        // not touched them.
        runtime = std::make_unique<DialogBenchRuntime>();
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            throw std::runtime_error("no bundled art at " VEX_BUNDLED_ART);
        previousServices = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
    }
    // Closes the dialogs, restores the services, ends the runtime and removes the scenario file. A
    // file that is already gone is ignored, so the destructor does not throw.
    ~TalismanBenchRuntime() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        game::hud::HudServices::install(previousServices);
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    // A saved talisman of three empty sockets.
    static std::shared_ptr<game::tracked::TalismanDataVO> threeSockets(int32_t recipe) {
        auto made = std::make_shared<game::tracked::TalismanDataVO>();
        made->setRecipeId(recipe);
        // The talisman's record has to exist before the sockets are made, as each socket creates
        // its own record below it.
        made->createSaveData();
        for (int32_t index = 0; index < 3; ++index) {
            auto socket = std::make_shared<game::tracked::TalismanCrystalDataVO>();
            socket->setUnlocked(true);
            // The types are 1, 2 and 4 for the three sockets, a different single bit for each, so
            // no two sockets are of the same type.
            socket->setType(1 << index);
            socket->setElementLock(-1);
            socket->setTypeModifiers(1);
            socket->setPercentPower(100);
            // The socket's values are set first and its record is created under the talisman's,
            // then the socket is attached. Left unattached, it would not show among the talisman's
            // sockets.
            socket->createSaveData(made->getSaveData());
            made->setTalismanCrystalData(socket);
        }
        return made;
    }

    // The order of these members is part of the set-up: the home reads the file at path, so path
    // must be declared, and thus initialised, before it.
    std::string path;
    econsim::EconSimHome home;
    std::unique_ptr<DialogBenchRuntime> runtime;
    std::shared_ptr<game::hud::HudServices> previousServices;
};

void BM_OpenTalismanEquip(benchmark::State& state) {
    TalismanBenchRuntime runtime;
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::talismanEquipDialog(nullptr, nullptr);
        game::hud::HudManager::update();
        // Both lists must have something in the centre. A dialog without pets or talismans would
        // open quickly and prove nothing.
        if (!dialog || !dialog->centredPet() || !dialog->centredTalisman()) {
            state.SkipWithError("no equip dialog over pets and a talisman");
            break;
        }
        // Reports how many housed pets the dialog was opened over, to show that the home was
        // filled as planned.
        const auto housed = game::Player::player()->getHabitatAndCryoPets(0);
        state.counters["pets"] = static_cast<double>(housed ? housed->size() : 0);
        dialog->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_OpenTalismanEquip)->Unit(benchmark::kMicrosecond);

// Goes through the real course of equipping: the button asks a question, accepting it starts the
// rise, and the loop then measures single frames of it.
void BM_EquipRiseFrame(benchmark::State& state) {
    TalismanBenchRuntime runtime;
    auto dialog = game::hud::HudCreationManager::talismanEquipDialog(nullptr, nullptr);
    game::hud::HudManager::update();
    if (!dialog || !dialog->equipButton()) {
        state.SkipWithError("no equip dialog");
        return;
    }
    dialog->equipButton()->trigger();
    game::hud::HudManager::update();
    // The question is found through the manager, because the equip button opened it and returns
    // nothing. It must be used before it closes.
    auto* question = managers::DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogSimple>();
    if (!question || !question->acceptButton()) {
        state.SkipWithError("no equip question");
        return;
    }
    question->acceptButton()->trigger();
    game::hud::HudManager::update();
    if (!dialog->isDancing()) {
        state.SkipWithError("the talisman does not rise");
        return;
    }
    // A reference to the talisman's art, which the loop moves back after each frame.
    const auto& art = dialog->selectedTalisman()->getDisplay();
    const double start = dialog->startingLocation();
    rt::Event enter{rt::Event::kEnterFrame, false};
    for (auto _ : state) {
        dialog->getDisplay()->dispatchEvent(enter);
        // The frame moves the art from its start, and this undoes the move, so every iteration
        // measures the same first step of the rise and the end is not reached. The check after the
        // loop confirms it.
        art->setY(start);
    }
    if (!dialog->isDancing())
        state.SkipWithError("the rise ended");
}
BENCHMARK(BM_EquipRiseFrame)->Unit(benchmark::kMicrosecond);

void BM_OpenTalismanModify(benchmark::State& state) {
    TalismanBenchRuntime runtime;
    std::shared_ptr<game::tracked::TalismanDataVO> first;
    // Five talismans are made and saved, and the first is kept to open the dialog with. The others
    // are there to fill the list beside it.
    for (int32_t recipe = 1; recipe <= 5; ++recipe) {
        const auto made = TalismanBenchRuntime::threeSockets(recipe);
        first = first ? first : made;
    }
    // The talismans were made behind the manager's back, so its list is refreshed before a dialog
    // reads it.
    managers::TalismanManager::updateTalismanList();
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::talismanModifyDialog(first);
        game::hud::HudManager::update();
        // Sockets count from 0, so number 2 is the third. If it is visible, the dialog shows all
        // three.
        if (!dialog || !dialog->centredTalisman() || !dialog->socket(2)->getDisplay()->visible()) {
            state.SkipWithError("no sockets dialog showing three sockets");
            break;
        }
        dialog->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_OpenTalismanModify)->Unit(benchmark::kMicrosecond);

// Six owned recipes and a forge to craft them in.
std::string forgeBenchScenario() {
    const auto path = std::filesystem::temp_directory_path() / ("forge_bench_" + std::to_string(::getpid()) + ".json");
    // Written and closed within one statement, like the other scenarios. The recipes and talismans
    // belong to the player from the start, so the home has no steps to run.
    std::ofstream(path) << R"({"player": {"level": 20, "dust": 500, "recipes": [1, 2, 3, 4, 5, 6], )"
                        << R"("talismans": [1, 2, 3], "tutorials": "complete"}, )"
                        << R"("buildings": [{"name": "forge", "tile": 313}], "steps": []})";
    return path.string();
}

void BM_OpenForge(benchmark::State& state) {
    // Hands the runtime a scenario of its own. The runtime takes charge of the file and deletes it
    // at the end.
    TalismanBenchRuntime runtime(forgeBenchScenario());
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::craftTalismansDialog();
        game::hud::HudManager::update();
        if (!dialog || !dialog->centredRecipe()) {
            state.SkipWithError("no forge dialog over a recipe");
            break;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_OpenForge)->Unit(benchmark::kMicrosecond);

void BM_ForgeRecipeChange(benchmark::State& state) {
    TalismanBenchRuntime runtime(forgeBenchScenario());
    auto dialog = game::hud::HudCreationManager::craftTalismansDialog();
    game::hud::HudManager::update();
    if (!dialog || !dialog->centredRecipe()) {
        state.SkipWithError("no forge dialog over a recipe");
        return;
    }
    // The rarity filter's answer: every recipe, then the rare ones, each centring its first.
    uint32_t turn = 0;
    // The filter alternates between 4 and 0 from one iteration to the next, starting with 4.
    // Giving the same filter twice could leave the list as it is, and the rebuild is what is to be
    // measured.
    for (auto _ : state) {
        dialog->updateListFromFilter(0, ++turn % 2 ? 4u : 0u);
        game::hud::HudManager::update();
    }
    dialog->close();
}
BENCHMARK(BM_ForgeRecipeChange)->Unit(benchmark::kMicrosecond);

void BM_OpenTalismanInfo(benchmark::State& state) {
    TalismanBenchRuntime runtime;
    const auto talisman = TalismanBenchRuntime::threeSockets(1);
    // Fills the first two of the three sockets and leaves the last one empty, so the dialog has to
    // draw both kinds.
    for (size_t socket = 0; socket < 2; ++socket) {
        const auto slot = talisman->m_CrystalSlots->items()[socket].as<game::tracked::TalismanCrystalDataVO>();
        // The crystal is made over the crystal record that the socket already holds, so the values
        // set here land in the socket's saved data. It is attached only when its values are
        // complete.
        auto crystal = std::make_shared<game::tracked::CrystalDataVO>(slot->getSaveData()->m_Crystal);
        crystal->setElementId(1);
        crystal->setAttack(30);
        crystal->setDefense(4);
        slot->setCrystalData(crystal);
    }
    managers::TalismanManager::updateTalismanList();
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::talismanInfoDialog(talisman, true, false);
        game::hud::HudManager::update();
        // The divider of the third socket is visible only if all three sockets are listed.
        if (!dialog || !dialog->divider(2) || !dialog->divider(2)->getDisplay()->visible()) {
            state.SkipWithError("no information showing three sockets");
            break;
        }
        dialog->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_OpenTalismanInfo)->Unit(benchmark::kMicrosecond);

// ---- founding an alliance ----

void BM_CreateAlliancePanelShow(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    // The same arrangement as in BM_MemberOptionsRedraw: a bare sprite as the window, an element
    // over it, and the art turned into a panel by checkDisplay.
    auto holder = rt::Sprite::create();
    holder->setName("window");
    runtime.stage->addChild(holder);
    auto host = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
    auto art = art::ArtLibrary::create("AllianceNameInfoMC");
    art->setName("panel");
    holder->addChild(art);
    game::hud::HudManager::checkDisplay(art, host.get(), true);
    auto panel = host->getChildElement<game::hud::CreateAlliancePanel>();
    if (!panel) {
        state.SkipWithError("the art made no founding panel");
        return;
    }
    for (auto _ : state) {
        // The same alliance is given each time, so the iterations write identical texts.
        // setAlliance is followed by a request for the redraw and the pass that does it.
        panel->setAlliance(managers::AllianceManager::playerAlliance());
        panel->updateDisplay();
        game::hud::HudManager::update();
    }
    host->cleanup();
    game::hud::HudManager::update();
}
BENCHMARK(BM_CreateAlliancePanelShow)->Unit(benchmark::kMicrosecond);

void BM_RemoveDuplicateMascots(benchmark::State& state) {
    // The dialogs are not used here. The runtime is made for its home, which brings the monster
    // definitions that getTagById reads.
    TalismanBenchRuntime runtime;
    std::vector<std::shared_ptr<engine::Pet>> pets;
    // 7919 has no factor in common with 300, so any 300 neighbouring indexes give each pair once,
    // in a mixed order: 0, 119, 238, 57 and so on. In 1000 pets every pair then occurs three or
    // four times.
    for (int index = 0; index < 1000; ++index) {
        // 300 pairs: two species at 150 stages, in a shuffled order.
        const int pair = (index * 7919) % 300;
        auto pet = std::make_shared<engine::Pet>(managers::MonsterManager::getTagById(pair % 2 ? 21 : 484), 1,
                                                 rt::Value::null());
        // The parity of the pair gives the species and its half gives the stage: pair 119 is odd,
        // so species 21, at stage 59. Pairs 0 to 299 thus cover two species at stages 0 to 149.
        pet->setEvolutionStage(pair / 2);
        pets.push_back(std::move(pet));
    }
    size_t kept = 0;
    for (auto _ : state) {
        const auto mascots = game::hud::dialog::BrowseMascotsDialog::RemoveDupelicateMonsters(pets);
        kept = mascots.size();
        benchmark::DoNotOptimize(kept);
    }
    // One pet must be left for each pair. More would mean that duplicates came through, fewer that
    // different pairs were taken for the same.
    if (kept != 300)
        state.SkipWithError("not one mascot per pair");
}
BENCHMARK(BM_RemoveDuplicateMascots)->Unit(benchmark::kMicrosecond);

// Three news pages as the news file makes them, the first with a link.
game::hud::dialog::FriendsDialog::Panels friendsBenchPages() {
    game::hud::dialog::FriendsDialog::Panels pages;
    for (const char* text : {"Visit https://x.example/n now for the notes of this week's news", "Two",
                             "Three and some more words of news to read"}) {
        auto page = std::make_shared<managers::vo::NewsPanelInfoVO>();
        // The link is found in the text first, because the HTML is then made by replacing that
        // very link. The game's own parser does both, so the pages look like those of a real news
        // file.
        page->m_Link = managers::GlobalDataManager::parseLink(text);
        page->m_Content = managers::GlobalDataManager::replaceLinkWithHtml(text, page->m_Link);
        pages.push_back(page);
    }
    return pages;
}

void BM_FriendsDialogOpen(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    // Parsed once outside the loop. The windows get the ready pages, so their time does not
    // contain the search for links.
    const auto pages = friendsBenchPages();
    for (auto _ : state) {
        auto window = game::hud::HudCreationManager::friendsDialog();
        // The pages are handed over as the news load would do it, so no request is made.
        window->onGetNewsPanel(pages);
        window->showFriendsDialogMessage(false);
        game::hud::HudManager::update();
        window->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_FriendsDialogOpen)->Unit(benchmark::kMicrosecond);

void BM_NewsPageTurn(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto window = game::hud::HudCreationManager::friendsDialog();
    window->onGetNewsPanel(friendsBenchPages());
    // Turns to the News page before the timer starts. The arrows belong to that page, and its
    // first draw is not part of a page turn.
    window->newsButton()->trigger();
    game::hud::HudManager::update();
    for (auto _ : state) {
        // Back and forth between the first pages, so the link's page comes every other turn.
        if (window->currentNewsPanel() == 0)
            window->rightArrow()->trigger();
        else
            window->leftArrow()->trigger();
        game::hud::HudManager::update();
    }
    // The window must have kept all three pages, or the arrows would have had less to turn
    // between.
    if (window->panels().size() != 3)
        state.SkipWithError("the pages were not taken");
    window->close();
    game::hud::HudManager::update();
}
BENCHMARK(BM_NewsPageTurn)->Unit(benchmark::kMicrosecond);

void BM_LeaderboardsTabSwitch(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto window = game::hud::HudCreationManager::leaderboardsDialog();
    game::hud::HudManager::update();
    for (auto _ : state) {
        // Chooses the board that is not shown, so each iteration is a real switch. Pressing the
        // button of the current board could be over at once.
        if (window->leaderboardState() == game::hud::dialog::LeaderboardsDialog::kLeaderboardPlayers)
            window->alliancesButton()->trigger();
        else
            window->playersButton()->trigger();
        game::hud::HudManager::update();
    }
    window->close();
    game::hud::HudManager::update();
}
BENCHMARK(BM_LeaderboardsTabSwitch)->Unit(benchmark::kMicrosecond);
// ---- the tournament pool panel and the opponent card ----

// A running common pool of event 3 whose first member is the local player.
std::shared_ptr<game::TournamentPool> poolBenchPool(int32_t players) {
    // Makes the objects of the reply from pairs, as challengeBenchObject does for the challenge.
    const auto object = [](std::initializer_list<std::pair<const char*, rt::Value>> fields) {
        auto made = rt::Object::create();
        for (const auto& [key, value] : fields)
            made->set(key, value);
        return rt::Value(made);
    };
    // Pool 5 belongs to event 3 and ends 3600 seconds after 1000000. Callers set the server time
    // to that number first, so the pool is still running.
    auto pools = rt::Array::create();
    pools->push(object({{"tournamentPoolId", rt::Value(5)}, {"id", rt::Value(3)}, {"tournamentId", rt::Value(3)},
                        {"rarity", rt::Value("common")}, {"status", rt::Value(4)},
                        {"finished_at", rt::Value(1000000 + 3600)}, {"cup", rt::Value(0)}, {"tier", rt::Value(1)},
                        {"battles", rt::Value(rt::Array::create())}}));
    auto members = rt::Array::create();
    for (int32_t index = 0; index < players; ++index) {
        // The first member is the local player and the others are 71, 72 and so on. A pool of two
        // thus holds the player and 71, the id for which attackBenchOpponent makes a record.
        const int32_t id = index == 0 ? static_cast<int32_t>(game::Globals::playerID) : 70 + index;
        members->push(object({{"tournamentPoolId", rt::Value(5)}, {"player_id", rt::Value(id)},
                              {"username", rt::Value("p" + std::to_string(id))}, {"token", rt::Value(3)},
                              {"attacks", rt::Value(3)}, {"wins", rt::Value(index)}}));
    }
    // The reply is a list of three parts, the call's name, the pools and the members, in the order
    // in which the handler reads them.
    auto reply = rt::Array::create();
    reply->push(rt::Value("getTournamentPoolInfo"));
    reply->push(rt::Value(pools));
    reply->push(rt::Value(members));
    game::MPTournamentManager::onTournamentPoolsComplete(reply);
    // The pool is fetched by its id from the manager, so the caller gets the object the manager
    // itself keeps.
    return game::MPTournamentManager::getPool(5);
}

void BM_PoolRefresh(benchmark::State& state) {
    DialogBenchRuntime runtime;
    if (!dialogBenchLoadBundledArt(state))
        return;
    managers::TimeManager::init();
    // The server time, the empty manager and its definitions must be in place before poolBenchPool
    // delivers the pool, since the reply is read against them.
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    const auto pool = poolBenchPool(9);
    auto display = art::ArtLibrary::create("MPTournamentsPoolMC");
    if (!display || !pool) {
        state.SkipWithError("no pool panel art or no pool");
        return;
    }
    runtime.stage->addChild(display);
    // The panel is made directly over its art, without the tournaments window around it, so the
    // time is that of the panel alone.
    auto panel = game::hud::HudElement::create<game::hud::MPTournamentPoolElements>(display, nullptr);
    panel->enable(pool);
    game::hud::HudManager::update();
    rt::Event changed{std::string(game::MPTournamentManager::kTournamentPoolInfoChanged)};
    for (auto _ : state) {
        // The event goes to the panel itself. It starts the same rebuild as a change reported by
        // the manager, although the pool's data stays the same here.
        panel->dispatchEvent(changed);
        game::hud::HudManager::update();
    }
    // Empty when the panel has no list, and the next line treats that like a wrong number of rows.
    const auto& rows = panel->list() ? panel->list()->rows() : std::nullopt;
    if (!rows || rows->size() != 9)
        state.SkipWithError("the rebuilt panel has not 9 rows");
    // No dialog owns the panel, so it is cleaned up here, before the manager whose pool it shows
    // is emptied.
    panel->cleanup();
    game::hud::HudManager::update();
    game::MPTournamentManager::reset();
    managers::TimeManager::reset();
}
BENCHMARK(BM_PoolRefresh)->Unit(benchmark::kMicrosecond);

// Player 71's record as its load gives it: six pets, all in event 3's tournament party.
game::Player::PlayerPtr attackBenchOpponent() {
    // An earlier record of player 71 is let go first, so calling this in a loop does not leave
    // several records for one player.
    if (const auto old = game::Player::getInstance(71))
        old->cleanup();
    auto options = rt::Object::create();
    options->set("playerID", 71);
    options->set("loadBlobData", false);
    const auto opponent = game::Player::create(rt::Value(options));
    auto& saved = *opponent->m_PlayerSaveData;
    // The record of another player is not open to changes, so it is unlocked while the pets and
    // the party are written and locked again afterwards.
    saved.setReadWrite(true);
    auto eventRecord = io2::MPTournamentSaveData::create(std::nullopt, saved.m_Mptournaments);
    eventRecord->setEventId(3);
    static constexpr int32_t kParty[] = {21, 484, 239, 534, 105, 66};
    for (int32_t slot = 0; slot < 6; ++slot) {
        auto pet = io2::PetSaveData::create(std::nullopt, saved.m_Pets);
        pet->setIndex(slot);
        pet->setTagId(kParty[slot]);
        pet->setLevel(5);
        // The party holds the pets' indexes, and the pets were numbered by slot, so slot 3 refers
        // to the pet with index 3.
        eventRecord->m_Party->setAt(slot, rt::Value(slot));
    }
    saved.setReadWrite(false);
    // Called as if the load had just finished. It has to come after the record is filled, since
    // the player's pets are built from it.
    opponent->loadPlayerHandler();
    return opponent;
}

void BM_OpenOpponentCard(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    // In a pool of two the last entry is player 71, the one whose record is made on the next line,
    // so the entry and the record describe the same opponent.
    const auto pool = poolBenchPool(2);
    const auto opponent = attackBenchOpponent();
    const auto entry = pool ? pool->getPlayers().back() : nullptr;
    size_t shown = 0;
    for (auto _ : state) {
        // The entry and the pool are passed as plain values; the casts to rt::Object are what lets
        // a value hold them.
        auto card = game::hud::HudCreationManager::tournamentPlayerInfoDialog(
            rt::Value(std::static_pointer_cast<rt::Object>(entry)), opponent,
            rt::Value(std::static_pointer_cast<rt::Object>(pool)));
        game::hud::HudManager::update();
        shown = card ? card->challengeMonsters().size() : 0;
        if (!card)
            break;
        card->close();
        game::hud::HudManager::update();
    }
    // This card does not release the opponent, so one record serves all iterations and is let go
    // here. BM_OpenMpPreBattle is different: it needs a new record for each dialog.
    opponent->cleanup();
    game::MPTournamentManager::reset();
    if (shown != 6 || !entry)
        state.SkipWithError("no card of an opponent with a party of six");
}
BENCHMARK(BM_OpenOpponentCard)->Unit(benchmark::kMicrosecond);

// ---- the tournaments hub ----

// `count` common events open for registration, the first one registered.
void hubBenchEvents(int32_t count) {
    // The events get the ids 100, 101 and so on, and all but their ids and start times are alike.
    auto events = rt::Array::create();
    for (int32_t index = 0; index < count; ++index) {
        auto event = rt::Object::create();
        event->set("id", rt::Value(100 + index));
        event->set("restrict_id", rt::Value(0));
        event->set("rarity", rt::Value("common"));
        event->set("status", rt::Value(1));
        event->set("namespace", rt::Value("default"));
        // Measured from a server time of 1000000, registration opened 100 seconds ago and the
        // first event starts in an hour. Each later one starts a second after the one before,
        // which gives the list a definite order.
        event->set("registration_started_at", rt::Value(1000000 - 100));
        event->set("started_at", rt::Value(1000000 + 3600 + index));
        event->set("finished_at", rt::Value(1000000 + 90000));
        events->push(rt::Value(event));
    }
    // Wraps a result as the handlers expect it, with the name of the service first and the result
    // second.
    const auto reply = [](const rt::Value& result) {
        auto made = rt::Array::create();
        made->push(rt::Value("service"));
        made->push(result);
        return made;
    };
    auto registered = rt::Array::create();
    registered->push(rt::Value(100));
    // The events are delivered before the registrations, so the id 100 refers to an event the
    // manager already has.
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
    // The name is a global that other benchmarks share, so it is kept and put back after the loop.
    // The hub is opened for a player who has a name.
    const std::string previousName = game::Globals::playerName;
    game::Globals::playerName = "Zo";
    hubBenchEvents(12);
    int32_t mode = 0;
    for (auto _ : state) {
        auto hub = game::hud::HudCreationManager::tournamentDialog(rt::Value::null());
        game::hud::HudManager::update();
        // Taken from the open hub. Without a hub it is 0 and the loop ends.
        mode = hub ? hub->mode() : 0;
        if (!hub)
            break;
        hub->close();
        game::hud::HudManager::update();
    }
    game::Globals::playerName = previousName;
    // The hub's static state and the manager are emptied, so the next benchmark does not open on
    // these twelve events.
    game::hud::dialog::TournamentDialog::reset();
    game::MPTournamentManager::reset();
    if (mode != game::hud::dialog::TournamentDialog::kModeMultiplayer)
        state.SkipWithError("no hub in multiplayer mode");
}
BENCHMARK(BM_OpenHub)->Unit(benchmark::kMicrosecond);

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
    // Starts as a check that both mode buttons exist and then carries the result of each switch,
    // so the same flag guards the loop and reports a failure at its end.
    bool switched = hub && hub->multiplayerButton() && hub->challengeButton();
    for (auto _ : state) {
        if (!switched)
            break;
        // Always picks the mode that is not shown, so every iteration rebuilds the list for the
        // other one.
        const bool trials = hub->mode() == game::hud::dialog::TournamentDialog::kModeMultiplayer;
        switched = hub->select(trials ? hub->challengeButton() : hub->multiplayerButton());
        game::hud::HudManager::update();
    }
    if (hub)
        hub->close();
    game::hud::HudManager::update();
    game::Globals::playerName = previousName;
    game::hud::dialog::TournamentDialog::reset();
    game::MPTournamentManager::reset();
    if (!switched)
        state.SkipWithError("the hub did not switch modes");
}
BENCHMARK(BM_HubSwitchMode)->Unit(benchmark::kMicrosecond);

void BM_OpenMpPreBattle(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    // The stakes are what the dialog shows for a victory and a defeat; they are set directly, as
    // no server is asked.
    game::MPTournamentManager::setStakes(24, -24);
    const auto pool = poolBenchPool(2);
    const auto entry = pool ? pool->getPlayers().back() : nullptr;
    size_t shown = 0;
    for (auto _ : state) {
        // Making the opponent is costly and is not part of opening the dialog, so it happens while
        // the timer is stopped.
        state.PauseTiming();
        // The dialog owns its opponent's record and releases it when it closes.
        auto opponent = attackBenchOpponent();
        state.ResumeTiming();
        auto dialog = game::hud::HudCreationManager::mpPreBattleDialog(
            opponent, rt::Value(std::static_pointer_cast<rt::Object>(entry)),
            rt::Value(std::static_pointer_cast<rt::Object>(pool)));
        game::hud::HudManager::update();
        // Counted while the dialog is open, because closing releases the opponent and the monsters
        // with it.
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
    // Fills both sides with the same six beasts, through pointers to the two lists of the record.
    for (const rt::Value* list : {&record->m_PlayerMonsters, &record->m_EnemyMonsters}) {
        auto& items = list->as<rt::VectorObject>()->items();
        // A beast is a plain object with its kind and level, which is enough for the log to build
        // it.
        for (const int32_t id : kSide) {
            auto beast = rt::Object::create();
            beast->set("tagId", rt::Value(id));
            beast->set("level", rt::Value(5));
            items.push_back(rt::Value(beast));
        }
    }
    // The record is turned into its text form, as the pool's battles carry it. The log has to
    // decode it again for each battle.
    return game::battle::BattleRecordData::toString(*record);
}

void BM_BattleLogRows(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    auto pools = rt::Array::create();
    auto battles = rt::Array::create();
    // Made once and given to all 30 battles. The rows still decode it one by one, so the sharing
    // saves time only in the set-up.
    const std::string text = attackBenchRecord();
    for (int32_t index = 0; index < 30; ++index) {
        auto battle = rt::Object::create();
        battle->set("battle_id", rt::Value(900 + index));
        battle->set("pool_id", rt::Value(5));
        // The sides change from battle to battle: in the even ones the local player attacks player
        // 71, in the odd ones 71 attacks him. The log thus has to show both directions.
        battle->set("attacker_id", rt::Value(index % 2 ? 71 : static_cast<int32_t>(game::Globals::playerID)));
        battle->set("defender_id", rt::Value(index % 2 ? static_cast<int32_t>(game::Globals::playerID) : 71));
        // Sent as text, "1" or "0". Every third battle, starting with the first, is a defeat,
        // which makes 10 of the 30.
        battle->set("victory", rt::Value(index % 3 ? "1" : "0"));
        battle->set("record", rt::Value(text));
        battles->push(rt::Value(battle));
    }
    auto poolObject = rt::Object::create();
    for (const auto& [key, value] :
         std::initializer_list<std::pair<const char*, rt::Value>>{
             {"tournamentPoolId", rt::Value(5)}, {"id", rt::Value(3)}, {"tournamentId", rt::Value(3)},
             {"rarity", rt::Value("common")}, {"status", rt::Value(4)}, {"finished_at", rt::Value(1000000 + 3600)},
             {"cup", rt::Value(0)}, {"tier", rt::Value(1)}, {"battles", rt::Value(battles)}})
        poolObject->set(key, value);
    pools->push(rt::Value(poolObject));
    auto members = rt::Array::create();
    // Both players of the battles are members of the pool, so the log can find a name for either
    // side.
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
        // Empty when there is no log or no list in it, which counts as 0 rows.
        const auto& list = log && log->list() ? log->list()->rows() : std::nullopt;
        rows = list ? list->size() : 0;
        // Set back in each iteration, as otherwise the beasts of all iterations would be added up
        // and the check for six would fail.
        pets = 0;
        // Looks at the first row only and counts the attackers that were really built. An empty
        // place in the list does not count.
        if (list && !list->empty())
            for (const auto& pet : list->front()->attackerPets())
                pets += pet ? 1 : 0;
        if (!log)
            break;
        log->close();
        game::hud::HudManager::update();
    }
    game::MPTournamentManager::reset();
    // Both numbers come from the last iteration: 30 rows, and six beasts in the first of them.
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
    // One set of items serves the two dialogs that take it: the alliance challenge has the points
    // to show, the trial the three rewards.
    items->m_ChallengePlanetPoints = 350;
    items->m_Rewards = std::make_shared<std::vector<std::shared_ptr<engine::RewardTag>>>();
    for (int32_t value : {5, 6, 7}) {
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = "currency2";
        reward->m_Value = value;
        items->m_Rewards->push_back(reward);
    }
    // Kind 0 is the alliance challenge, 1 the trial and anything else the tournament. All three
    // dialogs share the base class returned here, so the caller treats them alike.
    std::shared_ptr<game::hud::dialog::BattleResultDialog> dialog;
    if (kind == 0)
        dialog = game::hud::HudCreationManager::endAllianceChallengeBattleDialog(nullptr, outcome, items,
                                                                                 rt::Value::null());
    else if (kind == 1)
        dialog = game::hud::HudCreationManager::endChallengeBattleDialog(
            nullptr, outcome, items, managers::ChallengeManager::getChallenge(101), 2);
    else
        dialog = game::hud::HudCreationManager::endMPTournamentBattleDialog(nullptr, outcome, pool);
    game::hud::HudManager::update();
    return dialog;
}

void BM_OpenResultDialogs(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    const auto& player = game::Player::player();
    static constexpr int32_t kParties[] = {game::Player::kPartyIdAllianceChallenge, game::Player::kPartyIdChallenge,
                                           game::Player::kPartyIdTournament};
    // The argument of the benchmark picks the party, and the order of the list must match the
    // kinds in resultBenchOpen. A result shows the pets of its own kind of party, so a wrong
    // pairing would show none.
    const int32_t party = kParties[state.range(0)];
    for (int32_t slot = 0; slot < 6; ++slot)
        player->setPartySlot(slot, player->pets()[static_cast<size_t>(slot)]->getIndex(), party);
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    game::MPTournamentManager::setStakes(20, -25);
    const auto pool = poolBenchPool(2);
    // Checked before the loop, because the trial's result cannot be opened without its definition.
    // The other two kinds do not need it.
    if (state.range(0) == 1 && !managers::ChallengeManager::getChallenge(101)) {
        state.SkipWithError("no trial 101 in the bundled content");
        return;
    }
    // Names the kind in the results, where the three runs would otherwise differ only by a number.
    state.SetLabel(state.range(0) == 0 ? "alliance challenge" : state.range(0) == 1 ? "trial" : "tournament");
    int32_t pets = 0;
    for (auto _ : state) {
        auto dialog = resultBenchOpen(state.range(0), pool);
        if (!dialog)
            break;
        // Counts the pets bound to the dialog's variables, pet0 to pet5, while it is open. A slot
        // without a pet has a null value and is not counted.
        pets = 0;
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
// Registers the benchmark once for each of the three kinds, so each gets a time of its own.
BENCHMARK(BM_OpenResultDialogs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The reward of the bundled bronze cup's first place: its tier's rewards
// bound, the first redraw, closed without Collect (which gives the pool back
// its uncollected mark).
void BM_OpenTournamentReward(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    managers::TimeManager::setServerTime(1000000);
    game::MPTournamentManager::reset();
    game::MPTournamentManager::initDefinitions();
    const auto pool = poolBenchPool(9);
    // Three conditions for a reward: the pool exists, the local player is among its members, and
    // its cup has rewards in the bundled content.
    if (!pool || !pool->m_Player || !game::MPTournamentManager::getRewards(pool->m_Cup)) {
        state.SkipWithError("no pool of the local player or no rewards of its cup");
        return;
    }
    const rt::Value held(std::static_pointer_cast<rt::Object>(pool));
    size_t rewards = 0;
    for (auto _ : state) {
        // Opened for place 1. The pool is the same each time, which works because closing without
        // collecting leaves its reward open.
        auto dialog = game::hud::HudCreationManager::tournamentRewardDialog(1, held);
        game::hud::HudManager::update();
        if (!dialog)
            break;
        rewards = dialog->rewards() ? dialog->rewards()->size() : 0;
        dialog->close();
        game::hud::HudManager::update();
    }
    game::MPTournamentManager::reset();
    if (rewards == 0)
        state.SkipWithError("the first place showed no rewards");
}
BENCHMARK(BM_OpenTournamentReward)->Unit(benchmark::kMicrosecond);

// ---- the alliance window ----

// The player leads alliance 57 of 50 members.
void allianceBenchFiftyMembers() {
    // Replaces the two members that MemberBenchWorld gave the alliance, so it has to be called
    // after that world has been built.
    auto members = rt::Array::create();
    for (int32_t index = 0; index < 50; ++index) {
        auto member = rt::Object::create();
        // The local player comes first and leads. The others are numbered 900001 to 900049 and
        // have rank 4, with 10 to 490 medals, so the rows differ in what they show.
        member->set("player_id", rt::Value(index == 0 ? 42 : 900000 + index));
        member->set("name", rt::Value("M" + std::to_string(index)));
        member->set("alliance_id", rt::Value(57));
        member->set("alliance_rank", rt::Value(index == 0 ? 0 : 4));
        member->set("medals", rt::Value(index * 10));
        members->push(rt::Value(member));
    }
    auto data = rt::Object::create();
    data->set("id", rt::Value(57));
    data->set("name", rt::Value("Night Owls"));
    data->set("member_count", rt::Value(50));
    data->set("members", rt::Value(members));
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    reply->set("alliance_id", rt::Value(57));
    reply->set("alliance_rank", rt::Value(0));
    reply->set("alliance_data", rt::Value(data));
    managers::AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
}

void BM_AllianceDialogOpen(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    // After the world, whose reply would otherwise put the alliance back to two members.
    allianceBenchFiftyMembers();
    for (auto _ : state) {
        // Created directly and then pushed by hand, since only the manager's queue makes it
        // visible.
        auto window = game::hud::HudElement::create<game::hud::dialog::AllianceDialog>(-1);
        managers::DialogManager::pushDialog(window);
        game::hud::HudManager::update();
        const auto& panel = window->myAlliancePanel();
        // The panel, its list and all 50 rows are checked in every iteration, as the rows are the
        // larger part of the work.
        if (!panel || !panel->memberList() || panel->memberList()->rows().size() != 50) {
            state.SkipWithError("the window shows no 50 members");
            break;
        }
        window->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_AllianceDialogOpen)->Unit(benchmark::kMicrosecond);

void BM_AllianceListRebuild50(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    // The alliances have the ids 100 to 149 and 0 to 49 members, which also covers an alliance
    // that has none.
    auto list = rt::Array::create();
    for (int32_t index = 0; index < 50; ++index) {
        auto alliance = rt::Object::create();
        alliance->set("id", rt::Value(100 + index));
        alliance->set("name", rt::Value("Pack " + std::to_string(index)));
        alliance->set("member_count", rt::Value(index));
        list->push(rt::Value(alliance));
    }
    // The raw answer is turned into alliance records once, so the loop measures the rows and not
    // the reading of the answer.
    const auto alliances = managers::AllianceManager::updateAllianceVOs(list);
    auto window = game::hud::HudElement::create<game::hud::dialog::AllianceDialog>(-1);
    managers::DialogManager::pushDialog(window);
    game::hud::HudManager::update();
    const auto& search = window->searchAlliancesPanel();
    if (!search || !search->list()) {
        state.SkipWithError("the window has no search list");
        return;
    }
    for (auto _ : state) {
        // Gives the list the same answer again. No HUD pass follows, so the time is that of
        // building the rows, without drawing them.
        search->setAllianceList(alliances);
        if (search->list()->rows().size() != 50) {
            state.SkipWithError("not 50 rows");
            break;
        }
    }
    window->close();
    game::hud::HudManager::update();
}
BENCHMARK(BM_AllianceListRebuild50)->Unit(benchmark::kMicrosecond);

// ---- trials ----

// The content's first trial with six enemies (its first spawn six times): the card's fullest party.
std::shared_ptr<managers::vo::ChallengeTag> trialBenchSixEnemies() {
    const auto content = managers::ChallengeManager::getChallenge(101);
    if (!content)
        return nullptr;
    // The tag is cloned because the one from the manager is shared by everything that reads trial
    // 101. The clone alone gets the six enemies.
    auto six = engine::Utils::clone(rt::Value(content)).as<managers::vo::ChallengeTag>();
    const auto spawns = content->m_SpawnInfo.as<rt::VectorObject>();
    if (!six || !spawns || spawns->items().empty())
        return nullptr;
    // The new list is given the same element type as the old one, so it can take the old list's
    // place in the tag.
    auto vector = rt::VectorObject::create(spawns->typeName());
    // The first spawn is put in six times, the same object each time. That is enough, since an
    // enemy is built from each entry.
    for (int slot = 0; slot < 6; ++slot)
        vector->push(spawns->items().front());
    six->m_SpawnInfo = rt::Value(vector);
    return six;
}

// The card over six enemies: the hub builds them, the first redraw, the close.
void BM_OpenTrialCard(benchmark::State& state) {
    PartyEditorBenchRuntime runtime;
    const auto trial = trialBenchSixEnemies();
    if (!trial) {
        state.SkipWithError("no trial 101 in the content");
        return;
    }
    for (auto _ : state) {
        auto card = game::hud::HudCreationManager::tournyChallengeInfoDialog(trial, 1);
        game::hud::HudManager::update();
        // All six places on the card must be filled, or the time would be that of a smaller party.
        if (!card || card->boundEnemySlots().size() != 6) {
            state.SkipWithError("not six enemies on the card");
            break;
        }
        card->close();
        game::hud::HudManager::update();
    }
    // The enemies built for the card are kept in the hub's static state, so they are cleared for
    // the next benchmark.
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
    // The pre-battle dialog takes its enemies from the hub, where opening the trial's card would
    // have left them. As no card is opened here, they are made by hand before the loop.
    game::hud::dialog::TournamentDialog::createMonstersFromChallenge(*trial, 1);
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::challengePreBatleDialog(trial, 1);
        game::hud::HudManager::update();
        if (!dialog || dialog->enemyMonsters().size() != 6) {
            state.SkipWithError("not six enemies before the battle");
            break;
        }
        dialog->close();
        // The close is settled within the iteration, so the next dialog does not open over the
        // remains of this one.
        game::hud::HudManager::update();
    }
    game::hud::dialog::TournamentDialog::reset();
}
BENCHMARK(BM_OpenTrialPreBattle)->Unit(benchmark::kMicrosecond);

} // namespace

// ---- the administrator's tools ----

// The gift form opened and closed for an administrator: the kinds, the
// element and rarity choices, and the rune and crystal previews.
void BM_AdminGiftOpen(benchmark::State& state) {
    DialogBenchRuntime runtime;
    // The catalogues are loaded before the world makes its player, and they are destroyed after
    // it, so the player does not outlive the definitions or come before them.
    DialogBenchContent content;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    // The player is made an administrator before the form opens, as the form is meant for one.
    game::Player::player()->m_PlayerType = game::Player::kPlayerTypeAdmin;
    for (auto _ : state) {
        const auto form = game::hud::HudCreationManager::adminGiftDialog(900003, nullptr);
        game::hud::HudManager::update();
        // The rune option shows that the form has built its kinds. Without it the previews would
        // be missing from the time.
        if (!form || !form->option("rune")) {
            state.SkipWithError("no gift form over " VEX_BUNDLED_ART);
            break;
        }
        form->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_AdminGiftOpen)->Unit(benchmark::kMicrosecond);

// The title tool opened and closed with a row for each of the content's titles.
void BM_AdminTitleOpen(benchmark::State& state) {
    DialogBenchRuntime runtime;
    DialogBenchContent content;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    game::Player::player()->m_PlayerType = game::Player::kPlayerTypeAdmin;
    // Taken from the content, so the expected number of rows follows the bundled titles and need
    // not be changed here when titles are added.
    const size_t titles = managers::PlayerTitleManager::getPlayerTitles().size();
    for (auto _ : state) {
        const auto tool = game::hud::HudCreationManager::adminTitleDialog(900003, nullptr);
        game::hud::HudManager::update();
        // Also fails when the content has no titles: a tool with 0 rows for 0 titles would match,
        // but it would have measured an empty list.
        if (!tool || !tool->titleList() || tool->titleList()->buttons().size() != titles || titles == 0) {
            state.SkipWithError("no title tool with a row per title over " VEX_BUNDLED_ART);
            break;
        }
        tool->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_AdminTitleOpen)->Unit(benchmark::kMicrosecond);

// Expands to the program's main function, so it stands outside the unnamed namespace. The
// benchmarks above have registered themselves by then, during the initialisation of the static
// objects that BENCHMARK declares.
BENCHMARK_MAIN();
