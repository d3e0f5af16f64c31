// The player's own attacks against the stand-in server on loopback, through
// the real transaction queue and the services' default "getBattleRecords":
// two stored battles come back as records, newest first.

#ifdef VEX_HAVE_STANDIN

#include "game/player/PlayerStandinFixture.h"
#include "engine/records/DDLArray.h"

#include "game/player/vo/BattleLogRecordVO.h"
#include "generated/io2/PlayerSaveData.h"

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

class PlayerCompetitionStandinTest : public vex::test::PlayerStandinFixture {
protected:
    std::shared_ptr<vex::test::FakePlayerServices> makeServices() override {
        return std::make_shared<PlayerCompetitionStandinServices>();
    }

    // The ids of the main player's own attacks, as a caller gets them from the server.
    std::vector<int32_t> fetchOffensiveIds() {
        std::vector<int32_t> answered;
        bool done = false;
        main->getOffensiveRecords([&](const std::vector<Player::BattleLogRecordPtr>& records) {
            for (const auto& record : records)
                answered.push_back(record->m_Id);
            done = true;
        });
        EXPECT_TRUE(exchangeUntil([&done] { return done; })) << allLog();
        return answered;
    }
};

TEST_F(PlayerCompetitionStandinTest, StoredBattlesComeBackNewestFirst) {
    ASSERT_NO_FATAL_FAILURE(insertBattle(501, 1000, 30));
    ASSERT_NO_FATAL_FAILURE(insertBattle(502, 2000, 40));
    main->addOffensiveRecord(501);
    main->addOffensiveRecord(502);
    main->addOffensiveRecord(999); // unknown to the server: left out
    EXPECT_EQ(fetchOffensiveIds(), (std::vector<int32_t>{502, 501}));
    const auto newest = main->getOffensiveRecord(502);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->m_LunarStolen, 40);
    EXPECT_EQ(newest->m_StarRating, 2u);
    EXPECT_TRUE(newest->m_Finalized);
    EXPECT_EQ(newest->m_AttackRecord, "r");
}

TEST_F(PlayerCompetitionStandinTest, AFetchDroppedUnansweredAnswersItsCallersEmpty) {
    ASSERT_NO_FATAL_FAILURE(insertBattle(11, 1000, 30));
    main->addOffensiveRecord(11);
    int emptyAnswers = 0;
    main->getOffensiveRecords([&](const std::vector<Player::BattleLogRecordPtr>& records) {
        emptyAnswers += records.empty() ? 1 : 100;
    });
    EXPECT_EQ(main->m_OffensiveFetchesPending, 1);
    // The reply never comes: the waiting transaction is thrown away.
    TransactionManager::purge("getBattleRecords", nullptr);
    ASSERT_TRUE(pumpUntil([&emptyAnswers] { return emptyAnswers > 0; })) << allLog();
    EXPECT_EQ(emptyAnswers, 1);
    EXPECT_EQ(main->m_OffensiveFetchesPending, 0);

    // A later caller is not blocked behind the lost fetch.
    EXPECT_EQ(fetchOffensiveIds(), std::vector<int32_t>{11});
    EXPECT_EQ(emptyAnswers, 1);
}

} // namespace

#endif
