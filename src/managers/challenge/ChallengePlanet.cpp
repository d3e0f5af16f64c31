/*
 * Answers questions about one challenge planet: its points, timers and texts, and who defends it.
 * Values that depend on the holder or on attacks are worked out on each call from the planet state
 * and the server time. Neutral defenders are built on first need from the stored seed: the seed
 * starts a generator, which picks a battle tag and then goes on to create the creatures. Clearing
 * them keeps the seed, so they can be rebuilt. Set difficulty, rarity cap, upgrade and seed before
 * asking for defenders, since the built list is kept.
 */
#include "managers/challenge/ChallengePlanet.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/util/Rand.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengeBattleTag.h"
#include "managers/challenge/ChallengeMapGenerator.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/challenge/ChallengeServices.h"
#include "managers/combat/CampaignManager.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>

namespace managers {

namespace {

constexpr std::string_view kChallengePlanetLog = "ChallengePlanet";
constexpr int32_t kChallengePlanetPartySize = 6;

double challengePlanetConstant(std::string_view name) {
    // The constant is truncated to a whole number but returned as double, so divisions by it in
    // the callers keep their fraction.
    return rt::num::toInt32(AllianceManager::getChallengeConstant(name).toNumber());
}

std::string challengePlanetPoints(std::string_view key, int32_t points) {
    return LocalizationManager::msg(key, rt::Value(rt::Array::create({rt::Value(points)})));
}

} // namespace

ChallengePlanet::ChallengePlanet(vo::ChallengePlanetStatePtr planetState, TagPtr tagForName,
                                 TagPtr tagForImage)
    : m_PlanetState(std::move(planetState)), m_PlanetTagForName(std::move(tagForName)),
      m_PlanetTagForImage(std::move(tagForImage)) {}

ChallengePlanet::~ChallengePlanet() = default;

void ChallengePlanet::generateFromRandom(engine::Rand& rand) {
    // ChallengeMap does not go through here; it assigns the seed that its generator has already
    // drawn.
    m_NeutralMonsterRandSeed = rand.randomUint();
}

int32_t ChallengePlanet::getId() const {
    return m_PlanetState ? m_PlanetState->m_Id : 0;
}

int32_t ChallengePlanet::getDefendingPlayerId() const {
    return m_PlanetState ? m_PlanetState->m_DefendingPlayerId : 0;
}

std::string ChallengePlanet::getName() const {
    return m_PlanetTagForName ? m_PlanetTagForName->m_LocName : std::string();
}

std::string ChallengePlanet::getFilename() const {
    return m_PlanetTagForImage ? m_PlanetTagForImage->getFilename() : std::string();
}

std::string ChallengePlanet::getRarityOrderName() const {
    // The cap is -1 until it is set, so the range is checked before the order lookup.
    if (m_PlanetRarityCap < 0 || m_PlanetRarityCap >= MonsterRarityManager::kRarityCount)
        return std::string();
    const auto rarity = MonsterRarityManager::getRarityByOrder(m_PlanetRarityCap);
    return rarity ? rarity->m_Name : std::string();
}

int32_t ChallengePlanet::getBeastPointMax() const {
    if (m_PlanetRarityCap < 0 || m_PlanetRarityCap >= MonsterRarityManager::kRarityCount)
        return 0;
    const auto rarity = MonsterRarityManager::getRarityByOrder(m_PlanetRarityCap);
    // Room for a full party of six: a rarity with 4 slots gives 24.
    return rarity ? rt::num::toInt32(double(rarity->m_SpaceShipSlots) * kChallengePlanetPartySize) : 0;
}

int32_t ChallengePlanet::getPointValue() const {
    const auto& points = AllianceManager::kChallengePointsCaptureNeutralPlanet;
    // Stars count from 1 and the table from 0; a planet whose stars were never set has 0 and
    // scores nothing.
    if (m_Stars < 1 || m_Stars > static_cast<int32_t>(points.size()))
        return 0;
    return points[static_cast<size_t>(m_Stars - 1)];
}

std::string ChallengePlanet::getPointsForCaptureString() const {
    return challengePlanetPoints("challenge_points", getPointValue());
}

std::string ChallengePlanet::getPointsAtEndString() const {
    return challengePlanetPoints("challenge_points", getPointValueAtEnd());
}

// Points rise in steps of several periods up to a maximum. Take periods of 60 minutes, 2 points, a
// maximum of 10 and 3 periods per step: after 7 hours there are 7 full periods, ceil(8 / 3) = 3
// steps and 6 points; after 15 hours ceil(16 / 3) = 6 steps would give 12, which is capped at 10.
int32_t ChallengePlanet::getPointsForOwning() const {
    const double periodMinutes = challengePlanetConstant("kChallengePointsHoldPlanetPeriodMinutes");
    const double periodPoints = challengePlanetConstant("kChallengePointsHoldPlanetPeriodPoints");
    const double periodPointsMax = challengePlanetConstant("kChallengePointsHoldPlanetPeriodPointsMax");
    const double metaPeriodCount = challengePlanetConstant("kChallengePointsHoldPlanetMetaPeriodCount");
    const int32_t periods = rt::num::toInt32(getTimeOwned() / 60 / periodMinutes);
    // The + 1 counts the running period, so the first step applies from the start: 0 full periods
    // still give one step, also for a planet nobody holds.
    const int32_t meta = rt::num::toInt32(std::ceil((double(periods) + 1) / metaPeriodCount));
    return rt::num::toInt32(std::min(periodPoints * meta, periodPointsMax));
}

std::string ChallengePlanet::getPointsForOwningString() const {
    return challengePlanetPoints("challenge_points_own", getPointsForOwning());
}

double ChallengePlanet::getTimeOwned() const {
    if (!m_PlanetState || m_PlanetState->m_DefendingPlayerId == 0)
        return 0;
    return TimeManager::getServerTime() - m_PlanetState->m_CaptureTime;
}

double ChallengePlanet::getCooldownTimeRemaining() const {
    // A last attack time that is not above 0 means no attack to wait for.
    if (!m_PlanetState || !(m_PlanetState->m_PlayerLastAttackTime > 0))
        return 0;
    const double minSeconds = challengePlanetConstant("kChallengeMinSecondsSinceLastAttack");
    // With a minimum of 3600 seconds and an attack 1000 seconds ago, 2600 remain; the result stops
    // at 0 once the time is over.
    return std::max(minSeconds - (TimeManager::getServerTime() - m_PlanetState->m_PlayerLastAttackTime), 0.0);
}

std::string ChallengePlanet::conditionsString() const {
    const int32_t size = ChallengeServices::get().totalSpaceShipSize(getSpaceshipUpgrade());
    // The size is used twice, inside the message key and as its argument: a size of 12 looks up
    // "condition_max_bp 12".
    return LocalizationManager::msg("condition_max_bp " + std::to_string(size),
                                    rt::Value(rt::Array::create({rt::Value(size)})));
}

std::shared_ptr<ChallengeBattleTag> ChallengePlanet::chooseNeutralBattleTag(engine::Rand& rand) const {
    auto tags =
        AllianceManager::getChallengeBattleTags(m_PlanetDifficulty, m_PlanetRarityCap, m_PlanetShipUpgrade);
    if (tags.empty()) {
        rt::Log::error(kChallengePlanetLog, "No challenge battleTags found for upgrade " +
                                                std::to_string(m_PlanetShipUpgrade) + " and difficulty " +
                                                std::to_string(m_PlanetDifficulty) + ".");
        // Falls back to every battle tag, so a planet without a match still gets defenders as long
        // as there is any tag.
        tags = AllianceManager::getChallengeBattleTags(AllianceManager::kAny, AllianceManager::kAny,
                                                       AllianceManager::kAny);
    }
    if (tags.empty()) {
        rt::Log::error(kChallengePlanetLog, "no challenge battle tags at all: planet " +
                                                std::to_string(getId()) + " has no defenders");
        return nullptr;
    }
    // The pick depends on the order and number of the tags as well as on the seed. The emptiness
    // check above also keeps the modulo from dividing by zero.
    return tags[rand.randomUint() % tags.size()];
}

void ChallengePlanet::createNeutralMonsters() {
    // A fresh generator per call is what makes the defenders repeatable; the tag must be chosen
    // before the creatures, as both draw from it.
    engine::Rand rand(m_NeutralMonsterRandSeed, engine::Rand::kRandSeedInitializeAsIs);
    m_BattleTag = chooseNeutralBattleTag(rand);
    // Without a battle tag an empty list is stored rather than none, so getBattleMonsters can
    // dereference it and does not try again on each call.
    m_NeutralMonsters = m_BattleTag
                            ? CampaignManager::createMonstersFromBattleTag(*m_BattleTag, nullptr, &rand, true)
                            : MonsterList();
}

// Calls cleanup on the creatures before letting go of them. Lists returned earlier by
// getBattleMonsters share the same creatures, so they must not be used for battle afterwards. The
// next request builds new ones from the seed.
void ChallengePlanet::clearNeutralMonsters() {
    if (!m_NeutralMonsters)
        return;
    for (auto& monster : *m_NeutralMonsters) {
        if (monster)
            monster->cleanup();
        monster = nullptr;
    }
    m_NeutralMonsters.reset();
}

ChallengePlanet::MonsterList ChallengePlanet::getBattleMonsters() {
    // The holder's party counts only when it has exactly six entries and the service can supply
    // it; otherwise control falls through to the neutral defenders, even on a held planet.
    if (m_PlanetState && m_PlanetState->m_DefendingPlayerId > 0 && m_PlanetState->m_DefendingParty &&
        m_PlanetState->m_DefendingParty->size() == static_cast<size_t>(kChallengePlanetPartySize)) {
        if (auto party = ChallengeServices::get().defendingMonsters(m_PlanetState->m_DefendingPlayerId,
                                                                    *m_PlanetState->m_DefendingParty))
            return *party;
    }
    if (!m_NeutralMonsters)
        createNeutralMonsters();
    // Returns a copy of the list, but its pointers refer to the creatures kept here, so changes to
    // a creature show in both.
    return *m_NeutralMonsters;
}

// Uses the generator's own formula, so a planet built from a drawn one gives the same sum. A null
// tag counts as id 0.
int32_t ChallengePlanet::getChecksum(int32_t offset) const {
    return ChallengeMapGenerator::planetChecksum(
        m_PlanetTagForName ? m_PlanetTagForName->id : 0, m_PlanetTagForImage ? m_PlanetTagForImage->id : 0,
        m_PlanetDifficulty, m_PlanetShipUpgrade, m_NeutralMonsterRandSeed, offset);
}

} // namespace managers
