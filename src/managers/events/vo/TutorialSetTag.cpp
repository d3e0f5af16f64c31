/*
 * Registers a tutorial script by field name; m_Tutorials is a null pointer until a list is
 * assigned.
 */
#include "managers/events/vo/TutorialSetTag.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(TutorialSetTag, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &TutorialSetTag::m_Id);
    c.field("m_Tutorials", &TutorialSetTag::m_Tutorials);
})

} // namespace managers::vo
