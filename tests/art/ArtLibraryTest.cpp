/*
 * Tests the art library from container bytes to live objects. Most cases load the basic fixture,
 * or a small container built on the spot, create symbols by name and check the objects, their
 * frames and the captured log lines. The library is static state: the fixture resets it around
 * each test, and a container loaded inside a test adds to what is already there. The cases at the
 * end start from an empty library instead and cover start-up from a content folder and the limit
 * on nested construction.
 */
#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "art/SymbolTable.h"

#include "art/ArtTestSupport.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/display/Shape.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/text/Font.h"
#include "rt/text/TextField.h"
#include "rt/NativeDisplaySupport.h"
#include "support/ArtContainers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using art::ArtLibrary;
using art::SymbolInstance;

class ArtLibraryTest : public vex::test::ArtLibraryFixture {
protected:
    void SetUp() override {
        ArtLibraryFixture::SetUp();
        // The base set-up has to run first, because it empties the library and would throw this
        // fixture away again. If the load fails, its fatal assertion counts against the set-up and
        // the test body does not run.
        loadFixture("basic");
    }
};

TEST_F(ArtLibraryTest, TwoDialogsHaveTwoTitleFieldsOfTheirOwn) {
    const auto first = ArtLibrary::create("BasicDialogMC");
    const auto second = ArtLibrary::create("BasicDialogMC");
    ASSERT_TRUE(first && second);
    const auto firstTitle = first->textField("info$infoTitle");
    const auto secondTitle = second->textField("info$infoTitle");
    ASSERT_TRUE(firstTitle && secondTitle);
    EXPECT_NE(firstTitle, secondTitle);
    // Lookup as a declared field and lookup as a display child must lead to the same object.
    EXPECT_EQ(first->getChildByName("info$infoTitle"), firstTitle);
    EXPECT_DOUBLE_EQ(firstTitle->x(), 20);
    EXPECT_DOUBLE_EQ(firstTitle->y(), 20);
    // Different addresses do not prove separate contents, so one title is changed and the other
    // read afterwards.
    firstTitle->setText("Changed");
    EXPECT_EQ(secondTitle->text(), "Title");
}

TEST_F(ArtLibraryTest, ADeclaredChildIsOneObjectOnEveryFrame) {
    const auto dialog = ArtLibrary::create("BasicDialogMC");
    ASSERT_TRUE(dialog);
    const auto ok = dialog->child("ok");
    const auto slot = dialog->child("slot");
    ASSERT_TRUE(ok && slot);
    // "slot" is placed from frame 2 on, yet exists from construction.
    EXPECT_EQ(slot->parent(), nullptr);
    // The order goes forward, back to frame 1 and forward again. The slot is therefore attached on
    // 2 and 3, detached on 1 and attached once more on 3, and must be the same object each time.
    for (int frame : {2, 3, 1, 3}) {
        dialog->gotoAndStop(frame);
        EXPECT_EQ(dialog->getChildByName("ok"), ok) << frame;
        EXPECT_EQ(dialog->child("slot"), slot) << frame;
        EXPECT_EQ(slot->parent() == dialog.get(), frame >= 2) << frame;
    }
    EXPECT_TRUE(art::isSymbol(ok.get(), "BasicButtonMC"));
}

TEST_F(ArtLibraryTest, AKeyedTextIsWrittenIntoTheSameField) {
    const auto dialog = ArtLibrary::create("BasicDialogMC");
    const auto status = dialog->textField("status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), "Ready");
    dialog->gotoAndStop(2);
    EXPECT_EQ(dialog->textField("status"), status);
    EXPECT_EQ(status->text(), "Busy");
    // Frame 3 sets nothing: a text set by code stays.
    status->setText("Mine");
    // Code writes the text while frame 2 is current, so the step to frame 3 shows that moving on
    // does not bring back "Busy" or "Ready".
    dialog->gotoAndStop(3);
    EXPECT_EQ(status->text(), "Mine");
    // A frame that sets a text overrides what code wrote: "Mine" is replaced when the labelled
    // frame is entered.
    dialog->gotoAndStop("open");
    EXPECT_EQ(status->text(), "Ready");
}

TEST_F(ArtLibraryTest, KeysTweenPlacementsAndAMaskCoversItsItem) {
    const auto dialog = ArtLibrary::create("BasicDialogMC");
    const auto badge = dialog->child("badge");
    ASSERT_TRUE(badge);
    EXPECT_DOUBLE_EQ(badge->x(), 240);
    dialog->gotoAndStop(2);
    // The badge moves 20 per frame: 240, then 240 + 20 = 260, then 260 + 20 = 280, so frame 2 lies
    // exactly between its neighbours.
    EXPECT_DOUBLE_EQ(badge->x(), 260);
    dialog->gotoAndStop(3);
    EXPECT_DOUBLE_EQ(badge->x(), 280);
    ASSERT_TRUE(badge->mask());
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::Shape>(badge->mask()));
    // The mask is a child of the dialog, beside the badge and not inside it, so both are placed in
    // the same coordinates.
    EXPECT_EQ(badge->mask()->parent(), dialog.get());
}

// The path is drawn once per library and copied into each instance: an
// instance's drawing is its own.
TEST_F(ArtLibraryTest, EveryInstanceDrawsItsShapesAndOwnsTheDrawing) {
    const auto first = ArtLibrary::create("BasicDialogMC");
    ASSERT_TRUE(first && first->child("badge"));
    const auto firstShape = std::dynamic_pointer_cast<rt::Shape>(first->child("badge")->mask());
    ASSERT_TRUE(firstShape);
    const auto drawn = firstShape->graphics().bounds(true);
    ASSERT_TRUE(drawn);
    EXPECT_GT(drawn->width, 0);
    // The first drawing is cleared before the second dialog exists. If the clear reached the
    // library's stored path, the second shape would come out without bounds.
    firstShape->graphics().clear();
    const auto second = ArtLibrary::create("BasicDialogMC");
    const auto secondShape = std::dynamic_pointer_cast<rt::Shape>(second->child("badge")->mask());
    ASSERT_TRUE(secondShape);
    EXPECT_NE(secondShape, firstShape);
    const auto again = secondShape->graphics().bounds(true);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *drawn);
    // Creating the second dialog must not refill the first one's cleared drawing either.
    EXPECT_FALSE(firstShape->graphics().bounds(true));
}

TEST_F(ArtLibraryTest, AnUnknownNameIsLoggedAndGivesNull) {
    EXPECT_EQ(ArtLibrary::create("MissingDialogMC"), nullptr);
    // The text before the colon is the log channel, which the fixture's sink joins to the message.
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "ArtLibrary: no symbol MissingDialogMC"),
              logLines.end());
    EXPECT_FALSE(ArtLibrary::has("MissingDialogMC"));
    EXPECT_TRUE(ArtLibrary::has("BasicDialogMC"));
    // The comparison depends on order: names come back sorted, and symbols of all bases are listed
    // together.
    EXPECT_EQ(ArtLibrary::symbolNames(),
              (std::vector<std::string>{"BasicButtonMC", "BasicDialogMC", "BasicGemData", "GameFont"}));
    // A symbol of another base is no movie clip.
    EXPECT_EQ(ArtLibrary::create("GameFont"), nullptr);
}

TEST_F(ArtLibraryTest, OnASharedNameTheLibraryLoadedLastWins) {
    // Redefines a name the basic fixture already holds, with 4 frames in place of 1, so the frame
    // count tells which definition was used.
    const std::vector<uint8_t> later = vex::test::artContainer(
        {{"library.json", R"({"symbols": [{"name": "BasicButtonMC", "frames": 4}]})"}});
    ASSERT_TRUE(ArtLibrary::load(later, "later"));
    EXPECT_EQ(ArtLibrary::create("BasicButtonMC")->totalFrames(), 4);
    // Symbols that only the first library has stay, and take the later button.
    const auto dialog = ArtLibrary::create("BasicDialogMC");
    ASSERT_TRUE(dialog);
    // The dialog comes from the first library, yet its button has 4 frames: the child's symbol is
    // not fixed to the definition it was loaded with.
    EXPECT_EQ(std::static_pointer_cast<SymbolInstance>(dialog->child("ok"))->totalFrames(), 4);
}

TEST_F(ArtLibraryTest, AFaultyLibraryIsRefusedAndChangesNothing) {
    // Zero frames is the fault. The name is one already loaded, so a load that replaced symbols
    // before checking them would show in the frame count below.
    const std::vector<uint8_t> faulty = vex::test::artContainer(
        {{"library.json", R"({"symbols": [{"name": "BasicButtonMC", "frames": 0}]})"}});
    EXPECT_FALSE(ArtLibrary::load(faulty, "faulty"));
    EXPECT_EQ(ArtLibrary::create("BasicButtonMC")->totalFrames(), 1);
}

TEST_F(ArtLibraryTest, IsSymbolIsExactAndCaseSensitive) {
    const auto dialog = ArtLibrary::create("BasicDialogMC");
    EXPECT_TRUE(art::isSymbol(dialog.get(), "BasicDialogMC"));
    EXPECT_EQ(dialog->qualifiedClassName(), "BasicDialogMC");
    // Near misses: other case throughout, other case in the last letter only, a mere prefix, a
    // different loaded symbol and the empty name.
    for (const char* other : {"basicdialogmc", "BasicDialogMc", "BasicDialog", "BasicButtonMC", ""})
        EXPECT_FALSE(art::isSymbol(dialog.get(), other)) << other;
    // A clip that was made without a symbol matches no symbol name, and a null object gives false
    // instead of being read.
    EXPECT_FALSE(art::isSymbol(rt::MovieClip::create().get(), "BasicDialogMC"));
    EXPECT_FALSE(art::isSymbol(nullptr, "BasicDialogMC"));
}

TEST_F(ArtLibraryTest, TheOtherBasesGiveFontsBitmapsAndBytes) {
    const std::vector<uint8_t> more = vex::test::artContainer(
        {{"library.json", R"({"symbols": [{"name": "blob_fnt", "base": "ByteArray", "file": "blob.txt"},
                                          {"name": "splash", "base": "BitmapData"}]})"},
         {"blob.txt", "<font/>"}});
    ASSERT_TRUE(ArtLibrary::load(more, "more"));
    const auto bytes = ArtLibrary::createByteArray("blob_fnt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->bytes().begin(), bytes->bytes().end()), "<font/>");
    // This symbol names no file, so the result has just the asked size and is filled with opaque
    // white.
    const auto bitmap = ArtLibrary::createBitmapData("splash", 16, 8);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 16);
    EXPECT_EQ(bitmap->getPixel32(3, 3), 0xFFFFFFFFu);
    // The name exists but has another base, which gives null just as an unknown name does.
    EXPECT_EQ(ArtLibrary::createBitmapData("blob_fnt", 4, 4), nullptr);
    // A Font symbol stands for a font of the bundle.
    // (The registry is not reset: other code keeps the fonts it found.)
    vex::test::useBundledFonts();
    const auto font = ArtLibrary::createFont("GameFont");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontName(), "GameFont");
    // The picture is drawn at the top left of a bitmap of the asked size.
    const auto gem = ArtLibrary::createBitmapData("BasicGemData", 10, 10);
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->getPixel32(2, 2), 0xFF26C6DAu);
    // The picture does not reach this corner, so the white fill shows through: the picture is not
    // stretched to the asked 10 by 10.
    EXPECT_EQ(gem->getPixel32(9, 9), 0xFFFFFFFFu);
}

// A picture's file is checked (format, size) when its library loads and
// decoded the first time it is used; a file damaged past its header is
// reported then, once, and draws nothing.
TEST_F(ArtLibraryTest, PicturesAreCheckedOnLoadAndDecodedOnFirstUse) {
    auto source = rt::BitmapData::create(3, 2, true, 0x00000000);
    source->setPixel32(1, 1, 0xFF102030);
    const std::vector<uint8_t> png = rt::PngWriter::encode(*source).bytes;
    // The damaged case keeps 40 bytes, so the whole file must be longer or nothing would be cut
    // off.
    ASSERT_GT(png.size(), 40u);
    std::vector<uint8_t> wide = png;
    // A PNG has 8 signature bytes, 4 of chunk length and 4 of chunk type before the width, so byte
    // 16 is the width's highest byte. The width 3 becomes 0x7F000003, or 2130706435.
    wide[16] = 0x7F; // width far beyond the largest side
    // Signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes keep the size readable and
    // break off 7 bytes into what follows.
    std::vector<uint8_t> damaged(png.begin(), png.begin() + 40);
    // A width of 0 in a case that loads means the picture cannot be decoded. Width and pixel are
    // not read for a case that is refused on load.
    struct PictureCase {
        const char* what;
        std::vector<uint8_t> file;
        bool loads;
        int width;
        uint32_t pixel;
    };
    const PictureCase cases[] = {
        {"a picture", png, true, 3, 0xFF102030},
        {"no image", {'h', 'e', 'l', 'l', 'o'}, false, 0, 0},
        {"too wide", wide, false, 0, 0},
        {"damaged after its header", damaged, true, 0, 0},
    };
    const auto loggedCount = [this](std::string_view part) {
        return std::count_if(logLines.begin(), logLines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    for (const PictureCase& c : cases) {
        // Each case starts with an empty library and log, or the previous case's symbol and its
        // lines would count here too.
        ArtLibrary::reset();
        logLines.clear();
        const std::vector<uint8_t> library = vex::test::artContainer(
            {{"library.json", R"({"symbols": [{"name": "faceData", "base": "Bitmap", "file": "face.png"}]})"},
             {"face.png", std::string(c.file.begin(), c.file.end())}});
        ASSERT_EQ(ArtLibrary::load(library, "pictures"), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_EQ(loggedCount("pictures: symbol faceData: \"face.png\" is no usable image"), 1) << c.what;
            continue;
        }
        // The height is known before the first use, so it is right even for the file whose pixels
        // cannot be decoded.
        EXPECT_EQ(ArtLibrary::table()->bitmaps.at("faceData")->height(), 2) << c.what;
        // Two uses tell a fault that is reported once from one that is reported on each use.
        for (int use = 0; use < 2; ++use) {
            const auto bitmap = ArtLibrary::createBitmap("faceData");
            ASSERT_TRUE(bitmap) << c.what;
            if (c.width == 0) {
                // The caller still gets a bitmap object; only its data is missing.
                EXPECT_FALSE(bitmap->bitmapData()) << c.what;
            } else {
                ASSERT_TRUE(bitmap->bitmapData()) << c.what;
                EXPECT_EQ(bitmap->bitmapData()->width(), c.width);
                EXPECT_EQ(bitmap->bitmapData()->getPixel32(1, 1), c.pixel);
            }
        }
        EXPECT_EQ(loggedCount("is no usable image"), c.width == 0 ? 1 : 0) << c.what;
    }
}

} // namespace

namespace {

// Has no set-up of its own, so its tests begin with the empty library the base fixture leaves.
class ArtLibraryStartUpTest : public vex::test::ArtLibraryFixture {};

// The start-up step loads the bundled library from "contentDir".
TEST_F(ArtLibraryStartUpTest, TheStartUpStepLoadsTheBundledLibrary) {
    vex::test::TempDir content;
    // The folder must exist first, since copying a file does not create its parent.
    std::filesystem::create_directories(content.file("art"));
    std::filesystem::copy_file(vex::test::artFixture("bundled"), content.file("art/library.zip"));
    rt::Config::instance().set("contentDir", content.path().string());
    EXPECT_FALSE(ArtLibrary::inited());
    ArtLibrary::init();
    // The configuration is one instance for the whole process. It is reset as soon as start-up has
    // read it, so no later code sees a path to a temporary folder.
    rt::Config::instance().reset();
    EXPECT_TRUE(ArtLibrary::inited());
    EXPECT_TRUE(ArtLibrary::has("UpgradeStarAnimationMC"));
    EXPECT_TRUE(ArtLibrary::has("GameFont"));
    EXPECT_TRUE(ArtLibrary::create("GameUi_xfl_fla::icon_fuel2_889"));
}

TEST_F(ArtLibraryStartUpTest, AMissingBundledLibraryIsLoggedAndStartUpGoesOn) {
    vex::test::TempDir content;
    rt::Config::instance().set("contentDir", content.path().string());
    ArtLibrary::init();
    rt::Config::instance().reset();
    // The flag tells that the start-up step ran, not that a library was found.
    EXPECT_TRUE(ArtLibrary::inited());
    EXPECT_TRUE(ArtLibrary::symbolNames().empty());
    // Debug lines are captured too, so exactly one line means start-up reports the missing file
    // and nothing else.
    EXPECT_EQ(logLines.size(), 1u);
}

} // namespace

namespace {

// A library from outside may nest symbols so that one instance would hold
// millions of objects: construction stops at its budget and says so.
TEST_F(ArtLibraryStartUpTest, ConstructionStopsAtItsBudget) {
    std::string symbols;
    for (int level = 0; level < 4; ++level) {
        std::string items;
        // Levels 0 to 2 hold 100 children each and level 3 holds none, which ends the chain.
        // Unlimited, one top symbol would need 100 + 10,000 + 1,000,000 = 1,010,100 objects below
        // it.
        for (int index = 0; index < 100 && level < 3; ++index)
            items += std::string(index ? "," : "") + R"({"kind": "symbol", "symbol": "Level)" +
                     std::to_string(level + 1) + R"(MC"})";
        symbols += std::string(level ? "," : "") + R"({"name": "Level)" + std::to_string(level) +
                   R"(MC", "items": [)" + items + "]}";
    }
    ASSERT_TRUE(ArtLibrary::load(
        vex::test::artContainer({{"library.json", "{\"symbols\": [" + symbols + "]}"}}), "nested"));
    const auto top = ArtLibrary::create("Level0MC");
    ASSERT_TRUE(top);
    // The top level is still complete, so what the budget leaves out lies deeper down.
    EXPECT_EQ(top->numChildren(), 100);
    size_t warnings = 0;
    for (const std::string& line : logLines)
        warnings += line.find("too many objects") != std::string::npos ? 1 : 0;
    // However many objects are left out, the warning must appear once and not once per object.
    EXPECT_EQ(warnings, 1u);
}

} // namespace
