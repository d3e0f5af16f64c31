#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace managers::vo {

// A start rule of a challenge battle. Stored under the alias
// "com.vexmoor.managers.vo.ChallengeActionVO".
class StartBattleActionVO : public rt::Object {
    RT_DECLARE_CLASS(StartBattleActionVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.ChallengeActionVO";

    static constexpr int32_t kTypeNone = 0;
    // The enemy team copies the player's challenge party.
    static constexpr int32_t kTypeMirrorTeam = 1;
    static constexpr int32_t kTypeStartStatus = 2;
    // The player brings at most m_BeastLimit beasts.
    static constexpr int32_t kTypeLimitBeasts = 3;
    static constexpr int32_t kTypeNoAbilities = 4;
    static constexpr int32_t kTypeBonusAbilities = 5;
    static constexpr int32_t kTypeNoAttackingElementBonus = 6;
    // Only pets of an element in m_Elements take part.
    static constexpr int32_t kTypeLimitElements = 7;

    int32_t m_Type = 0;
    int32_t m_BeastLimit = 0;
    int32_t m_Side = 0;
    int32_t m_Position = 0;
    // Vector.<int> or null each.
    rt::Value m_Statuses = rt::Value::null();
    rt::Value m_Skills = rt::Value::null();
    rt::Value m_Elements = rt::Value::null();
};

} // namespace managers::vo
