#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <string>

namespace game::hud {

// One rarity tab of the tournament leaderboard: a rarity badge over a
// background whose "selected" and "deselected" frames show which tab is
// chosen. The tab's "info" ({image, state}) is bound by the tab bar; only one
// tab among all is selected at a time.
class LeaderboardsTournamentButton : public ButtonElement {
    RT_DECLARE_CLASS(LeaderboardsTournamentButton)
public:
    LeaderboardsTournamentButton(DisplayPtr display, HudElement* parent);
    ~LeaderboardsTournamentButton() override;

    // The bound state; 0 before the tab completed its set-up.
    int32_t getState() const;
    // Selects this tab and deselects the one selected before; nothing when already selected.
    void selected();
    // The background's frame label ("" without one).
    std::string backgroundLabel() const;

    static LeaderboardsTournamentButton* selectedButton() { return s_SelectedButton; }

    rt::Value info;

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void showBackground(const char* label);

    // Not owned: cleared by the clean-up of any tab, and by the selected tab's end.
    static inline LeaderboardsTournamentButton* s_SelectedButton = nullptr;
};

} // namespace game::hud
