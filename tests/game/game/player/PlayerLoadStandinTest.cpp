// The main player against the stand-in server on loopback: a new player is
// set up on its first load, earns and gets a pet, is saved on the timer, and
// a client that starts afresh loads it back. The bundled content supplies
// the definitions and the seeded values.

#ifdef VEX_HAVE_STANDIN

#include "game/managers/ManagerTestSupport.h"
#include "game/managers/StandinClientTest.h"

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/DDLRegistry.h"
#include "engine/Defs.h"
#include "engine/IsoVec.h"
#include "engine/MonsterTag.h"
#include "engine/Pet.h"
#include "game/Globals.h"
#include "game/Player.h"
#include "game/PlayerServices.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "managers/DefsStartupSteps.h"
#include "managers/GlobalDataManager.h"
#include "managers/LoadManager.h"
#include "managers/LocalizationManager.h"
#include "managers/PlatformManager.h"
#include "managers/SaveDataManager.h"
#include "managers/SessionServices.h"
#include "managers/TimeManager.h"
#include "managers/TransactionManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Object.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using managers::SaveDataManager;
using managers::TransactionManager;

class PlayerLoadStandinTest : public vex::test::StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        managers::SessionServices::install(std::make_shared<vex::test::RecordingSessionServices>());
        ASSERT_NO_FATAL_FAILURE(startStandin());
        rt::setHttpTransport(curl);
        engine::Defs::current().reset();
        contentc::registerContentClasses();
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(
            (vex::test::testDataFolder() / ".." / ".." / "content").lexically_normal())));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
    }

    void TearDown() override {
        resetClient();
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        StandinClientTest::TearDown();
    }

    // What a restarted client has: no player, managers, records or session.
    void resetClient() {
        game::Player::reset();
        SaveDataManager::reset();
        engine::DDLRegistry::reset();
        managers::PlatformManager::reset();
        TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
    }

    // Session start, then the main player made and loaded from the server.
    game::Player::PlayerPtr startClient() {
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        managers::TimeManager::init();
        TransactionManager::init();
        SaveDataManager::init();
        io2::Io2Global::init();
        game::Player::registerSaveDataUpgrades();
        managers::PlatformManager::init();
        EXPECT_TRUE(pumpUntil([] { return managers::PlatformManager::inited(); })) << allLog();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        auto player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(player);
        SaveDataManager::loadMainPlayerData(static_cast<int32_t>(game::Globals::playerID),
                                            [player] { player->loadPlayerHandler(); });
        TransactionManager::flush();
        EXPECT_TRUE(pumpUntil([player] { return player->m_PlayerDataLoaded; })) << allLog();
        return player;
    }

    void saveOnTimer() {
        clock->advance(SaveDataManager::kSaveInterval);
        SaveDataManager::update();
        TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    }
};

TEST_F(PlayerLoadStandinTest, ANewPlayerIsSetUpSavedAndLoadedBack) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const double playerId = player->playerID;
    EXPECT_TRUE(player->m_FirstSession);
    EXPECT_EQ((std::vector<double>{player->planetPos->x, player->planetPos->y, player->planetPos->z}),
              (std::vector<double>{-7, -5, 0}));
    const int32_t seeded = player->currency();
    EXPECT_GT(seeded, 0);

    player->adjustGameVar("currency", 50, "test");
    ASSERT_TRUE(player->newPetById(21, 1, rt::Value::null(), "", rt::Value::null()));
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(player->playerID, playerId);
    EXPECT_FALSE(player->m_FirstSession);
    EXPECT_EQ(player->currency(), seeded + 50);
    ASSERT_EQ(player->m_Pets.size(), 1u);
    EXPECT_EQ(player->m_Pets[0]->tag()->id, 21);
    EXPECT_EQ(player->m_PlayerSaveData->m_PlayerStatsSaveData->getTotalLogins(), 2);
    EXPECT_EQ(player->planetPos->x, -7);
}

} // namespace

#endif
