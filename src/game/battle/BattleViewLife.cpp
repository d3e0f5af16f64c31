// The battle view's layers, entity graphics, start sequence (fade-in and
// countdown), per-frame update, restart and destroy.

#include "engine/app/Globals.h"
#include "engine/defs/BattleBackgroundVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/Model.h"
#include "game/battle/BattleCharge.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleMonsterHud.h"
#include "game/battle/BattleReadyText.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleStatChange.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleView.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/battle/ViewEntity.h"
#include "gpu2d/animation/IAnimatable.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Transitions.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Event.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "managers/combat/CampaignManager.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <initializer_list>

namespace game::battle {

namespace {

// Prefers the juggler of the shared framework instance and falls back to the current one. The
// result can be null when no framework runs, so callers test it before use.
gpu2d::animation::Juggler* battleViewMainJuggler() {
    if (engine::Gpu2DUtils::gpu2d)
        return &engine::Gpu2DUtils::gpu2d->juggler();
    return gpu2d::core::Gpu2D::currentJuggler();
}

// Without a stage the fixed UI width stands in, so a view can be built when nothing is on display.
double battleViewStageWidth() {
    return Globals::stage ? Globals::stage->stageWidth() : Globals::s_UIStageWidth;
}

double battleViewStageHeight() {
    return Globals::stage ? Globals::stage->stageHeight() : Globals::s_UIStageHeight;
}

std::string battleViewCell(const BattleEntity& entity) {
    return std::to_string(entity.getSide()) + ":" + std::to_string(entity.getPosition());
}

} // namespace

// m_Alive is owned by the view and handed out only as weak pointers, so callbacks can tell whether
// the view still exists before they touch it.
BattleView::BattleView(std::shared_ptr<TimeActiveSimulation> simulation, const StartBattleOptionsVO* options)
    : m_Simulation(std::move(simulation)), m_Juggler(std::make_unique<gpu2d::animation::Juggler>()),
      m_Alive(std::make_shared<bool>(true)) {
    const double width = battleViewStageWidth();
    const double height = battleViewStageHeight();
    m_DisplayBackground = std::make_shared<gpu2d::display::Sprite>();
    m_DisplayMonsters = std::make_shared<gpu2d::display::Sprite>();
    m_DisplayEffects = std::make_shared<gpu2d::display::Sprite>();
    m_DisplayHud = std::make_shared<gpu2d::display::Sprite>();
    m_TouchableHud = std::make_shared<gpu2d::display::Sprite>();
    m_PlayersNames = std::make_shared<gpu2d::display::Sprite>();
    // The overlay starts at full alpha, so the view is covered until startBattle() fades it out.
    m_DisplayBlackOverlay =
        engine::Gpu2DUtils::drawQuad(static_cast<int32_t>(width), static_cast<int32_t>(height), 0, 1.0);
    m_DisplayItems = std::make_shared<gpu2d::display::Sprite>();
    setLayoutFromStage(width, height);
    // The touchable HUD and the items layer are left out of this list because they take taps. The
    // overlay lies above both and has to be in it, or it would catch the taps meant for them.
    for (gpu2d::display::DisplayObject* layer : std::initializer_list<gpu2d::display::DisplayObject*>{
             m_DisplayBackground.get(), m_DisplayMonsters.get(), m_DisplayEffects.get(), m_DisplayHud.get(),
             m_PlayersNames.get(), m_DisplayBlackOverlay.get()})
        layer->setTouchable(false);
    // Children added later are drawn above earlier ones, so this order is the layering from the
    // background up to the overlay.
    addChild(m_DisplayBackground);
    addChild(m_DisplayMonsters);
    addChild(m_DisplayEffects);
    addChild(m_DisplayHud);
    addChild(m_PlayersNames);
    addChild(m_TouchableHud);
    addChild(m_DisplayItems);
    addChild(m_DisplayBlackOverlay);

    std::shared_ptr<engine::vo::FilenameTagVO> tag;
    // The options' background wins only if its tag is set. Otherwise the campaign default is
    // tried, and with neither the view has no background image.
    if (options && options->m_BackgroundFilenameTagVO && options->m_BackgroundFilenameTagVO->isSet())
        tag = options->m_BackgroundFilenameTagVO;
    else if (const auto fallback = managers::CampaignManager::getDefaultBattleBackground())
        tag = fallback->m_FilenameTagVO;
    if (tag && tag->isSet()) {
        auto params = rt::Object::create();
        params->set("scaleX", rt::Value(1));
        params->set("scaleY", rt::Value(1));
        // The lock fails only once the view object itself is gone. Between destroy() and that
        // moment it still succeeds, and the m_Destroyed test in onBackgroundLoaded() turns the
        // call away.
        std::weak_ptr<bool> alive = m_Alive;
        params->set("onLoadCallback", rt::Value(rt::Function::create(
                                          [this, alive](const std::vector<rt::Value>& args) {
                                              if (alive.lock() && !args.empty())
                                                  onBackgroundLoaded(args[0].as<engine::Model>());
                                              return rt::Value();
                                          },
                                          1)));
        // If the callback fires inside this call, m_DisplayImage is not assigned yet and
        // onBackgroundLoaded() rejects the model as foreign. The check below then shows it.
        m_DisplayImage = managers::ModelManager::getModelByFilenameTag(tag, rt::Value(params));
        // A model served from memory may be complete already.
        if (m_DisplayImage && m_DisplayImage->getIsLoaded())
            onBackgroundLoaded(m_DisplayImage);
    }
    createCountdown();
    createLunarFrenzy();
    createSpeedButton();
    createElementChart();
    addListeners();
}

// This does not run destroy(). The owner calls destroy() first, because the simulation's listeners
// hold a plain pointer to the view and are taken off there.
BattleView::~BattleView() = default;

// Without a usable tag m_BattleCountdown stays null, and onFadeComplete() then starts the battle
// with no countdown.
void BattleView::createCountdown() {
    const auto tag = managers::UIManager::getImageFile("battle_countdown", 0);
    if (!tag || !tag->isSet())
        return;
    auto params = rt::Object::create();
    // The battle starts on the animation's completion event, so the countdown has to play through
    // once and not loop.
    params->set("looping", rt::Value(false));
    m_BattleCountdown =
        managers::ModelManager::getModel(tag->getFilename(), tag->animName, rt::Value(params));
    m_BattleCountdown->m_IsLooping = false;
}

void BattleView::onBackgroundLoaded(const std::shared_ptr<engine::Model>& model) {
    // Only the view's own background, and only once.
    if (m_Destroyed || !model || model != m_DisplayImage || m_BackgroundShown)
        return;
    m_BackgroundShown = true;
    // The scale is 1 at 1024 by 768, and each axis is scaled on its own. The shift puts the top
    // left of the art at the origin: on a stage 2048 wide sx is 2, and with bounds.x of -10 the
    // model goes to x 20, so its left edge lands on 0.
    const double sx = s_StageWidth / 1024;
    const double sy = s_StageHeight / 768;
    const rt::Rectangle bounds = model->getBounds(nullptr);
    model->setX(-(sx * bounds.x));
    model->setY(-(sy * bounds.y));
    model->setDynamicScale(sx, sy);
    m_DisplayBackground->addChild(model);
}

// ---- state -----------------------------------------------------------------------------

BattleView::State BattleView::state() const {
    // The state is worked out on each call from flags and the simulation. The order of the tests
    // is the priority: the end is tested before the start, so a battle that has started and ended
    // reports Ended.
    if (m_Destroyed)
        return State::Destroyed;
    if (m_Simulation->isBattleEnded())
        return State::Ended;
    if (m_Simulation->isBattleStarted())
        return State::Running;
    if (m_CountingDown)
        return State::Countdown;
    if (m_Fading)
        return State::Fading;
    return State::Covered;
}

double BattleView::overlayAlpha() const {
    return m_DisplayBlackOverlay ? m_DisplayBlackOverlay->alpha() : 0;
}

// ---- start -----------------------------------------------------------------------------

void BattleView::startBattle() {
    // This only begins the fade. The simulation starts later, from onFadeComplete() or, if there
    // is a countdown, from onCountdownComplete(). The fade runs on the main juggler, so battle
    // speed does not change its length.
    gpu2d::animation::Juggler* main = battleViewMainJuggler();
    // Raised before the tween exists, because without a main juggler the tween completes inside
    // this method and onFadeComplete() ignores a call while the flag is down.
    m_Fading = true;
    std::weak_ptr<bool> alive = m_Alive;
    auto tween = std::make_shared<gpu2d::animation::Tween>(m_DisplayBlackOverlay, kFadeSeconds,
                                                           gpu2d::animation::Transitions::EASE_IN_OUT);
    tween->fadeTo(0);
    tween->setOnComplete(rt::Function::create(
        [this, alive](const std::vector<rt::Value>&) {
            if (alive.lock())
                onFadeComplete();
            return rt::Value();
        },
        0));
    if (main) {
        main->add(tween);
    } else {
        // No framework clock (a display-free run): the fade is over at once.
        tween->advanceTime(kFadeSeconds);
    }
}

// restart() and destroy() lower m_Fading, so a fade that completes afterwards does not start the
// battle unless startBattle() has raised the flag again.
void BattleView::onFadeComplete() {
    if (m_Destroyed || !m_Fading)
        return;
    m_Fading = false;
    if (!m_BattleCountdown) {
        m_Simulation->startBattle();
        return;
    }
    // Raised before the listener is added and playback begins, since onCountdownComplete() does
    // nothing while the flag is down.
    m_CountingDown = true;
    addChild(m_BattleCountdown);
    m_BattleCountdown->setScale(Globals::s_GlobalScale, Globals::s_GlobalScale);
    m_BattleCountdown->setX(s_StageWidth * 0.5);
    m_BattleCountdown->setY(s_StageHeight * 0.5);
    m_CountdownListener = m_BattleCountdown->addEventListener(
        engine::Model::kEventAnimComplete, [this](gpu2d::events::Event&) { onCountdownComplete(); });
    m_BattleCountdown->gotoAndPlay(0);
    // The animation is moved to the view's own juggler, so it follows battle speed and stands
    // still while update() is held back. The event asks the juggler that drives it now to let go;
    // otherwise two clocks would advance it.
    if (const auto display = m_BattleCountdown->getDisplayObject()) {
        gpu2d::events::Event leave(gpu2d::events::Event::REMOVE_FROM_JUGGLER);
        display->dispatchEvent(leave);
        if (auto animated = std::dynamic_pointer_cast<gpu2d::animation::IAnimatable>(display)) {
            m_CountdownAnimation = display;
            m_Juggler->add(animated);
        }
    }
    if (!m_CountdownAnimation) {
        // Art that cannot play (still or missing): nothing to wait for.
        onCountdownComplete();
        return;
    }
    // At other speeds the animation runs at a different pace, because updateJuggler() scales its
    // time, and the sound is left out.
    if (m_Simulation->getBattleSpeed() == 1)
        playSound("battle_countdown");
}

// Reached from the completion event or directly from onFadeComplete(). The flag lets just one call
// through per countdown, so the simulation is not started twice.
void BattleView::onCountdownComplete() {
    if (!m_CountingDown)
        return;
    m_CountingDown = false;
    // Passing false keeps the model intact, because it is played again after a restart. destroy()
    // is where it is cleaned up.
    m_BattleCountdown->removeFromParent(false);
    if (m_CountdownAnimation) {
        m_Juggler->remove(dynamic_cast<gpu2d::animation::IAnimatable*>(m_CountdownAnimation.get()));
        m_CountdownAnimation.reset();
    }
    m_BattleCountdown->removeEventListener(engine::Model::kEventAnimComplete, m_CountdownListener);
    m_Simulation->startBattle();
}

// ---- per frame -------------------------------------------------------------------------

void BattleView::update() {
    // While the app is inactive the whole frame is skipped, so the animations on m_Juggler pause
    // too. updateTreasure() has to come after updateCharacters(), which also places chests and
    // would overwrite their shifted x.
    if (m_Destroyed || !BattleServices::get().isAppActive())
        return;
    updateJuggler();
    updateHud();
    updateAttackCharges();
    updateEffects();
    updateCharacters();
    updateTreasure();
    updateStatChanges();
    updateReadyTexts();
    updateItemCounters();
}

void BattleView::updateJuggler() {
    // The step is the fixed frame length in seconds times the battle speed, not measured time. At
    // speed 2 an animation therefore needs half as many frames as at speed 1.
    m_Juggler->advanceTime(m_Simulation->getBattleSpeed() * Globals::kMillisecondsPerFrame / 1000);
}

void BattleView::updateHud() {
    const int32_t time = m_Simulation->getBattleTime();
    for (const auto& bar : m_MonsterHuds)
        bar->updateBar(time);
    for (const Ready& ready : m_ReadyTexts)
        ready.marker->update();
}

// Graphics get both clocks: battle time, and the continuous time that shakeEntity() uses for its
// deadline. The position is read after the graphic's update, so it includes the offsets the
// graphic reports for this frame.
void BattleView::updateCharacters() {
    const int32_t time = m_Simulation->getBattleTime();
    const int32_t continuous = m_Simulation->getContinuousTime();
    for (const Shown& shown : m_Shown) {
        shown.graphic->update(time, continuous);
        const rt::Point point = getMonsterPosition(*shown.entity);
        shown.graphic->setX(point.x);
        shown.graphic->setY(point.y);
    }
}

// Sets only x; y stays as updateCharacters() left it. An inactive chest is moved outward: on side
// 2 a screen x of 600 becomes 600 plus kTreasureBackDistance, on the other side the distance is
// subtracted.
void BattleView::updateTreasure() {
    for (const auto& chest : m_Simulation->getTreasures(-1)) {
        ViewEntity* graphic = getEntityGraphic(chest.get());
        if (!graphic)
            continue;
        const rt::Point point = getScreenPosition(chest->getSide(), chest->getPosition());
        double x = point.x;
        if (!chest->isActive())
            x += chest->getSide() == 2 ? kTreasureBackDistance : -kTreasureBackDistance;
        graphic->setX(x);
    }
}

// ---- entities --------------------------------------------------------------------------

const BattleView::Shown* BattleView::findShown(const BattleEntity* entity) const {
    // Entities are matched by address, not by side or position. The result points into m_Shown, so
    // it must not be kept across addEntity() or removeEntity().
    for (const Shown& shown : m_Shown) {
        if (shown.entity.get() == entity)
            return &shown;
    }
    return nullptr;
}

ViewEntity* BattleView::getEntityGraphic(const BattleEntity* entity) const {
    const Shown* shown = findShown(entity);
    return shown ? shown->graphic.get() : nullptr;
}

// Null both for an entity that is not shown and for a shown one without a bar, such as a chest.
BattleMonsterHud* BattleView::getMonsterHud(const BattleEntity* entity) const {
    const Shown* shown = findShown(entity);
    return shown ? shown->bar.get() : nullptr;
}

// Adds the fixed entity offset to the cell's screen point, then the graphic's own offset if the
// entity is shown. With a screen x of 200 and a graphic offset of 5 the result is 205 plus
// kEntityOffsetX.
rt::Point BattleView::getMonsterPosition(const BattleEntity& entity) const {
    rt::Point point = getScreenPosition(entity.getSide(), entity.getPosition());
    point.x += kEntityOffsetX;
    point.y += kEntityOffsetY;
    if (const ViewEntity* graphic = getEntityGraphic(&entity)) {
        point.x += graphic->getOffsetX();
        point.y += graphic->getOffsetY();
    }
    return point;
}

// The end time is overwritten, not extended, so a second shake during the first restarts the
// period. An entity without a graphic is ignored.
void BattleView::shakeEntity(const BattleEntity* entity) {
    if (ViewEntity* graphic = getEntityGraphic(entity))
        graphic->m_EndShakeTime = m_Simulation->getContinuousTime() + kShakeFrameTime;
}

// Null and already shown entities are ignored, so an entity has one graphic at most. To rebuild a
// graphic, removeEntity() has to be called first, as restart() does.
void BattleView::addEntity(const std::shared_ptr<BattleEntity>& entity) {
    if (!entity || findShown(entity.get()))
        return;
    // The counterpart is destroyPool(), called in destroy().
    if (entity->getSide() == 1)
        BattleReadyText::poolAnims();
    Shown shown;
    shown.entity = entity;
    shown.graphic = std::make_shared<ViewEntity>(entity);
    // Side 2 uses the same art mirrored horizontally.
    shown.graphic->setScaleX(entity->getSide() == 2 ? -1 : 1);
    m_DisplayMonsters->addChild(shown.graphic);
    // The entity is not in m_Shown yet, so this first position lacks the graphic's own offset.
    // updateCharacters() adds it on the next frame.
    const rt::Point point = getMonsterPosition(*entity);
    shown.graphic->setX(point.x);
    shown.graphic->setY(point.y);
    // Only monsters get a bar. For other entities shown.bar stays null, which is why later code
    // tests it.
    if (auto monster = std::dynamic_pointer_cast<BattleMonster>(entity)) {
        shown.bar = std::make_shared<BattleMonsterHud>(monster);
        // Scaling comes before placing because width() reflects the scale. A bar 80 wide at a
        // point x of 300 goes to x 260, centred on the monster.
        shown.bar->setScaleX(shown.bar->scaleX() * Globals::s_GlobalScale);
        shown.bar->setScaleY(shown.bar->scaleY() * Globals::s_GlobalScale);
        shown.bar->setX(point.x - shown.bar->width() * 0.5);
        shown.bar->setY(point.y + kHudPaddingY);
        m_MonsterHuds.push_back(shown.bar);
        m_DisplayHud->addChild(shown.bar);
    }
    m_Shown.push_back(std::move(shown));
}

// The record leaves m_Shown before anything is torn down, so lookups made meanwhile no longer find
// it. The local copy keeps the entity alive until the method returns, so the raw pointer stays
// usable for removeReadyText().
void BattleView::removeEntity(const BattleEntity* entity) {
    for (auto it = m_Shown.begin(); it != m_Shown.end(); ++it) {
        if (it->entity.get() != entity)
            continue;
        Shown shown = std::move(*it);
        m_Shown.erase(it);
        shown.graphic->removeFromParent(false);
        shown.graphic->destroy();
        removeReadyText(entity);
        if (shown.bar) {
            shown.bar->removeFromParent(true);
            // The bar is listed in m_MonsterHuds as well, and updateHud() would go on updating it
            // if it stayed there.
            std::erase(m_MonsterHuds, shown.bar);
        }
        return;
    }
    // An entity without a graphic can still have a ready text, so that is removed in this case
    // too.
    removeReadyText(entity);
}

// ---- listeners -------------------------------------------------------------------------

void BattleView::addListeners() {
    using Handler = void (BattleView::*)(BattleEvent&);
    // Each row ties an event type to the method that handles it. A new battle event needs a row
    // here as well as its handler.
    const std::pair<std::string_view, Handler> table[] = {
        {BattleEvent::kAddEntity, &BattleView::onAddEntity},
        {BattleEvent::kRemoveEntity, &BattleView::onRemoveEntity},
        {BattleEvent::kStartAttack, &BattleView::onStartAttack},
        {BattleEvent::kKillMonster, &BattleView::onKillMonster},
        {BattleEvent::kReviveMonster, &BattleView::onReviveMonster},
        {BattleEvent::kTakeDamage, &BattleView::onTakeDamage},
        {BattleEvent::kItemAdded, &BattleView::onItemAdded},
        {BattleEvent::kItemRemoved, &BattleView::onItemRemoved},
        {BattleEvent::kApplySkill, &BattleView::onApplySkill},
        {BattleEvent::kApplyStatus, &BattleView::onApplyStatus},
        {BattleEvent::kTakeHeal, &BattleView::onTakeHeal},
        {BattleEvent::kLunarFrenzy, &BattleView::onLunarFrenzy},
        {BattleEvent::kBattleEnded, &BattleView::onBattleEnded},
    };
    for (const auto& [type, handler] : table) {
        const Handler member = handler;
        // The lambda holds a plain pointer to the view, so removeListeners() has to run before the
        // view goes away. Events of another class are dropped.
        auto stored = m_Simulation->addEventListener(type, [this, member](gpu2d::events::Event& event) {
            if (auto* battleEvent = dynamic_cast<BattleEvent*>(&event))
                (this->*member)(*battleEvent);
        });
        // The type is kept with the returned listener because removal needs both.
        m_Listeners.emplace_back(std::string(type), std::move(stored));
    }
}

void BattleView::removeListeners() {
    for (const auto& [type, listener] : m_Listeners)
        m_Simulation->removeEventListener(type, listener);
    m_Listeners.clear();
}

// ---- restart and destroy -----------------------------------------------------------------

void BattleView::removeCharge(size_t index) {
    // m_AttackCharges and m_AttackInfos run in parallel, so the same index is erased from both or
    // later charges would pair with the wrong record. The local copy keeps the charge alive for
    // destroy() after the erase. The index has to be in range.
    const auto charge = m_AttackCharges[index];
    charge->removeFromParent(true);
    m_AttackCharges.erase(m_AttackCharges.begin() + static_cast<std::ptrdiff_t>(index));
    m_AttackInfos.erase(m_AttackInfos.begin() + static_cast<std::ptrdiff_t>(index));
    charge->destroy();
}

// Brings the view back to its covered state for another run while the simulation listeners stay
// attached. startBattle() has to be called again to fade in.
void BattleView::restart() {
    for (const auto& entity : m_Simulation->getEntities(0)) {
        removeEntity(entity.get());
        addEntity(entity);
    }
    for (const auto& chest : m_Simulation->getTreasures(-1)) {
        removeEntity(chest.get());
        addEntity(chest);
    }
    while (!m_StatusNumbers.empty()) {
        const auto text = m_StatusNumbers.back();
        removeStatChange(text);
        // If removeStatChange() has left the text in the list it is popped here, so the loop moves
        // on either way.
        if (!m_StatusNumbers.empty() && m_StatusNumbers.back() == text)
            m_StatusNumbers.pop_back();
    }
    m_EntityStatusStartTime.clear();
    // The old run's attacks in flight would hang on screen until the new
    // battle time passed their tick: they go with their records.
    while (!m_AttackCharges.empty())
        removeCharge(m_AttackCharges.size() - 1);
    while (!m_ItemTimers.empty())
        removeItemTimer(m_ItemTimers.back().first.get());
    m_Fading = false;
    // Takes the countdown down without going through onCountdownComplete(), which would start the
    // battle.
    if (m_CountingDown) {
        m_CountingDown = false;
        m_BattleCountdown->removeFromParent(false);
        if (m_CountdownAnimation)
            m_Juggler->remove(dynamic_cast<gpu2d::animation::IAnimatable*>(m_CountdownAnimation.get()));
        m_CountdownAnimation.reset();
        m_BattleCountdown->removeEventListener(engine::Model::kEventAnimComplete, m_CountdownListener);
    }
    // Puts the HUD back just above the effects, as the constructor had it: effects at index 2, HUD
    // at 3.
    const int32_t effectsIndex = getChildIndex(m_DisplayEffects.get());
    setChildIndex(m_DisplayHud.get(), effectsIndex + 1);
    m_DisplayBlackOverlay->setAlpha(1);
}

// Later calls return at once. The flag goes up before any teardown, so update() and late load or
// fade callbacks turn back instead of using half-removed objects.
void BattleView::destroy() {
    if (m_Destroyed)
        return;
    m_Destroyed = true;
    *m_Alive = false;
    // Listeners go first, so simulation events raised during the teardown no longer reach the
    // handlers.
    removeListeners();
    // The fade tween sits in the main juggler, which outlives the view, so it is taken out here by
    // its target.
    if (gpu2d::animation::Juggler* main = battleViewMainJuggler())
        main->removeTweens(m_DisplayBlackOverlay.get());
    while (!m_AttackCharges.empty())
        removeCharge(m_AttackCharges.size() - 1);
    while (!m_Effects.empty()) {
        // The local copy keeps the effect alive once it is off the list, and it is off the list
        // before its cleanup runs.
        const auto effect = m_Effects.back();
        m_Effects.pop_back();
        effect->removeFromParent(false);
        effect->cleanup();
    }
    while (!m_LunarAnimations.empty()) {
        const auto burst = m_LunarAnimations.back();
        m_LunarAnimations.pop_back();
        burst->removeFromParent(true);
    }
    while (!m_StatusNumbers.empty()) {
        const auto text = m_StatusNumbers.back();
        removeStatChange(text);
        if (!m_StatusNumbers.empty() && m_StatusNumbers.back() == text)
            m_StatusNumbers.pop_back();
    }
    // The loop ends only because removeReadyText() takes the entry out of m_ReadyTexts, so that
    // method has to keep doing so.
    while (!m_ReadyTexts.empty())
        removeReadyText(m_ReadyTexts.back().entity);
    // Records are torn down in place and both lists are cleared afterwards, so m_Shown is not
    // changed while it is being walked.
    for (Shown& shown : m_Shown) {
        shown.graphic->removeFromParent(false);
        shown.graphic->destroy();
        if (shown.bar)
            shown.bar->cleanup();
    }
    m_Shown.clear();
    m_MonsterHuds.clear();
    if (m_DisplayImage) {
        m_DisplayImage->cleanup();
        m_DisplayImage.reset();
    }
    if (m_BattleCountdown) {
        m_BattleCountdown->removeEventListener(engine::Model::kEventAnimComplete, m_CountdownListener);
        m_BattleCountdown->removeFromParent(true);
        // A countdown cut short is still in m_Juggler and has to leave it before the model is
        // cleaned up.
        if (m_CountdownAnimation)
            m_Juggler->remove(dynamic_cast<gpu2d::animation::IAnimatable*>(m_CountdownAnimation.get()));
        m_CountdownAnimation.reset();
        m_BattleCountdown->cleanup();
        m_BattleCountdown.reset();
    }
    m_CountingDown = false;
    m_Fading = false;
    if (m_LunarFrenzy) {
        m_LunarFrenzy->removeEventListener(engine::Model::kEventAnimComplete, m_FrenzyListener);
        m_LunarFrenzy->removeFromParent(true);
        m_LunarFrenzy->cleanup();
        m_LunarFrenzy.reset();
    }
    destroyControls();
    // Drops whatever animations are left once the known ones have been removed.
    m_Juggler->purge();
    BattleReadyText::destroyPool();
    // The layers go last, when the graphics, effects and texts on them have already been dealt
    // with.
    for (gpu2d::display::DisplayObject* layer : std::initializer_list<gpu2d::display::DisplayObject*>{
             m_DisplayBackground.get(), m_DisplayMonsters.get(), m_DisplayEffects.get(), m_DisplayHud.get(),
             m_TouchableHud.get(), m_DisplayBlackOverlay.get(), m_PlayersNames.get()})
        removeChild(layer, true);
}

} // namespace game::battle
