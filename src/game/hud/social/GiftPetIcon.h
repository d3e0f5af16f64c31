#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace rt {
class MouseEvent;
}

namespace game::hud {

// The beast of a beast reward on a gift row: its element background and
// rarity border draw the bound "pet"; a tap opens the beast's information
// unless "petInfoOverrider" is true.
class GiftPetIcon : public ButtonElement {
    RT_DECLARE_CLASS(GiftPetIcon)
public:
    GiftPetIcon(DisplayPtr display, HudElement* parent);
    ~GiftPetIcon() override;

    void showPetInfo(rt::MouseEvent& event);

protected:
    void constructed() override;
    void cleanupInternal() override;
};

} // namespace game::hud
