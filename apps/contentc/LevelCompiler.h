#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace contentc {

// A level written as readable records, compiled to the level file the
// playfield loads: one PlayfieldPriusVO in AMF 3, compressed and scrambled
// like the data file.
//
//   {"highestLuid": 120,
//    "tiles":   [{"col": 3, "row": -2, "id": 1, "luid": 7, "layer": 0, "region": null, ...}],
//    "objects": [{"col": 1, "row": 1, "type": 5, "id": 0, "luid": 40,
//                 "gameData": {"$class": "com.vexmoor.engine.vo.RectGameDataVO", ...}}]}
//
// Tile and object members carry the record names; a member is written only
// when present (so "region": null stays a present null). A member the record
// does not know stops the build naming the file and the index. A document
// with "$class" at its top is compiled as that value as it stands.
class LevelCompiler {
public:
    LevelCompiler() = delete;

    static rt::Value build(const std::filesystem::path& source);
    static std::vector<uint8_t> compile(const std::filesystem::path& source);
    // Every <name>.json of a folder to <out>/<name>.sno, or one file to the file `out`.
    static void compileAll(const std::filesystem::path& source, const std::filesystem::path& out);
};

} // namespace contentc
