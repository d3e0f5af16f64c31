/*
 * Keeps each store item's unlock status in step with the player's progress. updateStoreItemStatus
 * picks a rule by the item's current status, and the rule tests the item's conditions, then sets a
 * status or leaves a listener that unlocks the item later. The status is held twice, in the
 * player's save record and on the item, and forceSetStoreItemStatus writes both. updateStoreItems
 * has to run first, because it creates the records and copies their states to the items; the later
 * updates by tab rely on that.
 */
#include "managers/store/StoreManager.h"

#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/events/CustomEvent.h"
#include "generated/io2/StoreItemSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/loot/LootManager.h"
#include "managers/store/StoreManagerState.h"
#include "managers/store/vo/StoreItemVO.h"

#include <string>

namespace managers {

namespace {

using store_detail::state;
using vo::StoreItemVO;
using vo::StoreTabVO;

constexpr std::string_view kStoreManagerStatusLog = "StoreManager";
// The player's events (Player::kEventStoreItemStatusChange, Player::EVENT_LEVELED_UP).
constexpr std::string_view kStoreManagerStatusChange = "kEventStoreItemStatusChange";
constexpr std::string_view kStoreManagerLeveledUp = "EVENT_LEVELED_UP";

engine::DefsList<game::vo::StoreTabItemVO> storeManagerStatusEntries(const StoreTabVO& tab) {
    return engine::TagListFields::records<game::vo::StoreTabItemVO>(tab.m_Items, "m_Items",
                                                                    kStoreManagerStatusLog);
}

// A tab can also list other tabs, whose ids are not item ids, so entries must pass this test
// before their id is used to look up an item.
bool storeManagerStatusIsItem(const std::shared_ptr<game::vo::StoreTabItemVO>& entry) {
    return entry && entry->m_Type == game::vo::StoreTabItemVO::kTypeStoreItem;
}

} // namespace

// ---- evaluation points ----------------------------------------------------------------------

void StoreManager::onGameLoadComplete() {
    auto& s = state();
    // The flag lets the body run once; a repeat would register the level-up listener a second
    // time.
    if (s.s_OnGameLoadCompleteCalled)
        return;
    s.s_OnGameLoadCompleteCalled = true;
    updateStoreItems();
    requestPlatformPrices();
    EventPlayer* player = EventPlayer::current();
    if (const auto dispatcher = player ? player->eventDispatcher() : nullptr)
        dispatcher->addEventListener(kStoreManagerLeveledUp,
                                     Gpu2DListener(&StoreManager::updateStoreItemsOnPlayerLevelUp));
}

void StoreManager::updateStoreItems() {
    EventPlayer* player = EventPlayer::current();
    if (!player)
        return;
    for (const auto& tab : state().s_Tabs) {
        if (!tab)
            continue;
        for (const auto& entry : storeManagerStatusEntries(*tab)) {
            if (!storeManagerStatusIsItem(entry))
                continue;
            const int32_t id = entry->m_Id;
            // Makes sure a record exists before it is read, as forceSetStoreItemStatus changes
            // nothing for an item without one.
            player->addStoreItemData(id);
            const auto record = player->getStoreItemData(id);
            const auto item = getItemById(id);
            // The saved state must reach the item before the update below, which chooses its rule
            // from the item's field and not from the record.
            if (record && item)
                item->m_ProgressStatus = record->getState();
            updateStoreItemStatus(id);
        }
    }
}

// Re-evaluates without creating records or reloading saved states, so it suits later refreshes but
// not the first pass.
void StoreManager::updateStoreItemsFromTab(const StoreTabVO& tab) {
    for (const auto& entry : storeManagerStatusEntries(tab)) {
        if (storeManagerStatusIsItem(entry))
            updateStoreItemStatus(entry->m_Id);
    }
}

void StoreManager::updateStoreTabItems() {
    for (const auto& tab : state().s_Tabs) {
        if (tab)
            updateStoreItemsFromTab(*tab);
    }
}

void StoreManager::updateStoreItemsOnPlayerLevelUp(gpu2d::events::Event&) {
    updateStoreTabItems();
}

// ---- records --------------------------------------------------------------------------------

std::shared_ptr<io2::StoreItemSaveData> StoreManager::getData(int32_t id) {
    const EventPlayer* player = EventPlayer::current();
    return player ? player->getStoreItemData(id) : nullptr;
}

// A missing player or record reads as kStatusNone, the same as an item not evaluated yet.
int32_t StoreManager::getStatus(int32_t id) {
    const auto record = getData(id);
    return record ? record->getState() : kStatusNone;
}

bool StoreManager::isUnlocked(int32_t id) {
    return getStatus(id) == kStatusUnlocked;
}

bool StoreManager::isUnlockedAndUnseen(int32_t id) {
    return getStatus(id) == kStatusUnlockedButUnseen;
}

// Moves an item only from unseen to unlocked. Viewing a locked item changes nothing.
void StoreManager::setSeenStoreItem(int32_t id) {
    const auto item = getItemById(id);
    if (item && item->m_ProgressStatus == kStatusUnlockedButUnseen)
        forceSetStoreItemStatus(id, kStatusUnlocked);
}

void StoreManager::forceSetStoreItemStatus(int32_t id, int32_t status) {
    const auto record = getData(id);
    const auto item = getItemById(id);
    // Returning when the record already has this status means repeated evaluations send no events.
    if (!record || !item || record->getState() == status)
        return;
    record->setState(status);
    item->m_ProgressStatus = status;
    EventPlayer* player = EventPlayer::current();
    if (const auto dispatcher = player ? player->eventDispatcher() : nullptr) {
        // Sent after both copies are written, so a listener that asks for the status gets the new
        // one. The event carries the item id, not the status.
        game::CustomEvent event{std::string(kStoreManagerStatusChange), rt::Value(id)};
        dispatcher->dispatchEvent(event);
    }
}

// ---- the rules ------------------------------------------------------------------------------

void StoreManager::updateStoreItemStatus(int32_t id) {
    const auto item = getItemById(id);
    if (!item)
        return;
    // Not being live overrides any progress, including an unlocked status.
    if (!item->m_Live) {
        forceSetStoreItemStatus(id, kStatusNotLive);
        return;
    }
    switch (item->m_ProgressStatus) {
    // An item that is live again after kStatusNotLive starts over like a new one, so it can turn
    // up as unseen once more.
    case kStatusNotLive:
    case kStatusNone:
        updateNoneStatus(*item);
        break;
    case kStatusLocked:
        updateLockedStatus(*item);
        break;
    case kStatusUnlockedButUnseen:
        updateUnlockedButUnseenStatus(*item);
        break;
    case kStatusUnlocked:
        updateUnlockedStatus(*item);
        break;
    default:
        break;
    }
}

void StoreManager::updateNoneStatus(const StoreItemVO& item) {
    // An item without conditions is unlocked at once; the others follow the same rule as locked
    // items.
    if (getItemMaximumConditions(item).isNullish()) {
        forceSetStoreItemStatus(item.id, kStatusUnlockedButUnseen);
        return;
    }
    updateLockedStatus(item);
}

void StoreManager::updateLockedStatus(const StoreItemVO& item) {
    const rt::Value conditions = getItemMaximumConditions(item);
    if (EventManager::checkConditionsComplete(conditions)) {
        forceSetStoreItemStatus(item.id, kStatusUnlockedButUnseen);
        return;
    }
    // With unmet conditions a new item becomes locked and waits for the listener. For one already
    // locked this call does nothing and only the listener is renewed.
    forceSetStoreItemStatus(item.id, kStatusLocked);
    relisten(item, conditions);
}

// Never locks the item again: at a percentage of 0.5 the unseen status stays and only a listener
// is set. updateUnlockedStatus differs, as it does go back to locked.
void StoreManager::updateUnlockedButUnseenStatus(const StoreItemVO& item) {
    const rt::Value conditions = getItemMaximumConditions(item);
    if (conditions.isNullish())
        return;
    if (EventManager::getConditionsPercentage(conditions) >= 1) {
        forceSetStoreItemStatus(item.id, kStatusUnlockedButUnseen);
        return;
    }
    relisten(item, conditions);
}

// An unlocked item whose conditions no longer hold is locked again, and completing them later
// makes it unseen, not plain unlocked.
void StoreManager::updateUnlockedStatus(const StoreItemVO& item) {
    const rt::Value conditions = getItemMaximumConditions(item);
    if (EventManager::checkConditionsComplete(conditions)) {
        forceSetStoreItemStatus(item.id, kStatusUnlocked);
        return;
    }
    forceSetStoreItemStatus(item.id, kStatusLocked);
    EventManager::addConditionListener(EventManager::ConditionFunc(&StoreManager::onUnlockedNewStoreItem),
                                       item.id, conditions);
}

// Removing before adding keeps repeated evaluations, such as one per level-up, from stacking
// listeners for the same item.
void StoreManager::relisten(const StoreItemVO& item, const rt::Value& conditions) {
    const EventManager::ConditionFunc listener(&StoreManager::onUnlockedNewStoreItem);
    EventManager::removeConditionListener(listener, item.id);
    EventManager::addConditionListener(listener, item.id, conditions);
}

void StoreManager::onUnlockedNewStoreItem(const gpu2d::events::Event*, int32_t id, int32_t progress,
                                          const rt::Value&) {
    // Partial progress is ignored and the listener stays in place until the conditions are
    // complete.
    if (!getItemById(id) || progress != EventManager::CONDITION_PROGRESS_COMPLETE)
        return;
    // The listener goes first, because the status change below sends an event whose handlers may
    // evaluate items again.
    EventManager::removeConditionListener(EventManager::ConditionFunc(&StoreManager::onUnlockedNewStoreItem),
                                          id);
    forceSetStoreItemStatus(id, kStatusUnlockedButUnseen);
}

// ---- counts and eggs ------------------------------------------------------------------------

int32_t StoreManager::getUnlockedAndUnseenCountFromTab(const StoreTabVO& tab) {
    // The statuses are refreshed before counting, so this call can itself change them and send
    // events.
    updateStoreItemsFromTab(tab);
    int32_t count = 0;
    for (const auto& entry : storeManagerStatusEntries(tab)) {
        if (storeManagerStatusIsItem(entry) && isUnlockedAndUnseen(entry->m_Id))
            ++count;
    }
    return count;
}

// Counts from the saved records without refreshing them, unlike the count for one tab. An item
// listed in two main tabs counts twice.
int32_t StoreManager::getMainStoreItemsUnlockedAndUnseenCount() {
    int32_t count = 0;
    for (const auto& tab : state().s_Tabs) {
        if (!tab || tab->m_StoreType != kStoreTypeMain)
            continue;
        for (const auto& entry : storeManagerStatusEntries(*tab)) {
            if (!storeManagerStatusIsItem(entry))
                continue;
            const auto record = getData(entry->m_Id);
            if (record && record->getState() == kStatusUnlockedButUnseen)
                ++count;
        }
    }
    return count;
}

// Marks all eggs of one rarity as unlocked but unseen. Under the eggs tab each sub-tab is treated
// as one rarity, read from the first reward of its first item.
void StoreManager::resetEggsOfRarity(int32_t rarity) {
    for (const auto& tab : state().s_Tabs) {
        if (!tab || tab->m_UiLink != kTabEggs)
            continue;
        for (const auto& entry : storeManagerStatusEntries(*tab)) {
            if (!entry || entry->m_Type != game::vo::StoreTabItemVO::kTypeStoreTab)
                continue;
            const auto subTab = getStoreTabByID(entry->m_Id);
            if (!subTab)
                continue;
            const auto entries = storeManagerStatusEntries(*subTab);
            // Each lookup from here on passes null along, so an empty sub-tab or a missing item,
            // reward or loot tag leaves that sub-tab untouched.
            const auto first = entries.empty() ? nullptr : entries[0];
            const auto item = first ? getItemById(first->m_Id) : nullptr;
            const auto reward = item ? item->firstReward() : nullptr;
            const auto loot = reward ? LootManager::getTagById(reward->getId()) : nullptr;
            if (!loot || loot->eggRarityTypeId != rarity)
                continue;
            for (const auto& egg : entries) {
                // Sets the status without testing conditions, so a locked egg is unlocked as well;
                // eggs that are already unseen send no event.
                if (egg)
                    forceSetStoreItemStatus(egg->m_Id, kStatusUnlockedButUnseen);
            }
        }
    }
}

} // namespace managers
