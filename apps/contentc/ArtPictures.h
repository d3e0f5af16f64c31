#pragma once

#include "art/SymbolDef.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace contentc {

// Bitmap symbols painted from recipes, so content/ holds no picture files.
//
// content/art/pictures/*.json each hold a list of recipes:
//   {"name": "splash1024", "size": [1024, 768],
//    "sky": ["#RRGGBB", ...]            a vertical gradient, top to bottom, evenly spaced,
//    "stars": {"count": N, "seed": S, "colors": ["#RRGGBB", ...]}   single-pixel and small stars,
//    "items": [...]}                    art items (shapes, texts) drawn over them, as in symbols/*.json
// Each becomes a BitmapData symbol of that name whose picture is the PNG
// "pictures/<name>.png" of the archive. The same recipe always gives the
// same bytes. A fault throws ContentError naming the file and the recipe.
class ArtPictures {
public:
    ArtPictures() = delete;

    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxStars = 100000;

    // The symbols of every recipe of <folder>/pictures; their PNGs go to `files`.
    static std::vector<art::SymbolDef> paint(const std::filesystem::path& sourceFolder,
                                             std::map<std::string, std::vector<uint8_t>>& files);
};

} // namespace contentc
