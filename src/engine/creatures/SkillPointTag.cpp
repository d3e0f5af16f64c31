/*
 * Registers the skill point record's fields under their names and answers questions about its
 * rewards and progress. Reward sums are worked out here from the record's own list, while both
 * progress counts are passed on to whatever SkillPointProgress is installed at the time of the
 * call. Nothing is cached, so each call reflects the current state.
 */
#include "engine/creatures/SkillPointTag.h"

#include "engine/creatures/SkillPointProgress.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

namespace engine {

RT_DEFINE_CLASS(SkillPointTag, "com.vexmoor.engine", DefsTag, [](auto& c) {
    c.field("m_CompleteConditions", &SkillPointTag::m_CompleteConditions);
    c.field("m_Prerequisites", &SkillPointTag::m_Prerequisites);
    c.field("m_ExternalAchievement", &SkillPointTag::m_ExternalAchievement);
    c.field("m_PrimaryAchievement", &SkillPointTag::m_PrimaryAchievement);
    c.field("m_TriggerRateApp", &SkillPointTag::m_TriggerRateApp);
    c.field("m_DisplayOrder", &SkillPointTag::m_DisplayOrder);
    c.field("m_Rewards", &SkillPointTag::m_Rewards);
    c.field("m_IsActive", &SkillPointTag::m_IsActive);
    c.field("m_ProgressStatus", &SkillPointTag::m_ProgressStatus);
    c.field("m_SkillPointTitle", &SkillPointTag::m_SkillPointTitle);
    c.field("m_SkillPointDescription", &SkillPointTag::m_SkillPointDescription);
    c.field("m_SkillPointExtendedDescription", &SkillPointTag::m_SkillPointExtendedDescription);
    c.field("m_SkillPointComplete", &SkillPointTag::m_SkillPointComplete);
    c.field("m_RewardType", &SkillPointTag::m_RewardType);
})

int32_t SkillPointTag::getGameVar(std::string_view gameVar) const {
    if (!m_Rewards)
        return 0;
    // The sum runs in uint32_t because signed overflow would be undefined; past the int range it
    // wraps instead.
    int32_t total = 0;
    // Rewards are read by their field names, whatever record carries them.
    for (const rt::Value& item : m_Rewards->items()) {
        const rt::ObjectPtr reward = item.asObject();
        // Entries that are not objects are skipped, as are rewards of another type, before the
        // name is read.
        if (!reward || reward->get("m_Type").toInt32() != kRewardTypeGameVar)
            continue;
        const rt::Value name = reward->get("m_GameVar");
        // The match is exact. For example, two matching rewards of 5 and 7.9 add 5 and 7, giving
        // 12.
        if (!name.isString() || name.asString() != gameVar)
            continue;
        // A reward's value is its stored number truncated to an int.
        total =
            static_cast<int32_t>(static_cast<uint32_t>(total) +
                                 static_cast<uint32_t>(rt::num::toInt32(reward->get("m_Value").toNumber())));
    }
    return total;
}

int32_t SkillPointTag::completeCount() const {
    // A missing list is passed as an explicit null value, so the progress source must accept null.
    return SkillPointProgress::current().getConditionsTotalCount(
        m_CompleteConditions ? rt::Value(m_CompleteConditions) : rt::Value::null());
}

int32_t SkillPointTag::currentProgress() const {
    return SkillPointProgress::current().getConditionsCount(
        m_CompleteConditions ? rt::Value(m_CompleteConditions) : rt::Value::null());
}

} // namespace engine
