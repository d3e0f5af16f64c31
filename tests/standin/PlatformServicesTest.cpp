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
    // The answer of the batch's only transaction.
    rt::Value answer(const Session& session, const char* service, std::vector<rt::Value> params) {
        const auto body = client().sendBatch(session, StandinClient::batch({{service, std::move(params)}}));
        EXPECT_TRUE(body);
        const rt::ArrayPtr reply = body ? StandinClient::decodeReply(*body) : nullptr;
        EXPECT_TRUE(reply) << (body ? *body : "");
        if (!reply)
            return rt::Value::null();
        return reply->at(1).as<rt::Array>()->at(0).as<rt::Array>()->at(1);
    }

    std::vector<std::string> rows(const char* sql) {
        std::string error;
        const auto database = Database::open(databasePath(), &error);
        EXPECT_TRUE(database) << error;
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
    EXPECT_EQ(answer(session, "remoteNotificationToken", {rt::Value::null(), rt::Value(0), rt::Value(2)}),
              rt::Value(false));
    EXPECT_EQ(rows("SELECT token || ' ' || profile FROM push_tokens"),
              std::vector<std::string>{"second-token 2"});
}

} // namespace
} // namespace standin::test
