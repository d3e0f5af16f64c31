/*
 * Holds one entry of a loot collection as a rarity, a shared loot item and a cost, which is set as
 * an integer but kept as a double in sv_cost.
 */
#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>

namespace engine {
class LootTag;
}

namespace engine::vo {

// One item of a loot collection.
class LootCollectionItemVO : public rt::Object {
    RT_DECLARE_CLASS(LootCollectionItemVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.LootCollectionItemVO";

    int32_t getCost() const;
    void setCost(int32_t value) { sv_cost = value; }

    int32_t rarity = 1;
    std::shared_ptr<LootTag> lootItem;
    double sv_cost = 0;
};

} // namespace engine::vo
