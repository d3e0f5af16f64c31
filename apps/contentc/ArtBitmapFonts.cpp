/*
 * Renders bitmap fonts from JSON recipes: for each recipe, a PNG page of glyphs and an XML
 * descriptor that says where each glyph lies and how it is placed. render walks the recipe files
 * and calls renderFontRecipe, which checks the recipe, rasterises its characters with FreeType,
 * draws the outline, packs the glyphs and writes both results into the caller's file map with a
 * symbol for each. Problems in a recipe are thrown as FontRecipeError, gain the font's name in
 * renderFontRecipe, and leave render as a ContentError that names the recipe file.
 */
#include "contentc/ArtBitmapFonts.h"

#include "contentc/ContentError.h"
#include "contentc/FileIo.h"

#include "formats/digest/MD5.h"
#include "formats/images/PNGEncoder.h"
#include "rt/amf/ByteArray.h"
#include "rt/image/BitmapData.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <span>

namespace contentc {

namespace {

using FontRecipeJson = nlohmann::json;

// Thrown inside this file only. It does not derive from std::exception, so a handler for that type
// would miss it; render has to catch and convert it.
struct FontRecipeError {
    std::string message;
};

// One character on the page. The offsets say where its picture goes relative to the pen and the
// top of the line; x and y are its place on the page and stay 0 until the packing step. Width 0
// marks a character without ink, such as a space, which has an advance but no pixels.
struct FontRecipeGlyph {
    uint32_t codePoint = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int x = 0;
    int y = 0;
    // Straight ARGB, width × height.
    std::vector<uint32_t> pixels;
};

// Returns 0xRRGGBB with no alpha: "#FF8000" gives 0xFF8000. A value that is no string is treated
// as empty text and so fails the same check. The digits are checked first, so stoul has nothing to
// throw about.
uint32_t fontRecipeColor(const FontRecipeJson& value, const std::string& key) {
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw FontRecipeError{"\"" + key + "\" must be a colour \"#RRGGBB\""};
    return static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

// Merges the ranges into one ascending list without duplicates: "0041-0043" with "0042" gives
// 0x41, 0x42, 0x43. That order carries through to the descriptor's char entries.
std::vector<uint32_t> fontRecipeCodePoints(const FontRecipeJson& ranges) {
    if (!ranges.is_array() || ranges.empty())
        throw FontRecipeError{"\"ranges\" must be a list of \"XXXX\" or \"XXXX-YYYY\""};
    std::set<uint32_t> points;
    for (const FontRecipeJson& range : ranges) {
        const std::string text = range.is_string() ? range.get<std::string>() : std::string();
        const size_t dash = text.find('-');
        const std::string first = text.substr(0, dash), last = dash == std::string::npos ? first : text.substr(dash + 1);
        // Six digits at most always fit 32 bits. Malformed ranges end here as well: "0041-" leaves
        // an empty second part, and "41-42-43" leaves "42-43", whose dash is no hex digit.
        const auto hex = [&](const std::string& digits) -> uint32_t {
            if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                throw FontRecipeError{"bad range \"" + text + "\""};
            return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
        };
        const uint32_t from = hex(first), to = hex(last);
        // The order matters: from > to is ruled out first, so the unsigned difference cannot wrap.
        // The size test stops a huge range before the loop below would fill the set with it.
        if (from > to || to > 0x10FFFF || to - from >= static_cast<uint32_t>(ArtBitmapFonts::kMaxGlyphs))
            throw FontRecipeError{"bad range \"" + text + "\""};
        for (uint32_t point = from; point <= to; ++point)
            points.insert(point);
        // Checked after each range, on the merged set, so overlapping ranges count their shared
        // characters once.
        if (points.size() > static_cast<size_t>(ArtBitmapFonts::kMaxGlyphs))
            throw FontRecipeError{"more than " + std::to_string(ArtBitmapFonts::kMaxGlyphs) + " characters"};
    }
    return {points.begin(), points.end()};
}

// Looks in the source folder first, then in the "fonts" folder beside it, so a file in the source
// folder wins over one of the same name there. Separators and dot names are refused to keep the
// lookup within these two folders.
std::filesystem::path fontRecipeFile(const std::filesystem::path& sourceFolder, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..")
        throw FontRecipeError{"\"font\" must be a plain file name"};
    for (const std::filesystem::path& candidate : {sourceFolder / name, sourceFolder.parent_path() / "fonts" / name}) {
        std::error_code error;
        // The form with an error code does not throw, so a folder that is missing or cannot be
        // read just moves the search on to the next candidate.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    throw FontRecipeError{"no font file \"" + name + "\" in " + sourceFolder.generic_string() + " or " +
                          (sourceFolder.parent_path() / "fonts").generic_string()};
}

// Frees the FreeType library and face on every way out.
struct FontRecipeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FontRecipeFace() {
        // The face goes first, because FT_Done_FreeType also destroys the faces of its library.
        // The null checks cover a failure halfway, when there is a library but no face yet.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// Escapes text for an attribute in double quotes, so an apostrophe may stay as it is. Other bytes,
// UTF-8 included, pass unchanged.
std::string fontRecipeXmlText(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        switch (character) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += character;
        }
    }
    return escaped;
}

// Works on one recipe from checks to finished files. The map and the symbol list are touched only
// in the last lines, so a recipe that fails leaves nothing of itself in either.
void renderFontRecipe(const FontRecipeJson& recipe, const std::filesystem::path& sourceFolder,
                      std::vector<art::SymbolDef>& symbols, std::map<std::string, std::vector<uint8_t>>& files) {
    if (!recipe.is_object())
        throw FontRecipeError{"a recipe must be an object"};
    // A misspelt key stops the build instead of silently leaving its default in force.
    for (const auto& [key, value] : recipe.items()) {
        if (key != "file" && key != "font" && key != "size" && key != "ranges" && key != "color" && key != "outline")
            throw FontRecipeError{"unknown key \"" + key + "\""};
    }
    const std::string file = recipe.value("file", std::string());
    // The name goes unescaped into the XML, the file paths and the symbol names, so only
    // characters that are harmless in all three pass. It is checked ahead of the try block because
    // the handler puts it in front of each message.
    if (file.empty() || file.size() > 64 ||
        file.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::string::npos)
        throw FontRecipeError{"\"file\" must be a name of letters, digits and _"};
    try {
        if (!recipe.contains("size") || !recipe["size"].is_number_integer())
            throw FontRecipeError{"\"size\" must be a whole number of pixels"};
        const int64_t size = recipe["size"].get<int64_t>();
        if (size < 4 || size > ArtBitmapFonts::kMaxSize)
            throw FontRecipeError{"\"size\" must be 4 to " + std::to_string(ArtBitmapFonts::kMaxSize)};
        // Missing ranges are passed as a null value, which fontRecipeCodePoints refuses like any
        // other value that is no list; there is no default set of characters.
        const std::vector<uint32_t> codePoints = fontRecipeCodePoints(recipe.contains("ranges") ? recipe["ranges"] : FontRecipeJson());
        // Fill falls back to white, the outline's colour to black.
        const uint32_t fill = recipe.contains("color") ? fontRecipeColor(recipe["color"], "color") : 0xFFFFFF;
        int outline = 0;
        uint32_t outlineColor = 0;
        if (recipe.contains("outline")) {
            const FontRecipeJson& value = recipe["outline"];
            if (!value.is_object() || !value.contains("width") || !value["width"].is_number_integer())
                throw FontRecipeError{"\"outline\" needs a whole \"width\""};
            const int64_t width = value["width"].get<int64_t>();
            if (width < 0 || width > ArtBitmapFonts::kMaxOutline)
                throw FontRecipeError{"\"outline\".width must be 0 to " + std::to_string(ArtBitmapFonts::kMaxOutline)};
            outline = static_cast<int>(width);
            outlineColor = value.contains("color") ? fontRecipeColor(value["color"], "outline.color") : 0;
        }
        const std::filesystem::path fontPath = fontRecipeFile(sourceFolder, recipe.value("font", std::string()));
        // FT_New_Memory_Face does not copy the font, so these bytes must outlive the face.
        // Declared before ft, they are destroyed after it; swapping the two would leave the face
        // reading freed memory as it closes.
        const std::vector<uint8_t> fontBytes = FileIo::readBytes(fontPath);

        FontRecipeFace ft;
        if (FT_Init_FreeType(&ft.library) != 0)
            throw FontRecipeError{"FreeType does not start"};
        if (FT_New_Memory_Face(ft.library, fontBytes.data(), static_cast<FT_Long>(fontBytes.size()), 0, &ft.face) != 0)
            throw FontRecipeError{fontPath.generic_string() + " is no font FreeType reads"};
        // Width 0 tells FreeType to use the same size as the height.
        if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(size)) != 0)
            throw FontRecipeError{fontPath.generic_string() + " has no size " + std::to_string(size)};
        // FreeType's metrics are in 1/64 pixel, so ">> 6" gives whole pixels: 1216 becomes 19. The
        // outline adds its width above and below the line, and base, the baseline's distance from
        // the line's top, moves down by the upper part.
        const int ascender = static_cast<int>(ft.face->size->metrics.ascender >> 6);
        const int lineHeight = static_cast<int>(ft.face->size->metrics.height >> 6) + 2 * outline;
        const int base = ascender + outline;

        std::vector<FontRecipeGlyph> glyphs;
        for (const uint32_t codePoint : codePoints) {
            const FT_UInt index = FT_Get_Char_Index(ft.face, codePoint);
            // Index 0 is the font's "missing glyph" picture. Failing here keeps placeholder boxes
            // out of the page and names the character to drop from the ranges.
            if (index == 0) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", codePoint);
                throw FontRecipeError{fontPath.filename().generic_string() + " has no glyph for " + hex};
            }
            if (FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER) != 0)
                throw FontRecipeError{"a glyph of " + fontPath.filename().generic_string() + " does not render"};
            const FT_GlyphSlot slot = ft.face->glyph;
            const FT_Bitmap& coverage = slot->bitmap;
            // The ink lookup below reads one byte of coverage per pixel, which holds for this mode
            // alone; a font with embedded one-bit pictures, for example, would be misread.
            if (coverage.pixel_mode != FT_PIXEL_MODE_GRAY)
                throw FontRecipeError{"a glyph of " + fontPath.filename().generic_string() + " is no grey bitmap"};
            FontRecipeGlyph glyph;
            glyph.codePoint = codePoint;
            // The advance leaves the outline out, so letters keep the font's own spacing and the
            // outlines of neighbours may overlap.
            glyph.xAdvance = static_cast<int>(slot->advance.x >> 6);
            const int inkWidth = static_cast<int>(coverage.width), inkHeight = static_cast<int>(coverage.rows);
            // A character without ink skips all drawing but is still added, since the descriptor
            // needs its advance.
            if (inkWidth > 0 && inkHeight > 0) {
                // The box grows by the outline on all sides, and the offsets move back by as much
                // to keep the ink in place. With ascender 19, outline 2 and bitmap_top 14, base is
                // 21 and yOffset 21 - 14 - 2 = 5; the ink starts two rows into the box, at 7,
                // which is 14 above the baseline.
                glyph.width = inkWidth + 2 * outline;
                glyph.height = inkHeight + 2 * outline;
                glyph.xOffset = slot->bitmap_left - outline;
                glyph.yOffset = base - slot->bitmap_top - outline;
                // Coverage from 0 to 1 at a point of the grown box. Points outside FreeType's
                // bitmap give 0, so the disc search below may step over the edge freely. Rows lie
                // pitch bytes apart, which can be more than the width.
                const auto ink = [&](int x, int y) -> double {
                    x -= outline, y -= outline;
                    if (x < 0 || y < 0 || x >= inkWidth || y >= inkHeight)
                        return 0;
                    return coverage.buffer[static_cast<size_t>(y) * static_cast<size_t>(std::abs(coverage.pitch)) +
                                           static_cast<size_t>(x)] / 255.0;
                };
                glyph.pixels.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
                for (int y = 0; y < glyph.height; ++y) {
                    for (int x = 0; x < glyph.width; ++x) {
                        const double inside = ink(x, y);
                        // The outline: the glyph grown by a disc of the outline's width.
                        double around = 0;
                        // Takes the strongest coverage within the disc and stops adding rows once
                        // it is full. The extra "+ outline" in the test rounds the disc out: with
                        // width 1 the limit is 2, so diagonal neighbours (1 + 1) count; with width
                        // 2 it is 6, so (2,1) counts and the corner (2,2) does not.
                        for (int dy = -outline; dy <= outline && around < 1; ++dy) {
                            for (int dx = -outline; dx <= outline; ++dx) {
                                if (dx * dx + dy * dy <= outline * outline + outline)
                                    around = std::max(around, ink(x + dx, y + dy));
                            }
                        }
                        // The fill laid over the outline: the outline shows only where the fill
                        // leaves room. With inside 0.25 and around 1, alpha is 0.25 + 0.75 = 1,
                        // and a white fill over black gives 255 * 0.25 = 63.75, stored as 64.
                        const double alpha = inside + around * (1 - inside);
                        uint32_t argb = 0;
                        // Guards the division by alpha below, which turns the weighted sum back
                        // into a straight colour. Pixels with no coverage stay 0.
                        if (alpha > 0) {
                            const auto channel = [&](int shift) {
                                const double value = (((fill >> shift) & 0xFF) * inside +
                                                      ((outlineColor >> shift) & 0xFF) * around * (1 - inside)) / alpha;
                                return static_cast<uint32_t>(std::clamp(value + 0.5, 0.0, 255.0)) << shift;
                            };
                            argb = (static_cast<uint32_t>(std::clamp(alpha * 255 + 0.5, 0.0, 255.0)) << 24) |
                                   channel(16) | channel(8) | channel(0);
                        }
                        glyph.pixels[static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + static_cast<size_t>(x)] = argb;
                    }
                }
            }
            glyphs.push_back(std::move(glyph));
        }

        // Shelf packing, tallest first, one pixel apart; the page is as tall as a power of two needs.
        std::vector<FontRecipeGlyph*> order;
        // The packing sorts pointers, so glyphs itself stays in code point order for the
        // descriptor. The pointers hold because the vector no longer grows. The stable sort keeps
        // equal heights in that same order, so the layout depends on the input alone.
        for (FontRecipeGlyph& glyph : glyphs)
            order.push_back(&glyph);
        std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->height > b->height; });
        // The pen starts at 1, which leaves an empty pixel at the page's left and top edges.
        int penX = 1, penY = 1, shelf = 0;
        for (FontRecipeGlyph* glyph : order) {
            if (glyph->width == 0)
                continue;
            // Counts the empty pixel on both sides. Such a glyph would not fit even at the start
            // of a new shelf.
            if (glyph->width + 2 > ArtBitmapFonts::kPageWidth)
                throw FontRecipeError{"a glyph is wider than the page"};
            // Starts a new shelf below the tallest glyph of this one. On a page 64 wide, two
            // glyphs of 30 fit (1 + 30 + 1 = 32, then 32 + 30 + 1 = 63), and a third goes to the
            // next shelf.
            if (penX + glyph->width + 1 > ArtBitmapFonts::kPageWidth) {
                penX = 1;
                penY += shelf + 1;
                shelf = 0;
            }
            glyph->x = penX;
            glyph->y = penY;
            penX += glyph->width + 1;
            shelf = std::max(shelf, glyph->height);
        }
        int pageHeight = 16;
        // Includes the last shelf and an empty row below it: penY 43 with shelf 20 needs 64 and
        // stays at 64, while shelf 21 needs 65 and doubles the page to 128. A font with no ink at
        // all still gets a page 16 high.
        while (pageHeight < penY + shelf + 1)
            pageHeight *= 2;
        if (pageHeight > ArtBitmapFonts::kMaxPageHeight)
            throw FontRecipeError{"the glyphs do not fit a page of " + std::to_string(ArtBitmapFonts::kPageWidth) + "x" +
                                  std::to_string(ArtBitmapFonts::kMaxPageHeight)};
        auto page = rt::BitmapData::create(ArtBitmapFonts::kPageWidth, pageHeight, true, 0);
        // Glyphs without ink have height 0, so nothing is drawn for them.
        for (const FontRecipeGlyph& glyph : glyphs) {
            for (int y = 0; y < glyph.height; ++y) {
                for (int x = 0; x < glyph.width; ++x)
                    page->setPixel32(glyph.x + x, glyph.y + y,
                                     glyph.pixels[static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + static_cast<size_t>(x)]);
            }
        }
        const rt::ByteArrayPtr pngBytes = formats::images::PNGEncoder::encode(*page);
        const std::vector<uint8_t> png(pngBytes->data(), pngBytes->data() + pngBytes->length());

        // The style is added unless it is the plain one: family "Sans" with style "Bold" becomes
        // "Sans Bold", with "Regular" it stays "Sans". Both names come from the font file and may
        // be null, hence the checks, and may hold markup characters, hence the escaping below.
        std::string face = ft.face->family_name ? ft.face->family_name : "font";
        if (ft.face->style_name && std::string_view(ft.face->style_name) != "Regular" &&
            std::string_view(ft.face->style_name) != "Book")
            face += std::string(" ") + ft.face->style_name;
        std::string xml = "<?xml version=\"1.0\"?>\n<font>\n";
        xml += "  <info face=\"" + fontRecipeXmlText(face) + "\" size=\"" + std::to_string(size) + "\" bold=\"" +
               ((ft.face->style_flags & FT_STYLE_FLAG_BOLD) ? "1" : "0") +
               "\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" padding=\"" +
               std::to_string(outline) + "," + std::to_string(outline) + "," + std::to_string(outline) + "," +
               std::to_string(outline) + "\" spacing=\"1,1\"/>\n";
        xml += "  <common lineHeight=\"" + std::to_string(lineHeight) + "\" base=\"" + std::to_string(base) +
               "\" scaleW=\"" + std::to_string(ArtBitmapFonts::kPageWidth) + "\" scaleH=\"" + std::to_string(pageHeight) +
               "\" pages=\"1\" packed=\"0\"/>\n";
        // The page is named without a folder, because the descriptor and the PNG are stored side
        // by side under "bitmapfonts/".
        xml += "  <pages>\n    <page id=\"0\" file=\"" + file + ".png\"/>\n  </pages>\n";
        xml += "  <chars count=\"" + std::to_string(glyphs.size()) + "\">\n";
        // Each requested character gets an entry, also those without ink, so the count above
        // matches.
        for (const FontRecipeGlyph& glyph : glyphs) {
            xml += "    <char id=\"" + std::to_string(glyph.codePoint) + "\" x=\"" + std::to_string(glyph.x) + "\" y=\"" +
                   std::to_string(glyph.y) + "\" width=\"" + std::to_string(glyph.width) + "\" height=\"" +
                   std::to_string(glyph.height) + "\" xoffset=\"" + std::to_string(glyph.xOffset) + "\" yoffset=\"" +
                   std::to_string(glyph.yOffset) + "\" xadvance=\"" + std::to_string(glyph.xAdvance) +
                   "\" page=\"0\" chnl=\"15\"/>\n";
        }
        xml += "  </chars>\n";
        // Gathered apart from the XML because the count stands in the opening tag and is known
        // only after the loop.
        std::string kernings;
        size_t kerningCount = 0;
        if (FT_HAS_KERNING(ft.face)) {
            for (const FontRecipeGlyph& left : glyphs) {
                // Pairs grow with the square of the characters, so only code points up to 0x7E
                // take part: at most 127 by 127 lookups, however many characters the recipe asks
                // for.
                if (left.codePoint > 0x7E)
                    continue;
                for (const FontRecipeGlyph& right : glyphs) {
                    if (right.codePoint > 0x7E)
                        continue;
                    FT_Vector delta{};
                    // Kerning is in 1/64 pixel as well: -128 becomes -2, which draws the pair two
                    // pixels closer. Pairs that FreeType cannot look up or that come to zero
                    // pixels are left out.
                    if (FT_Get_Kerning(ft.face, FT_Get_Char_Index(ft.face, left.codePoint),
                                       FT_Get_Char_Index(ft.face, right.codePoint), FT_KERNING_DEFAULT, &delta) != 0 ||
                        (delta.x >> 6) == 0)
                        continue;
                    kernings += "    <kerning first=\"" + std::to_string(left.codePoint) + "\" second=\"" +
                                std::to_string(right.codePoint) + "\" amount=\"" + std::to_string(delta.x >> 6) + "\"/>\n";
                    ++kerningCount;
                }
            }
        }
        // With no pairs the whole element is left out.
        if (kerningCount > 0)
            xml += "  <kernings count=\"" + std::to_string(kerningCount) + "\">\n" + kernings + "  </kernings>\n";
        xml += "</font>\n";
        const std::vector<uint8_t> descriptor(xml.begin(), xml.end());

        art::SymbolDef descriptorSymbol;
        // The digest of the contents is part of both symbol names, so a changed font gets new
        // names while an unchanged one keeps them.
        descriptorSymbol.name = file + "_fnt$" + formats::digest::MD5::hashBinary(std::span<const uint8_t>(descriptor));
        descriptorSymbol.base = art::SymbolBase::ByteArray;
        descriptorSymbol.file = "bitmapfonts/" + file + ".fnt";
        art::SymbolDef pageSymbol;
        pageSymbol.name = file + "_png$" + formats::digest::MD5::hashBinary(std::span<const uint8_t>(png));
        pageSymbol.base = art::SymbolBase::Bitmap;
        pageSymbol.file = "bitmapfonts/" + file + ".png";
        // Must come before the writes below, which would replace the earlier font's files without
        // a word. It also catches the same name used in two recipe files, as both share the map.
        if (files.contains(descriptorSymbol.file))
            throw FontRecipeError{"\"" + file + "\" is given twice"};
        files[descriptorSymbol.file] = descriptor;
        files[pageSymbol.file] = png;
        symbols.push_back(std::move(descriptorSymbol));
        symbols.push_back(std::move(pageSymbol));
    } catch (const FontRecipeError& error) {
        // Rethrown with the font's name, since one recipe file may hold many fonts. Errors of
        // other types, such as those from reading files, pass through as they are.
        throw FontRecipeError{"bitmap font " + file + ": " + error.message};
    }
}

} // namespace

// Adds the rendered files to the caller's map and returns their symbols, descriptor before page
// for each font. The first bad recipe ends it with a ContentError, and the map then still holds
// the fonts finished before it.
std::vector<art::SymbolDef> ArtBitmapFonts::render(const std::filesystem::path& sourceFolder,
                                                   std::map<std::string, std::vector<uint8_t>>& files) {
    std::vector<art::SymbolDef> symbols;
    const std::filesystem::path folder = sourceFolder / "bitmapfonts";
    std::error_code error;
    // Recipes are optional: without the folder the result is empty and the map is left alone.
    if (!std::filesystem::is_directory(folder, error))
        return symbols;
    for (const std::string& file : FileIo::listFiles(folder)) {
        // Takes only JSON files directly in the folder; a "/" in the listed name means a
        // subfolder.
        if (file.find('/') != std::string::npos || !file.ends_with(".json"))
            continue;
        const std::filesystem::path path = folder / file;
        const std::vector<uint8_t> bytes = FileIo::readBytes(path);
        // With exceptions turned off, broken JSON gives a discarded value, so a syntax error and a
        // wrong top-level type share one message.
        const FontRecipeJson list = FontRecipeJson::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (list.is_discarded() || !list.is_array())
            throw ContentError(path.generic_string() + ": must be a JSON list of bitmap-font recipes");
        for (const FontRecipeJson& recipe : list) {
            try {
                // Remembers where this recipe's symbols begin, so the loop below stamps the recipe
                // file on the new ones and leaves those of earlier files as they are.
                const size_t first = symbols.size();
                renderFontRecipe(recipe, sourceFolder, symbols, files);
                for (size_t index = first; index < symbols.size(); ++index)
                    symbols[index].sourceFile = path.generic_string();
            } catch (const FontRecipeError& failure) {
                throw ContentError(path.generic_string() + ": " + failure.message);
            }
        }
    }
    return symbols;
}

} // namespace contentc
