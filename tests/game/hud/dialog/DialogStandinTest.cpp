// The player-name, rate and daily bonus dialogs over the game's own HUD
// services, against the stand-in server on loopback: the name is stored by
// the server, the rate answer's statistics and version are stored, a
// restarted client asks no more, and a daily bonus taken is counted after a
// restart with its reward held; an expansion bought in its dialog is owned
// and paid once after a restart; a talisman equipped over a worn one and a
// crystal taken out of a socket are saved; a mission collected through its
// dialog stays collected with its star gems and opens no dialog after a
// restart; a talisman craft accepted at the forge is a running job with its
// dust spent after a restart (the server keeps its statistic), and once due
// gives a talisman that is owned after another.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/GameServicesScope.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/RateThisAppDialog.h"
#include "game/hud/dialog/SetPlayerNameDialog.h"
#include "game/hud/buildings/ExpansionPurchaseDialog.h"
#include "game/hud/common/ExpansionFlag.h"
#include "game/session/GameInstall.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/hud/main/DailyBonusChest.h"
#include "game/hud/store/DailyBonusDialog.h"
#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/alliance/AllianceListPanels.h"
#include "game/hud/alliance/AllianceMemberScrollCollection.h"
#include "game/hud/alliance/AllianceMemberScrollCollectionItem.h"
#include "game/hud/alliance/AllianceScrollCollection.h"
#include "game/hud/alliance/CreateAlliancePanel.h"
#include "game/hud/alliance/CreateJoinMessageDialog.h"
#include "game/hud/alliance/MyAlliancePanel.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/ui/InputManager.h"
#include "game/session/AllianceBindings.h"
#include "game/session/GiftBindings.h"
#include "engine/util/MathUtils.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "managers/loot/GiftServices.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/PlayerTitleManager.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/loot/LootManager.h"
#include "rt/events/MouseEvent.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/store/vo/StoreItemVO.h"
#include "game/session/StoreBindings.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/events/Event.h"
#include "rt/lang/Num.h"
#include "rt/platform/UrlOpener.h"
#include "rt/text/TextField.h"

// The talisman dialogs' loopback cases.
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/talismans/ConfirmationDialogSetTalisman.h"
#include "game/hud/talismans/ConfirmationDialogSetTalismanCrystal.h"
#include "game/hud/talismans/CraftTalismansDialog.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanDialog.h"
#include "game/hud/talismans/TalismanEquipDialog.h"
#include "game/hud/talismans/TalismanModifyDialog.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/lang/Vector.h"
#include "engine/display/NativeDisplay.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeHudServices.h"
#include "support/HudTestRuntime.h"
#include "game/session/PlayfieldBindings.h"

// The missions' loopback case.
#include "engine/creatures/SkillPointTag.h"
#include "engine/events/CustomEvent.h"
#include "game/hud/missions/CompleteMissionDialog.h"
#include "game/session/MissionBindings.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/events/EventManager.h"
#include "managers/events/LocalNotificationServices.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/SkillPointServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::HudCreationManager;
using managers::TransactionManager;

// The game's economy on its home level, whose locked land opens (recorded).
class DialogStandinHomeLevel final : public game::GameEconomyServices {
public:
    // Answers true although the case builds no playfield, so the code that asks sees a home level
    // in place.
    bool hasPlayfield() override { return true; }
    // Keeps each id in call order, repeats included, so comparing with a list of one id shows both
    // which land opened and that it opened once.
    void unlockTiles(int32_t storeItemId) override { unlocked.push_back(storeItemId); }
    std::vector<int32_t> unlocked;
};

// Each case starts a client, acts through a dialog and then looks at the client, the server's
// tables or both. Cases about lasting state save, drop the client with resetClient and start
// another, so that the second look reads what the server stored and not what the first client
// remembered.
class DialogStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        // The library is shared by the whole process, so it is emptied before the small test art
        // goes in. Cases that need the full dialogs empty it again and load the bundled art.
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("hud_test"), "hud_test"));
        game::hud::HudServices::install(nullptr);
        // Takes the place of the process's URL opener, so a dialog that opens a page is recorded
        // here. The opener it replaces is kept for TearDown.
        m_Opener = std::make_shared<rt::RecordingUrlOpener>();
        m_PreviousOpener = rt::UrlOpener::install(m_Opener);
    }
    void TearDown() override {
        // Open dialogs go first, while the art and the base fixture's client still exist. The
        // previous URL opener is put back before the base tears down, so later cases do not find
        // this one's recorder.
        managers::DialogManager::reset();
        managers::StatsManager::reset();
        rt::UrlOpener::install(m_PreviousOpener);
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    std::shared_ptr<rt::RecordingUrlOpener> m_Opener;
    std::shared_ptr<rt::UrlOpener> m_PreviousOpener;
};

// The dialog closes as soon as the name is confirmed, but its continuation waits for the server.
// The two are therefore checked apart: the closing at once, the continuation after the
// transactions are flushed and pumped.
TEST_F(DialogStandinTest, ANameIsStoredByTheServerAndTheContinuationRuns) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    int continued = 0;
    auto dialog = game::hud::HudElement::create<game::hud::dialog::SetPlayerNameDialog>([&continued] { ++continued; });
    ASSERT_TRUE(dialog->input() && dialog->confirmButton());
    dialog->input()->textField()->setText("Zo");
    // The text was set by code, so the change event is dispatched by hand to let the dialog's
    // listeners see the new name.
    rt::Event change(rt::Event::kChange, false, false);
    dialog->input()->textField()->dispatchEvent(change);
    dialog->confirmButton()->trigger();
    EXPECT_TRUE(dialog->isClosed());
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([&continued] { return continued == 1; })) << allLog();
    EXPECT_EQ(game::Globals::playerName, "Zo");
    const std::string playerId = rt::num::toString(game::Globals::playerID);
    // The name is read from the server's own table as well, since the client's global alone would
    // not show that it was stored.
    EXPECT_EQ(column("SELECT name FROM players WHERE id = " + playerId), std::vector<std::string>{"Zo"});
}

TEST_F(DialogStandinTest, ARateAnswerIsCountedAndRememberedAcrossARestart) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // The question has to be allowed at first; otherwise the refusals further down would prove
    // nothing.
    ASSERT_TRUE(player->canViewRateAppDialog());
    // The statistics are set up afresh after the client has loaded. The definition is asserted
    // because its id selects the rows in the query below.
    managers::StatsManager::reset();
    managers::StatsManager::init();
    ASSERT_TRUE(managers::StatsManager::getEvent("rateApp")) << allLog();
    auto dialog = game::hud::HudElement::create<game::hud::dialog::RateThisAppDialog>();
    ASSERT_TRUE(dialog->rateButton());
    dialog->rateButton()->trigger();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(player->canViewRateAppDialog());
    // Sends what the press queued and waits for the reply. Reading the table earlier could find
    // the rows not yet written.
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    const auto definition = managers::StatsManager::getEvent("rateApp");
    ASSERT_TRUE(definition);
    // The option ids of "rate" then "close".
    EXPECT_EQ(column("SELECT stats FROM stat_events WHERE event_id = " + std::to_string(definition->id) +
                     " ORDER BY id"),
              (std::vector<std::string>{R"([{"type":"options","val":"1"}])", R"([{"type":"options","val":"3"}])"}));
    // The helper's own fatal assertions return from the helper alone; this wrapper makes them end
    // the case too.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_FALSE(player->canViewRateAppDialog());
    // The factory itself has to refuse: it returns null and leaves nothing in the dialog queue.
    EXPECT_EQ(HudCreationManager::rateThisAppDialog(), nullptr);
    EXPECT_FALSE(managers::DialogManager::hasDialog());
}

TEST_F(DialogStandinTest, ADailyBonusTakenIsCountedAndTimedAfterARestart) {
    // The daily bonus dialog is played with the bundled art, which replaces the test art loaded by
    // the fixture.
    art::ArtLibrary::reset();
    ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
    // As the game binds them: rewards reach the main player's handlers.
    struct PlayerRewards {
        // The member's initialiser installs the new services and keeps the old ones in one step.
        // The destructor puts them back, also when a failed assertion leaves the case early.
        std::shared_ptr<game::PlayerServices> previous =
            game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
        ~PlayerRewards() { game::PlayerServices::install(previous); }
    } rewards;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // As the game's start step: the player takes the rewards given to it.
    player->registerLootHandler();
    // The cycle's third day pays star gems, which no storage caps.
    player->m_PlayerSaveData->setTotalDailyBonusGiven(2);
    // Read after the given total was set, and passed to the dialog as its count. The checks below
    // compare with this value plus one.
    const int32_t before = player->getDailyBonusCount();
    auto dialog = HudCreationManager::dailyBonusDialog(0, before);
    ASSERT_TRUE(dialog && dialog->selectedChest()) << allLog();
    // The reward is read from the chest itself, so the case follows the bundled definitions and
    // does not fix an amount. It has to be a positive game variable, because the wallet checks
    // below read that variable.
    const auto reward =
        dialog->selectedChest()->getValue(game::hud::HudVariableManager::kValueReward).as<engine::RewardTag>();
    ASSERT_TRUE(reward && reward->m_Type == engine::RewardTag::kRewardTypeGameVar && reward->getValue() > 0)
        << "today's chest of the bundled cycle pays an amount";
    // The holding before the taps is the base for the sum: with 10 held and a reward of 5, both
    // taps together must give 15 and not 20.
    const int32_t held = player->getGameVar(reward->m_GameVar);
    // The chest takes the player's tap as a click on its clip.
    for (int tap = 0; tap < 2; ++tap) {
        // The second click goes to the same chest while the dialog is still open, so the case
        // covers a player who taps twice.
        rt::MouseEvent click(rt::MouseEvent::kClick, true, false);
        dialog->selectedChest()->getDisplay()->dispatchEvent(click);
    }
    EXPECT_EQ(player->getDailyBonusCount(), before + 1);
    EXPECT_EQ(player->getGameVar(reward->m_GameVar), held + reward->getValue()) << "one reward for two taps";
    dialog->close();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    // No loot handler is registered on the second client, so its amounts are those loaded from the
    // record and not a reward handed out again.
    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(player->getDailyBonusCount(), before + 1);
    EXPECT_GT(player->m_PlayerSaveData->getLastDailyBonusGiven(), 0);
    EXPECT_EQ(player->getGameVar(reward->m_GameVar), held + reward->getValue()) << "the reward is held";
}

// The player holds 100 lunar and needs 1350, so the dialog sells the missing 1250. The star gems
// go from 60 to 7, a price of 53. Wallet and answer change at once, while the statistics have to
// reach the server before they can be counted.
TEST_F(DialogStandinTest, LunarBoughtInTheShortageDialogIsInTheSavedRecord) {
    art::ArtLibrary::reset();
    ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    managers::StatsManager::reset();
    managers::StatsManager::init();
    // Both definitions are fetched up front, since their ids pick the rows counted after the
    // purchase.
    const auto spend = managers::StatsManager::getEvent("cash_spend");
    const auto gain = managers::StatsManager::getEvent("coin_gain");
    ASSERT_TRUE(spend && gain) << allLog();
    // The level and both currencies are fixed before the dialog is made, so its offer does not
    // depend on what the stored player happened to have.
    player->m_PlayerSaveData->setLevel(7);
    ASSERT_EQ(player->getLevel(), 7);
    player->setGameVar("currency", 100);
    player->setGameVar("currency2", 60);
    std::vector<int32_t> answers;
    auto options = rt::Object::create();
    options->set("lunarAmount", rt::Value(1350));
    auto dialog = game::hud::HudElement::create<game::hud::dialog::InsufficientFundsLunarDialog>(
        [&answers](const std::vector<rt::Value>& arguments) { answers.push_back(arguments.at(0).toInt32()); },
        rt::Value(options));
    std::shared_ptr<game::hud::ButtonElement> buy;
    // The buy button is found by the class name of its clip among the dialog's direct children. If
    // none matches, the pointer stays null and the assertion below stops the case.
    for (const auto& child : dialog->children()) {
        auto button = std::dynamic_pointer_cast<game::hud::ButtonElement>(child);
        if (button && button->getDisplay()->qualifiedClassName() == "PurchaseRemainingLunarButtonMC")
            buy = button;
    }
    ASSERT_TRUE(buy);
    buy->trigger();
    EXPECT_EQ(answers, std::vector<int32_t>{1});
    EXPECT_EQ(player->getGameVar("currency"), 1350);
    EXPECT_EQ(player->getGameVar("currency2"), 7);
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    // Counts the server's rows for one statistic; the content of the rows is left out of the
    // check.
    const auto rows = [this](const std::shared_ptr<managers::vo::StatEventVO>& event) {
        return column("SELECT stats FROM stat_events WHERE event_id = " + std::to_string(event->id)).size();
    };
    // At least one row is asked for, so further rows of the same statistic do no harm.
    EXPECT_GE(rows(spend), 1u) << "the star gems' spend";
    EXPECT_GE(rows(gain), 1u) << "the lunar's gain";
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    // The second client has to load both sides of the trade: the lunar gained and the star gems
    // paid.
    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(player->getGameVar("currency"), 1350);
    EXPECT_EQ(player->getGameVar("currency2"), 7);
}

// The purchase runs from the flag on the locked land through the dialog and back to the flag.
// Owned expansion, wallet and opened land are checked first in the running client. Expansion and
// wallet are then checked again after a restart, where a second payment would show in the balance.
TEST_F(DialogStandinTest, AnExpansionBoughtInItsDialogIsOwnedAndPaidOnceAfterARestart) {
    constexpr int32_t kExpansion = 9001;
    constexpr int32_t kExpansionPrice = 5000;
    art::ArtLibrary::reset();
    ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
    vex::test::GameServicesScope services;
    game::installGameServices();
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto economy = std::make_shared<DialogStandinHomeLevel>();
    // Installed after the game's services, so that this recording economy is the one in place when
    // the purchase opens the land.
    managers::EconomyServices::install(economy);
    // As the game's loading does once the player is in.
    player->registerLootHandler();
    // Not owned yet, so the ownership found later comes from this purchase.
    ASSERT_FALSE(player->hasHomeworldExpansion(kExpansion));
    // Far from the next level: the lunar spent's experience brings no level's reward.
    player->m_PlayerSaveData->setLevel(20);
    // Holds 5700, enough for the full price of 5000 with 700 to spare. A perk can lower the price
    // and so leave more.
    player->setGameVar("currency", kExpansionPrice + 700);
    ASSERT_EQ(player->getGameVar("currency"), kExpansionPrice + 700);
    // The price after the stored player's perks.
    const auto item = managers::StoreManager::getItemById(kExpansion);
    ASSERT_TRUE(item);
    // The price is worked out by the player's own perk rule. If the perks brought it down to 4500,
    // the wallet would have to end at 1200. The single entry asserted below means that one
    // currency is charged.
    const auto costs = player->getPerkAdjustedCosts(item->getCosts());
    ASSERT_EQ(costs.size(), 1u);
    const auto price = static_cast<int32_t>(costs[0]->value());
    ASSERT_GT(price, 0);
    ASSERT_LE(price, kExpansionPrice);

    // A stage for the player's press.
    auto runtime = std::make_unique<vex::test::HudTestRuntime>();
    // The display is static state, so an earlier one is dropped before the layers are added and
    // the new one is put on the stage.
    engine::NativeDisplay::reset();
    auto display = engine::NativeDisplay::create();
    for (const char* name : {"hud", "dialogs", "loadingUi"})
        display->addLayer(rt::Sprite::create(), name);
    runtime->stage().addChild(display);

    // The locked land's flag, as the home level hangs it on the expansion's tile.
    auto tag = std::make_shared<engine::TileTag>();
    // The tile is put together by hand with what the flag needs: an id, a size of two by two and,
    // below, the store item that links the land to the expansion.
    tag->id = 50;
    tag->xTiles = 2;
    tag->yTiles = 2;
    auto land = std::make_shared<engine::Tile>();
    land->setLuid(7);
    land->setTag(tag);
    land->tileGameData()->storeItemId = kExpansion;
    auto flag = game::hud::ExpansionFlag::create(land);
    auto args = rt::Object::create();
    args->set("storeItemId", rt::Value(kExpansion));
    // Calls the hook that opens the purchase dialog and sends the answer back to the flag. The
    // lambda holds the flag by shared pointer, so it lives at least as long as the callback.
    game::hud::ExpansionFlag::s_OpenPurchaseDialog(
        [flag](const rt::Value& result) { flag->onPurchase(result); }, rt::Value(args));
    // The HUD does part of its work in its update, so one is run before the dialog is looked up,
    // another after its display is refreshed and a third after the press.
    game::hud::HudManager::update();
    auto* dialog = managers::DialogManager::getDialogByType<game::hud::dialog::ExpansionPurchaseDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->acceptButton());
    dialog->updateDisplay();
    game::hud::HudManager::update();
    game::hud::ButtonElement::resetClickLock();
    // The returned result tells whether the press got through as a player's would, which a direct
    // trigger would not show.
    EXPECT_EQ(dialog->acceptButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    game::hud::HudManager::update();
    EXPECT_TRUE(player->hasHomeworldExpansion(kExpansion));
    // The level is checked because a level-up could pay a reward and spoil the sum in the next
    // line.
    EXPECT_EQ(player->getLevel(), 20) << "no level's reward in the wallet";
    EXPECT_EQ(player->getGameVar("currency"), kExpansionPrice + 700 - price);
    EXPECT_EQ(economy->unlocked, std::vector<int32_t>{kExpansion}) << "its land opened";
    EXPECT_FALSE(managers::DialogManager::getDialogByType<game::hud::dialog::ExpansionPurchaseDialog>());
    // The flag, the dialogs, the display and then the stage are taken down in this order, users
    // before what they stand on, and all of it before the client is restarted.
    flag->cleanup();
    managers::DialogManager::reset();
    engine::NativeDisplay::reset();
    display.reset();
    runtime.reset();
    // The purchase's own transactions are answered before the save is made.
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_TRUE(player->hasHomeworldExpansion(kExpansion));
    // The same balance as before the restart, so loading the player charged nothing more.
    EXPECT_EQ(player->getGameVar("currency"), kExpansionPrice + 700 - price) << "paid once";
}

// With 3.5 fuel held and 10 asked for, 6.5 are missing. The purchase must bring the tank to at
// least 10.5, which is 7 more, and take 5 of the 50 star gems. The answer "5 0" begins with that
// same 5.
TEST_F(DialogStandinTest, FuelBoughtForStarGemsIsInTheSavedRecordAfterARestart) {
    art::ArtLibrary::reset();
    ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // As the game binds them: the store's fuel goes to the main player.
    struct StoreServices {
        // Installs on construction and keeps the previous services for the destructor, so an early
        // end of the case restores them as well.
        std::shared_ptr<managers::StorePurchaseServices> previous =
            managers::StorePurchaseServices::install(game::gameStorePurchaseServices());
        ~StoreServices() { managers::StorePurchaseServices::install(previous); }
    } storeServices;
    player->setFuel(3.5);
    player->setGameVar("currency2", 50);
    std::vector<std::string> answers;
    const auto dialog = HudCreationManager::purchaseFuelDialog(10, [&answers](const std::vector<rt::Value>& arguments) {
        // Reads exactly the first two arguments; at throws if the dialog answers with fewer.
        answers.push_back(arguments.at(0).toString() + " " + arguments.at(1).toString());
    });
    ASSERT_TRUE(dialog && dialog->refillForBattleButton());
    dialog->refillForBattleButton()->trigger();
    EXPECT_EQ(answers, std::vector<std::string>{"5 0"});
    // Kept in a variable because the tank fills by itself with time. The later checks compare with
    // this reading and allow less than one unit of growth.
    const double bought = player->getFuel();
    EXPECT_GE(bought, 10.5);
    EXPECT_EQ(player->getGameVar("currency2"), 45);
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // The tank refills slowly while the client restarts.
    EXPECT_GE(player->getFuel(), bought);
    EXPECT_LT(player->getFuel(), bought + 1);
    EXPECT_EQ(player->getGameVar("currency2"), 45);
}

// ---- talismans ----

constexpr int32_t kStandinHabitatTag = 306;
// Counted from the start of the range for built tiles. The forge further down uses 150 in the same
// range, so the two do not collide.
constexpr int32_t kStandinHabitatLuid = engine::GameObj::LUID_BUILD_OFFSET + 121;

// A stage with the display's layers and the dialog services, so dialogs are tapped as a player taps.
class TalismanDialogStandin {
public:
    // Builds the surroundings in order of need: art, stage, display with its layers, and then the
    // HUD and building managers and their services. A case creates it before startClient, so the
    // services are in place when the player loads. EXPECT is used because an ASSERT, which
    // returns, cannot stand in a constructor.
    TalismanDialogStandin() {
        art::ArtLibrary::reset();
        EXPECT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        // A plain pointer to the stage owned by this object; the destructor clears it before the
        // stage is released.
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        // Takes the place of the null services from the fixture's set-up. The dialog services are
        // installed after it.
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        // Empties the static manager of the previous case's state before it is set up again.
        managers::BuildingManager::reset();
        managers::BuildingManager::init();
        // The economy's player is the game's main one, as in the game.
        m_Economy = managers::EconomyServices::install(std::make_shared<game::GameEconomyServices>());
        m_Player = game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
    }
    // Dialogs are dropped first, while the HUD and the display they hang on are still there. The
    // two swapped services go back to the ones found at construction, and the global stage pointer
    // is cleared last. As a local of the test body, this object is gone before the fixture's
    // TearDown runs.
    ~TalismanDialogStandin() {
        managers::DialogManager::reset();
        managers::BuildingManager::reset();
        managers::EconomyServices::install(m_Economy);
        game::PlayerServices::install(m_Player);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        game::Globals::nativeStage = nullptr;
    }
    // Copying is ruled out because each copy's destructor would reset the managers and put the
    // services back again.
    TalismanDialogStandin(const TalismanDialogStandin&) = delete;
    TalismanDialogStandin& operator=(const TalismanDialogStandin&) = delete;

    // Goes through the queue in order and returns the first dialog that is a T or derived from it,
    // or null if there is none. The shared pointer keeps the dialog alive for the caller after it
    // has left the queue.
    template <typename T> static std::shared_ptr<T> queued() {
        for (const auto& dialog : managers::DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    // Closes tutorials until none is queued, since closing one may bring up the next. The update
    // before the loop lets pending ones appear, and the one after it lets the dialog beneath come
    // forward.
    static void closeTutorials() {
        game::hud::HudManager::update();
        while (const auto tutorial = queued<game::hud::dialog::TutorialDialog>())
            tutorial->close();
        game::hud::HudManager::update();
    }
    // As a player taps it, through the input manager, a second after the last tap.
    static void press(vex::test::ManualClock& clock, const std::shared_ptr<game::hud::ButtonElement>& button) {
        // This ends the helper alone, so callers that must not go on without the button wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(button);
        // The clock is moved by hand: 1000 milliseconds pass without waiting. The HUD then catches
        // up before the press and once more after it.
        clock.advance(1000);
        game::hud::HudManager::update();
        game::hud::ButtonElement::resetClickLock();
        // The result is compared as a word, so a failed press names its reason in the test output.
        EXPECT_STREQ(game::hud::ButtonElement::playerPressWord(button->pressAsPlayer()), "pressed");
        game::hud::HudManager::update();
    }
    // Makes a talisman from a recipe, gives it to the player and refreshes the manager's list so
    // that the dialogs can find it. Returns null, after a recorded failure, if the recipe gives
    // nothing; callers have to check.
    static std::shared_ptr<game::tracked::TalismanDataVO> talisman(game::Player& player, int32_t recipe) {
        auto made = managers::TalismanManager::createTalismanDataFromRecipe(recipe, true);
        EXPECT_TRUE(made) << recipe;
        if (made)
            player.addTalismanData(made);
        managers::TalismanManager::updateTalismanList();
        return made;
    }

private:
    // Declared first and so destroyed last, after the display that is its child.
    std::shared_ptr<rt::NativeStage> m_Stage = rt::NativeStage::create(1024, 768);
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::EconomyServices> m_Economy;
    std::shared_ptr<game::PlayerServices> m_Player;
};

TEST_F(DialogStandinTest, ATalismanEquippedOverAWornOneIsSavedAndTheOldOneIsGoneAfterARestart) {
    using BM = managers::BuildingManager;
    using Standin = TalismanDialogStandin;
    // Set up before the client, so the player loads with the economy and player services already
    // bound.
    Standin standin;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // The pet needs a place to live: a habitat tile in the build table, a building record for it
    // at the current level, and the record tied to the tile in both directions before the pet is
    // scheduled there.
    auto habitat = player->newBuildTableTile(engine::TileTag::getTagByID(kStandinHabitatTag), kStandinHabitatLuid,
                                             std::make_shared<engine::IsoVec>(5, 6, 0));
    ASSERT_TRUE(habitat);
    auto building = player->createBuildingData(habitat->luid(), managers::EconomyServices::get().getCurLevel());
    ASSERT_TRUE(building);
    building->setTileId(habitat->id());
    building->setUpgrade(2);
    habitat->setBuildingData(building);
    const auto pet = player->newPetById(21, 5, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    // An idle farm job puts the pet to the habitat. Costs are ignored so that no wallet has to be
    // prepared, and 0 is the result that lets the case go on.
    managers::AppointmentOptions farm;
    farm.petIndex = pet->getIndex();
    farm.flags = BM::kSchedulingFlagIgnoreCosts;
    ASSERT_EQ(BM::scheduleAppointment(habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, farm), 0)
        << allLog();
    // Two different recipes, the first worn by the pet and the second free. Their indices are what
    // tells them apart after the restart, so they must differ.
    const auto worn = Standin::talisman(*player, 1);
    const auto fresh = Standin::talisman(*player, 2);
    ASSERT_TRUE(worn && fresh);
    pet->equipTalisman(worn);
    // The indices are copied as numbers because the objects belong to the first client and are
    // looked up anew in the second.
    const int32_t petIndex = pet->getIndex();
    const int32_t wornIndex = worn->getIndex();
    const int32_t freshIndex = fresh->getIndex();
    ASSERT_NE(wornIndex, freshIndex);

    auto dialog = HudCreationManager::talismanEquipDialog(pet, fresh);
    ASSERT_TRUE(dialog) << allLog();
    Standin::closeTutorials();
    // Equip acts on the centred pet and talisman, so both are checked after the tutorials are gone
    // and before the button is pressed.
    ASSERT_EQ(dialog->centredPet(), pet);
    ASSERT_EQ(dialog->centredTalisman(), fresh);
    ASSERT_NO_FATAL_FAILURE(Standin::press(clock.clock(), dialog->equipButton()));
    // Because the pet already wears a talisman, the press leads to a question and not straight to
    // the change.
    const auto question = Standin::queued<game::hud::dialog::ConfirmationDialogSimple>();
    ASSERT_TRUE(question);
    ASSERT_NO_FATAL_FAILURE(Standin::press(clock.clock(), question->acceptButton()));
    EXPECT_EQ(pet->getEquipedTalisman(), fresh);
    // The replaced talisman leaves the player's possession altogether; it does not go back to the
    // free ones.
    EXPECT_FALSE(player->getTalismanByIndex(wornIndex));
    // Nothing is left open when the save is made and the client is dropped.
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto loaded = player->getPetByPetIndex(petIndex);
    ASSERT_TRUE(loaded) << allLog();
    ASSERT_TRUE(loaded->getEquipedTalisman());
    // The link is checked from both ends: the pet names the talisman, and the talisman names the
    // pet by index.
    EXPECT_EQ(loaded->getEquipedTalisman()->getIndex(), freshIndex);
    EXPECT_EQ(loaded->getEquipedTalisman()->m_EquipedPet, petIndex);
    EXPECT_FALSE(player->getTalismanByIndex(wornIndex)) << "the replaced talisman is gone";
}

// The first socket keeps its crystal and the second is emptied through the dialog. Both are read
// back after a restart, which shows that the removal was saved and that it did not touch the
// neighbour.
TEST_F(DialogStandinTest, ACrystalRemovedFromASocketStaysRemovedAfterARestart) {
    using Standin = TalismanDialogStandin;
    Standin standin;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // A talisman of two sockets, each holding a fire crystal.
    auto talisman = std::make_shared<game::tracked::TalismanDataVO>();
    // The talisman's save record has to exist before the loop, as each socket creates its own
    // record from it.
    talisman->setRecipeId(1);
    talisman->createSaveData();
    ASSERT_TRUE(talisman->getSaveData());
    for (int32_t socket = 0; socket < 2; ++socket) {
        auto slot = std::make_shared<game::tracked::TalismanCrystalDataVO>();
        slot->setUnlocked(true);
        // The shift gives the types 1 and 2, one for each socket.
        slot->setType(1 << socket);
        slot->setElementLock(-1);
        slot->setTypeModifiers(1);
        slot->setPercentPower(100);
        slot->createSaveData(talisman->getSaveData());
        talisman->setTalismanCrystalData(slot);
        // The crystal is built over the crystal record inside the socket's save data, so the
        // socket's record must have been created first.
        auto held = std::make_shared<game::tracked::CrystalDataVO>(slot->getSaveData()->m_Crystal);
        held->setElementId(1);
        // Attack 40 in the first socket and 41 in the second, so the list at the end also shows
        // which crystal was left.
        held->setAttack(40 + socket);
        held->setDefense(7);
        slot->setCrystalData(held);
    }
    managers::TalismanManager::updateTalismanList();
    // Remembered as a number, to find the talisman again in the second client.
    const int32_t index = talisman->getIndex();

    auto dialog = HudCreationManager::talismanModifyDialog(talisman);
    ASSERT_TRUE(dialog) << allLog();
    Standin::closeTutorials();
    ASSERT_EQ(dialog->centredTalisman(), talisman);
    // Sockets count from zero, so this is the second one. Pressing it asks first, and the crystal
    // goes when the question is accepted.
    ASSERT_NO_FATAL_FAILURE(Standin::press(clock.clock(), dialog->socket(1)));
    const auto question = Standin::queued<game::hud::dialog::ConfirmationDialogSetTalismanCrystal>();
    ASSERT_TRUE(question);
    ASSERT_NO_FATAL_FAILURE(Standin::press(clock.clock(), question->acceptButton()));
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto loaded = player->getTalismanByIndex(index);
    ASSERT_TRUE(loaded && loaded->m_CrystalSlots) << allLog();
    // Both sockets must still be there: the crystal is taken out, the socket remains.
    ASSERT_EQ(loaded->m_CrystalSlots->items().size(), 2u);
    std::vector<std::string> sockets;
    for (const rt::Value& item : loaded->m_CrystalSlots->items()) {
        const auto slot = item.as<game::tracked::TalismanCrystalDataVO>();
        const auto& crystal = slot ? slot->m_CrystalData : nullptr;
        // Written as element, attack and defence. The full socket reads "1:40:7". The emptied one
        // still has a crystal record, with element -1 and zeros, and so reads "-1:0:0" and not
        // "none".
        sockets.push_back(crystal ? std::to_string(crystal->getElementId()) + ":" +
                                        std::to_string(crystal->getAttack()) + ":" +
                                        std::to_string(crystal->getDefense())
                                  : "none");
    }
    EXPECT_EQ(sockets, (std::vector<std::string>{"1:40:7", "-1:0:0"}));
}

// ---- missions ----

TEST_F(DialogStandinTest, AMissionCollectedThroughItsDialogStaysCollectedWithItsStarGemsAfterARestart) {
    using managers::SkillPointManager;
    using Standin = TalismanDialogStandin;
    constexpr int32_t kMission = 330;
    Standin standin;
    // The game's mission records and dialogs.
    struct MissionServices {
        // Ties the mission set-up to the scope. The destructor resets the managers before their
        // services are taken away and, being declared after the stage helper, runs before that
        // one's destructor.
        MissionServices() { game::installMissionBindings(); }
        ~MissionServices() {
            SkillPointManager::reset();
            managers::EventManager::reset();
            managers::SkillPointServices::install(nullptr);
            managers::LocalNotificationServices::install(nullptr);
        }
    } missions;
    // The step after loading, kept in one place so that both clients of this case run it in the
    // same order.
    const auto loadComplete = [] {
        managers::EventManager::onGameLoadComplete();
        SkillPointManager::onGameLoadComplete();
    };
    // Looks for the dialog by mission id, since one level change can complete several missions and
    // queue a dialog for each. Returns null when this mission has none.
    const auto dialogFor = [](int32_t id) -> std::shared_ptr<game::hud::dialog::CompleteMissionDialog> {
        for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
            auto complete = std::dynamic_pointer_cast<game::hud::dialog::CompleteMissionDialog>(dialog);
            if (complete && complete->mission() && complete->mission()->id == id)
                return complete;
        }
        return nullptr;
    };
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // As the game's start step: the player takes the rewards given to it.
    player->registerLootHandler();
    loadComplete();
    // Still in progress at the start, so the completion seen later comes from the level change.
    ASSERT_TRUE(SkillPointManager::isInProgress(kMission));
    const int32_t gems = player->getGameVar("currency2");

    // Level 4 completes it during play; its dialog opens and Done collects it.
    player->setLevel(4);
    // The level has been set directly, so the event that tells listeners about it is dispatched by
    // hand with the same value.
    game::CustomEvent levelChange{"EVENT_PLAYER_LEVEL_CHANGE", rt::Value(4)};
    player->dispatchEvent(levelChange);
    ASSERT_TRUE(SkillPointManager::isComplete(kMission));
    auto dialog = dialogFor(kMission);
    ASSERT_TRUE(dialog) << allLog();
    // The missions completed with it wait behind it, uncollected.
    for (const auto& queued : managers::DialogManager::queueSnapshot()) {
        // Closing the others makes this mission's dialog the active one. It also keeps their
        // rewards out of the sum below, which expects the 1200 star gems of one mission.
        auto other = std::dynamic_pointer_cast<game::hud::dialog::CompleteMissionDialog>(queued);
        if (other && other != dialog)
            other->close();
    }
    ASSERT_TRUE(managers::DialogManager::isActive(dialog.get()));
    ASSERT_NO_FATAL_FAILURE(Standin::press(clock.clock(), dialog->closeButton()));
    EXPECT_TRUE(dialog->isClosed());
    // Collecting happens through the press. A player with 50 star gems before would now have 1250.
    EXPECT_TRUE(SkillPointManager::isCollected(kMission));
    EXPECT_EQ(player->getGameVar("currency2"), gems + 1200);
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    // The case's own pointer is let go first, so it does not keep the old player alive past the
    // reset.
    player.reset();
    resetClient();
    // The managers are static and would still remember the mission as collected. They are emptied
    // so that the second client can answer from the loaded record alone.
    SkillPointManager::reset();
    managers::EventManager::reset();
    SkillPointManager::init();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // The loaded record is looked at before loadComplete runs, and the manager's view after it.
    // This separates what was saved from what the start step makes of it.
    const auto record = player->getSkillPointProgress(kMission);
    ASSERT_TRUE(record) << allLog();
    EXPECT_EQ(record->getState(), SkillPointManager::kStatusCollected);
    EXPECT_EQ(player->getGameVar("currency2"), gems + 1200);
    loadComplete();
    EXPECT_TRUE(SkillPointManager::isCollected(kMission));
    EXPECT_FALSE(dialogFor(kMission)) << "no mission-complete dialog for a collected mission";
}

// ---- founding an alliance ----

TEST_F(DialogStandinTest, ATalismanCraftAcceptedAtTheForgeIsReadBackPaidOnceAndFinishesIntoAnOwnedTalisman) {
    using BM = managers::BuildingManager;
    using Standin = TalismanDialogStandin;
    constexpr int32_t kForge = 313;
    // Same range as the habitat's id, with an offset of its own.
    constexpr int32_t kForgeLuid = engine::GameObj::LUID_BUILD_OFFSET + 150;
    // Recipe 1 needs no talisman, only its dust.
    constexpr int32_t kRecipe = 1;
    Standin standin;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // Set up after the client has loaded, so that the craft's statistic has a definition to be
    // recorded under.
    managers::StatsManager::reset();
    managers::StatsManager::init();
    // The level, 50 dust and the owned recipe are set before the forge dialog is made, so the
    // craft button can be pressed and the payment measured.
    player->setGameVar("level", 20);
    player->setDust(50);
    managers::TalismanManager::ownRecipe(kRecipe);
    auto forge = player->newBuildTableTile(engine::TileTag::getTagByID(kForge), kForgeLuid,
                                           std::make_shared<engine::IsoVec>(9, 6, 0));
    ASSERT_TRUE(forge && BM::createBuildingDataFromTile(forge));
    // Lists the craft jobs that have started at this forge; entries without a start time are
    // passed over, and a missing building record gives an empty list. The player is a parameter
    // because the same question is put to each of the case's clients. The forge's id is a
    // compile-time constant, so nothing needs to be captured.
    const auto crafts = [](const game::Player& owner) {
        std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>> running;
        const auto record = owner.getBuildingData(kForgeLuid, managers::EconomyServices::get().getCurLevel());
        if (record)
            for (const auto& job : record->getAppointmentDatasForType(static_cast<int32_t>(BM::kAppointmentTypeCraftRecipe)))
                if (job && job->getStartTime() > 0)
                    running.push_back(job);
        return running;
    };

    auto dialog = HudCreationManager::craftTalismansDialog();
    ASSERT_TRUE(dialog) << allLog();
    Standin::closeTutorials();
    // The craft button asks a question first. The job starts, and the dust is paid, when that
    // question is accepted.
    ASSERT_NO_FATAL_FAILURE(Standin::press(clock.clock(), dialog->craftButton()));
    const auto question = Standin::queued<game::hud::dialog::ConfirmationDialogSetTalisman>();
    ASSERT_TRUE(question) << allLog();
    ASSERT_NO_FATAL_FAILURE(Standin::press(clock.clock(), question->acceptButton()));
    ASSERT_EQ(crafts(*player).size(), 1u) << allLog();
    // The remaining dust is read and kept, since the price comes from the recipe. Here it has to
    // be below 50, and after the restart it has to be this same number.
    const int32_t dust = player->getDust();
    EXPECT_LT(dust, 50) << "the recipe's dust paid";
    // The start time serves as the job's mark: finding the same value after the restart shows the
    // same job and not one begun again.
    const double start = crafts(*player).front()->getStartTime();
    EXPECT_TRUE(dialog->isClosed());
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    // Releases the dialog before the client behind it is dropped.
    dialog.reset();
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    const auto crafted = managers::StatsManager::getEvent("recipe_crafted");
    ASSERT_TRUE(crafted);
    const auto stored = column("SELECT stats FROM stat_events WHERE event_id = " + std::to_string(crafted->id));
    // Exactly one row: the craft was counted, and counted once.
    ASSERT_EQ(stored.size(), 1u) << allLog();

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    ASSERT_EQ(crafts(*player).size(), 1u) << "the craft is read back";
    EXPECT_EQ(crafts(*player).front()->getStartTime(), start);
    EXPECT_EQ(player->getDust(), dust) << "paid once";

    // Its time passed (with a margin: the restarted client's server time is the stand-in's again),
    // the forge's tap gives the talisman and shows it.
    const size_t owned = player->getTalismansList().size();
    // The duration is in seconds and the clock in milliseconds, so a job of 300 seconds moves the
    // clock by (300 + 60) * 1000 = 360000.
    clock->advance((crafts(*player).front()->getDuration() + 60) * 1000.0);
    // The forge pointer from above belongs to the first client, so the tile is looked up again in
    // the second client's build table.
    const auto read = player->getTileFromBuildTable(kForgeLuid);
    ASSERT_TRUE(read);
    // A tap on a forge whose job is due ends the job. The talisman's dialog opens, the list grows
    // by one and no craft is left running.
    BM::handleBuildingClick(read);
    game::hud::HudManager::update();
    EXPECT_TRUE(Standin::queued<game::hud::dialog::TalismanDialog>()) << allLog();
    ASSERT_EQ(player->getTalismansList().size(), owned + 1);
    EXPECT_TRUE(crafts(*player).empty());
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // The third client shows that both halves were saved, the new talisman and the end of the job.
    EXPECT_EQ(player->getTalismansList().size(), owned + 1) << "the crafted talisman is owned";
    EXPECT_TRUE(crafts(*player).empty());
}

// Adds what the alliance cases share: a panel in a window, typing into a field, repeated sending
// after a lost reply and counting the requests the server handled.
class FoundAllianceStandin : public DialogStandinTest {
protected:
    // The window is cleaned up first, while the alliance manager and its services still exist, and
    // then the base takes down the dialogs.
    void TearDown() override {
        if (m_Window)
            m_Window->cleanup();
        m_Window.reset();
        managers::AllianceServices::install(nullptr);
        managers::AllianceManager::reset();
        DialogStandinTest::TearDown();
    }
    // The panel in a window of its own, as the alliance window holds it, editing the player's alliance.
    std::shared_ptr<game::hud::CreateAlliancePanel> openPanel() {
        // A case may open the panel more than once, so the window of the previous call is cleaned
        // up first.
        if (m_Window)
            m_Window->cleanup();
        auto holder = rt::Sprite::create();
        auto instance = art::ArtLibrary::create("AllianceNameInfoMC");
        EXPECT_TRUE(instance);
        if (!instance)
            return nullptr;
        // The clip is named so that the element the window makes for it can be asked for by that
        // name below.
        instance->setName("panel");
        holder->addChild(instance);
        m_Window = game::hud::HudElement::create<game::hud::dialog::Dialog>(holder, nullptr);
        managers::DialogManager::pushDialog(m_Window);
        game::hud::HudManager::update();
        auto panel = std::dynamic_pointer_cast<game::hud::CreateAlliancePanel>(m_Window->getChildElementByName("panel"));
        EXPECT_TRUE(panel);
        if (panel) {
            // Handed over before the display is refreshed, because the refresh draws the panel for
            // this alliance and the player's rank in it.
            panel->setAlliance(managers::AllianceManager::playerAlliance());
            panel->updateDisplay();
        }
        return panel;
    }
    static void type(const std::shared_ptr<game::hud::HudText>& field, const std::string& text) {
        ASSERT_TRUE(field);
        auto& textField = *field->textField();
        // Typing needs an editable field, so this also shows that the player's rank may change the
        // text.
        ASSERT_EQ(textField.type(), "input");
        game::Globals::nativeStage->setFocus(&textField);
        // The whole text is selected, so what is typed replaces the old content and is not added
        // to it. Focus is taken away afterwards to end the editing.
        textField.setSelection(0, textField.length());
        textField.typeText(text);
        game::Globals::nativeStage->setFocus(nullptr);
    }
    // Repeats sending until the condition holds. While a call is under way the clock stands; once
    // it is complete, the clock moves on by the error cooldown so that the flush after it can send
    // again.
    bool resendUntil(const std::function<bool()>& isDone) {
        return pumpUntil([this, &isDone] {
            if (TransactionManager::isLastCallComplete())
                clock->advance(TransactionManager::kErrorCooldownMilliseconds);
            TransactionManager::flush();
            return isDone();
        });
    }
    // Counts the server's log entries for one service. An entry without a service name is read as
    // empty and does not match. The count runs from the last clearServerLog.
    size_t served(const std::string& service) {
        size_t count = 0;
        for (const auto& entry : serverLog())
            count += entry.value("service", "") == service ? 1 : 0;
        return count;
    }
    std::string playerId() const { return rt::num::toString(game::Globals::playerID); }

    std::shared_ptr<game::hud::dialog::Dialog> m_Window;
};

TEST_F(FoundAllianceStandin, AFoundingThroughPanelAndQuestionMakesTheTypedAllianceAndPaysAfterTheReply) {
    TalismanDialogStandin standin;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // The cost is taken from the manager. It has to be above zero, or the check that payment waits
    // for the reply would show nothing.
    const int32_t cost = managers::AllianceManager::allianceStartCostLunar();
    ASSERT_GT(cost, 0);
    player->setGameVar("currency", cost + 700);
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    type(panel->nameText(), "Wolf Pack");
    type(panel->descriptionText(), "We howl");
    TalismanDialogStandin::press(clock.clock(), panel->button("PrivateButtonMC"));
    // Two presses bring the minimum from 0 to the 100 medals expected in the table, so one press
    // is worth 50.
    TalismanDialogStandin::press(clock.clock(), panel->button("AddTrophiesButton"));
    TalismanDialogStandin::press(clock.clock(), panel->button("AddTrophiesButton"));
    TalismanDialogStandin::press(clock.clock(), panel->button("OkButtonMC"));
    const auto question = TalismanDialogStandin::queued<game::hud::dialog::ConfirmationDialogSimple>();
    ASSERT_TRUE(question);
    TalismanDialogStandin::press(clock.clock(), question->acceptButton());
    // The window closes on the accepted question, before the server has replied, and the wallet is
    // still full at that moment.
    EXPECT_TRUE(m_Window->isClosed());
    EXPECT_EQ(player->getGameVar("currency"), cost + 700) << "paid only after the reply";
    ASSERT_TRUE(pumpUntil([] { return managers::AllianceManager::isInAlliance(); })) << allLog();
    // The columns are joined with bars so that one string checks them together: the typed name,
    // private as 1 and the 100 medals.
    EXPECT_EQ(column("SELECT name || '|' || is_private || '|' || min_medals FROM alliances"),
              std::vector<std::string>{"Wolf Pack|1|100"});
    EXPECT_EQ(column("SELECT rank FROM alliance_members WHERE player_id = " + playerId()),
              std::vector<std::string>{"0"});
    EXPECT_EQ(player->getGameVar("currency"), 700);
}

// The reply to a founding is lost after the server made the alliance: the
// re-send carries the same request id, is answered as the first was, and the
// founding is paid once.
TEST_F(FoundAllianceStandin, AFoundingWhoseReplyIsLostIsMadeAndPaidOnceAfterTheResend) {
    TalismanDialogStandin standin;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const int32_t cost = managers::AllianceManager::allianceStartCostLunar();
    // Enough for three foundings, so a second payment would go through and leave one cost in the
    // wallet and not two.
    player->setGameVar("currency", cost * 3);
    // The log is cleared so that the count of two below covers this founding and its repeat.
    clearServerLog();
    // The script has to be in place before the request is sent.
    script({{"service", "startAlliance"}, {"action", "drop"}});
    managers::AllianceManager::startAlliance("Wolf Pack", "", 0, 0, 0, 0, 0);
    // Waits for the second request and then for everything under way to finish, so the checks
    // below see the state after the repeated reply.
    ASSERT_TRUE(resendUntil([this] {
        return served("startAlliance") == 2 && TransactionManager::inFlightCount() == 0 &&
               TransactionManager::isLastCallComplete();
    })) << allLog();
    EXPECT_TRUE(managers::AllianceManager::isInAlliance());
    EXPECT_EQ(column("SELECT name FROM alliances"), std::vector<std::string>{"Wolf Pack"});
    EXPECT_EQ(player->getGameVar("currency"), cost * 2) << "paid once";
}

// The same panel is used with two ranks. As leader the player changes the description; then the
// server makes him captain, and a newly opened panel must lock the name but still store privacy
// and medals.
TEST_F(FoundAllianceStandin, TheLeadersEditIsStoredAndACaptainChangesPrivacyAndMedalsButNotTheName) {
    TalismanDialogStandin standin;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // Exactly the founding cost, so the wallet is empty when the edits are made.
    player->setGameVar("currency", managers::AllianceManager::allianceStartCostLunar());
    managers::AllianceManager::startAlliance("Wolf Pack", "We howl", 0, 0, 0, 1, 100);
    ASSERT_TRUE(pumpUntil([] { return managers::AllianceManager::isInAlliance(); })) << allLog();
    // Drops whatever the founding left open before the panel's window is pushed.
    managers::DialogManager::reset();

    auto panel = openPanel();
    ASSERT_TRUE(panel);
    type(panel->descriptionText(), "Night hunters");
    TalismanDialogStandin::press(clock.clock(), panel->button("OkButtonMC"));
    EXPECT_TRUE(m_Window->isClosed());
    const std::string row = "SELECT name || '|' || description || '|' || is_private || '|' || min_medals FROM alliances";
    // The press returns before the server has stored anything, so the table is read again and
    // again until the row matches. The parts that were not edited have to come back unchanged.
    ASSERT_TRUE(pumpUntil([&] { return column(row) == std::vector<std::string>{"Wolf Pack|Night hunters|1|100"}; }))
        << allLog();

    auto database = openDatabase();
    ASSERT_TRUE(database);
    // The rank is changed in the server's table behind the client's back. The client goes on as
    // leader until the refresh below brings the new rank.
    database->query("UPDATE alliance_members SET rank = 1 WHERE player_id = " + playerId()).run();
    // The game's answers, so the refresh finds the player loaded.
    game::installAllianceBindings();
    managers::AllianceManager::refreshPlayerAlliance();
    ASSERT_TRUE(exchangeUntil([] {
        return managers::AllianceManager::playerAllianceRank() == managers::AllianceManager::kAllianceRankCaptain;
    })) << allLog();
    managers::DialogManager::reset();
    // A new panel is needed, because the first was drawn for the leader.
    panel = openPanel();
    ASSERT_TRUE(panel);
    EXPECT_NE(panel->nameText()->textField()->type(), "input") << "the name is the leader's";
    TalismanDialogStandin::press(clock.clock(), panel->button("OpenToAllButtonMC"));
    TalismanDialogStandin::press(clock.clock(), panel->button("AddTrophiesButton"));
    TalismanDialogStandin::press(clock.clock(), panel->button("OkButtonMC"));
    // Opening to all turns 1 into 0, and one press takes the medals from 100 to 150. The name and
    // description stay as the leader left them.
    ASSERT_TRUE(exchangeUntil([&] { return column(row) == std::vector<std::string>{"Wolf Pack|Night hunters|0|150"}; }))
        << allLog();
}


// ---- the alliance window ----

class AllianceWindowStandin : public FoundAllianceStandin {
protected:
    // An alliance at the stand-in that the player founded and then handed to
    // another player (900777 + n), so it is there without him.
    void foundForAnother(game::Player& player, const std::string& name, int32_t n) {
        // The cost is added to what the player already has, so the function can be called several
        // times in one case.
        player.setGameVar("currency", player.getGameVar("currency") + managers::AllianceManager::allianceStartCostLunar());
        managers::AllianceManager::startAlliance(name, "", 0, 0, 0, 0, 0);
        ASSERT_TRUE(pumpUntil([] { return managers::AllianceManager::isInAlliance(); })) << allLog();
        auto database = openDatabase();
        ASSERT_TRUE(database);
        // The membership is rewritten to the other player's id. A different n for each call gives
        // each alliance a member of its own: 900777 for 0, 900778 for 1.
        database->query("UPDATE alliance_members SET player_id = " + std::to_string(900777 + n) +
                        " WHERE player_id = " + playerId())
            .run();
        game::installAllianceBindings();
        managers::AllianceManager::refreshPlayerAlliance();
        // The client has to learn that it is no longer a member; until then it could not found the
        // next alliance.
        ASSERT_TRUE(exchangeUntil([] { return !managers::AllianceManager::isInAlliance(); })) << allLog();
        managers::DialogManager::reset();
    }
    std::shared_ptr<game::hud::dialog::AllianceDialog> openWindow() {
        // Opened with -1 and so for no particular alliance; the member list case passes an
        // alliance's id here.
        auto window = game::hud::HudElement::create<game::hud::dialog::AllianceDialog>(-1);
        managers::DialogManager::pushDialog(window);
        game::hud::HudManager::update();
        return window;
    }
    // The names in the order shown; a case that does not depend on the order sorts them itself.
    static std::vector<std::string> names(const game::hud::AllianceScrollCollection& list) {
        std::vector<std::string> found;
        for (const auto& alliance : list.shownAlliances())
            found.push_back(alliance->name);
        return found;
    }
    void tapRow(const rt::DisplayObject& row) {
        clock->advance(1000);
        // The row is tapped at its centre in stage coordinates through the input manager, so the
        // tap has to find the row as a player's would.
        const rt::Rectangle bounds = row.getBounds(game::Globals::nativeStage);
        managers::InputManager::tapAt(rt::Point(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2));
        game::hud::HudManager::update();
    }
};

// Two alliances are founded and handed away, and the player then walks the whole way as an
// outsider: the proposed list, the search, the alliance's page with its members, and the request
// with a message. Each step waits for the server's reply before the next press.
TEST_F(AllianceWindowStandin, ANonMemberFindsAnAllianceOpensItWithItsMembersAndAsksToJoinWithAMessage) {
    TalismanDialogStandin standin;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    ASSERT_NO_FATAL_FAILURE(foundForAnother(*player, "Wolves", 0));
    ASSERT_NO_FATAL_FAILURE(foundForAnother(*player, "Bears", 1));
    // A client that never saw these alliances' members, as after a new start.
    managers::AllianceManager::reset();
    ASSERT_FALSE(managers::AllianceManager::isInAlliance());
    game::Globals::playerName = "Zoe";

    const auto window = openWindow();
    const auto proposed = window->joinAlliancePanel()->list();
    ASSERT_TRUE(exchangeUntil([&] { return proposed->shownAlliances().size() == 2; })) << allLog();
    auto listed = names(*proposed);
    // Sorted because the case does not rely on the order in which the server proposes alliances.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Bears", "Wolves"}));

    TalismanDialogStandin::press(clock.clock(), window->searchButton());
    const auto& search = *window->searchAlliancesPanel();
    // A piece from the middle of "Wolves" that "Bears" does not contain, so the search has to
    // match inside names and leave the other out.
    type(search.searchText(), "olv");
    TalismanDialogStandin::press(clock.clock(), search.searchButton());
    ASSERT_TRUE(exchangeUntil([&] { return !search.list()->shownAlliances().empty(); })) << allLog();
    EXPECT_EQ(names(*search.list()), std::vector<std::string>{"Wolves"});

    // Cleared just before the tap, so the single getAlliance counted below was caused by opening
    // the row.
    clearServerLog();
    const auto rows = search.list()->rows();
    ASSERT_EQ(rows.size(), 1u);
    tapRow(*rows[0]);
    const auto& panel = *window->myAlliancePanel();
    ASSERT_TRUE(panel.visible());
    ASSERT_TRUE(exchangeUntil([&] { return panel.memberList()->rows().size() == 1; })) << allLog();
    EXPECT_EQ(served("getAlliance"), 1u);
    // The member is the player the first alliance was handed to, which shows that the page belongs
    // to the tapped row.
    EXPECT_EQ(panel.memberList()->rows()[0]->member()->friendID, 900777);

    TalismanDialogStandin::press(clock.clock(), panel.button("JoinButtonMC"));
    // Joining opens a dialog for the message; the request goes out when that is accepted.
    const auto message = TalismanDialogStandin::queued<game::hud::dialog::CreateJoinMessageDialog>();
    ASSERT_TRUE(message);
    type(message->input(), "Let me in");
    TalismanDialogStandin::press(clock.clock(), message->acceptButton());
    EXPECT_TRUE(window->isClosed());
    // The request is kept in the members' table too, as a row with rank 7 and the typed text.
    const std::string request = "SELECT rank || '|' || request_text FROM alliance_members WHERE player_id = " + playerId();
    ASSERT_TRUE(exchangeUntil([&] { return column(request) == std::vector<std::string>{"7|Let me in"}; }))
        << allLog();
}

// Leaving goes through a question, and the window closes when it is accepted. The server keeps the
// player's row and marks it with rank 5, so the check reads the rank and does not look for a
// missing row.
TEST_F(AllianceWindowStandin, AMembersLeaveIsStoredAsLeft) {
    TalismanDialogStandin standin;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    player->setGameVar("currency", managers::AllianceManager::allianceStartCostLunar());
    managers::AllianceManager::startAlliance("Owls", "", 0, 0, 0, 0, 0);
    ASSERT_TRUE(pumpUntil([] { return managers::AllianceManager::isInAlliance(); })) << allLog();
    managers::DialogManager::reset();

    const auto window = openWindow();
    ASSERT_TRUE(window->myAlliancePanel()->visible());
    TalismanDialogStandin::press(clock.clock(), window->myAlliancePanel()->button("LeaveButtonMC"));
    const auto question = TalismanDialogStandin::queued<game::hud::dialog::ConfirmationDialogSimple>();
    ASSERT_TRUE(question);
    TalismanDialogStandin::press(clock.clock(), question->acceptButton());
    EXPECT_TRUE(window->isClosed());
    const std::string rank = "SELECT rank FROM alliance_members WHERE player_id = " + playerId();
    ASSERT_TRUE(exchangeUntil([&] { return column(rank) == std::vector<std::string>{"5"}; })) << allLog();
}


// ---- the member list ----

class MemberListStandin : public AllianceWindowStandin {
protected:
    // The summaries' lookups outlive a client's transactions: a lookup another
    // case left unanswered would hold back every later one.
    void SetUp() override {
        // Reset before the base starts, so the case's first lookup is not held back.
        managers::PlayerInfoManager::reset();
        AllianceWindowStandin::SetUp();
    }
    void TearDown() override {
        // The gift services go before the base takes the alliance down. The lookups are reset
        // last, after the base's tear-down.
        managers::GiftServices::install(nullptr);
        AllianceWindowStandin::TearDown();
        managers::PlayerInfoManager::reset();
    }
    // The player leads "Owls" with Kite and Moss; the server's ledger holds
    // the medals the list must order by.
    void foundWithMembers(game::Player& player) {
        player.setGameVar("currency", managers::AllianceManager::allianceStartCostLunar());
        managers::AllianceManager::startAlliance("Owls", "", 0, 0, 0, 0, 0);
        ASSERT_TRUE(pumpUntil([] { return managers::AllianceManager::isInAlliance(); })) << allLog();
        managers::DialogManager::reset();
        // The rows are written straight into the server's tables, so the client knows nothing of
        // them until it asks. This must be done before the window is opened.
        auto database = openDatabase();
        ASSERT_TRUE(database);
        const int64_t alliance = managers::AllianceManager::playerAllianceId();
        // The values are bound as parameters. Both players get the same rank, so rank does not
        // separate Kite from Moss in the list.
        for (const auto& [id, name] : std::vector<std::pair<int64_t, std::string>>{{900002, "Kite"}, {900003, "Moss"}}) {
            database
                ->query("INSERT INTO players (id, uuid, name, created, last_active) VALUES (?, ?, ?, 0, 0)", id,
                        "uuid-" + std::to_string(id), name)
                .run();
            database->query("INSERT INTO alliance_members (player_id, alliance_id, rank) VALUES (?, ?, 4)", id,
                            alliance)
                .run();
        }
        // Written as 300, 900, 500, so the expected order of Kite, Moss and then the player
        // differs from the order of insertion.
        for (const auto& [id, medals] : std::vector<std::pair<int64_t, int64_t>>{
                 {static_cast<int64_t>(game::Globals::playerID), 300}, {900002, 900}, {900003, 500}})
            database->query("INSERT INTO player_competition (player_id, medals) VALUES (?, ?)", id, medals).run();
        // A title for Kite alone, so the list can be checked for a row with a title and for one
        // without.
        database->query("INSERT INTO player_titles (player_id, title_index, changed) VALUES (900002, 1, 0)").run();
        database->query("UPDATE players SET name = 'Zoe' WHERE id = " + playerId()).run();
    }
    // Each row is written as name and medals, such as "Kite:900", so one comparison covers order
    // and values. A row without a member is written as "-".
    static std::vector<std::string> memberNames(const game::hud::AllianceMemberScrollCollection& list) {
        std::vector<std::string> found;
        for (const auto& row : list.rows())
            found.push_back(row->member() ? row->member()->name + ":" + std::to_string(row->member()->m_Medals) : "-");
        return found;
    }
};

TEST_F(MemberListStandin, TheAllianceListsItsMembersByTheServersMedalsGivesOneGiftAndOpensAMembersCard) {
    TalismanDialogStandin standin;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    ASSERT_NO_FATAL_FAILURE(foundWithMembers(*player));
    game::installGiftBindings();
    // Cleared after the founding and the set-up, so the counts below belong to the window and what
    // is done in it.
    clearServerLog();

    const int32_t alliance = managers::AllianceManager::playerAllianceId();
    const auto window = game::hud::HudElement::create<game::hud::dialog::AllianceDialog>(alliance);
    managers::DialogManager::pushDialog(window);
    game::hud::HudManager::update();
    const auto& panel = *window->myAlliancePanel();
    const auto list = panel.memberList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(exchangeUntil([&] { return list->rows().size() == 3; })) << allLog();
    EXPECT_EQ(served("getAlliance"), 1u);
    EXPECT_EQ(memberNames(*list), (std::vector<std::string>{"Kite:900", "Moss:500", "Zoe:300"}));
    // Kite's title is not known before the list asks for the summaries: his row shows it on their answer.
    const auto titled = [&list](size_t row) {
        // The rows are fetched anew on each call, as a redraw may have changed them. The size is
        // checked before the index is used.
        const auto rows = list->rows();
        return rows.size() == 3 && rows[row]->titleText() && rows[row]->titleText()->getDisplay()->visible();
    };
    // The redraws run as the game's frame runs them.
    ASSERT_TRUE(exchangeUntil([&] {
        game::hud::HudManager::update();
        return titled(0);
    })) << allLog();
    EXPECT_EQ(list->rows()[0]->titleText()->textField()->text(),
              managers::PlayerTitleManager::getPlayerTitle(1)->getTitle());
    // Moss was given no title, so a title shown on his row as well would mean that it does not
    // follow the member.
    EXPECT_FALSE(titled(1));

    // The gift's kind is drawn at random, and a member whose level the server does not tell has
    // no rune to be given: the draw is held on the star gems.
    const auto moss = list->rows()[1];
    const auto gift = moss->button("GiftButtonMC");
    ASSERT_TRUE(gift && gift->getDisplay()->visible() && gift->m_ButtonEnabled);
    // setRandomSource returns the source it replaces. It is put back right after the press, so the
    // fixed 0.75 holds for this draw and not for the rest of the case.
    auto drawn = engine::MathUtils::setRandomSource([] { return 0.75; });
    TalismanDialogStandin::press(clock.clock(), gift);
    engine::MathUtils::setRandomSource(std::move(drawn));
    // The button is spent at the press itself, before the server has confirmed the gift.
    EXPECT_FALSE(gift->m_ButtonEnabled);
    const std::string given = "SELECT COUNT(*) FROM gifts WHERE player_id = 900003 AND giver_id = " + playerId();
    // Both are waited for: the stored row, and the end of the call, so that the next press is not
    // refused because of a call still under way.
    ASSERT_TRUE(exchangeUntil([&] {
        return TransactionManager::isLastCallComplete() && column(given) == std::vector<std::string>{"1"};
    })) << allLog();
    // Spent: another press sends nothing more.
    clock->advance(1000);
    game::hud::ButtonElement::resetClickLock();
    // A second has passed and the click lock is released, so the refusal comes from the button
    // being disabled.
    EXPECT_STREQ(game::hud::ButtonElement::playerPressWord(gift->pressAsPlayer()), "disabled");
    ASSERT_TRUE(exchangeUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    // One request in the log and one row in the table, counted after both presses.
    EXPECT_EQ(served("queueThisGift"), 1u);
    EXPECT_EQ(column(given), std::vector<std::string>{"1"});

    // The row is itself a button, and it is fetched again because the redraws may have replaced
    // the earlier one.
    TalismanDialogStandin::press(clock.clock(), list->rows()[0]);
    game::hud::dialog::PlayerInfoDialog* card = nullptr;
    ASSERT_TRUE(exchangeUntil([&card] {
        // The card opens once the server has answered, so it is looked for on each round. The
        // pointer does not own the dialog.
        card = managers::DialogManager::getDialogByType<game::hud::dialog::PlayerInfoDialog>();
        return card != nullptr;
    })) << allLog();
    // At least one of each, since the list and the card may both ask for such data.
    EXPECT_GE(served("io2LoadLeaderboard"), 1u);
    EXPECT_GE(served("getPlayerInfos"), 1u);
    ASSERT_TRUE(card->playerData());
    // The id and the name are checked apart, as the card holds the player's data and the summary
    // shown as two objects. Both have to belong to Kite, whose row was pressed.
    EXPECT_EQ(card->playerData()->playerID, 900002);
    const auto info = game::hud::PlayerInfoBinding::player(card->playerInfo());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_Name, "Kite");
}

} // namespace

#endif
