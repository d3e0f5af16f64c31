/*
 * Binds the four integers to the names they are stored under, so the underscores in two of them
 * must stay.
 */
#include "engine/defs/vo/GameObjStateVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(GameObjStateVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("level", &GameObjStateVO::level)
        .field("luid", &GameObjStateVO::luid)
        .field("_state", &GameObjStateVO::_state)
        .field("_subState", &GameObjStateVO::_subState);
})

} // namespace engine::vo
