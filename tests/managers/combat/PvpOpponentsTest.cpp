// The opponent search with its retries, loading players for a raid, the
// attack check and the medal and lunar formulas.
#include "managers/combat/PvpManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::PlayerInfoManager;
using managers::PvpManager;
using managers::TimeManager;
using managers::TransactionManager;

constexpr double kPvpOpponentsServerStart = 300000;

// Players as handles: an id and whether the game released it.
struct FakeOpponent {
    int32_t id = 0;
    std::string name;
    bool released = false;
};

// Makes players whose data arrives only when a test says so. Entry n of `made` belongs to entry n
// of `dataLoaded`, and calling the latter plays the moment the game has finished loading that
// player.
class FakePvpPlayers : public managers::PvpPlayerServices {
public:
    PlayerHandle makePlayer(int32_t playerId, std::function<void()> onDataLoaded) override {
        auto player = std::make_shared<FakeOpponent>();
        player->id = playerId;
        made.push_back(player);
        dataLoaded.push_back(std::move(onDataLoaded));
        return player;
    }
    void setPlayerInfo(const PlayerHandle& player,
                       const std::shared_ptr<managers::PlayerInfoVO>& info) override {
        // A handle does not carry its type. The cast holds because the handles the manager passes
        // back were made by makePlayer above.
        static_cast<FakeOpponent*>(player.get())->name = info->m_Name;
    }
    void cleanup(const PlayerHandle& player) override {
        static_cast<FakeOpponent*>(player.get())->released = true;
    }
    void startBattleWithPlayer(const PlayerHandle& player) override {
        raided.push_back(static_cast<FakeOpponent*>(player.get())->id);
    }

    // Shared with the manager, so a test can still read `released` after the manager has let go of
    // the player.
    std::vector<std::shared_ptr<FakeOpponent>> made;
    std::vector<std::function<void()>> dataLoaded;
    std::vector<int32_t> raided;
};

// Covers the search, the loading and the raid. The manager's requests go to scripted answers, its
// players to FakePvpPlayers, and a test moves both forward by hand.
class PvpOpponentsTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        TimeManager::init();
        TimeManager::setServerTime(kPvpOpponentsServerStart);
        players = std::make_shared<FakePvpPlayers>();
        managers::PvpPlayerServices::set(players);
        // Each service is answered from `answers` (the front one, used up,
        // when there are several), and every request is written down.
        vex::test::answerTransactions(*fake, [this](const std::string& name, const rt::ArrayPtr& params) {
            std::string described;
            // All parameters are written down, since the search sends its retry count first and
            // the excluded ids second.
            for (const rt::Value& param : params->items())
                described += " " + describe(param);
            sent.push_back(name + described);
            // Kept in step with `sent`, entry for entry, so that the pause between two searches
            // can be measured.
            sentAt.push_back(TimeManager::getServerTime());
            return std::vector<rt::Value>{vex::test::takeAnswer(answers, name)};
        });
        auto summary = rt::Object::create();
        summary->set("player_id", rt::Value(42));
        summary->set("username", rt::Value("Bea"));
        auto list = rt::Array::create();
        list->push(rt::Value(summary));
        // A standing answer for player 42, the one opponent the tests offer; it saves each test
        // from scripting the summary.
        answers["getPlayerInfos"] = {rt::Value(list)};
    }
    void TearDown() override {
        PvpManager::reset();
        PlayerInfoManager::reset();
        // Drops the manager's hold on the fake players after the manager itself has been reset, so
        // that a reset can still reach them.
        managers::PvpPlayerServices::set(nullptr);
        TimeManager::reset();
        ManagerTest::TearDown();
    }

    static std::string describe(const rt::Value& value) {
        if (const rt::ArrayPtr list = value.as<rt::Array>()) {
            std::string text;
            for (const rt::Value& item : list->items())
                text += (text.empty() ? "" : ",") + item.toString();
            return "[" + text + "]";
        }
        return value.toString();
    }

    // Frames 250 ms apart, the second timer ticking and the transaction
    // pump running as the session controller runs them, for this long.
    void runFor(int milliseconds) {
        for (int step = 0; step < milliseconds / 250; ++step) {
            clock->advance(250);
            TransactionManager::updateStage0();
            runFrames(1);
            TimeManager::update();
            TransactionManager::updateStage1();
        }
    }

    size_t countSent(const std::string& prefix) const {
        size_t count = 0;
        for (const std::string& line : sent)
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    // Tells whether a search is waiting for its next try: the wait is counted on the second timer,
    // and a listener left behind would keep ticking after a stop.
    bool timerListens() const { return TimeManager::secondTimer()->hasEventListener(rt::Event::kTimer); }

    std::shared_ptr<FakePvpPlayers> players;
    std::map<std::string, std::deque<rt::Value>> answers;
    std::vector<std::string> sent;
    std::vector<double> sentAt;
};

TEST_F(PvpOpponentsTest, EmptyAnswersAreAskedAgainFiveSecondsLaterWithTheCount) {
    // Both -1 and 0 mean that no opponent was found. Only the third answer offers one, so the
    // search has to ask three times.
    answers["getRandomPvpOpponent"] = {rt::Value(-1), rt::Value(0), rt::Value(42)};
    std::vector<int32_t> delivered;
    PvpManager::getPvpOpponent(
        [&](const PvpManager::PlayerHandle& player) {
            delivered.push_back(static_cast<FakeOpponent*>(player.get())->id);
        },
        {});
    // A second search while one runs changes nothing.
    PvpManager::getPvpOpponent([&](const PvpManager::PlayerHandle&) { delivered.push_back(-99); }, {7});
    // Long enough for two waits of five seconds and the replies around them.
    runFor(15000);
    std::vector<std::string> searches;
    std::vector<double> times;
    for (size_t index = 0; index < sent.size(); ++index) {
        // The request for the player's summary is in the same log, so the searches are picked out
        // together with their times.
        if (sent[index].rfind("getRandomPvpOpponent", 0) == 0) {
            searches.push_back(sent[index]);
            times.push_back(sentAt[index]);
        }
    }
    ASSERT_EQ(searches, (std::vector<std::string>{"getRandomPvpOpponent 0", "getRandomPvpOpponent 1",
                                                  "getRandomPvpOpponent 2"}));
    // A lower bound only, because frames come 250 ms apart and a request may wait for its batch.
    EXPECT_GE(times[1] - times[0], 5);
    EXPECT_GE(times[2] - times[1], 5);
    ASSERT_EQ(players->made.size(), 1u);
    EXPECT_EQ(players->made[0]->id, 42);
    EXPECT_EQ(countSent("getPlayerInfos [42]"), 1u);
    // The summary alone is not enough: the opponent is handed over only after the game has loaded
    // the player as well.
    EXPECT_TRUE(delivered.empty()) << "the player's data has not arrived";
    players->dataLoaded[0]();
    EXPECT_EQ(delivered, (std::vector<int32_t>{42}));
    // The name comes from the fetched summary, which shows that it reached the player before the
    // delivery.
    EXPECT_EQ(players->made[0]->name, "Bea");
    EXPECT_FALSE(players->made[0]->released);
    // The search is idle again and nothing is left loading, so a new search can start.
    EXPECT_EQ(PvpManager::searchingState(), 0);
    EXPECT_EQ(PvpManager::pendingPlayerCount(), 0u);
}

TEST_F(PvpOpponentsTest, ExcludedIdsAreSentOnlyWhenThereAreAny) {
    answers["getRandomPvpOpponent"] = {rt::Value(0)};
    PvpManager::getPvpOpponent([](const PvpManager::PlayerHandle&) {}, {9, 4});
    runFor(500);
    // Needed between the two searches, because a search that is still running would swallow the
    // second call.
    PvpManager::stopOpponentLookup();
    PvpManager::getPvpOpponent([](const PvpManager::PlayerHandle&) {}, {});
    runFor(500);
    // An empty list of ids leaves the parameter out altogether instead of sending "[]". The count
    // starts at 0 again after the stop.
    EXPECT_EQ(sent, (std::vector<std::string>{"getRandomPvpOpponent 0 [9,4]", "getRandomPvpOpponent 0"}));
}

TEST_F(PvpOpponentsTest, AStopDuringTheWaitRemovesTheTickAndALateReplyIsIgnored) {
    answers["getRandomPvpOpponent"] = {rt::Value(0)};
    PvpManager::getPvpOpponent([](const PvpManager::PlayerHandle&) {}, {});
    runFor(500);
    // State 3 is the pause after an empty answer, in which the timer counts down to the next try.
    EXPECT_EQ(PvpManager::searchingState(), 3);
    EXPECT_TRUE(timerListens());
    PvpManager::stopOpponentLookup();
    EXPECT_FALSE(timerListens());
    // Twice the usual pause, so a tick that survived the stop would have sent another request by
    // now.
    runFor(10000);
    EXPECT_EQ(countSent("getRandomPvpOpponent"), 1u);

    // Stopped before its reply arrives: the offer is dropped.
    answers["getRandomPvpOpponent"] = {rt::Value(42)};
    PvpManager::getPvpOpponent([](const PvpManager::PlayerHandle&) { ADD_FAILURE() << "delivered"; }, {});
    // The request is already queued and still goes out, as the count of two below shows. Its offer
    // of 42 must not create a player, since no search is left to take it.
    PvpManager::stopOpponentLookup();
    runFor(2000);
    EXPECT_EQ(countSent("getRandomPvpOpponent"), 2u);
    EXPECT_TRUE(players->made.empty());
    EXPECT_EQ(PvpManager::searchingState(), 0);
}

TEST_F(PvpOpponentsTest, AStopWhileTheOpponentLoadsReleasesIt) {
    answers["getRandomPvpOpponent"] = {rt::Value(42)};
    PvpManager::getPvpOpponent([](const PvpManager::PlayerHandle&) { ADD_FAILURE() << "delivered"; }, {});
    runFor(1000);
    ASSERT_EQ(players->made.size(), 1u);
    // The player exists by now but is not loaded. The stop leaves the manager to release it, as
    // nobody will receive the handle.
    PvpManager::stopOpponentLookup();
    // The game may finish loading after the stop; this late call must not deliver the player, and
    // afterwards it has to be released.
    players->dataLoaded[0]();
    EXPECT_TRUE(players->made[0]->released);
}

TEST_F(PvpOpponentsTest, ALoadTwiceMakesOnePlayerAndCallsTheSecondCallback) {
    std::vector<std::string> calls;
    PvpManager::loadPvpPlayer(42, [&](const PvpManager::PlayerHandle&) { calls.push_back("first"); });
    // The second call joins the load that is already running and replaces its callback, so "first"
    // is never called.
    PvpManager::loadPvpPlayer(42, [&](const PvpManager::PlayerHandle&) { calls.push_back("second"); });
    runFor(1000);
    ASSERT_EQ(players->made.size(), 1u);
    EXPECT_EQ(countSent("getPlayerInfos"), 1u);
    players->dataLoaded[0]();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_FALSE(players->made[0]->released);

    // The first load is complete, so this one makes a new player, found at index 1.
    PvpManager::loadPvpPlayer(42, [&](const PvpManager::PlayerHandle&) { calls.push_back("cancelled"); });
    PvpManager::cancelPlayerLoad(42);
    // The game still reports the data after the cancel. The callback stays silent, and the player
    // is released because nobody has taken it over.
    players->dataLoaded[1]();
    runFor(1000);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(players->made[1]->released) << "a cancelled load releases its player";
    EXPECT_EQ(PvpManager::pendingPlayerCount(), 0u);
}

// Goes from the loaded data straight to the raid, without a frame in between and without asking
// for the player's summary.
TEST_F(PvpOpponentsTest, BattlePlayerRaidsOnceTheDataArrived) {
    PvpManager::battlePlayer(42);
    EXPECT_TRUE(players->raided.empty());
    players->dataLoaded[0]();
    EXPECT_EQ(players->raided, (std::vector<int32_t>{42}));
    EXPECT_EQ(countSent("getPlayerInfos"), 0u);
}

TEST_F(PvpOpponentsTest, TheCheckHandsOnTheServersCode) {
    answers["checkPvp"] = {rt::Value(3)};
    std::vector<int32_t> codes;
    PvpManager::checkPvp(42, [&](int32_t code) { codes.push_back(code); });
    // A caller may pass no callback; the question is still sent, and its reply is dropped, so
    // `codes` holds a single 3.
    PvpManager::checkPvp(43, nullptr);
    TransactionManager::flush();
    runFor(1000);
    EXPECT_EQ(codes, (std::vector<int32_t>{3}));
    EXPECT_EQ(countSent("checkPvp 42"), 1u);
    EXPECT_EQ(countSent("checkPvp 43"), 1u);
}

// Loads a small tuning table the way the game does, written to bytes and read back, so that the
// formulas work on known numbers.
class PvpTuningTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        managers::GlobalDataManager::reset();
        managers::bindEngineServices();
        // Comes before the table is written, so that the tags keep their class through the byte
        // array and are not read back as plain objects.
        managers::RegisterClassAliases::registerClassAliases();
        auto macros = rt::Array::create();
        int32_t id = 1;
        for (const auto& [name, values] : std::vector<std::pair<const char*, std::vector<double>>>{
                 {"pvpLunarBonus", {2, 100, 500}},
                 {"pvpLunarBonusFromPower", {0.5, 1, 0.1}},
                 {"pvpUnlockPlayerLevel", {8}}}) {
            auto tag = std::make_shared<game::MacroValVO>();
            tag->id = id++;
            tag->name = name;
            auto rows = rt::Array::create();
            // The values of a tag are a list of rows, each a vector of numbers; every macro here
            // has a single row.
            rows->push(rt::Value(rt::Vector<double>::create(values)));
            tag->valArr = rt::Value(rows);
            macros->push(rt::Value(tag));
        }
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(macros));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end, so reading has to start from the beginning
        // again.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // Has to follow the reading, because it takes the macros from the data just loaded.
        game::Macro::init();
    }
    void TearDown() override {
        managers::GlobalDataManager::reset();
        ManagerTest::TearDown();
    }
};

TEST_F(PvpTuningTest, MedalsAndLunarFollowTheTuning) {
    // A lead of 150 medals makes a win likely, so winning brings only 4 and losing costs 44.
    // Together that is 48, twice the 24 at stake between equal sides.
    EXPECT_EQ(PvpManager::getRankChange(1150, 1000, true), 4);
    EXPECT_EQ(PvpManager::getRankChange(1150, 1000, false), -44);
    // Odds of ten to one for a lead of 150.
    EXPECT_DOUBLE_EQ(PvpManager::getWinChance(1150, 1000), 10.0 / 11.0);
    for (const auto& [stars, change] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 12}, {2, 18}, {3, 24}, {4, 0}, {-1, 0}})
        EXPECT_EQ(PvpManager::rankChangeWithStars(24, stars), change) << stars;
    // Stars scale only a gain; a loss passes through unchanged, whatever the count.
    EXPECT_EQ(PvpManager::rankChangeWithStars(-30, 3), -30);
    EXPECT_EQ(PvpManager::rankChangeWithStars(-30, 9), -30);
    for (const auto& [medals, lunar] :
         std::vector<std::pair<int, int>>{{1234, 2500}, {3000, 6000}, {100, 500}})
        EXPECT_EQ(PvpManager::getMedalBonusLunar(medals), lunar) << medals;
    // The weaker the own side, the larger the bonus. Half of 1000/800 is 0.625 and gives 625, half
    // of 1000/2000 gives 250, and for 100 the factor of 5 is held at 1, which gives 1000.
    for (const auto& [own, lunar] : std::vector<std::pair<double, int>>{{800, 625}, {2000, 250}, {100, 1000}})
        EXPECT_EQ(PvpManager::getPowerBonusLunar(own, 1000), lunar) << own;
    // The unlock level itself is enough: 8 may fight, 7 may not.
    EXPECT_FALSE(PvpManager::canPvpAtLevel(7));
    EXPECT_TRUE(PvpManager::canPvpAtLevel(8));
}

} // namespace
