#pragma once

#include <string>
#include <string_view>

namespace art {

// The bitmap fonts of the art library: each is a pair of symbols,
// "<file>_fnt$<suffix>" (a ByteArray holding BMFont XML) and
// "<file>_png$<suffix>" (a Bitmap holding the page), whose suffix is made
// when the library is built, so code names only the file part.
class BitmapFonts {
public:
    BitmapFonts() = delete;

    // Registers the pair of `file` with the GPU text field under `name`
    // (kept lower-cased there): the page becomes a texture (mipmaps, "bgra",
    // scale 1, no repeat), the descriptor a BitmapFont over it. Needs a GPU
    // context. False, logged, when the library lacks either symbol or the
    // descriptor is unusable; an earlier font of that name then stays.
    static bool registerPair(std::string_view file, std::string_view name);
    // The library's name of one symbol of the pair ("fnt" or "png"); empty when it has none.
    static std::string symbolName(std::string_view file, std::string_view kind);
};

} // namespace art
