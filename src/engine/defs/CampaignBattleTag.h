#pragma once

#include "engine/defs/BattleTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
}

namespace engine {

// A campaign battle: what it shows (opponent texts, portrait, background) and what it costs and pays
// (fuel, a reward per new star, a chance of one random reward).
class CampaignBattleTag : public BattleTag {
    RT_DECLARE_CLASS(CampaignBattleTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.CampaignBattleTag";

    const std::string& getLocName() const { return m_LocName; }
    const std::shared_ptr<vo::FilenameTagVO>& getBattleBackgroundTagVO() const { return m_BattleBackground; }
    // The first portrait's file; empty (null) without portraits.
    std::string getIconPath() const;

    // Position of the battle on its planet.
    int32_t m_BattleIndex = 0;
    std::string m_LocName;
    std::string m_NpcBattleGreeting;
    std::string m_NpcBattleDefeated;
    std::string m_NpcBattleVictory;
    std::string m_NpcName;
    int32_t m_Type = 0;
    // Vector.<FilenameTagVO> or null; the first is the icon.
    rt::Value m_Portrait = rt::Value::null();
    int32_t m_BattleBackgroundId = 0;
    std::shared_ptr<engine::vo::FilenameTagVO> m_BattleBackground;
    bool m_IsBossBattle = false;
    double m_FuelCost = 0;
    // Vector.<RewardTag> or null: a won battle may pay one of them.
    rt::Value m_Rewards = rt::Value::null();
    // RewardTags for newly earning the first, second and third star.
    std::shared_ptr<rt::Object> m_FirstStarReward;
    std::shared_ptr<rt::Object> m_SecondStarReward;
    std::shared_ptr<rt::Object> m_ThirdStarReward;
    // Pays when at least a uniform draw in [0, 1): NaN never pays.
    double m_RewardProbability = std::numeric_limits<double>::quiet_NaN();
    uint32_t m_ChestFormation = 0;
    // Vector.<int> or null.
    rt::Value m_RuneRewards = rt::Value::null();
};

} // namespace engine
