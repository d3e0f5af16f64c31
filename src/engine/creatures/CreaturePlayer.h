#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Pet;
}
namespace game::tracked {
class TalismanDataVO;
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

    // ---- what a pet asks of its owner (defaults: a player without anything) ----
    // The loaded player of that id; null when none (or no lookup is bound).
    using Lookup = std::function<std::shared_ptr<CreaturePlayer>(double playerId)>;
    static std::shared_ptr<CreaturePlayer> getInstance(double playerId);
    // The player model binds its lookup at start-up; empty: none.
    static void installLookup(Lookup lookup);
    // Announces a CustomEvent of that type with the pet index as its id.
    virtual void dispatchPetEvent(std::string_view type, int32_t petIndex) {}
    virtual void addToTotalPetsReachedMaxLevel(int32_t rarityOrder) {}
    // The talisman of that index among the player's; null when none.
    virtual std::shared_ptr<game::tracked::TalismanDataVO> getTalismanByIndex(int32_t index) const { return nullptr; }
    virtual int32_t currency() const { return 0; }
    virtual int32_t getEvoItemCount(int32_t itemId) { return 0; }
    virtual void decEvoItemCount(int32_t itemId, int32_t amount) {}
    // Pays currency for an evolution or training with the reason; false when refused.
    virtual bool payPetCost(int32_t amount, std::string_view reason) { return false; }
    virtual bool petInParty(int32_t petIndex, int32_t partyId) const { return false; }
    virtual void removeFromParty(int32_t petIndex, int32_t partyId) {}
    // Removes one of the player's pets (a fusion's feeder); false when not its.
    virtual bool deletePetAtIndex(int32_t petIndex) { return false; }
    // After the main player's pet evolved: its tutorial step and cached art.
    virtual void onPetEvolved(int32_t petIndex) {}
    // An error dialog for the player (a refused pet name); the default logs it.
    virtual void errorDialog(std::string_view text, bool fatal);
};

} // namespace managers
