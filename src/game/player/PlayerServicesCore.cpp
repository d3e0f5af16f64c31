/*
 * Handles the battle log and gift requests by queueing server transactions, and passes HUD
 * bindings from one player object to another. The remaining methods log the call with its main
 * arguments and return null or nothing. Gifts reach the caller only through the callback, never as
 * a return value.
 */
#include "game/player/PlayerServices.h"

#include "game/hud/HudVariableManager.h"
#include "game/player/Player.h"

#include "engine/tiles/Tile.h"
#include "managers/session/TransactionManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <string>
#include <utility>

namespace game {

namespace {

// Both names view string literals, which live for the whole run, so they stay valid however long a
// transaction waits in the queue.
constexpr std::string_view kPlayerServicesCoreBattleLog = "getBattleLog";
constexpr std::string_view kPlayerServicesCoreGifts = "getGiftsForPlayerId";

} // namespace

// Both players must already be owned by a shared_ptr, because shared_from_this throws
// std::bad_weak_ptr otherwise. The argument order matters: bindings go from the first to the
// second.
void PlayerServices::migrateHudBindings(Player& oldPlayer, Player& newPlayer) {
    hud::HudVariableManager::migrateObject(rt::Value(oldPlayer.shared_from_this()),
                                           rt::Value(newPlayer.shared_from_this()));
}

void PlayerServices::unregisterUnclaimedRewardHandler(int32_t handlerId) {
    logUnanswered("unregisterUnclaimedRewardHandler " + std::to_string(handlerId));
}

// No callback is passed, so nothing here reads the reply.
void PlayerServices::loadBattleLog() {
    managers::TransactionManager::queue(kPlayerServicesCoreBattleLog, nullptr);
}

// Element 1 of the reply is the list of gifts; anything else counts as none.
void PlayerServices::getGiftsToClaim(double playerId, GiftListCallback callback) {
    managers::TransactionManager::queue(
        kPlayerServicesCoreGifts,
        [callback = std::move(callback)](const rt::ArrayPtr& reply) {
            // Tested when the reply arrives, not before queueing: the request goes out even if the
            // caller gave no callback.
            if (!callback)
                return;
            // Element 1 is the second one, so the length must be at least 2; a null reply or one
            // of length 1 gives a null pointer. The callback receives that null, not an empty
            // array, and has to handle it.
            rt::ArrayPtr gifts = reply && reply->length() > 1 ? reply->at(1).as<rt::Array>() : nullptr;
            callback(gifts);
        },
        playerId);
}

std::shared_ptr<const PlayerServices::TutorialInfo> PlayerServices::getTutorial(int32_t tutorialId) {
    logUnanswered("getTutorial " + std::to_string(tutorialId));
    return nullptr;
}

std::shared_ptr<engine::Tile> PlayerServices::getPlayfieldTileByLuid(int32_t luid) {
    logUnanswered("getPlayfieldTileByLuid " + std::to_string(luid));
    return nullptr;
}

void PlayerServices::startLevelMusic(int32_t region) {
    logUnanswered("startLevelMusic " + std::to_string(region));
}

// Both counters go into the log separated by a space, for example "getDailyBonusReward 3 17". The
// result is null, so callers must check it before reading a reward.
rt::ObjectPtr PlayerServices::getDailyBonusReward(int32_t lastDailyBonusGiven, int32_t totalDailyBonusGiven) {
    logUnanswered("getDailyBonusReward " + std::to_string(lastDailyBonusGiven) + " " +
                  std::to_string(totalDailyBonusGiven));
    return nullptr;
}

void PlayerServices::setDailyBonusGift(const rt::ObjectPtr&) {
    logUnanswered("setDailyBonusGift");
}

} // namespace game
