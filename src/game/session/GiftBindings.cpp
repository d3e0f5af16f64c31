#include "game/session/GiftBindings.h"

#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/GiftServices.h"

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
        return player ? player->playerID : -1;
    }
    int32_t level() override {
        const auto& player = Player::player();
        return player ? player->getLevel() : 0;
    }
    bool canGiveGift(int32_t playerId) override {
        const auto& player = Player::player();
        return player && player->canGiveGift(playerId);
    }
    bool hasSentGiftToPlayer(int32_t playerId) override {
        const auto& player = Player::player();
        return player && player->hasSentGiftToPlayer(playerId);
    }
    void addGivenGiftToPlayer(int32_t playerId) override {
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
    void infoDialog(std::string_view title, std::string_view text) override {
        hud::HudCreationManager::infoDialog(std::string(title), std::string(text));
    }
};

} // namespace

void installGiftBindings() {
    managers::GiftServices::install(std::make_shared<PlayerGiftServices>());
}

// The player's fetch at game load is the gift manager's: the same request,
// with the capacity walk and the drops.
void PlayfieldPlayerServices::getGiftsToClaim(double, GiftListCallback callback) {
    managers::GiftManager::getGiftsToClaim(std::move(callback));
}

} // namespace game
