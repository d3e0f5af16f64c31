#pragma once

// The fixture shared by the tests that run the client against the stand-in
// server on loopback: the server in-process with its test hooks, the curl
// transport, the manual clock, a fresh storage folder and the captured log
// (the server logs from its own threads).

#ifdef VEX_HAVE_STANDIN

#include "engine/defs/CatalogueServices.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TransactionManager.h"

#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/net/CurlHttpTransport.h"
#include "standin/Database.h"
#include "standin/Server.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vex::test {

class StandinClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Config::instance().reset();
        rt::Config::instance().set("storageDir", storage.path().string());
        rt::Log::reset();
        rt::Log::setConsoleOutput(false);
        rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
            const std::lock_guard lock(m_LogMutex);
            m_LogLines.push_back(std::string(channel) + ": " + std::string(message));
        });
        rt::Application::reset();
        managers::bindEngineServices();
    }

    // Subclasses reset their managers first.
    void TearDown() override {
        // The client's kept connections close first: the server's stop waits
        // for an idle kept connection.
        rt::setHttpTransport(nullptr);
        curl.reset();
        if (server)
            server->stop();
        rt::Application::reset();
        managers::SessionServices::install(nullptr);
        engine::CatalogueServices::install(nullptr);
        rt::Log::reset();
        rt::Config::instance().reset();
    }

    // Starts the stand-in with its test hooks on a fresh database and points
    // "serverUrl" at it. `curl` is made here, after the settings it reads;
    // the caller installs it (or a transport over it).
    void startStandin(standin::ServerOptions options = {}) {
        options.dbPath = serverFolder.file("standin.db");
        options.testHooks = true;
        server = std::make_unique<standin::Server>(std::move(options));
        ASSERT_GT(server->start(0), 0);
        rt::Config::instance().set("serverUrl", server->baseUrl());
        curl = std::make_shared<rt::CurlHttpTransport>();
    }

    // Runs frames until `isDone` (at most 10 s of real time).
    bool pumpUntil(const std::function<bool()>& isDone) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!isDone()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            rt::Application::instance().runFrame();
            curl->wait(5);
        }
        return true;
    }

    // Flushes the transaction queue on every pass, so calls queued meanwhile go out too.
    bool exchangeUntil(const std::function<bool()>& isDone) {
        return pumpUntil([&isDone] {
            managers::TransactionManager::flush();
            return isDone();
        });
    }

    // The server's own database, as tests insert into and read from it.
    std::unique_ptr<standin::Database> openDatabase() {
        std::string error;
        auto database = standin::Database::open(serverFolder.file("standin.db"), &error);
        EXPECT_TRUE(database) << error;
        return database;
    }

    httplib::Client hooks() const { return httplib::Client("127.0.0.1", server->port()); }
    void script(const nlohmann::json& fault) {
        auto result = hooks().Post("/__standin/script", fault.dump(), "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
    }
    // Every request the server was handed since its start or the last clear.
    nlohmann::json serverLog() {
        auto result = hooks().Get("/__standin/log");
        return result ? nlohmann::json::parse(result->body) : nlohmann::json();
    }
    void clearServerLog() { hooks().Post("/__standin/reset", "", "application/json"); }

    bool hasLog(std::string_view part) {
        const std::lock_guard lock(m_LogMutex);
        for (const std::string& line : m_LogLines) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    std::string allLog() {
        const std::lock_guard lock(m_LogMutex);
        std::string text;
        for (const std::string& line : m_LogLines)
            text += line + "\n";
        return text;
    }

    ManualClock::Installed clock;
    TempDir storage;
    TempDir serverFolder;
    std::unique_ptr<standin::Server> server;
    std::shared_ptr<rt::CurlHttpTransport> curl;

private:
    std::mutex m_LogMutex;
    std::vector<std::string> m_LogLines;
};

} // namespace vex::test

#endif
