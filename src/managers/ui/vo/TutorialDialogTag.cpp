/*
 * Registers the fields of a tutorial message by name with the class registry; a field that is
 * never assigned keeps its header default, such as -1 for m_SaveIndex or null for m_Filename.
 */
#include "managers/ui/vo/TutorialDialogTag.h"

#include "engine/defs/vo/FilenameTagVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(TutorialDialogTag, "com.vexmoor.managers.vo", rt::Object,
                [](rt::ClassBuilder<TutorialDialogTag>& c) {
                    c.field("m_Id", &TutorialDialogTag::m_Id);
                    c.field("m_SaveIndex", &TutorialDialogTag::m_SaveIndex);
                    c.field("m_TitleTag", &TutorialDialogTag::m_TitleTag);
                    c.field("m_MessageTag", &TutorialDialogTag::m_MessageTag);
                    c.field("m_Filename", &TutorialDialogTag::m_Filename);
                })

} // namespace managers::vo
