#pragma once

#include "standin/FaultScript.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// Faults scripted by tests and the log of what the server received. Exists
// only when the server runs with --test-hooks. Thread-safe.
class TestHooks {
public:
    // The service names that select session requests rather than transactions.
    static constexpr const char* kSessionService = "get_player_info";

    // Parses a script (JSON, see FaultScript) and queues it: "" on success,
    // else what is wrong with it.
    [[nodiscard]] std::string addScript(std::string_view json);
    // Drops every script and the log.
    void reset();

    // The first queued script that matches a transaction batch with these
    // services, used up once.
    std::optional<FaultScript> takeForTransactions(const std::vector<std::string>& serviceNames);
    // The first queued script for session requests, used up once.
    std::optional<FaultScript> takeForSession();
    // The first queued script whose "path" matches a file request, used up once.
    std::optional<FaultScript> takeForFile(std::string_view path);

    // Appends {"service", "params", "playerId"} to the log.
    void record(std::string_view service, nlohmann::json params, int64_t playerId);
    // Every entry recorded since the start or the last reset, oldest first.
    nlohmann::json log() const;

private:
    static std::string parseScript(const nlohmann::json& json, FaultScript& script);
    template <typename Matches> std::optional<FaultScript> take(Matches matches);

    mutable std::mutex m_Mutex;
    std::vector<FaultScript> m_Scripts;
    nlohmann::json m_Log = nlohmann::json::array();
};

} // namespace standin
