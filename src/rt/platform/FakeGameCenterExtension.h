#pragma once

#include "rt/platform/GameCenterExtension.h"

#include <string>
#include <vector>

namespace rt {

// A scriptable game-centre extension for tests: the answers of its queries
// are fields, every call is written to `calls`, and deliver() sends an event
// as the service would.
class FakeGameCenterExtension : public GameCenterExtension {
public:
    bool isSupported() const override { return supported; }
    void create(NativeStage* stage) override;
    bool isGameCenterAvailable() override;
    bool areBannersAvailable() override;
    void showAchievementBanners(bool isShown) override;
    void authenticateLocalUser() override;
    std::string getPlayerID() override { return playerId; }
    std::string getPlayerAlias() override { return playerAlias; }
    void loadFriends() override;
    void reportAchievement(std::string_view achievementId, double percent) override;
    void showAchievements() override;

    void deliver(const GameCenterEvent& event) const { dispatch(event); }
    void deliver(std::string_view type) const { dispatch(GameCenterEvent{std::string(type), {}, {}}); }
    int count(std::string_view call) const;

    bool supported = true;
    bool available = true;
    bool bannersAvailable = true;
    std::string playerId = "G:1001";
    std::string playerAlias = "Stormcaller";
    std::vector<std::string> calls;
};

} // namespace rt
