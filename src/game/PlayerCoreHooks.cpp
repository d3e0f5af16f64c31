#include "game/Player.h"

#include "engine/Pet.h"

namespace game {

// The lifecycle's calls into the operations of the other topics of the
// player: loading, server fields, game variables and pets.

void Player::loadPlayerHandlerCore() {}

void Player::refreshAdminActionsCore() {}

void Player::registerSaveDataUpgradesCore() {}

void Player::updateRechargablesCore() {}

void Player::testVipEligibilityEventCore() {}

void Player::onGiftsToClaimCore(const rt::ArrayPtr&) {}

void Player::preloadPetImagesCore() {}

Player::PetPtr Player::petByPetIndexCore(int32_t) const {
    return nullptr;
}

std::vector<Player::PetPtr> Player::defaultPartyAsPetsCore() const {
    return {};
}

} // namespace game
