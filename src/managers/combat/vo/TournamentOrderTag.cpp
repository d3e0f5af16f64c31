/*
 * Registers the class and its two fields by name with the runtime's class registry.
 */
#include "managers/combat/vo/TournamentOrderTag.h"

namespace managers::vo {

RT_DEFINE_CLASS(TournamentOrderTag, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &TournamentOrderTag::m_Id);
    c.field("m_TournamentIds", &TournamentOrderTag::m_TournamentIds);
})

} // namespace managers::vo
