/*
 * Builds ZIP records byte by byte, independent of the archive writer, so that tests can feed the
 * reader both correct and deliberately false records. A caller usually lets entryFor describe some
 * content truthfully, alters a field or two, and passes the result to localEntry, which writes the
 * CRC-32 and sizes as given. All numbers go out least significant byte first.
 */
#include "ZipBytes.h"

#include "formats/utils/ChecksumUtil.h"
#include "rt/amf/ByteArray.h"

namespace formats_test {

void putShort(std::vector<uint8_t>& out, uint32_t value) {
    // Bits above the lower 16 are dropped.
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putInt(std::vector<uint8_t>& out, uint32_t value) {
    // Low half first: 0x04034b50 comes out as 50 4B 03 04, "PK" and two more bytes.
    putShort(out, value & 0xFFFF);
    putShort(out, value >> 16);
}

void putBytes(std::vector<uint8_t>& out, std::string_view bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> localEntry(const LocalEntry& entry) {
    std::vector<uint8_t> out;
    putInt(out, 0x04034b50);
    putShort(out, entry.version);
    putShort(out, entry.flag);
    putShort(out, entry.method);
    putShort(out, entry.time);
    putShort(out, entry.date);
    // Flag bit 3 moves the CRC-32 and sizes behind the data, so the header holds zeros in their
    // place.
    bool hasDescriptor = (entry.flag & 8) != 0;
    putInt(out, hasDescriptor ? 0 : entry.crc32);
    putInt(out, hasDescriptor ? 0 : entry.sizeCompressed);
    putInt(out, hasDescriptor ? 0 : entry.sizeUncompressed);
    // Both lengths come from the actual containers, so unlike the sizes above they cannot disagree
    // with what follows.
    putShort(out, static_cast<uint32_t>(entry.name.size()));
    putShort(out, static_cast<uint32_t>(entry.extra.size()));
    putBytes(out, entry.name);
    out.insert(out.end(), entry.extra.begin(), entry.extra.end());
    out.insert(out.end(), entry.data.begin(), entry.data.end());
    if (hasDescriptor && entry.isWritingDescriptor) {
        putInt(out, 0x08074b50);
        putInt(out, entry.crc32);
        putInt(out, entry.sizeCompressed);
        putInt(out, entry.sizeUncompressed);
    }
    return out;
}

LocalEntry entryFor(std::string name, std::string_view content, bool isDeflated) {
    LocalEntry entry;
    entry.name = std::move(name);
    std::vector<uint8_t> plain(content.begin(), content.end());
    // The checksum covers the plain bytes, whichever way they are stored.
    entry.crc32 = formats::utils::ChecksumUtil::CRC32(plain);
    entry.sizeUncompressed = static_cast<uint32_t>(plain.size());
    if (isDeflated) {
        entry.method = 8;
        entry.data =
            rt::ByteArray::compressBytes(plain.data(), plain.size(), rt::CompressionAlgorithm::Deflate);
    } else {
        entry.data = plain;
    }
    // Taken after compression, so it counts the bytes that really follow the header.
    entry.sizeCompressed = static_cast<uint32_t>(entry.data.size());
    return entry;
}

std::vector<uint8_t> endOfCentralDirectory() {
    std::vector<uint8_t> out;
    putInt(out, 0x06054b50);
    // Two disk numbers and two entry counts. The whole record is 4 + 8 + 8 + 2 = 22 bytes.
    for (int i = 0; i < 4; ++i)
        putShort(out, 0);
    putInt(out, 0);
    putInt(out, 0);
    putShort(out, 0);
    return out;
}

std::vector<uint8_t> extraRecord(uint16_t id, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    // Id, length, data: id 0x5455 with the single byte 9 gives 55 54 01 00 09.
    putShort(out, id);
    putShort(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace formats_test
