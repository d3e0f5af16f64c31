/*
 * Registers AbilityStageVO, a plain record directly under rt::Object, with its four fields and no
 * behaviour of its own.
 */
#include "engine/creatures/vo/AbilityStageVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(AbilityStageVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("type", &AbilityStageVO::type);
    c.field("effectID", &AbilityStageVO::effectID);
    c.field("gameplayEffectIndex", &AbilityStageVO::gameplayEffectIndex);
    c.field("msg", &AbilityStageVO::msg);
})

} // namespace engine::vo
