/*
 * Turns a store item's loaded data into what the store shows: price label, picture, owned count
 * and limit. Prices and conditions come from StoreManager on each call, and ownership from the
 * current EventPlayer, who may be absent. The reward list decides the kind of item: getItemTag
 * yields a tile only for a single tile reward, and the count, limit and amount methods all build
 * on that. Nothing is cached here, so each answer follows the player's present state.
 */
#include "managers/store/vo/StoreItemVO.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/store/StoreManager.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <cctype>

namespace managers::vo {

// Each field is registered under a string equal to its member name. The readers at the end expose
// computed values that have no field of their own.
RT_DEFINE_CLASS(StoreItemVO, "com.vexmoor.managers.vo", engine::DefsTag, [](auto& c) {
    c.field("m_Filename", &StoreItemVO::m_Filename);
    c.field("m_Rewards", &StoreItemVO::m_Rewards);
    c.field("m_Limit", &StoreItemVO::m_Limit);
    c.field("m_PurchaseCooldown", &StoreItemVO::m_PurchaseCooldown);
    c.field("m_Costs", &StoreItemVO::m_Costs);
    c.field("m_Conditions", &StoreItemVO::m_Conditions);
    c.field("m_ProgressStatus", &StoreItemVO::m_ProgressStatus);
    c.field("m_PurchaseMessageTag", &StoreItemVO::m_PurchaseMessageTag);
    c.field("m_PurchaseMessageTitleTag", &StoreItemVO::m_PurchaseMessageTitleTag);
    c.field("m_Description", &StoreItemVO::m_Description);
    c.field("m_IsPromotion", &StoreItemVO::m_IsPromotion);
    c.field("m_IsRegularPromotion", &StoreItemVO::m_IsRegularPromotion);
    c.field("m_DependentPromotionIds", &StoreItemVO::m_DependentPromotionIds);
    c.field("m_ParentPromotionId", &StoreItemVO::m_ParentPromotionId);
    c.field("m_DependentPromotionScheduleDaysMin", &StoreItemVO::m_DependentPromotionScheduleDaysMin);
    c.field("m_DependentPromotionScheduleDaysMax", &StoreItemVO::m_DependentPromotionScheduleDaysMax);
    c.field("m_PromotionRecurrenceDaysMin", &StoreItemVO::m_PromotionRecurrenceDaysMin);
    c.field("m_PromotionRecurrenceDaysMax", &StoreItemVO::m_PromotionRecurrenceDaysMax);
    c.field("m_PromotionAvailableTimeHours", &StoreItemVO::m_PromotionAvailableTimeHours);
    c.field("m_DiscountPercent", &StoreItemVO::m_DiscountPercent);
    c.field("m_PrioritySortKey", &StoreItemVO::m_PrioritySortKey);
    c.field("m_Live", &StoreItemVO::m_Live);
    c.field("m_TieredCosts", &StoreItemVO::m_TieredCosts);
    c.field("m_TieredConditions", &StoreItemVO::m_TieredConditions);
    c.field("m_ShowIfLocked", &StoreItemVO::m_ShowIfLocked);
    c.field("m_ShowIfAtLimit", &StoreItemVO::m_ShowIfAtLimit);
    c.field("m_DiscountedCosts", &StoreItemVO::m_DiscountedCosts);
    // What the store's item buttons bind ("storeItem$getLocName" and the others).
    c.reader("getLocName", &StoreItemVO::getLocName);
    c.reader("getStoreItemCost", &StoreItemVO::getStoreItemCost);
    c.reader("getDescription", &StoreItemVO::getDescription);
    c.reader("amountAvailable", &StoreItemVO::amountAvailable);
})

namespace {

constexpr std::string_view kStoreItemVOLog = "StoreItemVO";

} // namespace

// Has a side effect despite being const: the conditions StoreManager returns are reset before they
// are handed out. getMaximumConditions does no such reset.
rt::Value StoreItemVO::getConditions() const {
    rt::Value conditions = StoreManager::getItemConditions(*this);
    EventManager::resetConditions(conditions);
    return conditions;
}

rt::Value StoreItemVO::getMaximumConditions() const {
    return StoreManager::getItemMaximumConditions(*this);
}

std::vector<StoreItemVO::CostPtr> StoreItemVO::getCosts() const {
    return StoreManager::getItemCosts(*this);
}

// The checks run from strongest to weakest: limit reached, reward already owned, in-game price,
// platform price, then "?". An item that cannot be bought again therefore shows "- -" even if it
// still has a price.
std::string StoreItemVO::getStoreItemCost() const {
    const EventPlayer* player = EventPlayer::current();
    if (isAtLimit())
        return kAtLimitStoreItemCost;
    // Only the first reward is tested for ownership. An expansion is looked up by the item's own
    // id, an upgrade by the reward's building type and level. Without a player both tests are
    // skipped and the price is shown.
    if (const auto reward = firstReward()) {
        if (reward->m_Type == engine::RewardTag::kRewardTypeExpansion && player &&
            player->hasHomeworldExpansion(id))
            return kAtLimitStoreItemCost;
        if (reward->m_Type == engine::RewardTag::kRewardTypeBuildingUpgrade && player &&
            player->hasBuildingUpgradeAlready(reward->m_BuildingType, reward->getBuildingUpgradeLevel(),
                                              true))
            return kAtLimitStoreItemCost;
    }
    const auto costs = getCosts();
    // The first cost of one of these three types supplies the whole label; later costs are not
    // added to it. Entries are dereferenced unchecked, so getCosts must not yield null ones.
    for (const auto& cost : costs) {
        if (cost->m_Type == engine::vo::CostVO::kCostTypeCurrency ||
            cost->m_Type == engine::vo::CostVO::kCostTypeCurrency2 ||
            cost->m_Type == engine::vo::CostVO::kCostTypeChallengeToken) {
            std::string label = engine::Utils::numberWithCommas(cost->value());
            // The lambda takes unsigned char because std::toupper is undefined for negative char
            // values.
            std::transform(label.begin(), label.end(), label.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            return label;
        }
    }
    // A real-money item shows the platform store's price once it has answered.
    if (costs.empty()) {
        // Reached only with no costs at all: an item whose costs are all of other types gets "?"
        // without the platform being asked. An empty price also ends in "?".
        if (std::string price = StoreManager::platformPrice(id); !price.empty())
            return price;
    }
    return kUnknownStoreItemCost;
}

// Reports the first cost's type, or 0 without costs. It can differ from the type behind the label,
// since getStoreItemCost skips types it does not show.
uint32_t StoreItemVO::getStoreItemCostType() const {
    const auto costs = getCosts();
    return costs.empty() ? 0 : costs.front()->m_Type;
}

std::string StoreItemVO::getLocName() const {
    return name;
}

// An explicit filename wins. Otherwise the rewards are tried in order: a tile with no tag or an
// empty path lets the search go on, while the first beast whose tag is found ends it. getIconPath
// comes last and covers game-variable rewards.
std::string StoreItemVO::getFilename() const {
    if (m_Filename)
        return m_Filename->getFilename();
    for (const auto& reward : rewards()) {
        if (reward->m_Type == engine::RewardTag::kRewardTypeTile) {
            const auto tile = engine::TileTag::getTagByID(reward->getId());
            if (tile) {
                std::string path = tile->getIconPath(-1);
                if (!path.empty())
                    return path;
            }
        } else if (reward->m_Type == engine::RewardTag::kRewardTypeBeast) {
            if (const auto monster = MonsterManager::getTagById(reward->getId()))
                return monster->getHudFilenameFullBody(0, 0);
        }
    }
    return getIconPath();
}

// Answers only for exactly one reward; a bundle of two or more has no single icon and gives an
// empty path, as does a game variable other than the three named.
std::string StoreItemVO::getIconPath() const {
    const auto all = rewards();
    if (all.size() != 1)
        return {};
    const auto& reward = all.front();
    if (reward->m_Type == engine::RewardTag::kRewardTypeGameVar) {
        if (reward->m_GameVar == "fuel")
            return "swf/icons/fuel.swf";
        if (reward->m_GameVar == "currency")
            return "swf/icons/currency.swf";
        if (reward->m_GameVar == "currency2")
            return "swf/icons/currency2.swf";
        return {};
    }
    if (const auto tile = getItemTag())
        return tile->getIconPath(-1);
    return {};
}

std::shared_ptr<engine::TileTag> StoreItemVO::getItemTag() const {
    const auto all = rewards();
    if (all.size() != 1 || all.front()->m_Type != engine::RewardTag::kRewardTypeTile)
        return nullptr;
    return engine::TileTag::getTagByID(all.front()->getId());
}

std::string StoreItemVO::getDescription() const {
    return m_Description;
}

// A tileGroup of 1 or more counts the whole group, so variants of a tile share one limit; below 1
// only this tile's id counts. No tile or no player gives 0.
int32_t StoreItemVO::getTileCount() const {
    const auto tile = getItemTag();
    const EventPlayer* player = EventPlayer::current();
    if (!tile || !player)
        return 0;
    return tile->tileGroup < 1 ? player->getTileCount(tile->id)
                               : player->getGroupedTileCount(tile->tileGroup);
}

// With m_Limit 3, owning 2 is below the limit and owning 3 reaches it. A limit of 0 is reached
// with none owned, because 0 >= 0. Items that are not a single tile are never at a limit.
bool StoreItemVO::isAtLimit() const {
    return getItemTag() && m_Limit != -1 && getTileCount() >= m_Limit;
}

// Owning 2 of at most 5 gives "2/5", and 5 gives "5/5", but 6 gives an empty string. An unlimited
// item is empty too, as its maximum of -1 is below any owned count.
std::string StoreItemVO::amountAvailable() const {
    const int32_t maximum = maximumAvailable();
    if (!getItemTag())
        return {};
    const int32_t owned = getTileCount();
    if (maximum == 0 || maximum < owned)
        return {};
    return std::to_string(owned) + "/" + std::to_string(maximum);
}

// Without base or tiered conditions the answer is 1 whatever m_Limit says, so amountAvailable
// shows "0/1" or "1/1" for such a tile item and nothing from 2 owned on.
int32_t StoreItemVO::maximumAvailable() const {
    if (m_Conditions.isNullish() && m_TieredConditions.isNullish())
        return 1;
    return getItemTag() ? m_Limit : 0;
}

std::string StoreItemVO::toString() const {
    throw rt::Error("Error!");
}

// Callers dereference the results unchecked, so the null filter must stay. It also affects the
// single-reward tests: a null beside one tile still counts as one reward.
std::vector<StoreItemVO::RewardPtr> StoreItemVO::rewards() const {
    std::vector<RewardPtr> all;
    for (const auto& reward :
         engine::TagListFields::records<engine::RewardTag>(m_Rewards, "m_Rewards", kStoreItemVOLog)) {
        if (reward)
            all.push_back(reward);
    }
    return all;
}

// Takes the list's first entry as it stands, without the null filter of rewards, so callers must
// check for null even when the list is not empty.
StoreItemVO::RewardPtr StoreItemVO::firstReward() const {
    const auto all =
        engine::TagListFields::records<engine::RewardTag>(m_Rewards, "m_Rewards", kStoreItemVOLog);
    return all.empty() ? nullptr : all[0];
}

} // namespace managers::vo
