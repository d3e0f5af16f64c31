#pragma once

#include "art/ArtManifest.h"
#include "art/SymbolDef.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace contentc {

// Stand-in art for every manifest symbol that no source authors, so every
// consumer finds what it looks up before the real art exists: windows a
// panel holding an unnamed ModalSizeMC of their size, buttons a
// rounded rectangle, bars their bg/fill/outline, rows and lists
// panels, image frames a square, icons a disc, effects a
// 12-frame burst, backdrops a translucent 1024x768 cover. Declared and
// needed children sit in a grid (texts show nothing, or the English text of
// the key the manifest names: never a field name or a binding path); needed
// labels and scripts get frames of their own. Bitmaps are painted at their
// size; bitmap fonts get a BMFont descriptor and a page image, named with
// the MD5 of their bytes.
class ArtPlaceholders {
public:
    ArtPlaceholders() = delete;

    using Texts = std::map<std::string, std::string, std::less<>>;

    // The placeholders of the manifest's symbols missing from `authored`;
    // the files that bitmap and byte-array placeholders name go to `files`.
    // `english` holds the texts of the keys text children name.
    static std::vector<art::SymbolDef> make(const art::ArtManifest& manifest,
                                            const std::set<std::string>& authored,
                                            std::map<std::string, std::vector<uint8_t>>& files,
                                            const Texts& english = {});
    // The box a symbol of this group is drawn in (placeholders and grids).
    static void groupSize(const art::ManifestSymbol& symbol, double& width, double& height);
};

} // namespace contentc
