// The bundled library against the manifest and the HUD's art-name table.
#include "artlib/ArtTool.h"

#include "art/ArtFormat.h"
#include "art/ArtLibrary.h"
#include "art/ArtManifest.h"
#include "art/SymbolInstance.h"
#include "art/SymbolTable.h"
#include "game/hud/HudArtTable.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "rt/text/TextField.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Runs the tool inside the test process and returns what it wrote to its output stream. The exit
// status is checked with a non-fatal EXPECT, so a failing run still returns its text and its error
// text appears in the failure message.
std::string runBundledArtTool(const std::string& command) {
    std::ostringstream output, errors;
    EXPECT_EQ(artlib::ArtTool::run({command, vex::test::artFixture("bundled").string()}, output, errors), 0)
        << errors.str();
    return output.str();
}

// A file that cannot be opened gives an empty vector, not an exception, so the failure shows up in
// whoever reads the bytes.
std::vector<uint8_t> bundledArtBytes() {
    std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

// Returns null when the archive is rejected. ASSERT cannot be used in a function that returns a
// value, so callers assert on the table before dereferencing it.
std::shared_ptr<art::SymbolTable> readBundledArt() {
    const std::vector<uint8_t> bytes = bundledArtBytes();
    std::string error;
    auto table = art::ArtArchive::read(bytes, "bundled", error);
    EXPECT_TRUE(table) << error;
    return table;
}

// dump's lines per symbol: the symbol line's class and the children in order.
struct BundledDumpSymbol {
    // Empty when the symbol line has no " class " part; the tests compare it with the manifest's
    // element and the table's class name.
    std::string element;
    std::vector<std::string> children;
    std::vector<std::string> needs;
};

// Child and need lines carry no symbol name of their own, so they are credited to the last symbol
// line read; the order of lines matters. The map is sorted by name, which the lower_bound search
// for bitmap fonts depends on.
std::map<std::string, BundledDumpSymbol> parseBundledDump(const std::string& dump) {
    std::map<std::string, BundledDumpSymbol> symbols;
    std::istringstream lines(dump);
    std::string line, current;
    while (std::getline(lines, line)) {
        if (line.starts_with("symbol ")) {
            // The name runs from offset 7 to the next space: in "symbol BasicButtonMC MovieClip"
            // that space is at 20, so 13 characters are taken.
            current = line.substr(7, line.find(' ', 7) - 7);
            const size_t classAt = line.find(" class ");
            // Indexing creates the entry even for a symbol with no children, so every symbol line
            // ends up in the map.
            symbols[current].element = classAt == std::string::npos ? "" : line.substr(classAt + 7);
        } else if (line.starts_with("  child ")) {
            symbols[current].children.push_back(line.substr(8));
        } else if (line.starts_with("  need ")) {
            symbols[current].needs.push_back(line.substr(7));
        }
    }
    return symbols;
}

TEST(ArtManifestTool, TheBundledLibraryHoldsEveryNamedSymbol) {
    // The whole line is compared, so adding a symbol or child to the bundle means updating it. The
    // parts add up: 602 + 6 + 3 + 3 + 3 = 617 symbols and 751 + 169 + 746 = 1666 children. Both
    // totals are repeated in other tests below.
    EXPECT_EQ(runBundledArtTool("check"),
              "symbols 617 (MovieClip 602, BitmapData 6, Bitmap 3, ByteArray 3, Font 3); declared children 1666 "
              "(text 751, clip 169, symbol 746); binding names 524; missing 0\n");
}

TEST(ArtManifestTool, DumpListsEveryManifestSymbolAndDeclaredChildInOrder) {
    const auto table = readBundledArt();
    ASSERT_TRUE(table);
    const art::ArtManifest manifest = art::ArtManifest::parse(table->manifest, "manifest.json");
    ASSERT_EQ(manifest.symbols.size(), 617u);
    const std::map<std::string, BundledDumpSymbol> dump = parseBundledDump(runBundledArtTool("dump"));
    size_t declaredLines = 0;
    for (const art::ManifestSymbol& wanted : manifest.symbols) {
        SCOPED_TRACE(wanted.name);
        auto found = dump.find(wanted.name);
        // The library stores a bitmap font under its manifest name plus "$" and a suffix, so an
        // exact lookup misses it. lower_bound gives the first key not less than the name with "$".
        if (wanted.group == "bitmap font")
            found = dump.lower_bound(wanted.name + "$");
        // Must come before found is dereferenced. The matches() check after it is needed because
        // lower_bound may land on an unrelated symbol when the wanted one is absent.
        ASSERT_NE(found, dump.end());
        ASSERT_TRUE(wanted.matches(found->first));
        EXPECT_EQ(found->second.element, wanted.element);
        // Rebuilds the text that dump prints after "child ", a name, a space and a kind, so
        // comparing the two vectors checks names, kinds and order together.
        std::vector<std::string> declared;
        for (const art::ManifestChild& child : wanted.children)
            declared.push_back(child.name + " " + child.kind);
        // The declared children in their order, as check counts them; what
        // the code needs beyond them is listed apart (a chest under its lock).
        EXPECT_EQ(found->second.children, declared);
        declaredLines += found->second.children.size();
    }
    EXPECT_EQ(declaredLines, 1666u) << "the declared children check counts";
    // The chest clip appears as a need line, so it is left out of the 1666 declared children. A
    // missing key makes at() throw, which fails the test.
    EXPECT_EQ(dump.at("LoginBonusChestMC").needs, std::vector<std::string>{"chest clip"});
    EXPECT_TRUE(dump.contains("FusionIconMc"));
    // Symbol names are case sensitive; a lookup that ignored case would find FusionIconMc here.
    EXPECT_FALSE(dump.contains("fusionIconMc"));
    EXPECT_EQ(dump.at("GameOptionsDialogMC").children.at(1), "achievementUiButton AllMissionsButtonMC");
}

// The manifest's element classes agree with the HUD's art-name table for
// every table key that names a library symbol; PurchaseStargemsButtonMC is
// the one button the table lacks.
TEST(ArtManifestTool, ElementClassesAgreeWithTheHudArtTable) {
    // The comparison runs both ways: first each table row whose key is in the library must give
    // the same class, then each library symbol with a class must have a row.
    const std::map<std::string, BundledDumpSymbol> dump = parseBundledDump(runBundledArtTool("dump"));
    size_t matched = 0;
    for (const game::hud::HudArtRow& row : game::hud::HudArtTable::rows()) {
        const auto found = dump.find(std::string(row.key));
        // Table keys that name no library symbol are passed over, not treated as errors.
        if (found == dump.end())
            continue;
        // Without this count the loop would pass silently if the keys stopped matching any symbol
        // at all.
        ++matched;
        EXPECT_EQ(found->second.element, row.className) << row.key;
    }
    // Every element symbol of the library has its row (the star-gem store button's included).
    EXPECT_EQ(matched, 399u);
    // Gathers all the symbols lacking a row so that a failure names them together instead of
    // stopping at the first.
    std::vector<std::string> withoutRow;
    for (const auto& [name, symbol] : dump) {
        if (!symbol.element.empty() && !game::hud::HudArtTable::find(name))
            withoutRow.push_back(name + " " + symbol.element);
    }
    EXPECT_EQ(withoutRow, std::vector<std::string>{});
}

TEST(ArtManifestTool, EverySymbolIsCreatedByNameWithItsDeclaredChildren) {
    // ArtLibrary keeps its contents statically, so the test clears what an earlier one may have
    // loaded, and clears its own load at the end.
    art::ArtLibrary::reset();
    const auto table = readBundledArt();
    ASSERT_TRUE(table);
    // The library is loaded from the file's bytes, while the list of wanted symbols comes from the
    // manifest in the separately read table.
    ASSERT_TRUE(art::ArtLibrary::load(bundledArtBytes(), "bundled"));
    const art::ArtManifest manifest = art::ArtManifest::parse(table->manifest, "manifest.json");
    for (const art::ManifestSymbol& wanted : manifest.symbols) {
        if (wanted.base != art::SymbolBase::MovieClip)
            continue;
        SCOPED_TRACE(wanted.name);
        const auto instance = art::ArtLibrary::create(wanted.name);
        ASSERT_TRUE(instance);
        for (const art::ManifestChild& child : wanted.children) {
            const auto display = instance->child(child.name);
            ASSERT_TRUE(display) << child.name;
            // A text the player types into is an input field, drawn or placeholder.
            if (child.input) {
                // The cast yields null for anything that is not a text field, so a clip standing
                // in for the input is reported before type() is called.
                const auto* field = dynamic_cast<const rt::TextField*>(display.get());
                ASSERT_TRUE(field) << child.name;
                EXPECT_EQ(field->type(), "input") << child.name;
            }
        }
    }
    const auto first = art::ArtLibrary::create("ConfirmationDialogMC");
    const auto second = art::ArtLibrary::create("ConfirmationDialogMC");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->textField("info$infoTitle") && second->textField("info$infoTitle"));
    // Each instance must own its children; with a shared field, text set in one dialog would
    // appear in the other.
    EXPECT_NE(first->textField("info$infoTitle"), second->textField("info$infoTitle"));
    art::ArtLibrary::reset();
}

// The six embedded bitmaps are painted at the sizes the code builds them at.
TEST(ArtManifestTool, AnInputChildIsATextMarkedTrueOrFalse) {
    const auto parsed = art::ArtManifest::parse(
        R"({"symbols": [{"name": "NameDialogMC", "base": "MovieClip", "group": "window", "element": null,
            "children": [{"name": "input", "kind": "text", "input": true}, {"name": "title", "kind": "text"}]}]})",
        "manifest.json");
    ASSERT_EQ(parsed.symbols.size(), 1u);
    EXPECT_TRUE(parsed.symbols[0].children.at(0).input);
    // A child that leaves the flag out reads as false.
    EXPECT_FALSE(parsed.symbols[0].children.at(1).input);
    // One child puts the flag on a clip, the other gives the number 1 where a boolean is required;
    // neither is coerced or ignored.
    for (const char* child : {R"({"name": "input", "kind": "clip", "input": true})",
                              R"({"name": "input", "kind": "text", "input": 1})"}) {
        // The surrounding manifest matches the accepted one above, so the bad child is what causes
        // the exception.
        const std::string json = std::string(R"({"symbols": [{"name": "NameDialogMC", "base": "MovieClip",
            "group": "window", "element": null, "children": [)") + child + "]}]}";
        EXPECT_THROW(art::ArtManifest::parse(json, "manifest.json"), art::ArtFormatError) << child;
    }
}

TEST(ArtManifestTool, BitmapsHaveTheirSizes) {
    const std::string dump = runBundledArtTool("dump");
    // Each string includes the line break, so the size must end there: "1024x768" would otherwise
    // also match "1024x7680".
    for (const char* line : {"symbol splash1024 BitmapData 1024x768\n", "symbol splash1136 BitmapData 1136x640\n",
                             "symbol PveSpaceBackgroundData BitmapData 514x2048\n",
                             "symbol holidayface BitmapData 96x96\n", "symbol specialface1 BitmapData 120x84\n",
                             "symbol specialface2 BitmapData 120x84\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
}

// Reports an unreadable picture without ending the test, so callers assert on the returned bitmap
// before using it.
std::shared_ptr<rt::BitmapData> readArtToolPng(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    const rt::ImageDecoder::Result image = rt::ImageDecoder::decode(bytes);
    EXPECT_TRUE(image.ok()) << image.error;
    return image.bitmap;
}

// Every symbol is on the sheet, inside its cell's margin, with ink in its
// picture and its name's label under it.
TEST(ArtManifestTool, TheContactSheetDrawsEverySymbol) {
    vex::test::TempDir out;
    std::ostringstream output, errors;
    ASSERT_EQ(artlib::ArtTool::run({"sheet", vex::test::artFixture("bundled").string(), "--columns", "24", "--cell",
                                    "128x112", "--out", out.file("sheet.png").string(), "--index",
                                    out.file("sheet.json").string()},
                                   output, errors),
              0)
        << errors.str();
    const auto sheet = readArtToolPng(out.file("sheet.png"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->width(), 24 * 128);
    // With 24 columns, 617 symbols fill 25 rows and leave 17 for a twenty-sixth.
    EXPECT_EQ(sheet->height(), 26 * 112);
    std::ifstream indexFile(out.file("sheet.json"));
    const nlohmann::json index = nlohmann::json::parse(indexFile);
    ASSERT_EQ(index.size(), 617u);
    // This pixel lies inside the first cell's 4 pixel margin, where no picture or label may reach,
    // so it gives the plain sheet colour.
    const uint32_t background = sheet->getPixel32(2, 2);
    for (size_t at = 0; at < index.size(); ++at) {
        const nlohmann::json& entry = index[at];
        SCOPED_TRACE(entry["name"].get<std::string>());
        // Entries fill the sheet row by row in index order: entry 30 is in column 6 of row 1, so
        // its cell starts at (768, 112).
        const int cellX = static_cast<int>(at % 24) * 128, cellY = static_cast<int>(at / 24) * 112;
        const int x = entry["picture"][0], y = entry["picture"][1], w = entry["picture"][2], h = entry["picture"][3];
        // In the first cell the picture must stay within x 4 to 124 and end no lower than the
        // label's top, and the label must end by y 108.
        EXPECT_GE(x, cellX + 4);
        EXPECT_GE(y, cellY + 4);
        EXPECT_LE(x + w, cellX + 128 - 4);
        EXPECT_LE(y + h, entry["label"][1].get<int>());
        EXPECT_LE(entry["label"][1].get<int>() + entry["label"][3].get<int>(), cellY + 112 - 4);
        bool hasInk = false;
        // Both loops end at the first pixel that differs from the background, so an entirely blank
        // picture is the only case that scans the whole box.
        for (int py = y; py < y + h && !hasInk; ++py) {
            for (int px = x; px < x + w && !hasInk; ++px)
                hasInk = sheet->getPixel32(px, py) != background;
        }
        EXPECT_TRUE(hasInk);
    }
}

TEST(ArtManifestTool, TheMainHudRendersAtTwiceTheDesignStage) {
    vex::test::TempDir out;
    std::ostringstream output, errors;
    ASSERT_EQ(artlib::ArtTool::run({"render", vex::test::artFixture("bundled").string(), "MainHudMC", "--scale", "2",
                                    "--out", out.file("hud.png").string()},
                                   output, errors),
              0)
        << errors.str();
    const auto picture = readArtToolPng(out.file("hud.png"));
    ASSERT_TRUE(picture);
    // At scale 2 this means a design stage of 1024 by 768.
    EXPECT_EQ(picture->width(), 2048);
    EXPECT_EQ(picture->height(), 1536);
}

} // namespace
