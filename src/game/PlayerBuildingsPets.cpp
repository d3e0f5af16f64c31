// The pets that live in the player's buildings, and the room a party takes
// in the spaceship.

#include "game/Player.h"

namespace game {

Player::BuildingPetList Player::getBuildingPets(std::string_view, int32_t) const {
    return std::nullopt;
}

Player::BuildingPetList Player::getHabitatPets(int32_t flags) const {
    return getBuildingPets("habitat", flags);
}

Player::BuildingPetList Player::getCryoPets(int32_t flags) const {
    return getBuildingPets("cryo", flags);
}

Player::BuildingPetList Player::getHabitatAndCryoPets(int32_t) const {
    return std::nullopt;
}

int32_t Player::getHabitatEarnRate() const {
    return 0;
}

int32_t Player::getCurrentSpaceShipSize(int32_t) const {
    return 0;
}

} // namespace game
