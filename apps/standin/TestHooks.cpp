#include "standin/TestHooks.h"

#include <algorithm>
#include <charconv>

namespace standin {

namespace {

// Codes come as JSON numbers or as hexadecimal text ("0x80000003" or "80000003").
std::optional<uint32_t> parseCode(const nlohmann::json& json) {
    if (json.is_number_unsigned() || json.is_number_integer()) {
        const int64_t number = json.get<int64_t>();
        if (number < 0 || number > 0xFFFFFFFFll)
            return std::nullopt;
        return static_cast<uint32_t>(number);
    }
    if (!json.is_string())
        return std::nullopt;
    std::string_view text = json.get_ref<const std::string&>();
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    uint32_t code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code, 16);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return code;
}

std::optional<FaultAction> parseAction(std::string_view name) {
    if (name == "delay")
        return FaultAction::Delay;
    if (name == "drop")
        return FaultAction::Drop;
    if (name == "error")
        return FaultAction::Error;
    if (name == "message")
        return FaultAction::Message;
    if (name == "empty")
        return FaultAction::Empty;
    if (name == "http")
        return FaultAction::Http;
    return std::nullopt;
}

} // namespace

std::string TestHooks::addScript(std::string_view text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
        return "the script is not a JSON object";
    FaultScript script;
    try {
        if (std::string error = parseScript(json, script); !error.empty())
            return error;
    } catch (const nlohmann::json::exception& error) {
        return std::string("a field has the wrong type: ") + error.what();
    }
    const std::lock_guard lock(m_Mutex);
    m_Scripts.push_back(std::move(script));
    return {};
}

std::string TestHooks::parseScript(const nlohmann::json& json, FaultScript& script) {
    script.service = json.value("service", std::string("*"));
    script.path = json.value("path", std::string());
    const auto action = parseAction(json.value("action", std::string()));
    if (!action)
        return "unknown action";
    script.action = *action;
    script.count = std::max(1, json.value("count", 1));
    script.delayMs = std::clamp<int64_t>(json.value("ms", int64_t{0}), 0, 600000);
    script.httpStatus = json.value("status", 500);
    script.body = json.value("body", std::string());
    script.isProcessed = json.value("process", true);
    if (json.contains("code")) {
        const auto code = parseCode(json["code"]);
        if (!code)
            return "code must be a 32-bit number or hexadecimal text";
        script.code = *code;
    }
    // The message: a text, or an object {"code", "text"}.
    if (json.contains("message")) {
        const nlohmann::json& message = json["message"];
        if (message.is_string()) {
            script.messageText = message.get<std::string>();
        } else if (message.is_object()) {
            script.messageText = message.value("text", std::string());
            if (message.contains("code")) {
                const auto code = parseCode(message["code"]);
                if (!code)
                    return "message code must be a 32-bit number or hexadecimal text";
                script.code = *code;
            }
        } else {
            return "message must be a text or an object";
        }
    }
    if ((script.action == FaultAction::Error || script.action == FaultAction::Message) && script.code == 0)
        return "error and message need a code";
    if (!script.path.empty() &&
        (script.action == FaultAction::Error || script.action == FaultAction::Message))
        return "file requests take delay, drop, http or empty";
    if (script.action == FaultAction::Http && (script.httpStatus < 100 || script.httpStatus > 599))
        return "status must be an HTTP status";
    return {};
}

void TestHooks::reset() {
    const std::lock_guard lock(m_Mutex);
    m_Scripts.clear();
    m_Log = nlohmann::json::array();
}

template <typename Matches> std::optional<FaultScript> TestHooks::take(Matches matches) {
    const std::lock_guard lock(m_Mutex);
    const auto found = std::find_if(m_Scripts.begin(), m_Scripts.end(), matches);
    if (found == m_Scripts.end())
        return std::nullopt;
    FaultScript script = *found;
    if (--found->count <= 0)
        m_Scripts.erase(found);
    return script;
}

std::optional<FaultScript> TestHooks::takeForTransactions(const std::vector<std::string>& serviceNames) {
    return take([&](const FaultScript& script) {
        if (!script.path.empty())
            return false;
        if (script.service == "*")
            return true;
        return std::find(serviceNames.begin(), serviceNames.end(), script.service) != serviceNames.end();
    });
}

std::optional<FaultScript> TestHooks::takeForSession() {
    return take(
        [](const FaultScript& script) { return script.path.empty() && script.service == kSessionService; });
}

std::optional<FaultScript> TestHooks::takeForFile(std::string_view path) {
    return take([path](const FaultScript& script) {
        const std::string_view pattern = script.path;
        if (pattern.empty())
            return false;
        if (pattern.back() == '*')
            return path.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1);
        return path == pattern;
    });
}

void TestHooks::record(std::string_view service, nlohmann::json params, int64_t playerId) {
    const std::lock_guard lock(m_Mutex);
    m_Log.push_back({{"service", service}, {"params", std::move(params)}, {"playerId", playerId}});
}

nlohmann::json TestHooks::log() const {
    const std::lock_guard lock(m_Mutex);
    return m_Log;
}

} // namespace standin
