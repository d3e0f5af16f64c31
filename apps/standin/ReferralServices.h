#pragma once

namespace standin {

class ServiceRegistry;

// Referral codes and referrals (tables referral_codes, referrals).
//
// "fetchReferralCode" answers the caller's code, made once: 9 random digits,
// the first not 0, unique. "addReferral" [code] records the caller as
// referred by the code's owner, {"success": true, "referringPlayerId",
// "referringPlayerName"}, or refuses with "error_code" 1 (not such a code),
// 2 (nobody's), 3 (the caller's own), 4 (the caller was referred already) or
// 5 (the owner was referred by the caller). "getReferrals" answers the
// caller's referrals, each {"referringPlayerId", "referredPlayerId",
// "lastRewardLevel", "referredPlayerName", "referredPlayerLevel"} (level 1
// without a saved record). "claimReferringReward" [referred, level] sets the
// referral's last reward level when the caller is its referring player and
// the level lies above the last one and not above the referred player's
// level; its answer carries the list and "success".
void registerReferralServices(ServiceRegistry& services);

} // namespace standin
