#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <cstdint>

namespace game::hud {

// One side of a challenge pairing in the alliance leaderboard: the left art
// shows the row's alliance ("alliance"), the right art its opponent
// ("allianceTwo"); a press opens that alliance's profile.
class LeaderboardChallengeObject : public ButtonElement {
    RT_DECLARE_CLASS(LeaderboardChallengeObject)
public:
    static constexpr const char* kRightSymbol = "LeaderboardRightChallengeTeamMC";

    LeaderboardChallengeObject(DisplayPtr display, HudElement* parent);
    ~LeaderboardChallengeObject() override;

    void onAllianceClick();
    // The alliance this side opens; -1 without a binding.
    int32_t boundAllianceId() const;

protected:
    void constructed() override;
    void cleanupInternal() override;
};

} // namespace game::hud
