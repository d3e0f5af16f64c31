/*
 * Puts a new pet into the running playfield at a given spot.
 */
#include "engine/Pet.h"
#include "engine/Playfield.h"
#include "engine/PlayfieldServices.h"
#include "game/PlayfieldBindings.h"

#include <memory>

namespace game {

bool PlayfieldPlayerServices::addPetToHomePlayfield(const std::shared_ptr<engine::Pet>& pet, double x, double y) {
    std::shared_ptr<engine::Playfield> playfield = engine::Playfield::getInstance();
    // All checks come before the first write, so a false result leaves the pet unchanged.
    if (!pet || !playfield || !engine::PlayfieldServices::get().onHomeWorld())
        return false;
    // Its height stays as it was.
    pet->pos.x = x;
    pet->pos.y = y;
    playfield->addGameplayObject(pet, -1);
    return true;
}

} // namespace game
