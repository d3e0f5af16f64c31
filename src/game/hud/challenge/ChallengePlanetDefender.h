#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <string>

namespace game::hud {

// The defender's badge of a challenge planet's card: the defending player
// ("friend": name, medals) and the emblem of that player's alliance, shown
// once the alliance is in the alliance cache.
class ChallengePlanetDefender : public ButtonElement {
    RT_DECLARE_CLASS(ChallengePlanetDefender)
public:
    ChallengePlanetDefender(DisplayPtr display, HudElement* parent);
    ~ChallengePlanetDefender() override;

    // The emblem's image path; "" without a defender or before its alliance is cached.
    std::string getHudIcon() const;

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
