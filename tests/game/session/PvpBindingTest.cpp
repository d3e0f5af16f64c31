// The competitive bindings of start-up, on the bundled content: the login
// check is PvpManager's, and its raids load the game's players.

#ifdef VEX_HAVE_STANDIN

#include "engine/app/Globals.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "game/battle/BattleServices.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudServices.h"
#include "managers/DataTableFixture.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::PvpManager;

// Checks that, once the game's services are installed, questions about raids, logins and battle
// logs asked through the service interfaces get PvpManager's answers, and that raid players are
// the game's own Player objects. SetUp loads the content before the install and then sets the
// server time from which the login test counts. Tests that rely on macros or transactions
// initialise those themselves. TearDown resets PvpManager and the transactions while the services
// are still in place.
class PvpBindingTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        vex::test::loadContentTable();
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        managers::TimeManager::setServerTime(kPvpBindingNow);
    }
    void TearDown() override {
        PvpManager::reset();
        managers::TransactionManager::reset();
        m_Services.reset();
        managers::TimeManager::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    static constexpr double kPvpBindingNow = 500000;

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(PvpBindingTest, APlayerViewedByAnAttackerWaitsUntilTheViewEnds) {
    // 10 before the server time of 500000, so 499990: the view is recent enough for its battle
    // time to be still running.
    const auto viewedAt = static_cast<int32_t>(kPvpBindingNow) - 10;
    PvpManager::setLastViewTime(viewedAt);
    game::GameServices& services = game::GameServices::get();
    EXPECT_EQ(services.getLastViewTime(), viewedAt);
    EXPECT_TRUE(services.needToWaitForLogin(viewedAt));
    // Moved back by a whole battle time, the view would have ended at 499990, already past at
    // 500000, so there is nothing to wait for.
    EXPECT_FALSE(services.needToWaitForLogin(viewedAt - PvpManager::kPvpBattleTime));
    std::vector<std::string> events;
    // Both callbacks write to the same list, so comparing the whole list also shows that "valid"
    // was not reported alongside "waiting".
    services.checkValidLogin([&] { events.push_back("valid"); },
                             [&](int32_t end) { events.push_back("waiting " + std::to_string(end)); });
    EXPECT_EQ(events,
              (std::vector<std::string>{"waiting " + std::to_string(viewedAt + PvpManager::kPvpBattleTime)}));
    // The callbacks hold a reference to the local list, so the waiting check is dropped before
    // that list goes out of scope.
    PvpManager::clearValidLogin();
}

TEST_F(PvpBindingTest, ThePlayersRaidLevelIsPvpManagers) {
    game::Macro::init();
    // The bundled "pvpUnlockPlayerLevel" is 8.
    for (const int32_t level : {0, 7, 8, 9, 100}) {
        // Comparing with PvpManager shows who answers; the fixed bound in the next check keeps the
        // two from being wrong together. The bound is inclusive: 7 is refused, 8 is allowed.
        EXPECT_EQ(game::PlayerServices::get().canPvpAtLevel(level), PvpManager::canPvpAtLevel(level))
            << level;
        EXPECT_EQ(game::PlayerServices::get().canPvpAtLevel(level), level >= 8) << level;
    }
}

TEST_F(PvpBindingTest, RaidsLoadTheGamesPlayers) {
    bool loaded = false;
    const auto handle = managers::PvpPlayerServices::get().makePlayer(42, [&] { loaded = true; });
    ASSERT_TRUE(handle);
    // The handle does not carry the player's type, so this cast relies on the binding having made
    // a game::Player; nothing checks it at run time.
    const auto player = std::static_pointer_cast<game::Player>(handle);
    EXPECT_EQ(player->playerID, 42);
    // makePlayer() returns the player before its data has arrived, so a caller has to wait for the
    // callback before using loaded data.
    EXPECT_FALSE(loaded);
    managers::PvpPlayerServices::get().cleanup(handle);
}

// The attacks while the player was away come from PvpManager's log, and a
// battle's end asks for the log again; today's defaults ask nothing and know none.
TEST_F(PvpBindingTest, TheLogAndTheAttacksWhileAwayArePvpManagers) {
    game::Globals::phpSessID = "sess-1";
    game::Globals::setSessionKey("key-1");
    managers::TransactionManager::init();
    // Builds one entry in the raw form of a server reply, which PvpManager turns into its own
    // records.
    const auto record = [](int32_t id, int32_t time) {
        auto object = rt::Object::create();
        object->set("battleId", rt::Value(id));
        object->set("battleTime", rt::Value(time));
        object->set("finalized", rt::Value(1));
        return rt::Value(object);
    };
    // The times 100, 300 and 200 are out of order, so the result shows both the filter and the
    // sorting: after 150, battle 1 drops out and battles 2 (300) and 3 (200) remain, newest first.
    auto list = rt::Array::create();
    for (const auto& [id, time] : {std::pair{1, 100}, std::pair{2, 300}, std::pair{3, 200}})
        list->push(record(id, time));
    // The list of battles travels as the second element of the reply; the first is an empty object
    // here.
    PvpManager::onBattleLogReply(rt::Array::of({rt::Value(rt::Object::create()), rt::Value(list)}));

    game::GameServices& services = game::GameServices::get();
    const auto away = services.battleRecordsAfterTime(150);
    // The answer can be null, as the default services show at the end of this test, so it is
    // checked before it is dereferenced.
    ASSERT_TRUE(away);
    ASSERT_EQ(away->size(), 2u);
    EXPECT_EQ((*away)[0]->m_Id, 2);
    EXPECT_EQ((*away)[1]->m_Id, 3);
    // Their summaries are there: the report is called at once.
    for (const auto& attack : *away) {
        attack->m_AttackerPlayerInfo = std::make_shared<managers::PlayerInfoVO>(5);
        attack->m_DefenderPlayerInfo = std::make_shared<managers::PlayerInfoVO>(6);
    }
    bool reported = false;
    game::PlayerServices::get().loadReplayPlayerInfo(*away, [&] { reported = true; });
    EXPECT_TRUE(reported);

    // Counted relative to this point, so callbacks registered earlier do not matter.
    const size_t before = managers::TransactionManager::callbackCount();
    services.loadBattleLog();
    EXPECT_EQ(managers::TransactionManager::callbackCount(), before + 1);

    // Installing null brings the defaults back. The services are fetched again through get() from
    // here on, since the reference taken above belongs to the replaced ones. The unchanged count
    // shows that the default loadBattleLog() sends no request.
    game::GameServices::install(nullptr);
    EXPECT_FALSE(game::GameServices::get().battleRecordsAfterTime(150));
    game::GameServices::get().loadBattleLog();
    EXPECT_EQ(managers::TransactionManager::callbackCount(), before + 1);
}

} // namespace

#endif
