/*
 * Fires stat events at StatsManager and checks what reaches the server and what reaches the log.
 * Definitions come either from the small builders, passed straight to loadFinalize, or from a data
 * table that init reads. An event is turned into a record and queued as a "statEvent" transaction;
 * the fixture then flushes the queue, decodes the captured requests and hands the records back.
 * Row size, value conversion and name normalising are also tested by direct calls, without the
 * fixture. StatsManager's state is static, so definitions must be loaded before an event is fired
 * and reset afterwards.
 */
#include "managers/session/StatsManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/DbStatVO.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/session/vo/StatOptionGroupVO.h"
#include "managers/session/vo/StatOptionVO.h"
#include "managers/session/vo/StatVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using managers::StatsManager;
using managers::TransactionManager;
using managers::vo::DbStatVO;

// One stat of an event definition. The group id matters for stats of type "options", where it must
// equal the id of a group from makeGroup; other types leave it at 0.
struct StatDecl {
    std::string name;
    std::string type;
    int32_t optionGroupId = 0;
};

// Stats keep the order given here, which lets a test declare them smallest first and see them sent
// in another order. The type text is stored as written, without normalising.
std::shared_ptr<managers::vo::StatEventVO> makeEvent(int32_t id, std::string name,
                                                     std::vector<StatDecl> stats) {
    auto event = std::make_shared<managers::vo::StatEventVO>();
    event->id = id;
    event->name = std::move(name);
    for (const StatDecl& decl : stats) {
        auto stat = std::make_shared<managers::vo::StatVO>();
        stat->name = decl.name;
        stat->type = decl.type;
        stat->optionGroupID = decl.optionGroupId;
        event->stats->push(rt::Value(stat));
    }
    return event;
}

// Options are numbered from 1 in list order, so {keep, sell} become 1 and 2. Those ids are what a
// record carries, and 0 stays free for an option the caller left out.
std::shared_ptr<managers::vo::StatOptionGroupVO>
makeGroup(int32_t id, std::string name,
          std::vector<std::pair<std::string, std::vector<std::string>>> options) {
    auto group = std::make_shared<managers::vo::StatOptionGroupVO>();
    group->id = id;
    group->name = std::move(name);
    int32_t optionId = 1;
    for (auto& [optionName, aliases] : options) {
        auto option = std::make_shared<managers::vo::StatOptionVO>();
        option->name = optionName;
        option->id = optionId++;
        for (const std::string& alias : aliases)
            option->aliases->push(rt::Value(alias));
        group->options->push(rt::Value(option));
    }
    return group;
}

rt::ObjectPtr params(std::vector<std::pair<std::string, rt::Value>> entries) {
    rt::ObjectPtr object = rt::Object::create();
    for (auto& [key, value] : entries)
        object->set(key, value);
    return object;
}

class StatsManagerTest : public vex::test::ManagerTest {
protected:
    // The base fixture comes first, then the session values, then the transaction queue the events
    // go through. The fixed server time is what the records show as their "time".
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        managers::TimeManager::setServerTime(1700000000);
    }
    // Definitions and observer would otherwise outlive the test, and an observer may hold
    // references to a test's local variables.
    void TearDown() override {
        StatsManager::reset();
        ManagerTest::TearDown();
    }

    // The records of every "statEvent" sent so far.
    std::vector<rt::Value> sentRecords() {
        // Events only wait in the queue until a flush, so without this there would be no request
        // to read. The loop covers all requests captured so far, so a second call returns the
        // earlier records again.
        TransactionManager::flush();
        std::vector<rt::Value> records;
        for (const rt::HttpRequest& request : fake->requests()) {
            const vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
            for (uint32_t index = 0; index < decoded.batch->length(); ++index) {
                const rt::Value entry = decoded.batch->at(index);
                // A batch entry holds the service name under "0" and its parameter list under "1";
                // the record is the first parameter. Entries for other services are passed over.
                if (entry.get("0").toString() == "statEvent")
                    records.push_back(entry.get("1").get("0"));
            }
        }
        return records;
    }
    // The log puts the name in front of a message that already starts with it, so expected lines
    // begin with "StatsManager: " twice. Lines containing "Stats Manager: event", spelled with a
    // space, are not errors and are left out.
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : logLines) {
            if (line.rfind("StatsManager: ", 0) == 0 &&
                line.find("Stats Manager: event") == std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }
};

// ---- the row check ----------------------------------------------------------------------------

TEST(StatsManagerRowFit, CountsValuesOfEachSizeAndBiggerAgainstTheColumns) {
    // Each pair is a stat type and how many values of it the event has; a null error means the row
    // fits.
    struct Case {
        std::vector<std::pair<std::string_view, int>> values;
        const char* error;
    };
    // Limits are cumulative: a value counts against its own size and against each smaller one. Two
    // big and five medium ints make 7 values of size 3 or bigger where 6 fit, although the two big
    // ones alone are within their limit of 2. Twenty plain ints pass despite the limit of 18 for
    // size 1 or bigger, so that type is not counted there.
    const std::vector<Case> cases = {
        {{{StatsManager::STAT_TYPE_BOOLEAN, 9},
          {StatsManager::STAT_TYPE_INT_SMALL, 6},
          {StatsManager::STAT_TYPE_INT_BIG, 1}},
         nullptr},
        {{{StatsManager::STAT_TYPE_INT, 20}}, nullptr},
        {{{StatsManager::STAT_TYPE_INT_BIG, 2}, {StatsManager::STAT_TYPE_DATE, 4}}, nullptr},
        {{{StatsManager::STAT_TYPE_INT_BIG, 3}},
         "StatsManager: unable to save stat 'e' because there were 3 stat values of size 8 or bigger and "
         "only 2 "
         "will fit in the database table row."},
        {{{StatsManager::STAT_TYPE_INT_BIG, 2}, {StatsManager::STAT_TYPE_INT_MED, 5}},
         "StatsManager: unable to save stat 'e' because there were 7 stat values of size 3 or bigger and "
         "only 6 "
         "will fit in the database table row."},
        {{{StatsManager::STAT_TYPE_OPTIONS, 10}, {StatsManager::STAT_TYPE_ID, 9}},
         "StatsManager: unable to save stat 'e' because there were 19 stat values of size 1 or bigger and "
         "only "
         "18 will fit in the database table row."},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> sizes;
        for (const auto& [type, count] : c.values)
            sizes.insert(sizes.end(), count, StatsManager::statSizeByType(type));
        const auto error = StatsManager::rowFitError("e", sizes);
        if (c.error) {
            // A missing error shows up as "fits" in the failure text instead of reading an empty
            // optional.
            EXPECT_EQ(error.value_or("fits"), c.error);
        } else {
            EXPECT_FALSE(error.has_value()) << error.value_or("");
        }
    }
}

// Three big ints exceed the two that fit, and the whole event is dropped rather than cut down to
// two values. The second event shows that later ones still go out, and that null parameters are
// fine for an event without stats.
TEST_F(StatsManagerTest, AnEventThatDoesNotFitIsDroppedWithTheMessage) {
    StatsManager::loadFinalize({makeEvent(5, "big", {{"a", "int big"}, {"b", "int big"}, {"c", "int big"}}),
                                makeEvent(6, "fits", {})},
                               {});
    StatsManager::event("big", params({{"a", rt::Value(1)}, {"b", rt::Value(2)}, {"c", rt::Value(3)}}));
    StatsManager::event("fits", nullptr);

    const auto records = sentRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].get("eventID").toInt32(), 6);
    EXPECT_EQ(errorLines(), std::vector<std::string>{
                                "StatsManager: StatsManager: unable to save stat 'big' because there were 3 "
                                "stat values of size 8 or bigger and only 2 will fit in the database table "
                                "row."});
}

// ---- value conversion -------------------------------------------------------------------------

TEST(StatsManagerConversion, DatesAndTimesConvertBooleansStay) {
    // The expected text is what "val" reads as after conversion; isBadDate marks the inputs that
    // must also log one line.
    struct Case {
        std::string_view type;
        rt::Value value;
        std::string sent;
        bool isBadDate = false;
    };
    const double start = StatsManager::SMALL_TIME_START;
    // A date packs into (year - 1900) * 65536 + month * 256 + day, so 2015.09.18 gives 7536640 +
    // 2304 + 18 = 7538962. Month and day 0 are accepted. A year before 1900, a month 13 or a
    // missing part leaves the text unchanged and logs it, while a number given as a date passes
    // through silently. Small times are hours since SMALL_TIME_START and keep their fraction: 1800
    // seconds become 0.5.
    const std::vector<Case> cases = {
        {StatsManager::STAT_TYPE_DATE, rt::Value("2015.09.18"), std::to_string(115 * 65536 + 9 * 256 + 18)},
        {StatsManager::STAT_TYPE_DATE, rt::Value("2100.12.31"), std::to_string(200 * 65536 + 12 * 256 + 31)},
        {StatsManager::STAT_TYPE_DATE, rt::Value("2015.00.00"), std::to_string(115 * 65536)},
        {StatsManager::STAT_TYPE_DATE, rt::Value("1899.01.01"), "1899.01.01", true},
        {StatsManager::STAT_TYPE_DATE, rt::Value("2015.13.01"), "2015.13.01", true},
        {StatsManager::STAT_TYPE_DATE, rt::Value("2015.09"), "2015.09", true},
        {StatsManager::STAT_TYPE_DATE, rt::Value(12345), "12345"},
        {StatsManager::STAT_TYPE_SMALL_TIME, rt::Value(start), "0"},
        {StatsManager::STAT_TYPE_SMALL_TIME, rt::Value(start + 3600), "1"},
        {StatsManager::STAT_TYPE_SMALL_TIME, rt::Value(start + 1800), "0.5"},
        {StatsManager::STAT_TYPE_BOOLEAN, rt::Value(true), "true"},
        {StatsManager::STAT_TYPE_BOOLEAN, rt::Value(false), "false"},
        {StatsManager::STAT_TYPE_INT, rt::Value(1.5), "1.5"},
    };
    std::vector<std::string> logged;
    rt::Log::setConsoleOutput(false);
    // Only the message is kept, so the name appears once here and not twice as in the fixture's
    // log lines.
    rt::Log::setSink(
        [&](rt::LogLevel, std::string_view, std::string_view message) { logged.emplace_back(message); });
    for (const Case& c : cases) {
        logged.clear();
        DbStatVO stat(std::string(c.type), c.value);
        // The conversion changes the stat in place; the type must come out as it went in.
        StatsManager::formatDbStat(stat);
        EXPECT_EQ(stat.toObject()->get("val").toString(), c.sent) << c.value.toString();
        EXPECT_EQ(stat.toObject()->get("type").toString(), c.type);
        EXPECT_EQ(logged.size(), c.isBadDate ? 1u : 0u) << c.value.toString();
        if (c.isBadDate && !logged.empty()) {
            EXPECT_EQ(logged[0], "StatsManager: Bad date format in stat: " + c.value.toString());
        }
    }
    // The sink refers to the local list, so it has to be removed before this function returns.
    rt::Log::reset();
}

// Normalising lowers the case and removes underscores and spaces. Option names and aliases are
// compared in this form.
TEST(StatsManagerConversion, NamesNormalise) {
    EXPECT_EQ(StatsManager::sanitizeString("Keep_It Now"), "keepitnow");
    EXPECT_EQ(StatsManager::sanitizeString("Sell_Later"), "selllater");
}

// ---- options and unknown names ----------------------------------------------------------------

TEST_F(StatsManagerTest, OptionsMatchNamesAndAliasesAfterNormalising) {
    // "Keep" matches an option's name and is sent as its id 1. "Sell_Later" becomes "selllater",
    // an alias of the second option, and is sent as 2.
    StatsManager::loadFinalize({makeEvent(9, "new_pet", {{"funnel", "options", 3}})},
                               {makeGroup(3, "funnel", {{"keep", {}}, {"sell", {"selllater"}}})});
    StatsManager::event("new_pet", params({{"funnel", rt::Value("Keep")}}));
    StatsManager::event("new_pet", params({{"funnel", rt::Value("Sell_Later")}}));

    const auto records = sentRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].get("stats").get("0").get("val").toString(), "1");
    EXPECT_EQ(records[1].get("stats").get("0").get("val").toString(), "2");
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(StatsManagerTest, UnknownEventsAndOptionsLogOneLineAndSendNothing) {
    // The second event points at group 4, which is not loaded, so even an otherwise good option
    // name cannot be resolved.
    StatsManager::loadFinalize({makeEvent(9, "new_pet", {{"funnel", "options", 3}}),
                                makeEvent(10, "lost_group", {{"funnel", "options", 4}})},
                               {makeGroup(3, "funnel", {{"keep", {}}})});
    StatsManager::event("no_such_event", params({}));
    StatsManager::event("new_pet", params({{"funnel", rt::Value("Give Away")}}));
    StatsManager::event("lost_group", params({{"funnel", rt::Value("keep")}}));

    EXPECT_TRUE(sentRecords().empty());
    // One line for each failed call, in call order. The option appears as "giveaway" because it is
    // normalised before the lookup.
    EXPECT_EQ(errorLines(),
              (std::vector<std::string>{
                  "StatsManager: StatsManager: unrecognized event - 'no_such_event'",
                  "StatsManager: StatsManager: bad option name of giveaway passed to option group 'funnel'.",
                  "StatsManager: StatsManager: bad option group id of: 4"}));
}

// Unlike an unknown option, which drops the event, an absent one still sends the record, with the
// reserved id 0.
TEST_F(StatsManagerTest, AMissingOptionGoesAsOptionZeroWithOneLine) {
    StatsManager::loadFinalize({makeEvent(9, "new_pet", {{"funnel", "options", 3}})},
                               {makeGroup(3, "funnel", {{"keep", {}}})});
    StatsManager::event("new_pet", params({}));

    const auto records = sentRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].get("stats").get("0").get("val").toString(), "0");
    EXPECT_EQ(errorLines(),
              (std::vector<std::string>{
                  "StatsManager: StatsManager: event 'new_pet' call was missing stat 'funnel'."}));
}

TEST_F(StatsManagerTest, NumericKeysOutsideInt32FindNothing) {
    // Events 1 and -1 exist because 4294967297 and -4294967297 would turn into exactly those ids
    // if cut to 32 bits. The lookup of "1" at the end shows that numeric keys in range do work.
    StatsManager::loadFinalize({makeEvent(1, "one", {}), makeEvent(-1, "minus_one", {})}, {});
    for (const char* key : {"4294967297", "-4294967297", "1e300", "2147483648"})
        EXPECT_FALSE(StatsManager::getEvent(key)) << key;
    EXPECT_TRUE(StatsManager::getEvent("1"));
}

// ---- the sent record --------------------------------------------------------------------------

TEST_F(StatsManagerTest, SendsOneRecordPerEventLargestValuesFirst) {
    game::Globals::m_AbTestId = 7;
    game::Globals::m_AbTestGroupId = 2;
    // Declared with the smallest value first, so the order checked below can only come from
    // sorting by size.
    StatsManager::loadFinalize(
        {makeEvent(42, "coin_gain", {{"flag", "boolean"}, {"ip", "IP address val"}, {"amount", "int big"}})},
        {});
    // "extra" is not in the definition: it is logged and left out, but the record still goes out.
    // The next two calls lack "amount", which accounts for the two missing-stat lines.
    StatsManager::event("coin_gain", params({{"flag", rt::Value(true)},
                                             {"ip", rt::Value("1.2.3.4")},
                                             {"amount", rt::Value(5)},
                                             {"extra", rt::Value(1)}}));
    StatsManager::event("coin_gain", params({{"flag", rt::Value(false)}, {"ip", rt::Value("1.2.3.4")}}));
    game::Globals::s_ProfileId = game::Globals::kProfileStore;
    // The flag given here must appear in the third record alone; the first still has flags 0
    // although the flush comes later.
    StatsManager::eventEx("coin_gain", StatsManager::kEventFlagsEnableMixpanel, nullptr);

    const auto records = sentRecords();
    ASSERT_EQ(records.size(), 3u);
    const rt::Value& record = records[0];
    EXPECT_EQ(record.get("eventID").toInt32(), 42);
    EXPECT_EQ(record.get("time").toString(), "1700000000");
    // The time travels as a string, not as a number.
    EXPECT_TRUE(record.get("time").isString());
    EXPECT_EQ(record.get("abTestID").toInt32(), 7);
    EXPECT_EQ(record.get("abTestGroupID").toInt32(), 2);
    EXPECT_EQ(record.get("playerLevel").toInt32(), 0);
    EXPECT_EQ(record.get("flags").toInt32(), 0);
    EXPECT_EQ(record.get("device").toString(), "Test device");
    EXPECT_EQ(record.get("version").toInt32(), 1);
    std::string stats;
    for (int index = 0; index < 3; ++index) {
        const rt::Value entry = record.get("stats").get(std::to_string(index));
        stats += "[" + entry.get("type").toString() + ":" + entry.get("val").toString() + "]";
    }
    // The type is sent in lower case although the definition says "IP address val".
    EXPECT_EQ(stats, "[int big:5][ip address val:1.2.3.4][boolean:true]");
    EXPECT_EQ(countLog("called with unrecognized stat 'extra'."), 1);
    EXPECT_EQ(countLog("call was missing stat 'amount'."), 2);
    EXPECT_EQ(records[2].get("flags").toInt32(), 1);
}

// With no definitions loaded an event is ignored without a log line, whereas an unknown name after
// loading is reported.
TEST_F(StatsManagerTest, NothingBeforeInit) {
    StatsManager::event("anything", params({}));
    EXPECT_TRUE(sentRecords().empty());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(StatsManagerTest, DefinitionsComeFromTheDataTableThroughTheirAliases) {
    // The aliases have to be registered before the table is written and read, so that the
    // definitions come back as their own classes and not as plain objects.
    StatsManager::registerClassAliases();
    // Wraps the items in a typed vector that carries the alias of its element class.
    auto list = [](std::vector<rt::Value> items, const char* alias) {
        auto vector = rt::VectorObject::create(alias);
        vector->items() = std::move(items);
        return rt::Value(vector);
    };
    rt::ObjectPtr table = rt::Object::create();
    table->set(StatsManager::kDataKeyEvents,
               list({rt::Value(makeEvent(3, "new_pet", {{"funnel", "options", 8}}))},
                    managers::vo::StatEventVO::kAlias));
    table->set(StatsManager::kDataKeyOptionGroups,
               list({rt::Value(makeGroup(8, "funnel", {{"keep", {"hold"}}}))},
                    managers::vo::StatOptionGroupVO::kAlias));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    // Writing leaves the position at the end; reading has to begin at the start.
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);

    // Takes the definitions from the table just read, so it must come after readByteArray.
    StatsManager::init();
    // The event is found by its id instead of its name, and "HOLD" reaches option 1 through the
    // alias "hold".
    StatsManager::event("3", params({{"funnel", rt::Value("HOLD")}}));
    managers::GlobalDataManager::reset();

    const auto records = sentRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].get("stats").get("0").get("val").toString(), "1");
}

} // namespace

namespace {

TEST_F(StatsManagerTest, TheObserverSeesEachKnownEventWithItsParametersUntilReset) {
    StatsManager::loadFinalize({makeEvent(6, "fits", {{"a", "int"}})}, {});
    std::vector<std::string> seen;
    // A null parameter object is passed on as null, which the observer records as " -".
    StatsManager::setEventObserver([&seen](std::string_view name, const rt::ObjectPtr& params) {
        seen.push_back(std::string(name) + (params ? " " + params->get("a").toString() : std::string(" -")));
    });
    StatsManager::event("fits", params({{"a", rt::Value(7)}}));
    StatsManager::event("fits", nullptr);
    // An unknown name is rejected before the observer is told, so it adds nothing to the list.
    StatsManager::event("no_such_event", params({}));
    EXPECT_EQ(seen, (std::vector<std::string>{"fits 7", "fits -"}));
    StatsManager::reset();
    // The reset also cleared the definitions. Without loading them again the event would be
    // ignored anyway, and the check would prove nothing about the observer.
    StatsManager::loadFinalize({makeEvent(6, "fits", {{"a", "int"}})}, {});
    StatsManager::event("fits", nullptr);
    EXPECT_EQ(seen.size(), 2u) << "reset removes the observer";
}


// The alliance's events as AllianceManager::fireStat sends them (the
// alliance's id and member count where it has one, the player's level and
// medals always): the bundled definitions know each, with these stats.
TEST_F(StatsManagerTest, TheBundledDefinitionsTakeEveryAllianceEventAsItIsSent) {
    vex::test::loadContentTable();
    StatsManager::registerClassAliases();
    StatsManager::init();
    const auto member = [] {
        return params({{"allianceId", rt::Value(7)}, {"memberCount", rt::Value(3)},
                       {"playerLevel", rt::Value(30)}, {"playerMedals", rt::Value(420)}});
    };
    // Leaves out memberCount, so the definitions of the events sent this way must not list it, or
    // a missing-stat line would be logged.
    const auto alone = [] {
        return params({{"allianceId", rt::Value(7)}, {"playerLevel", rt::Value(30)}, {"playerMedals", rt::Value(420)}});
    };
    const std::vector<std::pair<const char*, rt::ObjectPtr>> events = {
        {"allianceJoin", member()},        {"allianceJoinRequest", member()}, {"allianceJoinRequestRejected", alone()},
        {"allianceCreate", alone()},       {"allianceChatMessage", member()}, {"allianceReplayShare", member()}};
    for (const auto& [name, values] : events)
        StatsManager::event(name, values);
    managers::GlobalDataManager::reset();
    // An unknown event name or a stat missing from the call would leave a line here; the count
    // after it shows that no event was dropped.
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
    EXPECT_EQ(sentRecords().size(), events.size());
}

} // namespace
