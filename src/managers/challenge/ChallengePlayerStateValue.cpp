/*
 * Lets the untyped side of the HUD read a participant's numbers and texts by name. wrap puts a
 * shared state into an rt::Value, the registered readers forward to that state, and unwrap hands
 * typed code the same pointer back. Nothing is copied or cached here, so each read asks the state
 * anew. Every reader tolerates a missing state, because the constructor accepts the null pointer
 * that wrap turns into a null value.
 */
#include "managers/challenge/ChallengePlayerStateValue.h"

#include "managers/challenge/vo/ChallengePlayerStateVO.h"

namespace managers {

RT_DEFINE_CLASS(ChallengePlayerStateValue, "com.vexmoor.managers.challenge", rt::Object,
                [](rt::ClassBuilder<ChallengePlayerStateValue>& c) {
                    // The strings are the names a binding looks up, so they must stay as they are
                    // even when a C++ method is renamed; m_OwnedPlanetsCount, for one, is served
                    // by ownedPlanetsCount.
                    c.reader("getDefendingBeastCount", &ChallengePlayerStateValue::getDefendingBeastCount)
                        .reader("getDefendingBeastCountMax", &ChallengePlayerStateValue::getDefendingBeastCountMax)
                        .reader("getMaxPetsInParty", &ChallengePlayerStateValue::getMaxPetsInParty)
                        .reader("getName", &ChallengePlayerStateValue::getName)
                        .reader("getPoints", &ChallengePlayerStateValue::getPoints)
                        .reader("m_OwnedPlanetsCount", &ChallengePlayerStateValue::ownedPlanetsCount)
                        .reader("getRewardLunar", &ChallengePlayerStateValue::getRewardLunar)
                        .reader("getRewardStargems", &ChallengePlayerStateValue::getRewardStargems)
                        .reader("getChallengeTokens", &ChallengePlayerStateValue::getChallengeTokens)
                        .reader("getHighlight0", &ChallengePlayerStateValue::getHighlight0)
                        .reader("getHighlight1", &ChallengePlayerStateValue::getHighlight1)
                        .reader("getHighlight2", &ChallengePlayerStateValue::getHighlight2);
                })

int32_t ChallengePlayerStateValue::getDefendingBeastCount() const {
    return m_State ? m_State->getDefendingBeastCount() : 0;
}

int32_t ChallengePlayerStateValue::getDefendingBeastCountMax() const {
    return m_State ? m_State->getDefendingBeastCountMax() : 0;
}

int32_t ChallengePlayerStateValue::getMaxPetsInParty() const {
    return m_State ? m_State->getMaxPetsInParty() : 0;
}

std::string ChallengePlayerStateValue::getName() const {
    return m_State ? m_State->getName() : std::string();
}

// Includes points that held planets have earned but that are not booked yet, so the result can
// exceed the state's m_Points.
int32_t ChallengePlayerStateValue::getPoints() const {
    return m_State ? m_State->getPoints() : 0;
}

int32_t ChallengePlayerStateValue::ownedPlanetsCount() const {
    return m_State ? m_State->m_OwnedPlanetsCount : 0;
}

int32_t ChallengePlayerStateValue::getRewardLunar() const {
    return m_State ? m_State->getRewardLunar() : 0;
}

int32_t ChallengePlayerStateValue::getRewardStargems() const {
    return m_State ? m_State->getRewardStargems() : 0;
}

int32_t ChallengePlayerStateValue::getChallengeTokens() const {
    return m_State ? m_State->getChallengeTokens() : 0;
}

std::string ChallengePlayerStateValue::getHighlight0() const {
    return m_State ? m_State->getHighlight0() : std::string();
}

std::string ChallengePlayerStateValue::getHighlight1() const {
    return m_State ? m_State->getHighlight1() : std::string();
}

std::string ChallengePlayerStateValue::getHighlight2() const {
    return m_State ? m_State->getHighlight2() : std::string();
}

// Each call builds a new wrapper: two wraps of one state are different objects around the same
// pointer, so compare states after unwrap.
rt::Value ChallengePlayerStateValue::wrap(const std::shared_ptr<vo::ChallengePlayerStateVO>& state) {
    return state ? rt::Value(std::make_shared<ChallengePlayerStateValue>(state)) : rt::Value::null();
}

std::shared_ptr<vo::ChallengePlayerStateVO> ChallengePlayerStateValue::unwrap(const rt::Value& value) {
    // The cast is tried only on objects; other kinds of value give null, as does a wrapper built
    // around a null state.
    const auto carried = value.isObject() ? value.as<ChallengePlayerStateValue>() : nullptr;
    return carried ? carried->m_State : nullptr;
}

} // namespace managers
