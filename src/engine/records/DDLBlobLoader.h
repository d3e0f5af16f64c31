#pragma once

#include "rt/Forward.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Places the blobs of a load reply ("io2LoadMain", "io2LoadPvp",
// "io2LoadLeaderboard") into the registered save objects. A blob is one
// stored object: "fieldSpecName", "fieldSpecNameHash", "data" (Base64 of one
// AMF 3 object), "version" (1002 or 1003), "classNameHash" and "appVersion".
//
// A blob whose object is registered is applied to it. Otherwise it names its
// parent in its data ("ddlObjectParent"): once that parent is registered, a
// record of the blob's class is made and appended to the parent's array.
// Blobs may arrive in any order: each pass over the waiting blobs places one
// more level of the tree.
//
// A blob that cannot be placed never stops the others: it is logged and
// returned as bad, and the caller decides whether to report it to the server.
class DDLBlobLoader {
public:
    enum class Failure : uint8_t {
        // Its object and its parent never appeared.
        NotPlaced,
        // Its class name hash names no registered record class.
        UnknownClass,
        // Its parent is not the element list of an array.
        ParentNotArray,
        // Its data could not be decoded.
        BadData,
        // Making or applying its object failed: for example a taken hash, a
        // parent that is the object itself or lies below it, or values for
        // the list of a record array.
        ApplyFailed,
        // Its hash is that of a record of another path (the paths collide):
        // it cannot be placed, and is left as it is on the server.
        HashTaken,
    };

    struct BadBlob {
        std::string fieldSpecName;
        // The hash the registry knows it by (the new hash for 1002 data).
        std::string fieldSpecNameHash;
        // The client version that wrote it (undefined when the blob has none).
        rt::Value appVersion;
        Failure failure = Failure::NotPlaced;
    };

    struct Result {
        int32_t placedCount = 0;
        // Unreadable blobs in reply order, then the other failures as they
        // happen, then the blobs never placed, last first.
        std::vector<BadBlob> badBlobs;
    };

    // Keys of a blob, as the server writes them.
    static constexpr std::string_view kBlobFieldSpecName = "fieldSpecName";
    static constexpr std::string_view kBlobFieldSpecNameHash = "fieldSpecNameHash";
    static constexpr std::string_view kBlobData = "data";
    static constexpr std::string_view kBlobVersion = "version";
    static constexpr std::string_view kBlobClassNameHash = "classNameHash";
    static constexpr std::string_view kBlobAppVersion = "appVersion";

    // Passes over the waiting blobs before the rest is given up.
    static constexpr int32_t kMaxPasses = 40;

    DDLBlobLoader() = delete;

    // `blobs` may be null (nothing to place).
    static Result apply(const rt::ArrayPtr& blobs);

    // The empty text gives an empty object; otherwise Base64 of one AMF 3
    // value, which must be an object. Throws rt::Error on bad data.
    static rt::ObjectPtr stringToObject(std::string_view text);
};

} // namespace engine
