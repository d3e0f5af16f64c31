// Gifts, special events and a real-money purchase against the stand-in
// server on loopback: a gift one player gives reaches the other's poll and is
// granted once; the server refuses a second gift to the same friend in one
// period; a special event the operator adds reaches the client, and its
// goodwill gift is granted once across a restart; a claim, an events reply
// and a receipt's reply lost after the server committed are granted once
// after the client's own re-send.

#ifdef VEX_HAVE_STANDIN

#include "managers/social/PlayerInfoVO.h"
#include "managers/ManagerTestSupport.h"
#include "managers/StandinClientTest.h"

#include "engine/app/Globals.h"
#include "engine/app/ProjectInfo.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/DDLObject.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/assets/LoadManager.h"
#include "managers/events/SpecialEventsManager.h"
#include "managers/events/vo/SpecialEventTag.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/GiftServices.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"
#include "rt/platform/AppStoreExtension.h"
#include "standin/AdminCommand.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using managers::GiftManager;
using managers::GiftServices;
using managers::PlatformManager;
using managers::SpecialEventsManager;
using managers::TimeManager;
using managers::TransactionManager;

// One player's gift state and inbox, as plain fields.
class LoopbackGiftPlayer final : public GiftServices {
public:
    double playerId() override { return game::Globals::playerID; }
    // Refuses just the signed-in player's own id. The comparison is made in double because
    // `playerID` is a double.
    bool canGiveGift(int32_t id) override { return static_cast<double>(id) != game::Globals::playerID; }
    bool hasSentGiftToPlayer(int32_t id) override { return slots.count(id) != 0; }
    void addGivenGiftToPlayer(int32_t id) override { slots[id] = 1; }
    // Besides emptying the slot, keeps the id in `freed`. A test can then tell a slot given back
    // after a refusal from one that was never taken.
    void removeGivenGiftToPlayer(int32_t id) override {
        slots.erase(id);
        freed.push_back(id);
    }
    void unboxOneGift() override { ++unboxed; }
    // Each grant becomes one string of name, amount and source, such as "currency 300 gift", so a
    // test compares the whole history at once and a double grant shows up as a second entry.
    void adjustGameVar(std::string_view name, int32_t amount, std::string_view source) override {
        granted.push_back(std::string(name) + " " + std::to_string(amount) + " " + std::string(source));
    }
    int32_t giftsToReceiveCount() override { return 5; }
    // The flag is separate from the list, so a test can wait for the poll's arrival and check
    // afterwards whether a list came with it.
    void giftsToClaimCounted(const rt::ArrayPtr& list) override {
        polled = true;
        gifts = list;
    }
    void infoDialog(std::string_view title, std::string_view text) override {
        dialogs.push_back(std::string(title) + " / " + std::string(text));
    }
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return dispatcher; }
    // Written as source, game variable, value and giver, so a goodwill gift of 50 from event 3
    // reads "3 currency 50 driftholm_hq".
    void addRewardGift(int32_t source, const engine::RewardTag& reward, std::string_view giver) override {
        inbox.push_back(std::to_string(source) + " " + reward.m_GameVar + " " +
                        std::to_string(reward.getValue()) + " " + std::string(giver));
    }
    // Null means that nothing has been saved for this event yet. Looking up with `find` keeps a
    // mere query from creating an empty entry in the map.
    SpecialEventRecord getSpecialEventSaveData(int32_t id) override {
        const auto found = records.find(id);
        return found == records.end() ? nullptr : found->second;
    }
    // Creates the record on first use and returns that same one afterwards. The records belong to
    // this object and not to `SpecialEventsManager`, so they outlive its reset, which is what the
    // restart test depends on.
    SpecialEventRecord addSpecialEventSaveData(int32_t id) override {
        auto& record = records[id];
        if (!record) {
            record = io2::SpecialEventSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
            record->setEventId(id);
        }
        return record;
    }
    void removeSpecialEventSaveData(int32_t id) override { records.erase(id); }
    // The map keeps its keys sorted, so the list comes out in ascending event id.
    std::vector<SpecialEventRecord> specialEventSaveDatas() override {
        std::vector<SpecialEventRecord> list;
        for (const auto& [id, record] : records)
            list.push_back(record);
        return list;
    }

    std::map<int32_t, int> slots;
    std::vector<int32_t> freed;
    int unboxed = 0;
    bool polled = false;
    rt::ArrayPtr gifts;
    std::vector<std::string> granted;
    std::vector<std::string> dialogs;
    std::vector<std::string> inbox;
    std::map<int32_t, SpecialEventRecord> records;
    std::shared_ptr<gpu2d::events::EventDispatcher> dispatcher =
        std::make_shared<gpu2d::events::EventDispatcher>();
};

class GiftsStandin : public vex::test::StandinClientTest {
protected:
    // The server has to be up before any test signs in. A fatal failure inside `startStandin()`
    // would merely return from that helper, so the wrapper is what stops the set-up here.
    void SetUp() override {
        StandinClientTest::SetUp();
        managers::SessionServices::install(std::make_shared<vex::test::RecordingSessionServices>());
        ASSERT_NO_FATAL_FAILURE(startStandin());
        rt::setHttpTransport(curl);
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        game::Globals::s_Manufacturer = "Loopback";
        TimeManager::init();
        TransactionManager::init();
        loadDefinitions();
    }
    // The managers are static and would carry their state into the next test. Installing a null
    // `GiftServices` lets go of the test's player, and the base class is torn down last because
    // the set-up began with it.
    void TearDown() override {
        GiftManager::reset();
        SpecialEventsManager::reset();
        managers::PlayerInfoManager::reset();
        GiftServices::install(nullptr);
        PlatformManager::reset();
        TransactionManager::reset();
        TimeManager::reset();
        managers::LoadManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        game::Globals::reset();
        StandinClientTest::TearDown();
    }

    // Lunar gifts of 300 only, and a lunar goodwill event (definition 3).
    static void loadDefinitions() {
        // AMF writes a typed object under its registered alias and needs the same alias to rebuild
        // the type, so the registrations come before the table is written and read back.
        game::Macro::registerClassAliases();
        SpecialEventsManager::registerClassAliases();
        auto macros = rt::Array::create();
        int32_t id = 1;
        for (const auto& [name, rows] : std::vector<std::pair<std::string, game::Macro::Rows>>{
                 {"GiftRandomChancesPerType", {{3, 100}}}, {"GiftLunarThresholdsByLevel", {{1, 250, 250}}}}) {
            auto tag = std::make_shared<game::MacroValVO>();
            tag->id = id++;
            tag->name = name;
            auto array = rt::Array::create();
            // Each row turns into its own vector of doubles inside the macro's array, so a macro
            // with one row still holds an array of one vector. The two macros get the ids 1 and 2
            // from the running counter.
            for (const std::vector<double>& row : rows)
                array->push(rt::Value(rt::Vector<double>::create(row)));
            tag->valArr = rt::Value(array);
            macros->push(rt::Value(tag));
        }
        auto goodwill = std::make_shared<managers::vo::SpecialEventTag>();
        goodwill->id = 3;
        goodwill->m_Category = SpecialEventsManager::kEventGoodwillGiveaway;
        goodwill->m_LootId = managers::LootManager::kLootIdLunarSingle;
        // Differs on purpose from the `--value 50` that the event tests give to their run. An
        // inbox entry of 50 therefore shows that the run's value was paid, and not this one.
        goodwill->m_Value = 500;
        auto events = rt::VectorObject::create(managers::vo::SpecialEventTag::kAlias);
        events->items().push_back(rt::Value(goodwill));
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(macros));
        table->set(SpecialEventsManager::kDataKey, rt::Value(events));
        // The definitions take the serialised route through `readByteArray` instead of being set
        // directly. Writing leaves the position at the end of the bytes, so it is moved back to 0
        // or the reader would start past the data.
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        game::Macro::init();
    }

    // Signs in the player whose device folder this is (a new one: a new player).
    double signIn(vex::test::TempDir& device) {
        // Drops the previous player's session before the switch. The storage folder must be set
        // ahead of `PlatformManager::init()`, as it decides who signs in: the same folder brings
        // back the same id.
        PlatformManager::reset();
        game::Globals::phpSessID.clear();
        game::Globals::setSessionKey("");
        game::Globals::playerID = -1;
        rt::Config::instance().set("storageDir", device.path().string());
        PlatformManager::init();
        // A fatal assertion can't be used in a function that returns a value. If sign-in fails,
        // `playerID` is normally still the -1 set above, which the callers' check for an id above
        // 0 catches.
        EXPECT_TRUE(pumpUntil([] { return PlatformManager::inited(); })) << allLog();
        return game::Globals::playerID;
    }
    // Counts the rows in the server's own database, whatever their status, so a claimed gift still
    // counts. Returns -1 if the query yields no row, which can't be confused with a count of zero.
    int64_t storedGifts() {
        auto database = openDatabase();
        standin::Statement row = database->query("SELECT COUNT(*) FROM gifts");
        return row.step() ? row.columnInt(0) : -1;
    }
    // Moves the server's clock and the client's idea of server time by the same number of seconds,
    // so that the two stay in step. The fatal checks end this helper but not the test that called
    // it.
    void advanceServerClock(int64_t seconds) {
        auto result = hooks().Post("/__standin/clock", "{\"advance\": " + std::to_string(seconds) + "}",
                                   "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        TimeManager::setServerTime(TimeManager::getServerTime() + static_cast<double>(seconds));
    }
    // Fires the minute timer's event by hand, so a test needn't wait for a real minute. It doesn't
    // move any clock; `advanceServerClock` does that.
    void minuteTick() {
        rt::Event event(rt::Event::kTimer);
        TimeManager::minuteTimer()->dispatchEvent(event);
    }

    // Pumps, and after a lost reply lets the cool-down pass, so that the
    // client's own re-send of the batch in flight goes out.
    bool resendUntil(const std::function<bool()>& isDone) {
        // On each pass the test clock jumps by the full cool-down if the last call is complete,
        // and stays put otherwise. The flush follows the jump, so a batch held back by the
        // cool-down can leave in the same pass, and `isDone` is asked last.
        return pumpUntil([this, &isDone] {
            if (TransactionManager::isLastCallComplete())
                clock->advance(TransactionManager::kErrorCooldownMilliseconds);
            TransactionManager::flush();
            return isDone();
        });
    }
    // Counts requests logged since the last `clearServerLog()`. A request whose reply was dropped
    // is counted too, so one loss and one re-send give 2.
    size_t served(const std::string& service) {
        size_t count = 0;
        for (const auto& entry : serverLog())
            count += entry.value("service", "") == service ? 1 : 0;
        return count;
    }

    // One folder for each player. They last for the whole test, so a player can sign out, let the
    // other one in and come back under the same id.
    vex::test::TempDir deviceA;
    vex::test::TempDir deviceB;
};

TEST_F(GiftsStandin, AGiftReachesTheFriendsPollAndIsGrantedOnceAndTheSecondIsRefused) {
    auto a = std::make_shared<LoopbackGiftPlayer>();
    GiftServices::install(a);
    // B signs in first just to obtain an id that the gift can be addressed to. One process plays
    // both sides, so the sign-in of A that follows replaces B's session.
    const double idB = signIn(deviceB);
    ASSERT_GT(idB, 0);
    const double giver = signIn(deviceA);
    ASSERT_GT(giver, 0);
    ASSERT_NE(giver, idB);

    ASSERT_TRUE(GiftManager::queueGiveGiftToPlayer(10, static_cast<int32_t>(idB), 4));
    // Waits for the row in the server's database, since the gift has to be stored there before B's
    // client can find it.
    ASSERT_TRUE(exchangeUntil([this] { return storedGifts() == 1; })) << allLog();

    // B's client polls five minutes after its game loaded.
    auto b = std::make_shared<LoopbackGiftPlayer>();
    // Installed before B signs in, so that the poll and the grants land in B's record and not in
    // A's.
    GiftServices::install(b);
    ASSERT_EQ(signIn(deviceB), idB);
    GiftManager::onGameLoadComplete();
    // The first tick comes with no time gone by since the load, and no poll result may be there
    // yet. After 300 seconds, the five minutes, the second tick is the one whose poll is awaited.
    minuteTick();
    EXPECT_FALSE(b->polled);
    advanceServerClock(300);
    minuteTick();
    ASSERT_TRUE(exchangeUntil([&b] { return b->polled; })) << allLog();
    ASSERT_TRUE(b->gifts);
    ASSERT_EQ(b->gifts->length(), 1u);
    // The cast gives null if the entry was rebuilt as some other type, so both the gift and its
    // giver are checked before they are read.
    const auto gift = std::dynamic_pointer_cast<managers::vo::GiftVO>(b->gifts->at(0).asObject());
    ASSERT_TRUE(gift && gift->m_TheGiver);
    EXPECT_EQ(gift->m_TheGiver->m_Id, static_cast<int32_t>(giver));
    EXPECT_EQ(gift->m_GiftValue, 300);

    std::vector<std::string> answers;
    // Claims the same gift twice, one after the other. Answers pile up in one list, so round 0
    // waits for a size of 1 and round 1 for a size of 2; the second must be refused and must add
    // no grant.
    for (int claim = 0; claim < 2; ++claim) {
        GiftManager::giveThisGift(gift, [&answers](const std::string& status) { answers.push_back(status); });
        ASSERT_TRUE(exchangeUntil([&answers, claim] {
            return answers.size() == static_cast<size_t>(claim + 1);
        })) << allLog();
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"okay", "refused"}));
    EXPECT_EQ(b->granted, (std::vector<std::string>{"currency 300 gift"}));
    EXPECT_EQ(b->unboxed, 1);

    // A on a fresh install (its slots empty) gives B again within the period: the server refuses.
    auto again = std::make_shared<LoopbackGiftPlayer>();
    // The new object has no slots taken, so `hasSentGiftToPlayer` doesn't hold the gift back on
    // the client and the refusal has to come from the server. The slot taken for the attempt is
    // then given back: `freed` holds B's id and `slots` is empty.
    GiftServices::install(again);
    ASSERT_EQ(signIn(deviceA), giver);
    ASSERT_TRUE(GiftManager::queueGiveGiftToPlayer(10, static_cast<int32_t>(idB), 4));
    ASSERT_TRUE(exchangeUntil([&again] { return !again->freed.empty(); })) << allLog();
    EXPECT_EQ(again->freed, (std::vector<int32_t>{static_cast<int32_t>(idB)}));
    EXPECT_TRUE(again->slots.empty());
    EXPECT_EQ(again->dialogs,
              (std::vector<std::string>{"give_gift_limit_reached_title / give_gift_general_error_info"}));
    // The first gift's row is still there although it has been claimed, so a count of 1 means that
    // the refused gift stored nothing.
    EXPECT_EQ(storedGifts(), 1);
}

// The reply to a gift given is lost after the server stored it: the
// client's re-send carries the same request id, is answered "okay" as the
// first was, and one gift waits for the friend; the giver's slot stays taken.
TEST_F(GiftsStandin, AGiftWhoseReplyIsLostIsGivenOnceAfterTheResend) {
    auto a = std::make_shared<LoopbackGiftPlayer>();
    GiftServices::install(a);
    const double idB = signIn(deviceB);
    ASSERT_GT(idB, 0);
    ASSERT_GT(signIn(deviceA), 0);
    // Cleared after both sign-ins and before the drop is scripted, so the log holds just the
    // traffic this test is about.
    clearServerLog();
    script({{"service", "queueThisGift"}, {"action", "drop"}});
    ASSERT_TRUE(GiftManager::queueGiveGiftToPlayer(10, static_cast<int32_t>(idB), 4));
    // Two served requests alone wouldn't be enough: the server logs the second before the client
    // has handled its reply. Waiting for an empty flight and a completed call makes the checks on
    // `freed` and `dialogs` meaningful.
    ASSERT_TRUE(resendUntil([this] {
        return served("queueThisGift") == 2 && TransactionManager::inFlightCount() == 0 &&
               TransactionManager::isLastCallComplete();
    })) << allLog();
    std::vector<std::string> ids;
    for (const auto& entry : serverLog())
        if (entry.value("service", "") == "queueThisGift")
            ids.push_back(entry["params"].size() > 3 ? entry["params"][3].dump() : "");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1], ids[0]) << "the re-send is the same request";
    EXPECT_EQ(storedGifts(), 1);
    // A server that took the re-send for a second gift in the same period would refuse it, and the
    // client would free the slot and show a dialog. Both lists staying empty shows that it was
    // recognised as a repeat.
    EXPECT_TRUE(a->freed.empty()) << "the re-send was refused";
    EXPECT_TRUE(a->dialogs.empty());
    EXPECT_TRUE(a->hasSentGiftToPlayer(static_cast<int32_t>(idB)));
}

// The reply to a claim is lost after the server committed it: the client's
// re-send is answered as the first was, and the gift is granted once.
TEST_F(GiftsStandin, AGiftClaimWhoseReplyIsLostIsGrantedOnceAfterTheResend) {
    auto a = std::make_shared<LoopbackGiftPlayer>();
    GiftServices::install(a);
    const double idB = signIn(deviceB);
    ASSERT_GT(idB, 0);
    ASSERT_GT(signIn(deviceA), 0);
    ASSERT_TRUE(GiftManager::queueGiveGiftToPlayer(10, static_cast<int32_t>(idB), 4));
    ASSERT_TRUE(exchangeUntil([this] { return storedGifts() == 1; })) << allLog();

    auto b = std::make_shared<LoopbackGiftPlayer>();
    GiftServices::install(b);
    ASSERT_EQ(signIn(deviceB), idB);
    GiftManager::onGameLoadComplete();
    advanceServerClock(300);
    minuteTick();
    ASSERT_TRUE(exchangeUntil([&b] { return b->polled; })) << allLog();
    ASSERT_TRUE(b->gifts && b->gifts->length() == 1u);
    const auto gift = std::dynamic_pointer_cast<managers::vo::GiftVO>(b->gifts->at(0).asObject());
    ASSERT_TRUE(gift);

    clearServerLog();
    // Scripted after the poll and right before the claim, so the gift itself arrives undisturbed
    // and it is the claim's reply that goes missing.
    script({{"service", "verifyGiftReceived"}, {"action", "drop"}});
    std::vector<std::string> answers;
    GiftManager::giveThisGift(gift, [&answers](const std::string& status) { answers.push_back(status); });
    ASSERT_TRUE(resendUntil([&answers] { return !answers.empty(); })) << allLog();
    EXPECT_EQ(served("verifyGiftReceived"), 2u) << "sent, lost, sent again";
    // The callback runs once, with the answer from the re-send. The lost reply leaves no entry of
    // its own, neither here nor in `granted`.
    EXPECT_EQ(answers, std::vector<std::string>{"okay"});
    EXPECT_EQ(b->granted, (std::vector<std::string>{"currency 300 gift"}));
    EXPECT_EQ(b->unboxed, 1);
    auto database = openDatabase();
    // Checks the server's side as well: two requests were served, yet a single row carries the
    // received status.
    standin::Statement received = database->query("SELECT COUNT(*) FROM gifts WHERE status = 2");
    ASSERT_TRUE(received.step());
    EXPECT_EQ(received.columnInt(0), 1);
}

// The refresh is handed a plain function, which can't capture a test's locals, so the count lives
// at namespace scope. Each test that uses it sets it to zero first.
int giftsStandinRefreshes = 0;
void giftsStandinRefreshed() {
    ++giftsStandinRefreshes;
}

TEST_F(GiftsStandin, ASpecialEventReachesTheClientAndItsGiftComesOnceAcrossARestart) {
    auto player = std::make_shared<LoopbackGiftPlayer>();
    GiftServices::install(player);
    ASSERT_GT(signIn(deviceA), 0);
    const int64_t now = static_cast<int64_t>(TimeManager::getServerTime());
    std::ostringstream out;
    std::ostringstream errors;
    // The command works directly on the running server's database file and returns 0 on success.
    // The run started 10 seconds ago and lasts another hour, so it is active from the first
    // refresh and doesn't end during the test.
    ASSERT_EQ(
        standin::runAdminCommand({"add-special-event", "--db=" + serverFolder.file("standin.db").string(),
                                  "--event", "3", "--start", std::to_string(now - 10), "--finish",
                                  std::to_string(now + 3600), "--value", "50"},
                                 out, errors, now),
        0)
        << errors.str();
    giftsStandinRefreshes = 0;
    // Resetting and initialising the manager plays the part of a restart, while `player` keeps its
    // saved event records. The inbox isn't cleared either, so a second payment in round 1 would
    // show up as a second entry.
    for (int process = 0; process < 2; ++process) {
        SpecialEventsManager::reset();
        SpecialEventsManager::init();
        SpecialEventsManager::refreshSpecialEvents(&giftsStandinRefreshed);
        // The counter runs on across both rounds: round 0 waits for 1 and round 1 for 2.
        ASSERT_TRUE(exchangeUntil([process] { return giftsStandinRefreshes == process + 1; })) << allLog();
        ASSERT_EQ(SpecialEventsManager::activeStates().size(), 1u);
        EXPECT_EQ(player->inbox, (std::vector<std::string>{"3 currency 50 driftholm_hq"})) << process;
    }
}

// The events reply is lost: the re-send lists the run, its goodwill comes once.
TEST_F(GiftsStandin, ASpecialEventWhoseReplyIsLostPaysItsGiftOnceAfterTheResend) {
    auto player = std::make_shared<LoopbackGiftPlayer>();
    GiftServices::install(player);
    ASSERT_GT(signIn(deviceA), 0);
    const int64_t now = static_cast<int64_t>(TimeManager::getServerTime());
    std::ostringstream out;
    std::ostringstream errors;
    ASSERT_EQ(
        standin::runAdminCommand({"add-special-event", "--db=" + serverFolder.file("standin.db").string(),
                                  "--event", "3", "--start", std::to_string(now - 10), "--finish",
                                  std::to_string(now + 3600), "--value", "50"},
                                 out, errors, now),
        0)
        << errors.str();
    clearServerLog();
    // Set up before the first refresh, so the very first list of events is the one the client
    // never receives.
    script({{"service", "getActiveSpecialEvents"}, {"action", "drop"}});
    giftsStandinRefreshes = 0;
    SpecialEventsManager::reset();
    SpecialEventsManager::init();
    SpecialEventsManager::refreshSpecialEvents(&giftsStandinRefreshed);
    // The refresh callback is the signal that a list finally arrived. It is awaited with
    // `resendUntil` because the plain exchange helper isn't the one that lets the cool-down pass.
    ASSERT_TRUE(resendUntil([] { return giftsStandinRefreshes == 1; })) << allLog();
    EXPECT_GE(served("getActiveSpecialEvents"), 2u) << "sent, lost, sent again";
    EXPECT_EQ(player->inbox, (std::vector<std::string>{"3 currency 50 driftholm_hq"}));
    // Refreshed again: still one gift.
    SpecialEventsManager::refreshSpecialEvents(&giftsStandinRefreshed);
    ASSERT_TRUE(exchangeUntil([] { return giftsStandinRefreshes == 2; })) << allLog();
    EXPECT_EQ(player->inbox.size(), 1u);
}

// The real-money store's neighbours, with the server road of the session's managers.
class LoopbackStoreServices final : public managers::StorePurchaseServices {
public:
    void recordStorePurchase(double usd, uint32_t) override { recorded.push_back(usd); }
    // Sends what is queued right away, so a save requested during a purchase doesn't wait for some
    // later flush.
    void saveNow() override { managers::TransactionManager::flush(); }
    void storePurchaseFailedDialog() override { ++failed; }
    void refreshMainHud() override {}

    std::vector<double> recorded;
    int failed = 0;
};

// A star-gem pack bought from the stand-in store; the reply to its receipt
// is lost after the server counted it: granted once after the re-send, the
// total counted once, and the receipt worth nothing to another player.
TEST_F(GiftsStandin, AStarGemPackWhoseReceiptReplyIsLostIsGrantedOnceAfterTheResend) {
    std::ostringstream out;
    std::ostringstream errors;
    // Gives item 9301 its price on the server. The 499 cents come back twice below: as 4.99 in the
    // client's purchase record and as 499 in the server's total.
    ASSERT_EQ(standin::runAdminCommand({"set-product", "--db=" + serverFolder.file("standin.db").string(),
                                        "--item", "9301", "--cents", "499"},
                                       out, errors, 0),
              0)
        << errors.str();
    auto player = std::make_shared<LoopbackGiftPlayer>();
    GiftServices::install(player);
    ASSERT_GT(signIn(deviceA), 0);
    // The lambda reads the globals each time it is called, so the store sees the session of
    // whoever is signed in at that moment and not the one from when it was set.
    rt::LinuxAppStoreExtension::setSessionSource([] {
        return rt::LinuxAppStoreExtension::Session{game::Globals::TRANSACTIONS_URL, game::Globals::phpSessID,
                                                   game::Globals::getSessionKey(),
                                                   std::to_string(game::ProjectInfo::PROJECT_HASH())};
    });
    const auto previousStore = rt::AppStoreExtension::install(nullptr);
    auto store = std::make_shared<LoopbackStoreServices>();
    const auto previousServices = managers::StorePurchaseServices::install(store);
    std::vector<std::string> grants;
    // Collects what the purchase pays out as text, such as "currency2 550". It captures the local
    // `grants` by reference, so it has to be unregistered before the test ends.
    const int32_t handler = managers::LootManager::registerUnclaimedRewardHandler(
        0xFFFFFFFFu, [&grants](const game::vo::UnclaimedRewardVO& record) {
            grants.push_back(record.m_RewardTag->m_GameVar + " " +
                             std::to_string(record.m_RewardTag->getValue()));
            return true;
        });
    auto pack = std::make_shared<managers::vo::StoreItemVO>();
    // Must match the item given a price above, since the pack is built here by hand and not loaded
    // from definitions.
    pack->id = 9301;
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency2";
    reward->setValue(550);
    auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
    rewards->items().emplace_back(reward);
    pack->m_Rewards = rt::Value(rewards);

    clearServerLog();
    script({{"service", "verifyStoreReceipt"}, {"action", "drop"}});
    std::vector<int32_t> results;
    managers::StoreManager::startPurchaseAsync(
        pack,
        [&results](const managers::StoreManager::ItemPtr&, int32_t result) { results.push_back(result); });
    // The result callback marks the end of the purchase, so the log, the grants and the recorded
    // price are all read after it.
    EXPECT_TRUE(resendUntil([&results] { return !results.empty(); })) << allLog();
    EXPECT_EQ(served("verifyStoreReceipt"), 2u) << "sent, lost, sent again";
    EXPECT_EQ(results, std::vector<int32_t>{managers::StoreManager::kStartPurchaseResultSuccess});
    EXPECT_EQ(grants, std::vector<std::string>{"currency2 550"});
    EXPECT_EQ(store->recorded, std::vector<double>{4.99});
    EXPECT_EQ(store->failed, 0);
    std::string receipt;
    {
        // The inner scope closes the database before the next exchange with the server; just the
        // receipt's text is carried out of it.
        auto database = openDatabase();
        // Had the re-send been counted as another purchase, the total would be 998. The second
        // `step()` makes sure there is no further row with a total of its own.
        standin::Statement total = database->query("SELECT cents FROM store_totals");
        ASSERT_TRUE(total.step());
        EXPECT_EQ(total.columnInt(0), 499) << "counted once";
        EXPECT_FALSE(total.step());
        standin::Statement row = database->query("SELECT receipt FROM store_receipts");
        ASSERT_TRUE(row.step());
        receipt = row.columnText(0);
    }

    // Another player sending the same receipt is refused.
    ASSERT_GT(signIn(deviceB), 0);
    rt::Value answer;
    bool answered = false;
    // Queues the verification call directly, without going through the purchase flow, so that the
    // second player can send the first one's receipt unchanged. The answer is the entry's second
    // element; a missing or shorter entry leaves null.
    TransactionManager::queue(
        managers::StoreManager::kVerifyStoreReceipt,
        [&answer, &answered](const rt::ArrayPtr& entry) {
            answer = entry && entry->length() > 1 ? entry->at(1) : rt::Value::null();
            answered = true;
        },
        receipt);
    EXPECT_TRUE(exchangeUntil([&answered] { return answered; })) << allLog();
    EXPECT_EQ(answer.get("success"), rt::Value(false));
    // The handler is still registered at this point, so a payout to the second player would have
    // been noticed.
    EXPECT_EQ(grants.size(), 1u);

    // The handler, the services and the store extension are process-wide, and the fixture's own
    // `TearDown` doesn't touch them. They are put back here, before the locals they refer to go
    // out of scope.
    managers::LootManager::unregisterUnclaimedRewardHandler(handler);
    managers::StorePurchaseServices::install(previousServices);
    rt::AppStoreExtension::install(previousStore);
    rt::LinuxAppStoreExtension::setSessionSource(nullptr);
    managers::StoreManager::reset();
}

} // namespace

#endif
