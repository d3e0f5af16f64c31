#pragma once

#include "art/SymbolDef.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace contentc {

// Bitmap fonts rendered with FreeType from the bundled font files.
//
// content/art/bitmapfonts/*.json each hold a list of recipes:
//   {"file": "battleScroll", "font": "DejaVuSans-Bold.ttf", "size": 32,
//    "ranges": ["0020-007E", "0410-044F"], "color": "#FFFFFF",
//    "outline": {"width": 2, "color": "#1A1A1A"}}
// "font" is a plain file name, looked up in the art folder and then in the
// fonts folder beside it (content/fonts). Each recipe becomes two symbols:
// "<file>_fnt$<MD5 of the descriptor>" (ByteArray: AngelCode BMFont XML) and
// "<file>_png$<MD5 of the page>" (Bitmap: one page holding every glyph).
// Every code point of the ranges must be in the font. The same recipe always
// gives the same bytes; a fault throws ContentError naming the file and the recipe.
class ArtBitmapFonts {
public:
    ArtBitmapFonts() = delete;

    static constexpr int kMaxSize = 256;
    static constexpr int kMaxGlyphs = 4096;
    static constexpr int kMaxOutline = 8;
    static constexpr int kPageWidth = 512;
    static constexpr int kMaxPageHeight = 4096;

    static std::vector<art::SymbolDef> render(const std::filesystem::path& sourceFolder,
                                              std::map<std::string, std::vector<uint8_t>>& files);
};

} // namespace contentc
