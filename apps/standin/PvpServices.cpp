#include "standin/PvpServices.h"

#include "standin/AllianceServices.h"
#include "standin/Database.h"
#include "standin/PlayerCompetition.h"
#include "standin/PlayerFacts.h"
#include "standin/PlayerTable.h"
#include "standin/ProfileServices.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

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

// A player object as other players see it, with its alliance standing.
rt::Value pvpPlayerObject(Database& database, const PlayerFacts& facts) {
    auto object = rt::Object::create();
    object->set("player_id", rt::Value::fromInteger(facts.id));
    // Names are plain text: the client shows them as they are.
    object->set("username", rt::Value(facts.name));
    object->set("playerTitle", rt::Value(0));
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
    std::set<int64_t> answered;
    for (uint32_t index = 0; index < ids->length() && index < kPvpServicesMaxLookupIds; ++index) {
        const auto id = positiveIdParam(ids->at(index));
        if (!id || !answered.insert(*id).second)
            continue;
        if (const auto facts = PlayerFacts::find(context.database, *id))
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
        PvpViewTimes::setLastViewTime(context.database, id, context.serverTime);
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

} // namespace

int64_t PvpViewTimes::lastViewTime(Database& database, int64_t playerId) {
    Statement row = database.query("SELECT view_time FROM pvp_view_times WHERE player_id = ?", playerId);
    return row.step() ? row.columnInt(0) : 0;
}

void PvpViewTimes::setLastViewTime(Database& database, int64_t playerId, int64_t time) {
    database
        .query("INSERT INTO pvp_view_times (player_id, view_time) VALUES (?, ?) ON CONFLICT (player_id) DO "
               "UPDATE SET view_time = excluded.view_time",
               playerId, time)
        .run();
}

void registerPvpServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS pvp_view_times (
            player_id INTEGER PRIMARY KEY,
            view_time INTEGER NOT NULL
        ))sql");
    PlayerCompetition::addSchema(services);
    services.add("getLastViewTime", getLastViewTime);
    services.add("getPlayerInfos", getPlayerInfos);
    services.add("getRandomPvpOpponent", getRandomPvpOpponent);
    services.add("checkPvp", checkPvp);
}

} // namespace standin
