#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace managers {

// The row of a friend or an alliance member: name, level, medals, alliance
// standing and last activity. Alliance records own theirs, one per member id.
class FriendsInfoVO {
public:
    static constexpr std::string_view TYPE_PLAYER = "player";
    static constexpr std::string_view TYPE_NPC = "npc";
    static constexpr std::string_view kDefaultFriendPic = "social/default_friend_pic.png";

    FriendsInfoVO(std::string_view type, std::string_view name, int32_t level, std::string_view iconPath,
                  double friendID, int32_t battleRanking = 0, int32_t glowBugColorIndex = 0,
                  int32_t remainingEnergy = 0, int32_t totalPetValue = 0, int32_t medals = 0,
                  int32_t neighbor = 0, std::string_view platformID = {});

    // A player's picture is always the default one; pictures are never loaded.
    std::string iconPath() const;
    void setIconPath(std::string_view path) { m_IconPath = path; }
    int32_t medalCount() const { return m_Medals; }
    std::string allianceRankName() const;
    // Server seconds since the member was last active (NaN when that time is unset).
    double secondsAgo() const;
    // -1, 0 or 1 by medals, low to high.
    static int32_t compareByMedals(const FriendsInfoVO& a, const FriendsInfoVO& b);

    std::string type;
    std::string name;
    int32_t level = 0;
    double friendID = NAN;
    std::string platformID;
    std::vector<std::string> likes;
    int32_t glowBugColorIndex = 0;
    int32_t remainingEnergy = 0;
    bool isNeighbor = false;
    int32_t challengeID = -1;
    int32_t challengeProgress = 0;
    int32_t highestSectorUnlocked = 0;
    int32_t curDungeonID = 0;
    double lastActive = NAN;
    int32_t m_PlayerTitle = -1;
    int32_t m_Medals = 0;
    int32_t battleRanking = 0;
    int32_t totalPetValue = 0;
    int32_t pvpWins = 0;
    int32_t livePvpWins = 0;
    int32_t skillPoints = 0;
    int32_t allianceId = 0;
    std::string allianceName;
    int32_t allianceRank = 0;
    std::string m_AllianceRankName;
    int32_t alliancePoints = 0;
    int32_t allianceChallengeBattlePoints = 0;
    int32_t allianceShowdownPosition = -1;

private:
    std::string m_IconPath;
};

} // namespace managers
