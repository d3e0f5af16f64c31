/*
 * Runs a scripted battle by deciding, on each updateBattle call, whether the simulation may step.
 * m_AttackCount is the position in the script: handleStartAttack raises it for player-side
 * attacks, and updateBattle reads it to choose the aiming lesson (0), the treasure lesson (1) or
 * plain play. In a lesson the battle stands still while the player's monster has no target, with a
 * dim and a drag hint shown meanwhile. m_TextStage remembers the last text asked for, so the
 * per-frame calls do not build it again.
 */
#include "game/battle/BattleTutorial.h"

#include "engine/app/Globals.h"
#include "engine/objects/DisposableImage.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewInput.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::battle {

namespace {

// Halves round away from zero, so 2.5 gives "3" and -2.5 gives "-3". The value must be finite and
// fit int64_t, as the cast is undefined otherwise.
std::string battleTutorialOneNumber(double value) {
    return std::to_string(static_cast<int64_t>(std::round(value)));
}

} // namespace

BattleTutorialOne::BattleTutorialOne(const StartBattleOptionsVO* options) : BattleTutorial(options) {
    if (BattleViewInput* input = inputView())
        input->m_ShowLunarFrenzy = false;
    // The handle is kept because destroy needs it to unregister this callback, which captures a
    // raw this.
    m_StartedListener = m_Simulation->addEventListener(
        BattleEvent::kBattleStarted, [this](gpu2d::events::Event& event) { onBattleStarted(event); });
}

BattleTutorialOne::~BattleTutorialOne() = default;

void BattleTutorialOne::onBattleStarted(gpu2d::events::Event&) {
    m_Simulation->setBattleSpeed(kBattleSpeed);
}

void BattleTutorialOne::destroy() {
    // m_Simulation is still used after the base teardown, so it has to stay valid through it.
    BattleTutorial::destroy();
    m_Simulation->removeEventListener(BattleEvent::kBattleStarted, m_StartedListener);
}

void BattleTutorialOne::advance() {
    m_Simulation->update();
}

void BattleTutorialOne::updateView() {
    if (BattleViewInput* input = inputView())
        input->update();
}

void BattleTutorialOne::updateBattle() {
    BattleTutorial::updateBattle();
    if (!m_Simulation->isBattleStarted()) {
        updateView();
        return;
    }
    // Only a player who gives orders by touch can release a hold; a battle
    // without a view, or whose side attacks by itself, is never held.
    const bool canHold = inputView() && getBattleStyle() != kBattleStyleAuto;
    if (!m_PlayerMonster) {
        // This hold returns before updateView, unlike the one at the end, which keeps the input
        // running so that a target can be chosen.
        if (canHold) {
            traceTutorial("hold");
            return;
        }
        advance();
        updateView();
        return;
    }
    bool advances = true;
    if (m_AttackCount == 0) {
        const IBattleTarget* target = m_PlayerMonster->getTarget();
        updateDimAndDrag();
        if (target) {
            const int32_t speed = m_PlayerMonster->getSpeed();
            // Charge is the elapsed share of the attack interval: speed 2000, attack time 5000 and
            // battle time 4500 leave 500, so charge is 0.75. At 5000 it is 1 and the third text is
            // due. The clamps keep it within 0 to 1 when the attack is overdue or more than one
            // interval away.
            int32_t remaining = std::max(m_PlayerMonster->getAttackTime() - m_Simulation->getBattleTime(), 0);
            remaining = std::min(remaining, speed);
            const double charge = speed > 0 ? 1 - static_cast<double>(remaining) / speed : 1;
            if (charge < 1)
                showFirstText();
            else
                showThirdText();
        }
        advances = target != nullptr;
    } else if (m_AttackCount == 1) {
        // The second lesson applies only while a treasure leads the enemy list; with another enemy
        // in front the battle runs on unheld.
        const std::vector<IBattleTarget*> targets = m_Simulation->getTargets(kSideEnemy);
        if (!targets.empty() && dynamic_cast<BattleTreasure*>(targets.front())) {
            const IBattleTarget* target = m_PlayerMonster->getTarget();
            updateDimAndDrag();
            if (!target)
                showChestText();
            else if (m_TutorialText)
                hideText(m_TutorialText);
            advances = target != nullptr;
        }
    }
    if (advances || !canHold)
        advance();
    else
        traceTutorial("hold");
    updateView();
}

void BattleTutorialOne::updateDimAndDrag() {
    if (m_PlayerMonster->getTarget()) {
        if (m_Dimmed) {
            // The fade ends by taking the veil off its parent. With no juggler to run the fade,
            // the completion is called at once.
            if (const auto tween = removeDimTarget(nullptr, std::nullopt)) {
                const auto veil = std::dynamic_pointer_cast<gpu2d::display::Sprite>(tween->target());
                tween->setOnComplete([this, veil] { onRemoveDimComplete(veil); });
                if (!juggler())
                    onRemoveDimComplete(veil);
            }
        }
        if (m_ShowingDrag)
            removeDragAction();
        return;
    }
    if (!m_Dimmed)
        dimTargets();
    const BattleViewInput* input = inputView();
    if (input && input->isDragging()) {
        if (m_ShowingDrag)
            removeDragAction();
    } else if (!m_ShowingDrag) {
        showDragAction();
    }
}

void BattleTutorialOne::dimTargets() {
    clearDim();
    dimTarget(createTwoBeastDim(), std::nullopt);
}

void BattleTutorialOne::onRemoveDimComplete(const std::shared_ptr<gpu2d::display::Sprite>& veil) {
    if (veil && veil->parent())
        veil->removeFromParent(true);
}

void BattleTutorialOne::handleStartAttack(BattleAttackInfo& attack) {
    BattleTutorial::handleStartAttack(attack);
    const IBattleAttacker* attacker = attack.getAttacker();
    if (!attacker || attacker->getSide() != kSidePlayer)
        return;
    if (m_TutorialText)
        hideText(m_TutorialText);
    // Set after the base handler, so this factor is the one left standing. The count rises as the
    // attack starts, so the next updateBattle already takes the next branch.
    attack.m_DamageMod = kPlayerDamageFactor;
    ++m_AttackCount;
}

void BattleTutorialOne::showStageText(int32_t stage, const char* key, int32_t frame, double x, double y) {
    if (m_TextStage == stage)
        return;
    // Recorded before the box is built, so a box that fails to build is not tried again on each
    // frame.
    m_TextStage = stage;
    traceTutorial("tutorial stage " + std::to_string(stage));
    const std::shared_ptr<engine::DisposableImage> box = createTextBox(key, frame);
    traceTutorial(std::string("text \"") + key + "\" frame " + std::to_string(frame) + " at " +
                  battleTutorialOneNumber(x) + " " + battleTutorialOneNumber(y));
    if (!box)
        return;
    box->setX(x);
    box->setY(y);
    showText(box);
}

void BattleTutorialOne::showFirstText() {
    const rt::Point point = m_PlayerPos.value_or(rt::Point{});
    showStageText(1, kFirstTextKey, 1, point.x - 30, point.y + 70);
}

void BattleTutorialOne::showSecondText() {
    const rt::Point point = m_PlayerPos.value_or(rt::Point{});
    showStageText(2, kSecondTextKey, 8, point.x - 30, point.y + 10);
}

void BattleTutorialOne::showThirdText() {
    const rt::Point point = m_PlayerPos.value_or(rt::Point{});
    showStageText(3, kThirdTextKey, 1, point.x - 30, point.y + 70);
}

void BattleTutorialOne::showChestText() {
    // The stage outlives the text: after the box is hidden, losing the target again does not bring
    // it back. An empty enemy list leaves the stage unset, so a later frame can try again.
    if (m_TextStage == 4)
        return;
    const std::vector<IBattleTarget*> targets = m_Simulation->getTargets(kSideEnemy);
    if (targets.empty())
        return;
    const rt::Point chest =
        BattleView::getScreenPosition(targets.front()->getSide(), targets.front()->getPosition());
    // The box's width is only known once it is built: build, then place.
    m_TextStage = 4;
    traceTutorial("tutorial stage 4");
    const std::shared_ptr<engine::DisposableImage> box = createTextBox(kChestTextKey, 3);
    const double width = box ? box->width() : 0;
    // Puts the box's right edge 40 left of the chest: chest x 600 and width 250 give x 310, ending
    // at 560.
    const double x = chest.x - width - 40;
    const double y = chest.y + 90;
    traceTutorial(std::string("text \"") + kChestTextKey + "\" frame 3 at " + battleTutorialOneNumber(x) +
                  " " + battleTutorialOneNumber(y));
    if (!box)
        return;
    box->setX(x);
    box->setY(y);
    showText(box);
}

} // namespace game::battle
