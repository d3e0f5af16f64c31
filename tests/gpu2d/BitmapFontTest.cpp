/*
 * Lays text out with a small font parsed from inline XML and compares glyph positions as short
 * strings, which keeps wrapping, alignment, kerning and scaling readable in one line each. The
 * fixture starts the engine and builds that font before each test, and the layout helper turns
 * arranged locations into text. Other tests cover quad batches and sprites made from the same
 * layout, the repair or refusal of odd font descriptions, the built-in font and the alignment
 * constants.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/text/BitmapChar.h"
#include "gpu2d/text/BitmapFont.h"
#include "gpu2d/text/HAlign.h"
#include "gpu2d/text/MiniBitmapFont.h"
#include "gpu2d/text/TextFieldAutoSize.h"
#include "gpu2d/text/VAlign.h"
#include "gpu2d/textures/Texture.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/XML.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace gpu2d::test {
namespace {

using text::BitmapFont;

// A font of size 10 and line height 10 whose letters a..e are 5 x 10 with
// an advance of 6, whose space is invisible with an advance of 4, and which
// kerns "ab" by -2.
constexpr const char* kTestFont = R"(<font>
  <info face="test" size="10" smooth="1"/>
  <common lineHeight="10" base="8"/>
  <chars count="6">
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="4"/>
    <char id="97" x="0" y="0" width="5" height="10" xoffset="0" yoffset="0" xadvance="6"/>
    <char id="98" x="6" y="0" width="5" height="10" xoffset="0" yoffset="0" xadvance="6"/>
    <char id="99" x="12" y="0" width="5" height="10" xoffset="0" yoffset="0" xadvance="6"/>
    <char id="100" x="18" y="0" width="5" height="10" xoffset="0" yoffset="0" xadvance="6"/>
    <char id="101" x="24" y="0" width="5" height="10" xoffset="0" yoffset="0" xadvance="6"/>
  </chars>
  <kernings><kerning first="97" second="98" amount="-2"/><kerning first="97" second="120" amount="1"/></kernings>
</font>)";

// Owns the test font for the length of one test.
class BitmapFontTest : public Gpu2DFixture {
protected:
    // The engine is started before the texture is created. The 64 x 16 texture has room for the
    // letters, which end at x = 24 + 5 = 29 and y = 10.
    void SetUp() override {
        startGpu2D();
        font = std::make_shared<BitmapFont>(textures::Texture::empty(64, 16, true, false, false, 1),
                                            rt::XML::parse(kTestFont));
    }
    // The check covers a SetUp that failed before the font was made. This body runs before the
    // base fixture's destructor, so the font goes first.
    ~BitmapFontTest() override {
        if (font)
            font->dispose();
    }

    // Each visible glyph as "char@x,y" with its scale when it is not 1.
    std::vector<std::string> layout(double width, double height, std::string_view text, double fontSize = -1,
                                    std::string_view hAlign = "left", std::string_view vAlign = "top",
                                    bool autoScale = false, bool kerning = true) {
        std::vector<std::string> result;
        for (const auto& location :
             font->arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning)) {
            // The cast to one char is enough because the test font holds only ASCII codes.
            std::string entry(1, static_cast<char>(location->bitmapChar->charID()));
            entry += "@" + rt::num::toString(location->x) + "," + rt::num::toString(location->y);
            if (location->scale != 1)
                entry += "x" + rt::num::toString(location->scale);
            result.push_back(entry);
        }
        return result;
    }

    std::shared_ptr<BitmapFont> font;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The description also kerns 97 with 120, a character it doesn't define. Loading has to tolerate
// that pair, and looking up 'x' gives null. Kerning is stored on the second character and asked
// for with the first.
TEST_F(BitmapFontTest, ReadsTheDescription) {
    EXPECT_EQ(font->name(), "test");
    EXPECT_EQ(font->size(), 10);
    EXPECT_EQ(font->lineHeight(), 10);
    EXPECT_EQ(font->baseline(), 8);
    EXPECT_EQ(font->smoothing(), "bilinear");
    ASSERT_NE(font->getChar('b'), nullptr);
    EXPECT_EQ(font->getChar('b')->getKerning('a'), -2);
    EXPECT_EQ(font->getChar('b')->getKerning('c'), 0);
    EXPECT_EQ(font->getChar('x'), nullptr);
    EXPECT_EQ(font->getChar('c')->width(), 5);
}

// A negative size is a multiple of the font's own size: -1 is 10 points and -2 is 20, the same as
// asking for 20. With kerning b starts at 6 - 2 = 4, and at scale 2 this becomes 8.
TEST_F(BitmapFontTest, FontSizeScalesTheLayout) {
    EXPECT_THAT(layout(100, 100, "", -1), IsEmpty());
    EXPECT_THAT(layout(100, 100, "ab", -1), ElementsAre("a@0,0", "b@4,0"));
    EXPECT_THAT(layout(100, 100, "ab", -2), ElementsAre("a@0,0x2", "b@8,0x2"));
    EXPECT_THAT(layout(100, 100, "ab", 20), ElementsAre("a@0,0x2", "b@8,0x2"));
    EXPECT_THAT(layout(100, 100, "ab", -1, "left", "top", false, false), ElementsAre("a@0,0", "b@6,0"));
}

TEST_F(BitmapFontTest, LineBreaksSpacesAndMissingCharacters) {
    // The carriage return and the line feed each start a line, so b is two line heights down.
    EXPECT_THAT(layout(100, 100, "a\r\nb"), ElementsAre("a@0,0", "b@0,20"));
    EXPECT_THAT(layout(100, 100, "a\n"), ElementsAre("a@0,0"));
    // The space advances but draws nothing; an unknown character takes no room.
    EXPECT_THAT(layout(100, 100, "a cxd"), ElementsAre("a@0,0", "c@10,0", "d@16,0"));
}

TEST_F(BitmapFontTest, WrapsAtWhiteSpaceOrBeforeTheOverflowingCharacter) {
    // A word moves to the next line and the space at the break is dropped.
    EXPECT_THAT(layout(20, 30, "ab cd"), ElementsAre("a@0,0", "b@4,0", "c@0,10", "d@6,10"));
    // Right alignment measures a line up to the advance of its last glyph, not to its visible
    // edge. "ab" is 4 + 6 = 10 wide and moves by 10; "cd" is 6 + 6 = 12 wide and moves by 8.
    EXPECT_THAT(layout(20, 30, "ab cd", -1, "right"), ElementsAre("a@10,0", "b@14,0", "c@8,10", "d@14,10"));
    // Without white space the word breaks before the first character that overflows.
    EXPECT_THAT(layout(20, 30, "cdecd"), ElementsAre("c@0,0", "d@6,0", "e@12,0", "c@0,10", "d@6,10"));
    // Lines that do not fit are cut; a character wider than the box ends the layout.
    EXPECT_THAT(layout(20, 15, "cdecd"), ElementsAre("c@0,0", "d@6,0", "e@12,0"));
    EXPECT_THAT(layout(4, 30, "cd"), IsEmpty());
}

// At size 7 the text takes 29 * 0.7 = 20.3 points, at size 6 only 17.4. Unlike the plain layout,
// auto scale does not break a word: at size 3 the last box is about 16.7 x 33.3 font points, with
// room for three lines, yet the result is empty.
TEST_F(BitmapFontTest, AutoScaleShrinksUntilTheTextFits) {
    // 29 points of text in a box of 20: sizes 10 to 7 overflow, 6 fits.
    const auto& locations = font->arrangeChars(20, 10, "cdecd", -1, "left", "top", true);
    ASSERT_EQ(locations.size(), 5u);
    EXPECT_DOUBLE_EQ(locations[0]->scale, 0.6);
    EXPECT_DOUBLE_EQ(locations[4]->x, 24 * 0.6);
    // A size of 3 or less never shrinks: the pass is final and empty.
    EXPECT_THAT(layout(5, 10, "cdecd", 3, "left", "top", true), IsEmpty());
}

// At 1e300 or infinity, subtracting one gives the same double again, so a plain countdown would
// make no progress. Comparing with the layout at 6 also demands that exact size, not merely one
// that fits.
TEST_F(BitmapFontTest, AutoScaleFromAHugeSizeReachesTheSameFitInFewPasses) {
    // Shrinking one point per pass from these would take a billion passes or
    // never end; a hang ends the test process instead of the run.
    struct Alarm {
        // SIGALRM ends the process by default, so a hang is cut off after 60 seconds. The
        // destructor cancels the timer, or it would fire during a later test.
        Alarm() { alarm(60); }
        ~Alarm() { alarm(0); }
    } alarm;
    // 29 points of text in a box of 20 fit from size 6 down.
    const std::vector<std::string> atSix = layout(20, 10, "cdecd", 6);
    // Without this, two empty layouts would compare equal and the loop would prove nothing.
    ASSERT_EQ(atSix.size(), 5u);
    for (double fontSize : {1e9, 1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(fontSize);
        EXPECT_EQ(layout(20, 10, "cdecd", fontSize, "left", "top", true), atSix);
    }
    // From 100 down to 10, where the second word wraps onto a second line.
    EXPECT_THAT(layout(20, 20, "ab cd", 100, "left", "top", true),
                ElementsAre("a@0,0", "b@4,0", "c@0,10", "d@6,10"));
}

// Centring c leaves (11 - 6) / 2 = 2.5, which is cut to 2. Three lines take 30 of 35 points, so
// bottom alignment starts at 5. The word "middle" shifts nothing on either axis.
TEST_F(BitmapFontTest, AlignmentOffsetsAreWholeFontPoints) {
    EXPECT_THAT(layout(11, 10, "c", -1, "center"), ElementsAre("c@2,0"));
    EXPECT_THAT(layout(100, 35, "c\nd\ne", -1, "left", "bottom"), ElementsAre("c@0,5", "d@0,15", "e@0,25"));
    EXPECT_THAT(layout(100, 35, "c", -1, "middle", "middle"), ElementsAre("c@0,0"));
}

TEST_F(BitmapFontTest, FillingABatchAddsOneQuadPerVisibleGlyphUpToTheLimit) {
    auto batch = std::make_shared<display::QuadBatch>();
    // The space takes part in the layout but gets no quad, so "a b" makes two.
    font->fillQuadBatch(*batch, 100, 100, "a b", -1, 0xff0000, "left", "top");
    EXPECT_EQ(batch->numQuads(), 2);
    EXPECT_EQ(batch->getQuadColor(1), 0xff0000u);

    // Emptied first, so that the count of 0 after the exception shows that nothing was added
    // before the limit was noticed.
    batch->reset();
    // One character over the limit. The box is huge so that the line, 8193 * 6 = 49158 points
    // long, is neither wrapped nor cut.
    const std::string tooMany(8193, 'c');
    EXPECT_THAT([&] { font->fillQuadBatch(*batch, 1e9, 1e9, tooMany, -1, 0, "left", "top", false); },
                ::testing::ThrowsMessage<rt::ArgumentError>(
                    ::testing::StrEq("Bitmap Font text is limited to 8192 characters.")));
    EXPECT_EQ(batch->numQuads(), 0);
    batch->dispose();

    std::shared_ptr<display::Sprite> sprite =
        font->createSprite(100, 100, "ab c", -1, 0x00ff00, "left", "top");
    EXPECT_EQ(sprite->numChildren(), 3);
    sprite->dispose();
}

// A size of 0 is replaced by 16, and a negative size loses its sign.
TEST_F(BitmapFontTest, InvalidSizesAreRepaired) {
    struct Case {
        const char* size;
        double expected;
    };
    for (const Case& c : {Case{"0", 16}, Case{"-12", 12}}) {
        const std::string xml = std::string("<font><info face=\"odd\" size=\"") + c.size +
                                "\"/><common lineHeight=\"10\" base=\"8\"/></font>";
        BitmapFont odd(textures::Texture::empty(16, 16, true, false, false, 1), rt::XML::parse(xml));
        EXPECT_EQ(odd.size(), c.expected) << c.size;
        odd.dispose();
    }
}

// Repair comes before the check: -1e9 is reported as 1000000000. An empty size parses to NaN. The
// line height case has a valid size, so that only the line height can be the cause.
TEST_F(BitmapFontTest, DescriptionsThatCannotLayTextOutAreRefused) {
    struct Case {
        const char* size;
        const char* lineHeight;
        const char* message;
    };
    const Case cases[] = {
        {"1e300", "1000", "BitmapFont: size 1e+300 of font 'odd' is not a usable size"},
        {"Infinity", "10", "BitmapFont: size Infinity of font 'odd' is not a usable size"},
        {"-1e9", "10", "BitmapFont: size 1000000000 of font 'odd' is not a usable size"},
        {"", "10", "BitmapFont: size NaN of font 'odd' is not a usable size"},
        {"12", "x", "BitmapFont: line height NaN of font 'odd' is not a usable line height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " / " + c.lineHeight);
        const std::string xml = std::string("<font><info face=\"odd\" size=\"") + c.size +
                                "\"/><common lineHeight=\"" + c.lineHeight + "\"/></font>";
        textures::TexturePtr texture = textures::Texture::empty(16, 16, true, false, false, 1);
        EXPECT_THAT([&] { BitmapFont odd(texture, rt::XML::parse(xml)); },
                    ::testing::ThrowsMessage<rt::ArgumentError>(::testing::StrEq(c.message)));
        // When the constructor throws there is no font to dispose, so the test keeps its own
        // pointer to the texture and releases it here.
        texture->dispose();
    }
}

TEST_F(BitmapFontTest, BuiltInFontIsMini) {
    BitmapFont mini;
    EXPECT_EQ(mini.name(), "mini");
    EXPECT_EQ(mini.size(), 8);
    EXPECT_EQ(mini.lineHeight(), 8);
    EXPECT_EQ(mini.baseline(), 7);
    EXPECT_EQ(mini.smoothing(), "none");
    int glyphs = 0;
    // The range reaches past 8364, the euro sign, which lies far above the other codes looked up
    // here.
    for (int32_t code = 0; code < 9000; ++code)
        if (mini.getChar(code))
            ++glyphs;
    EXPECT_EQ(glyphs, 191);
    EXPECT_NE(mini.getChar(8364), nullptr);
    // An accented capital rises above the line: it starts at -2 and is 9 high, so it ends at 7,
    // the baseline.
    EXPECT_EQ(mini.getChar(195)->yOffset(), -2);
    EXPECT_EQ(mini.getChar(195)->height(), 9);
    EXPECT_EQ(mini.getChar(46)->xAdvance(), 2);
    EXPECT_EQ(mini.getChar(32)->xAdvance(), 3);
    EXPECT_EQ(mini.getChar(32)->width(), 0);

    textures::TexturePtr first = text::MiniBitmapFont::texture();
    textures::TexturePtr second = text::MiniBitmapFont::texture();
    // Every call builds a new texture, so both have to be disposed below, apart from the font.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->width(), 128);
    EXPECT_EQ(text::MiniBitmapFont::xml(), text::MiniBitmapFont::xml());
    first->dispose();
    second->dispose();
    mini.dispose();
}

// Matching is case sensitive, and "left" is no vertical alignment. The three classes hold
// constants only and throw when constructed.
TEST(TextConstants, AlignmentsValidateExactly) {
    EXPECT_TRUE(text::HAlign::isValid("center"));
    EXPECT_FALSE(text::HAlign::isValid("Center"));
    EXPECT_TRUE(text::VAlign::isValid("bottom"));
    EXPECT_FALSE(text::VAlign::isValid("left"));
    EXPECT_THROW(text::HAlign(), errors::AbstractClassError);
    EXPECT_THROW(text::VAlign(), errors::AbstractClassError);
    EXPECT_THROW(text::TextFieldAutoSize(), errors::AbstractClassError);
}

} // namespace
} // namespace gpu2d::test
