#include "standin/PvpServices.h"

#include "standin/AdminToolServices.h"
#include "standin/AllianceServices.h"
#include "standin/ChallengeServices.h"
#include "standin/Database.h"
#include "standin/PlayerCompetition.h"
#include "standin/PlayerFacts.h"
#include "standin/PlayerTable.h"
#include "standin/ProfileServices.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "managers/alliance/AllianceManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <set>
#include <string>

namespace standin {

namespace {

constexpr const char* kPvpServicesLog = "PvpServices";
// Answers to "checkPvp", as the client names them.
constexpr int64_t kCheckPvpNone = 0;
constexpr int64_t kCheckPvpAttacked = 1;
constexpr int64_t kCheckPvpPlaying = 2;
constexpr int64_t kCheckPvpShield = 3;
// One lookup names at most this many players; more are dropped.
constexpr uint32_t kPvpServicesMaxLookupIds = 500;
// Rows of each leaderboard list.
constexpr int64_t kPvpServicesLeaderboardLength = 50;

// A player object as other players see it, with its alliance standing.
rt::Value pvpPlayerObject(Database& database, const PlayerFacts& facts) {
    auto object = rt::Object::create();
    object->set("player_id", rt::Value::fromInteger(facts.id));
    // Names are plain text: the client shows them as they are.
    object->set("username", rt::Value(facts.name));
    object->set("playerTitle", rt::Value(storedPlayerTitle(database, facts.id)));
    object->set("medals", rt::Value::fromInteger(PlayerCompetition::medals(database, facts.id)));
    object->set("level", rt::Value(facts.level));
    object->set("lunarJacked", rt::Value::fromInteger(PlayerCompetition::lunarTaken(database, facts.id)));
    addAllianceStanding(database, facts.id, *object);
    return rt::Value(object);
}

// Parameter: the list of player ids. Answers the objects of the known ones, in order, each once.
ServiceResult getPlayerInfos(ServiceContext& context, const rt::Array& params) {
    const rt::ArrayPtr ids = params.length() > 0 ? params.at(0).as<rt::Array>() : nullptr;
    auto players = rt::Array::create();
    if (!ids) {
        rt::Log::warning(kPvpServicesLog, "getPlayerInfos without a list of ids");
        return rt::Value(players);
    }
    for (const int64_t id : uniqueIdParams(*ids, kPvpServicesMaxLookupIds)) {
        if (const auto facts = PlayerFacts::find(context.database, id))
            players->push(pvpPlayerObject(context.database, *facts));
    }
    return rt::Value(players);
}

// Parameters: the attempt count (the rule below ignores it), then the ids
// not to offer. Offers the player whose ledger medals lie nearest the
// caller's (ties: the lower id) who is not shielded and not under attack; 0
// when there is none. An offer starts the offered player's view.
ServiceResult getRandomPvpOpponent(ServiceContext& context, const rt::Array& params) {
    std::set<int64_t> excluded{context.playerId};
    if (const rt::ArrayPtr list = params.length() > 1 ? params.at(1).as<rt::Array>() : nullptr) {
        for (uint32_t index = 0; index < list->length() && index < kPvpServicesMaxLookupIds; ++index) {
            if (const auto id = positiveIdParam(list->at(index)))
                excluded.insert(*id);
        }
    }
    const int64_t own = PlayerCompetition::medals(context.database, context.playerId);
    Statement candidates =
        context.database.query("SELECT players.id FROM players LEFT JOIN player_competition ON "
                               "player_competition.player_id = players.id "
                               "ORDER BY ABS(COALESCE(player_competition.medals, 0) - ?), players.id",
                               own);
    while (candidates.step()) {
        const int64_t id = candidates.columnInt(0);
        if (excluded.count(id) || PlayerCompetition::isUnderAttack(context.database, id, context.serverTime))
            continue;
        const auto facts = PlayerFacts::find(context.database, id);
        if (!facts || facts->hasShield(context.serverTime))
            continue;
        PvpViewTimes::setLastViewTime(context.database, id, context.serverTime, context.playerId);
        PvpOffers::offer(context.database, context.playerId, id, context.serverTime);
        return rt::Value::fromInteger(id);
    }
    return rt::Value(0);
}

// Parameter: the player id. Answers whether the caller may attack that player now.
ServiceResult checkPvp(ServiceContext& context, const rt::Array& params) {
    const auto id = params.length() > 0 ? positiveIdParam(params.at(0)) : std::nullopt;
    const auto facts = id ? PlayerFacts::find(context.database, *id) : std::nullopt;
    if (!facts) {
        rt::Log::warning(kPvpServicesLog, "checkPvp of an unknown player");
        return rt::Value::fromInteger(kCheckPvpNone);
    }
    if (facts->hasShield(context.serverTime))
        return rt::Value::fromInteger(kCheckPvpShield);
    if (PlayerCompetition::isUnderAttack(context.database, facts->id, context.serverTime, context.playerId))
        return rt::Value::fromInteger(kCheckPvpAttacked);
    const auto player = PlayerTable::findById(context.database, facts->id);
    if (player && player->lastActive >= context.serverTime - PlayerCompetition::kActiveSeconds)
        return rt::Value::fromInteger(kCheckPvpPlaying);
    return rt::Value::fromInteger(kCheckPvpNone);
}

// No parameters.
ServiceResult getLastViewTime(ServiceContext& context, const rt::Array&) {
    return rt::Value::fromInteger(PvpViewTimes::lastViewTime(context.database, context.playerId));
}

// Parameter: the viewed player's id. Only the player it was offered to ends
// the view; anyone else's report changes nothing.
ServiceResult setFinishedViewTime(ServiceContext& context, const rt::Array& params) {
    const auto id = params.length() > 0 ? positiveIdParam(params.at(0)) : std::nullopt;
    if (!id) {
        rt::Log::warning(kPvpServicesLog, "setFinishedViewTime without a player id");
        return rt::Value(false);
    }
    PvpOffers::release(context.database, context.playerId, *id);
    Statement viewer = context.database.query("SELECT viewer_id FROM pvp_viewers WHERE player_id = ?", *id);
    if (!viewer.step() || viewer.columnInt(0) != context.playerId) {
        rt::Log::warning(kPvpServicesLog, "setFinishedViewTime of player " + std::to_string(*id) +
                                              " by player " + std::to_string(context.playerId) +
                                              ", who is not viewing it");
        return rt::Value(false);
    }
    context.database.query("DELETE FROM pvp_view_times WHERE player_id = ?", *id).run();
    context.database.query("DELETE FROM pvp_viewers WHERE player_id = ?", *id).run();
    return rt::Value(true);
}

// The player objects of the ledger's leaders in that column, highest first
// (ties: the lower id); players without any are not listed.
rt::Value pvpLeadersBy(Database& database, const char* column) {
    auto players = rt::Array::create();
    std::vector<int64_t> ids;
    {
        Statement rows = database.query(std::string("SELECT player_id FROM player_competition WHERE ") +
                                            column + " > 0 ORDER BY " + column + " DESC, player_id LIMIT ?",
                                        kPvpServicesLeaderboardLength);
        while (rows.step())
            ids.push_back(rows.columnInt(0));
    }
    for (const int64_t id : ids) {
        if (const auto facts = PlayerFacts::find(database, id))
            players->push(pvpPlayerObject(database, *facts));
    }
    return rt::Value(players);
}

// Alliances by trophies: the ledger medals of their members, highest first (ties: the lower id);
// or by challenges won, those that won any, most first.
rt::Value pvpAlliancesByTrophies(Database& database, bool byChallengesWon = false) {
    auto alliances = rt::Array::create();
    Statement rows = database.query(
        std::string(
            "SELECT alliances.id, alliances.name, alliances.description, alliances.wins, alliances.points, "
            "alliances.icon_id, alliances.icon_evo_id, alliances.icon_skin_id, "
            "(SELECT COALESCE(SUM(player_competition.medals), 0) FROM alliance_members JOIN "
            "player_competition "
            "ON player_competition.player_id = alliance_members.player_id WHERE "
            "alliance_members.alliance_id = "
            "alliances.id AND alliance_members.rank >= ? AND alliance_members.rank < ?) AS medals "
            "FROM alliances WHERE alliances.disbanded = 0 ") +
            (byChallengesWon ? "AND alliances.wins > 0 ORDER BY alliances.wins DESC, alliances.id LIMIT ?"
                             : "ORDER BY medals DESC, alliances.id LIMIT ?"),
        static_cast<int64_t>(managers::AllianceManager::kAllianceRankLeader),
        static_cast<int64_t>(managers::AllianceManager::kAllianceRankLeft), kPvpServicesLeaderboardLength);
    while (rows.step()) {
        auto alliance = rt::Object::create();
        alliance->set("id", rt::Value::fromInteger(rows.columnInt(0)));
        alliance->set("name", rt::Value(rows.columnText(1)));
        alliance->set("description", rt::Value(rows.columnText(2)));
        alliance->set("challenges_won", rt::Value::fromInteger(rows.columnInt(3)));
        alliance->set("alliance_score", rt::Value::fromInteger(rows.columnInt(4)));
        alliance->set("icon_id", rt::Value::fromInteger(rows.columnInt(5)));
        alliance->set("icon_evo_id", rt::Value::fromInteger(rows.columnInt(6)));
        alliance->set("iconSkinId", rt::Value::fromInteger(rows.columnInt(7)));
        alliance->set("trophies", rt::Value::fromInteger(rows.columnInt(8)));
        alliance->set("enemy_alliance_id", rt::Value(-1));
        alliances->push(rt::Value(alliance));
    }
    return rt::Value(alliances);
}

// The tournament leaders of each rarity: the players with the most
// tournament medals of it, highest first (ties: the lower id).
rt::Value pvpTournamentLeaders(Database& database) {
    auto byRarity = rt::Object::create();
    for (const std::string_view rarity : managers::MonsterRarityManager::kRarityTagsInOrder) {
        const std::string name(rarity);
        auto players = rt::Array::create();
        Statement rows =
            database.query("SELECT player_id, medals FROM tournament_medals WHERE rarity = ? AND "
                           "medals > 0 ORDER BY medals DESC, player_id LIMIT ?",
                           name, kPvpServicesLeaderboardLength);
        while (rows.step()) {
            const int64_t id = rows.columnInt(0);
            const auto facts = PlayerFacts::find(database, id);
            if (!facts)
                continue;
            auto player = rt::Object::create();
            player->set("player_id", rt::Value::fromInteger(id));
            player->set("username", rt::Value(facts->name));
            player->set("level", rt::Value(facts->level));
            player->set("playerTitle", rt::Value(storedPlayerTitle(database, id)));
            player->set(name + "Medals", rt::Value::fromInteger(rows.columnInt(1)));
            players->push(rt::Value(player));
        }
        byRarity->set(name, rt::Value(players));
    }
    return rt::Value(byRarity);
}

// Parameter: the client's debug flag (not read). Answers only what the server
// counted itself: a client's own medal or lunar figures never reach it.
ServiceResult getLeaderboardTopPlayersAndAlliances(ServiceContext& context, const rt::Array&) {
    settleEndedChallenges(context.database, context.serverTime);
    // The occupation and the challenge rankings are both the challenges won.
    return ServiceResult(pvpLeadersBy(context.database, "lunar_taken"),
                         {pvpLeadersBy(context.database, "medals"), pvpAlliancesByTrophies(context.database),
                          pvpAlliancesByTrophies(context.database, true),
                          pvpAlliancesByTrophies(context.database, true),
                          pvpTournamentLeaders(context.database)});
}

} // namespace

rt::Value pvpPlayerObjectOf(Database& database, int64_t playerId) {
    const auto facts = PlayerFacts::find(database, playerId);
    return facts ? pvpPlayerObject(database, *facts) : rt::Value::null();
}

int64_t PvpViewTimes::lastViewTime(Database& database, int64_t playerId) {
    Statement row = database.query("SELECT view_time FROM pvp_view_times WHERE player_id = ?", playerId);
    return row.step() ? row.columnInt(0) : 0;
}

void PvpViewTimes::setLastViewTime(Database& database, int64_t playerId, int64_t time, int64_t viewerId) {
    database
        .query("INSERT INTO pvp_view_times (player_id, view_time) VALUES (?, ?) ON CONFLICT (player_id) DO "
               "UPDATE SET view_time = excluded.view_time",
               playerId, time)
        .run();
    database
        .query("INSERT INTO pvp_viewers (player_id, viewer_id) VALUES (?, ?) ON CONFLICT (player_id) DO "
               "UPDATE SET viewer_id = excluded.viewer_id",
               playerId, viewerId)
        .run();
}

void PvpOffers::offer(Database& database, int64_t viewerId, int64_t playerId, int64_t now) {
    database
        .query("INSERT INTO pvp_offers (viewer_id, player_id, offered_at) VALUES (?, ?, ?) ON CONFLICT "
               "(viewer_id, player_id) DO UPDATE SET offered_at = excluded.offered_at",
               viewerId, playerId, now)
        .run();
    // Offers past their hold are of no use to anyone.
    database.query("DELETE FROM pvp_offers WHERE viewer_id = ? AND offered_at < ?", viewerId,
                   now - kHoldSeconds - kSlackSeconds)
        .run();
}

void PvpOffers::release(Database& database, int64_t viewerId, int64_t playerId) {
    database.query("DELETE FROM pvp_offers WHERE viewer_id = ? AND player_id = ?", viewerId, playerId).run();
}

bool PvpOffers::take(Database& database, int64_t viewerId, int64_t playerId, int64_t now) {
    Statement row = database.query("SELECT offered_at FROM pvp_offers WHERE viewer_id = ? AND player_id = ?",
                                   viewerId, playerId);
    const bool isHeld = row.step() && row.columnInt(0) >= now - kHoldSeconds - kSlackSeconds;
    release(database, viewerId, playerId);
    return isHeld;
}

void registerPvpServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS pvp_offers (
            viewer_id INTEGER NOT NULL,
            player_id INTEGER NOT NULL,
            offered_at INTEGER NOT NULL,
            PRIMARY KEY (viewer_id, player_id)
        ))sql");
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS pvp_view_times (
            player_id INTEGER PRIMARY KEY,
            view_time INTEGER NOT NULL
        ))sql");
    // Who the view was offered to (0: set by the operator); in a table of its
    // own so that older files need no new column.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS pvp_viewers (
            player_id INTEGER PRIMARY KEY,
            viewer_id INTEGER NOT NULL
        ))sql");
    PlayerCompetition::addSchema(services);
    services.add("getLastViewTime", getLastViewTime);
    services.add("getPlayerInfos", getPlayerInfos);
    services.add("getRandomPvpOpponent", getRandomPvpOpponent);
    services.add("checkPvp", checkPvp);
    services.add("setFinishedViewTime", setFinishedViewTime);
    services.add("getLeaderboardTopPlayersAndAlliances", getLeaderboardTopPlayersAndAlliances);
}

} // namespace standin
