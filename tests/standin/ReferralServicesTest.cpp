/*
 * Follows a referral from both ends: one player fetches a code, another enters it, and the first
 * claims rewards for the levels the second has reached. The fixture's helpers each wrap one
 * service call, and those for codes and refusals also check the reply's outcome before they hand
 * back the value. The steps inside a test depend on their order, because an accepted referral or
 * claim changes stored state that the later refusals rest on.
 */
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <string>

namespace standin::test {
namespace {

class ReferralServices : public StandinFixture {
protected:
    Session player(const std::string& uuid, const std::string& name) {
        const Session session = client().start(uuid);
        answer(session, "setPlayerName", {rt::Value(name)});
        return session;
    }
    std::string code(const Session& session) {
        const rt::Value reply = answer(session, "fetchReferralCode");
        EXPECT_EQ(reply.get("success"), rt::Value(true));
        return reply.get("referralCode").toString();
    }
    // Only for entries that must be refused: the reply has to carry error true before its code is
    // read. The entry is sent as a string, leading zeros included.
    int errorCode(const Session& session, const std::string& entered) {
        const rt::Value reply = answer(session, "addReferral", {rt::Value(entered)});
        EXPECT_EQ(reply.get("error"), rt::Value(true)) << entered;
        return reply.get("error_code").toInt32();
    }
    rt::Value claim(const Session& session, int64_t referred, int level) {
        // The 64-bit id travels as a double, which holds whole numbers exactly up to 2 to the
        // power of 53.
        return answer(session, "claimReferringReward",
                      {rt::Value(static_cast<double>(referred)), rt::Value(level)});
    }
};

TEST_F(ReferralServices, CodesAreMadeOnceNineDigitsAndUnique) {
    const Session a = player("ref-a", "Ada");
    const Session b = player("ref-b", "Bob");
    const std::string codeA = code(a);
    EXPECT_EQ(code(a), codeA);
    ASSERT_EQ(codeA.size(), 9u);
    // A leading zero would be lost if the code were ever read as a number; the next test has such
    // an entry refused as malformed.
    EXPECT_NE(codeA[0], '0');
    EXPECT_EQ(codeA.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(code(b), codeA);
}

TEST_F(ReferralServices, AReferralIsStoredOnceAndEveryRefusalHasItsCode) {
    const Session a = player("ref-a", "Ada");
    const Session b = player("ref-b", "Bob");
    const Session c = player("ref-c", "Cy");
    const std::string codeA = code(a);
    const std::string codeB = code(b);
    const std::string codeC = code(c);
    EXPECT_EQ(errorCode(b, "12345678"), 1);
    EXPECT_EQ(errorCode(b, "012345678"), 1);
    // Nine digits sent as a number, not as a string, count as malformed too.
    EXPECT_EQ(answer(b, "addReferral", {rt::Value(123456789)}).get("error_code"), rt::Value(1));
    // The entry must be well formed yet not A's code, so it switches to 999999998 should A have
    // drawn 999999999.
    EXPECT_EQ(errorCode(b, codeA == "999999999" ? "999999998" : "999999999"), 2);
    EXPECT_EQ(errorCode(b, codeB), 3);
    const rt::Value added = answer(b, "addReferral", {rt::Value(codeA)});
    EXPECT_EQ(added.get("success"), rt::Value(true));
    EXPECT_EQ(added.get("referringPlayerId").toNumber(), static_cast<double>(a.playerId));
    EXPECT_EQ(added.get("referringPlayerName"), rt::Value("Ada"));
    // B has A as referrer by now, so even a valid code from a third player is refused.
    EXPECT_EQ(errorCode(b, codeC), 4);
    // A enters the code of the player it has just referred, which has a refusal of its own.
    EXPECT_EQ(errorCode(a, codeB), 5);
}

TEST_F(ReferralServices, ClaimsAreTheReferringPlayersUpToTheReferredLevelOnce) {
    const Session a = player("ref-a", "Ada");
    const Session b = player("ref-b", "Bob");
    const Session c = player("ref-c", "Cy");
    ASSERT_EQ(answer(b, "addReferral", {rt::Value(code(a))}).get("success"), rt::Value(true));
    const rt::Value list = answer(a, "getReferrals");
    ASSERT_EQ(list.get("success"), rt::Value(true));
    const rt::ArrayPtr referrals = list.get("referrals").as<rt::Array>();
    ASSERT_TRUE(referrals);
    ASSERT_EQ(referrals->length(), 1u);
    const rt::Value entry = referrals->at(0);
    EXPECT_EQ(entry.get("referredPlayerId").toNumber(), static_cast<double>(b.playerId));
    EXPECT_EQ(entry.get("referringPlayerId").toNumber(), static_cast<double>(a.playerId));
    EXPECT_EQ(entry.get("referredPlayerName"), rt::Value("Bob"));
    // A new player is at level 1 and nothing has been claimed, so level 1 is the one claim open to
    // A below.
    EXPECT_EQ(entry.get("referredPlayerLevel"), rt::Value(1));
    EXPECT_EQ(entry.get("lastRewardLevel"), rt::Value(0));
    EXPECT_EQ(answer(b, "getReferrals").get("referrals").as<rt::Array>()->length(), 0u);

    EXPECT_EQ(claim(a, b.playerId, 2).get("success"), rt::Value(false)) << "above the referred level";
    EXPECT_EQ(claim(c, b.playerId, 1).get("success"), rt::Value(false)) << "not C's referral";
    const rt::Value claimed = claim(a, b.playerId, 1);
    EXPECT_EQ(claimed.get("success"), rt::Value(true));
    EXPECT_EQ(claimed.get("referrals").as<rt::Array>()->at(0).get("lastRewardLevel"), rt::Value(1));
    // The same claim again (a re-send after a lost reply): the same answer, nothing moves.
    const rt::Value again = claim(a, b.playerId, 1);
    EXPECT_EQ(again.get("success"), rt::Value(true)) << "the same answer again";
    EXPECT_EQ(again.get("referrals").as<rt::Array>()->at(0).get("lastRewardLevel"), rt::Value(1));
    EXPECT_EQ(claim(c, b.playerId, 1).get("success"), rt::Value(false)) << "still not C's referral";
    // Repeating level 1 succeeds, but going below it to 0 is refused, so the stored level cannot
    // move back.
    EXPECT_EQ(claim(a, b.playerId, 0).get("success"), rt::Value(false)) << "no level below the claimed";
}

} // namespace
} // namespace standin::test
