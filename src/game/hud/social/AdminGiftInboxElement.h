#pragma once

#include "game/hud/HudElement.h"

#include <memory>
#include <string>

namespace engine {
class RewardTag;
}
namespace managers::vo {
class GiftVO;
}

namespace game::hud {

class ButtonElement;

// A gift an administrator sent, bound as "gift": star gems, lunar, a rune or
// a crystal (element index, attack and defence packed into the value). The
// unbox button claims it once; there is no give-back.
class AdminGiftInboxElement : public HudElement {
    RT_DECLARE_CLASS(AdminGiftInboxElement)
public:
    AdminGiftInboxElement(DisplayPtr display, HudElement* parent);
    ~AdminGiftInboxElement() override;

    void onClick();

    // What the gift's picture shows on its "special" frame; null for star
    // gems, lunar and a crystal of no known element.
    static std::shared_ptr<engine::RewardTag> rewardOf(const managers::vo::GiftVO& gift);
    // The description: the amount, "attack/defence" of a crystal, a rune's name.
    static std::string describe(const managers::vo::GiftVO& gift);

    const std::shared_ptr<ButtonElement>& unboxButton() const { return m_UnboxButton; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<managers::vo::GiftVO> m_TheGift;
    std::shared_ptr<ButtonElement> m_UnboxButton;
    std::string m_RewardIconName;
};

} // namespace game::hud
