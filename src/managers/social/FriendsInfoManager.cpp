/*
 * Keeps a started flag, which only inited() reads here, and supplies two comparators for friend
 * rows.
 */
#include "managers/social/FriendsInfoManager.h"

#include "engine/util/MathUtils.h"
#include "managers/social/FriendsInfoVO.h"

#include <cstdint>

namespace managers {

namespace {

bool s_FriendsInfoManagerInited = false;

} // namespace

void FriendsInfoManager::init() {
    s_FriendsInfoManagerInited = true;
}

bool FriendsInfoManager::inited() {
    return s_FriendsInfoManagerInited;
}

void FriendsInfoManager::reset() {
    s_FriendsInfoManagerInited = false;
}

int FriendsInfoManager::sortOnBeastValue(const FriendsInfoVO& a, const FriendsInfoVO& b) {
    // In 64 bits: two values far apart must not wrap into the wrong sign.
    const int64_t difference = static_cast<int64_t>(b.totalPetValue) - a.totalPetValue;
    // The difference is b minus a, so the higher value sorts first: 10 for a and 30 for b give 20,
    // hence 1, and b goes ahead.
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

int FriendsInfoManager::sortRandom(const FriendsInfoVO&, const FriendsInfoVO&) {
    return static_cast<int>(engine::MathUtils::random() * 2 - 1);
}

} // namespace managers
