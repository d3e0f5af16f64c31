#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>

namespace managers {

namespace vo {
class ChallengeStateVO;
}

// A challenge carried where the HUD passes untyped values (a creator's
// argument, the "challenge" binding the art reads "challenge$..." from).
class ChallengeStateValue final : public rt::Object {
    RT_DECLARE_CLASS(ChallengeStateValue)
public:
    explicit ChallengeStateValue(std::shared_ptr<vo::ChallengeStateVO> state) : m_State(std::move(state)) {}
    const std::shared_ptr<vo::ChallengeStateVO>& state() const { return m_State; }

    // The readers the art binds; 0 without a state.
    int32_t getRewardLunarPool() const;
    int32_t getRewardStargemsPool() const;
    // The challenge's whole pools as the server sent them.
    int32_t rewardLunarPool() const;
    int32_t rewardStarGemsPool() const;

    // Null for a null state.
    static rt::Value wrap(const std::shared_ptr<vo::ChallengeStateVO>& state);
    // Null when the value carries no state.
    static std::shared_ptr<vo::ChallengeStateVO> unwrap(const rt::Value& value);

private:
    std::shared_ptr<vo::ChallengeStateVO> m_State;
};

} // namespace managers
