#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>

namespace game::hud {

// One battle of the report shown at log-in (bound as "player"): the medals
// it moved for the player, read by the art as "info$medalDelta". A slot
// without a battle hides itself.
class LoginBattleReportObject : public HudElement {
    RT_DECLARE_CLASS(LoginBattleReportObject)
public:
    LoginBattleReportObject(DisplayPtr display, HudElement* parent);
    ~LoginBattleReportObject() override;

    // The player's medal change of the bound battle; 0 (and hidden) without one.
    int32_t medalDelta() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
