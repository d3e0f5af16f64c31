#pragma once

#include "game/hud/HudElement.h"

#include <memory>
#include <string>

namespace managers::vo {
class GiftVO;
}

namespace game::hud {

class ButtonElement;

// A gift another player sent, bound as "gift": its picture, giver and
// contents. The unbox button claims it once with the server, then becomes a
// give-back button while the player may still send the giver a gift, and is
// disabled otherwise.
class GiftInboxElement : public HudElement {
    RT_DECLARE_CLASS(GiftInboxElement)
public:
    static constexpr const char* kGiftBackText = "Gift_Back";
    static constexpr const char* kClaimLogPrefix = "gift was: ";

    GiftInboxElement(DisplayPtr display, HudElement* parent);
    ~GiftInboxElement() override;

    // The unbox button: claims a gift still given; anything else does nothing.
    void handleClick();
    // The give-back button.
    void onGiftClick();

    const std::shared_ptr<ButtonElement>& unboxButton() const { return m_UnboxButton; }
    const std::shared_ptr<managers::vo::GiftVO>& gift() const { return m_TheGift; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    bool canGiveBack() const;

    std::shared_ptr<ButtonElement> m_UnboxButton;
    std::shared_ptr<managers::vo::GiftVO> m_TheGift;
    std::string m_RewardIconName;
};

} // namespace game::hud
