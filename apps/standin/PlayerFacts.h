#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class Object;
}

namespace standin {

class Database;

// What the server knows of a player beyond its account: the name from
// `players`, level and shield end from the stored main record.
struct PlayerFacts {
    int64_t id = 0;
    std::string name;
    int32_t level = 0;
    // Server seconds; 0 when the player never had a shield.
    int64_t shieldEndTime = 0;

    // nullopt for an unknown player. A missing or unreadable main record
    // gives level 0 and no shield.
    static std::optional<PlayerFacts> find(Database& database, int64_t playerId);
    // The fields of one record the client saved under that field path (the
    // main record's is the player id); null when none is stored or it does
    // not decode (logged).
    static std::shared_ptr<rt::Object> savedRecord(Database& database, int64_t playerId, const std::string& path);
    bool hasShield(int64_t now) const { return shieldEndTime > now; }
};

} // namespace standin
