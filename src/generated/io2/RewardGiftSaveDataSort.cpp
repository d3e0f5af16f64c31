#include "generated/io2/RewardGiftSaveData.h"

namespace io2 {

int64_t RewardGiftSaveData::getSortKey() const {
    // Later gifts sort first; within one second the subsort order decides.
    return int64_t{getSubsortOrder()} - 100 * int64_t{getTimeAdded()};
}

} // namespace io2
