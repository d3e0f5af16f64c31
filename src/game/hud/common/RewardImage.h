#pragma once

#include "game/hud/HudElement.h"

#include <string_view>

namespace rt {
class MovieClip;
}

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

    // The frame of the reward pictures' clips that stands for any reward.
    static constexpr std::string_view kFallbackFrame = "special";

    using HudElement::HudElement;
    ~RewardImage() override;

    // Sends a reward picture clip to the frame labelled `label` (a game
    // variable's name: "currency", "dust", ...). A label the art lacks shows
    // the fallback frame (else the first) and is logged once per label, so a
    // reward without its own picture never stops the screen that shows it.
    static void showRewardFrame(rt::MovieClip& clip, std::string_view label);

protected:
    void initVariablesInternal() override;
};

} // namespace game::hud
