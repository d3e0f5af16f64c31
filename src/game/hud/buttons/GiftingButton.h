#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace gpu2d::events {
class Event;
}

namespace game::hud {

// Enabled while the player can give a gift, checked again at every
// "kEventGiveGift"; the screen that holds it sets the click.
class GiftingButton : public ButtonElement {
    RT_DECLARE_CLASS(GiftingButton)
public:
    GiftingButton(DisplayPtr display, HudElement* parent);
    ~GiftingButton() override;

    void updateGiftButton(gpu2d::events::Event& event);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void checkGift();
};

} // namespace game::hud
