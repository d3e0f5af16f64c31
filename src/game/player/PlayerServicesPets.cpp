/*
 * Declines requests that need a playfield, buildings, a shown level or loot, and logs the reason
 * with the method name.
 */
#include "game/player/PlayerServices.h"

namespace game {

// The pet is not touched; false tells the caller that it was not placed.
bool PlayerServices::addPetToHomePlayfield(const std::shared_ptr<engine::Pet>&, double, double) {
    logUnanswered("addPetToHomePlayfield: no playfield; the pet stays in the collection only");
    return false;
}

void PlayerServices::findHomesForWaywardPets() {
    logUnanswered("findHomesForWaywardPets: no buildings");
}

void PlayerServices::cancelAppointmentsUsingPet(int32_t) {
    logUnanswered("cancelAppointmentsUsingPet: no buildings");
}

// Answers false for every player, so owner-only paths stay closed.
bool PlayerServices::isCurLevelOwner(const Player&) {
    logUnanswered("isCurLevelOwner: no level shown");
    return false;
}

void PlayerServices::giveEvoRune(int32_t, int32_t, int32_t, std::string_view) {
    logUnanswered("giveEvoRune: no loot service; no rune given");
}

} // namespace game
