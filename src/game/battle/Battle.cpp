#include "game/battle/Battle.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Macro.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/player/Player.h"
#include "managers/assets/ModelManager.h"
#include "rt/app/Clock.h"
#include "rt/lang/Error.h"
#include "rt/lang/Value.h"

#include <bitset>
#include <cmath>
#include <limits>
#include <utility>

namespace game::battle {

Battle::Battle(std::shared_ptr<TimeActiveSimulation> simulation) : m_Simulation(std::move(simulation)) {
    m_ThreeStarTime = thirdStarTime(nullptr);
}

Battle::~Battle() = default;

void Battle::init() {
    BattleRecordData::init();
}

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
    return thirdStarTime(spawns.empty() ? nullptr : &spawns);
}

void Battle::setStartActions(StartActionList actions) {
    m_Simulation->setStartActions(std::move(actions));
}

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
    m_Simulation->update();
}

void Battle::startBattle() {
    // Without a view there is no count-down: the simulation starts at once.
    m_Simulation->startBattle();
}

void Battle::restart() {
    m_Simulation->restart();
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

void Battle::addMonster(const std::shared_ptr<engine::Monster>& monster, int32_t side, int32_t position) {
    auto beast = std::make_shared<BattleMonster>(monster);
    beast->setSide(side);
    beast->setPosition(position);
    m_Simulation->addEntity(beast);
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
    if (auto item = BattleItem::itemFromAppointment(appointment))
        addBattleItem(item);
}

void Battle::addBattleItem(const std::shared_ptr<BattleItem>& item) {
    m_Simulation->addItem(item);
}

void Battle::setLunarTreasure(int32_t side, int32_t amount, uint32_t chestOptions) {
    m_Simulation->setLunarJackAmount(side, std::make_shared<BattleTreasureSource>(amount, chestOptions));
}

std::shared_ptr<BattleEntity> Battle::removeEntity(int32_t side, int32_t position) {
    return m_Simulation->removeEntity(side, position);
}

BattleEntity* Battle::getEntity(int32_t side, int32_t position) const {
    return m_Simulation->getEntity(side, position);
}

BattleMonster* Battle::getMonster(int32_t side, int32_t position) const {
    return dynamic_cast<BattleMonster*>(getEntity(side, position));
}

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
    return static_cast<int64_t>(now) - m_FinishedTimer > kFinishTimerMs;
}

bool Battle::isVictory() const {
    return m_Simulation->isVictory();
}

void Battle::destroy() {
    if (m_Destroyed)
        return;
    m_Destroyed = true;
    m_Simulation->destroy();
}

void Battle::setPlayersNames(std::string first, std::string second) {
    m_FirstName = std::move(first);
    m_SecondName = std::move(second);
}

int32_t Battle::getVictoryTimeInMilliseconds() const {
    return m_Simulation->isVictory() ? m_Simulation->getVictoryTimeInMilliseconds() : 0;
}

void Battle::calculateStarRating() {
    m_StarRating |= kStarVictory;
    if (const BattleSide* enemy = m_Simulation->getBattleSide(kSideEnemy)) {
        const int32_t amount = enemy->getLunarJackAmount();
        if (amount != 0 && enemy->getLunarJacked() == amount)
            m_StarRating |= kStarLunar;
    }
    if (getVictoryTimeInMilliseconds() <= m_ThreeStarTime)
        m_StarRating |= kStarTime;
}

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

} // namespace game::battle
