// Statistics events against the stand-in server on loopback: an event the
// client sends is stored for its player; a record that does not fit a row
// is refused by the server with the client's own rule.

#ifdef VEX_HAVE_STANDIN

#include "managers/ManagerTestSupport.h"
#include "managers/StandinClientTest.h"

#include "engine/app/Globals.h"
#include "managers/assets/LoadManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/session/vo/StatVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::PlatformManager;
using managers::StatsManager;
using managers::TransactionManager;

// Fixture that runs the client's real managers against a server started for the test. The managers
// are reached through static calls, so their state outlives the fixture object and TearDown has to
// reset each one that a test has touched.
class StatsStandinTest : public vex::test::StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        managers::SessionServices::install(std::make_shared<vex::test::RecordingSessionServices>());
        // A fatal assertion inside startStandin only leaves that function; the wrapper also ends
        // SetUp, so nothing goes on without a server.
        ASSERT_NO_FATAL_FAILURE(startStandin());
        rt::setHttpTransport(curl);
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        game::Globals::s_Manufacturer = "Loopback";
        managers::TimeManager::init();
        TransactionManager::init();
        PlatformManager::init();
        // PlatformManager::init can return before it is done, so the test pumps until inited()
        // holds; a timeout ends SetUp and prints the log.
        ASSERT_TRUE(pumpUntil([] { return PlatformManager::inited(); })) << allLog();
    }

    void TearDown() override {
        // Platform, transaction and time manager are reset in the reverse order of their init
        // calls, and the base fixture goes last because SetUp began with it.
        StatsManager::reset();
        PlatformManager::reset();
        TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
        StandinClientTest::TearDown();
    }

    // The stored rows as "player event stats".
    std::vector<std::string> storedRows() {
        std::string error;
        auto database = standin::Database::open(serverFolder.file("standin.db"), &error);
        EXPECT_TRUE(database) << error;
        // ASSERT_TRUE needs a void function, so a failed open is recorded by EXPECT_TRUE and ends
        // in an empty list, which fails the caller's comparison too.
        std::vector<std::string> rows;
        if (!database)
            return rows;
        standin::Statement row =
            database->query("SELECT player_id, event_id, stats, device FROM stat_events ORDER BY id");
        while (row.step()) {
            rows.push_back(std::to_string(row.columnInt(0)) + " " + std::to_string(row.columnInt(1)) + " " +
                           row.columnText(2) + " " + row.columnText(3));
        }
        return rows;
    }
};

TEST_F(StatsStandinTest, AnEventIsStoredForThePlayerAndAnOversizedRowIsRefused) {
    auto event = std::make_shared<managers::vo::StatEventVO>();
    event->id = 12;
    event->name = "coin_gain";
    for (const char* name : {"coin_source", "coin_gain_amount"}) {
        auto stat = std::make_shared<managers::vo::StatVO>();
        stat->name = name;
        stat->type = std::string(name) == "coin_source" ? "string" : "int big";
        event->stats->push(rt::Value(stat));
    }
    StatsManager::loadFinalize({event}, {});
    rt::ObjectPtr params = rt::Object::create();
    params->set("coin_source", rt::Value("quest reward"));
    params->set("coin_gain_amount", rt::Value(250));
    // The number 250 reaches the row as the text "250", and ahead of coin_source, although the
    // definition and the params both name coin_source first.
    StatsManager::event("coin_gain", params);

    // A record the client itself would never send: three 8-byte values.
    rt::ArrayPtr stats = rt::Array::create();
    for (int index = 0; index < 3; ++index) {
        rt::ObjectPtr value = rt::Object::create();
        value->set("type", rt::Value("int big"));
        value->set("val", rt::Value("1"));
        stats->push(rt::Value(value));
    }
    rt::ObjectPtr oversized = rt::Object::create();
    oversized->set("eventID", rt::Value(13));
    oversized->set("stats", rt::Value(stats));
    // A list declaring four billion entries with one present.
    rt::ArrayPtr sparseStats = rt::Array::create();
    // One text index is enough to stretch the length, so the record stays tiny while a loop up to
    // its length would run four billion times.
    sparseStats->set("4000000000", stats->at(0));
    rt::ObjectPtr sparse = rt::Object::create();
    sparse->set("eventID", rt::Value(14));
    sparse->set("stats", rt::Value(sparseStats));
    std::vector<std::string> answers;
    for (const rt::ObjectPtr& record : {oversized, sparse}) {
        TransactionManager::queue(
            "statEvent", [&answers](const rt::ArrayPtr& entry) { answers.push_back(entry->at(1).toString()); },
            record);
    }
    TransactionManager::flush();
    // The wait covers just the two hand-made records; the event was raised before they were
    // queued, and its row is looked up once both answers are in.
    ASSERT_TRUE(pumpUntil([&answers] { return answers.size() == 2; })) << allLog();

    EXPECT_EQ(answers, (std::vector<std::string>{"false", "false"}));
    // std::to_string of a double would add six decimals, as in 7.000000; the cast keeps whole
    // digits like those columnInt yields.
    const std::string playerId = std::to_string(static_cast<int64_t>(game::Globals::playerID));
    // A list of exactly one row also proves that events 13 and 14 left nothing behind.
    EXPECT_EQ(storedRows(), std::vector<std::string>{playerId + " 12 " +
                                                     R"([{"type":"int big","val":"250"},)"
                                                     R"({"type":"string","val":"quest reward"}] Loopback)"});
}

} // namespace

#endif
