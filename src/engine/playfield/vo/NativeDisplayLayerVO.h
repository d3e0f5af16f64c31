#pragma once

#include <memory>
#include <string>

namespace rt {
class DisplayObjectContainer;
}

namespace engine::vo {

// One registered layer of the native layer stack.
class NativeDisplayLayerVO {
public:
    std::shared_ptr<rt::DisplayObjectContainer> clip;
    std::string name;
};

} // namespace engine::vo
