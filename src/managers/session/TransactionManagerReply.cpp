// The reply half of TransactionManager: decoding, dispatch to the callbacks,
// server error codes and messages, and the reaction to failed sends.

#include "managers/session/TransactionManager.h"

#include "engine/app/Globals.h"
#include "engine/util/FastBase64.h"
#include "formats/json/JSONEncoder.h"
#include "managers/assets/LoadManager.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/net/URLLoader.h"

#include <algorithm>
#include <exception>

namespace managers {

namespace {

constexpr std::string_view kTransactionManagerReplyLog = "TransactionManager";
constexpr std::string_view kLostConnectionTitleTag = "lost_connection_title";
// Replies are logged whole when they are unusable; a broken server can send
// megabytes, so the log keeps the start.
constexpr size_t kMaxLoggedReply = 2000;

// Error codes of an error reply.
constexpr uint32_t kErrorSessionKeyMismatch = 0x80000001;
constexpr uint32_t kErrorNewClientRequired = 0x80000002;
constexpr uint32_t kErrorHashMismatch = 0x80000003;
constexpr uint32_t kErrorSessionDataMissing = 0x80000004;
constexpr uint32_t kErrorReestablishSession = 0x80000005;
// Codes of a "serverMessage" entry.
constexpr uint32_t kMessageClientReset = 0x80000002;

// The calls of a sent batch as "name(n args)": their arguments hold push
// tokens, platform ids and account hashes, which no log line may carry.
std::string transactionReplyDescribeCalls(const rt::ArrayPtr& lastCallArgs) {
    const rt::ArrayPtr batch =
        lastCallArgs && lastCallArgs->length() > 0 ? lastCallArgs->at(0).as<rt::Array>() : nullptr;
    if (!batch)
        return "null";
    std::string text;
    batch->forEachElement([&text](uint32_t, const rt::Value& call) {
        const rt::ArrayPtr entry = call.as<rt::Array>();
        const rt::ArrayPtr params = entry && entry->length() > 1 ? entry->at(1).as<rt::Array>() : nullptr;
        text += (text.empty() ? "" : ", ") + (entry && entry->length() > 0 ? entry->at(0).toString() : "?") +
                "(" + std::to_string(params ? params->length() : 0) + " args)";
    });
    return text;
}
constexpr uint32_t kMessageNewClientRequired = 0x80000003;
constexpr uint32_t kMessageMaintenance = 0x80000006;
constexpr uint32_t kMessageSuspended = 0x80000007;

std::string clipped(std::string_view text) {
    if (text.size() <= kMaxLoggedReply)
        return std::string(text);
    return std::string(text.substr(0, kMaxLoggedReply)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Leading hexadecimal digits of the first eight characters; 0 when there is none.
uint32_t parseHexCode(std::string_view text, size_t maxDigits) {
    return rt::num::toUint32(rt::num::parseInt(text.substr(0, std::min(text.size(), maxDigits)), 16));
}

// A reply value as text for codes and the log. Lists and objects are named,
// never turned into text: a reply of a few hundred bytes can nest shared
// lists whose text would be astronomically long.
std::string plainText(const rt::Value& value) {
    if (value.isString())
        return clipped(value.asString());
    if (!value.isObject())
        return value.toString();
    if (const auto list = value.as<rt::Array>())
        return "[list of " + std::to_string(list->length()) + "]";
    return "[object]";
}

// Values that identify the session or the account: never logged.
bool isSecretName(std::string_view name) {
    for (std::string_view secret : {"sessionKey", "phpSessId", "phpSessionId", "uuid", "uuids"}) {
        if (name == secret)
            return true;
    }
    return false;
}

// The header's members and the services the body answers, for the log.
std::string describeReply(const rt::Value& header, const rt::Value& body) {
    constexpr size_t kMaxListed = 20;
    std::string text = "header ";
    if (const auto* object = header.isObject() ? header.asObject().get() : nullptr;
        object && !dynamic_cast<const rt::Array*>(object)) {
        text += "{";
        size_t count = 0;
        for (const auto& [name, value] : object->dynamicMembers()) {
            if (count++ == kMaxListed) {
                text += ", ...";
                break;
            }
            text += (count > 1 ? ", " : "") + name + ": " +
                    (isSecretName(name) ? std::string("<redacted>") : plainText(value));
        }
        text += "}";
    } else {
        text += plainText(header);
    }
    text += "; answers:";
    if (const auto entries = body.as<rt::Array>()) {
        for (uint32_t index = 0; index < entries->length() && index < kMaxListed; ++index) {
            const auto entry = entries->at(index).as<rt::Array>();
            text += " " + (entry ? plainText(entry->at(0).get("serviceName")) : std::string("-"));
        }
    }
    return text;
}

// The header's "time" when it is a number or numeric text; NaN otherwise.
double headerTime(const rt::Value& header) {
    const rt::Value time = header.isObject() ? header.get("time") : rt::Value();
    return time.isNumber() || time.isString() ? time.toNumber() : rt::num::kNaN;
}

} // namespace

// ---- framing ------------------------------------------------------------------------------------

bool TransactionManager::isCurrentRequest(const rt::Event& event) {
    const auto current = s_CurrentLoader.lock();
    if (current && current.get() == event.target())
        return true;
    rt::Log::info(kTransactionManagerReplyLog, "TransactionManager: reply to an abandoned request ignored");
    return false;
}

void TransactionManager::transactionResult(rt::Event& event) {
    if (!isCurrentRequest(event))
        return;
    const std::string text = LoadManager::replyText(event);
    if (text.empty()) {
        onSendFailed("Empty reply. ");
        return;
    }
    const size_t start = text.find(kStartTag);
    const size_t end = text.rfind(kEndTag);
    if (start == std::string::npos || end == std::string::npos || end < start + kStartTag.size()) {
        rt::Log::error(kTransactionManagerReplyLog, "TransactionManager: no data returned: resultStr: " + clipped(text));
        onSendFailed("Unframed reply. ");
        return;
    }
    const size_t payloadStart = start + kStartTag.size();
    const std::string_view payload = std::string_view(text).substr(payloadStart, end - payloadStart);
    if (payload.empty()) {
        rt::Log::error(kTransactionManagerReplyLog, "TransactionManager: empty result returned: resultStr: " + clipped(text));
        onSendFailed("Empty result. ");
        return;
    }

    rt::Value decoded;
    try {
        const rt::ByteArrayPtr bytes = engine::FastBase64::decode(payload);
        bytes->setPosition(0);
        decoded = bytes->readObject();
    } catch (const rt::Error& error) {
        rt::Log::error(kTransactionManagerReplyLog, "TransactionManager: undecodable result: " + error.message());
    }
    const auto reply = decoded.as<rt::Array>();
    if (!reply) {
        rt::Log::error(kTransactionManagerReplyLog, "transaction service returned with no result: " +
                                                        transactionReplyDescribeCalls(s_LastCallArgs));
        onSendFailed("No result. ");
        return;
    }
    onResult(reply);
}

// ---- reply handling -----------------------------------------------------------------------------

void TransactionManager::onResult(const rt::ArrayPtr& reply) {
    const rt::Value header = reply->at(0);
    const rt::Value body = reply->at(1);
    if (!header.toBoolean() || s_DebugForceConnectionError != 0) {
        onErrorReply(body);
        return;
    }

    const auto entries = body.as<rt::Array>();
    if (!entries) {
        // A good header without a body list answers nothing: send again.
        onSendFailed("Reply without a body. ");
        return;
    }
    if (!TimeManager::setServerTime(headerTime(header)))
        rt::Log::warning(kTransactionManagerReplyLog,
                         "TransactionManager: reply without a numeric server time; the last one stays: " +
                             describeReply(header, body));
    deliverReplies(*entries);
    s_RetryCount = 0;
    s_LastCallArgs.reset();
    s_RetryQueue.reset();
    endCall();
}

void TransactionManager::onErrorReply(const rt::Value& codeText) {
    // Only a text carries a code; anything else is an error without one.
    const bool hasCode = codeText.isString() && !codeText.asString().empty();
    if (!hasCode && s_DebugForceConnectionError == 0) {
        if (codeText.toBoolean())
            rt::Log::warning(kTransactionManagerReplyLog,
                             "TransactionManager: error reply without a code text: " + plainText(codeText));
        // An error without a code says nothing about the batch: send it again.
        onSendFailed("", SendFailure::ErrorWithoutCode);
        return;
    }
    uint32_t code = hasCode ? parseHexCode(codeText.asString(), 8) : 0;
    if (s_DebugForceConnectionError != 0) {
        code = s_DebugForceConnectionError;
        s_DebugForceConnectionError = 0;
    }
    endCall();

    SessionServices& services = SessionServices::get();
    switch (code) {
    case kErrorNewClientRequired:
        rt::Log::info(kTransactionManagerReplyLog, "New client is required.");
        updatedClientMessage();
        break;
    case kErrorHashMismatch: {
        const std::string encoded =
            formats::json::JSONEncoder(
                rt::Value(s_LastCallArgs ? getJsonString(s_LastCallArgs) : std::string()))
                .getString();
        rt::Log::error(kTransactionManagerReplyLog, "Hash function mismatch: lastHashValue: " + encoded);
        auto data = rt::Object::create();
        data->set("varData1", encoded);
        logConnectionLost("Hash function mismatch!", data);
        services.reestablishSessionWithModal(kLostConnectionTitleTag, kHashFunctionMismatchTag);
        break;
    }
    case kErrorReestablishSession:
        services.reestablishSession();
        break;
    case kErrorSessionKeyMismatch:
    case kErrorSessionDataMissing:
    default:
        dropBatchInFlight();
        services.reestablishSessionAndReloadWithModal(kLostConnectionTitleTag, kSessionKeyMismatchTag);
        break;
    }
}

void TransactionManager::deliverReplies(const rt::Array& body) {
    // By index over a snapshot: a callback may queue or flush.
    const std::vector<rt::Value> entries = body.items();
    for (const rt::Value& entryValue : entries) {
        if (!entryValue.toBoolean())
            continue;
        const auto entry = entryValue.as<rt::Array>();
        if (!entry) {
            rt::Log::error(kTransactionManagerReplyLog,
                           "TransactionManager: reply entry is not a list: " + plainText(entryValue));
            continue;
        }
        const std::string name = entry->at(0).get("serviceName").toString();
        auto found = std::find_if(s_CallbackList.begin(), s_CallbackList.end(),
                                  [&name](const auto& callback) { return callback->m_ServiceName == name; });
        if (found == s_CallbackList.end()) {
            rt::Log::error(kTransactionManagerReplyLog, "TransactionManager: ERROR missing service: " + name);
            continue;
        }
        const std::shared_ptr<TransactionCallbackVO> callback = *found;
        if (callback->m_Flags != kFlagsRetain)
            s_CallbackList.erase(found);
        if (callback->m_Purged || !callback->m_Function)
            continue;
        try {
            callback->m_Function(entry);
        } catch (const std::exception& error) {
            // Reported, and the remaining entries are still delivered.
            auto data = rt::Object::create();
            data->set("varData1", std::string(error.what()) + "\n");
            data->set("varData2", game::Globals::s_BuildIdentifier);
            reportIssue("TransactionManager " + name + " callback error:", data);
        }
    }
}

// ---- failed sends -------------------------------------------------------------------------------

void TransactionManager::onTransactionError(rt::Event& event) {
    if (!isCurrentRequest(event))
        return;
    onSendFailed(event.toString());
}

void TransactionManager::onSendFailed(std::string_view description, SendFailure failure) {
    rt::Log::info(kTransactionManagerReplyLog, "TransactionManager error... waiting 3 seconds before retry");
    const double now = TimeManager::getTime();
    s_CooldownTime = now + kErrorCooldownMilliseconds;
    s_LastTime = s_CooldownTime;
    endCall();
    if (s_RetryCount < kMaxRetriesBeforeReload)
        return;
    const std::string json = s_LastCallArgs ? getJsonString(s_LastCallArgs) : std::string();
    s_LastCallArgs.reset();
    auto data = rt::Object::create();
    data->set("varData1", json);
    const std::string times = joinRetryTimes(3);
    logConnectionLost(failure == SendFailure::ErrorWithoutCode
                          ? "Hit limit of 3 attempts in TransactionManager (" + times +
                                ").  Connection lost. "
                          : "Hit max limit of 3 in TransactionManager (" + times + ").  " +
                                std::string(description) + "Connection lost.",
                      data);
    SessionServices::get().transactionErrorWithModal(kLostConnectionTitleTag, kLostConnectionInfoTag);
}

void TransactionManager::dropBatchInFlight() {
    // No reply will come for these any more: their registry entries would
    // otherwise catch the replies of later transactions of the same services.
    if (s_RetryQueue) {
        for (const TransactionPtr& transaction : *s_RetryQueue)
            removeCallback(transaction->m_CallbackId);
    }
    s_RetryQueue.reset();
}

void TransactionManager::endCall() {
    s_LastCallIsComplete = true;
    s_CurrentLoader.reset();
}

// ---- server messages ----------------------------------------------------------------------------

void TransactionManager::handleServerMessage(const rt::ArrayPtr& entry) {
    const std::string codeText = plainText(entry->at(1));
    const std::string message = plainText(entry->at(2));
    switch (rt::num::toUint32(rt::num::parseInt(codeText, 16))) {
    case kMessageClientReset:
        rt::Log::info(kTransactionManagerReplyLog, message);
        resetClientMessage();
        break;
    case kMessageNewClientRequired:
        rt::Log::info(kTransactionManagerReplyLog, message);
        updatedClientMessage();
        break;
    case kMessageMaintenance:
        rt::Log::info(kTransactionManagerReplyLog, message);
        serverMaintenanceMessage();
        break;
    case kMessageSuspended:
        playerSuspendedMessage();
        break;
    default:
        rt::Log::info(kTransactionManagerReplyLog, "Unhandled server message: " + codeText + ":" + message);
        break;
    }
}

// ---- reactions ----------------------------------------------------------------------------------

void TransactionManager::resetClientMessage() {
    rt::Log::info(kTransactionManagerReplyLog, "Client reset is necessary.");
    SessionServices& services = SessionServices::get();
    services.reestablishSession();
    services.forceReloadWithModal("client_reset_required_title", "client_reset_required_desc");
}

void TransactionManager::serverMaintenanceMessage() {
    SessionServices::get().reestablishSessionWithModal("server_maintenance_title", "server_maintenance_desc");
}

void TransactionManager::playerSuspendedMessage() {
    // Every press shows the alert again: the game never continues.
    SessionServices& services = SessionServices::get();
    services.showNativeAlert("", services.localizedMessage("player_suspended_desc"), "OK",
                             [] { playerSuspendedMessage(); });
    services.idleForever();
}

void TransactionManager::updatedClientMessage() {
    SessionServices& services = SessionServices::get();
    services.idleForever();
    services.showNativeAlert("", services.localizedMessage("new_client_required_desc"), "OK",
                             [] { updatedClientMessageEvent(); });
}

void TransactionManager::updatedClientMessageEvent() {
    SessionServices& services = SessionServices::get();
    services.openStorePage();
    services.showNativeAlert("", services.localizedMessage("new_client_required_desc"), "OK",
                             [] { SessionServices::get().openStorePage(); });
}

// ---- purges -------------------------------------------------------------------------------------

void TransactionManager::purgeAll() {
    // The abandoned transactions leave the registry: a late reply to them is
    // ignored, and their entries would catch replies meant for later ones.
    const auto forget = [](const Batch& batch) {
        for (const TransactionPtr& transaction : batch) {
            TransactionCallbackVO* entry = findCallbackById(transaction->m_CallbackId);
            if (!entry || entry->m_Flags == kFlagsRetain)
                continue;
            entry->m_Purged = true;
            removeCallback(transaction->m_CallbackId);
        }
    };
    if (s_RetryQueue)
        forget(*s_RetryQueue);
    for (const Batch& batch : s_PromiseQueue)
        forget(batch);
    s_PromiseQueue.clear();
    s_RetryCount = 0;
    s_RetryQueue.reset();
    endCall();
    s_LastCallArgs.reset();
    s_LastSendTime = TimeManager::getTime();
    ++s_PurgeAllCount;
}

void TransactionManager::resetErrorState() {
    s_RetryCount = 0;
    s_LastSendTime = TimeManager::getTime();
    for (Batch& batch : s_PromiseQueue) {
        std::erase_if(batch, [](const TransactionPtr& transaction) {
            if (transaction->m_Name != kLogIssue)
                return false;
            removeCallback(transaction->m_CallbackId);
            return true;
        });
    }
}

void TransactionManager::onFault(const rt::Value& info) {
    rt::Log::error(kTransactionManagerReplyLog, "TransactionManager: onFault invoked during transaction.");
    rt::Log::info(kTransactionManagerReplyLog, info.toString());
    endCall();
}

} // namespace managers
