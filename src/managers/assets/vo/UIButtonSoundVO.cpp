/*
 * Defines the runtime class of a button sound record, with its name and sound id as named fields.
 */
#include "managers/assets/vo/UIButtonSoundVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(UIButtonSoundVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Name", &UIButtonSoundVO::m_Name);
    c.field("m_SoundId", &UIButtonSoundVO::m_SoundId);
})

} // namespace managers::vo
