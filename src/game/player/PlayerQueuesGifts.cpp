// Gifts given today, star gems received from gifts, the reward-gift inbox
// and the referral state.

#include "game/player/Player.h"

#include "engine/defs/Macro.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/DDLArray.h"
#include "engine/util/Utils.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "generated/io2/RewardSaveData.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/vo/ReferralRewardTag.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace game {

namespace {

// The gift list's sources of referral gifts.
constexpr int32_t kPlayerQueuesGiftSourceReferred = 4;
constexpr int32_t kPlayerQueuesGiftSourceReferring = 5;

int32_t playerQueuesGiftsNow() {
    // Gift times are saved as 32-bit integers, so the fraction of the server time is dropped.
    return static_cast<int32_t>(managers::TimeManager::getServerTime());
}

int32_t playerQueuesGiftsSlot(const engine::DDLArray& slots, int32_t index) {
    return slots.getAt(index).toInt32();
}

} // namespace

// The event goes to player() and not to this object, so listeners on the main player hear it even
// when another Player instance made the change.
void Player::dispatchOnMainPlayerQueues(std::string_view type) {
    const PlayerPtr& main = player();
    if (!main)
        return;
    CustomEvent event(std::string(type), rt::Value(nullptr));
    main->dispatchEvent(event);
}

// ---- gifts given -----------------------------------------------------------------------

int32_t Player::giftSlotCountQueues() const {
    // Zero for a missing record also protects the callers: their loops use m_GiftSaveData without
    // testing it and rely on not running at all in that case.
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_GiftSaveData)
        return 0;
    const auto& gifts = *m_PlayerSaveData->m_GiftSaveData;
    // The number of usable slots depends on the gift upgrade level. If the tuned value allows 10
    // slots but the saved lists hold 8 ids and 6 times, the count is 6, so an index below it is
    // valid in both lists.
    const double value = Macro::getVal("GiftUpgradeValues", gifts.getGiftUpgradeLevel(), 0);
    // Never past the saved slot lists, whatever the tuning says.
    const int32_t count =
        std::min(io2::PlayerGiftSaveData::usableSlotCount(static_cast<int32_t>(value)),
                 std::min(gifts.m_GivenGiftPlayerId->length(), gifts.m_GivenGiftTimeStamp->length()));
    return std::max(count, 0);
}

bool Player::canGiveGift(int32_t playerId) {
    // A player cannot send a gift to themselves.
    if (static_cast<double>(playerId) == playerID)
        return false;
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_GiftSaveData)
        return false;
    const auto& gifts = *m_PlayerSaveData->m_GiftSaveData;
    // The daily reset happens here, on demand, which is why this method is not const. The time in
    // slot 0 stands for the whole day, as slots are filled from the front. The absolute difference
    // also triggers a reset when the saved time lies far in the future.
    if (gifts.m_GivenGiftPlayerId->length() > 0 &&
        playerQueuesGiftsSlot(*gifts.m_GivenGiftPlayerId, 0) != 0 &&
        std::fabs(managers::TimeManager::getServerTime() -
                  static_cast<double>(playerQueuesGiftsSlot(*gifts.m_GivenGiftTimeStamp, 0))) >
            kGiftDailyResetSeconds)
        wipeSavedGivenGifts();
    // Counted after the possible wipe, so the loop sees the cleared slots of a new day.
    const int32_t count = giftSlotCountQueues();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = playerQueuesGiftsSlot(*gifts.m_GivenGiftPlayerId, i);
        // Id 0 marks an unused slot. With slots [7, 9, 0], player 9 is refused at index 1 and
        // player 4 is accepted at index 2.
        if (slot == 0)
            return true;
        if (slot == playerId)
            return false;
    }
    // All usable slots are taken, or there are none.
    return false;
}

// Takes the first unused slot and does not repeat the checks of canGiveGift, so callers ask that
// first. When no slot is free nothing is saved, counted or announced.
void Player::addGivenGiftToPlayer(int32_t playerId) {
    const int32_t count = giftSlotCountQueues();
    for (int32_t i = 0; i < count; ++i) {
        auto& gifts = *m_PlayerSaveData->m_GiftSaveData;
        if (playerQueuesGiftsSlot(*gifts.m_GivenGiftPlayerId, i) != 0)
            continue;
        // Id and time share one index across two parallel lists, so they have to be written and
        // cleared together.
        gifts.m_GivenGiftPlayerId->setAt(i, rt::Value(playerId));
        gifts.m_GivenGiftTimeStamp->setAt(i, rt::Value(playerQueuesGiftsNow()));
        // Counted only once a slot has been written, so the statistic follows the gifts that were
        // actually recorded.
        increaseGiftCountStat();
        dispatchOnMainPlayerQueues(kEventGiveGift);
        return;
    }
}

// Frees the slot so that the gift can be given again. The totalGiftsGiven statistic is not
// lowered, and no event is sent.
void Player::removeGivenGiftToPlayer(int32_t playerId) {
    const int32_t count = giftSlotCountQueues();
    for (int32_t i = 0; i < count; ++i) {
        auto& gifts = *m_PlayerSaveData->m_GiftSaveData;
        if (playerQueuesGiftsSlot(*gifts.m_GivenGiftPlayerId, i) != playerId)
            continue;
        gifts.m_GivenGiftPlayerId->setAt(i, rt::Value(0));
        gifts.m_GivenGiftTimeStamp->setAt(i, rt::Value(0));
        return;
    }
}

bool Player::hasSentGiftToPlayer(int32_t playerId) const {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_GiftSaveData)
        return false;
    // Searches the whole saved list and not just the slots usable at the current upgrade level. It
    // does no daily reset either, so yesterday's gift still counts as sent until canGiveGift wipes
    // the list. Pass a nonzero id, since 0 matches an unused slot.
    const auto& slots = *m_PlayerSaveData->m_GiftSaveData->m_GivenGiftPlayerId;
    for (int32_t i = 0; i < slots.length(); ++i) {
        if (playerQueuesGiftsSlot(slots, i) == playerId)
            return true;
    }
    return false;
}

void Player::wipeSavedGivenGifts() {
    if (m_PlayerSaveData && m_PlayerSaveData->m_GiftSaveData) {
        auto& gifts = *m_PlayerSaveData->m_GiftSaveData;
        // Clears the full list, including slots beyond the usable count, so a later upgrade does
        // not bring old entries back into play.
        const int32_t length = gifts.m_GivenGiftPlayerId->length();
        for (int32_t i = 0; i < length; ++i) {
            gifts.m_GivenGiftPlayerId->setAt(i, rt::Value(0));
            // The time list may be shorter than the id list.
            if (i < gifts.m_GivenGiftTimeStamp->length())
                gifts.m_GivenGiftTimeStamp->setAt(i, rt::Value(0));
        }
    }
    // Gifts given and star gems received share one daily reset. This part runs even without a gift
    // record.
    resetReceivedStargemsFromGiftsCount();
}

// Counts the slots as they are stored, without looking at their age. After a day change the number
// rises only once canGiveGift has done the reset.
int32_t Player::getTotalGiftsLeftToGive() const {
    const int32_t count = giftSlotCountQueues();
    int32_t left = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (playerQueuesGiftsSlot(*m_PlayerSaveData->m_GiftSaveData->m_GivenGiftPlayerId, i) == 0)
            ++left;
    }
    return left;
}

int32_t Player::getTotalGiftsGiven() const {
    const io2::PlayerStatsSaveData* stats = statsSaveData();
    return stats ? stats->getTotalGiftsGiven() : 0;
}

void Player::increaseGiftCountStat() {
    if (io2::PlayerStatsSaveData* stats = statsSaveData())
        stats->setTotalGiftsGiven(incrementCounter(stats->getTotalGiftsGiven(), "totalGiftsGiven"));
}

int32_t Player::getGiftsUpgradeLevel() const {
    return m_PlayerSaveData && m_PlayerSaveData->m_GiftSaveData
               ? m_PlayerSaveData->m_GiftSaveData->getGiftUpgradeLevel()
               : 0;
}

// ---- star gems received ----------------------------------------------------------------

void Player::addReceivedStargemsFromGiftsCount(int32_t amount) {
    // Despite its name, the saved field holds the running total received today.
    // hasReceivedMaxStargemsFromGifts compares it with a limit worked out separately.
    if (m_PlayerSaveData)
        m_PlayerSaveData->setMaxStargemsFromGiftsPerDay(m_PlayerSaveData->getMaxStargemsFromGiftsPerDay() +
                                                        amount);
}

void Player::resetReceivedStargemsFromGiftsCount() {
    if (m_PlayerSaveData)
        m_PlayerSaveData->setMaxStargemsFromGiftsPerDay(0);
}

bool Player::hasReceivedMaxStargemsFromGifts() const {
    const Macro::Rows table = Macro::getStargemGiftValues();
    const PlayerPtr& main = player();
    // The main player's level sets the limit, with this player's own level as the fallback. The
    // received total further down is always read from this player.
    const int32_t level = main ? main->getLevel() : getLevel();
    double multiplier = 0;
    if (!table.empty()) {
        // Picks the row with the highest level not above the player's: with rows for levels 1, 10
        // and 20, level 14 uses the row for 10. The multiplier is in the second column.
        const int32_t row = Macro::getPositionOfClosestValueWithoutGoingOver(level, table, 0);
        if (row >= 0 && static_cast<size_t>(row) < table.size() && table[static_cast<size_t>(row)].size() > 1)
            multiplier = table[static_cast<size_t>(row)][1];
    }
    // The product is cut to a whole number, so a multiplier of 1.5 and a base of 5 give a limit of
    // 7. If no row was found the multiplier is 0, the limit is 0, and the player counts as having
    // reached it.
    const auto limit = static_cast<int32_t>(multiplier * Macro::getVal("GiftMaxStargemsPerDay", 0, 0));
    const int32_t received = m_PlayerSaveData ? m_PlayerSaveData->getMaxStargemsFromGiftsPerDay() : 0;
    return received >= limit;
}

// ---- gifts received --------------------------------------------------------------------

int32_t Player::getGiftsReceievedCount() const {
    PlayerServices& services = PlayerServices::get();
    // Adds three separate sources: a daily bonus, two reward gifts and a server count of 3 make 6.
    return (services.hasDailyBonusGift() ? 1 : 0) + services.getRewardGiftCount() + m_GiftCount;
}

void Player::unboxOneGift() {
    // The count comes from the server and may already be 0: never below it.
    if (m_GiftCount > 0)
        --m_GiftCount;
    // Sent even when the count was already 0, so listeners refresh either way.
    dispatchOnMainPlayerQueues(kEventRecievedGift);
}

void Player::addRewardGift(int32_t giftSource, const engine::RewardTag& reward, const rt::Value& info) {
    // Without a saved inbox the reward is dropped without notice.
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_RewardGifts)
        return;
    auto gift = io2::RewardGiftSaveData::create(std::nullopt, m_PlayerSaveData->m_RewardGifts);
    gift->setUniqueId(engine::Utils::createUid());
    gift->setGiftSource(giftSource);
    if (gift->m_Reward)
        reward.copyToSaveData(*gift->m_Reward);
    using engine::Utils;
    // The fields of info are optional, and each falls back to its own default: the current time,
    // order 0, an empty name and player -1.
    gift->setTimeAdded(Utils::getObjectVal(info, "timeAdded", rt::Value(playerQueuesGiftsNow())).toInt32());
    gift->setSubsortOrder(Utils::getObjectVal(info, "subsortOrder", rt::Value(0)).toInt32());
    gift->setGiverName(Utils::getObjectVal(info, "giverName", rt::Value("")).toString());
    gift->setOtherPlayerId(Utils::getObjectVal(info, "otherPlayerId", rt::Value(-1)).toInt32());
    // Refreshes the inbox unless the caller opts out. addReferralGiftsQueues does so to refresh
    // once for a whole batch.
    if (Utils::getObjectVal(info, "populateGifts", rt::Value(true)).toBoolean())
        populateRewardGifts();
}

void Player::removeRewardGift(const std::string& uniqueId) {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_RewardGifts)
        return;
    auto& gifts = *m_PlayerSaveData->m_RewardGifts;
    for (int32_t i = 0; i < gifts.length(); ++i) {
        auto gift = gifts.recordAt<io2::RewardGiftSaveData>(i);
        if (!gift || gift->getUniqueId() != uniqueId)
            continue;
        // The record leaves the list before it is destroyed, so the list never holds a destroyed
        // record. Returning straight afterwards means the loop does not go on with shifted
        // indexes.
        gifts.splice(i, 1);
        gift->destroy();
        CustomEvent event(std::string(kEventRecievedGift), rt::Value(nullptr));
        // Raised on this player directly, whereas unboxOneGift raises the same event on the main
        // player.
        dispatchEvent(event);
        return;
    }
}

// ---- referral --------------------------------------------------------------------------

void Player::addReferralGiftsQueues(const managers::vo::ReferralRewardTag& tag, int32_t giftSource,
                                    int32_t otherPlayerId) {
    // Read once so that the whole batch has the same timeAdded, which leaves subsortOrder to tell
    // the gifts apart.
    const int32_t now = playerQueuesGiftsNow();
    for (size_t i = 0; i < tag.m_Rewards.size(); ++i) {
        if (!tag.m_Rewards[i])
            continue;
        auto info = rt::Object::create();
        info->set("otherPlayerId", otherPlayerId);
        info->set("giverName", std::string(kReferralGiftGiverName));
        info->set("timeAdded", now);
        // Uses the index in the tag, so skipped null rewards leave gaps: rewards [A, null, C] get
        // orders 0 and 2.
        info->set("subsortOrder", static_cast<int32_t>(i));
        info->set("populateGifts", false);
        addRewardGift(giftSource, *tag.m_Rewards[i], rt::Value(info));
    }
    // One refresh after the loop replaces the one per gift that was switched off above.
    populateRewardGifts();
}

void Player::addReferringReward(const managers::vo::ReferralRewardTag& tag, int32_t referredPlayerId) {
    addReferralGiftsQueues(tag, kPlayerQueuesGiftSourceReferring, referredPlayerId);
}

void Player::addReferredReward(const managers::vo::ReferralRewardTag& tag) {
    // The giver is read from the save data, so the referring id has to be set before this call.
    addReferralGiftsQueues(tag, kPlayerQueuesGiftSourceReferred, getReferringPlayerId());
}

bool Player::getWasReferred() const {
    // The field holds either a real player id or one of the state constants, and only a positive
    // value counts as a referral.
    return getReferringPlayerId() > 0;
}

int32_t Player::getReferringPlayerId() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getReferringPlayerId() : kReferringPlayerIdUnset;
}

void Player::setReferringPlayerId(int32_t id) {
    if (m_PlayerSaveData)
        m_PlayerSaveData->setReferringPlayerId(id);
}

void Player::setReferralWindowOpen() {
    // The window state lives in the same field as the referring id, so opening or closing the
    // window overwrites an id already stored there.
    setReferringPlayerId(kReferringPlayerIdWindowOpen);
}

void Player::setReferralWindowClosed() {
    setReferringPlayerId(kReferringPlayerIdWindowClosed);
}

bool Player::getReferralWindowOpen() const {
    return getReferringPlayerId() == kReferringPlayerIdWindowOpen;
}

} // namespace game
