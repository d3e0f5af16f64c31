#pragma once

#include "rt/Forward.h"
#include "rt/lang/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Pet;
}

namespace game::hud {

// The 18 values of a shared pet card, in the "shareBeast" service's order:
// the player's and the pet's names, the pet's index, its full-body image
// address, element, echelon, crystal percent, level, power (cut to an int),
// attack, defense, speed, maximum health, the first two skills' names and
// descriptions ("" for a missing one) and its rarity.
std::vector<rt::Value> petShareParameters(const engine::Pet& pet, const std::string& playerName);

// The links of a "shareBeast" reply entry [info, collection, pet, image].
struct PetShareLinks {
    std::string collection;
    std::string pet;
    std::string image;
};
// Nothing when the server made no links ("Failed to get url") or the entry
// is shorter or not of texts: a reply is read only where it has elements.
std::optional<PetShareLinks> petShareLinks(const rt::ArrayPtr& entry);

} // namespace game::hud
