/*
 * Registers the three condition lists and the arrow targets that a tutorial adds to
 * engine::DefsTag, each a shared vector that starts null.
 */
#include "managers/events/vo/TutorialTag.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(TutorialTag, "com.vexmoor.managers.vo", engine::DefsTag, [](auto& c) {
    c.field("m_StartConditions", &TutorialTag::m_StartConditions);
    c.field("m_UnstartConditions", &TutorialTag::m_UnstartConditions);
    c.field("m_EndConditions", &TutorialTag::m_EndConditions);
    c.field("m_Targets", &TutorialTag::m_Targets);
})

} // namespace managers::vo
