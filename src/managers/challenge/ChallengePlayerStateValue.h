#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers {

namespace vo {
class ChallengePlayerStateVO;
}

// A challenge participant carried where the HUD passes untyped values (an
// options object, a binding the art reads "challengePlayer$..." from).
class ChallengePlayerStateValue final : public rt::Object {
    RT_DECLARE_CLASS(ChallengePlayerStateValue)
public:
    explicit ChallengePlayerStateValue(std::shared_ptr<vo::ChallengePlayerStateVO> state)
        : m_State(std::move(state)) {}
    const std::shared_ptr<vo::ChallengePlayerStateVO>& state() const { return m_State; }

    // The readers the art binds; 0 without a state.
    int32_t getDefendingBeastCount() const;
    int32_t getDefendingBeastCountMax() const;
    int32_t getMaxPetsInParty() const;
    // The standings row's texts; "" and 0 without a state.
    std::string getName() const;
    int32_t getPoints() const;
    int32_t ownedPlanetsCount() const;
    // The results' texts; 0 and "" without a state.
    int32_t getRewardLunar() const;
    int32_t getRewardStargems() const;
    int32_t getChallengeTokens() const;
    std::string getHighlight0() const;
    std::string getHighlight1() const;
    std::string getHighlight2() const;

    // Null for a null state.
    static rt::Value wrap(const std::shared_ptr<vo::ChallengePlayerStateVO>& state);
    // Null when the value carries no state.
    static std::shared_ptr<vo::ChallengePlayerStateVO> unwrap(const rt::Value& value);

private:
    std::shared_ptr<vo::ChallengePlayerStateVO> m_State;
};

} // namespace managers
