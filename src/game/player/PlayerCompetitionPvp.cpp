// The player's own attacks: the saved list of their battle ids, their
// battle-log records fetched on demand, the revenge marks and the medals.
#include "game/player/Player.h"

#include "engine/records/DDLArray.h"
#include "game/player/PlayerServices.h"
#include "game/player/vo/BattleLogRecordVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/ReplayData.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// The id of a replay entry that belongs to no battle: clearReplay writes it and getBlankReplayData
// looks for it.
constexpr int32_t kPlayerCompetitionPvpFreeReplay = -1;

} // namespace

// Answers straight from the cache when no saved id lacks a record, and otherwise requests just the
// missing ones. With saved slots 7, 7, 0, 9 and battle 9 already cached, the request carries only
// 7.
void Player::getOffensiveRecords(OffensiveRecordsCallback callback) {
    std::vector<int32_t> ids;
    if (m_PlayerSaveData && m_PlayerSaveData->m_OffensiveBattles) {
        const engine::DDLArray& battles = *m_PlayerSaveData->m_OffensiveBattles;
        for (int32_t slot = 0; slot < battles.length(); ++slot) {
            const int32_t id = battles.getAt(slot).toInt32();
            if (id == 0 || getOffensiveRecord(id) || std::find(ids.begin(), ids.end(), id) != ids.end())
                continue;
            ids.push_back(id);
        }
    }
    // This also covers a player without a save record. The caller is answered before this method
    // returns, possibly with an empty list.
    if (ids.empty()) {
        if (callback)
            callback(m_OffensiveRecords);
        return;
    }
    // Every waiting caller is kept and answered once, when no fetch is out any more.
    if (callback)
        m_OffensiveSearchCallbacks.push_back(std::move(callback));
    // Counts requests, not callers. With two requests out, the first reply leaves 1 and answers
    // nobody; the second reaches 0 and answers everyone.
    ++m_OffensiveFetchesPending;
    // Held weakly, so a request under way does not keep the player alive, and a reply after the
    // player's end does nothing.
    std::weak_ptr<Player> weak = std::static_pointer_cast<Player>(shared_from_this());
    PlayerServices::get().getBattleRecords(ids, [weak](const std::vector<BattleLogRecordPtr>& records) {
        if (auto self = weak.lock())
            self->onRecordsLoaded(records);
    });
}

void Player::onRecordsLoaded(const std::vector<BattleLogRecordPtr>& records) {
    for (const BattleLogRecordPtr& record : records) {
        // Overlapping fetches may both bring a battle: it is cached once.
        if (!record || getOffensiveRecord(record->m_Id))
            continue;
        // Newest first; an equal time goes after the records already there.
        auto position = std::find_if(
            m_OffensiveRecords.begin(), m_OffensiveRecords.end(),
            [&](const BattleLogRecordPtr& cached) { return cached->m_AttackTime < record->m_AttackTime; });
        // With cached times 90, 50, 50, a new 70 goes before the first 50. A new 50 finds no
        // smaller time, so the position is the end and it goes last.
        m_OffensiveRecords.insert(position, record);
    }
    // Runs even when the reply brought no new record, because its completion is what lowers the
    // pending count.
    std::weak_ptr<Player> weak = std::static_pointer_cast<Player>(shared_from_this());
    PlayerServices::get().loadReplayPlayerInfo(m_OffensiveRecords, [weak] {
        if (auto self = weak.lock())
            self->onOffensiveFriendInfoLoaded();
    });
}

void Player::onOffensiveFriendInfoLoaded() {
    if (m_OffensiveFetchesPending > 0)
        --m_OffensiveFetchesPending;
    if (m_OffensiveFetchesPending > 0)
        return;
    // Taken out first: a callback may ask again.
    std::vector<OffensiveRecordsCallback> callbacks = std::move(m_OffensiveSearchCallbacks);
    m_OffensiveSearchCallbacks.clear();
    for (const OffensiveRecordsCallback& callback : callbacks)
        callback(m_OffensiveRecords);
}

Player::BattleLogRecordPtr Player::getOffensiveRecord(int32_t battleId) const {
    for (const BattleLogRecordPtr& record : m_OffensiveRecords) {
        if (record->m_Id == battleId)
            return record;
    }
    return nullptr;
}

// The saved list keeps its length: adding 6 to [5, 4, 3] gives [6, 5, 4], and the replay entry of
// battle 3 is freed first.
void Player::addOffensiveRecord(int32_t battleId) {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_OffensiveBattles)
        return;
    engine::DDLArray& battles = *m_PlayerSaveData->m_OffensiveBattles;
    const int32_t last = battles.length() - 1;
    if (last < 0)
        return;
    const int32_t dropped = battles.getAt(last).toInt32();
    if (dropped != 0)
        clearReplay(dropped);
    // Goes from the end to the front so that each slot is read before it is overwritten. The other
    // direction would copy slot 0 into every slot.
    for (int32_t slot = last; slot > 0; --slot)
        battles.setAt(slot, battles.getAt(slot - 1));
    battles.setAt(0, rt::Value(battleId));
}

std::shared_ptr<io2::ReplayData> Player::getReplay(int32_t battleId) const {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_ReplayData)
        return nullptr;
    const engine::DDLArray& entries = *m_PlayerSaveData->m_ReplayData;
    for (int32_t index = 0; index < entries.length(); ++index) {
        auto entry = entries.recordAt<io2::ReplayData>(index);
        if (entry && entry->getId() == battleId)
            return entry;
    }
    return nullptr;
}

// Entries freed by clearReplay are used again before a new one is created. The caller gives the
// entry its battle id, as markReplayRevenge does.
std::shared_ptr<io2::ReplayData> Player::getBlankReplayData() {
    if (auto entry = getReplay(kPlayerCompetitionPvpFreeReplay))
        return entry;
    return createReplayData();
}

// The caller must have a save record; markReplayRevenge checks for it before coming here.
std::shared_ptr<io2::ReplayData> Player::createReplayData() {
    auto entry = io2::ReplayData::create(std::nullopt, m_PlayerSaveData->m_ReplayData);
    // Another player's new entry stays read-only like its other records: never sent.
    if (!m_PlayerSaveData->isReadWrite())
        entry->setReadWrite(false);
    return entry;
}

// The entry stays in the list for reuse. Its revenge mark is reset so that it does not pass to the
// next battle that takes the entry.
void Player::clearReplay(int32_t battleId) {
    if (auto entry = getReplay(battleId)) {
        entry->setId(kPlayerCompetitionPvpFreeReplay);
        entry->setRevenge(false);
    }
}

// A battle without a replay entry counts as not revenged.
bool Player::isReplayRevenged(int32_t battleId) const {
    const auto entry = getReplay(battleId);
    return entry && entry->getRevenge();
}

void Player::markReplayRevenge(int32_t battleId) {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_ReplayData)
        return;
    auto entry = getReplay(battleId);
    if (!entry) {
        entry = getBlankReplayData();
        entry->setId(battleId);
    }
    entry->setRevenge(true);
}

bool Player::canPvP() const {
    return PlayerServices::get().canPvpAtLevel(getLevel());
}

int32_t Player::getMedals() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getMedals() : 0;
}

std::string Player::getMedalsText() const {
    return std::to_string(getMedals());
}

} // namespace game
