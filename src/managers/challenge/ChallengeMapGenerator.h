#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Rand;
}

namespace managers {

// The draws of an alliance-challenge map, as one pure function of its inputs:
// every client and the server that generate a map from the same seed and the
// same definitions must get the same planets, so the order of the draws is
// part of the result. ChallengeMap builds its planets from it; the stand-in
// server draws its maps with it too.
class ChallengeMapGenerator {
public:
    // The spin of the map's generator: it is seeded with the challenge id and
    // advanced this many times before the first draw.
    static constexpr int32_t kSpin = 100;
    // The ship upgrade of every generated planet: the drawn upgrades are not
    // assigned, so every client leaves the "any upgrade" value.
    static constexpr int32_t kShipUpgradeAny = -1;

    struct Inputs {
        // The challenge id.
        uint32_t seed = 0;
        int32_t tier = 0;
        // The planet-count range for the player count (Macro's two functions).
        int32_t minPlanets = 0;
        int32_t maxPlanets = 0;
        // Only its length counts: the number of rarity orders.
        std::vector<int32_t> rarityOrderDistribution;
        // One count per spaceship upgrade level.
        std::vector<int32_t> spaceshipDistribution;
        // The ids of the planet tags, and of those with unique images, in data order.
        std::vector<int32_t> nameTagIds;
        std::vector<int32_t> imageTagIds;
        // How many planet states the server sent; -1: as many as drawn.
        int32_t stateCount = -1;
    };

    struct Planet {
        // Positions in the input lists, and the ids there.
        int32_t nameIndex = 0;
        int32_t imageIndex = 0;
        int32_t nameTagId = 0;
        int32_t imageTagId = 0;
        int32_t stars = 0;
        int32_t difficulty = 0;
        int32_t rarityCap = 0;
        int32_t shipUpgrade = kShipUpgradeAny;
        // The seed of the planet's neutral defenders.
        uint32_t seed = 0;
    };

    struct Result {
        int32_t minPlanets = 0;
        int32_t maxPlanets = 0;
        std::vector<Planet> planets;
        // Drawn for the sequence's sake, one per planet; not given to the planets.
        std::vector<int32_t> shipUpgrades;

        int32_t count() const { return static_cast<int32_t>(planets.size()); }
    };

    ChallengeMapGenerator() = delete;

    // From a generator seeded with inputs.seed and spun kSpin times. No map
    // (after one error line) when a tag list is empty while planets are
    // needed or the server sent fewer planet states than were drawn.
    static std::optional<Result> generate(const Inputs& inputs);
    // The same from the given generator (inputs.seed unused).
    static std::optional<Result> generate(engine::Rand& rand, const Inputs& inputs);

    // A distribution text: numbers split at " " (a non-number counts 0),
    // trailing zeros removed; [1] when nothing is left.
    static std::vector<int32_t> parseDistribution(std::string_view text);
    // From the highest level down, each level max(its count, the count of the
    // level above minus 2, 1) times.
    static std::vector<int32_t> spaceshipPool(const std::vector<int32_t>& distribution);
    // The first n planets get their index; later ones cycle through the pool,
    // shuffled at its first use and at every wrap; then the whole is shuffled.
    // An empty pool gives 0.
    static std::vector<int32_t> drawCycled(engine::Rand& rand, size_t n, std::vector<int32_t> pool,
                                           int32_t count);

    // Wrapped 32-bit arithmetic, as every client computes it: sums and
    // products in doubles, the running value truncated to int32 after each step.
    static int32_t addTerm(int32_t sum, double factor, double value);
    static int32_t planetChecksum(const Planet& planet, int32_t offset);
    static int32_t mapChecksum(const std::vector<Planet>& planets, int32_t planetCount, int32_t offset);
    // The same over the values themselves.
    static int32_t planetChecksum(int32_t nameTagId, int32_t imageTagId, int32_t difficulty,
                                  int32_t shipUpgrade, uint32_t seed, int32_t offset);
};

} // namespace managers
