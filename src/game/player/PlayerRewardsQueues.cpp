#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "game/player/Player.h"

// Where rewarded eggs and crystals join the player's battle queues.

namespace game {

void Player::rewardsQueueEgg(int32_t monsterId) {
    addEggToBattleEggQueue(monsterId);
    checkBattleEggQueue();
}

std::shared_ptr<tracked::CrystalDataVO>
Player::rewardsQueueCrystal(const std::shared_ptr<tracked::CrystalDataVO>& crystal) {
    return crystal ? addCrystalToBattleQueue(*crystal) : nullptr;
}

} // namespace game
