/*
 * Starts a session from a list of uuids, resumes one for a single uuid, and switches a player's
 * trace on. getPlayerInfo checks the project id and hands over to start or resume, which do their
 * database work inside one DbTransaction and build the JSON reply after the commit. Both store a
 * fresh session key with the player, and the next resume compares it with the key the client
 * sends. A refused request gets a JSON reply with a code from ServerCodes.
 */
#include "standin/SessionEndpoint.h"

#include "standin/AllianceServices.h"
#include "standin/Database.h"
#include "standin/DbTransaction.h"
#include "standin/FormFields.h"
#include "standin/PlayerTable.h"
#include "standin/SecureRandom.h"
#include "standin/ServerCodes.h"

#include "rt/app/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace standin {

namespace {

constexpr const char* kSessionEndpointLog = "SessionEndpoint";
// A device holds a handful of uuids; more is not a real client.
constexpr size_t kMaxUuids = 32;
constexpr size_t kMaxUuidLength = 128;
constexpr size_t kMaxSessionIdLength = 64;
constexpr size_t kMaxLanguageLength = 16;
// Byte count of the random session ids and keys (32 hexadecimal characters).
constexpr size_t kTokenBytes = 16;

bool isTokenCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A resume stores the id as the client sent it, so it must be 1 to 64 ASCII letters and digits;
// the 32-character ids made by start fit.
bool isValidSessionId(std::string_view text) {
    return !text.empty() && text.size() <= kMaxSessionIdLength &&
           std::all_of(text.begin(), text.end(), isTokenCharacter);
}

// The region text of the device ("en"); anything else is dropped.
std::string sanitizeLanguage(std::string_view text) {
    if (text.size() > kMaxLanguageLength)
        return {};
    // all_of is true for an empty text, so a missing region and a refused one both end as an empty
    // string.
    const bool isClean = std::all_of(text.begin(), text.end(),
                                     [](char c) { return isTokenCharacter(c) || c == '_' || c == '-'; });
    return isClean ? std::string(text) : std::string();
}

// The code goes out as an unsigned decimal number: kSessionKeyMismatch (0x80000001) is sent as
// 2147483649.
nlohmann::json failure(uint32_t code, std::string_view reason) {
    return {{"success", false}, {"errorCode", code}, {"error", reason}};
}

} // namespace

// Checks only length and characters, not the usual 8-4-4-4-12 grouping: "player_1.test" passes,
// while "a b" fails for its space.
bool SessionEndpoint::isValidUuid(std::string_view uuid) {
    if (uuid.empty() || uuid.size() > kMaxUuidLength)
        return false;
    return std::all_of(uuid.begin(), uuid.end(),
                       [](char c) { return isTokenCharacter(c) || c == '-' || c == '_' || c == '.'; });
}

// A uuid is enough to resume a session, so the log gets only its first four characters:
// "abcd-1234" becomes "abcd...".
std::string SessionEndpoint::redactUuid(std::string_view uuid) {
    return std::string(uuid.substr(0, 4)) + "...";
}

bool SessionEndpoint::isOwnProject(const FormFields& form) const {
    const std::string text = form.get("projectId");
    uint32_t projectId = 0;
    // from_chars stops at the first character that is not a digit without reporting an error, so
    // `end` is compared too: "12x" parses as 12 but is refused. Empty text, a minus sign or a
    // number above 32 bits sets `error`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), projectId);
    return error == std::errc() && end == text.data() + text.size() && projectId == m_ProjectId;
}

nlohmann::json SessionEndpoint::getPlayerInfo(const FormFields& form, int64_t now) {
    // A client built for another game (or an older protocol) must update.
    if (!isOwnProject(form))
        return failure(ServerCodes::kNewClientRequired, "unknown projectId");
    if (form.get("resume") == "true")
        return resume(form, now);
    return start(form, now);
}

nlohmann::json SessionEndpoint::start(const FormFields& form, int64_t now) {
    // With exceptions off, malformed JSON gives a discarded value, which is not an array, so the
    // next test refuses it as well.
    const nlohmann::json sent = nlohmann::json::parse(form.get("uuids"), nullptr, false);
    if (!sent.is_array() || sent.empty() || sent.size() > kMaxUuids)
        return failure(ServerCodes::kSessionKeyMismatch, "uuids must be a list of 1 to 32 uuids");
    std::vector<std::string> uuids;
    for (const auto& item : sent) {
        if (!item.is_string() || !isValidUuid(item.get_ref<const std::string&>()))
            return failure(ServerCodes::kSessionKeyMismatch, "malformed uuid");
        const std::string& uuid = item.get_ref<const std::string&>();
        // A repeated uuid keeps its first place: ["a","b","a"] becomes a, b. The reply's lists
        // then have two elements, not the three that were sent.
        if (std::find(uuids.begin(), uuids.end(), uuid) == uuids.end())
            uuids.push_back(uuid);
    }
    const std::string language = sanitizeLanguage(form.get("language"));

    DbTransaction transaction(m_Database);
    std::vector<PlayerRecord> players;
    for (const std::string& uuid : uuids) {
        if (auto known = PlayerTable::findByUuid(m_Database, uuid)) {
            players.push_back(std::move(*known));
        } else {
            players.push_back(PlayerTable::create(m_Database, uuid, now, m_AreNewPlayersDebug, language));
            rt::Log::info(kSessionEndpointLog, "new player " + std::to_string(players.back().id) + " for uuid " +
                                        redactUuid(uuid));
        }
    }
    // The first uuid's player gets the session. This refers into `players`, which must not grow
    // from here on. It holds the values read before the updates below, so the reply's lastActive
    // is the earlier time, not the one setLastActive writes.
    const PlayerRecord& played = players.front();
    const std::string phpSessId = SecureRandom::hexToken(kTokenBytes);
    const std::string sessionKey = SecureRandom::hexToken(kTokenBytes);
    // The last argument clears the session's debug flag; resume keeps that flag only for a session
    // that is still current.
    PlayerTable::setSession(m_Database, played.id, phpSessId, sessionKey, false);
    PlayerTable::setLastActive(m_Database, played.id, now);
    PlayerTable::setClientInfo(m_Database, played.id, form.get("appVersion"), form.get("device"));
    transaction.commit();

    const StoredAlliance alliance = storedAlliance(m_Database, played.id);
    nlohmann::json reply = {{"success", true},
                            {"time", now},
                            {"traceEnabled", played.isTraceEnabled},
                            {"phpSessId", phpSessId},
                            {"playerId", played.id},
                            {"uuid", played.uuid},
                            {"sessionKey", sessionKey},
                            {"language", played.chatLanguage},
                            {"abTestID", played.abTestId},
                            {"abTestGroupID", played.abTestGroupId},
                            {"playerName", played.name},
                            {"timeSinceInstall", now - played.created},
                            {"lastActive", played.lastActive},
                            {"platformIdHashCrc", played.platformIdHashCrc},
                            {"platformIdHashMd5", played.platformIdHashMd5},
                            {"alliance_id", alliance.allianceId},
                            {"alliance_rank", alliance.rank}};
    // One element per uuid in each of these lists, in the order of "uuids".
    auto& uuidList = reply["uuids"] = nlohmann::json::array();
    // These references stay valid while more keys are added, because nlohmann::json keeps an
    // object in a std::map, whose elements do not move.
    auto& playerIds = reply["playerIds"] = nlohmann::json::array();
    auto& playerNames = reply["playerNames"] = nlohmann::json::array();
    auto& isDebugs = reply["isDebugs"] = nlohmann::json::array();
    auto& traceEnableds = reply["traceEnableds"] = nlohmann::json::array();
    auto& hashesCrc = reply["platformIdHashesCrc"] = nlohmann::json::array();
    auto& hashesMd5 = reply["platformIdHashesMd5"] = nlohmann::json::array();
    auto& abTestIds = reply["abTestIds"] = nlohmann::json::array();
    auto& abTestGroupIds = reply["abTestGroupIds"] = nlohmann::json::array();
    for (const PlayerRecord& player : players) {
        uuidList.push_back(player.uuid);
        playerIds.push_back(player.id);
        playerNames.push_back(player.name);
        isDebugs.push_back(player.isDebug);
        traceEnableds.push_back(player.isTraceEnabled);
        hashesCrc.push_back(player.platformIdHashCrc);
        hashesMd5.push_back(player.platformIdHashMd5);
        abTestIds.push_back(player.abTestId);
        abTestGroupIds.push_back(player.abTestGroupId);
    }
    rt::Log::info(kSessionEndpointLog, "session started for player " + std::to_string(played.id));
    return reply;
}

// Unlike start, this never creates a player: an unknown uuid is refused.
nlohmann::json SessionEndpoint::resume(const FormFields& form, int64_t now) {
    const std::string uuid = form.get("uuid");
    if (!isValidUuid(uuid))
        return failure(ServerCodes::kSessionKeyMismatch, "malformed uuid");
    DbTransaction transaction(m_Database);
    const auto player = PlayerTable::findByUuid(m_Database, uuid);
    if (!player)
        return failure(ServerCodes::kSessionKeyMismatch, "unknown uuid");

    // The uuid is the credential; the session the client still holds decides
    // only whether it may go on with the state it has.
    const std::string phpSessId = form.get("phpSessionId");
    // Without the test for an empty stored id, a player with no session would match a form that
    // sends empty texts.
    const bool isCurrent = !player->phpSessId.empty() && phpSessId == player->phpSessId &&
                           form.get("sessionKey") == player->sessionKey;
    if (!isCurrent) {
        // The client keeps its session id through a resume, so the session
        // is rebuilt under that id.
        if (!isValidSessionId(phpSessId))
            return failure(ServerCodes::kSessionKeyMismatch, "malformed session id");
        // An id must belong to one player, since setTraceEnabled finds the player by it alone. The
        // same player as holder is fine: the client's id is right and only its key is old.
        if (const auto holder = PlayerTable::findBySessionId(m_Database, phpSessId);
            holder && holder->id != player->id)
            return failure(ServerCodes::kSessionKeyMismatch, "session id belongs to another player");
    }
    // The key changes on each successful resume, even for a current session. A client that holds
    // K1 and gets K2 here must send K2 next time; sending K1 again makes the session stale and the
    // reply asks for a reload.
    const std::string sessionKey = SecureRandom::hexToken(kTokenBytes);
    PlayerTable::setSession(m_Database, player->id, phpSessId, sessionKey,
                            isCurrent && player->isSessionDebug);
    PlayerTable::setLastActive(m_Database, player->id, now);
    transaction.commit();

    rt::Log::info(kSessionEndpointLog, "session resumed for player " + std::to_string(player->id) +
                                (isCurrent ? "" : " (stale session: reload)"));
    // A stale session is still a success: it is rebuilt under the client's id, and reloadRequired
    // tells the client that it may not go on with the state it has.
    return {{"success", true},
            {"time", now},
            {"uuid", player->uuid},
            {"reloadRequired", !isCurrent},
            {"reloadRequiredReason", isCurrent ? "" : "session_key_mismatch"},
            {"sessionKey", sessionKey},
            {"lastViewTimeResult", player->lastViewTime},
            {"playerName", player->name},
            {"playerId", player->id},
            {"abTestGroupId", player->abTestGroupId},
            {"abTestId", player->abTestId}};
}

// The value is fixed to true, so nothing in the form can switch the trace off. A later start
// reports the stored flag as traceEnabled.
nlohmann::json SessionEndpoint::setTraceEnabled(const FormFields& form) {
    const auto player = PlayerTable::findBySessionId(m_Database, form.get("phpSessionId"));
    if (!player)
        return failure(ServerCodes::kSessionKeyMismatch, "unknown session");
    PlayerTable::setTraceEnabled(m_Database, player->id, true);
    return {{"success", true}};
}

} // namespace standin
