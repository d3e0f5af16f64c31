/*
 * Chooses the image file for a player's alliance emblem, falling back to one of two named images
 * and, if that lookup has no value, to an empty string.
 */
#include "managers/social/PlayerInfoVO.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "managers/assets/UIManager.h"

namespace managers {

std::string PlayerInfoVO::getIconFilename() const {
    // Rank 9 fails this test even when an alliance id is set.
    if (m_AllianceId >= 1 && rankIsMember(m_AllianceRank)) {
        if (const auto tag = MonsterManager::getTagByID(m_AllianceIconId))
            return tag->getHudFilenamePortrait(m_AllianceIconEvo, tag->getSkinIndex(m_AllianceIconSkin));
        return UIManager::getImageFilename("No mascot but alliance", 0).value_or(std::string());
    }
    return UIManager::getImageFilename("no alliance icon", 0).value_or(std::string());
}

} // namespace managers
