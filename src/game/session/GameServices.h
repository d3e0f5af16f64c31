#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObjectContainer;
}
namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
class Monster;
class RewardTag;
class Tile;
namespace vo {
class FilenameTagVO;
}
} // namespace engine
namespace rt {
class Value;
}
namespace managers::vo {
class BattleLogRecordVO;
class NewsPanelInfoVO;
}

namespace game {

class Player;
namespace battle {
class Battle;
class EndBattleItemsVO;
} // namespace battle
namespace vo {
using BattleLogRecordVO = ::managers::vo::BattleLogRecordVO;
}

// What the session controller (Main, GameLoader, Game) needs of the
// subsystems built on top of it that have no class of their own yet: events
// and tutorials, store and loot, the HUD screens, competitive play, the
// battle scene, dialogs, the economy and the native alert. The controller
// calls only this interface; those subsystems install an implementation that
// forwards to them (installGameServices), and tests install a recording one
// (tests/support/FakeGameServices.h). The default completes every request at
// once and answers neutrally, so the client starts and plays headless.
class GameServices {
public:
    // The dialog that counts down while another player attacks the player's home.
    class WaitingDialog {
    public:
        virtual ~WaitingDialog() = default;
        virtual void updateEndTime(int32_t endTime) = 0;
        virtual void close() = 0;
    };

    using Callback = std::function<void()>;
    using WaitingCallback = std::function<void(int32_t endTime)>;

    static GameServices& get();
    // Installs services (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<GameServices> install(std::shared_ptr<GameServices> services);

    virtual ~GameServices();

    // ---- start-up steps no manager owns yet ----
    // The default completes at once.
    virtual void startupStepInit(std::string_view) {}
    virtual bool startupStepInited(std::string_view) { return true; }

    // ---- events and tutorials ----
    virtual void tutorialUpdate() {}
    virtual void tutorialOnStartReload() {}
    virtual void tutorialOnGameLoadComplete() {}
    virtual void localNotificationInit() {}
    // The application went to the background: the reminders of the jobs
    // running now are scheduled again.
    virtual void localNotificationReschedule() {}

    // ---- session ----
    // A level that cannot be shown (the default: a reload with the player's message).
    virtual void levelLoadFailed(int32_t levelId);

    // ---- store and loot ----
    virtual void updateStoreItems() {}

    // ---- HUD screens ----
    // The default shows a loading screen in the native layer "loadingUi"
    // with a bar of the game's loading progress.
    virtual void showLoadingScreen(bool firstTimePlayer);
    virtual void updateLoadingScreen();
    virtual void hideLoadingScreen();
    virtual void dismissLoadingScreen();
    // The please-wait line under the bar: "reconnecting_info" while the
    // session start retries on its own, nothing otherwise.
    virtual void showReconnecting(bool isReconnecting);
    // The first-time loading screen has finished its presentation.
    virtual bool isLoadingScreenDone() { return true; }
    // Creates the main HUD; answers its native display (the default: an
    // empty main-HUD symbol).
    virtual std::shared_ptr<rt::DisplayObjectContainer> createMainHud();
    virtual void clearTargetTile() {}
    virtual void targetTile(const std::shared_ptr<engine::Tile>&) {}
    virtual void initHudScreens() {}
    // The waiting dialog of an attack on the player's home (the default: none).
    virtual std::shared_ptr<WaitingDialog> gettingAttackedDialog() { return nullptr; }

    // ---- competitive ----
    // Calls onWaiting while another player attacks the home, onValid once the
    // player may log in (the default: at once).
    virtual void checkValidLogin(Callback onValid, WaitingCallback onWaiting);
    virtual bool needToWaitForLogin(int32_t) { return false; }
    virtual int32_t getLastViewTime() { return 0; }
    virtual void loadBattleLog() {}

    // ---- platform services' load hooks and start-up ----
    virtual void platformGameLoadComplete() {}
    virtual void initPushNotifications() {}
    virtual void initAppTrackers() {}
    virtual void abTestAssignment() {}

    // ---- battle scene ----
    // Once at start-up, before any battle.
    virtual void battleInit() {}

    // ---- dialogs ----
    virtual void closeAllDialogs() {}
    virtual bool hasModalDialog() { return false; }

    // ---- economy ----
    virtual void buildingUpdate(int32_t) {}
    virtual void clearUpdateTiles() {}
    virtual void handleBuildingClick(const std::shared_ptr<engine::Tile>&) {}
    virtual int32_t tileSelectSoundId() { return -1; }

    // ---- native alert ----
    // A modal alert with one button; the default logs it and presses the
    // button on the next frame.
    virtual void showNativeAlert(std::string_view title, std::string_view message, std::string_view button,
                                 Callback onButton);

    // ---- level loading hooks ----
    // The load-complete hook of a manager that has no class yet, by its class
    // name ("EventManager", "ReferralManager", "SkillPointManager",
    // "AllianceManager", "GlobalChatManager", "LootManager", "StoreManager",
    // "PromotionManager", "LocalNotificationManager").
    virtual void managerGameLoadComplete(std::string_view) {}
    // The store's start-up is done (the last loading step waits for it).
    virtual bool storeInited() { return true; }
    // The promotions the player may see now are shown.
    virtual void displayPlayerPromotions() {}
    virtual bool tutorialShowDailyBonus() { return false; }
    virtual bool tutorialFinished() { return true; }
    virtual void tutorialShowDialog(int32_t) {}
    virtual void tutorialCheckArrowDisplay() {}
    virtual void mainHudUpdateDisplay() {}
    virtual void mainHudCheckPromos() {}
    // The player's data is there: the main HUD follows its alliance.
    virtual void mainHudPlayerLoaded() {}
    // The player's special offers are asked for.
    virtual void requestPurchases() {}
    // The daily news arrived (the default closes the wait it opened).
    virtual void newsPanelsReceived(const std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>>& panels);
    // The game's answer to the pages: one news dialog pushed (none without a
    // page); the news wait ends either way.
    static void showNewsPanels(const std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>>& panels);
    // A level with no definition, the home level included: the run cannot go
    // on with this data (the default: the reset message, then idle).
    virtual void levelDefinitionMissing(int32_t requestedId, int32_t homeId);

    // ---- home world ----
    // The home-world manager's level-load functions. The defaults log, and
    // addTiles places the build-table tiles on the playfield itself, so the
    // home world shows the player's buildings until the manager is bound.
    virtual void homeworldSetup(const std::shared_ptr<Player>& owner);
    virtual void homeworldCheckChanges(const std::shared_ptr<Player>& owner);
    virtual void homeworldCheckPlayfieldTable(const std::vector<std::shared_ptr<engine::Tile>>& tiles,
                                              const std::shared_ptr<Player>& owner);
    virtual void homeworldAddTiles(const std::vector<std::shared_ptr<engine::Tile>>& tiles);
    virtual void homeworldClearAddedTiles();
    virtual void homeworldUpdateAddedTiles();
    virtual void homeworldFindHomesForWaywardPets();

    // The stage changed size: the main HUD re-anchored, the camera kept in bounds.
    virtual void onStageResized();

    // ---- process ----
    // Ends the run with the exit code (the default: the application quits
    // after this frame; the code is kept for the caller of the loop).
    virtual void exitProcess(int32_t code);
    static int32_t exitCode() { return s_ExitCode; }
    static bool exitRequested() { return s_ExitCode >= 0; }
    static void resetExitCode() { s_ExitCode = -1; }

    // ---- battles: loot ----
    using RewardPtr = std::shared_ptr<engine::RewardTag>;
    using RewardVector = std::vector<RewardPtr>;
    using MonsterVector = std::vector<std::shared_ptr<engine::Monster>>;
    // The random extra reward of a campaign battle (the default: none).
    virtual RewardPtr createDynamicBattleRewardTag(const engine::CampaignBattleTag&, double) { return nullptr; }
    virtual RewardPtr createDynamicBattleRewardTagFromMonsters(const engine::CampaignBattleTag*, const MonsterVector&) {
        return nullptr;
    }
    // Replaces table rewards by what they roll (the default: unchanged).
    virtual void expandRewards(RewardVector&, Player&) {}
    // Grants a reward (the default: the signed-in player's reward handlers by the reward's type).
    virtual void giveReward(const RewardPtr& reward, std::string_view reason);

    // ---- battles: tutorials and events ----
    virtual bool showFirstBattleTutorial() { return false; }
    virtual bool showSecondBattleTutorial() { return false; }
    virtual bool showThirdBattleTutorial() { return false; }
    virtual bool allowClickTarget() { return true; }
    virtual void showTutorialDialog(int32_t tutorialId);
    virtual bool isFinishingTutorial(const std::shared_ptr<engine::CampaignBattleTag>&) { return false; }

    // ---- battles: alliances ----
    virtual MonsterVector challengePlanetMonsters(const rt::Value&) { return {}; }
    virtual int32_t challengePlanetDefenderId(const rt::Value&) { return 0; }
    virtual int32_t challengePlanetPointValue(const rt::Value&) { return 0; }
    // The background of battles on a planet (the default: id 0 and no art).
    struct BattleBackground {
        int32_t id = 0;
        std::shared_ptr<engine::vo::FilenameTagVO> art;
    };
    virtual BattleBackground challengePlanetBattleBackground(const rt::Value&) { return {}; }
    // Seconds left of the running alliance challenge.
    virtual double challengeTimeRemaining() { return 0; }
    // The end of a challenge battle; the parameters are the planet and the battle's id.
    virtual std::optional<RewardVector> endChallengeBattleCallback(battle::Battle&, uint32_t,
                                                                   const rt::Value&) {
        return std::nullopt;
    }
    virtual bool isInAllianceChallenge() { return false; }
    virtual void showChallengeMap(const rt::Value&) {}
    virtual void hideChallengeMapWithoutTransition() {}

    // ---- battles: tournaments ----
    // The most pets a restricted tournament party may hold; none without a restriction.
    virtual std::optional<int32_t> tournamentMaxParty(const rt::Value&) { return std::nullopt; }
    virtual std::optional<RewardVector> tournamentBattleVictory(bool, uint32_t, const rt::Value&) {
        return std::nullopt;
    }
    virtual void tournamentDialog(int32_t mode, const rt::Value& pool);

    // ---- battles: end and news dialogs ----
    // The end dialogs call back with the button's return type; the default
    // ones answer on the next frame with the setting "battleEndChoice"
    // ("exit", "continue" or "again"; "exit" when unset or unknown).
    using ReturnCallback = std::function<void(int32_t returnType)>;
    virtual void npcDefeatDialog(Callback onClose, const std::shared_ptr<engine::CampaignBattleTag>&, bool);
    virtual void endBattleDialog(ReturnCallback onClose, battle::Battle&, const battle::EndBattleItemsVO&,
                                 const std::shared_ptr<engine::CampaignPlanetTag>&,
                                 const std::shared_ptr<engine::CampaignBattleTag>&);
    virtual void endAllianceChallengeBattleDialog(ReturnCallback onClose, battle::Battle&,
                                                  const battle::EndBattleItemsVO&, const rt::Value&);
    virtual void endChallengeBattleDialog(ReturnCallback onClose, battle::Battle&, const battle::EndBattleItemsVO&,
                                          const rt::Value&, int32_t);
    virtual void endMPTournamentBattleDialog(ReturnCallback onClose, battle::Battle&, const rt::Value&);
    virtual void loginBattleReportDialog(const std::vector<std::shared_ptr<vo::BattleLogRecordVO>>& records);
    // The battle log's attacks on the player after that server time (the default: none known).
    virtual std::optional<std::vector<std::shared_ptr<vo::BattleLogRecordVO>>> battleRecordsAfterTime(int32_t) {
        return std::nullopt;
    }
    static int32_t battleEndChoice();
    // Whether "battleEndChoice" was given (a flag, file, environment or
    // override, not only its default): the bound end dialogs then answer
    // with it on the next frame instead of waiting for the player.
    static bool battleEndChoiceGiven();

private:
    static inline int32_t s_ExitCode = -1;
    std::shared_ptr<rt::DisplayObjectContainer> m_LoadingScreen;
    bool m_IsReconnecting = false;
};

} // namespace game
