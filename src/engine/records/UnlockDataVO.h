#pragma once

#include <cstdint>

namespace game::tracked {

// One unlock entry of the player: its kind and the id it unlocks.
class UnlockDataVO {
public:
    int32_t type = 0;
    int32_t id = 0;
};

} // namespace game::tracked
