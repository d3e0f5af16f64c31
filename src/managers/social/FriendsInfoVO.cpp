/*
 * Fills a friend row and derives its picture, rank name, idle time and medal order from the stored
 * fields.
 */
#include "managers/social/FriendsInfoVO.h"

#include "managers/alliance/AllianceManager.h"
#include "managers/session/TimeManager.h"

#include <limits>

namespace managers {

// Only a neighbor value of exactly 1 sets isNeighbor.
FriendsInfoVO::FriendsInfoVO(std::string_view type, std::string_view name, int32_t level,
                             std::string_view iconPath, double friendID, int32_t battleRanking,
                             int32_t glowBugColorIndex, int32_t remainingEnergy, int32_t totalPetValue,
                             int32_t medals, int32_t neighbor, std::string_view platformID)
    : type(type), name(name), level(level), friendID(friendID), platformID(platformID),
      glowBugColorIndex(glowBugColorIndex), remainingEnergy(remainingEnergy), isNeighbor(neighbor == 1),
      m_Medals(medals), battleRanking(battleRanking), totalPetValue(totalPetValue), m_IconPath(iconPath) {}

// Any type other than "npc" gets the default picture, whatever setIconPath stored.
std::string FriendsInfoVO::iconPath() const {
    return type == TYPE_NPC ? m_IconPath : std::string(kDefaultFriendPic);
}

std::string FriendsInfoVO::allianceRankName() const {
    return AllianceManager::rankNameFromRank(allianceRank);
}

// The negated test also catches NaN, the default of lastActive, so callers must check the result
// with isnan.
double FriendsInfoVO::secondsAgo() const {
    // A time of 0 is none: no "19675 days ago".
    if (!(lastActive > 0))
        return std::numeric_limits<double>::quiet_NaN();
    return TimeManager::getServerTime() - lastActive;
}

// Compares instead of subtracting, so no pair of counts can overflow; 3 medals against 5 give -1.
int32_t FriendsInfoVO::compareByMedals(const FriendsInfoVO& a, const FriendsInfoVO& b) {
    if (a.medalCount() < b.medalCount())
        return -1;
    return a.medalCount() > b.medalCount() ? 1 : 0;
}

} // namespace managers
