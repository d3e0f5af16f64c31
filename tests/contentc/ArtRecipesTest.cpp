// Pictures and bitmap fonts that contentc makes from recipes.
#include "contentc/ArtCompiler.h"
#include "contentc/ContentError.h"

#include "art/SymbolTable.h"
#include "formats/digest/MD5.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/XML.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

using contentc::ArtCompiler;
using contentc::ContentError;
using vex::test::TempDir;

// Compiles the folder and reads the resulting bytes back as an archive, so the tests check what a
// reader gets, not the compiler's inner state. A failed read is recorded with EXPECT, because
// ASSERT cannot be used in a function that returns a value. The null table is then returned, and
// callers must check it with ASSERT_TRUE before following it.
std::shared_ptr<art::SymbolTable> compileArtRecipes(const TempDir& source) {
    std::string error;
    auto table = art::ArtArchive::read(ArtCompiler::compile(source.path()), "library", error);
    EXPECT_TRUE(table) << error;
    return table;
}

// Returns the message of the ContentError, or a marker when the folder compiles. The marker
// contains no recipe path, so a recipe that is wrongly accepted fails the callers' search for the
// file name instead of passing. An exception of another type is not caught here and fails the test
// by itself.
std::string artRecipeFault(const TempDir& source) {
    try {
        static_cast<void>(ArtCompiler::compile(source.path()));
    } catch (const ContentError& error) {
        return error.what();
    }
    return "(compiled)";
}

TEST(ArtRecipes, PicturesArePaintedAtTheirSizeTheSameEachTime) {
    TempDir source;
    source.write("symbols/a.json", R"([{"name": "AnyMC"}])");
    // The path is a rectangle from x 10 to 30 and y 10 to 20 inside a picture of 40 by 30. That
    // leaves (20, 15) in its middle and (0, 29) outside it, on the bottom row of the sky.
    source.write("pictures/p.json", R"([
      {"name": "skyData", "size": [40, 30], "sky": ["#000000", "#0000FF"],
       "stars": {"count": 20, "seed": 7, "colors": ["#FFFFFF"]},
       "items": [{"kind": "shape", "path": "M10 10 H30 V20 H10 Z", "fill": "#FF0000"}]}
    ])");
    const auto table = compileArtRecipes(source);
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->bitmaps.contains("skyData"));
    const auto& picture = *table->bitmaps.at("skyData")->get();
    EXPECT_EQ(picture.width(), 40);
    EXPECT_EQ(picture.height(), 30);
    // Pixels are read as alpha, red, green, blue from the top byte down, so this is opaque red.
    // The shape has to cover both the sky and any star that falls on the same spot.
    EXPECT_EQ(picture.getPixel32(20, 15), 0xFFFF0000u);
    // The sky runs from black at the top to blue at the bottom.
    EXPECT_EQ(picture.getPixel32(0, 29) & 0xFF, 0xFFu);
    // A picture must be listed as a symbol as well as in the bitmaps, and its base tells a plain
    // BitmapData from the Bitmap that a font page gets.
    EXPECT_EQ(table->find("skyData")->base, art::SymbolBase::BitmapData);
    // Compares two whole archives byte for byte. The stars are scattered from the recipe's seed,
    // so a position drawn from anything that changes between runs would show here.
    EXPECT_EQ(ArtCompiler::compile(source.path()), ArtCompiler::compile(source.path()));
}

TEST(ArtRecipes, BadPictureRecipesNameFileAndPicture) {
    struct Case {
        const char* recipe;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"name": "p", "size": [0, 10]})", "picture p: \"size\" must be 1 to 4096 a side"},
        {R"({"name": "p", "size": [10, 10], "glow": 1})", "picture p: unknown key \"glow\""},
        {R"({"name": "p", "size": [10, 10], "sky": ["blue"]})", "picture p: \"sky\" must be a colour"},
        {R"({"name": "p", "size": [10, 10], "stars": {"count": 1000000, "colors": ["#FFFFFF"]}})",
         "picture p: \"stars\".count must be 0 to 100000"},
        {R"({"name": "p", "size": [10, 10], "items": [{"kind": "shape", "path": "M0 0 Q"}]})", "p"},
    };
    for (const Case& c : cases) {
        TempDir source;
        source.write("symbols/a.json", R"([{"name": "AnyMC"}])");
        // A recipe file holds an array, so the single recipe is wrapped in brackets before it is
        // written.
        source.write("pictures/bad.json", std::string("[") + c.recipe + "]");
        const std::string fault = artRecipeFault(source);
        EXPECT_NE(fault.find("pictures/bad.json"), std::string::npos) << fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

TEST(ArtRecipes, BitmapFontsAreAPairNamedByTheirBytes) {
    TempDir source;
    source.write("symbols/a.json", R"([{"name": "AnyMC"}])");
    std::filesystem::copy_file(vex::test::bundledFontFolder() / "DejaVuSans-Bold.ttf",
                               source.file("DejaVuSans-Bold.ttf"));
    // Ranges are hexadecimal code points with both ends included: 0030-003A gives the ten digits
    // and the colon, and 0416 adds one more, which makes 12 characters.
    source.write("bitmapfonts/f.json", R"([
      {"file": "digits", "font": "DejaVuSans-Bold.ttf", "size": 20, "ranges": ["0030-003A", "0416"],
       "outline": {"width": 1, "color": "#000000"}}
    ])");
    const auto table = compileArtRecipes(source);
    ASSERT_TRUE(table);
    std::string descriptorName, pageName;
    // The names end in a hash of the contents, which the test does not know beforehand, so both
    // symbols are found by the part up to the dollar sign.
    for (const auto& [name, symbol] : table->symbols) {
        if (name.starts_with("digits_fnt$"))
            descriptorName = name;
        if (name.starts_with("digits_png$"))
            pageName = name;
    }
    // Both names must have been found before they serve as keys in the lookups below.
    ASSERT_FALSE(descriptorName.empty());
    ASSERT_FALSE(pageName.empty());
    EXPECT_EQ(table->find(descriptorName)->base, art::SymbolBase::ByteArray);
    EXPECT_EQ(table->find(pageName)->base, art::SymbolBase::Bitmap);
    const std::vector<uint8_t>& descriptor = *table->files.at(descriptorName);
    // The name is recomputed from the stored descriptor, so a change in its bytes must also change
    // the name it is found under.
    EXPECT_EQ(descriptorName, "digits_fnt$" + formats::digest::MD5::hashBinary(std::span<const uint8_t>(descriptor)));

    // Every character has its rectangle on the page, and its ink is there.
    const auto xml = rt::XML::parse(std::string_view(reinterpret_cast<const char*>(descriptor.data()), descriptor.size()));
    const auto& page = *table->bitmaps.at(pageName)->get();
    // Collected in the order of the descriptor, so the comparison at the end also catches a
    // character that is missing, repeated or out of place.
    std::vector<int> ids;
    for (const pugi::xml_node& glyph : xml->root().child("chars").children("char")) {
        ids.push_back(glyph.attribute("id").as_int());
        const int x = glyph.attribute("x").as_int(), y = glyph.attribute("y").as_int();
        const int width = glyph.attribute("width").as_int(), height = glyph.attribute("height").as_int();
        // The rectangle is checked against the page first, since the scan below reads every pixel
        // position inside it until it meets ink.
        ASSERT_LE(x + width, page.width());
        ASSERT_LE(y + height, page.height());
        // Ink is a pixel whose alpha, the top byte, is not zero. The black outline therefore
        // counts as well as the fill, and one such pixel ends both loops.
        bool hasInk = false;
        for (int py = y; py < y + height && !hasInk; ++py) {
            for (int px = x; px < x + width && !hasInk; ++px)
                hasInk = (page.getPixel32(px, py) >> 24) != 0;
        }
        EXPECT_TRUE(hasInk) << glyph.attribute("id").as_int();
    }
    // The characters '0' to ':' are the codes 0x30 to 0x3A, so the list follows the order of the
    // ranges in the recipe.
    EXPECT_EQ(ids, (std::vector<int>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', 0x416}));
    EXPECT_GT(xml->root().child("common").attribute("lineHeight").as_int(), 20);
}

TEST(ArtRecipes, BadBitmapFontRecipesAreRefused) {
    struct Case {
        const char* recipe;
        const char* fault;
    };
    // Each fault text is only a part of the message, since the file name is checked separately.
    // The widest range here, 0000-FFFF, asks for 65536 code points and is refused as a range.
    const Case cases[] = {
        {R"({"file": "f", "font": "DejaVuSans-Bold.ttf", "size": 20, "ranges": ["4E00"]})", "has no glyph for U+4E00"},
        {R"({"file": "f", "font": "../DejaVuSans-Bold.ttf", "size": 20, "ranges": ["0030"]})",
         "\"font\" must be a plain file name"},
        {R"({"file": "f", "font": "Missing.ttf", "size": 20, "ranges": ["0030"]})", "no font file \"Missing.ttf\""},
        {R"({"file": "f", "font": "DejaVuSans-Bold.ttf", "size": 2, "ranges": ["0030"]})", "\"size\" must be 4 to 256"},
        {R"({"file": "f", "font": "DejaVuSans-Bold.ttf", "size": 20, "ranges": ["0000-FFFF"]})", "bad range"},
        {R"({"file": "a/b", "font": "DejaVuSans-Bold.ttf", "size": 20, "ranges": ["0030"]})",
         "\"file\" must be a name of letters, digits and _"},
    };
    for (const Case& c : cases) {
        TempDir source;
        source.write("symbols/a.json", R"([{"name": "AnyMC"}])");
        // The font is present in every case, even the one that asks for Missing.ttf, so a refusal
        // comes from the recipe and not from a folder without fonts.
        std::filesystem::copy_file(vex::test::bundledFontFolder() / "DejaVuSans-Bold.ttf",
                                   source.file("DejaVuSans-Bold.ttf"));
        source.write("bitmapfonts/bad.json", std::string("[") + c.recipe + "]");
        const std::string fault = artRecipeFault(source);
        EXPECT_NE(fault.find("bitmapfonts/bad.json"), std::string::npos) << fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

} // namespace
