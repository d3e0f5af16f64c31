/*
 * Builds and takes down the worlds that the dialog benchmarks run in, from a bare stage to a
 * simulated home with pets. Each world is a struct whose constructor fills process-wide state
 * (art, display, managers, services, globals) and whose destructor clears or restores it, so a
 * benchmark declares one as a local and its scope does the rest. DialogBenchRuntime is the base:
 * the party and talisman worlds create one after their home and drop it before, and the member
 * world asks for a live one. DialogBenchEconomy sets up its own stage instead. Because the state
 * is shared, two worlds that both set the stage must not overlap.
 */
#pragma once

// Dialogs over the HUD test art on a headless native stage.
//
// The program DialogBench (bench_runner --program=DialogBench) is split by the HUD family it times:
// bench/hud/<family>/DialogBench.cpp for src/game/hud/<family>/, each with its benchmarks' aims; this
// header holds what they share. bench/CMakeLists.txt compiles the parts as one unit.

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

// Time stands still unless somebody sleeps or sets m_Now, so what a dialog does by the clock does
// not depend on how fast the machine is. Both readings return the same number.
class DialogBenchClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    // Jumps to the wanted time without waiting and does not go back: from 10000, a sleep until
    // 10016 gives 10016, and one until 9000 leaves 10000.
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    // Public, so that a benchmark can move time by hand.
    double m_Now = 10000;
};

// The stage with the native display's layers, the art and the dialog services.
struct DialogBenchRuntime {
    // The order is clock and stage first, then art, then the managers, which are reset before the
    // display is created so that nothing is left from an earlier benchmark.
    DialogBenchRuntime() {
        rt::Log::setConsoleOutput(false);
        // The clock that was in use is kept, and the destructor puts it back.
        previousClock = rt::setClock(clock);
        // The global holds a bare pointer while this struct owns the stage, so it is valid just as
        // long as the struct lives.
        game::Globals::nativeStage = stage.get();
        std::ifstream file(VEX_HUD_TEST_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "hud_test"))
            throw std::runtime_error("no HUD test art at " VEX_HUD_TEST_ART);
        managers::InputManager::reset();
        engine::NativeDisplay::reset();
        managers::DialogManager::reset();
        display = engine::NativeDisplay::create();
        // The layers are empty sprites known by name. They are added before the display joins the
        // stage and before any dialog can ask for one.
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            display->addLayer(rt::Sprite::create(), name);
        stage->addChild(display);
        game::hud::HudServices::installDialogServices();
    }
    // Goes roughly backwards through the constructor: the dialogs and the HUD are dropped while
    // display and art still exist, and the clock is restored last.
    ~DialogBenchRuntime() {
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        managers::InputManager::reset();
        art::ArtLibrary::reset();
        // Cleared here because the stage itself is released after this body, when the members are
        // destroyed; the pointer would dangle otherwise.
        game::Globals::nativeStage = nullptr;
        rt::setClock(previousClock);
    }
    // The initialisers of the members run before the constructor's body, which is why the body can
    // use the clock and the stage straight away.
    std::shared_ptr<DialogBenchClock> clock = std::make_shared<DialogBenchClock>();
    std::shared_ptr<rt::Clock> previousClock;
    std::shared_ptr<rt::NativeStage> stage = rt::NativeStage::create(1024, 768);
    std::shared_ptr<engine::NativeDisplay> display;
};

// Alliances open, an administrator, room for any shortfall: every creator makes its dialog.
class DialogBenchServices final : public game::hud::HudServices {
public:
    bool getAlliancesUnlocked() override { return true; }
    bool isAdmin() override { return true; }
    int32_t getMaxCurrency() override { return 1000000; }
    int32_t getMaxDust() override { return 1000000; }
    // This and the three overrides below do nothing, so opening a dialog touches neither a
    // tutorial nor a target tile.
    void showTutorialDialog(int32_t) override {}
    void setTutorialDialogViewed(int32_t) override {}
    void clearTargetTileHard(bool) override {}
    void clearTargetTile() override {}
};
// On false the benchmark is already marked as skipped with a message, and the caller has to return
// without entering its loop.
bool dialogBenchLoadBundledArt(benchmark::State& state) {
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (art::ArtLibrary::load(bytes, "bundled"))
        return true;
    state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
    return false;
}

// Opens a confirmation with open(callback), draws it, declines it, each
// iteration; the callback's answer at `answerAt` (from the end when
// negative) must be 0 every time.
template <typename Open> void dialogBenchOpenAndDecline(benchmark::State& state, int answerAt, Open open) {
    // Counts the answers that were 0. The callback refers to this local, so it must not be called
    // after the function has returned.
    int declined = 0;
    const auto callback = [&declined, answerAt](const std::vector<rt::Value>& answer) {
        // A negative answerAt counts from the end: with three values, -1 gives index 2. An index
        // outside the answer, such as -3 with two values, adds nothing, so the check after the
        // loop reports it and no read goes past the vector.
        const auto index = answerAt < 0 ? static_cast<int>(answer.size()) + answerAt : answerAt;
        declined += index >= 0 && index < static_cast<int>(answer.size()) &&
                            answer[static_cast<size_t>(index)].toInt32() == 0
                        ? 1
                        : 0;
    };
    // One iteration is a full round trip. The first update draws the dialog, and the second lets
    // the close take effect before the next dialog is opened.
    for (auto _ : state) {
        auto dialog = open(callback);
        game::hud::HudManager::update();
        // Covers both an opener that returned nothing and a dialog without the button. The return
        // ends the benchmark before the count is compared.
        if (!dialog || !dialog->declineButton()) {
            state.SkipWithError("no decline button");
            return;
        }
        dialog->declineButton()->trigger();
        game::hud::HudManager::update();
    }
    // The counts must be equal, so a confirmation that did not answer, answered something else or
    // answered twice shows up here, unless two such errors cancel out.
    if (declined != static_cast<int>(state.iterations()))
        state.SkipWithError("a confirmation did not answer 0");
}
// The bundled catalogues loaded as at start-up, and forgotten again.
struct DialogBenchContent {
    // The order follows the dependencies: services and classes are registered before the table is
    // written and read, and the start-up steps run last, when the definitions and texts are there.
    DialogBenchContent() {
        managers::bindEngineServices();
        managers::DefsStartupSteps::prepare();
        contentc::registerContentClasses();
        rt::ByteArray bytes;
        // The table is built from the content directory and passed through bytes, so the
        // definitions arrive by the same reading path as in the game.
        bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(VEX_CONTENT_DIR)));
        // After writing, the position is at the end; reading has to begin at the first byte.
        bytes.setPosition(0u);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        // The steps run in the order of their list, which is the order used at start-up.
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
    }
    ~DialogBenchContent() {
        managers::StoreManager::reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
    }
};
// The bundled art and a local player (42) leading alliance 57 with the cadet 900003.
struct MemberBenchWorld {
    // The unnamed parameter is not used. It makes the caller have a DialogBenchRuntime first,
    // whose destructor also clears the art loaded here.
    explicit MemberBenchWorld(DialogBenchRuntime&) {
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A failed load is recorded and does not throw, so the caller has to look at `loaded`
        // before it measures anything.
        loaded = art::ArtLibrary::load(bytes, "bundled");
        // Records and saved data of an earlier world are cleared before the new player is made.
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        game::Player::reset();
        managers::SaveDataManager::reset();
        // Set before the player is created. The same id heads the member list below, which is how
        // the local player and the alliance's leader become one.
        game::Globals::playerID = 42;
        game::Globals::s_GlobalScale = 1;
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        game::Player::setPlayer(game::Player::create(rt::Value(options)));
        auto members = rt::Array::create();
        // Pairs of player id and alliance rank: 42 has rank 0 and 900003 has rank 4. The rank of
        // 42 is repeated in the reply below, and the two have to agree.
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
        // The alliance id 57 appears in the members, in the alliance data and here, and must be
        // the same in all of them.
        auto reply = rt::Object::create();
        reply->set("success", rt::Value(true));
        reply->set("alliance_id", rt::Value(57));
        reply->set("alliance_rank", rt::Value(0));
        reply->set("alliance_data", rt::Value(data));
        // The reply goes straight to the handler that takes a server's answer, so the alliance is
        // in place without any request.
        managers::AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
    }
    // The alliance is forgotten before the player and the records are, and the player id returns
    // to -1.
    ~MemberBenchWorld() {
        managers::AllianceManager::reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        engine::DDLRegistry::reset();
        game::Globals::playerID = -1;
    }
    bool loaded = false;
};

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
        // The content directory has to be set before the home is created on the next line, since
        // the simulation starts from that content.
        rt::Config::instance().set("contentDir", VEX_DIALOG_BENCH_CONTENT);
        home = std::make_unique<econsim::EconSimHome>(VEX_DIALOG_BENCH_SCENARIOS "/laboratory-crafting.json");
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Without art or buildings the constructor stops here and leaves `lab`, `stage` and
        // `display` null. The caller has to test `lab` before using the world. The check on the
        // buildings is also what allows front() to be called at the end.
        if (!art::ArtLibrary::load(bytes, "bundled") || home->buildings().empty())
            return;
        stage = rt::NativeStage::create(1024, 768);
        game::Globals::nativeStage = stage.get();
        // Uses the same 1024 by 768 as the stage above, so that the global scale fits it.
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
        // The timer may already be running, in which case it is left alone. It is checked before
        // the HUD variables are initialised.
        if (!managers::TimeManager::secondTimer())
            managers::TimeManager::init();
        game::hud::HudVariableManager::init();
        // An entry of the list is a pair, and its second part is the tile. The first building of
        // the scenario serves as the laboratory.
        lab = home->buildings().front().second;
    }
    // Also runs when the constructor stopped early, so the steps have to work on a world that is
    // only half set up.
    ~DialogBenchEconomy() {
        // The close is followed by an update, so that the dialogs finish closing while services,
        // display and home are still there.
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        // Null if the constructor returned before the services were replaced; then there is
        // nothing to put back.
        if (previous)
            game::hud::HudServices::install(previous);
        engine::NativeDisplay::reset();
        managers::InputManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        // The home goes last, after the dialogs and HUD that were opened on its tiles and player.
        home.reset();
    }
};

// A home world of 40 habitat pets (eight habitats of five, every rarity) with an empty home party.
struct PartyEditorBenchRuntime {
    // Writes the scenario as JSON to a temporary file and returns its path, because the simulated
    // home is created from a file.
    static std::string scenario() {
        // Sixteen monsters for 40 pets: the list is gone through twice, and its first eight are
        // used a third time.
        static constexpr int kMonsters[] = {21, 484, 239, 534, 105, 66, 201, 202, 301, 302, 401, 402, 501, 502, 601, 602};
        std::string buildings;
        std::string steps;
        for (int habitat = 0; habitat < 8; ++habitat) {
            // The separator goes before each entry except the first, which keeps the JSON free of
            // a trailing comma.
            buildings += std::string(habitat ? ", " : "") + R"({"name": "h)" + std::to_string(habitat) +
                         R"(", "tile": 306, "upgrade": 5})";
            for (int place = 0; place < 5; ++place) {
                // Numbers the pets from 0 to 39. Habitat 3, place 2 is pet 17, named p17, and gets
                // monster 484, as 17 % 16 is 1.
                const int index = habitat * 5 + place;
                const std::string name = "p" + std::to_string(index);
                // Each pet takes two steps, both at time 0: it is created under a name and then
                // moved by that name into its habitat, so their order must not change.
                steps += std::string(index ? ", " : "") + R"({"at": 0, "do": "new-pet", "name": ")" + name +
                         R"(", "level": 5, "monster": )" + std::to_string(kMonsters[index % 16]) +
                         R"(}, {"at": 0, "do": "move-pet", "pet": ")" + name + R"(", "in": "h)" +
                         std::to_string(habitat) + "\"}";
            }
        }
        // The process id in the name keeps two benchmark processes running at once from writing to
        // the same file.
        const auto path = std::filesystem::temp_directory_path() /
                          ("party_editor_bench_" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the path is returned and read.
        std::ofstream(path) << R"({"player": {"level": 10, "currency": 5000, "currency2": 50, "dust": 500, )"
                            << R"("tutorials": "complete"}, "buildings": [)" << buildings << R"(], "steps": [)"
                            << steps << "]}";
        return path.string();
    }
    // The home reads the file during its own construction, so `path` has to be initialised first;
    // the order of the member declarations ensures that. The runtime is created in the body, after
    // the home, and so sets up its stage and clock over what the home has done.
    PartyEditorBenchRuntime() : path(scenario()), home(path) {
        runtime = std::make_unique<DialogBenchRuntime>();
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            throw std::runtime_error("no bundled art at " VEX_BUNDLED_ART);
        previousServices = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
        previousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        // Needs the player that the home has created. The party is emptied so that an editor
        // starts with all its places free.
        game::Player::player()->clearParty(game::Player::kPartyIdDefault);
    }
    // The dialogs are closed and updated under the benchmark's services; then tutorials and HUD
    // services are put back in the reverse order of their installation.
    ~PartyEditorBenchRuntime() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::TutorialServices::install(previousTutorials);
        game::hud::HudServices::install(previousServices);
        // Dropped by hand so that stage, art and dialogs are gone while the home, destroyed later
        // as a member, still exists.
        runtime.reset();
        // The overload with an error code does not throw when the file is already gone, which
        // matters inside a destructor.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    std::string path;
    econsim::EconSimHome home;
    std::unique_ptr<DialogBenchRuntime> runtime;
    std::shared_ptr<game::hud::HudServices> previousServices;
    std::shared_ptr<managers::TutorialServices> previousTutorials;
};

// A home world of 20 habitat pets (four habitats of five) and 5 free talismans.
struct TalismanBenchRuntime {
    static std::string scenario() {
        // Ten monsters for 20 pets, so each is used twice.
        static constexpr int kMonsters[] = {21, 484, 239, 534, 105, 66, 201, 202, 301, 302};
        std::string buildings;
        std::string steps;
        for (int habitat = 0; habitat < 4; ++habitat) {
            buildings += std::string(habitat ? ", " : "") + R"({"name": "h)" + std::to_string(habitat) +
                         R"(", "tile": 306, "upgrade": 5})";
            for (int place = 0; place < 5; ++place) {
                const int index = habitat * 5 + place;
                // A single step creates the pet in its habitat, so no name is needed. Pet 13 is
                // place 3 of habitat 2: monster 534 goes into h2.
                steps += std::string(index ? ", " : "") + R"({"at": 0, "do": "place-pet", "monster": )" +
                         std::to_string(kMonsters[index % 10]) + R"(, "in": "h)" + std::to_string(habitat) + "\"}";
            }
        }
        const auto path = std::filesystem::temp_directory_path() /
                          ("talisman_bench_" + std::to_string(::getpid()) + ".json");
        std::ofstream(path) << R"({"player": {"level": 10, "talismans": [1, 2, 3, 4, 5], "tutorials": "complete"}, )"
                            << R"("buildings": [)" << buildings << R"(], "steps": [)" << steps << "]}";
        return path.string();
    }
    // Over the talisman scenario, or another written the same way (its file removed at the end).
    explicit TalismanBenchRuntime(std::string scenarioPath = scenario()) : path(std::move(scenarioPath)), home(path) {
        // The home already exists at this point, having been built from `path` in the initialiser
        // list; the stage and the dialog layers come on top of it.
        runtime = std::make_unique<DialogBenchRuntime>();
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            throw std::runtime_error("no bundled art at " VEX_BUNDLED_ART);
        previousServices = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
    }
    // The same order as in the party editor's world: dialogs first, then the services, then the
    // runtime, with the home outliving all three.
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
        // The talisman's save data has to exist before the loop, because each socket creates its
        // own inside it.
        made->createSaveData();
        for (int32_t index = 0; index < 3; ++index) {
            auto socket = std::make_shared<game::tracked::TalismanCrystalDataVO>();
            socket->setUnlocked(true);
            // Gives the sockets the types 1, 2 and 4, a different single bit for each.
            socket->setType(1 << index);
            socket->setElementLock(-1);
            socket->setTypeModifiers(1);
            socket->setPercentPower(100);
            // The socket's values are set first, then its save data is created under the
            // talisman's, and then it is attached to the talisman.
            socket->createSaveData(made->getSaveData());
            made->setTalismanCrystalData(socket);
        }
        return made;
    }

    // Declared before `home`, which is constructed from it; swapping the two would pass an
    // uninitialised string.
    std::string path;
    econsim::EconSimHome home;
    std::unique_ptr<DialogBenchRuntime> runtime;
    std::shared_ptr<game::hud::HudServices> previousServices;
};

} // namespace
