/*
 * Registers two classes by field name: the definition of a special event and the record of one run
 * of it. The definition extends engine::DefsTag, and just the fields it adds are listed here.
 */
#include "managers/events/vo/SpecialEventTag.h"

namespace managers::vo {

RT_DEFINE_CLASS(SpecialEventTag, "com.vexmoor.managers.vo", engine::DefsTag, [](auto& c) {
    c.field("m_Category", &SpecialEventTag::m_Category);
    c.field("m_MacroId", &SpecialEventTag::m_MacroId);
    c.field("m_BeastId", &SpecialEventTag::m_BeastId);
    c.field("m_LootId", &SpecialEventTag::m_LootId);
    c.field("m_Description", &SpecialEventTag::m_Description);
    c.field("m_Conditions", &SpecialEventTag::m_Conditions);
    // Starts as NaN in both classes, so a value that was not set differs from 0.
    c.field("m_Value", &SpecialEventTag::m_Value);
})

RT_DEFINE_CLASS(SpecialEventStateVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &SpecialEventStateVO::m_Id);
    c.field("m_EventTagId", &SpecialEventStateVO::m_EventTagId);
    c.field("m_StartTime", &SpecialEventStateVO::m_StartTime);
    c.field("m_FinishTime", &SpecialEventStateVO::m_FinishTime);
    c.field("m_Value", &SpecialEventStateVO::m_Value);
})

} // namespace managers::vo
