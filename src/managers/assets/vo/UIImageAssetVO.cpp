/*
 * Defines the runtime class of an image record; Vector.h completes the VectorObject type that the
 * header only forward-declares.
 */
#include "managers/assets/vo/UIImageAssetVO.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(UIImageAssetVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &UIImageAssetVO::m_Id);
    c.field("m_Name", &UIImageAssetVO::m_Name);
    c.field("m_Filenames", &UIImageAssetVO::m_Filenames);
})

} // namespace managers::vo
