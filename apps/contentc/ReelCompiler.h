#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace contentc {

// Compiles the source folder of an animation library into its ZIP archive:
// "library.json" and/or "library.amf" (the description), "version", "md5" and
// the atlases "atlas<i>.png" (or ".atf") of factor 1 and "atlas<i>@<f>x.png"
// of the other factors.
//
// The folder's "library.json" (every key but "frameRate" optional):
//   "frameRate": 30                   frames per second of every movie
//   "factors": [1, 2]                 one texture group per scale factor
//   "form": "json" | "amf" | "both"   which descriptions the archive holds
//   "atlasFormat": "png" | "atf"      the atlas images (ATF: raw DXT5 blocks)
//   "textureFormat": "atf"            the kind the description declares
//                                     (default: the atlas format)
//   "maxAtlasSize": 2048, "padding": 2
//   "sprites": {name: sprite}         the image symbols, drawn at the largest
//                                     factor and scaled down for the others
//   "movies": [...]                   the movie symbols, in the description's
//                                     own form (id, layers, keyframes, ...)
//   "archive": {...}                  changes to the archive, for test fixtures
// A sprite is {"png": "file.png"} or {"size": [w, h], "paint": [{"rect" or
// "ellipse": [x, y, w, h], "color": "AARRGGBB" or "RRGGBB"}, ...]} (shapes set
// pixels in order over a transparent canvas), with "pivot": [x, y] (its
// registration point, in its own pixels) and "mask": quality (an alpha mask
// for hit tests, see AtlasTextureAlphaMaskMold::fromBitmapData). Rectangles and
// origins are written in atlas pixels of each factor.
// "archive" may hold "compression": "deflated" (default) or "stored",
// "amfFrameRate": n (the AMF form's frame rate, to tell the forms apart), and
// "entries": {name: text, {"hex": "..."} (raw bytes) or null (left out)},
// applied last.
//
// The same sources always give the same bytes: entries in name order, one
// fixed date, no absolute paths. A fault throws ContentError naming the file
// and the key.
class ReelCompiler {
public:
    ReelCompiler() = delete;

    static constexpr std::string_view kSourceFile = "library.json";
    static constexpr std::string_view kArchiveVersion = "2";

    static std::vector<uint8_t> compile(const std::filesystem::path& sourceFolder);
    // Every subfolder of `folder` that holds a library.json, into
    // outFolder/<subfolder>.zip; returns the names compiled, sorted.
    static std::vector<std::string> compileAll(const std::filesystem::path& folder,
                                               const std::filesystem::path& outFolder);
};

} // namespace contentc
