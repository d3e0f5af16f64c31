/*
 * Takes the referral manager through entering a code, showing the player's own code, and paying
 * rewards to both sides of a referral. Tests script server replies, trigger the manager by a call,
 * a player event or a closed dialog, and let `exchange` carry requests and replies. They then read
 * the recorded service calls, dialogs and sent lines. A reply has to be scripted before the
 * exchange that asks for it, or the plain success answer is used instead.
 */
#include "managers/social/ReferralManager.h"

#include "managers/social/SocialTestSupport.h"

#include "engine/defs/GlobalData.h"
#include "engine/events/CustomEvent.h"
#include "managers/social/vo/ReferralVO.h"
#include "managers/ui/vo/ReferralRewardTag.h"

#include <gtest/gtest.h>

namespace {

using managers::ReferralManager;
using managers::vo::ReferralRewardTag;
using managers::vo::ReferralVO;

std::shared_ptr<ReferralRewardTag> referralTag(int32_t level) {
    auto tag = std::make_shared<ReferralRewardTag>();
    tag->m_ReferredPlayerLevel = level;
    return tag;
}

// Wraps the tags in the typed vector that the data table holds under the referring and referred
// keys.
rt::Value referralTags(std::initializer_list<int32_t> levels) {
    auto list = rt::VectorObject::create(ReferralRewardTag::kAlias);
    for (int32_t level : levels)
        list->push(rt::Value(referralTag(level)));
    return rt::Value(list);
}

// One entry of the referral list. `level` is what the referred player has reached and `last` is
// the level already rewarded, so (20, 2, 0) owes the level 2 reward and (20, 2, 2) owes nothing.
// The name goes in without escaping and must not contain quotes.
std::string referralJson(int referred, int level, int last, const std::string& name = "Bob") {
    return "{\"referringPlayerId\":1,\"referredPlayerId\":" + std::to_string(referred) +
           ",\"lastRewardLevel\":" + std::to_string(last) + ",\"referredPlayerName\":\"" + name +
           "\",\"referredPlayerLevel\":" + std::to_string(level) + "}";
}

// The list is sent even when `success` is false, so a refused claim can still show a reward as
// owed.
std::string referralsReply(const std::string& entries, bool success = true) {
    return std::string("{\"success\":") + (success ? "true" : "false") + ",\"referrals\":[" + entries + "]}";
}

class ReferralManagerTest : public vex::test::SocialManagerTest {
protected:
    void SetUp() override {
        SocialManagerTest::SetUp();
        // The level at which the instructions are shown; the `levelUp(5)` in the tutorial test has
        // to match it.
        vex::test::setTuningValue(9103, "referralTutorialLevel", {5});
        auto table = rt::Object::create();
        // The two sides use different levels so that a mix-up shows: 5 and 10 belong to the
        // referring player alone, 3 and 7 to the referred one.
        table->set(ReferralManager::kDataKeyReferringTags, referralTags({2, 5, 10}));
        table->set(ReferralManager::kDataKeyReferredTags, referralTags({2, 3, 7}));
        engine::GlobalData::install(table);
        ReferralManager::init();
    }
    void TearDown() override {
        // The manager is reset while the data table and the social services are still installed;
        // the base class removes the services last.
        ReferralManager::reset();
        engine::GlobalData::clear();
        SocialManagerTest::TearDown();
    }
    // The game load with tutorial 64 done, the code and the list answered.
    void ready(const std::string& list) {
        // The tutorial has to be marked complete before the load is reported, because the manager
        // does not request the list without it.
        social->completed.insert(ReferralManager::kReferralTutorialId);
        script("fetchReferralCode", R"({"success": true, "referralCode": "123456789"})");
        script("getReferrals", list);
        ReferralManager::onGameLoadComplete();
        exchange();
    }
    // Returns the id passed to the callback: the referring player's id, or -1 when the code is
    // refused. A 0 would mean that the callback had not run by the end of the exchange.
    int addReferral(const std::string& code) {
        int result = 0;
        ReferralManager::addReferral(code, [&result](int32_t id, const std::string&) { result = id; });
        exchange();
        return result;
    }
    // Matches by prefix, so a bare name counts the calls for every level, while "addReferredReward
    // 2" narrows it to one. That prefix would also match a level such as 20.
    int callsStartingWith(const std::string& prefix) const {
        int count = 0;
        for (const std::string& call : social->calls)
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    // Closing the dialog is what sends the claim, and the exchange then delivers its reply. Script
    // the claim's answer before calling this.
    void closeLastDialog() {
        ASSERT_FALSE(social->dialogs.empty());
        rt::Event close("kEventTypeClose");
        social->dialogs.back()->dispatchEvent(close);
        exchange();
    }
    // The level travels in the event itself; `social->level` is left as it was. No exchange
    // follows, so requests queued by the event are not sent here.
    void levelUp(int32_t level) {
        auto data = rt::Object::create();
        data->set("level", rt::Value(level));
        game::CustomEvent event{"EVENT_LEVELED_UP", rt::Value(data)};
        social->player->dispatchEvent(event);
    }
};

TEST_F(ReferralManagerTest, EnteredCodesKeepTheirDigitsAndOnlyNineAreSent) {
    // Eight and ten digits are both refused locally, which the empty `sent` confirms.
    EXPECT_EQ(addReferral("12345678"), -1);
    EXPECT_EQ(addReferral("1234567890"), -1);
    EXPECT_TRUE(sent.empty());
    script("addReferral", R"({"success": true, "referringPlayerId": 77, "referringPlayerName": "Ada"})");
    EXPECT_EQ(addReferral("123-456-789"), 77);
    EXPECT_EQ(sent, (std::vector<std::string>{"addReferral [\"123456789\"]"}));
    EXPECT_EQ(social->referringId, 77);
    EXPECT_EQ(callsStartingWith("startLoading ReferralManager:addReferral"), 1);
    EXPECT_EQ(callsStartingWith("doneLoading ReferralManager:addReferral"), 1);
    // Referred once: a second code is not sent.
    EXPECT_EQ(addReferral("987654321"), -1);
    EXPECT_EQ(sent.size(), 1u);
    // Clearing the id makes the player count as not referred, so the same code now reaches the
    // server. The -1 that follows comes from the server's error, as the log line shows, not from
    // the local check.
    social->referringId = 0;
    script("addReferral", R"({"error": true, "success": false, "error_code": 2})");
    EXPECT_EQ(addReferral("987654321"), -1);
    EXPECT_TRUE(hasLog("Error attempting to add referral code: 2"));
}

TEST_F(ReferralManagerTest, TheFormattedCodeWaitsForTheTutorialAndNineDigits) {
    EXPECT_EQ(ReferralManager::getFormattedReferralCode(), "referrals_locked");
    social->completed.insert(ReferralManager::kReferralTutorialId);
    EXPECT_EQ(ReferralManager::getFormattedReferralCode(), "...");
    // An eight-digit code from the server is treated like a missing one, so the placeholder stays.
    script("fetchReferralCode", R"({"success": true, "referralCode": "12345678"})");
    ReferralManager::onGameLoadComplete();
    exchange();
    EXPECT_EQ(ReferralManager::getFormattedReferralCode(), "...");
    // Starts the manager afresh, so that the second load does not build on the short code from the
    // first.
    ReferralManager::reset();
    ReferralManager::init();
    ready(referralsReply(""));
    EXPECT_EQ(ReferralManager::getFormattedReferralCode(), "123 456 789");
}

TEST_F(ReferralManagerTest, TheFirstOwedTagIsPresented) {
    const ReferralManager::TagList tags{referralTag(5), referralTag(10), referralTag(15)};
    ReferralVO referral;
    // At level 12 with level 5 already rewarded, tag 5 is settled, 10 is owed and 15 is not
    // reached, so index 1 is returned.
    referral.m_ReferredPlayerLevel = 12;
    referral.m_LastRewardLevel = 5;
    const auto found = ReferralManager::findReferringReward({referral}, tags);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->second, 1u);
    // The extra set holds pairs of player id and tag level that were already presented. With level
    // 10 in it for this referral, and 15 still out of reach, nothing is left to offer.
    EXPECT_FALSE(ReferralManager::findReferringReward({referral}, tags, {{0, 10}}));
    referral.m_LastRewardLevel = 10;
    EXPECT_FALSE(ReferralManager::findReferringReward({referral}, tags));
}

TEST_F(ReferralManagerTest, RewardsArePresentedOneAtATimeAndGrantedOnTheClaimsReply) {
    ready(referralsReply(referralJson(20, 2, 0) + "," + referralJson(21, 2, 0, "")));
    ASSERT_EQ(social->dialogs.size(), 1u) << "only the first is presented";
    EXPECT_EQ(callsStartingWith("addReferringReward"), 0) << "nothing before the claim";
    EXPECT_TRUE(ReferralManager::requestOutstanding());
    ReferralManager::onMinuteTimer();
    exchange();
    EXPECT_EQ(sentCount("getReferrals"), 1) << "the refresh waits while a reward is shown";
    // In this reply player 20's last rewarded level goes from 0 to 2 while player 21 still owes,
    // so the claim both settles the first reward and brings up the second.
    script("claimReferringReward", referralsReply(referralJson(20, 2, 2) + "," + referralJson(21, 2, 0, "")));
    closeLastDialog();
    EXPECT_EQ(sent.back(), "claimReferringReward [20,2]");
    EXPECT_EQ(callsStartingWith("addReferringReward 2 20"), 1);
    // The second follows the first claim's reply, without a name.
    ASSERT_EQ(social->dialogs.size(), 2u);
    EXPECT_EQ(social->calls.back(), "infoDialog referral_reward_title | referral_referring_reward_no_name");
    // A refused claim grants nothing and is not presented again.
    script("claimReferringReward",
           referralsReply(referralJson(20, 2, 2) + "," + referralJson(21, 2, 0, ""), false));
    closeLastDialog();
    EXPECT_EQ(callsStartingWith("addReferringReward"), 1);
    // The refreshed list still shows player 21 at level 2 with nothing rewarded. The dialog count
    // must stay at two, because the refused reward counts as already presented.
    script("getReferrals", referralsReply(referralJson(20, 2, 2) + "," + referralJson(21, 2, 0, "")));
    ReferralManager::onMinuteTimer();
    exchange();
    EXPECT_EQ(social->dialogs.size(), 2u);
    EXPECT_FALSE(ReferralManager::requestOutstanding());
}

TEST_F(ReferralManagerTest, ACodeEnteredAtALevelGrantsTheLevelsBelowItThenEachLevelUp) {
    ready(referralsReply(""));
    // The level is set before the code is entered because the catch-up depends on it. Of the tags
    // 2, 3 and 7, level 7 grants the two below it and not the one at 7 itself.
    social->level = 7;
    script("addReferral", R"({"success": true, "referringPlayerId": 77, "referringPlayerName": "Ada"})");
    EXPECT_EQ(addReferral("123456789"), 77);
    EXPECT_EQ(callsStartingWith("addReferredReward"), 2);
    EXPECT_EQ(callsStartingWith("addReferredReward 2"), 1);
    EXPECT_EQ(callsStartingWith("addReferredReward 3"), 1);
    // No referred tag exists for level 8, so the count stays at two.
    levelUp(8);
    EXPECT_EQ(callsStartingWith("addReferredReward"), 2);
}

TEST_F(ReferralManagerTest, TutorialSixtyFourOpensTheReferralsAndTheTutorialLevelShowsTheInstructions) {
    script("fetchReferralCode", R"({"success": true, "referralCode": "123456789"})");
    ReferralManager::onGameLoadComplete();
    exchange();
    EXPECT_EQ(sentCount("getReferrals"), 0);
    // Finishing another tutorial must not open the referrals, so 63 is tried first.
    game::CustomEvent other{"kEventFinishTutorial", rt::Value(63)};
    social->player->dispatchEvent(other);
    exchange();
    EXPECT_EQ(sentCount("getReferrals"), 0);
    // The recorder does not listen to the event, so the test has to mark the tutorial complete
    // itself before dispatching it.
    social->completed.insert(ReferralManager::kReferralTutorialId);
    game::CustomEvent finished{"kEventFinishTutorial", rt::Value(64)};
    social->player->dispatchEvent(finished);
    exchange();
    EXPECT_EQ(sentCount("getReferrals"), 1);
    EXPECT_TRUE(social->windowOpen);
    EXPECT_EQ(callsStartingWith("enterReferralCodeDialog"), 1);
    levelUp(5);
    EXPECT_EQ(social->calls.back(), "infoDialog referral_reward_title | referral_instructions");
}

TEST(ReferralRewardTagOrder, ComparesByLevel) {
    // Lower levels sort first, the opposite direction to the player summary sorts. The comparison
    // needs neither services nor tables, so it runs without the fixture.
    EXPECT_EQ(ReferralRewardTag::compareByLevel(*referralTag(2), *referralTag(5)), -1);
    EXPECT_EQ(ReferralRewardTag::compareByLevel(*referralTag(5), *referralTag(2)), 1);
    EXPECT_EQ(ReferralRewardTag::compareByLevel(*referralTag(5), *referralTag(5)), 0);
}

} // namespace
