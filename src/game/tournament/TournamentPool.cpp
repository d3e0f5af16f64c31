/*
 * Keeps the standings and battle log of one pool. Replies enter through update() for the pool
 * itself and updatePlayer() for single entries, and both mark the order stale instead of sorting.
 * The next call of sort(), getPlayers() or getPlace() then sorts once and rebuilds the place
 * table, which later calls reuse. Players are held in a vector for order and in a map for lookup
 * by id, and addPlayer() fills both. Battle logs are replaced whole, while the unseen count builds
 * up until resetBattleLog().
 */
#include "game/tournament/TournamentPool.h"

#include "engine/app/Globals.h"
#include "engine/defs/TagListFields.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPoolBattleRecord.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>

namespace game {

// The unseen count and last view time are declared too, so they take part in primitivesEqual().
// Players and battle records are not, and equals() walks them itself.
RT_DEFINE_CLASS(TournamentPool, "com.vexmoor.game.tournament", TournamentEvent, [](auto& c) {
    c.field("m_PoolId", &TournamentPool::m_PoolId);
    c.field("m_Cup", &TournamentPool::m_Cup);
    c.field("m_Tier", &TournamentPool::m_Tier);
    c.field("m_UnseenReplaysCount", &TournamentPool::m_UnseenReplaysCount);
    c.field("m_LastViewTime", &TournamentPool::m_LastViewTime);
})

TournamentPool::TournamentPool(const rt::Value& reply) : TournamentEvent(reply) {
    m_PoolId = reply.get("tournamentPoolId").toInt32();
    // Replaces the value the base constructor took from "id", so it must stay in the body, after
    // the base has run.
    m_Id = reply.get("tournamentId").toInt32();
    m_Cup = reply.get("cup").toInt32();
    m_Tier = reply.get("tier").toInt32();
    parseBattles(reply.get("battles"));
}

TournamentPool::~TournamentPool() = default;

bool TournamentPool::update(const rt::Value& reply) {
    // The reply may change the rarity, and with it the medal count that breaks ties.
    markOrderStale();
    bool changed = TournamentEvent::update(reply);
    changed = updateMember(m_PoolId, reply.get("tournamentPoolId")) || changed;
    changed = updateMember(m_Id, reply.get("tournamentId")) || changed;
    changed = updateMember(m_Cup, reply.get("cup")) || changed;
    changed = updateMember(m_Tier, reply.get("tier")) || changed;
    parseBattles(reply.get("battles"));
    return changed;
}

bool TournamentPool::updatePlayer(const rt::Value& reply) {
    markOrderStale();
    const rt::Value playerId = reply.get("player_id");
    // By id: a pool's reply names each of its players, so a scan per player would be quadratic.
    const double number = playerId.toNumber();
    // Only a whole number in int32 range may be cast to a key: 12.5, 3000000000 and NaN all fail
    // here and count as not found.
    const bool isWhole = number >= INT32_MIN && number <= INT32_MAX && number == std::trunc(number);
    const auto found = isWhole ? m_PlayerById.find(static_cast<int32_t>(number)) : m_PlayerById.end();
    const PlayerPtr player = found != m_PlayerById.end() ? found->second : nullptr;
    // Checks the raw value again, because toNumber() may turn something that is not a number into
    // a valid key.
    const bool matched = player && rt::Value(player->m_PlayerId).looseEquals(playerId);
    bool medalsChanged = false;
    if (matched) {
        // For a known player just these four numbers and the medals are refreshed; name, level,
        // alliance and icon stay as first read. Differences in the four are not reported.
        updateMember(player->m_Tokens, reply.get("token"));
        updateMember(player->m_Wins, reply.get("wins"));
        updateMember(player->m_Losses, reply.get("losses"));
        updateMember(player->m_Attacks, reply.get("attacks"));
        medalsChanged = player->parseMedals(reply);
    }
    if (!matched) {
        addPlayer(std::make_shared<TournamentPlayer>(reply));
        return false;
    }
    return medalsChanged;
}

void TournamentPool::addPlayer(const PlayerPtr& player) {
    if (!player)
        return;
    markOrderStale();
    m_Players.push_back(player);
    // emplace() keeps the first entry for an id, so after a duplicate getPlayer() still returns
    // the earlier one.
    m_PlayerById.emplace(player->m_PlayerId, player);
    // Without the id the entry could not find its way back to this pool for its medals and place.
    player->setPoolId(m_PoolId);
    if (double(player->m_PlayerId) == Globals::playerID)
        m_Player = player;
}

void TournamentPool::sort() {
    const auto wonMinusLost = [](const TournamentPlayer& player) {
        // Widened to 64 bits so that the subtraction cannot overflow.
        return int64_t(player.getWins()) - int64_t(player.getLosses());
    };
    // The size check also catches entries put straight into the public m_Players without marking
    // the order stale.
    if (!m_IsOrderStale && m_SortedCount == m_Players.size())
        return;
    // At 10 tokens each, 4 wins and 0 losses (+4) rank above 5 wins and 2 losses (+3). Entries
    // equal on all three keys keep their previous relative order.
    std::stable_sort(m_Players.begin(), m_Players.end(), [&](const PlayerPtr& a, const PlayerPtr& b) {
        if (a->getTokens() != b->getTokens())
            return a->getTokens() > b->getTokens();
        if (wonMinusLost(*a) != wonMinusLost(*b))
            return wonMinusLost(*a) > wonMinusLost(*b);
        return a->getMedalsForEvent(*this) > b->getMedalsForEvent(*this);
    });
    // Cleared first because emplace() would not overwrite an old place.
    m_PlaceOf.clear();
    for (size_t index = 0; index < m_Players.size(); ++index)
        m_PlaceOf.emplace(m_Players[index].get(), static_cast<int32_t>(index) + 1);
    m_SortedCount = m_Players.size();
    m_IsOrderStale = false;
}

// Returns the live vector, which a later addPlayer() or sort() changes under the caller.
const std::vector<TournamentPool::PlayerPtr>& TournamentPool::getPlayers() {
    sort();
    return m_Players;
}

int32_t TournamentPool::getPlace(const TournamentPlayer& player) {
    sort();
    // Looked up by address: a copy of an entry, even with equal fields, gets 0.
    const auto found = m_PlaceOf.find(&player);
    return found != m_PlaceOf.end() ? found->second : 0;
}

TournamentPool::PlayerPtr TournamentPool::getPlayer(int32_t playerId) const {
    const auto found = m_PlayerById.find(playerId);
    return found != m_PlayerById.end() ? found->second : nullptr;
}

void TournamentPool::parseBattles(const rt::Value& battles) {
    m_BattleRecords.clear();
    // NaN marks the first log, which is measured from the last active time instead of a previous
    // view.
    if (std::isnan(m_LastViewTime))
        m_LastViewTime = Globals::m_LastActiveTime;
    const rt::Value localPlayer(Globals::playerID);
    for (const rt::Value& battle : engine::TagListFields::values(battles)) {
        m_BattleRecords.push_back(std::make_shared<TournamentPoolBattleRecord>(battle));
        const double finished = rt::num::parseFloat(battle.get("finished_at").toString());
        // With a last view at 1000, another player's attack finished at 1200 counts, and one
        // finished at 900 does not. An unparsable time gives NaN, which fails the comparison and
        // is not counted.
        if (!battle.get("attacker_id").looseEquals(localPlayer) && m_LastViewTime < finished)
            ++m_UnseenReplaysCount;
    }
    // Moved only after the loop, which compares against the old value; the next log then counts
    // just battles finished after this moment.
    m_LastViewTime = managers::TimeManager::getServerTime();
}

void TournamentPool::resetBattleLog() {
    m_UnseenReplaysCount = 0;
    // Moves along with the count, so battles finished before the reset are not counted by the next
    // log.
    m_LastViewTime = managers::TimeManager::getServerTime();
}

bool TournamentPool::equals(const TournamentEvent& other) const {
    const auto* pool = dynamic_cast<const TournamentPool*>(&other);
    // The size check comes first because the player loop below indexes both lists together.
    if (!pool || m_Players.size() != pool->m_Players.size() || !primitivesEqual(*this, *pool))
        return false;
    if (!m_Player || !pool->m_Player || !m_Player->equals(*pool->m_Player))
        return false;
    // Compared position by position without sorting, so the same players in a different order make
    // the pools unequal.
    for (size_t index = 0; index < m_Players.size(); ++index) {
        if (!m_Players[index]->equals(*pool->m_Players[index]))
            return false;
    }
    for (size_t index = 0; index < m_BattleRecords.size(); ++index) {
        if (index >= pool->m_BattleRecords.size() ||
            !primitivesEqual(*m_BattleRecords[index], *pool->m_BattleRecords[index]))
            return false;
    }
    return TournamentEvent::equals(other);
}

} // namespace game
