#pragma once

#include "standin/PlayerRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Database;

// The players table: accounts, their device uuids and their current session.
class PlayerTable {
public:
    PlayerTable() = delete;

    static void createSchema(Database& database);

    static std::optional<PlayerRecord> findById(Database& database, int64_t id);
    // The player a device uuid plays: the player it is linked to (the record
    // then carries the device's uuid), else the player created for it.
    static std::optional<PlayerRecord> findByUuid(Database& database, std::string_view uuid);
    // The player whose session this is; null when the id is unknown or the key does not match.
    static std::optional<PlayerRecord> findBySession(Database& database, std::string_view phpSessId,
                                                     std::string_view sessionKey);
    // The player that holds this session id, whatever its key.
    static std::optional<PlayerRecord> findBySessionId(Database& database, std::string_view phpSessId);

    static PlayerRecord create(Database& database, std::string_view uuid, int64_t now, bool isDebug,
                               std::string_view chatLanguage);

    // Binds the session to the player (an empty id and key end its session).
    static void setSession(Database& database, int64_t id, std::string_view phpSessId,
                           std::string_view sessionKey, bool isSessionDebug);
    static void setLastActive(Database& database, int64_t id, int64_t now);
    static void setClientInfo(Database& database, int64_t id, std::string_view appVersion,
                              std::string_view device);
    static void setTraceEnabled(Database& database, int64_t id, bool isEnabled);

    // ---- devices moved to another player ----
    // From now on the device uuid plays that player (a link back to the
    // player created for the uuid is dropped).
    static void linkUuid(Database& database, std::string_view uuid, int64_t playerId, int64_t now);
    // The device uuids that play the player: its own (unless moved away) and those linked to it.
    static std::vector<std::string> uuidsPlaying(Database& database, int64_t playerId);
};

} // namespace standin
