/*
 * Registers the record of a status effect with the class registry: its texts, art, popup settings,
 * counts and actions.
 */
#include "engine/creatures/vo/MonsterStatusVO.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(MonsterStatusVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &MonsterStatusVO::m_Id);
    c.field("m_Name", &MonsterStatusVO::m_Name);
    c.field("m_Description", &MonsterStatusVO::m_Description);
    // Holds ids rather than records, so a reader has to find the matching MonsterStatusTypeVO by
    // its m_Id.
    c.field("m_Types", &MonsterStatusVO::m_Types);
    c.field("m_StartEffect", &MonsterStatusVO::m_StartEffect);
    c.field("m_ShowPopup", &MonsterStatusVO::m_ShowPopup);
    c.field("m_PowerPopup", &MonsterStatusVO::m_PowerPopup);
    c.field("m_PopupString", &MonsterStatusVO::m_PopupString);
    c.field("m_Negative", &MonsterStatusVO::m_Negative);
    c.field("m_NegativeType", &MonsterStatusVO::m_NegativeType);
    c.field("m_StatusIcon", &MonsterStatusVO::m_StatusIcon);
    // This and the next three are independent whole numbers, and each starts at 0.
    c.field("m_Turns", &MonsterStatusVO::m_Turns);
    c.field("m_Time", &MonsterStatusVO::m_Time);
    c.field("m_Heals", &MonsterStatusVO::m_Heals);
    c.field("m_Hits", &MonsterStatusVO::m_Hits);
    c.field("m_Actions", &MonsterStatusVO::m_Actions);
})

} // namespace engine::vo
