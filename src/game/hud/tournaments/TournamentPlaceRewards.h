#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class RewardTag;
}

namespace game::hud {

// What a place of a multiplayer tournament pays, as the result rows and the
// place rows show it: the entry at index tier of the place's table of the
// cup's reward definition, at most three rewards. A cup without definition
// or a table without an entry for the tier gives none, with one error line.
std::vector<std::shared_ptr<engine::RewardTag>> tournamentPlaceRewards(int32_t cup, int32_t place, int32_t tier);

} // namespace game::hud
