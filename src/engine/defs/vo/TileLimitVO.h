#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace engine::vo {

// How many tiles of some kinds may be placed: a number allowed at first and a number added per
// expansion.
class TileLimitVO : public rt::Object {
    RT_DECLARE_CLASS(TileLimitVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.TileLimitVO";

    TileLimitVO();

    int32_t id = 0;
    // Vector.<TileTag>: the definitions the limit counts (the catalogue's own records).
    rt::Value tiles;
    int32_t startCount = 0;
    int32_t expandCount = 0;
};

} // namespace engine::vo
