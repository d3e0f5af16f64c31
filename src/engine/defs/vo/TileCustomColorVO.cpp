/*
 * Registers the three channels as doubles; a channel the data omits stays at 128.
 */
#include "engine/defs/vo/TileCustomColorVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(TileCustomColorVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("r", &TileCustomColorVO::r);
    c.field("g", &TileCustomColorVO::g);
    c.field("b", &TileCustomColorVO::b);
})

} // namespace engine::vo
