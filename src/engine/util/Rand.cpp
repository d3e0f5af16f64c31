/*
 * Steps a single 32-bit seed through RandUtils and derives its draws from it. Since each draw
 * moves m_Seed, the number and order of calls are part of the result.
 */
#include "engine/util/Rand.h"

#include "engine/util/RandUtils.h"
#include "rt/app/Clock.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <memory>

namespace engine {

Rand::Rand(uint32_t seed, int32_t seedInitializeType) : m_Seed(seed) {
    for (int32_t i = 0; i < seedInitializeType; ++i)
        advanceSeed();
}

Rand& Rand::getDefault() {
    // The added 1 avoids seed 0, which never changes, when the clock reads 0.
    static Rand s_Default(static_cast<uint32_t>(rt::getTimer()) + 1u, kRandSeedInitializeSpin);
    return s_Default;
}

uint32_t Rand::advanceSeed() {
    m_Seed = RandUtils::random(m_Seed);
    return m_Seed;
}

uint32_t Rand::randomUint() {
    return advanceSeed();
}

double Rand::random() {
    return RandUtils::toNumber(advanceSeed());
}

int32_t Rand::randInRangeInt(int32_t min, int32_t max) {
    if (max < min)
        return randInRangeInt(max, min);
    const int32_t count = rt::num::toInt32(double(max) - double(min) + 1);
    // For 3 to 7 the count is 5; x = 0.5 gives floor(2.5) = 2 and so 5.
    const double x = random();
    // Summed as numbers, then wrapped: the language's int arithmetic never overflows.
    return rt::num::toInt32(double(min) + double(rt::num::toInt32(std::floor(count * x))));
}

rt::Value Rand::randomElementFromArray(const rt::Array& optionsArray) {
    // Drawn before the empty test, so an empty array also moves the sequence.
    const auto index = randInRangeInt(0, static_cast<int32_t>(optionsArray.length()) - 1);
    if (optionsArray.length() == 0)
        return rt::Value();
    return optionsArray.at(static_cast<uint32_t>(index));
}

void Rand::shuffleArray(rt::Array& deck) {
    shuffleArray(deck.items());
}

} // namespace engine
