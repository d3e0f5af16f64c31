#pragma once

// The player against the stand-in server on loopback, through the real
// transaction queue. PlayerStandinFixture starts a session (settings, clock,
// transaction queue, platform sign-in) and makes a main player that is not
// loaded from the server, with recording services: a test that needs
// catalogues loads them in loadData; one that wants a default service through
// the real server derives its own services in makeServices.
// PlayerRestartFixture reads the bundled content and starts clients that load
// the main player from the server, saves on the timer and restarts.

#ifdef VEX_HAVE_STANDIN

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/PetServerServices.h"
#include "engine/defs/Defs.h"
#include "engine/records/DDLRegistry.h"
#include "managers/ManagerTestSupport.h"
#include "managers/StandinClientTest.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/Io2Global.h"
#include "managers/assets/LoadManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/lang/Object.h"
#include "standin/Database.h"
#include "standin/Statement.h"
#include "support/BundledContent.h"
#include "support/FakePlayerServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

// What both fixtures share: the server started with the curl transport, the
// managers' answers to the engine's services (a pet's statistics and
// transactions go through the real queue, as in the game), a query of its
// database and a stored battle.
class PlayerStandinBase : public StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        managers::SessionServices::install(std::make_shared<RecordingSessionServices>());
        managers::bindEngineServices();
        ASSERT_NO_FATAL_FAILURE(startStandin());
        rt::setHttpTransport(curl);
    }
    void TearDown() override {
        engine::PetServerServices::install(nullptr);
        StandinClientTest::TearDown();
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

    // A finished attack of player 42 on player 77, stored as the server keeps it.
    void insertBattle(int32_t id, int64_t attackTime, int32_t lunarStolen) {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database
            ->query("INSERT INTO battles (id, type, attacker_id, attacker_medals, defender_id, defender_medals, "
                    "battle_time, star_rating, lunar_stolen, record, finalized) "
                    "VALUES (?, 1, 42, 12, 77, 9, ?, 2, ?, 'r', 1)",
                    int64_t{id}, attackTime, int64_t{lunarStolen})
            .run();
    }
};

class PlayerStandinFixture : public PlayerStandinBase {
protected:
    void SetUp() override {
        PlayerStandinBase::SetUp();
        if (HasFatalFailure())
            return;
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
        PlayerStandinBase::TearDown();
    }

    // Catalogues the test needs, read before the player is made.
    virtual void loadData() {}
    virtual std::shared_ptr<FakePlayerServices> makeServices() {
        return std::make_shared<FakePlayerServices>();
    }

    std::shared_ptr<FakePlayerServices> services;
    std::shared_ptr<game::PlayerServices> previousServices;
    game::Player::PlayerPtr main;
};

class PlayerRestartFixture : public PlayerStandinBase {
protected:
    void SetUp() override {
        PlayerStandinBase::SetUp();
        if (HasFatalFailure())
            return;
        engine::Defs::current().reset();
        loadContentTable();
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
    }

    void TearDown() override {
        // The client's rewards and replies queue the game's dialogs.
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        resetClient();
        resetStartupStepManagers();
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        PlayerStandinBase::TearDown();
    }

    // What a restarted client has: no player, managers, records or session.
    void resetClient() {
        game::Player::reset();
        managers::SaveDataManager::reset();
        engine::DDLRegistry::reset();
        managers::PlatformManager::reset();
        managers::TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
    }

    // Session start, then the main player made and loaded from the server.
    game::Player::PlayerPtr startClient() {
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        managers::TimeManager::init();
        managers::TransactionManager::init();
        managers::SaveDataManager::init();
        io2::Io2Global::init();
        game::Player::registerSaveDataUpgrades();
        managers::PlatformManager::init();
        EXPECT_TRUE(pumpUntil([] { return managers::PlatformManager::inited(); })) << allLog();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        auto player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(player);
        managers::SaveDataManager::loadMainPlayerData(static_cast<int32_t>(game::Globals::playerID),
                                                      [player] { player->loadPlayerHandler(); });
        managers::TransactionManager::flush();
        EXPECT_TRUE(pumpUntil([player] { return player->m_PlayerDataLoaded; })) << allLog();
        return player;
    }

    // The timer's save sent, until the exchange it went in has ended (answered
    // or failed: a lost reply's re-send waits for the cool-down).
    void saveOnTimer() {
        clock->advance(managers::SaveDataManager::kSaveInterval);
        managers::SaveDataManager::update();
        managers::TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([] { return managers::TransactionManager::isLastCallComplete(); })) << allLog();
    }
    // What the client's save timer sends, sent now and answered.
    void saveNow() {
        managers::SaveDataManager::exec();
        ASSERT_NO_FATAL_FAILURE(drainQueue());
    }
    // Every queued call sent and answered: a call still in flight holds the
    // ones queued after it, so waiting for the last answer is not enough.
    void drainQueue() {
        ASSERT_TRUE(exchangeUntil([] {
            return managers::TransactionManager::isLastCallComplete() &&
                   managers::TransactionManager::waitingBatchCount() == 0 &&
                   managers::TransactionManager::inFlightCount() == 0;
        })) << allLog();
    }
};

} // namespace vex::test

#endif // VEX_HAVE_STANDIN
