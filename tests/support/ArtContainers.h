#pragma once

// Art containers written by the tests themselves: small libraries and the
// hostile loose clips a content server could send.

#include "formats/zip/Zip.h"
#include "formats/zip/ZipFile.h"
#include "rt/amf/ByteArray.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vex::test {

// A ZIP of the given entries (name to text), in order.
inline std::vector<uint8_t> artContainer(const std::vector<std::pair<std::string, std::string>>& entries) {
    auto zip = formats::zip::Zip::create();
    for (const auto& [name, text] : entries)
        zip->addFileFromString(name, text);
    rt::ByteArray archive;
    zip->serialize(&archive);
    return archive.bytes();
}

// Hostile loose clips by the fault each carries: a symbol containing itself,
// an entry leaving the archive, a frame count of 2^31.
inline std::map<std::string, std::vector<uint8_t>> hostileArtClips() {
    const std::string cycle = R"({"root": "LoopA", "symbols": [
        {"name": "LoopA", "items": [{"kind": "symbol", "symbol": "LoopB"}]},
        {"name": "LoopB", "items": [{"kind": "symbol", "symbol": "LoopA"}]}]})";
    const std::string plain = R"({"root": "PlainMC", "symbols": [{"name": "PlainMC", "base": "MovieClip"}]})";
    const std::string frames = R"({"root": "HugeMC", "symbols": [{"name": "HugeMC", "frames": 2147483648}]})";
    const std::string masks = R"({"root": "MaskMC", "symbols": [{"name": "MaskMC", "items": [
        {"name": "m", "kind": "clip", "mask": "n"}, {"name": "n", "kind": "clip", "mask": "m"}]}]})";
    return {
        {"leads back to it", artContainer({{"library.json", masks}})},
        {"contains itself", artContainer({{"library.json", cycle}})},
        {"outside the archive", artContainer({{"library.json", plain}, {"../x", "escape"}})},
        {"2147483648", artContainer({{"library.json", frames}})},
    };
}

} // namespace vex::test
