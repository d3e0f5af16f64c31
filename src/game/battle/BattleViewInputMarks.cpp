// What a gesture draws: the attack lines (and the stems they leave), the
// target icon under the finger, the icons of the attack shape and the
// element arrow.

#include "engine/app/Globals.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/defs/vo/IntPoint.h"
#include "engine/objects/Model.h"
#include "engine/util/MathUtils.h"
#include "game/battle/BattleAttackLine.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleViewInput.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "game/battle/ViewEntity.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <cmath>
#include <numbers>
#include <string>

namespace game::battle {

namespace {

// Draws and clears the marks of a gesture, holding no gesture logic of its own. Lines live in
// m_DragMonsterLines, one entry per attacker as long as callers ask getLine() before addLine(),
// and are shown, aimed or hidden by attacker. The target icon, shape icons and arrows are models
// that get attached to m_DisplayHud while needed and detached afterwards, so they can be reused by
// the next drag. Aim points are raised by kDragOffsetY, which lifts the marks 40 above the point
// they refer to. The trace helpers write entities as side:position.
std::string battleViewMarksCell(const IBattleEntity& entity) {
    return std::to_string(entity.getSide()) + ":" + std::to_string(entity.getPosition());
}

// Rounds to two decimals so that traces stay short: 12.3456 becomes round(1234.56) / 100 = 12.35.
std::string battleViewMarksNumber(double value) {
    return rt::num::toString(std::round(value * 100) / 100);
}

} // namespace

// ---- lines -----------------------------------------------------------------------------

std::shared_ptr<BattleAttackLine> BattleViewInput::createLine() {
    return std::make_shared<BattleAttackLine>();
}

// Adds without checking for an existing line. The list and the display layer own the line; the
// returned pointer holds until removeLine() or destroy().
BattleAttackLine* BattleViewInput::addLine(IBattleAttacker* attacker) {
    auto line = createLine();
    // Without a graphic the line keeps its initial position. The start is raised by the same 40 as
    // the aim point in setLineTarget().
    if (const ViewEntity* graphic = getEntityGraphic(dynamic_cast<const BattleEntity*>(attacker))) {
        line->setX(graphic->x());
        line->setY(graphic->y() + kDragOffsetY);
    }
    m_DragMonsterLines.push_back(MonsterLine{attacker, line});
    m_DisplayLines->addChild(line);
    return line.get();
}

// Returns null when the attacker has no line. Entries are matched by address, so an attacker must
// be removed from the list before it is freed.
BattleAttackLine* BattleViewInput::getLine(const IBattleAttacker* attacker) const {
    for (const MonsterLine& entry : m_DragMonsterLines) {
        if (entry.attacker == attacker)
            return entry.line.get();
    }
    return nullptr;
}

void BattleViewInput::showLine(const IBattleAttacker* attacker) {
    if (BattleAttackLine* line = getLine(attacker))
        line->setVisible(true);
}

void BattleViewInput::hideLine(const IBattleAttacker* attacker) {
    if (BattleAttackLine* line = getLine(attacker))
        line->setVisible(false);
}

void BattleViewInput::removeLine(const IBattleAttacker* attacker) {
    for (auto it = m_DragMonsterLines.begin(); it != m_DragMonsterLines.end(); ++it) {
        if (it->attacker != attacker)
            continue;
        // The copy keeps the line alive past erase(), which destroys the entry that holds it.
        const auto line = it->line;
        m_DragMonsterLines.erase(it);
        line->removeFromParent(true);
        // Leaves at once because erase() has made the iterator invalid.
        return;
    }
}

// Example: a beast at (100, 200) has its line at (100, 160). Aimed at (400, 600), dx is 300 and dy
// is (600 - 40) - 160 = 400, so the width is 500. The angle comes in degrees and is converted to
// the radians that setRotation() takes.
void BattleViewInput::setLineTarget(BattleAttackLine& line, double x, double y) {
    const double dx = x - line.x();
    const double dy = (y + kDragOffsetY) - line.y();
    setLineWidth(line, std::sqrt(dx * dx + dy * dy));
    line.setRotation(engine::MathUtils::angle(dx, dy) * std::numbers::pi / 180);
}

// Changes the length without setting the rotation, so a line that was aimed first can be cut down
// to a stem that still points at its target.
void BattleViewInput::setLineWidth(BattleAttackLine& line, double width) {
    line.setWidth(width);
}

void BattleViewInput::updateLines() {
    for (const MonsterLine& entry : m_DragMonsterLines) {
        // The dragged beast is skipped because its line follows the finger even before it has a
        // target. A beast with a target keeps its stem.
        if (entry.attacker == m_DragAttacker || entry.attacker->getTarget())
            continue;
        // Testing visibility first makes the trace appear once, when the line goes away, and not
        // on each frame.
        if (entry.line->visible()) {
            entry.line->setVisible(false);
            traceLine(entry.attacker);
        }
    }
}

void BattleViewInput::traceLine(const IBattleAttacker* attacker) {
    // Leaves before the text is built, so a run without tracing does not pay for the strings.
    if (!s_Trace)
        return;
    const BattleAttackLine* line = getLine(attacker);
    if (!line)
        return;
    trace("line " + battleViewMarksCell(*attacker) + " width " + battleViewMarksNumber(line->aimWidth()) +
          " rotation " + battleViewMarksNumber(line->rotation() * 180 / std::numbers::pi) + " visible " +
          (line->visible() ? "1" : "0"));
}

// ---- target icon -----------------------------------------------------------------------

void BattleViewInput::setAttackIcon(const IBattleTarget* target) {
    // A null target selects the off icon. At most one of the two is meant to be on the HUD, so the
    // other is taken down in the same call.
    const auto& shown = target ? m_TargetOn : m_TargetOff;
    const auto& hidden = target ? m_TargetOff : m_TargetOn;
    // An icon that is already on the HUD is not added again during the moves of a drag.
    if (shown && shown->parent() != m_DisplayHud.get())
        m_DisplayHud->addChild(shown);
    if (hidden)
        hidden->removeFromParent(false);
}

void BattleViewInput::moveAttackIcon(double x, double y) {
    // Both icons are moved, shown or not, so a later switch between them starts at the right
    // place. For an icon 80 wide and 60 high at (300, 200), x is 300 - 40 = 260 and y is 200 - 30
    // - 40 = 130.
    for (const auto* icon : {&m_TargetOn, &m_TargetOff}) {
        if (!*icon)
            continue;
        (*icon)->setX(x - (*icon)->width() * 0.5);
        (*icon)->setY(y - (*icon)->height() * 0.5 + kDragOffsetY);
    }
    if (s_Trace) {
        // Tells which icon is up by its parent, so setAttackIcon() has to run before this. The
        // trace gives the centre of the icon, not its corner.
        if (m_TargetOn && m_TargetOn->parent())
            trace("mark target_on " + battleViewMarksNumber(x) + " " +
                  battleViewMarksNumber(y + kDragOffsetY));
        else if (m_TargetOff && m_TargetOff->parent())
            trace("mark target_off " + battleViewMarksNumber(x) + " " +
                  battleViewMarksNumber(y + kDragOffsetY));
    }
}

void BattleViewInput::removeAttackIcon() {
    for (const auto* icon : {&m_TargetOn, &m_TargetOff}) {
        if (*icon)
            (*icon)->removeFromParent(false);
    }
}

// ---- shape icons -----------------------------------------------------------------------

void BattleViewInput::addExtraAttackIcon() {
    auto icon = makeImage("target_extra");
    // Missing art leaves the pool at its old size, which moveAttackShape() uses to stop its loop.
    if (!icon)
        return;
    icon->setScale(Globals::s_GlobalScale, Globals::s_GlobalScale);
    m_TargetExtra.push_back(std::move(icon));
}

void BattleViewInput::moveAttackShape(IBattleAttacker* attacker, double x, double y, IBattleTarget* target) {
    const auto shape = attacker->getAttackShape();
    // An attacker without a shape, or a shape without positions, gets no extra icons.
    if (!shape || !shape->m_Positions)
        return;
    const bool hasCell = target && target->getSide() == BattleGrid::kSideEnemy;
    if (hasCell) {
        const BattleGrid::Cell cell = BattleGrid::positionToGrid(target->getPosition());
        m_PointHold.x = cell.x;
        m_PointHold.y = cell.y;
    }
    const bool aroundChest = dynamic_cast<const BattleTreasure*>(target) != nullptr;
    // Counts the icons placed, not the offsets read, so skipped entries leave no gaps in the pool.
    size_t k = 0;
    for (const rt::Value& item : shape->m_Positions->items()) {
        const auto* offset =
            dynamic_cast<const managers::vo::IntPoint*>(item.isObject() ? item.asObject().get() : nullptr);
        // The offset (0, 0) is the aimed cell itself, which the target icon already marks.
        if (!offset || (offset->m_X == 0 && offset->m_Y == 0))
            continue;
        while (m_TargetExtra.size() <= k) {
            const size_t before = m_TargetExtra.size();
            addExtraAttackIcon();
            // Without the art the pool cannot grow: no shape icons at all.
            if (m_TargetExtra.size() == before)
                return;
        }
        engine::Model& icon = *m_TargetExtra[k];
        // Grid x runs against screen x, so it is subtracted, while grid y is added. The offset (1,
        // -1) puts the icon one spacing to the left and one up, then 40 higher.
        const double iconX = x - offset->m_X * kMonsterSpacingX;
        const double iconY = y + offset->m_Y * kMonsterSpacingY + kDragOffsetY;
        icon.setX(iconX);
        icon.setY(iconY);
        // An aim at a chest hides the whole shape.
        bool visible = !aroundChest;
        if (hasCell) {
            // With the target in cell (1, 1), the offset (1, -1) checks cell (2, 0). If a chest
            // stands there, that icon is hidden; a position of -1 lies off the grid and leaves the
            // icon as it was.
            const BattleGrid::Cell neighbour{static_cast<int32_t>(m_PointHold.x) + offset->m_X,
                                             static_cast<int32_t>(m_PointHold.y) + offset->m_Y};
            const int32_t position = BattleGrid::gridToPosition(neighbour);
            if (position != -1 &&
                dynamic_cast<const BattleTreasure*>(
                    m_PlayerControlledSimulation->getActiveEntity(BattleGrid::kSideEnemy, position)))
                visible = false;
        }
        icon.setVisible(visible);
        if (!icon.parent())
            m_DisplayHud->addChild(m_TargetExtra[k]);
        if (s_Trace && visible)
            trace("mark extra " + std::to_string(k) + " " + battleViewMarksNumber(iconX) + " " +
                  battleViewMarksNumber(iconY));
        ++k;
    }
}

// The icons stay in the pool, so the next drag can show them without loading them again.
void BattleViewInput::removeExtraAttackIcons() {
    for (const auto& icon : m_TargetExtra)
        icon->removeFromParent(false);
}

// ---- element arrows --------------------------------------------------------------------

void BattleViewInput::showArrow(IBattleTarget* target) {
    if (!m_DragAttacker || !target)
        return;
    const double multiplier = managers::ElementManager::getElementMultiplier(m_DragAttacker->getElementId(),
                                                                             target->getElementId());
    std::shared_ptr<engine::Model> arrow;
    const char* name = "";
    // A multiplier of 1.5 gives the up arrow and 0.5 the down arrow; exactly 1 leaves the arrow
    // null, and nothing is shown.
    if (multiplier > 1) {
        arrow = m_TargetArrowUp;
        name = "up";
    } else if (multiplier < 1) {
        arrow = m_TargetArrowDown;
        name = "down";
    }
    const ViewEntity* graphic = getEntityGraphic(dynamic_cast<const BattleEntity*>(target));
    if (!arrow || !graphic)
        return;
    if (arrow->parent() != m_DisplayHud.get())
        m_DisplayHud->addChild(arrow);
    // The offsets are -120 and 25 - 42 = -17, so a target at (500, 300) gets its arrow at (380,
    // 283).
    arrow->setX(graphic->x() + kArrowOffsetX);
    arrow->setY(graphic->y() + kArrowOffsetY);
    if (s_Trace)
        trace(std::string("arrow ") + name + " " + battleViewMarksNumber(arrow->x()) + " " +
              battleViewMarksNumber(arrow->y()));
}

void BattleViewInput::removeArrows() {
    for (const auto* arrow : {&m_TargetArrowUp, &m_TargetArrowDown}) {
        // An arrow that is not on the HUD is left alone, so this can be called on each move.
        if (*arrow && (*arrow)->parent() == m_DisplayHud.get())
            (*arrow)->removeFromParent(false);
    }
}

} // namespace game::battle
