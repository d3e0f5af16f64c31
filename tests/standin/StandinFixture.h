#pragma once

#include "StandinClient.h"

#include "standin/Server.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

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

private:
    vex::test::TempDir m_Folder;
    std::unique_ptr<Server> m_Server;
    std::unique_ptr<StandinClient> m_Client;
};

} // namespace standin::test
