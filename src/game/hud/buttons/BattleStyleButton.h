#pragma once

#include "game/hud/buttons/ToggleButtons.h"

#include <array>
#include <string_view>

namespace game::hud {

// Shows the player's saved battle style on the frame of its name at every
// redraw; the pre-battle dialogs move the style on and redraw it.
class BattleStyleButton : public ToggleMultipleButton {
    RT_DECLARE_CLASS(BattleStyleButton)
public:
    // By battle style: normal, automatic, total control.
    static constexpr std::array<std::string_view, 3> kBattleStyleNames = {"normal", "autobattle",
                                                                          "totalcontrol"};

    using ToggleMultipleButton::ToggleMultipleButton;
    ~BattleStyleButton() override;

    // The frame of a saved style; a style the game does not know shows "normal".
    static std::string_view battleStyleName(int32_t style);

protected:
    void updateDisplayInternal() override;
};

} // namespace game::hud
