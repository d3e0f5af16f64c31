/*
 * Turns JSON text into symbol definitions and back, refusing keys outside a fixed vocabulary and
 * values outside set limits. Reading runs downwards: a size and depth scan, the JSON parser, then
 * the readers for symbols, items, keys and fills, which throw ArtFormatError at the first fault
 * and say where it is. Those readers see one symbol at a time, so references between symbols are
 * left to checkLibrary, which needs the whole library gathered first. Writing goes through
 * matching functions, so a key added on one side needs its counterpart on the other.
 */
#include "art/ArtFormat.h"

#include "art/SvgPath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

namespace art {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// These spellings are the ones in the files: artSymbolJson writes them and baseFromName compares
// against them, so changing one changes the format. The switch has no default, which lets a
// compiler warn about an enumerator without a case; the last return is reached only by a value
// outside the enum.
const char* baseName(SymbolBase base) {
    switch (base) {
    case SymbolBase::MovieClip:
        return "MovieClip";
    case SymbolBase::BitmapData:
        return "BitmapData";
    case SymbolBase::Bitmap:
        return "Bitmap";
    case SymbolBase::ByteArray:
        return "ByteArray";
    case SymbolBase::Font:
        return "Font";
    }
    return "MovieClip";
}

// Serves both directions like baseName: artItemJson writes these words and artKind recognises them
// by calling this function.
const char* kindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Shape:
        return "shape";
    case ItemKind::Text:
        return "text";
    case ItemKind::Clip:
        return "clip";
    case ItemKind::Symbol:
        return "symbol";
    case ItemKind::Bitmap:
        return "bitmap";
    }
    return "shape";
}

namespace {

// Where a fault is: file, symbol, item.
struct ArtFormatPlace {
    // An empty symbol or item is left out of the message. Until a name is known the readers fill
    // in a position counted from 1, such as "#3".
    std::string file;
    std::string symbol;
    std::string item;

    // Builds texts such as: lib.json: symbol Hero, item "arm": unknown kind "x". Being noreturn,
    // it lets callers carry on after a failed check without a return of their own, and artKind
    // relies on that at its end.
    [[noreturn]] void fail(const std::string& what) const {
        std::string text = file;
        if (!symbol.empty())
            text += ": symbol " + symbol;
        if (!item.empty())
            text += ", item " + item;
        throw ArtFormatError(text + ": " + what);
    }
};

// Nesting beyond any real library is refused before the parser sees it.
void checkArtJsonDepth(std::string_view json, const std::string& fileName) {
    // The size is compared first, so an oversized text is refused without being scanned. A text of
    // exactly the limit passes.
    if (json.size() > ArtFormat::kMaxLibraryBytes)
        throw ArtFormatError(fileName + ": " + std::to_string(json.size()) +
                             " bytes is more than a library may hold");
    // Counts open brackets outside strings; in {"a":"[["} the depth reaches 1, not 3. The scan
    // does not match bracket kinds or check syntax, since the parser that runs afterwards refuses
    // such text.
    int depth = 0;
    bool isInString = false;
    for (size_t index = 0; index < json.size(); ++index) {
        const char character = json[index];
        if (isInString) {
            if (character == '\\')
                ++index;
            else if (character == '"')
                isInString = false;
        } else if (character == '"') {
            isInString = true;
        } else if (character == '[' || character == '{') {
            // Incremented before the comparison, so a depth equal to the limit is still accepted
            // and the next level is refused.
            if (++depth > ArtFormat::kMaxJsonDepth)
                throw ArtFormatError(fileName + ": nested deeper than " +
                                     std::to_string(ArtFormat::kMaxJsonDepth));
        } else if (character == ']' || character == '}') {
            --depth;
        }
    }
}

// The depth scan has to come before the parse. The parser's own exceptions are turned into
// ArtFormatError, so callers see syntax faults and format faults as one type, with the file name
// in front.
Json parseArtJson(std::string_view json, const std::string& fileName) {
    checkArtJsonDepth(json, fileName);
    try {
        return Json::parse(json.begin(), json.end());
    } catch (const Json::exception& error) {
        throw ArtFormatError(fileName + ": not JSON: " + error.what());
    }
}

// Refuses unknown keys, so a misspelt one is reported instead of being silently ignored. An empty
// "what" leaves out the " in ..." part of the message; readArtSymbol passes it that way, having
// already made sure that its value is an object.
void checkArtKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                  const ArtFormatPlace& place, const std::string& what) {
    if (!object.is_object())
        place.fail(what + " must be an object");
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            place.fail("unknown key \"" + key + "\"" + (what.empty() ? "" : " in " + what));
    }
}

// The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 counts twice. An
// empty text passes, so callers that need one must check for it themselves.
std::string artText(const Json& value, const ArtFormatPlace& place, const std::string& key,
                    size_t maxLength) {
    if (!value.is_string())
        place.fail("\"" + key + "\" must be a text");
    std::string text = value.get<std::string>();
    if (text.size() > maxLength)
        place.fail("\"" + key + "\" is longer than " + std::to_string(maxLength) + " bytes");
    return text;
}

// Accepts whole and fractional numbers up to 1e9 either way, the bound included. Narrower ranges,
// such as a size that may not be negative, are the caller's business.
double artNumber(const Json& value, const ArtFormatPlace& place, const std::string& key) {
    if (!value.is_number())
        place.fail("\"" + key + "\" must be a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > 1e9)
        place.fail("\"" + key + "\" is out of range");
    return number;
}

bool artBool(const Json& value, const ArtFormatPlace& place, const std::string& key) {
    if (!value.is_boolean())
        place.fail("\"" + key + "\" must be true or false");
    return value.get<bool>();
}

// Serves for frame numbers, which run from 1 to the symbol's count, and for the "frames" counts
// themselves, where the last argument is the largest count allowed. A number written as 3.0 is
// refused because the parser stores it as a float. Read straight into a 32-bit int, 4294967297
// could turn into 1; as a double it stays large and fails the range check.
int artFrame(const Json& value, const ArtFormatPlace& place, const std::string& key, int frames) {
    if (!value.is_number_integer())
        place.fail("\"" + key + "\" must be a whole number");
    // Read wide: a hostile count must not wrap into range.
    const double number = value.get<double>();
    if (number < 1 || number > frames) {
        // The same check has two wordings: a bad count is out of range, while a bad frame number
        // is one the symbol does not have.
        if (key == "frames")
            place.fail("\"frames\" " + value.dump() + " is out of range (1 to " + std::to_string(frames) +
                       ")");
        place.fail("\"" + key + "\" frame " + value.dump() + " is not a frame of the symbol (1 to " +
                   std::to_string(frames) + ")");
    }
    // The cast is exact, since the value is whole and lies between 1 and an int.
    return static_cast<int>(number);
}

// Exactly seven characters, with digits in either case and no alpha part. "#FF8000" gives
// 0xFF8000, with red in the highest of the three bytes.
uint32_t artColor(const Json& value, const ArtFormatPlace& place, const std::string& key) {
    if (!value.is_string())
        place.fail("\"" + key + "\" must be a colour \"#RRGGBB\"");
    const std::string text = value.get<std::string>();
    // The search starts at 1 to pass over the "#". It also rules out signs and spaces, which stoul
    // would accept, and with six hexadecimal digits at most the conversion cannot overflow.
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        place.fail("\"" + key + "\" must be a colour \"#RRGGBB\", not \"" + text + "\"");
    return static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

// Takes four forms: null leaves the paint at its defaults, a text is a solid colour, an object
// with "gradient" is a gradient, and one with "color" is a solid colour with optional alpha. Other
// values fall through to the last checkArtKeys, because contains is false for anything but an
// object, and are refused there as no object.
PaintDef artFill(const Json& value, const ArtFormatPlace& place) {
    PaintDef paint;
    if (value.is_null())
        return paint;
    if (value.is_string()) {
        paint.type = PaintDef::Type::Solid;
        paint.color = artColor(value, place, "fill");
        return paint;
    }
    if (value.contains("gradient")) {
        checkArtKeys(value, {"gradient", "colors", "alphas", "ratios", "box", "rotation"}, place, "fill");
        const std::string type = artText(value["gradient"], place, "fill.gradient", 16);
        if (type != "linear" && type != "radial")
            place.fail("fill.gradient must be \"linear\" or \"radial\"");
        paint.type = type == "linear" ? PaintDef::Type::Linear : PaintDef::Type::Radial;
        // The presence test comes first because operator[] on a const Json must not be given a
        // missing key. The same order holds wherever these readers index an object.
        if (!value.contains("colors") || !value["colors"].is_array() || value["colors"].empty() ||
            value["colors"].size() > 16)
            place.fail("fill.colors must list 1 to 16 colours");
        for (const Json& color : value["colors"])
            paint.colors.push_back(artColor(color, place, "fill.colors"));
        const size_t count = paint.colors.size();
        // Both lists end up with one entry per colour, whether given or filled in, so they can be
        // walked side by side with the colours.
        for (const char* key : {"alphas", "ratios"}) {
            std::vector<double>& list = std::string_view(key) == "alphas" ? paint.alphas : paint.ratios;
            if (!value.contains(key)) {
                // Missing alphas become 1. Missing ratios are spread evenly from 0 to 255: three
                // colours get 0, 127.5 and 255. A single colour gets 0, since the formula would
                // divide zero by zero.
                for (size_t index = 0; index < count; ++index)
                    list.push_back(std::string_view(key) == "alphas" ? 1.0
                                   : count == 1
                                       ? 0.0
                                       : 255.0 * static_cast<double>(index) / static_cast<double>(count - 1));
                continue;
            }
            if (!value[key].is_array() || value[key].size() != count)
                place.fail(std::string("fill.") + key + " must have one entry per colour");
            for (const Json& entry : value[key])
                list.push_back(artNumber(entry, place, std::string("fill.") + key));
        }
        // Without a "box" the four fields keep the defaults of PaintDef; a box that is given must
        // state all four numbers.
        if (value.contains("box")) {
            const Json& box = value["box"];
            if (!box.is_array() || box.size() != 4)
                place.fail("fill.box must be [x, y, width, height]");
            paint.boxX = artNumber(box[0], place, "fill.box");
            paint.boxY = artNumber(box[1], place, "fill.box");
            paint.boxWidth = artNumber(box[2], place, "fill.box");
            paint.boxHeight = artNumber(box[3], place, "fill.box");
        }
        if (value.contains("rotation"))
            paint.boxRotation = artNumber(value["rotation"], place, "fill.rotation");
        return paint;
    }
    // By now neither the text form nor a gradient is left, so "alphas" or "ratios" without
    // "gradient" is reported here as an unknown key.
    checkArtKeys(value, {"color", "alpha"}, place, "fill");
    paint.type = PaintDef::Type::Solid;
    if (!value.contains("color"))
        place.fail("fill needs a \"color\" or a \"gradient\"");
    paint.color = artColor(value["color"], place, "fill.color");
    if (value.contains("alpha"))
        paint.alpha = artNumber(value["alpha"], place, "fill.alpha");
    return paint;
}

// Overwrites only the fields that are present, so what the caller put in the transform beforehand
// stands for the others. The table holds pointers into that transform.
void readArtTransform(const Json& object, ItemTransform& transform, const ArtFormatPlace& place) {
    const std::pair<const char*, double*> fields[] = {{"x", &transform.x},
                                                      {"y", &transform.y},
                                                      {"scaleX", &transform.scaleX},
                                                      {"scaleY", &transform.scaleY},
                                                      {"rotation", &transform.rotation},
                                                      {"alpha", &transform.alpha}};
    for (const auto& [key, target] : fields) {
        if (object.contains(key))
            *target = artNumber(object[key], place, key);
    }
}

// Unlike an item's transform, a key's fields are optional: an absent one stays unset, which keeps
// "not stated here" apart from a stated 0. artItemJson preserves the difference by leaving unset
// fields out.
KeyDef readArtKey(const Json& value, const ArtFormatPlace& place, int frames, bool isText) {
    // "text" is in the list only for text items, so on other kinds it is refused here and the read
    // further down finds nothing.
    checkArtKeys(value,
                 isText ? std::initializer_list<std::string_view>{"frame", "x", "y", "scaleX", "scaleY",
                                                                  "rotation", "alpha", "visible", "text",
                                                                  "tween"}
                        : std::initializer_list<std::string_view>{"frame", "x", "y", "scaleX", "scaleY",
                                                                  "rotation", "alpha", "visible", "tween"},
                 place, "a key");
    KeyDef key;
    if (!value.contains("frame"))
        place.fail("a key needs a \"frame\"");
    // Without a frame the key has no place in the order, hence the field is required, and it must
    // lie within the symbol's frames.
    key.frame = artFrame(value["frame"], place, "frame", frames);
    const std::pair<const char*, std::optional<double>*> fields[] = {{"x", &key.x},
                                                                     {"y", &key.y},
                                                                     {"scaleX", &key.scaleX},
                                                                     {"scaleY", &key.scaleY},
                                                                     {"rotation", &key.rotation},
                                                                     {"alpha", &key.alpha}};
    for (const auto& [name, target] : fields) {
        if (value.contains(name))
            *target = artNumber(value[name], place, name);
    }
    if (value.contains("visible"))
        key.visible = artBool(value["visible"], place, "visible");
    if (value.contains("text"))
        key.text = artText(value["text"], place, "text", ArtFormat::kMaxTextLength);
    if (value.contains("tween"))
        key.tween = artBool(value["tween"], place, "tween");
    return key;
}

// Compares with kindName instead of keeping a second list of words. A new kind must be added to
// the candidates here too, or it could be written but not read back.
ItemKind artKind(const Json& value, const ArtFormatPlace& place) {
    const std::string kind = artText(value, place, "kind", 16);
    for (ItemKind candidate :
         {ItemKind::Shape, ItemKind::Text, ItemKind::Clip, ItemKind::Symbol, ItemKind::Bitmap}) {
        if (kind == kindName(candidate))
            return candidate;
    }
    place.fail("unknown kind \"" + kind + "\"");
}

// The place is taken by value, so the item label set here does not leak into the caller's messages
// about the symbol.
ItemDef readArtItem(const Json& value, ArtFormatPlace place, int frames, size_t index) {
    place.item = "#" + std::to_string(index + 1);
    if (!value.is_object())
        place.fail("an item must be an object");
    if (value.contains("name")) {
        // Read before the other keys so that later messages can quote the name; until then the
        // item is known by its position.
        const std::string name = artText(value["name"], place, "name", ArtFormat::kMaxNameLength);
        place.item = "\"" + name + "\"";
    }
    if (!value.contains("kind"))
        place.fail("an item needs a \"kind\"");
    // The kind has to be known before the keys are checked, because it decides which of them are
    // allowed.
    const ItemKind kind = artKind(value["kind"], place);
    // The keys common to all kinds; the switch adds those of one kind. Thus "fill" is accepted on
    // a shape but reported as unknown on a text item.
    std::vector<std::string_view> allowed = {"name",     "kind",  "x",    "y",  "scaleX", "scaleY",
                                             "rotation", "alpha", "from", "to", "keys",   "mask"};
    switch (kind) {
    case ItemKind::Shape:
        allowed.insert(allowed.end(), {"path", "fill", "stroke"});
        break;
    case ItemKind::Text:
        allowed.insert(allowed.end(), {"box", "font", "size", "color", "align", "bold", "multiline", "wrap",
                                       "input", "maxChars", "text"});
        break;
    case ItemKind::Symbol:
    case ItemKind::Bitmap:
        allowed.push_back("symbol");
        break;
    case ItemKind::Clip:
        allowed.insert(allowed.end(), {"path", "fill", "stroke", "frames"});
        break;
    }
    // Once this loop has passed, a key that is present is known to suit the kind. That is why
    // "symbol" and "frames" can be read below without asking for the kind again.
    for (const auto& [key, entry] : value.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            place.fail("unknown key \"" + key + "\" for a " + kindName(kind) + " item");
    }

    ItemDef item;
    item.kind = kind;
    // An item without "to" stays until the symbol's last frame. In a symbol of 10 frames, "from":
    // 5 alone gives 5 to 10.
    item.to = frames;
    if (value.contains("name"))
        item.name = value["name"].get<std::string>();
    readArtTransform(value, item.transform, place);
    if (value.contains("from"))
        item.from = artFrame(value["from"], place, "from", frames);
    if (value.contains("to"))
        item.to = artFrame(value["to"], place, "to", frames);
    // Compared after both ends are settled, so that the default for "to" counts as well. Equal
    // values are fine and mean a single frame.
    if (item.from > item.to)
        place.fail("\"from\" is after \"to\"");
    if (value.contains("mask"))
        item.mask = artText(value["mask"], place, "mask", ArtFormat::kMaxNameLength);
    if (value.contains("symbol"))
        item.symbol = artText(value["symbol"], place, "symbol", ArtFormat::kMaxNameLength);
    // Catches a missing "symbol" and an empty one alike. Whether the named symbol exists is
    // checked by checkLibrary, since it may be defined later or in another file.
    if ((kind == ItemKind::Symbol || kind == ItemKind::Bitmap) && item.symbol.empty())
        place.fail(std::string("a ") + kindName(kind) + " item needs a \"symbol\"");
    if (value.contains("keys")) {
        const Json& keys = value["keys"];
        if (!keys.is_array() || keys.size() > ArtFormat::kMaxKeys)
            place.fail("\"keys\" must be a list of at most " + std::to_string(ArtFormat::kMaxKeys) + " keys");
        for (const Json& key : keys)
            item.keys.push_back(readArtKey(key, place, frames, kind == ItemKind::Text));
        // Keys may be listed in any order in the file; from here on they ascend by frame.
        std::stable_sort(item.keys.begin(), item.keys.end(),
                         [](const KeyDef& a, const KeyDef& b) { return a.frame < b.frame; });
        // After the sort, equal frames are neighbours, so comparing each key with the one before
        // it is enough: 5, 1, 5 becomes 1, 5, 5 and fails at the last pair.
        for (size_t position = 1; position < item.keys.size(); ++position) {
            if (item.keys[position].frame == item.keys[position - 1].frame)
                place.fail("two keys on frame " + std::to_string(item.keys[position].frame));
        }
    }
    // This is the clip's own frame count, so it is bounded by the general limit and not by the
    // frames of the symbol that holds the clip.
    if (value.contains("frames"))
        item.clipFrames = artFrame(value["frames"], place, "frames", ArtFormat::kMaxFrames);
    if (kind == ItemKind::Shape || kind == ItemKind::Clip) {
        if (value.contains("path")) {
            item.path = artText(value["path"], place, "path", ArtFormat::kMaxTextLength);
            // Parsed only to find faults while file, symbol and item are still known; the parsed
            // result is dropped and the item keeps the text.
            const SvgPath::Result parsed = SvgPath::parse(item.path);
            if (!parsed.ok())
                place.fail("bad path data: " + parsed.error);
        }
        if (value.contains("fill"))
            item.fill = artFill(value["fill"], place);
        // An empty object is enough to give the item a stroke with the defaults of StrokeDef.
        // Unlike "fill", null is refused, because checkArtKeys insists on an object.
        if (value.contains("stroke")) {
            const Json& stroke = value["stroke"];
            checkArtKeys(stroke, {"width", "color", "alpha"}, place, "stroke");
            StrokeDef def;
            if (stroke.contains("width"))
                def.width = artNumber(stroke["width"], place, "stroke.width");
            if (stroke.contains("color"))
                def.color = artColor(stroke["color"], place, "stroke.color");
            if (stroke.contains("alpha"))
                def.alpha = artNumber(stroke["alpha"], place, "stroke.alpha");
            item.stroke = def;
        }
    }
    if (kind == ItemKind::Text) {
        TextDef& text = item.text;
        if (value.contains("box")) {
            const Json& box = value["box"];
            if (!box.is_array() || box.size() != 4)
                place.fail("\"box\" must be [x, y, width, height]");
            text.x = artNumber(box[0], place, "box");
            text.y = artNumber(box[1], place, "box");
            text.width = artNumber(box[2], place, "box");
            text.height = artNumber(box[3], place, "box");
            // A width or height of 0 passes; x and y may be negative.
            if (text.width < 0 || text.height < 0)
                place.fail("\"box\" has a negative size");
        }
        if (value.contains("font"))
            text.font = artText(value["font"], place, "font", ArtFormat::kMaxNameLength);
        if (value.contains("size"))
            text.size = artNumber(value["size"], place, "size");
        if (value.contains("color"))
            text.color = artColor(value["color"], place, "color");
        if (value.contains("align")) {
            text.align = artText(value["align"], place, "align", 16);
            if (text.align != "left" && text.align != "center" && text.align != "right")
                place.fail("\"align\" must be \"left\", \"center\" or \"right\"");
        }
        // Absent flags keep the defaults of TextDef, since each target is written only when its
        // key is there.
        const std::pair<const char*, bool*> flags[] = {{"bold", &text.bold},
                                                       {"multiline", &text.multiline},
                                                       {"wrap", &text.wrap},
                                                       {"input", &text.input}};
        for (const auto& [key, target] : flags) {
            if (value.contains(key))
                *target = artBool(value[key], place, key);
        }
        if (value.contains("maxChars")) {
            // Read as a number and then tested for being whole, so 12.0 is accepted and 12.5 is
            // not. The upper bound makes the cast to int exact.
            const double count = artNumber(value["maxChars"], place, "maxChars");
            if (count < 0 || count > 100000 || count != std::floor(count))
                place.fail("\"maxChars\" must be a whole number from 0 to 100000");
            text.maxChars = static_cast<int>(count);
        }
        if (value.contains("text"))
            text.text = artText(value["text"], place, "text", ArtFormat::kMaxTextLength);
    }
    return item;
}

// Reads in order of dependence: the name for the messages, the base for the keys it permits, and
// the frame count before labels, scripts and items, which are all checked against it. Moving
// "frames" further down would check them against the default count.
SymbolDef readArtSymbol(const Json& value, const std::string& fileName, size_t index) {
    ArtFormatPlace place{fileName, "#" + std::to_string(index + 1), {}};
    if (!value.is_object())
        place.fail("a symbol must be an object");
    if (!value.contains("name"))
        place.fail("a symbol needs a \"name\"");
    SymbolDef symbol;
    symbol.sourceFile = fileName;
    symbol.name = artText(value["name"], place, "name", ArtFormat::kMaxNameLength);
    if (symbol.name.empty())
        place.fail("a symbol's name is empty");
    // From here on faults are reported under the symbol's name instead of its position.
    place.symbol = symbol.name;
    checkArtKeys(value, {"name", "base", "frames", "labels", "scripts", "items", "file", "fontName"}, place,
                 "");
    if (value.contains("base")) {
        const std::string base = artText(value["base"], place, "base", 16);
        const std::optional<SymbolBase> known = ArtFormat::baseFromName(base);
        if (!known)
            place.fail("unknown base \"" + base + "\"");
        symbol.base = *known;
    }
    if (value.contains("frames"))
        symbol.frames = artFrame(value["frames"], place, "frames", ArtFormat::kMaxFrames);
    const bool isClip = symbol.base == SymbolBase::MovieClip;
    // A timeline belongs to MovieClip symbols alone. Even an empty list is refused on another
    // base, because the test is for the key and not for its content.
    for (const char* key : {"labels", "scripts", "items"}) {
        if (!isClip && value.contains(key))
            place.fail(std::string("a ") + baseName(symbol.base) + " symbol has no \"" + key + "\"");
    }
    if (value.contains("labels")) {
        const Json& labels = value["labels"];
        if (!labels.is_object())
            place.fail("\"labels\" must be an object {label: frame}");
        // Several labels may point to the same frame; each must lie within the symbol's count.
        for (const auto& [label, frame] : labels.items()) {
            if (label.empty() || label.size() > ArtFormat::kMaxNameLength)
                place.fail("a label's name is empty or too long");
            symbol.labels[label] = artFrame(frame, place, "labels." + label, symbol.frames);
        }
    }
    if (value.contains("scripts")) {
        const Json& scripts = value["scripts"];
        if (!scripts.is_object())
            place.fail("\"scripts\" must be an object {frame: \"stop\" or \"play\"}");
        for (const auto& [key, action] : scripts.items()) {
            // JSON keys are texts, so the frame number is checked by hand. Nine digits give at
            // most 999999999, which fits a long, and stol cannot throw once the key is known to
            // hold digits alone.
            if (key.empty() || key.size() > 9 || key.find_first_not_of("0123456789") != std::string::npos)
                place.fail("script frame \"" + key + "\" is not a frame number");
            const long frame = std::stol(key);
            if (frame < 1 || frame > symbol.frames)
                place.fail("a script on frame " + key + ", which the symbol lacks (1 to " +
                           std::to_string(symbol.frames) + ")");
            // Scripts are not code: the two words accepted here map to the two frame actions.
            const std::string text = artText(action, place, "scripts." + key, 8);
            if (text != "stop" && text != "play")
                place.fail("script \"" + text + "\" on frame " + key + " is neither \"stop\" nor \"play\"");
            symbol.scripts[static_cast<int>(frame)] = text == "stop" ? FrameAction::Stop : FrameAction::Play;
        }
    }
    if (value.contains("items")) {
        const Json& items = value["items"];
        if (!items.is_array() || items.size() > ArtFormat::kMaxItems)
            place.fail("\"items\" must be a list of at most " + std::to_string(ArtFormat::kMaxItems) +
                       " items");
        std::set<std::string> names;
        for (size_t position = 0; position < items.size(); ++position) {
            ItemDef item = readArtItem(items[position], place, symbol.frames, position);
            // Unnamed items are not entered in the set, so there may be any number of them; a name
            // must be unique within its symbol because masks refer to items by name.
            if (!item.name.empty() && !names.insert(item.name).second)
                place.fail("two items are named \"" + item.name + "\"");
            symbol.items.push_back(std::move(item));
        }
        // A second pass, so that a mask may name an item further down the list. An item may not
        // mask itself, and an unnamed item cannot be a target, since its name is not in the set.
        for (const ItemDef& item : symbol.items) {
            if (item.mask.empty())
                continue;
            if (item.mask == item.name || !names.count(item.mask))
                ArtFormatPlace{fileName, symbol.name,
                               item.name.empty() ? "(unnamed)" : "\"" + item.name + "\""}
                    .fail("masks \"" + item.mask + "\", which is no other item of the symbol");
        }
        // A mask whose masks lead back to it would have the display follow
        // mask owners round for ever: each chain is walked at most once per item.
        std::map<std::string, std::string> masks;
        // Maps each masked item to the item it names. Unnamed ones share the empty key and
        // overwrite each other, which does not hide a loop: no mask can name them, so they cannot
        // be part of one.
        for (const ItemDef& item : symbol.items) {
            if (!item.mask.empty())
                masks[item.name] = item.mask;
        }
        for (const auto& [name, first] : masks) {
            std::string at = first;
            // With a to b, b to c and c to a, the walk from a visits b, c and then a, and fails on
            // the third of three steps. A loop through the starting item shows within that many
            // steps. A chain that runs into a loop elsewhere uses up its steps without a fault
            // here, and the loop is reported from one of its own members.
            for (size_t step = 0; step < masks.size(); ++step) {
                if (at == name)
                    ArtFormatPlace{fileName, symbol.name, "\"" + name + "\""}.fail(
                        "masks \"" + first + "\", whose chain of masks leads back to it");
                const auto next = masks.find(at);
                if (next == masks.end())
                    break;
                at = next->second;
            }
        }
    }
    // MovieClip and Font symbols may not name a file; the other bases may, and leaving it out is
    // no fault at this point.
    if (value.contains("file")) {
        if (symbol.base == SymbolBase::MovieClip || symbol.base == SymbolBase::Font)
            place.fail(std::string("a ") + baseName(symbol.base) + " symbol has no \"file\"");
        symbol.file = artText(value["file"], place, "file", ArtFormat::kMaxNameLength);
    }
    if (value.contains("fontName")) {
        if (symbol.base != SymbolBase::Font)
            place.fail("only a Font symbol has a \"fontName\"");
        symbol.fontName = artText(value["fontName"], place, "fontName", ArtFormat::kMaxNameLength);
    }
    return symbol;
}

// The count is checked before reserve, so the memory set aside is bounded by the limit. Names
// repeated within the list are not noticed here but in checkLibrary.
std::vector<SymbolDef> readArtSymbols(const Json& list, const std::string& fileName) {
    if (!list.is_array())
        throw ArtFormatError(fileName + ": expected a list of symbols");
    if (list.size() > ArtFormat::kMaxSymbols)
        throw ArtFormatError(fileName + ": more than " + std::to_string(ArtFormat::kMaxSymbols) + " symbols");
    std::vector<SymbolDef> symbols;
    symbols.reserve(list.size());
    for (size_t index = 0; index < list.size(); ++index)
        symbols.push_back(readArtSymbol(list[index], fileName, index));
    return symbols;
}

// Whole numbers are written without a fraction so the output reads as authored.
OrderedJson artNumberJson(double value) {
    // 3.0 is written as 3, while 2.5 stays as it is. Below 1e15 a whole double converts to int64_t
    // without loss; larger ones are written as doubles, which also keeps the cast within range.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return static_cast<int64_t>(value);
    return value;
}

// The mask keeps the result at six digits, so the "#", the digits and the closing zero fill the
// eight bytes exactly. 0xFF becomes "#0000FF", in the form artColor reads.
std::string artColorJson(uint32_t color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(color & 0xFFFFFF));
    return text;
}

// Expects a paint that is not None: whatever is neither Solid nor Linear would come out as
// "radial". artItemJson makes that check before calling.
OrderedJson artPaintJson(const PaintDef& paint) {
    OrderedJson json;
    // A solid fill is written in the object form even if it was read from a plain text, so that
    // its alpha is stated.
    if (paint.type == PaintDef::Type::Solid) {
        json["color"] = artColorJson(paint.color);
        json["alpha"] = artNumberJson(paint.alpha);
        return json;
    }
    json["gradient"] = paint.type == PaintDef::Type::Linear ? "linear" : "radial";
    json["colors"] = OrderedJson::array();
    for (uint32_t color : paint.colors)
        json["colors"].push_back(artColorJson(color));
    json["alphas"] = OrderedJson::array();
    for (double alpha : paint.alphas)
        json["alphas"].push_back(artNumberJson(alpha));
    json["ratios"] = OrderedJson::array();
    for (double ratio : paint.ratios)
        json["ratios"].push_back(artNumberJson(ratio));
    // A braced list of plain numbers becomes a JSON array, in the order in which artFill reads the
    // box.
    json["box"] = {artNumberJson(paint.boxX), artNumberJson(paint.boxY), artNumberJson(paint.boxWidth),
                   artNumberJson(paint.boxHeight)};
    json["rotation"] = artNumberJson(paint.boxRotation);
    return json;
}

// Writes the transform, the frame range and the text settings in full, defaults included, so the
// output does not depend on what a reader would assume. Names, symbols and masks are left out when
// empty. The ordered JSON type keeps the keys in the order they are set here.
OrderedJson artItemJson(const ItemDef& item) {
    OrderedJson json;
    if (!item.name.empty())
        json["name"] = item.name;
    json["kind"] = kindName(item.kind);
    if (!item.symbol.empty())
        json["symbol"] = item.symbol;
    json["x"] = artNumberJson(item.transform.x);
    json["y"] = artNumberJson(item.transform.y);
    json["scaleX"] = artNumberJson(item.transform.scaleX);
    json["scaleY"] = artNumberJson(item.transform.scaleY);
    json["rotation"] = artNumberJson(item.transform.rotation);
    json["alpha"] = artNumberJson(item.transform.alpha);
    json["from"] = item.from;
    json["to"] = item.to;
    if (!item.mask.empty())
        json["mask"] = item.mask;
    if (!item.keys.empty()) {
        OrderedJson keys = OrderedJson::array();
        for (const KeyDef& key : item.keys) {
            OrderedJson entry;
            entry["frame"] = key.frame;
            const std::pair<const char*, const std::optional<double>*> fields[] = {
                {"x", &key.x},
                {"y", &key.y},
                {"scaleX", &key.scaleX},
                {"scaleY", &key.scaleY},
                {"rotation", &key.rotation},
                {"alpha", &key.alpha}};
            for (const auto& [name, field] : fields) {
                // Tests whether the field is set and not its value, so a stated 0 is written. The
                // first star reaches the optional, the second the number in it.
                if (*field)
                    entry[name] = artNumberJson(**field);
            }
            if (key.visible)
                entry["visible"] = *key.visible;
            if (key.text)
                entry["text"] = *key.text;
            entry["tween"] = key.tween;
            keys.push_back(std::move(entry));
        }
        json["keys"] = std::move(keys);
    }
    // A count of 1 is left out; any other is written, and only for clips, the one kind on which
    // the reader accepts "frames".
    if (item.kind == ItemKind::Clip && item.clipFrames != 1)
        json["frames"] = item.clipFrames;
    // A shape gets its "path" even when it is empty. A clip's fill and stroke are written only
    // together with a path.
    if (item.kind == ItemKind::Shape || (item.kind == ItemKind::Clip && !item.path.empty())) {
        json["path"] = item.path;
        if (item.fill.type != PaintDef::Type::None)
            json["fill"] = artPaintJson(item.fill);
        // A braced list of pairs that each begin with a text becomes a JSON object, unlike the
        // list of numbers used for a box.
        if (item.stroke)
            json["stroke"] = {{"width", artNumberJson(item.stroke->width)},
                              {"color", artColorJson(item.stroke->color)},
                              {"alpha", artNumberJson(item.stroke->alpha)}};
    }
    if (item.kind == ItemKind::Text) {
        const TextDef& text = item.text;
        json["box"] = {artNumberJson(text.x), artNumberJson(text.y), artNumberJson(text.width),
                       artNumberJson(text.height)};
        if (!text.font.empty())
            json["font"] = text.font;
        json["size"] = artNumberJson(text.size);
        json["color"] = artColorJson(text.color);
        json["align"] = text.align;
        json["bold"] = text.bold;
        json["multiline"] = text.multiline;
        json["wrap"] = text.wrap;
        json["input"] = text.input;
        json["maxChars"] = text.maxChars;
        json["text"] = text.text;
    }
    return json;
}

// Writes labels, scripts and items for MovieClip symbols alone, because readArtSymbol refuses them
// on any other base. The source file's name is not part of the output.
OrderedJson artSymbolJson(const SymbolDef& symbol) {
    OrderedJson json;
    json["name"] = symbol.name;
    json["base"] = baseName(symbol.base);
    if (symbol.base == SymbolBase::MovieClip) {
        json["frames"] = symbol.frames;
        // Set to an empty object first: an untouched value would be written as null, which
        // readArtSymbol refuses. The scripts and items below are prepared for the same reason.
        json["labels"] = OrderedJson::object();
        for (const auto& [label, frame] : symbol.labels)
            json["labels"][label] = frame;
        json["scripts"] = OrderedJson::object();
        // The frame number becomes a text because JSON keys must be texts; readArtSymbol turns it
        // back into a number.
        for (const auto& [frame, action] : symbol.scripts)
            json["scripts"][std::to_string(frame)] = action == FrameAction::Stop ? "stop" : "play";
        json["items"] = OrderedJson::array();
        for (const ItemDef& item : symbol.items)
            json["items"].push_back(artItemJson(item));
    }
    if (!symbol.file.empty())
        json["file"] = symbol.file;
    if (!symbol.fontName.empty())
        json["fontName"] = symbol.fontName;
    return json;
}

} // namespace

// Takes a bare list of symbols, without "root". Each symbol is checked by itself; what they refer
// to is not looked up until checkLibrary runs on the combined library.
std::vector<SymbolDef> ArtFormat::parseSymbolList(std::string_view json, const std::string& fileName) {
    return readArtSymbols(parseArtJson(json, fileName), fileName);
}

// Takes the object form with "symbols" and an optional "root". The root is checked here only for
// being a text, while its existence and base are left to checkLibrary.
LibraryDef ArtFormat::parseLibrary(std::string_view json, const std::string& fileName) {
    const Json document = parseArtJson(json, fileName);
    if (!document.is_object())
        throw ArtFormatError(fileName + ": expected {\"symbols\": [...]}");
    for (const auto& [key, value] : document.items()) {
        if (key != "symbols" && key != "root")
            throw ArtFormatError(fileName + ": unknown key \"" + key + "\"");
    }
    if (!document.contains("symbols"))
        throw ArtFormatError(fileName + ": no \"symbols\"");
    LibraryDef library;
    library.symbols = readArtSymbols(document["symbols"], fileName);
    if (document.contains("root")) {
        if (!document["root"].is_string())
            throw ArtFormatError(fileName + ": \"root\" must be a symbol name");
        library.root = document["root"].get<std::string>();
    }
    return library;
}

// Works in four steps whose order matters: index the names, check references, look for cycles,
// check the root. The cycle search looks symbols up without handling a missing one, so it relies
// on the references having passed. The index points into the library, which must stay unchanged
// meanwhile.
void ArtFormat::checkLibrary(const LibraryDef& library) {
    std::unordered_map<std::string, const SymbolDef*> byName;
    for (const SymbolDef& symbol : library.symbols) {
        // emplace keeps an entry that is already there, so on a duplicate it still leads to the
        // first definition and the message can name both files.
        const auto [entry, isNew] = byName.emplace(symbol.name, &symbol);
        if (!isNew)
            ArtFormatPlace{symbol.sourceFile, symbol.name, {}}.fail("defined again (first in " +
                                                                    entry->second->sourceFile + ")");
    }
    // Starts once all names are indexed, so a symbol may refer to one defined later or in another
    // file.
    for (const SymbolDef& symbol : library.symbols) {
        for (size_t index = 0; index < symbol.items.size(); ++index) {
            const ItemDef& item = symbol.items[index];
            const ArtFormatPlace place{symbol.sourceFile, symbol.name,
                                       item.name.empty() ? "#" + std::to_string(index + 1)
                                                         : "\"" + item.name + "\""};
            // Checks that the name exists and that its base is among those the item can use, such
            // as a MovieClip for a symbol item.
            const auto referenced = [&](const std::string& name, std::initializer_list<SymbolBase> bases,
                                        const char* what) {
                const auto found = byName.find(name);
                if (found == byName.end())
                    place.fail("unknown symbol \"" + name + "\"");
                if (std::find(bases.begin(), bases.end(), found->second->base) == bases.end())
                    place.fail("\"" + name + "\" is a " + baseName(found->second->base) + " symbol, not " +
                               what);
            };
            if (item.kind == ItemKind::Symbol)
                referenced(item.symbol, {SymbolBase::MovieClip}, "a MovieClip");
            if (item.kind == ItemKind::Bitmap)
                referenced(item.symbol, {SymbolBase::BitmapData, SymbolBase::Bitmap}, "a bitmap");
            // An empty font is not a reference and is passed over, just as artItemJson leaves it
            // out.
            if (item.kind == ItemKind::Text && !item.text.font.empty())
                referenced(item.text.font, {SymbolBase::Font}, "a Font");
        }
    }
    // A symbol containing itself (directly or through others) would never
    // finish building: a depth-first walk without recursion finds the cycle.
    enum class Mark { New, Open, Done };
    // New must stay the first enumerator: looking up a symbol not yet in the map creates its mark
    // as zero, which is New. Open means the symbol is on the stack, Done that everything below it
    // has been walked.
    std::unordered_map<const SymbolDef*, Mark> marks;
    // Each symbol serves as a start, since no single one need lead to all the others. Those
    // already reached are skipped, so the items of a symbol are walked once.
    for (const SymbolDef& start : library.symbols) {
        if (marks[&start] != Mark::New)
            continue;
        // Each entry holds a symbol and the index of the item to look at next, which is what a
        // recursive call would keep in its frame.
        std::vector<std::pair<const SymbolDef*, size_t>> stack{{&start, 0}};
        marks[&start] = Mark::Open;
        while (!stack.empty()) {
            // These are references into the vector, which emplace_back and pop_back can
            // invalidate. Nothing may use them after either call within the same round.
            auto& [symbol, next] = stack.back();
            if (next >= symbol->items.size()) {
                marks[symbol] = Mark::Done;
                stack.pop_back();
                continue;
            }
            // Advanced before descending, so the walk resumes with the following item when the
            // child is done. It also makes "next" the item's position counted from 1, as the
            // message below needs it.
            const ItemDef& item = symbol->items[next++];
            if (item.kind != ItemKind::Symbol)
                continue;
            const SymbolDef* child = byName.at(item.symbol);
            Mark& mark = marks[child];
            // Meeting an open symbol means that it is being built further up the stack. If A holds
            // B, B holds C and C holds B, the stack is A, B, C; A is left out and the message
            // shows "B > C > B".
            if (mark == Mark::Open) {
                std::string chain;
                bool isInCycle = false;
                for (const auto& [entry, position] : stack) {
                    isInCycle = isInCycle || entry == child;
                    if (isInCycle)
                        chain += entry->name + " > ";
                }
                ArtFormatPlace{symbol->sourceFile, symbol->name,
                               item.name.empty() ? "#" + std::to_string(next) : "\"" + item.name + "\""}
                    .fail("the symbol contains itself (" + chain + child->name + ")");
            }
            // A child marked Done is passed over without a fault, since two symbols may well use
            // the same third one.
            if (mark == Mark::New) {
                mark = Mark::Open;
                stack.emplace_back(child, 0);
            }
        }
    }
    // A library without a root is valid here; ArtClipDecoder, which needs one, makes its own
    // check.
    if (!library.root.empty()) {
        const auto found = byName.find(library.root);
        if (found == byName.end() || found->second->base != SymbolBase::MovieClip)
            throw ArtFormatError("root \"" + library.root + "\" is no MovieClip symbol of the library");
    }
}

// The match is exact, including case. An unknown name gives nullopt, and readArtSymbol turns that
// into a message with its place.
std::optional<SymbolBase> ArtFormat::baseFromName(std::string_view name) {
    for (SymbolBase candidate :
         {SymbolBase::MovieClip, SymbolBase::BitmapData, SymbolBase::Bitmap, SymbolBase::ByteArray, SymbolBase::Font}) {
        if (name == baseName(candidate))
            return candidate;
    }
    return std::nullopt;
}

// Sorts pointers by name, so the library is left as it is and the output does not depend on the
// order in which the symbols were gathered. That holds for unique names, which checkLibrary
// ensures, as equal ones may end up in either order.
std::string ArtFormat::writeLibrary(const LibraryDef& library) {
    std::vector<const SymbolDef*> sorted;
    for (const SymbolDef& symbol : library.symbols)
        sorted.push_back(&symbol);
    std::sort(sorted.begin(), sorted.end(),
              [](const SymbolDef* a, const SymbolDef* b) { return a->name < b->name; });
    OrderedJson json;
    json["symbols"] = OrderedJson::array();
    for (const SymbolDef* symbol : sorted)
        json["symbols"].push_back(artSymbolJson(*symbol));
    if (!library.root.empty())
        json["root"] = library.root;
    // Indents by one space per level and ends with a newline. dump throws the library's own
    // exception, not ArtFormatError, on text that is not valid UTF-8.
    return json.dump(1) + "\n";
}

} // namespace art
