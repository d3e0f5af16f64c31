/*
 * Checks how text fields and fonts measure, wrap, format and filter text. The fixture makes sure
 * the fonts are registered before each test, and its helper builds a field with a format and text
 * already set. Sizes are mostly compared with the field's own measured text, with another field or
 * with a loose bound, so that exact glyph widths stay out of the expectations. Character ranges
 * are half-open and count a line break as one character, which the indices in the format and HTML
 * tests depend on.
 */
#include "rt/lang/Error.h"
#include "rt/text/Font.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFieldAutoSize.h"

#include "NativeDisplaySupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using rt::Font;
using rt::TextField;
using rt::TextFormat;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class NativeDisplayText : public ::testing::Test {
protected:
    // Repeating this for each test is cheap: it returns at once while GameFont is registered, and
    // loads the fonts again after a registry reset.
    void SetUp() override { vex::test::useBundledFonts(); }

    // The format goes in before the text because new text takes the default format in force when
    // it is set.
    static std::shared_ptr<TextField> field(const std::string& text, const std::string& font = "GameFont",
                                            double size = 14) {
        auto result = TextField::create();
        result->setEmbedFonts(true);
        result->setDefaultTextFormat(TextFormat(font, size, 0x000000));
        result->setText(text);
        return result;
    }
};

TEST_F(NativeDisplayText, BundledFontsAnswerHasGlyphsTruthfully) {
    const auto gameFont = Font::find("GameFont");
    const auto cyrillicFont = Font::find("CyrillicFont");
    ASSERT_NE(gameFont, nullptr);
    ASSERT_NE(cyrillicFont, nullptr);
    EXPECT_EQ(gameFont->fontStyle(), "bold");
    EXPECT_EQ(gameFont->fontType(), "embedded");
    EXPECT_TRUE(gameFont->hasGlyphs("Level 12: Crystal Caves!"));
    EXPECT_TRUE(cyrillicFont->hasGlyphs("Привет, мир — ёж"));
    EXPECT_FALSE(gameFont->hasGlyphs("Привет"));
    // An empty string has no character that could lack a glyph, so the answer is true.
    EXPECT_TRUE(gameFont->hasGlyphs(""));
    EXPECT_FALSE(gameFont->hasGlyphs("日本語"));
    EXPECT_FALSE(cyrillicFont->hasGlyphs("abc 한국어"));

    std::vector<std::string> embedded;
    // Without an argument the list leaves out device fonts such as Verdana; passing true brings
    // them in.
    for (const auto& font : Font::enumerateFonts())
        embedded.push_back(font->fontName());
    EXPECT_THAT(embedded, Contains("GameFont"));
    EXPECT_THAT(embedded, Not(Contains("Verdana")));
    std::vector<std::string> all;
    for (const auto& font : Font::enumerateFonts(true))
        all.push_back(font->fontName());
    EXPECT_THAT(all, Contains("Verdana"));
    EXPECT_EQ(Font::find("Verdana")->fontType(), "device");
}

TEST_F(NativeDisplayText, AutoSizeFitsTheBoxAndKeepsItsAnchor) {
    struct Case {
        const char* autoSize;
        double anchor; // the x of the kept edge or centre, as a fraction of the width
    };
    for (const Case& test : {Case{"left", 0}, Case{"center", 0.5}, Case{"right", 1}}) {
        SCOPED_TRACE(test.autoSize);
        auto text = field("");
        text->setX(100);
        // Measured while the field still has its starting width, since turning on autosize may
        // already shrink the empty box. With a width of 100 the centred case gives 100 + 100 * 0.5
        // = 150, and the middle must still be at 150 once the text is in.
        const double anchor = text->x() + text->width() * test.anchor;
        text->setAutoSize(test.autoSize);
        text->setText("Hello there");
        EXPECT_NEAR(text->width(), text->textWidth() + 4, 1e-9);
        EXPECT_NEAR(text->height(), text->textHeight() + 4, 1e-9);
        EXPECT_NEAR(text->x() + text->width() * test.anchor, anchor, 1e-9);
    }
    // With word wrap only the height follows the text.
    auto wrapped = field("");
    wrapped->setWordWrap(true);
    wrapped->setAutoSize(rt::TextFieldAutoSize::kLeft);
    wrapped->setText("one two three four five six seven eight nine ten");
    EXPECT_EQ(wrapped->width(), 100);
    // Ten words do not fit in 100 units, so the box must grow taller than two lines of the same
    // font.
    EXPECT_GT(wrapped->height(), 2 * field("one")->textHeight());
}

TEST_F(NativeDisplayText, TextWidthGrowsWithTextAndSize) {
    const double narrow = field("WW")->textWidth();
    EXPECT_GT(narrow, 0);
    // The factor 1.9 instead of 2 leaves slack, so doubling the text or the size need not double
    // the width exactly.
    EXPECT_GT(field("WWWW")->textWidth(), 1.9 * narrow);
    EXPECT_GT(field("WW", "GameFont", 28)->textWidth(), 1.9 * narrow);
    EXPECT_GT(field("Привет", "CyrillicFont")->textWidth(), 30);
    EXPECT_GT(field("WW", "CyrillicFont")->textWidth(), 0);
    EXPECT_EQ(field("")->textWidth(), 0);
}

TEST_F(NativeDisplayText, WordWrapBreaksLinesAndLinesIndexCharacters) {
    auto text = field("");
    text->setWordWrap(true);
    text->setWidth(70);
    text->setText("alpha beta gamma delta");
    ASSERT_GE(text->numLines(), 2);
    EXPECT_EQ(text->getLineIndexOfChar(0), 0);
    EXPECT_EQ(text->getLineIndexOfChar(text->length() - 1), text->numLines() - 1);
    // An index equal to the length is one past the last character and belongs to no line.
    EXPECT_EQ(text->getLineIndexOfChar(text->length()), -1);
    // A long word breaks inside itself when the line cannot hold it.
    text->setText("Supercalifragilistic");
    EXPECT_GE(text->numLines(), 2);

    auto explicitBreaks = field("one\ntwo\r\nthree");
    // Both kinds of break are stored as a single "\r", so "one" takes indices 0 to 2, the break is
    // 3 and "two" starts at 4. The break counts as part of the line it ends.
    EXPECT_EQ(explicitBreaks->text(), "one\rtwo\rthree");
    EXPECT_EQ(explicitBreaks->numLines(), 3);
    EXPECT_EQ(explicitBreaks->getLineIndexOfChar(3), 0);
    EXPECT_EQ(explicitBreaks->getLineIndexOfChar(4), 1);
    EXPECT_EQ(explicitBreaks->getLineText(2), "three");
}

TEST_F(NativeDisplayText, FormatsApplyToRangesAndReadBackWhereShared) {
    auto text = field("abcdef");
    TextFormat bold;
    bold.bold = true;
    // The end index is exclusive: 1 to 3 covers "bc". A property that differs within the queried
    // range reads back as nullopt, while the font, equal over the whole text, is still reported.
    text->setTextFormat(bold, 1, 3);
    EXPECT_EQ(text->getTextFormat(1, 3).bold, true);
    EXPECT_EQ(text->getTextFormat().bold, std::nullopt);
    EXPECT_EQ(text->getTextFormat().font, "GameFont");
    EXPECT_EQ(text->getTextFormat(0).bold, false);
    // The text has six characters, so an end of 9 is out of range and throws.
    EXPECT_THROW(text->setTextFormat(bold, 2, 9), rt::RangeError);
    text->setTextColor(0x00FF00);
    EXPECT_EQ(text->getTextFormat().color, 0x00FF00u);
    // New text takes the default format.
    text->setText("xyz");
    EXPECT_EQ(text->getTextFormat().bold, false);
    TextFormat red;
    red.color = 0xFF0000;
    // Assigning a default format merges it: red sets just the colour, and the font given by the
    // helper remains.
    text->setDefaultTextFormat(red);
    EXPECT_EQ(text->defaultTextFormat().font, "GameFont");
    EXPECT_EQ(text->defaultTextFormat().color, 0xFF0000u);
}

TEST_F(NativeDisplayText, HtmlTextSetsTextAndFormatsFromItsSubset) {
    auto text = field("");
    text->setHtmlText("<p align='center'><b>Hi</b> <font color='#ff0000' size='20'>there</font></p>"
                      "<p><blink>x</blink>&amp;y&#65;</p>");
    // The end of the first paragraph becomes "\r", the unknown blink tag is dropped but its
    // content kept, and both entities are decoded. "there" therefore spans 3 to 8, the break is 8
    // and "x" is 9.
    EXPECT_EQ(text->text(), "Hi there\rx&yA");
    EXPECT_EQ(text->getTextFormat(0, 2).bold, true);
    EXPECT_EQ(text->getTextFormat(0, 2).align, "center");
    EXPECT_EQ(text->getTextFormat(3, 8).color, 0xFF0000u);
    EXPECT_EQ(text->getTextFormat(3, 8).size, 20);
    EXPECT_EQ(text->getTextFormat(9).bold, false);
    EXPECT_THAT(text->htmlText(), HasSubstr("<B>Hi</B>"));
    EXPECT_THAT(text->htmlText(), HasSubstr("COLOR=\"#FF0000\""));
    // On the way out the ampersand is escaped again, while the decoded "A" stays a plain letter.
    EXPECT_THAT(text->htmlText(), HasSubstr("x&amp;yA"));
}

TEST_F(NativeDisplayText, EmptyLinesSurviveHtmlText) {
    const struct {
        const char* text;
        const char* html;
    } cases[] = {
        {"a\r\rb", "<p>a</p><p></p><p>b</p>"},
        {"a\r", "<p>a</p><p></p>"},
        {"\ra", "<p></p><p>a</p>"},
        {"\r\r", "<p></p><p></p><p></p>"},
        {"", "<p></p>"},
    };
    // Each text must survive two ways in: the HTML the field itself produced, and the handwritten
    // form. Breaks separate paragraphs, so two breaks need three paragraphs, and an empty one at
    // either end still counts.
    for (const auto& item : cases) {
        auto text = field(item.text);
        const std::string html = text->htmlText();
        text->setHtmlText(html);
        EXPECT_EQ(text->text(), item.text) << html;
        text->setHtmlText(item.html);
        EXPECT_EQ(text->text(), item.text) << item.html;
    }
}

TEST_F(NativeDisplayText, RestrictFollowsTheRuntimeSyntax) {
    struct Case {
        std::optional<std::string> restrict;
        std::u32string allowed;
        std::u32string refused;
    };
    // A leading caret starts from everything and takes away; a later caret takes away from what
    // was listed, so "a-z^q" accepts "p" but not "q". A backslash makes the next character
    // literal. Ё and ё lie outside the range А-я in Unicode and must be listed separately.
    const Case cases[] = {
        {std::nullopt, U"aZ9-", U""},
        {std::string(""), U"", U"aZ9"},
        {std::string("A-Z"), U"ABZ", U"ab1"},
        {std::string("^0-9"), U"a-Z", U"059"},
        {std::string("a-z^q"), U"apz", U"qQ"},
        {std::string("0-9\\-"), U"7-", U"a"},
        {std::string("\\^\\\\ "), U"^\\ ", U"a"},
        {std::string("А-яЁё"), U"ЖёЁ", U"a"},
    };
    // One field serves all cases, so each setRestrict must fully replace the rule before it.
    auto text = TextField::create();
    for (const Case& test : cases) {
        text->setRestrict(test.restrict);
        for (char32_t character : test.allowed)
            EXPECT_TRUE(text->isCharacterAllowed(character)) << test.restrict.value_or("(none)") << " "
                                                             << static_cast<uint32_t>(character);
        for (char32_t character : test.refused)
            EXPECT_FALSE(text->isCharacterAllowed(character)) << test.restrict.value_or("(none)") << " "
                                                              << static_cast<uint32_t>(character);
    }
}

} // namespace
