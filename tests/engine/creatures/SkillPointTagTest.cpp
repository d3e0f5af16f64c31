// Skill points: the game-variable amounts of their rewards and their
// progress through the event system's counts.

#include "engine/creatures/SkillPointProgress.h"
#include "engine/creatures/SkillPointTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

namespace {

// Carries the reward fields a skill point reads.
class SkillPointSampleReward : public rt::Object {
    RT_DECLARE_CLASS(SkillPointSampleReward)

public:
    int32_t m_Type = 0;
    std::string m_GameVar;
    double m_Value = 0;
};
// The reward type is private to this test, so a skill point can reach its values only through the
// names registered here. Renaming one would cut that link without a compile error.
RT_DEFINE_CLASS(SkillPointSampleReward, "com.vexmoor.test.skillpoint", rt::Object, [](auto& c) {
    c.field("m_Type", &SkillPointSampleReward::m_Type);
    c.field("m_GameVar", &SkillPointSampleReward::m_GameVar);
    c.field("m_Value", &SkillPointSampleReward::m_Value);
})

rt::Value skillPointReward(int32_t type, std::string gameVar, double value) {
    auto reward = std::make_shared<SkillPointSampleReward>();
    reward->m_Type = type;
    reward->m_GameVar = std::move(gameVar);
    reward->m_Value = value;
    return rt::Value(reward);
}

// Fixed counts, 5 in total and 2 done, tell the two calls apart. Null conditions give -1, which
// would show up if the skill point passed them on.
class CountingSkillPointProgress final : public engine::SkillPointProgress {
public:
    int32_t getConditionsTotalCount(const rt::Value& conditions) const override {
        return conditions.isNull() ? -1 : 5;
    }
    int32_t getConditionsCount(const rt::Value& conditions) const override {
        return conditions.isNull() ? -1 : 2;
    }
};

} // namespace

// Only type 4 with the same spelling counts: 100 + 50.9 = 150.9, returned as 150. The reward of
// type 1 and the one spelled "Currency2" are left out.
TEST(SkillPointTag, GameVarSumsOnlyGameVariableRewardsOfThatExactName) {
    engine::SkillPointTag skillPoint;
    // With no reward list set, the sum is 0 and not an error.
    EXPECT_EQ(skillPoint.getGameVar("currency2"), 0);
    skillPoint.m_Rewards = rt::VectorObject::create();
    for (rt::Value reward : {skillPointReward(4, "currency2", 100), skillPointReward(4, "currency2", 50.9),
                             skillPointReward(4, "currency", 10), skillPointReward(1, "currency2", 70),
                             skillPointReward(4, "Currency2", 30)})
        skillPoint.m_Rewards->push(reward);
    EXPECT_EQ(skillPoint.getGameVar("currency2"), 150);
    EXPECT_EQ(skillPoint.getGameVar("currency"), 10);
    EXPECT_EQ(skillPoint.getGameVar("fuel"), 0);
}

TEST(SkillPointTag, ProgressComesFromTheEventSystemsCounts) {
    engine::SkillPointTag skillPoint;
    EXPECT_EQ(skillPoint.completeCount(), 0);
    engine::SkillPointProgress::install(std::make_shared<CountingSkillPointProgress>());
    // Empty but not null, so the counts of 5 and 2 come from the installed service and not from
    // the contents.
    skillPoint.m_CompleteConditions = rt::VectorObject::create();
    EXPECT_EQ(skillPoint.completeCount(), 5);
    EXPECT_EQ(skillPoint.currentProgress(), 2);
    // Removes the global service for later tests, and the progress falls back to 0 although the
    // conditions are still set.
    engine::SkillPointProgress::install(nullptr);
    EXPECT_EQ(skillPoint.currentProgress(), 0);
}
