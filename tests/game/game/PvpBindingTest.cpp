// The competitive bindings of start-up, on the bundled content: the login
// check is PvpManager's, and its raids load the game's players.

#ifdef VEX_HAVE_STANDIN

#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "game/battle/BattleServices.h"
#include "game/hud/HudServices.h"
#include "game/managers/DataTableFixture.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::PvpManager;

// Installs the game's real services over the bundled tables, so calls made through the service
// interfaces reach PvpManager and game::Player.
class PvpBindingTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        vex::test::loadContentTable();
        // Takes the session services out for the test and keeps the earlier ones for TearDown().
        m_SessionServices = managers::SessionServices::install(nullptr);
        game::installGameServices();
        // Pins the server time at 500000, so the waiting times below come out the same on each
        // run.
        managers::TimeManager::setServerTime(kPvpBindingNow);
    }
    void TearDown() override {
        // The bindings live in static slots, so each is emptied here before the earlier session
        // services return.
        PvpManager::reset();
        managers::PvpPlayerServices::set(nullptr);
        managers::CatalogueBindings::reset();
        game::PlayerServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        game::battle::BattleServices::install(nullptr);
        game::GameServices::install(nullptr);
        managers::SessionServices::install(m_SessionServices);
        managers::TimeManager::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    static constexpr double kPvpBindingNow = 500000;
    std::shared_ptr<managers::SessionServices> m_SessionServices;
};

TEST_F(PvpBindingTest, APlayerViewedByAnAttackerWaitsUntilTheViewEnds) {
    // Ten seconds before the pinned server time, so the view is still going on.
    const auto viewedAt = static_cast<int32_t>(kPvpBindingNow) - 10;
    PvpManager::setLastViewTime(viewedAt);
    game::GameServices& services = game::GameServices::get();
    EXPECT_EQ(services.getLastViewTime(), viewedAt);
    EXPECT_TRUE(services.needToWaitForLogin(viewedAt));
    // Moved back by a whole battle time, the view ended at 499990, ten seconds before now, and
    // there is nothing left to wait for.
    EXPECT_FALSE(services.needToWaitForLogin(viewedAt - PvpManager::kPvpBattleTime));
    std::vector<std::string> events;
    services.checkValidLogin([&] { events.push_back("valid"); },
                             [&](int32_t end) { events.push_back("waiting " + std::to_string(end)); });
    // Exactly one callback ran: the waiting one, with the moment the view ends. "valid" must not
    // have been reported as well.
    EXPECT_EQ(events,
              (std::vector<std::string>{"waiting " + std::to_string(viewedAt + PvpManager::kPvpBattleTime)}));
    // The callbacks hold references to the local events list, so the pending check is cleared
    // before the test returns.
    PvpManager::clearValidLogin();
}

TEST_F(PvpBindingTest, ThePlayersRaidLevelIsPvpManagers) {
    game::Macro::init();
    // The bundled "pvpUnlockPlayerLevel" is 8.
    for (const int32_t level : {0, 7, 8, 9, 100}) {
        EXPECT_EQ(game::PlayerServices::get().canPvpAtLevel(level), PvpManager::canPvpAtLevel(level))
            << level;
        // 7 is refused and 8 accepted, so the unlock level itself is included.
        EXPECT_EQ(game::PlayerServices::get().canPvpAtLevel(level), level >= 8) << level;
    }
}

TEST_F(PvpBindingTest, RaidsLoadTheGamesPlayers) {
    bool loaded = false;
    const auto handle = managers::PvpPlayerServices::get().makePlayer(42, [&] { loaded = true; });
    ASSERT_TRUE(handle);
    // The interface hands out an untyped handle; the cast is right because the installed binding
    // makes a game::Player.
    const auto player = std::static_pointer_cast<game::Player>(handle);
    EXPECT_EQ(player->playerID, 42);
    // Creating the player doesn't report it as loaded: the callback has not run when makePlayer()
    // returns.
    EXPECT_FALSE(loaded);
    managers::PvpPlayerServices::get().cleanup(handle);
}

} // namespace

#endif
