#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace managers {

// The public summary of another player as the server hands it out. There is
// one per player id for the whole process (PlayerInfoManager's cache), filled
// in place whenever a reply carries the player again.
class PlayerInfoVO {
public:
    // Alliance rank of a player without an alliance; ranks 0 to 4 are members.
    static constexpr int32_t kRankNoAlliance = 9;
    static constexpr int32_t kHighestMemberRank = 4;

    explicit PlayerInfoVO(int32_t id) : m_Id(id) {}

    static bool rankIsMember(int32_t rank) { return rank >= 0 && rank <= kHighestMemberRank; }
    // The alliance emblem's image file.
    std::string getIconFilename() const;

    int32_t m_Level = 0;
    int32_t m_Id = 0;
    std::string m_Name;
    // -1: no title.
    int32_t m_PlayerTitle = -1;
    int32_t m_Medals = 0;
    double m_TotalLunarJacked = NAN;
    // -1: no alliance.
    int32_t m_AllianceId = 0;
    std::string m_AllianceName;
    int32_t m_AllianceRank = 0;
    int32_t m_AllianceIconId = 0;
    int32_t m_AllianceIconEvo = 0;
    int32_t m_AllianceIconSkin = 0;
    // Friend lists the player was found in: 1 game centre, 2 Facebook.
    uint32_t m_FriendSource = 0;
    // Server seconds of the last fill from the server.
    double m_Timestamp = NAN;
};

} // namespace managers
