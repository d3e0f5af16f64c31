/*
 * Fetches the battle log, closes overdue raids, hands out battle records in batches, works out
 * medal changes and fills in player summaries for replays. Replies carry their list at index 1,
 * and recordsFromArray turns it into shared records. Record requests wait in a queue until a
 * pre-transaction hook merges them into one request, whose reply answers them. Summary lookups run
 * one at a time, and each finished one starts the next. The log and the queues are static and last
 * until resetLog clears them.
 */
#include "managers/combat/PvpManager.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/combat/vo/BattleLogRecordVO.h"

#include "engine/util/Utils.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <set>
#include <utility>

namespace managers {

namespace {

// One pending request for records.
struct RecordTransaction {
    PvpManager::RecordCallback single;
    PvpManager::RecordsCallback multiple;
    std::vector<int32_t> ids;
    bool isSingle = false;
    // Set by onRecordsHook once the ids have gone into a batch; onRecordsReply answers and drops
    // just the requests that carry it.
    bool isSent = false;
};

std::vector<RecordTransaction>& pvpLogRecordQueue() {
    static std::vector<RecordTransaction> queue;
    return queue;
}

// A lookup of player summaries waiting for the one that runs.
struct PvpLogReplayLookup {
    PvpManager::Records records;
    std::function<void()> callback;
};

// The running lookup (its records and caller) and those waiting for it.
struct PvpLogReplayState {
    bool isRunning = false;
    PvpManager::Records lookupRecords;
    std::function<void()> callback;
    std::deque<PvpLogReplayLookup> waiting;
};

PvpLogReplayState& pvpLogReplayState() {
    static PvpLogReplayState state;
    return state;
}

int32_t pvpLogInt(const rt::Value& object, std::string_view key, int32_t missing) {
    return engine::Utils::getObjectVal(object, key, rt::Value(missing)).toInt32();
}

} // namespace

// ---- battle log ------------------------------------------------------------------------------

void PvpManager::loadBattleLog() {
    TransactionManager::queue(kGetBattleLog, TransactionManager::Callback(&PvpManager::onBattleLogReply));
}

// Passes the raw reply to the caller. Unlike loadBattleLog it neither closes raids nor touches
// s_BattleLog.
void PvpManager::getBattleLog(ReplyCallback callback) {
    TransactionManager::queue(kGetBattleLog, [callback = std::move(callback)](const rt::ArrayPtr& reply) {
        if (callback)
            callback(reply);
    });
}

// Rebuilds s_BattleLog from the reply. A raid that is not finalized although its battle time is
// over is closed on the way as a win for the defender. Without a list the stored log stays as it
// was, but the update is still announced.
void PvpManager::onBattleLogReply(const rt::ArrayPtr& reply) {
    const rt::ArrayPtr list = reply && reply->length() > 1 ? reply->at(1).as<rt::Array>() : nullptr;
    if (list) {
        Records records = recordsFromArray(list);
        const double now = TimeManager::getServerTime();
        for (const RecordPtr& record : records) {
            if (record->m_Finalized || s_ClosedBattles.count(record->m_Id) != 0)
                continue;
            // A raid begun less than a battle's length ago may still be running:
            // closing it now would take its attacker's report away.
            if (now - record->m_AttackTime <= kPvpBattleTime)
                continue;
            // The next log may still list this battle as not finalized; remembering the id keeps
            // its medals from being credited twice.
            s_ClosedBattles.insert(record->m_Id);
            // The defender goes first and as the winner, so the result is the change for the
            // defender's side.
            const int32_t change =
                rt::num::toInt32(getRankChange(record->m_DefenderMedals, record->m_AttackerMedals, true));
            finalizeBattle(record->m_DefenderId, record->m_Id, 0, 0, std::nullopt);
            PvpPlayerServices::get().adjustMedals(change);
        }
        // Newest first; the stable sort leaves battles of the same second in the reply's order.
        std::stable_sort(records.begin(), records.end(), [](const RecordPtr& a, const RecordPtr& b) {
            return sortRecordsByDate(*a, *b) < 0;
        });
        s_BattleLog = std::move(records);
    }
    PvpPlayerServices::get().battleLogUpdated();
}

// Takes records strictly later than `time`: with 100, a battle at 100 is left out and one at 101
// is in. No match gives nullopt, not an empty list.
std::optional<PvpManager::Records> PvpManager::getBattleRecordsAfterTime(int32_t time) {
    Records newer;
    for (const RecordPtr& record : s_BattleLog) {
        if (record->m_AttackTime > time)
            newer.push_back(record);
    }
    if (newer.empty())
        return std::nullopt;
    return newer;
}

// Puts the later battle first: times 200 and 100 give -1, the reverse gives 1. The caller's test
// for < 0 turns this into the strict order std::stable_sort needs.
int32_t PvpManager::sortRecordsByDate(const vo::BattleLogRecordVO& a, const vo::BattleLogRecordVO& b) {
    if (a.m_AttackTime > b.m_AttackTime)
        return -1;
    if (a.m_AttackTime < b.m_AttackTime)
        return 1;
    return 0;
}

// ---- records ---------------------------------------------------------------------------------

PvpManager::RecordPtr PvpManager::recordFromObject(const rt::Value& object) {
    if (!object.isObject() || !object.asObject())
        return nullptr;
    // An entry without a battleId gets the default -1 and yields no record. The other fields are
    // optional and fall back to their defaults.
    const rt::Value battleId = engine::Utils::getObjectVal(object, "battleId", rt::Value(-1));
    if (battleId.toInt32() == -1)
        return nullptr;
    auto record = std::make_shared<vo::BattleLogRecordVO>();
    record->m_Id = battleId.toInt32();
    record->m_Type = pvpLogInt(object, "battleType", kBattleTypePvp);
    record->m_AttackerId = pvpLogInt(object, "attackerId", 0);
    record->m_AttackerMedals = pvpLogInt(object, "attackerMedals", 0);
    record->m_DefenderId = pvpLogInt(object, "defenderId", 0);
    record->m_DefenderMedals = pvpLogInt(object, "defenderMedals", 0);
    record->m_AttackTime = pvpLogInt(object, "battleTime", 0);
    record->m_StarRating = engine::Utils::getObjectVal(object, "starRating", rt::Value(0)).toUint32();
    record->m_LunarStolen = pvpLogInt(object, "lunarStolen", 0);
    const rt::Value attackRecord = engine::Utils::getObjectVal(object, "record", rt::Value::null());
    if (attackRecord.isString())
        record->m_AttackRecord = attackRecord.asString();
    // Just the value 1 counts as finalized; with the key missing the raid is still open, and
    // onBattleLogReply may close it.
    record->m_Finalized = pvpLogInt(object, "finalized", 0) == 1;
    return record;
}

PvpManager::Records PvpManager::recordsFromArray(const rt::ArrayPtr& list) {
    Records records;
    if (!list)
        return records;
    // A battle is one record however often a reply repeats it (the first
    // copy counts), and a reply holds no more battles than one request names.
    std::set<int32_t> seen;
    for (const rt::Value& entry : list->items()) {
        // The limit counts kept records, so entries without an id and repeats don't use it up.
        if (records.size() >= kMaxRecordsPerReply)
            break;
        RecordPtr record = recordFromObject(entry);
        if (record && seen.insert(record->m_Id).second)
            records.push_back(std::move(record));
    }
    return records;
}

void PvpManager::getRecord(int32_t battleId, RecordCallback callback) {
    queueRecordTransaction({battleId}, true, std::move(callback), nullptr);
}

void PvpManager::getRecords(std::vector<int32_t> battleIds, RecordsCallback callback) {
    queueRecordTransaction(std::move(battleIds), false, nullptr, std::move(callback));
}

const TransactionManager::PreTransactionCallback& PvpManager::recordsHook() {
    // A free function's delegate: every copy equals it, so it can be removed.
    static const TransactionManager::PreTransactionCallback hook(&PvpManager::onRecordsHook);
    return hook;
}

size_t PvpManager::queuedRecordRequestCount() {
    return pvpLogRecordQueue().size();
}

void PvpManager::queueRecordTransaction(std::vector<int32_t> ids, bool single, RecordCallback singleCallback,
                                        RecordsCallback multiple) {
    std::vector<RecordTransaction>& pending = pvpLogRecordQueue();
    // The first waiting request registers the hook; later ones join the batch it will send.
    if (pending.empty())
        TransactionManager::addPreTransactionCallback(recordsHook());
    pending.push_back(
        RecordTransaction{std::move(singleCallback), std::move(multiple), std::move(ids), single, false});
}

// Merges the ids of the waiting requests into one kGetBattleRecords request, each id once:
// requests for {4, 7} and {7, 9} send 4, 7, 9.
void PvpManager::onRecordsHook() {
    std::vector<int32_t> ids;
    std::set<int32_t> seen;
    for (RecordTransaction& transaction : pvpLogRecordQueue()) {
        transaction.isSent = true;
        for (const int32_t id : transaction.ids) {
            if (seen.insert(id).second)
                ids.push_back(id);
        }
    }
    if (ids.empty())
        return;
    auto list = rt::Array::create();
    for (const int32_t id : ids)
        list->push(rt::Value(id));
    TransactionManager::queue(kGetBattleRecords, TransactionManager::Callback(&PvpManager::onRecordsReply),
                              rt::Value(list));
}

// Every request that went out is answered by this reply, with what it holds:
// an id the server does not know would otherwise be asked for with every
// batch and its callers would wait for ever.
void PvpManager::onRecordsReply(const rt::ArrayPtr& reply) {
    const rt::ArrayPtr list = reply && reply->length() > 1 ? reply->at(1).as<rt::Array>() : nullptr;
    const Records records = recordsFromArray(list);
    // Callbacks may ask for more records: resolve from a copy, then drop what was sent.
    std::vector<RecordTransaction> sent;
    std::vector<RecordTransaction>& pending = pvpLogRecordQueue();
    for (RecordTransaction& transaction : pending) {
        // Moving the request takes its callbacks and ids but leaves the isSent flag, which
        // erase_if below still reads.
        if (transaction.isSent)
            sent.push_back(std::move(transaction));
    }
    // The queue is cut down and the hook removed before a callback runs. A callback that asks for
    // another record can then register the hook anew; removing it afterwards would strand that
    // request.
    std::erase_if(pending, [](const RecordTransaction& transaction) { return transaction.isSent; });
    if (pending.empty())
        TransactionManager::removePreTransactionCallback(recordsHook());
    for (const RecordTransaction& transaction : sent) {
        Records taken;
        // Results follow the order of the requested ids, not of the reply. Ids the reply lacks are
        // left out: {4, 7, 9} without 7 gives the records 4 and 9.
        for (const int32_t id : transaction.ids) {
            const auto found = std::find_if(records.begin(), records.end(),
                                            [id](const RecordPtr& record) { return record->m_Id == id; });
            if (found != records.end())
                taken.push_back(*found);
        }
        if (transaction.isSingle) {
            if (transaction.single)
                transaction.single(taken.empty() ? nullptr : taken.front());
        } else if (transaction.multiple) {
            transaction.multiple(taken);
        }
    }
}

// ---- medals ----------------------------------------------------------------------------------

int32_t PvpManager::getMedalsDeltaFromRecord(const vo::BattleLogRecordVO& record, int32_t view) {
    // With kOffensiveCheck the side follows from the record: the attacker's view if the local
    // player attacked, else the defender's.
    const bool attackerView =
        view == kOffensiveOffensive ||
        (view == kOffensiveCheck && record.m_AttackerId == PvpPlayerServices::get().localPlayerId());
    // Each of the low three bits is one star: a rating of 5 (binary 101) is two stars.
    const int32_t stars = std::popcount(record.m_StarRating & 7u);
    const bool won = record.m_StarRating != 0;
    int32_t change = rankChangeWithStars(
        rt::num::toInt32(getRankChange(record.m_AttackerMedals, record.m_DefenderMedals, won)), stars);
    // The attacker can't lose more medals than they had: with 12 medals a change of -30 becomes
    // -12.
    if (attackerView)
        return change < 0 ? std::max(change, -record.m_AttackerMedals) : change;
    // The defender's result is the attacker's with the sign turned. A change of 30 against 20
    // medals is cut to 20 and returned as -20, while -15 becomes a gain of 15.
    if (change > 0)
        change = std::min(change, record.m_DefenderMedals);
    return -change;
}

// ---- player summaries for replays ------------------------------------------------------------

void PvpManager::loadReplayPlayerInfo(const Records& records, std::function<void()> callback) {
    // A call during a running lookup waits for it: dropping it would leave its caller waiting for ever.
    pvpLogReplayState().waiting.push_back(PvpLogReplayLookup{records, std::move(callback)});
    runReplayLookups();
}

// Starts waiting lookups until one has to ask PlayerInfoManager. Lookups whose records already
// carry both summaries are finished on the spot, and the loop goes on.
void PvpManager::runReplayLookups() {
    PvpLogReplayState& state = pvpLogReplayState();
    while (!state.isRunning && !state.waiting.empty()) {
        // Taken off the queue before its callback can run, since that callback may call
        // loadReplayPlayerInfo and come back in here.
        PvpLogReplayLookup next = std::move(state.waiting.front());
        state.waiting.pop_front();
        std::vector<int32_t> ids;
        std::set<int32_t> seen;
        const auto want = [&](int32_t id) {
            if (seen.insert(id).second)
                ids.push_back(id);
        };
        for (const RecordPtr& record : next.records) {
            if (!record)
                continue;
            if (!record->m_AttackerPlayerInfo)
                want(record->m_AttackerId);
            if (!record->m_DefenderPlayerInfo)
                want(record->m_DefenderId);
        }
        state.lookupRecords = std::move(next.records);
        if (ids.empty()) {
            if (next.callback)
                next.callback();
            continue;
        }
        // The state is complete before the call below, so an answer that comes back at once finds
        // its records and callback.
        state.isRunning = true;
        state.callback = std::move(next.callback);
        PlayerInfoManager::getPlayerInfos(std::move(ids), &PvpManager::onReplayInfos);
    }
}

// Writes the summaries into the shared records, so whoever holds them sees the result. A player
// missing from the answer keeps a null summary and is asked for again by the next lookup of that
// record.
void PvpManager::onReplayInfos(const std::vector<std::shared_ptr<PlayerInfoVO>>& infos) {
    PvpLogReplayState& state = pvpLogReplayState();
    const auto find = [&infos](int32_t id) -> std::shared_ptr<PlayerInfoVO> {
        for (const auto& info : infos) {
            if (info && info->m_Id == id)
                return info;
        }
        return nullptr;
    };
    for (const RecordPtr& record : state.lookupRecords) {
        if (!record)
            continue;
        if (!record->m_AttackerPlayerInfo)
            record->m_AttackerPlayerInfo = find(record->m_AttackerId);
        if (!record->m_DefenderPlayerInfo)
            record->m_DefenderPlayerInfo = find(record->m_DefenderId);
    }
    // The callback is taken out and the running flag cleared first, so a callback that asks for
    // another lookup can start it. The last call then finds nothing to do if one already runs.
    std::function<void()> callback = std::move(state.callback);
    state.callback = nullptr;
    state.isRunning = false;
    if (callback)
        callback();
    runReplayLookups();
}

// ---- view time -------------------------------------------------------------------------------

void PvpManager::endViewOfPlayer(int32_t playerId) {
    TransactionManager::queue(kSetFinishedViewTime, nullptr, rt::Value(playerId));
}

// Waiting requests and lookups are dropped without calling their callbacks.
void PvpManager::resetLog() {
    s_BattleLog.clear();
    s_ClosedBattles.clear();
    pvpLogRecordQueue().clear();
    TransactionManager::removePreTransactionCallback(recordsHook());
    pvpLogReplayState() = PvpLogReplayState();
}

} // namespace managers
