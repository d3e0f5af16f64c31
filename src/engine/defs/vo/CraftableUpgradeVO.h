#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace engine::vo {

// One craft level of an item a building makes: its texts, prices, the building upgrade it needs and
// its times. The data file names it under the managers' package.
class CraftableUpgradeVO : public rt::Object {
    RT_DECLARE_CLASS(CraftableUpgradeVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.CraftableUpgradeVO";

    std::string m_ActionDesc;
    std::string m_UpgradeDesc;
    // Vector.<CostVO> or null, as is the next.
    rt::Value m_BuildCost = rt::Value::null();
    rt::Value m_UpgradeCost = rt::Value::null();
    double m_RequiredBuildingUpgrade = 0;
    double m_BuildTimeInSeconds = 0;
    double m_UpgradeTimeInSeconds = 0;
};

} // namespace engine::vo
