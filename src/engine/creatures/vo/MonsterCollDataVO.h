#pragma once

#include "engine/iso/IsoVec.h"

#include <memory>
#include <vector>

namespace engine {
class Monster;
}

namespace engine::vo {

// The monsters that overlap a creature, and their centre: x and y are the
// mean of their positions, z the sum of their heights.
class MonsterCollDataVO {
public:
    IsoVec centerOfGravity{0, 0, 0};
    std::vector<std::shared_ptr<Monster>> monsters;
};

} // namespace engine::vo
