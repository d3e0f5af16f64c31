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
    setSeed(engine::RandUtils::getSeedFromNumber(engine::MathUtils::random()));
}

SimulationLayout::~SimulationLayout() = default;

void SimulationLayout::setSeed(uint32_t seed) {
    m_StartSeed = m_Seed = seed;
}

double SimulationLayout::getRandom() {
    m_Seed = engine::RandUtils::random(m_Seed);
    return engine::RandUtils::toNumber(m_Seed);
}

void SimulationLayout::restart() {
    m_PlayerSide->restart();
    m_EnemySide->restart();
    setSeed(engine::RandUtils::getSeedFromNumber(engine::MathUtils::random()));
}

bool SimulationLayout::knownSide(int32_t side, bool allowMinusOne) {
    if (side == 0 || side == 1 || side == 2 || (allowMinusOne && side == -1))
        return true;
    rt::Log::warning(kSimulationLayoutLog, "no side " + std::to_string(side));
    return false;
}

BattleSide* SimulationLayout::getBattleSide(int32_t side) const {
    if (side == BattleGrid::kSidePlayer)
        return m_PlayerSide.get();
    if (side == BattleGrid::kSideEnemy)
        return m_EnemySide.get();
    return nullptr;
}

void SimulationLayout::dispatchBattleEvent(std::string_view type) {
    dispatchBattleEvent(type, [](BattleEvent&) {});
}

// ---- placing ----

bool SimulationLayout::addEntity(const EntityPtr& entity) {
    if (!entity)
        throw rt::ReferenceError("SimulationLayout: no entity to add");
    BattleSide* side = getBattleSide(entity->getSide());
    if (!side) {
        knownSide(entity->getSide(), false);
        return false;
    }
    if (!side->addEntity(entity))
        return false;
    dispatchBattleEvent(BattleEvent::kAddEntity, [&](BattleEvent& event) { event.m_TargetEntity = entity; });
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
    dispatchBattleEvent(BattleEvent::kAddEntity, [&](BattleEvent& event) { event.m_TargetEntity = chest; });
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
    EntityPtr removed = side->removeEntityPosition(position);
    if (removed)
        dispatchBattleEvent(BattleEvent::kRemoveEntity, [&](BattleEvent& event) { event.m_TargetEntity = removed; });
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

std::vector<std::shared_ptr<BattleMonster>> SimulationLayout::getMonstersByElement(int32_t sideNumber,
                                                                                   int32_t elementId) const {
    std::vector<std::shared_ptr<BattleMonster>> list;
    BattleSide* side = getBattleSide(sideNumber);
    if (!side) {
        knownSide(sideNumber, false);
        return list;
    }
    for (int32_t position = 0; position < 6; ++position) {
        auto monster = std::dynamic_pointer_cast<BattleMonster>(side->slot(position));
        if (monster && monster->getElementId() == elementId)
            list.push_back(std::move(monster));
    }
    return list;
}

double SimulationLayout::getDamageFalloff(uint32_t distance) {
    return kDamageFalloff[std::min<uint32_t>(distance, 3)];
}

// ---- changes ----

void SimulationLayout::applyDamage(const std::shared_ptr<BattleAttackInfo>& attack) {
    IBattleTarget* defender = attack ? attack->getDefender() : nullptr;
    if (!defender)
        throw rt::ReferenceError("SimulationLayout: damage without a defender");
    defender->adjustHealth(-attack->getFinalDamage());
    dispatchBattleEvent(BattleEvent::kTakeDamage, [&](BattleEvent& event) { event.m_AttackInfo = attack; });
    checkTargetDead(defender);
}

bool SimulationLayout::checkTargetDead(IBattleTarget* target) {
    if (!target)
        throw rt::ReferenceError("SimulationLayout: no target to check");
    if (target->isActive())
        return false;
    if (IBattleAttacker* attacker = target->entity().asAttacker())
        attacker->setTarget(nullptr);
    dispatchBattleEvent(BattleEvent::kKillMonster,
                        [&](BattleEvent& event) { event.m_TargetEntity = target->entity().shared_from_this(); });
    return true;
}

bool SimulationLayout::applyHeal(IBattleTarget* target, double amount) {
    if (!target)
        throw rt::ReferenceError("SimulationLayout: no target to heal");
    if (!target->isActive())
        return false;
    target->adjustHealth(amount);
    dispatchBattleEvent(BattleEvent::kTakeHeal, [&](BattleEvent& event) {
        event.m_TargetEntity = target->entity().shared_from_this();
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
    dispatchBattleEvent(BattleEvent::kReviveMonster, [&](BattleEvent& event) {
        event.m_TargetEntity = target->entity().shared_from_this();
        event.m_Heal = rt::num::toInt32(health);
    });
    return true;
}

std::shared_ptr<BattleStatusEffect> SimulationLayout::applyStatusEffect(BattleEntity* entity, int32_t statusId) {
    if (!entity || !entity->canHaveStatusEffect())
        return nullptr;
    auto status = managers::MonsterManager::getStatus(statusId);
    if (!status)
        return nullptr;
    auto effect = std::make_shared<BattleStatusEffect>(std::move(status));
    entity->newStatusEffect(effect);
    dispatchBattleEvent(BattleEvent::kApplyStatus, [&](BattleEvent& event) { event.m_Status = effect; });
    return effect;
}

void SimulationLayout::applySkill(const std::shared_ptr<BattleSkill>& skill) {
    if (!skill)
        throw rt::ReferenceError("SimulationLayout: no skill to apply");
    skill->applySkill();
    dispatchBattleEvent(BattleEvent::kApplySkill, [&](BattleEvent& event) { event.m_Skill = skill; });
}

} // namespace game::battle
