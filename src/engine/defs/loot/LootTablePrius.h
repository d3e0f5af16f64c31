#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <memory>

namespace engine::vo {

class LootTableVO;

// The stored form of one loot table (under "LootManager.LootTablePrius"):
// the table without its rows, and the rows as compact records.
class LootTablePrius : public rt::Object {
    RT_DECLARE_CLASS(LootTablePrius)

public:
    static constexpr const char* kAlias = "LootManager.LootTablePrius";

    std::shared_ptr<LootTableVO> m_LootTableVO;
    // LootTableRowPrius records.
    rt::Value m_Rows = rt::Value::null();
};

} // namespace engine::vo
