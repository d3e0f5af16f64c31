#pragma once

#include "game/battle/BattleView.h"
#include "rt/geom/Point.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gpu2d::events {
class Touch;
class TouchEvent;
} // namespace gpu2d::events

namespace game::battle {

class BattleAttackLine;
class IBattleAttacker;
class IBattleTarget;
class PlayerControlledSimulation;

// The view of a battle the player fights: the plain view plus the player's
// gestures turned into orders (drag a beast onto an enemy, tap an enemy,
// double-tap it, drag an item onto a beast), the pause button of the
// total-control style, the time-limit warning, and what a gesture draws
// while it lasts (attack lines, the target icon, the icons of the attack
// shape, the element arrow). Every touch of the 2D stage arrives here; of
// each touch event only the first touch of each phase counts. Files:
// BattleViewInput.cpp (life, pause, warning, overrides),
// BattleViewInputTouches.cpp (gestures and orders), BattleViewInputMarks.cpp
// (lines, icons, arrows).
class BattleViewInput : public BattleView {
public:
    static constexpr int32_t kDoubleClickFocusSpeed = 400;
    static constexpr double kDragOffsetY = -40;
    static constexpr double kTargetLineStemLength = 130;
    static constexpr const char* kSpeedPausedSymbol = "SpeedPausedButtonMC";
    static constexpr double kArrowOffsetX = -120;
    static constexpr double kArrowOffsetY = 25 - 42;

    BattleViewInput(std::shared_ptr<PlayerControlledSimulation> simulation,
                    const StartBattleOptionsVO* options);
    ~BattleViewInput() override;

    void update() override;
    void destroy() override;
    // A beast or an item is being dragged.
    bool isDragging() const { return m_DragTouchId != -1; }
    bool isTouching() const { return m_TouchCount > 0; }

    // ---- lines (BattleViewInputMarks.cpp) ----
    BattleAttackLine* addLine(IBattleAttacker* attacker);
    BattleAttackLine* getLine(const IBattleAttacker* attacker) const;
    void showLine(const IBattleAttacker* attacker);
    void hideLine(const IBattleAttacker* attacker);
    void removeLine(const IBattleAttacker* attacker);
    // Aims at (x, y - 40): the width is the distance, the rotation its angle.
    void setLineTarget(BattleAttackLine& line, double x, double y);
    void setLineWidth(BattleAttackLine& line, double width);

    // Tutorials switch it: false, own beasts cannot be dragged.
    bool m_CanDrag = true;

    // ---- what is on screen (tests, battlerun) ----
    const std::shared_ptr<gpu2d::display::Sprite>& pausedButton() const { return m_SpeedPausedButton; }
    const std::shared_ptr<gpu2d::display::Sprite>& linesLayer() const { return m_DisplayLines; }
    const std::shared_ptr<engine::Model>& timeLimitWarning() const { return m_TimeLimitWarning; }
    const std::shared_ptr<engine::Model>& targetOn() const { return m_TargetOn; }
    const std::shared_ptr<engine::Model>& targetOff() const { return m_TargetOff; }
    const std::shared_ptr<engine::Model>& arrowUp() const { return m_TargetArrowUp; }
    const std::shared_ptr<engine::Model>& arrowDown() const { return m_TargetArrowDown; }
    const std::vector<std::shared_ptr<engine::Model>>& extraIcons() const { return m_TargetExtra; }
    const std::shared_ptr<engine::Model>& dragItemGraphic() const { return m_DragItemGraphic; }
    const BattleAttackLine* dragItemLine() const { return m_DragItemLine.get(); }
    const BattleItem* dragItem() const { return m_DragItem.get(); }
    const IBattleAttacker* dragAttacker() const { return m_DragAttacker; }
    int32_t touchCount() const { return m_TouchCount; }
    void onPausedButtonTouch(gpu2d::events::TouchEvent& event);

protected:
    void addEntity(const std::shared_ptr<BattleEntity>& entity) override;
    void updateReadyTexts() override;
    void onStartAttack(BattleEvent& event) override;
    void onKillMonster(BattleEvent& event) override;
    void onRemoveEntity(BattleEvent& event) override;

private:
    struct MonsterLine {
        IBattleAttacker* attacker;
        std::shared_ptr<BattleAttackLine> line;
    };

    // ---- life (BattleViewInput.cpp) ----
    void createTimeLimitWarning();
    void onTimeLimitWarning();
    void onTimeLimitWarningComplete();
    void createPausedButton();
    void updatePausedButton();

    // ---- touches (BattleViewInputTouches.cpp) ----
    void onTouch(gpu2d::events::TouchEvent& event);
    void handleTouchBegan(const gpu2d::events::Touch& touch);
    void handleTouchEnded(const gpu2d::events::Touch& touch);
    void handleTouchMoved(const gpu2d::events::Touch& touch);
    void onItemSlideBackComplete(const std::shared_ptr<BattleItem>& item,
                                 const std::shared_ptr<engine::Model>& icon);
    void setAllMonstersToTarget(IBattleTarget* target, bool force);
    void order(IBattleAttacker* attacker, IBattleTarget* target);
    void endBeastDragMarks();

    // ---- marks (BattleViewInputMarks.cpp) ----
    std::shared_ptr<BattleAttackLine> createLine();
    void updateLines();
    void setAttackIcon(const IBattleTarget* target);
    void moveAttackIcon(double x, double y);
    void removeAttackIcon();
    void addExtraAttackIcon();
    void moveAttackShape(IBattleAttacker* attacker, double x, double y, IBattleTarget* target);
    void removeExtraAttackIcons();
    void showArrow(IBattleTarget* target);
    void removeArrows();
    void traceLine(const IBattleAttacker* attacker);
    void hideLineTraced(const IBattleAttacker* attacker);
    std::shared_ptr<engine::Model> makeImage(const char* name);

    std::shared_ptr<PlayerControlledSimulation> m_PlayerControlledSimulation;
    std::shared_ptr<engine::Model> m_TimeLimitWarning;
    std::shared_ptr<gpu2d::display::Sprite> m_SpeedPausedButton;
    int32_t m_TouchCount = 0;
    int32_t m_DragTouchId = -1;
    IBattleAttacker* m_DragAttacker = nullptr;
    std::shared_ptr<BattleItem> m_DragItem;
    std::shared_ptr<engine::Model> m_DragItemGraphic;
    std::shared_ptr<BattleAttackLine> m_DragItemLine;
    std::vector<MonsterLine> m_DragMonsterLines;
    std::shared_ptr<gpu2d::display::Sprite> m_DisplayLines;
    IBattleTarget* m_FocusTarget = nullptr;
    int32_t m_FocusTouchId = -1;
    IBattleTarget* m_LastFocusTarget = nullptr;
    int32_t m_LastFocusTime = 0;
    std::shared_ptr<engine::Model> m_TargetArrowUp;
    std::shared_ptr<engine::Model> m_TargetArrowDown;
    std::shared_ptr<engine::Model> m_TargetOff;
    std::shared_ptr<engine::Model> m_TargetOn;
    std::vector<std::shared_ptr<engine::Model>> m_TargetExtra;
    rt::Point m_PointHold;

    gpu2d::events::EventListener m_StageTouchListener;
    gpu2d::events::EventListener m_PausedListener;
    gpu2d::events::EventListener m_WarningListener;
    gpu2d::events::EventListener m_WarningCompleteListener;
    // Lets slide-back tweens that outlive the view find out.
    std::shared_ptr<bool> m_InputAlive;
    bool m_InputDestroyed = false;
};

} // namespace game::battle
