#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
class TimeLengthVO;
} // namespace engine::vo

namespace managers::vo {
class BuildingChargeVO;
}

namespace managers::vo {

// One upgrade level of a building: the job that reaches it, what it unlocks and grants, its capacity,
// charge and perks.
class BuildingUpgradeVO : public rt::Object {
    RT_DECLARE_CLASS(BuildingUpgradeVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.BuildingUpgradeVO";

    BuildingUpgradeVO();
    // Hours; older data names it "recharge".
    double recharge() const { return _recharge; }
    void setRecharge(double hours) { _recharge = hours; }
    // The recharge in seconds, rounded (halves up).
    int32_t rechargeInSecs() const;
    // The product of the values of this level's perks of the type; 1 without one.
    double getPerkMultiplier(int32_t perkType) const;
    int32_t rechargeTime() const { return _rechargeTime; }
    void setRechargeTime(int32_t value) { _rechargeTime = value; }

    bool usageUpgrade = false;
    int32_t usageCount = 0;
    // Vector.<CostVO>.
    rt::Value costs;
    std::shared_ptr<engine::vo::TimeLengthVO> m_UpgradeTime;
    // Vector.<UnlockVO>.
    rt::Value unlocks;
    std::string name;
    std::string actionDesc;
    std::string upgradeDesc;
    int32_t spaceShipSlots = 0;
    std::shared_ptr<engine::vo::FilenameTagVO> rewardFilenameTag;
    // Vector.<BuildingRewardVO>.
    rt::Value rewards;
    double _recharge = std::numeric_limits<double>::quiet_NaN();
    std::string action;
    int32_t _rechargeTime = 0;
    bool repeat = false;
    bool remove = false;
    int32_t m_Capacity = 0;
    std::shared_ptr<managers::vo::BuildingChargeVO> m_Charge;
    // Vector.<BuildingPerkVO> or null.
    rt::Value m_Perks = rt::Value::null();
};

} // namespace managers::vo
