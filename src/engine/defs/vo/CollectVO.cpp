/*
 * Registers the collect record, whose amount is stored as a double and exposed as an int.
 */
#include "engine/defs/vo/CollectVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(CollectVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("type", &CollectVO::type);
    c.field("svValue", &CollectVO::svValue);
    c.accessorOf("svValue", "value", &CollectVO::value, &CollectVO::setValue);
})

} // namespace engine::vo
