// Every stand-in service that pays or grants, as its owner's client sees it
// when the reply to a request was lost after the server committed it: the
// same request again gets the same answer and nothing is granted twice;
// another player's copy of it is refused.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/Statement.h"
#include "standin/ValueJson.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

// One paying request: who sends it, what it is, and how many grants the
// stored data counts.
struct RepeatedClaim {
    Session owner;
    std::string service;
    std::vector<rt::Value> params;
    std::string grantsSql;
    // The refusal another player's copy gets (a JSON text).
    std::string refusal;
};

class RepeatedClaims : public StandinFixture {
protected:
    void admin(std::vector<std::string> arguments, std::string* printed = nullptr) {
        arguments.insert(arguments.begin() + 1, "--db=" + databasePath().string());
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(runAdminCommand(arguments, out, errors, kServerTime), 0) << errors.str();
        if (printed)
            *printed = out.str();
    }
    int64_t count(const std::string& sql) {
        const auto file = openFile();
        Statement row = file->query(sql);
        return row.step() ? row.columnInt(0) : -1;
    }
    static std::string text(const rt::Value& value) { return ValueJson::toJson(value).dump(); }
    static rt::Value id(const Session& session) { return rt::Value(static_cast<double>(session.playerId)); }

public:
    // The rows: each sets up its owner and request.
    RepeatedClaim storeReceipt() {
        admin({"set-product", "--item", "9001", "--cents", "499"});
        const Session owner = client().start("store-owner");
        const nlohmann::json bought = client().postForJson(
            "/store/purchase", {{"phpSessId", owner.phpSessId},
                                {"sessionKey", owner.sessionKey},
                                {"projectId", rt::Config::instance().getString("projectId")},
                                {"productId", "9001"}});
        return {owner, "verifyStoreReceipt", {rt::Value(bought.value("receipt", ""))},
                "SELECT COALESCE(SUM(cents), 0) / 499 FROM store_totals",
                R"({"errorMsg":"store_receipt_refused","success":false})"};
    }
    RepeatedClaim giftClaim() {
        const Session giver = client().start("gift-giver");
        const Session owner = client().start("gift-owner");
        EXPECT_EQ(answer(giver, "queueThisGift", {id(owner), rt::Value(3), rt::Value(300)}), rt::Value("okay"));
        const rt::Value gift = answer(owner, "getGiftsForPlayerId", {id(owner)}).as<rt::Array>()->at(0);
        return {owner,
                "verifyGiftReceived",
                {gift.get("givingPlayerInfo").as<rt::Array>()->at(0).get("player_id"), id(owner),
                 gift.get("timeGiven"), gift.get("giftType"), gift.get("giftValue")},
                "SELECT COUNT(*) FROM gifts WHERE status = 2",
                R"("refused")"};
    }
    RepeatedClaim referralClaim() {
        const Session owner = client().start("ref-owner");
        const Session referred = client().start("ref-referred");
        const std::string code = answer(owner, "fetchReferralCode").get("referralCode").toString();
        EXPECT_EQ(answer(referred, "addReferral", {rt::Value(code)}).get("success"), rt::Value(true));
        return {owner, "claimReferringReward", {id(referred), rt::Value(1)},
                "SELECT COUNT(*) FROM referrals WHERE last_reward_level = 1", ""};
    }
    RepeatedClaim adminActions() {
        const Session owner = client().start("admin-owner");
        admin({"queue-action", "--player", std::to_string(owner.playerId), "--function", "1", "--amount", "5"});
        const rt::ArrayPtr actions = answer(owner, "getAdminActions").as<rt::Array>();
        auto ids = rt::Array::create();
        if (actions && actions->length() > 0)
            ids->push(actions->at(0).get("id"));
        return {owner, "applyAdminActions", {rt::Value(ids)},
                "SELECT COUNT(*) FROM admin_actions WHERE applied IS NOT NULL", ""};
    }
};

TEST_F(RepeatedClaims, TheSameRequestAgainGetsTheSameAnswerAndGrantsOnce) {
    const std::vector<std::pair<const char*, std::function<RepeatedClaim(RepeatedClaims&)>>> rows = {
        {"store receipt", &RepeatedClaims::storeReceipt},
        {"gift claim", &RepeatedClaims::giftClaim},
        {"referral claim", &RepeatedClaims::referralClaim},
        {"admin actions", &RepeatedClaims::adminActions},
    };
    const Session stranger = client().start("stranger");
    for (const auto& [name, make] : rows) {
        SCOPED_TRACE(name);
        const RepeatedClaim claim = make(*this);
        const rt::Value first = answer(claim.owner, claim.service.c_str(), claim.params);
        EXPECT_EQ(count(claim.grantsSql), 1) << "granted by the first";
        const rt::Value again = answer(claim.owner, claim.service.c_str(), claim.params);
        EXPECT_EQ(text(again), text(first)) << "the first answer again";
        EXPECT_EQ(count(claim.grantsSql), 1) << "granted once";
        if (!claim.refusal.empty())
            EXPECT_EQ(text(answer(stranger, claim.service.c_str(), claim.params)), claim.refusal);
        EXPECT_EQ(count(claim.grantsSql), 1) << "still once";
    }
}

} // namespace
} // namespace standin::test
