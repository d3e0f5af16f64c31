/*
 * Collects service calls into a waiting batch, posts that batch to the server and keeps it until
 * it is answered or dropped. A queued call becomes a transaction in the front batch of
 * s_PromiseQueue plus an entry in s_CallbackList, tied together by an id. exec moves the front
 * batch into s_RetryQueue and send posts it from there, so a failed batch can be built and sent
 * again from the same transactions. s_LastCallIsComplete is the gate: while it is false, exec just
 * runs the watchdog. init must come before queueing, and each frame calls updateStage0 to arm the
 * pump and updateStage1 to run it.
 */
#include "managers/session/TransactionManager.h"

#include "engine/app/Globals.h"
#include "engine/app/ProjectInfo.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "formats/json/JSONEncoder.h"
#include "managers/assets/LoadManager.h"
#include "managers/session/RequestId.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/io/SecureRandom.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/net/URLLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <typeinfo>
#include <unordered_set>

namespace managers {

namespace {

constexpr std::string_view kTransactionManagerLog = "TransactionManager";
// Numbers above this travel as decimal text: the server stores them beyond
// the range its integer columns take as numbers.
constexpr double kLargeNumberThreshold = 1000000000;
constexpr int32_t kNumberDecimals = 10;

// The exact type is compared, so a class derived from Array does not count as a plain list and
// fixValue passes it through untouched.
bool isPlainList(const rt::Object& object) {
    return typeid(object) == typeid(rt::Array);
}

bool isPlainObject(const rt::Object& object) {
    return typeid(object) == typeid(rt::Object);
}

// NaN is tested first because it compares false with the threshold and would otherwise reach the
// rounding. Examples: 2500000000.6 becomes the text "2500000001", exactly 1000000000 stays a
// number, and 0.30000000000000004 becomes 0.3.
rt::Value fixNumber(const rt::Value& value) {
    const double number = value.toNumber();
    if (std::isnan(number))
        return rt::Value(0);
    if (number > kLargeNumberThreshold)
        return rt::Value(rt::num::toString(rt::num::round(number)));
    const double rounded = engine::MathUtils::round(number, kNumberDecimals);
    // Whole numbers stay in their integer type.
    if (!value.isDouble() && rounded == number)
        return value;
    return rt::Value(rounded);
}

// Copies lists and plain objects depth first, fixing the numbers on the way. The path holds just
// the containers being copied at this moment, from the outermost down to the current one; finding
// an object there again means a cycle.
rt::Value fixValue(const rt::Value& value, std::unordered_set<const rt::Object*>& path) {
    if (value.isNumber())
        return fixNumber(value);
    if (!value.isObject())
        return value;
    const rt::ObjectPtr& object = value.asObject();
    const bool isList = isPlainList(*object);
    if (!isList && !isPlainObject(*object))
        return value;
    // A structure that contains itself is sent as it is from the repeat on.
    if (!path.insert(object.get()).second)
        return value;
    rt::ObjectPtr copy;
    if (isList) {
        const auto& source = static_cast<const rt::Array&>(*object);
        // Holes stay holes: a list may declare far more entries than it holds.
        auto fixed = rt::Array::create();
        source.forEachElement(
            [&](uint32_t index, const rt::Value& item) { fixed->setAt(index, fixValue(item, path)); });
        // Setting elements extends the list only to the last one present, so the declared length
        // is restored here. A list of length 5 holding only index 0 would otherwise come out with
        // length 1.
        fixed->setLength(source.length());
        copy = fixed;
    } else {
        copy = rt::Object::create();
    }
    // This runs for lists too, since a list can carry named members beside its indexed elements.
    for (const auto& [name, member] : object->dynamicMembers())
        copy->dynamicMembers().set(name, fixValue(member, path));
    // Leaving the path lets the same object appear twice side by side: the second occurrence is
    // copied and fixed like the first instead of being taken for a cycle.
    path.erase(object.get());
    return rt::Value(copy);
}

} // namespace

// ---- start-up -----------------------------------------------------------------------------------

void TransactionManager::init() {
    // A second call changes nothing, so transactions already waiting survive it. The first call
    // clears the pre-transaction callbacks, so any added earlier are lost.
    if (m_Inited)
        return;
    s_PromiseQueue.clear();
    s_ScratchByteArray = rt::ByteArray::create();
    s_PreTransactionCallbacks.clear();
    resetCallbacks();
    m_Inited = true;
}

bool TransactionManager::inited1() {
    // This counts batches, not transactions: a batch that purge has emptied still makes the answer
    // false until exec takes it. The batch in flight is not considered.
    return m_Inited && s_PromiseQueue.empty();
}

// Leaves the registry with one entry, the retained handler for "serverMessage", which belongs to
// no queued transaction.
void TransactionManager::resetCallbacks() {
    s_CallbackList.clear();
    registerCallback("serverMessage", Callback(&handleServerMessage), kFlagsRetain);
}

void TransactionManager::reset() {
    // Clearing the flag lets the next init do its full work again, including registering the
    // "serverMessage" handler that is dropped below. With s_Id back at 0, that handler gets id 1.
    m_Inited = false;
    s_PromiseQueue.clear();
    s_RetryQueue.reset();
    s_CallbackList.clear();
    s_Id = 0;
    s_RetryCount = 0;
    s_RetryTimes = {0, 0, 0};
    s_LastCallIsComplete = true;
    s_LastCallArgs.reset();
    s_LastSendTime = 0;
    s_UpdateState = kUpdateIdle;
    s_ScratchByteArray.reset();
    s_TimeoutTriggered = false;
    s_LastTime = 0;
    s_CooldownTime = 0;
    s_PurgeAllCount = 0;
    s_DebugForceConnectionError = 0;
    s_PreTransactionCallbacks.clear();
    s_CurrentLoader.reset();
    // A tool's hold and observer end with the queue they watched: a held
    // queue left behind sends nothing for the next one.
    s_SendingHeld = false;
    s_QueueObserver = nullptr;
}

// ---- queueing -----------------------------------------------------------------------------------

void TransactionManager::queueList(std::string_view serviceName, Callback callback,
                                   std::vector<rt::Value> params) {
    if (!inited())
        return;
    createTransaction(serviceName, std::move(callback), std::move(params));
}

void TransactionManager::createTransaction(std::string_view serviceName, Callback callback,
                                           std::vector<rt::Value> params) {
    auto transaction = std::make_shared<TransactionVO>();
    transaction->m_Name = std::string(serviceName);
    // The callback is copied into the registry before the next line moves it into the transaction;
    // in the other order the registry would get an emptied one.
    transaction->m_CallbackId = registerCallback(serviceName, callback);
    transaction->m_Function = std::move(callback);
    transaction->m_Params = rt::Array::create(std::move(params));
    transaction->m_QueueTime = TimeManager::getTime();
    // The observer is handed the transaction's own parameter list before the number fixing done in
    // send, and before the transaction is in the queue.
    if (s_QueueObserver)
        s_QueueObserver(transaction->m_Name, transaction->m_Params);
    if (s_PromiseQueue.empty())
        s_PromiseQueue.emplace_back();
    s_PromiseQueue.front().push_back(std::move(transaction));
}

// An entry is made even for a null callback, so a call that ignores its reply still has its place
// in the order in which replies are matched. Ids count up from 1, and new entries go to the end to
// keep queue order.
int32_t TransactionManager::registerCallback(std::string_view serviceName, Callback callback,
                                             uint32_t flags) {
    auto entry = std::make_shared<TransactionCallbackVO>();
    entry->m_ServiceName = std::string(serviceName);
    entry->m_Function = std::move(callback);
    entry->m_Id = ++s_Id;
    entry->m_Flags = flags;
    s_CallbackList.push_back(entry);
    return entry->m_Id;
}

// The pointer belongs to the registry and is good only while the entry stays there; null means no
// entry has the id. Adding entries does not move it, as the list holds shared pointers.
TransactionManager::TransactionCallbackVO* TransactionManager::findCallbackById(int32_t id) {
    for (const auto& entry : s_CallbackList) {
        if (entry->m_Id == id)
            return entry.get();
    }
    return nullptr;
}

// An id that is no longer registered is ignored, so callers need not check whether the entry has
// gone already.
void TransactionManager::removeCallback(int32_t id) {
    auto found = std::find_if(s_CallbackList.begin(), s_CallbackList.end(),
                              [id](const auto& entry) { return entry->m_Id == id; });
    if (found != s_CallbackList.end())
        s_CallbackList.erase(found);
}

std::string newRequestId() {
    std::array<uint8_t, 16> bytes{};
    if (!rt::fillSecureRandom(bytes.data(), bytes.size())) {
        // Without the kernel's source the time and a count still make the
        // id unique to this player for the day the server keeps it.
        static uint32_t s_Fallback = 0;
        const auto now = static_cast<uint64_t>(TimeManager::getTime());
        const uint32_t count = ++s_Fallback;
        // Both numbers are stored lowest byte first. A time of 300 (0x12c) gives the bytes 2c 01
        // followed by six zeros, and the count in the next four bytes separates ids made in the
        // same millisecond.
        for (size_t index = 0; index < 8; ++index)
            bytes[index] = static_cast<uint8_t>(now >> (8 * index));
        for (size_t index = 0; index < 4; ++index)
            bytes[8 + index] = static_cast<uint8_t>(count >> (8 * index));
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    id.reserve(bytes.size() * 2);
    // Each byte becomes two digits, high half first, so 16 bytes give 32 characters and a byte of
    // 0xa7 gives "a7".
    for (const uint8_t byte : bytes) {
        id.push_back(kDigits[byte >> 4]);
        id.push_back(kDigits[byte & 15]);
    }
    return id;
}

void TransactionManager::purge(std::string_view serviceName, const rt::ObjectPtr& condition) {
    const size_t batchCount = s_PromiseQueue.size();
    for (size_t index = 0; index < batchCount && index < s_PromiseQueue.size(); ++index)
        purgeQueue(s_PromiseQueue[index], kPurgeTypeDelete, serviceName, condition);
    // Transactions in s_RetryQueue may already have reached the server, so they are marked rather
    // than removed: their callback entries must stay for a reply that may still come.
    if (s_RetryQueue)
        purgeQueue(*s_RetryQueue, kPurgeTypeCancel, serviceName, condition);
}

bool TransactionManager::answerHeld(std::string_view serviceName, const rt::ArrayPtr& entry) {
    for (Batch& batch : s_PromiseQueue) {
        for (size_t index = 0; index < batch.size(); ++index) {
            // A copy of the shared pointer, not a reference into the batch: the erase below would
            // otherwise destroy the transaction before its callback is run.
            const TransactionPtr transaction = batch[index];
            if (transaction->m_Name != serviceName)
                continue;
            batch.erase(batch.begin() + static_cast<std::ptrdiff_t>(index));
            // The transaction and its registry entry are gone before the callback runs, so the
            // callback may queue or purge freely; the loops are left right after it and touch no
            // changed container.
            removeCallback(transaction->m_CallbackId);
            auto reply = rt::Array::create();
            auto header = rt::Object::create();
            header->set("serviceName", rt::Value(std::string(serviceName)));
            reply->push(rt::Value(header));
            // Item 0 of the entry is skipped because the new header takes its place: [x, 5] is
            // delivered as [header, 5]. A null entry gives a reply with the header alone.
            for (uint32_t at = 1; entry && at < entry->length(); ++at)
                reply->push(entry->at(at));
            if (transaction->m_Function)
                transaction->m_Function(reply);
            return true;
        }
    }
    return false;
}

void TransactionManager::purgeQueue(Batch& batch, uint32_t purgeType, std::string_view serviceName,
                                    const rt::ObjectPtr& condition) {
    for (size_t index = 0; index < batch.size();) {
        TransactionVO& transaction = *batch[index];
        if (transaction.m_Name != serviceName || !matchesCondition(transaction, condition)) {
            ++index;
            continue;
        }
        if (purgeType == kPurgeTypeDelete) {
            // The callback goes first, because erasing can destroy the transaction this reference
            // points to. The index then stays put, as the next transaction has moved into its
            // position.
            removeCallback(transaction.m_CallbackId);
            batch.erase(batch.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            transaction.m_CancelRetry = true;
            ++index;
        }
    }
}

// All pairs of the condition must match. With the condition {"0": 7}, the parameters [7, 1] match
// and [8, 1] do not. No condition, or a transaction without parameters, counts as a match.
bool TransactionManager::matchesCondition(const TransactionVO& transaction, const rt::ObjectPtr& condition) {
    if (!condition || transaction.m_Params->length() == 0)
        return true;
    const rt::ArrayPtr pairs = engine::Utils::describeObject(rt::Value(condition));
    if (!pairs)
        return true;
    for (const rt::Value& pairValue : pairs->items()) {
        const auto pair = pairValue.as<rt::Array>();
        if (!pair)
            continue;
        const rt::Value key = pair->at(0);
        const rt::Value expected = pair->at(1);
        if (!transaction.m_Params->get(key.toString()).looseEquals(expected))
            return false;
    }
    return true;
}

// ---- pre-transaction callbacks -------------------------------------------------------------------

void TransactionManager::addPreTransactionCallback(PreTransactionCallback callback) {
    if (!callback)
        return;
    // A callback already in the list is not added twice, so it runs once per walk however often it
    // is registered.
    if (std::find(s_PreTransactionCallbacks.begin(), s_PreTransactionCallbacks.end(), callback) !=
        s_PreTransactionCallbacks.end())
        return;
    s_PreTransactionCallbacks.push_back(std::move(callback));
}

void TransactionManager::removePreTransactionCallback(const PreTransactionCallback& callback) {
    // The slot is emptied, not removed: the list may be walked right now.
    auto found = std::find(s_PreTransactionCallbacks.begin(), s_PreTransactionCallbacks.end(), callback);
    if (found != s_PreTransactionCallbacks.end())
        *found = nullptr;
}

void TransactionManager::runPreTransactionCallbacks() {
    // By index: a callback may add callbacks (they run in this walk too).
    for (size_t index = 0; index < s_PreTransactionCallbacks.size(); ++index) {
        // Copied out of the list, because a callback that adds another can make the vector
        // reallocate while this one is still running.
        const PreTransactionCallback callback = s_PreTransactionCallbacks[index];
        if (callback)
            callback();
    }
    // Emptied slots are removed only after the walk, when no index into the list is in use any
    // more.
    cleanPreTransactionCallbacks();
}

void TransactionManager::cleanPreTransactionCallbacks() {
    std::erase_if(s_PreTransactionCallbacks,
                  [](const PreTransactionCallback& callback) { return !callback; });
}

// ---- the pump and the sender ---------------------------------------------------------------------

void TransactionManager::updateStage0() {
    const double now = TimeManager::getTime();
    if (s_UpdateState == kUpdateTriggered || s_LastTime - now <= kMaxUpdateThresholdMs) {
        s_LastTime = now;
        s_UpdateState = kUpdateExec;
    }
}

void TransactionManager::updateStage1() {
    if (s_UpdateState == kUpdateExec)
        exec();
}

void TransactionManager::exec() {
    if (!inited() || s_SendingHeld)
        return;
    const double now = TimeManager::getTime();
    if (now < s_CooldownTime)
        return;
    // Nothing new is sent while a reply is outstanding; transactions queued meanwhile gather in
    // the waiting batch.
    if (!s_LastCallIsComplete) {
        checkWatchdog(now);
        return;
    }

    // Set only after the checks above have passed. A pump stopped by a hold, a cooldown or an
    // outstanding reply stays armed, and the next updateStage1 tries again.
    s_UpdateState = kUpdateIdle;
    // Marks set by purge take effect here, before a re-send. If every transaction was cancelled,
    // the queue is left empty and the code below goes on to a new batch in the same call.
    if (s_RetryQueue && !s_RetryQueue->empty()) {
        std::erase_if(*s_RetryQueue, [](const TransactionPtr& transaction) {
            if (!transaction->m_CancelRetry)
                return false;
            removeCallback(transaction->m_CallbackId);
            return true;
        });
    }
    if (s_RetryQueue && !s_RetryQueue->empty()) {
        // A re-send of the batch in flight.
        const auto slot = static_cast<size_t>(s_RetryCount);
        if (slot >= s_RetryTimes.size())
            s_RetryTimes.resize(slot + 1, 0);
        // Milliseconds since the previous send, one slot per re-send. A first re-send 4 seconds
        // after the original send stores 4000 in slot 0 and raises the count to 1.
        s_RetryTimes[slot] = rt::num::toInt32(now - s_LastSendTime);
        ++s_RetryCount;
    } else {
        s_RetryCount = 0;
        // Run before the front batch is taken, so what the callbacks queue travels in this batch,
        // even if nothing was waiting before.
        runPreTransactionCallbacks();
        if (!s_PromiseQueue.empty()) {
            s_RetryQueue = std::make_shared<Batch>(std::move(s_PromiseQueue.front()));
            s_PromiseQueue.erase(s_PromiseQueue.begin());
        }
    }
    if (s_RetryQueue && !s_RetryQueue->empty())
        send();
}

void TransactionManager::send() {
    // Worked out once, because the checksum and the form field must carry the same text. Until the
    // first synchronisation there is no server time to extrapolate, so "0" is sent.
    const std::string timestamp =
        TimeManager::serverTime() == 0 ? std::string("0") : rt::num::toString(TimeManager::getServerTime());

    auto batch = rt::Array::create();
    // The batch is built from fixed copies, leaving the queued parameters as they were, so each
    // re-send starts from the original values.
    for (const TransactionPtr& transaction : *s_RetryQueue)
        batch->push(
            rt::Array::of({transaction->m_Name, fixNumbericFields(rt::Value(transaction->m_Params))}));

    // The server recomputes this over the same three values and refuses the
    // batch (0x80000003) when they differ.
    if (!s_ScratchByteArray)
        s_ScratchByteArray = rt::ByteArray::create();
    s_ScratchByteArray->clear();
    s_ScratchByteArray->writeObject(rt::Array::of({game::Globals::phpSessID, timestamp, batch}));
    const uint32_t crc = engine::Crc::crcFromByteArray(s_ScratchByteArray.get(),
                                                       static_cast<int32_t>(s_ScratchByteArray->position()));

    // The batch is encoded a second time on its own, since the scratch bytes also hold the session
    // id and the timestamp, which travel as separate fields.
    rt::ByteArray encoded;
    encoded.writeObject(batch);

    auto variables = rt::Object::create();
    variables->set("phpSessId", game::Globals::phpSessID);
    variables->set("projectId", std::to_string(game::ProjectInfo::PROJECT_HASH()));
    variables->set("sessionKey", game::Globals::getSessionKey());
    variables->set("timestamp", timestamp);
    variables->set("crc", std::to_string(crc));
    variables->set("batchDataEncoded2", engine::FastBase64::encode(encoded));
    // Kept so that checkWatchdog can put the unanswered batch into its report.
    s_LastCallArgs = rt::Array::of({batch});

    game::Globals::ensureSettingsLoaded();
    LoadManager::Options options;
    options.vars = variables;
    options.method = LoadManager::kPost;
    options.onFault = LoadManager::Handler(&onTransactionError);
    options.timeout = rt::num::toInt32(kTransactionResultTimeoutInSecs * 1000);
    s_CurrentLoader = LoadManager::urlReqEx(game::Globals::TRANSACTIONS_URL + std::string(kTransactionsPath),
                                            LoadManager::Handler(&transactionResult), options);
    // The base for both the watchdog's elapsed time and the interval recorded at the next re-send.
    s_LastSendTime = TimeManager::getTime();
    s_LastCallIsComplete = false;
}

// Runs from exec while a reply is outstanding. The limit is 50 seconds, so 50000 ms is still in
// time and 50001 ms is not.
void TransactionManager::checkWatchdog(double now) {
    if (s_TimeoutTriggered)
        return;
    const double elapsed = now - s_LastSendTime;
    if (elapsed <= kTransactionResultTimeoutInSecs * 1000)
        return;
    auto data = rt::Object::create();
    data->set("varData1", s_LastCallArgs ? rt::Value(getJsonString(s_LastCallArgs)) : rt::Value::null());
    // The retry times are in milliseconds and the elapsed time in seconds: "(4000, 3500, 0)
    // seconds: 50.2" means two re-sends, then 50200 ms without an answer. Slots not yet used show
    // as 0.
    logConnectionLost("TransactionManager timeout: (" + joinRetryTimes(s_RetryTimes.size()) +
                          ") seconds: " + rt::num::toString(elapsed / 1000),
                      data);
    // Once per run: the frame driver's recovery takes over from here.
    s_TimeoutTriggered = true;
    SessionServices::get().transactionErrorWithModal("lost_connection_title", kLostConnectionInfoTag);
}

// ---- helpers ------------------------------------------------------------------------------------

rt::Value TransactionManager::fixNumbericFields(const rt::Value& value) {
    std::unordered_set<const rt::Object*> path;
    return fixValue(value, path);
}

// An encoding error is returned as text instead of thrown, so a report can still be made. Removing
// backslashes also removes JSON escapes, so the result is for reading and may not parse.
std::string TransactionManager::getJsonString(const rt::ArrayPtr& list) {
    std::string text;
    try {
        text = formats::json::JSONEncoder(rt::Value(list)).getString();
    } catch (const std::exception& error) {
        return std::string("<unencodable: ") + error.what() + ">";
    }
    std::erase_if(text, [](char c) { return c == '/' || c == '\\'; });
    return text;
}

std::string TransactionManager::joinRetryTimes(size_t count) {
    std::string text;
    for (size_t index = 0; index < count && index < s_RetryTimes.size(); ++index) {
        if (index != 0)
            text += ", ";
        text += std::to_string(s_RetryTimes[index]);
    }
    return text;
}

// The report is itself a queued transaction, so it waits behind the batch in flight and reaches
// the server only when a later batch is sent.
void TransactionManager::logConnectionLost(std::string_view message, const rt::ObjectPtr& data) {
    rt::Log::info(kTransactionManagerLog, message);
    reportIssue(message, data);
}

void TransactionManager::reportIssue(std::string_view message, const rt::ObjectPtr& data) {
    // When the caller passes an object, the fields are written into that object, not into a copy.
    // A "varData2" it already has is kept; otherwise the build identifier fills it.
    rt::ObjectPtr issue = data ? data : rt::Object::create();
    issue->set("issueMsg", std::string(message));
    if (!issue->hasOwnProperty("varData2"))
        issue->set("varData2", game::Globals::s_BuildIdentifier);
    queue(kLogIssue, nullptr, issue);
}

void TransactionManager::simulateLostConnection() {
    // send reads the key each time it builds a request, so this affects the next send, re-sends
    // included, but not a request already on its way.
    game::Globals::setSessionKey("2");
}

} // namespace managers
