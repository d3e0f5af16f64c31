/*
 * Registers the fields of a collection item by name and adds cost as an integer view of sv_cost:
 * the double is what is stored, and getCost converts it on each read.
 */
#include "engine/defs/loot/LootCollectionItemVO.h"

#include "engine/defs/loot/LootTag.h"
#include "rt/lang/Num.h"

namespace engine::vo {

RT_DEFINE_CLASS(LootCollectionItemVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("rarity", &LootCollectionItemVO::rarity);
    c.field("lootItem", &LootCollectionItemVO::lootItem);
    c.field("sv_cost", &LootCollectionItemVO::sv_cost);
    c.accessorOf("sv_cost", "cost", &LootCollectionItemVO::getCost, &LootCollectionItemVO::setCost);
})

int32_t LootCollectionItemVO::getCost() const {
    return rt::num::toInt32(sv_cost);
}

} // namespace engine::vo
