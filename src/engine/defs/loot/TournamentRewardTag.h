#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <string>

namespace engine {

// The rewards of one tournament cup, by place: each place holds a table by
// tier whose entries are lists of RewardTag. Restored from the data key
// "MPTournamentManager.s_RewardTags"; the tournament service reads it.
class TournamentRewardTag : public rt::Object {
    RT_DECLARE_CLASS(TournamentRewardTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.TournamentRewardTag";
    // The interface shows at most this many rewards of a place.
    static constexpr int32_t kMaxItems = 3;
    static constexpr int32_t kMaxPlace = 3;

    // m_First for place 1, m_Second for 2, m_Third for 3, m_Default for any other.
    const rt::Value& getPlaceRewards(int32_t place) const;

    int32_t m_Id = 0;
    std::string m_Name;
    // The cup it rewards, as the tournament service numbers them.
    int32_t m_Cup = 0;
    rt::Value m_First = rt::Value::null();
    rt::Value m_Second = rt::Value::null();
    rt::Value m_Third = rt::Value::null();
    rt::Value m_Default = rt::Value::null();
};

} // namespace engine
