/*
 * Logs go to the runtime log first, and some are then sent to the server as issue records through
 * the TransactionManager queue. Plain log lines reach the server only while tracing is on and
 * their level is within the threshold, whereas errors are sent unless they repeat the one just
 * before. Both routes meet in logIssue, which fills in missing fields and queues the record. An
 * uncaught error takes the error route with an exit callback, then flushes the queue and starts a
 * timer, so the process ends on the answer or on the timeout. The state is static and shared by
 * all callers.
 */
#include "game/session/Debug.h"

#include "engine/app/BuildInfo.h"
#include "engine/app/Globals.h"
#include "engine/app/Settings.h"
#include "engine/defs/vo/CrmActionVO.h"
#include "formats/json/JSON.h"
#include "game/session/GameServices.h"
#include "managers/session/RequestId.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <utility>

namespace game {

using managers::TransactionManager;

namespace {

// The JSON text of a data value that is not text (null, false, 0 and the
// empty text stay as they are).
void jsonUnlessText(rt::Object& data, const char* key) {
    const rt::Value value = data.get(key);
    if (value.isString() || !value.toBoolean())
        return;
    data.set(key, rt::Value(formats::json::JSON::encode(value)));
}

// Leaves a setting that is already present untouched, so defineSettings can run repeatedly without
// undoing a configured value.
void ensureSetting(const char* key, const std::string& value) {
    rt::Config& config = rt::Config::instance();
    if (!config.has(key))
        config.define(key, value);
}

} // namespace

void Debug::defineSettings() {
    ensureSetting(kSettingDebugBuild, "false");
    ensureSetting(kSettingUncaughtExitWaitMs, std::to_string(kDefaultUncaughtExitWaitMs));
    // The life-cycle handlers on a desktop too: a closed window saves.
    ensureSetting("desktopLifecycle", "true");
    rt::Config& config = rt::Config::instance();
    using Group = rt::Config::Group;
    config.describe(kSettingDebugBuild, Group::Debugging,
                    "a debug build: debug-only start-up steps and logs");
    config.describe(kSettingUncaughtExitWaitMs, Group::Debugging,
                    "milliseconds an uncaught error's report may take before the client exits 1");
    config.describe("desktopLifecycle", Group::Debugging,
                    "a desktop runs the mobile life cycle (a closed or minimised window saves)");
}

// Clears the flags and the error memory held here; settings already defined and
// Globals::playerName keep their values.
void Debug::reset() {
    s_Inited = false;
    s_LogVerboseLevel = 0;
    s_TraceEnabled = false;
    s_DebugBuild = 0;
    s_LocalBuild = 0;
    m_LastError.clear();
    m_LastErrorSet = false;
    s_UncaughtReported = false;
}

// ---- logging ---------------------------------------------------------------------------

void Debug::log(std::string_view message, int32_t level) {
    rt::Log::debug(kLogChannel, message);
    // The threshold is inclusive: with a threshold of 1, levels 0 and 1 are sent and level 2 stays
    // in the runtime log.
    if (!s_TraceEnabled || level > s_LogVerboseLevel)
        return;
    auto data = rt::Object::create();
    data->set("issueID", rt::Value(kTraceId));
    data->set("varData2", rt::Value(Globals::s_BuildIdentifier));
    logIssue(message, data);
}

// Scans only the format text, so a "%" inside an inserted value is not expanded again. "a % b %"
// with the single value 7 gives "a 7 b undefined"; surplus values are ignored. There is no escape
// for a literal "%".
std::string Debug::format(std::string_view format, const std::vector<rt::Value>& values) {
    std::string out;
    size_t next = 0;
    for (char c : format) {
        if (c != '%') {
            out += c;
            continue;
        }
        out += next < values.size() ? values[next].toString() : rt::Value().toString();
        ++next;
    }
    return out;
}

void Debug::logf(std::string_view text, const std::vector<rt::Value>& values) {
    log(format(text, values), 0);
}

void Debug::warning(std::string_view message, int32_t level) {
    log("WARNING: " + std::string(message), level);
}

void Debug::setLogVerboseLevel(int32_t level) {
    if (level == s_LogVerboseLevel)
        return;
    // Stored before the log call, so that the announcement is itself judged by the new threshold.
    s_LogVerboseLevel = level;
    log("Log verbose level set to: " + std::to_string(level), 0);
}

// ---- errors and issues -----------------------------------------------------------------

void Debug::error(std::string_view message) {
    // No stack trace is available here: the message is the whole text.
    logError(std::string(message), false);
}

void Debug::logError(const std::string& message, bool exitWhenAnswered) {
    rt::Log::error(kLogChannel, message);
    // Compares with the previous error only: A, A, B, A sends A, B, A. The separate flag lets an
    // empty first message count as new. A repeat returns before the exit callback is attached, so
    // a caller relying on that callback must clear the flag first.
    if (m_LastErrorSet && message == m_LastError)
        return;
    m_LastError = message;
    m_LastErrorSet = true;
    auto data = rt::Object::create();
    data->set("varData1", rt::Value(message));
    data->set("varData2", rt::Value(Globals::s_BuildIdentifier));
    logIssue("Error:", data, exitWhenAnswered ? IssueCallback(&Debug::exitProcessCallback) : nullptr);
}

void Debug::exitProcessCallback(const rt::ArrayPtr&) {
    GameServices::get().exitProcess(1);
}

void Debug::logIssue(std::string_view issueMsg, const rt::ObjectPtr& given, IssueCallback callback) {
    // A record passed in is completed in place, so the caller's object gains these fields and its
    // "issueMsg" is overwritten.
    rt::ObjectPtr data = given ? given : rt::Object::create();
    data->set("issueMsg", rt::Value(std::string(issueMsg)));
    jsonUnlessText(*data, "varData1");
    // The default goes in before the conversion below, so it passes through the same text rule as
    // a supplied value.
    if (!data->hasOwnProperty("varData2"))
        data->set("varData2", rt::Value(Globals::s_BuildIdentifier));
    jsonUnlessText(*data, "varData2");
    if (!data->hasOwnProperty("callstack"))
        data->set("callstack", rt::Value(std::string("Debug.logIssue")));
    TransactionManager::Callback reply;
    // Without a callback the reply handler stays empty instead of wrapping an empty function,
    // which would throw std::bad_function_call when called.
    if (callback)
        reply = [callback = std::move(callback)](const rt::ArrayPtr& entry) { callback(entry); };
    TransactionManager::queue(TransactionManager::kLogIssue, std::move(reply), rt::Value(data),
                              rt::Value(std::string(BuildInfo::lastChangelist)));
}

void Debug::logIssueF(std::string_view text, const std::vector<rt::Value>& values) {
    logIssue(format(text, values), nullptr);
}

void Debug::reportUncaughtError(const std::string& text) {
    if (s_UncaughtReported)
        return;
    s_UncaughtReported = true;
    // The wait is read below, and an error may come before anything else has defined its default.
    defineSettings();
    // Reported even when the same text went out just before: the exit hangs on this answer.
    m_LastErrorSet = false;
    logError(text, true);
    TransactionManager::flush();
    const int32_t waitMs = rt::Config::instance().getInt(kSettingUncaughtExitWaitMs);
    rt::Application::instance().callLater(waitMs, [waitMs] {
        // The answer's callback may already have asked for the exit; the timer then adds neither a
        // log line nor a second request.
        if (GameServices::exitRequested())
            return;
        rt::Log::error(kLogChannel, "uncaught error report unanswered after " + std::to_string(waitMs) + " ms");
        GameServices::get().exitProcess(1);
    });
}

// ---- CRM actions and the player's name -------------------------------------------------

void Debug::createCrmAction(const rt::Value& actionKey, int32_t functionSub, int32_t amount,
                           std::string_view reason) {
    const auto tag = Settings::getCrmTag(actionKey);
    // An unknown key is reported as an error and nothing is queued.
    if (!tag) {
        error("invalid crm action: " + actionKey.toString());
        return;
    }
    auto record = rt::Object::create();
    record->set("function", rt::Value(tag->id));
    record->set("functionSub", rt::Value(functionSub));
    record->set("amount", rt::Value(amount));
    record->set("reason", rt::Value(std::string(reason)));
    TransactionManager::queue("createCrmAction", &Debug::createCrmActionHandler, rt::Value(record),
                              rt::Value(managers::newRequestId()));
    log("Creating crm action...", 0);
}

void Debug::createCrmActionHandler(const rt::ArrayPtr&) {
    log("Crm action created.", 0);
}

void Debug::loadPlayerName() {
    TransactionManager::queue("getPlayerName", &Debug::loadPlayerNameHandler);
    TransactionManager::flush();
}

void Debug::loadPlayerNameHandler(const rt::ArrayPtr& reply) {
    // The name is the reply's second entry. A null reply, one with fewer than two entries or an
    // empty name all end as "You", so isPlayerNameSet is true after any reply.
    const std::string name = reply && reply->length() > 1 ? reply->at(1).toString() : "";
    Globals::playerName = name.empty() ? "You" : name;
}

bool Debug::isPlayerNameSet() {
    return !Globals::playerName.empty();
}

// ---- build kind ------------------------------------------------------------------------

bool Debug::isDebugBuild() {
    // Makes sure the setting has its default before it is read, whatever the order of start-up
    // calls.
    defineSettings();
    return rt::Config::instance().getBool(kSettingDebugBuild);
}

bool Debug::isDebugBuildOnDev() {
    // Depends on the flag set by setDebugRuntime, not on the "debugBuild" setting that
    // isDebugBuild reads.
    return s_DebugBuild == 1 && Globals::s_Environment == Globals::kEnvironmentDevel;
}

} // namespace game
