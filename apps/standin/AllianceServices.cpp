/*
 * Answers the alliance calls of the game client out of two SQL tables, one holding alliances and
 * one holding a single row per player with alliance, rank and points. A handler checks its
 * parameters, reads the caller's membership row afresh, applies the rank and room rules, writes,
 * and then posts a notice for the changes that members see. Rank alone tells a member from someone
 * who is waiting, has left or was turned away, so rows outlive membership. Several calls may
 * arrive twice after a lost reply, and those look for the already finished result before they test
 * whether the change is allowed.
 */
#include "standin/AllianceServices.h"

#include "standin/ChallengeServices.h"
#include "standin/AllianceMessageServices.h"
#include "standin/AnsweredRequests.h"
#include "standin/Database.h"
#include "standin/PlayerCompetition.h"
#include "standin/PlayerFacts.h"
#include "standin/PlayerTable.h"
#include "standin/PlayerTexts.h"
#include "standin/ProfileServices.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

namespace {

using managers::AllianceManager;

constexpr const char* kAllianceServicesLog = "AllianceServices";
// Rank reported for a player without a membership row. It lies outside the range 0 to
// kAllianceRankCadet that the SQL here counts as membership.
constexpr int64_t kAllianceNoRank = -1;

// One player's row in alliance_members, copied out so that it stays as it was read when later
// statements change the table. leaveAlliance relies on this to know the rank held before leaving.
struct AllianceMembership {
    int64_t allianceId = -1;
    int64_t rank = kAllianceNoRank;
    int64_t points = 0;
};

// Empty means that the player has no row at all. A filled result does not yet mean membership,
// because pending, departed and removed players keep their rows; ask allianceIsMember for that.
std::optional<AllianceMembership> allianceMembership(Database& database, int64_t playerId) {
    Statement row = database.query(
        "SELECT alliance_id, rank, points FROM alliance_members WHERE player_id = ?", playerId);
    if (!row.step())
        return std::nullopt;
    return AllianceMembership{row.columnInt(0), row.columnInt(1), row.columnInt(2)};
}

// The membership test for a row already read. The queries in this file state the same rule as rank
// between 0 and kAllianceRankCadet, so a change to the set of member ranks has to reach both
// forms, or counts and permissions would disagree.
bool allianceIsMember(const std::optional<AllianceMembership>& membership) {
    return membership && membership->allianceId > 0 &&
           AllianceManager::rankIsMember(static_cast<int32_t>(membership->rank));
}

// Counts members only. Waiting requests share the alliance_id but fall outside the rank range, so
// they take up no room: 10 members and 2 requests count as 10.
int64_t allianceMemberCount(Database& database, int64_t allianceId) {
    Statement row = database.query(
        "SELECT COUNT(*) FROM alliance_members WHERE alliance_id = ? AND rank >= 0 AND rank <= ?", allianceId,
        AllianceManager::kAllianceRankCadet);
    return row.step() ? row.columnInt(0) : 0;
}

// The few alliance columns needed to decide on a join and to show a name; allianceObject reads the
// full set for replies.
struct AllianceRow {
    int64_t id = 0;
    std::string name;
    int64_t isPrivate = 0;
    int64_t minMedals = 0;
    bool disbanded = false;
};

// Finds disbanded alliances too, since their rows are kept. Callers that must not admit anyone to
// one check the flag, as allianceJoinable does.
std::optional<AllianceRow> allianceRow(Database& database, int64_t allianceId) {
    Statement row = database.query(
        "SELECT id, name, is_private, min_medals, disbanded FROM alliances WHERE id = ?", allianceId);
    if (!row.step())
        return std::nullopt;
    return AllianceRow{row.columnInt(0), row.columnText(1), row.columnInt(2), row.columnInt(3),
                       row.columnInt(4) != 0};
}

// Puts the player into an alliance at the given rank, as founder, new member or applicant. With
// one row per player, the upsert replaces whatever was there, including a request waiting at
// another alliance. Points survive only within the same alliance: a player with 120 points who
// left alliance 5 has 120 again on rejoining 5, but 0 on entering alliance 8. The default empty
// requestText also clears the text of an earlier request.
void setAllianceMembership(Database& database, int64_t playerId, int64_t allianceId, int64_t rank,
                           int64_t now, const std::string& requestText = {}) {
    database
        .query("INSERT INTO alliance_members (player_id, alliance_id, rank, points, joined, request_text) "
               "VALUES (?, ?, ?, 0, ?, ?) ON CONFLICT (player_id) DO UPDATE SET alliance_id = "
               "excluded.alliance_id, "
               "rank = excluded.rank, points = CASE WHEN alliance_members.alliance_id = excluded.alliance_id "
               "THEN alliance_members.points ELSE 0 END, joined = excluded.joined, request_text = "
               "excluded.request_text",
               playerId, allianceId, rank, now, requestText)
        .run();
}

// Changes the rank and nothing else: alliance, points, joining time and request text stay. A
// player without a row is left without one, as the UPDATE then matches nothing.
void setAllianceRank(Database& database, int64_t playerId, int64_t rank) {
    database.query("UPDATE alliance_members SET rank = ? WHERE player_id = ?", rank, playerId).run();
}

// The common answer for a refused change. The key goes to the client, while the plain reason in
// `why` is written to the log only.
rt::Value allianceRefusal(ServiceContext& context, const char* service, const char* key,
                          const std::string& why) {
    rt::Log::info(kAllianceServicesLog, std::string(service) + " of player " +
                                            std::to_string(context.playerId) + " refused: " + why);
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(false));
    reply->set("errorMsg", rt::Value(key));
    return rt::Value(reply);
}

// Reads a parameter as a whole number within 32 bits, or gives nothing when it is absent, not a
// number or fractional: 3.0 gives 3, 2.5 gives nothing. Later casts of ranks to int32_t depend on
// this range.
std::optional<int64_t> allianceWholeParam(const rt::Array& params, uint32_t index) {
    if (params.length() <= index || !params.at(index).isNumber())
        return std::nullopt;
    const double number = params.at(index).toNumber();
    // The range is tested in the negated form so that NaN, which fails every comparison, is turned
    // away as well. It has to come before the cast, because converting an out-of-range double to
    // an integer is undefined.
    if (!(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) ||
        number != std::trunc(number))
        return std::nullopt;
    return static_cast<int64_t>(number);
}

// Characters of UTF-8 text (continuation bytes not counted).
size_t allianceTextLength(std::string_view text) {
    size_t count = 0;
    for (const char byte : text)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Folds a name for uniqueness and search, so "Red FOX" and "red fox" share one key. Only ASCII
// letters change; the bytes of multi-byte UTF-8 characters lie outside A to Z and pass through, so
// accented capitals stay distinct from their small forms. Stored keys and search texts must both
// come from here to match.
std::string allianceNameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// Lists members together with waiting requests, told apart by alliance_rank, so the list can be
// longer than member_count. Players who left or were removed are filtered out by rank, although
// their rows still name the alliance.
rt::Value allianceMembersList(Database& database, int64_t allianceId) {
    auto members = rt::Array::create();
    Statement row = database.query("SELECT player_id, rank, points FROM alliance_members WHERE alliance_id = "
                                   "? AND ((rank >= 0 AND rank <= ?) "
                                   "OR rank = ?) ORDER BY rank, joined, player_id",
                                   allianceId, AllianceManager::kAllianceRankCadet,
                                   AllianceManager::kAllianceRankRequested);
    while (row.step()) {
        const int64_t playerId = row.columnInt(0);
        auto member = rt::Object::create();
        member->set("player_id", rt::Value::fromInteger(playerId));
        // A player without facts is still listed, with an empty name and level 0, and last_active
        // is set only when the player table has a row.
        const auto facts = PlayerFacts::find(database, playerId);
        // Names are plain text, shown as they are.
        member->set("name", rt::Value(facts ? facts->name : std::string()));
        member->set("level", rt::Value(facts ? facts->level : 0));
        member->set("medals", rt::Value::fromInteger(PlayerCompetition::medals(database, playerId)));
        member->set("alliance_id", rt::Value::fromInteger(allianceId));
        member->set("alliance_rank", rt::Value::fromInteger(row.columnInt(1)));
        member->set("alliance_points", rt::Value::fromInteger(row.columnInt(2)));
        if (const auto player = PlayerTable::findById(database, playerId))
            member->set("last_active", rt::Value::fromInteger(player->lastActive));
        members->push(rt::Value(member));
    }
    return rt::Value(members);
}

// Builds the alliance as the client receives it, or nothing for an unknown id. Members are
// optional because each one costs several further lookups; getAlliances leaves them out.
std::optional<rt::Value> allianceObject(Database& database, int64_t allianceId, bool withMembers,
                                        int64_t now) {
    // An ended challenge moves the alliances' wins, losses and trophies.
    settleEndedChallenges(database, now);
    // Read after the settling above, since a row fetched earlier would carry the old wins, losses
    // and trophies. The numeric indexes below follow the order of this column list, so a column
    // inserted in the middle shifts all those after it.
    Statement row = database.query("SELECT id, name, description, message, icon_id, icon_evo_id, "
                                   "icon_skin_id, is_private, min_medals, points, "
                                   "trophies, wins, losses, status FROM alliances WHERE id = ?",
                                   allianceId);
    if (!row.step())
        return std::nullopt;
    auto object = rt::Object::create();
    object->set("id", rt::Value::fromInteger(row.columnInt(0)));
    object->set("name", rt::Value(row.columnText(1)));
    object->set("description", rt::Value(row.columnText(2)));
    object->set("message", rt::Value(row.columnText(3)));
    object->set("icon_id", rt::Value::fromInteger(row.columnInt(4)));
    object->set("icon_evo_id", rt::Value::fromInteger(row.columnInt(5)));
    object->set("iconSkinId", rt::Value::fromInteger(row.columnInt(6)));
    object->set("is_private", rt::Value::fromInteger(row.columnInt(7)));
    object->set("member_min_medals", rt::Value::fromInteger(row.columnInt(8)));
    object->set("points", rt::Value::fromInteger(row.columnInt(9)));
    object->set("trophies", rt::Value::fromInteger(row.columnInt(10)));
    object->set("challenges_won", rt::Value::fromInteger(row.columnInt(11)));
    object->set("challenges_lost", rt::Value::fromInteger(row.columnInt(12)));
    object->set("status", rt::Value::fromInteger(row.columnInt(13)));
    // The challenge's clock decides the status.
    addChallengeStanding(database, allianceId, now, *object);
    object->set("member_count", rt::Value::fromInteger(allianceMemberCount(database, allianceId)));
    // With no leader on record, as in a disbanded alliance, leader_name is left out of the object
    // altogether; a leader without facts yields an empty name instead.
    Statement leader =
        database.query("SELECT player_id FROM alliance_members WHERE alliance_id = ? AND rank = ?",
                       allianceId, AllianceManager::kAllianceRankLeader);
    if (leader.step()) {
        const auto facts = PlayerFacts::find(database, leader.columnInt(0));
        object->set("leader_name", rt::Value(facts ? facts->name : std::string()));
    }
    if (withMembers)
        object->set("members", allianceMembersList(database, allianceId));
    return rt::Value(object);
}

// The caller's whole alliance state, shared by the refresh and by the calls that found, edit, join
// or request. As it is read from the database at this point, those calls must finish their writes
// first.
rt::Value playerAllianceReply(ServiceContext& context) {
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    reply->set("refresh_time", rt::Value::fromInteger(context.serverTime));
    // Id and rank are taken from the row as it stands, so a pending request or a past membership
    // shows here with its own rank. Points and alliance data follow only for real members.
    const auto membership = allianceMembership(context.database, context.playerId);
    reply->set("alliance_id", rt::Value::fromInteger(membership ? membership->allianceId : -1));
    reply->set("alliance_rank", rt::Value::fromInteger(membership ? membership->rank : kAllianceNoRank));
    if (allianceIsMember(membership)) {
        reply->set("alliance_points", rt::Value::fromInteger(membership->points));
        if (const auto data =
                allianceObject(context.database, membership->allianceId, true, context.serverTime))
            reply->set("alliance_data", *data);
    }
    // Looked up regardless of membership, so a reward can be reported to a player who is in no
    // alliance now.
    if (const auto reward = challengeRewardState(context.database, context.playerId, context.serverTime))
        reply->set("rewardChallengeState", *reward);
    return rt::Value(reply);
}

// Parameters are the alliance id and an optional flag for the member list. A missing or unfit id
// and an unknown alliance get the same answer, which carries an `error` field where the refusals
// of the changing calls carry `success`.
ServiceResult getAlliance(ServiceContext& context, const rt::Array& params) {
    const auto id = params.length() > 0 ? positiveIdParam(params.at(0)) : std::nullopt;
    const bool withMembers = params.length() > 1 && params.at(1).toBoolean();
    if (const auto object =
            id ? allianceObject(context.database, *id, withMembers, context.serverTime) : std::nullopt)
        return *object;
    auto reply = rt::Object::create();
    reply->set("error", rt::Value(true));
    reply->set("errorMsg", rt::Value("alliance_not_found"));
    return rt::Value(reply);
}

// Lists alliances for one of three filters: those with room, the top ones, or a name search such
// as "search~Red", which looks for "red" anywhere in the folded name. All three leave out
// disbanded alliances and sort by points with the id as tie-break, which keeps the order stable
// between calls.
ServiceResult getAlliances(ServiceContext& context, const rt::Array& params) {
    const std::string filter = params.length() > 0 && params.at(0).isString() ? params.at(0).toString() : "";
    // A missing or unfit limit becomes the maximum, and any other is held between 0 and that
    // maximum. The lower bound matters as well: SQLite reads a negative LIMIT as no limit at all,
    // whereas here -5 becomes 0 and gives an empty list.
    const int64_t limit = std::clamp<int64_t>(allianceWholeParam(params, 1).value_or(kAllianceListMaxLength),
                                              0, kAllianceListMaxLength);
    auto list = rt::Array::create();
    constexpr std::string_view kSearch = "search~";
    // Ids are gathered first and the objects built afterwards, so the list query is over before
    // allianceObject runs its own statements and settles challenges. The order is therefore the
    // one found before any settling in this call.
    std::vector<int64_t> ids;
    if (filter == AllianceManager::SORT_FILTER_JOIN) {
        Statement row = context.database.query(
            "SELECT id FROM alliances WHERE disbanded = 0 AND (SELECT COUNT(*) FROM alliance_members WHERE "
            "alliance_id = alliances.id AND rank >= 0 AND rank <= ?) < ? ORDER BY points DESC, id LIMIT ?",
            AllianceManager::kAllianceRankCadet, AllianceManager::kAllianceMemberLimit, limit);
        while (row.step())
            ids.push_back(row.columnInt(0));
    } else if (filter == AllianceManager::SORT_FILTER_TOP) {
        Statement row = context.database.query(
            "SELECT id FROM alliances WHERE disbanded = 0 ORDER BY points DESC, id LIMIT ?", limit);
        while (row.step())
            ids.push_back(row.columnInt(0));
    } else if (filter.rfind(kSearch, 0) == 0) {
        const std::string text = allianceNameKey(filter.substr(kSearch.size()));
        Statement row = context.database.query("SELECT id FROM alliances WHERE disbanded = 0 AND "
                                               "instr(name_key, ?) > 0 ORDER BY points DESC, id LIMIT ?",
                                               text, limit);
        while (row.step())
            ids.push_back(row.columnInt(0));
    } else {
        // The call still succeeds, with an empty list.
        rt::Log::warning(kAllianceServicesLog, "getAlliances with an unknown filter");
    }
    for (const int64_t id : ids) {
        if (const auto object = allianceObject(context.database, id, false, context.serverTime))
            list->push(*object);
    }
    return rt::Value(list);
}

ServiceResult refreshPlayerAlliance(ServiceContext& context, const rt::Array&) {
    return playerAllianceReply(context);
}

// Checked and converted values of startAlliance and editAlliance, ready to be stored. Both calls
// send the same seven in the same order, so one reader serves both.
struct AllianceDetails {
    std::string name, description;
    int64_t iconId = 0, iconEvo = 0, iconSkin = 0, isPrivate = 0, minMedals = 0;
};

// The seven values of a founding or an edit; nothing when one is unfit.
std::optional<AllianceDetails> allianceDetails(const rt::Array& params, std::string* why) {
    AllianceDetails details;
    // Only the two texts have their type checked here; the five numbers are checked together
    // further down. Each path that returns nothing fills `why` first, so the pointer must not be
    // null.
    if (params.length() < 7 || !params.at(0).isString() || !params.at(1).isString()) {
        *why = "not seven values";
        return std::nullopt;
    }
    details.name = params.at(0).toString();
    details.description = params.at(1).toString();
    const size_t nameLength = allianceTextLength(details.name);
    // Length is counted in characters, not bytes, so accented names get the full allowance. A name
    // made of spaces alone is refused although its length fits.
    if (nameLength < 1 || nameLength > static_cast<size_t>(AllianceManager::kAllianceNameMaxLength) ||
        details.name.find_first_not_of(' ') == std::string::npos) {
        *why = "the name is not 1 to 16 characters";
        return std::nullopt;
    }
    if (allianceTextLength(details.description) >
        static_cast<size_t>(AllianceManager::kAllianceDescriptionMaxLength)) {
        *why = "the description is too long";
        return std::nullopt;
    }
    if (const auto refused = PlayerTexts::refusal(details.name, PlayerTexts::Kind::kName)) {
        *why = "the name holds " + *refused;
        return std::nullopt;
    }
    if (const auto refused = PlayerTexts::refusal(details.description, PlayerTexts::Kind::kText)) {
        *why = "the description holds " + *refused;
        return std::nullopt;
    }
    const auto icon = allianceWholeParam(params, 2);
    const auto evo = allianceWholeParam(params, 3);
    const auto skin = allianceWholeParam(params, 4);
    const auto isPrivate = allianceWholeParam(params, 5);
    const auto medals = allianceWholeParam(params, 6);
    // All five numbers must be whole, and the private flag must be exactly 0 or 1. Testing them
    // together guarantees that each optional holds a value before it is read below.
    if (!icon || !evo || !skin || !isPrivate || (*isPrivate != 0 && *isPrivate != 1) || !medals) {
        *why = "a number is unfit";
        return std::nullopt;
    }
    details.iconId = *icon;
    details.iconEvo = *evo;
    details.iconSkin = *skin;
    details.isPrivate = *isPrivate;
    // The minimum passes through the client class's own rounding, so the stored value can differ
    // from the one sent.
    details.minMedals = managers::AllianceVO::roundMinMedals(*medals);
    return details;
}

// Compares folded names, so a difference in ASCII case alone does not free a name. exceptId lets
// an alliance keep its own name while being edited; a founding passes 0, an id that SQLite does
// not hand out by itself. Disbanded alliances have a NULL key, which equals nothing, so their
// names can be used again.
bool allianceNameTaken(Database& database, const std::string& name, int64_t exceptId) {
    Statement row = database.query("SELECT id FROM alliances WHERE name_key = ? AND id != ?",
                                   allianceNameKey(name), exceptId);
    return row.step();
}

// Founds an alliance with the caller as its leader. All refusals come before the first write, so a
// refused founding leaves no alliance behind.
ServiceResult startAlliance(ServiceContext& context, const rt::Array& params) {
    std::string why;
    const auto details = allianceDetails(params, &why);
    if (!details)
        return allianceRefusal(context, "startAlliance", "alliance_creation_error", why);
    if (allianceIsMember(allianceMembership(context.database, context.playerId)))
        return allianceRefusal(context, "startAlliance", "alliance_join_already_in_alliance",
                               "already a member");
    if (allianceNameTaken(context.database, details->name, 0))
        return allianceRefusal(context, "startAlliance", "alliance_creation_error", "the name is taken");
    // The message starts empty, and points, trophies and the like take their column defaults. name
    // and name_key must be written together, because uniqueness and search look at the key alone.
    context.database
        .query("INSERT INTO alliances (name, name_key, description, message, icon_id, icon_evo_id, "
               "icon_skin_id, "
               "is_private, min_medals) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?)",
               details->name, allianceNameKey(details->name), details->description, details->iconId,
               details->iconEvo, details->iconSkin, details->isPrivate, details->minMedals)
        .run();
    // A pending request elsewhere lapses.
    setAllianceMembership(context.database, context.playerId, context.database.lastInsertId(),
                          AllianceManager::kAllianceRankLeader, context.serverTime);
    return playerAllianceReply(context);
}

// Overwrites all editable columns at once from the seven values. The rank decides who may edit,
// and which alliance is edited comes from the caller's own row, never from a parameter.
ServiceResult editAlliance(ServiceContext& context, const rt::Array& params) {
    std::string why;
    const auto details = allianceDetails(params, &why);
    if (!details)
        return allianceRefusal(context, "editAlliance", "alliance_edit_error", why);
    const auto membership = allianceMembership(context.database, context.playerId);
    if (!allianceIsMember(membership) ||
        !AllianceManager::rankEditsAlliances(static_cast<int32_t>(membership->rank)))
        return allianceRefusal(context, "editAlliance", "alliance_edit_error", "the rank edits nothing");
    if (membership->rank != AllianceManager::kAllianceRankLeader) {
        // Name and description are the leader's to change; the others edit the rest.
        Statement stored = context.database.query("SELECT name, description FROM alliances WHERE id = ?",
                                                  membership->allianceId);
        // The request carries all seven values even when only an icon changes, so a member below
        // leader has to send the stored name and description back exactly; a difference in a
        // single letter's case is refused.
        if (!stored.step() || stored.columnText(0) != details->name || stored.columnText(1) != details->description)
            return allianceRefusal(context, "editAlliance", "alliance_edit_error",
                                   "only the leader changes the name or the description");
    }
    // The caller's own alliance is left out of the search; otherwise saving an unchanged name
    // would be refused as taken.
    if (allianceNameTaken(context.database, details->name, membership->allianceId))
        return allianceRefusal(context, "editAlliance", "alliance_edit_error", "the name is taken");
    context.database
        .query("UPDATE alliances SET name = ?, name_key = ?, description = ?, icon_id = ?, icon_evo_id = ?, "
               "icon_skin_id = ?, is_private = ?, min_medals = ? WHERE id = ?",
               details->name, allianceNameKey(details->name), details->description, details->iconId,
               details->iconEvo, details->iconSkin, details->isPrivate, details->minMedals,
               membership->allianceId)
        .run();
    return playerAllianceReply(context);
}

// An alliance one may join or ask to join; the refusal key otherwise.
const char* allianceJoinable(Database& database, const std::optional<AllianceRow>& alliance,
                             const char* failKey) {
    if (!alliance || alliance->disbanded)
        return failKey;
    if (allianceMemberCount(database, alliance->id) >= AllianceManager::kAllianceMemberLimit)
        return "alliance_join_already_full";
    return nullptr;
}

// Takes the caller straight in as a cadet, provided the alliance is open, has room and its medal
// minimum is met; having exactly the minimum is enough.
ServiceResult joinAlliance(ServiceContext& context, const rt::Array& params) {
    const auto id = params.length() > 0 ? positiveIdParam(params.at(0)) : std::nullopt;
    const auto alliance = id ? allianceRow(context.database, *id) : std::nullopt;
    // Checked before room, privacy and medals: a repeated join may find the alliance filled by the
    // caller's own entry, and would then be refused although it had worked.
    if (const auto membership = allianceMembership(context.database, context.playerId);
        allianceIsMember(membership)) {
        // A member of that very alliance: the re-send of the join that took the
        // player in, answered as the first time.
        if (alliance && membership->allianceId == alliance->id)
            return playerAllianceReply(context);
        return allianceRefusal(context, "joinAlliance", "alliance_join_already_in_alliance",
                               "already a member");
    }
    if (const char* key = allianceJoinable(context.database, alliance, "alliance_failed_to_join"))
        return allianceRefusal(context, "joinAlliance", key, "no open alliance with room");
    if (alliance->isPrivate != 0)
        return allianceRefusal(context, "joinAlliance", "alliance_failed_to_join", "the alliance is private");
    if (PlayerCompetition::medals(context.database, context.playerId) < alliance->minMedals)
        return allianceRefusal(context, "joinAlliance", "alliance_join_not_enough_medals", "too few medals");
    // The row is written before the notice and the reply, so the reply already shows the caller
    // among the members.
    setAllianceMembership(context.database, context.playerId, alliance->id,
                          AllianceManager::kAllianceRankCadet, context.serverTime);
    writeAllianceNotice(context.database, alliance->id, AllianceNotice::Joined, context.playerId,
                        context.serverTime);
    return playerAllianceReply(context);
}

// Leaves the caller waiting at the requested rank with a text, until allianceChangeRank gives the
// row another rank. As the player has a single row, a request to a second alliance replaces the
// first.
ServiceResult joinAllianceRequest(ServiceContext& context, const rt::Array& params) {
    const auto id = params.length() > 0 ? positiveIdParam(params.at(0)) : std::nullopt;
    const auto alliance = id ? allianceRow(context.database, *id) : std::nullopt;
    const std::string text = params.length() > 1 && params.at(1).isString() ? params.at(1).toString() : "";
    // An absent or non-string text counts as empty and is accepted; length is again counted in
    // characters.
    if (allianceTextLength(text) > static_cast<size_t>(kAllianceRequestTextMaxLength))
        return allianceRefusal(context, "joinAllianceRequest", "alliance_join_request_error",
                               "the text is too long");
    if (const auto refused = PlayerTexts::refusal(text, PlayerTexts::Kind::kText))
        return allianceRefusal(context, "joinAllianceRequest", "alliance_join_request_error",
                               "the text holds " + *refused);
    const auto membership = allianceMembership(context.database, context.playerId);
    if (allianceIsMember(membership))
        return allianceRefusal(context, "joinAllianceRequest", "alliance_join_already_in_alliance",
                               "already a member");
    // The same request waiting already: its re-send is answered as the first time, and posts nothing.
    if (alliance && membership && membership->allianceId == alliance->id &&
        membership->rank == AllianceManager::kAllianceRankRequested)
        return playerAllianceReply(context);
    if (const char* key = allianceJoinable(context.database, alliance, "alliance_join_request_error"))
        return allianceRefusal(context, "joinAllianceRequest", key, "no alliance with room");
    // The text is kept in the membership row and also handed to the message that the alliance
    // sees.
    setAllianceMembership(context.database, context.playerId, alliance->id,
                          AllianceManager::kAllianceRankRequested, context.serverTime, text);
    writeAllianceJoinRequest(context.database, alliance->id, context.playerId, text, context.serverTime);
    return playerAllianceReply(context);
}

// The short answer for changes after which no alliance state is sent back.
rt::Value allianceSuccess() {
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    return rt::Value(reply);
}

// Ends the caller's membership, passes on the lead if needed and disbands an alliance left empty.
// The row stays with the rank for having left, which keeps the points for a return to the same
// alliance.
ServiceResult leaveAlliance(ServiceContext& context, const rt::Array&) {
    const auto membership = allianceMembership(context.database, context.playerId);
    if (!allianceIsMember(membership))
        return allianceRefusal(context, "leaveAlliance", "alliance_leave_error", "not a member");
    // Has to happen before the successor query and the count below, both of which select by rank;
    // otherwise the leaver could be chosen to lead again and the alliance would never count as
    // empty.
    setAllianceRank(context.database, context.playerId, AllianceManager::kAllianceRankLeft);
    writeAllianceNotice(context.database, membership->allianceId, AllianceNotice::Left, context.playerId,
                        context.serverTime);
    // `membership` still holds the rank from before the update, which is what tells that a leader
    // has gone.
    if (membership->rank == AllianceManager::kAllianceRankLeader) {
        // The highest, earliest-joined member leads next.
        Statement next = context.database.query(
            "SELECT player_id FROM alliance_members WHERE alliance_id = ? AND rank >= 0 AND rank <= ? "
            "ORDER BY rank, joined, player_id LIMIT 1",
            membership->allianceId, AllianceManager::kAllianceRankCadet);
        if (next.step())
            setAllianceRank(context.database, next.columnInt(0), AllianceManager::kAllianceRankLeader);
    }
    if (allianceMemberCount(context.database, membership->allianceId) == 0) {
        // The last member's leaving disbands the alliance and frees its name;
        // waiting requests lapse as rejected.
        context.database
            .query("UPDATE alliances SET disbanded = 1, name_key = NULL WHERE id = ?", membership->allianceId)
            .run();
        context.database
            .query("UPDATE alliance_members SET rank = ? WHERE alliance_id = ? AND rank = ?",
                   AllianceManager::kAllianceRankRejected, membership->allianceId,
                   AllianceManager::kAllianceRankRequested)
            .run();
    }
    return allianceSuccess();
}

// Changes the private flag alone. Only the leader may use this call, while editAlliance sets the
// same column for every rank that rankEditsAlliances admits.
ServiceResult setAlliancePrivate(ServiceContext& context, const rt::Array& params) {
    const auto membership = allianceMembership(context.database, context.playerId);
    const auto value = allianceWholeParam(params, 0);
    if (!allianceIsMember(membership) || membership->rank != AllianceManager::kAllianceRankLeader)
        return allianceRefusal(context, "setAlliancePrivate", "alliance_edit_error", "not the leader");
    if (!value || (*value != 0 && *value != 1))
        return allianceRefusal(context, "setAlliancePrivate", "alliance_edit_error", "not 0 or 1");
    context.database.query("UPDATE alliances SET is_private = ? WHERE id = ?", *value, membership->allianceId)
        .run();
    return allianceSuccess();
}

// One member's rank set by the caller under the client's own rule.
// The actor's rank may hand `newRank` to a member of some other rank.
bool allianceMaySetRank(int64_t actorRank, int64_t newRank) {
    for (int32_t from = AllianceManager::kAllianceRankFIRST; from <= AllianceManager::kAllianceRankLAST; ++from) {
        if (AllianceManager::rankChangeAllowed(static_cast<int32_t>(actorRank), from, static_cast<int32_t>(newRank)))
            return true;
    }
    return false;
}

// The one path for accepting or rejecting requests, promoting, demoting, removing and handing on
// the lead. What a change means follows from the member's old and new rank. The service name and
// failKey only shape the refusal.
rt::Value allianceChangeRank(ServiceContext& context, const char* service, const char* failKey,
                             const std::optional<int64_t>& memberId, const std::optional<int64_t>& newRank) {
    // Both rows are read before anything is written, so the tests and notices below work with the
    // ranks from before the change.
    const auto actor = allianceMembership(context.database, context.playerId);
    const auto member = memberId ? allianceMembership(context.database, *memberId) : std::nullopt;
    // The same change again (a re-send after a lost reply): the member holds
    // the rank already and the actor may hand it out (a leader who handed on
    // the lead is a captain now): the first answer, nothing posted again.
    if (allianceIsMember(actor) && member && member->allianceId == actor->allianceId && newRank &&
        *memberId != context.playerId && member->rank == *newRank &&
        (allianceMaySetRank(actor->rank, *newRank) || (*newRank == AllianceManager::kAllianceRankLeader &&
                                                       actor->rank == AllianceManager::kAllianceRankCaptain)))
        return allianceSuccess();
    // The order of the tests matters: once `member` is known to be filled, memberId is filled too,
    // and newRank is tested before it is read. Callers cannot change their own rank here; leaving
    // goes through leaveAlliance.
    if (!allianceIsMember(actor) || !member || member->allianceId != actor->allianceId || !newRank ||
        *memberId == context.playerId ||
        !AllianceManager::rankChangeAllowed(static_cast<int32_t>(actor->rank),
                                            static_cast<int32_t>(member->rank),
                                            static_cast<int32_t>(*newRank)))
        return allianceRefusal(context, service, failKey, "the rank rule forbids it");
    // True when the change turns a non-member into a member. Only then does the room limit apply,
    // so promotions go on working in a full alliance.
    const bool accepting = !AllianceManager::rankIsMember(static_cast<int32_t>(member->rank)) &&
                           AllianceManager::rankIsMember(static_cast<int32_t>(*newRank));
    if (accepting &&
        allianceMemberCount(context.database, actor->allianceId) >= AllianceManager::kAllianceMemberLimit)
        return allianceRefusal(context, service, "alliance_join_already_full", "the alliance is full");
    // The old leader steps down to captain before the new one is set, so the table at no point
    // holds two leaders for the alliance.
    if (*newRank == AllianceManager::kAllianceRankLeader)
        setAllianceRank(context.database, context.playerId, AllianceManager::kAllianceRankCaptain);
    setAllianceRank(context.database, *memberId, *newRank);
    // Until now `joined` held the time of the request. Acceptance restarts it, because it orders
    // the member list and decides between equal ranks when a leader leaves.
    if (accepting)
        context.database
            .query("UPDATE alliance_members SET joined = ? WHERE player_id = ?", context.serverTime,
                   *memberId)
            .run();
    // Handing on the lead changes two ranks and so posts two notices: this one for the former
    // leader, and one for the new leader from the chain below.
    if (*newRank == AllianceManager::kAllianceRankLeader)
        writeAllianceNotice(context.database, actor->allianceId, AllianceNotice::RankChanged,
                            context.playerId, context.serverTime, AllianceManager::kAllianceRankCaptain);
    // At most one notice about the member is posted. A change to a non-member rank other than
    // removed, such as rejecting a request, matches no branch and stays silent.
    if (*newRank == AllianceManager::kAllianceRankRemoved)
        writeAllianceNotice(context.database, actor->allianceId, AllianceNotice::Removed, *memberId,
                            context.serverTime);
    else if (accepting)
        writeAllianceNotice(context.database, actor->allianceId, AllianceNotice::Joined, *memberId,
                            context.serverTime);
    else if (AllianceManager::rankIsMember(static_cast<int32_t>(*newRank)))
        writeAllianceNotice(context.database, actor->allianceId, AllianceNotice::RankChanged, *memberId,
                            context.serverTime, *newRank);
    return allianceSuccess();
}

// A rank change with a fixed target, so the rank rule, the handling of repeats and the notice all
// come from allianceChangeRank. An unfit id arrives there as empty and is refused.
ServiceResult removeAllianceMember(ServiceContext& context, const rt::Array& params) {
    return allianceChangeRank(context, "removeAllianceMember", "alliance_member_remove_error",
                              params.length() > 0 ? positiveIdParam(params.at(0)) : std::nullopt,
                              AllianceManager::kAllianceRankRemoved);
}

// Parameters are the member's id and the new rank. The rank may be any whole number at this point;
// allianceChangeRank refuses those the rule does not allow.
ServiceResult changeAllianceMemberRank(ServiceContext& context, const rt::Array& params) {
    return allianceChangeRank(context, "changeAllianceMemberRank", "alliance_member_rank_error",
                              params.length() > 0 ? positiveIdParam(params.at(0)) : std::nullopt,
                              allianceWholeParam(params, 1));
}

} // namespace

// Gives the row as stored, so a waiting or former member appears with that alliance and rank. Use
// addAllianceStanding where only real membership should show.
StoredAlliance storedAlliance(Database& database, int64_t playerId) {
    const auto membership = allianceMembership(database, playerId);
    return membership ? StoredAlliance{membership->allianceId, membership->rank} : StoredAlliance{};
}

// Adds the player's alliance fields to an object the caller is building. Unlike storedAlliance, it
// shows everyone who is not a member alike, with id -1 and the rejected rank, so a pending request
// or an earlier alliance does not appear.
void addAllianceStanding(Database& database, int64_t playerId, rt::Object& object) {
    const auto membership = allianceMembership(database, playerId);
    if (!allianceIsMember(membership)) {
        object.set("alliance_id", rt::Value(-1));
        object.set("alliance_rank", rt::Value(AllianceManager::kAllianceRankRejected));
        return;
    }
    object.set("alliance_id", rt::Value::fromInteger(membership->allianceId));
    object.set("alliance_rank", rt::Value::fromInteger(membership->rank));
    if (const auto alliance = allianceRow(database, membership->allianceId))
        object.set("alliance_name", rt::Value(alliance->name));
}

// Declares the two tables and ties the client's call names to the handlers; the strings must match
// what the client sends.
void registerAllianceServices(ServiceRegistry& services) {
    // IF NOT EXISTS leaves an existing table untouched, so a column added to this text does not
    // reach a database that already has the table. name_key may be NULL, unlike name, because
    // disbanding clears it while the row remains.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS alliances (
            id INTEGER PRIMARY KEY,
            name TEXT NOT NULL,
            name_key TEXT UNIQUE,
            description TEXT NOT NULL DEFAULT '',
            message TEXT NOT NULL DEFAULT '',
            icon_id INTEGER NOT NULL DEFAULT 0,
            icon_evo_id INTEGER NOT NULL DEFAULT 0,
            icon_skin_id INTEGER NOT NULL DEFAULT 0,
            is_private INTEGER NOT NULL DEFAULT 0,
            min_medals INTEGER NOT NULL DEFAULT 0,
            points INTEGER NOT NULL DEFAULT 0,
            trophies INTEGER NOT NULL DEFAULT 0,
            wins INTEGER NOT NULL DEFAULT 0,
            losses INTEGER NOT NULL DEFAULT 0,
            status INTEGER NOT NULL DEFAULT 0,
            disbanded INTEGER NOT NULL DEFAULT 0
        ))sql");
    // player_id as the primary key enforces one row per player, and setAllianceMembership names it
    // as its conflict target, so the upsert depends on it.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS alliance_members (
            player_id INTEGER PRIMARY KEY,
            alliance_id INTEGER NOT NULL,
            rank INTEGER NOT NULL,
            points INTEGER NOT NULL DEFAULT 0,
            joined INTEGER NOT NULL DEFAULT 0,
            request_text TEXT NOT NULL DEFAULT ''
        ))sql");
    services.add("getAlliance", getAlliance);
    services.add("getAlliances", getAlliances);
    services.add("refreshPlayerAlliance", refreshPlayerAlliance);
    // The founding is answered once per request id: its re-send must not found twice or refuse the founder.
    services.add("startAlliance", AnsweredRequests::once("startAlliance", 7, startAlliance));
    services.add("editAlliance", editAlliance);
    services.add("joinAlliance", joinAlliance);
    services.add("joinAllianceRequest", joinAllianceRequest);
    services.add("leaveAlliance", leaveAlliance);
    services.add("setAlliancePrivate", setAlliancePrivate);
    services.add("removeAllianceMember", removeAllianceMember);
    services.add("changeAllianceMemberRank", changeAllianceMemberRank);
}

} // namespace standin
