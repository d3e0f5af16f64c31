/*
 * Draws a challenge map from a random generator and computes the wrapped checksums that let two
 * maps be compared. The draws run in a fixed order: planet count, names, images, stars, rarity
 * caps, ship upgrades, then one seed per planet. They share one generator, so adding, dropping or
 * moving a draw changes what comes after it. Inputs that cannot fill a map are rejected after the
 * count is drawn and before anything is dealt. Pools and decks start from a fixed arrangement
 * because a shuffle's outcome depends on it too.
 */
#include "managers/challenge/ChallengeMapGenerator.h"

#include "engine/util/Rand.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kChallengeMapGeneratorLog = "ChallengeMap";

// Successive shuffles of the tags, appended whole until there are enough:
// each pass shuffles the already shuffled copy again.
std::vector<int32_t> challengeMapGeneratorDeal(engine::Rand& rand, const std::vector<int32_t>& tags,
                                               int32_t count) {
    // The deck holds positions, not tag ids, so that a planet can keep both.
    std::vector<int32_t> deck(tags.size());
    for (size_t index = 0; index < deck.size(); ++index)
        deck[index] = static_cast<int32_t>(index);
    std::vector<int32_t> dealt;
    // Whole decks are appended, so the result may be longer than count: 5 tags for 12 planets take
    // three passes and give 15 entries, of which the caller reads the first 12. An empty deck
    // would never end this loop; generate rejects that case beforehand.
    while (static_cast<int32_t>(dealt.size()) < count) {
        rand.shuffleArray(deck);
        dealt.insert(dealt.end(), deck.begin(), deck.end());
    }
    return dealt;
}

} // namespace

std::optional<ChallengeMapGenerator::Result> ChallengeMapGenerator::generate(const Inputs& inputs) {
    // The seed and spin are applied here only; the other overload expects a generator that has
    // already been prepared.
    engine::Rand rand(inputs.seed, kSpin);
    return generate(rand, inputs);
}

std::optional<ChallengeMapGenerator::Result> ChallengeMapGenerator::generate(engine::Rand& rand,
                                                                             const Inputs& inputs) {
    Result result;
    result.minPlanets = inputs.minPlanets;
    result.maxPlanets = inputs.maxPlanets;
    // The count is the first draw. A negative result is raised to 0, which gives a valid map
    // without planets.
    const int32_t count = std::max(rand.randInRangeInt(inputs.minPlanets, inputs.maxPlanets), 0);
    // Padding a list or the states would give a map no other client has: no map instead.
    if (count > 0 && (inputs.nameTagIds.empty() || inputs.imageTagIds.empty())) {
        rt::Log::error(kChallengeMapGeneratorLog,
                       "no challenge planet tags" +
                           std::string(inputs.nameTagIds.empty() ? "" : " with images") + " for " +
                           std::to_string(count) + " planets: no map");
        return std::nullopt;
    }
    // A negative stateCount skips this check, and surplus states are accepted; ChallengeMap leaves
    // them unused.
    if (inputs.stateCount >= 0 && inputs.stateCount < count) {
        rt::Log::error(kChallengeMapGeneratorLog, std::to_string(inputs.stateCount) + " planet states for " +
                                                      std::to_string(count) + " planets: no map");
        return std::nullopt;
    }
    // Each level's count sizes the upgrade pool: a planet count is the most
    // any level can mean, and a count past it (or below 0) is not a map.
    for (const int32_t times : inputs.spaceshipDistribution) {
        if (times < 0 || times > count) {
            rt::Log::error(kChallengeMapGeneratorLog, "spaceship distribution count " +
                                                          std::to_string(times) + " outside 0 to " +
                                                          std::to_string(count) + " planets: no map");
            return std::nullopt;
        }
    }
    const std::vector<int32_t> names = challengeMapGeneratorDeal(rand, inputs.nameTagIds, count);
    const std::vector<int32_t> images = challengeMapGeneratorDeal(rand, inputs.imageTagIds, count);

    // Star values are dealt evenly before the shuffle: 7 planets get 1, 2, 3, 1, 2, 3, 1, so only
    // their places are random.
    std::vector<int32_t> stars(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index)
        stars[static_cast<size_t>(index)] = index % 3 + 1;
    rand.shuffleArray(stars);

    const size_t rarityOrders = inputs.rarityOrderDistribution.size();
    // One entry per rarity order, highest first: four orders give 3, 2, 1, 0. The values of the
    // distribution are not read.
    std::vector<int32_t> rarityPool;
    for (size_t order = rarityOrders; order > 0; --order)
        rarityPool.push_back(static_cast<int32_t>(order - 1));
    const std::vector<int32_t> rarities = drawCycled(rand, rarityOrders, std::move(rarityPool), count);
    // These upgrades reach no planet, but drawing them moves the generator on; without this step
    // the seeds drawn below would differ.
    result.shipUpgrades = drawCycled(rand, inputs.spaceshipDistribution.size(),
                                     spaceshipPool(inputs.spaceshipDistribution), count);

    result.planets.resize(static_cast<size_t>(count));
    for (size_t index = 0; index < result.planets.size(); ++index) {
        Planet& planet = result.planets[index];
        planet.nameIndex = names[index];
        planet.imageIndex = images[index];
        planet.nameTagId = inputs.nameTagIds[static_cast<size_t>(names[index])];
        planet.imageTagId = inputs.imageTagIds[static_cast<size_t>(images[index])];
        planet.stars = stars[index];
        // A tier of 4 gives difficulties 4, 5 and 6 for 1, 2 and 3 stars. The sum is made in
        // double so that an extreme tier wraps instead of overflowing a signed integer.
        planet.difficulty = rt::num::toInt32(double(inputs.tier) + stars[index] - 1);
        planet.rarityCap = rarities[index];
    }
    // Seeds are drawn last, in planet order, in a loop of their own. Planet order is therefore
    // part of the result.
    for (Planet& planet : result.planets)
        planet.seed = rand.randomUint();
    return result;
}

std::vector<int32_t> ChallengeMapGenerator::parseDistribution(std::string_view text) {
    std::vector<int32_t> values;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(' ', start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        values.push_back(rt::Value(std::string(piece)).toInt32());
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // Only trailing zeros go, because a position is a level: "3 0 2 0 0" becomes 3, 0, 2, while "0
    // 0" ends as the single value 1.
    while (!values.empty() && values.back() == 0)
        values.pop_back();
    if (values.empty())
        values.push_back(1);
    return values;
}

// Works down from the top level so that each level can see the count used above it. For the
// distribution 1, 0, 6, level 2 goes in 6 times, level 1 max(0, 4, 1) = 4 times and level 0 max(1,
// 2, 1) = 2 times, a pool of 12.
std::vector<int32_t> ChallengeMapGenerator::spaceshipPool(const std::vector<int32_t>& distribution) {
    std::vector<int32_t> pool;
    int32_t previous = -2;
    for (size_t level = distribution.size(); level > 0; --level) {
        const int32_t times = std::max({distribution[level - 1], previous, 1});
        pool.insert(pool.end(), static_cast<size_t>(times), static_cast<int32_t>(level - 1));
        // Carries the count actually used, not the one given, so a high top level raises several
        // levels below it.
        previous = times - 2;
    }
    return pool;
}

std::vector<int32_t> ChallengeMapGenerator::drawCycled(engine::Rand& rand, size_t n,
                                                       std::vector<int32_t> pool, int32_t count) {
    std::vector<int32_t> result;
    result.reserve(static_cast<size_t>(std::max(count, 0)));
    size_t next = 0;
    for (int32_t index = 0; index < count; ++index) {
        // Guarantees each index below n once if there are enough planets. With n = 3 and count = 2
        // the values are 0 and 1, and the pool is never shuffled.
        if (static_cast<size_t>(index) < n) {
            result.push_back(index);
            continue;
        }
        if (pool.empty()) {
            result.push_back(0);
            continue;
        }
        // The position is 0 at the first use and again after a wrap, so the pool is reshuffled
        // only when another value is really needed.
        if (next == 0)
            rand.shuffleArray(pool);
        result.push_back(pool[next]);
        next = (next + 1) % pool.size();
    }
    // Mixes the guaranteed values with the pool's, which would otherwise all sit on the first
    // planets.
    rand.shuffleArray(result);
    return result;
}

int32_t ChallengeMapGenerator::addTerm(int32_t sum, double factor, double value) {
    // Computed in double, so passing the 32-bit range is harmless here: 2147483647 + 1 * 1 is held
    // exactly and then wraps to -2147483648.
    const double result = double(sum) + factor * value;
    // Below 2^53 the truncation through 64 bits wraps exactly as the runtime's
    // conversion does, without its remainder: a map's checksum takes hundreds.
    if (std::fabs(result) < 9007199254740992.0)
        return static_cast<int32_t>(
            static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(result))));
    // Reached for magnitudes from 2^53 up, and for NaN, since the comparison above is false for
    // it.
    return rt::num::toInt32(result);
}

// Each value has its own weight, so swapping two different ids changes the sum. With offset 0,
// name 10, image 20, difficulty 3, upgrade -1 and seed 7 it is 10 + 40 + 9 - 4 + 35 = 90. The seed
// goes in as an unsigned number.
int32_t ChallengeMapGenerator::planetChecksum(int32_t nameTagId, int32_t imageTagId, int32_t difficulty,
                                              int32_t shipUpgrade, uint32_t seed, int32_t offset) {
    const double t = offset;
    int32_t sum = addTerm(0, t + 1, nameTagId);
    sum = addTerm(sum, t + 2, imageTagId);
    sum = addTerm(sum, t + 3, difficulty);
    sum = addTerm(sum, t + 4, shipUpgrade);
    return addTerm(sum, t + 5, seed);
}

int32_t ChallengeMapGenerator::planetChecksum(const Planet& planet, int32_t offset) {
    return planetChecksum(planet.nameTagId, planet.imageTagId, planet.difficulty, planet.shipUpgrade,
                          planet.seed, offset);
}

int32_t ChallengeMapGenerator::mapChecksum(const std::vector<Planet>& planets, int32_t planetCount,
                                           int32_t offset) {
    const double s = offset;
    int32_t sum = addTerm(0, s + 1, planetCount);
    // Both the planet's own offset and its weight grow with the index, so the order of the planets
    // counts. With no planets only the weighted count remains.
    for (size_t index = 0; index < planets.size(); ++index) {
        const double i = static_cast<double>(index);
        sum = addTerm(sum, s + i + 2, planetChecksum(planets[index], addTerm(0, s + i + 1, 1)));
    }
    return sum;
}

} // namespace managers
