#pragma once

#include "game/hud/buttons/TutorialGatedButton.h"

namespace game::hud {

// Opens the leaderboards; shown once the tutorials allow the social buttons.
class LeaderboardsButton : public TutorialGatedButton {
    RT_DECLARE_CLASS(LeaderboardsButton)
public:
    LeaderboardsButton(DisplayPtr display, HudElement* parent);
    ~LeaderboardsButton() override;

    void onClick(rt::MouseEvent& event);

protected:
    void constructed() override;
    void cleanupInternal() override;
    bool allowed() const override;
};

} // namespace game::hud
