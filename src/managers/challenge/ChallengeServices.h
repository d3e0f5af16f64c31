#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Monster;
}

namespace managers {

// What a challenge planet needs of the players, who live in the game layer:
// a held planet's defenders and the local player's spaceship room. The
// default answers none (logged); the game installs the player model's answers.
class ChallengeServices {
public:
    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;

    virtual ~ChallengeServices();

    static ChallengeServices& get();
    // Returns the previous services; null restores the default.
    static std::shared_ptr<ChallengeServices> install(std::shared_ptr<ChallengeServices> services);

    // The pets of a loaded player for the party indexes (null where a pet no
    // longer exists), as the alliance-challenge party takes them; none when
    // that player is not loaded.
    virtual std::optional<MonsterList> defendingMonsters(int32_t playerId, const std::vector<int32_t>& party);
    // The local player's spaceship capacity at that upgrade level.
    virtual int32_t totalSpaceShipSize(int32_t upgradeLevel);
};

} // namespace managers
