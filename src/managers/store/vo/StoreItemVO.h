#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class RewardTag;
class TileTag;
namespace vo {
class CostVO;
class FilenameTagVO;
class TimeLengthVO;
} // namespace vo
} // namespace engine

namespace managers::vo {

// One item of the store: what it grants, what it costs (base, tiered by
// tiles owned, or discounted while conditions hold), the conditions that
// unlock it, its promotion scheduling and its unlock status in memory (the
// player's saved status is the truth). Lists are stored as the data file
// holds them (vectors or null). Read-only after loading, except name and
// description (localised once) and m_ProgressStatus.
class StoreItemVO : public engine::DefsTag {
    RT_DECLARE_CLASS(StoreItemVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.StoreItemVO";

    // The price label of an item that cannot be bought again.
    static constexpr const char* kAtLimitStoreItemCost = "- -";
    // The price label when no shown currency applies.
    static constexpr const char* kUnknownStoreItemCost = "?";

    using CostPtr = std::shared_ptr<engine::vo::CostVO>;
    using RewardPtr = std::shared_ptr<engine::RewardTag>;

    // Purchase conditions (after resetting their evaluation).
    rt::Value getConditions() const;
    // Unlock conditions.
    rt::Value getMaximumConditions() const;
    // The current price.
    std::vector<CostPtr> getCosts() const;
    std::string getStoreItemCost() const;
    uint32_t getStoreItemCostType() const;
    std::string getLocName() const;
    std::string getFilename() const;
    // The tile tag of a tile item (exactly one reward, a tile), else null.
    std::shared_ptr<engine::TileTag> getItemTag() const;
    std::string getDescription() const;
    int32_t getTileCount() const;
    // A tile item whose limit is set (not -1) and reached: nothing more of it is sold.
    bool isAtLimit() const;
    std::string amountAvailable() const;
    int32_t maximumAvailable() const;
    // A store item is never turned into text: throws rt::Error "Error!".
    std::string toString() const override;

    // The rewards in order (null entries left out); the first, or null.
    std::vector<RewardPtr> rewards() const;
    RewardPtr firstReward() const;

private:
    std::string getIconPath() const;

public:
    std::shared_ptr<engine::vo::FilenameTagVO> m_Filename;
    // Vector.<RewardTag>; every item carries at least one.
    rt::Value m_Rewards = rt::Value::null();
    // Most tiles of the item's tile the player may own; -1: no limit.
    int32_t m_Limit = 0;
    std::shared_ptr<engine::vo::TimeLengthVO> m_PurchaseCooldown;
    // Vector.<CostVO>: the base price.
    rt::Value m_Costs = rt::Value::null();
    // Vector.<GameConditionVO>: base purchase and unlock conditions.
    rt::Value m_Conditions = rt::Value::null();
    int32_t m_ProgressStatus = 0;
    std::string m_PurchaseMessageTag;
    std::string m_PurchaseMessageTitleTag;
    // A localisation tag until localised; empty without one.
    std::string m_Description;
    bool m_IsPromotion = false;
    bool m_IsRegularPromotion = false;
    // Vector.<int> or null.
    rt::Value m_DependentPromotionIds = rt::Value::null();
    int32_t m_ParentPromotionId = 0;
    int32_t m_DependentPromotionScheduleDaysMin = 0;
    int32_t m_DependentPromotionScheduleDaysMax = 0;
    int32_t m_PromotionRecurrenceDaysMin = 0;
    int32_t m_PromotionRecurrenceDaysMax = 0;
    int32_t m_PromotionAvailableTimeHours = 0;
    // For display only: no price is computed from it.
    double m_DiscountPercent = std::numeric_limits<double>::quiet_NaN();
    int32_t m_PrioritySortKey = 2147483647;
    bool m_Live = true;
    // Vector.<CostVectorVO>: tile items, the price by tiles owned.
    rt::Value m_TieredCosts = rt::Value::null();
    // Vector.<GameConditionVectorVO>: tile items, the conditions by tiles owned.
    rt::Value m_TieredConditions = rt::Value::null();
    bool m_ShowIfLocked = false;
    bool m_ShowIfAtLimit = false;
    // Vector.<StoreItemDiscountVO>.
    rt::Value m_DiscountedCosts = rt::Value::null();
};

} // namespace managers::vo
