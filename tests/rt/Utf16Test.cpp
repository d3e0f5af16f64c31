#include "rt/lang/Utf16.h"

#include <gtest/gtest.h>

#include <string>

using namespace rt;

namespace {

// "aé€𝄞": one, two, three and four UTF-8 bytes; the last is a surrogate pair.
const std::string kMixed = "a\u00E9\u20AC\U0001D11E";

} // namespace

TEST(Utf16, ConvertsBothWays) {
    const std::u16string units = toUtf16(kMixed);
    EXPECT_EQ((std::u16string{u'a', 0x00E9, 0x20AC, 0xD834, 0xDD1E}), units);
    EXPECT_EQ(kMixed, fromUtf16(units));
    EXPECT_EQ(u"", toUtf16(""));
    EXPECT_EQ("", fromUtf16(u""));
}

TEST(Utf16, InvalidUtf8ReadsAsReplacementCharacters) {
    const struct {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"a\377b", u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},                               // truncated at the end
        {"\xE2\x82x", u"\uFFFDx"},                         // one replacement for the truncated sequence
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\200a", u"\uFFFDa"},                             // stray continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.units, toUtf16(c.bytes)) << c.bytes;
        EXPECT_EQ(c.units.size(), utf16Length(c.bytes)) << c.bytes;
    }
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ("\uFFFDa", fromUtf16(std::u16string{0xD834, u'a'}));
    EXPECT_EQ("a\uFFFD", fromUtf16(std::u16string{u'a', 0xDD1E}));
    EXPECT_EQ("\uFFFD\uFFFD", fromUtf16(std::u16string{0xDD1E, 0xD834}));
}

TEST(Utf16, LengthAndCharCodeAtCountCodeUnits) {
    EXPECT_EQ(5u, utf16Length(kMixed));
    EXPECT_EQ(0u, utf16Length(""));
    const int expected[] = {'a', 0xE9, 0x20AC, 0xD834, 0xDD1E, -1, -1};
    for (size_t index = 0; index < std::size(expected); ++index) {
        EXPECT_EQ(expected[index], charCodeAt(kMixed, index)) << index;
    }
    EXPECT_EQ(-1, charCodeAt("", 0));
}

TEST(Utf16, CompareOrdersByCodeUnits) {
    const struct {
        std::string left;
        std::string right;
        int sign;
    } cases[] = {
        {"", "", 0},
        {"abc", "abc", 0},
        {"a", "b", -1},
        {"ab", "a", 1},
        {"", "a", -1},
        {"Z", "a", -1},
        {"10", "9", -1},
        // U+1D11E is above U+FF5E as a code point, but its first unit D834 is below FF5E.
        {"\U0001D11E", "\uFF5E", -1},
        {"\U0001D11E", "\U0001D11F", -1},
        {"\u00E9", "\U0001D11E", -1},
    };
    for (const auto& c : cases) {
        const int result = compareUtf16(c.left, c.right);
        EXPECT_EQ(c.sign, (result > 0) - (result < 0)) << c.left << " vs " << c.right;
        const int reversed = compareUtf16(c.right, c.left);
        EXPECT_EQ(-c.sign, (reversed > 0) - (reversed < 0)) << c.right << " vs " << c.left;
    }
}

TEST(Utf16, AsciiLowerCaseMapsOnlyAToZ) {
    const struct {
        std::string text;
        std::string lower;
    } cases[] = {
        {"", ""},
        {"ABCXYZ", "abcxyz"},
        {"MiXeD_Case-09", "mixed_case-09"},
        {"@[`{", "@[`{"},                   // the neighbours of A-Z and a-z
        {"\u00C9T\u00C9", "\u00C9t\u00C9"}, // É stays: not ASCII
        {"\u0394\u0416", "\u0394\u0416"},   // Greek and Cyrillic capitals stay
        {std::string("A\0B", 3), std::string("a\0b", 3)},
        {"\xC3\xC9Z\xFF", "\xC3\xC9z\xFF"}, // invalid UTF-8 bytes pass unchanged
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lower, asciiLowerCase(c.text)) << c.text;
    }
}
