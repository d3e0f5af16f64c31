/*
 * Adds an exit button to the battle view, so a battle can be ended early by a tap or by the
 * Android back button. The base view is built first, because the button sits on its touchable
 * layer. Both ways out end the simulation, and the back button also informs the battle scene
 * directly.
 */
#include "game/battle/BattleViewReplay.h"

#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/objects/DisposableImage.h"
#include "game/battle/Battle.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/session/Game.h"
#include "gpu2d/events/Touch.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/events/TouchPhase.h"
#include "managers/ui/DialogManager.h"

namespace game::battle {

BattleViewReplay::BattleViewReplay(std::shared_ptr<TimeActiveSimulation> simulation,
                                   const StartBattleOptionsVO* options)
    : BattleView(std::move(simulation), options) {
    createButtons();
}

BattleViewReplay::~BattleViewReplay() = default;

void BattleViewReplay::createButtons() {
    if (m_ExitButton)
        return;
    m_ExitButton = createSymbolButton(kExitSymbolName);
    m_TouchableHud->addChild(m_ExitButton);
    m_ExitButton->setScaleX(Globals::s_GlobalScale);
    m_ExitButton->setScaleY(Globals::s_GlobalScale);
    // Width is read after scaling: a button 200 wide on a stage of 1000 goes to x 400.
    m_ExitButton->setX(stageWidth() * 0.5 - m_ExitButton->width() * 0.5);
    m_ExitButton->setY(stageHeight() - kExitButtonBottom);
    m_ExitListener =
        m_ExitButton->addEventListener(gpu2d::events::TouchEvent::TOUCH, [this](gpu2d::events::Event& event) {
            if (auto* touch = dynamic_cast<gpu2d::events::TouchEvent*>(&event))
                onExitTouch(*touch);
        });
}

void BattleViewReplay::onExitTouch(gpu2d::events::TouchEvent& event) {
    // An open dialog blocks the button.
    if (managers::DialogManager::hasDialog())
        return;
    // Only the end of a touch counts, not its start or movement.
    if (!event.getTouch(m_ExitButton.get(), gpu2d::events::TouchPhase::ENDED, -1))
        return;
    m_Simulation->endBattle();
    // The tap is the button's: on the stage it would count as the tap after
    // the end and close the scene at once instead of after the usual wait.
    event.stopPropagation();
}

void BattleViewReplay::onAndroidBackButton() {
    m_Simulation->endBattle();
    if (const auto& game = Game::getInstance()) {
        // The scene may be absent or of another type; then only the simulation is ended.
        if (auto* scene = dynamic_cast<Battle*>(game->m_Battle.get()))
            scene->setBattleEnded();
    }
}

void BattleViewReplay::destroy() {
    // The shared pointer keeps the button alive while the base removes its layer.
    BattleView::destroy();
    if (!m_ExitButton)
        return;
    m_ExitButton->removeEventListener(gpu2d::events::TouchEvent::TOUCH, m_ExitListener);
    m_ExitButton->removeFromParent(true);
    m_ExitButton.reset();
}

} // namespace game::battle
