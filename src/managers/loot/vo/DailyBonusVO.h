#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <string>

namespace managers::vo {

// One day of the daily bonus cycle: its position from 0 and the bonus item it gives.
class DailyBonusVO : public engine::DefsTag {
    RT_DECLARE_CLASS(DailyBonusVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.DailyBonusVO";

    int32_t day = 0;
    // Id of the DailyBonusItemVO.
    int32_t m_ItemId = 0;
    // The kind of the bonus ("lunar", "crystals", ...).
    std::string m_ItemName;
};

// One kind of bonus: level bands, entry i of each vector belonging to band i.
class DailyBonusItemVO : public engine::DefsTag {
    RT_DECLARE_CLASS(DailyBonusItemVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.DailyBonusItemVO";

    DailyBonusItemVO();

    // Vector.<int>: lowest and highest (inclusive) player level of each band.
    rt::Value m_MinLevels;
    rt::Value m_MaxLevels;
    // Vector.<DailyBonusItemRewardsVO>: one per band.
    rt::Value m_Rewards;
};

// The candidate rewards of one band, one of which is given.
class DailyBonusItemRewardsVO : public rt::Object {
    RT_DECLARE_CLASS(DailyBonusItemRewardsVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.DailyBonusItemRewardsVO";

    DailyBonusItemRewardsVO();

    // Vector.<RewardTag>.
    rt::Value m_RewardsPerLevel;
};

} // namespace managers::vo
