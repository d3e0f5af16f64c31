/*
 * Packs a folder's files end to end into one stash and describes them in a separate table of
 * contents, then reads both back. Writing compresses each file on its own, so a reader can extract
 * one entry without inflating the others. Reading goes from the table's bytes to a map of entries,
 * and one entry plus the stash's bytes then yields a file's content. Runtime errors while decoding
 * or inflating are rethrown as ContentError.
 */
#include "contentc/Stash.h"

#include "contentc/ContentError.h"
#include "contentc/FileIo.h"

#include "formats/utils/ChecksumUtil.h"
#include "rt/amf/Amf3Reader.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <limits>

namespace contentc {

namespace {

// Offsets and lengths are ints in the table.
constexpr uint64_t kMaxStashLength = std::numeric_limits<int32_t>::max();

std::vector<uint8_t> deflated(std::span<const uint8_t> bytes) {
    return rt::ByteArray::compressBytes(bytes.data(), bytes.size(), rt::CompressionAlgorithm::Deflate);
}

std::vector<uint8_t> inflated(std::span<const uint8_t> bytes) {
    return rt::ByteArray::uncompressBytes(bytes.data(), bytes.size(), rt::CompressionAlgorithm::Deflate);
}

} // namespace

void Stash::write(const std::filesystem::path& folder, const std::filesystem::path& outFolder) {
    std::vector<uint8_t> stash;
    auto toc = rt::Object::create();
    for (const std::string& path : FileIo::listFiles(folder)) {
        // Compares just the last path component, so that an earlier stash or table in the source
        // folder is not packed into the new one.
        const std::string name = std::filesystem::path(path).filename().string();
        if (name == kStashFile || name == kTocFile)
            continue;
        const std::vector<uint8_t> plain = FileIo::readBytes(folder / path);
        const std::vector<uint8_t> compressed = deflated(plain);
        // Compression is kept only if it saves at least a tenth: 1000 bytes deflated to 900 are
        // stored deflated, but at 901 the plain bytes are stored.
        const bool isDeflated = compressed.size() * 10 <= plain.size() * 9;
        const std::vector<uint8_t>& stored = isDeflated ? compressed : plain;
        // This bound also keeps the two casts to int32_t below from overflowing.
        if (stash.size() + stored.size() > kMaxStashLength)
            throw ContentError(path + ": the stash would pass 2 GiB");
        // The checksum covers the plain bytes, whichever form is stored.
        const uint32_t crc = formats::utils::ChecksumUtil::CRC32(plain);
        // The entry's order is offset, stored length, deflated flag, checksum, and readToc relies
        // on it. The offset is the stash's size so far, so the entry must be made before the bytes
        // are appended.
        toc->set(path, rt::Array::of({rt::Value(static_cast<int32_t>(stash.size())),
                                      rt::Value(static_cast<int32_t>(stored.size())), rt::Value(isDeflated),
                                      rt::Value(crc)}));
        stash.insert(stash.end(), stored.begin(), stored.end());
    }
    rt::ByteArray encoded;
    rt::Amf3Writer(encoded).writeValue(toc);
    // Both files are written after the loop, so an oversized stash throws before any output is
    // touched.
    FileIo::writeBytes(outFolder / kStashFile, stash);
    FileIo::writeBytes(outFolder / kTocFile, deflated(encoded.bytes()));
}

rt::Value Stash::decodeToc(std::span<const uint8_t> tocFile) {
    try {
        rt::ByteArray bytes(inflated(tocFile));
        return rt::Amf3Reader(bytes).readValue();
    } catch (const rt::Error& failure) {
        throw ContentError(std::string("not a table of contents: ") + failure.what());
    }
}

std::map<std::string, Stash::Entry> Stash::readToc(std::span<const uint8_t> tocFile) {
    const rt::Value toc = decodeToc(tocFile);
    // The raw pointer is borrowed from toc, which has to stay alive through the loop below.
    const rt::Object* object = toc.asObject().get();
    if (!object)
        throw ContentError("the table of contents is not an object");
    std::map<std::string, Entry> entries;
    for (const auto& [path, value] : object->dynamicMembers()) {
        const auto array = value.as<rt::Array>();
        // The null and length tests come first, since the at() calls after them need an array with
        // those items.
        if (!array || array->length() != 4 || !array->at(0).isNumber() || !array->at(1).isNumber() ||
            !array->at(2).isBoolean())
            throw ContentError("the table of contents has a malformed entry for " + path);
        entries[path] = Entry{array->at(0).toUint32(), array->at(1).toUint32(), array->at(2).asBoolean(),
                              array->at(3).toUint32()};
    }
    return entries;
}

std::vector<uint8_t> Stash::readFile(std::span<const uint8_t> stash, const Entry& entry) {
    // The sum is taken in 64 bits: offset 0xFFFFFFFF plus length 1 would wrap to 0 in 32 bits and
    // pass. The test must precede subspan, which does no bounds check of its own.
    if (uint64_t(entry.offset) + entry.length > stash.size())
        throw ContentError("an entry reaches past the end of the stash");
    const std::span<const uint8_t> stored = stash.subspan(entry.offset, entry.length);
    if (!entry.isDeflated)
        return {stored.begin(), stored.end()};
    try {
        return inflated(stored);
    } catch (const rt::Error& failure) {
        throw ContentError(std::string("a stash entry does not inflate: ") + failure.what());
    }
}

} // namespace contentc
