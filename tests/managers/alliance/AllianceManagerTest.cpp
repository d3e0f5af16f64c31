// Alliance ranks, records, the player's alliance refresh and the requests'
// guards, over a recording game and a fake server.
#include "managers/alliance/AllianceManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using managers::AllianceManager;
using managers::AllianceServices;
using managers::AllianceVO;
using managers::FriendsInfoVO;
using managers::TransactionManager;

// Stands in for the game around the manager: getters answer from the public fields, so a test sets
// the situation by assigning them, and actions only count or append, so a test can read afterwards
// what the manager did.
class RecordingAllianceServices final : public AllianceServices {
public:
    bool playerDataLoaded() override { return loaded; }
    int32_t medals() override { return playerMedals; }
    int32_t lastAllianceId() override { return lastId; }
    int32_t lastAllianceRank() override { return lastRank; }
    // Writes the same two fields that lastAllianceId and lastAllianceRank read, so the next
    // refresh in a test compares against what the previous one stored.
    void setLastAlliance(int32_t id, int32_t rank) override {
        lastId = id;
        lastRank = rank;
    }
    void dispatchPlayerEvent(std::string_view type) override { events.emplace_back(type); }
    // Only the text is kept; the first argument is dropped, so tests tell dialogs apart by their
    // localized message.
    void allianceInfoDialog(std::string_view, std::string_view text) override { dialogs.emplace_back(text); }
    bool isAllianceDialogOpen() override { return windowOpen; }
    bool isDebugRuntime() override { return debug; }
    void allianceDialog(int32_t) override { ++windowsOpened; }

    bool loaded = true;
    int32_t playerMedals = 1000;
    int32_t lastId = -1;
    int32_t lastRank = -1;
    bool windowOpen = false;
    bool debug = false;
    int windowsOpened = 0;
    std::vector<std::string> events;
    std::vector<std::string> dialogs;
};

// A member's value may itself come from this helper or from allianceList, which is how nested
// replies are written in one expression.
rt::Value allianceObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return rt::Value(object);
}

rt::Value allianceList(std::vector<rt::Value> values) {
    auto list = rt::Array::create();
    for (auto& value : values)
        list->push(value);
    return rt::Value(list);
}

// Builds the two-element entry that onRefreshPlayerAllianceComplete takes: an empty object first,
// the body second. onPlayerAllianceResponse takes the bare body instead.
rt::ArrayPtr allianceReply(const rt::Value& body) {
    auto entry = rt::Array::create();
    entry->push(rt::Value(rt::Object::create()));
    entry->push(body);
    return entry;
}

// The id goes in twice, at the top level and inside alliance_data, so both always agree. Pass a
// time when the test depends on how long ago the last refresh was.
rt::Value playerAlliance(int32_t id, int32_t rank, double time = 0) {
    return allianceObject(
        {{"success", rt::Value(true)},
         {"refresh_time", rt::Value(time)},
         {"alliance_id", rt::Value(id)},
         {"alliance_rank", rt::Value(rank)},
         {"alliance_data", allianceObject({{"id", rt::Value(id)}, {"name", rt::Value("Wolves")}})}});
}

class AllianceManagerTest : public vex::test::ManagerTest {
protected:
    // The base fixture comes first, and the session values, transactions and clock are ready
    // before the fake game is installed. Server replies are good by default; they reach callbacks
    // only once a test calls sent() or runs frames.
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        // The zero point of the timer test: becomeMember stamps its refresh time with the same
        // 10000, so a new member counts as refreshed just now.
        managers::TimeManager::setServerTime(10000);
        answerTransactionsWithGoodReplies();
        game = std::make_shared<RecordingAllianceServices>();
        AllianceServices::install(game);
    }
    // The manager and the player info are static and outlive the fixture, so without these resets
    // one test's alliance, lock and callbacks would reach the next. The fake is uninstalled first.
    void TearDown() override {
        AllianceServices::install(nullptr);
        AllianceManager::reset();
        managers::PlayerInfoManager::reset();
        ManagerTest::TearDown();
    }
    // Sends what waits and counts the services sent since the last call.
    std::vector<std::string> sent() {
        // The flush sends the queue and the frames let the replies arrive, so callbacks have run
        // when this returns. Some tests call it and ignore the result, either to deliver replies
        // or to move the mark past earlier requests.
        TransactionManager::flush();
        runFrames(5);
        std::vector<std::string> names;
        for (size_t index = seen; index < transactionRequests.size(); ++index) {
            // One transaction can carry several services, so names are collected per service, not
            // per request.
            for (const std::string& name : transactionRequests[index].services())
                names.push_back(name);
        }
        seen = transactionRequests.size();
        return names;
    }
    // Feeds the reply straight to the handler, with no request needed. The rank decides what the
    // player may do: 0 is the leader, 7 a requester still waiting.
    void becomeMember(int32_t id, int32_t rank) {
        AllianceManager::onPlayerAllianceResponse(playerAlliance(id, rank, 10000));
    }
    static FriendsInfoVO member(int32_t alliance, int32_t rank) {
        FriendsInfoVO info(FriendsInfoVO::TYPE_PLAYER, "m", 1, "", 77);
        info.allianceId = alliance;
        info.allianceRank = rank;
        return info;
    }

    std::shared_ptr<RecordingAllianceServices> game;
    // Index of the first transaction that sent() has not reported yet.
    size_t seen = 0;
};

// A lower number is a higher rank, and the result is 1 when the first argument stands higher: 4
// against 7 gives 1, 1 against 0 gives -1. Ranks 5 and 9, left and rejected, compare as equal.
TEST_F(AllianceManagerTest, RanksCompareNameAndPrivacy) {
    EXPECT_EQ(AllianceManager::rankCompare(5, 9), 0);
    EXPECT_EQ(AllianceManager::rankCompare(4, 7), 1);
    EXPECT_EQ(AllianceManager::rankCompare(1, 0), -1);
    EXPECT_EQ(AllianceManager::rankNameFromRank(5), "");
    EXPECT_EQ(AllianceManager::rankNameFromRank(7),
              managers::LocalizationManager::msg("alliance_rank_pending"));
    EXPECT_EQ(AllianceManager::getIsPrivateName(2), "???");
    // The minimum is stored as the nearest multiple of 50, halves going up: 74 gives 50, 75 gives
    // 100, 25 gives 50. Negative values become 0. The largest int32 would round to 2147483650,
    // which does not fit, so it must end at 2147483600.
    for (const auto& [value, stored] : std::vector<std::pair<int32_t, int32_t>>{
             {74, 50}, {75, 100}, {-30, 0}, {25, 50}, {20, 0}, {2147483647, 2147483600}}) {
        AllianceVO alliance;
        alliance.setMemberMinMedals(value);
        EXPECT_EQ(alliance.memberMinMedals(), stored) << value;
    }
}

// The rank numbers used here: 0 leader, 1 captain, 3 lieutenant, 4 cadet, 5 left, 6 removed, 7
// requester, 9 rejected. Each case is checked twice, on the bare rule and through the player's own
// alliance.
TEST_F(AllianceManagerTest, RankChangesFollowTheActorsRank) {
    struct Case {
        int32_t actor, member, newRank;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {1, 3, 1, false},                   // a captain makes nobody captain
        {1, 4, 1, false}, {3, 4, 3, true},  // a lieutenant raises a cadet or a requester
        {3, 7, 3, true},  {3, 7, 4, false}, // ... makes no cadet
        {3, 4, 6, false},                   // ... removes nobody
        {3, 7, 9, false},                   // ... rejects nobody
        {3, 4, 5, false},                   // ... sets no cadet to "left"
        {4, 7, 5, false},                   // a cadet sets no requester to "left"
        {1, 7, 9, true},                    // a captain rejects a requester
        {1, 4, 9, false},                   // ... but not a cadet
        {1, 4, 6, true},  {0, 1, 0, true},  // a leader makes a captain leader
        {0, 4, 2, false}, {0, 4, 4, false}, {4, 7, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AllianceManager::rankChangeAllowed(c.actor, c.member, c.newRank), c.allowed)
            << c.actor << " sets " << c.member << " to " << c.newRank;
        // canChangeMemberRank takes the actor's rank from the player's current alliance, so the
        // state of the previous case is cleared before the player joins with this one.
        AllianceManager::reset();
        becomeMember(5, c.actor);
        EXPECT_EQ(AllianceManager::canChangeMemberRank(member(5, c.member), c.newRank), c.allowed);
        // The same ranks in alliance 6 are refused even where the rule allows the change, because
        // the player belongs to alliance 5.
        EXPECT_FALSE(AllianceManager::canChangeMemberRank(member(6, c.member), c.newRank));
    }
}

TEST_F(AllianceManagerTest, RecordsOneperIdMembersByReply) {
    // A name of blanks only must come out as "anonymous".
    auto first = allianceObject(
        {{"player_id", rt::Value(11)}, {"name", rt::Value(" ")}, {"alliance_rank", rt::Value(0)}});
    auto second = allianceObject({{"player_id", rt::Value(12)}, {"name", rt::Value("Bo")}});
    const auto record =
        AllianceManager::updateAllianceVO(allianceObject({{"id", rt::Value(5)},
                                                          {"challenge_wait_time", rt::Value(30)},
                                                          {"members", allianceList({first, second})}}));
    ASSERT_TRUE(record && record->members);
    EXPECT_EQ(record->members->size(), 2u);
    EXPECT_EQ(record->members->at(0)->name, "anonymous");
    // Held across the next reply, which leaves player 11 out, to show later that the row is
    // remembered and not built anew.
    const auto kept = record->getMember(11);
    AllianceManager::updateAllianceVO(allianceObject(
        {{"id", rt::Value(5)}, {"challenge_wait_time", rt::Value(0)}, {"members", allianceList({second})}}));
    // The 0 in the second reply does not overwrite the 30 already stored.
    EXPECT_EQ(record->challengeWaitTime, 30);
    ASSERT_EQ(record->members->size(), 1u);
    EXPECT_EQ(record->members->at(0)->friendID, 12);
    // The list follows the order of the latest reply: 12 first, then 11 as the same row as before.
    // The string entry is skipped, and the record for id 5 is the same one.
    const auto again = AllianceManager::updateAllianceVO(allianceObject(
        {{"id", rt::Value(5)}, {"members", allianceList({second, first, rt::Value("junk")})}}));
    EXPECT_EQ(again, record);
    EXPECT_EQ(record->members->at(1), kept);
    // Hostile shapes: no object, members no list.
    EXPECT_EQ(AllianceManager::updateAllianceVO(rt::Value(3)), nullptr);
    // Members of the wrong type empty the list; the rows of the last good reply do not stay.
    AllianceManager::updateAllianceVO(allianceObject({{"id", rt::Value(5)}, {"members", rt::Value("x")}}));
    EXPECT_TRUE(record->members->empty());
}

TEST_F(AllianceManagerTest, AMemberListPastWhatAnAllianceHoldsIsRefusedWithOneLine) {
    // 50,000 members where an alliance holds 50; then a million copies of one.
    auto members = rt::Array::create();
    // Ids run from 1 upward, so the checks below can tell that the first 50 entries are the ones
    // kept.
    for (int32_t id = 1; id <= 50000; ++id)
        members->push(allianceObject({{"player_id", rt::Value(id)}, {"name", rt::Value("m")}}));
    const auto record =
        AllianceManager::updateAllianceVO(allianceObject({{"id", rt::Value(5)}, {"members", rt::Value(members)}}));
    ASSERT_TRUE(record && record->members);
    EXPECT_EQ(record->members->size(), 50u);
    EXPECT_EQ(record->members->front()->friendID, 1);
    EXPECT_EQ(record->members->back()->friendID, 50);
    // One line reports the whole excess, 50000 - 50 = 49950, and not one line per refused entry,
    // so a huge reply cannot flood the log.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) {
                                return line.find("alliance 5: 49950 member entries past the 50") != std::string::npos;
                            }),
              1);

    auto copies = rt::Array::create();
    const rt::Value one = allianceObject({{"player_id", rt::Value(7)}, {"name", rt::Value("m")}});
    for (int32_t index = 0; index < 100000; ++index)
        copies->push(one);
    // Repeats of one player id collapse into a single row, however many entries the reply holds.
    AllianceManager::updateAllianceVO(allianceObject({{"id", rt::Value(5)}, {"members", rt::Value(copies)}}));
    ASSERT_EQ(record->members->size(), 1u);
    EXPECT_EQ(record->members->front()->friendID, 7);
    // Ever new members reply after reply: the rows remembered stay bounded.
    for (int32_t round = 0; round < 20; ++round) {
        // Each round brings 50 unseen ids, 100000 to 100049 and then 100050 to 100099, so 1000
        // different players pass through in all. A manager that remembered every row would still
        // find player 1 afterwards.
        auto fresh = rt::Array::create();
        for (int32_t id = 0; id < 50; ++id)
            fresh->push(allianceObject({{"player_id", rt::Value(100000 + round * 50 + id)}}));
        AllianceManager::updateAllianceVO(allianceObject({{"id", rt::Value(5)}, {"members", rt::Value(fresh)}}));
    }
    EXPECT_EQ(record->members->size(), 50u);
    EXPECT_EQ(record->getMember(1), nullptr) << "a member of twenty replies ago is forgotten";
}

// With true, a cached record that has no member list is not good enough: the call returns null and
// sends getAlliance. With false the same record is returned as it stands. Only one of the two
// callbacks has run by the end.
TEST_F(AllianceManagerTest, CachedAllianceWithoutMembersAsksTheServer) {
    AllianceManager::updateAllianceVO(allianceObject({{"id", rt::Value(8)}}));
    int called = 0;
    EXPECT_EQ(AllianceManager::getCachedAlliance(8, true, [&](const auto&) { ++called; }), nullptr);
    EXPECT_EQ(sent(), std::vector<std::string>{"getAlliance"});
    EXPECT_NE(AllianceManager::getCachedAlliance(8, false, [&](const auto&) { ++called; }), nullptr);
    EXPECT_EQ(called, 1);
}

TEST_F(AllianceManagerTest, AlliancesReplyThatIsNoListGivesAnEmptyList) {
    int calls = 0;
    // Starts at 99 so that the expected 0 can only come from the callback.
    size_t size = 99;
    AllianceManager::getAlliances("join", 30, [&](const auto& list) {
        ++calls;
        size = list.size();
    });
    // Called for its side effect: the reply, and with it the callback, arrives during these
    // frames.
    sent();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(size, 0u);
}

// The same callback is registered twice with the same second argument, 1, while the first request
// is still queued, so it must run once and not twice.
TEST_F(AllianceManagerTest, RefreshesShareOneRequestAndCallEachCallbackOnce) {
    int calls = 0;
    const auto callback = [&] { ++calls; };
    AllianceManager::refreshPlayerAlliance(callback, 1);
    AllianceManager::refreshPlayerAlliance(callback, 1);
    EXPECT_EQ(sent(), std::vector<std::string>{"refreshPlayerAlliance"});
    EXPECT_EQ(calls, 1);
}

// Nothing is flushed here; the replies are handed to the handler directly, so the test decides
// when each one arrives. The reply that comes too early must leave the callback waiting for the
// next.
TEST_F(AllianceManagerTest, ReplyBeforeThePlayerLoadedKeepsTheCallbacks) {
    int calls = 0;
    game->loaded = false;
    AllianceManager::refreshPlayerAlliance([&] { ++calls; }, 2);
    AllianceManager::onRefreshPlayerAllianceComplete(allianceReply(playerAlliance(5, 4)));
    EXPECT_EQ(calls, 0);
    game->loaded = true;
    AllianceManager::onRefreshPlayerAllianceComplete(allianceReply(playerAlliance(5, 4)));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(game->events.back(), "EVENT_ALLIANCE_REFRESH_COMPLETE");
}

TEST_F(AllianceManagerTest, TimerRefreshesByTheWindowAndThePendingRequest) {
    becomeMember(5, 4);
    // Discards whatever joining queued, so the first row counts only its own requests.
    sent();
    // The challenge refreshes on its own schedule.
    const auto sent = [this] {
        // The lambda hides the fixture's method of the same name for the rest of the test, so
        // this-> is needed to reach it.
        std::vector<std::string> names = this->sent();
        names.erase(std::remove(names.begin(), names.end(), "getChallengeInfo"), names.end());
        return names;
    };
    std::ptrdiff_t chatPolls = 0;
    // Each setting is tried one second before its limit and exactly on it: 60 seconds with the
    // window open, 300 with it closed, 120 closed in a debug runtime. All rows count from 10000.
    // The refresh answered at 10060 does not move that start, or row four would see only 240
    // seconds and send nothing.
    for (const auto& [open, debug, seconds, refreshes] :
         std::vector<std::tuple<bool, bool, double, bool>>{{true, false, 59, false},
                                                           {true, false, 60, true},
                                                           {false, false, 299, false},
                                                           {false, false, 300, true},
                                                           {false, true, 119, false},
                                                           {false, true, 120, true}}) {
        game->windowOpen = open;
        game->debug = debug;
        managers::TimeManager::setServerTime(10000 + seconds);
        AllianceManager::onTimerFiveSeconds();
        const std::vector<std::string> names = sent();
        EXPECT_EQ(std::count(names.begin(), names.end(), "refreshPlayerAlliance"), refreshes ? 1 : 0)
            << open << debug << seconds;
        chatPolls += std::count(names.begin(), names.end(), "getAllianceMessages");
    }
    // A member's ticks ask for the alliance chat too (one poll waits in the queue at most).
    runFrames(30);
    // Collects polls that were still queued after the last row; without the extra frames the total
    // could miss them.
    const std::vector<std::string> rest = sent();
    chatPolls += std::count(rest.begin(), rest.end(), "getAllianceMessages");
    EXPECT_GE(chatPolls, 1);
    // The player is now a requester, last refreshed at 20000. The window is still closed and debug
    // still on, yet the limit is not 120: exactly 60 seconds sends nothing and 61 sends the
    // refresh.
    AllianceManager::onPlayerAllianceResponse(playerAlliance(5, 7, 20000));
    managers::TimeManager::setServerTime(20060);
    AllianceManager::onTimerFiveSeconds();
    // Empty also means that a requester's tick, unlike a member's, polls no alliance chat.
    EXPECT_TRUE(sent().empty());
    managers::TimeManager::setServerTime(20061);
    AllianceManager::onTimerFiveSeconds();
    EXPECT_EQ(sent(), std::vector<std::string>{"refreshPlayerAlliance"});
}

// The dialog is chosen by comparing the id and rank the game stored last with those in the reply.
// As a smaller number is a higher rank, 4 to 3 is a promotion and 1 to 3 a demotion. getAlliance
// follows where a member is out of the earlier alliance, by rank 5 or 6 or by a new id, but not
// for a rejected requester.
TEST_F(AllianceManagerTest, RefreshAnnouncesWhatOthersChanged) {
    struct Case {
        int32_t prevId, prevRank, id, rank;
        std::string dialog;
        bool fetchesOld;
    };
    const std::vector<Case> cases = {
        {5, 7, 5, 9, "alliance_member_rejected_notification", false},
        {5, 4, 5, 6, "alliance_member_removed_notification", true},
        {5, 4, 5, 5, "alliance_leave_success", true},
        {5, 4, 5, 3, "alliance_promotion", false},
        {5, 1, 5, 3, "alliance_demotion", false},
        {5, 7, 5, 4, "alliance_joined_notification", false},
        {5, 4, 6, 4, "alliance_changed", true},
        {5, 4, 5, 4, "", false},
    };
    for (const Case& c : cases) {
        game->lastId = c.prevId;
        game->lastRank = c.prevRank;
        game->dialogs.clear();
        // Drains requests left by the previous case, so the names read below belong to this one.
        sent();
        AllianceManager::onRefreshPlayerAllianceComplete(allianceReply(playerAlliance(c.id, c.rank)));
        const std::vector<std::string> names = sent();
        EXPECT_EQ(game->dialogs.empty() ? "" : game->dialogs.front(),
                  c.dialog.empty()
                      ? ""
                      : managers::LocalizationManager::msg(c.dialog, rt::Value(rt::Array::create())))
            << c.dialog;
        EXPECT_EQ(std::count(names.begin(), names.end(), "getAlliance") > 0, c.fetchesOld) << c.dialog;
        // The new pair is stored back, so the same change is not announced again: the row with 5
        // and 4 on both sides shows no dialog.
        EXPECT_EQ(game->lastId, c.id);
        EXPECT_EQ(game->lastRank, c.rank);
    }
}

TEST_F(AllianceManagerTest, RequestGuardsSendNothing) {
    AllianceVO privateOne(9);
    privateOne.isPrivate = 1;
    // Joining a private alliance is dropped silently, without a dialog.
    AllianceManager::joinAlliance(privateOne);
    EXPECT_TRUE(game->dialogs.empty());
    AllianceVO full(10);
    full.memberCount = 50;
    full.setMemberMinMedals(2000);
    // This alliance fails two checks, 50 members and a minimum of 2000 medals against the player's
    // 1000. One dialog appears, and it is the one about medals.
    AllianceManager::joinAlliance(full);
    ASSERT_EQ(game->dialogs.size(), 1u);
    EXPECT_EQ(game->dialogs[0], managers::LocalizationManager::msg("alliance_join_not_enough_medals",
                                                                   allianceList({rt::Value("")})));
    AllianceManager::joinAllianceRequest(full, "hi");
    // A refused request must not take the window lock, since no reply would come to release it.
    EXPECT_FALSE(AllianceManager::isAllianceUILocked());
    EXPECT_TRUE(sent().empty());
    becomeMember(5, 1);
    game->dialogs.clear();
    // Already being in an alliance is reported ahead of the medals, which are still too few.
    AllianceManager::joinAlliance(full);
    EXPECT_EQ(game->dialogs.at(0), managers::LocalizationManager::msg("alliance_join_already_in_alliance"));
    // Rank 1 sends nothing; the same call sends the request once the player holds rank 0.
    AllianceManager::setAlliancePrivate(true);
    EXPECT_TRUE(sent().empty());
    becomeMember(5, 0);
    AllianceManager::setAlliancePrivate(true);
    EXPECT_EQ(sent(), std::vector<std::string>{"setAlliancePrivate"});
}

TEST_F(AllianceManagerTest, TheWindowLockHoldsUntilTheReplyOrAnInterruptedSession) {
    becomeMember(5, 1);
    // The request takes the lock, and as nothing is flushed no reply can release it, so the
    // display call below opens no window.
    AllianceManager::changeMemberRank(member(5, 4), 3);
    EXPECT_TRUE(AllianceManager::isAllianceUILocked());
    AllianceManager::displayAllianceUI();
    EXPECT_EQ(game->windowsOpened, 0);
    // An interrupted session may never deliver the reply, so the lock is released here; otherwise
    // the alliance window would stay blocked.
    AllianceManager::onSessionInterrupted();
    EXPECT_FALSE(AllianceManager::isAllianceUILocked());
    game->loaded = true;
    AllianceManager::displayAllianceUI();
    AllianceManager::onRefreshPlayerAllianceComplete(allianceReply(playerAlliance(5, 1)));
    // Two display calls give one window: the one made under the lock is not kept for later, and
    // the second has its window by the time the refresh reply is handled.
    EXPECT_EQ(game->windowsOpened, 1);
}

} // namespace
