#pragma once

#include "game/hud/buttons/TutorialGatedButton.h"

namespace game::hud {

// Opens the friends list; shown once the tutorials allow the social buttons.
class FriendsButton : public TutorialGatedButton {
    RT_DECLARE_CLASS(FriendsButton)
public:
    FriendsButton(DisplayPtr display, HudElement* parent);
    ~FriendsButton() override;

    void onClick(rt::MouseEvent& event);

protected:
    void constructed() override;
    void cleanupInternal() override;
    bool allowed() const override;
};

} // namespace game::hud
