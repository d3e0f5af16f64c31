/*
 * Gathers lookups of player summaries, sends them as one request when a transaction batch is about
 * to go out, and caches what comes back. A lookup waits in a queue; the pre-transaction hook
 * collects the ids, and onReply fills the cache before it answers the callbacks from it. The hook
 * is registered exactly while the queue holds something. playerInfoFromObject is the one place
 * that creates or rewrites a cached summary, so every caller that parses a player object also
 * refreshes the cache.
 */
#include "managers/social/PlayerInfoManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/util/NameRule.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <set>
#include <unordered_map>

namespace managers {

namespace {

// One pending lookup.
struct InfoTransaction {
    PlayerInfoManager::InfoCallback single;
    PlayerInfoManager::InfosCallback multiple;
    std::vector<int32_t> ids;
    // Selects which of the two callbacks is used; the other is left empty.
    bool isSingle = true;
    // Set once the ids have been gathered for a request. onReply leaves lookups without this mark
    // in the queue.
    bool isSent = false;
};

// The summaries by id, with the ids from the least to the most recently
// filled: past kMaxCachedInfos the least recent goes. A screen that still
// holds a dropped summary keeps it as it was; the next reply naming that
// player makes a new one.
struct PlayerInfoCache {
    // The entry remembers its node in ages, so a refill can move that node without searching the
    // list. List iterators stay valid when other nodes are added, moved or removed.
    struct Entry {
        PlayerInfoManager::InfoPtr info;
        std::list<int32_t>::iterator age;
    };
    // Both containers hold the same ids, so any insertion or removal has to be made in both.
    std::unordered_map<int32_t, Entry> byId;
    std::list<int32_t> ages;
};

PlayerInfoCache& playerInfoCache() {
    static PlayerInfoCache cache;
    return cache;
}

std::vector<InfoTransaction>& playerInfoQueue() {
    static std::vector<InfoTransaction> queue;
    return queue;
}

rt::Value playerInfoValue(const rt::Value& object, std::string_view key, const rt::Value& fallback) {
    return engine::Utils::getObjectVal(object, key, fallback);
}

int32_t playerInfoInt(const rt::Value& object, std::string_view key, int32_t fallback) {
    return playerInfoValue(object, key, rt::Value(fallback)).toInt32();
}

} // namespace

void PlayerInfoManager::getPlayerInfo(int32_t id, InfoCallback callback) {
    queue({id}, true, std::move(callback), nullptr);
}

void PlayerInfoManager::getPlayerInfos(std::vector<int32_t> ids, InfosCallback callback) {
    queue(std::move(ids), false, nullptr, std::move(callback));
}

void PlayerInfoManager::queue(std::vector<int32_t> ids, bool single, InfoCallback singleCallback,
                              InfosCallback multiple) {
    std::vector<InfoTransaction>& pending = playerInfoQueue();
    // Tested before the push: only the step from empty to non-empty registers the hook, so it is
    // registered once however many lookups follow.
    if (pending.empty())
        TransactionManager::addPreTransactionCallback(hook());
    pending.push_back(
        InfoTransaction{std::move(singleCallback), std::move(multiple), std::move(ids), single, false});
}

// A summary stamped at 1000 is fresh while server time is below 1180; at 1180 it counts as stale.
// A stale one gives null here and a new lookup, although findCached would still return it.
PlayerInfoManager::InfoPtr PlayerInfoManager::getCachedPlayerInfo(int32_t id, const InfoCallback& callback) {
    const InfoPtr cached = findCached(id);
    if (cached && cached->m_Timestamp + kTimeUntilRefresh > TimeManager::getServerTime()) {
        if (callback)
            callback(cached);
        return cached;
    }
    getPlayerInfo(id, callback);
    return nullptr;
}

// Reading doesn't change the age, so a summary that is often looked at but never refilled can
// still be the next to go.
PlayerInfoManager::InfoPtr PlayerInfoManager::findCached(int32_t id) {
    const auto found = playerInfoCache().byId.find(id);
    return found == playerInfoCache().byId.end() ? nullptr : found->second.info;
}

const TransactionManager::PreTransactionCallback& PlayerInfoManager::hook() {
    // A free function's delegate: every copy equals it, so it can be removed.
    static const TransactionManager::PreTransactionCallback callback(
        &PlayerInfoManager::onPreTransactionHook);
    return callback;
}

void PlayerInfoManager::onPreTransactionHook() {
    std::vector<int32_t> ids;
    std::set<int32_t> seen;
    for (InfoTransaction& transaction : playerInfoQueue()) {
        transaction.isSent = true;
        for (int32_t id : transaction.ids) {
            // The set filters repeats while the vector keeps the order of first request: lookups
            // of 7, 9 and of 9, 4 send 7, 9, 4.
            if (seen.insert(id).second)
                ids.push_back(id);
        }
    }
    if (ids.empty())
        return;
    auto list = rt::Array::create();
    for (int32_t id : ids)
        list->push(rt::Value(id));
    TransactionManager::queue(kGetPlayerInfos, TransactionManager::Callback(&PlayerInfoManager::onReply),
                              rt::Value(list));
}

// The cache is filled first because the callbacks are answered from it. A null or short reply
// skips that step, yet the sent lookups are still resolved with whatever the cache holds.
void PlayerInfoManager::onReply(const rt::ArrayPtr& reply) {
    if (reply && reply->length() > 1) {
        if (const rt::ArrayPtr players = reply->at(1).as<rt::Array>()) {
            for (const rt::Value& object : players->items())
                playerInfoFromObject(object);
        }
    }
    // Callbacks may queue new lookups: resolve from a copy, then drop what was sent.
    std::vector<InfoTransaction> sent;
    std::vector<InfoTransaction>& pending = playerInfoQueue();
    for (InfoTransaction& transaction : pending) {
        if (transaction.isSent)
            sent.push_back(std::move(transaction));
    }
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [](const InfoTransaction& t) { return t.isSent; }),
        pending.end());
    // This comes before the callbacks run: one that queues a new lookup finds the queue empty and
    // registers the hook again, which a later removal would undo.
    if (pending.empty())
        TransactionManager::removePreTransactionCallback(hook());
    for (const InfoTransaction& transaction : sent) {
        std::vector<InfoPtr> infos;
        for (int32_t id : transaction.ids) {
            // Any cached summary serves, including one from an earlier reply.
            InfoPtr info = findCached(id);
            // Stops instead of skipping: for 7, 9, 4 with 9 unknown the callback receives only 7.
            // The caller has to compare the count with what it asked for.
            if (!info)
                break;
            infos.push_back(std::move(info));
        }
        if (transaction.isSingle) {
            if (transaction.single)
                transaction.single(infos.empty() ? nullptr : infos.front());
        } else if (transaction.multiple) {
            transaction.multiple(infos);
        }
    }
}

// Finds or creates the player's slot, then overwrites it in place, so everyone who holds the
// pointer sees the new values. Keys missing from the object mostly fall back to defaults instead
// of keeping the earlier value.
PlayerInfoManager::InfoPtr PlayerInfoManager::playerInfoFromObject(const rt::Value& object) {
    const int32_t id = playerInfoInt(object, "player_id", -1);
    if (id < 1)
        return nullptr;
    PlayerInfoCache& cache = playerInfoCache();
    auto found = cache.byId.find(id);
    if (found == cache.byId.end()) {
        // Making room before the insertion keeps the cache from exceeding its limit. The front id
        // has to be used for the map before it is popped from the list.
        if (cache.byId.size() >= kMaxCachedInfos) {
            cache.byId.erase(cache.ages.front());
            cache.ages.pop_front();
        }
        // Added first, so that std::prev(end) below names this new node.
        cache.ages.push_back(id);
        found = cache.byId.emplace(id, PlayerInfoCache::Entry{std::make_shared<PlayerInfoVO>(id),
                                                              std::prev(cache.ages.end())})
                    .first;
    } else {
        // splice relinks the node at the recent end without copying it, so the iterator stored in
        // the entry stays valid.
        cache.ages.splice(cache.ages.end(), cache.ages, found->second.age);
    }
    const InfoPtr slot = found->second.info;
    PlayerInfoVO& info = *slot;
    // Names are shown as they are, never looked up as texts, and kept no
    // longer than a name may be (a player's or an alliance's, 16 characters
    // both) before anything lays them out.
    constexpr size_t kNameMaxLength = static_cast<size_t>(engine::NameRule::kMaxLength);
    info.m_Name = engine::TextUtils::capped(
        playerInfoValue(object, "username", rt::Value(LocalizationManager::msg("no_name"))).toString(),
        kNameMaxLength);
    const rt::Value title = object.get("playerTitle");
    // Any title that converts to false, such as 0, is stored as -1.
    info.m_PlayerTitle = title.toBoolean() ? title.toInt32() : -1;
    info.m_Medals = playerInfoInt(object, "medals", 0);
    info.m_Level = playerInfoInt(object, "level", 0);
    info.m_TotalLunarJacked = playerInfoValue(object, "lunarJacked", rt::Value(0)).toNumber();
    info.m_AllianceId = playerInfoInt(object, "alliance_id", -1);
    if (info.m_AllianceId < 0) {
        info.m_AllianceRank = PlayerInfoVO::kRankNoAlliance;
    } else {
        info.m_AllianceRank = playerInfoInt(object, "alliance_rank", PlayerInfoVO::kRankNoAlliance);
        // An alliance id with a rank above the highest member rank counts as no membership, so the
        // id is cleared again. Name and icons are written only for a member; check m_AllianceId
        // before using them.
        if (info.m_AllianceRank > PlayerInfoVO::kHighestMemberRank) {
            info.m_AllianceId = -1;
        } else {
            info.m_AllianceName = engine::TextUtils::capped(
                playerInfoValue(object, "alliance_name", rt::Value("")).toString(), kNameMaxLength);
            info.m_AllianceIconId = playerInfoInt(object, "icon_id", 0);
            info.m_AllianceIconEvo = playerInfoInt(object, "icon_evo_id", 0);
            info.m_AllianceIconSkin = playerInfoInt(object, "iconSkinId", 0);
        }
    }
    // Starts a new freshness period, whichever reply the object came from, a leaderboard's
    // included.
    info.m_Timestamp = TimeManager::getServerTime();
    return slot;
}

// The caller owns the vector but shares the summaries in it. A player listed twice appears twice,
// both times as the same object.
std::unique_ptr<std::vector<PlayerInfoManager::InfoPtr>>
PlayerInfoManager::playerInfosFromArray(const rt::ArrayPtr& list) {
    if (!list)
        return nullptr;
    auto infos = std::make_unique<std::vector<InfoPtr>>();
    for (const rt::Value& object : list->items()) {
        if (InfoPtr info = playerInfoFromObject(object))
            infos->push_back(std::move(info));
    }
    if (infos->empty())
        return nullptr;
    return infos;
}

namespace {
// Comparing instead of subtracting avoids overflow and keeps fractions: 0.5 against 0.2 gives -1,
// where a difference cut to an integer would give 0.
template <typename T> int32_t playerInfoHighToLow(T a, T b) {
    if (a < b)
        return 1;
    if (a > b)
        return -1;
    return 0;
}
} // namespace

int32_t PlayerInfoManager::playerInfoSortByMedals(const PlayerInfoVO& a, const PlayerInfoVO& b) {
    return playerInfoHighToLow(a.m_Medals, b.m_Medals);
}

int32_t PlayerInfoManager::playerInfoSortByLunarJacked(const PlayerInfoVO& a, const PlayerInfoVO& b) {
    return playerInfoHighToLow(a.m_TotalLunarJacked, b.m_TotalLunarJacked);
}

size_t PlayerInfoManager::queuedCount() {
    return playerInfoQueue().size();
}

void PlayerInfoManager::reset() {
    // Has to look at the queue before it is cleared, since a non-empty queue is what tells that
    // the hook is registered. The waiting callbacks are dropped uncalled.
    if (!playerInfoQueue().empty())
        TransactionManager::removePreTransactionCallback(hook());
    playerInfoQueue().clear();
    playerInfoCache().byId.clear();
    playerInfoCache().ages.clear();
}

size_t PlayerInfoManager::cachedCount() {
    return playerInfoCache().byId.size();
}

} // namespace managers
