// The player-name, rate and daily bonus dialogs over the game's own HUD
// services, against the stand-in server on loopback: the name is stored by
// the server, the rate answer's statistics and version are stored, a
// restarted client asks no more, and a daily bonus taken is counted after a
// restart.

#ifdef VEX_HAVE_STANDIN

#include "game/art/ArtTestSupport.h"
#include "game/game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/RateThisAppDialog.h"
#include "game/hud/dialog/SetPlayerNameDialog.h"
#include "game/hud/main/DailyBonusChest.h"
#include "game/hud/store/DailyBonusDialog.h"
#include "managers/loot/LootManager.h"
#include "rt/events/MouseEvent.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "game/session/StoreBindings.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/events/Event.h"
#include "rt/lang/Num.h"
#include "rt/platform/UrlOpener.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::HudCreationManager;
using managers::TransactionManager;

// Each test acts on a live client, lets the server or the save timer take the result, and in most
// cases resets the client and starts it again, so that what is read at the end comes from stored
// data and not from memory. The fixture adds the HUD's art and a recording URL opener to the
// restart fixture.
class DialogStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be asked for
        // here before going on without a server.
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("hud_test"), "hud_test"));
        game::hud::HudServices::install(nullptr);
        m_Opener = std::make_shared<rt::RecordingUrlOpener>();
        // The opener that was installed before is kept so TearDown can put it back; otherwise
        // later tests would go on using this one.
        m_PreviousOpener = rt::UrlOpener::install(m_Opener);
    }
    void TearDown() override {
        // Dialogs, statistics and art are dropped before the base fixture takes down the client
        // and server they were used with.
        managers::DialogManager::reset();
        managers::StatsManager::reset();
        rt::UrlOpener::install(m_PreviousOpener);
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    std::shared_ptr<rt::RecordingUrlOpener> m_Opener;
    std::shared_ptr<rt::UrlOpener> m_PreviousOpener;
};

TEST_F(DialogStandinTest, ANameIsStoredByTheServerAndTheContinuationRuns) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    int continued = 0;
    // The continuation holds a reference to the local counter, so the counter is declared before
    // the dialog and outlives it.
    auto dialog = game::hud::HudElement::create<game::hud::dialog::SetPlayerNameDialog>([&continued] { ++continued; });
    ASSERT_TRUE(dialog->input() && dialog->confirmButton());
    dialog->input()->textField()->setText("Zo");
    rt::Event change(rt::Event::kChange, false, false);
    // Setting the text is only half of typing: the change event is sent by hand so that listeners
    // on the field learn of the new name before the button is triggered.
    dialog->input()->textField()->dispatchEvent(change);
    dialog->confirmButton()->trigger();
    // The dialog is closed before any reply has been pumped; the continuation is awaited
    // separately below.
    EXPECT_TRUE(dialog->isClosed());
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([&continued] { return continued == 1; })) << allLog();
    EXPECT_EQ(game::Globals::playerName, "Zo");
    const std::string playerId = rt::num::toString(game::Globals::playerID);
    // The name is checked on both sides, in the client's globals and in the server's own table, so
    // a name changed only locally would fail.
    EXPECT_EQ(column("SELECT name FROM players WHERE id = " + playerId), std::vector<std::string>{"Zo"});
}

TEST_F(DialogStandinTest, ARateAnswerIsCountedAndRememberedAcrossARestart) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    ASSERT_TRUE(player->canViewRateAppDialog());
    managers::StatsManager::reset();
    // Initialised after the client has started, then checked for the event: without its definition
    // there would be no id to look the stored rows up by.
    managers::StatsManager::init();
    ASSERT_TRUE(managers::StatsManager::getEvent("rateApp")) << allLog();
    auto dialog = game::hud::HudElement::create<game::hud::dialog::RateThisAppDialog>();
    ASSERT_TRUE(dialog->rateButton());
    dialog->rateButton()->trigger();
    EXPECT_TRUE(dialog->isClosed());
    // The answer counts at once, before anything is saved; the same question after the restart
    // shows that it was also stored.
    EXPECT_FALSE(player->canViewRateAppDialog());
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    const auto definition = managers::StatsManager::getEvent("rateApp");
    ASSERT_TRUE(definition);
    // The option ids of "rate" then "close".
    EXPECT_EQ(column("SELECT stats FROM stat_events WHERE event_id = " + std::to_string(definition->id) +
                     " ORDER BY id"),
              (std::vector<std::string>{R"([{"type":"options","val":"1"}])", R"([{"type":"options","val":"3"}])"}));
    // The wrapper ends the test if the helper fails inside; otherwise the restart would be judged
    // on a record that was not saved.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_FALSE(player->canViewRateAppDialog());
    // Asking for the dialog now gives null, and nothing may be left waiting in the dialog manager
    // either.
    EXPECT_EQ(HudCreationManager::rateThisAppDialog(), nullptr);
    EXPECT_FALSE(managers::DialogManager::hasDialog());
}

TEST_F(DialogStandinTest, ADailyBonusTakenIsCountedAndTimedAfterARestart) {
    // The fixture loaded the small test art; this dialog is built from the bundled art, so the
    // library is emptied and filled again before the client starts.
    art::ArtLibrary::reset();
    ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const int32_t before = player->getDailyBonusCount();
    auto dialog = HudCreationManager::dailyBonusDialog(0, before);
    ASSERT_TRUE(dialog && dialog->selectedChest()) << allLog();
    // Taken before the tap, because the queue need not be empty after a start; only the growth by
    // one is checked.
    const size_t queued = managers::LootManager::unclaimedRewards().size();
    // The chest takes the player's tap as a click on its clip.
    for (int tap = 0; tap < 2; ++tap) {
        // The event bubbles, and each tap gets a new one. The second tap on the same chest must
        // add neither a bonus nor a reward.
        rt::MouseEvent click(rt::MouseEvent::kClick, true, false);
        dialog->selectedChest()->getDisplay()->dispatchEvent(click);
    }
    EXPECT_EQ(player->getDailyBonusCount(), before + 1);
    EXPECT_EQ(managers::LootManager::unclaimedRewards().size(), queued + 1) << "one reward for two taps";
    dialog->close();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(player->getDailyBonusCount(), before + 1);
    // The time of the last bonus is only required to be set, since its value depends on when the
    // test runs.
    EXPECT_GT(player->m_PlayerSaveData->getLastDailyBonusGiven(), 0);
}

TEST_F(DialogStandinTest, LunarBoughtInTheShortageDialogIsInTheSavedRecord) {
    art::ArtLibrary::reset();
    ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    managers::StatsManager::reset();
    managers::StatsManager::init();
    const auto spend = managers::StatsManager::getEvent("cash_spend");
    const auto gain = managers::StatsManager::getEvent("coin_gain");
    // Both definitions are needed further down, where the row counter reads their ids without a
    // check of its own.
    ASSERT_TRUE(spend && gain) << allLog();
    player->m_PlayerSaveData->setLevel(7);
    ASSERT_EQ(player->getLevel(), 7);
    // The player has 100 lunar and 60 star gems and needs 1350 lunar. The purchase covers just the
    // gap: 1350 - 100 = 1250 lunar are added, and the gems fall from 60 to 7, a price of 53.
    player->setGameVar("currency", 100);
    player->setGameVar("currency2", 60);
    std::vector<int32_t> answers;
    auto options = rt::Object::create();
    options->set("lunarAmount", rt::Value(1350));
    auto dialog = game::hud::HudElement::create<game::hud::dialog::InsufficientFundsLunarDialog>(
        [&answers](const std::vector<rt::Value>& arguments) { answers.push_back(arguments.at(0).toInt32()); },
        rt::Value(options));
    std::shared_ptr<game::hud::ButtonElement> buy;
    // The button is found by the class name of its art among the dialog's children. Children that
    // are not buttons cast to null and are skipped, and the assertion after the loop catches a
    // dialog without the button.
    for (const auto& child : dialog->children()) {
        auto button = std::dynamic_pointer_cast<game::hud::ButtonElement>(child);
        if (button && button->getDisplay()->qualifiedClassName() == "PurchaseRemainingLunarButtonMC")
            buy = button;
    }
    ASSERT_TRUE(buy);
    buy->trigger();
    // The callback must have run exactly once, with 1 as its first argument.
    EXPECT_EQ(answers, std::vector<int32_t>{1});
    EXPECT_EQ(player->getGameVar("currency"), 1350);
    EXPECT_EQ(player->getGameVar("currency2"), 7);
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    // Counts the stored rows of one event; the checks below ask for at least one, so further rows
    // of the same event do no harm.
    const auto rows = [this](const std::shared_ptr<managers::vo::StatEventVO>& event) {
        return column("SELECT stats FROM stat_events WHERE event_id = " + std::to_string(event->id)).size();
    };
    EXPECT_GE(rows(spend), 1u) << "the star gems' spend";
    EXPECT_GE(rows(gain), 1u) << "the lunar's gain";
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(player->getGameVar("currency"), 1350);
    EXPECT_EQ(player->getGameVar("currency2"), 7);
}

TEST_F(DialogStandinTest, FuelBoughtForStarGemsIsInTheSavedRecordAfterARestart) {
    art::ArtLibrary::reset();
    ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // As the game binds them: the store's fuel goes to the main player.
    struct StoreServices {
        // Installing returns the services that were there before, and the destructor puts them
        // back. Being tied to scope, this also happens when a failed assertion leaves the test
        // early.
        std::shared_ptr<managers::StorePurchaseServices> previous =
            managers::StorePurchaseServices::install(game::gameStorePurchaseServices());
        ~StoreServices() { managers::StorePurchaseServices::install(previous); }
    } storeServices;
    player->setFuel(3.5);
    player->setGameVar("currency2", 50);
    std::vector<std::string> answers;
    const auto dialog = HudCreationManager::purchaseFuelDialog(10, [&answers](const std::vector<rt::Value>& arguments) {
        answers.push_back(arguments.at(0).toString() + " " + arguments.at(1).toString());
    });
    ASSERT_TRUE(dialog && dialog->refillForBattleButton());
    dialog->refillForBattleButton()->trigger();
    EXPECT_EQ(answers, std::vector<std::string>{"5 0"});
    // Read once and kept as the base for the comparison after the restart. Starting from 3.5, at
    // least 7 units must have been added to reach 10.5, and 5 of the 50 star gems are gone.
    const double bought = player->getFuel();
    EXPECT_GE(bought, 10.5);
    EXPECT_EQ(player->getGameVar("currency2"), 45);
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // The tank refills slowly while the client restarts.
    EXPECT_GE(player->getFuel(), bought);
    // The upper bound tells slow refilling from a tank filled again: with 10.5 bought, a reading
    // from 10.5 to just under 11.5 passes.
    EXPECT_LT(player->getFuel(), bought + 1);
    EXPECT_EQ(player->getGameVar("currency2"), 45);
}

} // namespace

#endif
