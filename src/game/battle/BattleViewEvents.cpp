// What the battle view shows and plays for each battle event: attacks in
// flight, hits and their impacts, floating texts, knock-outs and revivals,
// skills and statuses, ready markers, coin bursts, the lunar-frenzy banner
// and the end-of-battle dance.

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterSkillEffectVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/MonsterStatusVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/Model.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleCharge.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleMonsterHud.h"
#include "game/battle/BattleReadyText.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/BattleStatChange.h"
#include "game/battle/BattleStatusEffect.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleView.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/battle/ViewEntity.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "managers/platform/DeviceCapabilitiesManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game::battle {

namespace {

// Names an entity in trace lines as side and position: side 1, position 2 becomes "1:2".
std::string battleEventsCell(const BattleEntity& entity) {
    return std::to_string(entity.getSide()) + ":" + std::to_string(entity.getPosition());
}

// The shortest decimal form: an integral value without a decimal point.
std::string battleEventsNumber(double value) {
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer always suffices and
    // the error code needs no test. to_chars writes no closing zero, hence the string is built
    // from the two pointers. 12.0 gives "12" and 0.25 gives "0.25".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Null for a null argument and for an object that is no BattleEntity; callers have to expect both.
BattleEntity* battleEventsEntity(IBattleEntity* entity) {
    return dynamic_cast<BattleEntity*>(entity);
}

} // namespace

bool BattleView::isLowMemory() {
    // A hook, when set, answers in place of the device check.
    if (s_IsLowMemory)
        return s_IsLowMemory();
    return managers::DeviceCapabilitiesManager::isLowMemory();
}

void BattleView::trace(const std::string& line) {
    // Without a hook the line is dropped, though the caller has already built the string.
    if (s_Trace)
        s_Trace(line);
}

void BattleView::playSound(std::string_view name) {
    // Traced before playing, so the trace records that the sound was asked for, not that it was
    // heard.
    trace("sound " + std::string(name));
    managers::SoundManager::play(name, 0, rt::Value::null());
}

void BattleView::playSoundById(int32_t id) {
    trace("sound #" + std::to_string(id));
    managers::SoundManager::playById(id, 0, rt::Value::null());
}

// ---- entities ----------------------------------------------------------------------------

void BattleView::onAddEntity(BattleEvent& event) {
    addEntity(event.m_TargetEntity);
}

// The cast also gives null for an event without a target, which is then ignored.
void BattleView::onRemoveEntity(BattleEvent& event) {
    // A chest keeps its graphic: it is moved off the screen instead.
    if (dynamic_cast<BattleMonster*>(event.m_TargetEntity.get()))
        removeEntity(event.m_TargetEntity.get());
}

// ---- attacks -----------------------------------------------------------------------------

void BattleView::onStartAttack(BattleEvent& event) {
    // The charge needs a graphic at both ends. The start sound and the removal of the ready marker
    // don't depend on that and happen for every attack that has its info.
    const auto& info = event.m_AttackInfo;
    if (!info)
        return;
    BattleEntity* attacker = battleEventsEntity(info->getAttacker());
    BattleEntity* defender = battleEventsEntity(info->getDefender());
    ViewEntity* from = getEntityGraphic(attacker);
    ViewEntity* to = getEntityGraphic(defender);
    if (from && to) {
        const double dx = to->x() - from->x();
        const double dy = to->y() - from->y();
        auto charge = std::make_shared<BattleCharge>(info);
        charge->setX(from->x());
        charge->setY(from->y());
        // The charge starts at the attacker and is laid along the line to the defender. With dx 30
        // and dy 40 it is 50 long and turned by about 0.93 radians; atan2 also copes with dx = 0.
        // Both values are taken once, so a later move of either graphic does not bend the path.
        charge->setLength(std::sqrt(dx * dx + dy * dy));
        charge->setRotation(std::atan2(dy, dx));
        m_DisplayEffects->addChild(charge);
        m_AttackCharges.push_back(charge);
        // Pushed together with the charge, so that the same index stands for the same attack in
        // both lists. Whatever removes from one has to remove from the other.
        m_AttackInfos.push_back(info);
        trace("charge " + battleEventsCell(*attacker) + " -> " + battleEventsCell(*defender));
    }
    playSoundAttackStart(*info);
    // The attacker has made its move, so its marker goes now instead of at the next
    // updateReadyTexts.
    removeReadyText(attacker);
}

// Prefers the sound of the attacker's element. The common start sound is played if there is no
// attacker, no such element, or the element's sound id is -1.
void BattleView::playSoundAttackStart(const BattleAttackInfo& info) {
    if (IBattleAttacker* attacker = info.getAttacker()) {
        const auto element = managers::ElementManager::getElement(rt::Value(attacker->getElementId()));
        if (element && element->m_AttackSoundId != -1) {
            playSoundById(element->m_AttackSoundId);
            return;
        }
    }
    playSound("battle_attack_start");
}

// Moves each charge to the current battle time and retires those that are done. During a pause it
// returns at once, so charges neither move nor fade.
void BattleView::updateAttackCharges() {
    if (m_Simulation->isBattlePaused())
        return;
    const int32_t time = m_Simulation->getBattleTime();
    size_t index = 0;
    // The index advances only past a charge that stays. After removeCharge the same index is
    // looked at again, which relies on the next charge having moved into that slot.
    while (index < m_AttackCharges.size()) {
        // A reference into the list, no longer valid once removeCharge has run; both removing
        // paths leave it alone afterwards.
        const auto& charge = m_AttackCharges[index];
        charge->update(time);
        if (charge->attackDone(time)) {
            playSound("battle_attack_hit");
            removeCharge(index);
            continue;
        }
        if (!m_Simulation->isBattleEnded()) {
            ++index;
            continue;
        }
        // Still flying at the end: it fades out and never lands.
        if (charge->alpha() > 0) {
            // Fades a step on each call and is removed on the first call that finds nothing left.
            // With a step of 0.25 an opaque charge is dimmed four times and goes on the fifth
            // call.
            charge->setAlpha(charge->alpha() - kChargeFadeStep);
            ++index;
            continue;
        }
        removeCharge(index);
    }
}

void BattleView::onTakeDamage(BattleEvent& event) {
    if (event.m_AttackInfo)
        showDamage(*event.m_AttackInfo);
}

void BattleView::showDamage(const BattleAttackInfo& info) {
    // Each missing piece only skips its own part of the picture.
    BattleEntity* defender = battleEventsEntity(info.getDefender());
    // The defender is the one piece that everything below needs; a missing graphic or attacker
    // costs only the shake or the impact effect.
    if (!defender)
        return;
    ViewEntity* graphic = getEntityGraphic(defender);
    // Feeds the trace line alone. It names the size that was chosen, even if that size has no file
    // and no effect was added, and stays "none" without a graphic or an attacker.
    std::string size = "none";
    if (graphic) {
        if (defender->isActive())
            shakeEntity(defender);
        if (IBattleAttacker* attacker = info.getAttacker()) {
            std::string file;
            const double percent = info.percentDamage();
            // On a low-memory device the share of damage is not looked at: every hit takes the
            // medium effect.
            if (isLowMemory()) {
                file = attacker->getAttackImpactMediumEffect();
                // Otherwise the limits are strict: a share of exactly 0.5 is still medium and
                // exactly 0.2 is small, while 0.51 is large.
                size = "medium";
            } else if (percent > 0.5) {
                file = attacker->getAttackImpactLargeEffect();
                size = "large";
            } else if (percent > 0.2) {
                file = attacker->getAttackImpactMediumEffect();
                size = "medium";
            } else {
                file = attacker->getAttackImpactSmallEffect();
                size = "small";
            }
            if (!file.empty())
                addEffect(file, kBackgroundAnimName, *graphic);
        }
    }
    trace("hit " + battleEventsCell(*defender) + " effect " + size + " percent " +
          battleEventsNumber(info.percentDamage()));
    if (dynamic_cast<BattleMonster*>(defender)) {
        const double damage = info.getFinalDamage();
        // Rounds halves up for display: 12.5 shows as 13 and 12.4 as 12. The trace suffix keeps
        // the unrounded damage.
        const double rounded = std::floor(damage + 0.5);
        showStatChange(*defender, "-" + battleEventsNumber(rounded), {},
                       " damage " + battleEventsNumber(damage));
        // Monsters are finished here. What follows is for chests, which show coins and no damage
        // number.
        return;
    }
    auto* chest = dynamic_cast<BattleTreasure*>(defender);
    if (!chest)
        return;
    if (graphic)
        graphic->updateFilename();
    // Worked out from side and position instead of the graphic, so the coins have a place even
    // when the chest has no graphic.
    const rt::Point point = getScreenPosition(chest->getSide(), chest->getPosition());
    const int32_t amount = chest->getLastHitAmount();
    trace("burst " + std::to_string(amount) + " at " + battleEventsNumber(point.x) + " " +
          battleEventsNumber(point.y));
    std::shared_ptr<gpu2d::display::DisplayObject> burst;
    // The hook builds the burst. If it is unset or returns null, the amount and place are logged
    // and the hit ends there.
    if (s_CreateBurst)
        burst = s_CreateBurst(amount);
    if (!burst) {
        rt::Log::info("BattleView", "coin burst of " + std::to_string(amount) + " at " +
                                        battleEventsNumber(point.x) + " " + battleEventsNumber(point.y));
        return;
    }
    burst->setX(point.x);
    burst->setY(point.y);
    // Bursts share this list, so code that walks m_LunarAnimations has to expect them there.
    m_LunarAnimations.push_back(burst);
    m_TouchableHud->addChild(burst);
}

// ---- one-shot effects ----------------------------------------------------------------------

std::shared_ptr<engine::Model> BattleView::addEffect(const std::string& filename, const std::string& animName,
                                                     const gpu2d::display::DisplayObject& target) {
    // Borrows a model from the effects pool, plays it at the target and leaves it to updateEffects
    // to give it back. Null when no model could be had, and then nothing was added.
    auto model = managers::ModelManager::acquireModelFromSimplePool(kPoolEffects, filename, animName,
                                                                    effectImageManagerOptions());
    if (!model)
        return nullptr;
    // A pooled model may have been played before, so it starts from its first frame.
    model->gotoAndPlay(0);
    // The position is copied once: the effect stays where it began even if the target moves on.
    model->setX(target.x());
    model->setY(target.y());
    m_DisplayEffects->addChild(model);
    m_Effects.push_back(model);
    return model;
}

// Returns each effect to the pool after its animation has run through once.
void BattleView::updateEffects() {
    size_t index = 0;
    while (index < m_Effects.size()) {
        // Held by value, because the erase below drops the list's own reference while the model is
        // still in use.
        const auto model = m_Effects[index];
        if (model->getCompleteCount() <= 0) {
            ++index;
            continue;
        }
        model->removeFromParent(false);
        m_Effects.erase(m_Effects.begin() + static_cast<std::ptrdiff_t>(index));
        // Without this reset the next user of the pooled model would find it complete at the first
        // update and lose the effect at once.
        model->resetCompleteCount();
        managers::ModelManager::releaseModelToSimplePool(kPoolEffects, model);
    }
}

// ---- knock-outs, heals, statuses, skills ---------------------------------------------------

void BattleView::onKillMonster(BattleEvent& event) {
    BattleEntity* entity = event.m_TargetEntity.get();
    if (!entity)
        return;
    if (ViewEntity* graphic = getEntityGraphic(entity)) {
        // Applies to any entity that has a graphic, while the knock-out text below is for
        // monsters.
        graphic->killEntity();
        if (dynamic_cast<BattleMonster*>(entity)) {
            if (const auto file = managers::UIManager::getImageFilename(kEffectKoTextTag, 0);
                file && !file->empty())
                addEffect(*file, kBackgroundAnimName, *graphic);
        }
    }
    trace("ko " + battleEventsCell(*entity));
    removeReadyText(entity);
    // Hidden, not destroyed, so that onReviveMonster can simply show the bar again.
    if (BattleMonsterHud* bar = getMonsterHud(entity))
        bar->setVisible(false);
    playSound("battle_attack_kill");
}

// Reverses the graphic and the bar from onKillMonster. No ready marker is put back here;
// updateReadyTexts adds one when the entity qualifies.
void BattleView::onReviveMonster(BattleEvent& event) {
    BattleEntity* entity = event.m_TargetEntity.get();
    if (ViewEntity* graphic = getEntityGraphic(entity))
        graphic->reviveEntity();
    if (BattleMonsterHud* bar = getMonsterHud(entity))
        bar->setVisible(true);
}

void BattleView::onTakeHeal(BattleEvent& event) {
    // A heal of zero or less shows no text.
    if (event.m_Heal <= 0 || !event.m_TargetEntity)
        return;
    showStatChange(*event.m_TargetEntity,
                   "+" + std::to_string(event.m_Heal) + " " + managers::LocalizationManager::msg("HEALTH"),
                   {});
}

void BattleView::onApplyStatus(BattleEvent& event) {
    if (event.m_Status)
        showStatus(*event.m_Status);
}

// The two popups are independent. When both apply, showStatChange starts the second later, so they
// don't cover each other.
void BattleView::showStatus(const BattleStatusEffect& status) {
    const auto& vo = status.getStatus();
    BattleEntity* target = status.getTarget();
    if (!vo || !target)
        return;
    if (vo->m_ShowPopup) {
        // A status without an icon passes an empty file name.
        const std::string icon = vo->m_StatusIcon ? vo->m_StatusIcon->getFilename() : std::string();
        showStatChange(*target, managers::LocalizationManager::msg(vo->m_PopupString), icon);
    }
    // Gains alone are shown: a zero or negative change of power gives no text.
    if (vo->m_PowerPopup && status.getPowerDelta() > 0) {
        showStatChange(*target,
                       "+" + battleEventsNumber(status.getPowerDelta()) + " " +
                           managers::LocalizationManager::msg("POW"),
                       {});
    }
}

void BattleView::onApplySkill(BattleEvent& event) {
    if (event.m_Skill)
        showSkill(*event.m_Skill);
}

void BattleView::showSkill(const BattleSkill& skill) {
    const auto& vo = skill.getSkill();
    if (!vo)
        return;
    // Effects and sounds are separate and each may be absent; a skill with neither shows and plays
    // nothing.
    if (vo->m_Effects) {
        for (const rt::Value& value : vo->m_Effects->items()) {
            const auto record = value.as<engine::vo::MonsterSkillEffectVO>();
            if (!record || !record->m_Filename || !record->m_Filename->isSet())
                continue;
            // The target is looked up for each record, so one skill can put effects on different
            // entities. A target without a graphic skips its own record alone.
            ViewEntity* graphic = getEntityGraphic(skill.getTarget(record->m_Target));
            if (!graphic)
                continue;
            const auto model = addEffect(record->m_Filename->getFilename(), record->m_Anim, *graphic);
            // White would leave the colours as they are, so no tint is set for it.
            if (model && record->m_Tint != 0xFFFFFF) {
                const auto tint = static_cast<uint32_t>(record->m_Tint);
                // Splits the packed colour into shares from 0 to 1: 0xFF8000 gives 1.0, about 0.5
                // and 0.
                model->setTint(((tint >> 16) & 0xFF) / 255.0, ((tint >> 8) & 0xFF) / 255.0,
                               (tint & 0xFF) / 255.0, 0, 0, 0);
            }
        }
    }
    if (vo->m_Sounds) {
        for (const int32_t id : vo->m_Sounds->items())
            playSoundById(id);
    }
}

// ---- floating texts -------------------------------------------------------------------------

void BattleView::showStatChange(const BattleEntity& entity, const std::string& text,
                                const std::string& iconFilename, const std::string& traceSuffix) {
    // Texts over one entity take turns: each starts now or when the slot after the previous one
    // opens, whichever is later. With a delay of 10, two texts at time 100 start at 100 and 110,
    // and one at time 200 starts at 200.
    int32_t start = m_Simulation->getContinuousTime();
    // Entities are told apart by address, so texts over different entities don't wait for each
    // other.
    auto next = std::find_if(m_EntityStatusStartTime.begin(), m_EntityStatusStartTime.end(),
                             [&entity](const NextText& each) { return each.entity == &entity; });
    if (next != m_EntityStatusStartTime.end())
        start = std::max(start, next->time);
    else
        next = m_EntityStatusStartTime.insert(m_EntityStatusStartTime.end(), NextText{&entity, 0});
    // Every path reaches this with a valid entry, so the 0 given to a new one is always
    // overwritten. Old entries can stay, as a time already past loses to the current time in the
    // max above.
    next->time = start + BattleStatChange::kDelayTime;
    auto change = std::make_shared<BattleStatChange>(text, iconFilename);
    change->setStartTime(start);
    const rt::Point point = getScreenPosition(entity.getSide(), entity.getPosition());
    change->setX(point.x);
    change->setY(point.y);
    m_StatusNumbers.push_back(change);
    m_DisplayHud->addChild(change);
    trace("text " + battleEventsCell(entity) + " \"" + text + "\" start " + std::to_string(start) +
          traceSuffix);
}

void BattleView::updateStatChanges() {
    // Must be the same clock that showStatChange took the start from; battle time would not match.
    const int32_t time = m_Simulation->getContinuousTime();
    size_t index = 0;
    while (index < m_StatusNumbers.size()) {
        // A copy is needed: removeStatChange takes a reference, and one into the list would be
        // changed or destroyed by its own erase.
        const auto text = m_StatusNumbers[index];
        text->update(time);
        if (text->isComplete(time))
            removeStatChange(text);
        else
            ++index;
    }
}

// The caller has to own the text through the call, because it is used again after the list has let
// go of it.
void BattleView::removeStatChange(const std::shared_ptr<BattleStatChange>& text) {
    std::erase(m_StatusNumbers, text);
    text->removeFromParent(true);
    text->cleanup();
}

// ---- ready markers ----------------------------------------------------------------------------

BattleReadyText* BattleView::getReadyText(const BattleEntity* entity) const {
    for (const Ready& ready : m_ReadyTexts) {
        if (ready.entity == entity)
            return ready.marker.get();
    }
    return nullptr;
}

// Brings the markers in line with the simulation on each call. Adding and removing both do nothing
// if the state is already right, so it can run as often as wanted.
void BattleView::updateReadyTexts() {
    const int32_t time = m_Simulation->getBattleTime();
    for (const auto& entity : m_Simulation->getActiveEntities(1)) {
        IBattleAttacker* attacker = entity->asAttacker();
        if (!attacker)
            continue;
        // A marker stays only while the attacker is ready, has no target yet and is not frozen;
        // failing any one of these takes it off.
        if (!attacker->isAttackReady(time) || attacker->getTarget() || entity->isAtbFrozen())
            removeReadyText(entity.get());
        else
            addReadyText(*entity);
    }
}

void BattleView::addReadyText(const BattleEntity& attacker) {
    // Besides a second marker, this stops the ready sound from being played again on every update.
    if (getReadyText(&attacker))
        return;
    const rt::Point point = getScreenPosition(attacker.getSide(), attacker.getPosition());
    auto marker = std::make_shared<BattleReadyText>();
    marker->setX(point.x + kReadyTextOffsetX);
    marker->setY(point.y + kReadyTextOffsetY);
    m_DisplayHud->addChild(marker);
    // Holds a bare pointer to the entity, and removeReadyText reads the position through it for
    // the trace. The marker must therefore be removed while the entity still exists.
    m_ReadyTexts.push_back(Ready{&attacker, marker});
    trace("ready " + std::to_string(attacker.getPosition()) + " on");
    playSound("battle_attack_ready");
}

// Does nothing without a marker. A null entity matches none either, since markers are made from
// real entities, so the position is never read through null.
void BattleView::removeReadyText(const BattleEntity* entity) {
    for (auto it = m_ReadyTexts.begin(); it != m_ReadyTexts.end(); ++it) {
        if (it->entity != entity)
            continue;
        // Keeps the marker alive after its entry is erased.
        const auto marker = it->marker;
        m_ReadyTexts.erase(it);
        marker->cleanup();
        marker->removeFromParent(true);
        trace("ready " + std::to_string(entity->getPosition()) + " off");
        return;
    }
}

// ---- lunar frenzy and the end -------------------------------------------------------------------

void BattleView::createLunarFrenzy() {
    const auto tag = managers::UIManager::getImageFile("lunar_frenzy", 0);
    // Without a usable file no banner is built here, and onLunarFrenzy then goes straight on to
    // hiding the speed buttons.
    if (!tag || !tag->isSet())
        return;
    auto params = rt::Object::create();
    // The banner plays once, and its completion is what takes it off the screen.
    params->set("looping", rt::Value(false));
    m_LunarFrenzy = managers::ModelManager::getModel(tag->getFilename(), tag->animName, rt::Value(params));
    m_LunarFrenzy->m_IsLooping = false;
}

void BattleView::onLunarFrenzy(BattleEvent&) {
    // Guards the banner and its sound only; the speed buttons are hidden either way.
    if (m_LunarFrenzy && m_ShowLunarFrenzy) {
        addChild(m_LunarFrenzy);
        m_LunarFrenzy->gotoAndPlay(0);
        m_LunarFrenzy->setX(s_StageWidth * 0.5);
        m_LunarFrenzy->setY(s_StageHeight * 0.5);
        // The handle is kept because onLunarFrenzyComplete needs it to remove this handler. A new
        // one is added for each showing.
        m_FrenzyListener = m_LunarFrenzy->addEventListener(
            engine::Model::kEventAnimComplete, [this](gpu2d::events::Event&) { onLunarFrenzyComplete(); });
        playSound("lunar_frenzy");
    }
    hideSpeedButton();
}

void BattleView::onLunarFrenzyComplete() {
    // Left in place, the old handler would fire along with the new one at the next showing. The
    // model itself stays in m_LunarFrenzy.
    m_LunarFrenzy->removeEventListener(engine::Model::kEventAnimComplete, m_FrenzyListener);
    m_LunarFrenzy->removeFromParent(false);
}

void BattleView::onBattleEnded(BattleEvent&) {
    // The HUD takes over the monsters' index. If it was in front of them, at 5 with the monsters
    // at 2, it goes to 2 and they move up to 3, so they are drawn over it while they dance.
    setChildIndex(m_DisplayHud.get(), getChildIndex(m_DisplayMonsters.get()));
    startDance();
}

void BattleView::startDance() {
    int32_t dancers = 0;
    for (const auto& entity : m_Simulation->getActiveEntities(0)) {
        if (ViewEntity* graphic = getEntityGraphic(entity.get())) {
            graphic->dance();
            // Counts the entities that really dance: one without a graphic is left out. The trace
            // line is written even for 0.
            ++dancers;
        }
    }
    trace("dance " + std::to_string(dancers));
}

} // namespace game::battle
