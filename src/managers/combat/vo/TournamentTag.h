#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace managers::vo {

// A ladder of challenges for pets of one rarity, climbed in order.
class TournamentTag : public engine::DefsTag {
    RT_DECLARE_CLASS(TournamentTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.TournamentTag";

    std::string m_NameTag;
    // The rarity id every pet taking part must have.
    int32_t m_Rarity = 0;
    // Vector.<int> or null: challenge ids in ladder order.
    rt::Value m_ChallengeList = rt::Value::null();
};

} // namespace managers::vo
