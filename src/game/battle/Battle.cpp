/*
 * Runs one battle from loading to rating, with or without a display. Adding monsters, items and
 * treasure hands them to the simulation and, when there is a view, requests their art from
 * ModelManager. update() waits until the models have loaded, starts the battle, and from the next
 * call on steps the simulation first and the view second. isFinished() joins the tap flag with a
 * delay after the simulation's end. Static helpers build a random mirror party and work out the
 * time limit for the third star. destroy() takes down listener, simulation, view and art in that
 * order.
 */
#include "game/battle/Battle.h"

#include "art/BitmapFonts.h"
#include "engine/app/Globals.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterSkillEffectVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/MonsterStatusTypeVO.h"
#include "engine/creatures/vo/MonsterStatusVO.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/Model.h"
#include "engine/util/MathUtils.h"
#include "game/battle/BattleAttackLine.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleMonsterHud.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleStatChange.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/BattleView.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/player/Player.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Touch.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/events/TouchPhase.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "managers/platform/DeviceCapabilitiesManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <bitset>
#include <cmath>
#include <limits>
#include <utility>

namespace game::battle {

// The simulation is dereferenced without a check throughout, so it must not be null. A null view
// is allowed and ends the constructor early: no stage listener, no pooled effects, and neither
// BattleAttackLine nor BattleMonsterHud is initialised.
Battle::Battle(std::shared_ptr<TimeActiveSimulation> simulation, std::shared_ptr<BattleView> view)
    : m_Simulation(std::move(simulation)), m_View(std::move(view)),
      m_Sprite(std::make_shared<gpu2d::display::Sprite>()) {
    m_ThreeStarTime = thirdStarTime(nullptr);
    if (!m_View)
        return;
    m_Sprite->addChild(m_View);
    if (Globals::stage) {
        // The handler captures this, so the registration must not outlive the battle; destroy()
        // passes the stored handle back to remove it.
        m_TouchListener = Globals::stage->addEventListener(
            gpu2d::events::TouchEvent::TOUCH, [this](gpu2d::events::Event& event) {
                if (auto* touch = dynamic_cast<gpu2d::events::TouchEvent*>(&event))
                    onTouch(*touch);
            });
        m_ListensToStage = true;
    }
    // The KO text depends on no particular monster or skill, so it is pooled here rather than in
    // addMonsterEffects().
    if (const auto koText = managers::UIManager::getImageFile(BattleView::kEffectKoTextTag, 0);
        koText && koText->isSet())
        addToEffectPool(koText->getFilename(), kBattleEffectAnimName, 3);
    BattleAttackLine::init();
    BattleMonsterHud::init();
}

Battle::~Battle() = default;

bool Battle::hasStage() {
    return Globals::stage != nullptr;
}

void Battle::init() {
    BattleRecordData::init();
    // The fonts need the GPU; a display-free run has none and needs none.
    if (!Globals::stage)
        return;
    art::BitmapFonts::registerPair("battleItemCooldown", kCooldownFontName);
    art::BitmapFonts::registerPair("battleScroll", kStatChangeFontName);
    art::BitmapFonts::registerPair("battleScrollC", kStatChangeCFontName);
}

Battle::MonsterList Battle::createMonstersFromPlayer(Player& player) {
    MonsterList pets;
    for (const auto& pet : player.createPartyAsPets(false, 0, -1))
        pets.push_back(pet);
    return createMonstersFromPets(pets);
}

// Turns each pet into a new monster in a randomly drawn place. The result has six entries whatever
// the input; unused ones stay null, which addMonsters() reads as empty positions.
Battle::MonsterList Battle::createMonstersFromPets(const MonsterList& pets) {
    MonsterList slots(kMaxPartySize);
    size_t free = slots.size();
    for (const auto& pet : pets) {
        if (!pet)
            continue;
        if (free == 0) {
            // A party holds six; drawing a place for a seventh would never end.
            rt::Log::info("Battle", "createMonstersFromPlayer: no place for pet " +
                                        std::to_string(pet->id()) + ", left out");
            continue;
        }
        // The floored draw is 0, 1 or 2, so the level shifts by -1, 0 or +1 and is then held
        // within 1 to 25. A pet of level 10 gives 9, 10 or 11; one of level 25 gives 24 or 25.
        const int32_t level = std::clamp(
            static_cast<int32_t>(pet->level() + std::floor(engine::MathUtils::random() * 3) - 1), 1, 25);
        const auto tag = managers::MonsterManager::rollMonsterWithRarity(pet->tag()->getRarityId());
        auto monster = std::make_shared<engine::Monster>(tag, level, rt::Value::null());
        size_t slot = 0;
        // Draws again until a free place comes up, which can end only because free was checked
        // above. The size test stands first so that an index of 6, from a draw of exactly 1.0, is
        // redrawn and not read out of range.
        do {
            slot = static_cast<size_t>(std::floor(engine::MathUtils::random() * kMaxPartySize));
        } while (slot >= slots.size() || slots[slot]);
        slots[slot] = std::move(monster);
        --free;
    }
    return slots;
}

// Rounds base + mean rarity order * perOrder to whole seconds and returns milliseconds. With a
// base of 60, 10 per order and orders 2 and 3, the mean is 2.5, the sum 85 and the result 85000.
// Null spawns, unknown definitions and unknown rarities are left out of both sum and count; if
// nothing is left, the base alone decides.
int32_t Battle::thirdStarTime(const std::vector<std::shared_ptr<managers::vo::SpawnInfoVO>>* spawns) {
    double meanOrder = 0;
    if (spawns) {
        double sum = 0;
        int32_t count = 0;
        for (const auto& spawn : *spawns) {
            if (!spawn)
                continue;
            const auto tag = managers::MonsterManager::getTagById(spawn->m_MonsterId);
            if (!tag)
                continue;
            try {
                sum += managers::MonsterRarityManager::getRarityOrder(rt::Value(tag->getRarityId()));
            } catch (const rt::Error&) {
                // A definition with an unknown rarity counts like a missing one.
                continue;
            }
            ++count;
        }
        if (count > 0)
            meanOrder = sum / count * 1000.0;
    }
    const double base = Macro::getVal(Macro::kBattleThirdStarTimeSeconds, 0, 0);
    const double perOrder = Macro::getVal(Macro::kBattleThirdStarTimeSeconds, 0, 1);
    const double seconds = std::floor((base * 1000.0 + meanOrder * perOrder) / 1000.0 + 0.5);
    // Content decides the value: keep it in range rather than overflow.
    const double limit = std::numeric_limits<int32_t>::max() / 1000;
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // here and never reaches the integer cast. The upper limit is 2147483 seconds, which still
    // fits an int32_t after the multiplication by 1000.
    if (!(seconds > -limit))
        return 0;
    return static_cast<int32_t>(std::min(seconds, limit)) * 1000;
}

int32_t Battle::thirdStarTimeFromMonsters(const MonsterList* monsters) {
    if (!monsters)
        return thirdStarTime(nullptr);
    std::vector<std::shared_ptr<managers::vo::SpawnInfoVO>> spawns;
    for (const auto& monster : *monsters) {
        if (monster)
            spawns.push_back(monster->createSpawnInfo());
    }
    // The spawn vector is local, which is enough because thirdStarTime() only reads it during the
    // call.
    return thirdStarTime(spawns.empty() ? nullptr : &spawns);
}

void Battle::setStartActions(StartActionList actions) {
    m_Simulation->setStartActions(std::move(actions));
}

// Called once a frame. The call that finds all models loaded only starts the battle; stepping
// begins with the following call. m_Loaded is never reset, so later loading does not pause a
// battle that is under way.
void Battle::update() {
    if (m_Destroyed)
        return;
    if (m_Loaded) {
        updateBattle();
        return;
    }
    if (managers::ModelManager::allLoaded()) {
        m_Loaded = true;
        startBattle();
    }
}

void Battle::updateBattle() {
    // The simulation steps first so that the view works from this frame's state.
    m_Simulation->update();
    if (m_View)
        m_View->update();
}

void Battle::startBattle() {
    if (m_View) {
        m_View->startBattle();
        return;
    }
    // Without a view there is no count-down: the simulation starts at once.
    m_Simulation->startBattle();
}

// Any touch counts as activity for the input manager, but only a finished touch after the
// simulation has ended closes the battle. Taps during the fight leave m_Finished alone.
void Battle::onTouch(gpu2d::events::TouchEvent& event) {
    managers::InputManager::resetLastEventTime();
    if (!Globals::stage)
        return;
    if (event.getTouch(Globals::stage, gpu2d::events::TouchPhase::ENDED, -1) && m_Simulation->isBattleEnded())
        m_Finished = true;
}

// Clears the end flag, the wait and the stars before starting again, since a leftover m_Finished
// would make isFinished() true at once. The art stays loaded and m_Loaded stays set, so the start
// does not wait for models.
void Battle::restart() {
    m_Simulation->restart();
    if (m_View)
        m_View->restart();
    m_Finished = false;
    m_FinishedTimer = -1;
    m_StarRating = 0;
    startBattle();
}

void Battle::addMonsters(const MonsterList& monsters, int32_t side) {
    for (size_t position = 0; position < monsters.size(); ++position) {
        if (monsters[position])
            addMonster(monsters[position], side, static_cast<int32_t>(position));
    }
}

// Side and position are set before the simulation receives the entity. The monster pointer must
// not be null; addMonsters() filters empty positions before calling.
void Battle::addMonster(const std::shared_ptr<engine::Monster>& monster, int32_t side, int32_t position) {
    auto beast = std::make_shared<BattleMonster>(monster);
    beast->setSide(side);
    beast->setPosition(position);
    addMonsterEffects(*beast);
    m_Simulation->addEntity(beast);
    // Monsters of either side are marked as seen, per id and evolution stage, and only when that
    // pair is new. Without a main player this step is skipped.
    if (const auto& player = Player::player()) {
        const int32_t stage = monster->getEvolutionStage();
        if (!player->hasSeenMonsterByIdAndEvolution(monster->id(), stage))
            player->setMonsterEncounterDataSeen(monster->id(), stage);
    }
}

void Battle::addItems(const AppointmentList& appointments) {
    for (const auto& appointment : appointments)
        addItem(appointment);
}

void Battle::addItem(const std::shared_ptr<tracked::BuildingAppointmentDataVO>& appointment) {
    // An appointment that yields no battle item is passed over silently.
    if (auto item = BattleItem::itemFromAppointment(appointment))
        addBattleItem(item);
}

void Battle::addBattleItem(const std::shared_ptr<BattleItem>& item) {
    // The art is requested before the item joins, so that it is among the models update() waits
    // for.
    addItemEffects(item);
    m_Simulation->addItem(item);
}

void Battle::setLunarTreasure(int32_t side, int32_t amount, uint32_t chestOptions) {
    m_Simulation->setLunarJackAmount(side, std::make_shared<BattleTreasureSource>(amount, chestOptions));
    addTreasureArt();
}

void Battle::addTreasureArt() {
    if (!m_View)
        return;
    // Walks the chest's lives from 3 down to 1. Lives that share a picture load it once, because
    // the map is keyed by file name.
    for (int32_t life = 3; life >= 1; --life) {
        const std::string name = BattleTreasure::getFilenameAtLife(life, 3);
        if (!name.empty() && !m_Effects.contains(name))
            m_Effects[name] =
                managers::ModelManager::getModel(name, "", BattleView::monsterImageManagerOptions());
    }
}

// ---- effect art, loaded before the battle starts ------------------------------------------

void Battle::addToEffectPool(const std::string& filename, const std::string& animName, int32_t count) {
    if (filename.empty())
        return;
    // Repeats are not filtered here: two monsters with the same impact effect cause six requests
    // at a count of 3.
    for (int32_t index = 0; index < count; ++index)
        managers::ModelManager::addModelToSimplePool(BattleView::kPoolEffects, filename, animName);
}

void Battle::addMonsterEffects(const BattleMonster& monster) {
    // A display-free battle shows nothing and loads nothing.
    if (!m_View)
        return;
    const std::string tip = monster.getTipEffect();
    // m_Effects is keyed by file name, so several monsters with the same tip share one model.
    if (!tip.empty() && !m_Effects.contains(tip))
        m_Effects[tip] = managers::ModelManager::getModel(tip, "");
    const std::string shaft = monster.getShaftEffect();
    if (!shaft.empty() && !m_Effects.contains(shaft))
        m_Effects[shaft] = managers::ModelManager::getModel(shaft, kMonsterAttackAnimName);
    // When s_IsLowMemory is set, its answer replaces the device's own.
    const bool lowMemory = BattleView::s_IsLowMemory ? BattleView::s_IsLowMemory()
                                                     : managers::DeviceCapabilitiesManager::isLowMemory();
    // With little memory only the medium impact is pooled, three requests per monster in place of
    // nine. Code that plays impacts must therefore not count on the large and small ones being
    // there.
    if (lowMemory) {
        addToEffectPool(monster.getAttackImpactMediumEffect(), kBattleEffectAnimName, 3);
    } else {
        addToEffectPool(monster.getAttackImpactLargeEffect(), kBattleEffectAnimName, 3);
        addToEffectPool(monster.getAttackImpactMediumEffect(), kBattleEffectAnimName, 3);
        addToEffectPool(monster.getAttackImpactSmallEffect(), kBattleEffectAnimName, 3);
    }
    if (const auto& skills = monster.getFlattenedSkills()) {
        for (const auto& skill : *skills) {
            if (skill)
                addSkillEffects(*skill);
        }
    }
}

// Gathers art from two places: the skill's own effects, and the statuses its actions can cause.
// For each status that means its icon, its start effect and the effect of each of its types.
void Battle::addSkillEffects(const engine::vo::MonsterSkillVO& skill) {
    if (!m_View)
        return;
    if (skill.m_Effects) {
        for (const rt::Value& value : skill.m_Effects->items()) {
            const auto effect = value.as<engine::vo::MonsterSkillEffectVO>();
            if (effect && effect->m_Filename && effect->m_Filename->isSet())
                addToEffectPool(effect->m_Filename->getFilename(), effect->m_Anim, 3);
        }
    }
    if (!skill.m_Actions)
        return;
    for (const rt::Value& value : skill.m_Actions->items()) {
        const auto action = value.as<engine::vo::SkillActionVO>();
        // Only a positive id refers to a status; other actions need no art here.
        if (!action || action->m_StatusId <= 0)
            continue;
        const auto status = managers::MonsterManager::getStatus(action->m_StatusId);
        if (!status)
            continue;
        if (status->m_StatusIcon && status->m_StatusIcon->isSet()) {
            const std::string icon = status->m_StatusIcon->getFilename();
            // One icon file can be needed twice with different load options, so the suffixes keep
            // the two models apart in the map. An icon "x" of a negative status with a popup is
            // stored as "x_small" and "x_big".
            if (status->m_Negative && !m_Effects.contains(icon + "_small"))
                m_Effects[icon + "_small"] =
                    managers::ModelManager::getModel(icon, "", BattleMonsterHud::statusImageLoadOptions());
            if (status->m_ShowPopup && !m_Effects.contains(icon + "_big"))
                m_Effects[icon + "_big"] =
                    managers::ModelManager::getModel(icon, "", BattleStatChange::imageLoadOptions());
        }
        if (status->m_StartEffect && status->m_StartEffect->isSet())
            addToEffectPool(status->m_StartEffect->getFilename(), kBattleEffectAnimName, 3);
        if (!status->m_Types)
            continue;
        for (const int32_t typeId : status->m_Types->items()) {
            const auto type = managers::MonsterManager::getStatusType(typeId);
            if (type && type->m_Effect && type->m_Effect->isSet())
                addToEffectPool(type->m_Effect->getFilename(), kBattleEffectAnimName, 3);
        }
    }
}

void Battle::addItemEffects(const std::shared_ptr<BattleItem>& item) {
    if (!item)
        return;
    if (const auto skill = item->getSkill())
        addSkillEffects(*skill);
}

// Each model is cleaned up before the map lets go of it. The pooled copies are held by
// ModelManager and not by m_Effects, so they need the separate call.
void Battle::cleanUpEffects() {
    for (auto& [name, model] : m_Effects) {
        if (model)
            model->cleanup();
    }
    m_Effects.clear();
    managers::ModelManager::destroyPool(BattleView::kPoolEffects);
}

std::shared_ptr<BattleEntity> Battle::removeEntity(int32_t side, int32_t position) {
    return m_Simulation->removeEntity(side, position);
}

BattleEntity* Battle::getEntity(int32_t side, int32_t position) const {
    return m_Simulation->getEntity(side, position);
}

// Gives null both for an empty position and for an entity that is no monster, since a dynamic_cast
// of null is null.
BattleMonster* Battle::getMonster(int32_t side, int32_t position) const {
    return dynamic_cast<BattleMonster*>(getEntity(side, position));
}

// The returned pointer carries no ownership; null means an empty position or an entity that cannot
// be targeted.
IBattleTarget* Battle::getTarget(int32_t side, int32_t position) const {
    BattleEntity* entity = getEntity(side, position);
    return entity ? entity->asTarget() : nullptr;
}

IBattleAttacker* Battle::getAttacker(int32_t side, int32_t position) const {
    BattleEntity* entity = getEntity(side, position);
    return entity ? entity->asAttacker() : nullptr;
}

bool Battle::isStarted() const {
    return m_Simulation->isBattleStarted();
}

// Polling drives the wait: the first poll after the simulation's end only notes the time and
// returns false. If that is at 5000 ms, a poll at 7000 is still false and one at 7001 is true. A
// tap or setBattleEnded() skips the wait.
bool Battle::isFinished() const {
    if (m_Finished)
        return true;
    if (!m_Simulation->isBattleEnded())
        return false;
    const int32_t now = rt::getTimer();
    if (m_FinishedTimer == -1) {
        m_FinishedTimer = now;
        return false;
    }
    // Widened to 64 bits so that the subtraction cannot overflow the timer's int32_t.
    return static_cast<int64_t>(now) - m_FinishedTimer > kFinishTimerMs;
}

bool Battle::isVictory() const {
    return m_Simulation->isVictory();
}

// Later calls do nothing, and update() stops as soon as the flag is set. The listener goes first
// so that no touch reaches a destroyed simulation, and the effect models go only after the view
// that shows them.
void Battle::destroy() {
    if (m_Destroyed)
        return;
    m_Destroyed = true;
    if (m_ListensToStage && Globals::stage)
        Globals::stage->removeEventListener(gpu2d::events::TouchEvent::TOUCH, m_TouchListener);
    m_ListensToStage = false;
    m_Simulation->destroy();
    if (!m_View)
        return;
    // The view lets go of its pictures before its tree is disposed.
    m_View->destroy();
    m_View->removeFromParent(true);
    cleanUpEffects();
    BattleAttackLine::destroy();
    BattleMonsterHud::destroy();
}

void Battle::setPlayersNames(std::string first, std::string second) {
    m_FirstName = std::move(first);
    m_SecondName = std::move(second);
    if (m_View)
        m_View->setPlayersNames(m_FirstName, m_SecondName);
}

// Zero stands for "not won", so check isVictory() before reading it as a time.
int32_t Battle::getVictoryTimeInMilliseconds() const {
    return m_Simulation->isVictory() ? m_Simulation->getVictoryTimeInMilliseconds() : 0;
}

// Call this for a won battle: the victory bit is set without asking the simulation. Bits are only
// added, and restart() is what clears them.
void Battle::calculateStarRating() {
    m_StarRating |= kStarVictory;
    if (const BattleSide* enemy = m_Simulation->getBattleSide(kSideEnemy)) {
        const int32_t amount = enemy->getLunarJackAmount();
        // The zero test keeps a side that had no lunar from earning the star through 0 == 0.
        if (amount != 0 && enemy->getLunarJacked() == amount)
            m_StarRating |= kStarLunar;
    }
    // The limit itself still counts: a win at exactly m_ThreeStarTime earns the star.
    if (getVictoryTimeInMilliseconds() <= m_ThreeStarTime)
        m_StarRating |= kStarTime;
}

// Counts the set bits of the mask. Victory and time without lunar is 1 + 4 = 5, binary 101, hence
// two stars.
int32_t Battle::getStarCount() const {
    return static_cast<int32_t>(std::bitset<3>(m_StarRating & 7u).count());
}

int32_t Battle::getLunarJacked(int32_t side) const {
    const BattleSide* battleSide = m_Simulation->getBattleSide(side);
    return battleSide ? battleSide->getLunarJacked() : 0;
}

double Battle::getLunarJackPercent(int32_t side) const {
    const BattleSide* battleSide = m_Simulation->getBattleSide(side);
    return battleSide ? battleSide->getLunarJackPercentage() : 0;
}

// The stars are the bit mask, not the count, and are copied as they stand, so
// calculateStarRating() has to run first; otherwise they are 0 even for a victory.
BattleOutcome Battle::outcome() const {
    BattleOutcome outcome;
    outcome.victory = isVictory();
    outcome.stars = getStarRating();
    outcome.lunarTaken = getLunarJacked(kSideEnemy);
    outcome.lunarShare = getLunarJackPercent(kSideEnemy);
    return outcome;
}

} // namespace game::battle
