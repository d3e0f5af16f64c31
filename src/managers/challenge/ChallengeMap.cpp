/*
 * Turns a challenge state into bound ChallengePlanet objects and sums them into a checksum for the
 * log. The state becomes generator inputs, ChallengeMapGenerator makes the draws, and the drawn
 * positions are then resolved against the same tag lists that supplied the inputs. Until a
 * generation succeeds the planet list is unset and the getters see an empty one. The checksum
 * reads the finished objects, not the generator's result, so it also covers the copying step.
 */
#include "managers/challenge/ChallengeMap.h"

#include "engine/defs/Macro.h"
#include "engine/util/Rand.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "rt/app/Log.h"

namespace managers {

namespace {

constexpr std::string_view kChallengeMapLog = "ChallengeMap";

std::vector<int32_t> challengeMapIds(const AllianceManager::PlanetTagList& tags) {
    std::vector<int32_t> ids;
    ids.reserve(tags.size());
    for (const auto& tag : tags)
        ids.push_back(tag->id);
    return ids;
}

} // namespace

ChallengeMap::ChallengeMap(vo::ChallengeStatePtr challengeState)
    : m_ChallengeState(std::move(challengeState)) {}

ChallengeMapGenerator::Inputs ChallengeMap::inputsFor(const vo::ChallengeStateVO& state) {
    ChallengeMapGenerator::Inputs inputs;
    inputs.seed = static_cast<uint32_t>(state.m_ChallengeId);
    inputs.tier = state.m_Tier;
    inputs.minPlanets = game::Macro::getMinChallengePlanetsForPlayerCountMetric(state.m_PlayerCount);
    inputs.maxPlanets = game::Macro::getMaxChallengePlanetsForPlayerCountMetric(state.m_PlayerCount);
    inputs.rarityOrderDistribution = state.m_RarityOrderDistribution;
    inputs.spaceshipDistribution = state.m_SpaceshipDistribution;
    // The generator returns positions in these two lists, so their order must match that of the
    // tag lists generateFromRandom indexes.
    inputs.nameTagIds = challengeMapIds(AllianceManager::getChallengePlanetTags());
    inputs.imageTagIds = challengeMapIds(AllianceManager::getChallengePlanetTagsWithUniqueImages());
    // Passing the real count makes the generator refuse a map with more planets than states, which
    // keeps the state lookup by index in range.
    inputs.stateCount = static_cast<int32_t>(state.m_ChallengePlanetStates.size());
    return inputs;
}

bool ChallengeMap::generateFromRandom(engine::Rand& rand) {
    // The old map is dropped first, so a failure on any later path leaves no planets and a count
    // of 0.
    m_Planets.reset();
    m_PlanetCount = 0;
    if (!m_ChallengeState) {
        rt::Log::error(kChallengeMapLog, "no challenge state: no map");
        return false;
    }
    const AllianceManager::PlanetTagList nameTags = AllianceManager::getChallengePlanetTags();
    const AllianceManager::PlanetTagList imageTags =
        AllianceManager::getChallengePlanetTagsWithUniqueImages();
    const auto generated = ChallengeMapGenerator::generate(rand, inputsFor(*m_ChallengeState));
    if (!generated)
        return false;
    m_PlanetCount = generated->count();
    std::vector<ChallengePlanetPtr> planets;
    planets.reserve(generated->planets.size());
    for (size_t index = 0; index < generated->planets.size(); ++index) {
        const ChallengeMapGenerator::Planet& drawn = generated->planets[index];
        auto planet = std::make_shared<ChallengePlanet>(m_ChallengeState->m_ChallengePlanetStates[index],
                                                        nameTags[static_cast<size_t>(drawn.nameIndex)],
                                                        imageTags[static_cast<size_t>(drawn.imageIndex)]);
        // The drawn ship upgrade is not copied, so the planet keeps its default of -1, which also
        // enters the checksum.
        planet->setStars(drawn.stars);
        planet->setDifficulty(drawn.difficulty);
        planet->setRarityCap(drawn.rarityCap);
        planet->m_NeutralMonsterRandSeed = drawn.seed;
        planets.push_back(std::move(planet));
    }
    // Stored only once complete; isGenerated turns true here, and checksumLine below needs the
    // list in place.
    m_Planets = std::move(planets);
    rt::Log::info(kChallengeMapLog, checksumLine());
    return true;
}

std::string ChallengeMap::checksumLine() const {
    return std::string(kChecksumLogPrefix) + std::to_string(getChecksum(kLogChecksumOffset));
}

// Same formula as ChallengeMapGenerator::mapChecksum, taken over the live planets. At offset 100
// the count is weighted by 101, planet 0 is summed at offset 101 and weighted by 102, planet 1 at
// 102 and weighted by 103.
int32_t ChallengeMap::getChecksum(int32_t offset) const {
    const double s = offset;
    int32_t sum = ChallengeMapGenerator::addTerm(0, s + 1, m_PlanetCount);
    const auto& planets = getPlanets();
    for (size_t index = 0; index < planets.size(); ++index) {
        const double i = static_cast<double>(index);
        const int32_t planetOffset = ChallengeMapGenerator::addTerm(0, s + i + 1, 1);
        sum = ChallengeMapGenerator::addTerm(sum, s + i + 2, planets[index]->getChecksum(planetOffset));
    }
    return sum;
}

ChallengePlanetPtr ChallengeMap::getPlanet(int32_t id) const {
    for (const ChallengePlanetPtr& planet : getPlanets()) {
        if (planet->getId() == id)
            return planet;
    }
    return nullptr;
}

const std::vector<ChallengePlanetPtr>& ChallengeMap::getPlanets() const {
    // A static empty list lets the method return a valid reference before generation.
    static const std::vector<ChallengePlanetPtr> kNone;
    return m_Planets ? *m_Planets : kNone;
}

uint32_t ChallengeMap::getRandomSeed() const {
    return m_ChallengeState ? static_cast<uint32_t>(m_ChallengeState->m_ChallengeId) : 0;
}

} // namespace managers
