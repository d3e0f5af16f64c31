/*
 * Keeps save objects findable under two hashes and follows their changes until a save is
 * confirmed. An object enters both tables in registerSaveObject, is queued by saveDirty and leaves
 * the queue in collectDirtyEnvelopes, which files it under a batch id. markSaved or markFailed
 * then closes that batch, and a failed one sends its objects through saveDirty again. The dirty
 * list and its set must change together, since the set alone decides whether an object gets
 * queued.
 */
#include "engine/records/DDLRegistry.h"

#include "engine/records/DDLField.h"
#include "engine/util/Crc.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr std::string_view kDDLRegistryLog = "DDLRegistry";

// Missing and null versions both become the default, so that unversioned data can still match an
// upgrade's m_OldVersion.
std::string versionOf(const rt::Object& data) {
    const rt::Value version = data.get(DDLObject::kFieldLabelVersion);
    return version.isNullish() ? std::string(DDLObject::kDefaultVersion) : version.toString();
}

} // namespace

// ---- record classes -----------------------------------------------------------------

void DDLRegistry::registerClassDefinition(uint32_t classNameHash, DDLClassDefinition definition) {
    // Checked before the assignment below, which creates the entry: afterwards the hash would look
    // known. A replaced class keeps its first place in s_ClassOrder.
    if (!s_ClassDefinitions.contains(classNameHash))
        s_ClassOrder.push_back(classNameHash);
    s_ClassDefinitions[classNameHash] = std::move(definition);
}

// The pointer stays good while other classes are registered, as unordered_map does not move its
// elements; registering the same hash changes what it points to, and reset ends it.
const DDLClassDefinition* DDLRegistry::getClassDefinition(uint32_t classNameHash) {
    auto found = s_ClassDefinitions.find(classNameHash);
    return found == s_ClassDefinitions.end() ? nullptr : &found->second;
}

// ---- save objects -------------------------------------------------------------------

std::optional<uint32_t> DDLRegistry::hashOfText(std::string_view text) {
    // A uint32_t has at most 10 digits, and the limit also keeps the sum below within its 64 bits.
    // "0" is accepted and "07" is not, so each number has exactly one text.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(digit - '0');
    }
    // Ten digits can still be too many: 4294967295 passes, while 4294967296 is refused instead of
    // wrapping to 0.
    if (value > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

void DDLRegistry::registerSaveObject(const std::shared_ptr<DDLObject>& object) {
    registerSaveObject(object, Crc::oldCrc(object->getFieldSpecification()));
}

void DDLRegistry::prefetch(uint32_t hash, uint32_t oldHash) {
    s_DDLObjectsByHash.prefetch(hash);
    s_DDLObjectsByOldHash.prefetch(oldHash);
}

void DDLRegistry::prefetchRecord(std::string_view hashText, std::string_view path,
                                 const DDLClassDefinition* definition) {
    const std::optional<uint32_t> hash = hashOfText(hashText);
    if (!hash)
        return;
    const uint32_t oldHash = Crc::oldCrc(path);
    prefetch(*hash, oldHash);
    if (!definition || !definition->fields)
        return;
    for (const DDLField& field : definition->fields()) {
        if (field.kind != DDLFieldKind::ChildRecord && field.kind != DDLFieldKind::NativeArray &&
            field.kind != DDLFieldKind::RecordArray)
            continue;
        // Both CRCs are carried on from the parent's, so no path text is built: for a record at
        // "a/b" and a field "c" these are the keys of "a/b/c".
        prefetch(Crc::crcAddDataString(Crc::crcAddDataString(*hash, "/"), field.label),
                 Crc::oldCrcAddDataString(Crc::oldCrcAddDataString(oldHash, "/"), field.label));
    }
}

void DDLRegistry::registerSaveObject(const std::shared_ptr<DDLObject>& object, uint32_t oldHash) {
    // An object without a field hash is refused with the same error as a taken hash. The throw
    // comes before the old-hash table and the object's flags are touched, so a refused object
    // leaves no entry behind.
    const std::optional<uint32_t> hash =
        object->m_HasFieldHash ? std::optional<uint32_t>(object->m_FieldHash) : std::nullopt;
    // One probe of the table for the check and the entry: at half a million
    // records each probe is a cache miss.
    if (!hash || !s_DDLObjectsByHash.insert(*hash, object))
        throw rt::Error("duplicate registerSaveObject with field: " + object->getSaveObjectName());
    // Old hashes may collide; the later object wins, as the server's old rows do.
    s_DDLObjectsByOldHash.assign(oldHash, object);
    // The keys are stored as used here, so that unregisterSaveObject frees these entries whatever
    // the object's own hash or path is by then.
    object->m_IsRegistered = true;
    object->m_RegisteredHash = *hash;
    object->m_RegisteredOldHash = oldHash;
}

void DDLRegistry::unregisterSaveObject(const DDLObject& object) {
    if (object.m_IsRegistered) {
        // Only entries that still hold this object: after a reset, or when a
        // later object took an old hash, the key names another one or none.
        s_DDLObjectsByHash.eraseIfSame(object.m_RegisteredHash, &object);
        s_DDLObjectsByOldHash.eraseIfSame(object.m_RegisteredOldHash, &object);
        // Mutable bookkeeping of the registry on a const view of the object.
        const_cast<DDLObject&>(object).m_IsRegistered = false;
    }
    if (object.getIsDeleted())
        return;
    removeFromDirtyList(object);
    removeFromPendingBatches(object);
}

std::shared_ptr<DDLObject> DDLRegistry::getObjectByHash(std::string_view hash) {
    const std::optional<uint32_t> key = hashOfText(hash);
    const std::shared_ptr<DDLObject>* found = key ? s_DDLObjectsByHash.find(*key) : nullptr;
    return found ? *found : nullptr;
}

std::shared_ptr<DDLObject> DDLRegistry::getObjectByHashValue(uint32_t hash) {
    const std::shared_ptr<DDLObject>* found = s_DDLObjectsByHash.find(hash);
    return found ? *found : nullptr;
}

std::shared_ptr<DDLObject> DDLRegistry::getObjectByOldHash(std::string_view oldHash) {
    const std::optional<uint32_t> key = hashOfText(oldHash);
    const std::shared_ptr<DDLObject>* found = key ? s_DDLObjectsByOldHash.find(*key) : nullptr;
    return found ? *found : nullptr;
}

size_t DDLRegistry::objectCount() {
    return s_DDLObjectsByHash.size();
}

// The old-hash table gets the same room although it may need less: objects whose old hashes
// collide share one entry there.
void DDLRegistry::reserve(size_t additional) {
    const size_t total = s_DDLObjectsByHash.size() + additional;
    s_DDLObjectsByHash.reserve(total);
    s_DDLObjectsByOldHash.reserve(total);
}

// ---- saving -------------------------------------------------------------------------

void DDLRegistry::saveDirty(const std::shared_ptr<DDLObject>& object) {
    if (!object || !object->isReadWrite())
        return;
    // An object changed many times between two saves is queued once.
    if (s_DirtySet.insert(object.get()).second)
        s_DirtyObjects.push_back(object);
}

std::optional<DDLRegistry::SaveBatch> DDLRegistry::collectDirtyEnvelopes() {
    if (s_DirtyObjects.empty())
        return std::nullopt;
    // The id is spent even when no envelope results: after batch 4, a queue of nothing but
    // read-only objects uses up 5, and the next real batch is 6.
    const uint64_t batchId = ++s_LastBatchId;
    auto envelopes = rt::Array::create();
    PendingBatch batch{batchId, {}};
    // Taken out first: writing an envelope never queues, but keep the walk
    // independent of the list anyway.
    std::vector<std::shared_ptr<DDLObject>> dirtyObjects;
    dirtyObjects.swap(s_DirtyObjects);
    s_DirtySet.clear();
    for (const auto& object : dirtyObjects) {
        if (!object->isReadWrite()) {
            // Became read-only after it was queued: its changes are never sent.
            object->clearModifiedBits();
            continue;
        }
        // The envelope is written before saveWritePending is given the batch id, the same id that
        // clearPendingBits or restorePendingBits gets once the outcome is known. The batch shares
        // ownership of its objects, so they stay alive while they are in it.
        envelopes->push(rt::Value(object->writeToObject()));
        object->saveWritePending(batchId);
        batch.objects.push_back(object);
    }
    if (batch.objects.empty())
        return std::nullopt;
    s_PendingBatches.push_back(std::move(batch));
    return SaveBatch{batchId, std::move(envelopes)};
}

// The pointer leads into the vector and is good only until a batch is added or removed, so callers
// take the objects out before they erase.
DDLRegistry::PendingBatch* DDLRegistry::findBatch(uint64_t batchId) {
    auto found = std::find_if(s_PendingBatches.begin(), s_PendingBatches.end(),
                              [&](const PendingBatch& batch) { return batch.batchId == batchId; });
    return found == s_PendingBatches.end() ? nullptr : &*found;
}

void DDLRegistry::markSaved(uint64_t batchId) {
    PendingBatch* batch = findBatch(batchId);
    // A second acknowledgement of the same batch ends here too, because the first one removed it.
    if (!batch) {
        rt::Log::warning(kDDLRegistryLog,
                         "DDLRegistry: acknowledgement of unknown save batch " + std::to_string(batchId));
        return;
    }
    const std::vector<std::shared_ptr<DDLObject>> objects = std::move(batch->objects);
    std::erase_if(s_PendingBatches, [&](const PendingBatch& pending) { return pending.batchId == batchId; });
    for (const auto& object : objects) {
        object->clearPendingBits(batchId);
        // Saved under the new hash from now on.
        object->setSaveDataVersion(DDLObject::kSaveDataVersion);
    }
}

void DDLRegistry::markFailed(uint64_t batchId) {
    PendingBatch* batch = findBatch(batchId);
    if (!batch)
        return;
    const std::vector<std::shared_ptr<DDLObject>> objects = std::move(batch->objects);
    std::erase_if(s_PendingBatches, [&](const PendingBatch& pending) { return pending.batchId == batchId; });
    for (const auto& object : objects) {
        object->restorePendingBits(batchId);
        // An object changed again while the batch was out is already queued, and saveDirty keeps
        // it there once. One that turned read-only meanwhile is not queued.
        saveDirty(object);
    }
}

void DDLRegistry::removeFromDirtyList(const DDLObject& object) {
    // The set answers at once for an object that is not queued, which spares the walk through the
    // list.
    if (s_DirtySet.erase(&object) == 0)
        return;
    std::erase_if(s_DirtyObjects,
                  [&](const std::shared_ptr<DDLObject>& entry) { return entry.get() == &object; });
}

void DDLRegistry::removeFromPendingBatches(const DDLObject& object) {
    // A batch that loses its last object here stays in the list, so its acknowledgement still
    // finds it and logs no warning.
    for (PendingBatch& batch : s_PendingBatches) {
        std::erase_if(batch.objects,
                      [&](const std::shared_ptr<DDLObject>& entry) { return entry.get() == &object; });
    }
}

// ---- version upgrades ---------------------------------------------------------------

void DDLRegistry::addVersionUpgrade(uint32_t classNameHash, std::string oldVersion,
                                    UpgradeFunction function) {
    s_VersionUpgrades[classNameHash].push_back(
        VersionUpgradeFunction{std::move(oldVersion), std::move(function)});
}

void DDLRegistry::upgradeData(uint32_t classNameHash, std::string_view targetVersion, rt::Object& data) {
    std::string version = versionOf(data);
    if (version == targetVersion)
        return;
    if (auto upgrades = s_VersionUpgrades.find(classNameHash); upgrades != s_VersionUpgrades.end()) {
        // Upgrades registered in order (1 to 2, then 2 to 3) all run in the first pass.
        for (int32_t pass = 0; pass < kMaxUpgradeTries && version != targetVersion; ++pass) {
            // With upgrades registered as 2 to 3, then 1 to 2, data at 1 needs two passes for
            // target 3: the first reaches 2, the second 3. The pass limit ends the loop when no
            // upgrade fits or the versions run in a circle.
            for (const VersionUpgradeFunction& upgrade : upgrades->second) {
                if (version == targetVersion)
                    break;
                if (upgrade.m_OldVersion == version) {
                    upgrade.m_Function(data);
                    version = versionOf(data);
                }
            }
        }
    }
    // Failure is only logged: the caller gets no result, and the data keeps the changes of the
    // upgrades that did run.
    if (version != targetVersion)
        rt::Log::info(kDDLRegistryLog, "Unable to upgrade data: " + std::to_string(classNameHash));
}

void DDLRegistry::reset() {
    s_DirtyObjects.clear();
    s_DirtySet.clear();
    s_PendingBatches.clear();
    s_DDLObjectsByHash.clear();
    s_DDLObjectsByOldHash.clear();
    s_ClassDefinitions.clear();
    s_ClassOrder.clear();
    s_VersionUpgrades.clear();
    s_LastBatchId = 0;
}

} // namespace engine
