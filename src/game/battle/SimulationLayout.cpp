/*
 * Keeps the two sides of a battle and carries out the elementary changes to them, announcing them
 * to the battle listeners. Callers name a side by number, which getBattleSide turns into a
 * BattleSide; the list queries gather the player side before the enemy side. Random draws come
 * from one seed that moves on with every draw, so the order of draws is part of a battle's
 * outcome. dispatchBattleEvent builds an event if its type has listeners, and
 * invokeBattleListeners calls them from a list it holds for the whole dispatch.
 */
#include "game/battle/SimulationLayout.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/defs/vo/IntPoint.h"
#include "engine/util/MathUtils.h"
#include "engine/util/RandUtils.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/BattleStatusEffect.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace game::battle {

namespace {

constexpr std::string_view kSimulationLayoutLog = "SimulationLayout";
// Lists are asked for every tick: room for both sides' beasts and chests at
// once, so that filling one takes a single allocation.
constexpr size_t kListCapacity = 18;

} // namespace

SimulationLayout::SimulationLayout()
    : m_PlayerSide(std::make_unique<BattleSide>()), m_EnemySide(std::make_unique<BattleSide>()) {
    // Runs this class's setSeed even under a derived class, because the object is still being
    // constructed. The seed is arbitrary; a reproducible battle needs its own setSeed call
    // afterwards.
    setSeed(engine::RandUtils::getSeedFromNumber(engine::MathUtils::random()));
}

SimulationLayout::~SimulationLayout() = default;

// m_Seed moves with the draws, while m_StartSeed stays as given so that the battle can be repeated
// from it.
void SimulationLayout::setSeed(uint32_t seed) {
    m_StartSeed = m_Seed = seed;
}

// The advanced seed is stored before it becomes a number, so one extra or missing call shifts
// every later draw.
double SimulationLayout::getRandom() {
    m_Seed = engine::RandUtils::random(m_Seed);
    return engine::RandUtils::toNumber(m_Seed);
}

// The start seed is replaced as well: to repeat the battle, read getStartSeed beforehand and pass
// it to setSeed afterwards. Listeners stay registered.
void SimulationLayout::restart() {
    m_PlayerSide->restart();
    m_EnemySide->restart();
    setSeed(engine::RandUtils::getSeedFromNumber(engine::MathUtils::random()));
}

// Failed single-side lookups call this for its warning and ignore the answer; the list queries use
// the answer to return an empty list.
bool SimulationLayout::knownSide(int32_t side, bool allowMinusOne) {
    if (side == 0 || side == 1 || side == 2 || (allowMinusOne && side == -1))
        return true;
    rt::Log::warning(kSimulationLayoutLog, "no side " + std::to_string(side));
    return false;
}

// Answers null for the selectors that mean both sides as well as for unknown numbers, so callers
// must test the result. The side stays owned by this object.
BattleSide* SimulationLayout::getBattleSide(int32_t side) const {
    if (side == BattleGrid::kSidePlayer)
        return m_PlayerSide.get();
    if (side == BattleGrid::kSideEnemy)
        return m_EnemySide.get();
    return nullptr;
}

void SimulationLayout::dispatchBattleEvent(BattleEventType type) {
    dispatchBattleEvent(type, [](BattleEvent&) {});
}

// ---- listeners ----

gpu2d::events::EventListener SimulationLayout::addBattleListener(BattleEventType type,
                                                                 gpu2d::events::EventListener listener) {
    std::shared_ptr<ListenerList>& list = m_Listeners[static_cast<size_t>(type)];
    if (!list) {
        list = std::make_shared<ListenerList>(ListenerList{listener});
        return listener;
    }
    // A listener equal to one already listed is not added again; the caller gets the registered
    // one back, and it is called once per event.
    const auto existing = std::find(list->begin(), list->end(), listener);
    if (existing != list->end())
        return *existing;
    // Appended in place, to the same list a running dispatch may hold. That dispatch took its
    // count beforehand, so the newcomer is first called at the next event.
    list->push_back(listener);
    return listener;
}

void SimulationLayout::removeBattleListener(BattleEventType type, const gpu2d::events::EventListener& listener) {
    std::shared_ptr<ListenerList>& list = m_Listeners[static_cast<size_t>(type)];
    if (!list || list->empty())
        return;
    // The list is rebuilt rather than edited because a running dispatch walks the old one by
    // index: erasing the second of three would slide the third into its place, and the fixed count
    // would run past the end.
    auto remaining = std::make_shared<ListenerList>();
    remaining->reserve(list->size());
    for (const gpu2d::events::EventListener& each : *list) {
        if (!(each == listener))
            remaining->push_back(each);
    }
    list = std::move(remaining);
}

gpu2d::events::EventListener SimulationLayout::addEventListener(std::string_view type,
                                                                gpu2d::events::EventListener listener) {
    // A battle event's name must lead to the table that dispatchBattleEvent reads; with the plain
    // dispatcher, the listener would miss events sent that way.
    if (const auto battleType = BattleEvent::typeOf(type))
        return addBattleListener(*battleType, std::move(listener));
    return EventDispatcher::addEventListener(type, std::move(listener));
}

void SimulationLayout::removeEventListener(std::string_view type, const gpu2d::events::EventListener& listener) {
    if (const auto battleType = BattleEvent::typeOf(type)) {
        removeBattleListener(*battleType, listener);
        return;
    }
    EventDispatcher::removeEventListener(type, listener);
}

void SimulationLayout::removeEventListeners(std::optional<std::string_view> type) {
    // Without a type both stores are emptied. A battle event's name clears its own list and
    // returns, since its listeners are not kept in the plain dispatcher.
    if (!type) {
        for (auto& list : m_Listeners)
            list.reset();
    } else if (const auto battleType = BattleEvent::typeOf(*type)) {
        m_Listeners[static_cast<size_t>(*battleType)].reset();
        return;
    }
    EventDispatcher::removeEventListeners(type);
}

bool SimulationLayout::hasEventListener(std::string_view type) const {
    if (const auto battleType = BattleEvent::typeOf(type))
        return hasBattleListener(*battleType);
    return EventDispatcher::hasEventListener(type);
}

void SimulationLayout::dispatchEvent(gpu2d::events::Event& event) {
    auto* battleEvent = dynamic_cast<BattleEvent*>(&event);
    if (!battleEvent || !battleEvent->battleType()) {
        EventDispatcher::dispatchEvent(event);
        return;
    }
    if (hasBattleListener(*battleEvent->battleType()))
        invokeBattleListeners(*battleEvent, *battleEvent->battleType());
}

void SimulationLayout::invokeBattleListeners(BattleEvent& event, BattleEventType type) {
    // Held: a listener may drop the simulation's last owner, or replace the list.
    const std::shared_ptr<const rt::Object> keepAlive = weak_from_this().lock();
    const std::shared_ptr<ListenerList> listeners = m_Listeners[static_cast<size_t>(type)];
    // An event that already had a target gets it back afterwards; one that came without keeps this
    // simulation as its target.
    gpu2d::events::EventDispatcher* previousTarget = event.target();
    event.setTarget(this);
    event.setCurrentTarget(this);
    // Both callers check hasBattleListener first, so the list exists here. With two listeners at
    // the start and a third added by the first, the loop still ends after two.
    const size_t count = listeners->size();
    for (size_t index = 0; index < count; ++index) {
        // A copy: a listener added meanwhile may move the list's storage.
        const gpu2d::events::EventListener listener = (*listeners)[index];
        listener(event);
        if (event.stopsImmediatePropagation())
            break;
    }
    if (previousTarget)
        event.setTarget(previousTarget);
}

// ---- placing ----

bool SimulationLayout::addEntity(const EntityPtr& entity) {
    // A null entity throws, whereas an unknown side or a refusal by the side answers false; no
    // event goes out in these cases.
    if (!entity)
        throw rt::ReferenceError("SimulationLayout: no entity to add");
    BattleSide* side = getBattleSide(entity->getSide());
    if (!side) {
        knownSide(entity->getSide(), false);
        return false;
    }
    if (!side->addEntity(entity))
        return false;
    dispatchBattleEvent(BattleEventType::AddEntity, [&](BattleEvent& event) { event.m_TargetEntity = entity; });
    return true;
}

std::shared_ptr<BattleTreasure> SimulationLayout::addTreasure(int32_t sideNumber, int32_t row,
                                                              std::shared_ptr<BattleTreasureSource> source) {
    BattleSide* side = getBattleSide(sideNumber);
    if (!side) {
        knownSide(sideNumber, false);
        return nullptr;
    }
    auto chest = std::make_shared<BattleTreasure>(std::move(source));
    chest->setSide(sideNumber);
    chest->setPosition(row);
    if (!side->addTreasure(chest))
        return nullptr;
    dispatchBattleEvent(BattleEventType::AddEntity, [&](BattleEvent& event) { event.m_TargetEntity = chest; });
    return chest;
}

void SimulationLayout::setLunarJackAmount(int32_t sideNumber, std::shared_ptr<BattleTreasureSource> source) {
    BattleSide* side = getBattleSide(sideNumber);
    if (!side) {
        knownSide(sideNumber, false);
        return;
    }
    side->setTreasureSource(source);
    if (!source)
        return;
    // Calls the virtual addTreasure, so a derived simulation's own set-up reaches these chests
    // too. The source's options decide which of rows 0 to 2 get one.
    for (int32_t row = 0; row < 3; ++row) {
        if (BattleGrid::hasChest(source->getOptions(), row))
            addTreasure(sideNumber, row, source);
    }
}

SimulationLayout::EntityPtr SimulationLayout::removeEntity(int32_t sideNumber, int32_t position) {
    BattleSide* side = getBattleSide(sideNumber);
    if (!side) {
        knownSide(sideNumber, false);
        return nullptr;
    }
    // The local pointer keeps the entity alive through the event, although the board has let go of
    // it. An empty position gives null and no event.
    EntityPtr removed = side->removeEntityPosition(position);
    if (removed)
        dispatchBattleEvent(BattleEventType::RemoveEntity, [&](BattleEvent& event) { event.m_TargetEntity = removed; });
    return removed;
}

void SimulationLayout::destroy() {
    for (int32_t position = 0; position < 6; ++position) {
        removeEntity(BattleGrid::kSideEnemy, position);
        removeEntity(BattleGrid::kSidePlayer, position);
    }
}

// ---- queries ----

SimulationLayout::EntityList SimulationLayout::getEntities(int32_t side) const {
    EntityList list;
    list.reserve(kListCapacity);
    if (!knownSide(side, false))
        return list;
    // Each test excludes the opposite side, so 0 matches neither and collects both. The other list
    // queries work alike, and -1 falls through in the same way where it is allowed.
    if (side != BattleGrid::kSideEnemy)
        m_PlayerSide->getEntities(list);
    if (side != BattleGrid::kSidePlayer)
        m_EnemySide->getEntities(list);
    return list;
}

SimulationLayout::EntityList SimulationLayout::getActiveEntities(int32_t side) const {
    EntityList list;
    list.reserve(kListCapacity);
    if (!knownSide(side, false))
        return list;
    if (side != BattleGrid::kSideEnemy)
        m_PlayerSide->getActiveEntities(list);
    if (side != BattleGrid::kSidePlayer)
        m_EnemySide->getActiveEntities(list);
    return list;
}

TargetRoster SimulationLayout::getTargets(int32_t side) const {
    TargetRoster list;
    if (!knownSide(side, true))
        return list;
    if (side != BattleGrid::kSideEnemy)
        m_PlayerSide->getTargets(list);
    if (side != BattleGrid::kSidePlayer)
        m_EnemySide->getTargets(list);
    return list;
}

AttackerRoster SimulationLayout::getAttackers(int32_t side) const {
    AttackerRoster list;
    if (!knownSide(side, true))
        return list;
    if (side != BattleGrid::kSideEnemy)
        m_PlayerSide->getAttackers(list);
    if (side != BattleGrid::kSidePlayer)
        m_EnemySide->getAttackers(list);
    return list;
}

std::vector<std::shared_ptr<BattleTreasure>> SimulationLayout::getTreasures(int32_t side) const {
    std::vector<std::shared_ptr<BattleTreasure>> list;
    if (!knownSide(side, true))
        return list;
    if (side != BattleGrid::kSideEnemy)
        m_PlayerSide->getTreasures(list);
    if (side != BattleGrid::kSidePlayer)
        m_EnemySide->getTreasures(list);
    return list;
}

SimulationLayout::EntityPtr SimulationLayout::getEntityPtr(int32_t sideNumber, int32_t position) const {
    BattleSide* side = getBattleSide(sideNumber);
    if (!side) {
        knownSide(sideNumber, false);
        return nullptr;
    }
    return side->getEntityPtr(position);
}

// The raw pointer is good while something still owns the entity; hold getEntityPtr's result across
// calls that dispatch events.
BattleEntity* SimulationLayout::getEntity(int32_t side, int32_t position) const {
    return getEntityPtr(side, position).get();
}

BattleEntity* SimulationLayout::getActiveEntity(int32_t side, int32_t position) const {
    BattleEntity* entity = getEntity(side, position);
    return entity && entity->isActive() ? entity : nullptr;
}

std::optional<SimulationLayout::EntityList> SimulationLayout::entitiesByShape(int32_t side, int32_t position,
                                                                              int32_t shapeId,
                                                                              bool activeOnly) const {
    std::optional<EntityList> result;
    const auto shape = managers::MonsterManager::getShape(shapeId);
    if (!shape || !shape->m_Positions)
        return result;
    // The aimed position becomes a cell, an offset is added and the sum goes back to a position.
    // Aimed at cell (1, 1), an offset of (1, 0) asks for cell (2, 1); a negative position is
    // passed over.
    const BattleGrid::Cell aimed = BattleGrid::positionToGrid(position);
    for (const rt::Value& item : shape->m_Positions->items()) {
        const auto offset = item.as<managers::vo::IntPoint>();
        if (!offset)
            continue;
        const int32_t at = BattleGrid::gridToPosition({aimed.x + offset->m_X, aimed.y + offset->m_Y});
        if (at < 0)
            continue;
        EntityPtr entity = getEntityPtr(side, at);
        if (!entity || (activeOnly && !entity->isActive()))
            continue;
        // Created at the first entity found, so a returned list has at least one entry, in the
        // order of the shape's offsets.
        if (!result)
            result.emplace();
        result->push_back(std::move(entity));
    }
    return result;
}

std::optional<SimulationLayout::EntityList> SimulationLayout::getEntitiesByShape(int32_t side, int32_t position,
                                                                                 int32_t shapeId) const {
    return entitiesByShape(side, position, shapeId, false);
}

std::optional<SimulationLayout::EntityList> SimulationLayout::getActiveEntitiesByShape(int32_t side, int32_t position,
                                                                                       int32_t shapeId) const {
    return entitiesByShape(side, position, shapeId, true);
}

SimulationLayout::MonsterList SimulationLayout::getMonstersByElement(int32_t sideNumber, int32_t elementId) const {
    MonsterList list;
    BattleSide* side = getBattleSide(sideNumber);
    if (!side) {
        knownSide(sideNumber, false);
        return list;
    }
    for (int32_t position = 0; position < 6; ++position) {
        // An empty slot or an entity that is no BattleMonster casts to null and is left out.
        // Inactive beasts are included, as nothing here asks isActive.
        auto monster = std::dynamic_pointer_cast<BattleMonster>(side->slot(position));
        if (monster && monster->getElementId() == elementId)
            list.push_back(std::move(monster));
    }
    return list;
}

double SimulationLayout::getDamageFalloff(uint32_t distance) {
    // Distances past the table share its last entry: 0 gives 1, 2 gives 0.15, and both 3 and 7
    // give 0.05.
    return kDamageFalloff[std::min<uint32_t>(distance, 3)];
}

// ---- changes ----

void SimulationLayout::applyDamage(const std::shared_ptr<BattleAttackInfo>& attack) {
    IBattleTarget* defender = attack ? attack->getDefender() : nullptr;
    if (!defender)
        throw rt::ReferenceError("SimulationLayout: damage without a defender");
    // Health changes before TakeDamage goes out and the death check follows, so listeners hear of
    // the blow before the kill. A final damage of 40 changes health by -40.
    defender->adjustHealth(-attack->getFinalDamage());
    dispatchBattleEvent(BattleEventType::TakeDamage, [&](BattleEvent& event) { event.m_AttackInfo = attack; });
    checkTargetDead(defender);
}

bool SimulationLayout::checkTargetDead(IBattleTarget* target) {
    if (!target)
        throw rt::ReferenceError("SimulationLayout: no target to check");
    // An inactive target is announced at every call, so a second check of the same fallen one
    // sends KillMonster again. The entity stays on the board, where applyRevive can still reach
    // it.
    if (target->isActive())
        return false;
    if (IBattleAttacker* attacker = target->entity().asAttacker())
        attacker->setTarget(nullptr);
    dispatchBattleEvent(BattleEventType::KillMonster,
                        [&](BattleEvent& event) { event.m_TargetEntity = target->entity().shared_from_this(); });
    return true;
}

bool SimulationLayout::applyHeal(IBattleTarget* target, double amount) {
    if (!target)
        throw rt::ReferenceError("SimulationLayout: no target to heal");
    if (!target->isActive())
        return false;
    target->adjustHealth(amount);
    dispatchBattleEvent(BattleEventType::TakeHeal, [&](BattleEvent& event) {
        event.m_TargetEntity = target->entity().shared_from_this();
        // Health gets the full amount, while the event carries a whole number: 12.4 is reported as
        // 12.
        event.m_Heal = rt::num::toInt32(amount);
    });
    return true;
}

bool SimulationLayout::applyRevive(IBattleTarget* target, double health) {
    if (!target)
        throw rt::ReferenceError("SimulationLayout: no target to revive");
    if (target->isActive())
        return false;
    target->revive(health);
    dispatchBattleEvent(BattleEventType::ReviveMonster, [&](BattleEvent& event) {
        event.m_TargetEntity = target->entity().shared_from_this();
        event.m_Heal = rt::num::toInt32(health);
    });
    return true;
}

// Null means nothing was applied: no entity, one that takes no effects, or an id without a status.
// Otherwise the entity has the effect before ApplyStatus goes out.
std::shared_ptr<BattleStatusEffect> SimulationLayout::applyStatusEffect(BattleEntity* entity, int32_t statusId) {
    if (!entity || !entity->canHaveStatusEffect())
        return nullptr;
    auto status = managers::MonsterManager::getStatus(statusId);
    if (!status)
        return nullptr;
    auto effect = makeBattleShared<BattleStatusEffect>(std::move(status));
    entity->newStatusEffect(effect);
    dispatchBattleEvent(BattleEventType::ApplyStatus, [&](BattleEvent& event) { event.m_Status = effect; });
    return effect;
}

void SimulationLayout::applySkill(const std::shared_ptr<BattleSkill>& skill) {
    if (!skill)
        throw rt::ReferenceError("SimulationLayout: no skill to apply");
    // The skill takes effect first, so events caused by its changes reach listeners ahead of
    // ApplySkill.
    skill->applySkill();
    dispatchBattleEvent(BattleEventType::ApplySkill, [&](BattleEvent& event) { event.m_Skill = skill; });
}

} // namespace game::battle
