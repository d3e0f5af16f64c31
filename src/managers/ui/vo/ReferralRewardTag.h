#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class RewardTag;
}

namespace managers::vo {

// What a referral earns: the level the referred player reached and the
// rewards handed to the player as reward gifts. Restored from the data keys
// "ReferralManager.s_ReferringPlayerRewardTags" and
// "ReferralManager.s_ReferredPlayerRewardTags".
struct ReferralRewardTag : public rt::Object {
    RT_DECLARE_CLASS(ReferralRewardTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.ReferralRewardTag";

    // The stored list ("m_Rewards": a Vector.<RewardTag> or an Array; items of
    // another class are logged and left out), and back: the list given while
    // m_Rewards still holds its rewards, else a new Vector.<RewardTag> (null
    // when there are none).
    rt::Value getRewardList() const;
    void setRewardList(const rt::Value& list);

    // Ascending by the level the reward is due at: -1, 0 or 1.
    static int32_t compareByLevel(const ReferralRewardTag& a, const ReferralRewardTag& b) {
        return a.m_ReferredPlayerLevel < b.m_ReferredPlayerLevel   ? -1
               : a.m_ReferredPlayerLevel > b.m_ReferredPlayerLevel ? 1
                                                                   : 0;
    }

    int32_t m_ReferredPlayerLevel = 0;
    std::vector<std::shared_ptr<engine::RewardTag>> m_Rewards;

private:
    // The list as given, so data read back gives the same list.
    rt::Value m_RewardList = rt::Value::null();
};

} // namespace managers::vo
