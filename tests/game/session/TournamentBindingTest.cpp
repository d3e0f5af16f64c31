// The tournament bindings of start-up, on the bundled content: the arena's
// swords, the restricted party size and the player's tournament questions
// are MPTournamentManager's.

#ifdef VEX_HAVE_STANDIN

#include "engine/defs/Defs.h"
#include "game/battle/BattleServices.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudServices.h"
#include "managers/DataTableFixture.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPool.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::MPTournamentManager;

// Feeds hand-made server replies to MPTournamentManager and reads the outcome through the economy,
// game and player services that start-up binds to it. The events come first and the registrations
// second, because activity depends on both. This constant is the server time the fixture sets, and
// each event's times are offsets from it, so the events are under way whenever the test runs.
constexpr double kTournamentBindingNow = 500000;

// Replies reach the manager as a pair, the service name and then the result, so the handlers can
// be called directly without a connection.
rt::ArrayPtr tournamentBindingReply(rt::Value result) {
    auto reply = rt::Array::create();
    reply->push(rt::Value("service"));
    reply->push(std::move(result));
    return reply;
}

// A running event of the bundled restriction 2 (a party of 3).
rt::Value tournamentBindingEvent(int32_t id, int32_t status) {
    auto event = rt::Object::create();
    event->set("id", rt::Value(id));
    event->set("restrict_id", rt::Value(2));
    event->set("rarity", rt::Value("rare"));
    event->set("status", rt::Value(status));
    // With the time at 500000, registration began at 498000, the event at 499000, and it ends at
    // 501000. The two events of the test share these times, so only the id and status tell them
    // apart.
    event->set("registration_started_at", rt::Value(kTournamentBindingNow - 2000));
    event->set("started_at", rt::Value(kTournamentBindingNow - 1000));
    event->set("finished_at", rt::Value(kTournamentBindingNow + 1000));
    return rt::Value(event);
}

class TournamentBindingTest : public vex::test::DataTableTest {
protected:
    // The table is loaded before the manager starts, since the restriction's party size comes from
    // it, and the time is set before any event is judged against it.
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        vex::test::loadContentTable();
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        managers::TimeManager::setServerTime(kTournamentBindingNow);
        MPTournamentManager::reset();
        // Only the arena icon callback is given, and it does nothing, so the manager can report
        // changes without a HUD on screen.
        MPTournamentManager::setPresenter({.updateArenaIcon = [] {}});
        MPTournamentManager::init();
    }
    // The manager is emptied while the bindings are still in place. Clock and definitions follow.
    void TearDown() override {
        MPTournamentManager::reset();
        m_Services.reset();
        managers::TimeManager::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(TournamentBindingTest, ARunningRegisteredEventLightsTheArenaAndSetsThePartySize) {
    managers::EconomyServices& economy = managers::EconomyServices::get();
    game::GameServices& services = game::GameServices::get();
    game::PlayerServices& player = game::PlayerServices::get();
    EXPECT_FALSE(economy.isAnyTournamentActive());
    EXPECT_FALSE(economy.isAnyTournamentRegistrationOpen());
    // An empty optional here means that no reply has come, which callers can tell apart from a
    // reply that lists no events.
    EXPECT_FALSE(player.currentTournamentEventIds().has_value()) << "no tournament reply yet";
    // A null event has no party limit, reported as an empty optional and not as 0.
    EXPECT_FALSE(services.tournamentMaxParty(rt::Value::null()).has_value());

    // After this reply registration is open, but nothing is active: a running event does not count
    // until the player is registered for it.
    MPTournamentManager::onLoadTournamentsComplete(tournamentBindingReply(
        rt::Value(rt::Array::create({tournamentBindingEvent(7, 4), tournamentBindingEvent(8, 1)}))));
    EXPECT_FALSE(economy.isAnyTournamentActive()) << "not registered";
    EXPECT_TRUE(economy.isAnyTournamentRegistrationOpen());
    // The registration reply is a plain list of event ids. With both events in it, activity turns
    // on and nothing is left to register for, so the two answers swap.
    MPTournamentManager::onLoadRegistrationComplete(
        tournamentBindingReply(rt::Value(rt::Array::create({rt::Value(7), rt::Value(8)}))));
    EXPECT_TRUE(economy.isAnyTournamentActive());
    EXPECT_FALSE(economy.isAnyTournamentRegistrationOpen());
    EXPECT_TRUE(player.tournamentEventOpenToPlayer(7));
    // Id 9 was in neither reply, so it is not open to the player.
    EXPECT_FALSE(player.tournamentEventOpenToPlayer(9));
    EXPECT_EQ(player.currentTournamentEventIds(), (std::vector<int32_t>{7, 8}));
    EXPECT_FALSE(player.isLosingAnyTournament());

    const auto event = MPTournamentManager::getEvent(7);
    ASSERT_TRUE(event);
    // The limit of 3 is not in the event, which carries only restriction id 2. It is looked up in
    // the bundled table.
    EXPECT_EQ(services.tournamentMaxParty(rt::Value(std::static_pointer_cast<rt::Object>(event))), 3);
}

} // namespace

#endif
