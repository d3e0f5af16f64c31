/*
 * Checks that a bit set hands out its lowest clear bit, marks it as taken, and shares that state
 * with direct reads and writes by index.
 */
#include "engine/util/BitSet.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

namespace {

using engine::BitSet;

TEST(BitSet, AllocatesTheLowestFreeBit) {
    BitSet set(1280);
    EXPECT_EQ(set.capacity(), 1280);
    EXPECT_EQ(set.allocate(), 0);
    EXPECT_EQ(set.allocate(), 1);
    EXPECT_EQ(set.allocate(), 2);
    set.setIndex(1, false);
    EXPECT_EQ(set.allocate(), 1);
}

TEST(BitSet, MovesToTheNextWordWhenOneIsFull) {
    BitSet set(64);
    for (int i = 0; i < 32; ++i)
        set.setIndex(i);
    EXPECT_EQ(set.allocate(), 32);
    EXPECT_TRUE(set.getIndex(32));
}

TEST(BitSet, SmallSetsHoldOneWord) {
    // Capacity comes in whole 32-bit words, rounded down but never below one: 40 gives 32, so
    // index 32 is already out of range for that set.
    for (int32_t maxIndex : {0, 10, 40})
        EXPECT_EQ(BitSet(maxIndex).capacity(), 32) << maxIndex;
}

TEST(BitSet, FullSetAllocatesNothingUntilReset) {
    BitSet set(32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(set.allocate(), i);
    // Exhaustion is reported as -1, not thrown as an index error is.
    EXPECT_EQ(set.allocate(), -1);
    set.reset();
    EXPECT_EQ(set.allocate(), 0);
}

TEST(BitSet, SetsAndReadsSingleBits) {
    BitSet set(64);
    set.setIndex(5);
    EXPECT_TRUE(set.getIndex(5));
    EXPECT_FALSE(set.getIndex(4));
}

TEST(BitSet, IndexOutsideTheCapacityIsARangeError) {
    BitSet set(32);
    EXPECT_THROW(set.getIndex(32), rt::RangeError);
    EXPECT_THROW(set.setIndex(-1), rt::RangeError);
}

} // namespace
