/*
 * Builds a zip archive from a library folder: sprites are read or painted, scaled and packed into
 * atlases, movies are checked against them, and the result is described as JSON, AMF or both.
 * ReelCompiler::compile drives the steps in a fixed order, since movies need the sprite names, the
 * digest needs the finished atlases, and entry overrides need the complete archive. ReelSource is
 * passed through the parsing steps so that errors name the source file and the key. Archive
 * contents gather in maps ordered by name, which keeps the output independent of the order in
 * which entries were added.
 */
#include "contentc/ReelCompiler.h"

#include "contentc/AtfWriter.h"
#include "contentc/AtlasPacker.h"
#include "contentc/ContentError.h"
#include "contentc/FileIo.h"
#include "contentc/SourceNotation.h"
#include "contentc/SpriteImage.h"

#include "formats/digest/MD5.h"
#include "formats/json/JSON.h"
#include "reel/mold/AMF.h"
#include "reel/mold/AtlasMold.h"
#include "reel/mold/AtlasTextureAlphaMaskMold.h"
#include "reel/mold/AtlasTextureMold.h"
#include "reel/mold/KeyframeMold.h"
#include "reel/mold/LayerMold.h"
#include "reel/mold/LibraryMold.h"
#include "reel/mold/MovieMold.h"
#include "reel/mold/TextureGroupMold.h"
#include "rt/amf/ByteArray.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace contentc {

namespace {

using ReelJson = nlohmann::ordered_json;
using ReelEntries = std::map<std::string, std::vector<uint8_t>>;

constexpr int kReelMaxFactor = 16;
constexpr int kReelDefaultAtlasSize = 2048;
constexpr int kReelDefaultPadding = 2;
// The limit is 1048576 either way, so the largest edge, x plus width, is 2097152 and fits an int.
constexpr double kReelMaxPaintReach = 1 << 20;

const std::set<std::string, std::less<>> kReelTopKeys = {
    "frameRate",    "factors", "form",    "atlasFormat", "textureFormat",
    "maxAtlasSize", "padding", "sprites", "movies",      "archive"};

// Messages start with the source file and the key.
class ReelSource {
public:
    explicit ReelSource(std::string file) : m_File(std::move(file)) {}

    // Being noreturn lets callers go on as if the check had passed, and lets choice end without a
    // return value.
    [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
        throw ContentError(m_File + ": " + key + ": " + problem);
    }
    const std::string& file() const { return m_File; }

    double number(const ReelJson& value, const std::string& key) const {
        if (!value.is_number())
            fail(key, "expected a number, not " + value.dump());
        return value.get<double>();
    }
    int integer(const ReelJson& value, const std::string& key, int low, int high) const {
        // The range is compared as long long before the value is narrowed. Otherwise 4294967297
        // could be cut to 1 and pass as valid.
        if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high)
            fail(key, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                          ", not " + value.dump());
        return value.get<int>();
    }
    std::string text(const ReelJson& value, const std::string& key) const {
        if (!value.is_string())
            fail(key, "expected a text, not " + value.dump());
        return value.get<std::string>();
    }
    std::string choice(const ReelJson& object, const std::string& key,
                       std::initializer_list<const char*> choices) const {
        // The first choice doubles as the default for an absent key, so the order of the list at
        // the call matters.
        if (!object.contains(key))
            return *choices.begin();
        const std::string value = text(object[key], key);
        for (const char* each : choices) {
            if (value == each)
                return value;
        }
        std::string list;
        for (const char* each : choices)
            list += (list.empty() ? "\"" : ", \"") + std::string(each) + "\"";
        fail(key, "\"" + value + "\" is none of " + list);
    }
    // A number from low to high, checked before it becomes an integer.
    double bounded(const ReelJson& value, const std::string& key, double low, double high) const {
        const double result = number(value, key);
        // Written as a negated "inside" test so that a NaN, which fails both comparisons, is
        // refused too. Fractions pass, and callers that need an int cut them off.
        if (!(result >= low && result <= high))
            fail(key, "expected a number from " + rt::num::toString(low) + " to " + rt::num::toString(high) +
                          ", not " + value.dump());
        return result;
    }
    // [a, b] or [a, b, c, d] of numbers.
    std::vector<double> numbers(const ReelJson& value, const std::string& key, size_t count) const {
        if (!value.is_array() || value.size() != count)
            fail(key, "expected " + std::to_string(count) + " numbers, not " + value.dump());
        std::vector<double> result;
        for (size_t index = 0; index < count; ++index)
            result.push_back(number(value[index], key + "[" + std::to_string(index) + "]"));
        return result;
    }
    void onlyKeys(const ReelJson& object, const std::string& key,
                  std::initializer_list<const char*> keys) const {
        // Doubles as the type check: once this passes, callers can look up members of the object
        // without testing it again.
        if (!object.is_object())
            fail(key, "expected an object, not " + object.dump());
        for (const auto& [name, value] : object.items()) {
            if (std::none_of(keys.begin(), keys.end(), [&](const char* each) { return name == each; }))
                fail(key.empty() ? name : key + "." + name, "unknown key");
        }
    }

private:
    std::string m_File;
};

// One sprite as read from the source. Image and pivot are in pixels of the largest scale factor,
// and buildReelGroup scales both down for smaller ones. An unset maskQuality means the sprite gets
// no alpha mask.
struct ReelSprite {
    SpriteImage image;
    double pivotX = 0;
    double pivotY = 0;
    std::optional<double> maskQuality;
};

uint32_t parseReelColor(const ReelSource& source, const ReelJson& value, const std::string& key) {
    const std::string text = source.text(value, key);
    // At most eight digits, all hexadecimal, are let through, so the stoul below can neither throw
    // nor exceed 32 bits.
    const bool isValid = (text.size() == 6 || text.size() == 8) &&
                         text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!isValid)
        source.fail(key, "expected a colour \"RRGGBB\" or \"AARRGGBB\", not \"" + text + "\"");
    const auto color = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
    // Six digits mean an opaque colour: "FF8000" gives 0xFFFF8000, while "80FF8000" keeps its own
    // alpha of 0x80.
    return text.size() == 6 ? 0xFF000000u | color : color;
}

ReelSprite readReelSprite(const ReelSource& source, const std::filesystem::path& folder,
                          const ReelJson& object, const std::string& key) {
    source.onlyKeys(object, key, {"png", "size", "paint", "pivot", "mask"});
    ReelSprite sprite;
    try {
        // "png" takes precedence: when it is present, "size" and "paint" are accepted as keys but
        // not read.
        if (object.contains("png")) {
            const std::string file = source.text(object["png"], key + ".png");
            if (!FileIo::isInsideFolder(file))
                source.fail(key + ".png", "\"" + file + "\" is not inside the library's folder");
            sprite.image = SpriteImage::fromPng(folder / file);
        } else if (object.contains("size")) {
            const std::vector<double> size = source.numbers(object["size"], key + ".size", 2);
            // Both sides are bounded before the casts below, since converting an out-of-range
            // double to int is undefined. A fraction is cut, so 12.9 becomes 12.
            for (size_t side = 0; side < size.size(); ++side)
                source.bounded(object["size"][side], key + ".size[" + std::to_string(side) + "]", 1,
                               SpriteImage::kMaxSide);
            sprite.image = SpriteImage(static_cast<int>(size[0]), static_cast<int>(size[1]));
            const ReelJson paint = object.value("paint", ReelJson::array());
            if (!paint.is_array())
                source.fail(key + ".paint", "expected a list of shapes");
            // Shapes are drawn in list order, so a later one lands on top of those before it.
            for (size_t index = 0; index < paint.size(); ++index) {
                const std::string shapeKey = key + ".paint[" + std::to_string(index) + "]";
                source.onlyKeys(paint[index], shapeKey, {"rect", "ellipse", "color"});
                if (!paint[index].contains("color"))
                    source.fail(shapeKey, "a shape needs a \"color\"");
                const uint32_t color = parseReelColor(source, paint[index]["color"], shapeKey + ".color");
                const bool isEllipse = paint[index].contains("ellipse");
                // Equal answers mean that both kinds are present or neither is, and both cases are
                // refused.
                if (isEllipse == paint[index].contains("rect"))
                    source.fail(shapeKey, "a shape is either a \"rect\" or an \"ellipse\"");
                const std::string boxKey = shapeKey + (isEllipse ? ".ellipse" : ".rect");
                const ReelJson& boxSource = paint[index][isEllipse ? "ellipse" : "rect"];
                const std::vector<double> box = source.numbers(boxSource, boxKey, 4);
                // Far enough outside any sprite to paint nothing, near enough
                // that an edge (x + width) stays an int.
                for (size_t part = 0; part < box.size(); ++part)
                    source.bounded(boxSource[part], boxKey + "[" + std::to_string(part) + "]",
                                   -kReelMaxPaintReach, kReelMaxPaintReach);
                // The cast cuts towards zero, so -0.5 and 0.5 both become 0. It relies on the
                // bounds checked just above.
                const auto at = [&](size_t part) { return static_cast<int>(box[part]); };
                if (isEllipse)
                    sprite.image.fillEllipse(at(0), at(1), at(2), at(3), color);
                else
                    sprite.image.fillRect(at(0), at(1), at(2), at(3), color);
            }
        } else {
            source.fail(key, "a sprite needs \"png\" or \"size\"");
        }
    } catch (const ContentError& error) {
        const std::string message = error.what();
        // Errors raised through source already begin with the file and the key and pass unchanged.
        // Others, such as those from the image code, get the sprite's key put in front.
        if (message.rfind(source.file(), 0) == 0)
            throw;
        source.fail(key, message);
    }
    // The pivot has no range check, so it may lie outside the image. Without one it stays at 0, 0.
    if (object.contains("pivot")) {
        const std::vector<double> pivot = source.numbers(object["pivot"], key + ".pivot", 2);
        sprite.pivotX = pivot[0];
        sprite.pivotY = pivot[1];
    }
    if (object.contains("mask")) {
        sprite.maskQuality = source.number(object["mask"], key + ".mask");
        // Zero gets its own message, because the way to have no mask is to leave the key out. The
        // accepted range is above 0 up to and including 1.
        if (*sprite.maskQuality == 0)
            source.fail(key + ".mask", "a mask quality of 0 makes no mask");
        if (!(*sprite.maskQuality > 0 && *sprite.maskQuality <= 1))
            source.fail(key + ".mask", "expected a mask quality above 0 and at most 1, not " + object["mask"].dump());
    }
    return sprite;
}

std::vector<std::shared_ptr<reel::mold::MovieMold>>
readReelMovies(const ReelSource& source, const ReelJson& movies,
               const std::map<std::string, ReelSprite>& sprites) {
    if (!movies.is_array())
        source.fail("movies", "expected a list of movies");
    std::vector<std::shared_ptr<reel::mold::MovieMold>> result;
    // Sprites and movies share one set of names, as a keyframe refers to either by name alone. A
    // movie named like a sprite is therefore refused as a duplicate.
    std::set<std::string> symbols;
    for (const auto& [name, sprite] : sprites)
        symbols.insert(name);
    for (size_t index = 0; index < movies.size(); ++index) {
        const std::string key = "movies[" + std::to_string(index) + "]";
        try {
            // Each movie is written back to text and decoded by the formats library, because
            // fromJSON takes that library's values. Its rt::Error is turned into a ContentError
            // naming the movie.
            result.push_back(
                reel::mold::MovieMold::fromJSON(formats::json::JSON::decode(movies[index].dump())));
        } catch (const rt::Error& error) {
            source.fail(key, error.what());
        }
        if (!symbols.insert(result.back()->m_Id).second)
            source.fail(key + ".id", "the symbol \"" + result.back()->m_Id + "\" is defined twice");
    }
    // Every keyframe shows a sprite, a movie or nothing.
    for (size_t movie = 0; movie < result.size(); ++movie) {
        const auto& layers = result[movie]->m_Layers;
        for (size_t layer = 0; layer < layers.size(); ++layer) {
            const auto& keyframes = layers[layer]->m_Keyframes;
            for (size_t keyframe = 0; keyframe < keyframes.size(); ++keyframe) {
                // An unset reference is the keyframe that shows nothing, and it is valid.
                const std::optional<std::string>& ref = keyframes[keyframe]->m_Ref;
                if (ref && !symbols.count(*ref))
                    source.fail("movies[" + std::to_string(movie) + "].layers[" + std::to_string(layer) +
                                    "].keyframes[" + std::to_string(keyframe) + "].ref",
                                "no sprite or movie is called \"" + *ref + "\"");
            }
        }
    }
    // A temporary library that exists for the graph checks; it shares the movie objects with the
    // result. Cycles are ruled out first, since nesting has a finite depth only without them: if
    // "a" shows "b" and "b" shows "a", the chain never ends.
    reel::mold::LibraryMold graph;
    graph.m_Movies = result;
    if (const std::vector<std::string> cycle = graph.findMovieCycle(); !cycle.empty())
        source.fail("movies." + cycle.front(),
                    "shows itself through " + reel::mold::LibraryMold::describeCycle(cycle));
    // The client refuses a library whose movies are nested deeper.
    if (const size_t depth = graph.movieDepth(); depth > reel::mold::LibraryMold::kDefaultMaxMovieDepth)
        source.fail("movies", "movies show movies " + std::to_string(depth) + " deep, more than " +
                                  std::to_string(reel::mold::LibraryMold::kDefaultMaxMovieDepth));
    return result;
}

std::vector<uint8_t> reelBytesOf(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The texture group of one factor; its atlas images go into `entries`.
std::shared_ptr<reel::mold::TextureGroupMold> buildReelGroup(const std::map<std::string, ReelSprite>& sprites,
                                                             int factor, int largestFactor, bool isAtf,
                                                             int maxAtlasSize, int padding,
                                                             ReelEntries& entries) {
    std::map<std::string, SpriteImage> images;
    std::vector<AtlasPacker::Item> items;
    for (const auto& [name, sprite] : sprites) {
        // The source image counts as drawn for the largest factor. With factors 1 and 2, the group
        // for 2 keeps the size and the group for 1 asks for half of it.
        SpriteImage image = sprite.image.scaled(factor, largestFactor);
        // The size has to be read before the image is moved into the map on the next line.
        items.push_back({name, image.width(), image.height()});
        images.emplace(name, std::move(image));
    }
    auto group = std::make_shared<reel::mold::TextureGroupMold>();
    group->m_ScaleFactor = factor;
    const std::vector<AtlasPacker::Page> pages = AtlasPacker::pack(std::move(items), maxAtlasSize, padding);
    for (size_t pageIndex = 0; pageIndex < pages.size(); ++pageIndex) {
        const AtlasPacker::Page& page = pages[pageIndex];
        // The page starts fully transparent, so padding and unused space stay empty.
        rt::BitmapData bitmap(page.width, page.height, true, 0);
        // All images are copied before any texture is described, because the alpha masks below are
        // computed from the finished page.
        for (const AtlasPacker::Placement& placement : page.placements)
            images.at(placement.name).copyInto(bitmap, placement.x, placement.y);

        auto atlas = std::make_shared<reel::mold::AtlasMold>();
        // The name carries page and factor because all groups write into the same entries map. The
        // same name goes into the description, which ties an atlas to its image.
        atlas->m_File = "atlas" + std::to_string(pageIndex) +
                        reel::mold::AtlasMold::scaleFactorSuffix(factor) + (isAtf ? ".atf" : ".png");
        // Works on a sorted copy, so textures are described by name and not in the order the
        // packer placed them.
        std::vector<AtlasPacker::Placement> placements = page.placements;
        std::sort(placements.begin(), placements.end(),
                  [](const auto& left, const auto& right) { return left.name < right.name; });
        for (const AtlasPacker::Placement& placement : placements) {
            const ReelSprite& sprite = sprites.at(placement.name);
            auto texture = std::make_shared<reel::mold::AtlasTextureMold>();
            texture->m_Symbol = placement.name;
            texture->m_Bounds = rt::Rectangle(placement.x, placement.y, placement.width, placement.height);
            // Pivots shrink with the image: with factors 1 and 2, a pivot at x = 10 becomes 5 in
            // the group for factor 1 and stays 10 in the group for 2.
            const double scale = static_cast<double>(factor) / largestFactor;
            texture->m_Origin = rt::Point(sprite.pivotX * scale, sprite.pivotY * scale);
            if (sprite.maskQuality)
                texture->m_AlphaMask = reel::mold::AtlasTextureAlphaMaskMold::fromBitmapData(
                    bitmap, texture->m_Bounds, *sprite.maskQuality);
            atlas->m_Textures.push_back(std::move(texture));
        }
        if (isAtf) {
            entries[atlas->m_File] = AtfWriter::encode(bitmap);
        } else {
            rt::PngWriter::EncodeResult png = rt::PngWriter::encode(bitmap);
            if (!png)
                throw ContentError("cannot encode " + atlas->m_File + ": " + png.error);
            entries[atlas->m_File] = std::move(png.bytes);
        }
        group->m_Atlases.push_back(std::move(atlas));
    }
    return group;
}

std::vector<uint8_t> parseReelHex(const ReelSource& source, const std::string& text, const std::string& key) {
    // An even length and pure hex digits are checked first, so each stoul below reads exactly one
    // byte: "0aFF" gives 10 and 255. An empty text passes and gives an empty entry.
    if (text.size() % 2 != 0 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        source.fail(key, "expected pairs of hexadecimal digits");
    std::vector<uint8_t> bytes;
    for (size_t index = 0; index < text.size(); index += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(index, 2), nullptr, 16)));
    return bytes;
}

void applyReelEntries(const ReelSource& source, const ReelJson& changes, ReelEntries& entries) {
    if (!changes.is_object())
        source.fail("archive.entries", "expected an object of entry names");
    // The value's type selects the action: null removes an entry, while a text or a hex object
    // adds one or replaces the one of that name.
    for (const auto& [name, value] : changes.items()) {
        const std::string key = "archive.entries." + name;
        if (name.empty())
            source.fail(key, "an entry needs a name");
        if (value.is_null()) {
            // erase returns how many entries it removed, so 0 means the name was not there. That
            // is an error, so a misspelled name does not go unnoticed.
            if (!entries.erase(name))
                source.fail(key, "there is no entry \"" + name + "\" to leave out");
        } else if (value.is_string()) {
            entries[name] = reelBytesOf(value.get<std::string>());
        } else if (value.is_object() && value.size() == 1 && value.contains("hex")) {
            entries[name] = parseReelHex(source, source.text(value["hex"], key + ".hex"), key + ".hex");
        } else {
            source.fail(key, "expected a text, {\"hex\": \"...\"} or null, not " + value.dump());
        }
    }
}


} // namespace

std::vector<uint8_t> ReelCompiler::compile(const std::filesystem::path& sourceFolder) {
    const std::filesystem::path sourcePath = sourceFolder / kSourceFile;
    const ReelSource source(sourcePath.generic_string());
    // The same file text is used here and in source, so messages from both start alike.
    const ReelJson document = SourceNotation::parseFile(sourcePath, source.file());
    if (!document.is_object())
        throw ContentError(source.file() + ": expected an object");
    for (const auto& [name, value] : document.items()) {
        if (!kReelTopKeys.count(name))
            source.fail(name, "unknown key");
    }

    if (!document.contains("frameRate"))
        source.fail("frameRate", "required");
    const double frameRate = source.number(document["frameRate"], "frameRate");
    std::vector<int> factors;
    // Without "factors" the library has a single group at factor 1. An empty list is refused,
    // which the call to back() below relies on.
    const ReelJson factorList = document.value("factors", ReelJson::array({1}));
    if (!factorList.is_array() || factorList.empty())
        source.fail("factors", "expected a list of scale factors");
    for (size_t index = 0; index < factorList.size(); ++index)
        factors.push_back(
            source.integer(factorList[index], "factors[" + std::to_string(index) + "]", 1, kReelMaxFactor));
    // Sorting serves three ends: equal factors become neighbours for the duplicate test, the last
    // one is the largest, and groups are written in ascending order. [2, 1, 2] becomes [1, 2, 2]
    // and is refused.
    std::sort(factors.begin(), factors.end());
    if (std::adjacent_find(factors.begin(), factors.end()) != factors.end())
        source.fail("factors", "a scale factor is given twice");
    const int largestFactor = factors.back();

    const std::string form = source.choice(document, "form", {"json", "amf", "both"});
    const std::string atlasFormat = source.choice(document, "atlasFormat", {"png", "atf"});
    // Any text is accepted here, and it changes what the description says, not how the images are
    // encoded. That is decided by atlasFormat, which is also the default.
    const std::string textureFormat = document.contains("textureFormat")
                                          ? source.text(document["textureFormat"], "textureFormat")
                                          : atlasFormat;
    const int maxAtlasSize = document.contains("maxAtlasSize")
                                 ? source.integer(document["maxAtlasSize"], "maxAtlasSize", 1, 4096)
                                 : kReelDefaultAtlasSize;
    // A power of two shares no bit with the number below it: 2048 & 2047 is 0, but 1536 & 1535 is
    // 1024. Zero would also pass, but the lower limit of 1 keeps it out.
    if ((maxAtlasSize & (maxAtlasSize - 1)) != 0)
        source.fail("maxAtlasSize", "expected a power of two");
    const int padding = document.contains("padding") ? source.integer(document["padding"], "padding", 0, 64)
                                                     : kReelDefaultPadding;

    // Held by name, so items reach the packer in name order, whatever the order in the source.
    std::map<std::string, ReelSprite> sprites;
    const ReelJson spriteTable = document.value("sprites", ReelJson::object());
    if (!spriteTable.is_object())
        source.fail("sprites", "expected an object of sprites by name");
    for (const auto& [name, value] : spriteTable.items())
        sprites.emplace(name, readReelSprite(source, sourceFolder, value, "sprites." + name));

    // An absent "archive" becomes an empty object, so the lookups below need no special case and
    // compression falls back to "deflated".
    const ReelJson archive = document.value("archive", ReelJson::object());
    source.onlyKeys(archive, "archive", {"compression", "amfFrameRate", "entries"});
    const bool isDeflated = source.choice(archive, "compression", {"deflated", "stored"}) == "deflated";

    auto library = std::make_shared<reel::mold::LibraryMold>();
    library->m_FrameRate = frameRate;
    library->m_Movies = readReelMovies(source, document.value("movies", ReelJson::array()), sprites);

    ReelEntries entries;
    // Atlases are kept apart from the other entries until the digest is taken, because it covers
    // their bytes and must not include "version" or "md5".
    ReelEntries atlases;
    for (int factor : factors) {
        // Errors from scaling, packing or encoding carry no source key, so both error types are
        // reported under "sprites".
        try {
            library->m_TextureGroups.push_back(buildReelGroup(
                sprites, factor, largestFactor, atlasFormat == "atf", maxAtlasSize, padding, atlases));
        } catch (const ContentError& error) {
            source.fail("sprites", error.what());
        } catch (const rt::Error& error) {
            source.fail("sprites", error.what());
        }
    }

    // The digest covers the description (without its digest) and the atlases.
    const auto describe = [&] {
        rt::ObjectPtr json = library->toJSON();
        // The format is written unless it is "png", so a description without the key stands for
        // "png".
        if (textureFormat != "png")
            json->set("textureFormat", textureFormat);
        return formats::json::JSON::encode(rt::Value(json));
    };
    // describe runs twice: here before m_Md5 is set, to feed the digest, and again afterwards, so
    // that the stored text contains it.
    std::string digestInput = describe();
    // Names go in along with the bytes, so renaming an atlas changes the digest as well. The map's
    // name order keeps the result stable.
    for (const auto& [name, bytes] : atlases)
        digestInput.append(name).append(bytes.begin(), bytes.end());
    library->m_Md5 = formats::digest::MD5::hash(digestInput);
    const std::string jsonText = describe();

    if (form != "amf")
        entries["library.json"] = reelBytesOf(jsonText);
    if (form != "json") {
        // The AMF form is the JSON form read back, so both give the same molds.
        std::shared_ptr<reel::mold::LibraryMold> amfLibrary =
            reel::mold::LibraryMold::fromJSON(formats::json::JSON::decode(jsonText));
        // Set directly, because the JSON leaves the format out when it is "png".
        amfLibrary->m_TextureFormat = textureFormat;
        // Affects library.amf alone. library.json keeps "frameRate", and the digest, already
        // taken, does not reflect this value.
        if (archive.contains("amfFrameRate"))
            amfLibrary->m_FrameRate = source.number(archive["amfFrameRate"], "archive.amfFrameRate");
        rt::ByteArray amf;
        reel::mold::AMF::writeLibrary(amfLibrary, amf);
        entries["library.amf"] = std::move(amf.bytes());
    }
    entries["version"] = reelBytesOf(kArchiveVersion);
    entries["md5"] = reelBytesOf(library->m_Md5);
    // merge does not overwrite existing names. None clash here, since atlas files start with
    // "atlas" and the fixed entries do not.
    entries.merge(atlases);
    // Runs last so that it can replace or drop anything built above, including "md5" and
    // "version". The digest is not computed again, so it still describes the library before these
    // changes.
    if (archive.contains("entries"))
        applyReelEntries(source, archive["entries"], entries);
    return FileIo::zipArchive(entries, isDeflated);
}

std::vector<std::string> ReelCompiler::compileAll(const std::filesystem::path& folder,
                                                  const std::filesystem::path& outFolder) {
    std::vector<std::string> names;
    std::error_code error;
    // Passing error keeps the constructor from throwing. If the folder cannot be opened, the loop
    // has nothing to visit and the check after it reports the reason.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // A subfolder counts as a library if it holds the source file and its name does not start
        // with a dot. Other entries are passed over without an error.
        if (!name.empty() && name[0] != '.' && entry.is_directory() &&
            std::filesystem::is_regular_file(entry.path() / kSourceFile))
            names.push_back(name);
    }
    if (error)
        throw ContentError("cannot list " + folder.string() + ": " + error.message());
    // Fixes the build order and the order of the returned names, as directory order is
    // unspecified. Archives are written one by one, so a failure leaves the earlier ones in place.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        FileIo::writeBytes(outFolder / (name + ".zip"), compile(folder / name));
    return names;
}

} // namespace contentc
