#pragma once

#include "managers/session/RetryBackoff.h"
#include "managers/session/vo/UuidPlayerIdPair.h"
#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class URLLoader;
} // namespace rt

namespace managers {

// The device's identity towards the game server and the server session.
//
// The device keeps one or more uuids in the storage file "userGuid" (each
// with its server environment and a spoof flag); a uuid is the player's
// credential, so it is made from a secure random source, written atomically
// and never logged in full. Session start sends the uuids of the current
// environment to "php/get_player_info.php" and applies the JSON reply: the
// session id and key, the player id, the server time and account values.
// Session resume re-establishes a started session with the current uuid and
// session key. "previousPlayInfo" remembers the version of the previous run.
class PlatformManager {
public:
    using ResumeCallback = std::function<void()>;
    using UuidCallback = std::function<void()>;

    static constexpr std::string_view kUserGuidPath = "userGuid";
    static constexpr std::string_view kPreviousPlayInfo = "previousPlayInfo";
    static constexpr std::string_view kUserGuidVersion = "3";
    static constexpr std::string_view kPlayerGetInfoUrl = "php/get_player_info.php";
    static constexpr std::string_view kSetTraceEnabledUrl = "php/setTraceEnabled.php";
    static constexpr std::string_view kLostConnectionTitleTag = "lost_connection_title";
    static constexpr std::string_view kLostConnectionInfoTag = "lost_connection_info";
    // Shown when "userGuid" cannot be written (most often a full disk).
    static constexpr std::string_view kIdentityNotStoredTag = "need_additional_free_space_tag";
    // Idle time-out of the resume request.
    static constexpr int32_t kTimeoutMilliseconds = 12000;
    // Automatic resumes after failures are spaced from 1 s, doubling, up to 30 s.
    static constexpr double kResumeBackoffInitialMs = 1000;
    static constexpr double kResumeBackoffMaxMs = 30000;
    // Failed session starts retried on their own (the please-wait text says
    // so) before the lost-connection alert tells the player.
    static constexpr int32_t kSessionStartRetries = 5;

    PlatformManager() = delete;

    // ---- device identity ----
    // The start-up step "Platform": loads "userGuid" (making a uuid when the
    // current environment has none) and starts the session.
    static void init();
    // A session start reply has been applied.
    static bool inited() { return m_Inited; }
    static void deleteUuid(std::string_view uuid);
    // Adds a uuid, registers it with the server and calls back once the reply is handled.
    static void createNewPlayerUuid(UuidCallback callback);
    // Both device files exist (the start-up then runs its free-space test).
    static bool needToCreateFiles();
    // The version the previous run recorded (none on a first run); records
    // the current one.
    static std::optional<std::string> initAppVersion();
    // A previous run recorded its version and the record reads (read only).
    static bool hasAppVersion();
    // The recorded version; nothing when there is no record or it does not
    // read (then `problem`, when given, says why).
    static std::optional<std::string> readAppVersion(std::string* problem);
    // A new uuid, 36 upper-case characters in groups 8-4-4-4-12 (a version 4
    // UUID from the system's secure random source).
    static std::string createSecureUid();

    // ---- session start ----
    static void setPlatformUuid();
    // The retry button of the start alerts.
    static void setPlatformUuidEvent() { setPlatformUuid(); }
    // The failure alert's answer: the session start again once its back-off allows.
    static void retrySessionStart();
    // Closes every pending session start: no late reply is applied.
    static void cancelSetPlatformUuid();
    // The start alert: the message of that tag, and its button retries the session start.
    static void showFailureAlert(std::string_view messageTag);

    // ---- session resume ----
    // Requires a started session (throws rt::Error "resumeSessionStart").
    // Ends in exactly one of the callbacks. After failures the request waits
    // for the back-off before it goes out.
    static void resumeSessionStart(ResumeCallback onComplete, ResumeCallback onError);
    // When the next resume may go out (local ms; 0 when at once).
    static double resumeRetryTime() { return s_ResumeBackoff.nextAttemptTime(); }
    // When the first session start may go again after failures (0: at once).
    static double sessionStartRetryTime() { return s_StartBackoff.nextAttemptTime(); }

    // ---- log helpers: never write a credential ----
    // The first characters of a uuid.
    static std::string redactUuid(std::string_view uuid);
    // The text with the values of session ids, keys and uuids replaced.
    static std::string redactReply(std::string_view text);

    // Back to the state at process start (tests).
    static void reset();

    static inline std::vector<vo::UuidPlayerIdPair> s_Uuids;
    // One-shot: the next applied session start also asks the server to trace.
    static inline bool s_SetTraceEnabled = false;
    // True from a resume's send until a valid reply replaces it.
    static inline bool s_ReloadRequired = false;
    // A 404 or 503 status was seen on a session request.
    static bool httpStatusError() { return s_HttpStatusError; }

private:
    // ---- device identity ----
    // False when a uuid made here could not be stored: it must not be played.
    static bool loadGuidFile();
    static bool readGuidFileAsJson(const std::string& text);
    static void readGuidFileAsOldFormat(const std::string& text);
    // Writes "userGuid", trying once more after a failure; false when both failed.
    static bool createGuidFile();
    // Session start stays stopped behind an alert until "userGuid" is written.
    static void stopForUnsavedIdentity();
    static void appendNewUuid();
    static void createNewPlayerUuidTrampoline(const UuidCallback& callback, rt::Event& event);
    // The server clock from a reply's "time"; a reply without a numeric one
    // keeps the last good time and is logged (redacted).
    static void applyServerTime(const rt::Value& reply, std::string_view text);

    // ---- session start and resume ----
    // The form of a "php/get_player_info.php" request for `uuids`; a new
    // player's registration sends the session key as well.
    static rt::ObjectPtr playerInfoVariables(const rt::ArrayPtr& uuids, bool withSessionKey);
    static void getPlayerInfoResultSuccess(rt::Event& event);
    static void applySessionStart(const std::string& text);
    static void getPlayerInfoResultError(rt::Event& event);
    static void getPlayerInfoCatch404(rt::Event& event);
    static void sendResume();
    static void onResumeSessionSuccess(rt::Event& event);
    static bool applyResume(const std::string& text);
    static void getPlayerInfoResultReloadError(rt::Event& event);
    static void finishResume(bool isSuccess);
    static void onSetTraceEnable(rt::Event& event) {}
    // Whether the loader's request got a 404 or 503 (forgets it).
    static bool takeStatusError(const rt::URLLoader* loader);

    static inline bool m_Inited = false;
    static inline bool s_HttpStatusError = false;
    static inline std::vector<std::weak_ptr<rt::URLLoader>> s_UrlLoaders;
    // Requests whose 404 or 503 has been reacted to: their failure shows nothing more.
    static inline std::set<const rt::URLLoader*> s_StatusErrorLoaders;
    static inline ResumeCallback s_EstablishSessionOnComplete;
    static inline ResumeCallback s_EstablishSessionOnError;
    static inline RetryBackoff s_ResumeBackoff{kResumeBackoffInitialMs, kResumeBackoffMaxMs};
    static inline uint64_t s_DeferredResumeCall = 0;
    // The first session start's retries (after the failure alert's "OK") are
    // spaced as the resume's are.
    static inline RetryBackoff s_StartBackoff{kResumeBackoffInitialMs, kResumeBackoffMaxMs};
    static inline uint64_t s_DeferredStartCall = 0;
};

} // namespace managers
