#include "game/hud/pets/PetRunes.h"

#include "game/player/Player.h"

#include <unordered_map>

namespace game::hud {

RuneDictionary missingRunes(const std::vector<int32_t>& ids, Player& player) {
    RuneDictionary missing;
    // Counted as the list is walked, so the cost stays linear in its length.
    std::unordered_map<int32_t, int32_t> asked;
    for (const int32_t id : ids) {
        if (id < 0)
            continue;
        const int32_t need = ++asked[id];
        if (player.getEvoItemCount(id) < need)
            missing[id] += 1;
    }
    return missing;
}

} // namespace game::hud
