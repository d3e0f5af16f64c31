/*
 * Checks the player's tournament records, alliance challenge, battle history, medals and lunar
 * jack against recording services, with no server involved. Tests plant state in the player's save
 * data or in the fields of the fake services, call the player, then read back the save data, the
 * log lines or the captured requests. A battle reply arrives only when a test calls the callback
 * stored in m_BattleRecordRequests, so the test decides when a fetch ends. The jack tests share
 * one attacker and one target and vary currency, levels and last play time.
 */
#include "game/player/PlayerVarsFixture.h"

#include "engine/records/DDLArray.h"
#include "game/player/vo/BattleLogRecordVO.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TournamentSaveData.h"

namespace vex::test {
namespace {

using game::vo::BattleLogRecordVO;

class PlayerCompetitionTest : public PlayerVarsFixture {
protected:
    // Fills just the two fields the ordering checks depend on: the id names the record in the
    // expected lists and the attack time decides its place.
    static std::shared_ptr<BattleLogRecordVO> competitionRecord(int32_t id, double attackTime) {
        auto record = std::make_shared<BattleLogRecordVO>();
        record->m_Id = id;
        record->m_AttackTime = attackTime;
        return record;
    }
    // Keeps the order of the records, so comparing the ids also checks the sorting.
    static std::vector<int32_t> competitionIds(const std::vector<game::Player::BattleLogRecordPtr>& records) {
        std::vector<int32_t> ids;
        for (const auto& record : records)
            ids.push_back(record->m_Id);
        return ids;
    }
    // Writes the slots directly instead of through addOffensiveRecord, so a test can plant zeros
    // and repeated ids at chosen places.
    static void setSlots(game::Player& player, const std::vector<int32_t>& ids) {
        for (std::size_t slot = 0; slot < ids.size(); ++slot)
            player.m_PlayerSaveData->m_OffensiveBattles->setAt(static_cast<int32_t>(slot),
                                                               rt::Value(ids[slot]));
    }
};

TEST_F(PlayerCompetitionTest, AddingATournamentTwiceKeepsOneRecordAndLogsOnce) {
    auto player = makeMainPlayer();
    auto first = player->addTournamentData(12);
    auto second = player->addTournamentData(12);
    EXPECT_EQ(first, second);
    EXPECT_EQ(player->m_PlayerSaveData->m_Tournaments->length(), 1);
    EXPECT_EQ(logLinesWith("We are trying to create tournament data for a tournament id that already exists")
                  .size(),
              1u);
    player->addMPTournamentData(3);
    player->addMPTournamentData(3);
    EXPECT_EQ(player->m_PlayerSaveData->m_Mptournaments->length(), 1);
    // The single-player message lacks the word "multiplayer", so the two kinds of duplicate are
    // counted apart.
    EXPECT_EQ(logLinesWith("create multiplayer tournament data").size(), 1u);
}

TEST_F(PlayerCompetitionTest, CleaningKeepsOnlyCurrentEventsAndWaitsForTheMap) {
    auto player = makeMainPlayer();
    auto stale4 = player->addMPTournamentData(4);
    player->addMPTournamentData(7);
    auto stale9 = player->addMPTournamentData(9);
    // No map of current events yet: nothing counts as stale.
    player->cleanMPTournamentData();
    // A missing list of events must not be read as an empty one, or all three records would be
    // dropped here.
    EXPECT_EQ(player->m_PlayerSaveData->m_Mptournaments->length(), 3);

    // The stale 4 and 9 were added before and after the surviving 7, so the sweep has to remove
    // entries on both sides of it without skipping one.
    m_Services->m_CurrentTournamentEventIds = std::vector<int32_t>{7};
    player->cleanMPTournamentData();
    ASSERT_EQ(player->m_PlayerSaveData->m_Mptournaments->length(), 1);
    EXPECT_EQ(player->getMPTournamentData(7)->getEventId(), 7);
    EXPECT_EQ(player->getMPTournamentData(4), nullptr);
    // The pointers taken before the sweep show that the records themselves were deleted, not
    // merely taken out of the array.
    EXPECT_TRUE(stale4->getIsDeleted());
    EXPECT_TRUE(stale9->getIsDeleted());
}

TEST_F(PlayerCompetitionTest, NukingDestroysTheRecordsSoTheyDoNotComeBack) {
    auto player = makeMainPlayer();
    auto mp = player->addMPTournamentData(5);
    auto single = player->addTournamentData(6);
    player->nukeMPTournamentData();
    player->nukeTournamentData();
    EXPECT_EQ(player->m_PlayerSaveData->m_Mptournaments->length(), 0);
    EXPECT_EQ(player->m_PlayerSaveData->m_Tournaments->length(), 0);
    EXPECT_TRUE(mp->getIsDeleted());
    EXPECT_TRUE(single->getIsDeleted());
}

TEST_F(PlayerCompetitionTest, AllianceChallengeLosingNeedsTimeAndAStrictlyLowerScore) {
    auto player = makeMainPlayer();
    m_Services->m_InAllianceChallenge = true;
    m_Services->m_PlayerAllianceId = 20;
    // Alliance 20 is the second of the pair, so its stored score is 30 against 50. Pending points
    // are added before comparing: 30 + 10 = 40 loses, 30 + 20 = 50 ties and 30 + 25 = 55 leads.
    m_Services->m_ChallengeState = game::PlayerServices::AllianceChallengeState{10, 20, 50, 30};
    m_Services->m_PendingAlliancePoints = {{20, 10}};
    struct Row {
        double time;
        double pendingOwn;
        bool losing;
    } rows[] = {
        {0.124, 10, false}, // own 40 against 50, but too early
        {0.125, 10, true},  // own 40 against 50
        {0.5, 20, false},   // equal scores
        {0.5, 25, false},   // ahead
    };
    // The first two rows differ only in time, which pins the threshold: 0.125 already counts.
    for (const Row& row : rows) {
        m_Services->m_ChallengeTimeCompleted = row.time;
        m_Services->m_PendingAlliancePoints[20] = row.pendingOwn;
        EXPECT_EQ(player->isLosingAllianceChallenge(), row.losing) << row.time << " " << row.pendingOwn;
    }
    m_Services->m_ChallengeState.reset();
    EXPECT_FALSE(player->isLosingAllianceChallenge());
    // With no alliance challenge left, the tournament flag alone is enough for
    // isLosingChallenge().
    m_Services->m_LosingAnyTournament = true;
    EXPECT_TRUE(player->isLosingChallenge());
}

TEST_F(PlayerCompetitionTest, TheThirtyThirdAttackPushesOutTheFirstAndItsRevenge) {
    auto player = makeMainPlayer();
    player->addOffensiveRecord(1001);
    player->markReplayRevenge(1001);
    ASSERT_TRUE(player->isReplayRevenged(1001));
    // These are 32 more attacks after 1001. The list holds 32, so the last one pushes 1001 out.
    for (int32_t id = 1002; id <= 1033; ++id)
        player->addOffensiveRecord(id);
    const engine::DDLArray& battles = *player->m_PlayerSaveData->m_OffensiveBattles;
    // The newest attack sits in slot 0 and the oldest survivor, 1002, in the last slot, 31.
    EXPECT_EQ(battles.getAt(0).toInt32(), 1033);
    EXPECT_EQ(battles.getAt(31).toInt32(), 1002);
    EXPECT_FALSE(player->isReplayRevenged(1001));
    // The cleared entry is reused before a new one is made.
    player->markReplayRevenge(1020);
    EXPECT_EQ(player->m_PlayerSaveData->m_ReplayData->length(), 1);
    EXPECT_TRUE(player->isReplayRevenged(1020));
}

TEST_F(PlayerCompetitionTest, OffensiveRecordsFetchEachIdOnceAndKeepNewestFirst) {
    auto player = makeMainPlayer();
    // The zero is an empty slot and the second 8 a repeat, so the request below names just 8 and
    // 9.
    setSlots(*player, {8, 0, 9, 8});
    std::vector<std::vector<int32_t>> answers;
    player->getOffensiveRecords([&](const auto& records) { answers.push_back(competitionIds(records)); });
    ASSERT_EQ(m_Services->m_BattleRecordRequests.size(), 1u);
    EXPECT_EQ(m_Services->m_BattleRecordRequests[0].first, (std::vector<int32_t>{8, 9}));
    EXPECT_TRUE(answers.empty());
    // The reply brings the older battle first. The answer {9, 8} therefore comes from sorting by
    // attack time, 200 before 100, and not from the order of the reply.
    m_Services->m_BattleRecordRequests[0].second({competitionRecord(8, 100), competitionRecord(9, 200)});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (std::vector<int32_t>{9, 8}));

    // Everything cached: answered at once, no request.
    player->getOffensiveRecords([&](const auto& records) { answers.push_back(competitionIds(records)); });
    EXPECT_EQ(m_Services->m_BattleRecordRequests.size(), 1u);
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(PlayerCompetitionTest, EveryWaitingCallerIsAnsweredOnce) {
    auto player = makeMainPlayer();
    setSlots(*player, {5});
    int first = 0;
    int second = 0;
    player->getOffensiveRecords([&](const auto&) { ++first; });
    // Record 5 is not cached yet, so the second caller sends a request of its own.
    player->getOffensiveRecords([&](const auto&) { ++second; });
    ASSERT_EQ(m_Services->m_BattleRecordRequests.size(), 2u);
    m_Services->m_BattleRecordRequests[0].second({competitionRecord(5, 10)});
    // The first reply already holds record 5, yet both callers wait until no fetch is pending.
    EXPECT_EQ(first + second, 0); // one fetch is still out
    m_Services->m_BattleRecordRequests[1].second({competitionRecord(5, 10)});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Both replies carried record 5, but it is kept once.
    EXPECT_EQ(competitionIds(player->offensiveRecords()), (std::vector<int32_t>{5}));
}

TEST_F(PlayerCompetitionTest, MedalsTextAndFloor) {
    auto player = makeMainPlayer();
    player->m_PlayerSaveData->setMedals(20);
    EXPECT_EQ(player->getMedalsText(), "20");
    // 20 - 50 would give -30; the count stops at zero.
    player->adjustMedals(-50);
    EXPECT_EQ(player->getMedals(), 0);
}

class PlayerCompetitionJackTest : public PlayerCompetitionTest {
protected:
    void SetUp() override {
        PlayerCompetitionTest::SetUp();
        // Stored lunar: a tenth, whatever the offset; cap 100 + 10 x (levels above 5).
        tune({{"lunarJackSources", {{0, 0}, {0.1, 0}}},
              {"lunarJackIdlePercent", {{0.5}}},
              {"lunarJackCap", {{10, 1, 100}}},
              {"lunarJackBPOffset", {{1, 1}}},
              {"lunarJackLevelOffset", {{1, 1}}}});
        m_Attacker = makeMainPlayer();
        m_Target = makeOtherPlayer(77);
        // This equals the fixture's server time, so the target counts as just seen and loses
        // nothing for idling until a test moves the time back.
        m_Target->m_PlayerSaveData->setLastPlayTime(1000000);
    }
    // Sets all three inputs on each call, so no row depends on the one before it.
    int32_t jack(int32_t currency, int32_t attackerLevel, int32_t targetLevel) {
        m_Target->m_PlayerSaveData->setCurrency(currency);
        m_Attacker->setLevel(attackerLevel);
        m_Target->setLevel(targetLevel);
        return m_Attacker->getLunarJackAmount(*m_Target);
    }
    game::Player::PlayerPtr m_Attacker;
    game::Player::PlayerPtr m_Target;
};

TEST_F(PlayerCompetitionJackTest, SmallAmountsAndTheLevelCap) {
    struct Row {
        int32_t currency;
        int32_t attackerLevel;
        int32_t targetLevel;
        int32_t expected;
    } rows[] = {
        {10, 20, 20, 0},   // 1 becomes 0
        {20, 20, 20, 0},   // 2 becomes 0
        {30, 20, 20, 3},   //
        {5000, 5, 3, 100}, // both at level 5 or below: the constant
        {5000, 4, 5, 100}, //
        {5000, 9, 7, 120}, // the lower level counts: 100 + 10 x 2
        {900, 30, 30, 90}, // under the cap
    };
    // A tenth of 5000 is 500, so the cap decides those rows. The last row yields 90, well below
    // its cap of 100 + 10 x 25 = 350.
    for (const Row& row : rows)
        EXPECT_EQ(jack(row.currency, row.attackerLevel, row.targetLevel), row.expected) << row.currency;
}

TEST_F(PlayerCompetitionJackTest, IdleForMoreThanTwoDaysYieldsTheIdleShare) {
    // Exactly two days (172800 s) is not yet idle; one second more is.
    m_Target->m_PlayerSaveData->setLastPlayTime(1000000 - 172800);
    EXPECT_DOUBLE_EQ(m_Target->idlePercentage(), 1.0);
    EXPECT_EQ(jack(400, 30, 30), 40);
    m_Target->m_PlayerSaveData->setLastPlayTime(1000000 - 172801);
    EXPECT_DOUBLE_EQ(m_Target->idlePercentage(), 0.5);
    // A tenth of 400 is 40, and the idle share of 0.5 halves it.
    EXPECT_EQ(jack(400, 30, 30), 20);
}

} // namespace
} // namespace vex::test
