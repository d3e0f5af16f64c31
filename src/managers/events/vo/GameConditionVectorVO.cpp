/*
 * Registers a wrapper around one list of conditions, whose constructor puts a vector created for
 * GameConditionVO elements in place of an empty value.
 */
#include "managers/events/vo/GameConditionVectorVO.h"

#include "managers/events/vo/GameConditionVO.h"
#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(GameConditionVectorVO, "com.vexmoor.managers.vo", rt::Object,
                [](auto& c) { c.field("m_Conditions", &GameConditionVectorVO::m_Conditions); })

GameConditionVectorVO::GameConditionVectorVO()
    : m_Conditions(rt::VectorObject::create(GameConditionVO::kAlias)) {}

} // namespace managers::vo
