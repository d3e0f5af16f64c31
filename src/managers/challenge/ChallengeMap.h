#pragma once

#include "managers/challenge/ChallengeMapGenerator.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/vo/ChallengeStateVO.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Rand;
}

namespace managers {

// The planets of an alliance challenge, generated from the challenge id so
// that every client gets the same map. Planet i is bound to the server's
// i-th planet state.
class ChallengeMap {
public:
    // The offset of the checksum written to the log after generation.
    static constexpr int32_t kLogChecksumOffset = 100;
    static constexpr std::string_view kChecksumLogPrefix = "ChallengeMap checksum: ";

    explicit ChallengeMap(vo::ChallengeStatePtr challengeState);

    // The generator's inputs for this challenge: its state, Macro's planet
    // range for its player count and the alliance service's planet tags.
    static ChallengeMapGenerator::Inputs inputsFor(const vo::ChallengeStateVO& state);

    // Generates every planet from the generator (seeded with the challenge id
    // and spun 100 times), then logs the checksum line. False, with no
    // planets, when generation found no map (logged).
    bool generateFromRandom(engine::Rand& rand);

    // "ChallengeMap checksum: " and the checksum at offset 100.
    std::string checksumLine() const;
    int32_t getChecksum(int32_t offset) const;
    // The first planet whose id is that; null when none.
    ChallengePlanetPtr getPlanet(int32_t id) const;
    // Empty before generation.
    const std::vector<ChallengePlanetPtr>& getPlanets() const;
    bool isGenerated() const { return m_Planets.has_value(); }
    int32_t getPlanetCount() const { return static_cast<int32_t>(getPlanets().size()); }
    // The challenge id, the seed of the map view's own layout.
    uint32_t getRandomSeed() const;

    vo::ChallengeStatePtr m_ChallengeState;
    int32_t m_PlanetCount = 0;
    // None before generation.
    std::optional<std::vector<ChallengePlanetPtr>> m_Planets;
};

} // namespace managers
