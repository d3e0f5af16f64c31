/*
 * Registers a stat index and its increase, both whole numbers starting at 0.
 */
#include "engine/creatures/vo/PetStatIncreaseVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(PetStatIncreaseVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("stat", &PetStatIncreaseVO::stat);
    c.field("val", &PetStatIncreaseVO::val);
})

} // namespace engine::vo
