#pragma once

#include "engine/defs/DefsTag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class VectorObject;
}

namespace engine {

// A skill point: a goal the player completes for rewards (an achievement),
// with the conditions that complete it, those that must hold before it
// shows, its texts (localisation tags), rewards and display order. Read by
// the skill point service from "SkillPointManager.s_AllSkillTags".
class SkillPointTag : public DefsTag {
    RT_DECLARE_CLASS(SkillPointTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.SkillPointTag";
    static constexpr std::string_view kDataKey = "SkillPointManager.s_AllSkillTags";
    // The reward type of an amount of a game variable.
    static constexpr int32_t kRewardTypeGameVar = 4;

    // The amounts of game-variable rewards of exactly that variable, summed.
    int32_t getGameVar(std::string_view gameVar) const;
    // What the completing conditions count to, and how far the player has come.
    int32_t completeCount() const;
    int32_t currentProgress() const;

    // Of GameConditionVO.
    std::shared_ptr<rt::VectorObject> m_CompleteConditions;
    std::shared_ptr<rt::VectorObject> m_Prerequisites;
    bool m_ExternalAchievement = false;
    bool m_PrimaryAchievement = false;
    bool m_TriggerRateApp = false;
    int32_t m_DisplayOrder = 0;
    // Of RewardTag.
    std::shared_ptr<rt::VectorObject> m_Rewards;
    bool m_IsActive = false;
    int32_t m_ProgressStatus = 0;
    std::string m_SkillPointTitle;
    std::string m_SkillPointDescription;
    std::string m_SkillPointExtendedDescription;
    std::string m_SkillPointComplete;
    std::string m_RewardType;
};

} // namespace engine
