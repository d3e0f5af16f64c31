#pragma once

#include "art/SymbolDef.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace art {

// A fault in an art source or library; the text names the file, the symbol
// and the item.
class ArtFormatError : public std::runtime_error {
public:
    explicit ArtFormatError(const std::string& message) : std::runtime_error(message) {}
};

// The symbols of one library and, for a loose clip, its root symbol.
struct LibraryDef {
    std::vector<SymbolDef> symbols;
    std::string root;
};

// The art format: symbols as JSON records (the sources' symbols/*.json hold
// a list of them; a compiled library's "library.json" holds {"symbols": [...]}
// with every default filled in, sorted by name, and "root" for a loose clip).
//
// Both the content compiler and the game read it through here, so a library
// is checked the same way when it is built and when it is loaded: unknown
// keys, frames out of range, bad path data, unknown symbol references and
// symbols that contain themselves are refused. A library is outside input
// when a server sends it, so counts and sizes are bounded too.
class ArtFormat {
public:
    static constexpr int kMaxFrames = 10000;
    static constexpr size_t kMaxSymbols = 20000;
    static constexpr size_t kMaxItems = 4096;
    static constexpr size_t kMaxKeys = 10000;
    static constexpr size_t kMaxNameLength = 256;
    static constexpr size_t kMaxTextLength = 65536;
    static constexpr size_t kMaxLibraryBytes = 16u << 20;
    static constexpr int kMaxJsonDepth = 32;
    static constexpr const char* kLibraryEntry = "library.json";

    ArtFormat() = delete;

    // A source file's list of symbols; `fileName` is used in messages and kept as their sourceFile.
    static std::vector<SymbolDef> parseSymbolList(std::string_view json, const std::string& fileName);
    // A compiled library's description.
    static LibraryDef parseLibrary(std::string_view json, const std::string& fileName);
    // Checks the symbols against each other: unique names, known references
    // of the right base, no symbol containing itself, a known root.
    static void checkLibrary(const LibraryDef& library);
    // The compiled description: symbols sorted by name, defaults filled in.
    static std::string writeLibrary(const LibraryDef& library);
    // The base a name such as "MovieClip" stands for; none for an unknown name.
    static std::optional<SymbolBase> baseFromName(std::string_view name);
};

} // namespace art
