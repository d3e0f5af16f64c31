#pragma once

#include "engine/defs/DefsTag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace utils::vo {
class RollDataVO;
}

namespace engine::vo {

class LootTableRowVO;

// A loot table as the data file stores it (under "LootManager.LootTableVO"):
// the chance that it yields anything, how many rows a roll picks, and its rows.
class LootTableVO : public DefsTag {
    RT_DECLARE_CLASS(LootTableVO)

public:
    static constexpr const char* kAlias = "LootManager.LootTableVO";

    LootTableVO();
    ~LootTableVO() override;

    // Appends the other table's rows (the same row objects).
    void merge(const LootTableVO& other);

    // In percent; 100 or more: always.
    int32_t m_LootChance = 0;
    std::shared_ptr<utils::vo::RollDataVO> rollData;
    // The rows in data order; filled when the loot catalogue loads (the
    // stored form keeps them beside the table, as LootTableRowPrius).
    std::vector<std::shared_ptr<LootTableRowVO>> m_Rows;
    // "defaults", "rare drops", "single item" or "eggs".
    std::string category;
};

} // namespace engine::vo
