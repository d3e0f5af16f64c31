// The registration and result of battles the server referees, against the
// stand-in server: "initBattle" then "finalizeBattle" store one battle,
// finalised once; a challenge result sent before its "initBattle" answer
// waits for that answer.
#include "game/player/PlayerStandinFixture.h"

#ifdef VEX_HAVE_STANDIN

#include "engine/app/Globals.h"
#include "managers/combat/PvpManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/lang/Array.h"
#include "standin/PlayerTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using managers::PvpManager;

class PvpBattleStandinTest : public vex::test::PlayerStandinFixture {
protected:
    void SetUp() override {
        PvpManager::reset();
        PlayerStandinFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto database = openDatabase();
        ASSERT_TRUE(database);
        defenderId = static_cast<int32_t>(standin::PlayerTable::create(*database, "defender-uuid", 1, false, "en").id);
        ownId = static_cast<int32_t>(game::Globals::playerID);
    }
    void TearDown() override {
        PvpManager::reset();
        PlayerStandinFixture::TearDown();
    }

    // Sends what is queued and waits until nothing is left in flight.
    void send() {
        ASSERT_TRUE(exchangeUntil([] {
            return managers::TransactionManager::inFlightCount() == 0 &&
                   managers::TransactionManager::waitingBatchCount() == 0;
        })) << allLog();
    }

    int32_t defenderId = 0;
    int32_t ownId = 0;
};

TEST_F(PvpBattleStandinTest, RaidIsStoredAndFinalisedOnce) {
    // A raid is begun on the opponent the search offered.
    managers::TransactionManager::queue("getRandomPvpOpponent", nullptr, rt::Value(0),
                                        rt::Value(rt::Array::create()));
    ASSERT_NO_FATAL_FAILURE(send());
    int32_t battleId = -1;
    PvpManager::initBattle(ownId, defenderId, PvpManager::kBattleTypePvp, [&](int32_t id) { battleId = id; });
    ASSERT_NO_FATAL_FAILURE(send());
    ASSERT_GT(battleId, 0);

    PvpManager::BattleResult result;
    result.starRating = 3;
    result.lunarStolen = 40;
    result.lunarPercent = 0.4;
    PvpManager::handleEndBattle({defenderId, 100, 200}, result, battleId);
    ASSERT_NO_FATAL_FAILURE(send());
    // A second report of the same battle changes nothing.
    result.starRating = 7;
    PvpManager::handleEndBattle({defenderId, 100, 200}, result, battleId);
    ASSERT_NO_FATAL_FAILURE(send());

    const std::string id = std::to_string(battleId);
    EXPECT_EQ(column("SELECT COUNT(*) FROM battles"), std::vector<std::string>{"1"});
    EXPECT_EQ(column("SELECT star_rating FROM battles WHERE id = " + id), std::vector<std::string>{"3"});
    EXPECT_EQ(column("SELECT lunar_stolen FROM battles WHERE id = " + id), std::vector<std::string>{"40"});
    EXPECT_EQ(column("SELECT finalized FROM battles WHERE id = " + id), std::vector<std::string>{"1"});
}

TEST_F(PvpBattleStandinTest, ChallengeResultWaitsForItsBattleId) {
    int32_t battleId = -1;
    PvpManager::initBattle(ownId, 0, PvpManager::kBattleTypeChallenge, [&](int32_t id) { battleId = id; });
    // The battle ends before the registration is answered.
    PvpManager::BattleResult result;
    result.starRating = 5;
    PvpManager::handleEndChallengeBattle(result, -1);
    EXPECT_EQ(PvpManager::heldResultCount(), 1u);
    ASSERT_NO_FATAL_FAILURE(send());
    ASSERT_GT(battleId, 0);
    // The held result went out once the answer came.
    ASSERT_NO_FATAL_FAILURE(send());
    EXPECT_EQ(PvpManager::heldResultCount(), 0u);
    const std::string id = std::to_string(battleId);
    EXPECT_EQ(column("SELECT star_rating FROM battles WHERE id = " + id), std::vector<std::string>{"5"});
    EXPECT_EQ(column("SELECT finalized FROM battles WHERE id = " + id), std::vector<std::string>{"1"});
}

TEST_F(PvpBattleStandinTest, RefusedRegistrationReportsWithMinusOne) {
    int calls = 0;
    // The server refuses a raid on oneself: no id.
    PvpManager::initBattle(ownId + 1000, 0, PvpManager::kBattleTypeTournament, [&](int32_t) { ++calls; });
    PvpManager::handleEndTournamentBattle(7, PvpManager::BattleResult{}, -1);
    ASSERT_NO_FATAL_FAILURE(send());
    ASSERT_NO_FATAL_FAILURE(send());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(PvpManager::heldResultCount(), 0u);
    EXPECT_EQ(column("SELECT COUNT(*) FROM battles"), std::vector<std::string>{"0"});
}

TEST(PvpFormulasTest, MedalsAndLunar) {
    EXPECT_DOUBLE_EQ(PvpManager::getWinChance(100, 100), 0.5);
    EXPECT_DOUBLE_EQ(PvpManager::getRankChange(100, 100, true), 24);
    EXPECT_DOUBLE_EQ(PvpManager::getRankChange(100, 100, false), -24);
    struct Case {
        int32_t change, stars, expected;
    };
    for (const Case& c : {Case{24, 1, 12}, Case{24, 2, 18}, Case{24, 3, 24}, Case{24, 0, 0}, Case{24, 4, 0},
                          Case{-10, 3, -10}})
        EXPECT_EQ(PvpManager::rankChangeWithStars(c.change, c.stars), c.expected) << c.change << " " << c.stars;
}

} // namespace

#endif
