// Special events on the stand-in: a run the operator adds is listed only
// inside its window.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

// Runs are added through the admin command on the server's database file, time is moved through
// the server's clock hook, and the result is read through the game's own service. The server keeps
// running throughout, so it has to notice rows added after its start.
class SpecialEventServices : public StandinFixture {
protected:
    // The command runs inside the test process with kServerTime as its current time. Its output is
    // captured and dropped; only the exit code counts, 0 for an added run and 2 for a refused one.
    int add(std::vector<std::string> options) {
        std::vector<std::string> arguments = {"add-special-event", "--db=" + databasePath().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::ostringstream out;
        std::ostringstream errors;
        return runAdminCommand(arguments, out, errors, kServerTime);
    }
    rt::ArrayPtr active(const Session& session) {
        const rt::Value reply = answer(session, "getActiveSpecialEvents");
        EXPECT_EQ(reply.get("success"), rt::Value(true));
        return reply.get("successMsg").as<rt::Array>();
    }
    // Steps add up, since each is relative to the current server time. ASSERT leaves only this
    // helper on failure, and the calling test goes on.
    void advance(int64_t seconds) {
        const auto result = client().http().Post(
            "/__standin/clock", "{\"advance\": " + std::to_string(seconds) + "}", "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
    }
};

TEST_F(SpecialEventServices, ARunIsListedOnlyInsideItsWindow) {
    const Session player = client().start("events-uuid");
    const std::string start = std::to_string(kServerTime + 100);
    const std::string finish = std::to_string(kServerTime + 200);
    ASSERT_EQ(add({"--event", "3", "--start", start, "--finish", finish, "--value", "50"}), 0);
    EXPECT_EQ(active(player)->length(), 0u) << "before its start";
    // This lands exactly on the start, kServerTime + 100, so the start belongs to the window.
    advance(100);
    const rt::ArrayPtr runs = active(player);
    ASSERT_EQ(runs->length(), 1u);
    EXPECT_EQ(runs->at(0).get("id").toNumber(), 1.0);
    EXPECT_EQ(runs->at(0).get("event").toNumber(), 3.0);
    EXPECT_EQ(runs->at(0).get("startTime").toNumber(), static_cast<double>(kServerTime + 100));
    EXPECT_EQ(runs->at(0).get("finishTime").toNumber(), static_cast<double>(kServerTime + 200));
    EXPECT_EQ(runs->at(0).get("value").toNumber(), 50.0);
    // The clock is now at kServerTime + 199, the last second inside the window. One more second
    // reaches the finish and the run is gone.
    advance(99);
    EXPECT_EQ(active(player)->length(), 1u);
    advance(1);
    EXPECT_EQ(active(player)->length(), 0u) << "the finish is outside the window";
}

TEST_F(SpecialEventServices, TheAdminCommandRefusesBadRuns) {
    // Each row breaks one rule: no event, event 0, a finish equal to the start, a negative start,
    // a finish too far off, a value that is not a number, and no value.
    const std::vector<std::vector<std::string>> bad = {
        {"--start", "1", "--finish", "2", "--value", "1"},
        {"--event", "0", "--start", "1", "--finish", "2", "--value", "1"},
        {"--event", "3", "--start", "5", "--finish", "5", "--value", "1"},
        {"--event", "3", "--start", "-1", "--finish", "5", "--value", "1"},
        {"--event", "3", "--start", "1", "--finish", "9999999999", "--value", "1"},
        {"--event", "3", "--start", "1", "--finish", "5", "--value", "nan"},
        {"--event", "3", "--start", "1", "--finish", "5"},
    };
    for (const auto& options : bad)
        EXPECT_EQ(add(options), 2) << options.size();
    EXPECT_EQ(add({"--event", "3", "--start", "1", "--finish", "5", "--value", "0.5", "--player", "1"}), 2);
}

} // namespace
} // namespace standin::test
