#pragma once

// The player against the stand-in server on loopback, through the real
// transaction queue: a session is started (settings, clock, transaction queue,
// platform sign-in), then a main player is made that is not loaded from the
// server, with recording services. A test that needs catalogues loads them in
// loadData; one that wants a default service through the real server derives
// its own services in makeServices.

#ifdef VEX_HAVE_STANDIN

#include "engine/DDLRegistry.h"
#include "engine/Defs.h"
#include "game/Globals.h"
#include "game/Player.h"
#include "game/PlayerServices.h"
#include "game/managers/ManagerTestSupport.h"
#include "game/managers/StandinClientTest.h"
#include "generated/io2/Io2Global.h"
#include "managers/GlobalDataManager.h"
#include "managers/LoadManager.h"
#include "managers/PlatformManager.h"
#include "managers/TimeManager.h"
#include "managers/TransactionManager.h"
#include "rt/lang/Object.h"
#include "standin/Database.h"
#include "standin/Statement.h"
#include "support/FakePlayerServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

class PlayerStandinFixture : public StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        managers::SessionServices::install(std::make_shared<RecordingSessionServices>());
        ASSERT_NO_FATAL_FAILURE(startStandin());
        rt::setHttpTransport(curl);
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        game::Globals::s_Manufacturer = "Loopback";
        managers::TimeManager::init();
        managers::TransactionManager::init();
        managers::PlatformManager::init();
        ASSERT_TRUE(pumpUntil([] { return managers::PlatformManager::inited(); })) << allLog();
        ASSERT_NO_FATAL_FAILURE(loadData());

        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        game::Player::reset();
        game::Player::resetServerStatics();
        services = makeServices();
        previousServices = game::PlayerServices::install(services);
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        main = game::Player::create(rt::Value(options));
        game::Player::setPlayer(main);
    }

    void TearDown() override {
        main.reset();
        game::Player::reset();
        game::Player::resetServerStatics();
        game::PlayerServices::install(std::move(previousServices));
        engine::DDLRegistry::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        managers::PlatformManager::reset();
        managers::TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
        StandinClientTest::TearDown();
    }

    // Catalogues the test needs, read before the player is made.
    virtual void loadData() {}
    virtual std::shared_ptr<FakePlayerServices> makeServices() {
        return std::make_shared<FakePlayerServices>();
    }

    // Flushes the queue on every pass, so calls queued meanwhile go out too.
    bool exchangeUntil(const std::function<bool()>& isDone) {
        return pumpUntil([&isDone] {
            managers::TransactionManager::flush();
            return isDone();
        });
    }

    // The server's own database, as the tests insert into and read from it.
    std::unique_ptr<standin::Database> openDatabase() {
        std::string error;
        auto database = standin::Database::open(serverFolder.file("standin.db"), &error);
        EXPECT_TRUE(database) << error;
        return database;
    }

    // The first column of every row the query gives.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        auto database = openDatabase();
        if (!database)
            return values;
        standin::Statement row = database->query(sql);
        while (row.step())
            values.push_back(row.columnText(0));
        return values;
    }

    std::shared_ptr<FakePlayerServices> services;
    std::shared_ptr<game::PlayerServices> previousServices;
    game::Player::PlayerPtr main;
};

} // namespace vex::test

#endif // VEX_HAVE_STANDIN
