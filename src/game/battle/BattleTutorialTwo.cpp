/*
 * Guides the player through a first order: it darkens the stage around the fighters or the element
 * chart, points with arrows, shows a text and holds the simulation until the player's monster has
 * a target. updateBattle drives this, switching between showArrowStep while nothing is dragged and
 * showChartStep during a drag, then clearing both. handleStartAttack ends the lesson by raising
 * m_AttackCount. A separate timed hold shows a text once the enemy side has no active non-treasure
 * entities. Arrow fades run as tweens on the juggler, so destroy and the destructor both take them
 * off.
 */
#include "game/battle/BattleTutorial.h"

#include "engine/app/Globals.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/DisposableImage.h"
#include "engine/objects/Model.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewInput.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/textures/Texture.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "rt/display/Shape.h"

#include <cmath>
#include <string>

namespace game::battle {

namespace {

using gpu2d::animation::Tween;
using gpu2d::display::Sprite;

constexpr const char* kBattleTutorialTwoEaseOut = "easeOut";
constexpr const char* kBattleTutorialTwoLinear = "linear";
constexpr double kBattleTutorialTwoClearRatio = 220;

// Rounds halves away from zero, so 12.5 gives 13; the integer cast also drops a negative zero, so
// -0.4 prints as 0.
std::string battleTutorialTwoNumber(double value) {
    return std::to_string(static_cast<int64_t>(std::round(value)));
}

// %g drops trailing zeros, so 1.0 prints as 1 and 0.5 as 0.5.
std::string battleTutorialTwoAlpha(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

BattleTutorialTwo::BattleTutorialTwo(const StartBattleOptionsVO* options)
    : BattleTutorial(options), m_ArrowHolder(std::make_shared<Sprite>()) {
    if (view() && engine::Gpu2DUtils::gpu2d)
        createSpotlightTexture();
    m_ArrowHolder->setTouchable(false);
    sprite()->addChild(m_ArrowHolder);
    if (view() && engine::Gpu2DUtils::gpu2d) {
        if (const auto filename = managers::UIManager::getImageFilename(kArrowImage, 0)) {
            for (auto* arrow : {&m_PlayerArrow, &m_EnemyArrow}) {
                *arrow = managers::ModelManager::getModel(*filename, "");
                // An arrow is attached at opacity zero and stays unseen until showArrowStep fades
                // it in. One whose model is missing stays null, which the later uses check for.
                if (*arrow) {
                    (*arrow)->setAlpha(0);
                    m_ArrowHolder->addChild(*arrow);
                }
            }
        }
    }
}

// Covers destruction without a prior destroy(): only the arrow tweens are taken off here, and the
// flag set by destroy() makes this a no-op.
BattleTutorialTwo::~BattleTutorialTwo() {
    if (m_TwoDestroyed)
        return;
    if (auto* clock = juggler()) {
        for (const auto* arrow : {&m_PlayerArrow, &m_EnemyArrow}) {
            if (*arrow)
                clock->removeTweens(arrow->get());
        }
    }
}

int32_t BattleTutorialTwo::elementSpotlightSizeFor(double scale) {
    return static_cast<int32_t>(std::round(scale * kElementSpotlightSize));
}

std::shared_ptr<rt::Shape> BattleTutorialTwo::makeElementSpotlightShape(int32_t size) {
    return makeSpotlightShape(size, kBattleTutorialTwoClearRatio);
}

void BattleTutorialTwo::createSpotlightTexture() {
    const int32_t size = elementSpotlightSizeFor(Globals::s_GlobalScale);
    m_ElementSpotlightTexture =
        engine::Gpu2DUtils::textureFromFlashDisplayObject(*makeElementSpotlightShape(size), std::nullopt);
}

// ---- the veil of the element chart ---------------------------------------------------------------

std::shared_ptr<Sprite> BattleTutorialTwo::createElementDimmer() {
    // The veil is pieced together from spotlight holes and dark quads around them. addHole hands
    // back a hole's top-left corner through its last two arguments, and the quads are measured
    // from those corners so that they meet the holes edge to edge.
    auto veil = newVeil();
    ++m_VeilsBuilt;
    const double width = stageWidth();
    const double height = stageHeight();
    const double middle = width * 0.5;
    const BattleViewInput* input = inputView();
    // Without an input view, both textures and the player's position no hole can be placed, so one
    // quad covers the whole stage.
    if (!input || !m_SpotlightTexture || !m_ElementSpotlightTexture || !m_PlayerPos) {
        addQuad(*veil, 0, 0, width, height);
        // The veil's name must be numeric, because std::stoi throws on anything else.
        traceVeil(*veil, std::stoi(veil->name()));
        return veil;
    }
    const rt::Point chart = input->getElementChartPos();
    traceTutorial("element " + battleTutorialTwoNumber(chart.x) + " " + battleTutorialTwoNumber(chart.y));
    double gx = 0;
    double gy = 0;
    addHole(*veil, m_ElementSpotlightTexture, chart, gx, gy);
    const double gr = gx + m_ElementSpotlightTexture->width();
    const double gb = gy + m_ElementSpotlightTexture->height();
    const double tw = m_SpotlightTexture->width();
    const double th = m_SpotlightTexture->height();

    double px = 0;
    double py = 0;
    addHole(*veil, *m_PlayerPos, px, py);
    const double pr = px + tw;
    const double pb = py + th;
    addQuad(*veil, 0, 0, px, height);
    addQuad(*veil, px, pb, tw, height - pb);
    addQuad(*veil, pr, gb, middle - pr, height - gb);
    // Usually the space above the player's hole and the gap beside the chart are filled
    // separately. When the hole lies below the chart and reaches under it, the upper quad must
    // stop at the chart. With px 100, tw 200, py 180, gx 260 and gb 150, pr is 300: the upper quad
    // shrinks to 160 wide, and a 40 by 30 quad fills the space between chart and hole.
    if (gb > py || pr <= gx) {
        addQuad(*veil, px, 0, tw, py);
        addQuad(*veil, pr, 0, gx - pr, gb);
    } else {
        addQuad(*veil, px, 0, tw - (pr - gx), py);
        addQuad(*veil, gx, gb, pr - gx, py - gb);
    }

    // The strip below the chart has been filled only up to the middle, so both branches here
    // continue from there to the right edge.
    if (const std::optional<rt::Point> enemy = enemyAnchor()) {
        double ex = 0;
        double ey = 0;
        addHole(*veil, *enemy, ex, ey);
        const double er = ex + tw;
        const double eb = ey + th;
        addQuad(*veil, er, 0, width - er, height);
        addQuad(*veil, ex, eb, tw, height - eb);
        addQuad(*veil, middle, gb, ex - middle, height - gb);
        // Mirrors the player's test: when gr passes ex the chart reaches over the enemy's hole, so
        // the quad above the hole starts at gr and a strip from ex to gr fills the space beneath
        // the chart.
        if (gb > ey || gr <= ex) {
            addQuad(*veil, ex, 0, tw, ey);
            addQuad(*veil, gr, 0, ex - gr, gb);
        } else {
            addQuad(*veil, gr, 0, tw - (gr - ex), ey);
            addQuad(*veil, ex, gb, gr - ex, ey - gb);
        }
    } else {
        // No enemy to uncover: the right half is dark but for the chart.
        addQuad(*veil, middle, gb, width - middle, height - gb);
        addQuad(*veil, gr, 0, width - gr, gb);
    }
    traceVeil(*veil, std::stoi(veil->name()));
    return veil;
}

// ---- arrows and texts ----------------------------------------------------------------------------

void BattleTutorialTwo::traceArrow(const char* which, const engine::Model& arrow, double alpha) const {
    traceTutorial(std::string("arrow ") + which + " " + battleTutorialTwoNumber(arrow.x()) + " " +
                  battleTutorialTwoNumber(arrow.y()) + " alpha " + battleTutorialTwoAlpha(alpha));
}

// The target opacity is traced before the juggler is looked up, so the line appears on both paths.
// Without a juggler the opacity jumps straight to its target.
void BattleTutorialTwo::fadeArrow(const std::shared_ptr<gpu2d::display::DisplayObject>& object,
                                  double alpha) {
    if (!object)
        return;
    if (object == m_PlayerArrow)
        traceArrow("player", *m_PlayerArrow, alpha);
    else if (object == m_EnemyArrow)
        traceArrow("enemy", *m_EnemyArrow, alpha);
    auto* clock = juggler();
    if (!clock) {
        object->setAlpha(alpha);
        return;
    }
    // From the opacity of the moment: a fade still running stops where it is.
    clock->removeTweens(object.get());
    auto tween = std::make_shared<Tween>(object, kArrowFadeTime, kBattleTutorialTwoLinear);
    tween->fadeTo(alpha);
    clock->add(tween);
}

void BattleTutorialTwo::showTextAt(const char* key, int32_t frame, double x, double y) {
    // Traced before the box is made, so the line appears even when no box results.
    traceTutorial(std::string("text \"") + key + "\" frame " + std::to_string(frame) + " at " +
                  battleTutorialTwoNumber(x) + " " + battleTutorialTwoNumber(y));
    const std::shared_ptr<engine::DisposableImage> box = createTextBox(key, frame);
    if (!box)
        return;
    box->setX(x);
    box->setY(y);
    showText(box);
}

void BattleTutorialTwo::showCentredText(const char* key, int32_t frame, double y) {
    // The box must exist before x is known: on a 1024-wide stage a 400-wide box gives 512 - 200 =
    // 312. With no box, the traced x is the stage's middle.
    const std::shared_ptr<engine::DisposableImage> box = createTextBox(key, frame);
    const double x = stageWidth() * 0.5 - (box ? box->width() : 0) * 0.5;
    traceTutorial(std::string("text \"") + key + "\" frame " + std::to_string(frame) + " at " +
                  battleTutorialTwoNumber(x) + " " + battleTutorialTwoNumber(y));
    if (!box)
        return;
    box->setX(x);
    box->setY(y);
    showText(box);
}

// Swaps the fighters' veil for the chart's. m_CharDimmed records which of the two is up, so that
// updateBattle calls a step only when the drag state changes.
void BattleTutorialTwo::showChartStep() {
    removeDimTarget(m_CharacterDim, kBattleTutorialTwoEaseOut);
    dimTarget(m_ElementDim, kBattleTutorialTwoEaseOut);
    fadeArrow(m_PlayerArrow, 0);
    fadeArrow(m_EnemyArrow, 0);
    showCentredText(kChartTextKey, 2, 150);
    m_CharDimmed = false;
}

// Needs m_PlayerMonster to be set, because its cell decides where the text goes; updateBattle
// checks that before calling.
void BattleTutorialTwo::showArrowStep() {
    removeDimTarget(m_ElementDim, kBattleTutorialTwoEaseOut);
    dimTarget(m_CharacterDim, kBattleTutorialTwoEaseOut);
    const rt::Point player = m_PlayerPos.value_or(rt::Point{});
    if (m_PlayerArrow) {
        m_PlayerArrow->setX(player.x - 70);
        m_PlayerArrow->setY(player.y - 60);
        fadeArrow(m_PlayerArrow, 1);
    }
    if (m_EnemyArrow) {
        // The enemy is looked up afresh on each call, so the arrow moves if the enemy has changed.
        // With no enemy the arrow keeps its present place and opacity.
        if (const IBattleTarget* enemy = getEnemy()) {
            const rt::Point point = BattleView::getScreenPosition(enemy->getSide(), enemy->getPosition());
            m_EnemyArrow->setX(point.x - 70);
            m_EnemyArrow->setY(point.y - 40);
            fadeArrow(m_EnemyArrow, 1);
        }
    }
    if (m_PlayerMonster->getPosition() == kPositionMidFront)
        showTextAt(kElementTextKey, 1, player.x + 40, player.y + 50);
    else
        showTextAt(kElementTextKey, 8, player.x + 40, player.y - 40);
    m_CharDimmed = true;
}

// ---- the frame step ---------------------------------------------------------------------------------

void BattleTutorialTwo::updateBattle() {
    BattleViewInput* input = inputView();
    bool held = false;
    // The timer counts calls that find the enemy side empty, and the text appears on the first.
    // Both limits are strict, so a touch first counts on the call after kFrenzyMinFrames. The
    // closing call is still held, so the simulation resumes on the next one at the earliest.
    if (!m_LunarFrenzyShown) {
        const BattleSide* enemySide = m_Simulation->getBattleSide(kSideEnemy);
        if (enemySide && !enemySide->hasActiveNonTreasureEntities()) {
            if (m_LunarFrenzyTimer == 0)
                showCentredText(kFrenzyTextKey, 2, 200);
            ++m_LunarFrenzyTimer;
            traceTutorial("frenzy-hold " + std::to_string(m_LunarFrenzyTimer));
            const bool touching = input && input->isTouching();
            if (m_LunarFrenzyTimer > kFrenzyMaxFrames ||
                (m_LunarFrenzyTimer > kFrenzyMinFrames && touching)) {
                m_LunarFrenzyShown = true;
                if (m_TutorialText)
                    hideText(m_TutorialText);
            }
            held = true;
        }
    }
    BattleTutorial::updateBattle();
    // Only a player who gives orders by touch can release the order hold; a
    // battle without a view, or whose side attacks by itself, is never held for it.
    const bool canHold = input && getBattleStyle() != kBattleStyleAuto;
    if (m_Simulation->isBattleStarted()) {
        if (!m_PlayerMonster) {
            // Returning here skips both the simulation step and the input update at the end;
            // without canHold the battle runs on.
            if (canHold) {
                traceTutorial("hold");
                return;
            }
        } else if (m_AttackCount == 0) {
            // Both veils are built once, on the first call with a player monster and no player
            // attack yet, then reused for each switch. createElementDimmer counts its own veil, so
            // only this one is counted here.
            if (!m_CharacterDim) {
                m_CharacterDim = createTwoBeastDim();
                ++m_VeilsBuilt;
            }
            if (!m_ElementDim)
                m_ElementDim = createElementDimmer();
            // While there is no target, m_CharDimmed keeps a step from restarting its fades on
            // each call. Both steps clear m_OrderFaded, so the clearing below runs once more when
            // a target is set.
            if (!m_PlayerMonster->getTarget()) {
                const bool dragging = input && input->isDragging();
                if (dragging && m_CharDimmed) {
                    showChartStep();
                    m_OrderFaded = false;
                } else if (!dragging && !m_CharDimmed) {
                    showArrowStep();
                    m_OrderFaded = false;
                }
                if (canHold)
                    held = true;
            } else if (!m_OrderFaded) {
                removeDimTarget(m_ElementDim, std::nullopt);
                removeDimTarget(m_CharacterDim, std::nullopt);
                fadeArrow(m_PlayerArrow, 0);
                fadeArrow(m_EnemyArrow, 0);
                if (m_TutorialText)
                    hideText(m_TutorialText);
                m_OrderFaded = true;
            }
        }
    }
    // A hold freezes the simulation but not the input, which the player needs to give the order
    // that ends it.
    if (held)
        traceTutorial("hold");
    else
        m_Simulation->update();
    if (input)
        input->update();
}

void BattleTutorialTwo::handleStartAttack(BattleAttackInfo& attack) {
    BattleTutorial::handleStartAttack(attack);
    const IBattleAttacker* attacker = attack.getAttacker();
    if (!attacker || attacker->getSide() != kSidePlayer)
        return;
    // Set after the base handler has run, so this factor replaces whatever damage modifier stood
    // before. It applies only to player attacks with an elemental advantage.
    if (attack.elementMod() > 1)
        attack.m_DamageMod = kPlayerDamageFactor;
    // The first counted attack makes updateBattle skip the order lesson from then on.
    ++m_AttackCount;
}

// ---- the end --------------------------------------------------------------------------------------

void BattleTutorialTwo::destroy() {
    // A repeated call goes straight to the base, since this class's own objects are already
    // released.
    if (m_TwoDestroyed) {
        BattleTutorial::destroy();
        return;
    }
    m_TwoDestroyed = true;
    // The arrows and their holder first: the scene's own tree goes with the base.
    auto* clock = juggler();
    for (auto* arrow : {&m_PlayerArrow, &m_EnemyArrow}) {
        if (!*arrow)
            continue;
        // Tweens go before the arrow is cleaned up, so that the juggler does not keep animating a
        // released model.
        if (clock)
            clock->removeTweens(arrow->get());
        (*arrow)->removeFromParent(false);
        (*arrow)->cleanup();
        arrow->reset();
    }
    m_ArrowHolder->removeFromParent(true);
    if (m_ElementSpotlightTexture) {
        m_ElementSpotlightTexture->dispose();
        m_ElementSpotlightTexture.reset();
    }
    BattleTutorial::destroy();
    // Veils in the dim holder went with it; one never shown is released here.
    for (auto* veil : {&m_CharacterDim, &m_ElementDim}) {
        if (*veil && !(*veil)->parent())
            (*veil)->dispose();
        veil->reset();
    }
}

} // namespace game::battle
