#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace game {
class Player;
}

namespace game::hud {

// Rune loot id to a count (the form the star-gem price of runes takes); "first" and "second" kind are
// its first two keys.
using RuneDictionary = std::map<int32_t, double>;

// The runes the player lacks for a list of required rune ids, in order: at each position j holding an
// id of 0 or more, the rune is missing once more when the player owns fewer of it than the positions 0
// to j that ask for it. Negative ids are empty slots.
RuneDictionary missingRunes(const std::vector<int32_t>& ids, Player& player);

} // namespace game::hud
