#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace engine::vo {

// A colour variant of a tile, channels 0 to 255.
class TileCustomColorVO : public rt::Object {
    RT_DECLARE_CLASS(TileCustomColorVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.TileCustomColorVO";

    double r = 128;
    double g = 128;
    double b = 128;
};

} // namespace engine::vo
