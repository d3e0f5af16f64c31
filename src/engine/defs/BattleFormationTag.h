#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace engine {

// The positions enemies of a battle stand in.
class BattleFormationTag : public DefsTag {
    RT_DECLARE_CLASS(BattleFormationTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.BattleFormationTag";

    BattleFormationTag();
    static constexpr int32_t kDefaultFormation = 44;

    // Vector.<int>: the formation positions.
    rt::Value m_Positions;
};

} // namespace engine
