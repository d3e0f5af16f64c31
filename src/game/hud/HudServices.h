#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
}
namespace gpu2d::display {
class DisplayObject;
}

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
class Monster;
class Pet;
class RewardTag;
class Tile;
} // namespace engine

namespace managers::vo {
class BattleLogRecordVO;
class ChallengeTag;
class TutorialDialogTag;
}
namespace managers {
class ChallengePlanet;
}
namespace game::challenge {
struct ChallengeAlliance;
}
namespace game::battle {
class BattleRecordData;
}
namespace game {
class Player;
}

namespace game::hud {

// What the HUD framework needs of the game's subsystems that are built on it
// or beside it (the dialog factory, the battle wheel, the store, the input
// manager, the condition listeners). HUD code calls only this interface;
// those subsystems install an implementation that forwards to them, and tests
// install a recording one (tests/support/FakeHudServices.h). The default logs
// each call and answers neutrally.
class HudServices {
public:
    static HudServices& get();
    // Installs services (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<HudServices> install(std::shared_ptr<HudServices> services);

    virtual ~HudServices();

    // ---- main HUD screens ----
    // The dialog factory localises its texts (HudCreationManager.init).
    virtual void initHudCreationManager();

    // ---- battle view ----
    // The battle element wheel makes its shared glow filter (BattleElementWheel.init).
    virtual void initBattleElementWheel();

    // ---- session ----
    // The running game object for the root "game"; null before it exists (Game.getInstance).
    virtual rt::Value gameInstance();

    // ---- store ----
    // The cost kind of a store item's first cost; 0 when it has none (StoreItemVO.getStoreItemCostType).
    virtual uint32_t storeItemCostType(const rt::Value& storeItem);
    // The store items the home screen's bars sell (StoreManager.getBuyLunarItem,
    // getBuyDustItem, getBuyStarGemsItem, getBuyFuelRefillItem); null until the
    // store has them, and always null by default.
    virtual rt::Value getBuyLunarItem();
    virtual rt::Value getBuyDustItem();
    virtual rt::Value getBuyStarGemsItem();
    virtual rt::Value getBuyFuelRefillItem();
    // Buying (StoreManager.startPurchaseAsync and the star-gem top-ups); pos is
    // where a tile placement starts (null: the stage's middle). The
    // defaults buy nothing: the callback gets 1, the top-ups answer false.
    using StorePurchaseCallback = std::function<void(const rt::Value& storeItem, int32_t result)>;
    virtual void startPurchaseAsync(const rt::Value& storeItem, StorePurchaseCallback callback,
                                    const rt::Value& pos);
    virtual bool buyRemainingLunarFromStargems(int32_t amount, const rt::Value& storeItem);
    virtual bool buyRemainingDustFromStargems(int32_t amount, const rt::Value& storeItem);
    virtual bool canBuyFuelRefill(double amount);
    virtual bool buyFuelRefill(double amount);

    // ---- input ----
    // Typing counts as user activity; the default refreshes InputManager's last-input time.
    virtual void resetLastInputTime();

    // ---- main HUD (MainHud; the defaults: no main HUD) ----
    virtual void addBackdropOnMultipleDialogs();
    virtual void removeBackdropOnMultipleDialogs();
    virtual void hideOnFullscreenDialog();
    virtual void showOnFullscreenDialog();
    virtual bool isChatWindowOpen();
    // Redraws the main HUD (its chat button's badge after the chat slides out).
    virtual void updateMainHudDisplay();
    // Retracts the chat window and clears the selected tile.
    virtual void mainHudBackButton();
    virtual bool hasTargetTile();
    virtual void clearTargetTile();
    virtual bool cancelPlacementButtonIsVisible();
    // The hard clear of the selected tile (forget: drop what it remembers too).
    virtual void clearTargetTileHard(bool forget);
    // Selects a tile on the map (MainHud.targetTile).
    virtual void targetTile(const std::shared_ptr<engine::Tile>& tile);
    // A promotion was bought or closed: the main HUD re-checks its offers
    // (MainHud.promoPurchased); the default does nothing.
    virtual void promoPurchased();
    // The battle eggs or crystals waiting changed: the main HUD refreshes its
    // cargo indicator (MainHud.checkCargo); the default does nothing.
    virtual void checkCargo();

    // ---- what the main HUD shows (TutorialManager, AllianceManager,
    // PromotionManager; the defaults: attack shown, no chat, no promotion) ----
    virtual bool canSeeAttackButton();
    virtual bool showGlobalChat();
    virtual bool getAlliancesAvailable();
    virtual bool canDisplayPlayerPromotions();
    virtual void displayPlayerPromosFromButton();
    // After a level-up: the offers when any, and the promotion button shown or hidden.
    virtual void checkLevelPromos();

    // ---- game mode and music (Game) ----
    // Game.gameMode; 0 before a game exists.
    virtual int32_t gameMode();
    // Game.startLevelMusic(true): the current level's music.
    virtual void startLevelMusic();
    // Game.startBattleWithBattleTag: starts a campaign battle whose fuel is
    // paid; false when it does not start (the game then gives the fuel back).
    virtual bool startBattleWithBattleTag(const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                                          const std::shared_ptr<engine::CampaignBattleTag>& battle);
    // Game.rollRandomLootBeforePveBattle: the random loot of the coming
    // campaign battle, rolled once per pre-battle dialog; null when none (the default).
    virtual std::shared_ptr<engine::RewardTag>
    rollRandomLootBeforePveBattle(const std::shared_ptr<engine::CampaignBattleTag>& battle);
    // Game.createMonstersWithBattleTagBeforeBattle: the enemies the coming
    // battle will field; none by default. The caller releases them (cleanup).
    virtual std::vector<std::shared_ptr<engine::Monster>>
    createMonstersWithBattleTagBeforeBattle(const std::shared_ptr<engine::CampaignBattleTag>& battle);
    // Game.setBattleStyle: the started battle's style (normal, automatic, total control).
    virtual void setBattleStyle(int32_t style);
    // Game.startBattleWithSinglePlayerChallenge: starts the trial at the
    // difficulty against those enemies, which the battle keeps; false when it
    // does not start (the default).
    virtual bool startBattleWithSinglePlayerChallenge(const std::shared_ptr<managers::vo::ChallengeTag>& challenge,
                                                      int32_t difficulty,
                                                      const std::vector<std::shared_ptr<engine::Monster>>& monsters);
    // Game.rollRandomLootBeforePvpBattle without a battle definition: the
    // random loot of a raid on that party; null when none (the default).
    virtual std::shared_ptr<engine::RewardTag>
    rollRandomLootBeforePvpBattle(const std::vector<std::shared_ptr<engine::Monster>>& monsters);
    // Game.startBattleWithPlayer: a raid (-1) or a revenge (2) on the
    // opponent, its fuel paid; false when it does not start.
    virtual bool startBattleWithPlayer(const std::shared_ptr<Player>& opponent, int32_t pvpBattleType);
    // Game.startBattleReplayFromLog: replays a battle of the log; onDone runs
    // when the replay ends (none: nothing to run).
    virtual void startBattleReplayFromLog(const std::shared_ptr<managers::vo::BattleLogRecordVO>& record,
                                          std::function<void()> onDone);
    // Game.startBattleWithMultiplayer: a tournament attack the server charged
    // (the opponent's party, pool entry and pool, the server's battle id);
    // false when it does not start.
    virtual bool startBattleWithMultiplayer(const std::vector<std::shared_ptr<engine::Monster>>& party,
                                            const rt::Value& opponent, const rt::Value& pool,
                                            int32_t tournamentBattleId);
    // Game.startBattleReplayFromTournamentLog: replays a pool's battle under
    // both players' names; onExit runs when the player leaves the replay.
    virtual void startBattleReplayFromTournamentLog(const std::string& attacker, const std::string& defender,
                                                    const std::shared_ptr<battle::BattleRecordData>& record,
                                                    std::function<void()> onExit);

    // ---- playfield (tile selection, placement) ----
    virtual bool isTileSelectInProgress();
    virtual void cancelTileSelect();
    virtual bool isPlacementInProgress();
    virtual void cancelPlacement();
    // Ends the playfield's running interactions (Playfield.clearPlayfieldInterations).
    virtual void clearPlayfieldInterations();

    // ---- replay (BattleViewReplay) ----
    virtual bool hasReplayView();
    virtual void replayBackButton();

    // ---- tutorial targets (TutorialManager) ----
    virtual void addTutorialTarget(std::string_view name, const std::shared_ptr<rt::DisplayObject>& target);
    // A target on the 2D framework's display list (a campaign planet's panel).
    virtual void addTutorialTarget(std::string_view name,
                                   const std::shared_ptr<gpu2d::display::DisplayObject>& target);
    // A null target removes whatever is registered under the name.
    virtual void removeTutorialTarget(std::string_view name, const std::shared_ptr<rt::DisplayObject>& target);
    virtual void checkArrowDisplay();

    // ---- tutorial dialogs (TutorialManager; the defaults: records from the
    // data table, nothing shown, nothing viewed, nothing marked) ----
    // Shows the record unless it is marked viewed.
    virtual void showTutorialDialog(int32_t id);
    virtual bool isTutorialDialogViewed(int32_t id);
    virtual void setTutorialDialogViewed(int32_t id);
    // The record of "TutorialManager.s_TutorialDialogTags" with that id; null when none.
    virtual std::shared_ptr<managers::vo::TutorialDialogTag> getTutorialDialog(int32_t id);
    // Whether the tutorials let the home screen show its social and shop
    // buttons (TutorialManager.showSocialButton, showShopButton); the defaults
    // answer as for a player who finished every tutorial.
    virtual bool showSocialButton();
    virtual bool showShopButton();

    // ---- the action bar's neighbours (StoreManager, TutorialManager,
    // AllianceManager; the defaults: no store item, every tutorial finished,
    // no alliance) ----
    // The store item of the tile's definition; null when none.
    virtual rt::Value getStoreItemFromTile(const std::shared_ptr<engine::Tile>& tile);
    virtual bool canUpgradeBuilding();
    virtual bool canEditTeam();
    virtual bool canCancelBreeding();
    // 0 none, 1 registration open, 2 registered, 3 matchmaking, 4 active, 5 closing, 6 ended.
    virtual int32_t getChallengeStatus();
    virtual bool isInAlliance();
    virtual bool canManageChallenges();
    virtual bool isInAllianceChallenge();
    virtual bool canSendAllianceMessage();
    // The alliance challenge commands of the comm tower (AllianceManager's
    // registerForChallenge, deregisterFromChallenge, hasSetChallengePets,
    // showChallengeMap, getChallengeState and the points of getChallengePlayer;
    // the defaults: nothing, no state, no points).
    virtual void registerForChallenge(const std::vector<rt::Value>& answer);
    virtual void deregisterFromChallenge(const std::vector<rt::Value>& answer);
    virtual bool hasSetChallengePets();
    virtual void showChallengeMap();
    virtual rt::Value getChallengeState();
    virtual std::optional<int32_t> getChallengePlayerPoints(int32_t playerId);

    // ---- alliances (AllianceManager; the default: locked) ----
    virtual bool getAlliancesUnlocked();
    // Seconds until the next alliance challenge starts (AllianceManager.getTimeToNextChallenge); 0 by default.
    virtual double getTimeToNextChallenge();
    // Opens the alliance screen after refreshing the player's alliance
    // (AllianceManager.displayAllianceUI); the default logs.
    virtual void displayAllianceUI(bool ignoreQueue);

    // ---- friends (FriendsScrollCollection; the default: no reward) ----
    // The daily friend reward on offer; null when none.
    virtual rt::Value getDailyBonus();

    // ---- chat (ChatWindow) ----
    virtual void chatKeepExtended(bool keep);

    // ---- player (the local player; the defaults forward to game::Player::player()) ----
    virtual bool getMutedSound();
    virtual bool getMutedMusic();
    virtual void setMutedSound(bool muted);
    virtual void setMutedMusic(bool muted);
    virtual bool canViewRateAppDialog();
    virtual void setNewRateAppLastVersion(const std::string& version);
    virtual void setPlayerName(const std::string& name, std::function<void()> callback);
    virtual bool getReferralWindowOpen();
    virtual void setReferralWindowClosed();
    // The lunar and dust capacities, the habitat and cryo pets (flags: 1 not
    // breeding, 2 not fusing), the cosmic forge, a building of a type that
    // can reach a level, and the administrator check (player type 2).
    virtual int32_t getMaxCurrency();
    virtual int32_t getMaxDust();
    virtual std::optional<std::vector<std::shared_ptr<engine::Pet>>> getHabitatAndCryoPets(int32_t flags);
    virtual std::shared_ptr<engine::Tile> getCosmicForge();
    virtual std::shared_ptr<engine::Tile> getBuildingToUpgrade(std::string_view type, int32_t level);
    virtual bool isAdmin();

    // ---- buildings (BuildingManager) ----
    virtual bool isAppointmentScheduled(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                        int32_t slot);

    // ---- referral (ReferralManager; until it exists: "...", refusals) ----
    virtual std::string formattedReferralCode();
    // Answers (referringPlayerId, referringPlayerName); the default answers -1 and sends nothing.
    virtual void addReferral(const std::string& code,
                             std::function<void(int32_t playerId, const std::string& playerName)> callback);

    // ---- sound ----
    // SoundManager.playById(id, 0, null).
    virtual void playSound(int32_t soundId);

    // ---- quitting ----
    virtual void exitApplication(int32_t code);

    // ---- statistics (StatsManager) ----
    // The statistics event `name` with the one parameter `key` = `value`.
    virtual void statEvent(std::string_view name, std::string_view key, std::string_view value);

    // ---- game centre (GameCenterManager) ----
    // The signed-in game-centre player's display name; none when nobody is signed in.
    virtual std::optional<std::string> gameCenterPlayerName();

    // ---- alliances (AllianceManager) ----
    // The alliance record, through `callback` (at once when it is cached);
    // the default has none and never calls back.
    virtual void getCachedAlliance(int32_t allianceId, bool refresh,
                                   std::function<void(const std::shared_ptr<challenge::ChallengeAlliance>&)> callback);
    // Refreshes the planet and opens its information dialog; the default logs.
    virtual void viewChallengePlanet(const std::shared_ptr<managers::ChallengePlanet>& planet, bool refresh);

    // Makes the dialog manager and the back key reach these services
    // (managers::DialogServices); HudManager::init does it at start-up.
    static void installDialogServices();

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace game::hud
