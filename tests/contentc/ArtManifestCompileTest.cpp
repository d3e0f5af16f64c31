/*
 * Compiles art folders that hold a manifest of the symbols the game needs. Symbols the manifest
 * lists but nobody has drawn must come out as placeholders, and the tests read these back from the
 * library archive to check their parts, sizes and texts. Symbols that are drawn are held against
 * the manifest instead, and the last test expects the tool to refuse those that fall short.
 */
#include "contentc/ArtCompiler.h"
#include "contentc/ArtPlaceholders.h"
#include "contentc/ContentTool.h"

#include "art/SymbolTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using contentc::ArtCompiler;
using contentc::ArtPlaceholders;
using vex::test::TempDir;

// Shared by three of the tests, which rely on its names and figures. PanelMC asks for parts in two
// places: children lists five, and needs adds two frame labels and a clip of 12 frames. Of its
// texts with a key, new_indicator gets a message in the tests that write texts, while no_such_key
// never does.
constexpr const char* kArtManifestCompileManifest = R"({"symbols": [
  {"name": "OkButtonMC", "base": "MovieClip", "group": "button", "element": "ButtonElement", "children": []},
  {"name": "PanelMC", "base": "MovieClip", "group": "window", "element": null,
   "children": [{"name": "info$title", "kind": "text"}, {"name": "ok", "kind": "OkButtonMC"},
                {"name": "glow", "kind": "clip"}, {"name": "newText", "kind": "text", "text": "new_indicator"},
                {"name": "unknownText", "kind": "text", "text": "no_such_key"}],
   "needs": {"labels": ["on", "off"], "children": [{"name": "chest", "kind": "clip", "frames": 12}]}},
  {"name": "ModalSizeMC", "base": "MovieClip", "group": "backdrop", "element": "ModalSize", "children": []},
  {"name": "faceData", "base": "BitmapData", "group": "bitmap", "element": null, "children": [], "size": [12, 7]},
  {"name": "scroll_fnt", "base": "ByteArray", "group": "bitmap font", "element": null, "children": []}
]})";

// Runs the tool in the test process and returns its exit status. errors receives the error text of
// this run alone, and the normal output is thrown away.
int runArtManifestCompile(const std::vector<std::string>& arguments, std::string& errors) {
    std::ostringstream output, errorStream;
    const int status = contentc::ContentTool::run(arguments, output, errorStream);
    errors = errorStream.str();
    return status;
}

TEST(ArtManifestCompile, PlaceholdersCarryEveryDeclaredAndNeededPart) {
    TempDir content;
    // Only this folder is passed to the compiler, while the English texts lie in a folder beside
    // it. The layout matters: the compiler has to find texts/en.json next to art for newText to
    // read "New!".
    const std::filesystem::path source = content.path() / "art";
    content.write("art/manifest.json", kArtManifestCompileManifest);
    content.write("art/symbols/a.json", R"([{"name": "UnlistedMC"}])");
    content.write("texts/en.json", R"({"messages": {"new_indicator": "New!"}})");
    std::string error;
    const auto table = art::ArtArchive::read(ArtCompiler::compile(source), "library", error);
    ASSERT_TRUE(table) << error;
    EXPECT_FALSE(table->manifest.empty());
    const auto panel = table->find("PanelMC");
    ASSERT_TRUE(panel);
    // The needed labels are put on frames of their own in the order listed, so "on" gets frame 1
    // and "off" frame 2.
    EXPECT_EQ(panel->labels.at("on"), 1);
    EXPECT_EQ(panel->labels.at("off"), 2);
    // A placeholder also has items without a name, such as its backdrop. They are left out, so
    // that the list below holds just what the manifest asked for.
    std::vector<std::string> named;
    for (const art::ItemDef& item : panel->items) {
        if (!item.name.empty())
            named.push_back(item.name);
        if (item.name == "chest")
            EXPECT_EQ(item.clipFrames, 12);
        // A text shows no field name or binding path: nothing, or the English text of its key.
        if (item.name == "info$title" || item.name == "unknownText")
            EXPECT_EQ(item.text.text, "") << item.name;
        if (item.name == "newText")
            EXPECT_EQ(item.text.text, "New!");
    }
    // The order counts as well: first the declared children as listed, then chest, which comes
    // from needs.
    EXPECT_EQ(named, (std::vector<std::string>{"info$title", "ok", "glow", "newText", "unknownText", "chest"}));
    // The window holds an unnamed ModalSizeMC of its size.
    ASSERT_EQ(panel->items.front().symbol, "ModalSizeMC");
    // The backdrop symbol is 1024 wide and the placeholder window 600, so the scale is 600 / 1024,
    // about 0.586.
    EXPECT_NEAR(panel->items.front().transform.scaleX, 600.0 / 1024, 1e-9);
    EXPECT_EQ(table->bitmaps.at("faceData")->width(), 12);
    EXPECT_EQ(table->bitmaps.at("faceData")->height(), 7);
    size_t fonts = 0;
    // A font's file is named after its symbol, then "$" and 32 more characters. Only the prefix
    // and the length are compared, so the test doesn't depend on what those characters are.
    for (const auto& [name, bytes] : table->files)
        fonts += name.starts_with("scroll_fnt$") && name.size() == std::string("scroll_fnt$").size() + 32 ? 1 : 0;
    EXPECT_EQ(fonts, 1u);
    // A drawn symbol that the manifest doesn't list is kept in the library beside the
    // placeholders.
    EXPECT_TRUE(table->find("UnlistedMC"));
}

// A scroll list drawn as a placeholder: its content is not scaled into a grid
// cell (a scaled content scrolls only by that share of its length), the window
// and the press area cover the list and the window masks the content.
TEST(ArtManifestCompile, APlaceholderListsScrollPartsSpanItAtFullSize) {
    TempDir content;
    // PickerListMC declares no children; its four parts come from needs alone. Each part's kind is
    // the name of another symbol in this manifest, and three of those kinds mark the parts that
    // make a list scroll.
    content.write("art/manifest.json", R"({"symbols": [
  {"name": "PickerListMC", "base": "MovieClip", "group": "list", "element": null, "children": [],
   "needs": {"children": [{"name": "content", "kind": "MaskParentObjectMC"}, {"name": "window", "kind": "MaskObjectMC"},
                          {"name": "area", "kind": "ScrollCollectionTargetAreaMC"}, {"name": "filter", "kind": "OkButtonMC"}]}},
  {"name": "OkButtonMC", "base": "MovieClip", "group": "button", "element": "ButtonElement", "children": []},
  {"name": "MaskObjectMC", "base": "MovieClip", "group": "backdrop", "element": "HudElement", "children": []},
  {"name": "MaskParentObjectMC", "base": "MovieClip", "group": "backdrop", "element": "HudElement", "children": []},
  {"name": "ScrollCollectionTargetAreaMC", "base": "MovieClip", "group": "list", "element": "HudElement", "children": []}
]})");
    content.write("art/symbols/a.json", R"([{"name": "UnlistedMC"}])");
    content.write("texts/en.json", R"({"messages": {}})");
    std::string error;
    const auto table = art::ArtArchive::read(ArtCompiler::compile(content.path() / "art"), "library", error);
    ASSERT_TRUE(table) << error;
    const auto list = table->find("PickerListMC");
    ASSERT_TRUE(list);
    // The map holds pointers into the symbol's items, so it may be used only while list is alive
    // and unchanged.
    std::map<std::string, const art::ItemDef*> parts;
    for (const art::ItemDef& item : list->items)
        if (!item.name.empty())
            parts[item.name] = &item;
    ASSERT_EQ(parts.size(), 4u);
    const art::ItemDef& scrolled = *parts.at("content");
    // Full scale at the origin means the content's own coordinates are also those of the list, so
    // a scroll distance needs no conversion.
    EXPECT_EQ(scrolled.transform.scaleX, 1);
    EXPECT_EQ(scrolled.transform.scaleY, 1);
    EXPECT_EQ(scrolled.transform.x, 0);
    EXPECT_EQ(scrolled.transform.y, 0);
    // The list box is 400 x 300, the mask's own 1024 x 768 and the area's 400 x 300.
    EXPECT_NEAR(parts.at("window")->transform.scaleX, 400.0 / 1024, 1e-9);
    // Both ratios come to 0.390625, so the mask is shrunk evenly and then covers exactly 400 x
    // 300.
    EXPECT_NEAR(parts.at("window")->transform.scaleY, 300.0 / 768, 1e-9);
    // The field is set on the masking item and names the item it masks, not the other way round.
    EXPECT_EQ(parts.at("window")->mask, "content");
    // The area is already as large as the list box, so fitting it leaves the scale at 1.
    EXPECT_EQ(parts.at("area")->transform.scaleX, 1);
    EXPECT_EQ(parts.at("area")->transform.scaleY, 1);
    // Other children keep their place in the grid.
    EXPECT_GT(parts.at("filter")->transform.y, 0);
}

// A placeholder window or button shows no text of its own: its symbol's name
// ("PanelMC", "Ok") would be what a player reads.
TEST(ArtManifestCompile, PlaceholdersShowNoNameAsText) {
    TempDir content;
    content.write("art/manifest.json", kArtManifestCompileManifest);
    content.write("art/symbols/a.json", R"([{"name": "UnlistedMC"}])");
    content.write("texts/en.json", R"({"messages": {"new_indicator": "New!"}})");
    std::string error;
    const auto table = art::ArtArchive::read(ArtCompiler::compile(content.path() / "art"), "library", error);
    ASSERT_TRUE(table) << error;
    // One window and one button are enough to cover the two kinds of placeholder that could carry
    // a caption.
    for (const char* name : {"PanelMC", "OkButtonMC"}) {
        const auto symbol = table->find(name);
        ASSERT_TRUE(symbol) << name;
        for (const art::ItemDef& item : symbol->items) {
            if (item.kind != art::ItemKind::Text)
                continue;
            // The manifest gives each text child a name, so a text without one could only be a
            // caption the placeholder added itself.
            EXPECT_FALSE(item.name.empty()) << name << ": an unnamed text \"" << item.text.text << "\"";
            // Of PanelMC's three texts, info$title has no key and unknownText has a key without a
            // message, so both stay empty; newText alone may show its message.
            EXPECT_TRUE(item.text.text.empty() || item.text.text == "New!") << name << ": " << item.text.text;
        }
    }
}

// An authored symbol that falls short of the manifest is refused naming the
// file, the symbol and the child, and nothing is written.
TEST(ArtManifestCompile, RefusesAuthoredArtThatLacksWhatTheGameNeeds) {
    struct Row {
        const char* fault;
        const char* symbols;
        std::vector<std::string> expected;
    };
    // Drawn panels get no placeholder parts to fill their gaps. In the rows glow starts on frame 2
    // and so is absent on the first frame, and chest has 3 frames where 12 are needed. None of the
    // panels lists newText or unknownText either, so a message may hold more than the parts a row
    // names.
    const Row rows[] = {
        {"missing child",
         R"([{"name": "PanelMC", "frames": 2, "labels": {"on": 1, "off": 2},
              "items": [{"name": "ok", "kind": "symbol", "symbol": "OkButtonMC"}, {"name": "glow", "kind": "clip"},
                        {"name": "chest", "kind": "clip", "frames": 12}]}])",
         {"symbol PanelMC", "child info$title", "missing"}},
        {"wrong kind",
         R"([{"name": "PanelMC", "frames": 2, "labels": {"on": 1, "off": 2},
              "items": [{"name": "info$title", "kind": "text"}, {"name": "ok", "kind": "clip"},
                        {"name": "glow", "kind": "clip"}, {"name": "chest", "kind": "clip", "frames": 12}]}])",
         {"symbol PanelMC", "child ok", "is a clip, the game needs a OkButtonMC"}},
        {"not on frame 1",
         R"([{"name": "PanelMC", "frames": 2, "labels": {"on": 1, "off": 2},
              "items": [{"name": "info$title", "kind": "text"}, {"name": "ok", "kind": "symbol", "symbol": "OkButtonMC"},
                        {"name": "glow", "kind": "clip", "from": 2}, {"name": "chest", "kind": "clip", "frames": 12}]}])",
         {"symbol PanelMC", "child glow", "not on frame 1"}},
        {"missing label",
         R"([{"name": "PanelMC", "frames": 2, "labels": {"on": 1},
              "items": [{"name": "info$title", "kind": "text"}, {"name": "ok", "kind": "symbol", "symbol": "OkButtonMC"},
                        {"name": "glow", "kind": "clip"}, {"name": "chest", "kind": "clip", "frames": 12}]}])",
         {"symbol PanelMC", "no frame label \"off\""}},
        {"short clip",
         R"([{"name": "PanelMC", "frames": 2, "labels": {"on": 1, "off": 2},
              "items": [{"name": "info$title", "kind": "text"}, {"name": "ok", "kind": "symbol", "symbol": "OkButtonMC"},
                        {"name": "glow", "kind": "clip"}, {"name": "chest", "kind": "clip", "frames": 3}]}])",
         {"symbol PanelMC", "child chest", "12 frames"}},
        {"wrong base",
         R"([{"name": "faceData", "base": "ByteArray", "file": "face.bin"}])",
         {"symbol faceData", "is a ByteArray, the game needs a BitmapData"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        TempDir source, out;
        // Here the source folder is itself the art folder, so the manifest lies at its top and no
        // texts are written.
        source.write("manifest.json", kArtManifestCompileManifest);
        source.write("symbols/faulty.json", row.symbols);
        // Written for each row, though only the last one names it. With the file present, that row
        // is refused for its base class and not for a file that cannot be read.
        source.write("face.bin", "x");
        std::string errors;
        // A refusal is exit status 1, not a crash or an exception that leaves the tool.
        EXPECT_EQ(runArtManifestCompile({"art", source.path().string(), "-o", out.path().string()}, errors), 1);
        EXPECT_NE(errors.find("faulty.json"), std::string::npos) << errors;
        for (const std::string& part : row.expected)
            EXPECT_NE(errors.find(part), std::string::npos) << errors;
        // The valid parts of the manifest could still have been compiled, but one bad symbol must
        // keep the whole output from being created.
        EXPECT_FALSE(std::filesystem::exists(out.file("art"))) << errors;
    }
}

} // namespace
