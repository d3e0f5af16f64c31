/*
 * Pins the exact numbers that fixed seeds give, so that a change in the arithmetic or in the
 * number of steps a call takes shows up. Each step multiplies the state by 16807 modulo
 * 2147483647, and random() is the new state divided by that modulus.
 */
#include "engine/util/Rand.h"
#include "engine/util/RandUtils.h"
#include "rt/lang/Array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Rand;
using engine::RandUtils;

TEST(Rand, SequenceFromSeedOne) {
    Rand rand(1);
    for (uint32_t expected : {16807u, 282475249u, 1622650073u, 984943658u, 1144108930u})
        EXPECT_EQ(rand.randomUint(), expected);
    EXPECT_DOUBLE_EQ(Rand(1, 0).random(), 7.826369259425611e-06);
}

TEST(Rand, SpinAdvancesAHundredSteps) {
    EXPECT_EQ(Rand(1, Rand::kRandSeedInitializeSpin).seed(), 892053144u);
}

// A draw is the lower bound plus the fraction times the count of values, rounded down: the first
// state, 207482415, gives 0.0966 * 6 = 0.58, hence 1.
TEST(Rand, RangeFromSeed12345InEitherOrder) {
    Rand forward(12345);
    Rand backward(12345);
    for (int32_t expected : {1, 6, 6, 1, 1}) {
        EXPECT_EQ(forward.randInRangeInt(1, 6), expected);
        EXPECT_EQ(backward.randInRangeInt(6, 1), expected);
    }
}

TEST(Rand, ShuffleFromSeed12345) {
    Rand rand(12345);
    std::vector<std::string> deck = {"a", "b", "c", "d", "e"};
    rand.shuffleArray(deck);
    EXPECT_EQ(deck, (std::vector<std::string>{"b", "e", "c", "d", "a"}));
    // Five elements cost four steps, and this is the fourth state after 12345.
    EXPECT_EQ(rand.seed(), 77048696u);

    Rand again(12345);
    auto array = rt::Array::of({"a", "b", "c", "d", "e"});
    again.shuffleArray(*array);
    EXPECT_EQ(array->join(), "b,e,c,d,a");
}

TEST(Rand, ShortListsConsumeNoSteps) {
    Rand rand(7);
    std::vector<int> one = {1};
    rand.shuffleArray(one);
    EXPECT_EQ(rand.seed(), 7u);
}

TEST(Rand, EmptyListYieldsNothingAndConsumesOneStep) {
    Rand rand(7);
    EXPECT_FALSE(rand.randomElementFromArray(std::vector<int>{}).has_value());
    // The step is taken even with nothing to pick: 7 * 16807 = 117649.
    EXPECT_EQ(rand.seed(), 117649u);
    Rand other(7);
    EXPECT_TRUE(other.randomElementFromArray(rt::Array()).isUndefined());
    EXPECT_EQ(other.seed(), 117649u);
}

// These seeds are multiples of 2147483647 and reduce to 0, which multiplication can't leave, so a
// range yields its lower bound. 4294967295 is one more than such a multiple and acts as seed 1.
TEST(Rand, ZeroSeedsStayZero) {
    for (uint32_t seed : {0u, 2147483647u, 4294967294u}) {
        Rand rand(seed);
        EXPECT_EQ(rand.random(), 0);
        EXPECT_EQ(rand.randInRangeInt(3, 9), 3);
        EXPECT_EQ(rand.seed(), 0u);
    }
    EXPECT_EQ(RandUtils::random(4294967295u), RandUtils::random(1));
}

TEST(Rand, SeedFromNumber) {
    EXPECT_EQ(RandUtils::getSeedFromNumber(0), 1u);
    EXPECT_EQ(RandUtils::getSeedFromNumber(0.5), 1073741824u);
    EXPECT_EQ(RandUtils::getSeedFromNumber(0.25), 536870912u);
}

TEST(Rand, DefaultGeneratorIsShared) {
    EXPECT_EQ(&Rand::getDefault(), &Rand::getDefault());
}

} // namespace
