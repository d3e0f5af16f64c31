#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

class Database;
class FormFields;

// "php/get_player_info.php" (session start, uuid registration and resume)
// and "php/setTraceEnabled.php". Replies are JSON objects; a refusal is
// {"success": false, "errorCode", "error"}.
//
// A start names the device's uuids; the first one is the player this
// session plays, and every start hands that player a new session id and
// session key. A registration is a start with the one new uuid. A resume
// ("resume" set) renews the key of the session the client still holds; when
// that session is no longer current (another start took over) the reply asks
// the client to reload.
class SessionEndpoint {
public:
    SessionEndpoint(Database& database, uint32_t projectId, bool areNewPlayersDebug)
        : m_Database(database), m_ProjectId(projectId), m_AreNewPlayersDebug(areNewPlayersDebug) {}

    nlohmann::json getPlayerInfo(const FormFields& form, int64_t now);
    nlohmann::json setTraceEnabled(const FormFields& form);

    static bool isValidUuid(std::string_view uuid);
    // The first few characters of a uuid, for log lines.
    static std::string redactUuid(std::string_view uuid);

private:
    nlohmann::json start(const FormFields& form, int64_t now);
    nlohmann::json resume(const FormFields& form, int64_t now);
    bool isOwnProject(const FormFields& form) const;

    Database& m_Database;
    uint32_t m_ProjectId = 0;
    bool m_AreNewPlayersDebug = false;
};

} // namespace standin
