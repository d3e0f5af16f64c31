#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contentc {

// The stash of the application folder: many asset files back to back in one
// file, found through a table of contents.
//
// "assetsStashiOS.amf" is the concatenation of the files' data, in the order
// of their paths, each stored plain or compressed with raw DEFLATE.
// "assetsTociOS.amf" holds one AMF 3 anonymous object, compressed with raw
// DEFLATE, that maps each file's path (relative to the folder the stash was
// made from, with "/" separators, exactly as the loader is asked for it) to an
// Array of four values:
//   0  int      offset of the data in the stash
//   1  int      length of the data in the stash
//   2  Boolean  the data is raw DEFLATE and must be inflated after reading
//   3  uint     CRC-32 of the file's plain bytes (for checks; the loader ignores it)
// A file is stored compressed only when that saves at least 10 % of its size,
// since inflating costs time at every load. Names starting with "." are left out.
class Stash {
public:
    static constexpr std::string_view kStashFile = "assetsStashiOS.amf";
    static constexpr std::string_view kTocFile = "assetsTociOS.amf";

    struct Entry {
        uint32_t offset = 0;
        uint32_t length = 0;
        bool isDeflated = false;
        uint32_t crc = 0;
    };

    // Writes both files of the folder's files into outFolder (throws ContentError).
    static void write(const std::filesystem::path& folder, const std::filesystem::path& outFolder);

    // The table of contents as a value, and as entries (throws ContentError).
    static rt::Value decodeToc(std::span<const uint8_t> tocFile);
    static std::map<std::string, Entry> readToc(std::span<const uint8_t> tocFile);
    // A file's plain bytes out of the stash (throws ContentError).
    static std::vector<uint8_t> readFile(std::span<const uint8_t> stash, const Entry& entry);
};

} // namespace contentc
