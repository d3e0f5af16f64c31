#include "game/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/vo/EggDataVO.h"

// Where rewarded eggs and crystals join the player's battle queues. Until
// the queues keep their own records, a reward appends an unsaved entry.

namespace game {

void Player::rewardsQueueEgg(int32_t monsterId) {
    auto egg = std::make_shared<managers::vo::EggDataVO>();
    egg->setMonsterId(monsterId);
    m_BattleEggQueue.push_back(egg);
}

std::shared_ptr<tracked::CrystalDataVO>
Player::rewardsQueueCrystal(const std::shared_ptr<tracked::CrystalDataVO>& crystal) {
    if (!crystal)
        return nullptr;
    auto entry = std::make_shared<tracked::CrystalDataVO>();
    entry->copy(*crystal);
    m_BattleCrystalQueue.push_back(entry);
    return entry;
}

} // namespace game
