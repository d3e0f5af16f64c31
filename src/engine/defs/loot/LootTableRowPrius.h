#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <memory>

namespace engine {
class RewardTag;
}

namespace engine::vo {

// The stored form of one loot table row (under "LootManager.LootTableRowVO").
class LootTableRowPrius : public rt::Object {
    RT_DECLARE_CLASS(LootTableRowPrius)

public:
    static constexpr const char* kAlias = "LootManager.LootTableRowVO";

    LootTableRowPrius();

    std::shared_ptr<RewardTag> m_RewardTag;
    // For a crystal, the range of its attack and defense (-1 turns it off).
    double m_Min;
    double m_Max;
    // In percent; 0: weighted by rarity.
    double m_Chance;
    double m_Rarity;
    double m_TableMultiplier;
};

} // namespace engine::vo
