/*
 * Registers AbilityUpgradeVO; val starts as NaN, so an unset value differs from a stored 0.
 */
#include "engine/creatures/vo/AbilityUpgradeVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(AbilityUpgradeVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("level", &AbilityUpgradeVO::level);
    c.field("type", &AbilityUpgradeVO::type);
    c.field("val", &AbilityUpgradeVO::val);
})

} // namespace engine::vo
