#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace managers::vo {

// One row of an alliance leaderboard, with the alliance it is fighting when
// the server names one.
class LeaderboardAllianceVO {
public:
    std::string m_Name;
    std::string m_Description;
    int32_t m_Id = -1;
    int32_t m_ChallengesWon = 0;
    int32_t m_Trophies = 0;
    int32_t m_ChallengePoints = 0;
    // The emblem: a creature definition id, its evolution stage and skin.
    int32_t m_IconId = 0;
    int32_t m_IconEvo = 0;
    int32_t m_IconSkin = 0;
    std::shared_ptr<LeaderboardAllianceVO> m_OpposingAlliance;

    // The emblem creature's portrait; without one, the alliance placeholder
    // image (or the no-alliance image for a row without a name).
    std::string getIconFilename() const;
};

} // namespace managers::vo
