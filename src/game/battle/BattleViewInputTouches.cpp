// The player's gestures: a beast dragged onto an enemy, a tap and a double
// tap on an enemy, an item dragged onto a beast; each becomes an order of
// the player-controlled simulation between two ticks.

#include "engine/app/Globals.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/Model.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleAttackLine.h"
#include "game/battle/BattleElementWheel.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleViewInput.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "game/battle/ViewEntity.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Transitions.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Touch.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/events/TouchPhase.h"
#include "managers/assets/ModelManager.h"
#include "rt/app/Clock.h"
#include "rt/lang/Object.h"

#include <string>

namespace game::battle {

namespace {

// Turns stage touches into orders for the simulation. A landing finger claims a gesture by storing
// its touch id, moves redraw the marks, and the lift of that same finger gives the order and
// clears the state. Beast and item drags share m_DragTouchId and exclude each other, while a tap
// keeps its own id in m_FocusTouchId. An item that is not used sends its icon back to the slot
// with a tween that may outlive the view, so its callback checks m_InputAlive first.
constexpr double kBattleViewTouchesSlideSeconds = 0.35;

// Side 1 at position 4 is written "1:4". A null entity gives "none", which is how a drop on no
// valid entity is traced.
std::string battleViewTouchesCell(const IBattleEntity* entity) {
    if (!entity)
        return "none";
    return std::to_string(entity->getSide()) + ":" + std::to_string(entity->getPosition());
}

// Prefers the application's juggler to the current one. The result can be null, and the caller has
// to deal with that.
gpu2d::animation::Juggler* battleViewTouchesMainJuggler() {
    if (engine::Gpu2DUtils::gpu2d)
        return &engine::Gpu2DUtils::gpu2d->juggler();
    return gpu2d::core::Gpu2D::currentJuggler();
}

} // namespace

// Only the first touch of each phase in an event is looked at.
void BattleViewInput::onTouch(gpu2d::events::TouchEvent& event) {
    if (m_InputDestroyed || !Globals::stage)
        return;
    const gpu2d::display::Stage* stage = Globals::stage;
    if (const auto touch = event.getTouch(stage, gpu2d::events::TouchPhase::BEGAN))
        handleTouchBegan(*touch);
    // One event may carry several phases. The lift is handled before the move, so a drag that ends
    // in this event is closed by the time the move is read.
    if (const auto touch = event.getTouch(stage, gpu2d::events::TouchPhase::ENDED))
        handleTouchEnded(*touch);
    if (const auto touch = event.getTouch(stage, gpu2d::events::TouchPhase::MOVED))
        handleTouchMoved(*touch);
}

void BattleViewInput::handleTouchBegan(const gpu2d::events::Touch& touch) {
    // Counted before any early return, because handleTouchEnded() takes one off without
    // conditions; otherwise isTouching() would drift.
    ++m_TouchCount;
    if (m_PlayerControlledSimulation->isBattleEnded())
        return;
    const rt::Point point = touch.getLocation(*this);
    // Item slots are tested before entities, so a usable item wins over a beast that lies under
    // it.
    if (const auto item = getItemAtScreenPosition(point.x, point.y)) {
        // One drag at a time: a second finger starts nothing while a beast
        // or an item is being dragged, so each drag ends with its own finger.
        if (m_DragItem || m_DragAttacker)
            return;
        if (m_PlayerControlledSimulation->canUseItem(item)) {
            m_DragItem = item;
            m_DragTouchId = touch.id();
            m_DragItemLine = createLine();
            m_DisplayLines->addChild(m_DragItemLine);
            // The line starts at the slot and not at the finger, and is aimed at once so that it
            // is right before the first move.
            const rt::Point slot = getScreenPositionFromItem(item.get());
            m_DragItemLine->setX(slot.x);
            m_DragItemLine->setY(slot.y);
            setLineTarget(*m_DragItemLine, point.x, point.y);
            const std::string file = item->getFilename();
            if (!file.empty())
                m_DragItemGraphic = managers::ModelManager::getModel(file, "", rt::Value::null());
            // Without art the drag still works; just the picture that follows the finger is
            // missing.
            if (m_DragItemGraphic) {
                const double side = kItemIconSize * Globals::s_GlobalScale;
                m_DragItemGraphic->setWidthHeight(side, side, engine::Model::kTargetSizeScaleAspectFit, -1);
                m_DragItemGraphic->setX(point.x);
                m_DragItemGraphic->setY(point.y);
                addChild(m_DragItemGraphic);
            }
            // Marks the slot as in use during the drag. An unused item is restored by
            // unfadeItem(), directly or once its icon has slid back.
            fadeItem(item.get());
            return;
        }
        // A refused item: the touch begins on whatever lies under the slot.
    }
    BattleEntity* entity = getEntityAtScreenPosition(point.x, point.y);
    if (!entity || !entity->isActive())
        return;
    if (entity->getSide() == BattleGrid::kSidePlayer) {
        IBattleAttacker* attacker = entity->asAttacker();
        // Testing both drag members keeps a second finger from taking over m_DragTouchId.
        if (m_CanDrag && attacker && !m_DragAttacker && !m_DragItem) {
            m_DragAttacker = attacker;
            m_DragTouchId = touch.id();
            if (m_ElementChart)
                m_ElementChart->addSelection(attacker->getElementId());
        }
    } else if (entity->getSide() == BattleGrid::kSideEnemy) {
        IBattleTarget* target = entity->asTarget();
        // A tap is claimed here but gives no order until the finger lifts. While one is pending,
        // another finger cannot replace it.
        if (Battle::s_AllowClickTarget && target && !m_FocusTarget) {
            m_FocusTarget = target;
            m_FocusTouchId = touch.id();
        }
    }
}

void BattleViewInput::handleTouchMoved(const gpu2d::events::Touch& touch) {
    rt::Point point = touch.getLocation(*this);
    BattleEntity* entity = getEntityAtScreenPosition(point.x, point.y);
    if (m_DragAttacker) {
        // The aim may have changed since the last move, from an up arrow to a down arrow or to
        // none, so the old arrow goes first.
        removeArrows();
        // An enemy under the finger comes first. Over anything else, a beast that already has a
        // target keeps aiming at it.
        IBattleTarget* aimed = nullptr;
        if (entity && entity->getSide() == BattleGrid::kSideEnemy)
            aimed = entity->asTarget();
        else if (m_DragAttacker->getTarget())
            aimed = m_PlayerControlledSimulation->getPlayerTarget(m_DragAttacker);
        const bool aimedActive = aimed && aimed->isActive();
        if (aimedActive) {
            if (const ViewEntity* graphic = getEntityGraphic(dynamic_cast<const BattleEntity*>(aimed))) {
                // Replaces the finger's position with the target's, so line, icon and shape all
                // snap to the enemy.
                point.x = graphic->x();
                point.y = graphic->y();
            }
            if (m_ElementChart)
                m_ElementChart->addSelection(aimed->getElementId());
            showArrow(aimed);
        }
        ViewEntity* own = getEntityGraphic(dynamic_cast<const BattleEntity*>(m_DragAttacker));
        // The beast may have fallen during the drag. This test has to come before the line is
        // looked up, or a new line would be added for it.
        if (!m_DragAttacker->isActive() || !own) {
            m_DragAttacker = nullptr;
            m_DragTouchId = -1;
            endBeastDragMarks();
            return;
        }
        BattleAttackLine* line = getLine(m_DragAttacker);
        if (!line)
            line = addLine(m_DragAttacker);
        showLine(m_DragAttacker);
        // The icon is chosen before it is moved, because the trace in moveAttackIcon() reads which
        // one is attached.
        setAttackIcon(aimedActive ? aimed : nullptr);
        moveAttackIcon(point.x, point.y);
        moveAttackShape(m_DragAttacker, point.x, point.y, aimed);
        setLineTarget(*line, point.x, point.y);
        traceLine(m_DragAttacker);
        // Passes the snapped aim point to the beast's graphic; handleTouchEnded() clears it again.
        own->m_MouseTarget = true;
        own->m_MouseTargetX = point.x;
        own->m_MouseTargetY = point.y;
        return;
    }
    if (m_DragItem) {
        // Over an entity that the item accepts, the marks snap to it; elsewhere the icon goes and
        // the line follows the finger.
        if (entity && m_DragItem->validEntity(entity)) {
            if (const ViewEntity* graphic = getEntityGraphic(entity)) {
                point.x = graphic->x();
                point.y = graphic->y();
            }
            setAttackIcon(entity->asTarget());
            moveAttackIcon(point.x, point.y);
        } else {
            removeAttackIcon();
        }
        if (m_DragItemLine)
            setLineTarget(*m_DragItemLine, point.x, point.y);
        if (m_DragItemGraphic) {
            m_DragItemGraphic->setX(point.x);
            m_DragItemGraphic->setY(point.y);
        }
    }
}

void BattleViewInput::handleTouchEnded(const gpu2d::events::Touch& touch) {
    --m_TouchCount;
    const rt::Point point = touch.getLocation(*this);
    BattleEntity* entity = getEntityAtScreenPosition(point.x, point.y);
    // Another finger that lifts during the drag does not end it.
    if (m_DragAttacker && touch.id() == m_DragTouchId) {
        // The beast and the entity under the finger may have become inactive during the drag, so
        // both are checked again before the order.
        if (m_DragAttacker->isActive() && entity && entity->isActive() &&
            entity->getSide() == BattleGrid::kSideEnemy && entity->asTarget())
            order(m_DragAttacker, entity->asTarget());
        if (BattleAttackLine* line = getLine(m_DragAttacker)) {
            // Asks for the target after the order, so a beast that had one before a missed drop
            // keeps its line, cut to a stem of 130. Without a target the line is hidden.
            if (m_DragAttacker->getTarget())
                setLineWidth(*line, kTargetLineStemLength);
            else
                line->setVisible(false);
            traceLine(m_DragAttacker);
        }
        if (ViewEntity* own = getEntityGraphic(dynamic_cast<const BattleEntity*>(m_DragAttacker))) {
            own->m_MouseTarget = false;
            own->m_MouseTargetX = 0;
            own->m_MouseTargetY = 0;
        }
        m_DragAttacker = nullptr;
        m_DragTouchId = -1;
        removeAttackIcon();
        removeExtraAttackIcons();
        removeArrows();
    } else if (m_DragItem && touch.id() == m_DragTouchId) {
        // Keeps the item alive after m_DragItem is reset, for the trace and the tween.
        const std::shared_ptr<BattleItem> item = m_DragItem;
        bool used = false;
        // A drop counts when the battle still runs and the item accepts the entity. The null test
        // has to stand before validEntity().
        const bool accepted =
            !m_PlayerControlledSimulation->isBattleEnded() && entity && item->validEntity(entity);
        // useItem() can still say no to an accepted drop. This is traced as refused, and the icon
        // slides back as after a miss.
        if (accepted)
            used = m_PlayerControlledSimulation->useItem(
                item, m_PlayerControlledSimulation->getEntityPtr(entity->getSide(), entity->getPosition()));
        if (m_DragItemLine) {
            m_DragItemLine->removeFromParent(true);
            m_DragItemLine.reset();
        }
        const std::shared_ptr<engine::Model> icon = m_DragItemGraphic;
        if (used) {
            if (icon) {
                icon->removeFromParent(false);
                icon->cleanup();
            }
        } else if (icon) {
            rt::Point slot = getScreenPositionFromItem(item.get());
            // If the slot shows an icon, its origin is taken through global coordinates, so the
            // slide ends exactly on it.
            if (const engine::Model* slotIcon = getItemGraphic(item.get())) {
                const rt::Point origin = slotIcon->localToGlobal(rt::Point(0, 0));
                slot = globalToLocal(origin);
            }
            auto tween = std::make_shared<gpu2d::animation::Tween>(icon, kBattleViewTouchesSlideSeconds,
                                                                   gpu2d::animation::Transitions::EASE_OUT);
            tween->moveTo(slot.x, slot.y);
            // Held weakly, so a tween does not prolong the flag's life. An expired flag and a
            // false one both mean that the view must not be touched.
            std::weak_ptr<bool> alive = m_InputAlive;
            // The captured pointers keep item and icon alive for the length of the slide, after
            // the members have been reset. The bare this is used after the flag has been checked.
            tween->setOnComplete(rt::Function::create(
                [this, alive, item, icon](const std::vector<rt::Value>&) {
                    if (const auto flag = alive.lock(); flag && *flag) {
                        onItemSlideBackComplete(item, icon);
                    } else {
                        // The view is gone: only the icon is left to drop.
                        icon->removeFromParent(false);
                        icon->cleanup();
                    }
                    return rt::Value();
                },
                0));
            // With no juggler to drive it, the tween is advanced by its full 0.35 seconds, which
            // puts the icon at its end at once.
            if (gpu2d::animation::Juggler* juggler = battleViewTouchesMainJuggler())
                juggler->add(tween);
            else
                tween->advanceTime(kBattleViewTouchesSlideSeconds);
        } else {
            // With no icon there is no slide, so the slot is restored straight away.
            unfadeItem(item.get());
        }
        trace("item " + std::to_string(item->getItemId()) + " -> " +
              battleViewTouchesCell(accepted ? entity : nullptr) +
              (used       ? " used"
               : accepted ? " refused"
                          : " slid-back"));
        m_DragItem.reset();
        m_DragItemLine.reset();
        m_DragItemGraphic.reset();
        m_DragTouchId = -1;
        removeAttackIcon();
    } else if (m_FocusTarget && touch.id() == m_FocusTouchId) {
        // A finger that slides off the enemy before lifting gives no order.
        if (entity && entity->asTarget() == m_FocusTarget) {
            const int32_t now = rt::getTimer();
            // With the last tap at 10000, a tap on the same enemy at 10399 is a double tap, and
            // one at 10400 is not.
            const bool twice =
                now < m_LastFocusTime + kDoubleClickFocusSpeed && m_FocusTarget == m_LastFocusTarget;
            setAllMonstersToTarget(m_FocusTarget, twice);
        }
        // Stored even when the lift missed the enemy, so that attempt also counts as the first
        // half of a double tap.
        m_LastFocusTarget = m_FocusTarget;
        m_LastFocusTime = rt::getTimer();
        m_FocusTarget = nullptr;
        m_FocusTouchId = -1;
    }
    if (m_ElementChart)
        m_ElementChart->removeSelections();
}

void BattleViewInput::onItemSlideBackComplete(const std::shared_ptr<BattleItem>& item,
                                              const std::shared_ptr<engine::Model>& icon) {
    // If the same item was picked up again during the slide, its slot has to stay faded for the
    // new drag.
    if (item != m_DragItem)
        unfadeItem(item.get());
    icon->removeFromParent(false);
    icon->cleanup();
}

// A single tap sends the beasts that have no target yet; a double tap sets force and also
// redirects those that have one.
void BattleViewInput::setAllMonstersToTarget(IBattleTarget* target, bool force) {
    for (IBattleAttacker* attacker : m_PlayerControlledSimulation->getAttackers(BattleGrid::kSidePlayer)) {
        if (!force && attacker->getTarget())
            continue;
        order(attacker, target);
        // The line follows the target the attacker holds after the order, which need not be the
        // one asked for. With no target or no graphic, the line is left as it was.
        IBattleTarget* now = attacker->getTarget();
        const ViewEntity* graphic = now ? getEntityGraphic(dynamic_cast<const BattleEntity*>(now)) : nullptr;
        if (!graphic)
            continue;
        BattleAttackLine* line = getLine(attacker);
        if (!line)
            line = addLine(attacker);
        showLine(attacker);
        setLineTarget(*line, graphic->x(), graphic->y());
        // Aimed first and shortened second, since setLineTarget() sets the width to the full
        // distance.
        setLineWidth(*line, kTargetLineStemLength);
        traceLine(attacker);
    }
}

void BattleViewInput::order(IBattleAttacker* attacker, IBattleTarget* target) {
    trace("order " + battleViewTouchesCell(attacker) + " -> " + battleViewTouchesCell(target));
    m_PlayerControlledSimulation->setPlayerAttack(attacker, target);
}

// Clears the marks when a beast drag ends without its finger lifting, as when the beast leaves the
// battle or is no longer active.
void BattleViewInput::endBeastDragMarks() {
    removeAttackIcon();
    removeExtraAttackIcons();
    removeArrows();
    if (m_ElementChart)
        m_ElementChart->removeSelections();
}

} // namespace game::battle
