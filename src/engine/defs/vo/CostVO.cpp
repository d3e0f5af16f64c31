/*
 * Registers the price record's fields, with value as a second name that reads and writes svValue.
 */
#include "engine/defs/vo/CostVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(CostVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Type", &CostVO::m_Type);
    c.field("itemID", &CostVO::itemID);
    c.field("glowBugIndex", &CostVO::glowBugIndex);
    c.field("monsterID", &CostVO::monsterID);
    c.field("monsterLevel", &CostVO::monsterLevel);
    c.field("svValue", &CostVO::svValue);
    c.field("m_TalismanRarity", &CostVO::m_TalismanRarity);
    c.accessorOf("svValue", "value", &CostVO::value, &CostVO::setValue);
})

void CostVO::registerClassAliases() {
    // Binds kAlias, the name used in the data, to this class's info in the runtime's registry.
    rt::registerClassAlias(kAlias, staticClassInfo());
}

} // namespace engine::vo
