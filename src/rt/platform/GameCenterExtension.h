#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class NativeStage;

// One answer of the game-centre service: its type and the values that type
// carries.
struct GameCenterEvent {
    static constexpr std::string_view kAuthSucceeded = "AUTH_SUCCEEDED";
    static constexpr std::string_view kAuthFailed = "AUTH_FAILED";
    static constexpr std::string_view kAchievementsViewOpened = "ACHIEVEMENTS_VIEW_OPENED";
    static constexpr std::string_view kAchievementsViewClosed = "ACHIEVEMENTS_VIEW_CLOSED";
    static constexpr std::string_view kLeaderboardViewOpened = "LEADERBOARD_VIEW_OPENED";
    static constexpr std::string_view kLeaderboardViewClosed = "LEADERBOARD_VIEW_CLOSED";
    static constexpr std::string_view kAchievementReportSucceeded = "ACHIEVEMENT_REPORT_SUCCEEDED";
    static constexpr std::string_view kAchievementResetSucceeded = "ACHIEVEMENT_RESET_SUCCEEDED";
    static constexpr std::string_view kAchievementReportFailed = "ACHIEVEMENT_REPORT_FAILED";
    static constexpr std::string_view kScoreReportSucceeded = "SCORE_REPORT_SUCCEEDED";
    static constexpr std::string_view kScoreReportFailed = "SCORE_REPORT_FAILED";
    static constexpr std::string_view kAchievementResetFailed = "ACHIEVEMENT_RESET_FAILED";
    static constexpr std::string_view kFriendsLoaded = "FRIENDS_LOADED";
    static constexpr std::string_view kFriendsFailed = "FRIENDS_FAILED";

    std::string type;
    // FRIENDS_LOADED: the friends' game-centre player ids.
    std::vector<std::string> friendIds;
    // The failure events: the service's error id.
    std::string errorId;
};

// The platform's game-centre service (sign-in, friends, achievements). The
// installed extension (the Linux one until install is called) is the one
// the game uses; answers arrive as events on the main thread.
//
// Linux has no game-centre service: its extension is not supported and
// every call does nothing.
class GameCenterExtension {
public:
    using Handler = std::function<void(const GameCenterEvent& event)>;

    // The installed extension.
    static GameCenterExtension& shared();
    // Installs an extension (null: back to the Linux one) and returns the one it replaces.
    static std::shared_ptr<GameCenterExtension> install(std::shared_ptr<GameCenterExtension> extension);

    virtual ~GameCenterExtension();

    // Whether the extension runs on this platform at all.
    virtual bool isSupported() const = 0;
    // Binds the extension to the stage its views are shown over.
    virtual void create(NativeStage* stage) = 0;
    virtual bool isGameCenterAvailable() = 0;
    virtual bool areBannersAvailable() = 0;
    virtual void showAchievementBanners(bool isShown) = 0;
    // The answer is AUTH_SUCCEEDED or AUTH_FAILED.
    virtual void authenticateLocalUser() = 0;
    virtual std::string getPlayerID() = 0;
    virtual std::string getPlayerAlias() = 0;
    // The answer is FRIENDS_LOADED or FRIENDS_FAILED.
    virtual void loadFriends() = 0;
    virtual void reportAchievement(std::string_view achievementId, double percent) = 0;
    virtual void showAchievements() = 0;

    // Handlers run in the order they were added.
    void addEventListener(std::string_view type, Handler handler);
    void removeAllEventListeners() { m_Listeners.clear(); }
    size_t listenerCount() const { return m_Listeners.size(); }

protected:
    void dispatch(const GameCenterEvent& event) const;

private:
    std::vector<std::pair<std::string, Handler>> m_Listeners;
};

class LinuxGameCenterExtension : public GameCenterExtension {
public:
    bool isSupported() const override { return false; }
    void create(NativeStage*) override {}
    bool isGameCenterAvailable() override { return false; }
    bool areBannersAvailable() override { return false; }
    void showAchievementBanners(bool) override {}
    void authenticateLocalUser() override {}
    std::string getPlayerID() override { return {}; }
    std::string getPlayerAlias() override { return {}; }
    void loadFriends() override {}
    void reportAchievement(std::string_view, double) override {}
    void showAchievements() override {}
};

} // namespace rt
