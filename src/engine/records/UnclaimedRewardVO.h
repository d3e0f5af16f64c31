#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class RewardTag;
}

namespace game::vo {

// A reward granted through the loot service, as offered to the reward handlers.
struct UnclaimedRewardVO {
    int32_t m_Location = 0;
    std::shared_ptr<engine::RewardTag> m_RewardTag;
    // What granted the reward (a battle, the store, a gift...).
    std::string m_Source;
    // Passed on to game-variable changes; a tile reward reads its "pos". May be null.
    rt::ObjectPtr m_SourceInfo;
};

} // namespace game::vo
