#pragma once

// The promotions' static state and the helpers both of its files use; not
// for other users.

#include "managers/store/PromotionManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Value;
}

namespace managers::promotion_detail {

struct PromotionState {
    uint32_t s_RegularPromotionReconsiderSts = 0;
    std::vector<PromotionManager::ItemPtr> s_AllTags;
    bool s_HasAllTags = false;
    std::vector<int32_t> s_RegularPromotionIds;
    PromotionManager::ItemPtr m_CachePromoOne;
    PromotionManager::ItemPtr m_CachePromoTwo;
    PromotionServices::DialogPtr m_RegularPromotionDialog;
    bool s_ListsBuilt = false;
    bool s_OnGameLoadComplete = false;
};

PromotionState& state();

// The server time as whole seconds, 0 to the largest uint.
uint32_t now();
// max(0, now - sts) and max(0, sts - now), in 64 bits.
int64_t timeSince(uint32_t now, uint32_t sts);
int64_t timeUntil(uint32_t now, uint32_t sts);
// Clamped into a stamp.
uint32_t stamp(int64_t seconds);
// Each "%" takes the next argument; the line goes to the log.
void logf(std::string_view format, const std::vector<std::string>& values);

} // namespace managers::promotion_detail
