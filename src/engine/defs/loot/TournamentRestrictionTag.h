#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <string>

namespace engine {

// Which pets, and how many, a tournament party may hold: an event names it by
// m_Id. With both lists empty it sets no element or creature rule; otherwise
// a pet is admitted when its element is in m_SpecificElements or its creature
// in m_SpecificPets. Restored from "MPTournamentManager.s_RestrictionTags";
// the tournament service reads it.
class TournamentRestrictionTag : public rt::Object {
    RT_DECLARE_CLASS(TournamentRestrictionTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.TournamentRestrictionTag";
    static constexpr int32_t kDefaultMaxParty = 6;

    int32_t m_Id = 0;
    std::string m_Name;
    std::string m_Desc;
    // The number of pets a tournament party must have.
    int32_t m_MaxParty = kDefaultMaxParty;
    // A party rule flag the party screen reads with m_MaxParty.
    bool m_TwoOfThree = false;
    // Vector.<int> or null: element ids.
    rt::Value m_SpecificElements = rt::Value::null();
    // Vector.<int> or null: creature definition ids.
    rt::Value m_SpecificPets = rt::Value::null();
    std::string m_Error;
};

} // namespace engine
