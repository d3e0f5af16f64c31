/*
 * Registers one upgrade level's fields and works out its recharge in seconds and its combined perk
 * multiplier. The constructor gives costs, unlocks and rewards a vector each, created with the
 * alias of its element class, while m_Perks starts null. BuildingTagVO::getPerkMultiplier finds
 * the level and then relies on the method of the same name here.
 */
#include "engine/defs/vo/BuildingUpgradeVO.h"

#include "engine/defs/vo/BuildingChargeVO.h"
#include "engine/defs/vo/BuildingPerkVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "rt/lang/Num.h"

#include <cmath>
#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(BuildingUpgradeVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("usageUpgrade", &BuildingUpgradeVO::usageUpgrade);
    c.field("usageCount", &BuildingUpgradeVO::usageCount);
    c.field("costs", &BuildingUpgradeVO::costs);
    c.field("m_UpgradeTime", &BuildingUpgradeVO::m_UpgradeTime);
    c.field("unlocks", &BuildingUpgradeVO::unlocks);
    c.field("name", &BuildingUpgradeVO::name);
    c.field("actionDesc", &BuildingUpgradeVO::actionDesc);
    c.field("upgradeDesc", &BuildingUpgradeVO::upgradeDesc);
    c.field("spaceShipSlots", &BuildingUpgradeVO::spaceShipSlots);
    c.field("rewardFilenameTag", &BuildingUpgradeVO::rewardFilenameTag);
    c.field("rewards", &BuildingUpgradeVO::rewards);
    c.field("_recharge", &BuildingUpgradeVO::_recharge);
    c.field("action", &BuildingUpgradeVO::action);
    c.field("_rechargeTime", &BuildingUpgradeVO::_rechargeTime);
    c.field("repeat", &BuildingUpgradeVO::repeat);
    c.field("remove", &BuildingUpgradeVO::remove);
    c.field("m_Capacity", &BuildingUpgradeVO::m_Capacity);
    c.field("m_Charge", &BuildingUpgradeVO::m_Charge);
    c.field("m_Perks", &BuildingUpgradeVO::m_Perks);
    c.accessorOf("_recharge", "recharge", &BuildingUpgradeVO::recharge, &BuildingUpgradeVO::setRecharge);
    c.accessorOf("_rechargeTime", "rechargeTime", &BuildingUpgradeVO::rechargeTime,
                 &BuildingUpgradeVO::setRechargeTime);
})

BuildingUpgradeVO::BuildingUpgradeVO()
    : costs(rt::VectorObject::create("com.vexmoor.engine.vo.CostVO")),
      unlocks(rt::VectorObject::create("com.vexmoor.engine.vo.UnlockVO")),
      rewards(rt::VectorObject::create("com.vexmoor.managers.vo.BuildingRewardVO")) {}

int32_t BuildingUpgradeVO::rechargeInSecs() const {
    // Hours become seconds before rounding: 1.2345 hours is 4444.2 seconds, and the floor of
    // 4444.7 gives 4444. Rounding the hours first would lose the fraction.
    return rt::num::toInt32(std::floor(recharge() * 3600 + 0.5));
}

double BuildingUpgradeVO::getPerkMultiplier(int32_t perkType) const {
    // Starting from 1, the neutral factor, leaves the result at 1 when no perk matches.
    double product = 1.0;
    const auto perks = m_Perks.as<rt::VectorObject>();
    // The list pointer is tested before its size is read, so a null m_Perks skips the loop.
    for (size_t i = 0; perks && i < perks->items().size(); ++i) {
        const auto perk = perks->items()[i].as<BuildingPerkVO>();
        // Perks of the same type multiply rather than add: two of type 2 worth 1.5 and 2 give 3,
        // while a perk of type 4 in the same list is passed over. Entries that are null or of
        // another class are skipped too.
        if (perk && perk->m_Type == perkType)
            product *= perk->m_Value;
    }
    return product;
}

} // namespace managers::vo
