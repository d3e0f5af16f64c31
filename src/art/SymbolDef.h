#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace art {

// The runtime base class a symbol stands for.
enum class SymbolBase { MovieClip, BitmapData, Bitmap, ByteArray, Font };

// What an item of a symbol's timeline places.
enum class ItemKind { Shape, Text, Clip, Symbol, Bitmap };

enum class FrameAction { Stop, Play };

// A placement: position, scale, rotation (degrees) and alpha (0 to 1).
struct ItemTransform {
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    friend bool operator==(const ItemTransform&, const ItemTransform&) = default;
};

// A change of an item from one frame on; with `tween` the numbers move
// linearly towards the next key that sets them.
struct KeyDef {
    int frame = 1;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> scaleX;
    std::optional<double> scaleY;
    std::optional<double> rotation;
    std::optional<double> alpha;
    std::optional<bool> visible;
    std::optional<std::string> text;
    bool tween = false;
};

// A fill or stroke paint: a colour, or a gradient across a box.
struct PaintDef {
    enum class Type { None, Solid, Linear, Radial };
    Type type = Type::None;
    uint32_t color = 0;
    double alpha = 1;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;
    // The gradient box: x, y, width, height and rotation (degrees).
    double boxX = 0;
    double boxY = 0;
    double boxWidth = 0;
    double boxHeight = 0;
    double boxRotation = 0;
};

struct StrokeDef {
    double width = 0;
    uint32_t color = 0;
    double alpha = 1;
};

struct TextDef {
    double x = 0;
    double y = 0;
    double width = 100;
    double height = 20;
    // A Font symbol of the library; empty draws with the default font.
    std::string font;
    double size = 12;
    uint32_t color = 0;
    std::string align = "left";
    bool bold = false;
    bool multiline = false;
    bool wrap = false;
    bool input = false;
    int maxChars = 0;
    std::string text;
};

struct ItemDef {
    // The instance name; a named item is a declared child of its symbol.
    std::string name;
    ItemKind kind = ItemKind::Shape;
    // For symbol and bitmap items: the symbol placed.
    std::string symbol;
    ItemTransform transform;
    // The frames it is on, both included.
    int from = 1;
    int to = 1;
    std::vector<KeyDef> keys;
    // The name of an item of the same symbol that this item masks.
    std::string mask;
    // Plain clips: the number of (empty) frames of their own timeline.
    int clipFrames = 1;
    // Shapes, and the drawing of a plain clip.
    std::string path;
    PaintDef fill;
    std::optional<StrokeDef> stroke;
    // Texts.
    TextDef text;
};

struct SymbolDef {
    std::string name;
    SymbolBase base = SymbolBase::MovieClip;
    int frames = 1;
    std::map<std::string, int> labels;
    std::map<int, FrameAction> scripts;
    std::vector<ItemDef> items;
    // Bitmap and byte-array symbols: the archive entry holding the data.
    std::string file;
    // Font symbols: the registered font they stand for.
    std::string fontName;
    // Where the symbol was read from (for messages; not stored).
    std::string sourceFile;
};

const char* baseName(SymbolBase base);
const char* kindName(ItemKind kind);

} // namespace art
