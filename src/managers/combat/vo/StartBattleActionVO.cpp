/*
 * Registers the start rule's class and its fields by name. The class name given here is
 * StartBattleActionVO, while kAlias ends in ChallengeActionVO, so the two names are not
 * interchangeable.
 */
#include "managers/combat/vo/StartBattleActionVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(StartBattleActionVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Type", &StartBattleActionVO::m_Type);
    c.field("m_BeastLimit", &StartBattleActionVO::m_BeastLimit);
    c.field("m_Side", &StartBattleActionVO::m_Side);
    c.field("m_Position", &StartBattleActionVO::m_Position);
    c.field("m_Statuses", &StartBattleActionVO::m_Statuses);
    c.field("m_Skills", &StartBattleActionVO::m_Skills);
    c.field("m_Elements", &StartBattleActionVO::m_Elements);
})

} // namespace managers::vo
