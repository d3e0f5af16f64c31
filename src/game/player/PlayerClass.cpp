// The player's class description: the values the HUD's binding paths read
// ("player$currency" and the like), one reader per value the HUD watches.
#include "game/player/Player.h"

#include "rt/lang/ClassRegistry.h"

namespace game {

// Registers each HUD value under a string name bound to a const-style reader on Player. The string
// is the contract with the binding paths: a renamed method is caught when this is built, while a
// changed string only shows when a path looks it up, so the strings must keep their exact
// spelling.
RT_DEFINE_CLASS(Player, "com.vexmoor.game", rt::Object, [](rt::ClassBuilder<Player>& c) {
    // Two values answer to two names each: "fuel" and "getFuel" both call getFuel, and "currency"
    // and "getCurrency" both call currency. Dropping one of a pair cuts off the paths that use
    // that spelling.
    c.reader("fuel", &Player::getFuel)
        .reader("getFuel", &Player::getFuel)
        .reader("getFuelInt", &Player::getFuelInt)
        .reader("getMaxFuel", &Player::getMaxFuel)
        .reader("currency", &Player::currency)
        .reader("getDust", &Player::getDust)
        .reader("getMaxCurrency", &Player::getMaxCurrency)
        .reader("getCurrency2", &Player::getCurrency2)
        .reader("getXpTowardNextLevel", &Player::getXpTowardNextLevel)
        .reader("calcXpForCurrentLevel", &Player::calcXpForCurrentLevel)
        .reader("level", &Player::level)
        .reader("getRecentlyUnlockedAchievements", &Player::getRecentlyUnlockedAchievements)
        .reader("getUnlockedAndCompleteAchievements", &Player::getUnlockedAndCompleteAchievements)
        .reader("getCompleteAchievementsCount", &Player::getCompleteAchievementsCount)
        .reader("getUnlockedAndUnseenStoreItems", &Player::getUnlockedAndUnseenStoreItems)
        .reader("getMedals", &Player::getMedals)
        .reader("getGiftsReceievedCount", &Player::getGiftsReceievedCount)
        .reader("getTotalGiftsLeftToGive", &Player::getTotalGiftsLeftToGive)
        .reader("getCurrency", &Player::currency)
        .reader("getMaxDust", &Player::getMaxDust)
        .reader("getPlayerName", &Player::getPlayerName)
        .reader("getChallengeFuelInt", &Player::getChallengeFuelInt);
})

} // namespace game
