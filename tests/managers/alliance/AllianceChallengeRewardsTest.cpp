// The reward of a finished alliance challenge: paid once per challenge id
// (the id saved with the credit), its claim flushed and sent again after a
// restart or while the server still reports it unclaimed, and the
// "challengeReward" statistics event, over a recording game and a fake server
// with the bundled content's event definitions.
#include "managers/alliance/AllianceManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using managers::AllianceChallengeServices;
using managers::AllianceManager;
using managers::TransactionManager;

// This id is both what the recording game reports as the local player and what our participant
// entries carry, which is how a participant is matched to the player. A participant with another
// id, such as 77 in one of the cases further down, earns nothing.
constexpr int32_t kRewardsTestPlayer = 501;
constexpr int32_t kRewardsTestAlliance = 5;
constexpr int32_t kRewardsTestRival = 6;
// This id has to come back in three places: the credit, the saved slot and the first parameter of
// the claim.
constexpr int32_t kRewardsTestChallenge = 4343;

// Says the player's data is loaded and swallows the player events, since these tests look at
// credits, dialogs and outgoing requests alone.
class RewardsTestAlliance final : public managers::AllianceServices {
public:
    bool playerDataLoaded() override { return true; }
    void dispatchPlayerEvent(std::string_view) override {}
};

// The saved slot survives a restart (the test keeps this object).
class RewardsTestGame final : public AllianceChallengeServices {
public:
    bool hasPlayer() override { return true; }
    int32_t localPlayerId() override { return kRewardsTestPlayer; }
    // Read back from the slot that creditChallengeReward fills. Once it holds 4343, a further
    // state for challenge 4343 must not be paid again, even by a freshly reset AllianceManager.
    int32_t lastRewardChallengeId() override { return savedRewardId; }
    // Stores the credit and moves the slot in the same call, so a challenge cannot count as paid
    // without an entry in credits. The tests then check the length of credits to prove that one
    // payment was made.
    void creditChallengeReward(const ChallengeReward& reward) override {
        credits.push_back(reward);
        savedRewardId = reward.challengeId;
    }
    // Keeps just the player id the dialog was opened for. The length of the list shows that the
    // dialog comes with the payment and not with a claim that is sent again.
    void challengeResultsPersonalDialog(const std::shared_ptr<managers::vo::ChallengeStateVO>&,
                                        int32_t playerId) override {
        dialogs.push_back(playerId);
    }
    // 0 stands for no challenge paid yet. It lives in the game object and not in AllianceManager,
    // so AllianceManager::reset() leaves it alone.
    int32_t savedRewardId = 0;
    std::vector<ChallengeReward> credits;
    std::vector<int32_t> dialogs;
};

// A value of undefined is still set under its key, so a "missing" field made this way is a member
// that holds undefined, not an absent one.
rt::Value rewardsObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return rt::Value(object);
}

// The claimed flag is a Value and not a bool because the tests send it as 0, 1, true and
// undefined. The attack count and the alliance id are both 5 here, so a statistics row has to be
// compared with its type prefixes ("int:5" against "ID:5") to tell such values apart.
rt::Value rewardsParticipant(int32_t playerId, rt::Value claimed, int32_t lunar = 100) {
    return rewardsObject({{"playerId", rt::Value(playerId)},
                          {"challengeId", rt::Value(kRewardsTestChallenge)},
                          {"allianceId", rt::Value(kRewardsTestAlliance)},
                          {"points", rt::Value(60)},
                          {"attackCount", rt::Value(5)},
                          {"attackSuccessCount", rt::Value(2)},
                          {"rewardLunar", rt::Value(lunar)},
                          {"rewardStarGems", rt::Value(2)},
                          {"rewardTokens", rt::Value(3)},
                          {"rewardClaimed", std::move(claimed)}});
}

// The challenge has ended and its winner is alliance 5, the one our participants belong to, which
// is why the credit is expected with won set. The challenge id is a Value so that a case can send
// it as undefined or as INT32_MAX.
rt::Value rewardsState(rt::Value challengeId, std::vector<rt::Value> players) {
    auto list = rt::Array::create();
    for (rt::Value& player : players)
        list->push(std::move(player));
    return rewardsObject({{"challengeId", std::move(challengeId)},
                          {"status", rt::Value(AllianceManager::kChallengeStatusEnded)},
                          {"allianceId0", rt::Value(kRewardsTestAlliance)},
                          {"allianceId1", rt::Value(kRewardsTestRival)},
                          {"winnerId", rt::Value(kRewardsTestAlliance)},
                          {"challengePlayers", rt::Value(list)}});
}

// Drives AllianceManager through its reply handler and reads back two things: what the recording
// game was told to pay, and what reached the fake server. No test flushes the transaction queue
// itself, so a claim that shows up in sent() proves that the code under test flushed it.
class AllianceChallengeRewardsTest : public vex::test::ManagerTest {
protected:
    // The order matters. The content table is loaded before StatsManager::init(), which takes the
    // event definitions from it, and the session values are set before TransactionManager::init().
    // The claim answer is in place before anything can be sent, and both services are installed
    // before the alliances are fed in.
    void SetUp() override {
        ManagerTest::SetUp();
        managers::GlobalDataManager::reset();
        vex::test::loadContentTable();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        managers::TimeManager::setServerTime(1700000000);
        managers::StatsManager::init();
        answerClaimsWith(rewardsObject({{"success", rt::Value(true)}, {"rewardClaimed", rt::Value(1)}}));
        managers::AllianceServices::install(alliance);
        AllianceChallengeServices::install(game);
        knowAlliances();
        // The result is dropped on purpose: the call moves `seen` past whatever the setup sent, so
        // a test's first sent() holds its own traffic alone.
        sent();
    }
    // The services are taken out before the managers are reset, so a reset cannot reach this
    // test's game or alliance object. The base class is torn down last because it was set up
    // first.
    void TearDown() override {
        AllianceChallengeServices::install(nullptr);
        managers::AllianceServices::install(nullptr);
        AllianceManager::reset();
        managers::StatsManager::reset();
        managers::GlobalDataManager::reset();
        ManagerTest::TearDown();
    }
    // Every "claimChallengeReward" gets this body, everything else 1.
    void answerClaimsWith(rt::Value claimBody) {
        // A later call replaces the answer, which is how a test goes from a lost or refused claim
        // to an accepted one. The body is captured by value and so outlives the caller's argument.
        fake->setResponder([this,
                            claimBody](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
            if (request.url != vex::test::kTransactionsUrl)
                return std::nullopt;
            // The service names are read from `decoded` before it is moved into
            // transactionRequests below. Moving it earlier would leave nothing to build the reply
            // from.
            vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
            auto header = rt::Object::create();
            header->set("time", 1000);
            auto body = rt::Array::create();
            // The reply has one entry per service of the batch, in the order of the request. A
            // batch that holds a claim and a statistics event therefore gets two entries, and the
            // claim body goes to the claim alone.
            for (const std::string& name : decoded.services())
                body->push(
                    vex::test::replyEntry(name, {name == "claimChallengeReward" ? claimBody : rt::Value(1)}));
            transactionRequests.push_back(std::move(decoded));
            return rt::FakeHttpReply::ok(vex::test::frameReply(header, body));
        });
    }
    // The reward state travels inside the player's alliance reply. Alliance id and rank are both
    // -1 in it, so the tests show that a reward is paid and claimed without the reply naming an
    // alliance the player is in.
    static void refreshWith(rt::Value rewardState) {
        AllianceManager::onPlayerAllianceResponse(
            rewardsObject({{"success", rt::Value(true)},
                           {"alliance_id", rt::Value(-1)},
                           {"alliance_rank", rt::Value(-1)},
                           {"rewardChallengeState", std::move(rewardState)}}));
    }
    // The claims' challenge ids and the statistics events' ids sent since the
    // last call; nothing is flushed here: what went out was flushed by the code.
    struct Sent {
        std::vector<int32_t> claims;
        std::vector<rt::Value> statEvents;
    };
    // Runs five frames so that requests already on their way reach the fake server, then reads the
    // requests from `seen` on. A batch entry is a pair of service name and parameter list. For a
    // claim the first parameter is the challenge id, for a statistics event it is the event
    // object.
    Sent sent() {
        runFrames(5);
        Sent result;
        for (size_t index = seen; index < transactionRequests.size(); ++index) {
            const rt::ArrayPtr& batch = transactionRequests[index].batch;
            for (uint32_t entry = 0; entry < batch->length(); ++entry) {
                const rt::ArrayPtr pair = batch->at(entry).as<rt::Array>();
                const std::string name = pair->at(0).toString();
                const rt::ArrayPtr params = pair->at(1).as<rt::Array>();
                if (name == "claimChallengeReward")
                    result.claims.push_back(params->at(0).toInt32());
                else if (name == managers::StatsManager::kServiceName)
                    result.statEvents.push_back(params->at(0));
            }
        }
        // Moved only after the scan, so two calls in a row never report the same request twice.
        // The checks that expect an empty claims list after an earlier claim rest on this.
        seen = transactionRequests.size();
        return result;
    }
    // Each alliance gets one member whose id is the alliance id times 100, so 500 and 600. Neither
    // is the local player 501.
    void knowAlliances() {
        // Both alliances known with their members: the merge fetches nothing.
        for (const int32_t id : {kRewardsTestAlliance, kRewardsTestRival}) {
            auto members = rt::Array::create();
            members->push(rewardsObject({{"player_id", rt::Value(id * 100)}, {"name", rt::Value("m")}}));
            AllianceManager::updateAllianceVO(
                rewardsObject({{"id", rt::Value(id)}, {"members", rt::Value(members)}}));
        }
    }
    // A restart: the mirror is gone, the saved slot stays.
    void restart() {
        // The reset also forgets the two alliances, so they are fed in again, and the closing
        // sent() skips whatever that caused. Without these two steps the next reading could mix
        // restart traffic with the claims a test counts.
        AllianceManager::reset();
        knowAlliances();
        sent();
    }

    std::shared_ptr<RewardsTestAlliance> alliance = std::make_shared<RewardsTestAlliance>();
    std::shared_ptr<RewardsTestGame> game = std::make_shared<RewardsTestGame>();
    // Index of the first request in transactionRequests that sent() has not reported yet.
    size_t seen = 0;
};

// The payment is first triggered by a reply and then asked for again by a direct call to
// claimChallengeRewards(). The second call must find the challenge already paid and its claim
// confirmed.
TEST_F(AllianceChallengeRewardsTest, TwiceOnlyPaysOnceAndTheClaimGoesOutFlushed) {
    refreshWith(rewardsState(rt::Value(kRewardsTestChallenge),
                             {rewardsParticipant(kRewardsTestPlayer, rt::Value(0))}));
    ASSERT_EQ(game->credits.size(), 1u);
    const auto& credit = game->credits[0];
    EXPECT_EQ(credit.challengeId, kRewardsTestChallenge);
    EXPECT_EQ(credit.lunar, 100);
    EXPECT_EQ(credit.starGems, 2);
    EXPECT_EQ(credit.tokens, 3);
    EXPECT_TRUE(credit.won);
    EXPECT_EQ(game->dialogs, std::vector<int32_t>{kRewardsTestPlayer});
    const Sent first = sent();
    EXPECT_EQ(first.claims, std::vector<int32_t>{kRewardsTestChallenge});
    ASSERT_EQ(first.statEvents.size(), 1u);

    // The fake server answered the claim with rewardClaimed 1, so nothing is left to send. The
    // credit and dialog counts stay at 1, and no second claim goes out.
    AllianceManager::claimChallengeRewards();
    EXPECT_EQ(game->credits.size(), 1u);
    EXPECT_EQ(game->dialogs.size(), 1u);
    EXPECT_TRUE(sent().claims.empty());
}

// Checks the row as the server receives it, which depends on the names the code passes matching
// the definition in the bundled content.
TEST_F(AllianceChallengeRewardsTest, TheStatisticsEventCarriesItsFiveValuesInOrder) {
    refreshWith(rewardsState(rt::Value(kRewardsTestChallenge),
                             {rewardsParticipant(kRewardsTestPlayer, rt::Value(0))}));
    const Sent out = sent();
    ASSERT_EQ(out.statEvents.size(), 1u);
    // The id is looked up in the loaded content instead of being written here, so new content with
    // other ids does not break the test.
    const managers::StatsManager::EventPtr definition = managers::StatsManager::getEvent("challengeReward");
    ASSERT_TRUE(definition);
    EXPECT_EQ(out.statEvents[0].get("eventID").toInt32(), definition->id);
    // The row puts wider values first; values of one width keep their order.
    std::vector<std::string> values;
    // Type and value are joined into one text, for example "int:60" for the points. A value sent
    // under the wrong type then fails the comparison as well as one in the wrong place.
    for (const rt::Value& stat : out.statEvents[0].get("stats").as<rt::Array>()->items())
        values.push_back(stat.get("type").toString() + ":" + stat.get("val").toString());
    const std::vector<std::string> expected = {"int:60", "int:2", "int:5", "ID:5", "boolean:true"};
    EXPECT_EQ(values, expected);
    // A stat name the definition does not know, or one left out, shows up as a log line, so the
    // log is checked in addition to the values.
    EXPECT_FALSE(hasLog("unrecognized")) << allLog();
    EXPECT_FALSE(hasLog("missing stat")) << allLog();
}

TEST_F(AllianceChallengeRewardsTest, AfterARestartAnUnansweredClaimGoesAgainUnpaidUntilTheServerHasIt) {
    // The claim of the first run never got its answer.
    answerClaimsWith(rt::Value::null());
    // The first run pays the reward and sends the claim, but the answer is null. The reward is
    // therefore paid on the client and unconfirmed on the server, the state that the restart has
    // to recover from.
    refreshWith(rewardsState(rt::Value(kRewardsTestChallenge),
                             {rewardsParticipant(kRewardsTestPlayer, rt::Value(0))}));
    EXPECT_EQ(sent().claims, std::vector<int32_t>{kRewardsTestChallenge});
    EXPECT_TRUE(hasLog("not confirmed"));
    ASSERT_EQ(game->credits.size(), 1u);

    // From here on the saved slot is the one trace of the payment, because the mirror that knew
    // about the open claim has been reset.
    restart();
    answerClaimsWith(rewardsObject({{"success", rt::Value(true)}, {"rewardClaimed", rt::Value(1)}}));
    refreshWith(rewardsState(rt::Value(kRewardsTestChallenge),
                             {rewardsParticipant(kRewardsTestPlayer, rt::Value(0))}));
    const Sent again = sent();
    EXPECT_EQ(again.claims, std::vector<int32_t>{kRewardsTestChallenge});
    // The statistics event and the dialog belong to the payment and not to the claim, so sending
    // the claim again must repeat neither of them.
    EXPECT_TRUE(again.statEvents.empty());
    EXPECT_EQ(game->credits.size(), 1u);
    EXPECT_EQ(game->dialogs.size(), 1u);
    // Still unclaimed on the server's next word: once more; claimed: never again.
    refreshWith(rewardsState(rt::Value(kRewardsTestChallenge),
                             {rewardsParticipant(kRewardsTestPlayer, rt::Value(0))}));
    EXPECT_EQ(sent().claims, std::vector<int32_t>{kRewardsTestChallenge});
    refreshWith(rewardsState(rt::Value(kRewardsTestChallenge),
                             {rewardsParticipant(kRewardsTestPlayer, rt::Value(1))}));
    refreshWith(rewardsState(rt::Value(kRewardsTestChallenge),
                             {rewardsParticipant(kRewardsTestPlayer, rt::Value(true))}));
    // Two claimed states were delivered before this check, one with the number 1 and one with the
    // boolean true. Both forms have to be read as claimed.
    EXPECT_TRUE(sent().claims.empty());
    EXPECT_EQ(game->credits.size(), 1u);
}

// Each case delivers a malformed or extreme state twice and compares what was paid. A flag that is
// missing counts as claimed, so it pays nothing.
TEST_F(AllianceChallengeRewardsTest, HostileRewardStatesPayAtMostOnceAndOnlyTheirOwnId) {
    struct Case {
        const char* what;
        rt::Value state;
        // Expected number of payments after the same state has arrived twice, so a 1 also proves
        // that the second delivery paid nothing.
        int32_t credits;
        // Expected lunar amount of the payment, read only where one is expected. With the player
        // listed twice, with 10 and then 20, the later entry wins and 20 is paid once.
        int32_t lunar;
    };
    const Case cases[] = {
        {"no challenge id",
         rewardsState(rt::Value::undefined(), {rewardsParticipant(kRewardsTestPlayer, rt::Value(0))}), 0, 0},
        {"no participant of ours",
         rewardsState(rt::Value(kRewardsTestChallenge), {rewardsParticipant(77, rt::Value(0))}), 0, 0},
        {"no claimed flag",
         rewardsState(rt::Value(kRewardsTestChallenge),
                      {rewardsParticipant(kRewardsTestPlayer, rt::Value::undefined())}),
         0, 0},
        {"the player twice",
         rewardsState(rt::Value(kRewardsTestChallenge),
                      {rewardsParticipant(kRewardsTestPlayer, rt::Value(0), 10),
                       rewardsParticipant(kRewardsTestPlayer, rt::Value(0), 20)}),
         1, 20},
        {"the int limit",
         rewardsState(rt::Value(INT32_MAX),
                      {rewardsParticipant(kRewardsTestPlayer, rt::Value(0), INT32_MAX)}),
         1, INT32_MAX},
        {"no players", rewardsObject({{"challengeId", rt::Value(kRewardsTestChallenge)}}), 0, 0},
        {"not an object", rt::Value("4343"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        game->credits.clear();
        // The slot has to go back to 0 as well as the mirror. Several cases share challenge id
        // 4343, and a slot left over from one case would suppress the payment the next one
        // expects.
        game->savedRewardId = 0;
        refreshWith(c.state);
        refreshWith(c.state);
        // This is an ASSERT because the next check reads credits[0], which would be out of range
        // if the payment had not been made.
        ASSERT_EQ(static_cast<int32_t>(game->credits.size()), c.credits);
        if (c.credits > 0)
            EXPECT_EQ(game->credits[0].lunar, c.lunar);
        // Skips this case's requests so that they do not pile up for the next one.
        sent();
    }
}

// A refusal is treated like a lost answer. The reward stays paid, the refusal is logged, and the
// next state that still says unclaimed sends the claim again, here without a restart in between.
// The credit count of 1 shows that the repetition concerns the claim alone.
TEST_F(AllianceChallengeRewardsTest, ARefusedClaimIsLoggedAndSentAgainOnTheNextUnclaimedState) {
    answerClaimsWith(rewardsObject({{"success", rt::Value(false)},
                                    {"error", rt::Value(true)},
                                    {"errorMsg", rt::Value("challenge_claim_refused")}}));
    refreshWith(rewardsState(rt::Value(kRewardsTestChallenge),
                             {rewardsParticipant(kRewardsTestPlayer, rt::Value(0))}));
    EXPECT_EQ(sent().claims, std::vector<int32_t>{kRewardsTestChallenge});
    EXPECT_TRUE(hasLog("not confirmed"));
    refreshWith(rewardsState(rt::Value(kRewardsTestChallenge),
                             {rewardsParticipant(kRewardsTestPlayer, rt::Value(0))}));
    EXPECT_EQ(sent().claims, std::vector<int32_t>{kRewardsTestChallenge});
    EXPECT_EQ(game->credits.size(), 1u);
}

} // namespace
