/*
 * Registers the gate's two tags and two lists. The constructor gives costs and conditions a vector
 * each, created with the alias of its element class, so neither starts null.
 */
#include "engine/defs/vo/CustomGateVO.h"

#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(CustomGateVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("nameTag", &CustomGateVO::nameTag);
    c.field("descTag", &CustomGateVO::descTag);
    c.field("costs", &CustomGateVO::costs);
    c.field("conditions", &CustomGateVO::conditions);
})

CustomGateVO::CustomGateVO()
    : costs(rt::VectorObject::create("com.vexmoor.engine.vo.CostVO")),
      conditions(rt::VectorObject::create("com.vexmoor.managers.vo.GameConditionVO")) {}

} // namespace engine::vo
