#pragma once

#include "game/hud/HudElement.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class RewardTag;
}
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

    // The frame of the reward pictures' clips that shows a picture file in
    // its image kPictureChild.
    static constexpr std::string_view kPictureFrame = "picture";
    static constexpr const char* kPictureChild = "rewardPicture";

    // How a reward picture clip shows a reward that is not a game variable:
    // a kind the art draws has a frame of the kind's name ("shield"); a
    // reward with a picture file shows it in the picture frame; any other
    // the fallback frame. `file` is set only for the picture frame.
    struct Picture {
        std::string frame;
        std::optional<std::string> file;
    };
    static Picture pictureOf(const engine::RewardTag& reward, const rt::MovieClip& clip);
    // The picture file of what a reward gives: its own (RewardTag::getIconPath),
    // for a tile group upgrade the tile the group is raised to, for a beast the
    // creature; nothing when there is none.
    static std::optional<std::string> pictureFileOf(const engine::RewardTag& reward);

protected:
    void initVariablesInternal() override;
};

} // namespace game::hud
