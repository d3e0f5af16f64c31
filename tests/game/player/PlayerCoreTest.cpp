/*
 * Checks a player's life from building to clean-up: the registry of instances, the recorded
 * listeners, the move to a replacement player, timers, reward handlers and the local player the
 * managers see. Tests build players from an options object whose entries decide the role and
 * whether a load starts, then compare shared state such as SaveDataManager::waitingLoadCount() and
 * the calls recorded in m_Services. That state is static, so it is reset around each test. A
 * replacement with the same id and a record of its own can be built only after the old player's
 * detach().
 */
#include "game/player/PlayerFixture.h"

#include "engine/creatures/CombatPlayer.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/util/Crc.h"
#include "game/player/PlayerCoreEvents.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "gpu2d/events/Event.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/session/SaveDataManager.h"
#include "managers/ui/LocalPlayerFacts.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using game::Player;
using managers::SaveDataManager;
using Listener = gpu2d::events::EventListener;

class PlayerCoreTest : public vex::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        SaveDataManager::reset();
    }
    void TearDown() override {
        // Runs before the base tear-down, so waiting loads are dropped while the test's own
        // services are still installed.
        SaveDataManager::reset();
        PlayerFixture::TearDown();
    }

    // Passes the entries on as they are. Unlike the fixture's makers it neither turns loading off
    // nor calls setPlayer(), so a test sees what create() does by itself.
    static Player::PlayerPtr build(std::vector<std::pair<const char*, rt::Value>> entries) {
        auto options = rt::Object::create();
        for (auto& [key, value] : entries)
            options->set(key, value);
        return Player::create(rt::Value(options));
    }

    // A listener that appends its name to `order` on each call.
    Listener named(std::string name) {
        // The name is captured by value because the listener outlives this call. Tests that remove
        // a listener keep the returned object and pass the same one again.
        return Listener([this, name](gpu2d::events::Event&) { m_Order.push_back(name); });
    }

    static void dispatch(Player& player, std::string_view type) {
        gpu2d::events::Event event{std::string(type)};
        player.dispatchEvent(event);
    }

    // Names of the called listeners, in call order across all players and event types.
    std::vector<std::string> m_Order;
};

TEST_F(PlayerCoreTest, RegistryFindsPlayersByIdAndMinusOneIsTheMainPlayer) {
    auto main = makeMainPlayer();
    auto other = makeOtherPlayer(7);
    // The main player was built first, so -1 resolves to index 0.
    EXPECT_EQ(game::Player::getPlayerIndex(-1), 0);
    EXPECT_EQ(game::Player::getInstance(7), other);
    // Looking up an unknown id gives null and builds nothing; createInstance is the call that
    // builds.
    EXPECT_EQ(game::Player::getInstance(8), nullptr);
    EXPECT_TRUE(main->isMainPlayer());
    EXPECT_FALSE(other->isMainPlayer());
    // An unset party slot holds -1, not 0.
    EXPECT_EQ(main->m_PartyPetIds[0][5], -1);
    EXPECT_EQ(main->homeLevelID, 244);
}

TEST_F(PlayerCoreTest, CreateInstanceReusesARegisteredIdAndOtherwiseBuildsAReadOnlyPlayer) {
    auto other = makeOtherPlayer(7);
    auto unread = rt::Object::create();
    unread->set("leaderboardPlayer", true);
    EXPECT_EQ(Player::createInstance(7, rt::Value(unread)), other);
    // For a registered id the options are not touched. For a new id, as with 9 below, playerID is
    // written into the caller's own object.
    EXPECT_FALSE(unread->hasOwnProperty("playerID"));

    auto fresh = Player::createInstance(8, rt::Value::null());
    EXPECT_EQ(fresh->playerID, 8);
    EXPECT_EQ(Player::getInstance(8), fresh);
    EXPECT_FALSE(fresh->isMainPlayer());
    EXPECT_FALSE(fresh->m_PlayerSaveData->isReadWrite());
    // Null options leave loading on, so player 8 now waits for its record.
    EXPECT_EQ(SaveDataManager::waitingLoadCount(), 1u);

    auto given = rt::Object::create();
    given->set("loadBlobData", false);
    auto third = Player::createInstance(9, rt::Value(given));
    EXPECT_EQ(given->get("playerID").toNumber(), 9);
    // Still the one load of player 8, since loadBlobData was false for 9.
    EXPECT_EQ(SaveDataManager::waitingLoadCount(), 1u);
    EXPECT_EQ(Player::allInstances(), (std::vector<Player::PlayerPtr>{other, fresh, third}));
}

// A second player built with the main player's id is registered too; the
// first is the one found, and purges remove neither. (Its record would clash
// with the main player's, so only a recordless player can be its twin; a
// clashing one is refused and not left registered.)
TEST_F(PlayerCoreTest, PurgeKeepsTheMainPlayerItsTwinAndTheKeptIds) {
    auto main = makeMainPlayer();
    // 42 is the id the main player took from Globals::playerID, so a second record for it clashes
    // in the save registry and create() throws.
    EXPECT_THROW(build({{"playerID", 42}, {"loadBlobData", false}}), rt::Error);
    EXPECT_EQ(Player::allInstances().size(), 1u);
    // A level editor player gets no record, so there is nothing to clash with.
    auto twin = build({{"playerID", 42}, {"levelEditor", true}});
    auto visitor = makeOtherPlayer(7);
    auto kept = makeOtherPlayer(9);
    EXPECT_EQ(Player::getInstance(42), main);

    // No player has the id 1234; a kept id without a player is simply ignored.
    const std::vector<double> keep{9, 1234};
    Player::purgeNonMainPlayers(&keep);
    EXPECT_EQ(Player::allInstances(), (std::vector<Player::PlayerPtr>{main, twin, kept}));
    EXPECT_TRUE(visitor->m_Destroyed);

    // Null means no ids are kept beyond the main player's, so 9 goes this time.
    Player::purgeNonMainPlayers(nullptr);
    EXPECT_EQ(Player::allInstances(), (std::vector<Player::PlayerPtr>{main, twin}));
    EXPECT_TRUE(kept->m_Destroyed);
    EXPECT_FALSE(twin->m_Destroyed);
}

TEST_F(PlayerCoreTest, OnlyTheFirstLoadingMainPlayerBecomesPlayerAndInstallsTheStatistics) {
    auto editor = build({{"mainPlayer", true}, {"levelEditor", true}});
    // The levelEditor entry outweighs mainPlayer: no record, no load, no service call, and the
    // place of current player stays free.
    EXPECT_EQ(editor->m_PlayerSaveData, nullptr);
    EXPECT_EQ(SaveDataManager::waitingLoadCount(), 0u);
    EXPECT_EQ(Player::player(), nullptr);
    EXPECT_TRUE(m_Services->m_Calls.empty());

    auto first = build({{"mainPlayer", true}});
    EXPECT_EQ(Player::player(), first);
    EXPECT_TRUE(first->m_PlayerSaveData->isReadWrite());
    EXPECT_EQ(SaveDataManager::waitingLoadCount(), 1u);
    EXPECT_EQ(first->m_EventListeners.count(std::string(Player::kEventFinishTutorial)), 1u);
    EXPECT_EQ(first->m_EventListeners.count(std::string(Player::kEventPreCompleteAppointment)), 1u);
    // Comparing the whole list also shows that the level editor player built earlier left no call
    // behind.
    EXPECT_EQ(m_Services->m_Calls, (std::vector<std::string>{"loadBattleLog"}));
    EXPECT_EQ(logLinesWith(" saveData ").size(), 1u);

    // The recovery's replacement, built once the old record is let go.
    first->detach();
    auto replacement = build({{"mainPlayer", true}, {"loadBlobData", false}});
    // create() fills the place of current player only while it is empty. The replacement therefore
    // gets no statistics listeners and does not load the battle log again; taking the place needs
    // setPlayer().
    EXPECT_EQ(Player::player(), first);
    EXPECT_TRUE(replacement->m_EventListeners.empty());
    EXPECT_EQ(m_Services->m_Calls.size(), 1u);

    // No id, no request.
    build({{"playerID", 0}});
    // The load still waiting is that of the first player: detach() did not drop it, and a playerID
    // of 0 starts none.
    EXPECT_EQ(SaveDataManager::waitingLoadCount(), 1u);
}

TEST_F(PlayerCoreTest, AListenerAddedTwiceIsRecordedOnceAndOneRemovalDropsIt) {
    auto player = makeOtherPlayer(7);
    const Listener listener = named("a");
    player->addEventListener("X", listener);
    player->addEventListener("X", listener);
    EXPECT_EQ(player->m_EventListeners.at("X").size(), 1u);
    dispatch(*player, "X");
    // One call, not two, for a listener that was added twice.
    EXPECT_EQ(m_Order.size(), 1u);

    player->removeEventListener("X", listener);
    // The whole entry for "X" goes with its last listener, leaving no empty list behind.
    EXPECT_TRUE(player->m_EventListeners.empty());
    EXPECT_FALSE(player->hasEventListener("X"));

    // Registered past the records: removal still unregisters it.
    const Listener unrecorded = named("b");
    // The qualified name calls the base class version, so m_EventListeners never learns of this
    // listener.
    player->gpu2d::events::EventDispatcher::addEventListener("Y", unrecorded);
    player->removeEventListener("Y", unrecorded);
    EXPECT_FALSE(player->hasEventListener("Y"));
}

// The last listener registered on the old player moves first; a removed one
// stays removed; the timers and the reward handlers follow the new player.
TEST_F(PlayerCoreTest, MigrationReversesTheListenersAndTakesOverTheTimers) {
    // The fixture only resets TimeManager; the timers whose listeners are counted below are set up
    // here.
    managers::TimeManager::init();
    auto old = makeMainPlayer();
    for (const char* name : {"a", "b", "c"})
        old->addEventListener("X", named(name));
    const Listener removed = named("removed");
    old->addEventListener("X", removed);
    // Added twice but removed once, this listener must not turn up on the new player.
    old->addEventListener("X", removed);
    old->removeEventListener("X", removed);
    old->addEventListener("Y", named("d"));

    // Lets go of the record for 42, or the next build would throw. The listener records survive
    // detach(), which is why migration can still read them afterwards.
    old->detach();
    auto now = build({{"mainPlayer", true}, {"loadBlobData", false}});
    now->migratePlayerEventHandlers(*old);

    EXPECT_TRUE(old->m_EventListeners.empty());
    EXPECT_FALSE(old->hasEventListener("X"));
    EXPECT_FALSE(old->hasEventListener("Y"));
    dispatch(*now, "X");
    dispatch(*now, "Y");
    // "X" was recorded as a, b, c and is moved from the back, so the new player calls c, b, a. "d"
    // comes last because "Y" is dispatched second.
    EXPECT_EQ(m_Order, (std::vector<std::string>{"c", "b", "a", "d"}));
    EXPECT_EQ(now->m_EventListeners.at("X").size(), 3u);
    // Comparing the whole list fixes the order as well: the HUD bindings move before the three
    // reward handlers are registered.
    EXPECT_EQ(m_Services->m_Calls,
              (std::vector<std::string>{"migrateHudBindings", "registerUnclaimedRewardHandler 4",
                                        "registerUnclaimedRewardHandler 1",
                                        "registerUnclaimedRewardHandler 28664"}));
    // Nothing registered timers for the old player here, so the single listener on each timer
    // belongs to the new one.
    EXPECT_EQ(managers::TimeManager::secondTimer()->listenerCount(), 1u);
    EXPECT_EQ(managers::TimeManager::fiveSecondTimer()->listenerCount(), 1u);
    EXPECT_EQ(logLinesWith("Player.migratePlayerEventHandlers: old: ").size(), 1u);

    // The same call that frees the record also takes down both timer listeners and clears the
    // loaded flag.
    now->detach();
    EXPECT_EQ(managers::TimeManager::secondTimer()->listenerCount(), 0u);
    EXPECT_EQ(managers::TimeManager::fiveSecondTimer()->listenerCount(), 0u);
    EXPECT_EQ(now->m_PlayerSaveData, nullptr);
    EXPECT_FALSE(now->m_PlayerDataLoaded);
}

TEST_F(PlayerCoreTest, CleanupReleasesWhatThePlayerRegistered) {
    managers::TimeManager::init();
    auto main = makeMainPlayer();
    auto other = makeOtherPlayer(7);
    auto plain = makeOtherPlayer(8);
    // Set by hand in place of a real registration; any value but -1 makes the clean-up unregister
    // it.
    other->m_MiscHandlerId = 2;
    other->m_EvoRuneHandlerId = 5;
    other->registerTimerListeners();
    // Both players listen to the timers, so a count of 1 after the removal shows that only the
    // visitor's listener went.
    main->registerTimerListeners();
    // The registry finds a player's record by the checksum of its id written as text.
    const std::string otherRecordHash = std::to_string(engine::Crc::crc("7"));
    // Makes sure the record was there at first, or the null found after the removal would prove
    // nothing.
    ASSERT_NE(engine::DDLRegistry::getObjectByHash(otherRecordHash), nullptr);

    Player::removeInstance(other);
    EXPECT_EQ(m_Services->m_Calls, (std::vector<std::string>{"unregisterUnclaimedRewardHandler 2",
                                                             "unregisterUnclaimedRewardHandler 5"}));
    // Back to -1, the value for "not registered", which a later clean-up skips.
    EXPECT_EQ(other->m_MiscHandlerId, -1);
    EXPECT_EQ(other->m_EvoRuneHandlerId, -1);
    EXPECT_TRUE(other->m_Destroyed);
    EXPECT_EQ(other->m_PlayerSaveData, nullptr);
    EXPECT_EQ(engine::DDLRegistry::getObjectByHash(otherRecordHash), nullptr);
    EXPECT_EQ(Player::getInstance(7), nullptr);
    // The main player's own timers, record and place stay.
    EXPECT_EQ(managers::TimeManager::secondTimer()->listenerCount(), 1u);
    EXPECT_NE(engine::DDLRegistry::getObjectByHash(std::to_string(engine::Crc::crc("42"))), nullptr);
    // The managers' current player is compared by address, so it must still be this very object.
    EXPECT_EQ(managers::CreaturePlayer::current(), main.get());

    // Handlers never registered: nothing to unregister.
    m_Services->m_Calls.clear();
    Player::removeInstance(plain);
    EXPECT_TRUE(m_Services->m_Calls.empty());
    EXPECT_EQ(Player::allInstances(), (std::vector<Player::PlayerPtr>{main}));
}

// Cleaning up forgets the player's own waiting load (so a later reply loads
// nothing), never that of another live player with the same id.
TEST_F(PlayerCoreTest, CleanupDropsOnlyItsOwnWaitingLoad) {
    auto first = Player::createInstance(7, rt::Value::null());
    // Frees the record for id 7 so that a second player with that id can be built.
    first->detach();
    auto second = build({{"playerID", 7}});
    // Both players asked for id 7, yet one load waits, and it now belongs to the second.
    EXPECT_EQ(SaveDataManager::waitingLoadCount(), 1u);
    first->cleanup();
    // The first player's clean-up must compare owners, not ids, or the second player would never
    // get its data.
    EXPECT_EQ(SaveDataManager::waitingLoadCount(), 1u);
    second->cleanup();
    EXPECT_EQ(SaveDataManager::waitingLoadCount(), 0u);
}

TEST_F(PlayerCoreTest, TheMainPlayerIsTheManagersLocalPlayerUntilCleanedUpOrReset) {
    auto main = makeMainPlayer();
    // Set after the player took its place, so the 12 read below shows that the managers follow
    // later changes.
    main->setLevel(12);
    EXPECT_EQ(managers::CreaturePlayer::current(), main.get());
    EXPECT_EQ(managers::CombatPlayer::current(), main.get());
    EXPECT_EQ(managers::LocalPlayerFacts::get().level(), 12);
    ASSERT_NE(managers::CampaignPlayer::current(), nullptr);
    EXPECT_EQ(managers::CampaignPlayer::current()->getLevel(), 12);
    EXPECT_EQ(managers::CampaignPlayer::current()->getTotalStarRating(), 0);
    auto other = makeOtherPlayer(7);
    other->cleanup();
    EXPECT_EQ(managers::CombatPlayer::current(), main.get());

    main->cleanup();
    EXPECT_EQ(managers::CreaturePlayer::current(), nullptr);
    EXPECT_EQ(managers::CombatPlayer::current(), nullptr);
    // Without a local player the level falls back to 0, while the player lookups give null.
    EXPECT_EQ(managers::LocalPlayerFacts::get().level(), 0);
    EXPECT_EQ(managers::CampaignPlayer::current(), nullptr);

    auto next = makeMainPlayer();
    EXPECT_EQ(managers::CombatPlayer::current(), next.get());
    // reset() gives up the place too, without a clean-up of the player by the test.
    Player::reset();
    EXPECT_EQ(managers::CombatPlayer::current(), nullptr);
}

TEST_F(PlayerCoreTest, GameLoadCompletionAsksForGiftsEveryTime) {
    auto main = makeMainPlayer();
    Player::onGameLoadComplete();
    Player::onGameLoadComplete();
    // The completion flag does not hold back the second request.
    EXPECT_EQ(std::count(m_Services->m_Calls.begin(), m_Services->m_Calls.end(), "getGiftsToClaim 42"), 2);
    EXPECT_TRUE(Player::s_OnGameLoadComplete);
    ASSERT_TRUE(m_Services->m_GiftCallback);
    // The count is the length of the answered array; the values in it do not matter.
    m_Services->m_GiftCallback(rt::Array::of({rt::Value(1), rt::Value(2), rt::Value(3)}));
    EXPECT_EQ(main->m_GiftCount, 3);
}

// What the statistics listener asks before it reports: the tutorial, or the
// tile of a breeding appointment that names an egg.
TEST_F(PlayerCoreTest, StatisticsListenerAsksOnlyForWhatItReports) {
    auto main = makeMainPlayer();
    auto building = io2::BuildingSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                                  main->m_PlayerSaveData->m_BuildingTable);
    auto record = io2::AppointmentSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                                   building->m_AppointmentDatas);
    record->setType(1);
    // 11 is the id that comes back in the tile lookup below.
    auto breeding = std::make_shared<game::tracked::BuildingAppointmentDataVO>(11, record);
    const auto appointmentEvent = [](std::shared_ptr<game::tracked::BuildingAppointmentDataVO> appointment) {
        // Without an appointment the payload is a plain object, so the listener has to check its
        // type before using it.
        rt::Value payload =
            appointment ? rt::Value(rt::ObjectPtr(std::make_shared<game::AppointmentEventData>(appointment)))
                        : rt::Value(rt::Object::create());
        return game::CustomEvent(std::string(Player::kEventPreCompleteAppointment), payload);
    };

    game::CustomEvent tutorial(std::string(Player::kEventFinishTutorial), rt::Value(5));
    Player::onEventStatTracker(tutorial);
    auto noAppointment = appointmentEvent(nullptr);
    Player::onEventStatTracker(noAppointment);
    auto noEgg = appointmentEvent(breeding);
    Player::onEventStatTracker(noEgg);
    // Only the tutorial asked for anything: one appointment event carried no appointment and the
    // other no egg.
    EXPECT_EQ(m_Services->m_Calls, (std::vector<std::string>{"getTutorial 5"}));

    // Giving the egg a monster id is what makes the appointment name one.
    breeding->getEggData()->setMonsterId(30);
    auto withEgg = appointmentEvent(breeding);
    Player::onEventStatTracker(withEgg);
    // The event holds the appointment and the appointment shares this record, so the event already
    // built now carries type 2 and must not cause a second lookup.
    record->setType(2);
    Player::onEventStatTracker(withEgg);
    EXPECT_EQ(m_Services->m_Calls, (std::vector<std::string>{"getTutorial 5", "getPlayfieldTileByLuid 11"}));
}

} // namespace
