#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace gpu2d::events {
class Event;
}

namespace game::hud {

// A button the tutorials may hold back: visible exactly when allowed() says
// so; while hidden it listens to the player's three tutorial events and
// redraws at each, and it stops listening once shown.
class TutorialGatedButton : public ButtonElement {
    RT_DECLARE_CLASS(TutorialGatedButton)
public:
    TutorialGatedButton(DisplayPtr display, HudElement* parent);
    ~TutorialGatedButton() override;

    void addTutorialListeners();
    void removeTutorialListeners();
    void onTutorialChange(gpu2d::events::Event& event);

protected:
    virtual bool allowed() const = 0;
    void updateDisplayInternal() override;
};

} // namespace game::hud
