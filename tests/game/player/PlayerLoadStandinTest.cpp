// The main player against the stand-in server on loopback: a new player is
// set up on its first load, earns and gets a pet, is saved on the timer, and
// a client that starts afresh loads it back. The bundled content supplies
// the definitions and the seeded values.

#ifdef VEX_HAVE_STANDIN

#include "game/player/PlayerStandinFixture.h"

#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/DDLBlobLoader.h"
#include "engine/util/FastBase64.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/SessionServices.h"
#include "rt/amf/ByteArray.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using managers::SaveDataManager;
using managers::TransactionManager;

using PlayerLoadStandinTest = vex::test::PlayerRestartFixture;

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

// A saved root record the client cannot apply (it names a parent nobody
// knows) while the other records load: the player's real values stay on the
// server, however the session goes on.
TEST_F(PlayerLoadStandinTest, ARootRecordThatDoesNotLoadIsNeverOverwritten) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const std::string root = std::to_string(static_cast<int64_t>(player->playerID));
    ASSERT_TRUE(player->newPetById(21, 1, rt::Value::null(), "", rt::Value::null()));
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    resetClient();

    const auto readRoot = [this, &root] {
        const std::vector<std::string> stored =
            column("SELECT data FROM save_records WHERE path = '" + root + "'");
        return stored.size() == 1 ? engine::DDLBlobLoader::stringToObject(stored[0]) : nullptr;
    };
    {
        rt::ObjectPtr data = readRoot();
        ASSERT_TRUE(data);
        data->set("currency", rt::Value(50000));
        data->set("ddlObjectParent", rt::Value("12345"));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(data));
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database
            ->query("UPDATE save_records SET data = ? WHERE path = ?", engine::FastBase64::encode(bytes),
                    root)
            .run();
    }

    auto& session = dynamic_cast<vex::test::RecordingSessionServices&>(managers::SessionServices::get());
    const size_t alertsBefore = session.alerts.size();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_FALSE(player->m_FirstSession);
    EXPECT_TRUE(player->m_RootRecordBad);
    // The session start is tried again (the please-wait text says so), rather than play on default values.
    EXPECT_EQ(session.alerts.size(), alertsBefore);
    EXPECT_TRUE(session.reconnecting);
    EXPECT_GT(managers::PlatformManager::sessionStartRetryTime(), 0);
    player->adjustGameVar("currency", 50, "test");
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    const rt::ObjectPtr stored = readRoot();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->get("currency").toInt32(), 50000);
    EXPECT_EQ(column("SELECT COUNT(*) FROM save_records WHERE path LIKE '" + root + "/pets/%'"),
              std::vector<std::string>{"1"});
}

// Old or partial records: a root that applies but lacks "firstTimePlayer"
// is loaded as it is, not seeded as a new player over the stored coins.
TEST_F(PlayerLoadStandinTest, ARootWithoutTheFirstTimeFlagKeepsItsCoins) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const std::string root = std::to_string(static_cast<int64_t>(player->playerID));
    ASSERT_TRUE(player->newPetById(21, 1, rt::Value::null(), "", rt::Value::null()));
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    resetClient();

    const auto readRoot = [this, &root] {
        const std::vector<std::string> stored =
            column("SELECT data FROM save_records WHERE path = '" + root + "'");
        return stored.size() == 1 ? engine::DDLBlobLoader::stringToObject(stored[0]) : nullptr;
    };
    {
        rt::ObjectPtr data = readRoot();
        ASSERT_TRUE(data);
        data->deleteProperty("firstTimePlayer");
        data->set("currency", rt::Value(50000));
        data->set("level", rt::Value(30));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(data));
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database
            ->query("UPDATE save_records SET data = ? WHERE path = ?", engine::FastBase64::encode(bytes),
                    root)
            .run();
    }

    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_FALSE(player->m_FirstSession);
    EXPECT_FALSE(player->m_RootRecordBad);
    EXPECT_EQ(player->currency(), 50000);
    EXPECT_EQ(player->getLevel(), 30);
    ASSERT_EQ(player->m_Pets.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    const rt::ObjectPtr stored = readRoot();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->get("currency").toInt32(), 50000);
    EXPECT_EQ(stored->get("level").toInt32(), 30);
}

} // namespace

#endif
