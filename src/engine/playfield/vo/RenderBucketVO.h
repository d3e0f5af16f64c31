#pragma once

#include "engine/iso/IsoVec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Tile;
}

namespace engine::vo {

// One block of 3 x 3 cells of a region: its tiles, without duplicates, and
// the screen bounds of those tiles in playfield coordinates.
class RenderBucketVO {
public:
    int32_t id = 0;
    bool visible = false;
    std::string hashStr;
    std::vector<std::shared_ptr<Tile>> tiles;
    std::shared_ptr<IsoVec> pos;
    double minX = 9999;
    double maxX = -9999;
    double minY = 9999;
    double maxY = -9999;
};

} // namespace engine::vo
