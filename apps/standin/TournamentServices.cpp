/*
 * Runs tournaments from the database: an admin command adds an event, players register until it
 * starts, and the registrants are then grouped into pools whose members attack each other for
 * medals. No timer drives this. An event's status is worked out from its stored times and the
 * request's server time, and every service that reads or writes tournament data first forms the
 * pools that have become due. An attack takes two requests in a fixed order: a charge spends the
 * attack and fixes the stakes, then a settlement that names the charge books the result. Medals
 * belong to a player and a rarity, so they carry over from one event to the next.
 */
#include "standin/TournamentServices.h"

#include "standin/AdminToolServices.h"
#include "standin/AdminCommand.h"
#include "standin/AnsweredRequests.h"
#include "standin/Database.h"
#include "standin/DatabaseError.h"
#include "standin/PlayerFacts.h"
#include "standin/ProfileServices.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "managers/combat/PvpManager.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace standin {

namespace {

constexpr const char* kTournamentServicesLog = "TournamentServices";

// The stand-in's own rules where the client leaves them to the server: the
// status timeline, the pool size, the cup and tier of a new pool.
constexpr int64_t kTournamentStatusNone = 0;
constexpr int64_t kTournamentStatusRegistrationOpen = 1;
// The reported status jumps from 1 to 4; no event here is ever given 2 or 3.
constexpr int64_t kTournamentStatusActive = 4;
constexpr int64_t kTournamentStatusClosing = 5;
constexpr int64_t kTournamentStatusEnded = 6;
// An event reports Closing for this long after its finish, and claimTournamentRewards refuses
// until it has passed.
constexpr int64_t kTournamentClosingSeconds = 3600;
// Events and pools stay listed this long after their finish.
constexpr int64_t kTournamentListedSeconds = 86400;
// The most members a pool can have. The last pool of an event takes what is left over and may hold
// a single player.
constexpr int64_t kTournamentPoolSize = 9;
constexpr int64_t kTournamentNewPoolCup = 0;
constexpr int64_t kTournamentNewPoolTier = 1;
constexpr const char* kTournamentNamespace = "default";
constexpr const char* kTournamentAttackRefused = "tournament_attack_refused";
constexpr int64_t kTournamentBattleType = managers::PvpManager::kBattleTypeTournament;

// One row of the tournaments table, with its times in server seconds. The order of the fields
// matters: tournamentRowOf fills them by position.
struct TournamentRow {
    int64_t id = 0;
    std::string rarity;
    int64_t restrictId = 0;
    std::string nameSpace;
    int64_t registration = 0;
    int64_t start = 0;
    int64_t finish = 0;
};

// Queries that hand their row to tournamentRowOf select exactly this list, since the columns are
// read by index. A new column has to go into this list, the struct and tournamentRowOf at the same
// position.
constexpr const char* kTournamentColumns =
    "id, rarity, restrict_id, namespace, registration_started_at, started_at, finished_at";

// Expects a statement that already stands on a row, so step() must have returned true before the
// call.
TournamentRow tournamentRowOf(Statement& row) {
    return {row.columnInt(0), row.columnText(1), row.columnInt(2), row.columnText(3),
            row.columnInt(4), row.columnInt(5),  row.columnInt(6)};
}

// Each phase includes its first second and excludes its last bound. With registration 1000, start
// 2000 and finish 3000, second 1999 gives 1 (open), 2000 gives 4 (active), 3000 gives 5 (closing)
// and 6600 gives 6 (ended).
int64_t tournamentStatus(const TournamentRow& event, int64_t now) {
    if (now < event.registration)
        return kTournamentStatusNone;
    if (now < event.start)
        return kTournamentStatusRegistrationOpen;
    if (now < event.finish)
        return kTournamentStatusActive;
    if (now < event.finish + kTournamentClosingSeconds)
        return kTournamentStatusClosing;
    return kTournamentStatusEnded;
}

std::optional<TournamentRow> findTournament(Database& database, int64_t id) {
    Statement row =
        database.query(std::string("SELECT ") + kTournamentColumns + " FROM tournaments WHERE id = ?", id);
    if (!row.step())
        return std::nullopt;
    return tournamentRowOf(row);
}

// Empty both when the pool does not exist and when its event does not, so callers need a single
// check.
std::optional<TournamentRow> poolTournament(Database& database, int64_t poolId) {
    Statement row = database.query("SELECT tournament_id FROM tournament_pools WHERE id = ?", poolId);
    return row.step() ? findTournament(database, row.columnInt(0)) : std::nullopt;
}

// A member starts with this many attacks to make and tokens to lose: each
// charged attack spends one of the attacker's attacks and one of the
// defender's tokens.
int64_t tournamentTokens() {
    // Read while a pool is being formed and stored in each member's row, so a changed setting
    // reaches only pools formed later.
    return static_cast<int64_t>(rt::Config::instance().getUint("standinTournamentTokens"));
}

int64_t tournamentAttacks() {
    return static_cast<int64_t>(rt::Config::instance().getUint("standinTournamentAttacks"));
}

// The first request after an event's start groups its registrants.
void tournamentFormPools(Database& database, int64_t now) {
    // The ids are collected and the query closed before anything is written, because the loop
    // below changes the pooled column that this query filters on.
    std::vector<int64_t> started;
    {
        Statement rows =
            database.query("SELECT id FROM tournaments WHERE pooled = 0 AND started_at <= ?", now);
        while (rows.step())
            started.push_back(rows.columnInt(0));
    }
    for (const int64_t tournamentId : started) {
        std::vector<int64_t> players;
        {
            // Ordering by registration id fills the pools in the order in which players signed up.
            Statement rows = database.query(
                "SELECT player_id FROM tournament_registrations WHERE tournament_id = ? ORDER BY id",
                tournamentId);
            while (rows.step())
                players.push_back(rows.columnInt(0));
        }
        int64_t poolId = 0;
        for (size_t index = 0; index < players.size(); ++index) {
            // True at index 0, so poolId is set before the first member is stored. With 20
            // registrants new pools open at 0, 9 and 18, which gives pools of 9, 9 and 2.
            if (index % kTournamentPoolSize == 0) {
                database
                    .query("INSERT INTO tournament_pools (tournament_id, cup, tier) VALUES (?, ?, ?)",
                           tournamentId, kTournamentNewPoolCup, kTournamentNewPoolTier)
                    .run();
                // Has to be read before the member inserts below, which replace the last inserted
                // id with their own.
                poolId = database.lastInsertId();
            }
            database
                .query("INSERT INTO tournament_pool_players (pool_id, player_id, token, attacks) VALUES (?, "
                       "?, ?, ?)",
                       poolId, players[index], tournamentTokens(), tournamentAttacks())
                .run();
        }
        // Set even for an event nobody registered for, so it is not looked at again. This flag
        // alone prevents a second grouping: the key of tournament_pool_players would not, as a
        // repeat would create pools with new ids.
        database.query("UPDATE tournaments SET pooled = 1 WHERE id = ?", tournamentId).run();
    }
}

// The medal key of a rarity name ("rare" -> "rareMedals").
std::string tournamentMedalKey(const std::string& rarity) {
    return rarity + "Medals";
}

// A player without a row for this rarity has 0 medals; reading does not create the row.
int64_t tournamentMedals(Database& database, int64_t playerId, const std::string& rarity) {
    Statement row = database.query("SELECT medals FROM tournament_medals WHERE player_id = ? AND rarity = ?",
                                   playerId, rarity);
    return row.step() ? row.columnInt(0) : 0;
}

// Stores the new total, replacing the old one instead of adding to it. A caller with a change has
// to read the present total first, as tournamentBattleVictory does.
void setTournamentMedals(Database& database, int64_t playerId, const std::string& rarity, int64_t medals) {
    database
        .query("INSERT INTO tournament_medals (player_id, rarity, medals) VALUES (?, ?, ?) ON CONFLICT "
               "(player_id, rarity) DO UPDATE SET medals = excluded.medals",
               playerId, rarity, medals)
        .run();
}

// Name, level and medals of every rarity: the fields other players are shown.
void tournamentPlayerFields(Database& database, int64_t playerId, rt::Object& object) {
    // A player who is not found still gets a full set of fields, with an empty name and level 0.
    const auto facts = PlayerFacts::find(database, playerId);
    object.set("player_id", rt::Value::fromInteger(playerId));
    object.set("username", rt::Value(facts ? facts->name : std::string()));
    object.set("level", rt::Value(facts ? facts->level : 0));
    object.set("playerTitle", rt::Value(storedPlayerTitle(database, playerId)));
    // Each rarity gets its key, with 0 where the player has no medals.
    for (const std::string_view rarity : managers::MonsterRarityManager::kRarityTagsInOrder) {
        const std::string name(rarity);
        object.set(tournamentMedalKey(name),
                   rt::Value::fromInteger(tournamentMedals(database, playerId, name)));
    }
}

// Used for the event list and as the base of each pool object, to which getTournamentPoolInfo adds
// the pool's own fields.
rt::Value tournamentObject(const TournamentRow& event, int64_t now) {
    auto object = rt::Object::create();
    object->set("id", rt::Value::fromInteger(event.id));
    object->set("restrict_id", rt::Value::fromInteger(event.restrictId));
    object->set("rarity", rt::Value(event.rarity));
    object->set("status", rt::Value::fromInteger(tournamentStatus(event, now)));
    object->set("namespace", rt::Value(event.nameSpace));
    object->set("registration_started_at", rt::Value::fromInteger(event.registration));
    object->set("started_at", rt::Value::fromInteger(event.start));
    object->set("finished_at", rt::Value::fromInteger(event.finish));
    return rt::Value(object);
}

// The length is checked before the element is read, so a request with too few parameters gives an
// empty result, the same as an id that positiveIdParam turns down.
std::optional<int64_t> tournamentIdParam(const rt::Array& params, uint32_t index) {
    return params.length() > index ? positiveIdParam(params.at(index)) : std::nullopt;
}

bool tournamentInPool(Database& database, int64_t poolId, int64_t playerId) {
    Statement row = database.query(
        "SELECT 1 FROM tournament_pool_players WHERE pool_id = ? AND player_id = ?", poolId, playerId);
    return row.step();
}

// The amounts added to the caller's medals after a win or after a loss. They are worked out when
// asked for and become binding once tournamentChargeAttack stores them with the battle.
struct TournamentStakes {
    int64_t win = 0;
    int64_t lose = 0;
};

// Both in the running pool and not the same player: the stakes of a battle
// between them, by the player-against-player rank change on the rarity's medals.
std::optional<TournamentStakes> tournamentBattleStakes(ServiceContext& context, const rt::Array& params,
                                                       std::string& rarity) {
    // Parameter 0 is the opponent and parameter 1 the pool; tournamentCanBattlePlayer and
    // tournamentChargeAttack both pass their parameters on unchanged and depend on this order.
    const auto enemy = tournamentIdParam(params, 0);
    const auto pool = tournamentIdParam(params, 1);
    if (!enemy || !pool || *enemy == context.playerId)
        return std::nullopt;
    // Attacks are possible from the start up to, but not including, the finish; Closing already
    // refuses them.
    const auto event = poolTournament(context.database, *pool);
    if (!event || tournamentStatus(*event, context.serverTime) != kTournamentStatusActive)
        return std::nullopt;
    if (!tournamentInPool(context.database, *pool, context.playerId) ||
        !tournamentInPool(context.database, *pool, *enemy))
        return std::nullopt;
    // Written only once all checks have passed. On an empty result the caller's string is left as
    // it was.
    rarity = event->rarity;
    // Medals are stored as 64-bit numbers but compared as 32-bit ones. Capping before the cast
    // turns 3000000000 into 2147483647, where a bare cast would wrap to a negative number and
    // distort the rank change.
    const auto own = static_cast<int32_t>(std::min<int64_t>(
        tournamentMedals(context.database, context.playerId, rarity), std::numeric_limits<int32_t>::max()));
    const auto other = static_cast<int32_t>(std::min<int64_t>(
        tournamentMedals(context.database, *enemy, rarity), std::numeric_limits<int32_t>::max()));
    return TournamentStakes{static_cast<int64_t>(managers::PvpManager::getRankChange(own, other, true)),
                            static_cast<int64_t>(managers::PvpManager::getRankChange(own, other, false))};
}

// ---- services ----------------------------------------------------------------------------------------

ServiceResult purgeTournamentInfo(ServiceContext&, const rt::Array&) {
    // Changes nothing stored and forms no pools.
    return rt::Value::null();
}

ServiceResult getTournamentPlayerInfo(ServiceContext& context, const rt::Array&) {
    tournamentFormPools(context.database, context.serverTime);
    auto object = rt::Object::create();
    object->set("tournamentNamespace", rt::Value(kTournamentNamespace));
    tournamentPlayerFields(context.database, context.playerId, *object);
    // These five are fixed values, not the player's standing. The real numbers exist per pool, and
    // getTournamentPoolInfo reports them with each member.
    object->set("token", rt::Value(0));
    object->set("attacks", rt::Value(0));
    object->set("wins", rt::Value(0));
    object->set("losses", rt::Value(0));
    object->set("collected", rt::Value(1));
    return rt::Value(object);
}

// Answers with two lists: the caller's pools with their settled battles, and the members of all
// those pools in one flat list. The tournamentPoolId on each member ties it to its pool.
ServiceResult getTournamentPoolInfo(ServiceContext& context, const rt::Array&) {
    tournamentFormPools(context.database, context.serverTime);
    auto pools = rt::Array::create();
    auto members = rt::Array::create();
    std::vector<std::pair<int64_t, TournamentRow>> own;
    {
        Statement rows = context.database.query(
            "SELECT tournament_pools.id, tournament_pools.tournament_id FROM tournament_pools JOIN "
            "tournament_pool_players ON tournament_pool_players.pool_id = tournament_pools.id WHERE "
            "tournament_pool_players.player_id = ? ORDER BY tournament_pools.id",
            context.playerId);
        std::vector<std::pair<int64_t, int64_t>> ids;
        while (rows.step())
            ids.emplace_back(rows.columnInt(0), rows.columnInt(1));
        // Runs after all ids have been read, so the event lookups do not interleave with the
        // stepping of the pool query.
        for (const auto& [poolId, tournamentId] : ids) {
            const auto event = findTournament(context.database, tournamentId);
            // The same limit as the finished_at condition in getTournamentInfo, so a pool leaves
            // the list together with its event. Claims open 3600 seconds after the finish and
            // listing stops at 86400, which leaves 82800 seconds in which an ended pool is still
            // shown.
            if (event && context.serverTime < event->finish + kTournamentListedSeconds)
                own.emplace_back(poolId, *event);
        }
    }
    for (const auto& [poolId, event] : own) {
        const rt::Value pool = tournamentObject(event, context.serverTime);
        Statement cupTier =
            context.database.query("SELECT cup, tier FROM tournament_pools WHERE id = ?", poolId);
        const bool found = cupTier.step();
        pool.asObject()->set("tournamentPoolId", rt::Value::fromInteger(poolId));
        // Repeats the number that tournamentObject stored as "id"; the pool's own id is
        // tournamentPoolId.
        pool.asObject()->set("tournamentId", rt::Value::fromInteger(event.id));
        pool.asObject()->set("cup", rt::Value::fromInteger(found ? cupTier.columnInt(0) : 0));
        pool.asObject()->set("tier",
                             rt::Value::fromInteger(found ? cupTier.columnInt(1) : kTournamentNewPoolTier));
        auto battles = rt::Array::create();
        // Charged battles that have no result yet are left out, since their victory and
        // finished_at are still NULL.
        Statement rows = context.database.query("SELECT id, attacker_id, defender_id, victory, finished_at, "
                                                "win_elo, lose_elo FROM tournament_battles "
                                                "WHERE pool_id = ? AND finished_at IS NOT NULL ORDER BY id",
                                                poolId);
        while (rows.step()) {
            auto battle = rt::Object::create();
            const bool won = rows.columnInt(3) != 0;
            battle->set("battle_id", rt::Value::fromInteger(rows.columnInt(0)));
            battle->set("pool_id", rt::Value::fromInteger(poolId));
            battle->set("attacker_id", rt::Value::fromInteger(rows.columnInt(1)));
            battle->set("defender_id", rt::Value::fromInteger(rows.columnInt(2)));
            battle->set("victory", rt::Value(won ? 1 : 0));
            // Picks the stake that applied: with win_elo 12 and lose_elo -8 a victory shows 12 and
            // a defeat -8. It is the stake fixed at the charge and can differ from what the total
            // really moved, because settlement does not let medals fall below 0.
            battle->set("rank_change", rt::Value::fromInteger(won ? rows.columnInt(5) : rows.columnInt(6)));
            battle->set("battleTime", rt::Value::fromInteger(rows.columnInt(4)));
            // The same time as battleTime, but sent as text.
            battle->set("finished_at", rt::Value(std::to_string(rows.columnInt(4))));
            battles->push(rt::Value(battle));
        }
        pool.asObject()->set("battles", rt::Value(battles));
        pools->push(pool);
        Statement players = context.database.query("SELECT player_id, token, wins, losses, attacks, "
                                                   "collected FROM tournament_pool_players WHERE pool_id = "
                                                   "? ORDER BY player_id",
                                                   poolId);
        // Covers every member of the pool, the caller included. Column 0 goes into the shared
        // player fields, which also set player_id, and the pool counters follow from column 1.
        while (players.step()) {
            auto member = rt::Object::create();
            member->set("tournamentPoolId", rt::Value::fromInteger(poolId));
            tournamentPlayerFields(context.database, players.columnInt(0), *member);
            member->set("token", rt::Value::fromInteger(players.columnInt(1)));
            member->set("wins", rt::Value::fromInteger(players.columnInt(2)));
            member->set("losses", rt::Value::fromInteger(players.columnInt(3)));
            member->set("attacks", rt::Value::fromInteger(players.columnInt(4)));
            member->set("collected", rt::Value::fromInteger(players.columnInt(5)));
            members->push(rt::Value(member));
        }
    }
    return ServiceResult(rt::Value(pools), {rt::Value(members)});
}

// Lists events whether or not the caller registered, including those whose registration has not
// opened yet, which carry status 0.
ServiceResult getTournamentInfo(ServiceContext& context, const rt::Array&) {
    tournamentFormPools(context.database, context.serverTime);
    auto list = rt::Array::create();
    Statement rows = context.database.query(std::string("SELECT ") + kTournamentColumns +
                                                " FROM tournaments WHERE finished_at > ? ORDER BY id",
                                            context.serverTime - kTournamentListedSeconds);
    while (rows.step())
        list->push(tournamentObject(tournamentRowOf(rows), context.serverTime));
    return rt::Value(list);
}

// Gives only the event ids, in the order the caller registered. An event drops out here at the
// same second as in getTournamentInfo.
ServiceResult getTournamentRegistrationInfo(ServiceContext& context, const rt::Array&) {
    tournamentFormPools(context.database, context.serverTime);
    auto ids = rt::Array::create();
    Statement rows = context.database.query(
        "SELECT tournament_registrations.tournament_id FROM tournament_registrations JOIN tournaments ON "
        "tournaments.id = tournament_registrations.tournament_id WHERE tournament_registrations.player_id = "
        "? AND "
        "tournaments.finished_at > ? ORDER BY tournament_registrations.id",
        context.playerId, context.serverTime - kTournamentListedSeconds);
    while (rows.step())
        ids->push(rt::Value::fromInteger(rows.columnInt(0)));
    return rt::Value(ids);
}

// Answers -1 for a refusal and 0 for a registration that stands.
ServiceResult registerForTournamentEvent(ServiceContext& context, const rt::Array& params) {
    tournamentFormPools(context.database, context.serverTime);
    const auto id = tournamentIdParam(params, 0);
    // A missing or unusable id and an id without an event end in the same refusal.
    const auto event = id ? findTournament(context.database, *id) : std::nullopt;
    if (!event || tournamentStatus(*event, context.serverTime) != kTournamentStatusRegistrationOpen) {
        rt::Log::warning(kTournamentServicesLog, "registration refused: no event open for registration");
        return rt::Value(-1);
    }
    // The table allows one row per event and player, so a plain second insert would fail with a
    // database error. Looking first turns the repeat into a normal answer.
    Statement existing = context.database.query(
        "SELECT 1 FROM tournament_registrations WHERE tournament_id = ? AND player_id = ?", *id,
        context.playerId);
    // Registered already: the re-send of the request that did it, answered as the first time.
    if (existing.step())
        return rt::Value(0);
    context.database
        .query(
            "INSERT INTO tournament_registrations (tournament_id, player_id, registered_at) VALUES (?, ?, ?)",
            *id, context.playerId, context.serverTime)
        .run();
    // No pool before the start.
    return rt::Value(0);
}

ServiceResult tournamentCancelRegistration(ServiceContext& context, const rt::Array& params) {
    tournamentFormPools(context.database, context.serverTime);
    const auto id = tournamentIdParam(params, 0);
    const auto event = id ? findTournament(context.database, *id) : std::nullopt;
    // Refused from the start on, because the pools are built from the registrations at that point
    // and removing one later would not take the player out of the pool.
    if (!event || context.serverTime >= event->start)
        return rt::Value(false);
    context.database
        .query("DELETE FROM tournament_registrations WHERE tournament_id = ? AND player_id = ?", *id,
               context.playerId)
        .run();
    // Counts the rows removed by the delete just above, so no other write may come between them. A
    // caller who was not registered, or has cancelled already, gets false.
    return rt::Value(context.database.changes() > 0);
}

// A preview that spends nothing. It does not look at remaining attacks or tokens; those are tested
// when the attack is charged.
ServiceResult tournamentCanBattlePlayer(ServiceContext& context, const rt::Array& params) {
    tournamentFormPools(context.database, context.serverTime);
    std::string rarity;
    const auto stakes = tournamentBattleStakes(context, params, rarity);
    auto answer = rt::Object::create();
    answer->set("success", rt::Value(stakes.has_value()));
    answer->set("win_elo", rt::Value::fromInteger(stakes ? stakes->win : 0));
    answer->set("lose_elo", rt::Value::fromInteger(stakes ? stakes->lose : 0));
    return rt::Value(answer);
}

// Works out the stakes afresh instead of relying on an earlier tournamentCanBattlePlayer, as
// medals or the event's status may have changed since.
ServiceResult tournamentChargeAttack(ServiceContext& context, const rt::Array& params) {
    tournamentFormPools(context.database, context.serverTime);
    std::string rarity;
    const auto stakes = tournamentBattleStakes(context, params, rarity);
    auto answer = rt::Object::create();
    if (stakes) {
        // Both ids can be read without a check here: stakes exist only if the same two parameters
        // were accepted.
        const int64_t enemy = *tournamentIdParam(params, 0);
        const int64_t pool = *tournamentIdParam(params, 1);
        // One statement tests both conditions and takes the attack, so a refusal spends nothing.
        // An attacker with 1 attack left against a defender with 0 tokens matches no row and keeps
        // the attack.
        context.database
            .query("UPDATE tournament_pool_players SET attacks = attacks - 1 WHERE pool_id = ? AND "
                   "player_id = ? AND attacks > 0 AND EXISTS (SELECT 1 FROM tournament_pool_players "
                   "WHERE pool_id = ? AND player_id = ? AND token > 0)",
                   pool, context.playerId, pool, enemy)
            .run();
        // Refers to the update just above and must be read before the next write. A changed row
        // also proves that the defender had a token, which is why the decrement below needs no
        // condition of its own.
        if (context.database.changes() > 0) {
            context.database
                .query("UPDATE tournament_pool_players SET token = token - 1 WHERE pool_id = ? AND "
                       "player_id = ?",
                       pool, enemy)
                .run();
            // Stores the stakes as they are now, so medals won or lost before the settlement do
            // not alter them. With battle_id, victory and finished_at left NULL, the row counts as
            // an open charge.
            context.database
                .query(
                    "INSERT INTO tournament_battles (pool_id, attacker_id, defender_id, win_elo, lose_elo, "
                    "charged_at) VALUES (?, ?, ?, ?, ?, ?)",
                    pool, context.playerId, enemy, stakes->win, stakes->lose, context.serverTime)
                .run();
            answer->set("success", rt::Value(true));
            // The client has to send this id back as parameter 3 of tournamentBattleVictory. It is
            // read straight after the insert it belongs to.
            answer->set("tournamentBattleId", rt::Value::fromInteger(context.database.lastInsertId()));
            return rt::Value(answer);
        }
    }
    // Reached both when no battle is possible between the two and when attacks or tokens have run
    // out; the client gets the same answer for either.
    answer->set("success", rt::Value(false));
    answer->set("errorMsg", rt::Value(kTournamentAttackRefused));
    return rt::Value(answer);
}

// Settles a charge. The parameters are a player of the battle, the pool, whether the caller won,
// the id of the charge and the id in the battles table. All checks come before the first write, so
// a refused request leaves the tables as they were. The event's status is not tested, only at the
// charge, so a battle begun shortly before the finish can still be reported after it.
ServiceResult tournamentBattleVictory(ServiceContext& context, const rt::Array& params) {
    tournamentFormPools(context.database, context.serverTime);
    auto answer = rt::Object::create();
    // The reason goes to the log only; the client sees just success false.
    const auto refuse = [&answer](const std::string& reason) {
        rt::Log::warning(kTournamentServicesLog, "tournamentBattleVictory refused: " + reason);
        answer->set("success", rt::Value(false));
        return rt::Value(answer);
    };
    const auto pool = tournamentIdParam(params, 1);
    const auto tournamentBattle = tournamentIdParam(params, 3);
    const auto battle = tournamentIdParam(params, 4);
    if (!pool || !tournamentBattle || !battle || params.length() < 3)
        return refuse("incomplete parameters");
    const bool victory = params.at(2).toBoolean();
    // Matches a charge only if it belongs to this pool, was made by the caller and is still open,
    // which is what lets each charge be settled once.
    Statement charged =
        context.database.query("SELECT defender_id, win_elo, lose_elo FROM tournament_battles WHERE id = ? "
                               "AND pool_id = ? AND attacker_id "
                               "= ? AND finished_at IS NULL",
                               *tournamentBattle, *pool, context.playerId);
    if (!charged.step()) {
        // The same settlement again (a re-send after a lost reply) answers as the first did.
        Statement settled = context.database.query(
            "SELECT 1 FROM tournament_battles WHERE id = ? AND pool_id = ? AND attacker_id = ? AND "
            "battle_id = ? AND victory = ? AND finished_at IS NOT NULL",
            *tournamentBattle, *pool, context.playerId, *battle, int64_t{victory ? 1 : 0});
        // Battle id and outcome must both equal what was stored. A repeat with the outcome turned
        // round finds no row and is refused.
        if (settled.step()) {
            answer->set("success", rt::Value(true));
            return rt::Value(answer);
        }
        return refuse("no open charged battle of the caller");
    }
    const int64_t defender = charged.columnInt(0);
    // Taken from the charge, not worked out again from the present medals.
    const int64_t change = victory ? charged.columnInt(1) : charged.columnInt(2);
    // Either side of the battle may be named here, but wins, losses and medals are always booked
    // to the caller.
    const auto player = tournamentIdParam(params, 0);
    if (!player || (*player != context.playerId && *player != defender))
        return refuse("the player is not in the battle");
    // The battle must already stand in the battles table with the tournament type and the caller
    // as attacker, so it has to be registered before this request arrives.
    Statement registered =
        context.database.query("SELECT 1 FROM battles WHERE id = ? AND type = ? AND attacker_id = ?", *battle,
                               kTournamentBattleType, context.playerId);
    if (!registered.step())
        return refuse("the battle was not registered as the caller's tournament battle");
    // Keeps one fought battle from paying out for two charges. The UNIQUE battle_id column holds
    // the same rule, but would raise an error where this gives a refusal.
    Statement used = context.database.query("SELECT 1 FROM tournament_battles WHERE battle_id = ?", *battle);
    if (used.step())
        return refuse("the battle settled another charge");
    // Looked up before the writes because its rarity decides which medals change, and a missing
    // event must stop the settlement while nothing has been stored.
    const auto event = poolTournament(context.database, *pool);
    if (!event)
        return refuse("no pool");
    // Setting finished_at closes the charge: the query for open charges no longer finds it, and
    // the battle now appears in getTournamentPoolInfo.
    context.database
        .query("UPDATE tournament_battles SET battle_id = ?, victory = ?, finished_at = ? WHERE id = ?",
               *battle, int64_t{victory ? 1 : 0}, context.serverTime, *tournamentBattle)
        .run();
    // Only the attacker's row is counted. The defender's cost, one token, was already taken at the
    // charge.
    context.database
        .query(victory
                   ? "UPDATE tournament_pool_players SET wins = wins + 1 WHERE pool_id = ? AND player_id = ?"
                   : "UPDATE tournament_pool_players SET losses = losses + 1 WHERE pool_id = ? AND player_id "
                     "= ?",
               *pool, context.playerId)
        .run();
    // The stake is applied to the total of this moment, which other battles may have moved since
    // the charge.
    const int64_t medals = tournamentMedals(context.database, context.playerId, event->rarity);
    // The total stops at 0: 5 medals with a change of -8 become 0, not -3.
    setTournamentMedals(context.database, context.playerId, event->rarity,
                        std::max<int64_t>(0, medals + change));
    answer->set("success", rt::Value(true));
    return rt::Value(answer);
}

ServiceResult claimTournamentRewards(ServiceContext& context, const rt::Array& params) {
    tournamentFormPools(context.database, context.serverTime);
    const auto pool = tournamentIdParam(params, 0);
    const auto event = pool ? poolTournament(context.database, *pool) : std::nullopt;
    // Ended begins 3600 seconds after the finish, so a claim made during Closing is refused like
    // one for an unknown pool.
    if (!event || tournamentStatus(*event, context.serverTime) != kTournamentStatusEnded) {
        rt::Log::warning(kTournamentServicesLog, "claim refused: the pool has not ended");
        return rt::Value(false);
    }
    // A member's claim made again (a re-send after a lost reply) answers as the first did.
    Statement member = context.database.query(
        "SELECT collected FROM tournament_pool_players WHERE pool_id = ? AND player_id = ?", *pool,
        context.playerId);
    // A caller who is not a member of the pool has no row and gets false.
    if (!member.step())
        return rt::Value(false);
    if (member.columnInt(0) == 0)
        context.database
            .query("UPDATE tournament_pool_players SET collected = 1 WHERE pool_id = ? AND player_id = ?",
                   *pool, context.playerId)
            .run();
    return rt::Value(true);
}

// A whole number of server seconds the client can hold (32-bit).
std::optional<int64_t> tournamentSeconds(const std::map<std::string, std::string, std::less<>>& options,
                                         std::string_view name) {
    const auto value = adminOptionWhole(options, name);
    // Both ends are allowed: 0 and 2147483647 pass, -1 and 2147483648 do not.
    if (!value || *value < 0 || *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return value;
}

} // namespace

// Returns the exit code of the command: 0 when the event was added, 1 when the storage could not
// be opened or the insert failed, 2 when the options are unusable. The options are checked before
// the database is opened.
int addAdminTournament(const std::string& dbPath,
                       const std::map<std::string, std::string, std::less<>>& options, std::ostream& out,
                       std::ostream& errors) {
    // The name must match a known tag exactly, because it becomes part of the medal key in replies
    // and the key of tournament_medals. A misspelt rarity would collect medals that
    // tournamentPlayerFields never lists.
    const auto rarity = options.find("rarity");
    const bool knownRarity =
        rarity != options.end() &&
        std::find(managers::MonsterRarityManager::kRarityTagsInOrder.begin(),
                  managers::MonsterRarityManager::kRarityTagsInOrder.end(),
                  rarity->second) != managers::MonsterRarityManager::kRarityTagsInOrder.end();
    const auto registration = tournamentSeconds(options, "register");
    const auto start = tournamentSeconds(options, "start");
    const auto finish = tournamentSeconds(options, "finish");
    // Leaving the option out means 0, while a value that cannot be read gives an empty result and
    // is refused below.
    const auto restrict =
        options.count("restrict") ? adminOptionWhole(options, "restrict") : std::optional<int64_t>(0);
    // The times must strictly increase, so the registration and the running phase each last at
    // least one second.
    if (!knownRarity || !registration || !start || !finish || *registration >= *start || *start >= *finish ||
        !restrict || * restrict < 0 || * restrict > std::numeric_limits<int32_t>::max()) {
        errors << "standin admin: add-tournament needs --rarity <common|uncommon|rare|elite|epic|legendary>, "
                  "--register, --start and --finish (server seconds, in that order) and optionally "
                  "--restrict <id>\n";
        return 2;
    }
    const auto database = openAdminStorage(dbPath, errors);
    if (!database)
        return 1;
    try {
        // The pooled column is not named and takes its default 0, the value tournamentFormPools
        // looks for once the start has come.
        database
            ->query("INSERT INTO tournaments (rarity, restrict_id, namespace, registration_started_at, "
                    "started_at, "
                    "finished_at) VALUES (?, ?, ?, ?, ?, ?)",
                    rarity->second, * restrict, std::string(kTournamentNamespace), *registration, *start,
                    *finish)
            .run();
        out << "tournament " << database->lastInsertId() << " of rarity " << rarity->second << " added\n";
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

void registerTournamentServices(ServiceRegistry& services) {
    // IF NOT EXISTS leaves a table that is already there untouched, so a column added to this text
    // does not reach an existing database by itself. UNIQUE on battle_id still allows any number
    // of open charges, because SQLite treats NULLs as distinct.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS tournaments (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            rarity TEXT NOT NULL,
            restrict_id INTEGER NOT NULL DEFAULT 0,
            namespace TEXT NOT NULL DEFAULT 'default',
            registration_started_at INTEGER NOT NULL,
            started_at INTEGER NOT NULL,
            finished_at INTEGER NOT NULL,
            pooled INTEGER NOT NULL DEFAULT 0
        );
        CREATE TABLE IF NOT EXISTS tournament_registrations (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            tournament_id INTEGER NOT NULL,
            player_id INTEGER NOT NULL,
            registered_at INTEGER NOT NULL,
            UNIQUE (tournament_id, player_id)
        );
        CREATE TABLE IF NOT EXISTS tournament_pools (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            tournament_id INTEGER NOT NULL,
            cup INTEGER NOT NULL DEFAULT 0,
            tier INTEGER NOT NULL DEFAULT 1
        );
        CREATE TABLE IF NOT EXISTS tournament_pool_players (
            pool_id INTEGER NOT NULL,
            player_id INTEGER NOT NULL,
            token INTEGER NOT NULL,
            wins INTEGER NOT NULL DEFAULT 0,
            losses INTEGER NOT NULL DEFAULT 0,
            attacks INTEGER NOT NULL DEFAULT 0,
            collected INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (pool_id, player_id)
        );
        CREATE INDEX IF NOT EXISTS tournament_pool_players_by_player ON tournament_pool_players (player_id);
        CREATE TABLE IF NOT EXISTS tournament_medals (
            player_id INTEGER NOT NULL,
            rarity TEXT NOT NULL,
            medals INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (player_id, rarity)
        );
        CREATE TABLE IF NOT EXISTS tournament_battles (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            pool_id INTEGER NOT NULL,
            attacker_id INTEGER NOT NULL,
            defender_id INTEGER NOT NULL,
            win_elo INTEGER NOT NULL,
            lose_elo INTEGER NOT NULL,
            charged_at INTEGER NOT NULL,
            battle_id INTEGER UNIQUE,
            victory INTEGER,
            finished_at INTEGER
        ))sql");
    services.add("purgeTournamentInfo", purgeTournamentInfo);
    services.add("getTournamentPlayerInfo", getTournamentPlayerInfo);
    services.add("getTournamentPoolInfo", getTournamentPoolInfo);
    services.add("getTournamentInfo", getTournamentInfo);
    services.add("getTournamentRegistrationInfo", getTournamentRegistrationInfo);
    services.add("registerForTournamentEvent", registerForTournamentEvent);
    services.add("tournamentCancelRegistration", tournamentCancelRegistration);
    services.add("tournamentCanBattlePlayer", tournamentCanBattlePlayer);
    // A second run would spend another attack and another token, and the stored rows cannot tell a
    // re-send from a new attack on the same opponent. Settlement, registration and claims
    // recognise a repeat from their own rows and are added directly.
    services.add("tournamentChargeAttack",
                 AnsweredRequests::once("tournamentChargeAttack", 2, tournamentChargeAttack));
    services.add("tournamentBattleVictory", tournamentBattleVictory);
    services.add("claimTournamentRewards", claimTournamentRewards);
}

} // namespace standin
