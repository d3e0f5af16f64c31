#include "standin/SaveServices.h"

#include "standin/Database.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"

#include "engine/records/DDLBlobLoader.h"
#include "engine/records/DDLObject.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace standin {

namespace {

constexpr const char* kSaveServicesLog = "SaveServices";
// A load names at most this many save-data versions (a client reads one or
// two); "io2BadBlobs" logs at most this many hashes.
constexpr uint32_t kSaveServicesMaxVersions = 16;
constexpr uint32_t kSaveServicesMaxLoggedHashes = 100;
// The client's own names for the keys of envelopes and blobs.
using Blob = engine::DDLBlobLoader;
using Record = engine::DDLObject;

// The save-data version an envelope is stored under when the client names none.
constexpr int64_t kDefaultSaveDataVersion = Record::kSaveDataVersion;

// The client sends numbers above 1000000000 as their decimal text.
std::optional<int64_t> wholeNumber(const rt::Value& value) {
    if (!value.isNumber() && !value.isString())
        return std::nullopt;
    if (value.isString() && value.asString().empty())
        return std::nullopt;
    const double number = value.toNumber();
    if (!std::isfinite(number) || number != std::trunc(number))
        return std::nullopt;
    return rt::num::toInt64Clamped(number);
}

std::string encodeData(const rt::ObjectPtr& data) {
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(data));
    return engine::FastBase64::encode(bytes);
}

// The stored data as an object; a row that does not decode counts as empty,
// so that the next update starts it afresh rather than failing for good.
rt::ObjectPtr decodeData(const std::string& text, const std::string& hash) {
    if (text.empty())
        return rt::Object::create();
    try {
        rt::ByteArrayPtr bytes = engine::FastBase64::decode(text);
        bytes->setPosition(0);
        if (rt::ObjectPtr object = bytes->readObject().asObject())
            return object;
    } catch (const rt::Error& error) {
        rt::Log::warning(kSaveServicesLog, "stored record " + hash + " does not decode: " + error.what());
    }
    return rt::Object::create();
}

struct StoredRecord {
    std::string hash;
    std::string data;
    std::optional<int64_t> classNameHash;
};

std::optional<StoredRecord> findRecord(Database& database, int64_t playerId, const std::string& hash) {
    Statement row = database.query(
        "SELECT data, class_hash FROM save_records WHERE player_id = ? AND path_hash = ?", playerId, hash);
    if (!row.step())
        return std::nullopt;
    return StoredRecord{hash, row.columnText(0),
                        row.isNull(1) ? std::nullopt : std::optional<int64_t>(row.columnInt(1))};
}

void deleteRecord(Database& database, int64_t playerId, const std::string& hash) {
    database.query("DELETE FROM save_records WHERE player_id = ? AND path_hash = ?", playerId, hash).run();
}

// A player writes only below the own root record (named by the player id).
bool isOwnFieldPath(std::string_view fieldPath, int64_t playerId) {
    const std::string root = std::to_string(playerId);
    return fieldPath.substr(0, fieldPath.find('/')) == root;
}

// Whether the parent a record names lies above it in its field path, where
// every client saves it. A parent that is the record itself or lies below it
// would hang the record in its own subtree, and every client that loads it
// would walk that loop for ever. The record's hash must be its path's: under
// another hash the row would stand for another record of the tree.
bool isParentAbove(const std::string& fieldPath, const std::string& hash, const rt::Value& parent) {
    if (hash != std::to_string(engine::Crc::crc(fieldPath)))
        return false;
    const std::string parentHash = parent.toString();
    for (size_t slash = fieldPath.find('/'); slash != std::string::npos;
         slash = fieldPath.find('/', slash + 1)) {
        const std::string_view above(fieldPath.data(), slash);
        // Rows of save-data version 1002 name their parent by its old hash.
        if (parentHash == std::to_string(engine::Crc::crc(above)) ||
            parentHash == std::to_string(engine::Crc::oldCrc(above)))
            return true;
    }
    return false;
}

// One envelope of an "io2Save"; false when it was refused. Malformed
// envelopes, records of other players and parents that are not above the
// record are logged and skipped: the rest of the batch is still stored.
bool storeEnvelope(ServiceContext& context, const rt::Value& envelope, int64_t saveDataVersion,
                   int64_t appVersion) {
    const rt::Value fieldPathValue = envelope.get(Record::kEnvelopeFieldPath);
    const rt::Value hashValue = envelope.get(Record::kEnvelopeFieldPathHash);
    if (!fieldPathValue.isString() || !hashValue.isString() || hashValue.asString().empty()) {
        rt::Log::warning(kSaveServicesLog, "envelope without a field path from player " +
                                       std::to_string(context.playerId));
        return false;
    }
    const std::string& fieldPath = fieldPathValue.asString();
    const std::string& hash = hashValue.asString();
    if (!isOwnFieldPath(fieldPath, context.playerId)) {
        rt::Log::warning(kSaveServicesLog, "player " + std::to_string(context.playerId) + " may not write record " +
                                       hash + " of another player");
        return false;
    }
    const rt::Value oldHashValue = envelope.get(Record::kEnvelopeFieldPathHashOld);
    const std::string oldHash = oldHashValue.isString() ? oldHashValue.asString() : std::string();
    const std::string type = envelope.get(Record::kEnvelopeType).toString();

    if (type == Record::kTypeDelete) {
        deleteRecord(context.database, context.playerId, hash);
        if (!oldHash.empty())
            deleteRecord(context.database, context.playerId, oldHash);
        return true;
    }
    if (type != Record::kTypeUpdate) {
        rt::Log::warning(kSaveServicesLog, "envelope " + hash + " of unknown type " + type);
        return false;
    }

    // Until its first save under the new hash, 1002 data sits under the old one.
    std::optional<StoredRecord> stored = findRecord(context.database, context.playerId, hash);
    if (!stored && !oldHash.empty() && oldHash != hash)
        stored = findRecord(context.database, context.playerId, oldHash);
    rt::ObjectPtr merged = stored ? decodeData(stored->data, hash) : rt::Object::create();
    const rt::Value sent = envelope.get(Record::kEnvelopeData);
    if (const auto list = sent.as<rt::Array>()) {
        // A list record (a player's muted players) goes as its whole bare
        // list each time: it replaces what is stored, elements and all.
        merged = list;
    } else if (const rt::ObjectPtr changes = sent.asObject()) {
        // An update of a record carries only what changed: merge it into what is stored.
        for (const auto& [key, value] : changes->dynamicMembers())
            merged->set(key, value);
    }
    // The parent the stored row will name, whether this update brings it or not.
    if (const rt::Value parent = merged->get(Record::kFieldLabelDDLObjectParent);
        !parent.isUndefined() && !isParentAbove(fieldPath, hash, parent)) {
        rt::Log::warning(kSaveServicesLog, "record " + fieldPath + " (" + hash + ") of player " +
                                       std::to_string(context.playerId) + " names parent " +
                                       parent.toString() + ", which is not above it");
        return false;
    }
    std::optional<int64_t> classNameHash = wholeNumber(envelope.get(Record::kFieldLabelClassNameHash));
    if (!classNameHash && stored)
        classNameHash = stored->classNameHash;
    if (stored && stored->hash != hash)
        deleteRecord(context.database, context.playerId, stored->hash);

    context.database
        .query(
            "INSERT INTO save_records (player_id, path_hash, path, class_hash, version, app_version, data, "
            "updated) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (player_id, path_hash) DO UPDATE SET path = excluded.path, "
            "class_hash = excluded.class_hash, version = excluded.version, "
            "app_version = excluded.app_version, data = excluded.data, updated = excluded.updated",
            context.playerId, hash, fieldPath, classNameHash, saveDataVersion, appVersion,
            encodeData(merged), context.serverTime)
        .run();
    return true;
}

// Parameters: the client's application version, its save-data version, and
// the list of envelopes. Answers true, or false when the list is missing or
// any envelope was refused (the others are stored all the same).
ServiceResult io2Save(ServiceContext& context, const rt::Array& params) {
    const int64_t appVersion = params.length() > 0 ? wholeNumber(params.at(0)).value_or(0) : 0;
    const int64_t saveDataVersion = params.length() > 1
                                        ? wholeNumber(params.at(1)).value_or(kDefaultSaveDataVersion)
                                        : kDefaultSaveDataVersion;
    const auto envelopes = params.length() > 2 ? params.at(2).as<rt::Array>() : nullptr;
    if (!envelopes) {
        rt::Log::warning(kSaveServicesLog,
                         "io2Save without envelopes from player " + std::to_string(context.playerId));
        return rt::Value(false);
    }
    bool isAllStored = true;
    for (const rt::Value& envelope : envelopes->items())
        isAllStored = storeEnvelope(context, envelope, saveDataVersion, appVersion) && isAllStored;
    return rt::Value(isAllStored);
}

// [blobs, playerId]: the player's rows of the save-data versions asked for
// (all when the list is missing), in the order they were first stored.
ServiceResult loadBlobs(ServiceContext& context, int64_t playerId, const rt::Value& versionsValue) {
    const auto versionList = versionsValue.as<rt::Array>();
    std::optional<std::set<int64_t>> versions;
    if (versionList) {
        versions.emplace();
        for (uint32_t index = 0; index < versionList->length() && index < kSaveServicesMaxVersions; ++index) {
            if (const auto version = wholeNumber(versionList->at(index)))
                versions->insert(*version);
        }
    }
    auto blobs = rt::Array::create();
    Statement row = context.database.query(
        "SELECT path, path_hash, data, version, class_hash, app_version FROM save_records "
        "WHERE player_id = ? ORDER BY rowid",
        playerId);
    while (row.step()) {
        const int64_t version = row.columnInt(3);
        if (versions && !versions->count(version))
            continue;
        auto blob = rt::Object::create();
        blob->set(Blob::kBlobFieldSpecName, rt::Value(row.columnText(0)));
        blob->set(Blob::kBlobFieldSpecNameHash, rt::Value(row.columnText(1)));
        blob->set(Blob::kBlobData, rt::Value(row.columnText(2)));
        blob->set(Blob::kBlobVersion, rt::Value::fromInteger(version));
        if (!row.isNull(4))
            blob->set(Blob::kBlobClassNameHash, rt::Value::fromInteger(row.columnInt(4)));
        blob->set(Blob::kBlobAppVersion, rt::Value::fromInteger(row.columnInt(5)));
        blobs->push(rt::Value(blob));
    }
    return ServiceResult(rt::Value(blobs), {rt::Value::fromInteger(playerId)});
}

// Parameter: the list of save-data versions the client reads.
ServiceResult io2LoadMain(ServiceContext& context, const rt::Array& params) {
    return loadBlobs(context, context.playerId, params.length() > 0 ? params.at(0) : rt::Value::null());
}

// Parameters: the player id, then the save-data versions. Any player's
// records may be read; nothing here writes.
ServiceResult io2LoadOther(ServiceContext& context, const rt::Array& params) {
    const std::optional<int64_t> playerId = params.length() > 0 ? wholeNumber(params.at(0)) : std::nullopt;
    if (!playerId || *playerId <= 0) {
        rt::Log::warning(kSaveServicesLog, "load of another player without a player id");
        return ServiceResult(rt::Value(rt::Array::create()), {rt::Value::fromInteger(-1)});
    }
    return loadBlobs(context, *playerId, params.length() > 1 ? params.at(1) : rt::Value::null());
}

// Parameter: the field-path hashes the client could not place.
ServiceResult io2BadBlobs(ServiceContext& context, const rt::Array& params) {
    const auto hashes = params.length() > 0 ? params.at(0).as<rt::Array>() : nullptr;
    std::string listed;
    for (uint32_t index = 0; hashes && index < hashes->length() && index < kSaveServicesMaxLoggedHashes; ++index)
        listed += (index == 0 ? "" : ", ") + hashes->at(index).toString().substr(0, 64);
    if (hashes && hashes->length() > kSaveServicesMaxLoggedHashes)
        listed += " and " + std::to_string(hashes->length() - kSaveServicesMaxLoggedHashes) + " more";
    rt::Log::warning(kSaveServicesLog, "player " + std::to_string(context.playerId) + " reports bad blobs: " + listed);
    return rt::Value::null();
}

} // namespace

void registerSaveServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS save_records (
            player_id INTEGER NOT NULL,
            path_hash TEXT NOT NULL,
            path TEXT NOT NULL,
            class_hash INTEGER,
            version INTEGER NOT NULL,
            app_version INTEGER NOT NULL,
            data TEXT NOT NULL,
            updated INTEGER NOT NULL,
            PRIMARY KEY (player_id, path_hash)
        ))sql");
    services.add("io2Save", io2Save);
    services.add("io2LoadMain", io2LoadMain);
    services.add("io2LoadPvp", io2LoadOther);
    services.add("io2LoadLeaderboard", io2LoadOther);
    services.add("io2BadBlobs", io2BadBlobs);
}

} // namespace standin
