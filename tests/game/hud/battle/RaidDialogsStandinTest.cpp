// The raid dialogs against the stand-in server on loopback, two players: A's
// search finds B and shows B's stored name and medals; thirty seconds of
// server time later A's client ends the view once and the stand-in holds no
// view of B any more; A's revenge on B is checked by the server and the
// revenge dialog loads B. The medals shown and staked are the server's
// ledger's, and a raid begun from the dialog settles exactly the stakes shown.

#ifdef VEX_HAVE_STANDIN

#include "game/GameServicesScope.h"
#include "game/hud/HudStandinFixture.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/battle/InboxDialog.h"
#include "game/hud/battle/PvpPreBattleDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/session/GameInstall.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/platform/NativeStage.h"
#include "standin/Database.h"
#include "standin/Statement.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::DialogManager;
namespace dlg = game::hud::dialog;

class RaidDialogsStandin : public vex::test::HudStandinFixture {
protected:
    void SetUp() override {
        HudStandinFixture::SetUp();
        managers::PlayerInfoManager::reset();
    }
    void TearDown() override {
        closeClient();
        managers::PvpPlayerServices::set(nullptr);
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        managers::PlayerInfoManager::reset();
        HudStandinFixture::TearDown();
    }

    game::Player::PlayerPtr start() {
        game::installGameServices();
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        return startOnStage();
    }
    void closeClient() {
        DialogManager::closeAll();
        game::hud::HudManager::update();
        DialogManager::reset();
        game::hud::HudCreationManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::PvpManager::reset();
        managers::PlayerInfoManager::reset();
    }
    // Server time on both sides moves on by whole seconds; the one-second tick follows.
    void secondsPass(int seconds) {
        auto advanced = hooks().Post("/__standin/clock", "{\"advance\": " + std::to_string(seconds) + "}",
                                     "application/json");
        ASSERT_TRUE(advanced && advanced->status == 200);
        managers::TimeManager::setServerTime(managers::TimeManager::getServerTime() + seconds);
        clock->advance(seconds * 1000);
        rt::Event tick(rt::Event::kTimer);
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        game::hud::HudManager::update();
    }
    void setFuel(game::Player& player, double fuel) {
        player.m_PlayerSaveData->setFuel(fuel);
        player.m_PlayerSaveData->setFuelSts(static_cast<uint32_t>(managers::TimeManager::getServerTime()));
    }
    // A party of one fit beast of a bundled species.
    static void fitParty(game::Player& player) {
        const auto pet = player.newPetById(21, 5, rt::Value::null(), "", rt::Value::null());
        ASSERT_TRUE(pet);
        player.setPartySlot(0, pet->getIndex(), game::Player::kPartyIdDefault);
    }
    template <typename T> static std::vector<std::shared_ptr<T>> queued() {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog); typed && !typed->isClosed())
                found.push_back(typed);
        return found;
    }
};

TEST_F(RaidDialogsStandin, ASearchFindsBHoldsItThirtySecondsAndARevengeLoadsB) {
    vex::test::GameServicesScope services;
    // B: a saved record with medals, a name and the medals in the server's ledger.
    auto b = start();
    ASSERT_TRUE(b && b->m_PlayerDataLoaded) << allLog();
    const int64_t bId = static_cast<int64_t>(game::Globals::playerID);
    b->m_PlayerSaveData->setMedals(140);
    saveNow();
    b.reset();
    closeClient();
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("UPDATE players SET name = 'Brakka' WHERE id = ?", bId).run();
        database->query("INSERT OR REPLACE INTO player_competition (player_id, medals) VALUES (?, 140)", bId).run();
    }

    // A, a minute later (B no longer playing): a fit party and fuel for a search and a battle.
    resetClient();
    rt::Config::instance().set("storageDir", serverFolder.path().string());
    auto advanced = hooks().Post("/__standin/clock", "{\"advance\": 61}", "application/json");
    ASSERT_TRUE(advanced && advanced->status == 200);
    auto a = start();
    ASSERT_TRUE(a && a->m_PlayerDataLoaded) << allLog();
    ASSERT_NE(static_cast<int64_t>(game::Globals::playerID), bId);
    ASSERT_NO_FATAL_FAILURE(fitParty(*a));
    setFuel(*a, 100);

    auto dialog = game::hud::HudCreationManager::pvpPreBattleDialog();
    ASSERT_TRUE(dialog);
    clearServerLog();
    ASSERT_NO_FATAL_FAILURE(press(dialog->searchButton()));
    ASSERT_TRUE(exchangeUntil([&dialog, this] {
        frames(1);
        return dialog->isHolding();
    })) << allLog();
    EXPECT_EQ(sent("getRandomPvpOpponent"), 1);
    ASSERT_TRUE(dialog->enemy());
    EXPECT_EQ(dialog->enemy()->playerID, bId);
    EXPECT_EQ(dialog->fieldText("enemyName"), "Brakka");
    EXPECT_EQ(dialog->fieldText("enemyMedals"), "140");
    EXPECT_EQ(column("SELECT COUNT(*) FROM pvp_viewers WHERE player_id = " + std::to_string(bId)),
              std::vector<std::string>{"1"});

    // Thirty seconds of server time: one release, and the stand-in holds no view of B.
    for (int second = 0; second < 30; ++second)
        ASSERT_NO_FATAL_FAILURE(secondsPass(1));
    ASSERT_TRUE(exchangeUntil([this] { return sent("setFinishedViewTime") > 0 && managers::TransactionManager::inFlightCount() == 0; }))
        << allLog();
    EXPECT_FALSE(dialog->isHolding());
    EXPECT_EQ(sent("setFinishedViewTime"), 1);
    EXPECT_EQ(column("SELECT COUNT(*) FROM pvp_viewers WHERE player_id = " + std::to_string(bId)),
              std::vector<std::string>{"0"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM pvp_view_times WHERE player_id = " + std::to_string(bId)),
              std::vector<std::string>{"0"});
    dialog->close();
    game::hud::HudManager::update();

    // A's revenge for B's raid: the server's check answers 0, the inbox closes and the revenge dialog loads B.
    int closes = 0;
    auto inbox = game::hud::HudCreationManager::inboxDialog([&closes](const std::vector<rt::Value>&) { ++closes; }, 1);
    ASSERT_TRUE(inbox);
    frames();
    clearServerLog();
    inbox->startRevenge(1, static_cast<int32_t>(bId));
    ASSERT_TRUE(exchangeUntil([this] {
        frames(1);
        return !queued<dlg::PvpPreRevengeDialog>().empty() && queued<dlg::PvpPreRevengeDialog>()[0]->isHolding();
    })) << allLog();
    EXPECT_EQ(sent("checkPvp"), 1);
    EXPECT_TRUE(inbox->isClosed());
    EXPECT_EQ(closes, 1);
    const auto revenge = queued<dlg::PvpPreRevengeDialog>()[0];
    EXPECT_EQ(revenge->revengePlayerId(), bId);
    ASSERT_TRUE(revenge->enemy());
    EXPECT_EQ(revenge->enemy()->playerID, bId);
    EXPECT_EQ(revenge->fieldText("enemyName"), "Brakka");
    EXPECT_EQ(sent("getRandomPvpOpponent"), 0) << "a revenge does not search";
}

TEST_F(RaidDialogsStandin, TheStakesShownAreTheStakesTheServerSettles) {
    vex::test::GameServicesScope services;
    // B's saved record claims 140 medals; the server's ledger holds 600.
    auto b = start();
    ASSERT_TRUE(b && b->m_PlayerDataLoaded) << allLog();
    const int32_t bId = static_cast<int32_t>(game::Globals::playerID);
    b->m_PlayerSaveData->setMedals(140);
    saveNow();
    b.reset();
    closeClient();
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("INSERT OR REPLACE INTO player_competition (player_id, medals) VALUES (?, 600)", bId).run();
    }

    // A, a minute later: its saved record claims 900 medals, the ledger holds 300.
    resetClient();
    rt::Config::instance().set("storageDir", serverFolder.path().string());
    auto advanced = hooks().Post("/__standin/clock", "{\"advance\": 61}", "application/json");
    ASSERT_TRUE(advanced && advanced->status == 200);
    auto a = start();
    ASSERT_TRUE(a && a->m_PlayerDataLoaded) << allLog();
    const int32_t aId = static_cast<int32_t>(game::Globals::playerID);
    ASSERT_NE(aId, bId);
    a->m_PlayerSaveData->setMedals(900);
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("INSERT OR REPLACE INTO player_competition (player_id, medals) VALUES (?, 300)", aId).run();
    }
    ASSERT_NO_FATAL_FAILURE(fitParty(*a));
    setFuel(*a, 100);
    const auto ledger = [this](int32_t id) {
        const auto medals = column("SELECT medals FROM player_competition WHERE player_id = " + std::to_string(id));
        return medals.empty() ? -1 : std::stoi(medals[0]);
    };
    const auto send = [this] {
        return exchangeUntil([] {
            return managers::TransactionManager::inFlightCount() == 0 &&
                   managers::TransactionManager::waitingBatchCount() == 0;
        });
    };
    // A raid from a dialog holding B, as Start begins it and the battle's end reports it.
    const auto raid = [&](uint32_t starRating, int32_t& gain, int32_t& lose, std::string& shown) {
        auto dialog = game::hud::HudCreationManager::pvpPreBattleDialog();
        ASSERT_TRUE(dialog);
        ASSERT_NO_FATAL_FAILURE(press(dialog->searchButton()));
        ASSERT_TRUE(exchangeUntil([&dialog, this] {
            frames(1);
            return dialog->isHolding();
        })) << allLog();
        ASSERT_TRUE(send()) << allLog();
        game::hud::HudManager::update();
        ASSERT_EQ(dialog->enemy()->playerID, bId);
        shown = dialog->fieldText("playerMedals") + " vs " + dialog->fieldText("enemyMedals");
        gain = std::stoi(dialog->fieldText("gainMedals"));
        lose = std::stoi(dialog->fieldText("loseMedals"));
        int32_t battleId = -1;
        managers::PvpManager::initBattle(aId, bId, managers::PvpManager::kBattleTypePvp,
                                         [&battleId](int32_t id) { battleId = id; });
        ASSERT_TRUE(send()) << allLog();
        ASSERT_GT(battleId, 0) << allLog();
        managers::PvpManager::BattleResult result;
        result.starRating = starRating;
        managers::PvpManager::handleEndBattle({bId, 100, 200}, result, battleId);
        ASSERT_TRUE(send()) << allLog();
        // The battle took the opponent over from the dialog and lets it go at its end.
        const auto opponent = dialog->enemy();
        dialog->close();
        game::hud::HudManager::update();
        opponent->cleanup();
        ASSERT_TRUE(send()) << allLog();
    };

    // A three-star win moves both by the medals shown to win.
    int32_t gain = 0;
    int32_t lose = 0;
    std::string shown;
    ASSERT_NO_FATAL_FAILURE(raid(7, gain, lose, shown));
    EXPECT_EQ(shown, "300 vs 600") << "the ledger's medals, not the saved ones";
    EXPECT_EQ(gain, static_cast<int32_t>(managers::PvpManager::getRankChange(300, 600, true)));
    EXPECT_EQ(ledger(aId), 300 + gain);
    EXPECT_EQ(ledger(bId), 600 - gain);

    // A loss, from the medals the win left: A loses the medals shown to lose.
    const int32_t aBefore = ledger(aId);
    const int32_t bBefore = ledger(bId);
    ASSERT_NO_FATAL_FAILURE(raid(0, gain, lose, shown));
    EXPECT_EQ(shown, std::to_string(aBefore) + " vs " + std::to_string(bBefore));
    EXPECT_GT(lose, 0);
    EXPECT_EQ(ledger(aId), aBefore - lose);
    EXPECT_EQ(ledger(bId), bBefore + lose);
}

} // namespace

#endif
