/*
 * Renders text, filters and the statistics panel on a real GL context and checks single pixels of
 * the finished frame. Each test builds its objects under the root or stage, calls frame() to draw
 * and read the pixels back, and compares colours at positions worked out from the layout. Colours
 * are mostly compared with a tolerance or a threshold, since blending and blurring on a GPU need
 * not give exact values.
 */
#include "Gpu2DGLFixture.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/StatsDisplay.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/filters/BlurFilter.h"
#include "gpu2d/filters/ColorMatrixFilter.h"
#include "gpu2d/filters/FragmentFilterMode.h"
#include "gpu2d/text/BitmapFont.h"
#include "gpu2d/text/TextField.h"
#include "gpu2d/textures/Texture.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/XML.h"

#include "rt/GLTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gpu2d::test {
namespace {

// The whole path on a real GPU context.
class TextFiltersGLTest : public Gpu2DGLFixture {
protected:
    // The black background is what the tests expect wherever nothing was drawn, until one sets
    // another stage colour.
    TextFiltersGLTest() : Gpu2DGLFixture(256, 160, 0x000000) {}
};

// Glyphs "a" and "b" are solid 4 x 8 blocks advancing 5; "b" after "a" is
// kerned by -3, so it overlaps; the space advances 3.
constexpr const char* kBlockFont = R"(<font>
  <info face="blocks" size="8" smooth="0"/>
  <common lineHeight="8" base="7"/>
  <chars>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="3"/>
    <char id="97" x="0" y="0" width="4" height="8" xoffset="0" yoffset="0" xadvance="5"/>
    <char id="98" x="8" y="0" width="4" height="8" xoffset="0" yoffset="0" xadvance="5"/>
  </chars>
  <kernings><kerning first="97" second="98" amount="-3"/></kernings>
</font>)";

TEST_F(TextFiltersGLTest, BitmapFontTextWrapsAndKerns) {
    auto page = rt::BitmapData::create(16, 8, true, 0x00000000);
    // The two white blocks lie at x = 0 and x = 8, where the font description places "a" and "b";
    // the rest of the page stays transparent.
    page->fillRect(0, 0, 4, 8, 0xffffffff);
    page->fillRect(8, 0, 4, 8, 0xffffffff);
    text::TextField::registerBitmapFont(std::make_shared<text::BitmapFont>(
        textures::Texture::fromBitmapData(page, false), rt::XML::parse(kBlockFont)));

    // "ab ab" in a box 12 wide: the second word wraps to the second line.
    auto field = std::make_shared<text::TextField>(12, 40, "ab ab", "blocks", -1, 0xffffff);
    // Left and top alignment put the first glyph at the field's corner, so a glyph coordinate plus
    // 10 is a pixel coordinate.
    field->setHAlign("left");
    field->setVAlign("top");
    field->setX(10);
    field->setY(10);
    root().addChild(field);

    auto pixels = frame();
    const uint32_t white = 0xffffffff;
    const uint32_t black = 0xff000000;
    // First line: "a" at 0..3, "b" kerned to 2..5; nothing at 6.
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(10 + 0, 14), white));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(10 + 5, 14), white));
    // "b" starts at 5 - 3 = 2 and covers 2 to 5. Without the kerning it would cover 5 to 8 and
    // light this pixel.
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(10 + 6, 14), black));
    // On one line the second "a" would start at 2 + 5 + 3 = 10 and reach 13, past the box width of
    // 12. Black here shows that it wrapped.
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(10 + 10, 14), black));
    // Second line, 8 below.
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(10 + 1, 10 + 12), white));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(10 + 5, 10 + 12), white));
    // 20 below the top would be a third line, which must stay empty.
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(10 + 1, 10 + 20), black));

    // The built-in font draws too.
    auto mini = std::make_shared<text::TextField>(60, 10, "HELLO", "mini", -1, 0xffffff);
    mini->setHAlign("left");
    mini->setVAlign("top");
    mini->setY(100);
    root().addChild(mini);
    pixels = frame();
    // Counts bright pixels in the rows of the text and asks for a minimum, so the test doesn't
    // depend on exact glyph shapes.
    int lit = 0;
    for (int y = 100; y < 108; ++y)
        for (int x = 0; x < 40; ++x)
            lit += (pixels->getPixel(x, y) & 0xff) > 0x80 ? 1 : 0;
    EXPECT_GT(lit, 30);
}

TEST_F(TextFiltersGLTest, GreyscaleFilterTurnsARedQuadGrey) {
    auto quad = std::make_shared<display::Quad>(32, 32, 0xff0000);
    auto greyscale = std::make_shared<filters::ColorMatrixFilter>();
    // -1 removes all saturation, leaving the luminance in each channel: 0.299 x 255 is about 76,
    // or 0x4c.
    greyscale->adjustSaturation(-1);
    quad->setFilter(greyscale);
    root().addChild(quad);
    // 0.299 of full red.
    EXPECT_TRUE(vex::test::colorNear(frame()->getPixel32(16, 16), 0xff4c4c4c));
}

TEST_F(TextFiltersGLTest, GlowAndDropShadowShowTheirMargins) {
    auto quad = std::make_shared<display::Quad>(100, 30, 0x0000ff);
    quad->setX(40);
    quad->setY(40);
    root().addChild(quad);

    auto glow = std::make_shared<filters::BlurFilter>(1, 1, 1);
    glow->setMode(filters::FragmentFilterMode::BELOW);
    glow->setUniformColor(true, 0xffff00, 1.0);
    quad->setFilter(glow);
    auto pixels = frame();
    // The textures are available once a frame has been drawn, so this check has to follow frame().
    ASSERT_EQ(glow->passTextures().size(), 2u);
    EXPECT_EQ(glow->passTextures()[0]->width(), 128);
    // The quad's own height of 30 would fit into 32; the margin added for the glow is what takes
    // it to 64.
    EXPECT_EQ(glow->passTextures()[0]->height(), 64);
    // Inside: the object above its glow; just outside: yellow; beyond the margin: nothing.
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(90, 55), 0xff0000ff));
    // Two pixels left of the quad, which starts at x = 40. Yellow means red and green are present
    // and blue is close to none, so the quad's own blue must not leak out here.
    const uint32_t nearEdge = pixels->getPixel32(38, 55);
    EXPECT_GT((nearEdge >> 16) & 0xff, 0x30u);
    EXPECT_GT((nearEdge >> 8) & 0xff, 0x30u);
    EXPECT_LT(nearEdge & 0xff, 0x10u);
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(30, 55), 0xff000000));

    // A black shadow shifted right and down, on white, cut at the margin.
    gpu->stage()->setColor(0xffffff);
    auto shadow = std::make_shared<filters::BlurFilter>(1, 1, 1);
    shadow->setMode(filters::FragmentFilterMode::BELOW);
    shadow->setUniformColor(true, 0x000000, 1.0);
    shadow->setOffsetX(4);
    shadow->setOffsetY(4);
    quad->setFilter(shadow);
    pixels = frame();
    // The quad ends at x = 139 and the shadow, moved by 4, at 143, so 142 lies in the shadow
    // alone.
    EXPECT_LT(pixels->getPixel(142, 60) & 0xff, 0x90u);
    // Left of the quad the shadow begins at 44, too far in to darken this pixel noticeably.
    EXPECT_GT(pixels->getPixel(37, 60) & 0xff, 0xe0u);
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(146, 60), 0xffffffff));
    // The quad uses the shadow by now, so the replaced glow is released by hand.
    glow->dispose();
}

TEST_F(TextFiltersGLTest, StatisticsPanelShowsThreeLines) {
    gpu->stage()->setColor(0x336699);
    gpu->showStatsAt("left", "top", 1);
    auto pixels = frame();
    // The panel's black background ...
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(49, 24), 0xff000000));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(60, 30), 0xff336699));
    // ... with white text on each of the three lines of 8.
    for (int line = 0; line < 3; ++line) {
        // Counted anew for each line, so one full line can't make up for an empty one. Just pure
        // white counts, which leaves out blended edge pixels.
        int lit = 0;
        for (int y = line * 8; y < line * 8 + 8; ++y)
            for (int x = 2; x < 48; ++x)
                lit += pixels->getPixel(x, y) == 0xffffff ? 1 : 0;
        EXPECT_GT(lit, 10) << "line " << line;
    }
}

} // namespace
} // namespace gpu2d::test
