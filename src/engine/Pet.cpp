#include "engine/Pet.h"

#include "engine/MonsterTag.h"
#include "managers/CombatManager.h"
#include "managers/MonsterRarityManager.h"
#include "rt/lang/Value.h"

#include <utility>

namespace engine {

Pet::Pet(std::shared_ptr<MonsterTag> tag, int32_t level, const rt::Value& options, int32_t ownerId)
    : Monster(std::move(tag), level, options), m_OwnerId(ownerId) {}

int32_t Pet::canBreed() const {
    const bool busy = m_InBreeding || m_InFusion || m_InFusionAsFeeder || m_InIncubation;
    return !busy && m_Tag->canBreed() ? 1 : 0;
}

int32_t Pet::lunarProductionPerHour() const {
    return m_Tag->calcLunarProductionPerHourForLevel(m_Level);
}

int32_t Pet::petSortByRarityThenDps(const Pet& pet0, const Pet& pet1) {
    const int32_t order0 = managers::MonsterRarityManager::getRarityOrder(rt::Value(pet0.tag()->rarityId));
    const int32_t order1 = managers::MonsterRarityManager::getRarityOrder(rt::Value(pet1.tag()->rarityId));
    if (order0 != order1)
        return order0 > order1 ? -1 : 1;
    const double dps0 = managers::CombatManager::calculateDamagePerSecond(pet0.attack(), pet0.speed());
    const double dps1 = managers::CombatManager::calculateDamagePerSecond(pet1.attack(), pet1.speed());
    if (dps0 != dps1)
        return dps0 > dps1 ? -1 : 1;
    return 0;
}

} // namespace engine
