#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// A talisman's picture held by two claws, each with a jewel. The picture is
// the image child "centerSelectItem"; the talisman is the ancestors'
// "centerSelectItem", else "talisman" (bound again as its own
// "centerSelectItem" for the picture and the jewels). Without one, a required
// "talismanRarity" of 1 or more shows that rarity's generic picture, faded
// and without claws.
class TalismanImage : public HudElement {
    RT_DECLARE_CLASS(TalismanImage)
public:
    static constexpr const char* kLeftClawSymbol = "TalismanLeftClawMC";
    static constexpr const char* kRightClawSymbol = "TalismanRightClawMC";
    static constexpr double kPlaceholderAlpha = 0.4;

    using HudElement::HudElement;

    // The claws' art: null before the first talisman and after a placeholder.
    const DisplayPtr& leftClaw() const { return m_LeftClaw; }
    const DisplayPtr& rightClaw() const { return m_RightClaw; }

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void updateClaws();
    DisplayPtr addClaw(const char* symbol, const char* name, double scale);
    void setClawsVisible(bool isVisible);
    // Their elements are cleaned up and their art taken off the display.
    void removeClaws();

    DisplayPtr m_LeftClaw;
    DisplayPtr m_RightClaw;
};

} // namespace game::hud
