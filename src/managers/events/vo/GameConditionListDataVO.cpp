/*
 * Registers the two stored-progress classes and their fields, and starts each list record with an
 * empty condition vector.
 */
#include "managers/events/vo/GameConditionListDataVO.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(GameConditionDataVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("status", &GameConditionDataVO::status);
    c.field("startCount", &GameConditionDataVO::startCount);
})

RT_DEFINE_CLASS(GameConditionListDataVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("manager", &GameConditionListDataVO::manager);
    c.field("id", &GameConditionListDataVO::id);
    // Typed by the alias of GameConditionDataVO in the constructor, so a new record holds an empty
    // list, not null.
    c.field("conditions", &GameConditionListDataVO::conditions);
})

GameConditionListDataVO::GameConditionListDataVO()
    : conditions(rt::VectorObject::create(GameConditionDataVO::kAlias)) {}

} // namespace managers::vo
