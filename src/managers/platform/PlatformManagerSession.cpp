// PlatformManager: session start ("php/get_player_info.php" with the uuids of
// the current environment) and session resume.

#include "managers/platform/PlatformManager.h"

#include "engine/app/Globals.h"
#include "engine/app/ProjectInfo.h"
#include "formats/json/JSON.h"
#include "managers/assets/LoadManager.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/events/HTTPStatusEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/net/URLLoader.h"

#include <cmath>
#include <exception>

namespace managers {

namespace {

// Starts and resumes the server session: both post to the same address, decode a JSON reply and
// copy it into the global session state. A session start sends the uuids of the current
// environment; a failure passes through a back-off and is retried silently a few times before an
// alert asks the player. A resume needs a session start that was applied before, keeps one pair of
// callbacks and hands them the outcome through a single exit. An HTTP status listener runs beside
// both kinds of request and reacts to 404 and 503 itself, marking the loader so that the later
// error event adds no second alert.
constexpr std::string_view kPlatformManagerSessionLog = "PlatformManager";
constexpr int kStatusNotFound = 404;
constexpr int kStatusUnavailable = 503;
// As an unsigned number this is 2147483654, above the int32 range, so the reply's code is read
// with toUint32 before it is compared.
constexpr uint32_t kErrorMaintenance = 0x80000006;
// Player ids are whole numbers the runtime's Number holds exactly.
constexpr double kMaxExactWhole = 9007199254740992.0;

// The success test of both session start and resume. The comparison is loose, so it does not
// insist on the value's type.
bool isTrue(const rt::Value& value) {
    return value.looseEquals(rt::Value(true));
}

// The fallback stands in for an undefined value, not for null: a key sent as null is returned as
// it is and converted by the caller. Use required() where null must be refused too.
rt::Value valueOr(const rt::Value& object, std::string_view key, rt::Value fallback) {
    const rt::Value value = object.get(key);
    return value.isUndefined() ? fallback : value;
}

// A key the session cannot go on without.
rt::Value required(const rt::Value& object, std::string_view key) {
    const rt::Value value = object.get(key);
    // Null counts as missing here, unlike in valueOr. The throw ends in the catch of the reply
    // handler, which turns it into a failed start or resume.
    if (value.isNullish())
        throw rt::Error("reply has no " + std::string(key));
    return value;
}

// A missing key and a value of another type both give a null pointer from the cast, so one test
// covers them. Callers can therefore use the result without a check of their own.
rt::ArrayPtr requiredList(const rt::Value& object, std::string_view key) {
    auto list = object.get(key).as<rt::Array>();
    if (!list)
        throw rt::Error("reply has no list " + std::string(key));
    return list;
}

// The uuid goes through redactUuid because this line is written to the log for each matched uuid.
std::string formatSettingUuid(const vo::UuidPlayerIdPair& pair) {
    return "Setting uuid: " + PlatformManager::redactUuid(pair.m_Uuid) +
           " playerId: " + rt::num::toString(pair.m_PlayerId) + " playerName: " + pair.m_PlayerName +
           " spoof: " + (pair.m_IsSpoofing ? "true" : "false") + " gcid (" +
           std::to_string(pair.m_PlatformIdHashCrc) + " " + pair.m_PlatformIdHashMd5 + ")";
}

} // namespace

// ---- session start --------------------------------------------------------------------------

rt::ObjectPtr PlatformManager::playerInfoVariables(const rt::ArrayPtr& uuids, bool withSessionKey) {
    auto variables = rt::Object::create();
    // A session start passes false here, since the session key is something its reply delivers.
    if (withSessionKey)
        variables->set("sessionKey", game::Globals::getSessionKey());
    variables->set("phpSessionId", game::Globals::phpSessID);
    // The list travels as one form field holding JSON text, not as repeated fields.
    variables->set("uuids", formats::json::JSON::encode(uuids));
    variables->set("appVersion", game::Globals::s_BuildIdentifier);
    variables->set("device", game::Globals::s_Manufacturer);
    variables->set("projectId", game::ProjectInfo::PROJECT_HASH());
    variables->set("language", SessionServices::get().region());
    if (game::Globals::s_ProfileId == game::Globals::kProfilePlaytest)
        variables->set("trackSession", true);
    return variables;
}

// Sends one request for all uuids of the current environment at once. It returns before any reply:
// the outcome arrives in getPlayerInfoResultSuccess or getPlayerInfoResultError, with
// getPlayerInfoCatch404 listening for the status.
void PlatformManager::setPlatformUuid() {
    auto uuids = rt::Array::create();
    for (const vo::UuidPlayerIdPair& pair : s_Uuids) {
        // s_Uuids holds the uuids of every environment; one from another environment must stay out
        // of this request.
        if (pair.m_Environment == game::Globals::s_Environment)
            uuids->push(pair.m_Uuid);
    }
    // With no uuid for this environment nothing is sent, so neither a reply nor an alert follows
    // from this call.
    if (uuids->length() == 0)
        return;

    auto variables = playerInfoVariables(uuids, false);
    // Comes before TRANSACTIONS_URL is read, as it does ahead of the other requests below.
    game::Globals::ensureSettingsLoaded();
    auto loader = LoadManager::urlReq(game::Globals::TRANSACTIONS_URL + std::string(kPlayerGetInfoUrl),
                                      LoadManager::Handler(&getPlayerInfoResultSuccess), variables,
                                      LoadManager::kPost, LoadManager::Handler(&getPlayerInfoResultError));
    loader->addEventListener(rt::Event::kHttpStatus, rt::EventListener(&getPlayerInfoCatch404));
    // The list holds weak pointers, so it does not keep finished loaders alive. Dropping the
    // expired ones at each send stops it from growing with every retry.
    std::erase_if(s_UrlLoaders,
                  [](const std::weak_ptr<rt::URLLoader>& pending) { return pending.expired(); });
    s_UrlLoaders.push_back(loader);
}

void PlatformManager::cancelSetPlatformUuid() {
    for (const std::weak_ptr<rt::URLLoader>& pending : s_UrlLoaders) {
        // lock() gives null for a loader that is already gone, and a shared pointer that keeps a
        // live one valid through the steps below.
        if (auto loader = pending.lock()) {
            // The status listener goes first, so that a status arriving during the cancel cannot
            // raise an alert for a request nobody wants any more.
            loader->removeEventListener(rt::Event::kHttpStatus, rt::EventListener(&getPlayerInfoCatch404));
            // The loader is closed directly when LoadManager reports that it did not cancel it.
            if (!LoadManager::cancel(loader.get()))
                loader->close();
        }
    }
    s_UrlLoaders.clear();
}

// Handles a delivered reply, which may still be a failure: empty text, text that does not decode,
// a refusal or missing values all end in showFailureAlert, so the start goes on to a retry or an
// alert.
void PlatformManager::getPlayerInfoResultSuccess(rt::Event& event) {
    if (auto* target = event.target())
        target->removeEventListener(rt::Event::kHttpStatus, rt::EventListener(&getPlayerInfoCatch404));
    const std::string text = LoadManager::replyText(event);
    if (text.empty()) {
        showFailureAlert(kLostConnectionInfoTag);
        return;
    }
    try {
        applySessionStart(text);
    } catch (const std::exception& error) {
        // The reply can carry the session key and uuids, so its text is redacted before it is
        // logged.
        rt::Log::error(kPlatformManagerSessionLog, "PlatformManager: get_player_info failed: " + redactReply(text) +
                                        "\nerror:\n" + error.what());
        showFailureAlert(kLostConnectionInfoTag);
    }
}

// Checks the reply first and writes the session values to Globals afterwards. A throw from the
// checks or the uuid lists leaves the previous session id, key, player id and current uuid in
// place; the caller then counts the start as failed.
void PlatformManager::applySessionStart(const std::string& text) {
    const rt::Value reply = formats::json::JSON::decode(text, false);
    if (!isTrue(reply.get("success"))) {
        // A refusal without an errorCode reads as 0, which is not the maintenance code, so it is
        // treated as a lost connection and retried silently.
        const uint32_t errorCode = valueOr(reply, "errorCode", rt::Value(0)).toUint32();
        showFailureAlert(errorCode == kErrorMaintenance ? "server_maintenance_desc" : kLostConnectionInfoTag);
        return;
    }
    // Without these the session cannot be used: a failure, not a half session.
    for (std::string_view key : {"phpSessId", "playerId", "uuid", "sessionKey"})
        required(reply, key);
    // A session of no player, or without a key, would wait for ever for
    // records nobody sends: it is a failed start like any other.
    const double playerId = reply.get("playerId").toNumber();
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused as well. For example 0 fails the range, 12.5 fails because its truncation is 12,
    // and 12 passes.
    if (!(playerId >= 1 && playerId <= kMaxExactWhole) || playerId != std::trunc(playerId))
        throw rt::Error("reply names no valid playerId (" + reply.get("playerId").toString() + ")");
    for (std::string_view key : {"sessionKey", "phpSessId"}) {
        // required() above refuses undefined and null, but an empty string gets past it and is
        // caught here.
        if (reply.get(key).toString().empty())
            throw rt::Error("reply has an empty " + std::string(key));
    }

    // Must come before the "lastActive" fallback further down, which reads the server time.
    applyServerTime(reply, text);
    const bool isTraceEnabled = reply.get("traceEnabled").toBoolean();

    const rt::ArrayPtr uuids = requiredList(reply, "uuids");
    // Matches by uuid, not by position, because s_Uuids also holds uuids that were not sent. If
    // the reply lists C, A and the device holds A, B, C, then A takes element 1 of every list, C
    // takes element 0, and B keeps the values it had.
    for (size_t index = 0; index < s_Uuids.size(); ++index) {
        vo::UuidPlayerIdPair& pair = s_Uuids[index];
        for (uint32_t j = 0; j < uuids->length(); ++j) {
            if (uuids->at(j).toString() != pair.m_Uuid)
                continue;
            // The lists run parallel to "uuids", so j selects the same player in each of them. A
            // list that is absent throws, which fails the whole start; the check is made only once
            // a uuid has matched.
            pair.m_PlayerId = requiredList(reply, "playerIds")->at(j).toNumber();
            pair.m_PlayerName = requiredList(reply, "playerNames")->at(j).toString();
            pair.m_Debug = requiredList(reply, "isDebugs")->at(j).toBoolean();
            pair.m_TraceEnabled = requiredList(reply, "traceEnableds")->at(j).toBoolean();
            pair.m_PlatformIdHashCrc = requiredList(reply, "platformIdHashesCrc")->at(j).toUint32();
            pair.m_PlatformIdHashMd5 = requiredList(reply, "platformIdHashesMd5")->at(j).toString();
            pair.m_ABTestId = requiredList(reply, "abTestIds")->at(j).toInt32();
            pair.m_ABTestGroupId = requiredList(reply, "abTestGroupIds")->at(j).toInt32();
            // Spoofing is a developer switch: Globals refuses it outside the internal profile.
            if (index == 0 && pair.m_IsSpoofing != game::Globals::isSpoofing())
                game::Globals::setSpoofing(pair.m_IsSpoofing);
            rt::Log::info(kPlatformManagerSessionLog, formatSettingUuid(pair));
        }
    }

    // From here on the reply is taken as the current session. The trace request below reads
    // phpSessID, so these assignments have to come first.
    game::Globals::phpSessID = reply.get("phpSessId").toString();
    game::Globals::playerID = reply.get("playerId").toNumber();
    game::Globals::setUuid(reply.get("uuid").toString());
    game::Globals::setSessionKey(reply.get("sessionKey").toString());

    SessionServices& services = SessionServices::get();
    if (s_SetTraceEnabled) {
        // Cleared before the request goes out, so a later session start does not ask again,
        // whatever becomes of this one.
        s_SetTraceEnabled = false;
        auto variables = rt::Object::create();
        variables->set("phpSessionId", game::Globals::phpSessID);
        game::Globals::ensureSettingsLoaded();
        LoadManager::urlReq(game::Globals::TRANSACTIONS_URL + std::string(kSetTraceEnabledUrl),
                            LoadManager::Handler(&onSetTraceEnable), variables, LoadManager::kPost, nullptr);
        services.setTraceEnable(true);
    }

    // A player without a stored key gets none (not the text "null").
    const rt::Value language = reply.get("language");
    services.setChatLanguage(language.isNullish() ? std::string() : language.toString());
    if (const auto* object = reply.asObject().get(); object && object->hasOwnProperty("patchUrl"))
        services.setGlobalDataFile(reply.get("patchUrl").toString());
    services.setTraceEnable(isTraceEnabled);

    game::Globals::m_AbTestId = valueOr(reply, "abTestID", rt::Value(0)).toInt32();
    game::Globals::m_AbTestGroupId = valueOr(reply, "abTestGroupID", rt::Value(0)).toInt32();
    game::Globals::playerName = valueOr(reply, "playerName", rt::Value("")).toString();
    // Optional values from here on: each has a fallback, so a reply without them still starts the
    // session.
    game::Globals::timeSinceInstall = valueOr(reply, "timeSinceInstall", rt::Value(0)).toNumber();
    game::Globals::m_LastActiveTime =
        valueOr(reply, "lastActive", rt::Value(TimeManager::getServerTime())).toNumber();
    // The reply carries one platform id hash, and it is stored for both Game Center and Google
    // Play. The MD5 form below is handled the same way.
    const uint32_t platformIdHashCrc = valueOr(reply, "platformIdHashCrc", rt::Value(0)).toUint32();
    game::Globals::s_GameCenterPlayerIdHashCrc = platformIdHashCrc;
    game::Globals::s_GooglePlayPlayerIdHashCrc = platformIdHashCrc;
    const std::string platformIdHashMd5 = valueOr(reply, "platformIdHashMd5", rt::Value("")).toString();
    game::Globals::s_GameCenterPlayerIdHashMd5 = platformIdHashMd5;
    game::Globals::s_GooglePlayPlayerIdHashMd5 = platformIdHashMd5;
    // -1 stands for both id and rank when the reply names no alliance.
    services.setAllianceMembership(valueOr(reply, "alliance_id", rt::Value(-1)).toInt32(),
                                   valueOr(reply, "alliance_rank", rt::Value(-1)).toInt32());

    rt::trace("Globals.playerID = " + rt::num::toString(game::Globals::playerID));
    // Ends the failure count, so a later loss of connection gets its full number of silent retries
    // again.
    s_StartBackoff.recordSuccess();
    services.showReconnecting(false);
    // Set last, after everything that can throw on a bad reply. It opens resumeSessionStart and
    // changes how a 503 status is answered.
    m_Inited = true;
}

// Counts the failure, then chooses between a silent retry and an alert. With five retries allowed,
// lost connections 1 to 5 show the reconnecting notice and retry, the 6th logs the warning and
// shows the alert, and later ones show the alert without the warning. Maintenance failures raise
// the same count.
void PlatformManager::showFailureAlert(std::string_view messageTag) {
    // Recorded before anything else: the count tested below includes this failure, and
    // retrySessionStart finds the back-off already running instead of sending at once.
    s_StartBackoff.recordFailure(TimeManager::getTime());
    SessionServices& services = SessionServices::get();
    const int32_t failures = s_StartBackoff.failureCount();
    // A lost connection is tried again on its own first; only once those
    // retries gave up does the player hear of it. Maintenance is said at once.
    if (messageTag == kLostConnectionInfoTag && failures <= kSessionStartRetries) {
        rt::Log::info(kPlatformManagerSessionLog, "session start failed; reconnecting (retry " +
                                                      std::to_string(failures) + " of " +
                                                      std::to_string(kSessionStartRetries) + ")");
        services.showReconnecting(true);
        retrySessionStart();
        return;
    }
    // The reconnecting notice from earlier silent retries must go before the alert takes its
    // place.
    services.showReconnecting(false);
    if (messageTag == kLostConnectionInfoTag && failures == kSessionStartRetries + 1)
        rt::Log::warning(kPlatformManagerSessionLog, "session start: the retries gave up after " +
                                                         std::to_string(kSessionStartRetries) + " attempts");
    services.showNativeAlert("", services.localizedMessage(messageTag), "OK", [] { retrySessionStart(); });
}

// Sends the session start now or when the back-off ends. Both the silent retries and the alerts'
// "OK" come through here, so a quick answer to an alert cannot shorten the wait.
void PlatformManager::retrySessionStart() {
    // Replaces a retry that is already waiting, so two calls in a row leave one timer and lead to
    // one request.
    if (s_DeferredStartCall != 0) {
        rt::Application::instance().cancelCall(s_DeferredStartCall);
        s_DeferredStartCall = 0;
    }
    // A headless alert answers itself: without the back-off a server that is
    // down would be asked twice a second for ever.
    const double now = TimeManager::getTime();
    if (s_StartBackoff.isReady(now)) {
        setPlatformUuid();
        return;
    }
    // The delay is what is left of the wait: if the next attempt is due at 5000 ms and it is now
    // 3200 ms, the call runs in 1800 ms.
    s_DeferredStartCall = rt::Application::instance().callLater(s_StartBackoff.nextAttemptTime() - now, [] {
        // The call has fired, so its id is forgotten first; otherwise the next retry would try to
        // cancel a call that is over.
        s_DeferredStartCall = 0;
        setPlatformUuid();
    });
}

// The request failed without a usable reply. A failure already answered by the status listener
// stops here; the rest go on to showFailureAlert.
void PlatformManager::getPlayerInfoResultError(rt::Event& event) {
    auto* target = event.target();
    if (target)
        target->removeEventListener(rt::Event::kHttpStatus, rt::EventListener(&getPlayerInfoCatch404));
    // The status listener has already shown this request's alert. Other
    // requests (a retry after a maintenance alert) still get theirs, so
    // start-up always has a way forward.
    if (takeStatusError(dynamic_cast<const rt::URLLoader*>(target)))
        return;
    showFailureAlert(kLostConnectionInfoTag);
}

// Serves session start and resume alike. It reacts to 404 and 503 and leaves other statuses, such
// as 500, to the request's own result or error handler.
void PlatformManager::getPlayerInfoCatch404(rt::Event& event) {
    auto* target = event.target();
    // Removed at the first status event, so one request cannot raise two alerts from here.
    if (target)
        target->removeEventListener(rt::Event::kHttpStatus, rt::EventListener(&getPlayerInfoCatch404));
    const auto* statusEvent = dynamic_cast<const rt::HTTPStatusEvent*>(&event);
    // An event of another type reads as status 0, which is logged and then ignored like any other
    // status that is not 404 or 503.
    const int status = statusEvent ? statusEvent->status() : 0;
    if (status != 200)
        rt::Log::info(kPlatformManagerSessionLog, "get_player_info failed: " + std::to_string(status));
    if (status != kStatusNotFound && status != kStatusUnavailable)
        return;

    s_HttpStatusError = true;
    // The pointer serves as a key in the set and is not followed. It tells the error handler that
    // this very request has had its alert.
    if (const auto* loader = dynamic_cast<const rt::URLLoader*>(target))
        s_StatusErrorLoaders.insert(loader);
    SessionServices& services = SessionServices::get();
    if (status == kStatusNotFound) {
        services.showNativeAlert("", services.localizedMessage("new_client_required_desc"), "OK",
                                 [] { TransactionManager::updatedClientMessageEvent(); });
    } else if (m_Inited) {
        TransactionManager::serverMaintenanceMessage();
    } else {
        // This path does not go through showFailureAlert, so the failure is recorded here. Without
        // it the "OK" button could send the next request at once.
        s_StartBackoff.recordFailure(TimeManager::getTime());
        services.showNativeAlert("", services.localizedMessage("server_maintenance_desc"), "OK",
                                 [] { retrySessionStart(); });
    }
}

bool PlatformManager::takeStatusError(const rt::URLLoader* loader) {
    // Erasing while asking makes the mark good for one use, so a later loader created at the same
    // address is not mistaken for this one. A null loader gives false.
    return loader && s_StatusErrorLoaders.erase(loader) > 0;
}

// ---- session resume ---------------------------------------------------------------------------

void PlatformManager::resumeSessionStart(ResumeCallback onComplete, ResumeCallback onError) {
    if (!m_Inited)
        throw rt::Error("resumeSessionStart");
    // One pair of callbacks is kept at a time: a new call replaces the pair and, below, cancels a
    // resume still waiting for its back-off.
    s_EstablishSessionOnComplete = std::move(onComplete);
    s_EstablishSessionOnError = std::move(onError);
    if (s_DeferredResumeCall != 0) {
        rt::Application::instance().cancelCall(s_DeferredResumeCall);
        s_DeferredResumeCall = 0;
    }
    const double now = TimeManager::getTime();
    if (!s_ResumeBackoff.isReady(now)) {
        // The frame driver asks again as soon as a resume fails; the back-off
        // keeps a server that is down from being asked every frame.
        rt::Log::info(kPlatformManagerSessionLog, "PlatformManager.resumeSessionStart waits " +
                                       rt::num::toString(s_ResumeBackoff.nextAttemptTime() - now) + " ms");
        s_DeferredResumeCall =
            rt::Application::instance().callLater(s_ResumeBackoff.nextAttemptTime() - now, [] {
                // Cleared before sending, so that a new resume call does not cancel a call that
                // has already run.
                s_DeferredResumeCall = 0;
                sendResume();
            });
        return;
    }
    sendResume();
}

// Builds and sends the resume request. It differs from a session start in carrying a single uuid
// and the current session key, and in having an idle time-out.
void PlatformManager::sendResume() {
    const auto& uuid = game::Globals::getUuid();
    auto variables = rt::Object::create();
    variables->set("uuid", uuid ? *uuid : std::string());
    variables->set("sessionKey", game::Globals::getSessionKey());
    variables->set("phpSessionId", game::Globals::phpSessID);
    variables->set("appVersion", game::Globals::s_BuildIdentifier);
    variables->set("projectId", game::ProjectInfo::PROJECT_HASH());
    SessionServices& services = SessionServices::get();
    // The chat room number is appended to the region without a separator: region "en" and room 3
    // give "en3".
    variables->set("language", services.region() + std::to_string(services.currentChatRoomNumber()));
    // Session start and resume share one address; this field is sent with the resume only.
    variables->set("resume", true);

    rt::Log::info(kPlatformManagerSessionLog, "PlatformManager.resumeSessionStart");
    // Set before the request goes out and lowered only by a valid reply, so a resume that fails or
    // times out leaves it true.
    s_ReloadRequired = true;
    services.setPvpLastViewTime(0);

    game::Globals::ensureSettingsLoaded();
    LoadManager::Options options;
    options.vars = variables;
    options.method = LoadManager::kPost;
    options.onFault = LoadManager::Handler(&getPlayerInfoResultReloadError);
    options.timeout = kTimeoutMilliseconds;
    auto loader = LoadManager::urlReqEx(game::Globals::TRANSACTIONS_URL + std::string(kPlayerGetInfoUrl),
                                        LoadManager::Handler(&onResumeSessionSuccess), options);
    loader->addEventListener(rt::Event::kHttpStatus, rt::EventListener(&getPlayerInfoCatch404));
}

// Takes a delivered resume reply to finishResume on every path, including empty text and a throw
// from applyResume, because the caller waits for one of its callbacks.
void PlatformManager::onResumeSessionSuccess(rt::Event& event) {
    if (auto* target = event.target())
        target->removeEventListener(rt::Event::kHttpStatus, rt::EventListener(&getPlayerInfoCatch404));
    const std::string text = LoadManager::replyText(event);
    if (text.empty()) {
        // An empty reply is a failure too: the frame driver waits for a callback.
        rt::Log::info(kPlatformManagerSessionLog, "onResumeSessionSuccess failed!");
        finishResume(false);
        return;
    }
    bool isSuccess = false;
    try {
        isSuccess = applyResume(text);
    } catch (const std::exception& error) {
        rt::Log::error(kPlatformManagerSessionLog, "PlatformManager: get_player_info failed: " + redactReply(text) +
                                        "\nerror:\n" + error.what());
        isSuccess = false;
    }
    finishResume(isSuccess);
}

// Returns false for a refusal or a reply about another uuid, and throws when the session key is
// missing. In these cases the stored session key and s_ReloadRequired stay as they were.
bool PlatformManager::applyResume(const std::string& text) {
    const rt::Value reply = formats::json::JSON::decode(text, false);
    if (!isTrue(reply.get("success"))) {
        if (const auto* object = reply.asObject().get(); object && object->hasOwnProperty("errorCode"))
            rt::Log::info(kPlatformManagerSessionLog, "onResumeSessionSuccess failed: " + reply.get("error").toString());
        return false;
    }
    applyServerTime(reply, text);
    const auto& currentUuid = game::Globals::getUuid();
    // A reply for a uuid that is no longer the current one must not replace the session key, so it
    // counts as a failed resume.
    if (!currentUuid || reply.get("uuid").toString() != *currentUuid)
        return false;

    rt::Log::info(kPlatformManagerSessionLog, "onResumeSessionSuccess: reload: " + reply.get("reloadRequired").toString() +
                                   " reason: " + reply.get("reloadRequiredReason").toString());
    game::Globals::setSessionKey(required(reply, "sessionKey").toString());
    s_ReloadRequired = reply.get("reloadRequired").toBoolean();
    // The server asks for a reload, so the transactions held by TransactionManager are purged
    // before the success callback runs.
    if (s_ReloadRequired)
        TransactionManager::purgeAll();
    SessionServices& services = SessionServices::get();
    services.setPvpLastViewTime(reply.get("lastViewTimeResult").toInt32());
    // Here the fallbacks are the current values, not zero or empty text as in a session start: a
    // key the reply leaves out keeps what the session already has.
    game::Globals::playerName = valueOr(reply, "playerName", rt::Value(game::Globals::playerName)).toString();
    game::Globals::playerID = valueOr(reply, "playerId", rt::Value(game::Globals::playerID)).toNumber();
    const int32_t abTestGroupId =
        valueOr(reply, "abTestGroupId", rt::Value(game::Globals::m_AbTestGroupId)).toInt32();
    const int32_t abTestId = valueOr(reply, "abTestId", rt::Value(game::Globals::m_AbTestId)).toInt32();
    // The tags are replaced only when the id or the group has changed; an ordinary resume leaves
    // them alone.
    if (abTestId != game::Globals::m_AbTestId || abTestGroupId != game::Globals::m_AbTestGroupId) {
        game::Globals::m_AbTestId = abTestId;
        game::Globals::m_AbTestGroupId = abTestGroupId;
        services.replaceAbTestTags(abTestId, abTestGroupId);
    }
    return true;
}

// The resume request itself failed. Whether or not the status listener has already shown
// something, it ends in finishResume, so the caller gets its error callback.
void PlatformManager::getPlayerInfoResultReloadError(rt::Event& event) {
    auto* target = event.target();
    if (target)
        target->removeEventListener(rt::Event::kHttpStatus, rt::EventListener(&getPlayerInfoCatch404));
    if (takeStatusError(dynamic_cast<const rt::URLLoader*>(target))) {
        // The status reaction (new client, maintenance) is under way; the
        // frame driver still hears that this resume failed.
        rt::Log::info(kPlatformManagerSessionLog, "getPlayerInfoResultReloadError: 404 or 503 encountered.");
    } else {
        const std::string text = LoadManager::replyText(event);
        // With no reply text to show, the event's own description is logged instead.
        rt::Log::error(kPlatformManagerSessionLog, "PlatformManager: get_player_info failed: " +
                                        (text.empty() ? event.toString() : redactReply(text)));
    }
    finishResume(false);
}

// The single exit of a resume: takes the stored callbacks, updates the back-off and calls the one
// that fits.
void PlatformManager::finishResume(bool isSuccess) {
    // The callbacks are moved to locals before either is called. A callback may start the next
    // resume, which stores a new pair, and clearing the fields afterwards would wipe that pair
    // out.
    ResumeCallback onComplete = std::move(s_EstablishSessionOnComplete);
    ResumeCallback onError = std::move(s_EstablishSessionOnError);
    // A moved-from std::function is in an unspecified state, so the fields are emptied explicitly.
    s_EstablishSessionOnComplete = nullptr;
    s_EstablishSessionOnError = nullptr;
    if (isSuccess) {
        s_ResumeBackoff.recordSuccess();
        if (onComplete)
            onComplete();
    } else {
        // Recorded before onError runs, so a callback that resumes again or reads
        // resumeRetryTime() already sees the new wait.
        s_ResumeBackoff.recordFailure(TimeManager::getTime());
        if (onError)
            onError();
    }
}

} // namespace managers
