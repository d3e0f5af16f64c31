#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <cstdint>
#include <memory>

namespace game::hud {

class HudText;

// A button that gives the member bound as "friend" one alliance rank, the
// rank following from its art (leader, captain or lieutenant). It shows,
// and is enabled, only where the player's own rank allows that change on a
// member of the player's alliance; its label says whether the change is a
// promotion or a demotion. The containing view handles the press.
class AllianceRankButton : public ButtonElement {
    RT_DECLARE_CLASS(AllianceRankButton)
public:
    AllianceRankButton(DisplayPtr display, HudElement* parent);
    ~AllianceRankButton() override;

    // The rank of the button's art; -1 for art that is no rank button.
    int32_t targetRank() const;
    static int32_t targetRankOf(std::string_view artClass);
    const std::shared_ptr<HudText>& label() const { return m_Label; }

protected:
    void constructed() override;
    void updateDisplayInternal() override;

private:
    std::shared_ptr<HudText> m_Label;
};

} // namespace game::hud
