#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

namespace standin {

class ServiceRegistry;

// Multiplayer tournaments, run by the server's clock. Tables: `tournaments`
// (rarity name, restriction id, namespace, registration, start and finish
// seconds), `tournament_registrations` (in order of registration),
// `tournament_pools` (cup, tier), `tournament_pool_players` (tokens, wins,
// losses, attacks, collected), `tournament_medals` (per player and rarity)
// and `tournament_battles` (the charged attacks, their stakes and result).
//
// An event's status follows the clock: 1 from its registration to its start,
// 4 from the start to the finish, 5 for an hour after, then 6 (0 before the
// registration). The first tournament request after a start forms the pools
// of that event: the registrants in order of registration, at most 9 a pool,
// cup 0 and tier 1. Events and pools are listed until a day after the finish.
//
// "purgeTournamentInfo" does nothing. "getTournamentPlayerInfo" answers the
// caller's record with "tournamentNamespace" and the medals by rarity
// ("commonMedals" ...). "getTournamentPoolInfo" answers [pools, members]:
// the caller's pools with the event's fields and their battles, then every
// member of those pools. "getTournamentInfo" the events, "getTournamentRegistrationInfo" the
// ids of the events the caller registered for.
// "registerForTournamentEvent" [id] registers once while registration is
// open (answers 0; a refusal −1, nothing stored); "tournamentCancelRegistration"
// [id] only before the start. "tournamentCanBattlePlayer" [enemy, pool]
// answers {"success", "win_elo", "lose_elo"}: both in that running pool, not
// oneself, the stakes by the player-against-player rank change on the pool
// rarity's medals. "tournamentChargeAttack" [enemy, pool] spends a token
// (attacks +1) and answers {"success", "tournamentBattleId"}, or
// {"success": false, "errorMsg": "tournament_attack_refused"}.
// "tournamentBattleVictory" [player, pool, victory, tournament battle id,
// battle id] settles a charged battle of the caller once, when the caller
// registered that battle id as a tournament battle ("initBattle" type 4):
// wins or losses +1, the medals moved by the stakes (never below 0).
// "claimTournamentRewards" [pool] marks the caller's entry collected once the
// pool's event has status 6; earlier claims change nothing.
void registerTournamentServices(ServiceRegistry& services);

// `standin admin add-tournament --rarity <name> --register <sts> --start <sts>
// --finish <sts> [--restrict <id>]`: a new event (registration before start
// before finish, in the client's 32-bit range; one of the six rarity names).
// Prints its id; returns 0, 1 when the file is missing, 2 on a usage error.
int addAdminTournament(const std::string& dbPath,
                       const std::map<std::string, std::string, std::less<>>& options, std::ostream& out,
                       std::ostream& errors);

} // namespace standin
