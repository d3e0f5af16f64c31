#pragma once

#include "StandinClient.h"

#include "rt/lang/Array.h"
#include "rt/lang/Value.h"
#include "standin/Database.h"
#include "standin/Server.h"
#include "standin/Statement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace standin::test {

// An in-process server with test hooks on a fresh database file, its clock
// fixed, and a client for it.
class StandinFixture : public ::testing::Test {
protected:
    static constexpr int64_t kServerTime = 1700000000;

    void SetUp() override { startServer(); }

    void startServer(ServerOptions options = {}) {
        options.dbPath = databasePath();
        options.testHooks = true;
        if (!options.clock)
            options.clock = [] { return kServerTime; };
        m_Server = std::make_unique<Server>(std::move(options));
        addServices(m_Server->services());
        const int port = m_Server->start(0);
        ASSERT_GT(port, 0);
        m_Client = std::make_unique<StandinClient>(port);
    }
    // Services a test adds before the server starts.
    virtual void addServices(ServiceRegistry&) {}

    std::filesystem::path databasePath() const { return m_Folder.file("standin.db"); }
    StandinClient& client() { return *m_Client; }
    Server& server() { return *m_Server; }

    // Element 1 of the reply entry of a batch of this one transaction.
    rt::Value answer(const Session& session, const char* service, std::vector<rt::Value> params = {}) {
        const auto body = client().sendBatch(session, StandinClient::batch({{service, std::move(params)}}));
        EXPECT_TRUE(body);
        const rt::ArrayPtr reply = body ? StandinClient::decodeReply(*body) : nullptr;
        EXPECT_TRUE(reply) << (body ? *body : "");
        return reply ? reply->at(1).as<rt::Array>()->at(0).as<rt::Array>()->at(1) : rt::Value::null();
    }

    // The defender offered to the attacker by the opponent search, now: a
    // raid is only begun on such a player.
    void offer(const Session& attacker, int64_t defenderId) {
        openFile()
            ->query("INSERT OR REPLACE INTO pvp_offers (viewer_id, player_id, offered_at) VALUES (?, ?, ?)",
                    attacker.playerId, defenderId, m_Server->now())
            .run();
    }

    // The server's database file, as tests insert into and read from it.
    std::unique_ptr<Database> openFile() {
        std::string error;
        auto database = Database::open(databasePath(), &error);
        EXPECT_TRUE(database) << error;
        return database;
    }

private:
    vex::test::TempDir m_Folder;
    std::unique_ptr<Server> m_Server;
    std::unique_ptr<StandinClient> m_Client;
};

} // namespace standin::test
