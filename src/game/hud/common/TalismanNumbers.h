#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// How many crystal sockets a talisman has: frame n + 1 of the art shows n;
// the first frame without a socket list, hidden without a talisman. The
// talisman is a talisman "reward"'s, else "centerSelectItem".
class TalismanNumbers : public HudElement {
    RT_DECLARE_CLASS(TalismanNumbers)
public:
    TalismanNumbers(DisplayPtr display, HudElement* parent);

protected:
    void updateDisplayInternal() override;
};

} // namespace game::hud
