/*
 * Works out what an item costs, tests whether the current player can cover it, and takes the
 * payment along with the experience that spending earns. Price lookups yield a list of costs
 * without perks applied; the check and the payment each run that list through the player's perk
 * adjustment, so both see the same reduced amounts. Callers hand over the unadjusted list and call
 * the check before paying, since paying tests nothing. No state is held here: balances, level and
 * tile counts are read afresh from the player, the item and the event conditions on each call.
 */
#include "managers/store/StoreManager.h"

#include "engine/defs/Macro.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/util/MathUtils.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/loot/LootManager.h"
#include "managers/store/vo/CostVectorVO.h"
#include "managers/store/vo/StoreItemDiscountVO.h"
#include "managers/store/vo/StoreItemVO.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace managers {

namespace {

using engine::vo::CostVO;

constexpr std::string_view kStoreManagerCostsLog = "StoreManager";
// Paying dust gives this much experience, whatever the amount.
constexpr int32_t kStoreManagerCostsDustXp = 19;
// Star gems give experience from this player level on.
constexpr int32_t kStoreManagerCostsStarGemXpLevel = 5;

// The integer part of an amount, saturated into int.
int32_t storeManagerCostsInt(double value) {
    // NaN fails both range tests below and would reach the cast, where converting it to an integer
    // is undefined behaviour.
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // The bounds are compared as doubles, which hold both int32 limits exactly, because casting an
    // out-of-range double is undefined.
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(truncated);
}

} // namespace

StoreManager::CostList StoreManager::costList(const rt::Value& costs) {
    CostList list;
    for (const auto& cost : engine::TagListFields::records<CostVO>(costs, "m_Costs", kStoreManagerCostsLog)) {
        if (cost)
            list.push_back(cost);
    }
    return list;
}

// ---- prices ---------------------------------------------------------------------------------

StoreManager::CostList StoreManager::getItemCosts(const vo::StoreItemVO& item) {
    // A promotion returns here, so discounts, tiers and upgrade prices never alter it.
    if (item.m_IsPromotion)
        return costList(item.m_Costs);
    if (!item.m_DiscountedCosts.isNullish()) {
        const auto discounts = engine::TagListFields::records<vo::StoreItemDiscountVO>(
            item.m_DiscountedCosts, "m_DiscountedCosts", kStoreManagerCostsLog);
        // The last complete discount wins.
        for (size_t i = discounts.size(); i-- > 0;) {
            const auto discount = discounts[i];
            if (!discount)
                continue;
            // The reset comes before the test, so completeness is judged on the conditions as the
            // reset leaves them. Pricing an item therefore touches its discount conditions and is
            // not a pure read.
            EventManager::resetConditions(discount->m_Conditions);
            if (EventManager::checkConditionsComplete(discount->m_Conditions))
                return costList(discount->m_Costs);
        }
    }
    const auto rewards = item.rewards();
    if (rewards.size() == 1) {
        if (item.getItemTag()) {
            const int32_t tiles = item.getTileCount();
            const auto tiers = engine::TagListFields::records<vo::CostVectorVO>(
                item.m_TieredCosts, "m_TieredCosts", kStoreManagerCostsLog);
            // With no tile counted the base price applies. Leaving early also keeps tiles - 1 and
            // tiers.size() - 1 below from wrapping round to huge unsigned values.
            if (tiles == 0 || item.m_TieredCosts.isNullish() || tiers.empty())
                return costList(item.m_Costs);
            // The first tier prices the second tile, and the last tier repeats once the list runs
            // out. With three tiers, 1 tile gives index 0, 3 tiles give index 2 and 8 tiles still
            // give index 2.
            const size_t tier = std::min(static_cast<size_t>(tiles - 1), tiers.size() - 1);
            return tiers[tier] ? costList(tiers[tier]->m_Costs) : CostList();
        }
        const auto& reward = rewards.front();
        if (reward->m_Type == engine::RewardTag::kRewardTypeBuildingUpgrade) {
            const EventPlayer* player = EventPlayer::current();
            auto upgrade = player ? player->getCostsForBuildingsToUpgrade(reward->m_BuildingType,
                                                                          reward->getBuildingUpgradeLevel())
                                  : std::nullopt;
            // Without a player or an upgrade price, control falls through to the base price.
            if (upgrade)
                return std::move(*upgrade);
        }
    }
    CostList base = costList(item.m_Costs);
    if (!base.empty())
        return base;
    // A fill is priced in star gems only when the item has no base price. For any other reward
    // type the call returns an empty list, so the item stays without a price.
    if (rewards.size() == 1)
        return getFillItemCosts(item);
    return base;
}

StoreManager::CostList StoreManager::getFillItemCosts(const vo::StoreItemVO& item) {
    CostList costs;
    const auto reward = item.firstReward();
    if (!reward || reward->m_Type != engine::RewardTag::kRewardTypeFill)
        return costs;
    // The reward's value is a percentage: 50 is passed on as 0.5. The resulting amount, not the
    // percentage, is then converted to star gems.
    const int32_t amount = LootManager::getFillAmount(reward->m_GameVar, reward->getValue() / 100.0);
    costs.push_back(std::make_shared<CostVO>(CostVO::kCostTypeCurrency2,
                                             LootManager::gameVarToStarGems(reward->m_GameVar, amount), -1));
    return costs;
}

// ---- checks ---------------------------------------------------------------------------------

int32_t StoreManager::getCurrentCostStatus(const CostVO& cost) {
    const EventPlayer* player = EventPlayer::current();
    double held = 0;
    switch (cost.m_Type) {
    case CostVO::kCostTypeCurrency:
    case CostVO::kCostTypeCurrency2:
    case CostVO::kCostTypeNectar:
    case CostVO::kCostTypeWood:
    case CostVO::kCostTypeFuel:
    case CostVO::kCostTypeEnergy:
    case CostVO::kCostTypeChallengeToken:
    case CostVO::kCostTypeDust:
        held = player ? player->getCurrencyByCostType(cost.m_Type) : 0;
        break;
    case CostVO::kCostTypePet:
        held = player ? player->getPetCount(cost.monsterID, cost.monsterLevel) : 0;
        break;
    // Any other cost type counts as nothing held, so a positive cost of that type is never
    // covered.
    default:
        break;
    }
    // A cost of 0 or less is covered by nothing at all.
    const double amount = std::max(cost.value(), 0.0);
    // Holding 30 towards a cost of 50 gives 30; holding 80 gives 50, never more than the cost.
    return storeManagerCostsInt(engine::MathUtils::clamp(held, 0, amount));
}

bool StoreManager::hasCost(const CostVO& cost) {
    return getCurrentCostStatus(cost) >= cost.value();
}

bool StoreManager::hasCosts(const CostList& costs, bool displayModal, int32_t specificCount) {
    const EventPlayer* player = EventPlayer::current();
    // Perks are applied here and again in payCosts from the same raw list. Passing an already
    // adjusted list would apply them twice.
    const CostList adjusted = player ? player->getPerkAdjustedCosts(costs) : costs;
    // Every cost is checked, star gems included: a star-gem cost beside
    // others would otherwise be taken as far as the player's gems reach.
    for (const auto& cost : adjusted) {
        if (!cost || hasCost(*cost))
            continue;
        // The loop ends at the first shortfall, so at most one cost is reported per call.
        if (displayModal)
            buyMoreWindow(*cost, specificCount);
        return false;
    }
    return true;
}

void StoreManager::buyMoreWindow(const CostVO&, int32_t) {}

// Only the first cost of the type counts; later ones are not added. A result of 0 means either no
// such cost or a zero amount.
int32_t StoreManager::getCostByType(const CostList& costs, uint32_t type) {
    for (const auto& cost : costs) {
        if (cost && cost->m_Type == type)
            return storeManagerCostsInt(cost->value());
    }
    return 0;
}

int32_t StoreManager::getCostRemainingValueNeeded(const CostVO& cost) {
    // Types other than these two report 1 whatever the player holds. For these, a price of 120
    // with 45 held leaves 75.
    if (cost.m_Type != CostVO::kCostTypeCurrency && cost.m_Type != CostVO::kCostTypeCurrency2)
        return 1;
    const EventPlayer* player = EventPlayer::current();
    const double held = player ? player->getGameVarByCostType(cost.m_Type) : 0;
    return storeManagerCostsInt(std::max(0.0, cost.value() - held));
}

// ---- payment --------------------------------------------------------------------------------

void StoreManager::payCosts(const CostList& costs, std::string_view reason, const rt::Value& sourceInfo) {
    const EventPlayer* player = EventPlayer::current();
    if (!player)
        return;
    for (const auto& cost : player->getPerkAdjustedCosts(costs)) {
        if (cost)
            payCost(*cost, reason, sourceInfo);
    }
}

void StoreManager::payCost(const CostVO& cost, std::string_view reason, const rt::Value& sourceInfo) {
    EventPlayer* player = EventPlayer::current();
    if (!player)
        return;
    const uint32_t type = cost.m_Type;
    const double amount = cost.value();
    int32_t xp = 0;
    // A friends cost deducts nothing from the player.
    if (type != CostVO::kCostTypeFriends) {
        player->adjustGameVarByCostType(type, storeManagerCostsInt(-amount), reason, sourceInfo);
        if (type == CostVO::kCostTypeCurrency)
            xp = storeManagerCostsInt(game::Macro::getXpForLunarSpent(amount));
    }
    if (type == CostVO::kCostTypeCurrency2 && player->level() >= kStoreManagerCostsStarGemXpLevel)
        xp = storeManagerCostsInt(
            game::Macro::getXpForStargemsSpent(storeManagerCostsInt(amount), player->level()));
    if (type == CostVO::kCostTypeDust)
        xp = kStoreManagerCostsDustXp;
    // Experience is granted after the deduction, so the level used above is the one held before
    // this gain.
    if (xp > 0)
        player->incXP(xp, reason);
}

StoreManager::CostPtr StoreManager::timeToCost(int32_t seconds) {
    const double base = game::Macro::getVal("speedUpCostStarGemBase", 0, 0);
    const double exponent = game::Macro::getVal("speedUpCostStarGemExponent", 0, 0);
    // The exponent applies to the whole product, base included. For instance, base 2 and exponent
    // 0.5 turn 480 seconds into 2 * 8 = 16, then 4 gems.
    const double price = std::pow(base * (seconds / 60.0), exponent);
    // NaN (a negative base to a fractional power) costs the floor too.
    const double floored = std::isnan(price) ? 1.0 : std::max(price, 1.0);
    const int32_t gems = engine::MathUtils::roundToMultiple(floored, 1);
    return std::make_shared<CostVO>(CostVO::kCostTypeCurrency2, std::max(gems, 1), -1);
}

int32_t StoreManager::getCurrency2Value(const vo::StoreItemVO& item) {
    // Summed in 64 bits so that several large rewards cannot overflow before the clamp.
    int64_t total = 0;
    for (const auto& reward : item.rewards())
        total += LootManager::getCurrency2Value(*reward);
    return static_cast<int32_t>(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace managers
