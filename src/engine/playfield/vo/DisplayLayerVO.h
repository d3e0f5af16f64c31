#pragma once

#include <memory>
#include <string>

namespace gpu2d::display {
class DisplayObjectContainer;
}

namespace engine::vo {

// One registered layer of the GPU layer stack.
class DisplayLayerVO {
public:
    std::shared_ptr<gpu2d::display::DisplayObjectContainer> clip;
    std::string name;
};

} // namespace engine::vo
