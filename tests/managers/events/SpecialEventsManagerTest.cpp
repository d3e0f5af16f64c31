// Special events on the client: what each category does at its start and
// end, what a failed reply leaves alone, runs that ended while the game was
// closed, bonus tracking, the refresh clock and its callbacks.
#include "managers/events/SpecialEventsManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/DDLObject.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/vo/SpecialEventTag.h"
#include "managers/loot/GiftServices.h"
#include "managers/loot/LootManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using managers::GiftServices;
using managers::SpecialEventsManager;
using managers::TransactionManager;
using managers::vo::SpecialEventTag;

// The same id goes into the event definitions and into the tuning row that load() writes, so a
// macro event changes the very value that multiplier() reads.
constexpr int32_t kSpecialTestMacroId = 77;
constexpr const char* kSpecialTestMacroName = "specialTestRate";
// Used both for the rune row in load() and as the loot of a rune bonus event; the two must agree
// or the bonus finds no loot.
constexpr int32_t kSpecialTestRuneLoot = 12;

// A player of records and gifts only; its records outlive a "restart" of the manager.
class SpecialEventPlayer final : public GiftServices {
public:
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return dispatcher; }
    // Flattens a gift into one line, in the order source, type, variable, id, value, count, giver,
    // so a test can compare whole gifts and their order. A reward with an empty variable name
    // leaves two spaces in a row, as in "3 1  id 12".
    void addRewardGift(int32_t source, const engine::RewardTag& reward, std::string_view giver) override {
        gifts.push_back(std::to_string(source) + " " + std::to_string(reward.m_Type) + " " +
                        reward.m_GameVar + " id " + std::to_string(reward.getId()) + " value " +
                        std::to_string(reward.getValue()) + " count " + std::to_string(reward.getCount()) +
                        " " + std::string(giver));
    }
    // Looks up without creating: an unknown run gives null, which is how a lost record shows
    // itself.
    SpecialEventRecord getSpecialEventSaveData(int32_t id) override {
        const auto found = records.find(id);
        return found == records.end() ? nullptr : found->second;
    }
    // Creates a record on the first request and hands back the same one afterwards, so asking
    // again for a known run keeps its data.
    SpecialEventRecord addSpecialEventSaveData(int32_t id) override {
        // Indexing inserts a null entry for a new id, which the next lines fill before it is
        // returned.
        auto& record = records[id];
        if (!record) {
            record = io2::SpecialEventSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
            record->setEventId(id);
        }
        return record;
    }
    void removeSpecialEventSaveData(int32_t id) override { records.erase(id); }
    // Builds a separate list in ascending run id, so removing records while walking the result
    // does not disturb the walk.
    std::vector<SpecialEventRecord> specialEventSaveDatas() override {
        std::vector<SpecialEventRecord> list;
        for (const auto& [id, record] : records)
            list.push_back(record);
        return list;
    }

    // Carries traffic both ways: the fixture sends spending and rune gains through it, and a test
    // listens on it for the refresh event.
    std::shared_ptr<gpu2d::events::EventDispatcher> dispatcher =
        std::make_shared<gpu2d::events::EventDispatcher>();
    std::map<int32_t, SpecialEventRecord> records;
    std::vector<std::string> gifts;
};

// Builds a definition whose macro and beast ids are the same whatever the category, so a test
// picks the effect by category alone. The default value of NaN stands for a definition without a
// number of its own, leaving the run's value to decide.
std::shared_ptr<SpecialEventTag> eventTag(int32_t id, int32_t category, int32_t lootId = 0,
                                          double value = NAN) {
    auto tag = std::make_shared<SpecialEventTag>();
    tag->id = id;
    tag->name = "event" + std::to_string(id);
    tag->m_Category = category;
    tag->m_MacroId = kSpecialTestMacroId;
    tag->m_BeastId = 900;
    tag->m_LootId = lootId;
    tag->m_Value = value;
    return tag;
}

// {"id", "event", "value"} of one run.
rt::Value run(int32_t id, int32_t event, double value) {
    auto object = rt::Object::create();
    object->set("id", id);
    object->set("event", event);
    // The times are fixed and play no part in whether a run counts as active: finishTime 2 lies
    // far behind the fixture's clock of 100000, yet the run starts because the reply lists it.
    object->set("startTime", 1);
    object->set("finishTime", 2);
    object->set("value", value);
    return rt::Value(object);
}

// The list is present even when there are no runs. An empty list says that nothing is active and
// ends what was running, unlike a reply that lacks "successMsg".
rt::Value body(bool success, const std::vector<rt::Value>& runs) {
    auto object = rt::Object::create();
    object->set("success", success);
    auto list = rt::Array::create();
    for (const rt::Value& item : runs)
        list->push(item);
    object->set("successMsg", rt::Value(list));
    return rt::Value(object);
}

// Global because the callback is a plain function with nowhere to keep a count; SetUp sets it back
// to 0 for each test.
int refreshCallbacks = 0;
void countRefresh() {
    ++refreshCallbacks;
}

// Drives the manager with hand-built replies against a fake player. A test calls load() first,
// then passes lists of runs to the parser: a run that appears in a list starts, and one that drops
// out of it ends. Results are read from the player's gifts and records, the tuning value and the
// log.
class SpecialEventsManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        // A known starting time for the refresh clock; the tick test counts its seconds from here.
        managers::TimeManager::setServerTime(100000);
        player = std::make_shared<SpecialEventPlayer>();
        GiftServices::install(player);
        refreshCallbacks = 0;
        answerTransactionsWithGoodReplies();
    }
    void TearDown() override {
        // The manager is reset while the player is still installed, and the player is taken away
        // afterwards.
        SpecialEventsManager::reset();
        managers::LootManager::reset();
        GiftServices::install(nullptr);
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        ManagerTest::TearDown();
    }

    // The definitions, a tuning key and a rune loot through the data table, then init.
    void load(const std::vector<std::shared_ptr<SpecialEventTag>>& tags) {
        // The aliases must be known before the table is written and read back, or the tags would
        // not return from the bytes as their own classes.
        SpecialEventsManager::registerClassAliases();
        game::Macro::registerClassAliases();
        managers::LootManager::registerClassAliases();
        auto events = rt::VectorObject::create(SpecialEventTag::kAlias);
        for (const auto& tag : tags)
            events->items().push_back(rt::Value(tag));
        auto macro = std::make_shared<game::MacroValVO>();
        macro->id = kSpecialTestMacroId;
        macro->name = kSpecialTestMacroName;
        auto rows = rt::Array::create();
        // The tuning value is a list of rows; a single row holding 10 makes the unmodified value
        // 10.
        rows->push(rt::Value(rt::Vector<double>::create({10})));
        macro->valArr = rt::Value(rows);
        auto macros = rt::Array::create();
        macros->push(rt::Value(macro));
        auto rune = std::make_shared<engine::LootTag>();
        rune->id = kSpecialTestRuneLoot;
        rune->name = "rune12";
        rune->type = "inventory";
        rune->invenType = "rune";
        auto loot = rt::VectorObject::create(engine::LootTag::kAlias);
        loot->items().push_back(rt::Value(rune));
        auto table = rt::Object::create();
        table->set(SpecialEventsManager::kDataKey, rt::Value(events));
        table->set(game::Macro::kDataKey, rt::Value(macros));
        table->set("LootManager.lootTags", rt::Value(loot));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes, so it is put back to the start for
        // the reader.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // The managers start after the table has been read, since that is where their definitions
        // come from.
        game::Macro::init();
        managers::LootManager::init();
        SpecialEventsManager::init();
    }
    // A process restart: the manager forgets, the player's records stay.
    void restart(const std::vector<std::shared_ptr<SpecialEventTag>>& tags) {
        // The player is left installed with its records, so whatever the manager knows of earlier
        // runs after this must come from them. The tuning value is rebuilt as well, without the
        // multipliers applied before.
        SpecialEventsManager::reset();
        engine::Defs::current().reset();
        managers::LootManager::reset();
        managers::GlobalDataManager::reset();
        load(tags);
    }
    // The tuning value (10) times its run-time multiplier.
    double multiplier() const { return game::Macro::getVal(kSpecialTestMacroName); }
    // Takes a positive amount and sends it as a negative change, so spend(35) reports a
    // changeCount of -35.
    void spend(double amount) {
        auto payload = rt::Object::create();
        payload->set("varName", rt::Value("currency"));
        payload->set("changeCount", -amount);
        game::CustomEvent event("EVENT_GAME_VAR_CHANGE", rt::Value(payload));
        player->dispatcher->dispatchEvent(event);
    }
    // Reports a gain, so the count goes out positive, together with the id of the rune.
    void gainRune(int32_t id, double count) {
        auto payload = rt::Object::create();
        payload->set("id", id);
        payload->set("changeCount", count);
        game::CustomEvent event("EVENT_ADDED_EVO_ITEM", rt::Value(payload));
        player->dispatcher->dispatchEvent(event);
    }
    // Returns "(none)" for a missing record, to tell it apart from a record whose data is empty.
    std::string data(int32_t run) {
        const auto record = player->getSpecialEventSaveData(run);
        return record ? record->getData() : "(none)";
    }

    // The test keeps its own reference beside the installed one, so it can inspect gifts and
    // delete records behind the manager's back.
    std::shared_ptr<SpecialEventPlayer> player;
};

TEST_F(SpecialEventsManagerTest, AGoodwillGiftIsGrantedOnceAcrossARestart) {
    const std::vector<std::shared_ptr<SpecialEventTag>> tags = {
        eventTag(1, SpecialEventsManager::kEventGoodwillGiveaway, managers::LootManager::kLootIdLunarSingle),
        eventTag(2, SpecialEventsManager::kEventGoodwillGiveaway, 40, 7)};
    load(tags);
    // Run 10 brings its own value of 50. Run 11 brings 0, so the 7 from its definition is paid
    // instead.
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(10, 1, 50), run(11, 2, 0)})));
    EXPECT_EQ(player->gifts, (std::vector<std::string>{"3 4 currency id 504 value 50 count 50 driftholm_hq",
                                                       "3 4 currency2 id 40 value 7 count 7 driftholm_hq"}));
    EXPECT_EQ(data(10), "collected");
    // With the manager's memory gone, the "collected" mark in the records is what stops a second
    // payment.
    restart(tags);
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(10, 1, 50), run(11, 2, 0)})));
    // An empty list ends both runs; the end of a goodwill run pays nothing and leaves its record
    // in place.
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {})));
    EXPECT_EQ(player->gifts.size(), 2u);
    // The paid runs keep their records as the mark that they paid: listed
    // again by a later reply, they pay nothing.
    EXPECT_EQ(data(10), "collected");
    EXPECT_EQ(data(11), "collected");
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(10, 1, 50), run(11, 2, 0)})));
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {})));
    EXPECT_EQ(player->gifts.size(), 2u);
    EXPECT_EQ(player->records.size(), 2u);
}

TEST_F(SpecialEventsManagerTest, EveryPaidRunStaysPaidAndIdsPastTheirRangeAreRefused) {
    load({eventTag(1, SpecialEventsManager::kEventGoodwillGiveaway, managers::LootManager::kLootIdLunarSingle)});
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(1, 1, 5)})));
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {})));
    // Many runs come after it, each paid.
    for (int32_t id = 2; id <= 80; ++id) {
        ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(id, 1, 5)})));
        ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {})));
    }
    // One gift from run 1 and 79 from runs 2 to 80.
    ASSERT_EQ(player->gifts.size(), 80u);
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(1, 1, 5)})));
    EXPECT_EQ(player->gifts.size(), 80u) << "the first run listed again pays nothing";
    // A run id one past the 32-bit range would wrap to another run's.
    auto wrapping = rt::Object::create();
    // This is 2 to the power of 31, one above the largest int32_t. It is set by hand as a double
    // because run() takes a 32-bit id and could not carry it.
    wrapping->set("id", rt::Value(2147483648.0));
    wrapping->set("event", 1);
    wrapping->set("value", 5);
    // The reply as a whole still succeeds; a refused run does not fail the parse.
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {rt::Value(wrapping)})));
    EXPECT_EQ(player->gifts.size(), 80u);
    // Run 1 was active again from the reply before and is not in this list, so it has ended, and
    // the refused run has not taken its place.
    EXPECT_TRUE(SpecialEventsManager::activeStates().empty());
}

TEST_F(SpecialEventsManagerTest, AMultiplierRunsWhileActiveAndOnlyWhatWasAppliedIsUndone) {
    const std::vector<std::shared_ptr<SpecialEventTag>> tags = {
        eventTag(1, SpecialEventsManager::kEventMacroModification),
        eventTag(2, SpecialEventsManager::kEventMacroModification, 0, 0)};
    load(tags);
    const double before = multiplier();
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(10, 1, 2)})));
    // The value goes from 10 to 20. The same run listed again leaves it at 20 instead of 40, and
    // the empty list brings it back to 10.
    EXPECT_DOUBLE_EQ(multiplier(), before * 2);
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(10, 1, 2)})));
    EXPECT_DOUBLE_EQ(multiplier(), before * 2) << "a run still active is not applied again";
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {})));
    EXPECT_DOUBLE_EQ(multiplier(), before);
    // Applied here, its record lost: still undone.
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(11, 1, 2)})));
    // The record goes while the run is active, so the undo has to rest on what the manager itself
    // remembers having applied.
    player->records.erase(11);
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {})));
    EXPECT_DOUBLE_EQ(multiplier(), before);

    // A value of 0 (the definition's too) applies nothing and divides by nothing.
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(20, 2, 0)})));
    EXPECT_EQ(countLog("has no usable multiplier"), 1);
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {})));
    EXPECT_DOUBLE_EQ(multiplier(), before);

    // A run that ended while the game was closed: its value was never applied here.
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(30, 1, 4)})));
    restart(tags);
    EXPECT_DOUBLE_EQ(multiplier(), before);
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {})));
    EXPECT_DOUBLE_EQ(multiplier(), before);
    // Records of multiplier runs are removed at their end, unlike those of paid goodwill runs,
    // which stay as a mark.
    EXPECT_TRUE(player->records.empty());
}

TEST_F(SpecialEventsManagerTest, AFailedReplyChangesNothingButStillCallsBack) {
    load(
        {eventTag(1, SpecialEventsManager::kEventGoodwillGiveaway, managers::LootManager::kLootIdLunarSingle),
         eventTag(2, SpecialEventsManager::kEventMacroModification)});
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(10, 2, 2)})));
    // Run 10 doubles the tuning value, so this holds 20 and any undo would show as 10.
    const double running = multiplier();
    int refreshEvents = 0;
    player->dispatcher->addEventListener(SpecialEventsManager::kEventRefreshComplete,
                                         [&refreshEvents](gpu2d::events::Event&) { ++refreshEvents; });
    // Three forms of failure: a reply that says so, a null, and a value that is not an object.
    for (const rt::Value& failed : {body(false, {}), rt::Value::null(), rt::Value("junk")}) {
        SpecialEventsManager::refreshSpecialEvents(&countRefresh);
        // The handler takes an array with the reply at index 1; an empty object fills index 0.
        auto entry = rt::Array::create();
        entry->push(rt::Value(rt::Object::create()));
        entry->push(failed);
        SpecialEventsManager::onRefreshSpecialEventsComplete(entry);
    }
    // An array with no reply in it is tolerated. No callback is waiting by now, so the count stays
    // at one for each of the three failures.
    SpecialEventsManager::onRefreshSpecialEventsComplete(rt::Array::create());
    EXPECT_EQ(refreshCallbacks, 3);
    EXPECT_EQ(refreshEvents, 0);
    EXPECT_DOUBLE_EQ(multiplier(), running);
    EXPECT_EQ(SpecialEventsManager::activeStates().size(), 1u);
    EXPECT_TRUE(player->gifts.empty());

    // A success without a list says nothing of the runs: nothing ends.
    auto empty = rt::Object::create();
    empty->set("success", true);
    auto entry = rt::Array::create();
    entry->push(rt::Value(rt::Object::create()));
    entry->push(rt::Value(empty));
    SpecialEventsManager::onRefreshSpecialEventsComplete(entry);
    EXPECT_EQ(refreshEvents, 0);
    EXPECT_EQ(SpecialEventsManager::activeStates().size(), 1u);
    EXPECT_DOUBLE_EQ(multiplier(), running);
    // A run without an id is refused, and one with it kept.
    auto idless = rt::Object::create();
    idless->set("event", 2);
    auto list = rt::Array::create();
    list->push(rt::Value(idless));
    // The entry holds a reference to this object, so adding the list here also changes the reply
    // that is already inside it.
    empty->set("successMsg", rt::Value(list));
    SpecialEventsManager::onRefreshSpecialEventsComplete(entry);
    EXPECT_EQ(countLog("without a whole \"id\" is refused"), 1);
    EXPECT_TRUE(SpecialEventsManager::activeStates().empty()) << "the list names no run: run 10 ends";
    // The multiplier of 2 is taken out again: 20 becomes 10. The list held nothing but a refused
    // item, yet it still counts as a list and ends the runs it does not name.
    EXPECT_DOUBLE_EQ(multiplier(), running / 2);
}

TEST_F(SpecialEventsManagerTest, BonusesPayTheirShareAtTheEnd) {
    load({eventTag(1, SpecialEventsManager::kEventBonusRewardGiveaway,
                   managers::LootManager::kLootIdLunarMultiple),
          eventTag(2, SpecialEventsManager::kEventBonusRewardGiveaway, kSpecialTestRuneLoot),
          eventTag(3, SpecialEventsManager::kEventBonusRewardGiveaway, 999)});
    // The value of a bonus run is the share paid back: a tenth of the lunar spending, half of the
    // runes gained. Run 12 names a loot that is not in the table, which is logged and does not
    // stop the other two.
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(
        body(true, {run(10, 1, 0.1), run(11, 2, 0.5), run(12, 3, 1)})));
    EXPECT_EQ(countLog("names no loot 999"), 1);
    spend(35);
    spend(40);
    gainRune(12, 2);
    gainRune(15, 1);
    gainRune(12, 1);
    // Spending adds up to one number, 35 + 40. Rune gains are kept as id and count pairs in one
    // flat list, where the second gain of rune 12 joins its first pair: 2 + 1 = 3.
    EXPECT_EQ(data(10), "75");
    EXPECT_EQ(data(11), "12,3,15,1");
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {})));
    // A tenth of 75 is 7.5 and pays 8; half of 3 is 1.5 and pays 2; half of 1 is 0.5 and pays 1.
    // The lunar amount travels in the value with a count of 1, while runes carry theirs in the
    // count. Run 12 adds no gift.
    EXPECT_EQ(player->gifts,
              (std::vector<std::string>{"3 4 currency id 365 value 8 count 1 event_reward_gift",
                                        "3 1  id 12 value 0 count 2 event_reward_gift",
                                        "3 1  id 15 value 0 count 1 event_reward_gift"}));
}

TEST_F(SpecialEventsManagerTest, FinishedRunsWithoutDefinitionOrRecordAreSkippedWithOneLine) {
    load({eventTag(1, SpecialEventsManager::kEventGoodwillGiveaway, managers::LootManager::kLootIdLunarSingle)});
    // A record of a definition the data no longer has, and a running goodwill that lost its record.
    player->addSpecialEventSaveData(40)->setEventTagId(99);
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(10, 1, 5)})));
    EXPECT_EQ(countLog("finished event run 40 has no definition"), 1);
    EXPECT_EQ(player->records.count(40), 0u);
    // The manager still holds run 10 as active, so its end is reached without a record to read.
    player->records.erase(10);
    // Run 10 paid its gift when it started; clearing the list makes the last check cover its end
    // alone.
    player->gifts.clear();
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {})));
    EXPECT_EQ(countLog("finished event run 10 has no record"), 1);
    EXPECT_TRUE(player->gifts.empty());
}

TEST_F(SpecialEventsManagerTest, AScarcityOverrideHoldsWhileItsRunIsActive) {
    load({eventTag(1, SpecialEventsManager::kEventBreedingScarcityModification),
          eventTag(2, SpecialEventsManager::kEventActivityGiveaway)});
    engine::MonsterTag beast;
    // Matches the beast id that eventTag() puts into its definitions, which ties this hand-built
    // beast to the override.
    beast.id = 900;
    beast.m_BreedingScarcity = 3;
    EXPECT_EQ(beast.getBreedingScarcity(), 3);
    // Run 12 names event 5, which has no definition. It is logged and passed over, and the
    // override of run 10 still takes hold.
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(
        body(true, {run(10, 1, 9), run(11, 2, 1), run(12, 5, 1)})));
    EXPECT_EQ(countLog("Could not find event 5"), 1);
    EXPECT_EQ(beast.getBreedingScarcity(), 9);
    // Run 11 stays listed and run 10 does not, so the beast falls back from 9 to its own 3 while
    // another event goes on.
    ASSERT_TRUE(SpecialEventsManager::parseSpecialEventResponse(body(true, {run(11, 2, 1)})));
    EXPECT_EQ(beast.getBreedingScarcity(), 3);
    SpecialEventsManager::reset();
    EXPECT_EQ(beast.getBreedingScarcity(), 3) << "the default lookups change no beast";
}

TEST_F(SpecialEventsManagerTest, TicksAskAtMostOncePerMinuteAndACallbackRunsOnce) {
    load({});
    // The clock is set before the timer event is sent, because the refresh check compares against
    // the server time at that moment.
    const auto tick = [](double now) {
        managers::TimeManager::setServerTime(now);
        rt::Event event(rt::Event::kTimer);
        managers::TimeManager::fiveSecondTimer()->dispatchEvent(event);
    };
    tick(100000);
    EXPECT_EQ(SpecialEventsManager::lastRefreshTime(), 100000);
    tick(100030);
    // Exactly 60 seconds after the last refresh is still too early; the next one comes at 61.
    tick(100060);
    EXPECT_EQ(SpecialEventsManager::lastRefreshTime(), 100000);
    tick(100061);
    EXPECT_EQ(SpecialEventsManager::lastRefreshTime(), 100061);

    SpecialEventsManager::refreshSpecialEvents(&countRefresh);
    // The same callback is handed over twice before a reply arrives, and it still runs once.
    SpecialEventsManager::refreshSpecialEvents(&countRefresh);
    // Sends what is queued; the frames after it give the prepared reply time to come back and run
    // the callback.
    TransactionManager::flush();
    runFrames(5);
    EXPECT_EQ(refreshCallbacks, 1);
    int asked = 0;
    // One request can carry several services, so the count goes through the services of each. The
    // two ticks that moved the clock and the two direct calls together lead to a single ask.
    for (const auto& request : transactionRequests)
        for (const std::string& service : request.services())
            asked += service == SpecialEventsManager::kGetActiveSpecialEvents ? 1 : 0;
    EXPECT_EQ(asked, 1) << "one request waits at a time";
}

} // namespace
