/*
 * Drives the art tool's commands through ArtTool::run in the test process, passing arguments as a
 * shell would and capturing both streams. Text commands are compared against exact output, while
 * render writes a PNG to a temporary folder that is decoded again and sampled. The tests also fix
 * the exit statuses: 0 for success, 1 for a bad container or an unknown symbol, and 2 for
 * incorrect usage.
 */
#include "artlib/ArtTool.h"

#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/ArtContainers.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

namespace {

using artlib::ArtTool;

struct ArtToolRun {
    int status = 0;
    std::string output;
    std::string errors;
};

// Does no checking itself, so tests that expect a refusal can examine the status and error text as
// well as those that expect success.
ArtToolRun runArtTool(const std::vector<std::string>& arguments) {
    std::ostringstream output, errors;
    ArtToolRun run;
    run.status = ArtTool::run(arguments, output, errors);
    run.output = output.str();
    run.errors = errors.str();
    return run;
}

std::string basicLibrary() {
    return vex::test::artFixture("basic").string();
}

TEST(ArtTool, DumpPrintsEverySymbolWithItsDeclaredChildren) {
    const ArtToolRun run = runArtTool({"dump", basicLibrary()});
    ASSERT_EQ(run.status, 0) << run.errors;
    // A child line ends in "text", "clip" or the name of the library symbol placed there, as with
    // the two BasicButtonMC children.
    EXPECT_EQ(run.output, "symbol BasicButtonMC MovieClip\n"
                          "symbol BasicDialogMC MovieClip\n"
                          "  child info$infoTitle text\n"
                          "  child status text\n"
                          "  child ok BasicButtonMC\n"
                          "  child badge BasicButtonMC\n"
                          "  child slot clip\n"
                          "symbol BasicGemData BitmapData 8x8\n"
                          "symbol GameFont Font\n");
}

TEST(ArtTool, CheckPrintsTheCountsOnOneLine) {
    const ArtToolRun run = runArtTool({"check", basicLibrary()});
    ASSERT_EQ(run.status, 0) << run.errors;
    // These counts follow from the dump above: infoTitle and status are texts, slot is a clip, and
    // ok and badge are symbols.
    EXPECT_EQ(
        run.output,
        "symbols 4 (MovieClip 2, BitmapData 1, Font 1); declared children 5 (text 2, clip 1, symbol 2); "
        "binding names 1; missing 0\n");
}

TEST(ArtTool, CheckOfAHostileContainerExitsOneNamingItsFault) {
    for (const auto& [fault, bytes] : vex::test::hostileArtClips()) {
        SCOPED_TRACE(fault);
        vex::test::TempDir folder;
        const std::filesystem::path file = folder.file("hostile.clip");
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the tool opens the file.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const ArtToolRun run = runArtTool({"check", file.string()});
        EXPECT_EQ(run.status, 1);
        // A rejected container must leave no partial report on the output stream; the fault goes
        // to the error stream only.
        EXPECT_TRUE(run.output.empty());
        EXPECT_NE(run.errors.find(fault), std::string::npos) << run.errors;
    }
}

TEST(ArtTool, RenderDrawsTheSymbolScaled) {
    vex::test::TempDir folder;
    const std::string out = folder.file("d.png").string();
    const ArtToolRun run =
        runArtTool({"render", basicLibrary(), "BasicDialogMC", "--scale", "2", "--out", out});
    ASSERT_EQ(run.status, 0) << run.errors;
    const rt::ImageDecoder::Result image = rt::ImageDecoder::decodeFile(out);
    ASSERT_TRUE(image.ok()) << image.error;
    // The dialog is 400 by 300 unscaled, and the sampled coordinates below are in the doubled
    // picture.
    EXPECT_EQ(image.bitmap->width(), 800);
    EXPECT_EQ(image.bitmap->height(), 600);
    // Compares the three colour channels one at a time, allowing a difference of 2 for blending
    // and rounding, but requires full opacity exactly.
    const auto near = [&](int x, int y, uint32_t expected) {
        const uint32_t pixel = image.bitmap->getPixel32(x, y);
        for (int shift : {0, 8, 16}) {
            const int channel = static_cast<int>((pixel >> shift) & 0xFF);
            const int wanted = static_cast<int>((expected >> shift) & 0xFF);
            EXPECT_NEAR(channel, wanted, 2) << std::hex << pixel << " at " << std::dec << x << "," << y;
        }
        EXPECT_EQ(pixel >> 24, 0xFFu);
    };
    near(400, 300, 0x3A5F8F);
    near(220, 480, 0x2E7D32);
}

TEST(ArtTool, RenderDrawsAPictureSymbolAtItsSizeScaled) {
    vex::test::TempDir folder;
    const std::string bundled = vex::test::artFixture("bundled").string();
    // The factor is held both as a number for the expected size and as the text passed to the
    // tool; 0.5 gives 568 by 320.
    for (const auto& [scale, text] : {std::pair{1.0, "1"}, std::pair{0.5, "0.5"}}) {
        const std::string out = folder.file("p.png").string();
        const ArtToolRun run = runArtTool({"render", bundled, "splash1136", "--scale", text, "--out", out});
        ASSERT_EQ(run.status, 0) << run.errors;
        const rt::ImageDecoder::Result image = rt::ImageDecoder::decodeFile(out);
        ASSERT_TRUE(image.ok()) << image.error;
        EXPECT_EQ(image.bitmap->width(), static_cast<int>(1136 * scale));
        EXPECT_EQ(image.bitmap->height(), static_cast<int>(640 * scale));
        EXPECT_EQ(image.bitmap->getPixel32(10, 10) >> 24, 0xFFu);
    }
}

TEST(ArtTool, FramesFollowsTheScriptsAfterAJump) {
    const std::string bundled = vex::test::artFixture("bundled").string();
    const ArtToolRun run =
        runArtTool({"frames", bundled, "UpgradeStarAnimationMC", "--label", "part2", "--steps", "20"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // Each line is a step and the frame shown after it, with step 0 being the jump itself.
    std::string expected = "0 16\n";
    for (int step = 1; step <= 20; ++step)
        expected += std::to_string(step) + " " + std::to_string(std::min(16 + step, 30)) + "\n";
    EXPECT_EQ(run.output, expected);

    const ArtToolRun icon = runArtTool(
        {"frames", bundled, "GameUi_xfl_fla::icon_wood_589", "--frame", "2", "--stop", "--steps", "8"});
    ASSERT_EQ(icon.status, 0) << icon.errors;
    // Even with --stop the icon plays on from frame 2, because its own script restarts it; step 7
    // wraps to frame 1, where it rests.
    EXPECT_EQ(icon.output, "0 2\n1 3\n2 4\n3 5\n4 6\n5 7\n6 8\n7 1\n8 1\n");
}

TEST(ArtTool, UsageAndUnknownSymbolsAreRefused) {
    // Status 2 covers an empty command line, frames without a starting label or frame, and render
    // without an output path.
    EXPECT_EQ(runArtTool({}).status, 2);
    EXPECT_EQ(runArtTool({"frames", basicLibrary(), "BasicDialogMC", "--steps", "2"}).status, 2);
    EXPECT_EQ(runArtTool({"render", basicLibrary(), "BasicDialogMC"}).status, 2);
    const ArtToolRun unknown =
        runArtTool({"frames", basicLibrary(), "NopeMC", "--frame", "1", "--steps", "1"});
    // The command is well formed here, so the missing symbol gives 1 instead of the usage status.
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.errors.find("no symbol NopeMC"), std::string::npos);
}

} // namespace
