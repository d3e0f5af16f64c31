#pragma once

#include "game/hud/buttons/MascotButton.h"

namespace game::hud {

// The emblem of the alliance of the player bound as "friend": only a member
// (ranks 0 to 4) shows it; a pending request or invitation shows none.
class PlayerMascotButton : public MascotButton {
    RT_DECLARE_CLASS(PlayerMascotButton)
public:
    using MascotButton::MascotButton;
    int32_t getAllianceId() const override;
};

} // namespace game::hud
