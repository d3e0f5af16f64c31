/*
 * Supplies the mission and local notification managers with answers drawn from the current player.
 * Two stateless adapters are handed to their managers by the install function at the bottom.
 * Player-based calls look the player up afresh, so a player who appears or changes later is picked
 * up without installing again. With no player, queries give null, false or zero and progress
 * changes are dropped, while the dialog calls go to the HUD factory regardless.
 */
#include "game/session/MissionBindings.h"

#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/events/LocalNotificationServices.h"
#include "managers/events/SkillPointServices.h"

#include <memory>

namespace game {

namespace {

class PlayerSkillPointServices final : public managers::SkillPointServices {
public:
    bool hasPlayer() override { return Player::player() != nullptr; }
    std::shared_ptr<io2::SkillPointSaveData> getSkillPointProgress(int32_t id) override {
        const Player::PlayerPtr& player = Player::player();
        // Null can mean that there is no player or that the player's own lookup gave null;
        // hasPlayer() tells the two apart.
        return player ? player->getSkillPointProgress(id) : nullptr;
    }
    void addSkillPointProgress(int32_t id) override {
        if (const Player::PlayerPtr& player = Player::player())
            player->addSkillPointProgress(id);
    }
    void deleteSkillPointProgress(int32_t id) override {
        if (const Player::PlayerPtr& player = Player::player())
            player->deleteSkillPointProgress(id);
    }
    void completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>& mission) override {
        hud::HudCreationManager::completeMissionDialog(mission);
    }
    void rateThisAppDialog() override { hud::HudCreationManager::rateThisAppDialog(); }
    void closeAllCompleteMissionDialogs() override {
        hud::HudCreationManager::closeAllCompleteMissionDialogs();
    }
};

class PlayerLocalNotificationServices final : public managers::LocalNotificationServices {
public:
    bool hasPlayer() override { return Player::player() != nullptr; }
    int32_t getShieldEndTime() override { return ask(&Player::getShieldEndTime, 0); }
    double getMaxFuel() override { return ask(&Player::getMaxFuel, 0.0); }
    double getFuelReplenishRatePerSecond() override {
        return ask(&Player::getFuelReplenishRatePerSecond, 0.0);
    }
    int32_t getSpaceshipLevel() override { return ask(&Player::getSpaceshipLevel, 0); }

private:
    // The fallback's type sets the result type: passing 0 makes the answer an int and 0.0 a
    // double, with the getter's value cast to match. A fractional getter paired with 0 would
    // therefore lose its fraction, so keep the literal in step with the getter.
    template <typename Method, typename Fallback> static Fallback ask(Method method, Fallback fallback) {
        const Player::PlayerPtr& player = Player::player();
        return player ? static_cast<Fallback>(((*player).*method)()) : fallback;
    }
};

} // namespace

void installMissionBindings() {
    // Neither constructor touches the player, so this may run before one is loaded.
    managers::SkillPointServices::install(std::make_shared<PlayerSkillPointServices>());
    managers::LocalNotificationServices::install(std::make_shared<PlayerLocalNotificationServices>());
}

} // namespace game
