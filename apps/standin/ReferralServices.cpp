/*
 * Hands out referral codes, links a player to the owner of the code they enter, and records up to
 * which level the referrer has claimed rewards for each referred player. A code is created on the
 * first request for it and kept in referral_codes; entering it adds a row to referrals, keyed by
 * the referred player. Listing and claiming both work on those rows. Requests that change
 * something can be repeated after a lost reply and get the same kind of answer without a second
 * change.
 */
#include "standin/ReferralServices.h"

#include "standin/Database.h"
#include "standin/PlayerFacts.h"
#include "standin/SecureRandom.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <optional>
#include <string>

namespace standin {

namespace {

constexpr const char* kReferralServicesLog = "ReferralServices";
constexpr size_t kReferralCodeLength = 9;
// Bounds the search for an unused code, so a request ends even if every draw is taken.
constexpr int kReferralCodeAttempts = 16;
// These numbers go to the client as "error_code", so changing one changes the protocol.
constexpr int32_t kReferralMalformed = 1;
constexpr int32_t kReferralUnknown = 2;
constexpr int32_t kReferralOwnCode = 3;
constexpr int32_t kReferralAlreadyReferred = 4;
constexpr int32_t kReferralCircle = 5;

// A missing parameter reads as null, which leaves the callers with type checks only and no length
// checks.
rt::Value referralParam(const rt::Array& params, uint32_t index) {
    return index < params.length() ? params.at(index) : rt::Value::null();
}

// The "error" field is present only on failure; a successful reply does not carry it as false.
rt::ObjectPtr referralReply(bool success) {
    auto reply = rt::Object::create();
    reply->set("success", success);
    if (!success)
        reply->set("error", true);
    return reply;
}

rt::Value referralRefusal(int32_t code) {
    auto reply = referralReply(false);
    reply->set("error_code", rt::Value(code));
    return rt::Value(reply);
}

// Unlike positiveIdParam, this takes numbers sent as strings and also 0. Text that converts to NaN
// fails the negated range test, and the limit of 2^53 keeps the cast exact.
std::optional<int64_t> wholeParam(const rt::Value& value) {
    if (!value.isNumber() && !value.isString())
        return std::nullopt;
    const double number = value.toNumber();
    if (!(number >= 0 && number <= 9007199254740992.0) || number != std::trunc(number))
        return std::nullopt;
    return static_cast<int64_t>(number);
}

bool isReferralCode(const std::string& code) {
    // The length is tested first, so reading the first character is valid for an empty string too.
    // Codes stay text throughout; "012345678" is refused because no generated code begins with 0.
    if (code.size() != kReferralCodeLength || code[0] == '0')
        return false;
    for (char c : code) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::optional<std::string> codeOf(Database& database, int64_t playerId) {
    Statement row = database.query("SELECT code FROM referral_codes WHERE player_id = ?", playerId);
    return row.step() ? std::optional<std::string>(row.columnText(0)) : std::nullopt;
}

std::optional<int64_t> ownerOf(Database& database, const std::string& code) {
    // The code column is unique, so there is at most one owner.
    Statement row = database.query("SELECT player_id FROM referral_codes WHERE code = ?", code);
    return row.step() ? std::optional<int64_t>(row.columnInt(0)) : std::nullopt;
}

std::optional<int64_t> referrerOf(Database& database, int64_t referredId) {
    // The referred player is the table's primary key, so one row at most can answer.
    Statement row = database.query("SELECT referring_id FROM referrals WHERE referred_id = ?", referredId);
    return row.step() ? std::optional<int64_t>(row.columnInt(0)) : std::nullopt;
}

// 9 digits from the kernel's random source, the first not 0.
std::string randomReferralCode() {
    const std::string hex = SecureRandom::hexToken(8);
    const uint64_t value = std::stoull(hex, nullptr, 16);
    // The remainder lies between 0 and 899999999, so the sum always has nine digits: a value of
    // 900000005 leaves 5 and gives 100000005.
    return std::to_string(100000000 + value % 900000000);
}

ServiceResult fetchReferralCode(ServiceContext& context, const rt::Array&) {
    // A player who already has a code skips the loop and gets the same one each time.
    std::optional<std::string> code = codeOf(context.database, context.playerId);
    for (int attempt = 0; !code && attempt < kReferralCodeAttempts; ++attempt) {
        const std::string candidate = randomReferralCode();
        // The unique column would reject a code that is in use, so it is looked up before the
        // insert. A taken candidate uses up one attempt.
        if (ownerOf(context.database, candidate))
            continue;
        context.database
            .query("INSERT INTO referral_codes (player_id, code, created) VALUES (?, ?, ?)", context.playerId,
                   candidate, context.serverTime)
            .run();
        code = candidate;
    }
    // Reached only when every attempt hit a taken code; the reply then shares its number with an
    // unknown code.
    if (!code)
        return referralRefusal(kReferralUnknown);
    auto reply = referralReply(true);
    reply->set("referralCode", *code);
    return rt::Value(reply);
}

// The checks run from the text of the code to its owner to existing referrals, and the first that
// fails decides the error code. Say player 7 enters the code of player 9: a row with 7 as referred
// and 9 as referring is added. The same request again matches none of the branches and is answered
// as a success without a write. If 9 then enters the code of 7, the referrer of 7 is 9 itself, and
// the answer is kReferralCircle.
ServiceResult addReferral(ServiceContext& context, const rt::Array& params) {
    const rt::Value code = referralParam(params, 0);
    if (!code.isString() || !isReferralCode(code.toString()))
        return referralRefusal(kReferralMalformed);
    const auto owner = ownerOf(context.database, code.toString());
    if (!owner)
        return referralRefusal(kReferralUnknown);
    if (*owner == context.playerId)
        return referralRefusal(kReferralOwnCode);
    // Referred by this very code already: the re-send of the request that
    // did it, answered as the first time.
    if (const auto referrer = referrerOf(context.database, context.playerId); referrer && *referrer != *owner)
        return referralRefusal(kReferralAlreadyReferred);
    else if (!referrer && referrerOf(context.database, *owner) == context.playerId)
        return referralRefusal(kReferralCircle);
    else if (!referrer)
        context.database
            .query("INSERT INTO referrals (referred_id, referring_id, last_reward_level, created) VALUES (?, ?, "
                   "0, ?)",
                   context.playerId, *owner, context.serverTime)
            .run();
    // The name is only for display: if no facts are found, the referral stands and the name is
    // empty.
    const auto facts = PlayerFacts::find(context.database, *owner);
    auto reply = referralReply(true);
    reply->set("referringPlayerId", rt::Value(static_cast<double>(*owner)));
    reply->set("referringPlayerName", facts ? facts->name : std::string());
    return rt::Value(reply);
}

rt::Value referralList(Database& database, int64_t referringId) {
    auto list = rt::Array::create();
    // The id breaks ties between referrals created in the same second, so the order is the same on
    // each call.
    Statement row = database.query("SELECT referred_id, last_reward_level FROM referrals WHERE referring_id "
                                   "= ? ORDER BY created, referred_id",
                                   referringId);
    while (row.step()) {
        const int64_t referredId = row.columnInt(0);
        const auto facts = PlayerFacts::find(database, referredId);
        auto entry = rt::Object::create();
        entry->set("referringPlayerId", rt::Value(static_cast<double>(referringId)));
        entry->set("referredPlayerId", rt::Value(static_cast<double>(referredId)));
        entry->set("lastRewardLevel", rt::Value(static_cast<int32_t>(row.columnInt(1))));
        entry->set("referredPlayerName", facts ? facts->name : std::string());
        // The level falls back to 1 when it is unknown or not positive, the same rule
        // claimReferringReward uses for the level reached, so the list and the claim agree.
        entry->set("referredPlayerLevel", rt::Value(facts && facts->level > 0 ? facts->level : 1));
        list->push(rt::Value(entry));
    }
    return rt::Value(list);
}

ServiceResult getReferrals(ServiceContext& context, const rt::Array&) {
    auto reply = referralReply(true);
    reply->set("referrals", referralList(context.database, context.playerId));
    return rt::Value(reply);
}

// Only records that a level was claimed; no reward is credited here. Both parameters must be whole
// numbers, and any failed check leads to the same refusal without an error code.
ServiceResult claimReferringReward(ServiceContext& context, const rt::Array& params) {
    const auto referredId = wholeParam(referralParam(params, 0));
    const auto level = wholeParam(referralParam(params, 1));
    bool accepted = false;
    bool again = false;
    if (referredId && level) {
        // Asking for the caller as referrer means a claim for someone else's referred player finds
        // no row and is refused.
        Statement row = context.database.query(
            "SELECT last_reward_level FROM referrals WHERE referred_id = ? AND referring_id = ?", *referredId,
            context.playerId);
        if (row.step()) {
            const auto facts = PlayerFacts::find(context.database, *referredId);
            const int64_t reached = facts && facts->level > 0 ? facts->level : 1;
            // The level claimed last, claimed again (a re-send after a lost
            // reply), gets the first answer again and changes nothing.
            again = *level == row.columnInt(0) && *level > 0 && *level <= reached;
            // A new claim must lie above the last one and at or below the level reached. With 5
            // claimed and 8 reached, 5 counts as a repeat, 7 is accepted and 9 refused; once 7 is
            // stored, 6 is refused. Level 0 never passes, as the stored level starts at 0.
            accepted = again || (*level > row.columnInt(0) && *level <= reached);
        }
    }
    // The referred player alone identifies the row, and the query above has already shown that it
    // belongs to the caller.
    if (accepted && !again)
        context.database
            .query("UPDATE referrals SET last_reward_level = ? WHERE referred_id = ?", *level, *referredId)
            .run();
    else if (!accepted)
        rt::Log::warning(kReferralServicesLog,
                         "claimReferringReward refused for player " + std::to_string(context.playerId));
    auto reply = referralReply(accepted);
    // Read after the update, so the list shows the new level. A refused claim gets the list too,
    // with the levels as stored.
    reply->set("referrals", referralList(context.database, context.playerId));
    return rt::Value(reply);
}

} // namespace

// The keys carry rules the handlers count on: one code per player, no code twice, and one referrer
// per referred player. The index serves referralList, which searches by the referring player
// instead of the primary key.
void registerReferralServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS referral_codes (
            player_id INTEGER PRIMARY KEY,
            code TEXT NOT NULL UNIQUE,
            created INTEGER NOT NULL
        ))sql");
    // A player is referred once.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS referrals (
            referred_id INTEGER PRIMARY KEY,
            referring_id INTEGER NOT NULL,
            last_reward_level INTEGER NOT NULL DEFAULT 0,
            created INTEGER NOT NULL
        );
        CREATE INDEX IF NOT EXISTS referrals_by_referring ON referrals (referring_id))sql");
    services.add("fetchReferralCode", fetchReferralCode);
    services.add("addReferral", addReferral);
    services.add("getReferrals", getReferrals);
    services.add("claimReferringReward", claimReferringReward);
}

} // namespace standin
