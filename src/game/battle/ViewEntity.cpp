/*
 * Keeps the drawn form of one battle entity in step with its state. init loads the models; each
 * update then tints the body, swaps the status effect and recomputes two offsets, an eased lean
 * and a random shake, whose sum getOffsetX and getOffsetY return. Death and revival detach and
 * reattach models that stay loaded, while the dance is a chain of tweens that restarts itself
 * until destroy removes it. Shake and dance draw from one random source shared by all instances,
 * so the order of draws matters when a fixed source is set.
 */
#include "game/battle/ViewEntity.h"

#include "engine/app/Globals.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/Model.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleView.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace game::battle {

namespace {

// The generator sits behind a shared pointer, so copies of the returned function continue one
// sequence. The clock value is cut to 32 bits and can come out as 0, in which case 1 is used.
ViewEntity::RandomSource viewEntityDefaultSource() {
    const auto seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    auto rand = std::make_shared<engine::Rand>(seed == 0 ? 1u : seed);
    return [rand] { return rand->random(); };
}

ViewEntity::RandomSource& viewEntitySource() {
    static ViewEntity::RandomSource s_Source = viewEntityDefaultSource();
    return s_Source;
}

// Can return null when neither context exists, so both callers test the result.
gpu2d::animation::Juggler* viewEntityJuggler() {
    if (engine::Gpu2DUtils::gpu2d)
        return &engine::Gpu2DUtils::gpu2d->juggler();
    return gpu2d::core::Gpu2D::currentJuggler();
}

// Takes the pointer by reference so that the member itself ends up null, which the null checks
// elsewhere rely on.
void viewEntityRelease(std::shared_ptr<engine::Model>& model) {
    if (!model)
        return;
    model->removeFromParent(false);
    model->cleanup();
    model.reset();
}

// Returns null when no image is set for this name and index; the tombstone and shadow are then
// left out.
std::shared_ptr<engine::Model> viewEntityUiModel(std::string_view name, int32_t index,
                                                 const rt::Value& options) {
    const auto file = managers::UIManager::getImageFile(name, index);
    if (!file || !file->isSet())
        return nullptr;
    auto model = managers::ModelManager::getModel(file->getFilename(), file->animName, options);
    model->setDynamicScale(Globals::s_GlobalScale, Globals::s_GlobalScale);
    return model;
}

} // namespace

// Returns the former source so that the caller can put it back later. An empty function installs a
// newly seeded default.
ViewEntity::RandomSource ViewEntity::setRandomSource(RandomSource source) {
    RandomSource previous = std::move(viewEntitySource());
    viewEntitySource() = source ? std::move(source) : viewEntityDefaultSource();
    return previous;
}

double ViewEntity::random() {
    return viewEntitySource()();
}

ViewEntity::ViewEntity(std::shared_ptr<BattleEntity> entity) : m_Entity(std::move(entity)) {
    init();
}

ViewEntity::~ViewEntity() = default;

// Runs from the constructor and again from updateFilename. The body is loaded each time, so an old
// one must be released first; tombstone and shadow are kept if present. The entity must not be
// null.
void ViewEntity::init() {
    const double scale = Globals::s_GlobalScale;
    const std::string name = m_Entity->getFilename();
    if (!name.empty()) {
        m_Main = managers::ModelManager::getModel(name, "idle");
        m_Main->setDynamicScale(scale, scale);
        addChild(m_Main);
    }
    const auto* monster = dynamic_cast<BattleMonster*>(m_Entity.get());
    if (!monster)
        return;
    // Loaded ahead of time but not attached; killEntity does that.
    if (!m_Tomb)
        m_Tomb = viewEntityUiModel("tombstone", 0, rt::Value::null());
    if (!m_Shadow) {
        auto options = rt::Object::create();
        options->set("scaleX", rt::Value(0.8));
        options->set("scaleY", rt::Value(0.8));
        m_Shadow = viewEntityUiModel("pet_shadow", monster->getEvolutionStage(), rt::Value(options));
        if (m_Shadow)
            addChildAt(m_Shadow, 0);
    }
}

void ViewEntity::updateFilename() {
    viewEntityRelease(m_Main);
    init();
}

// ---- per frame ---------------------------------------------------------------------------

void ViewEntity::update(int32_t battleTime, int32_t continuousTime) {
    if (!m_Entity->isActive())
        return;
    // Art that has not arrived (or never will) has nothing to tint yet.
    if (m_Main && m_Main->getIsLoaded()) {
        // The color is read as 0xRRGGBB and higher bits are ignored: 0xFF8000 gives 1.0, about 0.5
        // and 0.
        const uint32_t color = m_Entity->getStatusColor();
        m_Main->setTint(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                        0, 0, 0);
    }
    std::optional<std::string> effect = m_Entity->getStatusEffect();
    // A model is loaded only when the name changes, not on each frame. No value and an empty
    // string both leave the entity without an effect.
    if (effect != m_EffectString) {
        m_EffectString = effect;
        viewEntityRelease(m_Effect);
        if (effect && !effect->empty()) {
            m_Effect = managers::ModelManager::getModel(*effect, "");
            m_Effect->setDynamicScale(Globals::s_GlobalScale, Globals::s_GlobalScale);
            addChild(m_Effect);
        }
    }
    updateCock(battleTime);
    updateShake(continuousTime);
}

void ViewEntity::updateCock(int32_t battleTime) {
    if (!m_Entity->isActive())
        return;
    double ease = kEaseSlow;
    if (IBattleAttacker* attacker = m_Entity->asAttacker()) {
        // Widened to 64 bits so that the subtraction cannot overflow. An attack that is already
        // due counts as 0 ticks away.
        const int64_t untilAttack =
            std::max<int64_t>(static_cast<int64_t>(attacker->getAttackTime()) - battleTime, 0);
        const int64_t since = static_cast<int64_t>(battleTime) - attacker->getLastAttackTime();
        double targetX = 0;
        double targetY = 0;
        IBattleTarget* target = attacker->getTarget();
        // Aiming by finger waits until the recovery from the last attack is over. The second test
        // allows it in the first kRecoverTicks ticks of battle, whatever the last attack time
        // says.
        if (m_MouseTarget && (since > kRecoverTicks || battleTime < kRecoverTicks)) {
            // Pulled back away from the finger, never to the right.
            const rt::Point place =
                BattleView::getScreenPosition(m_Entity->getSide(), m_Entity->getPosition());
            const double dx = std::min(std::trunc(place.x - m_MouseTargetX), 0.0);
            const double dy = place.y - m_MouseTargetY;
            // The pull grows with the squared distance and stops at kAimDistance: half of
            // kAimRangeSquared gives half the distance. With the finger on the entity both
            // differences are 0, so the offset is 0 as well.
            const double weight = engine::MathUtils::clamp((dx * dx + dy * dy) / kAimRangeSquared, 0, 1);
            const double angle = std::atan2(dy, dx);
            targetX = weight * kAimDistance * std::cos(angle);
            targetY = weight * kAimDistance * std::sin(angle);
        } else if (target) {
            const rt::Point own = BattleView::getScreenPosition(m_Entity->getSide(), m_Entity->getPosition());
            const rt::Point aimed = BattleView::getScreenPosition(target->getSide(), target->getPosition());
            // Points from the target to the entity, so the lean is away from the target. With the
            // entity at x 100 and the target at x 300 on one row, the angle is pi and the offset
            // is -kAimDistance.
            const double angle = std::atan2(own.y - aimed.y, own.x - aimed.x);
            targetX = kAimDistance * std::cos(angle);
            targetY = kAimDistance * std::sin(angle);
        } else if (untilAttack > kWindUpTicks) {
            targetX = 0;
        } else {
            // Without a target, the last kWindUpTicks before an attack lean side 1 to negative x
            // and the other side to positive x.
            targetX = m_Entity->getSide() == 1 ? -kAimDistance : kAimDistance;
        }
        m_TargetOffsetX = targetX;
        m_TargetOffsetY = targetY;
        ease = since < kRecoverTicks && battleTime > kRecoverTicks ? kEaseFast : kEaseSlow;
    }
    // Each call covers a fixed share of what is left: with a share of 0.5 and a target of 8, the
    // offset goes 0, 4, 6, 7. An entity that is no attacker eases towards the last target set.
    m_CurrentOffsetX += ease * (m_TargetOffsetX - m_CurrentOffsetX);
    m_CurrentOffsetY += ease * (m_TargetOffsetY - m_CurrentOffsetY);
}

void ViewEntity::updateShake(int32_t continuousTime) {
    const double remaining =
        static_cast<double>(std::max<int64_t>(static_cast<int64_t>(m_EndShakeTime) - continuousTime, 0));
    // Fades linearly to 0 as the end time nears. At a share of 0.5, a draw of 0.75 gives a quarter
    // of kShakeDistance.
    const double share = remaining / BattleView::kShakeFrameTime;
    // Both numbers are drawn even when no shake is left, so each update of an active entity uses
    // up two values of the shared source.
    const double u = random();
    const double v = random();
    m_ShakeOffsetX = share * (2 * u - 1) * BattleView::kShakeDistance;
    m_ShakeOffsetY = share * (2 * v - 1) * BattleView::kShakeDistance;
}

double ViewEntity::getOffsetX() const {
    return m_ShakeOffsetX + m_CurrentOffsetX;
}

double ViewEntity::getOffsetY() const {
    return m_ShakeOffsetY + m_CurrentOffsetY;
}

// ---- death, revival and the dance ------------------------------------------------------------

void ViewEntity::clearOffset() {
    // Current offsets are cleared along with their targets, so the entity snaps back instead of
    // easing. The shake end time stays, so a shake still running returns with the next update.
    m_TargetOffsetX = 0;
    m_TargetOffsetY = 0;
    m_CurrentOffsetX = 0;
    m_CurrentOffsetY = 0;
    m_ShakeOffsetX = 0;
    m_ShakeOffsetY = 0;
    m_MouseTarget = false;
}

// Body and shadow are only detached, so reviveEntity can attach the same models again. The effect
// is released.
void ViewEntity::killEntity() {
    // A chest or an art-less beast lacks some of the parts: those are skipped.
    if (m_Main)
        m_Main->removeFromParent(false);
    if (m_Shadow)
        m_Shadow->removeFromParent(false);
    viewEntityRelease(m_Effect);
    if (m_Tomb)
        addChildAt(m_Tomb, 0);
    clearOffset();
}

void ViewEntity::reviveEntity() {
    if (m_Main)
        addChildAt(m_Main, 0);
    // Inserted at 0 after the body, which moves the body up and restores the shadow as the first
    // child.
    if (m_Shadow)
        addChildAt(m_Shadow, 0);
    if (m_Tomb)
        m_Tomb->removeFromParent(false);
}

void ViewEntity::dance() {
    clearOffset();
    if (m_Main)
        startDance();
}

void ViewEntity::startDance() {
    gpu2d::animation::Juggler* juggler = viewEntityJuggler();
    if (!m_Main || !juggler)
        return;
    const double delayDraw = random();
    const double lengthDraw = random();
    // A jump lasts 0.25 to 0.35 seconds each way and starts up to 0.1 late, so entities do not
    // move in unison. At the upper limits this takes 0.8 seconds, which kDanceCycleSeconds must
    // exceed for the rest to have a length.
    const double jump = 0.25 + 0.1 * lengthDraw;
    const double delay = 0.1 * delayDraw;
    // The callbacks hold the entity weakly, so a running tween does not keep it alive.
    const std::weak_ptr<ViewEntity> self = sharedAs<ViewEntity>();
    auto up = std::make_shared<gpu2d::animation::Tween>(m_Main, jump, "easeOut");
    up->setDelay(delay);
    up->moveTo(0, kDanceHeight);
    up->setRepeatCount(2);
    up->setReverse(true);
    // A raw pointer, because a shared one stored in the tween's own callback would keep the tween
    // alive forever.
    gpu2d::animation::Tween* upTween = up.get();
    up->setOnUpdate([self, upTween] {
        if (const auto entity = self.lock())
            entity->onUpdateJump(*upTween);
    });
    // Holds the rest of the cycle so that every jump takes the same time.
    auto rest =
        std::make_shared<gpu2d::animation::Tween>(m_Main, kDanceCycleSeconds - delay - 2 * jump, "linear");
    rest->setOnComplete([self] {
        if (const auto entity = self.lock())
            entity->onDanceComplete();
    });
    up->setNextTween(rest);
    juggler->add(up);
}

void ViewEntity::onUpdateJump(gpu2d::animation::Tween& tween) {
    auto* model = dynamic_cast<engine::Model*>(tween.target().get());
    if (!model)
        return;
    const double progress = tween.progress();
    // Stretches the body with the jump: progress 0 is the normal shape, and progress 1 is 0.95
    // wide and 1.3 high.
    model->setScale(1 - 0.05 * progress, 1 + 0.3 * progress);
}

// Starts the next cycle with new random draws, and ends the chain once the body is gone.
void ViewEntity::onDanceComplete() {
    if (m_Main)
        startDance();
}

void ViewEntity::destroy() {
    // Must come before the loop, since the tweens are looked up by the body pointer that the loop
    // resets.
    if (gpu2d::animation::Juggler* juggler = viewEntityJuggler(); juggler && m_Main)
        juggler->removeTweens(m_Main.get());
    for (std::shared_ptr<engine::Model>* model : {&m_Main, &m_Tomb, &m_Effect, &m_Shadow}) {
        if (!*model)
            continue;
        (*model)->removeFromParent(false);
        (*model)->dispose();
        model->reset();
    }
}

} // namespace game::battle
