#pragma once

#include "rt/Forward.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The client's logging and error reporting. Every line reaches the runtime
// log at debug level; while the server has switched trace logging on for
// this player, a line of a level at most the verbosity threshold is also sent
// as a "logIssue" of id 1454. Errors always go to the server (an error
// repeated right after itself once), and an uncaught error ends the run once
// its report is answered, or after "uncaughtExitWaitMs" at the latest.
class Debug {
public:
    using IssueCallback = std::function<void(const rt::ArrayPtr& reply)>;

    static constexpr int32_t kTraceId = 1454;
    static constexpr std::string_view kDebugCheckpointTracelogEnabled = "tracelogEnabled";
    static constexpr std::string_view kLogChannel = "Debug";
    // Settings.
    static constexpr const char* kSettingDebugBuild = "debugBuild";
    static constexpr const char* kSettingUncaughtExitWaitMs = "uncaughtExitWaitMs";
    static constexpr int32_t kDefaultUncaughtExitWaitMs = 5000;

    Debug() = delete;

    // Defines the settings above and "desktopLifecycle" (true) with their
    // defaults (once is enough).
    static void defineSettings();

    // ---- logging ----
    static void log(std::string_view message, int32_t level = 0);
    static void logf(std::string_view format, const std::vector<rt::Value>& values);
    static void warning(std::string_view message, int32_t level = 0);
    static void setLogVerboseLevel(int32_t level);
    static int32_t getLogVerboseLevel() { return s_LogVerboseLevel; }
    static void setTraceEnable(bool enabled) { s_TraceEnabled = enabled; }
    static bool getTraceEnable() { return s_TraceEnabled; }
    static void resetTraceEnable() { setTraceEnable(getTraceEnable()); }
    // Each "%" takes the next value's text ("undefined" when none is left).
    static std::string format(std::string_view format, const std::vector<rt::Value>& values);

    // ---- errors and issues ----
    static void error(std::string_view message);
    // With exitWhenAnswered the run ends once the report is answered.
    static void logError(const std::string& message, bool exitWhenAnswered = false);
    static void exitProcessCallback(const rt::ArrayPtr& reply);
    static void logIssue(std::string_view issueMsg, const rt::ObjectPtr& data, IssueCallback callback = nullptr);
    static void logIssueF(std::string_view format, const std::vector<rt::Value>& values);
    // The uncaught-error path: the report is sent at once and the run ends
    // with exit code 1 when it is answered, or after the wait at the latest.
    // Only the first uncaught error of a run is reported.
    static void reportUncaughtError(const std::string& text);

    // ---- CRM actions and the player's name ----
    static void createCrmAction(const rt::Value& actionKey, int32_t functionSub, int32_t amount,
                                std::string_view reason);
    static void createCrmActionHandler(const rt::ArrayPtr& reply);
    static void loadPlayerName();
    static void loadPlayerNameHandler(const rt::ArrayPtr& reply);
    static bool isPlayerNameSet();

    // ---- build kind ----
    static void init() { s_Inited = true; }
    static bool inited() { return s_Inited; }
    // The setting "debugBuild" (false).
    static bool isDebugBuild();
    static bool isDebugRuntime() { return false; }
    static bool isLocalBuild() { return s_LocalBuild == 1; }
    static bool isDebugBuildOnDev();
    static void setDebugRuntime() { s_DebugBuild = 1; }
    static void clearDebugRuntime() { s_DebugBuild = 0; }
    static void setLocalBuild() { s_LocalBuild = 1; }

    static const std::string& lastError() { return m_LastError; }
    // Back to the state at process start (tests).
    static void reset();

private:
    static inline bool s_Inited = false;
    static inline int32_t s_LogVerboseLevel = 0;
    static inline bool s_TraceEnabled = false;
    static inline int32_t s_DebugBuild = 0;
    static inline int32_t s_LocalBuild = 0;
    static inline std::string m_LastError;
    static inline bool m_LastErrorSet = false;
    static inline bool s_UncaughtReported = false;
};

} // namespace game
