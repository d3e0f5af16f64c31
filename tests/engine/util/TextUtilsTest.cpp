/*
 * Checks how a font is chosen for a string, how that choice is applied to a text field, and how
 * text is shrunk to fit its field. The bundled fonts are set up before each test, because the
 * choice depends on which characters each font covers.
 */
#include "engine/util/TextUtils.h"

#include "rt/app/Log.h"
#include "rt/text/Font.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include "rt/NativeDisplaySupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TextUtils;

// Cyrillic is covered by the Cyrillic font only; Chinese by neither, so the last-resort font answers.
const std::string kOnlyInCyrillicFont = "Уровень 5";
const std::string kInNoFont = "等级";

class TextUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { vex::test::useBundledFonts(); }

    std::shared_ptr<rt::TextField> field(const std::string& text, double size, double width, double height) {
        auto result = rt::TextField::create();
        result->setEmbedFonts(true);
        result->setWordWrap(true);
        result->setMultiline(true);
        // The default format is in place before the text is set, so the text starts out at the
        // requested size.
        result->setDefaultTextFormat(rt::TextFormat("GameFont", size));
        result->setWidth(width);
        result->setHeight(height);
        result->setText(text);
        return result;
    }
};

TEST_F(TextUtilsTest, FontNameForStringPrefersTheGameFont) {
    EXPECT_EQ(TextUtils::fontNameForString("Play"), "GameFont");
    EXPECT_EQ(TextUtils::fontNameForString("Level 5"), "GameFont");
    EXPECT_EQ(TextUtils::fontNameForString("Crédits: 5 € – “ok”"), "GameFont");
    EXPECT_EQ(TextUtils::fontNameForString(kOnlyInCyrillicFont), "CyrillicFont");
    // One uncovered character decides for the whole string: the Latin part alone would get
    // GameFont, but the font returned has to cover both parts.
    EXPECT_EQ(TextUtils::fontNameForString("Level Уровень"), "CyrillicFont");
    EXPECT_EQ(TextUtils::fontNameForString(kInNoFont), "DidizeDoDid");
    // Trailing spaces and line breaks don't count against a font.
    EXPECT_EQ(TextUtils::fontNameForString("Play  \r\n"), "GameFont");
}

TEST_F(TextUtilsTest, SelectingAFormatChangesOnlyWhatIsDue) {
    auto plain = field("x", 12, 100, 20);
    plain->setTextFormat(rt::TextFormat("Verdana"));
    TextUtils::selectWhichTextFormatForTextField(kOnlyInCyrillicFont, *plain, false);
    EXPECT_EQ(plain->getTextFormat().font, "CyrillicFont");
    // The format of the present text and the default format are separate, and this call changes
    // only the first.
    EXPECT_EQ(plain->defaultTextFormat().font, "GameFont");
    TextUtils::selectWhichTextFormatForTextField("Play", *plain, true);
    EXPECT_EQ(plain->getTextFormat().font, "GameFont");

    std::vector<std::string> warnings;
    rt::Log::Sink previous = rt::Log::setSink(
        [&](rt::LogLevel, std::string_view, std::string_view message) { warnings.emplace_back(message); });
    TextUtils::selectWhichTextFormatForTextField(kInNoFont, *plain, true);
    // The sink writes to a local vector, so the old one is restored before the ASSERT below, which
    // can leave the test early.
    rt::Log::setSink(previous);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "WARNING: There is no game font for the string: " + kInNoFont);
    // With no matching font the field keeps what the previous call gave it and isn't switched to
    // the last-resort font.
    EXPECT_EQ(plain->getTextFormat().font, "GameFont");
}

TEST_F(TextUtilsTest, ResizeShrinksUntilTheTextFitsUnsplit) {
    auto fitting = field("Hi", 12, 200, 40);
    TextUtils::resizeTextToTextfield(*fitting);
    EXPECT_EQ(fitting->getTextFormat().size, 12);

    auto tooLong = field("Unbelievable", 40, 120, 60);
    tooLong->setRotation(90);
    TextUtils::resizeTextToTextfield(*tooLong);
    // A missing size becomes -1 and fails the lower bound check below.
    const double size = tooLong->getTextFormat().size.value_or(-1);
    EXPECT_LT(size, 40);
    EXPECT_GT(size, 5);
    EXPECT_FALSE(TextUtils::hasSplitWord(*tooLong));
    EXPECT_LE(tooLong->textWidth() + 4, 120);
    // The field's rotation must come out of the resize as it went in.
    EXPECT_DOUBLE_EQ(tooLong->rotation(), 90);

    auto mixed = field("Big small", 30, 40, 20);
    // Only "Big" is set to 10, so the field holds two sizes. Such a field is left alone: "small"
    // stays at 30 although the field is just 20 high.
    mixed->setTextFormat(rt::TextFormat(std::nullopt, 10), 0, 3);
    TextUtils::resizeTextToTextfield(*mixed);
    EXPECT_EQ(mixed->getTextFormat(4, 9).size, 30);
}

} // namespace
