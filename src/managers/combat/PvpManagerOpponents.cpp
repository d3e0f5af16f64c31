// The opponent search, loading other players for a raid and the attack check.
#include "managers/combat/PvpManager.h"

#include "engine/defs/Macro.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace managers {

const rt::EventListener& PvpManager::searchTickListener() {
    // A free function's delegate: every copy equals it, so it can be removed.
    static const rt::EventListener listener(&PvpManager::onSearchTick);
    return listener;
}

// ---- the search ------------------------------------------------------------------------------

void PvpManager::getPvpOpponent(PlayerCallback callback, const std::vector<int32_t>& excluded) {
    // One search at a time: a call while another runs is ignored, and its callback is not kept. A
    // search goes from kSearchingStateNone to kSearchingStateId (asking), then to
    // kSearchingStatePlayer (loading), or to kSearchingStateWaiting and back to asking when no
    // opponent was found.
    if (!callback || s_SearchingState != kSearchingStateNone)
        return;
    s_OpponentCallbackSuccess = std::move(callback);
    s_SearchAttempts = 0;
    s_BadPlayerList = excluded;
    sendSearch();
}

void PvpManager::sendSearch() {
    // The attempt number goes first; the list of excluded ids follows only if there are any.
    std::vector<rt::Value> params{rt::Value(s_SearchAttempts)};
    if (!s_BadPlayerList.empty()) {
        auto list = rt::Array::create();
        for (int32_t id : s_BadPlayerList)
            list->push(rt::Value(id));
        params.emplace_back(list);
    }
    s_SearchingState = kSearchingStateId;
    TransactionManager::queueList(
        kGetRandomPvpOpponent, TransactionManager::Callback(&PvpManager::onSearchReply), std::move(params));
    TransactionManager::flush();
}

void PvpManager::onSearchReply(const rt::ArrayPtr& reply) {
    // A reply after a stop (or to an older search) changes nothing.
    if (s_SearchingState != kSearchingStateId)
        return;
    // A missing id counts as 0; 0 and -1 both mean that no opponent was found, and another try is
    // scheduled.
    s_PlayerId = reply && reply->length() > 1 ? reply->at(1).toInt32() : 0;
    if (s_PlayerId != 0 && s_PlayerId != -1) {
        s_SearchingState = kSearchingStatePlayer;
        loadPvpPlayer(s_PlayerId, &PvpManager::onOpponentLoaded);
        return;
    }
    s_NextSearchTime = rt::num::toInt32(TimeManager::getServerTime() + kSearchRetrySeconds);
    // Added as a double, so the sum itself can't overflow an int32_t.
    s_SearchAttempts = rt::num::toInt32(static_cast<double>(s_SearchAttempts) + 1);
    s_SearchingState = kSearchingStateWaiting;
    if (const auto& timer = TimeManager::secondTimer())
        timer->addEventListener(rt::Event::kTimer, searchTickListener());
}

void PvpManager::onSearchTick(rt::Event&) {
    // Strictly later: with s_NextSearchTime at 100, a tick at 100 still waits and one at 101
    // searches.
    if (s_SearchingState != kSearchingStateWaiting || TimeManager::getServerTime() <= s_NextSearchTime)
        return;
    // Removed before the next request, because a reply without an opponent adds the listener
    // again.
    if (const auto& timer = TimeManager::secondTimer())
        timer->removeEventListener(rt::Event::kTimer, searchTickListener());
    sendSearch();
}

void PvpManager::onOpponentLoaded(const PlayerHandle& player) {
    // stopOpponentLookup clears s_OpponentCallbackSuccess, so the callback is taken out first. The
    // state is set to none beforehand because this load is over and has nothing left to cancel.
    PlayerCallback callback = std::move(s_OpponentCallbackSuccess);
    s_SearchingState = kSearchingStateNone;
    stopOpponentLookup();
    // The callback may start the next search.
    if (callback)
        callback(player);
    else
        PvpPlayerServices::get().cleanup(player);
}

// Ends the search in whichever state it is. A request already sent isn't recalled; its reply is
// ignored while the state is no longer kSearchingStateId.
void PvpManager::stopOpponentLookup() {
    // Needs the old state and s_PlayerId, so it comes before both are reset.
    if (s_SearchingState == kSearchingStatePlayer)
        cancelPlayerLoad(s_PlayerId);
    s_PlayerId = -1;
    s_OpponentCallbackSuccess = nullptr;
    if (s_SearchingState == kSearchingStateWaiting) {
        if (const auto& timer = TimeManager::secondTimer())
            timer->removeEventListener(rt::Event::kTimer, searchTickListener());
    }
    s_SearchingState = kSearchingStateNone;
}

// ---- loading players -------------------------------------------------------------------------

void PvpManager::loadPvpPlayer(int32_t playerId, PlayerCallback callback) {
    // A load already running for this id is joined, not started again; the new callback then
    // replaces the earlier one.
    if (!s_PendingPlayers.count(playerId)) {
        // The entry exists before makePlayer runs, so a data callback that comes during the call
        // can still set isDataLoaded.
        s_PendingPlayers[playerId] = PendingPlayer{};
        PlayerHandle player =
            PvpPlayerServices::get().makePlayer(playerId, [playerId] { onPlayerDataLoaded(playerId); });
        if (!player) {
            s_PendingPlayers.erase(playerId);
            return;
        }
        s_PendingPlayers[playerId].player = std::move(player);
        PlayerInfoManager::getPlayerInfo(playerId, &PvpManager::onPlayerInfoLoaded);
    }
    s_PendingCallbacks[playerId] = std::move(callback);
}

// Drops just the callback. The load runs on, and completeLoad hands the finished player to cleanup
// unless a new loadPvpPlayer call for the id has set a callback by then.
void PvpManager::cancelPlayerLoad(int32_t playerId) {
    s_PendingCallbacks.erase(playerId);
}

void PvpManager::onPlayerDataLoaded(int32_t playerId) {
    const auto pending = s_PendingPlayers.find(playerId);
    if (pending == s_PendingPlayers.end())
        return;
    pending->second.isDataLoaded = true;
    completeLoad(playerId);
}

void PvpManager::onPlayerInfoLoaded(const std::shared_ptr<PlayerInfoVO>& info) {
    if (!info)
        return;
    const auto pending = s_PendingPlayers.find(info->m_Id);
    if (pending == s_PendingPlayers.end())
        return;
    pending->second.info = info;
    PvpPlayerServices::get().setPlayerInfo(pending->second.player, info);
    completeLoad(info->m_Id);
}

// Called after each of the two parts, saved data and player info, in whichever order they arrive;
// the call that finds both finishes the load.
void PvpManager::completeLoad(int32_t playerId) {
    const auto pending = s_PendingPlayers.find(playerId);
    if (pending == s_PendingPlayers.end() || !pending->second.player || !pending->second.isDataLoaded ||
        !pending->second.info)
        return;
    // The handle is copied before its entry is erased, and both entries are gone before the
    // callback runs, so the callback may load the same player again.
    const PlayerHandle player = pending->second.player;
    s_PendingPlayers.erase(pending);
    PlayerCallback callback;
    if (const auto found = s_PendingCallbacks.find(playerId); found != s_PendingCallbacks.end()) {
        callback = std::move(found->second);
        s_PendingCallbacks.erase(found);
    }
    if (callback)
        callback(player);
    else
        PvpPlayerServices::get().cleanup(player);
}

void PvpManager::battlePlayer(int32_t playerId) {
    // A key of its own per call: two raids on one id load two players.
    static int32_t nextKey = 0;
    const int32_t key = ++nextKey;
    PlayerHandle player = PvpPlayerServices::get().makePlayer(playerId, [key] {
        // The handle stays in s_BattlePlayers until the data arrives. After resetOpponents the key
        // isn't found and no raid starts.
        const auto found = s_BattlePlayers.find(key);
        if (found == s_BattlePlayers.end())
            return;
        const PlayerHandle loaded = found->second;
        s_BattlePlayers.erase(found);
        PvpPlayerServices::get().startBattleWithPlayer(loaded);
    });
    if (player)
        s_BattlePlayers[key] = std::move(player);
}

// ---- checks and formulas ---------------------------------------------------------------------

void PvpManager::checkPvp(int32_t playerId, CheckCallback callback) {
    TransactionManager::queue(kCheckPvp, TransactionManager::Callback([callback](const rt::ArrayPtr& reply) {
                                  const int32_t code =
                                      reply && reply->length() > 1 ? reply->at(1).toInt32() : 0;
                                  if (callback)
                                      callback(code);
                              }),
                              playerId);
}

bool PvpManager::canPvpAtLevel(int32_t level) {
    return level >= game::Macro::getVal("pvpUnlockPlayerLevel", 0, 0);
}

// Medals times the rate, rounded to the nearest multiple of step with halves going up, and at
// least the minimum. With a rate of 0.5, step 10 and minimum 20, 130 medals give 65, rounded to
// 70; 10 medals give 5, rounded to 10 and raised to 20.
int32_t PvpManager::getMedalBonusLunar(int32_t medals) {
    constexpr std::string_view key = "pvpLunarBonus";
    const double perMedal = game::Macro::getVal(key, 0, 0);
    const double step = game::Macro::getVal(key, 0, 1);
    const double minimum = game::Macro::getVal(key, 0, 2);
    const double rounded = step * std::floor(medals * perMedal / step + 0.5);
    return std::max(rt::num::toInt32(rounded), rt::num::toInt32(minimum));
}

void PvpManager::resetOpponents() {
    // Checked before the state is reset below, since the state tells whether the tick listener is
    // registered.
    if (s_SearchingState == kSearchingStateWaiting) {
        if (const auto& timer = TimeManager::secondTimer())
            timer->removeEventListener(rt::Event::kTimer, searchTickListener());
    }
    s_PendingPlayers.clear();
    s_PendingCallbacks.clear();
    s_BattlePlayers.clear();
    s_SearchingState = kSearchingStateNone;
    s_SearchAttempts = 0;
    s_NextSearchTime = 0;
    s_PlayerId = -1;
    s_OpponentCallbackSuccess = nullptr;
    s_BadPlayerList.clear();
}

} // namespace managers
