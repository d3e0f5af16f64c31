/*
 * Teaches picking a target and then switching to another, holding the simulation until the player
 * does each. m_TargetPhase drives updateBattle: 0 waits for a first target, 1 waits for the switch
 * once the attack is charged enough, 2 times a closing text, and 3 is plain play. Beside this runs
 * a looping finger animation, a chain of tweens in which each completion starts the next until
 * removeClickAction breaks it. m_CharDimmed and m_ShowingClick keep the per-frame code from
 * starting the veil or the finger twice.
 */
#include "game/battle/BattleTutorial.h"

#include "engine/objects/DisposableImage.h"
#include "engine/objects/Model.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewInput.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/display/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game::battle {

namespace {

using gpu2d::animation::Tween;
using gpu2d::display::Sprite;

constexpr const char* kBattleTutorialThreeEaseOut = "easeOut";
constexpr const char* kBattleTutorialThreeLinear = "linear";

std::string battleTutorialThreeNumber(double value) {
    return std::to_string(static_cast<int64_t>(std::round(value)));
}

std::string battleTutorialThreeScale(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The implicit conversion to the entity base lets m_PhaseOneTarget be compared between pointers of
// one type; null stays null.
const IBattleEntity* battleTutorialThreeEntity(const IBattleTarget* target) {
    return target;
}

} // namespace

BattleTutorialThree::BattleTutorialThree(const StartBattleOptionsVO* options)
    : BattleTutorial(options), m_ClickHolder(std::make_shared<Sprite>()) {
    // The finger drawn in this holder must not take touches meant for the enemy under it. Dragging
    // stays off until endPhaseOne turns it on.
    m_ClickHolder->setTouchable(false);
    sprite()->addChild(m_ClickHolder);
    if (BattleViewInput* input = inputView())
        input->m_CanDrag = false;
}

// The tween callbacks capture a raw this and the juggler may outlive this object, so a chain still
// running has to be cut here if destroy has not done it.
BattleTutorialThree::~BattleTutorialThree() {
    if (!m_ThreeDestroyed)
        removeClickAction();
}

// Searches from the back for the last enemy that is not aimed at: for A, B, C it returns C, or B
// when C is the target. A lone enemy that is already aimed at gives null.
IBattleTarget* BattleTutorialThree::getEnemy() const {
    const IBattleTarget* aimed = m_PlayerMonster ? m_PlayerMonster->getTarget() : nullptr;
    const std::vector<IBattleTarget*> targets = m_Simulation->getTargets(kSideEnemy);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (*it != aimed)
            return *it;
    }
    return nullptr;
}

void BattleTutorialThree::setPhase(int32_t phase) {
    m_TargetPhase = phase;
    traceTutorial("phase " + std::to_string(phase));
}

void BattleTutorialThree::hideCurrentText() {
    if (m_TutorialText)
        hideText(m_TutorialText);
}

// With leftOfX, x is the box's right edge: x 500 and width 200 place it at 300. A box that could
// not be built counts as width 0; its position is traced but nothing is shown.
void BattleTutorialThree::showTextAt(const char* key, int32_t frame, double x, double y, bool leftOfX) {
    const std::shared_ptr<engine::DisposableImage> box = createTextBox(key, frame);
    const double left = leftOfX ? x - (box ? box->width() : 0) : x;
    traceTutorial(std::string("text \"") + key + "\" frame " + std::to_string(frame) + " at " +
                  battleTutorialThreeNumber(left) + " " + battleTutorialThreeNumber(y));
    if (!box)
        return;
    box->setX(left);
    box->setY(y);
    showText(box);
}

bool BattleTutorialThree::phaseOneTargetIsThere() const {
    if (!m_PhaseOneTarget)
        return false;
    // Compares addresses without dereferencing m_PhaseOneTarget, so the check also works after
    // that entity has left the battle.
    const std::vector<IBattleTarget*> targets = m_Simulation->getTargets(kSideEnemy);
    return std::any_of(targets.begin(), targets.end(), [this](const IBattleTarget* target) {
        return battleTutorialThreeEntity(target) == m_PhaseOneTarget;
    });
}

// Serves both outcomes, the switch made and no enemy left to switch to, so the cleanup has to cope
// with a veil, text or finger that was not shown.
void BattleTutorialThree::endPhaseOne() {
    setPhase(2);
    hideCurrentText();
    if (m_CharDimmed) {
        // The faded veil stays in the holder, invisible, until the scene goes.
        removeDimTarget(m_CharacterDim, std::nullopt);
        m_CharDimmed = false;
    }
    if (m_ShowingClick)
        removeClickAction();
    if (BattleViewInput* input = inputView())
        input->m_CanDrag = true;
}

// ---- the frame step ---------------------------------------------------------------------------------

void BattleTutorialThree::updateBattle() {
    BattleTutorial::updateBattle();
    BattleViewInput* input = inputView();
    if (!m_Simulation->isBattleStarted()) {
        if (input)
            input->update();
        return;
    }
    // Only a player who gives orders by touch can release a hold; a battle
    // without a view, or whose side attacks by itself, is never held.
    const bool canHold = input && getBattleStyle() != kBattleStyleAuto;
    if (!m_PlayerMonster) {
        if (canHold) {
            traceTutorial("hold");
            return;
        }
        m_Simulation->update();
        if (input)
            input->update();
        return;
    }
    // Built on first need, and again on the frame after phase 0 drops its veil, so phase 1 starts
    // with a fresh one.
    if (!m_CharacterDim)
        m_CharacterDim = createEnemyDim();
    const int32_t time = m_Simulation->getBattleTime();
    bool held = false;
    if (m_TargetPhase == 0 || m_TargetPhase == 1) {
        const IBattleTarget* enemy = getEnemy();
        const rt::Point point =
            enemy ? BattleView::getScreenPosition(enemy->getSide(), enemy->getPosition()) : rt::Point{};
        const IBattleTarget* target = m_PlayerMonster->getTarget();
        if (m_TargetPhase == 0) {
            if (!target) {
                if (!m_CharDimmed) {
                    dimTarget(m_CharacterDim, kBattleTutorialThreeEaseOut);
                    showTextAt(kPickTextKey, 3, point.x, point.y + 40, true);
                    m_CharDimmed = true;
                }
                if (!m_ShowingClick)
                    showClickAction();
                held = true;
            } else {
                setPhase(1);
                hideCurrentText();
                if (m_CharDimmed) {
                    if (const auto tween = removeDimTarget(m_CharacterDim, std::nullopt)) {
                        // Released when its fade ends; a new veil is built over the next enemy.
                        const std::shared_ptr<Sprite> dropped = m_CharacterDim;
                        // The list keeps the fading veil alive, and the callback holds a raw
                        // pointer merely as a key. Once destroy has cleared the list, the callback
                        // would find nothing and return.
                        m_DroppedDims.push_back(dropped);
                        Sprite* veil = dropped.get();
                        tween->setOnComplete([this, veil] {
                            const auto found =
                                std::find_if(m_DroppedDims.begin(), m_DroppedDims.end(),
                                             [veil](const auto& kept) { return kept.get() == veil; });
                            if (found == m_DroppedDims.end())
                                return;
                            const std::shared_ptr<Sprite> released = *found;
                            m_DroppedDims.erase(found);
                            released->removeFromParent(true);
                        });
                    }
                    m_CharacterDim.reset();
                    m_CharDimmed = false;
                }
                if (m_ShowingClick)
                    removeClickAction();
            }
        } else {
            const int32_t speed = m_PlayerMonster->getSpeed();
            // Elapsed share of the attack interval, clamped to 0 to 1: speed 3000, attack time
            // 9000 and time 7500 leave 1500, so charge is 0.5. A speed of 0 counts as fully
            // charged, which avoids dividing by zero.
            int32_t remaining = std::max(m_PlayerMonster->getAttackTime() - time, 0);
            remaining = std::min(remaining, speed);
            const double charge = speed > 0 ? 1 - static_cast<double>(remaining) / speed : 1;
            // Fixed once, because getEnemy skips the aimed enemy: after the player switches to
            // this one it would name another, and the switch would not be recognised. A null
            // result is tried again on the next frame.
            if (!m_PhaseOneTarget)
                m_PhaseOneTarget = const_cast<IBattleEntity*>(battleTutorialThreeEntity(enemy));
            if (charge >= kSwitchCharge) {
                // With no other enemy to switch to (a single target, or the one to switch to
                // has fallen) the lesson cannot be given: go on rather than hold for ever.
                if (!phaseOneTargetIsThere()) {
                    endPhaseOne();
                } else if (battleTutorialThreeEntity(target) != m_PhaseOneTarget) {
                    // A lost target also lands here, since null differs from the stored enemy, and
                    // keeps the battle held.
                    if (!m_ShowingClick)
                        showClickAction();
                    if (!m_CharDimmed) {
                        showTextAt(kSwitchTextKey, 4, point.x - 30, point.y - 15, true);
                        dimTarget(m_CharacterDim, kBattleTutorialThreeEaseOut);
                        m_CharDimmed = true;
                    }
                    held = true;
                } else {
                    endPhaseOne();
                }
            }
        }
    } else if (m_TargetPhase == 2) {
        // -1 means the closing text's clock has not started. It runs on battle time: a start of
        // 12000 and a time of 12500 give 500. The hide limit is tested first, so an expired text
        // is not shown anew.
        if (m_SwitchTargetStartTime == -1)
            m_SwitchTargetStartTime = time;
        const int32_t since = time - m_SwitchTargetStartTime;
        if (since > kClosingTextHide) {
            hideCurrentText();
            setPhase(3);
        } else if (since > kClosingTextShow && !m_TutorialText) {
            const rt::Point player = m_PlayerPos.value_or(rt::Point{});
            showTextAt(kClosingTextKey, 1, player.x, player.y + 40, false);
        }
    }
    if (held && canHold)
        traceTutorial("hold");
    else
        m_Simulation->update();
    // Runs during a hold too, since choosing a target is what ends it.
    if (input)
        input->update();
}

// ---- the tap animation -------------------------------------------------------------------------

void BattleTutorialThree::traceTap(int32_t step) const {
    if (!m_Finger)
        return;
    traceTutorial("tap " + std::to_string(step) + " " + battleTutorialThreeNumber(m_Finger->x()) + " " +
                  battleTutorialThreeNumber(m_Finger->y()) + " scale " +
                  battleTutorialThreeScale(m_Finger->dynamicScaleX()));
}

void BattleTutorialThree::setFingerScale(double scale) {
    if (m_Finger)
        m_Finger->setDynamicScale(scale, scale);
}

void BattleTutorialThree::clickStep(std::shared_ptr<Tween> tween, void (BattleTutorialThree::*next)()) {
    // The update callbacks read their progress from m_ClickTween, so it has to name the new tween
    // before the juggler runs it. Without a juggler the step is not scheduled and the chain rests
    // here.
    m_ClickTween = tween;
    tween->setOnComplete([this, next] { (this->*next)(); });
    if (auto* clock = juggler())
        clock->add(tween);
}

void BattleTutorialThree::showClickAction() {
    // An old chain is cut first, otherwise two would move the same finger. The flag is set last
    // because removeClickAction clears it.
    if (m_ClickTween)
        removeClickAction();
    if (m_Finger)
        m_ClickHolder->addChild(m_Finger);
    startClickAction();
    m_ShowingClick = true;
}

void BattleTutorialThree::startClickAction() {
    // Each loop looks the enemy up again, so the finger follows a changed choice; with no enemy it
    // stays where it was.
    const IBattleTarget* enemy = getEnemy();
    if (m_Finger) {
        if (enemy) {
            const rt::Point point = BattleView::getScreenPosition(enemy->getSide(), enemy->getPosition());
            m_Finger->setX(point.x);
            m_Finger->setY(point.y);
        }
        m_Finger->setAlpha(0);
    }
    setFingerScale(kFingerScale);
    traceTap(1);
    auto tween = std::make_shared<Tween>(m_Finger, kPressTime, kBattleTutorialThreeEaseOut);
    tween->fadeTo(1);
    tween->setRepeatCount(1);
    tween->setOnUpdate([this] { onDownTweenUpdate(); });
    // Phase 0 shows a single tap; the switch lesson goes through the second tap before the finger
    // lifts.
    clickStep(tween, m_TargetPhase == 0 ? &BattleTutorialThree::onClickFadeOut
                                        : &BattleTutorialThree::onDoubleClickStart);
}

void BattleTutorialThree::onDownTweenUpdate() {
    if (m_ClickTween)
        setFingerScale(kFingerScale - m_ClickTween->progress());
}

void BattleTutorialThree::onDoubleClickStart() {
    traceTap(2);
    // With no target, the tween is just a clock for the update callback. Two runs, the second
    // reversed, swell the finger and bring it back to scale 1.
    auto tween = std::make_shared<Tween>(nullptr, kSecondTapTime, kBattleTutorialThreeEaseOut);
    tween->setRepeatCount(2);
    tween->setReverse(true);
    tween->setOnUpdate([this] { onDoubleTweenUpdate(); });
    clickStep(tween, &BattleTutorialThree::onClickFadeOut);
}

void BattleTutorialThree::onDoubleTweenUpdate() {
    if (m_ClickTween)
        setFingerScale(1 + kSecondTapSwell * m_ClickTween->progress());
}

void BattleTutorialThree::onClickFadeOut() {
    traceTap(3);
    auto tween = std::make_shared<Tween>(m_Finger, kLiftTime, kBattleTutorialThreeEaseOut);
    tween->fadeTo(0);
    tween->setRepeatCount(1);
    tween->setOnUpdate([this] { onUpTweenUpdate(); });
    clickStep(tween, &BattleTutorialThree::clickComplete);
}

void BattleTutorialThree::onUpTweenUpdate() {
    // Grows from 1 towards 2 while the finger fades: progress 0.25 gives 1.25.
    if (m_ClickTween)
        setFingerScale(1 + m_ClickTween->progress());
}

void BattleTutorialThree::clickComplete() {
    traceTap(4);
    // An idle pause whose completion calls startClickAction, which closes the loop.
    clickStep(std::make_shared<Tween>(nullptr, kTapPauseTime, kBattleTutorialThreeLinear),
              &BattleTutorialThree::startClickAction);
}

void BattleTutorialThree::removeClickAction() {
    // Passing false keeps the finger usable, as showClickAction adds the same one again.
    if (m_Finger && m_Finger->parent())
        m_Finger->removeFromParent(false);
    if (m_ClickTween) {
        if (auto* clock = juggler())
            clock->remove(m_ClickTween.get());
        // These callbacks capture this, so they are emptied in case the tween is still held
        // elsewhere.
        m_ClickTween->setOnComplete(Tween::Callback{});
        m_ClickTween->setOnUpdate(Tween::Callback{});
        m_ClickTween->reset(nullptr, 0, kBattleTutorialThreeLinear);
        m_ClickTween.reset();
    }
    m_ShowingClick = false;
}

// ---- the end --------------------------------------------------------------------------------------

void BattleTutorialThree::destroy() {
    if (m_ThreeDestroyed) {
        BattleTutorial::destroy();
        return;
    }
    m_ThreeDestroyed = true;
    // Takes the finger out of the holder before the holder itself is removed with true, so the two
    // do not go together.
    removeClickAction();
    m_ClickHolder->removeFromParent(true);
    BattleTutorial::destroy();
    // Veils in the dim holder went with it (their fades dropped); one never shown is released here.
    if (m_CharacterDim && !m_CharacterDim->parent())
        m_CharacterDim->dispose();
    m_CharacterDim.reset();
    m_DroppedDims.clear();
}

} // namespace game::battle
