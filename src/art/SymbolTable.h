#pragma once

#include "art/SymbolDef.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {
class BitmapData;
class Shape;
} // namespace rt

namespace art {

// A bitmap symbol's picture. Its file's format and size are checked when the
// library loads; the pixels are decoded the first time they are asked for
// (most pictures are never drawn in a run, and decoding is most of a load).
class LazyBitmap {
public:
    LazyBitmap(std::shared_ptr<const std::vector<uint8_t>> encoded, int width, int height, std::string label);

    // Pictures larger than this (a full-screen splash, the space map's field)
    // are decoded at each use and not kept: their users copy them once a run,
    // and a kept copy would double their memory for the rest of it.
    static constexpr int64_t kKeptDecodedBytesMax = int64_t{1} << 20;

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // The decoded picture, shared by every user (a large one: a fresh copy).
    // Null when the file's data turns out damaged past its header (logged once).
    std::shared_ptr<rt::BitmapData> get() const;

private:
    mutable std::shared_ptr<const std::vector<uint8_t>> m_Encoded;
    int m_Width;
    int m_Height;
    std::string m_Label;
    mutable std::once_flag m_Once;
    mutable std::shared_ptr<rt::BitmapData> m_Bitmap;
};

// The items' paths drawn once: an instance copies the drawing instead of
// parsing and drawing the path again. The definitions are held with their
// drawings, so an item's address stays its own while it is a key.
struct DrawnItemCache {
    std::mutex mutex;
    std::unordered_map<const ItemDef*,
                       std::pair<std::shared_ptr<const SymbolDef>, std::shared_ptr<rt::Shape>>>
        drawings;
};

// The symbols of one or more loaded libraries, by name, with the data of
// their bitmap and byte-array symbols. Immutable once built (a picture's
// first decode aside): an instance keeps the table it was made from.
struct SymbolTable {
    std::unordered_map<std::string, std::shared_ptr<const SymbolDef>> symbols;
    // Bitmap symbols' pictures, by symbol name.
    std::unordered_map<std::string, std::shared_ptr<const LazyBitmap>> bitmaps;
    // Byte-array symbols' data, by symbol name.
    std::unordered_map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
    // Drawn item paths (a table merged from this one shares them).
    std::shared_ptr<DrawnItemCache> drawnItems = std::make_shared<DrawnItemCache>();
    // A loose clip's root symbol; empty for a library.
    std::string root;
    // The "manifest.json" a library carries (the symbols the game names); empty when none.
    std::string manifest;

    // Null when the table has no such symbol.
    std::shared_ptr<const SymbolDef> find(const std::string& name) const;
    // The decoded picture of a bitmap symbol; null when there is none.
    std::shared_ptr<rt::BitmapData> bitmap(const std::string& name) const;
    // This table with `later`'s symbols added; on a shared name `later` wins.
    std::shared_ptr<SymbolTable> mergedWith(const SymbolTable& later) const;
};

// Reads a compiled library or loose clip (a ZIP with "library.json" and the
// files its symbols name). The bytes may come from a server, so entry names
// must stay inside the archive, sizes and counts are bounded, and nothing
// in it is run. A fault gives null and its text in `error`.
class ArtArchive {
public:
    static constexpr uint32_t kMaxEntries = 4096;
    static constexpr uint32_t kMaxEntryBytes = 32u << 20;
    static constexpr uint64_t kMaxTotalBytes = 64u << 20;
    static constexpr int kMaxBitmapSide = 4096;

    ArtArchive() = delete;

    // Whether the bytes are a ZIP holding "library.json" (an art container).
    static bool isArtContainer(std::span<const uint8_t> bytes);
    static std::shared_ptr<SymbolTable> read(std::span<const uint8_t> bytes, const std::string& source,
                                             std::string& error);
};

} // namespace art
