#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace managers::vo {

// The definition of one kind of special event the server may run.
class SpecialEventTag : public engine::DefsTag {
    RT_DECLARE_CLASS(SpecialEventTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.SpecialEventTag";

    // One of SpecialEventsManager's categories.
    int32_t m_Category = 0;
    // The tuning key of a multiplier event.
    int32_t m_MacroId = 0;
    // The beast of a scarcity override.
    int32_t m_BeastId = 0;
    // The loot of a giveaway or bonus.
    int32_t m_LootId = 0;
    std::string m_Description;
    // Conditions the player meets before the event starts for it; null or empty: none.
    rt::Value m_Conditions = rt::Value::null();
    // Used when the server's value is 0.
    double m_Value = NAN;
};

// One run of a special event as the server reports it; two are equal when
// their run ids are.
class SpecialEventStateVO : public rt::Object {
    RT_DECLARE_CLASS(SpecialEventStateVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.SpecialEventStateVO";

    bool isEqualTo(const SpecialEventStateVO& other) const { return m_Id == other.m_Id; }

    int32_t m_Id = 0;
    int32_t m_EventTagId = 0;
    int32_t m_StartTime = 0;
    int32_t m_FinishTime = 0;
    double m_Value = NAN;
};

} // namespace managers::vo
