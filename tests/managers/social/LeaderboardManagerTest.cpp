// The leaderboards: one request at load complete and at each refresh, the
// lists it replaces and the alliance rows it reads.
#include "managers/social/LeaderboardManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/vo/LeaderboardAllianceVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using managers::LeaderboardManager;
using managers::TimeManager;
using managers::TransactionManager;

// Sets just the members given, so a test can leave a key out to check how its absence is handled.
rt::Value leaderboardObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return rt::Value(object);
}

// Takes the entries by value so that each can be moved into the array.
rt::Value leaderboardList(std::vector<rt::Value> entries) {
    auto list = rt::Array::create();
    for (rt::Value& entry : entries)
        list->push(std::move(entry));
    return rt::Value(list);
}

// Keeps the ids of the tournament records it is handed.
class FakeLeaderboardGame : public managers::LeaderboardServices {
public:
    // The returned id is what the manager is expected to store in its tournament lists, so those
    // lists can be compared with plain numbers.
    std::optional<int32_t> addTournamentPlayer(const rt::Value& record) override {
        const int32_t id = record.get("player_id").toInt32();
        kept.push_back(id);
        return id;
    }
    // Its size tells how many records the manager handed over, including whether rows it refused
    // were held back.
    std::vector<int32_t> kept;
};

// Answers every transaction with the current reply and notes its name, so a test sets reply,
// starts a refresh and lets time run before it looks at the manager's static lists.
class LeaderboardManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        TimeManager::init();
        TimeManager::setServerTime(700000);
        game = std::make_shared<FakeLeaderboardGame>();
        managers::LeaderboardServices::set(game);
        // The handler reads reply when a request is answered, not when it is installed, so a test
        // can change it between two refreshes. The request's arguments are ignored.
        vex::test::answerTransactions(*fake, [this](const std::string& name, const rt::ArrayPtr&) {
            sent.push_back(name);
            return reply;
        });
    }
    // The managers are reset before the game services are withdrawn, and the base goes last
    // because its set-up ran first.
    void TearDown() override {
        LeaderboardManager::reset();
        managers::PlayerInfoManager::reset();
        managers::LeaderboardServices::set(nullptr);
        TimeManager::reset();
        ManagerTest::TearDown();
    }

    // Runs the game loop in steps of 250 ms, so 500 gives two passes. The division drops any
    // remainder, and less than 250 does nothing at all. The clock moves first so that everything
    // in the pass sees the new time.
    void runFor(int milliseconds) {
        for (int step = 0; step < milliseconds / 250; ++step) {
            clock->advance(250);
            TransactionManager::updateStage0();
            runFrames(1);
            TimeManager::update();
            TransactionManager::updateStage1();
        }
    }

    std::shared_ptr<FakeLeaderboardGame> game;
    // The results of every reply entry.
    std::vector<rt::Value> reply;
    // Names of the answered requests in order, which shows how many were sent.
    std::vector<std::string> sent;
};

TEST_F(LeaderboardManagerTest, AllianceRowsNeedANameAndCarryTheirOpponentWhenNamed) {
    // An id alone is not enough: without a name no row is built.
    EXPECT_FALSE(LeaderboardManager::getLeaderboardAllianceObject(leaderboardObject({{"id", rt::Value(3)}})));
    // An enemy id of -1 means there is no opponent, so the pointer stays null.
    const auto plain = LeaderboardManager::getLeaderboardAllianceObject(
        leaderboardObject({{"name", rt::Value("Owls")},
                           {"id", rt::Value(3)},
                           {"trophies", rt::Value(90)},
                           {"iconSkinId", rt::Value(2)},
                           {"enemy_alliance_id", rt::Value(-1)}}));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->m_Id, 3);
    EXPECT_EQ(plain->m_Trophies, 90);
    EXPECT_EQ(plain->m_IconSkin, 2);
    EXPECT_FALSE(plain->m_OpposingAlliance);
    // The opponent needs an id but no name: 42 yields an object with an empty name, and the enemy
    // score of 7 becomes its challenge points.
    const auto fighting = LeaderboardManager::getLeaderboardAllianceObject(
        leaderboardObject({{"name", rt::Value("Owls")},
                           {"enemy_alliance_id", rt::Value(42)},
                           {"enemy_alliance_score", rt::Value(7)}}));
    // Both pointers are checked at once because the lines below dereference them.
    ASSERT_TRUE(fighting && fighting->m_OpposingAlliance);
    EXPECT_EQ(fighting->m_OpposingAlliance->m_Id, 42);
    EXPECT_EQ(fighting->m_OpposingAlliance->m_Name, "");
    EXPECT_EQ(fighting->m_OpposingAlliance->m_ChallengePoints, 7);
}

TEST_F(LeaderboardManagerTest, AReplyReplacesEveryListAndAMissingRarityIsNull) {
    const auto player = [](int32_t id, int32_t medals, int32_t lunar) {
        return leaderboardObject(
            {{"player_id", rt::Value(id)}, {"medals", rt::Value(medals)}, {"lunarJacked", rt::Value(lunar)}});
    };
    const auto alliance = [](const char* name, int32_t trophies, int32_t wins) {
        return leaderboardObject({{"name", rt::Value(name)},
                                  {"trophies", rt::Value(trophies)},
                                  {"challenges_won", rt::Value(wins)}});
    };
    // "epic" is left out on purpose, to be the missing rarity that must end up as null.
    auto tournaments = rt::Object::create();
    for (const char* rarity : {"common", "uncommon", "rare", "elite", "legendary"})
        tournaments->set(rarity, leaderboardList({leaderboardObject({{"player_id", rt::Value(9)}})}));
    // The entries are told apart by position; the first feeds the lunar list and the last holds
    // the tournament lists by rarity. The number 4 and the object without members are not usable
    // rows and must be skipped without losing their neighbours. The fifth entry is null in place
    // of a list.
    reply = {leaderboardList({player(1, 10, 5), player(2, 30, 50)}),
             leaderboardList({player(1, 10, 5), player(2, 30, 50), rt::Value(4)}),
             leaderboardList({alliance("A", 1, 9), alliance("B", 5, 0), leaderboardObject({})}),
             leaderboardList({alliance("A", 1, 1), alliance("B", 5, 3)}),
             rt::Value(),
             rt::Value(tournaments)};
    LeaderboardManager::onGameLoadComplete();
    runFor(500);
    // A single request brings all the lists.
    EXPECT_EQ(sent, (std::vector<std::string>{"getLeaderboardTopPlayersAndAlliances"}));
    const auto ids = [](const auto& rows) {
        std::vector<int32_t> result;
        for (const auto& row : rows)
            result.push_back(row->m_Id);
        return result;
    };
    // The rows were sent as 1, 2 and come back reversed, because 50 beats 5 here and 30 beats 10
    // in the medal list.
    EXPECT_EQ(ids(LeaderboardManager::getTopPlayersByLunarJacked()), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(ids(LeaderboardManager::getTopPlayersByMedals()), (std::vector<int32_t>{2, 1}));
    ASSERT_EQ(LeaderboardManager::s_TopAlliancesMedals.size(), 2u);
    // B must lead with 5 trophies against 1, although A has 9 wins against none in the third
    // entry.
    EXPECT_EQ(LeaderboardManager::s_TopAlliancesMedals[0]->m_Name, "B");
    ASSERT_EQ(LeaderboardManager::s_TopAlliancesOccupation.size(), 2u);
    EXPECT_EQ(LeaderboardManager::s_TopAlliancesOccupation[0]->m_Name, "B");
    // A null entry gives an empty list here, whereas a missing rarity gives no list at all, as the
    // next check shows.
    EXPECT_TRUE(LeaderboardManager::s_TopAlliancesChallenges.empty());
    EXPECT_FALSE(LeaderboardManager::s_TopEpicPlayers);
    // Each tournament list can itself be null, so the loop goes through pointers to them: *list
    // tests for presence and **list reads the ids.
    for (const auto* list :
         {&LeaderboardManager::s_TopCommonPlayers, &LeaderboardManager::s_TopUncommonPlayers,
          &LeaderboardManager::s_TopRarePlayers, &LeaderboardManager::s_TopElitePlayers,
          &LeaderboardManager::s_TopLegendaryPlayers}) {
        ASSERT_TRUE(*list);
        EXPECT_EQ(**list, (std::vector<int32_t>{9}));
    }
    // Five rarities with one record each, so the missing one caused no call to the game.
    EXPECT_EQ(game->kept.size(), 5u);

    // A reply without lists empties the five lists and nulls the tournament ones.
    reply = {rt::Value(1)};
    // Calling this again sends a new request, which is how the changed reply gets in.
    LeaderboardManager::onGameLoadComplete();
    runFor(500);
    EXPECT_TRUE(LeaderboardManager::getTopPlayersByMedals().empty());
    EXPECT_TRUE(LeaderboardManager::getTopPlayersByLunarJacked().empty());
    EXPECT_TRUE(LeaderboardManager::s_TopAlliancesMedals.empty());
    EXPECT_TRUE(LeaderboardManager::s_TopAlliancesOccupation.empty());
    EXPECT_TRUE(LeaderboardManager::s_TopAlliancesChallenges.empty());
    EXPECT_FALSE(LeaderboardManager::s_TopCommonPlayers);
}

TEST_F(LeaderboardManagerTest, TheLunarListKeepsOneRowPerPlayer) {
    const auto player = [](int32_t id, int32_t lunar) {
        return leaderboardObject({{"player_id", rt::Value(id)}, {"lunarJacked", rt::Value(lunar)}});
    };
    // Player 1 comes first with 5 and later with 90, and the higher value must win whatever the
    // order of arrival. Player 2 comes twice with 50, and the tie must also leave one row.
    reply = {leaderboardList({player(1, 5), player(2, 50), player(1, 90), player(2, 50), player(3, 7)})};
    LeaderboardManager::onGameLoadComplete();
    runFor(500);
    std::vector<std::pair<int32_t, double>> rows;
    for (const auto& row : LeaderboardManager::getTopPlayersByLunarJacked())
        rows.emplace_back(row->m_Id, row->m_TotalLunarJacked);
    // The highest row of each player, in order.
    EXPECT_EQ(rows, (std::vector<std::pair<int32_t, double>>{{1, 90}, {2, 50}, {3, 7}}));
}

TEST_F(LeaderboardManagerTest, EachListKeepsTheLengthABoardShowsAndRefusesTheRestOnce) {
    // Far more rows than a board shows, so both the cut and its log line are put to the test.
    constexpr int32_t kSent = 100000;
    auto players = rt::Array::create();
    auto alliances = rt::Array::create();
    auto leaders = rt::Array::create();
    for (int32_t id = 1; id <= kSent; ++id) {
        // Medals equal the id, so the best rows come last in the reply. This makes it visible
        // whether the list is cut before or after sorting.
        players->push(leaderboardObject({{"player_id", rt::Value(id)}, {"medals", rt::Value(id)}}));
        alliances->push(leaderboardObject({{"name", rt::Value("A")}, {"id", rt::Value(id)}}));
        leaders->push(leaderboardObject({{"player_id", rt::Value(id)}}));
    }
    auto tournaments = rt::Object::create();
    tournaments->set("rare", rt::Value(leaders));
    // Two player entries, three alliance entries and one rarity make six lists that are too long,
    // which is the number of log lines expected at the end.
    reply = {rt::Value(players), rt::Value(players),   rt::Value(alliances),
             rt::Value(alliances), rt::Value(alliances), rt::Value(tournaments)};
    LeaderboardManager::onGameLoadComplete();
    runFor(500);
    constexpr size_t kShown = LeaderboardManager::kLeaderboardLength;
    EXPECT_EQ(LeaderboardManager::getTopPlayersByMedals().size(), kShown);
    // The first 50 rows are taken and then sorted, so id 50 leads. Sorting the whole reply first
    // would have put 100000 here.
    EXPECT_EQ(LeaderboardManager::getTopPlayersByMedals().front()->m_Id, 50) << "the first rows, sorted";
    EXPECT_EQ(LeaderboardManager::getTopPlayersByLunarJacked().size(), kShown);
    EXPECT_EQ(LeaderboardManager::s_TopAlliancesMedals.size(), kShown);
    EXPECT_EQ(LeaderboardManager::s_TopAlliancesOccupation.size(), kShown);
    EXPECT_EQ(LeaderboardManager::s_TopAlliancesChallenges.size(), kShown);
    ASSERT_TRUE(LeaderboardManager::s_TopRarePlayers);
    EXPECT_EQ(LeaderboardManager::s_TopRarePlayers->size(), kShown);
    // The cut comes before the records are handed over, so the game receives 50 and not 100000.
    EXPECT_EQ(game->kept.size(), kShown);
    // 100000 rows less the 50 kept leaves 99950. The refusal is logged once per list, not once per
    // row.
    const auto refusals = std::count_if(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("99950 entries past the 50 a board shows are refused") != std::string::npos;
    });
    EXPECT_EQ(refusals, 6) << "one line for each of the six lists";
}

TEST_F(LeaderboardManagerTest, OnlyTheLatestRefreshCallerIsAnsweredOnce) {
    std::vector<std::string> calls;
    // Both calls are made before time runs, so the second callback replaces the first while the
    // refresh is still waiting.
    LeaderboardManager::refreshLeaderboardData([&] { calls.push_back("first"); });
    LeaderboardManager::refreshLeaderboardData([&] { calls.push_back("second"); });
    // Four passes, twice what the other tests need, leave room for a late or repeated callback to
    // show up in the list.
    runFor(1000);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

} // namespace
