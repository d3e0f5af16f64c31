/*
 * Registers a limit's fields and starts `tiles` as an empty vector typed for TileTag, so a limit
 * without tiles has a list, not null.
 */
#include "engine/defs/vo/TileLimitVO.h"

#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(TileLimitVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("id", &TileLimitVO::id);
    c.field("tiles", &TileLimitVO::tiles);
    c.field("startCount", &TileLimitVO::startCount);
    c.field("expandCount", &TileLimitVO::expandCount);
})

TileLimitVO::TileLimitVO() : tiles(rt::VectorObject::create("com.vexmoor.engine.TileTag")) {}

} // namespace engine::vo
