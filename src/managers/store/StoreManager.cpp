/*
 * Loads the store's tabs and items from the global data into one static state and answers lookups
 * on them. init() creates the two event dispatchers, then loadLocal() reads the records and hands
 * over to loadFinalize(), which fills the id hashes, logs faults in the data and marks the store
 * as ready; localizeTags() translates the texts last. Lookups by id go through the hashes, while
 * searches for something to buy walk the tabs in order and take the first listed match. The VIP
 * promotion flag is kept in the same state and announces its changes through the gpu2d dispatcher.
 */
#include "managers/store/StoreManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/vo/GameConditionVectorVO.h"
#include "managers/loot/LootManager.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/store/StoreManagerState.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/app/Log.h"
#include "rt/events/EventDispatcher.h"

#include <string>

namespace managers {

namespace store_detail {

// Built on first use and kept for the whole process. reset() assigns over the same object, so
// references to the state stay valid, though the lists and dispatchers inside it are replaced.
StoreState& state() {
    static StoreState s_State;
    return s_State;
}

} // namespace store_detail

namespace {

using store_detail::state;
using vo::StoreItemVO;
using vo::StoreTabVO;

constexpr std::string_view kStoreManagerLog = "StoreManager";
constexpr std::string_view kStoreManagerTabsKey = "StoreManager.s_Tabs";
constexpr std::string_view kStoreManagerItemsKey = "StoreManager.s_Items";

// The store-item ids a tab lists (entries of type 2), in order.
template <typename Visit> void storeManagerEachListedId(const StoreTabVO& tab, Visit&& visit) {
    // The tab's raw m_Items value is turned into typed records on each call. Null entries and
    // entries of another type, such as links to a sub-tab, are passed over.
    for (const auto& entry :
         engine::TagListFields::records<game::vo::StoreTabItemVO>(tab.m_Items, "m_Items", kStoreManagerLog)) {
        if (entry && entry->m_Type == game::vo::StoreTabItemVO::kTypeStoreItem)
            visit(entry->m_Id);
    }
}

// The first listed item, over every tab in order, that matches.
template <typename Match> StoreManager::ItemPtr storeManagerFindListed(Match&& match) {
    // Before loadFinalize() has finished the answer is null, so callers must expect no item even
    // for things the store normally sells.
    if (!state().m_Inited)
        return nullptr;
    for (const auto& tab : state().s_Tabs) {
        if (!tab)
            continue;
        StoreManager::ItemPtr found;
        // The visit cannot be broken off, so once an item is found the remaining ids of this tab
        // are skipped by the first check. Ids that name no item are skipped as well.
        storeManagerEachListedId(*tab, [&](int32_t id) {
            if (found)
                return;
            auto item = StoreManager::getItemById(id);
            if (item && match(*item))
                found = std::move(item);
        });
        if (found)
            return found;
    }
    return nullptr;
}

// A game-variable or fill item of that variable.
bool storeManagerSellsGameVar(const StoreItemVO& item, std::string_view gameVar) {
    // Only the first reward decides. An item that grants the variable as a later reward does not
    // count as selling it.
    const auto reward = item.firstReward();
    if (!reward)
        return false;
    return (reward->m_Type == engine::RewardTag::kRewardTypeGameVar ||
            reward->m_Type == engine::RewardTag::kRewardTypeFill) &&
           reward->m_GameVar == gameVar;
}

} // namespace

// ---- life cycle ---------------------------------------------------------------------------

void StoreManager::registerClassAliases() {
    RegisterClassAliases::registerRowsOf("StoreManager");
}

// The order matters: localizeTags() walks the lists that loadLocal() fills. Both dispatchers are
// created anew, so listeners added to earlier ones are not carried over by a second call.
void StoreManager::init() {
    auto& s = state();
    s.s_EventDispatcher = std::make_shared<rt::EventDispatcher>();
    s.s_Gpu2DEventDispatcher = std::make_shared<gpu2d::events::EventDispatcher>();
    loadLocal();
    localizeTags();
}

bool StoreManager::inited() {
    return state().m_Inited;
}

void StoreManager::reset() {
    state() = store_detail::StoreState();
}

void StoreManager::loadLocal() {
    auto& s = state();
    const rt::Value tabs = GlobalDataManager::getData(kStoreManagerTabsKey);
    const rt::Value items = GlobalDataManager::getData(kStoreManagerItemsKey);
    // A missing table is only logged and the load goes on, so the store still ends up marked as
    // ready.
    if (tabs.isNullish())
        rt::Log::info(kStoreManagerLog, "no " + std::string(kStoreManagerTabsKey) + " in the data");
    if (items.isNullish())
        rt::Log::info(kStoreManagerLog, "no " + std::string(kStoreManagerItemsKey) + " in the data");
    s.s_Tabs = engine::TagListFields::records<StoreTabVO>(tabs, kStoreManagerTabsKey, kStoreManagerLog);
    s.s_Items = engine::TagListFields::records<StoreItemVO>(items, kStoreManagerItemsKey, kStoreManagerLog);
    loadFinalize();
}

void StoreManager::loadFinalize() {
    auto& s = state();
    // The lookup given to finalizeTag() reads the hash while this loop is still filling it, so at
    // that moment it finds only what has been entered so far.
    const ABTestManager::FindFunc find = [](int32_t id) -> rt::ObjectPtr { return getItemById(id); };
    for (const auto& item : s.s_Items) {
        // This loop enters an item under its own id only when finalizeTag() returns true.
        // getItemById() reads nothing but the hash, so being in s_Items is not enough to be found
        // by id.
        if (item && ABTestManager::finalizeTag(item, s.s_ItemHash, s.s_Items.value(), find))
            s.s_ItemHash->insert(rt::Value(item->id), rt::Value(std::static_pointer_cast<rt::Object>(item)));
    }
    // A separate pass, because a parent may stand later in the list than its child and can be
    // looked up only once the hash is filled.
    for (const auto& item : s.s_Items) {
        if (!item)
            continue;
        if (item->m_ParentPromotionId > 0) {
            // A parent id that names nothing is a data fault, not a crash.
            const auto parent = getItemById(item->m_ParentPromotionId);
            rt::Log::info(kStoreManagerLog,
                          item->name + "(" + std::to_string(item->id) +
                              ") parentPromotion: " + std::to_string(item->m_ParentPromotionId) + "(" +
                              (parent ? parent->name : std::string("(missing)")) + ")");
        }
        // The item stays in the catalogue despite the error, which is why the searches check
        // firstReward() for null.
        if (item->rewards().empty())
            rt::Log::error(kStoreManagerLog,
                           "store item " + std::to_string(item->id) + " (" + item->name + ") has no rewards");
    }
    for (const auto& tab : s.s_Tabs) {
        if (!tab)
            continue;
        s.s_TabHash->insert(rt::Value(tab->id), rt::Value(std::static_pointer_cast<rt::Object>(tab)));
        // If several tabs carry this link, the last one in the list gives the id.
        if (tab->m_UiLink == kTabChallenge)
            s.s_ChallengeStoreID = tab->id;
    }
    for (const auto& tab : s.s_Tabs) {
        if (!tab)
            continue;
        // Entries that name nothing are reported but not removed. The searches cope with them
        // because they test the result of getItemById().
        storeManagerEachListedId(*tab, [&](int32_t id) {
            if (!s.s_ItemHash->contains(rt::Value(id)))
                rt::Log::error(kStoreManagerLog, "store tab " + std::to_string(tab->id) +
                                                     " lists store item " + std::to_string(id) +
                                                     ", which names nothing");
        });
    }
    // Set last, so that the searches that test this flag do not run on half-filled hashes.
    s.m_Inited = true;
}

// Replaces the texts in place, with the current text as the message key. A second run on the same
// records would look up text that is already translated.
void StoreManager::localizeTags() {
    auto& s = state();
    for (const auto& item : s.s_Items) {
        if (!item)
            continue;
        item->name = LocalizationManager::msg(item->name);
        // An item without a description of its own takes the one of its tile, copied as it is and
        // not passed through the localization here. With no tile either, it stays empty.
        if (!item->m_Description.empty())
            item->m_Description = LocalizationManager::msg(item->m_Description);
        else if (const auto tile = item->getItemTag())
            item->m_Description = tile->description;
    }
    for (const auto& tab : s.s_Tabs) {
        if (tab)
            tab->name = LocalizationManager::msg(tab->name);
    }
}

// ---- catalogue ----------------------------------------------------------------------------

std::vector<StoreManager::TabPtr> StoreManager::tabs() {
    // The vector is the caller's own, without the null rows, but its pointers lead to the shared
    // records: changing a tab through it changes the catalogue.
    std::vector<TabPtr> copy;
    for (const auto& tab : state().s_Tabs) {
        if (tab)
            copy.push_back(tab);
    }
    return copy;
}

std::vector<StoreManager::ItemPtr> StoreManager::items() {
    std::vector<ItemPtr> copy;
    for (const auto& item : state().s_Items) {
        if (item)
            copy.push_back(item);
    }
    return copy;
}

int32_t StoreManager::challengeStoreId() {
    return state().s_ChallengeStoreID;
}

StoreManager::ItemPtr StoreManager::getItemById(int32_t id) {
    return state().s_ItemHash->lookup(rt::Value(id)).as<StoreItemVO>();
}

StoreManager::TabPtr StoreManager::getStoreTabByID(int32_t id) {
    if (auto tab = state().s_TabHash->lookup(rt::Value(id)).as<StoreTabVO>())
        return tab;
    // Catches tabs that are in the list but not in the hash, as is the case until loadFinalize()
    // has entered them.
    for (const auto& tab : state().s_Tabs) {
        if (tab && tab->id == id)
            return tab;
    }
    return nullptr;
}

// Finds the first item in catalogue order whose first reward is that tile, whether or not a tab
// lists it. The type is tested along with the id, because ids of other reward types could have the
// same number.
StoreManager::ItemPtr StoreManager::getStoreItemFromTileId(int32_t tileId) {
    for (const auto& item : state().s_Items) {
        if (!item)
            continue;
        const auto reward = item->firstReward();
        if (reward && reward->m_Type == engine::RewardTag::kRewardTypeTile && reward->getId() == tileId)
            return item;
    }
    return nullptr;
}

StoreManager::ItemPtr StoreManager::getStoreItemFromTile(const engine::Tile& tile) {
    return getStoreItemFromTileId(tile.id());
}

std::vector<StoreManager::ItemPtr> StoreManager::getPromotionStoreItems() {
    std::vector<ItemPtr> promotions;
    for (const auto& item : state().s_Items) {
        // Together with getRegularPromotionStoreItemIds() this splits the promotions into two
        // groups without overlap. An item with m_IsRegularPromotion but not m_IsPromotion is in
        // neither.
        if (item && item->m_IsPromotion && !item->m_IsRegularPromotion)
            promotions.push_back(item);
    }
    return promotions;
}

std::vector<int32_t> StoreManager::getRegularPromotionStoreItemIds() {
    std::vector<int32_t> ids;
    for (const auto& item : state().s_Items) {
        if (item && item->m_IsPromotion && item->m_IsRegularPromotion)
            ids.push_back(item->id);
    }
    return ids;
}

StoreManager::ItemPtr StoreManager::getBuyDustItem() {
    return storeManagerFindListed(
        [](const StoreItemVO& item) { return storeManagerSellsGameVar(item, "dust"); });
}

StoreManager::ItemPtr StoreManager::getBuyLunarItem() {
    return storeManagerFindListed(
        [](const StoreItemVO& item) { return storeManagerSellsGameVar(item, "currency"); });
}

StoreManager::ItemPtr StoreManager::getBuyStarGemsItem() {
    // Items that are not live are passed over, so the search goes on to the next listed item that
    // sells the variable.
    return storeManagerFindListed(
        [](const StoreItemVO& item) { return item.m_Live && storeManagerSellsGameVar(item, "currency2"); });
}

StoreManager::ItemPtr StoreManager::getBuyFuelRefillItem() {
    return storeManagerFindListed(
        [](const StoreItemVO& item) { return storeManagerSellsGameVar(item, "fuel"); });
}

StoreManager::ItemPtr StoreManager::getBuyGiftUpgradeItem() {
    return storeManagerFindListed([](const StoreItemVO& item) {
        const auto reward = item.firstReward();
        if (!item.m_Live || !reward || reward->m_Type != engine::RewardTag::kRewardTypeInstant ||
            reward->m_InstantFunction != engine::RewardTag::kActionInstantUpgradeGift)
            return false;
        const EventPlayer* player = EventPlayer::current();
        // Offers the first listed upgrade above the player's level: at level 2, items worth 1 and
        // 2 fail and one worth 3 is returned. Without a player the level counts as 0. When no
        // listed upgrade is higher, the result is null.
        return (player ? player->getGiftsUpgradeLevel() : 0) < reward->getValue();
    });
}

// Goes down two levels: the egg tab lists sub-tabs, and the sub-tabs list the items. Order follows
// the lists, and an item listed in two sub-tabs appears twice.
std::vector<StoreManager::ItemPtr> StoreManager::eggItems() {
    std::vector<ItemPtr> eggs;
    for (const auto& tab : state().s_Tabs) {
        if (!tab || tab->m_UiLink != kTabEggs)
            continue;
        for (const auto& entry : engine::TagListFields::records<game::vo::StoreTabItemVO>(
                 tab->m_Items, "m_Items", kStoreManagerLog)) {
            if (!entry || entry->m_Type != game::vo::StoreTabItemVO::kTypeStoreTab)
                continue;
            const auto subTab = getStoreTabByID(entry->m_Id);
            if (!subTab)
                continue;
            for (const auto& item : engine::TagListFields::records<game::vo::StoreTabItemVO>(
                     subTab->m_Items, "m_Items", kStoreManagerLog)) {
                if (!item)
                    continue;
                if (auto egg = getItemById(item->m_Id))
                    eggs.push_back(std::move(egg));
            }
        }
    }
    return eggs;
}

StoreManager::ItemPtr StoreManager::getStoreEggFromRarityAndElement(int32_t rarity, int32_t element) {
    if (!state().m_Inited)
        return nullptr;
    for (const auto& item : eggItems()) {
        const auto reward = item->firstReward();
        // Rarity and element are not on the store item but on the loot tag its first reward points
        // to. Items without a reward or a known tag are skipped.
        const auto loot = reward ? LootManager::getTagById(reward->getId()) : nullptr;
        if (loot && loot->eggRarityTypeId == rarity && loot->eggElementId == element)
            return item;
    }
    return nullptr;
}

rt::Value StoreManager::getItemConditions(const StoreItemVO& item) {
    const int32_t tiles = item.getTileCount();
    if (tiles > 0 && !item.m_TieredConditions.isNullish()) {
        const auto tiers = engine::TagListFields::records<vo::GameConditionVectorVO>(
            item.m_TieredConditions, "m_TieredConditions", kStoreManagerLog);
        if (!tiers.empty()) {
            // Tier 0 belongs to a count of one, and counts beyond the list stay on the last tier:
            // with three tiers, a count of 2 gives index 1 and a count of 5 gives min(4, 2) = 2.
            // The checks above keep both subtractions from going below zero.
            const size_t tier = std::min(static_cast<size_t>(tiles - 1), tiers.size() - 1);
            if (const auto conditions = tiers[tier])
                return conditions->m_Conditions;
        }
    }
    // Also reached when the chosen tier is null, so a gap in the tiers falls back to the item's
    // plain conditions.
    return item.m_Conditions;
}

rt::Value StoreManager::getItemMaximumConditions(const StoreItemVO& item) {
    if (!item.getItemTag() || item.m_TieredConditions.isNullish())
        return item.m_Conditions;
    const auto tiers = engine::TagListFields::records<vo::GameConditionVectorVO>(
        item.m_TieredConditions, "m_TieredConditions", kStoreManagerLog);
    if (tiers.empty())
        return item.m_Conditions;
    rt::Value last = rt::Value::null();
    for (const auto& tier : tiers) {
        if (!tier)
            continue;
        // Each tier is reset before it is checked, so this call is more than a plain read. The
        // walk stops at the first incomplete tier: if the first is complete and the second is not,
        // the second is returned and the third is left untouched.
        EventManager::resetConditions(tier->m_Conditions);
        if (!EventManager::checkConditionsComplete(tier->m_Conditions))
            return tier->m_Conditions;
        last = tier->m_Conditions;
    }
    // All tiers are complete, so the last one that is not null stands for the maximum. If every
    // tier was null the result is a null value, not m_Conditions.
    return last;
}

// ---- events and the VIP flag ----------------------------------------------------------------

void StoreManager::addEventListener(std::string_view type, const RtListener& listener) {
    // Without a dispatcher the call does nothing and says nothing, so a listener added too early
    // is simply not registered.
    if (const auto& dispatcher = state().s_EventDispatcher)
        dispatcher->addEventListener(type, listener);
}

void StoreManager::removeEventListener(std::string_view type, const RtListener& listener) {
    if (const auto& dispatcher = state().s_EventDispatcher)
        dispatcher->removeEventListener(type, listener);
}

void StoreManager::addGpu2DEventListener(std::string_view type, const Gpu2DListener& listener) {
    if (const auto& dispatcher = state().s_Gpu2DEventDispatcher)
        dispatcher->addEventListener(type, listener);
}

void StoreManager::removeGpu2DEventListener(std::string_view type, const Gpu2DListener& listener) {
    if (const auto& dispatcher = state().s_Gpu2DEventDispatcher)
        dispatcher->removeEventListener(type, listener);
}

// The caller shares ownership, so a dispatcher it holds lives on after init() or reset() has
// replaced it, but events sent through the new one do not reach it.
std::shared_ptr<rt::EventDispatcher> StoreManager::eventDispatcher() {
    return state().s_EventDispatcher;
}

std::shared_ptr<gpu2d::events::EventDispatcher> StoreManager::gpu2dEventDispatcher() {
    return state().s_Gpu2DEventDispatcher;
}

bool StoreManager::getVipPromotionUnderway() {
    return state().s_VipPromotion;
}

void StoreManager::setVipPromotionUnderway(bool value) {
    auto& s = state();
    const bool previous = s.s_VipPromotion;
    // Stored before the dialog opens and the event goes out, so code called from either already
    // reads the new value. Setting the value it already has opens nothing and sends nothing.
    s.s_VipPromotion = value;
    if (previous == value)
        return;
    if (value) {
        if (s_OpenVipPromotionDialog)
            s_OpenVipPromotionDialog();
        else
            rt::Log::info(kStoreManagerLog, "VIP promotion under way: no dialog to open");
    }
    // The event goes out for both changes, on and off, while the dialog is only for on. The local
    // copy of the pointer keeps the dispatcher alive even if a listener resets the store.
    if (const auto dispatcher = s.s_Gpu2DEventDispatcher) {
        game::CustomEvent event{std::string(kVipPromotionChange), rt::Value(-1)};
        dispatcher->dispatchEvent(event);
    }
}

} // namespace managers
