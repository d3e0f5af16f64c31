#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <cstdint>

namespace rt {
class MouseEvent;
}

namespace game::hud {

// An alliance emblem that opens its alliance's window. The base knows no
// alliance (0), so it stays disabled; the subclasses read theirs from a
// binding. Enabled exactly while the alliance id is at least 1.
class MascotButton : public ButtonElement {
    RT_DECLARE_CLASS(MascotButton)
public:
    MascotButton(DisplayPtr display, HudElement* parent);
    ~MascotButton() override;

    // The alliance shown; 0 for none.
    virtual int32_t getAllianceId() const;
    void onClick(rt::MouseEvent& event);

protected:
    void constructed() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
