/*
 * Registers both coordinates by name; a point built without arguments is (0, 0).
 */
#include "engine/defs/vo/IntPoint.h"

namespace managers::vo {

RT_DEFINE_CLASS(IntPoint, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_X", &IntPoint::m_X);
    c.field("m_Y", &IntPoint::m_Y);
})

} // namespace managers::vo
