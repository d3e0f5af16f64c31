#pragma once

#include "game/battle/StartBattleOptionsVO.h"
#include "gpu2d/display/Sprite.h"
#include "rt/lang/Value.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gpu2d::display {
class DisplayObject;
}
namespace gpu2d::events {
class Event;
}
namespace rt {
class BitmapData;
class DisplayObjectContainer;
class Event;
} // namespace rt
namespace rt {
class MovieClip;
}
namespace engine::vo {
class BackgroundClipVO;
}
namespace engine {
class LevelTag;
class CampaignBattleTag;
class CampaignPlanetTag;
class Display;
class GameObj;
class Monster;
class NativeDisplay;
class Playfield;
class RewardTag;
class Tile;
} // namespace engine

namespace managers::vo {
class BattleLogRecordVO;
}

namespace game {

class Player;
namespace battle {
class Battle;
class BattleRecordData;
class EndBattleItemsVO;
class PlayerBattle;
} // namespace battle
namespace vo {
using BattleLogRecordVO = ::managers::vo::BattleLogRecordVO;
}

// One delayed call of the session controller's queue.
struct QueuedFuncVO {
    // -1: any mode.
    int32_t requiredMode = -1;
    // Waits while a modal dialog is open.
    bool noModals = false;
    std::function<void(const std::vector<rt::Value>&)> func;
    std::vector<rt::Value> params;
    // Runtime clock (ms) at which the call becomes due.
    double timeout = 0;
};

// The running battle as the session controller drives it (the battle scene
// supplies it through GameServices).
class GameBattle {
public:
    virtual ~GameBattle() = default;
    virtual void update() = 0;
    virtual bool isFinished() const = 0;
    virtual void destroy() = 0;
};

// The session controller: the game mode machine, the world's display layers,
// the delayed-call queue, the per-frame update, the application life cycle
// and the world input. One instance exists once start-up has finished
// (Main::addGame). Its .cpp files are split by concern: GameModes.cpp
// (construction, modes, layers, queue), GameUpdate.cpp, GameLoading.cpp,
// GameLifecycle.cpp, GameInput.cpp.
class Game : public gpu2d::display::Sprite {
public:
    // ---- modes ----
    static constexpr int32_t GAME_MODE_INIT = 0;
    static constexpr int32_t GAME_MODE_INITING = 1;
    static constexpr int32_t GAME_MODE_PRE_LOAD = 2;
    static constexpr int32_t GAME_MODE_LOAD = 3;
    static constexpr int32_t GAME_MODE_LOADING0 = 4;
    static constexpr int32_t GAME_MODE_LOADING1 = 5;
    static constexpr int32_t GAME_MODE_LOADING2 = 6;
    static constexpr int32_t GAME_MODE_LOADING3 = 7;
    static constexpr int32_t GAME_MODE_LOADING4 = 8;
    static constexpr int32_t GAME_MODE_LOADING5 = 9;
    static constexpr int32_t GAME_MODE_LOADING6 = 10;
    static constexpr int32_t GAME_MODE_LOADING7 = 11;
    static constexpr int32_t GAME_MODE_LOADING8 = 12;
    static constexpr int32_t GAME_MODE_LOADING9 = 13;
    static constexpr int32_t GAME_MODE_LOADING10 = 14;
    static constexpr int32_t GAME_MODE_PLAY = 15;
    static constexpr int32_t GAME_MODE_PICKER_PANEL = 16;
    static constexpr int32_t GAME_MODE_CUSTOMIZE_AVATAR = 17;
    static constexpr int32_t GAME_MODE_MAP = 18;
    static constexpr int32_t GAME_MODE_DIALOG = 19;
    static constexpr int32_t GAME_MODE_BATTLE_ENCOUNTER = 20;
    static constexpr int32_t GAME_MODE_PRE_BATTLE = 21;
    static constexpr int32_t GAME_MODE_BATTLE = 22;
    static constexpr int32_t GAME_MODE_DEBUG = 23;
    static constexpr int32_t GAME_MODE_EDITING = 24;
    static constexpr int32_t GAME_MODE_LEVEL_EDITOR = 25;
    static constexpr int32_t GAME_MODE_UNLOAD = 32;
    static constexpr int32_t GAME_MODE_END_OF_BATTLE = 33;
    static constexpr int32_t GAME_MODE_CHALLENGE_MAP = 34;
    static constexpr int32_t kGameModePreMap = 35;
    static constexpr int32_t SUBMODE_DEFAULT = 0;

    // ---- constants ----
    static constexpr int32_t kIdleTimeMilliseconds = 300000;
    static constexpr int32_t kNewSessionStatThresholdMilliseconds = 180000;
    static constexpr int32_t kDeactivateMilliseconds = 10000;
    static constexpr std::string_view kIdleTooLongTitle = "idle_timeout_title";
    static constexpr std::string_view kIdleTooLongTag = "idle_timeout";
    static constexpr uint32_t kQueueIdleBitsForceNone = 0;
    static constexpr uint32_t kQueueIdleBitsForceReload = 1;
    static constexpr std::string_view EVENT_GAME_MODE_CHANGED = "EVENT_GAME_MODE_CHANGED";
    static constexpr std::string_view EVENT_GAME_SUBMODE_CHANGED = "EVENT_GAME_SUBMODE_CHANGED";
    static constexpr std::string_view EVENT_LEVEL_LOADED = "EVENT_LEVEL_LOADED";
    static constexpr std::string_view EVENT_ZOOM_IN = "EVENT_ZOOM_IN";
    static constexpr std::string_view EVENT_ZOOM_OUT = "EVENT_ZOOM_OUT";
    static constexpr std::string_view EVENT_FULL_SCREEN = "EVENT_FULL_SCREEN";
    static constexpr double MAX_BACKGROUND_WIDTH = 512;
    static constexpr double MAX_BACKGROUND_HEIGHT = 512;
    static constexpr double kLoadingProgressMax = 175;
    // Frames between two "session_quality" statistics (ten minutes at 30 per second).
    static constexpr uint32_t kSessionQualityFrames = 18000;
    // Loading steps that finish at once are followed by the next ones in the
    // same frame while this much of the frame is left.
    static constexpr int32_t kLoadingFrameBudgetMs = 25;
    static constexpr int32_t kLoadingStepsPerFrame = 32;
    // While the game starts or loads, frames come this often: the server's
    // replies and the loading steps are met sooner than at the play rate.
    static constexpr double kLoadingFrameRate = 120;
    // The loading rate while loading (from start-up on), the play rate after;
    // a rate set by anything else (the background's) is left alone.
    static void applyLoadingFrameRate();
    static constexpr std::string_view kInputHandlerName = "Game.inputHandler";

    // Options: "levelEditor" (false).
    static std::shared_ptr<Game> create(const rt::Value& options = rt::Value());
    Game();
    ~Game() override;

    // ---- static accessors ----
    static const std::shared_ptr<Game>& getInstance();
    // curLevel truncated; -1 without an instance.
    static int32_t getCurLevel();
    static std::shared_ptr<Player> getCurLevelOwner();
    static bool isLoadingMode(int32_t mode) { return static_cast<uint32_t>(mode) < 15u; }
    static bool isLoading() { return isLoadingMode(s_Mode); }
    static int32_t gameMode() { return s_Mode; }
    // Requires the instance (rt::ReferenceError without it).
    static void setGameMode(int32_t mode);
    static void forceSetGameMode(int32_t mode);
    // The constant's name; null for other values.
    static const char* getGameModeString(int32_t mode);
    // The value of a mode's name; -1 for an unknown name.
    static int32_t gameModeFromString(std::string_view name);
    static int32_t subMode() { return s_SubMode; }
    static void setSubMode(int32_t mode);
    static bool isInGame() { return s_Mode == GAME_MODE_PLAY || s_Mode == GAME_MODE_EDITING; }
    // Options: "requiredMode" (-1), "noModals" (false). Nothing is queued without an instance.
    static void queueFunc(std::function<void(const std::vector<rt::Value>&)> func, std::vector<rt::Value> params,
                          double delaySeconds, const rt::Value& options = rt::Value());
    static void showCampaignMap() { setGameMode(GAME_MODE_MAP); }
    static bool IsActive() { return s_DeactivateTime == 0; }
    static void onTransactionWritten(const rt::ArrayPtr& reply);
    static void onDebugDeleteSession(const rt::ArrayPtr& reply);
    static void onPrintPlayerId(const rt::ArrayPtr& reply);
    static int32_t previousMode() { return s_PreviousMode; }
    static int32_t modeChangeTime() { return s_ModeChangeTime; }
    // The modes entered since the last call, oldest first (at most the last
    // kModesEnteredKept): a frame may pass through several loading modes.
    static std::vector<int32_t> takeModesEntered();
    static constexpr std::size_t kModesEnteredKept = 64;
    // Back to the state at process start (tests).
    static void reset();

    // ---- controller ----
    int32_t getFrameNum() const { return static_cast<int32_t>(m_FrameNum); }
    void updateDebugInfo() {}
    void updateDisplay();
    void takeScreenshot();
    void setLoadingStatus(const std::string&) {}
    rt::Value getLoadingStatus() const { return rt::Value::null(); }
    void updateFuncQueue();
    const std::vector<QueuedFuncVO>& funcQueueForTests() const { return funcQueue; }

    // ---- per-frame update ----
    void update();
    void checkForIdle(int32_t now);
    void incLoadingProgress(double amount);
    double getLoadingProgress() const { return m_LoadingProgress; }
    double getLoadingProgressCap() const { return m_LoadingProgressCap; }
    void resetLoadingProgress() { m_LoadingProgress = 0; }

    // ---- loading ----
    // In the background the load waits in PRE_LOAD; otherwise it starts now.
    void loadLevel(int32_t levelId);
    void applyPlayerDataToLevel();
    void lightsOut(std::string_view message, double alpha, double duration);
    void lightsIn(double duration);
    bool isInitialLoad() const { return m_InitialLoad; }
    // The tiles on the playfield once the level is in.
    size_t loadedTileCount() const;
    // The daily news once the home world is in, when the file changed since the
    // player last saw it and the tutorial is behind them (the last load step's).
    void offerDailyNews();

    // ---- levels, background, music ----
    // The load itself (also the PRE_LOAD step's, once in the foreground).
    void loadLevelInternal(int32_t levelId);
    // curLevel is the main player's home level (true before any data: both -1).
    bool onHomeWorld() const;
    void applyNpcFriendDataToLevel();
    void updatePlayerLocationArrow() {}
    // Visiting other players' worlds does not exist: always throws rt::Error.
    [[noreturn]] void visitPlayerLevel(const rt::Value& friendInfo, bool flag);
    void clearVisitInfo() {}
    // The playfield's "EVENT_CHANGE_REGIONS": a region with a sound bank plays it.
    void onRegionChange();
    void setCameraBoundsAndReboundCamera();
    void forceSetCameraBoundsAndReboundCamera();
    // Background layers of the level (GameBackground.cpp).
    void loadBackground(const rt::Value& backgroundTags);
    void setBackgroundDirty();
    void renderBackground();
    void updateBackgroundScrolling();
    void unloadBackgroundAssets();
    void unloadBackground();
    void toggleBackground();
    // Music, full screen and the vignette (GameMusic.cpp). Option "region"
    // (the playfield's current region).
    void startLevelMusic(const rt::Value& options = rt::Value::null());
    void startBattleMusic(bool boss);
    void stopLevelMusic();
    void fullScreen();
    void setShowVignette(bool value);
    void loadVignette(std::string_view name);
    // Options "topColor", "botColor" (0x7070C0), "width", "height" (the initial stage size).
    void createVignetteClip(const rt::Value& options = rt::Value::null());
    void vignetteLoaded(const std::shared_ptr<rt::MovieClip>& clip);
    // The vignette is made but never shown.
    void renderVignetteClip() {}

    std::shared_ptr<gpu2d::display::Sprite> m_Background;
    // Null when no background is loaded (an empty list is a loaded one).
    std::shared_ptr<std::vector<std::shared_ptr<engine::vo::BackgroundClipVO>>> m_BackgroundClips;
    bool backgroundDirty = false;
    // Null: nothing started, or stopped.
    std::optional<std::string> m_LevelMusic;
    std::shared_ptr<rt::MovieClip> vignetteClip;

    // ---- life cycle ----
    void addOnSuspendHandlers();
    void onDeactivateHandler(rt::Event& event);
    void onActivateHandler(rt::Event& event);
    void onSuspendHandler(rt::Event& event);
    void onResume() {}
    bool requiresReload() const { return m_BattlePlayer != nullptr; }
    void onPlayerDataReload();
    void setValidReloadStart(bool valid) { m_ValidReloadStart = valid; }

    // ---- world input ----
    int32_t inputHandler(gpu2d::events::Event& event);
    void handlePlayfieldClicks(gpu2d::events::Event& event);
    void handlePlayfieldRollOvers(gpu2d::events::Event&) {}
    int32_t handleLootPickups(gpu2d::events::Event& event);
    int32_t handleAttackingMonster(gpu2d::events::Event& event);
    int32_t handleAvatarClicks(gpu2d::events::Event&) { return 0; }
    int32_t handleTileClicks(gpu2d::events::Event& event);
    void doTileAction(const std::shared_ptr<engine::Tile>& tile);
    bool playfieldObjectHasRollOver(const std::shared_ptr<engine::GameObj>& object) const;
    void onClickHud(int32_t delta);
    void onClickDebug() { setGameMode(GAME_MODE_DEBUG); }

    // ---- battles ----
    using RewardPtr = std::shared_ptr<engine::RewardTag>;
    using RewardList = std::optional<std::vector<RewardPtr>>;
    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;
    using OptionsPtr = std::shared_ptr<battle::StartBattleOptionsVO>;
    static constexpr int32_t kPartyIdDefault = 0;
    static constexpr int32_t kPartyIdAllianceChallenge = 1;
    static constexpr int32_t kPartyIdChallenge = 2;
    static constexpr int32_t kPartyIdTournament = 3;
    // What the end dialogs answer.
    static constexpr int32_t kReturnTypeFalse = 0;
    static constexpr int32_t kReturnTypeTrue = 1;
    static constexpr int32_t kReturnTypeExit = 4;
    static constexpr int32_t kDifficultyHard = 2;
    static constexpr int32_t kCrystallizerTip = 67;
    static constexpr int32_t kConsecutiveLossMinPlanetOrder = 16;
    static constexpr std::string_view kBattleLayer = "battle";
    static constexpr std::string_view kAlreadyInBattle = "There is already a battle going on, you cant start another";

    // tournamentEvent: null, or the event whose party restriction applies.
    bool startBattleWithMonsters(const MonsterList& monsters, int32_t partyId, const OptionsPtr& options,
                                 const rt::Value& tournamentEvent);
    MonsterList createMonstersWithBattleTagBeforeBattle(const std::shared_ptr<engine::CampaignBattleTag>& battleTag);
    bool startBattleWithBattleTag(const std::shared_ptr<engine::CampaignPlanetTag>& planetTag,
                                  const std::shared_ptr<engine::CampaignBattleTag>& battleTag);
    bool startBattleWithChallengePlanet(const rt::Value& planet);
    bool startBattleWithSinglePlayerChallenge(const rt::Value& challengeTag, int32_t difficulty,
                                              const MonsterList& monsters);
    bool startBattleWithPlayer(const std::shared_ptr<Player>& opponent, int32_t pvpBattleType);
    bool startBattleWithMultiplayer(const MonsterList& monsters, const rt::Value& opponent, const rt::Value& pool,
                                    int32_t tournamentBattleId);
    void onInitBattle(int32_t battleId);
    void onInitChallengeBattle(int32_t battleId);
    void onInitTournamentBattle(int32_t battleId);
    bool isPvpBattle() const { return m_BattlePlayer != nullptr; }
    void setBattleStyle(int32_t style);
    void restartBattle(const OptionsPtr& options);
    void restartSinglePlayerChallengeBattle();
    int32_t getCampaignBattleFuelCost() const;
    RewardPtr rollRandomLootBeforePveBattle(const std::shared_ptr<engine::CampaignBattleTag>& battleTag);
    RewardPtr rollRandomLootBeforePvpBattle(const std::shared_ptr<engine::CampaignBattleTag>& battleTag,
                                            const MonsterList& monsters);
    RewardPtr rollRandomLootBeforeOccBattle();
    RewardPtr rollRandomLootBeforeMPTournamentBattle();
    void beginNpcEndBattle();
    void beginEndBattle();
    std::shared_ptr<battle::EndBattleItemsVO> getRewardsFromBattle();
    void endBattle(int32_t returnType);
    void cleanupEndBattle();
    // False when refused (a battle runs, an old or unreadable record).
    bool startBattleReplay(const std::shared_ptr<battle::BattleRecordData>& record, std::function<void()> onEnd,
                           const OptionsPtr& options);
    void startBattleReplayFromTournamentLog(const std::string& firstName, const std::string& secondName,
                                            const std::shared_ptr<battle::BattleRecordData>& record,
                                            std::function<void()> onEnd, const OptionsPtr& options);
    void startBattleReplayFromLog(const vo::BattleLogRecordVO& log, std::function<void()> onEnd);
    void showOfflinePvpLog();
    void handleBattleLogUpdate();
    // The running scene as a player battle; null for a replay or without a battle.
    std::shared_ptr<battle::PlayerBattle> playerBattle() const;
    std::shared_ptr<battle::Battle> sceneBattle() const;

    RewardPtr m_RandomRewardForBattle;
    std::optional<MonsterList> m_PveBattleMonsters;
    std::function<void()> m_BattleEndCallback;
    // ---- end battles ----

    // ---- fields ----
    bool m_InitialLoad = true;
    bool visitingPlayerMode = false;
    std::shared_ptr<Player> visitingPlayer;
    bool m_IsSuspended = false;
    std::shared_ptr<engine::NativeDisplay> m_NativeDisplay;
    std::shared_ptr<engine::Display> display;
    std::shared_ptr<gpu2d::display::Sprite> cursorContainer;
    std::shared_ptr<gpu2d::display::Sprite> specialCursorContainer;
    std::shared_ptr<engine::Playfield> playfield;
    std::shared_ptr<GameBattle> m_Battle;
    std::vector<std::shared_ptr<engine::Monster>> m_BattleMonsters;
    int32_t m_PvpBattleType = 0;
    std::shared_ptr<Player> m_BattlePlayer;
    int32_t m_BattleId = -1;
    battle::StartBattleOptionsVO::OnComplete m_BattleCallback;
    rt::Value m_BattleParams = rt::Value::null();
    std::shared_ptr<gpu2d::display::Sprite> dragZone;
    std::shared_ptr<engine::CampaignPlanetTag> m_CurrentCampaignTag;
    std::shared_ptr<engine::CampaignBattleTag> m_CurrentBattleTag;
    rt::Value m_StartBattleOptionsVO = rt::Value::null();
    rt::Value m_CurrentSinglePlayerChallenge = rt::Value::null();
    int32_t m_CurrentSinglePlayerChallengeDifficulty = 0;
    rt::Value m_CurrentChallengePlanet = rt::Value::null();
    rt::Value m_TournamentMultiplayerPool = rt::Value::null();
    rt::Value m_TournamentMultiplayerPlayer = rt::Value::null();
    bool m_RenderBackgroundCalled = false;
    std::shared_ptr<gpu2d::display::Sprite> vignetteLayer;
    std::shared_ptr<gpu2d::display::DisplayObject> clickTarget;
    double curLevel = -1;
    int32_t m_LoadLevel = -1;
    double m_LoginTime = 0;
    double m_FrameRate = std::numeric_limits<double>::quiet_NaN();
    double m_AverageFrameRate = std::numeric_limits<double>::quiet_NaN();
    int32_t m_TimeElapsed = 0;
    int32_t lastUpdateTime = 0;
    uint32_t m_FrameNum = 0;
    std::shared_ptr<gpu2d::display::DisplayObject> s_LightsOutOverlay;
    std::shared_ptr<gpu2d::display::Sprite> cameraDebugClip;
    std::vector<std::shared_ptr<rt::BitmapData>> screenshots;
    std::vector<QueuedFuncVO> funcQueue;
    double m_LoadingProgress = 0;
    double m_LoadingProgressCap = kLoadingProgressMax;
    std::shared_ptr<rt::DisplayObjectContainer> m_MainHud;
    bool m_ForceIdleCheck = false;
    bool m_ValidReloadStart = false;
    bool m_FirstTimeBossDefeated = false;
    int32_t m_ConsecutiveLoss = 0;

    static inline bool levelEditor = false;
    static inline int32_t s_ReloadTestIterator = 0;
    static inline bool s_TestReloading = false;
    static inline uint32_t s_DeactivateTime = 0;

private:
    // ---- loading steps (GameLoading.cpp) ----
    void updateLoadingMode(int32_t mode);
    void stepInit();
    void stepIniting();
    void stepLoad();
    void stepLoading0();
    void stepLoading1();
    void stepLoading9();
    void stepLoading10();
    // The level's definition, or the home level's after the warning; null
    // when neither exists (reported, the run stops).
    std::shared_ptr<engine::LevelTag> levelTagOrHome(int32_t& levelId, bool setActivePlanet);
    void renderBackgroundLayer(engine::vo::BackgroundClipVO& record, double layerWidth, double layerHeight);
    bool m_LevelDefinitionMissing = false;
    void sendLoadStep(std::string_view stepName);
    void sendLoadGameProfile();
    void updatePlay();
    void updateMode(int32_t mode, int32_t now);
    // After a loading step that moved on: the next steps while the frame's budget lasts.
    void continueLoading(int32_t modeBefore, int32_t frameStart);

    bool m_SuspendHandlersAdded = false;

    static inline std::shared_ptr<Game> s_GameInstance;
    static inline int32_t s_Mode = GAME_MODE_INIT;
    static inline int32_t s_SubMode = SUBMODE_DEFAULT;
    static inline int32_t s_PreviousMode = GAME_MODE_INIT;
    static inline int32_t s_ModeChangeTime = 0;
    static inline std::vector<int32_t> s_ModesEntered;

    friend class GameTestAccess;
};

} // namespace game
