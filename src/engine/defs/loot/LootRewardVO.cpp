#include "engine/defs/loot/LootRewardVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(LootRewardVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("type", &LootRewardVO::type);
    c.field("gameVar", &LootRewardVO::gameVar);
    c.field("val", &LootRewardVO::val);
    c.field("id", &LootRewardVO::id);
    c.field("count", &LootRewardVO::count);
    c.field("monsterLevel", &LootRewardVO::monsterLevel);
    c.field("monsterSellable", &LootRewardVO::monsterSellable);
})

} // namespace engine::vo
