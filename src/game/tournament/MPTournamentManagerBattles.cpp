// Battles inside a pool: the check, the charge and the result sent to the
// server, the medal stakes, the rewards of ended pools, the losing test, the
// tournament party and the cache of tournament players met elsewhere.
#include "game/tournament/MPTournamentManager.h"

#include "engine/defs/loot/TournamentRewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/tournaments/MPPreBattleDialog.h"
#include "game/hud/tournaments/MPTournamentScrollItem.h"
#include "game/hud/tournaments/TournamentMultiplayerInfoDialog.h"
#include "game/player/Player.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/session/RequestId.h"
#include "managers/session/TransactionManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace game {

namespace {

using managers::TransactionManager;

// A reply's first result, null when missing.
rt::Value mpTournamentBattlesResult(const rt::ArrayPtr& reply) {
    // Index 0 is left aside and the result is read from index 1, so a reply needs at least two
    // entries; a null or shorter one gives a null value.
    return reply && reply->length() > 1 ? reply->at(1) : rt::Value::null();
}

} // namespace

// Overwrites both stakes each time, whatever the sign of the entry: "25" and "-25" both give win
// 25 and loss -25, and text without digits gives 0 and 0.
void MPTournamentManager::setStakes(const rt::Value& entry) {
    const double parsed = rt::num::parseInt(entry.toString());
    // parseInt of something without digits is NaN: no stakes then.
    const int32_t stake = std::isfinite(parsed) ? std::abs(rt::num::toInt32(parsed)) : 0;
    s_WinElo = stake;
    s_LoseElo = -stake;
}

// The callback moves into the queued closure, so it lives until the reply comes. onCanBattleReply
// stores the stakes first and then runs it.
void MPTournamentManager::canBattlePlayer(ReplyCallback callback, int32_t enemyId, int32_t poolId) {
    TransactionManager::queue(
        kTournamentCanBattlePlayer,
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& reply) {
            onCanBattleReply(callback, reply);
        }),
        rt::Value(enemyId), rt::Value(poolId));
}

void MPTournamentManager::onCanBattleReply(const ReplyCallback& callback, const rt::ArrayPtr& reply) {
    const rt::Value result = mpTournamentBattlesResult(reply);
    // A reply without an object result leaves the earlier stakes in place. Both numbers are stored
    // as the server sends them, with no sign applied here, unlike in setStakes.
    if (result.isObject()) {
        s_WinElo = result.get("win_elo").toInt32();
        s_LoseElo = result.get("lose_elo").toInt32();
    }
    // Called after the stakes are written, so the callback can read winElo() and loseElo() for
    // this opponent. The test matters because calling an empty std::function throws.
    if (callback)
        callback(reply);
}

// Unlike the check and the result, the charge carries a third argument, an id made anew by
// newRequestId() on each call.
void MPTournamentManager::chargeAttack(ReplyCallback callback, int32_t enemyId, int32_t poolId) {
    TransactionManager::queue(
        kTournamentChargeAttack,
        TransactionManager::Callback(
            [callback = std::move(callback)](const rt::ArrayPtr& reply) { onChargeReply(callback, reply); }),
        rt::Value(enemyId), rt::Value(poolId), rt::Value(managers::newRequestId()));
}

// Either way the pool is reloaded: it brings the server's new counts.
void MPTournamentManager::onChargeReply(const ReplyCallback& callback, const rt::ArrayPtr& reply) {
    // The callback runs before the reload is started, so what it reads from the pools is still the
    // state before this charge's new counts.
    if (callback)
        callback(reply);
    loadPoolInfo();
}

// The outcome is the first parameter here but the third argument of the service, after player and
// pool. Nothing is reloaded by this method itself; a caller that needs fresh data asks for it in
// its callback, as battleVictoryFromParams does.
void MPTournamentManager::tournamentBattleVictory(bool victory, ReplyCallback callback, int32_t playerId,
                                                  int32_t poolId, int32_t tournamentBattleId,
                                                  int32_t battleId) {
    TransactionManager::queue(
        kTournamentBattleVictory,
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& reply) {
            if (callback)
                callback(reply);
        }),
        rt::Value(playerId), rt::Value(poolId), rt::Value(victory), rt::Value(tournamentBattleId),
        rt::Value(battleId));
}

void MPTournamentManager::battleVictoryFromParams(bool victory, const rt::Value& params) {
    // The entries are read by position from index 1 on: {1, 17, 4, 90, 12} sends player 17, pool
    // 4, tournament battle 90 and battle 12. A value that is not an array gives a null list, and
    // each missing entry is sent as -1.
    const rt::ArrayPtr list = params.as<rt::Array>();
    const auto at = [&list](uint32_t index) {
        return list && index < list->length() ? list->at(index).toInt32() : -1;
    };
    tournamentBattleVictory(
        victory, [](const rt::ArrayPtr&) { loadInfo(); }, at(1), at(2), at(3), at(4));
}

// Sends the pool's own id, not its event's id, and passes no callback. The collected mark is not
// touched here; loadRewards sets it.
void MPTournamentManager::claimRewards(const TournamentPool& pool) {
    TransactionManager::queue(kClaimTournamentRewards, nullptr, rt::Value(pool.m_PoolId));
}

namespace {

// An attack on an ended pool can no longer be made: its opponent card and
// pre-battle dialog close.
void closeEndedPoolDialogs(const TournamentPool& pool) {
    // Both dialogs are matched by m_PoolId rather than by pointer, so one that holds another
    // object for the same pool is closed too. The isClosed() tests keep a dialog from being closed
    // twice.
    if (const auto card = hud::MPTournamentScrollItem::s_CurrentDialog.lock()) {
        if (card->getPool() && card->getPool()->m_PoolId == pool.m_PoolId && !card->isClosed())
            card->close();
    }
    if (auto* preBattle = hud::dialog::MPPreBattleDialog::s_CurrentDialog) {
        if (preBattle->getPool() && preBattle->getPool()->m_PoolId == pool.m_PoolId && !preBattle->isClosed())
            preBattle->close();
    }
}

} // namespace

// Each ended pool not yet collected is marked collected first, so its reward
// shows once while the program runs, even before the claim reaches the server.
void MPTournamentManager::loadRewards() {
    // The ended pools are gathered before anything is closed or shown, so code run by the dialogs
    // can change s_CurrentPools without breaking this loop, and the shared pointers keep the pools
    // alive meanwhile.
    std::vector<PoolPtr> ended;
    for (const auto& [id, pool] : s_CurrentPools) {
        // A pool without the player's own record is passed over; the second loop dereferences
        // m_Player without a further test.
        if (static_cast<uint32_t>(pool->m_Status) == kTournamentStatusEnded && pool->m_Player &&
            !pool->m_Player->getCollected())
            ended.push_back(pool);
    }
    for (const PoolPtr& pool : ended) {
        pool->m_Player->setCollected(true);
        closeEndedPoolDialogs(*pool);
        const int32_t place = pool->getPlace(*pool->m_Player);
        // A presenter's function, when set, replaces the default dialog rather than adding to it.
        if (presenter().tournamentRewardDialog)
            presenter().tournamentRewardDialog(place, pool);
        else
            hud::HudCreationManager::tournamentRewardDialog(
                place, rt::Value(std::static_pointer_cast<rt::Object>(pool)));
    }
}

// Null for a cup that has no reward tag, so the result must be tested before use.
std::shared_ptr<engine::TournamentRewardTag> MPTournamentManager::getRewards(int32_t cup) {
    const auto tag = s_RewardHash.find(cup);
    return tag != s_RewardHash.end() ? tag->second : nullptr;
}

bool MPTournamentManager::isLosingAny() {
    // One losing pool is enough. With 3 attacks, 1 win and 2 losses the answer is true; a fourth
    // attack or an even score takes that pool out of the test.
    for (const auto& [id, pool] : s_CurrentPools) {
        const auto& own = pool->m_Player;
        if (own && own->getAttacks() < 4 && own->getWins() < own->getLosses())
            return true;
    }
    return false;
}

std::optional<std::vector<MPTournamentManager::PetPtr>>
MPTournamentManager::getPartyAsArray(Player& player, int32_t eventId) {
    // Only negative ids mean no event; 0 is looked up like any other. The party is found by event
    // id, not by pool id.
    if (eventId < 0)
        return std::nullopt;
    return player.createPartyablePetsFromIndices(player.getTournamentPartyIds(eventId), true,
                                                 Player::kPartyIdTournament);
}

void MPTournamentManager::addTournamentPlayer(const PlayerPtr& player) {
    if (!player)
        return;
    // One record is kept for each player id, and the latest one added wins.
    s_TournamentPlayers.erase(player->m_PlayerId);
    s_TournamentPlayers[player->m_PlayerId] = player;
}

// Looks only in the cache and requests nothing; an id that was not added gives null.
MPTournamentManager::PlayerPtr MPTournamentManager::getTournamentPlayer(int32_t id) {
    const auto found = s_TournamentPlayers.find(id);
    return found != s_TournamentPlayers.end() ? found->second : nullptr;
}

std::vector<MPTournamentManager::PlayerPtr>
MPTournamentManager::getTournamentPlayers(const std::vector<int32_t>& ids) {
    // Keeps the order and the repeats of the ids but skips unknown ones, so the result can be
    // shorter and its indexes need not match those of the ids.
    std::vector<PlayerPtr> players;
    for (const int32_t id : ids) {
        if (auto player = getTournamentPlayer(id))
            players.push_back(std::move(player));
    }
    return players;
}

} // namespace game
