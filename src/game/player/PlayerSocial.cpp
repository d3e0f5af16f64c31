/*
 * Keeps the player's chat, alliance, app-rating and expansion state, mostly in m_PlayerSaveData.
 * That record and its parts may be absent, so each access tests them first: readers fall back to a
 * default and writers skip the save. Reports go to the server through TransactionManager, and
 * mutes are passed on to PlayerServices. Home-world expansions exist twice, in
 * homeworldExpansions, which the queries read, and in the saved list; setHomeworldExpansion has to
 * keep the two in step.
 */
#include "game/player/Player.h"

#include "engine/app/Globals.h"
#include "engine/records/DDLArray.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/ChatSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game {

namespace {

constexpr std::string_view kPlayerSocialLog = "Player";

// The ring slot an iterator names; a saved iterator out of range (an edited
// or damaged record) wraps instead of writing past the list.
int32_t playerSocialRingSlot(int32_t iterator) {
    // In C++ the remainder keeps the sign of the iterator, hence the correction below. With a
    // count of 10, iterator 23 gives slot 3, while -3 gives -3 and then 7.
    const int32_t slot = iterator % Player::kReportedChatMessageCount;
    return slot < 0 ? slot + Player::kReportedChatMessageCount : slot;
}

} // namespace

// ---- global chat ----

void Player::reportGlobalChatMessage(int32_t messageId, std::function<void(const rt::ArrayPtr&)> callback) {
    // The report is queued before the save data is looked at, so it reaches the queue even when
    // there is no record to remember it in.
    managers::TransactionManager::queue(
        "flagGlobalChatMessage", managers::TransactionManager::Callback(std::move(callback)), messageId);
    io2::ChatSaveData* chat = m_PlayerSaveData ? m_PlayerSaveData->m_ChatSaveData.get() : nullptr;
    if (!chat || !chat->m_DeletedMessages)
        return;
    const int32_t slot = playerSocialRingSlot(chat->getDeleteMessageIterator());
    chat->m_DeletedMessages->setAt(slot, rt::Value(messageId));
    // Advancing from the wrapped slot also brings a damaged iterator back into range. With a count
    // of 10, slot 9 is followed by 0, so the oldest id is overwritten and that message can be
    // reported again.
    chat->setDeleteMessageIterator((slot + 1) % kReportedChatMessageCount);
}

// Without a saved list nothing is known to be reported, so the answer is true. The whole list is
// searched because the ring's newest entry can be in any slot.
bool Player::canReportGlobalChatMessage(int32_t messageId) const {
    const io2::ChatSaveData* chat = m_PlayerSaveData ? m_PlayerSaveData->m_ChatSaveData.get() : nullptr;
    if (!chat || !chat->m_DeletedMessages)
        return true;
    const int32_t count = chat->m_DeletedMessages->length();
    for (int32_t i = 0; i < count; ++i) {
        if (chat->m_DeletedMessages->getAt(i).toInt32() == messageId)
            return false;
    }
    return true;
}

// The id is appended without a check for duplicates, so muting twice stores it twice. The chat
// service is told even when there is no list to save to.
void Player::mutePlayer(int32_t playerId) {
    if (m_PlayerSaveData && m_PlayerSaveData->m_ChatSaveData &&
        m_PlayerSaveData->m_ChatSaveData->m_MutedPlayers)
        m_PlayerSaveData->m_ChatSaveData->m_MutedPlayers->push(rt::Value(playerId));
    PlayerServices::get().globalChatMutePlayer(playerId);
}

void Player::unmutePlayer(int32_t playerId) {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_ChatSaveData ||
        !m_PlayerSaveData->m_ChatSaveData->m_MutedPlayers)
        return;
    engine::DDLArray& muted = *m_PlayerSaveData->m_ChatSaveData->m_MutedPlayers;
    // Runs backwards so that a removal shifts only entries already visited, and does not stop at
    // the first match. Unmuting 5 in [5, 7, 5] removes index 2, then index 0, and leaves [7]; the
    // chat service is told once per removed entry.
    for (int32_t i = muted.length() - 1; i >= 0; --i) {
        if (muted.getAt(i).toInt32() != playerId)
            continue;
        muted.splice(i, 1);
        PlayerServices::get().globalChatUnmutePlayer(playerId);
    }
}

// Reads the saved list only; without one nobody counts as muted.
bool Player::isPlayerMuted(int32_t playerId) const {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_ChatSaveData ||
        !m_PlayerSaveData->m_ChatSaveData->m_MutedPlayers)
        return false;
    const engine::DDLArray& muted = *m_PlayerSaveData->m_ChatSaveData->m_MutedPlayers;
    const int32_t count = muted.length();
    for (int32_t i = 0; i < count; ++i) {
        if (muted.getAt(i).toInt32() == playerId)
            return true;
    }
    return false;
}

int32_t Player::getNewChatMessages() const {
    return PlayerServices::get().allianceNewMessageCount();
}

// ---- alliance and account state ----

int32_t Player::getLastAllianceId() const {
    // -1 means there is no save data; the rank and the message view time use the same mark, while
    // the daily bonus count falls back to 0.
    return m_PlayerSaveData ? m_PlayerSaveData->getLastAllianceId() : -1;
}

void Player::setLastAllianceId(int32_t id) {
    if (m_PlayerSaveData)
        m_PlayerSaveData->setLastAllianceId(id);
}

int32_t Player::getLastAllianceRank() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getLastAllianceRank() : -1;
}

void Player::setLastAllianceRank(int32_t rank) {
    if (m_PlayerSaveData)
        m_PlayerSaveData->setLastAllianceRank(rank);
}

double Player::getLastAllianceMsgViewTime() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getLastAllianceMsgViewTime() : -1;
}

void Player::setLastAllianceMsgViewTime(double time) {
    if (m_PlayerSaveData)
        m_PlayerSaveData->setLastAllianceMsgViewTime(time);
}

int32_t Player::getDailyBonusCount() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getTotalDailyBonusGiven() : 0;
}

// Tests for a difference, not for a newer build, so going back to an older build also allows the
// dialog again. Storing the current build identifier with setNewRateAppLastVersion closes it for
// this build.
bool Player::canViewRateAppDialog() const {
    return getRateAppLastVersion() != Globals::s_BuildIdentifier;
}

std::string Player::getRateAppLastVersion() const {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_PlayerStatsSaveData)
        return {};
    return m_PlayerSaveData->m_PlayerStatsSaveData->getRateAppLastVersion();
}

void Player::setNewRateAppLastVersion(const std::string& version) {
    if (m_PlayerSaveData && m_PlayerSaveData->m_PlayerStatsSaveData)
        m_PlayerSaveData->m_PlayerStatsSaveData->setRateAppLastVersion(version);
}

// ---- home-world expansions ----

void Player::setHomeworldExpansion(int32_t storeItemId) {
    // A repeated id must not take a second slot. The id itself must not be 0, since 0 marks a free
    // slot in the saved list.
    if (hasHomeworldExpansion(storeItemId))
        return;
    engine::DDLArray* saved = m_PlayerSaveData ? m_PlayerSaveData->m_ExpansionStoreItemIds.get() : nullptr;
    // The first free (0) slot of the saved list: saved lists may have gaps,
    // and the count of owned expansions would then name a taken slot.
    auto slot = static_cast<int32_t>(homeworldExpansions.size());
    // For a saved list of [12, 0, 31] the two owned expansions would give slot 2, which holds 31;
    // the scan finds slot 1. Without a saved list the count is used as it is.
    if (saved) {
        slot = 0;
        while (slot < saved->length() && saved->getAt(slot).toInt32() != 0)
            ++slot;
    }
    // The saved list has a fixed number of slots; an expansion past them
    // would be lost on reload (or write past the list), so it is refused.
    if (slot >= kMaxHomeworldExpansions || (saved && slot >= saved->length())) {
        // The refusal comes before either list is changed, so memory and save still agree.
        rt::Log::error(kPlayerSocialLog,
                       "Player.setHomeworldExpansion(): no free expansion slot for store item " +
                           std::to_string(storeItemId));
        return;
    }
    if (saved)
        saved->setAt(slot, rt::Value(storeItemId));
    // New ids go to the end here but into the first gap in the save, so the orders can differ:
    // adding 40 to the lists above gives [12, 31, 40] here and [12, 40, 31] there. An index into
    // one must not be used on the other.
    homeworldExpansions.push_back(storeItemId);
}

int32_t Player::getHomeworldExpansionCount() const {
    return static_cast<int32_t>(homeworldExpansions.size());
}

// Looks only in the in-memory list, so an id present just in the saved list is not found.
bool Player::hasHomeworldExpansion(int32_t storeItemId) const {
    return std::find(homeworldExpansions.begin(), homeworldExpansions.end(), storeItemId) !=
           homeworldExpansions.end();
}

} // namespace game
