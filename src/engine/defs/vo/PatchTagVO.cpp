/*
 * Registers a patch's fields and starts both record lists as empty arrays, not null, so a patch
 * without conditions or actions still holds lists.
 */
#include "engine/defs/vo/PatchTagVO.h"

#include "rt/lang/Array.h"

namespace game::vo {

RT_DEFINE_CLASS(PatchTagVO, "com.vexmoor.game.vo", rt::Object, [](auto& c) {
    c.field("name", &PatchTagVO::name);
    c.field("id", &PatchTagVO::id);
    c.field("levelID", &PatchTagVO::levelID);
    c.field("conditions", &PatchTagVO::conditions);
    c.field("actions", &PatchTagVO::actions);
})

PatchTagVO::PatchTagVO() : conditions(rt::Array::create()), actions(rt::Array::create()) {}

} // namespace game::vo
