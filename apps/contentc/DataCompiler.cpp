/*
 * Gathers the data and text sources into one table and converts it to and from the scrambled file.
 * Building goes through a sorted map, which finds keys given twice and fixes the order in which
 * they enter the table. Encoding serialises, compresses and then scrambles; decoding undoes these
 * steps in reverse order and needs the same scrambling parameters.
 */
#include "contentc/DataCompiler.h"

#include "contentc/ContentError.h"
#include "contentc/SourceNotation.h"
#include "contentc/TextTables.h"

#include "generated/sno.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/loader/SnoVO.h"
#include "rt/amf/Amf3Reader.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <system_error>

namespace contentc {

namespace {

using Json = nlohmann::ordered_json;

struct TableEntry {
    rt::Value value;
    // The file that gave the key, for the message about a second one.
    std::string fileName;
};

// Compares ASCII ranges directly, so the answer does not depend on the locale and letters outside
// ASCII are refused.
bool isIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool isIdentifierPart(char c) {
    return isIdentifierStart(c) || (c >= '0' && c <= '9');
}

bool isIdentifier(std::string_view text) {
    return !text.empty() && isIdentifierStart(text.front()) &&
           std::all_of(text.begin(), text.end(), isIdentifierPart);
}

void addEntry(std::map<std::string, TableEntry>& table, const std::string& key, rt::Value value,
              const std::string& fileName) {
    // emplace leaves an existing entry alone and returns it, so on a second use of the key "found"
    // still names the file that gave it first.
    const auto [found, isNew] = table.emplace(key, TableEntry{std::move(value), fileName});
    if (!isNew)
        throw ContentError(fileName + ": key \"" + key + "\" is given again (first in " +
                           found->second.fileName + ")");
}

// Lists the folder's own .json files without descending into subfolders. A missing folder counts
// as empty, so a content folder may do without it.
std::vector<std::filesystem::path> jsonFilesOf(const std::filesystem::path& folder,
                                               const std::string& folderName) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // When the folder cannot be opened the iterator starts at its end, so the loop is skipped and
    // the error shows up only here.
    if (error)
        throw ContentError(folderName + ": cannot list " + folder.string() + ": " + error.message());
    // Directory order is unspecified; sorting makes the file called "first" in a duplicate-key
    // message the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

bool DataCompiler::isTableKey(std::string_view key) {
    const size_t dot = key.find('.');
    // Splitting at the first full stop is enough to refuse a second one: "Shop.items.a" leaves
    // "items.a", and a full stop is not an identifier character. ".items" and "Shop." fail because
    // an empty part is no identifier.
    return dot != std::string_view::npos && isIdentifier(key.substr(0, dot)) &&
           isIdentifier(key.substr(dot + 1));
}

rt::ObjectPtr DataCompiler::buildTable(const std::filesystem::path& contentFolder) {
    std::map<std::string, TableEntry> entries;
    for (const std::filesystem::path& path : jsonFilesOf(contentFolder / "data", "data")) {
        const std::string fileName = "data/" + path.filename().string();
        const Json document = SourceNotation::parseFile(path, fileName);
        if (!document.is_object())
            throw ContentError(fileName + ": must hold an object of \"Class.field\" keys");
        for (const auto& [key, source] : document.items()) {
            if (!isTableKey(key))
                throw ContentError(fileName + ": key \"" + key + "\" is not \"Class.field\"");
            addEntry(entries, key, SourceNotation::toValue(source, fileName + ": " + key), fileName);
        }
    }
    std::error_code error;
    if (std::filesystem::is_directory(contentFolder / "texts", error)) {
        const TextTables texts = TextTables::read(contentFolder / "texts", "texts");
        // The text tables go through addEntry too, so a data file that already gives one of these
        // two keys is reported as a duplicate instead of being replaced.
        addEntry(entries, std::string(TextTables::kMessagesKey), texts.messages(), "texts");
        addEntry(entries, std::string(TextTables::kDialogsKey), texts.dialogs(), "texts");
    }

    auto table = rt::Object::create();
    table->dynamicMembers().reserve(entries.size());
    // The map is walked in key order, so the members are set in that order however the sources
    // were split into files. The values are moved out, which leaves the map's entries spent.
    for (auto& [key, entry] : entries)
        table->set(key, std::move(entry.value));
    return table;
}

managers::loader::SnoVO DataCompiler::scrambling() {
    const rt::Value row = rt::Value(generated::sno::xmlData()).get("sno").get("1");
    return managers::loader::SnoVO(row.get("s").toInt32(), row.get("n").toInt32(), row.get("o").toInt32());
}

std::vector<uint8_t> DataCompiler::encode(const rt::Value& table, const managers::loader::SnoVO& sno) {
    rt::ByteArray encoded;
    rt::Amf3Writer(encoded).writeValue(table);
    std::vector<uint8_t> bytes =
        rt::ByteArray::compressBytes(encoded.data(), encoded.length(), rt::CompressionAlgorithm::Deflate);
    // Scrambling comes last because it works on the compressed bytes. decode applies the same
    // function to undo it, so scramble must stay its own inverse for equal parameters.
    managers::loader::scramble(bytes, sno);
    return bytes;
}

rt::Value DataCompiler::decode(std::span<const uint8_t> bytes, const managers::loader::SnoVO& sno) {
    // Scrambling changes the bytes in place and the caller's span is read-only, so the work is
    // done on a copy.
    std::vector<uint8_t> plain(bytes.begin(), bytes.end());
    managers::loader::scramble(plain, sno);
    // Inflated with the client's cap: a small file must not unpack into gigabytes here either.
    rt::ByteArray inflated(std::move(plain));
    try {
        managers::SnoAssetManager::inflateCapped(inflated);
    } catch (const rt::Error& failure) {
        throw ContentError("does not unpack: " + std::string(failure.what()));
    }
    // Kept apart from the inflating step so that bytes which unpack but do not hold a readable
    // value get a message pointing to the scrambling settings.
    try {
        return rt::Amf3Reader(inflated).readValue();
    } catch (const rt::Error& failure) {
        throw ContentError("not a data file of these scrambling settings: " + std::string(failure.what()));
    }
}

} // namespace contentc
