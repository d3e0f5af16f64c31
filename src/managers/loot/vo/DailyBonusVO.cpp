/*
 * Registers the daily bonus classes with the class registry, field by field, and has the
 * constructors create empty typed vectors so that a new object's lists are not null.
 */
#include "managers/loot/vo/DailyBonusVO.h"

#include "engine/defs/loot/RewardTag.h"
#include "rt/lang/Vector.h"

namespace managers::vo {

// The quoted names are what the registry knows the fields by; a field added to the class needs its
// own line here.
RT_DEFINE_CLASS(DailyBonusVO, "com.vexmoor.managers.vo", engine::DefsTag, [](auto& c) {
    c.field("day", &DailyBonusVO::day);
    c.field("m_ItemId", &DailyBonusVO::m_ItemId);
    c.field("m_ItemName", &DailyBonusVO::m_ItemName);
})

RT_DEFINE_CLASS(DailyBonusItemVO, "com.vexmoor.managers.vo", engine::DefsTag, [](auto& c) {
    c.field("m_MinLevels", &DailyBonusItemVO::m_MinLevels);
    c.field("m_MaxLevels", &DailyBonusItemVO::m_MaxLevels);
    c.field("m_Rewards", &DailyBonusItemVO::m_Rewards);
})

DailyBonusItemVO::DailyBonusItemVO()
    : m_MinLevels(rt::VectorInt::create()), m_MaxLevels(rt::VectorInt::create()),
      m_Rewards(rt::VectorObject::create(DailyBonusItemRewardsVO::kAlias)) {}

// The base named here is rt::Object, as in the class declaration, not engine::DefsTag.
RT_DEFINE_CLASS(DailyBonusItemRewardsVO, "com.vexmoor.managers.vo", rt::Object,
                [](auto& c) { c.field("m_RewardsPerLevel", &DailyBonusItemRewardsVO::m_RewardsPerLevel); })

DailyBonusItemRewardsVO::DailyBonusItemRewardsVO()
    : m_RewardsPerLevel(rt::VectorObject::create(engine::RewardTag::kAlias)) {}

} // namespace managers::vo
