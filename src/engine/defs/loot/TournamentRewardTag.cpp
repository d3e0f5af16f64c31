/*
 * Registers the cup's reward fields by name and picks the reward table for a finishing place.
 */
#include "engine/defs/loot/TournamentRewardTag.h"

namespace engine {

RT_DEFINE_CLASS(TournamentRewardTag, "com.vexmoor.engine", rt::Object, [](auto& c) {
    c.field("m_Id", &TournamentRewardTag::m_Id)
        .field("m_Name", &TournamentRewardTag::m_Name)
        .field("m_Cup", &TournamentRewardTag::m_Cup)
        .field("m_First", &TournamentRewardTag::m_First)
        .field("m_Second", &TournamentRewardTag::m_Second)
        .field("m_Third", &TournamentRewardTag::m_Third)
        .field("m_Default", &TournamentRewardTag::m_Default);
})

const rt::Value& TournamentRewardTag::getPlaceRewards(int32_t place) const {
    switch (place) {
    case 1:
        return m_First;
    case 2:
        return m_Second;
    case 3:
        return m_Third;
    // Place 4 and beyond land here, but so do 0 and negative places; the result is a reference
    // into this tag, so the tag must outlive it.
    default:
        return m_Default;
    }
}

} // namespace engine
