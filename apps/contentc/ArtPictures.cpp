/*
 * Paints picture recipes into PNG bytes and gives a bitmap symbol for each. ArtPictures::paint
 * reads the JSON lists and hands one recipe at a time to paintPicture, which lays sky, stars and
 * items over each other on a transparent bitmap, encodes it and stores the bytes in the caller's
 * map under the path its symbol names. Faults travel as PictureRecipeError, gain the picture's
 * name on the way up and leave paint as ContentError. The only state kept between calls is the
 * flag in pictureFonts.
 */
#include "contentc/ArtPictures.h"

#include "contentc/ContentError.h"
#include "contentc/FileIo.h"

#include "art/ArtFormat.h"
#include "art/SymbolInstance.h"
#include "art/SymbolTable.h"
#include "formats/images/PNGEncoder.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/MovieClip.h"
#include "rt/geom/Matrix.h"
#include "rt/image/BitmapData.h"
#include "rt/text/Font.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>

namespace contentc {

namespace {

using PictureJson = nlohmann::json;

// Internal to this code: thrown where the file or picture may not be known yet, and turned into a
// ContentError by ArtPictures::paint.
struct PictureRecipeError {
    std::string message;
};

// Gives 0xRRGGBB with the top byte zero, so "#FF8000" becomes 0xFF8000 and the painters add the
// alpha themselves. A value that is not a string becomes empty text and fails the same length
// test. After the checks stoul has six hex digits and cannot throw.
uint32_t pictureColor(const PictureJson& value, const std::string& place) {
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw PictureRecipeError{place + " must be a colour \"#RRGGBB\""};
    return static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

// Mixes channel by channel, with t = 0 giving a and t = 1 giving b. Adding 0.5 rounds to the
// nearest whole number: black and white at t = 0.5 give 127.5 + 0.5 = 128, so 0x808080. The clamp
// keeps a channel from spilling into its neighbour.
uint32_t pictureMix(uint32_t a, uint32_t b, double t) {
    const auto channel = [&](int shift) {
        const double from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
        return static_cast<uint32_t>(std::clamp(from + (to - from) * t + 0.5, 0.0, 255.0)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Needs at least one colour. The first lands on the top row and the last on the bottom row, with
// the others spaced evenly between; a single colour fills the picture.
void paintSky(rt::BitmapData& bitmap, const std::vector<uint32_t>& colors) {
    const int height = bitmap.height();
    for (int y = 0; y < height; ++y) {
        uint32_t rgb = colors.front();
        if (colors.size() > 1) {
            // With 3 colours and 5 rows, row 1 is at 1 / 4 * 2 = 0.5, halfway between the first
            // two colours. The max keeps a picture one row high from dividing by zero.
            const double at = static_cast<double>(y) / std::max(1, height - 1) * static_cast<double>(colors.size() - 1);
            // On the last row the position equals the last index, so the cap picks the final pair
            // and mixes it with t = 1 instead of reading past the end.
            const size_t index = std::min(colors.size() - 2, static_cast<size_t>(at));
            rgb = pictureMix(colors[index], colors[index + 1], at - static_cast<double>(index));
        }
        bitmap.fillRect(0, y, bitmap.width(), 1, 0xFF000000u | rgb);
    }
}

// A fixed linear congruential sequence: the same seed paints the same sky.
void paintStars(rt::BitmapData& bitmap, int count, uint32_t seed, const std::vector<uint32_t>& colors) {
    // Unsigned overflow wraps, which the sequence relies on. The low 8 bits are dropped because in
    // such a generator they repeat after short periods.
    const auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const uint32_t width = static_cast<uint32_t>(bitmap.width()), height = static_cast<uint32_t>(bitmap.height());
    for (int star = 0; star < count; ++star) {
        // Each star takes four numbers in a fixed order: x, y, colour, size. Adding, dropping or
        // reordering a draw changes the stars that follow, and so the bytes of existing pictures.
        const int x = static_cast<int>(next() % width), y = static_cast<int>(next() % height);
        const uint32_t color = colors[next() % colors.size()];
        const uint32_t size = next() % 16;
        // Read before the star is set; afterwards the pixel would hold the star's own colour and
        // the cross would not be dimmed.
        const uint32_t under = bitmap.getPixel32(x, y) & 0xFFFFFF;
        bitmap.setPixel32(x, y, 0xFF000000u | color);
        // Sizes 13, 14 and 15 out of 0 to 15 qualify, about 3 stars in 16.
        if (size >= 13) {
            // A few larger stars: a dim cross around the bright pixel.
            const uint32_t dim = 0xFF000000u | pictureMix(under, color, 0.5);
            for (const auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const int px = x + dx, py = y + dy;
                // A star may sit on the border, so arms that fall outside the bitmap are left off.
                if (px >= 0 && py >= 0 && px < bitmap.width() && py < bitmap.height())
                    bitmap.setPixel32(px, py, dim);
            }
        }
    }
}

// Texts in pictures draw with the bundled fonts beside the art folder
// (content/fonts) when it has them, so the output does not hang on the
// machine's fonts; otherwise with whatever the runtime finds.
void pictureFonts(const std::filesystem::path& sourceFolder) {
    // Kept for the whole process, so the source folder of the first picture with text decides the
    // fonts for later ones as well.
    static bool isLoaded = false;
    if (isLoaded)
        return;
    isLoaded = true;
    const std::filesystem::path fonts = sourceFolder.parent_path() / "fonts";
    std::error_code error;
    if (std::filesystem::is_regular_file(fonts / "fonts.json", error) && rt::Font::loadBundledFonts(fonts))
        return;
    rt::Font::ensureFonts();
}

art::SymbolDef paintPicture(const PictureJson& recipe, const std::string& fileName, const std::filesystem::path& sourceFolder,
                            std::map<std::string, std::vector<uint8_t>>& files) {
    if (!recipe.is_object())
        throw PictureRecipeError{"a recipe must be an object"};
    if (!recipe.contains("name") || !recipe["name"].is_string() || recipe["name"].get<std::string>().empty())
        throw PictureRecipeError{"a recipe needs a \"name\""};
    const std::string name = recipe["name"].get<std::string>();
    const std::string place = fileName + ": picture " + name;
    try {
        // Unknown keys are refused so that a misspelt one is reported and not silently ignored.
        for (const auto& [key, value] : recipe.items()) {
            if (key != "name" && key != "size" && key != "sky" && key != "stars" && key != "items")
                throw PictureRecipeError{"unknown key \"" + key + "\""};
        }
        // A missing size becomes null, which fails the array test below and so needs no message of
        // its own.
        const PictureJson& size = recipe.contains("size") ? recipe["size"] : PictureJson();
        if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer())
            throw PictureRecipeError{"\"size\" must be [width, height]"};
        // Read as 64 bits and checked before narrowing, so a huge number is refused and cannot
        // wrap into the valid range.
        const int64_t width = size[0].get<int64_t>(), height = size[1].get<int64_t>();
        if (width < 1 || height < 1 || width > ArtPictures::kMaxSide || height > ArtPictures::kMaxSide)
            throw PictureRecipeError{"\"size\" must be 1 to " + std::to_string(ArtPictures::kMaxSide) + " a side"};
        // Starts fully transparent; without a sky, whatever the stars and items leave untouched
        // stays so.
        auto bitmap = rt::BitmapData::create(static_cast<int>(width), static_cast<int>(height), true, 0);

        // The sky fills whole rows with opaque colour and would wipe out anything painted earlier,
        // so it has to come first.
        if (recipe.contains("sky")) {
            const PictureJson& sky = recipe["sky"];
            if (!sky.is_array() || sky.empty() || sky.size() > 64)
                throw PictureRecipeError{"\"sky\" must be a list of 1 to 64 colours"};
            std::vector<uint32_t> colors;
            for (const PictureJson& color : sky)
                colors.push_back(pictureColor(color, "\"sky\""));
            paintSky(*bitmap, colors);
        }
        if (recipe.contains("stars")) {
            const PictureJson& stars = recipe["stars"];
            if (!stars.is_object() || !stars.contains("count") || !stars["count"].is_number_integer() ||
                !stars.contains("colors") || !stars["colors"].is_array() || stars["colors"].empty())
                throw PictureRecipeError{"\"stars\" needs a \"count\" and \"colors\""};
            const int64_t count = stars["count"].get<int64_t>();
            if (count < 0 || count > ArtPictures::kMaxStars)
                throw PictureRecipeError{"\"stars\".count must be 0 to " + std::to_string(ArtPictures::kMaxStars)};
            std::vector<uint32_t> colors;
            for (const PictureJson& color : stars["colors"])
                colors.push_back(pictureColor(color, "\"stars\".colors"));
            // A seed that is missing, negative or not a whole number falls back to 1. A larger one
            // keeps its low 32 bits, so 4294967297 paints the same stars as 1.
            const uint32_t seed = stars.contains("seed") && stars["seed"].is_number_unsigned()
                                      ? static_cast<uint32_t>(stars["seed"].get<uint64_t>())
                                      : 1u;
            paintStars(*bitmap, static_cast<int>(count), seed, colors);
        }
        if (recipe.contains("items")) {
            // The items are an art symbol of their own, drawn once over the sky.
            const PictureJson symbolJson =
                PictureJson::array({PictureJson{{"name", name}, {"items", recipe["items"]}}});
            std::vector<art::SymbolDef> parsed = art::ArtFormat::parseSymbolList(symbolJson.dump(), fileName);
            // The table and the library checked below hold just this one symbol, so the items
            // cannot build on other symbols of the art folder.
            auto table = std::make_shared<art::SymbolTable>();
            auto symbol = std::make_shared<const art::SymbolDef>(std::move(parsed.front()));
            table->symbols[name] = symbol;
            art::ArtFormat::checkLibrary(art::LibraryDef{{*symbol}, {}});
            // Fonts load only for pictures that write text.
            const bool writesText = std::any_of(recipe["items"].begin(), recipe["items"].end(), [](const PictureJson& item) {
                return item.is_object() && item.contains("kind") && item["kind"] == "text";
            });
            if (writesText)
                pictureFonts(sourceFolder);
            auto instance = art::SymbolInstance::create(table, symbol);
            if (!instance)
                throw PictureRecipeError{"its items cannot be drawn"};
            bitmap->drawWithQuality(*instance, std::nullopt, std::nullopt, std::nullopt, true, "best");
        }
        const rt::ByteArrayPtr png = formats::images::PNGEncoder::encode(*bitmap);
        art::SymbolDef picture;
        picture.name = name;
        picture.base = art::SymbolBase::BitmapData;
        // The same path is the key in files, which is how ArtCompiler::compile finds the bytes
        // without looking on disk. A name with folders works too: "sky/dawn" gives
        // "pictures/sky/dawn.png".
        picture.file = "pictures/" + name + ".png";
        picture.sourceFile = fileName;
        files[picture.file] = std::vector<uint8_t>(png->data(), png->data() + png->length());
        return picture;
    } catch (const PictureRecipeError& error) {
        // The place begins with the file name, by which paint sees that it need not add the file
        // again.
        throw PictureRecipeError{place + ": " + error.message};
    } catch (const art::ArtFormatError& error) {
        throw PictureRecipeError{error.what()};
    }
}

} // namespace

std::vector<art::SymbolDef> ArtPictures::paint(const std::filesystem::path& sourceFolder,
                                               std::map<std::string, std::vector<uint8_t>>& files) {
    std::vector<art::SymbolDef> pictures;
    const std::filesystem::path folder = sourceFolder / "pictures";
    std::error_code error;
    // Pictures are optional: without the folder the result is empty and no fault is raised.
    if (!std::filesystem::is_directory(folder, error))
        return pictures;
    // Shared by all the lists, so a name used again in another file is refused as well; both
    // pictures would claim the same path in files.
    std::set<std::string> names;
    for (const std::string& file : FileIo::listFiles(folder)) {
        if (file.find('/') != std::string::npos || !file.ends_with(".json"))
            continue;
        const std::filesystem::path path = folder / file;
        const std::vector<uint8_t> bytes = FileIo::readBytes(path);
        const PictureJson list = PictureJson::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (list.is_discarded() || !list.is_array())
            throw ContentError(path.generic_string() + ": must be a JSON list of picture recipes");
        for (const PictureJson& recipe : list) {
            try {
                art::SymbolDef picture = paintPicture(recipe, path.generic_string(), sourceFolder, files);
                if (!names.insert(picture.name).second)
                    throw ContentError(path.generic_string() + ": picture " + picture.name + " is given twice");
                pictures.push_back(std::move(picture));
            } catch (const PictureRecipeError& failure) {
                // Faults found before the picture's name is known lack the file, and so may format
                // errors; it is put in front only where the message does not already start with
                // it.
                throw ContentError(failure.message.starts_with(path.generic_string())
                                       ? failure.message
                                       : path.generic_string() + ": " + failure.message);
            }
        }
    }
    return pictures;
}

} // namespace contentc
