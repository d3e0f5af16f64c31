#include "generated/io2/PlayerGiftSaveData.h"

#include <algorithm>

namespace io2 {

int32_t PlayerGiftSaveData::usableSlotCount(int32_t giftUpgradeValue) {
    // The tuning table may give more than the arrays hold.
    return std::clamp(giftUpgradeValue, 0, kGiftSlotCount);
}

} // namespace io2
