#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Pet;
}

namespace managers {

// What the monster catalogue's rolls and line-ups need of a player: its pets
// and its parties. The player model implements it; tests install a fake.
// Parties: 0 default, 1 alliance challenge, 2 challenge, 3 tournament.
class CreaturePlayer {
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    // The main (signed-in) player, or null while none is installed.
    static CreaturePlayer* current();
    // Installs the main player (null: none) and returns the one it replaces.
    static std::shared_ptr<CreaturePlayer> install(std::shared_ptr<CreaturePlayer> player);

    virtual ~CreaturePlayer();

    // Every pet of the player, in the player's order.
    virtual const std::vector<PetPtr>& pets() const = 0;
    // The number of occupied slots of a party.
    virtual int32_t getNumPetsInParty(int32_t party) const = 0;
    // The pet of the index-th occupied slot of a party; null when there is none.
    virtual PetPtr getPartyPetByPartyIndex(int32_t index, int32_t party) const = 0;

    // ---- pet indices (a pet of this player takes its index when it is built) ----
    // The next pet index, which becomes the highest; -1 while the player's
    // record is not loaded.
    virtual int32_t newPetIndex() { return -1; }
    // Raises the highest pet index to index (never lowers it).
    virtual void updateMaxPetIndex(int32_t index) {}
};

} // namespace managers
