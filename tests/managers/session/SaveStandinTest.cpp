// The player's saved records against the stand-in server on loopback: made,
// changed, saved on the timer, and loaded back by a client that starts
// afresh. The server runs in-process; the client's clock is the manual one.

#ifdef VEX_HAVE_STANDIN

#include "managers/ManagerTestSupport.h"
#include "managers/StandinClientTest.h"

#include "engine/app/Globals.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/RuntimeOptions.h"
#include "managers/assets/LoadManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace {

using engine::DDLRegistry;
using managers::PlatformManager;
using managers::SaveDataManager;
using managers::TransactionManager;
using nlohmann::json;

class SaveStandinTest : public vex::test::StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        managers::SessionServices::install(std::make_shared<vex::test::RecordingSessionServices>());
        ASSERT_NO_FATAL_FAILURE(startStandin());
        rt::setHttpTransport(curl);
    }

    void TearDown() override {
        resetClient();
        StandinClientTest::TearDown();
    }

    // What a restarted client has: no managers, no records, no session; only
    // the stored "userGuid" is left.
    void resetClient() {
        root.reset();
        SaveDataManager::reset();
        DDLRegistry::reset();
        PlatformManager::reset();
        TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
    }

    // Session start, then the own player's records made and loaded.
    void startClient() {
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        managers::TimeManager::init();
        TransactionManager::init();
        SaveDataManager::init();
        PlatformManager::init();
        ASSERT_TRUE(pumpUntil([] { return PlatformManager::inited(); })) << allLog();
        const int32_t playerId = static_cast<int32_t>(game::Globals::playerID);
        ASSERT_GT(playerId, 0);
        root = io2::PlayerSaveData::create(std::to_string(playerId), nullptr);
        bool isLoaded = false;
        SaveDataManager::loadMainPlayerData(playerId, [&isLoaded] { isLoaded = true; });
        TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([&isLoaded] { return isLoaded; })) << allLog();
    }

    // One save timer period, then the transactions sent until answered.
    void saveOnTimer() {
        clock->advance(SaveDataManager::kSaveInterval);
        SaveDataManager::update();
        TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    }

    // The envelopes of every "io2Save" the server was handed, one list per request.
    std::vector<json> savedEnvelopes() {
        std::vector<json> saves;
        for (const json& entry : serverLog()) {
            if (entry["service"] == "io2Save")
                saves.push_back(entry["params"][2]);
        }
        return saves;
    }

    std::shared_ptr<io2::PetSaveData> onlyPet() const {
        if (root->m_Pets->length() != 1)
            return nullptr;
        return root->m_Pets->getAt(0).as<io2::PetSaveData>();
    }

    std::shared_ptr<io2::PlayerSaveData> root;
};

TEST_F(SaveStandinTest, SavedRecordsComeBackToARestartedClient) {
    ASSERT_NO_FATAL_FAILURE(startClient());
    const double playerId = game::Globals::playerID;
    // A new player has nothing stored yet.
    EXPECT_EQ(root->m_Pets->length(), 0);

    root->setLevel(3);
    root->m_RuntimeOptions->setMutedSound(true);
    auto pet = io2::PetSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                        engine::DDLObject::Parent(root->m_Pets));
    pet->setName("Ember");
    saveOnTimer();
    ASSERT_EQ(savedEnvelopes().size(), 1u);
    EXPECT_EQ(savedEnvelopes()[0].size(), 3u);

    // Two changes in one interval: one envelope carrying the last value.
    clearServerLog();
    root->setLevel(7);
    root->setLevel(8);
    clock->advance(SaveDataManager::kSaveInterval - 1);
    SaveDataManager::update();
    EXPECT_EQ(DDLRegistry::dirtyObjects().size(), 1u);
    saveOnTimer();
    const std::vector<json> saves = savedEnvelopes();
    ASSERT_EQ(saves.size(), 1u) << allLog();
    ASSERT_EQ(saves[0].size(), 1u);
    EXPECT_EQ(saves[0][0]["data"], json({{"version", "3"}, {"level", 8}})) << saves[0].dump();
    EXPECT_EQ(DDLRegistry::pendingBatchCount(), 0u);
    EXPECT_FALSE(root->modifiedBits().any());

    resetClient();
    ASSERT_NO_FATAL_FAILURE(startClient());
    EXPECT_EQ(game::Globals::playerID, playerId);
    EXPECT_EQ(root->getLevel(), 8);
    EXPECT_TRUE(root->m_RuntimeOptions->getMutedSound());
    ASSERT_TRUE(onlyPet());
    EXPECT_EQ(onlyPet()->getName(), "Ember");
    // Loading is no change: nothing goes back.
    EXPECT_TRUE(DDLRegistry::dirtyObjects().empty());
    EXPECT_TRUE(SaveDataManager::pendingBadBlobs().empty()) << allLog();
}

TEST_F(SaveStandinTest, ChangeDuringASaveSurvivesItsAcknowledgementAndALostNextSave) {
    ASSERT_NO_FATAL_FAILURE(startClient());
    root->setLevel(10);
    // The first save is answered late; the second one is lost once.
    script({{"service", "io2Save"}, {"action", "delay"}, {"ms", 300}});
    script({{"service", "io2Save"}, {"action", "drop"}, {"process", false}});
    clock->advance(SaveDataManager::kSaveInterval);
    SaveDataManager::update();
    TransactionManager::flush();
    ASSERT_FALSE(TransactionManager::isLastCallComplete());
    root->setLevel(11);
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    // The acknowledgement settled only what the first save carried.
    EXPECT_TRUE(root->isFieldModified(io2::PlayerSaveData::kModifiedBitLevel));

    saveOnTimer();
    EXPECT_TRUE(root->isFieldModified(io2::PlayerSaveData::kModifiedBitLevel));
    clock->advance(TransactionManager::kErrorCooldownMilliseconds);
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    EXPECT_FALSE(root->modifiedBits().any());
    EXPECT_EQ(DDLRegistry::pendingBatchCount(), 0u);

    resetClient();
    ASSERT_NO_FATAL_FAILURE(startClient());
    EXPECT_EQ(root->getLevel(), 11);
}

TEST_F(SaveStandinTest, AnotherPlayersRecordsLoadReadOnly) {
    ASSERT_NO_FATAL_FAILURE(startClient());
    const int32_t ownerId = static_cast<int32_t>(game::Globals::playerID);
    root->setLevel(21);
    saveOnTimer();

    // A second account reads the first one's records as an opponent.
    resetClient();
    rt::Config::instance().set("storageDir", serverFolder.path().string());
    ASSERT_NO_FATAL_FAILURE(startClient());
    ASSERT_NE(game::Globals::playerID, ownerId);
    auto opponent = io2::PlayerSaveData::create(std::to_string(ownerId), nullptr);
    bool isLoaded = false;
    SaveDataManager::loadPvpPlayerData(ownerId, [&isLoaded] { isLoaded = true; });
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([&isLoaded] { return isLoaded; })) << allLog();
    EXPECT_EQ(opponent->getLevel(), 21);
    EXPECT_FALSE(opponent->isReadWrite());

    clearServerLog();
    opponent->setLevel(1);
    saveOnTimer();
    EXPECT_TRUE(savedEnvelopes().empty());
}

} // namespace

#endif
