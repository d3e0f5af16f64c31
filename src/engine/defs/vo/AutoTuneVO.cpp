/*
 * Registers the three level tuning fields under the names that stored data uses.
 */
#include "engine/defs/vo/AutoTuneVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(AutoTuneVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("type", &AutoTuneVO::type);
    c.field("multiplier", &AutoTuneVO::multiplier);
    c.field("addVal", &AutoTuneVO::addVal);
})

} // namespace managers::vo
