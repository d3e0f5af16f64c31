#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Database;
class ServiceRegistry;

// What the player model asks about a player beyond the save records.
//
// "updatePlayerFields" {name: value} writes a player field; only
// "glowBugColorIndex" (a whole number 0 to 4) may be written, anything else
// is refused (false, nothing written, the reason logged).
// "getLastActiveTime" [playerId] answers [info, that player's last active
// time in seconds] (0 for an unknown player).
// "setPlayerName" [name] answers {"success", "username"}: the name trimmed,
// 2 to 16 characters without control characters, is stored; a refused name
// leaves the stored one, which "username" then carries.
// "getFilteredName" [name] answers {"success", "name"}: a name that
// "setPlayerName" would accept, with every stored filtered word in it (a
// whole word, in any case) replaced by as many "*"; a refused name answers
// success false and an empty name. Nothing is stored.
// (The gifts between players are GiftServices'.)
void registerProfileServices(ServiceRegistry& services);

// The display name as stored, by the client's rule (engine::NameRule):
// trimmed of white space, 2 to 16 characters (code points), no control,
// format or separator character, something visible. Nothing when refused.
std::optional<std::string> acceptedPlayerName(std::string_view name);

// The name with each whole word of `words` (compared without case, ASCII)
// replaced by one "*" per character. Words are runs of letters, digits and
// characters outside ASCII.
std::string filterWords(std::string_view name, const std::vector<std::string>& words);

// Adds a word (lower-cased) to the stored filter list; false when it is no
// single word or already there. The list starts with "darn" and "heck".
bool addFilteredWord(Database& database, std::string_view word);

// An id parameter (player, battle, message): a whole number from 1 to 2^53;
// nothing otherwise.
std::optional<int64_t> positiveIdParam(const rt::Value& value);

// The ids of a list parameter, each once, in first-seen order: only the first
// `cap` entries are read, so a request that repeats one id a million times
// costs no more than one of `cap` entries. Entries that are no id are skipped.
std::vector<int64_t> uniqueIdParams(const rt::Array& list, uint32_t cap);

} // namespace standin
