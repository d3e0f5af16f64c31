/*
 * Answers the social code's questions about the player and opens its dialogs and loading
 * indicators. Player calls look up the current player each time instead of storing it, so a change
 * of player takes effect at the next call. Without a player, questions get false, zero or null,
 * and changes are dropped silently. One instance is installed as the SocialServices
 * implementation.
 */
#include "game/session/SocialBindings.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/EnterReferralCodeDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "managers/social/SocialServices.h"

#include <memory>
#include <string>

namespace game {

namespace {

class PlayerSocialServices final : public managers::SocialServices {
public:
    // Both parts are needed: a player object can exist before its data is loaded, and its other
    // values should not be relied on until this is true.
    bool playerDataLoaded() override {
        const auto& player = Player::player();
        return player && player->m_PlayerDataLoaded;
    }
    // Null when there is no player, so callers must check before adding listeners. Listeners
    // belong to that player object and do not carry over to a later one.
    std::shared_ptr<gpu2d::events::EventDispatcher> playerDispatcher() override { return Player::player(); }
    bool isPlayerMuted(int32_t playerId) override {
        const auto& player = Player::player();
        return player && player->isPlayerMuted(playerId);
    }
    // Gives 0 without a player, whereas the economy view's level falls back to 1.
    int32_t playerLevel() override {
        const auto& player = Player::player();
        return player ? player->getLevel() : 0;
    }
    // Asks PlayerServices rather than the player object, so there is no player check here.
    bool tutorialComplete(int32_t tutorialId) override {
        return PlayerServices::get().tutorialComplete(tutorialId);
    }
    bool getReferralWindowOpen() override {
        const auto& player = Player::player();
        return player && player->getReferralWindowOpen();
    }
    void setReferralWindowOpen() override {
        if (const auto& player = Player::player())
            player->setReferralWindowOpen();
    }
    bool getWasReferred() override {
        const auto& player = Player::player();
        return player && player->getWasReferred();
    }
    // Without a player the result is 0, so callers cannot tell that case from a stored 0.
    int32_t getReferringPlayerId() override {
        const auto& player = Player::player();
        return player ? player->getReferringPlayerId() : 0;
    }
    void setReferringPlayerId(int32_t playerId) override {
        if (const auto& player = Player::player())
            player->setReferringPlayerId(playerId);
    }
    void addReferringReward(const managers::vo::ReferralRewardTag& tag, int32_t referredPlayerId) override {
        if (const auto& player = Player::player())
            player->addReferringReward(tag, referredPlayerId);
    }
    void addReferredReward(const managers::vo::ReferralRewardTag& tag) override {
        if (const auto& player = Player::player())
            player->addReferredReward(tag);
    }
    // The dialog call gets its own string copies, so the caller's views need not outlive this
    // call.
    std::shared_ptr<rt::EventDispatcher> infoDialog(std::string_view title, std::string_view text) override {
        return hud::HudCreationManager::infoDialog(std::string(title), std::string(text));
    }
    void enterReferralCodeDialog() override { hud::HudCreationManager::enterReferralCodeDialog(nullptr); }
    // The key links this call with doneLoading, so both must be given the same one.
    void startLoading(std::string_view key) override { hud::HudManager::startLoading(key, true); }
    void doneLoading(std::string_view key) override { hud::HudManager::doneLoading(key); }
};

} // namespace

void installSocialBindings() {
    managers::SocialServices::install(std::make_shared<PlayerSocialServices>());
}

} // namespace game
