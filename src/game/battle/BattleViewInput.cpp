// The input view's life: construction, the pause button, the time-limit
// warning, the overrides of the plain view's handlers, update and destroy.

#include "game/battle/BattleViewInput.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/DisposableImage.h"
#include "engine/objects/Model.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleAttackLine.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleReadyText.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/events/TouchPhase.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/lang/Object.h"

namespace game::battle {

// Builds the display objects that gestures need on top of the plain view, then keeps them in step
// with the battle until destroy(). Simulation and touch events arrive through listeners whose
// lambdas hold a bare this, and destroy() is where they are removed, so it has to run before the
// view is freed. Each frame, update() hides stale lines and swaps the pause and speed buttons
// before the base view updates. The event overrides first clear lines and gesture pointers that
// concern the entity, then hand the event to the base handler.
BattleViewInput::BattleViewInput(std::shared_ptr<PlayerControlledSimulation> simulation,
                                 const StartBattleOptionsVO* options)
    : BattleView(simulation, options), m_PlayerControlledSimulation(std::move(simulation)),
      m_DisplayLines(std::make_shared<gpu2d::display::Sprite>()), m_InputAlive(std::make_shared<bool>(true)) {
    // Lines run across the field, so the layer must not take touches meant for what lies beneath
    // it.
    m_DisplayLines->setTouchable(false);
    createTimeLimitWarning();
    createPausedButton();
    // Taking the touchable HUD's own index puts the lines directly below the HUD, so its buttons
    // stay on top of them.
    addChildAt(m_DisplayLines, getChildIndex(m_TouchableHud.get()));
    if (Globals::stage) {
        m_StageTouchListener = Globals::stage->addEventListener(
            gpu2d::events::TouchEvent::TOUCH, [this](gpu2d::events::Event& event) {
                if (auto* touch = dynamic_cast<gpu2d::events::TouchEvent*>(&event))
                    onTouch(*touch);
            });
    }
    // Any of these four stays null when its art is not found; the code that shows, moves or
    // removes them tests for that.
    m_TargetArrowUp = makeImage("up_arrow");
    m_TargetArrowDown = makeImage("down_arrow");
    m_TargetOff = makeImage("target_off");
    m_TargetOn = makeImage("target_on");
    for (const auto* icon : {&m_TargetOff, &m_TargetOn}) {
        if (*icon)
            (*icon)->setScale(Globals::s_GlobalScale, Globals::s_GlobalScale);
    }
    // Starts the pool of shape icons with one entry; moveAttackShape() adds more when a shape
    // needs them.
    addExtraAttackIcon();
}

BattleViewInput::~BattleViewInput() = default;

// A missing or empty file name gives null instead of a model, so callers have to test the result.
std::shared_ptr<engine::Model> BattleViewInput::makeImage(const char* name) {
    const std::optional<std::string> file = managers::UIManager::getImageFilename(name, 0);
    if (!file || file->empty())
        return nullptr;
    return managers::ModelManager::getModel(*file, "", rt::Value::null());
}

// ---- time-limit warning ----------------------------------------------------------------

void BattleViewInput::createTimeLimitWarning() {
    const auto tag = managers::UIManager::getImageFile("time_limit_warning", 0);
    if (tag && tag->isSet()) {
        // The animation has to end by itself, since its completion event is what takes the warning
        // off the screen.
        auto params = rt::Object::create();
        params->set("looping", rt::Value(false));
        m_TimeLimitWarning =
            managers::ModelManager::getModel(tag->getFilename(), tag->animName, rt::Value(params));
        if (m_TimeLimitWarning)
            m_TimeLimitWarning->m_IsLooping = false;
    }
    // Subscribed even when the art is missing; the handler then returns without showing or playing
    // anything.
    m_WarningListener = m_Simulation->addEventListener(
        BattleEvent::kTimeLimitWarning, [this](gpu2d::events::Event&) { onTimeLimitWarning(); });
}

void BattleViewInput::onTimeLimitWarning() {
    if (!m_TimeLimitWarning)
        return;
    addChild(m_TimeLimitWarning);
    m_TimeLimitWarning->gotoAndPlay(0);
    m_TimeLimitWarning->setX(stageWidth() * 0.5);
    m_TimeLimitWarning->setY(stageHeight() * 0.5);
    // A warning that comes while an earlier one is still playing would otherwise leave two
    // completion listeners on the same model.
    m_TimeLimitWarning->removeEventListener(engine::Model::kEventAnimComplete, m_WarningCompleteListener);
    m_WarningCompleteListener = m_TimeLimitWarning->addEventListener(
        engine::Model::kEventAnimComplete, [this](gpu2d::events::Event&) { onTimeLimitWarningComplete(); });
    playSound("lunar_frenzy");
}

void BattleViewInput::onTimeLimitWarningComplete() {
    m_TimeLimitWarning->removeEventListener(engine::Model::kEventAnimComplete, m_WarningCompleteListener);
    // Detached but still held by m_TimeLimitWarning, so the next warning can add it again and play
    // it from the start.
    m_TimeLimitWarning->removeFromParent(false);
}

// ---- pause button ----------------------------------------------------------------------

void BattleViewInput::createPausedButton() {
    // A second call must not build another button, because m_PausedListener can hold the listener
    // of just one.
    if (m_SpeedPausedButton)
        return;
    m_SpeedPausedButton = createSymbolButton(kSpeedPausedSymbol);
    m_TouchableHud->addChild(m_SpeedPausedButton);
    // Multiplies the scale the symbol already has instead of replacing it: 0.5 with a global scale
    // of 2 becomes 1.
    m_SpeedPausedButton->setScaleX(m_SpeedPausedButton->scaleX() * Globals::s_GlobalScale);
    m_SpeedPausedButton->setScaleY(m_SpeedPausedButton->scaleY() * Globals::s_GlobalScale);
    // The width is read after scaling, otherwise the button would sit off centre. With a stage
    // 1000 wide and a button 200 wide, x is 500 - 100 = 400.
    m_SpeedPausedButton->setX(stageWidth() * 0.5 - m_SpeedPausedButton->width() * 0.5);
    m_SpeedPausedButton->setY(stageHeight() * kSpeedButtonY);
    m_PausedListener = m_SpeedPausedButton->addEventListener(
        gpu2d::events::TouchEvent::TOUCH, [this](gpu2d::events::Event& event) {
            if (auto* touch = dynamic_cast<gpu2d::events::TouchEvent*>(&event))
                onPausedButtonTouch(*touch);
        });
    // Starts hidden; updatePausedButton() shows it at the first frame that finds the battle
    // paused.
    m_SpeedPausedButton->setVisible(false);
}

// The button's own visibility serves as the memory of the last state, so the swap with the speed
// button happens on a change and not on each frame. Changing that visibility elsewhere would leave
// the two buttons out of step.
void BattleViewInput::updatePausedButton() {
    const bool paused = m_PlayerControlledSimulation->isBattlePaused();
    if (paused && !m_SpeedPausedButton->visible()) {
        m_SpeedPausedButton->setVisible(true);
        hideSpeedButton();
    } else if (!paused && m_SpeedPausedButton->visible()) {
        m_SpeedPausedButton->setVisible(false);
        showSpeedButton();
    }
}

void BattleViewInput::onPausedButtonTouch(gpu2d::events::TouchEvent& event) {
    // While a dialog is open, a touch on the button must not resume the battle behind it.
    if (managers::DialogManager::hasDialog())
        return;
    auto* target = dynamic_cast<gpu2d::display::DisplayObject*>(event.currentTarget());
    // The pause breaks when the finger lifts, not when it lands, and a hidden button does not
    // react.
    if (!target || !target->visible() || !event.getTouch(target, gpu2d::events::TouchPhase::ENDED, -1))
        return;
    trace("pause-break");
    m_PlayerControlledSimulation->breakPause();
}

// ---- overrides -------------------------------------------------------------------------

void BattleViewInput::updateReadyTexts() {
    BattleView::updateReadyTexts();
    const bool paused = m_PlayerControlledSimulation->isBattlePaused();
    for (IBattleAttacker* attacker : m_PlayerControlledSimulation->getAttackers(1)) {
        // A beast is marked as waiting while the battle is paused and it is not passing. Outside a
        // pause the flag is cleared, so the marker cannot keep an old state.
        if (BattleReadyText* marker = getReadyText(dynamic_cast<const BattleEntity*>(attacker)))
            marker->setIsWaiting(paused && !m_PlayerControlledSimulation->isBattleAttackerPassing(attacker));
    }
}

// Returns early for a missing or already hidden line, so the trace records real changes. Hiding
// comes before tracing, which makes the trace report the line as not visible.
void BattleViewInput::hideLineTraced(const IBattleAttacker* attacker) {
    const BattleAttackLine* line = getLine(attacker);
    if (!line || !line->visible())
        return;
    hideLine(attacker);
    traceLine(attacker);
}

void BattleViewInput::onStartAttack(BattleEvent& event) {
    if (event.m_AttackInfo) {
        // Both the attack info and its attacker may be null; the base handler still receives the
        // event.
        if (IBattleAttacker* attacker = event.m_AttackInfo->getAttacker())
            hideLineTraced(attacker);
    }
    BattleView::onStartAttack(event);
}

void BattleViewInput::onKillMonster(BattleEvent& event) {
    // The cast gives null for no entity or one that cannot attack. The line is merely hidden here;
    // onRemoveEntity() takes it out of the list.
    if (auto* attacker = dynamic_cast<IBattleAttacker*>(event.m_TargetEntity.get()))
        hideLineTraced(attacker);
    BattleView::onKillMonster(event);
}

void BattleViewInput::onRemoveEntity(BattleEvent& event) {
    BattleEntity* entity = event.m_TargetEntity.get();
    if (auto* monster = dynamic_cast<BattleMonster*>(entity)) {
        // A gesture on a beast that leaves the battle ends with it.
        if (m_DragAttacker == monster) {
            m_DragAttacker = nullptr;
            m_DragTouchId = -1;
            endBeastDragMarks();
        }
        // Line entries also hold a bare attacker pointer, which updateLines() dereferences on each
        // frame.
        removeLine(monster);
    }
    if (entity && m_FocusTarget == dynamic_cast<IBattleTarget*>(entity)) {
        m_FocusTarget = nullptr;
        m_FocusTouchId = -1;
    }
    // This pointer is merely compared, yet an old address could match a later entity and turn a
    // first tap on it into a double tap.
    if (entity && m_LastFocusTarget == dynamic_cast<IBattleTarget*>(entity))
        m_LastFocusTarget = nullptr;
    BattleView::onRemoveEntity(event);
}

void BattleViewInput::addEntity(const std::shared_ptr<BattleEntity>& entity) {
    // The base goes first because addLine() places the line by the entity's graphic, which has to
    // exist by then.
    BattleView::addEntity(entity);
    if (!entity || entity->getSide() != 1)
        return;
    if (IBattleAttacker* attacker = entity->asAttacker()) {
        // addLine() does not look for duplicates, so this test keeps one line per attacker. The
        // line stays hidden until a drag or a tap shows it.
        if (!getLine(attacker))
            addLine(attacker);
        hideLine(attacker);
    }
}

// ---- per frame and end -----------------------------------------------------------------

void BattleViewInput::update() {
    if (m_InputDestroyed)
        return;
    updateLines();
    updatePausedButton();
    BattleView::update();
}

void BattleViewInput::destroy() {
    if (m_InputDestroyed)
        return;
    // Both flags change before anything is torn down: the first turns away later frames, touches
    // and repeated calls, the second tells running slide-back tweens to drop their icon without
    // touching the view.
    m_InputDestroyed = true;
    *m_InputAlive = false;
    // The stage pointer may already be null at this point, hence the test before it is used.
    if (Globals::stage && m_StageTouchListener)
        Globals::stage->removeEventListener(gpu2d::events::TouchEvent::TOUCH, m_StageTouchListener);
    m_StageTouchListener = {};
    for (auto* model : {&m_TargetArrowUp, &m_TargetArrowDown, &m_TargetOff, &m_TargetOn}) {
        if (*model) {
            (*model)->removeFromParent(false);
            (*model)->cleanup();
            model->reset();
        }
    }
    while (!m_TargetExtra.empty()) {
        const auto icon = m_TargetExtra.back();
        m_TargetExtra.pop_back();
        icon->removeFromParent(false);
        icon->cleanup();
    }
    if (m_SpeedPausedButton) {
        m_SpeedPausedButton->removeEventListener(gpu2d::events::TouchEvent::TOUCH, m_PausedListener);
        m_SpeedPausedButton->removeFromParent(true);
        m_SpeedPausedButton.reset();
    }
    m_Simulation->removeEventListener(BattleEvent::kTimeLimitWarning, m_WarningListener);
    if (m_TimeLimitWarning) {
        m_TimeLimitWarning->removeEventListener(engine::Model::kEventAnimComplete, m_WarningCompleteListener);
        m_TimeLimitWarning->removeFromParent(true);
        m_TimeLimitWarning->cleanup();
        m_TimeLimitWarning.reset();
    }
    // An item may still be in mid-drag when the view ends, so its icon is released here.
    if (m_DragItemGraphic) {
        m_DragItemGraphic->removeFromParent(false);
        m_DragItemGraphic->cleanup();
        m_DragItemGraphic.reset();
    }
    m_DragItemLine.reset();
    m_DragItem.reset();
    m_DragAttacker = nullptr;
    m_FocusTarget = nullptr;
    m_LastFocusTarget = nullptr;
    m_DragTouchId = -1;
    for (MonsterLine& entry : m_DragMonsterLines)
        entry.line->removeFromParent(true);
    m_DragMonsterLines.clear();
    m_DisplayLines->removeFromParent(true);
    // The base goes last, since the steps above still use m_Simulation and the display tree.
    BattleView::destroy();
}

} // namespace game::battle
