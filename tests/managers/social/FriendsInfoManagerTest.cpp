/*
 * Checks the friends manager as it stands right after `init()`, then its two list comparators. The
 * pet-value comparator gets pairs that include the int32 limits, and the random one gets fixed
 * draws in place of real randomness. The manager and the random source are both process-wide, so
 * each test puts back what it changed.
 */
#include "managers/social/FriendsInfoManager.h"
#include "engine/util/MathUtils.h"
#include "managers/social/FriendsInfoVO.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using managers::FriendsInfoManager;
using managers::FriendsInfoVO;

FriendsInfoVO friendsInfoWithPetValue(int32_t value) {
    FriendsInfoVO info("player", "", 0, "", 0);
    info.totalPetValue = value;
    return info;
}

TEST(FriendsInfoManager, InitedOnlyAfterInitAndEveryListIsNull) {
    FriendsInfoManager::reset();
    EXPECT_FALSE(FriendsInfoManager::inited());
    FriendsInfoManager::init();
    EXPECT_TRUE(FriendsInfoManager::inited());
    EXPECT_EQ(FriendsInfoManager::getFriends(), nullptr);
    EXPECT_EQ(FriendsInfoManager::getFriendsInfoByPlayerID(), nullptr);
    EXPECT_EQ(FriendsInfoManager::getNeighborIDs(), nullptr);
    EXPECT_EQ(FriendsInfoManager::neighborCount(), 0);
    EXPECT_EQ(FriendsInfoManager::DEFAULT_FRIEND_PIC_PATH, "social/default_friend_pic.png");
    FriendsInfoManager::reset();
}

// A comparator built on `a - b` would overflow for the last two cases, and the sign would come out
// wrong. A result of 1 puts the second friend first, so 10 against 30 gives 1.
TEST(FriendsInfoManager, BeastValueSortsHighFirstWithoutWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t a, b;
        int expected;
    };
    for (const Case& c :
         {Case{10, 30, 1}, Case{30, 10, -1}, Case{7, 7, 0}, Case{kMin, kMax, 1}, Case{kMax, kMin, -1}})
        EXPECT_EQ(
            FriendsInfoManager::sortOnBeastValue(friendsInfoWithPetValue(c.a), friendsInfoWithPetValue(c.b)),
            c.expected)
            << c.a << " " << c.b;
}

TEST(FriendsInfoManager, RandomOrderIsZeroButForADrawOfExactlyZero) {
    const FriendsInfoVO a = friendsInfoWithPetValue(1), b = friendsInfoWithPetValue(2);
    for (const auto& [draw, expected] : {std::pair{0.0, -1}, std::pair{0.25, 0}, std::pair{0.999, 0}}) {
        // `setRandomSource` hands back the source it replaces, which is restored before the next
        // draw. The check between is non-fatal, so a mismatch still reaches the restore.
        const auto previous = engine::MathUtils::setRandomSource([draw = draw] { return draw; });
        EXPECT_EQ(FriendsInfoManager::sortRandom(a, b), expected) << draw;
        engine::MathUtils::setRandomSource(previous);
    }
}

} // namespace
