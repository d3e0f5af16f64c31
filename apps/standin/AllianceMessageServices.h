#pragma once

#include "standin/AdminCommand.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace standin {

class Database;
class ServiceRegistry;

// The alliance chat (table alliance_messages). Only members (ranks 0 to 4)
// read or write their alliance's messages; anyone else is answered
// {"error": true, "errorName": "notmember"}.
//
// "getAllianceMessages" [last id]: the alliance's messages above that id,
// the kAllianceMessagesServed newest, oldest first, each {"id", "player_id",
// "type", "sub_type", "content", "loc_params", "other_id", "timestamp",
// "params"}. "sendAllianceMessage" [type, text, last id] stores a chat text
// (type 1 only) under the global chat's text rules and per-minute limit
// ("standinChatMessagesPerMinute", counted over alliance messages alone).
// "sendAllianceReplay" [text, params, last id]: params is the JSON
// {"replay", "opponent"} of a battle the caller fought against that
// opponent; stored as type 7. Both answer as a poll from the last id;
// refusals {"error": true, "errorName": "invalid" | "ratelimited"}.
void registerAllianceMessageServices(ServiceRegistry& services);

// Notices the alliance services write when membership changes.
enum class AllianceNotice { Joined, Left, Removed, RankChanged };
// A system message (type 5) naming the player; a rank change names the new
// rank too.
void writeAllianceNotice(Database& database, int64_t allianceId, AllianceNotice notice, int64_t playerId,
                         int64_t now, int64_t newRank = -1);
// A challenge notice (type 5, sub type 3): the player took the planet of
// that id from another alliance; the client names the planet from its map.
void writeAllianceChallengeNotice(Database& database, int64_t allianceId, int64_t playerId, int64_t planetId,
                                  int64_t now);
// A join request (type 4) by the requester with the request's text.
void writeAllianceJoinRequest(Database& database, int64_t allianceId, int64_t playerId,
                              std::string_view requestText, int64_t now);
// A player-made part of location parameters, unable to act as their markup:
// without "|", "{" and "}" and without a leading backquote.
std::string plainAllianceLocParam(std::string_view text);

// standin admin alliance-message --alliance <id> --type <2|5|6> --content
// <text> [--sub <n>] [--loc <params>]: the operator's sticky (2), system (5)
// or withdrawing (6, the content the withdrawn message's id) message.
int addAdminAllianceMessage(const std::string& dbPath, const AdminOptions& options, std::ostream& out,
                            std::ostream& errors, int64_t now);

} // namespace standin
