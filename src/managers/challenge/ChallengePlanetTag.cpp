/*
 * Registers the planet's look field by field and picks its picture out of the untyped file list.
 * That list stays an rt::Value and is turned into typed records again on each getFilename call.
 */
#include "managers/challenge/ChallengePlanetTag.h"

#include "engine/defs/TagListFields.h"
#include "engine/defs/vo/FilenameTagVO.h"

namespace managers {

RT_DEFINE_CLASS(ChallengePlanetTag, "com.vexmoor.game.challenge", engine::DefsTag, [](auto& c) {
    c.field("m_LocName", &ChallengePlanetTag::m_LocName);
    c.field("m_Filenames", &ChallengePlanetTag::m_Filenames);
    c.field("m_Scale", &ChallengePlanetTag::m_Scale);
    c.field("m_BattleBackgroundId", &ChallengePlanetTag::m_BattleBackgroundId);
    c.field("m_BattleBackground", &ChallengePlanetTag::m_BattleBackground);
})

std::string ChallengePlanetTag::getFilename() const {
    const auto files = engine::TagListFields::records<engine::vo::FilenameTagVO>(m_Filenames, "m_Filenames",
                                                                                 "ChallengePlanetTag");
    // The first entry can be null as well as absent; both give an empty name.
    return !files.empty() && files[0] ? files[0]->getFilename() : std::string();
}

} // namespace managers
