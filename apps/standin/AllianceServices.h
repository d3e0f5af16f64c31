#pragma once

#include <cstdint>

namespace rt {
class Object;
}

namespace standin {

class Database;
class ServiceRegistry;

// Alliances: the server decides membership, ranks, names and limits; the
// client's own checks only spare requests. Rows of `alliances` (name unique
// in any case, description, message, mascot, private flag, medals to join,
// points, trophies, wins, losses, challenge status, disbanded) and
// `alliance_members` (one row per player: alliance, rank, points, joined,
// request text). Ranks are the client's: 0 leader to 4 cadet are members, 5
// left, 6 removed, 7 requested, 9 rejected; rank changes pass the client's
// own rule (AllianceManager::rankChangeAllowed).
//
// "getAlliance" [id, members?], "getAlliances" [filter, limit],
// "refreshPlayerAlliance", "startAlliance"/"editAlliance" [name,
// description, icon, evo, skin, private, medals] (a founding also carries
// the client's request id, answered once), "joinAlliance" [id],
// "joinAllianceRequest" [id, text], "leaveAlliance", "setAlliancePrivate"
// [0|1], "removeAllianceMember" [player], "changeAllianceMemberRank"
// [player, rank]. A refusal answers {"success": false, "errorMsg": the
// client's dialog key} and changes nothing.
void registerAllianceServices(ServiceRegistry& services);

// The stored alliance id and rank of a player, -1 and -1 without a row (the
// session start carries them).
struct StoredAlliance {
    int64_t allianceId = -1;
    int64_t rank = -1;
};
StoredAlliance storedAlliance(Database& database, int64_t playerId);

// "alliance_id", "alliance_rank" and "alliance_name" of a player object:
// -1 and rank 9 outside an alliance.
void addAllianceStanding(Database& database, int64_t playerId, rt::Object& object);

// Rules the stand-in sets for itself, each in one place.
// The longest join request text.
inline constexpr int32_t kAllianceRequestTextMaxLength = 100;
// The longest list "getAlliances" answers.
inline constexpr int32_t kAllianceListMaxLength = 50;

} // namespace standin
