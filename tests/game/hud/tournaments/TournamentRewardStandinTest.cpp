// The reward of an ended tournament pool against the stand-in server on
// loopback: nothing while the pool is closing; a pool the player has not
// collected offers its reward dialog once however often the pools load; closed without Collect, the server still has
// it uncollected and a restarted client offers it again; Collect gives the
// place's rewards, the server stores the pool as collected, and a restarted
// client offers nothing and still holds what was given.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/hud/HudStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/tournaments/TournamentRewardDialog.h"
#include "game/session/PlayfieldBindings.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "standin/AdminCommand.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::MPTournamentManager;
using game::hud::ButtonElement;
using game::hud::dialog::TournamentRewardDialog;
using managers::DialogManager;

constexpr int32_t kRewardStandinEvent = 1;
// The bundled bronze cup's first place of a new pool's tier.
constexpr int32_t kRewardStandinStarGems = 45;

class TournamentRewardStandinTest : public vex::test::HudStandinFixture {
protected:
    void SetUp() override {
        HudStandinFixture::SetUp();
        if (HasFatalFailure())
            return;
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        // As the game binds them: rewards reach the main player's handlers.
        m_PreviousPlayerServices = game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
        MPTournamentManager::reset();
    }
    void TearDown() override {
        closeClient();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        game::PlayerServices::install(std::move(m_PreviousPlayerServices));
        HudStandinFixture::TearDown();
    }

    game::Player::PlayerPtr start() {
        auto player = startOnStage();
        // As the game's start step: the player takes the rewards given to it.
        if (player)
            player->registerLootHandler();
        MPTournamentManager::initDefinitions();
        return player;
    }
    // What a restart drops besides the session: the dialogs and the tournaments held.
    void closeClient() {
        DialogManager::closeAll();
        game::hud::HudManager::update();
        DialogManager::reset();
        game::hud::HudCreationManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        MPTournamentManager::reset();
    }
    void restart() {
        closeClient();
        resetClient();
    }
    // The pools loaded as the manager's cycle does, their rewards offered on arrival.
    void loadPools() {
        const int32_t before = MPTournamentManager::loadCount();
        MPTournamentManager::loadPoolInfo();
        ASSERT_TRUE(exchangeUntil([before] { return MPTournamentManager::loadCount() <= before; })) << allLog();
        game::hud::HudManager::update();
    }
    void advanceServerClock(int64_t seconds) {
        auto advanced = hooks().Post("/__standin/clock", "{\"advance\": " + std::to_string(seconds) + "}",
                                     "application/json");
        ASSERT_TRUE(advanced && advanced->status == 200);
    }
    static std::vector<TournamentRewardDialog*> offered() {
        std::vector<TournamentRewardDialog*> dialogs;
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto* reward = dynamic_cast<TournamentRewardDialog*>(dialog.get()); reward && !reward->isClosed())
                dialogs.push_back(reward);
        }
        return dialogs;
    }
    int64_t storedCollected() {
        const auto rows = column("SELECT collected FROM tournament_pool_players WHERE player_id = " +
                                 std::to_string(static_cast<int64_t>(game::Globals::playerID)));
        return rows.size() == 1 ? std::stoll(rows[0]) : -1;
    }

    std::shared_ptr<game::PlayerServices> m_PreviousPlayerServices;
};

TEST_F(TournamentRewardStandinTest, AnEndedPoolOffersItsRewardUntilCollectedAndThenNoMore) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    const int64_t now = static_cast<int64_t>(managers::TimeManager::getServerTime());
    {
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(standin::runAdminCommand({"add-tournament", "--db=" + serverFolder.file("standin.db").string(),
                                            "--rarity", "common", "--register", std::to_string(now - 10), "--start",
                                            std::to_string(now + 100), "--finish", std::to_string(now + 200)},
                                           out, errors, now),
                  0)
            << errors.str();
    }
    bool registered = false;
    managers::TransactionManager::queueList(
        "registerForTournamentEvent", [&registered](const rt::ArrayPtr&) { registered = true; },
        {rt::Value(kRewardStandinEvent)});
    ASSERT_TRUE(exchangeUntil([&registered] { return registered; })) << allLog();
    // Past the finish the pool formed at the start is closing: nothing to collect yet.
    ASSERT_NO_FATAL_FAILURE(advanceServerClock(300));
    ASSERT_NO_FATAL_FAILURE(loadPools());
    ASSERT_EQ(MPTournamentManager::getPools().size(), 1u);
    EXPECT_TRUE(offered().empty());
    // Then it has ended, its reward unclaimed.
    ASSERT_NO_FATAL_FAILURE(advanceServerClock(3600));
    ASSERT_NO_FATAL_FAILURE(loadPools());
    ASSERT_EQ(offered().size(), 1u) << allLog();
    const auto pool = offered()[0]->pool();
    ASSERT_TRUE(pool && pool->m_Player);
    EXPECT_EQ(offered()[0]->place(), 1) << "the pool's only member";
    ASSERT_NO_FATAL_FAILURE(loadPools());
    EXPECT_EQ(offered().size(), 1u) << "offered once while the client runs";

    // Closed without Collect (the back key): the server still has it unclaimed.
    offered()[0]->onAndroidBackButton();
    game::hud::HudManager::update();
    EXPECT_TRUE(offered().empty());
    managers::TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return managers::TransactionManager::isLastCallComplete(); })) << allLog();
    EXPECT_EQ(storedCollected(), 0);
    const int32_t gems = player->getGameVar("currency2");
    player.reset();

    // A restart offers it again; Collect claims it.
    restart();
    player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    EXPECT_EQ(player->getGameVar("currency2"), gems);
    ASSERT_NO_FATAL_FAILURE(loadPools());
    ASSERT_EQ(offered().size(), 1u) << allLog();
    auto* dialog = offered()[0];
    ASSERT_TRUE(DialogManager::isActive(dialog));
    frames();
    ButtonElement::resetClickLock();
    clock->advance(1000);
    ASSERT_TRUE(dialog->collectButton());
    ASSERT_EQ(dialog->collectButton()->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    game::hud::HudManager::update();
    EXPECT_TRUE(offered().empty());
    ASSERT_TRUE(pumpUntil([this] { return storedCollected() == 1; })) << allLog();
    EXPECT_EQ(player->getGameVar("currency2"), gems + kRewardStandinStarGems);
    ASSERT_TRUE(pumpUntil([] { return managers::TransactionManager::isLastCallComplete(); })) << allLog();
    player.reset();

    // Another restart: nothing offered, the reward held.
    restart();
    player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    ASSERT_NO_FATAL_FAILURE(loadPools());
    EXPECT_TRUE(offered().empty());
    ASSERT_EQ(MPTournamentManager::getPools().size(), 1u);
    EXPECT_TRUE(MPTournamentManager::getPools()[0]->m_Player->getCollected());
    EXPECT_EQ(player->getGameVar("currency2"), gems + kRewardStandinStarGems) << "given once and saved";
}

} // namespace

#endif
