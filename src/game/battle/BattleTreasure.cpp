#include "game/battle/BattleTreasure.h"

#include "engine/defs/Macro.h"
#include "game/battle/BattleTreasureSource.h"
#include "managers/assets/UIManager.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

namespace game::battle {

BattleTreasure::BattleTreasure(std::shared_ptr<BattleTreasureSource> source) : m_Source(std::move(source)) {
    if (!m_Source)
        throw rt::ReferenceError("BattleTreasure: no source");
    m_Health = getMaxHealth();
    setActive(false);
}

BattleTreasure::~BattleTreasure() = default;

void BattleTreasure::restart() {
    m_Health = getMaxHealth();
    BattleEntity::restart();
    m_ActiveTime = -1;
    setActive(false);
}

int32_t BattleTreasure::getMaxHealth() const {
    return m_Source->chestHits();
}

void BattleTreasure::updateTreasure(int32_t now) {
    if (m_ActiveTime == -1) {
        const int32_t shown = rt::num::toInt32(game::Macro::getVal("battleSpeedAdjust") * kTreasureActiveTime);
        m_ActiveTime = now + shown;
        setActive(true);
        return;
    }
    if (isActive() && m_ActiveTime < now)
        setActive(false);
}

double BattleTreasure::adjustHealth(double) {
    m_LastHitAmount = m_Source->getLunarOnHit();
    m_Source->addHit();
    m_Health -= 1;
    if (m_Health <= 0)
        setActive(false);
    return m_Health;
}

int32_t BattleTreasure::getLunarHitAmount() const {
    return m_Source->getLunarOnHit();
}

std::string BattleTreasure::getFilename() const {
    return getFilenameAtLife(rt::num::toInt32(m_Health), getMaxHealth());
}

std::string BattleTreasure::getFilenameAtLife(int32_t health, int32_t maxHealth) {
    const double index = (static_cast<double>(maxHealth) - health) + (3.0 - maxHealth);
    return managers::UIManager::getImageFilename("battle_treasure", rt::num::toInt32(index)).value_or("");
}

} // namespace game::battle
