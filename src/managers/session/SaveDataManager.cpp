#include "managers/session/SaveDataManager.h"

#include "engine/app/Globals.h"
#include "engine/records/DDLBlobLoader.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "engine/util/Utils.h"
#include "generated/io2/Io2Global.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <optional>

namespace managers {

namespace {

constexpr std::string_view kSaveDataManagerLog = "SaveDataManager";
constexpr std::string_view kFieldLabelFirstTimePlayer = "firstTimePlayer";

// The save-data versions the client reads, sent with every load request.
rt::ArrayPtr readableVersions() {
    return rt::Array::of({rt::Value(SaveDataManager::kOldVersion), rt::Value(SaveDataManager::kVersion)});
}

bool isOwnPlayer(int32_t playerId) {
    return game::Globals::playerID >= 0 && playerId == game::Globals::playerID;
}

// Whether the reply carried the player's root record and it was applied.
bool isRootRecordApplied(int32_t playerId, const rt::Array& blobs,
                         const engine::DDLBlobLoader::Result& result) {
    const std::string rootName = std::to_string(playerId);
    const std::string rootHash = std::to_string(engine::Crc::crc(rootName));
    bool isPresent = false;
    for (const rt::Value& blob : blobs.items()) {
        if (blob.get(engine::DDLBlobLoader::kBlobFieldSpecName).toString() == rootName) {
            isPresent = true;
            break;
        }
    }
    const bool isBad = std::any_of(
        result.badBlobs.begin(), result.badBlobs.end(), [&](const engine::DDLBlobLoader::BadBlob& bad) {
            return bad.fieldSpecName == rootName || bad.fieldSpecNameHash == rootHash;
        });
    return isPresent && !isBad;
}

// Whether the player's root blob carries the first-time flag itself. Old or
// partial records lack it; the record's default (true) is then no word of
// the server's that the player is new.
bool isFirstTimeFlagSaved(int32_t playerId, const rt::Array& blobs) {
    const std::string rootName = std::to_string(playerId);
    for (const rt::Value& blob : blobs.items()) {
        if (blob.get(engine::DDLBlobLoader::kBlobFieldSpecName).toString() != rootName)
            continue;
        try {
            const rt::ObjectPtr data =
                engine::DDLBlobLoader::stringToObject(blob.get(engine::DDLBlobLoader::kBlobData).toString());
            return data->hasOwnProperty(kFieldLabelFirstTimePlayer);
        } catch (const rt::Error&) {
            return false;
        }
    }
    return false;
}

} // namespace

// ---- start-up step ------------------------------------------------------------------

void SaveDataManager::init() {
    // The upgrades of old saved data are the player model's to register (Player::registerSaveDataUpgrades).
    io2::Io2Global::init();
    s_CompleteFunctions.clear();
    s_BadBlobs.clear();
    s_AppVersion = engine::Utils::getApplicationVersion();
    s_Inited = true;
}

// ---- saving -------------------------------------------------------------------------

void SaveDataManager::update() {
    const int32_t now = rt::getTimer();
    // Wrap-around subtraction: getTimer wraps like a 32-bit int.
    if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(s_LastTime)) < kSaveInterval)
        return;
    s_LastTime = now;
    exec();
    sendBadBlobs();
}

void SaveDataManager::exec() {
    std::optional<engine::DDLRegistry::SaveBatch> batch = engine::DDLRegistry::collectDirtyEnvelopes();
    if (!batch)
        return;
    const uint64_t batchId = batch->batchId;
    s_SaveBatchesInFlight.push_back(batchId);
    TransactionManager::queue(
        kServiceSave, [batchId](const rt::ArrayPtr&) { onIo2SaveComplete(batchId); }, s_AppVersion, kVersion,
        rt::Value(batch->envelopes));
}

void SaveDataManager::setNoSaveTimeInSecs(int32_t seconds) {
    s_LastTime = rt::num::toInt32(double(s_LastTime) + double(seconds) * 1000);
}

void SaveDataManager::onIo2SaveComplete(uint64_t batchId) {
    // Only what this batch carried becomes clean: changes made since, or
    // travelling in a later batch, stay modified.
    engine::DDLRegistry::markSaved(batchId);
    // Replies come in queue order, so an older batch still waiting was
    // abandoned with its transaction batch: queue what it carried again.
    const auto acknowledged = std::find(s_SaveBatchesInFlight.begin(), s_SaveBatchesInFlight.end(), batchId);
    if (acknowledged == s_SaveBatchesInFlight.end())
        return;
    const std::vector<uint64_t> abandoned(s_SaveBatchesInFlight.begin(), acknowledged);
    s_SaveBatchesInFlight.erase(s_SaveBatchesInFlight.begin(), acknowledged + 1);
    for (const uint64_t lost : abandoned) {
        rt::Log::info(kSaveDataManagerLog, "SaveDataManager: save batch " + std::to_string(lost) +
                                       " was never acknowledged; its changes go again");
        engine::DDLRegistry::markFailed(lost);
    }
}

void SaveDataManager::sendBadBlobs() {
    if (s_BadBlobs.empty())
        return;
    auto hashes = rt::Array::create();
    for (const std::string& hash : s_BadBlobs)
        hashes->push(rt::Value(hash));
    s_BadBlobs.clear();
    TransactionManager::queue(
        kServiceBadBlobs, [](const rt::ArrayPtr& reply) { onIo2BadBlobs(reply); }, rt::Value(hashes));
}

void SaveDataManager::onIo2BadBlobs(const rt::ArrayPtr&) {
    if (SessionServices::get().getTraceEnable())
        rt::Log::info(kSaveDataManagerLog, "SaveDataManager.onIo2BadBlobs");
}

// ---- loading ------------------------------------------------------------------------

void SaveDataManager::loadMainPlayerData(int32_t playerId, LoadCallback callback) {
    loadPlayerData(kServiceLoadMain, playerId, std::move(callback), false);
}

void SaveDataManager::loadPvpPlayerData(int32_t playerId, LoadCallback callback) {
    loadPlayerData(kServiceLoadPvp, playerId, std::move(callback), true);
}

void SaveDataManager::loadLeaderboardPlayerData(int32_t playerId, LoadCallback callback) {
    loadPlayerData(kServiceLoadLeaderboard, playerId, std::move(callback), true);
}

void SaveDataManager::loadPlayerData(std::string_view serviceName, int32_t playerId, LoadCallback callback,
                                     bool isPlayerIdSent) {
    if (s_CompleteFunctions.contains(playerId))
        rt::Log::info(kSaveDataManagerLog,
                      "replacing loadPersistentData callback for playerId: " + std::to_string(playerId));
    if (playerId < 0)
        throw rt::Error("-1 playerid");
    s_CompleteFunctions[playerId] = std::move(callback);
    const TransactionManager::Callback onReply = [playerId](const rt::ArrayPtr& reply) {
        onIo2LoadCompleteEvent(playerId, reply);
    };
    // The main load names no player: the server answers for the session's own.
    if (isPlayerIdSent)
        TransactionManager::queue(serviceName, onReply, playerId, rt::Value(readableVersions()));
    else
        TransactionManager::queue(serviceName, onReply, rt::Value(readableVersions()));
}

bool SaveDataManager::forgetLoadCallback(int32_t playerId,
                                         const std::function<bool(const LoadCallback&)>& isOwner) {
    auto waiting = s_CompleteFunctions.find(playerId);
    if (waiting == s_CompleteFunctions.end() || (isOwner && !isOwner(waiting->second)))
        return false;
    s_CompleteFunctions.erase(waiting);
    return true;
}

void SaveDataManager::onIo2LoadCompleteEvent(int32_t requestedPlayerId, const rt::ArrayPtr& reply) {
    // The reply names its player; should it name one nobody waits for, the
    // requester's callback still runs, so no load hangs on a bad reply.
    int32_t playerId = requestedPlayerId;
    if (reply && reply->length() > 2)
        playerId = reply->at(2).toInt32();
    else
        rt::Log::warning(kSaveDataManagerLog, "SaveDataManager: load reply for player " +
                                          std::to_string(requestedPlayerId) + " names no player");
    auto waiting = s_CompleteFunctions.find(playerId);
    if (waiting == s_CompleteFunctions.end()) {
        rt::Log::warning(kSaveDataManagerLog, "UNKNOWN PLAYER ID: " + std::to_string(playerId));
        waiting = s_CompleteFunctions.find(requestedPlayerId);
    }
    LoadCallback callback;
    if (waiting != s_CompleteFunctions.end()) {
        callback = std::move(waiting->second);
        s_CompleteFunctions.erase(waiting);
    }
    onIo2LoadComplete(callback, reply);
}

void SaveDataManager::reportBadBlob(const std::string& fieldSpecNameHash) {
    if (s_ReportedBadBlobs.insert(fieldSpecNameHash).second)
        s_BadBlobs.push_back(fieldSpecNameHash);
}

void SaveDataManager::noteRootRecord(int32_t playerId, bool isRootApplied, uint32_t blobCount,
                                     bool isFirstTimeFlagSaved) {
    // No records at all is a new player; records without their root are not,
    // and neither is a root that does not say so itself.
    if (isRootApplied && !isFirstTimeFlagSaved) {
        rt::Log::info(kSaveDataManagerLog, "SaveDataManager: the root record of player " +
                                               std::to_string(playerId) +
                                               " has no firstTimePlayer; the player is not new");
        s_RootsWithoutFirstTimeFlag.insert(playerId);
    } else {
        s_RootsWithoutFirstTimeFlag.erase(playerId);
    }
    if (blobCount == 0 || isRootApplied) {
        s_BadRootPlayers.erase(playerId);
        return;
    }
    rt::Log::info(kSaveDataManagerLog,
                  "IO2 error: the load of player " + std::to_string(playerId) + " brought " +
                      std::to_string(blobCount) +
                      " records but no root record that applied; its records are read-only");
    s_BadRootPlayers.insert(playerId);
}

void SaveDataManager::onIo2LoadComplete(const LoadCallback& callback, const rt::ArrayPtr& reply) {
    rt::Log::info(kSaveDataManagerLog, "SaveDataManager.onIo2LoadComplete");
    const rt::ArrayPtr blobs = reply && reply->length() > 1 ? reply->at(1).as<rt::Array>() : nullptr;
    if (!blobs) {
        rt::Log::warning(kSaveDataManagerLog, "SaveDataManager: load reply without a blob list");
    } else {
        const int32_t playerId = reply->length() > 2 ? reply->at(2).toInt32() : -1;
        const bool isOwn = isOwnPlayer(playerId);
        // Another player's records are only read: nothing of them may be
        // queued for saving, before, during or after the load.
        std::shared_ptr<engine::DDLObject> root;
        if (!isOwn) {
            root = engine::DDLRegistry::getObjectByHash(
                std::to_string(engine::Crc::crc(std::to_string(playerId))));
            if (root)
                root->setReadWrite(false);
        }
        const engine::DDLBlobLoader::Result result = engine::DDLBlobLoader::apply(blobs);
        const bool isRootApplied = isRootRecordApplied(playerId, *blobs, result);
        noteRootRecord(playerId, isRootApplied, blobs->length(),
                       isRootApplied && isFirstTimeFlagSaved(playerId, *blobs));
        for (const engine::DDLBlobLoader::BadBlob& bad : result.badBlobs) {
            // Only the own player's blobs are reported, and not those a newer
            // client wrote (this one cannot know their layout).
            if (!isOwn || bad.appVersion.isNullish() || double(s_AppVersion) < bad.appVersion.toNumber())
                continue;
            rt::Log::info(kSaveDataManagerLog, "onIo2LoadComplete BADBLOB fieldSpec: " + bad.fieldSpecName +
                                           " fieldSpecNameHash: " + bad.fieldSpecNameHash +
                                           " local/blob version (" + std::to_string(s_AppVersion) + "/" +
                                           bad.appVersion.toString() + ")");
            reportBadBlob(bad.fieldSpecNameHash);
        }
    }
    if (callback)
        callback();
}

// ---- state for tests ----------------------------------------------------------------

std::vector<std::string> SaveDataManager::pendingBadBlobs() {
    return s_BadBlobs;
}

void SaveDataManager::reset() {
    s_LastTime = 0;
    s_CompleteFunctions.clear();
    s_BadBlobs.clear();
    s_ReportedBadBlobs.clear();
    s_SaveBatchesInFlight.clear();
    s_BadRootPlayers.clear();
    s_RootsWithoutFirstTimeFlag.clear();
    s_AppVersion = 0;
    s_Inited = false;
}

} // namespace managers
