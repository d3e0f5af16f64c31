#pragma once

#include "rt/Forward.h"
#include "rt/events/Delegate.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Event;
class Timer;
} // namespace rt

namespace managers {

class PlayerInfoVO;
namespace vo {
class BattleLogRecordVO;
}

// The player-against-player manager: its start-up step, the valid-login
// check, the medal and lunar formulas, and the registration ("initBattle")
// and results ("finalizeBattle") of battles the server referees. An attacker who starts viewing a player's
// home blocks that player's login for kPvpBattleTime seconds of server time, so a battle cannot change the
// home while its owner plays it.
// The battle log, records by id and their medal changes are in PvpManagerLog.cpp.
class PvpManager {
public:
    using SuccessCallback = std::function<void()>;
    // Receives the server time (seconds) at which the wait ends.
    using WaitingCallback = std::function<void(int32_t validFrom)>;

    static constexpr std::string_view kStepName = "PvpManager";
    static constexpr std::string_view kGetLastViewTime = "getLastViewTime";
    // Seconds an attacker's view of a player lasts.
    static constexpr int32_t kPvpBattleTime = 150;
    // A waiting player is asked about again at least this often.
    static constexpr int32_t kLoginRecheckMs = 10000;

    static constexpr std::string_view kInitBattle = "initBattle";
    static constexpr std::string_view kFinalizeBattle = "finalizeBattle";
    static constexpr int32_t kBattleTypePvp = 1;
    static constexpr int32_t kBattleTypeRevenge = 2;
    static constexpr int32_t kBattleTypeChallenge = 3;
    static constexpr int32_t kBattleTypeTournament = 4;

    using BattleIdCallback = std::function<void(int32_t battleId)>;

    // What a finished battle reports, read off the scene by the session.
    struct BattleResult {
        uint32_t starRating = 0;
        // Lunar the attacking side took from side 2, and its share.
        int32_t lunarStolen = 0;
        double lunarPercent = 0;
        // The record's text form; none for a battle without record.
        std::optional<std::string> recordString;
    };
    // The defender's side of a raid.
    struct Defender {
        int32_t playerId = 0;
        int32_t habitatLunar = 0;
        int32_t habitatLunarMax = 0;
    };

    PvpManager() = delete;

    // ---- start-up step ----
    // Queues "getLastViewTime"; inited once its reply is stored.
    static void init();
    static bool inited() { return m_Inited; }
    // Step "PvpManager", after "TransactionManager" and "GlobalDataManager".
    static void registerStep();

    // ---- view time and login ----
    // Server time (seconds) an attacker last began viewing this player; 0 when unknown.
    static int32_t getLastViewTime() { return s_LastViewTime; }
    static void setLastViewTime(int32_t time) { s_LastViewTime = time; }
    // Less than kPvpBattleTime seconds of server time have passed since that view.
    static bool needToWaitForLogin(int32_t lastViewTime);
    // Calls success once the login is valid, and waiting each time the check
    // finds the player must still wait. Asks the server unless a view time is known.
    static void checkValidLogin(SuccessCallback success, WaitingCallback waiting);
    // Drops both callbacks and the known view time.
    static void clearValidLogin();

    // ---- formulas ----
    static double getWinChance(int32_t medals, int32_t opponentMedals);
    // A whole number: positive for a win, negative for a loss.
    static double getRankChange(int32_t medals, int32_t opponentMedals, bool won);
    static int32_t rankChangeWithStars(int32_t change, int32_t stars);
    static int32_t getPowerBonusLunar(double power, double opponentPower);

    // ---- refereed battles ----
    // Queues "initBattle"; callback receives the battle id only when the
    // server gives one above 0.
    static void initBattle(int32_t attackerId, int32_t defenderId, int32_t battleType,
                           BattleIdCallback callback);
    static void handleEndBattle(const Defender& defender, const BattleResult& result, int32_t battleId);
    // A result of a battle whose "initBattle" is still unanswered (battle id
    // -1) waits for that answer and goes with its id, or with -1 when it
    // brought none.
    static void handleEndChallengeBattle(const BattleResult& result, int32_t battleId);
    static void handleEndTournamentBattle(int32_t poolId, const BattleResult& result, int32_t battleId);
    static void finalizeBattle(int32_t defenderId, int32_t battleId, uint32_t starRating, int32_t lunarStolen,
                               const std::optional<std::string>& recordString);
    // Results held for an unanswered "initBattle" (tests).
    static size_t heldResultCount();

    // ---- opponents ----
    static constexpr std::string_view kGetRandomPvpOpponent = "getRandomPvpOpponent";
    static constexpr std::string_view kCheckPvp = "checkPvp";
    static constexpr int32_t kCheckPvpErrorNone = 0;
    static constexpr int32_t kCheckPvpErrorAttacked = 1;
    static constexpr int32_t kCheckPvpErrorPlaying = 2;
    static constexpr int32_t kCheckPvpErrorShield = 3;
    // Server seconds between a search the server had no opponent for and the next.
    static constexpr int32_t kSearchRetrySeconds = 5;

    // The game's Player, as PvpPlayerServices makes it.
    using PlayerHandle = std::shared_ptr<void>;
    using PlayerCallback = std::function<void(const PlayerHandle& player)>;
    using CheckCallback = std::function<void(int32_t code)>;

    // Starts a search when there is a callback and no search runs: the
    // server is asked at once and, while it has nobody, again every
    // kSearchRetrySeconds with the count of empty answers; the offered
    // player is loaded and handed to the callback. `excluded` are not offered.
    static void getPvpOpponent(PlayerCallback callback, const std::vector<int32_t>& excluded);
    // Ends any search at once.
    static void stopOpponentLookup();
    // Loads the player's data and summary, then calls the callback; a second
    // load of a player still loading only replaces the callback.
    static void loadPvpPlayer(int32_t playerId, PlayerCallback callback);
    // Forgets the callback; the load completes and its player is released.
    static void cancelPlayerLoad(int32_t playerId);
    // Loads the player's data (no summary) and starts a raid on it.
    static void battlePlayer(int32_t playerId);
    // Asks whether the player may be attacked now; the callback gets a kCheckPvpError code.
    static void checkPvp(int32_t playerId, CheckCallback callback);
    static bool canPvpAtLevel(int32_t level);
    static int32_t getMedalBonusLunar(int32_t medals);

    // The search's state and its empty answers so far (tests).
    static int32_t searchingState() { return s_SearchingState; }
    static int32_t searchAttempts() { return s_SearchAttempts; }
    // Players being loaded (tests).
    static size_t pendingPlayerCount() { return s_PendingPlayers.size(); }

    // ---- battle log and records ----
    using RecordPtr = std::shared_ptr<vo::BattleLogRecordVO>;
    using Records = std::vector<RecordPtr>;
    using RecordCallback = std::function<void(const RecordPtr& record)>;
    using RecordsCallback = std::function<void(const Records& records)>;
    using ReplyCallback = std::function<void(const rt::ArrayPtr& reply)>;

    static constexpr std::string_view kGetBattleLog = "getBattleLog";
    static constexpr std::string_view kGetBattleRecords = "getBattleRecords";
    // The most battles one reply of the log or of records is read for.
    static constexpr size_t kMaxRecordsPerReply = 500;
    static constexpr std::string_view kSetFinishedViewTime = "setFinishedViewTime";
    static constexpr std::string_view kEventBattleLogUpdateComplete = "kEventBattleLogUpdateComplete";
    // Points of view of getMedalsDeltaFromRecord: the local player's side, the attacker's, the defender's.
    static constexpr int32_t kOffensiveCheck = 0;
    static constexpr int32_t kOffensiveOffensive = 1;
    static constexpr int32_t kOffensiveDefensive = 2;

    // Queues "getBattleLog"; its reply becomes the log (newest first), the
    // raids their attacker never reported are closed as defender wins, and
    // the game hears kEventBattleLogUpdateComplete.
    static void loadBattleLog();
    // Queues "getBattleLog" with the caller's own handler (the raw reply).
    static void getBattleLog(ReplyCallback callback);
    // The local player's log, newest first; empty before the first reply.
    static const Records& battleLog() { return s_BattleLog; }
    // The log's records newer than that server time, newest first; nullopt for none.
    static std::optional<Records> getBattleRecordsAfterTime(int32_t time);
    // -1 when a is newer than b, 1 when older, 0 when equal.
    static int32_t sortRecordsByDate(const vo::BattleLogRecordVO& a, const vo::BattleLogRecordVO& b);

    // One record object of the server; null for no object or one without "battleId".
    static RecordPtr recordFromObject(const rt::Value& object);
    // The records of the list's objects in list order, those without a
    // record skipped; empty for none (or no list).
    static Records recordsFromArray(const rt::ArrayPtr& list);
    // Ask for records by battle id. Every request made before a transaction
    // batch goes out travels in one "getBattleRecords" of that batch (each id
    // once). The callback gets the record, or null when the reply had none
    // for the id; getRecords' callback the records in the order asked, ids
    // the reply had none for left out. Every request that went out is
    // answered by the first reply to come, even one without records.
    static void getRecord(int32_t battleId, RecordCallback callback);
    static void getRecords(std::vector<int32_t> battleIds, RecordsCallback callback);
    // Record requests waiting for their batch or their reply (tests).
    static size_t queuedRecordRequestCount();

    // The medals the record moved for one side, seen from `view` (kOffensive*).
    static int32_t getMedalsDeltaFromRecord(const vo::BattleLogRecordVO& record, int32_t view);
    // Fills the records' missing player summaries, then calls back. A call
    // while a lookup runs waits for it and runs after it.
    static void loadReplayPlayerInfo(const Records& records, std::function<void()> callback);
    // Tells the server the local player has let go of the viewed player.
    static void endViewOfPlayer(int32_t playerId);

    // Back to the state at process start (tests).
    static void reset();

    // The handler of loadBattleLog's "getBattleLog" reply.
    static void onBattleLogReply(const rt::ArrayPtr& reply);

private:
    // The delegate registered with TransactionManager while record requests wait.
    static const rt::Delegate<void()>& recordsHook();
    static void queueRecordTransaction(std::vector<int32_t> ids, bool single, RecordCallback singleCallback,
                                       RecordsCallback multiple);
    static void onRecordsHook();
    static void onRecordsReply(const rt::ArrayPtr& reply);
    static void runReplayLookups();
    static void onReplayInfos(const std::vector<std::shared_ptr<PlayerInfoVO>>& infos);
    static void resetLog();

    static inline Records s_BattleLog;
    // Unreported raids closed by this process: each is closed and credited once.
    static inline std::set<int32_t> s_ClosedBattles;
    static constexpr int32_t kSearchingStateNone = 0;
    static constexpr int32_t kSearchingStateId = 1;
    static constexpr int32_t kSearchingStatePlayer = 2;
    static constexpr int32_t kSearchingStateWaiting = 3;

    struct PendingPlayer {
        PlayerHandle player;
        bool isDataLoaded = false;
        std::shared_ptr<PlayerInfoVO> info;
    };

    static void resetOpponents();
    static void sendSearch();
    static void onSearchReply(const rt::ArrayPtr& reply);
    static void onSearchTick(rt::Event& event);
    static const rt::Delegate<void(rt::Event&)>& searchTickListener();
    static void onOpponentLoaded(const PlayerHandle& player);
    static void onPlayerDataLoaded(int32_t playerId);
    static void onPlayerInfoLoaded(const std::shared_ptr<PlayerInfoVO>& info);
    static void completeLoad(int32_t playerId);

    static inline std::map<int32_t, PendingPlayer> s_PendingPlayers;
    static inline std::map<int32_t, PlayerCallback> s_PendingCallbacks;
    static inline std::map<int32_t, PlayerHandle> s_BattlePlayers;
    static inline int32_t s_SearchingState = kSearchingStateNone;
    static inline int32_t s_SearchAttempts = 0;
    static inline int32_t s_NextSearchTime = 0;
    static inline int32_t s_PlayerId = -1;
    static inline PlayerCallback s_OpponentCallbackSuccess;
    static inline std::vector<int32_t> s_BadPlayerList;

    static void onLastViewTime(const rt::ArrayPtr& reply);
    static void askLastViewTime();
    static void onAskReply(const rt::ArrayPtr& reply);
    static void armLoginRecheck(int64_t delayMs);
    static void evaluate(int32_t lastViewTime);
    static void onInitBattle(int32_t token, const BattleIdCallback& callback, const rt::ArrayPtr& reply);
    static void reportOrHold(const rt::ObjectPtr& report, int32_t battleId);

    // An "initBattle" of a challenge or tournament not answered yet, and the
    // result report waiting for its id (null until the battle ends).
    struct PendingInit {
        rt::ObjectPtr heldReport;
    };

    static inline bool m_Inited = false;
    static inline int32_t s_LastViewTime = 0;
    static inline SuccessCallback s_LoginCallbackSuccess;
    static inline WaitingCallback s_LoginCallbackWaiting;
    static inline std::shared_ptr<rt::Timer> s_LoginTimer;
    static inline std::map<int32_t, PendingInit> s_PendingInits;
    static inline int32_t s_NextInitToken = 1;
    // The latest unanswered challenge or tournament "initBattle"; 0 for none.
    static inline int32_t s_LastRefereedInit = 0;
};

} // namespace managers
