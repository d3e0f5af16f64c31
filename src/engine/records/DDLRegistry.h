#pragma once

#include "engine/records/DDLObject.h"
#include "engine/records/DDLObjectTable.h"
#include "rt/Forward.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

struct DDLField;

// A record class as the loader needs it: made from loaded data by its class
// name hash.
struct DDLClassDefinition {
    using Create = std::shared_ptr<DDLObject> (*)(std::string saveObjectName,
                                                  const DDLObject::Parent& parent);
    using Fields = std::span<const DDLField> (*)();

    std::string name;
    Create create = nullptr;
    Fields fields = nullptr;
};

// The one place that knows every live save object: objects by the hash of
// their field path (and by the 1002-style old hash), record classes
// by their class name hash, the dirty list of objects queued for the next
// save, the save batches in flight, and the version upgrades of old record
// layouts. Static state only; the transport (SaveDataManager) sends what
// collectDirtyEnvelopes returns and reports the outcome per batch.
class DDLRegistry {
public:
    using UpgradeFunction = std::function<void(rt::Object& data)>;

    // One "io2Save" batch: its envelopes, in dirty-list order, and the id
    // by which the transport reports its outcome.
    struct SaveBatch {
        uint64_t batchId = 0;
        rt::ArrayPtr envelopes;
    };

    // Passes of the upgrade loop before it gives up.
    static constexpr int32_t kMaxUpgradeTries = 100;

    DDLRegistry() = delete;

    // ---- record classes ---------------------------------------------------------------
    // A later registration of the same hash replaces the earlier one.
    static void registerClassDefinition(uint32_t classNameHash, DDLClassDefinition definition);
    static const DDLClassDefinition* getClassDefinition(uint32_t classNameHash);
    // Class name hashes in the order they were first registered.
    static const std::vector<uint32_t>& classNameHashes() { return s_ClassOrder; }

    // ---- save objects -------------------------------------------------------------------
    // Throws rt::Error "duplicate registerSaveObject with field: " + save
    // object name when the hash is taken.
    static void registerSaveObject(const std::shared_ptr<DDLObject>& object);
    // The same with the old hash of the object's field path already known.
    static void registerSaveObject(const std::shared_ptr<DDLObject>& object, uint32_t oldHash);
    // Starts loading the table entries of a record about to be checked and
    // registered: at half a million records each is a cache miss, and
    // issued together the two waits overlap.
    static void prefetch(uint32_t hash, uint32_t oldHash);
    // The same for a record about to be made from a saved blob, well ahead
    // of it: its own slots and those of the child records its class makes
    // with it (their paths are its path, "/" and the field's label).
    static void prefetchRecord(std::string_view hashText, std::string_view path,
                               const DDLClassDefinition* definition);
    // Frees the object's hashes. An object that is not deleted also leaves
    // the dirty list and the batches in flight; a deleted one stays queued so
    // that its "delete" is still sent.
    static void unregisterSaveObject(const DDLObject& object);
    static std::shared_ptr<DDLObject> getObjectByHash(std::string_view hash);
    // The same by the hash's number.
    static std::shared_ptr<DDLObject> getObjectByHashValue(uint32_t hash);
    static std::shared_ptr<DDLObject> getObjectByOldHash(std::string_view oldHash);
    static size_t objectCount();
    // Room for `additional` more records without growing the tables on the
    // way (a big load reply registers hundreds of thousands).
    static void reserve(size_t additional);

    // ---- saving -------------------------------------------------------------------------
    // Queues a read-write object once; read-only objects are ignored.
    static void saveDirty(const std::shared_ptr<DDLObject>& object);
    static const std::vector<std::shared_ptr<DDLObject>>& dirtyObjects() { return s_DirtyObjects; }
    // Takes the envelope of every queued read-write object and empties the
    // dirty list; objects that became read-only after they were queued are
    // cleared and dropped. Nothing (and no batch) when no envelope results.
    static std::optional<SaveBatch> collectDirtyEnvelopes();
    // The server acknowledged the batch: what it carried is clean, unless it
    // changed since or travels again in a later batch still in flight; its
    // objects no longer send their old hash.
    static void markSaved(uint64_t batchId);
    // The batch is lost: what it carried is pending again and its objects are
    // queued, so the next batch carries it.
    static void markFailed(uint64_t batchId);
    static size_t pendingBatchCount() { return s_PendingBatches.size(); }

    // ---- version upgrades ---------------------------------------------------------------
    // `function` rewrites data of class version `oldVersion` in place,
    // "version" included. Upgrades of a class run in registration order.
    static void addVersionUpgrade(uint32_t classNameHash, std::string oldVersion, UpgradeFunction function);
    // Brings data to `targetVersion` (a missing "version" counts as "1");
    // logs "Unable to upgrade data: " + hash when the upgrades cannot.
    static void upgradeData(uint32_t classNameHash, std::string_view targetVersion, rt::Object& data);

    // Back to the state at process start (tests): no objects, lists,
    // batches, upgrades or classes.
    static void reset();

private:
    struct PendingBatch {
        uint64_t batchId = 0;
        std::vector<std::shared_ptr<DDLObject>> objects;
    };
    struct VersionUpgradeFunction {
        std::string m_OldVersion;
        UpgradeFunction m_Function;
    };
    // Hashes are kept as numbers: their text is the decimal of a CRC-32,
    // and a player's every record is registered (100,000 pets are half a
    // million records). Each object keeps the keys it is registered under.
    // The CRC a hash text names: plain decimal without leading zeros, as
    // hashes are written; any other text names no record.
    static std::optional<uint32_t> hashOfText(std::string_view text);

    static void removeFromDirtyList(const DDLObject& object);
    static void removeFromPendingBatches(const DDLObject& object);
    static PendingBatch* findBatch(uint64_t batchId);

    static inline std::vector<std::shared_ptr<DDLObject>> s_DirtyObjects;
    // The same objects, for the check that queues each once.
    static inline std::unordered_set<const DDLObject*> s_DirtySet;
    // Oldest first; an object may travel in several batches.
    static inline std::vector<PendingBatch> s_PendingBatches;
    static inline DDLObjectTable s_DDLObjectsByHash;
    static inline DDLObjectTable s_DDLObjectsByOldHash;
    static inline std::unordered_map<uint32_t, DDLClassDefinition> s_ClassDefinitions;
    static inline std::vector<uint32_t> s_ClassOrder;
    static inline std::unordered_map<uint32_t, std::vector<VersionUpgradeFunction>> s_VersionUpgrades;
    static inline uint64_t s_LastBatchId = 0;
};

} // namespace engine
