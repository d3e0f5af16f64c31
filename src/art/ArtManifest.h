#pragma once

#include "art/ArtFormat.h"
#include "art/SymbolDef.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace art {

// A child the manifest asks of a symbol: its instance name (empty for an
// unnamed child that must merely be there), its kind ("text", "clip" or a
// symbol name) and, for plain clips, the least number of frames.
struct ManifestChild {
    std::string name;
    std::string kind;
    int frames = 0;
    // Text children: the key of the text a placeholder shows (its English
    // text); empty shows none.
    std::string textKey;
    // Text children the player types into: an input field.
    bool input = false;
};

// One symbol the game names: what the art must hold under that name.
struct ManifestSymbol {
    std::string name;
    SymbolBase base = SymbolBase::MovieClip;
    // window, button, bar, list, row, image, icon, effect, backdrop, font, bitmap, "bitmap font".
    std::string group;
    // The element class the HUD wraps an instance in; empty when none.
    std::string element;
    // The declared children, in declaration order.
    std::vector<ManifestChild> children;
    // What code needs beyond them: a least frame count, frame labels,
    // frame scripts and further (undeclared) children.
    int frames = 0;
    std::vector<std::string> labels;
    std::map<int, FrameAction> scripts;
    std::vector<ManifestChild> needed;
    // Bitmap symbols: the size the code builds them at.
    int width = 0;
    int height = 0;

    // Bitmap-font symbols carry a suffix ("$" and the MD5 of their bytes)
    // made when the library is built; the manifest names them without it.
    bool matches(std::string_view libraryName) const;
};

// content/art/manifest.json: every symbol the game names, with its base,
// group, element class, declared children and further needs. contentc draws
// a placeholder for each symbol no source authors and checks every symbol
// against it; the compiled library carries it as "manifest.json".
struct ArtManifest {
    static constexpr const char* kFile = "manifest.json";

    std::vector<ManifestSymbol> symbols;

    // Throws ArtFormatError naming the file and the symbol.
    static ArtManifest parse(std::string_view json, const std::string& fileName);

    const ManifestSymbol* find(std::string_view name) const;
    // The library symbol a manifest entry stands for, or null.
    const SymbolDef* librarySymbol(const ManifestSymbol& wanted,
                                   const std::map<std::string, const SymbolDef*, std::less<>>& library) const;
    // Every way the library falls short of the manifest, one line each,
    // naming the file, the symbol and the child; empty when it holds all.
    std::vector<std::string> faults(const std::vector<SymbolDef>& library) const;
};

} // namespace art
