#pragma once

#include "engine/defs/DefsTag.h"

#include <cstdint>
#include <memory>
#include <string>

namespace utils::vo {
class RollDataVO;
}

namespace engine::vo {

// A loot table as the data file stores it (under "LootManager.LootTableVO"):
// the chance that it yields anything, how many rows a roll picks, and its rows.
class LootTableVO : public DefsTag {
    RT_DECLARE_CLASS(LootTableVO)

public:
    static constexpr const char* kAlias = "LootManager.LootTableVO";

    LootTableVO();

    // In percent; 100 or more: always.
    int32_t m_LootChance = 0;
    std::shared_ptr<utils::vo::RollDataVO> rollData;
    // The rows (LootTableRowPrius in the stored form, where this list is unused).
    rt::Value m_Rows;
    // "defaults", "rare drops", "single item" or "eggs".
    std::string category;
};

} // namespace engine::vo
