#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Hand-made ZIP records for the reader's tests, laid out as APPNOTE describes.
namespace formats_test {

struct LocalEntry {
    uint16_t version = 20;
    uint16_t flag = 0;
    uint16_t method = 0;
    uint16_t time = 0x6B3D;
    uint16_t date = 0x58B1;
    uint32_t crc32 = 0;
    uint32_t sizeCompressed = 0;
    uint32_t sizeUncompressed = 0;
    std::string name;
    std::vector<uint8_t> extra;
    std::vector<uint8_t> data;
    // Appended after the data when flag bit 3 is set: signature, CRC-32 and both sizes.
    bool isWritingDescriptor = true;
};

void putShort(std::vector<uint8_t>& out, uint32_t value);
void putInt(std::vector<uint8_t>& out, uint32_t value);
void putBytes(std::vector<uint8_t>& out, std::string_view bytes);

// Signature, header, name, extra field, data (and descriptor).
std::vector<uint8_t> localEntry(const LocalEntry& entry);
// An entry whose sizes and CRC-32 describe `content`, stored or deflated.
LocalEntry entryFor(std::string name, std::string_view content, bool isDeflated);
// An end-of-central-directory record with no entries.
std::vector<uint8_t> endOfCentralDirectory();
// One extra-field record.
std::vector<uint8_t> extraRecord(uint16_t id, const std::vector<uint8_t>& data);

} // namespace formats_test
