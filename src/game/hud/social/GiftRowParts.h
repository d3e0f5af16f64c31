#pragma once

// The parts the three gift rows share: their children, and the end of a
// claim, which may come after the row is gone.

#include "game/hud/HudElement.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class MovieClip;
}
namespace managers::vo {
class GiftVO;
}

namespace game::hud {

class ButtonElement;

namespace giftrow {

constexpr const char* kUnboxButton = "unboxButton";
constexpr const char* kButtonText = "buttonText";
constexpr const char* kRewardIcon = "rewardIcon";
constexpr const char* kPlayerName = "playerName";
constexpr const char* kGiftDescription = "giftDescription";
constexpr const char* kPetIcon = "petIcon";
constexpr const char* kSpecialFrame = "special";
constexpr const char* kStargemFrame = "currency2";
constexpr const char* kLunarFrame = "currency";

std::shared_ptr<ButtonElement> button(const HudElement& row, std::string_view name);
// The display child as a movie clip, or null.
rt::MovieClip* clip(const HudElement& row, std::string_view name);
// Sets the text of the child text element, when there is one.
void setText(const HudElement& row, std::string_view name, std::string_view text);
// The frame, when the clip has it (the art decides its frames).
void showFrame(rt::MovieClip* clip, std::string_view label);
// Has the server confirm the gift; the answer takes the gift off the friends
// list's pending gifts (when the row was in one) and is logged, whether or
// not the row still exists.
void claim(const std::shared_ptr<managers::vo::GiftVO>& gift, bool inFriendsList);

} // namespace giftrow

} // namespace game::hud
