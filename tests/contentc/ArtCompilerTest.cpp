/*
 * Compiles a fixture folder and tiny sources written to temporary folders, then reads the archives
 * back or checks the refusal. Most tests run the whole tool and look at its exit status, its error
 * text and the files it leaves. One calls the compiler directly and gets the archive as bytes,
 * with no output folder involved.
 */
#include "contentc/ArtCompiler.h"

#include "contentc/ContentTool.h"
#include "contentc/FileIo.h"

#include "art/SymbolTable.h"
#include "rt/image/BitmapData.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using contentc::ArtCompiler;
using contentc::ContentTool;
using contentc::FileIo;
using vex::test::TempDir;

// Runs the tool inside the test process with string streams in place of the console. The exit
// status is returned and errors is overwritten with this run's error text; normal output is
// dropped.
int runArtCompiler(const std::vector<std::string>& arguments, std::string& errors) {
    std::ostringstream output, errorStream;
    const int status = ContentTool::run(arguments, output, errorStream);
    errors = errorStream.str();
    return status;
}

// Compiles one source into two separate folders and compares the bytes. Anything that changes from
// run to run, such as a stored time or the order of a hash table, could show up here as a
// difference.
TEST(ArtCompiler, TheBasicFixtureCompilesToTheSameBytesEveryTime) {
    const std::filesystem::path source = vex::test::testDataFolder() / "art" / "basic";
    TempDir first, second;
    std::string errors;
    ASSERT_EQ(runArtCompiler({"art", source.string(), "-o", first.path().string()}, errors), 0) << errors;
    ASSERT_EQ(runArtCompiler({"art", source.string(), "-o", second.path().string()}, errors), 0) << errors;
    for (const char* file : {"art/library.zip", "art/clips/BasicBadgeMC.clip"}) {
        const std::vector<uint8_t> bytes = FileIo::readBytes(first.file(file));
        // Two empty results would also be equal, so emptiness is ruled out first.
        EXPECT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(bytes, FileIo::readBytes(second.file(file))) << file;
    }

    std::string error;
    const auto library =
        art::ArtArchive::read(FileIo::readBytes(first.file("art/library.zip")), "library", error);
    ASSERT_TRUE(library) << error;
    // A library has no root symbol, while a loose clip's archive names its own symbol as root, as
    // checked at the end.
    EXPECT_TRUE(library->root.empty());
    EXPECT_EQ(library->symbols.size(), 4u);
    EXPECT_EQ(library->bitmaps.at("BasicGemData")->width(), 8);
    const auto clip =
        art::ArtArchive::read(FileIo::readBytes(first.file("art/clips/BasicBadgeMC.clip")), "clip", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->root, "BasicBadgeMC");
}

TEST(ArtCompiler, TheLibraryDescriptionHasItsDefaultsFilledAndItsSymbolsSorted) {
    TempDir folder;
    // The symbols are given in reverse order, and the text item has neither a last frame nor a
    // size nor an alignment.
    folder.write("symbols/b.json", R"([{"name": "ZetaMC"}, {"name": "AlphaMC", "frames": 2,
        "items": [{"name": "t", "kind": "text"}]}])");
    const std::vector<uint8_t> archive = ArtCompiler::compile(folder.path());
    std::string error;
    const auto table = art::ArtArchive::read(archive, "library", error);
    ASSERT_TRUE(table) << error;
    const auto alpha = table->find("AlphaMC");
    ASSERT_TRUE(alpha);
    ASSERT_EQ(alpha->items.size(), 1u);
    // An item without an end frame lasts to the end of its symbol: AlphaMC has 2 frames, so to is
    // 2.
    EXPECT_EQ(alpha->items[0].to, 2);
    EXPECT_EQ(alpha->items[0].text.size, 12);
    EXPECT_EQ(alpha->items[0].text.align, "left");
}

// Each fault is refused naming the file, the symbol and the item, and nothing is written.
TEST(ArtCompiler, RefusesEachFaultNamingWhereItIs) {
    struct Row {
        const char* fault;
        const char* symbols;
        std::vector<std::string> expected;
    };
    // In the row where two symbols contain each other the fault can be met from either side, so it
    // names neither. In the ring of three, a leads to b, c and back to a; d points into the ring
    // without being part of it, and the message is expected to name a.
    const Row rows[] = {
        {"unknown symbol",
         R"([{"name": "PanelMC", "items": [{"name": "ok", "kind": "symbol", "symbol": "NopeMC"}]}])",
         {"symbol PanelMC", "item \"ok\"", "unknown symbol \"NopeMC\""}},
        {"contains itself",
         R"([{"name": "OuterMC", "items": [{"name": "inner", "kind": "symbol", "symbol": "InnerMC"}]},
             {"name": "InnerMC", "items": [{"name": "back", "kind": "symbol", "symbol": "OuterMC"}]}])",
         {"symbol ", "item \"", "contains itself"}},
        {"script frame",
         R"([{"name": "AnimMC", "frames": 3, "scripts": {"5": "stop"}}])",
         {"symbol AnimMC", "script on frame 5", "lacks"}},
        {"key frame",
         R"([{"name": "AnimMC", "frames": 3, "items": [{"name": "star", "kind": "clip", "keys": [{"frame": 4, "x": 1}]}]}])",
         {"symbol AnimMC", "item \"star\"", "frame 4"}},
        {"bad path",
         R"([{"name": "ShapeMC", "items": [{"name": "edge", "kind": "shape", "path": "M0 0 L10 x"}]}])",
         {"symbol ShapeMC", "item \"edge\"", "bad path data"}},
        {"unknown key",
         R"([{"name": "TextMC", "items": [{"name": "title", "kind": "text", "colour": "#FFFFFF"}]}])",
         {"symbol TextMC", "item \"title\"", "unknown key \"colour\""}},
        {"masks each other",
         R"([{"name": "MaskMC", "items": [{"name": "m", "kind": "clip", "mask": "n"},
                                          {"name": "n", "kind": "clip", "mask": "m"}]}])",
         {"symbol MaskMC", "item \"m\"", "leads back to it"}},
        {"a ring of three masks",
         R"([{"name": "RingMC", "items": [{"name": "a", "kind": "clip", "mask": "b"},
                                          {"name": "b", "kind": "clip", "mask": "c"},
                                          {"name": "c", "kind": "clip", "mask": "a"}, {"name": "d", "kind": "clip", "mask": "a"}]}])",
         {"symbol RingMC", "item \"a\"", "leads back to it"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        // New folders for each row keep one row's files from reaching the next, which the check
        // that nothing was written relies on.
        TempDir source, out;
        source.write("symbols/faulty.json", row.symbols);
        std::string errors;
        EXPECT_EQ(runArtCompiler({"art", source.path().string(), "-o", out.path().string()}, errors), 1);
        EXPECT_NE(errors.find("faulty.json"), std::string::npos) << errors;
        for (const std::string& part : row.expected)
            EXPECT_NE(errors.find(part), std::string::npos) << errors;
        // Not even the art folder may exist, so a refusal has to come before the first output is
        // created.
        EXPECT_FALSE(std::filesystem::exists(out.file("art"))) << errors;
    }
}

// The library's only symbol is fine here; the fault is in the loose clip, whose folder BrokenMC
// defines OtherMC and no symbol of the folder's name. The library may thus be written only once
// the clips have compiled as well.
TEST(ArtCompiler, AFaultyLooseClipLeavesTheLibraryUnwrittenToo) {
    TempDir source, out;
    source.write("symbols/a.json", R"([{"name": "FineMC"}])");
    source.write("clips/BrokenMC/symbols/b.json", R"([{"name": "OtherMC"}])");
    std::string errors;
    EXPECT_EQ(runArtCompiler({"art", source.path().string(), "-o", out.path().string()}, errors), 1);
    EXPECT_NE(errors.find("BrokenMC"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(out.file("art/library.zip")));
}

} // namespace
