#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Pet;
}

namespace managers {

// What the combat formulas and the auto-tuning read of the local player: its
// pets, its level and its protection against attack types. The player model
// implements it (the members match CreaturePlayer's and LocalPlayerFacts'
// of the same name); tests install a fake.
class CombatPlayer {
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    // The local player, or null while none is installed.
    static CombatPlayer* current();
    // Installs the local player (null: none) and returns the one it replaces.
    static std::shared_ptr<CombatPlayer> install(std::shared_ptr<CombatPlayer> player);

    virtual ~CombatPlayer();

    // Every pet of the player, in the player's order.
    virtual const std::vector<PetPtr>& pets() const = 0;
    virtual int32_t level() const = 0;
    // The factor applied to damage that the player's own pets take from an attack type.
    virtual double getOpponentDamageReductionByType(int32_t attackType) const = 0;
};

} // namespace managers
