/*
 * Registers the fields of an element and creates its two relation lists. The lists are made here
 * because the header only forward-declares rt::Vector.
 */
#include "engine/creatures/vo/ElementVO.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "rt/lang/Vector.h"

namespace managers::vo {

// Each element gets its own two lists, so neither pointer is null on a fresh record; the five
// filename pointers do start null.
ElementVO::ElementVO() : m_Strong(rt::Vector<int32_t>::create()), m_Weak(rt::Vector<int32_t>::create()) {}

RT_DEFINE_CLASS(ElementVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &ElementVO::m_Id);
    c.field("m_Name", &ElementVO::m_Name);
    c.field("m_AttackSoundId", &ElementVO::m_AttackSoundId);
    c.field("m_Strong", &ElementVO::m_Strong);
    c.field("m_Weak", &ElementVO::m_Weak);
    c.field("m_AttackShaftFilename", &ElementVO::m_AttackShaftFilename);
    c.field("m_AttackTipFilename", &ElementVO::m_AttackTipFilename);
    c.field("m_AttackImpactSmallFilename", &ElementVO::m_AttackImpactSmallFilename);
    c.field("m_AttackImpactMediumFilename", &ElementVO::m_AttackImpactMediumFilename);
    c.field("m_AttackImpactLargeFilename", &ElementVO::m_AttackImpactLargeFilename);
})

} // namespace managers::vo
