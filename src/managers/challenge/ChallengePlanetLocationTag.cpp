/*
 * Registers the map position and its two coordinates by name, so stored records can be restored as
 * this class.
 */
#include "managers/challenge/ChallengePlanetLocationTag.h"

namespace managers {

RT_DEFINE_CLASS(ChallengePlanetLocationTag, "com.vexmoor.game.challenge", rt::Object, [](auto& c) {
    c.field("m_X", &ChallengePlanetLocationTag::m_X);
    c.field("m_Y", &ChallengePlanetLocationTag::m_Y);
})

} // namespace managers
