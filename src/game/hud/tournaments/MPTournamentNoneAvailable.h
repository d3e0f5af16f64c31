#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// The hub's panel while no multiplayer event is listed: its notice and picture come from the art.
class MPTournamentNoneAvailable : public HudElement {
    RT_DECLARE_CLASS(MPTournamentNoneAvailable)
public:
    MPTournamentNoneAvailable(DisplayPtr display, HudElement* parent);
    ~MPTournamentNoneAvailable() override;

    void enable();
    void disable();
    bool isEnabled() const;
};

} // namespace game::hud
