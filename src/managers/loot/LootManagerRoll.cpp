// The table roll: one loot table into one concrete reward.
#include "engine/defs/loot/LootTableRowVO.h"
#include "engine/defs/loot/LootTableVO.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "managers/loot/LootManager.h"
#include "rt/lang/Num.h"
#include "utils/RollTable.h"
#include "utils/vo/RollDataVO.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace managers {

namespace {

// A scaled number kept within the 32-bit range the rows hold (not a number: 0).
double lootRollSaturate(double value) {
    if (value != value)
        return 0;
    return std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                      static_cast<double>(std::numeric_limits<int32_t>::max()));
}

} // namespace

bool LootManager::rollRandomRewardFromTable(engine::RewardTag& reward, const engine::vo::LootTableVO& table,
                                            const rt::Value& options) {
    const double multiplier =
        engine::Utils::getObjectVal(options, "tableMultiplier", rt::Value(1)).toNumber();
    const auto& rows = table.m_Rows;
    // A table without rows yields nothing, not a failed reward of a first
    // row that does not exist.
    if (rows.empty())
        return false;
    if (table.m_LootChance <= 99) {
        const double draw = engine::MathUtils::random();
        if (draw * 100 > table.m_LootChance) {
            reward.m_Type = engine::RewardTag::kRewardTypeFailedReward;
            reward.setId(rows.front() && rows.front()->m_RewardTag ? rows.front()->m_RewardTag->getId() : 0);
            reward.setCount(-1);
            return true;
        }
    }
    const utils::vo::RollDataVO defaultRollData;
    const utils::vo::RollDataVO& rollData = table.rollData ? *table.rollData : defaultRollData;
    const bool additive = rollData.rollType == utils::RollTable::ROLL_TYPE_ADDITIVE;

    // Scaled as the roll goes: the catalogue's table is not changed, and
    // only the chosen row's range is ever scaled.
    const auto scaled = [multiplier](double value) {
        return multiplier == 1 ? value : lootRollSaturate(engine::MathUtils::round(value * multiplier));
    };
    utils::RollTable rollTable;
    rollTable.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        double chance = row ? row->getChance() : 0;
        if (row && multiplier != 1 && additive && chance < 100)
            chance = engine::MathUtils::clamp(engine::MathUtils::round(chance * multiplier), 0, 100);
        rollTable.addElem(static_cast<int32_t>(i), row ? row->getRarity() : 0, chance);
    }
    const std::vector<int32_t> positions = rollTable.multiRoll(rollData, options);
    if (positions.empty())
        return false;
    const int32_t chosen = positions[static_cast<size_t>(
        engine::MathUtils::randInRangeInt(0, static_cast<int32_t>(positions.size()) - 1))];
    if (chosen < 0 || static_cast<size_t>(chosen) >= rows.size() || !rows[static_cast<size_t>(chosen)] ||
        !rows[static_cast<size_t>(chosen)]->m_RewardTag)
        return false;
    const auto& row = *rows[static_cast<size_t>(chosen)];
    reward.copyFrom(*row.m_RewardTag);

    // -1 in the row's own range means no range: the crystal keeps its values.
    if (reward.m_Type == engine::RewardTag::kRewardTypeCrystal && row.getMin() != -1 && row.getMax() != -1) {
        // Saturated, and never below 0: an attack or defence is not negative.
        const auto lo = static_cast<int32_t>(std::max(lootRollSaturate(scaled(row.getMin())), 0.0));
        const auto hi = static_cast<int32_t>(std::max(lootRollSaturate(scaled(row.getMax())), 0.0));
        {
            const int32_t value = engine::MathUtils::randInRangeInt(lo, hi);
            // A restored crystal may be a dynamic record: its fields by name.
            if (!reward.m_CrystalData)
                reward.m_CrystalData = std::make_shared<game::tracked::CrystalDataVO>();
            reward.m_CrystalData->set("m_Attack", rt::Value(value));
            reward.m_CrystalData->set("m_Defense", rt::Value(value));
        }
    }
    return true;
}

} // namespace managers
