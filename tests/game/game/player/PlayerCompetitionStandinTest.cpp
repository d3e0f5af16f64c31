// The player's own attacks against the stand-in server on loopback, through
// the real transaction queue and the services' default "getBattleRecords":
// two stored battles come back as records, newest first.

#ifdef VEX_HAVE_STANDIN

#include "engine/DDLArray.h"
#include "engine/DDLRegistry.h"
#include "engine/Defs.h"
#include "game/Globals.h"
#include "game/Player.h"
#include "game/PlayerServices.h"
#include "game/managers/ManagerTestSupport.h"
#include "game/managers/StandinClientTest.h"
#include "game/vo/BattleLogRecordVO.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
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

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Player;
using managers::TransactionManager;

// The recording services, but battle records come through the default: the
// real "getBattleRecords" transaction.
class PlayerCompetitionStandinServices : public vex::test::FakePlayerServices {
public:
    void getBattleRecords(const std::vector<int32_t>& battleIds, BattleLogRecordsCallback callback) override {
        game::PlayerServices::getBattleRecords(battleIds, std::move(callback));
    }
};

class PlayerCompetitionStandinTest : public vex::test::StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        managers::SessionServices::install(std::make_shared<vex::test::RecordingSessionServices>());
        ASSERT_NO_FATAL_FAILURE(startStandin());
        rt::setHttpTransport(curl);
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        game::Globals::s_Manufacturer = "Loopback";
        managers::TimeManager::init();
        TransactionManager::init();
        managers::PlatformManager::init();
        ASSERT_TRUE(pumpUntil([] { return managers::PlatformManager::inited(); })) << allLog();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        Player::reset();
        previousServices =
            game::PlayerServices::install(std::make_shared<PlayerCompetitionStandinServices>());
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        main = Player::create(rt::Value(options));
        Player::setPlayer(main);
    }

    void TearDown() override {
        main.reset();
        Player::reset();
        game::PlayerServices::install(std::move(previousServices));
        engine::DDLRegistry::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        managers::PlatformManager::reset();
        TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
        StandinClientTest::TearDown();
    }

    void insertBattle(int32_t id, double attackTime, int32_t lunarStolen) {
        std::string error;
        auto database = standin::Database::open(serverFolder.file("standin.db"), &error);
        ASSERT_TRUE(database) << error;
        const std::string record =
            "{\"type\": 1, \"attackerId\": 42, \"attackerMedals\": 12, \"defenderId\": 77, "
            "\"defenderMedals\": 9, \"starRating\": 2, \"attackTime\": " +
            std::to_string(static_cast<int64_t>(attackTime)) +
            ", \"lunarStolen\": " + std::to_string(lunarStolen) +
            ", \"finalized\": true, \"attackRecord\": \"r\"}";
        database
            ->query("INSERT INTO battle_records (id, attacker_id, defender_id, record) VALUES (?, 42, 77, ?)",
                    int64_t{id}, record)
            .run();
    }

    std::shared_ptr<game::PlayerServices> previousServices;
    Player::PlayerPtr main;
};

TEST_F(PlayerCompetitionStandinTest, StoredBattlesComeBackNewestFirst) {
    ASSERT_NO_FATAL_FAILURE(insertBattle(501, 1000, 30));
    ASSERT_NO_FATAL_FAILURE(insertBattle(502, 2000, 40));
    main->addOffensiveRecord(501);
    main->addOffensiveRecord(502);
    main->addOffensiveRecord(999); // unknown to the server: left out
    std::vector<int32_t> answered;
    bool done = false;
    main->getOffensiveRecords([&](const std::vector<Player::BattleLogRecordPtr>& records) {
        for (const auto& record : records)
            answered.push_back(record->m_Id);
        done = true;
    });
    ASSERT_TRUE(pumpUntil([&done] {
        TransactionManager::flush();
        return done;
    })) << allLog();
    EXPECT_EQ(answered, (std::vector<int32_t>{502, 501}));
    const auto newest = main->getOffensiveRecord(502);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->m_LunarStolen, 40);
    EXPECT_EQ(newest->m_StarRating, 2u);
    EXPECT_TRUE(newest->m_Finalized);
    EXPECT_EQ(newest->m_AttackRecord, "r");
}

} // namespace

#endif
