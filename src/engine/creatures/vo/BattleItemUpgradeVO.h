#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace engine::vo {

// One level of a battle item: what building and upgrading to it cost and take.
class BattleItemUpgradeVO : public rt::Object {
    RT_DECLARE_CLASS(BattleItemUpgradeVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.BattleItemUpgradeVO";

    BattleItemUpgradeVO();

    int32_t m_BuildTimeInSeconds = 0;
    // Lists of CostVO; null when none.
    rt::Value m_BuildCosts = rt::Value::null();
    int32_t m_UpgradeBuildingReqLevel = 0;
    int32_t m_UpgradeTimeInSeconds = 0;
    rt::Value m_UpgradeCost = rt::Value::null();
    std::string m_Description;
    int32_t m_AbilityId = 0;
    double m_Cooldown;
};

} // namespace engine::vo
