/*
 * Resolves an alliance row to an image: the emblem creature's portrait if its definition exists,
 * otherwise a placeholder picked by whether the row has a name.
 */
#include "managers/social/vo/LeaderboardAllianceVO.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "managers/assets/UIManager.h"

namespace managers::vo {

std::string LeaderboardAllianceVO::getIconFilename() const {
    if (const auto tag = MonsterManager::getTagByID(m_IconId))
        return tag->getHudFilenamePortrait(m_IconEvo, tag->getSkinIndex(m_IconSkin));
    return UIManager::getImageFilename(m_Name.empty() ? "no alliance icon" : "No mascot but alliance", 0)
        .value_or(std::string());
}

} // namespace managers::vo
