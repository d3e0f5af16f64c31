#pragma once

#include "standin/AdminCommand.h"

#include "rt/Forward.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Database;
class ServiceRegistry;

// The alliance challenge, run by the server's clock. Tables:
// `challenge_events` (registration, start and end), `challenge_registrations`
// (event, alliance), `challenges` (the id is the map's seed; event, both
// alliances, tier, distribution texts, player count, booked points),
// `challenge_participants` (the members of both alliances at the match,
// ranks 0 to 4, with their booked points) and `challenge_planets` (held
// planets only; a planet without a row is neutral).
//
// An alliance's status in the current event (the latest whose registration
// has begun): 1, or 2 when registered, from the registration to the start; 3
// registered without a match and 4 matched, until the end; 5 for an hour
// after it and then 6, for a matched alliance; 0 otherwise. The alliance
// object's "status" and "active_challenge_id" and every challenge reply's
// "status" say it.
//
// The planets of a challenge are 0 to n - 1, n drawn as every client draws it
// (ChallengeMapGenerator) from the content the server read with --data; without
// it the challenge services answer {"success": false, "error": true,
// "errorMsg": "challenge_unavailable"}.
//
// "getChallengeInfo" / "getChallengeInfoWithPlayers": {"success", "status",
// "challengeEvent", "challenge" (with "challengePlanets", and with players
// "challengePlayers"), "challengePlayer"} for the caller's alliance.
// "getChallengePlanetInfo" [planet, record?]: {"success", "challengePlanet"},
// the capturing battle's record in "battleRecord" when asked and stored.
// "registerForChallenge" (ranks 0 and 1, 8 members or more, during the
// registration) and "deregisterFromChallenge" (before the start): {"success",
// "changed"} or {"success": false, "error": true, "errorMsg":
// "challenge_reg_error_min" | "alliance_member_rank_error" |
// "challenge_reg_closed"}. "abandonChallengePlanet" [planet]: only its holder
// while the challenge is active; the planet turns neutral, the holder's
// pending points (ChallengePoints::pending) are booked and the whole
// challenge reply comes back. "setChallengeConstantOverrides" is logged and
// ignored.
//
// Battles (table `challenge_attacks`: each participant's fuel, one pending
// attack and its tallies). "startChallengeBattle" [planet, defender]: a
// participant of an active challenge, a planet of the map whose holder is
// the defender (0 neutral) and not of the caller's alliance, and a unit of the
// challenge fuel the client saved (its "challengeSaveData" record, one unit
// regenerated per period of the content's "challengeFuel" row up to its
// maximum; full while none is saved): the client owns its fuel like its
// wallet, buys it with star gems and spends it on success; records the pending
// attack (replacing an earlier one) and the planet's "playerLastAttackTime";
// {"success": true} or errorMsg "challenge_not_active" |
// "challenge_planet_changed" | "challenge_own_planet" | "challenge_no_fuel".
// "planetStolen" [former holder, name] is kept with a pending attack on that
// holder's planet (else logged and ignored). "reportChallengeBattleResult"
// [planet, result, indexes, stars, cap, tag, battle]: once for the pending
// attack on that planet, naming an unreported battle of type 3 the caller
// registered since the start, the map's stars, rarity cap and name tag, and
// the holder unchanged; a victory names six entries, -1 or distinct indexes
// defending no other planet, at least one. A victory passes the planet to the
// caller, books the former holder's pending points, gives 3, 5 or 10 points
// by stars and, after a stolen report, notices both alliances (type 5, sub
// type 3); the tallies move. The whole challenge reply comes back, or errorMsg
// "challenge_report_refused".
//
// The end (tables `challenge_reward_pools`, `challenge_results`,
// `challenge_rewards`): the first request after an event's end settles its
// challenges once. The held planets' pending points are booked as of the
// end; the alliance with more points wins (equal: none); each participant
// gets the lunar and star gem pools (set at the match: by default 10000 and
// 10 per tier) times its share of all points, rounded down, and 3 tokens on
// the winner's side, 1 on the other; the winner's alliance counts a win and
// gains the tier in trophies, the loser counts a loss. The challenge object
// carries "winnerId" and the pools, each participant its "rewardLunar",
// "rewardStarGems", "rewardTokens" and "rewardClaimed" (0 or 1).
// "claimChallengeReward" [challenge]: a participant of that settled
// challenge; the first claim sets "rewardClaimed": {"success": true,
// "rewardClaimed": 1, "changed": true}, later ones change nothing ("changed":
// false); otherwise errorMsg "challenge_claim_refused".
void registerChallengeServices(ServiceRegistry& services);

// Reads the challenge content from the data file into the process's
// catalogues (as a client reads it); false, with the reason on `errors`,
// when it cannot.
bool loadChallengeContent(const std::filesystem::path& dataFile, std::ostream& errors);
// The catalogues already hold the content (tests): the services use it.
void useLoadedChallengeContent();
// A client in the same process loads the content into the catalogues the
// services read: they use it from then on (the catalogues are left alone).
void shareChallengeContentWithClient();
// Back to no content (tests).
void dropChallengeContent();

// Settles every challenge whose event has ended (see above); nothing without content.
void settleEndedChallenges(Database& database, int64_t now);
// The player-alliance reply's "rewardChallengeState": the player's latest
// challenge that ended less than a day ago, with its participants; none
// otherwise or without content.
std::optional<rt::Value> challengeRewardState(Database& database, int64_t playerId, int64_t now);

// The alliance's challenge "status" and "active_challenge_id" on its object.
void addChallengeStanding(Database& database, int64_t allianceId, int64_t now, rt::Object& object);

// The operator's challenge commands (AdminCommand.h):
//   challenge-event --register <s> --start <s> --end <s>
//   challenge-match --event <id> --alliances <a> <b> [--tier <t>] [--rarity <text>]
//                   [--ships <text>] [--seed <n>]   (the challenge id is the seed)
//                   [--lunar-pool <n>] [--gems-pool <n>]   (the reward pools)
//   challenge-capture --challenge <id> --planet <i> --player <id> --party "<six indexes>"
//                     [--ago <s>]
bool isChallengeAdminCommand(std::string_view command);
int runChallengeAdminCommand(std::string_view command, const AdminOptions& options,
                             const std::vector<std::string>& operands, std::ostream& out,
                             std::ostream& errors, int64_t now);

} // namespace standin
