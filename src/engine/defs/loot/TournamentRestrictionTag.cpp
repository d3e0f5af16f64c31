/*
 * Registers the tournament restriction's members under their field names. The two lists are
 * registered as plain rt::Value members, so each can be null or a vector, and null is what a new
 * tag starts with.
 */
#include "engine/defs/loot/TournamentRestrictionTag.h"

namespace engine {

RT_DEFINE_CLASS(TournamentRestrictionTag, "com.vexmoor.engine", rt::Object, [](auto& c) {
    c.field("m_Id", &TournamentRestrictionTag::m_Id)
        .field("m_Name", &TournamentRestrictionTag::m_Name)
        .field("m_Desc", &TournamentRestrictionTag::m_Desc)
        .field("m_MaxParty", &TournamentRestrictionTag::m_MaxParty)
        .field("m_TwoOfThree", &TournamentRestrictionTag::m_TwoOfThree)
        .field("m_SpecificElements", &TournamentRestrictionTag::m_SpecificElements)
        .field("m_SpecificPets", &TournamentRestrictionTag::m_SpecificPets)
        .field("m_Error", &TournamentRestrictionTag::m_Error);
})

} // namespace engine
