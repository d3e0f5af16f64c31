#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <memory>

namespace game::hud {

class TournamentImages;

// One trial of the trial list: number, name, the two medals, the first
// reward with its claimed mark, and a lock over a trial not open yet. A
// touch on an open trial opens its information dialog.
class TournamentChallengeListButton : public ButtonElement {
    RT_DECLARE_CLASS(TournamentChallengeListButton)
public:
    TournamentChallengeListButton(DisplayPtr display, HudElement* parent);
    ~TournamentChallengeListButton() override;

    // Dimmed with the lock; no press scaling, no click.
    void lockChallenge();
    bool isLocked() const { return m_Locked; }

    std::shared_ptr<TournamentImages> m_NormalMedal;
    std::shared_ptr<TournamentImages> m_HeroicMedal;

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void selectThisChallenge(rt::MouseEvent& event);
    void showChild(const char* name, bool visible);

    bool m_Locked = false;
};

} // namespace game::hud
