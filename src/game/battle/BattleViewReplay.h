#pragma once

#include "game/battle/BattleView.h"

#include <memory>

namespace gpu2d::events {
class TouchEvent;
}

namespace game::battle {

// The view of a replay: the plain battle view and an exit button (the art
// symbol "CancelButtonMC"), centred 85 above the bottom of the stage. The
// button, and the system's back action, end the played-back battle.
class BattleViewReplay : public BattleView {
public:
    static constexpr const char* kExitSymbolName = "CancelButtonMC";
    static constexpr double kExitButtonBottom = 85;

    BattleViewReplay(std::shared_ptr<TimeActiveSimulation> simulation, const StartBattleOptionsVO* options);
    ~BattleViewReplay() override;

    void destroy() override;
    // Leaves the replay at once: the battle ends and the session's scene finishes at its next poll.
    void onAndroidBackButton();
    void onExitTouch(gpu2d::events::TouchEvent& event);

    const std::shared_ptr<gpu2d::display::Sprite>& exitButton() const { return m_ExitButton; }

private:
    void createButtons();

    std::shared_ptr<gpu2d::display::Sprite> m_ExitButton;
    gpu2d::events::EventListener m_ExitListener;
};

} // namespace game::battle
