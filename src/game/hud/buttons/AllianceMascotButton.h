#pragma once

#include "game/hud/buttons/MascotButton.h"

namespace game::hud {

// The emblem of the alliance bound as "alliance".
class AllianceMascotButton : public MascotButton {
    RT_DECLARE_CLASS(AllianceMascotButton)
public:
    using MascotButton::MascotButton;
    int32_t getAllianceId() const override;
};

} // namespace game::hud
