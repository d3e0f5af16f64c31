/*
 * Registers the fields of an arrow target by name; the two offsets start as NaN, so an offset left
 * unset is distinct from one of 0.
 */
#include "managers/events/vo/TutorialTarget.h"

namespace managers::vo {

RT_DEFINE_CLASS(TutorialTarget, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_GlobalPosition", &TutorialTarget::m_GlobalPosition);
    c.field("m_Target", &TutorialTarget::m_Target);
    c.field("m_Direction", &TutorialTarget::m_Direction);
    c.field("m_TextTag", &TutorialTarget::m_TextTag);
    c.field("m_OffsetX", &TutorialTarget::m_OffsetX);
    c.field("m_OffsetY", &TutorialTarget::m_OffsetY);
})

} // namespace managers::vo
