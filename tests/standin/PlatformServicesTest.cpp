/*
 * Registers push tokens for one player through the service, then reads the push_tokens table from
 * the database file, since the replies tell only whether a token was accepted. One row may remain
 * there, because the second token replaces the first.
 */
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace standin::test {
namespace {

class PlatformServices : public StandinFixture {
protected:
    std::vector<std::string> rows(const char* sql) {
        const auto database = openFile();
        std::vector<std::string> result;
        if (!database)
            return result;
        Statement row = database->query(sql);
        while (row.step())
            result.push_back(row.columnText(0));
        return result;
    }
};

TEST_F(PlatformServices, ThePlayersLatestPushTokenIsKept) {
    const Session session = client().start("push-uuid");
    for (const char* token : {"first-token", "second-token"})
        EXPECT_EQ(answer(session, "remoteNotificationToken", {rt::Value(token), rt::Value(0), rt::Value(2)}),
                  rt::Value(true));
    // The refused null comes last, so the query below also shows that it does not wipe the stored
    // token.
    EXPECT_EQ(answer(session, "remoteNotificationToken", {rt::Value::null(), rt::Value(0), rt::Value(2)}),
              rt::Value(false));
    EXPECT_EQ(rows("SELECT token || ' ' || profile FROM push_tokens"),
              std::vector<std::string>{"second-token 2"});
}

} // namespace
} // namespace standin::test
