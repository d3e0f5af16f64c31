/*
 * Registers BreedRuleVO and gives each new rule its own outcome vector, typed by the alias of its
 * elements. A fresh rule therefore holds a vector there, not null.
 */
#include "engine/creatures/vo/BreedRuleVO.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(BreedRuleVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("id", &BreedRuleVO::id);
    c.field("parentOne", &BreedRuleVO::parentOne);
    c.field("parentTwo", &BreedRuleVO::parentTwo);
    c.field("ruleOverride", &BreedRuleVO::ruleOverride);
    c.field("outcome", &BreedRuleVO::outcome);
})

BreedRuleVO::BreedRuleVO() : outcome(rt::VectorObject::create("com.vexmoor.managers.vo.MonsterOutcomeVO")) {}

} // namespace managers::vo
