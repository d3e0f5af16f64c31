#pragma once

#include "rt/Forward.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace managers {

// Moves the player's save records between the client and the game server.
// Changed records (DDLRegistry's dirty list) go out as envelopes in one
// "io2Save" transaction every 2500 ms, or at once through exec; a player's
// saved state comes in through "io2LoadMain" (the own player),
// "io2LoadPvp" and "io2LoadLeaderboard" (others, read-only), and blobs of
// the own player that cannot be placed are reported with "io2BadBlobs".
// Static state only; brought up as the start-up step "SaveDataManager".
class SaveDataManager {
public:
    using LoadCallback = std::function<void()>;

    // Milliseconds between two save attempts.
    static constexpr int32_t kSaveInterval = 2500;
    // Save-data versions the client reads: 1002 data was stored under Crc::oldCrc hashes.
    static constexpr int32_t kOldVersion = 1002;
    static constexpr int32_t kVersion = 1003;

    static constexpr std::string_view kServiceSave = "io2Save";
    static constexpr std::string_view kServiceLoadMain = "io2LoadMain";
    static constexpr std::string_view kServiceLoadPvp = "io2LoadPvp";
    static constexpr std::string_view kServiceLoadLeaderboard = "io2LoadLeaderboard";
    static constexpr std::string_view kServiceBadBlobs = "io2BadBlobs";

    SaveDataManager() = delete;

    // ---- start-up step ----
    // Registers the record classes (their version upgrades are registered by
    // the player model when it starts: Player::registerSaveDataUpgrades).
    static void init();
    static bool inited() { return s_Inited; }

    // ---- saving ----
    // Once per frame: saves when 2500 ms have passed since the last attempt,
    // then reports the bad blobs collected since.
    static void update();
    // Queues one "io2Save" with every dirty record now (nothing when none);
    // it goes out with the next transaction batch.
    static void exec();
    // The next update saves.
    static void forceIoWrite() { s_LastTime = 0; }
    // Postpones the next timed save by that many seconds.
    static void setNoSaveTimeInSecs(int32_t seconds);
    static int32_t getLastSaveTime() { return s_LastTime; }

    // ---- loading ----
    // Request a player's saved state; the callback runs once, with no
    // arguments, after the reply has been applied (also when the reply was
    // unusable). Throws rt::Error "-1 playerid" for a negative id.
    static void loadMainPlayerData(int32_t playerId, LoadCallback callback);
    static void loadPvpPlayerData(int32_t playerId, LoadCallback callback);
    static void loadLeaderboardPlayerData(int32_t playerId, LoadCallback callback);
    // Applies a load reply entry [info, blobs, playerId] and then calls the
    // callback (when set). A reply without a blob list applies nothing.
    // Also used by the session recovery, which sends "io2LoadMain" itself.
    static void onIo2LoadComplete(const LoadCallback& callback, const rt::ArrayPtr& reply);
    // Forgets the callback waiting for that player's load reply, when isOwner
    // (if given) recognises it: a player let go before its reply arrives is
    // not loaded. The reply, should it still come, is applied without a
    // callback. True when a callback was forgotten.
    static bool forgetLoadCallback(int32_t playerId,
                                   const std::function<bool(const LoadCallback&)>& isOwner = nullptr);

    // Queues a record of the own player that was read but could not be used
    // for the next "io2BadBlobs" (each hash once).
    static void reportBadBlob(const std::string& fieldSpecNameHash);
    // True when the last load reply for that player brought records but its
    // root record (named by the player id) was missing or could not be
    // applied: the player's main record then holds defaults, not the
    // player's values, and must neither be set up as new nor saved.
    static bool isRootRecordBad(int32_t playerId) { return s_BadRootPlayers.contains(playerId); }
    // True when the last load reply for that player applied its root record
    // but the record did not carry "firstTimePlayer": the flag's default
    // (true) is then not the server's word, and the player is not new.
    static bool isFirstTimeFlagMissing(int32_t playerId) {
        return s_RootsWithoutFirstTimeFlag.contains(playerId);
    }

    // ---- state for tests and diagnostics ----
    // Hashes waiting for the next "io2BadBlobs".
    static std::vector<std::string> pendingBadBlobs();
    static std::size_t waitingLoadCount() { return s_CompleteFunctions.size(); }
    // Back to the state at process start (tests); the record registry is reset separately.
    static void reset();

private:
    static void loadPlayerData(std::string_view serviceName, int32_t playerId, LoadCallback callback,
                               bool isPlayerIdSent);
    static void onIo2LoadCompleteEvent(int32_t requestedPlayerId, const rt::ArrayPtr& reply);
    static void onIo2SaveComplete(uint64_t batchId);
    static void onIo2BadBlobs(const rt::ArrayPtr& reply);
    static void sendBadBlobs();
    static void noteRootRecord(int32_t playerId, bool isRootApplied, uint32_t blobCount,
                               bool isFirstTimeFlagSaved);

    // Runtime milliseconds at the last save attempt.
    static inline int32_t s_LastTime = 0;
    // Player id to the callback waiting for that player's load reply.
    static inline std::map<int32_t, LoadCallback> s_CompleteFunctions;
    // Hashes to report in the next "io2BadBlobs", in the order found.
    static inline std::vector<std::string> s_BadBlobs;
    // Every hash reported so far: each bad blob is reported once.
    static inline std::set<std::string> s_ReportedBadBlobs;
    // Save batches sent and not yet acknowledged, oldest first.
    static inline std::vector<uint64_t> s_SaveBatchesInFlight;
    // Players whose last load reply had records but no root record that applied.
    static inline std::set<int32_t> s_BadRootPlayers;
    // Players whose last applied root record lacked "firstTimePlayer".
    static inline std::set<int32_t> s_RootsWithoutFirstTimeFlag;
    static inline uint32_t s_AppVersion = 0;
    static inline bool s_Inited = false;
};

} // namespace managers
