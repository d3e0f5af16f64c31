#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// A seeded generator: the same seed and the same calls give the same results
// on every device and every replay. Battle and map code draw only from these.
class Rand {
public:
    // The two usual second constructor arguments: the number of steps to spin.
    static constexpr int32_t kRandSeedInitializeAsIs = 0;
    static constexpr int32_t kRandSeedInitializeSpin = 100;

    // Starts at `seed`, then advances `seedInitializeType` steps (none when 0 or less).
    explicit Rand(uint32_t seed, int32_t seedInitializeType = kRandSeedInitializeAsIs);

    // Shared by every caller that asks for it, seeded from the clock on first
    // use: any use moves the sequence for all, so reproducible work owns its own.
    static Rand& getDefault();

    uint32_t seed() const { return m_Seed; }

    uint32_t randomUint();
    // In [0, 1).
    double random();
    // From min to max, both included (the ends may come in either order); one step.
    int32_t randInRangeInt(int32_t min, int32_t max);

    // An element at randInRangeInt(0, length - 1); an empty list consumes one
    // step and yields nothing.
    template <typename T> std::optional<T> randomElementFromArray(const std::vector<T>& optionsArray) {
        const auto index = randInRangeInt(0, static_cast<int32_t>(optionsArray.size()) - 1);
        if (optionsArray.empty())
            return std::nullopt;
        return optionsArray[static_cast<size_t>(index)];
    }
    // undefined for an empty array.
    rt::Value randomElementFromArray(const rt::Array& optionsArray);

    // Fisher–Yates from the end: a list of length L consumes L − 1 steps.
    template <typename T> void shuffleArray(std::vector<T>& deck) {
        for (int32_t n = static_cast<int32_t>(deck.size()) - 1; n >= 1; --n) {
            const int32_t j = randInRangeInt(0, n);
            std::swap(deck[static_cast<size_t>(j)], deck[static_cast<size_t>(n)]);
        }
    }
    void shuffleArray(rt::Array& deck);

private:
    uint32_t advanceSeed();

    uint32_t m_Seed = 0;
};

} // namespace engine
