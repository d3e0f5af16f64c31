#pragma once

#include "engine/defs/BattleTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <string>

namespace managers::vo {

// A challenge: a battle with start rules, fought on normal (the inherited
// spawns) or hard (its own spawns), each difficulty with its own rewards.
class ChallengeTag : public engine::BattleTag {
    RT_DECLARE_CLASS(ChallengeTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.ChallengeTag";

    // The texts of the tags; the tags themselves stay as stored.
    std::string getLocalizedName() const;
    std::string getLocalizedDescription() const;

    std::string m_LocNameTag;
    std::string m_LocDescTag;
    // Vector.<StartBattleActionVO> or null: the battle's start rules.
    rt::Value m_ChallengeActions = rt::Value::null();
    // Vector.<RewardTag> or null, per difficulty.
    rt::Value m_Rewards = rt::Value::null();
    rt::Value m_HardRewards = rt::Value::null();
    // Vector.<SpawnInfoVO> or null: the enemies of hard difficulty.
    rt::Value m_HardSpawnInfo = rt::Value::null();
};

} // namespace managers::vo
