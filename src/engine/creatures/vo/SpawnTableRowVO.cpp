/*
 * Registers the row's id, level range, chance and rarity under their member names, which carry no
 * m_ prefix here.
 */
#include "engine/creatures/vo/SpawnTableRowVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(SpawnTableRowVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("id", &SpawnTableRowVO::id);
    c.field("minLevel", &SpawnTableRowVO::minLevel);
    c.field("maxLevel", &SpawnTableRowVO::maxLevel);
    c.field("chance", &SpawnTableRowVO::chance);
    c.field("rarity", &SpawnTableRowVO::rarity);
})

} // namespace managers::vo
