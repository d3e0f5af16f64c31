// The player's server requests: admin actions applied and acknowledged in one
// batch, special offers, the VIP promotion window, the rename round trip and
// its checks before sending, the level position and the gift count.

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/app/Settings.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/CrmActionVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/MathUtils.h"
#include "managers/CreatureCatalogueFixture.h"
#include "managers/ManagerTestSupport.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/player/vo/PlayerInfoVO.h"
#include "generated/io2/IapSaveData.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/Position.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/net/FakeHttpTransport.h"
#include "support/FakePlayerServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Player;
using game::Settings;
using managers::TimeManager;
using managers::TransactionManager;

// The server clock that every test here starts from, in seconds. The VIP tests build their
// purchase and expiry times from it by adding and subtracting whole days.
constexpr double kPlayerServerTestNow = 1700000000;
constexpr double kPlayerServerTestDay = 86400;

// The CRM records of the tests: one per type, and a second "add game var".
std::shared_ptr<managers::vo::CrmActionVO> playerServerCrm(int32_t id, const std::string& type,
                                                           const std::string& gameVar = "") {
    auto crm = std::make_shared<managers::vo::CrmActionVO>();
    crm->id = id;
    crm->name = "crm" + std::to_string(id);
    crm->type = type;
    crm->gameVar = gameVar;
    return crm;
}

// Builds one admin action in the shape the server lists it. Leaving out the amount omits the key
// altogether, which is a different input from an amount of 0, and the loot cases send both.
rt::Value playerServerAction(int32_t id, int32_t function, std::optional<double> amount = std::nullopt,
                             int32_t sub = 0) {
    auto action = rt::Object::create();
    action->set("id", id);
    action->set("function", function);
    action->set("function_sub", sub);
    if (amount)
        action->set("amount", *amount);
    return rt::Value(action);
}

// The elements of a reply are read by position. For most replies here element 0 is a null filler
// and element 1 holds the payload; the gift reply is the exception, where the list itself is the
// payload.
rt::ArrayPtr playerServerList(std::vector<rt::Value> items) {
    return rt::Array::create(std::move(items));
}

class PlayerServerTest : public vex::test::CreatureCatalogueTest {
protected:
    // The order counts: static state is reset first, then services, transport and queue are put in
    // place, then the catalogue is loaded and read by Settings::init, and the main player is made
    // last, on top of all of it.
    void SetUp() override {
        CreatureCatalogueTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        TimeManager::reset();
        TimeManager::setServerTime(kPlayerServerTestNow);
        Player::reset();
        Player::resetServerStatics();
        // The admin actions record stats only for the events defined here: none.
        managers::StatsManager::reset();
        // This id turns up again in requests that name the player, such as "getLastActiveTime 42".
        game::Globals::playerID = 42;
        game::Globals::playerName.clear();
        services = std::make_shared<vex::test::FakePlayerServices>();
        // Installing returns the services that were active before, and they are kept so that
        // TearDown can put them back.
        previousServices = game::PlayerServices::install(services);
        // Requests go to a recording transport.
        rt::Config::instance().set("serverUrl", "http://game.test/");
        rt::Config::instance().set("serverBranch", "b");
        transport = rt::FakeHttpTransport::install();
        TransactionManager::init();

        auto table = rt::Object::create();
        std::vector<rt::Value> crms;
        // The ids 1 to 8 are the function numbers that the actions refer to: function 1 adds to
        // currency2, function 8 to nectar. Nothing is defined for 99 or -1, so the tests can use
        // those as unknown functions.
        for (const auto& crm : {playerServerCrm(1, Settings::kCrmActionTypeAddGameVar, "currency2"),
                                playerServerCrm(2, Settings::CRM_ACTION_TYPE_GIVE_LOOT),
                                playerServerCrm(3, Settings::CRM_ACTION_TYPE_GIVE_PET),
                                playerServerCrm(4, Settings::CRM_ACTION_TYPE_SET_BATTLE_RANKING),
                                playerServerCrm(5, Settings::CRM_ACTION_TYPE_TELEPORT_HOME),
                                playerServerCrm(6, Settings::CRM_ACTION_TYPE_STOP_ALL_TRAINING),
                                playerServerCrm(7, Settings::kCrmActionTypeFinishTutorial),
                                playerServerCrm(8, Settings::kCrmActionTypeAddGameVar, "nectar")})
            crms.emplace_back(crm);
        table->set("Settings.crmTags", creatureVector(managers::vo::CrmActionVO::kAlias, crms));
        // Creature 5 is the only one loaded here, so a pet action with function_sub 5 finds its
        // monster and one with 999 does not.
        loadCreatures({makeCreature(5, 1, 1)}, table);
        Settings::init();
        main = makeMain();
    }

    // The player and its statics go first, while the queue and services they use still exist; the
    // base fixture is torn down last. Globals are static, so the id and name are put back by hand
    // or they would leak into the next test.
    void TearDown() override {
        Player::reset();
        Player::resetServerStatics();
        managers::StatsManager::reset();
        TransactionManager::reset();
        rt::setHttpTransport(nullptr);
        game::PlayerServices::install(std::move(previousServices));
        game::Globals::playerID = -1;
        game::Globals::playerName.clear();
        TimeManager::reset();
        engine::DDLRegistry::reset();
        CreatureCatalogueTest::TearDown();
    }

    // Makes the main player without loading its data from the server, and registers it so that the
    // static Player handlers, which take no instance, can find it.
    static Player::PlayerPtr makeMain() {
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        auto player = Player::create(rt::Value(options));
        Player::setPlayer(player);
        return player;
    }

    // "service params-as-text" of every transaction sent since the last call.
    std::vector<std::string> sent() {
        // Each call uses up what it reports: it flushes the queue, decodes the recorded requests
        // and then clears them, so a second call straight away returns nothing. sentParams is
        // refilled in step with the returned lines, so the same index in both means the same
        // transaction.
        sentParams.clear();
        TransactionManager::flush();
        std::vector<std::string> lines;
        for (const rt::HttpRequest& request : transport->requests()) {
            const vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
            // One request can carry a batch of several transactions, so the entries are counted
            // rather than the requests.
            for (uint32_t index = 0; index < decoded.batch->length(); ++index) {
                const rt::Value entry = decoded.batch->at(index);
                lines.push_back(entry.get("0").toString() + " " + entry.get("1").toString());
                sentParams.push_back(entry.get("1"));
            }
        }
        transport->clearRequests();
        // The batch stays unanswered: a fresh queue sends the next one.
        TransactionManager::reset();
        TransactionManager::init();
        return lines;
    }

    // Matches by prefix, because a recorded call is its name followed by its arguments. Passing
    // "errorDialog" counts every error dialog, and adding the message text counts only that one.
    int callsOf(std::string_view name) const {
        int count = 0;
        for (const std::string& call : services->m_Calls)
            count += call.rfind(name, 0) == 0 ? 1 : 0;
        return count;
    }

    std::shared_ptr<vex::test::FakePlayerServices> services;
    std::shared_ptr<game::PlayerServices> previousServices;
    std::shared_ptr<rt::FakeHttpTransport> transport;
    Player::PlayerPtr main;
    // The parameter lists of the transactions of the last sent().
    std::vector<rt::Value> sentParams;
};

TEST_F(PlayerServerTest, AdminActionsAreAppliedOnceAndAcknowledgedTogether) {
    // The loot actions below name loot 77, and the teleport is expected to load the home level set
    // here.
    services->m_KnownLootIds = {77};
    main->homeLevelID = 244;
    // Element 1 is the list of actions and element 2 the player type, which is 0 here.
    Player::receiveAdminActions(
        playerServerList({rt::Value(),
                          rt::Value(playerServerList({
                              playerServerAction(11, 1, 25000),            // star gems: capped
                              playerServerAction(12, 8, 25000),            // another variable: in full
                              playerServerAction(13, 2, 0, 77),            // loot, amount 0: one
                              playerServerAction(14, 2, std::nullopt, 77), // loot, no amount: one
                              playerServerAction(15, 2, 2.7, 77),          // loot: the int of the amount
                              playerServerAction(16, 3, 0, 5),             // pet, amount 0: level 1
                              playerServerAction(17, 3, 4, 999),           // no such monster: acknowledged
                              playerServerAction(18, 5),                   // teleport ...
                              playerServerAction(19, 5),                   // ... loads once
                              playerServerAction(20, 7), playerServerAction(21, 4), playerServerAction(22, 6),
                              playerServerAction(23, 99), // no definition: skipped
                          })),
                          rt::Value(0)}));
    // All 13 actions are held, including number 23, whose function has no definition. Receiving
    // only stores them; the definitions are looked up when they are applied.
    ASSERT_EQ(Player::pendingCrmActions()->length(), 13u);
    EXPECT_TRUE(sent().empty()) << "nothing is applied before the frame of play";

    // The gain is measured as a difference, so the player's starting balance does not matter.
    const int32_t gemsBefore = main->getCurrency2();
    Player::applyAdminActions();
    EXPECT_EQ(main->getCurrency2() - gemsBefore, Player::kMaxAdminCurrency2Amount);
    // The running CRM total takes the capped amount: 25000 was asked for and 10000 is counted.
    // Nectar, added through the same kind of action, is not capped.
    EXPECT_EQ(main->m_PlayerSaveData->m_PlayerStatsSaveData->getTotalCurrency2Crm(), 10000);
    EXPECT_EQ(main->m_Nectar, 25000);
    // Two pet actions were sent, but only creature 5 exists, so there is one pet. Its requested
    // amount of 0 was raised to level 1.
    ASSERT_EQ(main->m_Pets.size(), 1u);
    EXPECT_EQ(main->m_Pets[0]->level(), 1);
    // The loot counts show how amounts are read: 0 gives 1, a missing amount gives 1, and 2.7
    // gives 2. Two teleports lead to one level load, and the whole batch shows a single dialog.
    EXPECT_EQ(services->m_Calls,
              (std::vector<std::string>{
                  "giveLoot 77 1 CRM", "giveLoot 77 1 CRM", "giveLoot 77 2 CRM", "findHomesForWaywardPets",
                  "loadLevel 244", "debugCompleteTutorial",
                  "infoDialog |" + managers::LocalizationManager::msg("admin_action_performed_message")}));
    // One transaction acknowledges the batch with the ids joined in order. Number 17 is included
    // although its monster does not exist, since its function is defined; 23 is left out, yet it
    // also leaves the pending list.
    EXPECT_EQ(sent(), (std::vector<std::string>{"applyAdminActions 11,12,13,14,15,16,17,18,19,20,21,22"}));
    EXPECT_EQ(countLog("Invalid crm action with ID: 99"), 1);
    EXPECT_EQ(Player::pendingCrmActions()->length(), 0u);

    // The next frame finds nothing to do.
    services->m_Calls.clear();
    Player::applyAdminActions();
    EXPECT_TRUE(services->m_Calls.empty());
    EXPECT_TRUE(sent().empty());
}

TEST_F(PlayerServerTest, OnlyUnknownDefinitionsSendAndShowNothing) {
    Player::receiveAdminActions(playerServerList(
        {rt::Value(), rt::Value(playerServerList({playerServerAction(1, 99, 5), playerServerAction(2, -1)})),
         rt::Value(3)}));
    // The player type is taken over as soon as the reply arrives, before any action is applied;
    // type 3 counts as a moderator.
    EXPECT_TRUE(main->isMod());
    Player::applyAdminActions();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(services->m_Calls.empty());
    // Both unknown actions are logged and dropped from the list. With no id to acknowledge,
    // neither a transaction nor a dialog follows.
    EXPECT_EQ(countLog("Invalid crm action with ID: "), 2);
    EXPECT_EQ(Player::pendingCrmActions()->length(), 0u);
}

TEST_F(PlayerServerTest, AShortAdminReplyChangesNothing) {
    // Starting as an admin shows that the first, complete reply sets the type to 0. The
    // two-element reply and the null one are then logged and leave both the type and the one
    // pending action as they were.
    main->m_PlayerType = Player::kPlayerTypeAdmin;
    Player::receiveAdminActions(playerServerList(
        {rt::Value(), rt::Value(playerServerList({playerServerAction(1, 1, 5)})), rt::Value(0)}));
    Player::receiveAdminActions(playerServerList({rt::Value(), rt::Value(playerServerList({}))}));
    Player::receiveAdminActions(nullptr);
    EXPECT_EQ(countLog("Bad data received from getAdminActions."), 2);
    EXPECT_EQ(Player::pendingCrmActions()->length(), 1u);
    EXPECT_EQ(main->m_PlayerType, 0u);
}

TEST_F(PlayerServerTest, SpecialOffersAreReplacedByEachReply) {
    int events = 0;
    main->addEventListener(Player::kEventSpecialOfferChange, [&events](gpu2d::events::Event& event) {
        ++events;
        EXPECT_EQ(static_cast<game::CustomEvent&>(event).id, -1);
    });
    main->requestSpecialOffers();
    // The trailing space is the separator that sent() adds before the parameters, which are empty
    // here.
    EXPECT_EQ(sent(), std::vector<std::string>{"getSpecialOffers "});

    main->getSpecialOffersCallback(playerServerList({rt::Value(), rt::Value(playerServerList({1, 5}))}));
    EXPECT_TRUE(main->hasSpecialOffer(Player::kSpecialOfferLapsedPlayer));
    EXPECT_TRUE(main->hasSpecialOffer(5));
    EXPECT_EQ(events, 1);
    // A reply without a payload is logged and the earlier offers stay, so a bad answer does not
    // take an offer away.
    main->getSpecialOffersCallback(playerServerList({rt::Value()}));
    EXPECT_EQ(countLog("Bad data received from getSpecialOffersCallback."), 1);
    EXPECT_TRUE(main->hasSpecialOffer(5));
    // An empty list is a valid reply and removes all the offers. It fires no change event, so the
    // count stays at 1.
    main->getSpecialOffersCallback(playerServerList({rt::Value(), rt::Value(playerServerList({}))}));
    EXPECT_FALSE(main->hasSpecialOffer(1));
    EXPECT_FALSE(main->hasSpecialOffer(5));
    EXPECT_EQ(events, 1);
}

TEST_F(PlayerServerTest, TheVipWindowOpensAtOnceThenRecursTenToTwentyOneDaysLater) {
    auto& iap = *main->m_PlayerSaveData->m_IapSaveData;
    auto& stats = *main->m_PlayerSaveData->m_PlayerStatsSaveData;
    // The last purchase is 15 days old and the total is exactly 50, which together make the player
    // eligible; the next test shows the values that just miss.
    iap.setLastTransactionSts(static_cast<uint32_t>(kPlayerServerTestNow - 15 * kPlayerServerTestDay));
    stats.setUsdBought(50);
    rt::Event tick("timer");
    // Moves the clock, runs one timer tick and tells whether the promotion was switched on. The
    // recorded calls are cleared first, so the comparison also fails if the tick makes any other
    // call.
    auto tickAt = [&](double now) {
        TimeManager::setServerTime(now);
        services->m_Calls.clear();
        main->testVipEligibilityEvent(tick);
        return services->m_Calls == std::vector<std::string>{"setVipPromotionUnderway true"};
    };
    EXPECT_TRUE(tickAt(kPlayerServerTestNow));
    // The first eligible tick opens a window of one day, ending at 1700086400. It is still open
    // one second before that.
    EXPECT_EQ(iap.getVipExpiresSts(), kPlayerServerTestNow + kPlayerServerTestDay);
    EXPECT_TRUE(tickAt(kPlayerServerTestNow + kPlayerServerTestDay - 1));

    const double afterWindow = kPlayerServerTestNow + kPlayerServerTestDay;
    // The end itself is already outside the window. This tick also picks the next expiry, at least
    // 10 and less than 21 days later, so between 1700950400 and 1701900800.
    EXPECT_FALSE(tickAt(afterWindow));
    const double next = iap.getVipExpiresSts();
    EXPECT_GE(next, afterWindow + 10 * kPlayerServerTestDay);
    EXPECT_LT(next, afterWindow + 21 * kPlayerServerTestDay);
    // The stored time is the end of the next window, which covers the day before it. One second
    // before that day the promotion is off and one second into it on, and neither tick moves the
    // expiry.
    EXPECT_FALSE(tickAt(next - kPlayerServerTestDay - 1));
    EXPECT_TRUE(tickAt(next - kPlayerServerTestDay + 1));
    EXPECT_EQ(iap.getVipExpiresSts(), next);
}

TEST_F(PlayerServerTest, APassedVipWindowIsNotRenewedBelowTheThresholds) {
    auto& iap = *main->m_PlayerSaveData->m_IapSaveData;
    auto& stats = *main->m_PlayerSaveData->m_PlayerStatsSaveData;
    const uint32_t passed = static_cast<uint32_t>(kPlayerServerTestNow - 10);
    struct Case {
        double usdBought;
        double daysSincePurchase;
    };
    // Each case fails on one condition: 49.99 is just under the amount, exactly 14 days is not yet
    // long enough since the purchase, and 500 spent does not make up for a purchase 3 days ago.
    for (const Case& c : {Case{49.99, 15}, Case{50, 14}, Case{500, 3}}) {
        iap.setVipExpiresSts(passed);
        iap.setLastTransactionSts(
            static_cast<uint32_t>(kPlayerServerTestNow - c.daysSincePurchase * kPlayerServerTestDay));
        stats.setUsdBought(c.usdBought);
        services->m_Calls.clear();
        rt::Event tick("timer");
        main->testVipEligibilityEvent(tick);
        EXPECT_EQ(services->m_Calls, std::vector<std::string>{"setVipPromotionUnderway false"})
            << c.usdBought;
        // The old expiry stays as it was, so no later window is scheduled for a player who does
        // not qualify.
        EXPECT_EQ(iap.getVipExpiresSts(), passed) << c.usdBought;
    }
}

TEST_F(PlayerServerTest, RenameRoundTripAndNamesRefusedBeforeSending) {
    int called = 0;
    // In order: one character, seventeen characters, a tab, an embedded NUL, a byte that is not
    // valid UTF-8, and U+202E, which reverses the text direction. The NUL case passes its length
    // because the literal would otherwise end there. The last literal is split so that the B of
    // "Bo" is not read as another hex digit of the escape.
    const std::vector<std::string> refused = {"A",
                                              "ABCDEFGHIJKLMNOPQ",
                                              "Tab\tName",
                                              std::string("Nul\0x", 5),
                                              "Bad\xFF",
                                              "Al\xE2\x80\xAE"
                                              "Bo"};
    for (const std::string& bad : refused) {
        game::Globals::playerName = "Old";
        // A refused name leaves the current one alone and does not run the callback; the count of
        // 1 after the first server reply further down confirms that none of the six ran it.
        main->setPlayerName(bad, [&called] { ++called; });
        EXPECT_EQ(game::Globals::playerName, "Old") << bad;
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(callsOf("errorDialog"), 6);

    // Sixteen characters of two bytes each are within the limit.
    const std::string sixteen = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    main->setPlayerName(sixteen, nullptr);
    // Until the server answers, the name reads as the localized "You" rather than the requested
    // one.
    EXPECT_EQ(game::Globals::playerName, managers::LocalizationManager::msg("You"));
    EXPECT_EQ(sent(), std::vector<std::string>{"setPlayerName " + sixteen});

    auto reply = [](bool success, const std::string& name) {
        auto result = rt::Object::create();
        result->set("success", success);
        result->set("username", name);
        return playerServerList({rt::Value(), rt::Value(result)});
    };
    services->m_Calls.clear();
    // On success the name is taken from the reply, the callback runs, and the cached alliance
    // messages and the HUD are refreshed because both show the name.
    main->onSetPlayerNameComplete([&called] { ++called; }, reply(true, "Ann"));
    EXPECT_EQ(game::Globals::playerName, "Ann");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(services->m_Calls,
              (std::vector<std::string>{"invalidateCachedAllianceMessages", "updateMainHudDisplay"}));
    // When the server refuses, the name is emptied even though the reply carries one, the error is
    // shown and the callback is not run.
    main->onSetPlayerNameComplete([&called] { ++called; }, reply(false, "Ann"));
    EXPECT_EQ(game::Globals::playerName, "");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(callsOf("errorDialog " + managers::LocalizationManager::msg("name_edit_error")), 1);

    // Another player's name: its public info, else the main player's.
    game::Globals::playerName = "Ann";
    auto options = rt::Object::create();
    options->set("playerID", 7);
    options->set("loadBlobData", false);
    auto other = Player::create(rt::Value(options));
    EXPECT_EQ(other->getPlayerName(), "Ann");
    other->m_PlayerInfo = std::make_shared<game::vo::PlayerInfoVO>(0);
    other->m_PlayerInfo->m_Name = "Bo";
    EXPECT_EQ(other->getPlayerName(), "Bo");
}

TEST_F(PlayerServerTest, ServerFieldsAndTheGlowBugColour) {
    main->glowBugColorIndex = 3;
    main->assignGlowbugColor();
    EXPECT_EQ(main->glowBugColorIndex, 3);
    // An index outside 0 to 4 is replaced by one inside that range, while the valid 3 above was
    // kept.
    for (int32_t invalid : {-1, 7}) {
        main->glowBugColorIndex = invalid;
        main->assignGlowbugColor();
        EXPECT_GE(main->glowBugColorIndex, 0);
        EXPECT_LE(main->glowBugColorIndex, 4);
    }
    const std::vector<std::string> lines = sent();
    // Every call sends the index, whether it was changed or not. The size checks are assertions
    // because the lines below index into the list.
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(sentParams.size(), 3u);
    EXPECT_EQ(sentParams[0].get("0").get("glowBugColorIndex").toInt32(), 3);
    EXPECT_EQ(sentParams[2].get("0").get("glowBugColorIndex").toInt32(), main->glowBugColorIndex);

    main->updateLastActive();
    EXPECT_TRUE(main->m_WaitingOnLastActiveSTS);
    EXPECT_EQ(sent(), std::vector<std::string>{"getLastActiveTime 42"});
    main->m_LastActiveSTS = 5;
    // A reply without a time keeps the old value and goes on waiting; only a complete reply stores
    // the time and clears the flag.
    main->updateLastActiveHandler(playerServerList({rt::Value()}));
    EXPECT_EQ(main->m_LastActiveSTS, 5);
    EXPECT_TRUE(main->m_WaitingOnLastActiveSTS);
    main->updateLastActiveHandler(playerServerList({rt::Value(), rt::Value(1699990000)}));
    EXPECT_EQ(main->m_LastActiveSTS, 1699990000);
    EXPECT_FALSE(main->m_WaitingOnLastActiveSTS);
}

TEST_F(PlayerServerTest, SetActivePlanetAndPosition) {
    main->homeLevelID = 244;
    main->activePlanetID = 300;
    main->planetLUID = 12;
    // 244 is the home level, so only the current planet changes. The active planet 300 and its
    // planetLUID of 12 are kept, and the saved active planet stays 0.
    main->setActivePlanet(244);
    EXPECT_EQ(main->planetID, 244);
    EXPECT_EQ(main->m_PlayerSaveData->getPlanetId(), 244);
    EXPECT_EQ(main->activePlanetID, 300);
    EXPECT_EQ(main->planetLUID, 12);
    EXPECT_EQ(main->m_PlayerSaveData->getActivePlanetId(), 0);

    // Any planet other than home becomes the active one as well, in the player and in the save
    // data. planetLUID goes back to -1, since the old value belonged to planet 300.
    main->setActivePlanet(301);
    EXPECT_EQ(main->activePlanetID, 301);
    EXPECT_EQ(main->planetLUID, -1);
    EXPECT_EQ(main->m_PlayerSaveData->getActivePlanetId(), 301);
    EXPECT_EQ(main->planetID, 301);

    // The position goes to both the save data and the player's own vector, and negative
    // coordinates are kept as they are.
    main->setPlanetPos(-7, -5, 0);
    EXPECT_EQ(main->m_PlayerSaveData->m_PlanetPos->getX(), -7);
    EXPECT_EQ(main->planetPos->y, -5);
}

TEST_F(PlayerServerTest, GiftsToClaimSetTheCount) {
    int events = 0;
    main->addEventListener(Player::kEventRecievedGift, [&events](gpu2d::events::Event&) { ++events; });
    // The count is the length of the list, 3, and not the sum of its values, 6. A null reply
    // counts as no gifts but still fires the event and is passed on to the services.
    Player::onLoadGiftsToClaimCountCalculated(playerServerList({rt::Value(1), rt::Value(2), rt::Value(3)}));
    EXPECT_EQ(main->m_GiftCount, 3);
    Player::onLoadGiftsToClaimCountCalculated(nullptr);
    EXPECT_EQ(main->m_GiftCount, 0);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(services->m_Calls,
              (std::vector<std::string>{"populateGiftsFromLoad list", "populateGiftsFromLoad null"}));
}

} // namespace
