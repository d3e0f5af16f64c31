#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// The picture of a reward ("reward", a RewardTag): its "reward" image, and
// for a talisman that carries its data two claw ornaments at the image's
// bottom corners, scaled with the image (drawn for a 250-pixel image).
class RewardImage : public HudElement {
    RT_DECLARE_CLASS(RewardImage)
public:
    // The claws are drawn for an image this tall.
    static constexpr double kClawImageHeight = 250;
    // How far each claw reaches past the image's side, at full size.
    static constexpr double kClawOverhang = 10;

    using HudElement::HudElement;
    ~RewardImage() override;

protected:
    void initVariablesInternal() override;
};

} // namespace game::hud
