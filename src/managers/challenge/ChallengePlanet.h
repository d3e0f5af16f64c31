#pragma once

#include "managers/challenge/vo/ChallengePlanetStateVO.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Monster;
class Rand;
} // namespace engine

namespace managers {

class ChallengeBattleTag;
class ChallengePlanetTag;

// One planet of an alliance-challenge map: the server's state of it (read
// live), the two tags that give its name and picture, the values generation
// drew for it and the neutral creatures that defend it while nobody holds it.
class ChallengePlanet {
public:
    using TagPtr = std::shared_ptr<ChallengePlanetTag>;
    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;

    ChallengePlanet(vo::ChallengePlanetStatePtr planetState, TagPtr tagForName, TagPtr tagForImage);
    ~ChallengePlanet();

    // Draws the seed of the neutral defenders: one draw.
    void generateFromRandom(engine::Rand& rand);

    void setStars(int32_t stars) { m_Stars = stars; }
    int32_t getStars() const { return m_Stars; }
    void setDifficulty(int32_t difficulty) { m_PlanetDifficulty = difficulty; }
    int32_t getDifficulty() const { return m_PlanetDifficulty; }
    void setRarityCap(int32_t rarityCap) { m_PlanetRarityCap = rarityCap; }
    int32_t getPlanetRarityCap() const { return m_PlanetRarityCap; }
    int32_t getRarityOrderCap() const { return m_PlanetRarityCap; }
    void setSpaceshipUpgrade(int32_t upgrade) { m_PlanetShipUpgrade = upgrade; }
    int32_t getSpaceshipUpgrade() const { return m_PlanetShipUpgrade; }

    // The state's id and defending player (0 without a state).
    int32_t getId() const;
    int32_t getDefendingPlayerId() const;
    // The name tag's (localised) name; the image tag's picture.
    std::string getName() const;
    std::string name() const { return getName(); }
    std::string getFilename() const;
    // Of the rarity whose order is the cap; empty and 0 for a cap outside the order.
    std::string getRarityOrderName() const;
    int32_t getBeastPointMax() const;

    // ---- points ----
    // 3, 5 or 10 for 1 to 3 stars; 0 otherwise.
    int32_t getPointValue() const;
    int32_t getPointValueAtEnd() const { return getPointValue(); }
    std::string getPointsForCaptureString() const;
    std::string getPointsAtEndString() const;
    // The points per holding period the holder earns now.
    int32_t getPointsForOwning() const;
    std::string getPointsForOwningString() const;
    // Seconds since the capture; 0 while nobody holds the planet.
    double getTimeOwned() const;
    // Seconds until the planet may be attacked again.
    double getCooldownTimeRemaining() const;
    int32_t getChallengeFuelCost() const { return 1; }
    // The text of the planet's party condition: the spaceship room of its upgrade.
    std::string conditionsString() const;

    // ---- defenders ----
    // The battle tag of the neutral defenders, drawn from the planet's own
    // generator: the tags matching the planet (else, logged, every tag), one
    // draw modulo their count. Null (logged) without any battle tag.
    std::shared_ptr<ChallengeBattleTag> chooseNeutralBattleTag(engine::Rand& rand) const;
    // From a generator seeded with m_NeutralMonsterRandSeed without warm-up
    // draws, so the same defenders come back after they were cleared.
    void createNeutralMonsters();
    void clearNeutralMonsters();
    // The holder's party when it holds exactly six, else (a new list of) the neutral defenders.
    MonsterList getBattleMonsters();

    int32_t getChecksum(int32_t offset) const;

    vo::ChallengePlanetStatePtr m_PlanetState;
    TagPtr m_PlanetTagForName;
    TagPtr m_PlanetTagForImage;
    int32_t m_PlanetDifficulty = -1;
    int32_t m_PlanetRarityCap = -1;
    int32_t m_PlanetShipUpgrade = -1;
    int32_t m_Stars = 0;
    std::shared_ptr<ChallengeBattleTag> m_BattleTag;
    uint32_t m_NeutralMonsterRandSeed = 0;
    // None until first needed.
    std::optional<MonsterList> m_NeutralMonsters;
};

using ChallengePlanetPtr = std::shared_ptr<ChallengePlanet>;

} // namespace managers
