/*
 * Exposes a challenge's reward pools to untyped HUD code through named readers that forward to the
 * shared state. Two pairs of similar names give different figures: the get readers add up
 * participants' rewards for one alliance, while the m_ readers return the stored pool fields.
 */
#include "managers/challenge/ChallengeStateValue.h"

#include "managers/challenge/vo/ChallengeStateVO.h"

namespace managers {

RT_DEFINE_CLASS(ChallengeStateValue, "com.vexmoor.managers.challenge", rt::Object,
                [](rt::ClassBuilder<ChallengeStateValue>& c) {
                    c.reader("getRewardLunarPool", &ChallengeStateValue::getRewardLunarPool)
                        .reader("getRewardStargemsPool", &ChallengeStateValue::getRewardStargemsPool)
                        .reader("m_RewardLunarPool", &ChallengeStateValue::rewardLunarPool)
                        .reader("m_RewardStarGemsPool", &ChallengeStateValue::rewardStarGemsPool);
                })

int32_t ChallengeStateValue::getRewardLunarPool() const {
    return m_State ? m_State->getRewardLunarPool() : 0;
}

int32_t ChallengeStateValue::getRewardStargemsPool() const {
    return m_State ? m_State->getRewardStargemsPool() : 0;
}

// Reads the field directly; getRewardLunarPool on the same state computes its sum from the
// participants instead.
int32_t ChallengeStateValue::rewardLunarPool() const {
    return m_State ? m_State->m_RewardLunarPool : 0;
}

int32_t ChallengeStateValue::rewardStarGemsPool() const {
    return m_State ? m_State->m_RewardStarGemsPool : 0;
}

rt::Value ChallengeStateValue::wrap(const std::shared_ptr<vo::ChallengeStateVO>& state) {
    return state ? rt::Value(std::make_shared<ChallengeStateValue>(state)) : rt::Value::null();
}

// Returns the pointer given to wrap, not a copy, so changes made through it show up in the readers
// too.
std::shared_ptr<vo::ChallengeStateVO> ChallengeStateValue::unwrap(const rt::Value& value) {
    const auto carried = value.isObject() ? value.as<ChallengeStateValue>() : nullptr;
    return carried ? carried->m_State : nullptr;
}

} // namespace managers
