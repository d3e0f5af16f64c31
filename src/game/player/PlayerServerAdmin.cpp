/*
 * Fetches the changes an administrator has ordered for the player, applies them and acknowledges
 * them, and handles the counts of gifts. refreshAdminActions asks for the actions,
 * receiveAdminActions parks them in one static list shared by all players, and applyAdminActions
 * must be called later to carry them out. Most effects go through PlayerServices or the main
 * player. Only the ids of processed actions are reported back, after the save has been forced.
 */
#include "game/player/Player.h"

#include "engine/app/LocalizationManager.h"
#include "engine/app/Settings.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/CrmActionVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/util/Utils.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

using engine::Utils;
using managers::TransactionManager;

constexpr std::string_view kPlayerServerAdminLog = "Player";
// The reason every admin change is recorded with.
constexpr std::string_view kPlayerServerAdminReason = "CRM";

// Returned by reference so that callers can swap in another list. The list is created on first
// use.
rt::ArrayPtr& playerServerAdminPending() {
    static rt::ArrayPtr s_PendingCrmActions = rt::Array::create();
    return s_PendingCrmActions;
}

// One admin action record as the server sends it; missing keys take their defaults.
struct PlayerServerAdminRecord {
    int32_t id = 0;
    // -1 marks a record without a function; applyAdminActions looks it up like any other id and
    // skips the record if no definition matches.
    int32_t function = -1;
    int32_t functionSub = 0;
    // Kept as a double because its meaning depends on the action: a loot count, a pet level or a
    // change to a game variable. Each branch converts it for itself.
    double amount = 0;
    int32_t level = -1;
    int32_t luid = -1;
    int32_t state = 0;
    std::string reason = "0";
};

PlayerServerAdminRecord playerServerAdminRead(const rt::Value& record) {
    PlayerServerAdminRecord read;
    read.id = Utils::getObjectVal(record, "id", 0).toInt32();
    read.function = Utils::getObjectVal(record, "function", -1).toInt32();
    read.functionSub = Utils::getObjectVal(record, "function_sub", 0).toInt32();
    read.amount = Utils::getObjectVal(record, "amount", 0).toNumber();
    read.level = Utils::getObjectVal(record, "level", -1).toInt32();
    read.luid = Utils::getObjectVal(record, "luid", -1).toInt32();
    read.state = Utils::getObjectVal(record, "state", 0).toInt32();
    read.reason = Utils::getObjectVal(record, "reason", "0").toString();
    return read;
}

// The int of a Number, as the language converts it (NaN and out of range wrap, never UB).
int32_t playerServerAdminInt(double value) {
    return rt::Value(value).toInt32();
}

} // namespace

const rt::ArrayPtr& Player::pendingCrmActions() {
    return playerServerAdminPending();
}

void Player::resetServerStatics() {
    // Puts a new list in place instead of emptying the old one, so a list that a caller still
    // holds keeps its entries.
    playerServerAdminPending() = rt::Array::create();
}

void Player::refreshAdminActions() {
    // The handler is bound to no player; it looks up the main player when the reply arrives, so
    // the request does not depend on one player object.
    TransactionManager::queue("getAdminActions", TransactionManager::Callback(&Player::receiveAdminActions));
}

void Player::receiveAdminActions(const rt::ArrayPtr& reply) {
    // Both element 1, the actions, and element 2, the player type, are needed. A shorter reply
    // changes neither the pending list nor the type.
    if (!reply || reply->length() <= 2) {
        rt::Log::error(kPlayerServerAdminLog, "Bad data received from getAdminActions.");
        return;
    }
    rt::ArrayPtr actions = reply->at(1).as<rt::Array>();
    // Replaces the earlier batch instead of adding to it. A payload that is no list becomes an
    // empty one, so the pending list is not null.
    playerServerAdminPending() = actions ? actions : rt::Array::create();
    // This is the value that isAdmin and isMod compare against.
    if (const PlayerPtr& main = player())
        main->m_PlayerType = reply->at(2).toUint32();
}

// Works through the pending batch in order, choosing the effect by the type of the action's
// definition. A record without a definition is logged and left out of the acknowledgement; the
// others are acknowledged by id.
void Player::applyAdminActions() {
    rt::ArrayPtr pending = playerServerAdminPending();
    if (!pending || pending->length() == 0)
        return;
    // Cleared first: whatever an action does, the batch is never applied twice.
    playerServerAdminPending() = rt::Array::create();
    // A copy, not a reference, so the player stays alive through the loop even if an action
    // replaces the main player.
    const PlayerPtr main = player();
    auto applied = rt::Array::create();
    bool teleported = false;
    for (const rt::Value& entry : pending->items()) {
        const PlayerServerAdminRecord record = playerServerAdminRead(entry);
        const auto definition = Settings::getCrmTag(rt::Value(record.function));
        if (!definition) {
            rt::Log::error(kPlayerServerAdminLog,
                           "Invalid crm action with ID: " + std::to_string(record.function));
            continue;
        }
        const std::string& type = definition->type;
        if (type == Settings::CRM_ACTION_TYPE_GIVE_LOOT) {
            // At least one item is given: 0 or 0.5 gives 1, while 3.7 is cut to 3.
            const int32_t count = record.amount < 1 ? 1 : playerServerAdminInt(record.amount);
            PlayerServices::get().giveLoot(record.functionSub, count, kPlayerServerAdminReason);
        } else if (type == Settings::CRM_ACTION_TYPE_GIVE_PET) {
            const auto monster = managers::MonsterManager::getTagByID(record.functionSub);
            if (monster && main) {
                // For pets the amount is the level; zero or less falls back to the starting level.
                const int32_t level = record.amount > 0 ? playerServerAdminInt(record.amount)
                                                        : engine::MonsterTag::kStartPetLevel;
                main->newPetById(monster->id, level, rt::Value::null(), kPlayerServerAdminReason,
                                 rt::Value::null());
                // Called once the pet has been added, since it looks for pets that have no home
                // yet.
                PlayerServices::get().findHomesForWaywardPets();
            }
        } else if (type == Settings::kCrmActionTypeAddGameVar) {
            int32_t amount = playerServerAdminInt(record.amount);
            // Only this currency has a ceiling, and only upwards: a negative amount, which takes
            // currency away, passes unchanged.
            if (definition->gameVar == GAME_VAR_CURRENCY2)
                amount = std::min(amount, kMaxAdminCurrency2Amount);
            if (main)
                main->adjustGameVar(definition->gameVar, amount, kPlayerServerAdminReason);
        } else if (type == Settings::kCrmActionTypeFinishTutorial) {
            PlayerServices::get().debugCompleteTutorial();
        } else if (type == Settings::CRM_ACTION_TYPE_TELEPORT_HOME) {
            // One level load is enough for a batch. Further teleports in it do nothing but are
            // still acknowledged.
            if (!teleported && main) {
                teleported = true;
                PlayerServices::get().loadLevel(main->homeLevelID);
            }
        }
        // "set battle ranking", "stop all training" and unknown types change
        // nothing here; they are still acknowledged.
        applied->push(rt::Value(record.id));
    }
    // Reached with nothing to report when every record lacked a definition; no save, request or
    // dialog follows.
    if (applied->length() == 0)
        return;
    // The save is forced before the acknowledgement is queued, so the server is not told that
    // actions are done ahead of the changes they made.
    managers::SaveDataManager::forceIoWrite();
    TransactionManager::queue("applyAdminActions", TransactionManager::Callback(), rt::Value(applied));
    TransactionManager::flush();
    PlayerServices::get().infoDialog("",
                                     managers::LocalizationManager::msg("admin_action_performed_message"));
}

void Player::onLoadGiftsToClaimCountCalculated(const rt::ArrayPtr& gifts) {
    const PlayerPtr& main = player();
    if (!main)
        return;
    // A null list counts as no gifts. The count and the friends widget's list are both updated
    // before the event, so listeners see them in step.
    main->m_GiftCount = gifts ? static_cast<int32_t>(gifts->length()) : 0;
    PlayerServices::get().populateGiftsFromLoad(gifts);
    CustomEvent event(std::string(kEventRecievedGift), rt::Value(-1));
    main->dispatchEvent(event);
}

int32_t Player::getGiftsToRecieveCount() {
    const PlayerPtr& main = player();
    // Level 0 applies when the player, the save record or its gift part is absent, so the table
    // lookup below still gives an answer.
    int32_t level = 0;
    if (main && main->m_PlayerSaveData && main->m_PlayerSaveData->m_GiftSaveData)
        level = main->m_PlayerSaveData->m_GiftSaveData->getGiftUpgradeLevel();
    return rt::Value(Macro::getVal("GiftUpgradeValues", level, 1)).toInt32();
}

} // namespace game
