/*
 * Registers AttackMultiplierVO; an unset multiplier is NaN, neither 0 nor a neutral 1.
 */
#include "engine/creatures/vo/AttackMultiplierVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(AttackMultiplierVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("type", &AttackMultiplierVO::type);
    c.field("multiplier", &AttackMultiplierVO::multiplier);
})

} // namespace managers::vo
