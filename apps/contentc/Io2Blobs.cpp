/*
 * Turns a readable player document into a reply list and, on request, into AMF 3 bytes. compile
 * wraps build, which checks the document and hands its records one after another to a helper that
 * validates, converts and packs them as blobs. The records of one build share the root key, taken
 * from playerId, and a set of field paths that catches repeats. Encoding happens at two levels: a
 * record's fields become Base64 text inside its blob, and compile then serialises the finished
 * list. The first bad value ends the build with a ContentError.
 */
#include "contentc/Io2Blobs.h"

#include "contentc/ContentError.h"
#include "contentc/SourceNotation.h"

#include "engine/records/DDLBlobLoader.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "generated/io2/Io2Global.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>

namespace contentc {

namespace {

// Blobs are written as the current client writes them.
constexpr int32_t kIo2BlobsSaveDataVersion = 1003;
constexpr int32_t kIo2BlobsAppVersion = 0;

// Path hashes are stored as decimal text, while the class hash goes into the blob as a number.
std::string io2BlobsHash(const std::string& fieldPath) {
    return std::to_string(engine::Crc::crc(fieldPath));
}

// The class name hash of a registered record class, or nullopt.
std::optional<uint32_t> io2BlobsClassHash(const std::string& className) {
    // The registry is filled on first need. With an empty hash list the search below would find
    // nothing and reject valid class names.
    if (engine::DDLRegistry::classNameHashes().empty())
        io2::Io2Global::init();
    for (const uint32_t hash : engine::DDLRegistry::classNameHashes()) {
        const engine::DDLClassDefinition* definition = engine::DDLRegistry::getClassDefinition(hash);
        if (definition && definition->name == className)
            return hash;
    }
    return std::nullopt;
}

rt::Value io2BlobsRecord(const nlohmann::ordered_json& record, const std::string& root,
                         const std::string& where, std::set<std::string>& paths) {
    if (!record.is_object() || !record.contains("class") || !record["class"].is_string())
        throw ContentError(where + ": a record needs its \"class\"");
    const std::string className = record["class"].get<std::string>();
    const std::optional<uint32_t> classHash = io2BlobsClassHash(className);
    if (!classHash)
        throw ContentError(where + ": \"" + className + "\" is not a save-record class");
    const std::string path = record.value("path", std::string());
    // Refuses empty segments: "/pets", "pets/" and "pets//p0" all fail, while "" stays valid as
    // the root.
    if (path.find("//") != std::string::npos ||
        (!path.empty() && (path.front() == '/' || path.back() == '/')))
        throw ContentError(where + ": bad path \"" + path + "\"");
    const std::string fieldPath = path.empty() ? root : root + "/" + path;
    if (!paths.insert(fieldPath).second)
        throw ContentError(where + ": path \"" + path + "\" given twice");

    rt::ObjectPtr data = rt::Object::create();
    if (record.contains("fields")) {
        if (!record["fields"].is_object() || record["fields"].contains("$class"))
            throw ContentError(where + ": \"fields\" must be a plain object");
        data = SourceNotation::toValue(record["fields"], where + ".fields").asObject();
    }
    // Has to follow the fields, because their conversion replaces data and would drop a version
    // set earlier.
    if (record.contains("version")) {
        if (!record["version"].is_string())
            throw ContentError(where + ": \"version\" is text (\"1\", \"2\"...)");
        data->set(engine::DDLObject::kFieldLabelVersion, rt::Value(record["version"].get<std::string>()));
    }
    const size_t lastSlash = path.rfind('/');
    // An explicit "parent" wins over the shape of the path. By default "pets/p0" has a slash at
    // position 4 and counts as a list element, while "pets" has none and does not. Setting
    // "parent" to true on a path without a slash fails below.
    const bool isListElement = record.value("parent", lastSlash != std::string::npos);
    if (isListElement) {
        if (lastSlash == std::string::npos)
            throw ContentError(where + ": a list element's path names its list (\"pets/p0\")");
        // The parent is given by the hash of its full path: for "pets/p0" of player 42 that is the
        // hash of "42/pets".
        data->set(engine::DDLObject::kFieldLabelDDLObjectParent,
                  rt::Value(io2BlobsHash(root + "/" + path.substr(0, lastSlash))));
    }

    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(data));
    auto blob = rt::Object::create();
    blob->set(engine::DDLBlobLoader::kBlobFieldSpecName, rt::Value(fieldPath));
    blob->set(engine::DDLBlobLoader::kBlobFieldSpecNameHash, rt::Value(io2BlobsHash(fieldPath)));
    blob->set(engine::DDLBlobLoader::kBlobData, rt::Value(engine::FastBase64::encode(bytes)));
    blob->set(engine::DDLBlobLoader::kBlobVersion, rt::Value(kIo2BlobsSaveDataVersion));
    blob->set(engine::DDLBlobLoader::kBlobClassNameHash, rt::Value(*classHash));
    blob->set(engine::DDLBlobLoader::kBlobAppVersion, rt::Value(kIo2BlobsAppVersion));
    return rt::Value(blob);
}

} // namespace

rt::ArrayPtr Io2Blobs::build(const std::filesystem::path& source) {
    const std::string name = source.filename().string();
    const nlohmann::ordered_json document = SourceNotation::parseFile(source, name);
    // The type is tested before the range, and the range is tested on 64 bits, so 2147483648 is
    // refused here instead of being cut when it is narrowed to 32 bits below.
    if (!document.is_object() || !document.contains("playerId") ||
        !document["playerId"].is_number_integer() || document["playerId"].get<int64_t>() <= 0 ||
        document["playerId"].get<int64_t>() > INT32_MAX)
        throw ContentError(name + ": \"playerId\" must be a positive int");
    const int32_t playerId = document["playerId"].get<int32_t>();
    if (!document.contains("records") || !document["records"].is_array())
        throw ContentError(name + ": \"records\" must be a list");

    const std::string root = std::to_string(playerId);
    auto blobs = rt::Array::create();
    std::set<std::string> paths;
    size_t index = 0;
    for (const nlohmann::ordered_json& record : document["records"]) {
        blobs->push(io2BlobsRecord(record, root, name + ": records[" + std::to_string(index) + "]", paths));
        ++index;
    }
    auto info = rt::Object::create();
    info->set("serviceName", rt::Value("io2LoadMain"));
    return rt::Array::of({rt::Value(info), rt::Value(blobs), rt::Value(playerId)});
}

std::vector<uint8_t> Io2Blobs::compile(const std::filesystem::path& source) {
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(build(source)));
    return bytes.bytes();
}

} // namespace contentc
