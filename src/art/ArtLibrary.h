#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Bitmap;
class BitmapData;
class ByteArray;
class Font;
} // namespace rt

namespace art {

class SymbolInstance;
struct SymbolDef;
struct SymbolTable;

// The art library the HUD builds its screens from: symbols created by name.
// Libraries are added with load; on a name that two loaded libraries share,
// the one loaded last wins. The bundled library is loaded at start-up,
// before the first screen.
class ArtLibrary {
public:
    static constexpr const char* kBundledPath = "art/library.zip";

    ArtLibrary() = delete;

    // Adds a compiled library; false (logged, nothing added) when the bytes
    // are no valid library.
    [[nodiscard]] static bool load(std::span<const uint8_t> bytes, const std::string& source);
    // Loads "contentDir"/art/library.zip; false (logged) when it is missing or bad.
    static bool loadBundled();
    // The start-up step: loads the bundled library once; done once it was tried
    // (screens without art still come up, with the failure logged).
    static void init();
    static bool inited() { return s_IsInited; }

    // A new instance of a MovieClip symbol; null (logged "ArtLibrary: no
    // symbol <name>") for a name the library lacks.
    static std::shared_ptr<SymbolInstance> create(std::string_view name);
    static bool has(std::string_view name);
    // Every symbol name, sorted.
    static std::vector<std::string> symbolNames();
    // The definition of a symbol; null when none.
    static std::shared_ptr<const SymbolDef> symbol(std::string_view name);
    // The registered font a Font symbol stands for.
    static std::shared_ptr<rt::Font> createFont(std::string_view name);
    // A new bitmap of the given size, transparent white, with the symbol's picture drawn at its top left.
    static std::shared_ptr<rt::BitmapData> createBitmapData(std::string_view name, int width, int height);
    // A bitmap showing the symbol's picture (pixel snapping "auto", no smoothing).
    static std::shared_ptr<rt::Bitmap> createBitmap(std::string_view name);
    // A copy of a ByteArray symbol's data.
    static std::shared_ptr<rt::ByteArray> createByteArray(std::string_view name);

    // Every symbol loaded so far.
    static const std::shared_ptr<const SymbolTable>& table();
    // Forgets every library (tests).
    static void reset();

private:
    static std::shared_ptr<const SymbolDef> require(std::string_view name);

    static std::shared_ptr<const SymbolTable> s_Table;
    static inline bool s_IsInited = false;
};

} // namespace art
