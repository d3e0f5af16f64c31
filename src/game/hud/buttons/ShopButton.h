#pragma once

#include "game/hud/buttons/TutorialGatedButton.h"

namespace game::hud {

// Opens the store on no item; shown once the tutorials allow the shop. Its display is the tutorial target
// "store button".
class ShopButton : public TutorialGatedButton {
    RT_DECLARE_CLASS(ShopButton)
public:
    ShopButton(DisplayPtr display, HudElement* parent);
    ~ShopButton() override;

    static void onClick(rt::MouseEvent& event);

protected:
    void constructed() override;
    void cleanupInternal() override;
    bool allowed() const override;
};

} // namespace game::hud
