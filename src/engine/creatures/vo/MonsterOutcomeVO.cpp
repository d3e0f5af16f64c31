/*
 * Registers the id and rarity of a breeding outcome with the class registry.
 */
#include "engine/creatures/vo/MonsterOutcomeVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(MonsterOutcomeVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("id", &MonsterOutcomeVO::id);
    c.field("rarity", &MonsterOutcomeVO::rarity);
})

} // namespace managers::vo
