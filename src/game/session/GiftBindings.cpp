/*
 * Connects the gift and special-event managers to the main player through an adapter without state
 * of its own. Each call looks up Player::player() again, so a player who is created or replaced
 * later is picked up without a new installation. Without a player, queries on the player object
 * give neutral answers and changes to it are dropped. The gift counting and the information dialog
 * do not need a player object here: they go through static Player functions and PlayerServices.
 * The fetch at game load runs the other way, from the player's services into the gift manager.
 */
#include "game/session/GiftBindings.h"

#include "engine/records/DDLArray.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/session/PlayfieldBindings.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/GiftServices.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <memory>
#include <string>
#include <utility>

namespace game {

namespace {

// The main player as the gift managers see it.
class PlayerGiftServices final : public managers::GiftServices {
public:
    double playerId() override {
        const auto& player = Player::player();
        // -1 stands for no player, so callers must not take the result for a real id without
        // checking.
        return player ? player->playerID : -1;
    }
    int32_t level() override {
        const auto& player = Player::player();
        return player ? player->getLevel() : 0;
    }
    bool canGiveGift(int32_t playerId) override {
        const auto& player = Player::player();
        // Without a player no gift can be given, and the query below likewise reports none sent.
        return player && player->canGiveGift(playerId);
    }
    bool hasSentGiftToPlayer(int32_t playerId) override {
        const auto& player = Player::player();
        return player && player->hasSentGiftToPlayer(playerId);
    }
    void addGivenGiftToPlayer(int32_t playerId) override {
        // The change is lost without a player; it is not queued for one who arrives later.
        if (const auto& player = Player::player())
            player->addGivenGiftToPlayer(playerId);
    }
    void removeGivenGiftToPlayer(int32_t playerId) override {
        if (const auto& player = Player::player())
            player->removeGivenGiftToPlayer(playerId);
    }
    void unboxOneGift() override {
        if (const auto& player = Player::player())
            player->unboxOneGift();
    }
    bool hasReceivedMaxStargemsFromGifts() override {
        const auto& player = Player::player();
        // False without a player, which reads as the limit not being reached, although the
        // matching counter update below does nothing then.
        return player && player->hasReceivedMaxStargemsFromGifts();
    }
    void addReceivedStargemsFromGiftsCount(int32_t amount) override {
        if (const auto& player = Player::player())
            player->addReceivedStargemsFromGiftsCount(amount);
    }
    void adjustGameVar(std::string_view name, int32_t amount, std::string_view source) override {
        if (const auto& player = Player::player())
            player->adjustGameVar(name, amount, source);
    }
    int32_t giftsToReceiveCount() override { return Player::getGiftsToRecieveCount(); }
    void giftsToClaimCounted(const rt::ArrayPtr& gifts) override {
        Player::onLoadGiftsToClaimCountCalculated(gifts);
    }
    // The player's own road to the dialog factory.
    void infoDialog(std::string_view title, std::string_view text) override {
        PlayerServices::get().infoDialog(title, text);
    }

    // Hands out the player itself as the dispatcher. It is null without a player, so callers must
    // check before adding listeners.
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return Player::player(); }
    void addRewardGift(int32_t giftSource, const engine::RewardTag& reward, std::string_view giver) override {
        const auto& player = Player::player();
        if (!player)
            return;
        // The giver's name travels in a small info object, as an owned string because the view may
        // not outlive this call.
        auto info = rt::Object::create();
        info->set("giverName", rt::Value(std::string(giver)));
        player->addRewardGift(giftSource, reward, rt::Value(info));
    }
    SpecialEventRecord getSpecialEventSaveData(int32_t eventId) override {
        const auto& player = Player::player();
        // Null means either no player or whatever the player itself answers for that event, so the
        // two cannot be told apart here.
        return player ? player->getSpecialEventSaveData(eventId) : nullptr;
    }
    SpecialEventRecord addSpecialEventSaveData(int32_t eventId) override {
        const auto& player = Player::player();
        return player ? player->addSpecialEventSaveData(eventId) : nullptr;
    }
    void removeSpecialEventSaveData(int32_t eventId) override {
        if (const auto& player = Player::player())
            player->removeSpecialEventSaveData(eventId);
    }
    std::vector<SpecialEventRecord> specialEventSaveDatas() override {
        std::vector<SpecialEventRecord> records;
        const auto& player = Player::player();
        // Both the player and its record list may be missing; either way the result is an empty
        // vector.
        if (!player || !player->getSpecialEventSaveDatas())
            return records;
        const engine::DDLArray& list = *player->getSpecialEventSaveDatas();
        for (int32_t i = 0; i < list.length(); ++i) {
            // Entries that do not come back as a special-event record are left out, so the result
            // can be shorter than the list and its positions need not match.
            if (auto record = list.recordAt<io2::SpecialEventSaveData>(i))
                records.push_back(std::move(record));
        }
        return records;
    }
};

} // namespace

void installGiftBindings() {
    managers::GiftServices::install(std::make_shared<PlayerGiftServices>());
}

// The player's fetch at game load is the gift manager's: the same request,
// with the capacity walk and the drops.
void PlayfieldPlayerServices::getGiftsToClaim(double, GiftListCallback callback) {
    // The first argument is ignored: the gift manager is given the callback and no player id.
    managers::GiftManager::getGiftsToClaim(std::move(callback));
}

} // namespace game
