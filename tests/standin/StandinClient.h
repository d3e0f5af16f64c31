#pragma once

// The game client's side of the protocol, written out plainly for the tests:
// session requests as form variables, transaction batches encoded, check-
// summed and framed as the client does.

#include "rt/Forward.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin::test {

struct Session {
    std::string uuid;
    std::string phpSessId;
    std::string sessionKey;
    int64_t playerId = 0;
};

class StandinClient {
public:
    explicit StandinClient(int port);

    // php/get_player_info.php as the session start (or registration) sends it.
    nlohmann::json startSession(const std::vector<std::string>& uuids);
    // startSession of one uuid, as a Session.
    Session start(const std::string& uuid);
    // php/get_player_info.php as the resume sends it.
    nlohmann::json resume(const std::string& uuid, const std::string& phpSessId,
                          const std::string& sessionKey);
    // Posts form variables; the reply's JSON (discarded when it is not JSON).
    nlohmann::json postForJson(const std::string& path, const httplib::Params& params);

    struct BatchOptions {
        std::string timestamp = "0";
        // Sent instead of the right checksum.
        std::optional<uint32_t> crc;
        std::optional<std::string> projectId;
        // Sent instead of the encoded batch.
        std::optional<std::string> encodedBatch;
    };
    // php/transactions.php.
    httplib::Result postBatch(const Session& session, const rt::ArrayPtr& batch, const BatchOptions& options);
    // postBatch; the reply body, or nullopt when no whole reply came.
    std::optional<std::string> sendBatch(const Session& session, const rt::ArrayPtr& batch,
                                         const BatchOptions& options);
    std::optional<std::string> sendBatch(const Session& session, const rt::ArrayPtr& batch) {
        return sendBatch(session, batch, BatchOptions{});
    }
    // [header, body] from a framed reply; null when it is not one.
    static rt::ArrayPtr decodeReply(const std::string& body);
    // The error code of an error reply; 0 for anything else.
    static uint32_t errorCode(const std::string& body);

    // [[name, [params...]], ...]
    static rt::ArrayPtr batch(std::initializer_list<std::pair<std::string, std::vector<rt::Value>>> entries);

    // The test hooks.
    void script(const nlohmann::json& script);
    nlohmann::json log();
    void setPlayer(const nlohmann::json& changes);

    httplib::Client& http() { return m_Http; }
    // Puts "/<branch>" in front of the game's endpoints, as the client's base URL does.
    void setBranch(const std::string& branch) { m_Prefix = "/" + branch; }

private:
    httplib::Client m_Http;
    std::string m_Prefix;
};

} // namespace standin::test
