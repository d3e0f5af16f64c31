#include "engine/records/DDLBlobLoader.h"

#include "engine/records/DDLArray.h"
#include "engine/records/DDLArrayObject.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <list>
#include <optional>

namespace engine {

namespace {

constexpr std::string_view kDDLBlobLoaderLog = "DDLBlobLoader";

// One blob of the reply, decoded once.
struct PendingBlob {
    std::string name;
    std::string hash;
    int32_t version = 0;
    rt::Value classNameHash;
    rt::Value appVersion;
    // The reply's entry until its data is decoded, then the data.
    rt::Value entry;
    rt::ObjectPtr data;
};

enum class Outcome { Placed, Waiting, Failed };

std::string describe(const PendingBlob& blob) {
    return "blob " + blob.hash + " (" + blob.name + ")";
}

// The class from the blob, or from the data's own key (text is base 16 there).
uint32_t classNameHashOf(const PendingBlob& blob) {
    if (!blob.classNameHash.isNullish())
        return blob.classNameHash.toUint32();
    const rt::Value fromData = blob.data->get(DDLObject::kFieldLabelClassNameHash);
    blob.data->deleteProperty(DDLObject::kFieldLabelClassNameHash);
    if (fromData.isString())
        return rt::num::toUint32(rt::num::parseInt(fromData.asString(), 16));
    return fromData.toUint32();
}

class Placement {
public:
    explicit Placement(DDLBlobLoader::Result& result) : m_Result(result) {}

    Outcome place(PendingBlob& blob) {
        if (auto object = DDLRegistry::getObjectByHash(blob.hash)) {
            // Two paths with one hash: the blob's data belongs to another
            // record than the one registered under it, and must not land there.
            if (!blob.name.empty() && object->getFieldSpecification() != blob.name) {
                fail(blob, DDLBlobLoader::Failure::HashTaken,
                     "shares its hash with " + object->getFieldSpecification() + "; not loaded");
                return Outcome::Failed;
            }
            return applyToExisting(blob, object);
        }
        return createFromBlob(blob);
    }

    void fail(const PendingBlob& blob, DDLBlobLoader::Failure failure, const std::string& reason) {
        rt::Log::warning(kDDLBlobLoaderLog, "DDLBlobLoader: " + describe(blob) + " " + reason);
        m_Result.badBlobs.push_back({blob.name, blob.hash, blob.appVersion, failure});
    }

private:
    Outcome applyToExisting(PendingBlob& blob, const std::shared_ptr<DDLObject>& object) {
        try {
            object->applyObjectBase(blob.version, blob.data);
        } catch (const rt::Error& error) {
            fail(blob, DDLBlobLoader::Failure::ApplyFailed,
                 std::string("could not be applied: ") + error.what());
            return Outcome::Failed;
        }
        ++m_Result.placedCount;
        return Outcome::Placed;
    }

    Outcome createFromBlob(PendingBlob& blob) {
        const rt::Value parentValue = blob.data->get(DDLObject::kFieldLabelDDLObjectParent);
        if (parentValue.isUndefined())
            return Outcome::Waiting;
        const std::string parentHash = parentValue.toString();
        bool isParentTranslated = false;
        if (auto parentByOldHash = DDLRegistry::getObjectByOldHash(parentHash)) {
            // A 1002 parent reference: point it at the new hash, and save the
            // object once more so the server stores the new reference.
            const std::string newHash = parentByOldHash->getFieldSpecificationHash();
            if (newHash != parentHash) {
                blob.data->set(DDLObject::kFieldLabelDDLObjectParent, rt::Value(newHash));
                isParentTranslated = true;
            }
        } else if (!DDLRegistry::getObjectByHash(parentHash)) {
            return Outcome::Waiting;
        }

        const uint32_t classNameHash = classNameHashOf(blob);
        const DDLClassDefinition* definition = DDLRegistry::getClassDefinition(classNameHash);
        if (!definition || !definition->create) {
            fail(blob, DDLBlobLoader::Failure::UnknownClass,
                 "has unknown class " + std::to_string(classNameHash));
            return Outcome::Failed;
        }
        const std::string parentKey = blob.data->get(DDLObject::kFieldLabelDDLObjectParent).toString();
        auto parentList = std::dynamic_pointer_cast<DDLArrayObject>(DDLRegistry::getObjectByHash(parentKey));
        auto owningArray = parentList ? parentList->getProxyInterface() : nullptr;
        if (!owningArray) {
            fail(blob, DDLBlobLoader::Failure::ParentNotArray,
                 "has parent " + parentKey + " that is not an array");
            return Outcome::Failed;
        }

        std::shared_ptr<DDLObject> record;
        try {
            record = definition->create(blob.name, DDLObject::Parent(DDLObject::kSaveDataNullParent));
            record->applyObjectBase(blob.version, blob.data);
            owningArray->push(rt::Value(record));
        } catch (const rt::Error& error) {
            // Free the hash of a record that was made but could not be placed.
            if (record)
                record->unregister();
            fail(blob, DDLBlobLoader::Failure::ApplyFailed,
                 std::string("could not be placed: ") + error.what());
            return Outcome::Failed;
        }
        if (isParentTranslated)
            record->setParentDirty();
        ++m_Result.placedCount;
        return Outcome::Placed;
    }

    DDLBlobLoader::Result& m_Result;
};

} // namespace

rt::ObjectPtr DDLBlobLoader::stringToObject(std::string_view text) {
    if (text.empty())
        return rt::Object::create();
    rt::ByteArrayPtr bytes = FastBase64::decode(text);
    bytes->setPosition(0);
    const rt::Value value = bytes->readObject();
    rt::ObjectPtr object = value.asObject();
    if (!object)
        throw rt::DecodeError("blob data is not an object");
    return object;
}

DDLBlobLoader::Result DDLBlobLoader::apply(const rt::ArrayPtr& blobs) {
    Result result;
    if (!blobs)
        return result;
    Placement placement(result);
    // Each blob is one record, most of them with a few records of their own
    // (a pet has three): the registry grows once rather than on the way. The
    // blobs present count, not the reply's length, which may claim billions.
    DDLRegistry::reserve(blobs->items().size() * 4);

    // A blob's data is decoded when it is first placed and let go once it
    // is: only the blobs still waiting hold theirs, not the whole reply
    // (100,000 pets). Unreadable ones are reported first, in reply order.
    std::vector<BadBlob> unreadable;
    const auto decode = [&unreadable](PendingBlob& blob) {
        try {
            if (!blob.entry.isObject())
                throw rt::DecodeError("not an object");
            blob.data = stringToObject(blob.entry.get(kBlobData).toString());
            blob.entry = rt::Value();
            return true;
        } catch (const rt::Error& error) {
            rt::Log::warning(kDDLBlobLoaderLog,
                             "DDLBlobLoader: " + describe(blob) + " has unreadable data: " + error.what());
            unreadable.push_back({blob.name, blob.hash, blob.appVersion, Failure::BadData});
            return false;
        }
    };
    // Whether the blob is done with: placed, failed or unreadable.
    const auto tryPlace = [&placement, &decode](PendingBlob& blob) {
        if (!blob.data) {
            // The index slots the record will take are random reads into
            // tables of megabytes: fetched now, they arrive while the data
            // is decoded.
            if (blob.classNameHash.isNumber())
                DDLRegistry::prefetchRecord(blob.hash, blob.name,
                                            DDLRegistry::getClassDefinition(blob.classNameHash.toUint32()));
            if (!decode(blob))
                return true;
        }
        return placement.place(blob) != Outcome::Waiting;
    };

    // Each pass places one more level of the tree. The first goes along
    // the reply itself, each entry read once while it is still in cache;
    // only the blobs it cannot place yet are kept for the later passes.
    std::list<PendingBlob> remaining;
    bool isProgress = false;
    for (const rt::Value& entry : blobs->items()) {
        PendingBlob blob;
        blob.name = entry.get(kBlobFieldSpecName).toString();
        blob.hash = entry.get(kBlobFieldSpecNameHash).toString();
        const rt::Value version = entry.get(kBlobVersion);
        blob.version = version.toInt32();
        // The registry uses new hashes only.
        if (blob.version == DDLObject::kSaveDataVersionOld)
            blob.hash = std::to_string(Crc::crc(blob.name));
        blob.classNameHash = entry.get(kBlobClassNameHash);
        blob.appVersion = entry.get(kBlobAppVersion);
        blob.entry = entry;
        if (tryPlace(blob))
            isProgress = true;
        else
            remaining.push_back(std::move(blob));
    }

    // A pass that changes nothing would be repeated exactly by every later
    // one, so stop there.
    for (int32_t pass = 1; pass < kMaxPasses && !remaining.empty() && isProgress; ++pass) {
        isProgress = false;
        for (auto blob = remaining.begin(); blob != remaining.end();) {
            if (!tryPlace(*blob)) {
                ++blob;
                continue;
            }
            isProgress = true;
            blob = remaining.erase(blob);
        }
    }

    for (auto blob = remaining.rbegin(); blob != remaining.rend(); ++blob) {
        rt::Log::info(kDDLBlobLoaderLog, "DDLBlobLoader: " + describe(*blob) + " could not be placed");
        result.badBlobs.push_back({blob->name, blob->hash, blob->appVersion, Failure::NotPlaced});
    }
    result.badBlobs.insert(result.badBlobs.begin(), unreadable.begin(), unreadable.end());
    return result;
}

} // namespace engine
