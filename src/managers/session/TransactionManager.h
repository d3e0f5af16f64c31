#pragma once

#include "rt/Forward.h"
#include "rt/events/Delegate.h"
#include "rt/lang/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class URLLoader;
}

namespace managers {

// Every request to the game server after session start is a transaction: a
// service name, a parameter list and an optional callback for its reply.
// Transactions queued between two sends travel together as one batch in one
// HTTP POST to "php/transactions.php"; at most one batch is in flight, a
// failed batch is sent again, and a watchdog reports replies that never
// come. Replies are matched to callbacks by service name in queue order, so
// the server answers a batch in the order it was queued.
//
// Request form fields: "phpSessId", "projectId", "sessionKey", "timestamp",
// "crc" and "batchDataEncoded2" (Base64 of the AMF 3 list of
// [serviceName, params] entries). The reply is text holding Base64 AMF 3 of
// [header, body] between "#RESULT::#" and "#::RESULT#".
class TransactionManager {
public:
    // Receives the whole reply entry: [info object with "serviceName", results...].
    using Callback = rt::Delegate<void(const rt::ArrayPtr& entry)>;
    using PreTransactionCallback = rt::Delegate<void()>;

    static constexpr uint32_t kPurgeTypeDelete = 0;
    static constexpr uint32_t kPurgeTypeCancel = 1;
    static constexpr std::string_view kLostConnectionInfoTag = "lost_connection_info";
    static constexpr std::string_view kSessionKeyMismatchTag = "session_key_mismatch";
    static constexpr std::string_view kSessionDataMissingTag = "session_data_mismatch";
    static constexpr std::string_view kHashFunctionMismatchTag = "hash_function_mismatch";
    // The no-operation service, sent to keep or test the connection.
    static constexpr std::string_view kNopServiceName = "reticulateSplines";
    static constexpr std::string_view kStartTag = "#RESULT::#";
    static constexpr std::string_view kEndTag = "#::RESULT#";
    static constexpr std::string_view kLogIssue = "logIssue";
    static constexpr std::string_view kTransactionsPath = "php/transactions.php";
    static constexpr int32_t kMaxUpdateThresholdMs = 2000;
    // Pause after a failed send before the batch goes again.
    static constexpr int32_t kErrorCooldownMilliseconds = 3000;
    // Reply watchdog, and the idle time-out of each request (as milliseconds).
    static constexpr double kTransactionResultTimeoutInSecs = 50;
    static constexpr int32_t kMaxRetriesBeforeReload = 3;
    static constexpr int32_t kUpdateIdle = -1;
    static constexpr int32_t kUpdateTriggered = 0;
    static constexpr int32_t kUpdateExec = 1;
    // Registry entry flags: a retained entry stays after its reply.
    static constexpr uint32_t kFlagsNone = 0;
    static constexpr uint32_t kFlagsRetain = 1;

    TransactionManager() = delete;

    // ---- start-up step ----
    static void init();
    static bool inited() { return m_Inited; }
    static void init1() {}
    // Inited and nothing waiting.
    static bool inited1();

    // ---- queueing ----
    // Ignored before init.
    template <typename... Params>
    static void queue(std::string_view serviceName, Callback callback, Params&&... params) {
        queueList(serviceName, std::move(callback), {rt::Value(std::forward<Params>(params))...});
    }
    static void queueList(std::string_view serviceName, Callback callback, std::vector<rt::Value> params);
    // Drops waiting copies of the service first (a copy in flight is only
    // marked: it is dropped if the batch has to be sent again).
    template <typename... Params>
    static void queueWithOverride(std::string_view serviceName, Callback callback, Params&&... params) {
        purge(serviceName, nullptr);
        createTransaction(serviceName, std::move(callback), {rt::Value(std::forward<Params>(params))...});
    }
    // The same, dropping only copies whose parameters match the condition
    // (each member: the parameter list's property of that name, "0" being the
    // first parameter, loosely equals the value).
    template <typename... Params>
    static void queueWithConditionalOverride(std::string_view serviceName, const rt::ObjectPtr& condition,
                                             Callback callback, Params&&... params) {
        purge(serviceName, condition);
        createTransaction(serviceName, std::move(callback), {rt::Value(std::forward<Params>(params))...});
    }
    static void purge(std::string_view serviceName, const rt::ObjectPtr& condition);

    // ---- sending ----
    static void flush() { exec(); }
    static void triggerExec() { s_UpdateState = kUpdateTriggered; }
    // Early in every frame of the session controller: arms the pump.
    static void updateStage0();
    // At the end of every frame: sends when armed.
    static void updateStage1();
    // Run just before a new batch is taken; they may queue into it.
    // Tools see every transaction as it is queued (null: none).
    using QueueObserver = std::function<void(std::string_view serviceName, const rt::ArrayPtr& params)>;
    static void setQueueObserver(QueueObserver observer) { s_QueueObserver = std::move(observer); }
    // Tools that only record: while held, what is queued stays queued and nothing is sent.
    static void setSendingHeld(bool held) { s_SendingHeld = held; }
    // Tools that only record: answers the oldest unsent transaction of the
    // service with `entry` as if the server had replied (its first item
    // stands for the reply's header, which names the service); false when
    // none is queued. The transaction is not sent afterwards.
    static bool answerHeld(std::string_view serviceName, const rt::ArrayPtr& entry);
    static void addPreTransactionCallback(PreTransactionCallback callback);
    static void removePreTransactionCallback(const PreTransactionCallback& callback);

    // ---- helpers of both halves ----
    // Parameters as they go on the wire: NaN becomes 0, numbers above
    // 1000000000 their rounded decimal text, other numbers are rounded to 10
    // decimals; lists and plain objects are fixed recursively. Returns a
    // fixed copy: the caller's parameters stay as they are. Typed objects go
    // as they are.
    static rt::Value fixNumbericFields(const rt::Value& value);
    // JSON of the list without "/" and "\" (for log reports).
    static std::string getJsonString(const rt::ArrayPtr& list);
    // Logs the message and reports it to the server as an issue.
    static void logConnectionLost(std::string_view message, const rt::ObjectPtr& data);
    // Debug aid: a session key the server cannot know.
    static void simulateLostConnection();

    // ---- reply half ----
    static void transactionResult(rt::Event& event);
    static void onTransactionError(rt::Event& event);
    static void handleServerMessage(const rt::ArrayPtr& entry);
    static void resetClientMessage();
    static void serverMaintenanceMessage();
    static void playerSuspendedMessage();
    static void updatedClientMessage();
    static void updatedClientMessageEvent();
    // Abandons everything in flight and waiting; a late reply to the
    // abandoned batch is ignored.
    static void purgeAll();
    static void resetErrorState();
    static void onFault(const rt::Value& info);

    // Public state read by the frame driver and developer tools.
    static inline int32_t s_PurgeAllCount = 0;
    // Not 0: the next reply counts as an error reply with this code.
    static inline uint32_t s_DebugForceConnectionError = 0;

    // ---- state for tests and diagnostics ----
    static bool isLastCallComplete() { return s_LastCallIsComplete; }
    static bool isTimeoutTriggered() { return s_TimeoutTriggered; }
    static int32_t retryCount() { return s_RetryCount; }
    static const std::vector<int32_t>& retryTimes() { return s_RetryTimes; }
    static double cooldownTime() { return s_CooldownTime; }
    static std::size_t waitingBatchCount() { return s_PromiseQueue.size(); }
    // Transactions of the batch in flight (0 when none).
    static std::size_t inFlightCount() { return s_RetryQueue ? s_RetryQueue->size() : 0; }
    static std::size_t callbackCount() { return s_CallbackList.size(); }
    // Back to the state at process start (tests).
    static void reset();

private:
    struct TransactionVO {
        std::string m_Name;
        Callback m_Function;
        rt::ArrayPtr m_Params;
        double m_QueueTime = 0;
        int32_t m_CallbackId = 0;
        bool m_CancelRetry = false;
    };
    struct TransactionCallbackVO {
        std::string m_ServiceName;
        Callback m_Function;
        int32_t m_Id = 0;
        bool m_Purged = false;
        uint32_t m_Flags = kFlagsNone;
    };
    using TransactionPtr = std::shared_ptr<TransactionVO>;
    using Batch = std::vector<TransactionPtr>;

    // ---- sending half ----
    static void resetCallbacks();
    static void createTransaction(std::string_view serviceName, Callback callback,
                                  std::vector<rt::Value> params);
    static int32_t registerCallback(std::string_view serviceName, Callback callback,
                                    uint32_t flags = kFlagsNone);
    static TransactionCallbackVO* findCallbackById(int32_t id);
    static void removeCallback(int32_t id);
    static void purgeQueue(Batch& batch, uint32_t purgeType, std::string_view serviceName,
                           const rt::ObjectPtr& condition);
    static bool matchesCondition(const TransactionVO& transaction, const rt::ObjectPtr& condition);
    static void runPreTransactionCallbacks();
    static void cleanPreTransactionCallbacks();
    static void exec();
    static void send();
    static void checkWatchdog(double now);
    static std::string joinRetryTimes(std::size_t count);
    static void reportIssue(std::string_view message, const rt::ObjectPtr& data);

    // ---- reply half ----
    static bool isCurrentRequest(const rt::Event& event);
    static void onResult(const rt::ArrayPtr& reply);
    static void onErrorReply(const rt::Value& codeText);
    static void deliverReplies(const rt::Array& body);
    enum class SendFailure { NoUsableReply, ErrorWithoutCode };
    // No usable answer (transport failure, empty or unframed reply, an error
    // without a code): cool down, then send the batch again; past the
    // re-send limit, the connection-lost modal.
    static void onSendFailed(std::string_view description, SendFailure failure = SendFailure::NoUsableReply);
    static void dropBatchInFlight();
    static void endCall();

    static inline QueueObserver s_QueueObserver;
    static inline bool s_SendingHeld = false;
    static inline bool m_Inited = false;
    static inline std::vector<Batch> s_PromiseQueue;
    static inline std::shared_ptr<Batch> s_RetryQueue;
    static inline std::vector<std::shared_ptr<TransactionCallbackVO>> s_CallbackList;
    static inline int32_t s_Id = 0;
    static inline int32_t s_RetryCount = 0;
    static inline std::vector<int32_t> s_RetryTimes = {0, 0, 0};
    static inline bool s_LastCallIsComplete = true;
    static inline rt::ArrayPtr s_LastCallArgs;
    static inline double s_LastSendTime = 0;
    static inline int32_t s_UpdateState = kUpdateIdle;
    static inline rt::ByteArrayPtr s_ScratchByteArray;
    static inline bool s_TimeoutTriggered = false;
    static inline double s_LastTime = 0;
    static inline double s_CooldownTime = 0;
    static inline std::vector<PreTransactionCallback> s_PreTransactionCallbacks;
    // The loader of the outstanding request; replies of any other are stale.
    static inline std::weak_ptr<rt::URLLoader> s_CurrentLoader;
};

} // namespace managers
