#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <string_view>

namespace game::hud {

// A tab of the store's tab strip. The store binds "storeTab" for its texts
// and sets the click; the tab's "new" marker starts hidden.
class StoreTabButton : public ButtonElement {
    RT_DECLARE_CLASS(StoreTabButton)
public:
    // The store's item list stops listening for it at clean-up; the tab dispatches nothing.
    static constexpr std::string_view kEventClicked = "kEventClicked";

    StoreTabButton(DisplayPtr display, HudElement* parent);
    ~StoreTabButton() override;

protected:
    void constructed() override;
};

} // namespace game::hud
