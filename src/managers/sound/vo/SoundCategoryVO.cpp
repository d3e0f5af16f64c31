/*
 * Registers the category's name and volume as fields, each under its member's name.
 */
#include "managers/sound/vo/SoundCategoryVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(SoundCategoryVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("name", &SoundCategoryVO::name);
    c.field("volume", &SoundCategoryVO::volume);
})

} // namespace managers::vo
