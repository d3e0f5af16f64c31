// The bundled bitmap fonts registered with the GPU text field and drawn on a real context.
#include "art/ArtLibrary.h"
#include "art/BitmapFonts.h"

#include "gpu2d/Gpu2DGLFixture.h"
#include "gpu2d/text/BitmapFont.h"
#include "gpu2d/text/TextField.h"
#include "rt/app/Log.h"
#include "rt/image/BitmapData.h"

#include "art/ArtTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class BitmapFontsTest : public gpu2d::test::Gpu2DGLFixture {
protected:
    BitmapFontsTest() : Gpu2DGLFixture(256, 96, 0x000000) {}

    void SetUp() override {
        Gpu2DGLFixture::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that call, so both are
        // checked here before the library is loaded and anything relies on a drawing context.
        if (IsSkipped() || HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        rt::Log::setConsoleOutput(false);
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
    }
    void TearDown() override {
        // Registered fonts are held statically by TextField and outlive the fixture, so each name
        // these tests register is dropped here, including names the test that just ran never used.
        for (const char* name : {"itemCooldownFont", "battleScroll", "battleScrollC", "buildTimerFont", "buildTimerFontC"})
            gpu2d::text::TextField::unregisterBitmapFont(name);
        art::ArtLibrary::reset();
        rt::Log::reset();
        Gpu2DGLFixture::TearDown();
    }

    // Whether "12:34" in the font leaves white ink on the black stage.
    bool drawsInk(const std::string& font) {
        // Clears the field left by the previous call; otherwise its ink would count for a font
        // that draws nothing.
        root().removeChildren();
        auto field = std::make_shared<gpu2d::text::TextField>(240, 80, "12:34", font, -1, 0xffffff);
        root().addChild(field);
        const auto pixels = frame();
        for (int y = 0; y < pixels->height(); ++y) {
            for (int x = 0; x < pixels->width(); ++x) {
                // The mask keeps the lowest colour channel, enough for white on black. The 0x80
                // threshold passes over faint edge pixels.
                if ((pixels->getPixel32(x, y) & 0xff) > 0x80)
                    return true;
            }
        }
        return false;
    }
};

TEST_F(BitmapFontsTest, TheBattleScrollPairIsRegisteredOnlyUnderTheNameGiven) {
    ASSERT_TRUE(art::BitmapFonts::registerPair("battleScroll", "battleScroll"));
    EXPECT_TRUE(gpu2d::text::TextField::getBitmapFont("battleScroll"));
    // The same file can also serve buildTimerFont, as the next test does, so registering one name
    // must not bring in the other.
    EXPECT_FALSE(gpu2d::text::TextField::getBitmapFont("buildTimerFont"));
}

TEST_F(BitmapFontsTest, EveryRegisteredNameDrawsTheClock) {
    struct Pair {
        const char* file;
        const char* name;
    };
    // File and name are separate arguments: battleScroll and battleScrollC are each registered
    // twice, under their own name and under a timer name.
    for (const Pair& pair : {Pair{"battleItemCooldown", "itemCooldownFont"}, Pair{"battleScroll", "battleScroll"},
                             Pair{"battleScrollC", "battleScrollC"}, Pair{"battleScroll", "buildTimerFont"},
                             Pair{"battleScrollC", "buildTimerFontC"}}) {
        SCOPED_TRACE(pair.name);
        ASSERT_TRUE(art::BitmapFonts::registerPair(pair.file, pair.name));
        EXPECT_TRUE(drawsInk(pair.name));
    }
    const auto cyrillic = gpu2d::text::TextField::getBitmapFont("battleScrollC");
    ASSERT_TRUE(cyrillic);
    // The letter is present in one file and absent from the other, so swapped files would fail
    // here even though both draw the digits.
    EXPECT_TRUE(cyrillic->getChar(0x416)); // Ж
    EXPECT_FALSE(gpu2d::text::TextField::getBitmapFont("battleScroll")->getChar(0x416));
}

TEST_F(BitmapFontsTest, AMissingPairRegistersNothing) {
    EXPECT_FALSE(art::BitmapFonts::registerPair("noSuchFont", "noSuchFont"));
    EXPECT_FALSE(gpu2d::text::TextField::getBitmapFont("noSuchFont"));
    // An unknown font yields an empty symbol name, while a found one is the file name, an
    // underscore, the extension and a suffix after "$".
    EXPECT_EQ(art::BitmapFonts::symbolName("noSuchFont", "png"), "");
    EXPECT_TRUE(art::BitmapFonts::symbolName("battleScroll", "png").starts_with("battleScroll_png$"));
    // The prefix of another font's name is not that font.
    EXPECT_FALSE(art::BitmapFonts::symbolName("battleScroll", "fnt").starts_with("battleScrollC"));
}

} // namespace
