#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game::challenge {

// What the challenge map needs of an alliance record: its id and its members.
struct ChallengeAllianceMember {
    double friendID = 0;
    std::string name;
    int32_t allianceId = 0;
};

struct ChallengeAlliance {
    int32_t id = 0;
    std::string name;
    std::vector<ChallengeAllianceMember> members;

    // Null when the player is no member.
    const ChallengeAllianceMember* getMember(double playerId) const {
        for (const ChallengeAllianceMember& member : members) {
            if (member.friendID == playerId)
                return &member;
        }
        return nullptr;
    }
};

} // namespace game::challenge
