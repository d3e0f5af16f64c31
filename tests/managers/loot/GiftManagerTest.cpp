// Gifts between friends on the client: giving, the server's refusal, the
// capacity walk of a fetch, claiming and granting, the draw's rounding and
// the poll's period.
#include "managers/loot/GiftManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "managers/loot/GiftServices.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using managers::GiftManager;
using managers::GiftServices;
using managers::TimeManager;
using managers::TransactionManager;
using managers::vo::GiftVO;

// Server time is in seconds: the poll test adds 300 to it for five minutes.
constexpr double kGiftTestStart = 500000;

// A player whose gift state is a few fields; every change is written down.
class RecordingGiftServices final : public GiftServices {
public:
    double playerId() override { return ownId; }
    // The own id is refused even when a slot is free; the dialog test relies on this with an own
    // id of -1.
    bool canGiveGift(int32_t id) override { return static_cast<double>(id) != ownId && freeSlot; }
    bool hasSentGiftToPlayer(int32_t id) override { return sentTo.count(id) != 0; }
    void addGivenGiftToPlayer(int32_t id) override {
        // The map is changed as well as the journal, so a booking has its effect:
        // hasSentGiftToPlayer answers true for this friend until the gift is removed again.
        sentTo[id] = 1;
        calls.push_back("add " + std::to_string(id));
    }
    void removeGivenGiftToPlayer(int32_t id) override {
        sentTo.erase(id);
        calls.push_back("remove " + std::to_string(id));
    }
    void unboxOneGift() override { calls.push_back("unbox"); }
    bool hasReceivedMaxStargemsFromGifts() override { return stargemsCapped; }
    void addReceivedStargemsFromGiftsCount(int32_t amount) override {
        calls.push_back("stargems counted " + std::to_string(amount));
    }
    void adjustGameVar(std::string_view name, int32_t amount, std::string_view source) override {
        // A lunar gift of 1500 is written as "currency 1500 gift"; tests compare these words
        // exactly.
        calls.push_back(std::string(name) + " " + std::to_string(amount) + " " + std::string(source));
    }
    int32_t giftsToReceiveCount() override { return capacity; }
    void giftsToClaimCounted(const rt::ArrayPtr& gifts) override {
        // A null list is written as 0, the same as an empty one.
        calls.push_back("counted " + std::to_string(gifts ? gifts->length() : 0));
    }
    void infoDialog(std::string_view title, std::string_view text) override {
        dialogs.push_back(std::string(title) + " / " + std::string(text));
    }

    double ownId = 42;
    bool freeSlot = true;
    bool stargemsCapped = false;
    int32_t capacity = 3;
    std::map<int32_t, int> sentTo;
    // One journal for all changes, in the order they happen, so tests can check the sequence as
    // well as the set of calls.
    std::vector<std::string> calls;
    std::vector<std::string> dialogs;
};

// A gift in the shape the server sends it: the giver is an object inside a list of one, and the
// time is a string. These keys differ from the m_ names that go back in a drop request.
rt::Value giftObject(int status, int type, int value, int giver = 7, const char* time = "1000") {
    auto object = rt::Object::create();
    auto info = rt::Object::create();
    info->set("player_id", giver);
    auto giverList = rt::Array::create();
    giverList->push(rt::Value(info));
    object->set("givingPlayerInfo", rt::Value(giverList));
    object->set("giftStatus", status);
    object->set("giftType", type);
    object->set("giftValue", value);
    object->set("timeGiven", rt::Value(time));
    return rt::Value(object);
}

class GiftManagerTest : public vex::test::ManagerTest {
protected:
    // The session values, the transaction manager and the clock are set before any test body runs.
    // A test then describes the server by filling `results` and the player by changing the fields
    // of `player`.
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        TimeManager::setServerTime(kGiftTestStart);
        player = std::make_shared<RecordingGiftServices>();
        GiftServices::install(player);
        // Each service answers with its entry of `results` (1 when none),
        // and every transaction sent is kept as [name, params].
        vex::test::answerTransactions(*fake, [this](const std::string& name, const rt::ArrayPtr& params) {
            sent.push_back({name, params});
            // The entry is looked up when the request is answered, so a test can change the reply
            // between two exchanges. An entry stays in force until it is replaced, and an entry
            // with an empty list is a reply without any value, not the default of 1.
            const auto found = results.find(name);
            return found == results.end() ? std::vector<rt::Value>{rt::Value(1)} : found->second;
        });
    }
    void TearDown() override {
        // The manager remembers which gifts it has granted. Two tests claim a lunar gift of 1500
        // from giver 7 at time "1000", so that memory must not outlive a test.
        GiftManager::reset();
        GiftServices::install(nullptr);
        managers::PlayerInfoManager::reset();
        // Only tests that called loadTuning have tables to clear.
        if (loadedTuning) {
            engine::Defs::current().reset();
            managers::GlobalDataManager::reset();
        }
        ManagerTest::TearDown();
    }

    // Requests wait in a batch until flush; the frames after it let the answers arrive and the
    // callbacks run. What a test checks before this call is the state before the answer.
    void exchange() {
        TransactionManager::flush();
        runFrames(5);
    }
    // Gives the parameters of each request to one service, in sending order. The arrays are the
    // recorded ones, not copies.
    std::vector<rt::ArrayPtr> sentOf(std::string_view name) const {
        std::vector<rt::ArrayPtr> found;
        for (const auto& [service, params] : sent) {
            if (service == name)
                found.push_back(params);
        }
        return found;
    }
    // Fetches with the server's list; the callback's gifts as "type:value" words.
    std::string fetch(const std::vector<rt::Value>& list) {
        auto array = rt::Array::create();
        for (const rt::Value& gift : list)
            array->push(gift);
        results[std::string(GiftManager::kGetGiftsForPlayerId)] = {rt::Value(array)};
        // Three outcomes stay apart: a callback that never ran, a null list ("null") and a list
        // without gifts (an empty string).
        std::string kept = "(not called)";
        // The callback writes to a local by reference, so it has to run within the exchanges
        // below, before fetch returns.
        GiftManager::getGiftsToClaim([&kept](const rt::ArrayPtr& gifts) {
            kept = gifts ? "" : "null";
            for (uint32_t i = 0; gifts && i < gifts->length(); ++i) {
                const auto gift = std::dynamic_pointer_cast<GiftVO>(gifts->at(i).asObject());
                kept += (kept.empty() ? "" : " ") + std::to_string(gift->m_GiftType) + ":" +
                        std::to_string(gift->m_GiftValue);
            }
        });
        exchange();
        // The drops go out with the next batch.
        exchange();
        return kept;
    }
    // A gift as the client holds it after reading, for tests that claim or unbox without a fetch.
    // Giver 7 and time "1000" are what the claim tests expect to find in the request.
    static GiftManager::GiftPtr gift(int type, int value) {
        auto made = std::make_shared<GiftVO>();
        made->m_GiftType = type;
        made->m_GiftValue = value;
        made->m_GiftStatus = GiftVO::kGiftStatusGiven;
        made->m_TheGiver = std::make_shared<managers::PlayerInfoVO>(7);
        made->m_TimeGiven = "1000";
        return made;
    }

    // Tuning rows by name, through the data table as the data file has them.
    void loadTuning(const std::vector<std::pair<std::string, game::Macro::Rows>>& rows) {
        // The aliases come before the writing, because the rows pass through bytes and must come
        // back as objects of their class.
        game::Macro::registerClassAliases();
        auto list = rt::Array::create();
        int32_t id = 1;
        for (const auto& [name, values] : rows) {
            auto tag = std::make_shared<game::MacroValVO>();
            tag->id = id++;
            tag->name = name;
            auto array = rt::Array::create();
            // Each row becomes a vector of numbers, and a macro's value is the array of its rows:
            // {{1, 100, 250}, {10, 500, 5000}} is an array of two vectors.
            for (const std::vector<double>& row : values)
                array->push(rt::Value(rt::Vector<double>::create(row)));
            tag->valArr = rt::Value(array);
            list->push(rt::Value(tag));
        }
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(list));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end; without going back to 0 the reader would find no
        // data.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // Macro::init follows the reading, since the rows it needs are in the table just read.
        game::Macro::init();
        loadedTuning = true;
    }

    bool loadedTuning = false;
    std::shared_ptr<RecordingGiftServices> player;
    // Replies by service name; each is the list of values that the service returns.
    std::map<std::string, std::vector<rt::Value>> results;
    std::vector<std::pair<std::string, rt::ArrayPtr>> sent;
};

// The walk goes from the end of the list: 500, 400 and 300 fill the three places, then 200 and 100
// are dropped. The kept gifts come back in the server's order, while the drop records show the
// order of the walk.
TEST_F(GiftManagerTest, AFetchKeepsTheLastGiftsOfTheCapacityAndDropsTheRestInOneRequest) {
    player->capacity = 3;
    EXPECT_EQ(fetch({giftObject(1, 3, 100), giftObject(1, 3, 200), giftObject(1, 3, 300),
                     giftObject(1, 3, 400), giftObject(1, 3, 500)}),
              "3:300 3:400 3:500");
    const auto drops = sentOf(GiftManager::kNullifyGiftsReceived);
    // Two dropped gifts share one request, whose first parameter is the list of records.
    ASSERT_EQ(drops.size(), 1u);
    const rt::ArrayPtr records = drops[0]->at(0).as<rt::Array>();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->length(), 2u);
    EXPECT_EQ(records->at(0).get("m_GiftValue"), rt::Value(200));
    EXPECT_EQ(records->at(1).get("m_GiftValue"), rt::Value(100));
    EXPECT_EQ(records->at(1).get("m_TheGiver").get("m_Id"), rt::Value(7));
    EXPECT_EQ(records->at(1).get("m_TimeGiven"), rt::Value("1000"));
    EXPECT_EQ(sentOf(GiftManager::kGetGiftsForPlayerId)[0]->at(0).toNumber(), 42.0);
}

TEST_F(GiftManagerTest, CappedStargemsAreDroppedWithoutAPlaceAndOtherStatusesAreForgotten) {
    // From the end: 300 takes a place, the stargem gift (type 2) is dropped because of the cap and
    // takes none, and 200 gets the second place. Had the stargem used a place, 200 would have been
    // dropped too. Status 4 can be claimed just as status 1 can.
    player->capacity = 2;
    player->stargemsCapped = true;
    EXPECT_EQ(fetch({giftObject(2, 3, 100), giftObject(3, 3, 150), giftObject(4, 3, 200), giftObject(1, 2, 5),
                     giftObject(1, 3, 300)}),
              "3:200 3:300");
    const auto drops = sentOf(GiftManager::kNullifyGiftsReceived);
    ASSERT_EQ(drops.size(), 1u);
    const rt::ArrayPtr records = drops[0]->at(0).as<rt::Array>();
    ASSERT_EQ(records->length(), 1u) << "statuses 2 and 3 are not the client's to drop";
    EXPECT_EQ(records->at(0).get("m_GiftType"), rt::Value(2));
}

TEST_F(GiftManagerTest, AReplyWithoutGiftsGivesNullAndDropsNothing) {
    EXPECT_EQ(fetch({}), "null");
    // The first reply held an empty list; this one holds no value at all. Both must reach the
    // callback as null, and the callback must still be called.
    results[std::string(GiftManager::kGetGiftsForPlayerId)] = {};
    std::string kept = "(not called)";
    GiftManager::getGiftsToClaim([&kept](const rt::ArrayPtr& gifts) { kept = gifts ? "list" : "null"; });
    exchange();
    EXPECT_EQ(kept, "null");
    EXPECT_TRUE(sentOf(GiftManager::kNullifyGiftsReceived).empty());
}

TEST_F(GiftManagerTest, NoFreeSlotOrTheSameFriendOpensItsDialogAndSendsNothing) {
    player->sentTo[9] = 1;
    // Friend 9 already has a gift, which opens the same-person dialog although a slot is free.
    EXPECT_FALSE(GiftManager::queueGiveGiftToPlayer(10, 9, 0));
    player->freeSlot = false;
    EXPECT_FALSE(GiftManager::queueGiveGiftToPlayer(10, 11, 0));
    player->freeSlot = true;
    // Giver and receiver are both -1, so canGiveGift refuses although a slot is free, and the
    // limit dialog opens.
    player->ownId = -1;
    EXPECT_FALSE(GiftManager::queueGiveGiftToPlayer(10, -1, 0)) << "no own id yet: as if no slot were free";
    EXPECT_EQ(player->dialogs,
              (std::vector<std::string>{"give_gift_same_person_title / give_gift_same_person_info",
                                        "give_gift_limit_reached_title / give_gift_limit_reached_info",
                                        "give_gift_limit_reached_title / give_gift_limit_reached_info"}));
    // The exchange would send anything still waiting in the batch, so an empty record afterwards
    // proves that nothing was queued.
    exchange();
    EXPECT_TRUE(sent.empty());
}

TEST_F(GiftManagerTest, AGiftIsDrawnSentAndBookedAndARefusalFreesTheSlot) {
    // A failed draw books nothing either: the journal further down starts with the "add 9" of the
    // next attempt.
    EXPECT_FALSE(GiftManager::queueGiveGiftToPlayer(10, 9, 0)) << "no tuning: nothing to draw";
    EXPECT_EQ(countLog("no gift types to draw from"), 1);
    // This tuning takes chance out of the draw: type 3 is the only type, and its lowest and
    // highest amounts are both 250. Rounded to hundreds, half up, 250 becomes the 300 expected in
    // the request.
    loadTuning({{"GiftRandomChancesPerType", {{3, 100}}}, {"GiftLunarThresholdsByLevel", {{1, 250, 250}}}});
    results[std::string(GiftManager::kQueueThisGift)] = {rt::Value("refused"), rt::Value(9)};
    EXPECT_TRUE(GiftManager::queueGiveGiftToPlayer(10, 9, 6));
    EXPECT_EQ(player->calls, (std::vector<std::string>{"add 9"})) << "booked before the answer";
    exchange();
    const auto queued = sentOf(GiftManager::kQueueThisGift);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->at(0), rt::Value(9));
    EXPECT_EQ(queued[0]->at(1), rt::Value(3));
    EXPECT_EQ(queued[0]->at(2), rt::Value(300));
    // The booking is made when the gift is queued and taken back when the refusal arrives. Without
    // the removal the friend would count as having a gift that was never sent.
    EXPECT_EQ(player->calls, (std::vector<std::string>{"add 9", "remove 9"}));
    EXPECT_EQ(player->dialogs,
              (std::vector<std::string>{"give_gift_limit_reached_title / give_gift_general_error_info"}));
    results[std::string(GiftManager::kQueueThisGift)] = {rt::Value("okay")};
    // The same friend can be chosen again only because the refusal removed 9 from the player's
    // record. An accepted gift keeps its booking and opens no dialog.
    EXPECT_TRUE(GiftManager::queueGiveGiftToPlayer(10, 9, 4));
    exchange();
    EXPECT_EQ(player->calls.back(), "add 9");
    EXPECT_EQ(player->dialogs.size(), 1u);
}

TEST_F(GiftManagerTest, AConfirmedGiftIsGrantedOnceAndARefusedOneNot) {
    results[std::string(GiftManager::kVerifyGiftReceived)] = {rt::Value("okay")};
    std::vector<std::string> statuses;
    const auto record = [&statuses](const std::string& status) { statuses.push_back(status); };
    // No tuning is loaded, so there is no largest gift to compare with, and the 1500 is granted in
    // full.
    GiftManager::giveThisGift(gift(GiftVO::kGiftTypeLunar, 1500), record);
    exchange();
    results[std::string(GiftManager::kVerifyGiftReceived)] = {rt::Value("refused")};
    GiftManager::giveThisGift(gift(GiftVO::kGiftTypeStargem, 4), record);
    exchange();
    EXPECT_EQ(statuses, (std::vector<std::string>{"okay", "refused"}));
    // The refused stargem gift leaves no trace: no currency, no count and no unboxing. Its status
    // still reaches the callback.
    EXPECT_EQ(player->calls, (std::vector<std::string>{"currency 1500 gift", "unbox"}));
    const auto verified = sentOf(GiftManager::kVerifyGiftReceived);
    ASSERT_EQ(verified.size(), 2u);
    // The order of the parameters is giver, own id, time given, type, value; together they
    // describe the gift to the server.
    EXPECT_EQ(verified[0]->at(0), rt::Value(7));
    EXPECT_EQ(verified[0]->at(1).toNumber(), 42.0);
    EXPECT_EQ(verified[0]->at(2), rt::Value("1000"));
    EXPECT_EQ(verified[0]->at(3), rt::Value(3));
    EXPECT_EQ(verified[0]->at(4), rt::Value(1500));
}

TEST_F(GiftManagerTest, AStargemGiftPastTheCapIsRefusedHereWithoutAsking) {
    results[std::string(GiftManager::kVerifyGiftReceived)] = {rt::Value("okay")};
    std::vector<std::string> statuses;
    GiftManager::giveThisGift(gift(GiftVO::kGiftTypeStargem, 4),
                              [&statuses](const std::string& status) { statuses.push_back(status); });
    exchange();
    // The second gift has the same contents as the one just granted, and still the answer is
    // "capped" and not "refused". Only one request goes out, because the cap is tested before the
    // server is asked.
    player->stargemsCapped = true;
    GiftManager::giveThisGift(gift(GiftVO::kGiftTypeStargem, 4),
                              [&statuses](const std::string& status) { statuses.push_back(status); });
    exchange();
    EXPECT_EQ(statuses, (std::vector<std::string>{"okay", "capped"}));
    EXPECT_EQ(sentOf(GiftManager::kVerifyGiftReceived).size(), 1u);
    // A stargem gift changes two things, the currency and the count towards the cap. Both come
    // before the unboxing is recorded.
    EXPECT_EQ(player->calls, (std::vector<std::string>{"currency2 4 gift", "stargems counted 4", "unbox"}));
}

TEST_F(GiftManagerTest, AGiftGrantsAtMostTheLargestTheCatalogueOffers) {
    // The largest amount on offer is the highest in the last column over all rows: 5000 for lunar
    // and 5 for stargems. The player's level plays no part in this limit.
    loadTuning({{"GiftLunarThresholdsByLevel", {{1, 100, 250}, {10, 500, 5000}}},
                {"GiftStargemThresholdsByLevel", {{1, 1}, {30, 5}}}});
    GiftManager::unboxGift(*gift(GiftVO::kGiftTypeLunar, 2147483647));
    // Exactly the maximum passes unchanged and unlogged, so three gifts give two log lines.
    // unboxGift is called directly here, which is why no "unbox" appears in the journal; that
    // entry belongs to the claim.
    GiftManager::unboxGift(*gift(GiftVO::kGiftTypeLunar, 5000));
    GiftManager::unboxGift(*gift(GiftVO::kGiftTypeStargem, 1000000));
    EXPECT_EQ(player->calls, (std::vector<std::string>{"currency 5000 gift", "currency 5000 gift",
                                                       "currency2 5 gift", "stargems counted 5"}));
    EXPECT_EQ(countLog("grants the largest gift"), 2);
}

TEST_F(GiftManagerTest, AGiftGrantedIsNotClaimedAgainEvenWhenTheServerSaysOkay) {
    results[std::string(GiftManager::kVerifyGiftReceived)] = {rt::Value("okay")};
    std::vector<std::string> statuses;
    const auto record = [&statuses](const std::string& status) { statuses.push_back(status); };
    const auto claimed = gift(GiftVO::kGiftTypeLunar, 1500);
    // Two claims in one batch, then a third later: one grant.
    GiftManager::giveThisGift(claimed, record);
    // Nothing has been granted when this second claim is made, so it is sent as well. The first
    // answer grants the gift, and the second "okay" is turned into "refused" on the client.
    GiftManager::giveThisGift(claimed, record);
    exchange();
    // The gift is known as granted by now, so this claim is refused without a request: the count
    // of verifications stays at 2.
    GiftManager::giveThisGift(claimed, record);
    exchange();
    EXPECT_EQ(statuses, (std::vector<std::string>{"okay", "refused", "refused"}));
    EXPECT_EQ(player->calls, (std::vector<std::string>{"currency 1500 gift", "unbox"}));
    EXPECT_EQ(sentOf(GiftManager::kVerifyGiftReceived).size(), 2u);
}

TEST_F(GiftManagerTest, GiftsNamingNothingGrantNothing) {
    // No loot and no elements are loaded: the rune and the crystal name nothing.
    GiftManager::unboxGift(*gift(GiftVO::kGiftTypeRune, 12));
    // 20512 splits into element 2, attack 5 and defense 12. The log line names the element, not
    // the whole value.
    GiftManager::unboxGift(*gift(GiftVO::kGiftTypeCrystal, 20512));
    // A negative amount must not take currency away, and an unknown type such as 7 must not fall
    // through to one of the known types.
    GiftManager::unboxGift(*gift(GiftVO::kGiftTypeLunar, -500));
    GiftManager::unboxGift(*gift(7, 5));
    EXPECT_TRUE(player->calls.empty());
    EXPECT_EQ(countLog("a rune gift names no loot 12"), 1);
    EXPECT_EQ(countLog("a crystal gift names no element 2"), 1);
    EXPECT_EQ(countLog("grants nothing"), 1);
}

TEST_F(GiftManagerTest, ThePollAsksOncePerFiveMinutesOfServerTime) {
    GiftManager::onGameLoadComplete();
    // A second call must not add a second listener to the minute timer, or each due tick would ask
    // twice.
    GiftManager::onGameLoadComplete();
    // The end of loading counts as a poll, so the first request is due at 500300 and not at the
    // first tick.
    EXPECT_EQ(GiftManager::lastGiftPollTime(), kGiftTestStart);
    const auto tick = [this](double now) {
        // The clock moves before the event is sent, since the listener compares the server time
        // with the last poll.
        TimeManager::setServerTime(now);
        rt::Event event(rt::Event::kTimer);
        TimeManager::minuteTimer()->dispatchEvent(event);
        exchange();
    };
    tick(kGiftTestStart + 299);
    EXPECT_TRUE(sentOf(GiftManager::kGetGiftsForPlayerId).empty());
    // 300 seconds is enough, so the limit itself is included. The tick at 360 is only 60 seconds
    // after that poll and asks nothing.
    tick(kGiftTestStart + 300);
    tick(kGiftTestStart + 360);
    EXPECT_EQ(sentOf(GiftManager::kGetGiftsForPlayerId).size(), 1u) << "one listener, one poll";
    // No reply was set for this service, so it answers with the plain 1, which is no list of gifts
    // and is counted as 0.
    EXPECT_EQ(player->calls, (std::vector<std::string>{"counted 0"}));
    // The period runs from the last poll: 600 is 300 seconds after the one at 300.
    tick(kGiftTestStart + 600);
    EXPECT_EQ(sentOf(GiftManager::kGetGiftsForPlayerId).size(), 2u);
}

TEST(GiftManagerRules, LunarRoundsToHundredsHalfUp) {
    // 250 is two and a half hundreds and goes up to 300.
    EXPECT_EQ(GiftManager::lunarQuantity(250, 250, 0), 300);
    EXPECT_EQ(GiftManager::lunarQuantity(100, 100, 0.7), 100);
    EXPECT_EQ(GiftManager::lunarQuantity(100, 250, 0), 100);
    // The amount is chosen between the bounds first and rounded afterwards: 0.99 of the way from
    // 100 to 250 is about 248, which gives 200. Rounding the bounds first would have given 300.
    EXPECT_EQ(GiftManager::lunarQuantity(100, 250, 0.99), 200);
    EXPECT_EQ(GiftManager::lunarQuantity(500, 1000, 0.5), 800);
}

TEST(GiftManagerRules, FriendTypesAndCrystalFields) {
    // A name belongs to one single flag. No flag (0) and combinations such as 6 = 4 + 2 or 3 = 2 +
    // 1 fall back to "social".
    const std::vector<std::pair<uint32_t, std::string>> types = {
        {1, "gamecenter"}, {2, "facebook"}, {4, "alliance"}, {6, "social"}, {0, "social"}, {3, "social"}};
    for (const auto& [flags, name] : types)
        EXPECT_EQ(GiftManager::friendType(flags), name) << flags;
    GiftVO crystal;
    // The value packs three numbers as element * 10000 + attack * 100 + defense: 2 * 10000 + 5 *
    // 100 + 12 = 20512.
    crystal.m_GiftValue = 20512;
    EXPECT_EQ(crystal.crystalElementIndex(), 2);
    EXPECT_EQ(crystal.crystalAttack(), 5);
    EXPECT_EQ(crystal.crystalDefense(), 12);
}

TEST(GiftManagerRules, AGiftObjectReadsItsKeysWithDefaults) {
    const auto full = GiftManager::giftInfoFromObject(giftObject(4, 1, 77, 31, "123"));
    EXPECT_EQ(full->m_GiftStatus, 4);
    EXPECT_EQ(full->m_GiftType, 1);
    EXPECT_EQ(full->m_GiftValue, 77);
    EXPECT_EQ(full->m_TimeGiven, "123");
    ASSERT_TRUE(full->m_TheGiver);
    EXPECT_EQ(full->m_TheGiver->m_Id, 31);
    // Missing keys give a usable gift: type 0, the time "?" and no giver, so callers have to test
    // the giver before using it.
    const auto empty = GiftManager::giftInfoFromObject(rt::Value(rt::Object::create()));
    EXPECT_EQ(empty->m_GiftType, 0);
    EXPECT_EQ(empty->m_TimeGiven, "?");
    EXPECT_FALSE(empty->m_TheGiver);
    // A value that is no object at all also gives a gift with defaults, not a null pointer.
    EXPECT_EQ(GiftManager::giftInfoFromObject(rt::Value("junk"))->m_GiftValue, 0);
    // This test has no fixture, so it clears the player infos itself, as the fixture's TearDown
    // does for the others.
    managers::PlayerInfoManager::reset();
}

} // namespace

namespace {

TEST_F(GiftManagerTest, DescriptionsNameTheContents) {
    GiftVO gift;
    gift.m_GiftType = GiftVO::kGiftTypeStargem;
    gift.m_GiftValue = 5;
    const std::string gems = GiftManager::describeGift(gift);
    // rfind with position 0 can only match at the start, so this tests the prefix. The word after
    // the number is left open.
    EXPECT_EQ(gems.rfind("5 ", 0), 0u) << gems;
    gift.m_GiftType = GiftVO::kGiftTypeLunar;
    gift.m_GiftValue = 12500;
    const std::string lunar = GiftManager::describeGift(gift);
    // Amounts are written with a comma between the thousands.
    EXPECT_EQ(lunar.rfind("12,500 ", 0), 0u) << lunar;
    // The value 12500 is still set from the lunar gift. No rune has that id, and read as a crystal
    // it names element 1, which is not loaded, so both descriptions fall back to "?".
    gift.m_GiftType = GiftVO::kGiftTypeRune;
    EXPECT_EQ(GiftManager::describeGift(gift), "?") << "no such rune";
    gift.m_GiftType = GiftVO::kGiftTypeCrystal;
    EXPECT_EQ(GiftManager::describeGift(gift), "?");
}

} // namespace
