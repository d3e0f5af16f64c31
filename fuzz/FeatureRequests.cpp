/*
 * Puts the feature managers into a known state, has each queue its requests, and clears them
 * again. The caller sets up first, then queues, then lets TransactionManager send, and resets once
 * the replies were read. The functions keep nothing of their own: what passes between them is the
 * managers' static state.
 */
#include "FeatureRequests.h"

#include "game/tournament/MPTournamentManager.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/combat/PvpManager.h"
#include "managers/events/SpecialEventsManager.h"
#include "managers/loot/GiftManager.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "rt/lang/Value.h"

#include <vector>

namespace vexfuzz {

void setUpFeatureManagers() {
    managers::GlobalChatManager::setChatLanguage("en");
    // Set before queueing, so that the session's alliance is the same alliance 1 that
    // queueFeatureRequests asks for with getAlliance.
    managers::AllianceManager::setSessionMembership(1, 0);
}

void queueFeatureRequests() {
    using namespace managers;
    GlobalChatManager::getMessages();
    AllianceManager::getMessages();
    AllianceManager::refreshPlayerAlliance(nullptr);
    AllianceManager::getAlliance(1, true, nullptr);
    AllianceManager::getAlliances("top", 50, nullptr);
    AllianceManager::refreshChallenge();
    LeaderboardManager::onGameLoadComplete();
    PvpManager::loadBattleLog();
    // The inner call runs once the records have come back, so it follows the batch that asked for
    // them and is not part of it.
    PvpManager::getRecords({1, 2, 3}, [](const PvpManager::Records& records) {
        PvpManager::loadReplayPlayerInfo(records, nullptr);
    });
    PlayerInfoManager::getPlayerInfos({1, 2}, nullptr);
    GiftManager::getGiftsToClaim(nullptr);
    SpecialEventsManager::refreshSpecialEvents();
    game::MPTournamentManager::loadInfo();
    // The converted fields are thrown away: the point is to run each conversion on whatever type
    // the reply holds under these names.
    StorePurchaseServices::get().verifyStoreReceipt("fuzz-receipt", [](const rt::Value& reply) {
        (void)reply.get("success").toBoolean();
        (void)reply.get("storeItemId").toInt32();
        (void)reply.get("usdBought").toNumber();
    });
}

// TransactionManager is left to the caller; writeFeatureReplySeeds resets it right after this.
void resetFeatureManagers() {
    managers::GlobalChatManager::reset();
    managers::AllianceManager::reset();
    managers::LeaderboardManager::reset();
    managers::PvpManager::reset();
    managers::PlayerInfoManager::reset();
    managers::GiftManager::reset();
    managers::SpecialEventsManager::reset();
    game::MPTournamentManager::reset();
}

} // namespace vexfuzz
