/*
 * Pins the results of the text helpers in engine::Utils: template filling, number, hex and size
 * formatting, case and trimming, version packing, paths and URLs. Nearly all checks are plain
 * calls compared with literal answers, some walked from tables of pairs. Two tests also write to
 * the rt::Config singleton, which outlives a test, so each clears what it set before it ends. In
 * the external URL test the order counts: settings go in first, loadSettings picks them up, and
 * only then is the server root read.
 */
#include "engine/app/Globals.h"
#include "engine/util/Utils.h"
#include "rt/app/Config.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Utils;

// Each percent sign takes the next argument, and whatever follows it stays as text, so "%d" with 5
// gives "5d". There is no escape: in "%%" with one argument the first sign takes "a" and the
// second, having none left, prints "undefined". Surplus arguments are dropped.
TEST(UtilsText, SprintfSubstitutesEachPercent) {
    EXPECT_EQ(Utils::sprintf("Level % of %", 3, 10), "Level 3 of 10");
    // Numbers show at most two decimals, without trailing zeros. As a double, 1.005 lies just
    // below its written value, so it rounds to 1.00 and prints as "1".
    EXPECT_EQ(Utils::sprintf("%", 1.005), "1");
    EXPECT_EQ(Utils::sprintf("%", 2.5), "2.5");
    EXPECT_EQ(Utils::sprintf("%", 1 / 3.0), "0.33");
    EXPECT_EQ(Utils::sprintf("%%", "a"), "aundefined");
    EXPECT_EQ(Utils::sprintf("100%"), "100undefined");
    EXPECT_EQ(Utils::sprintf("%x", "a"), "ax");
    EXPECT_EQ(Utils::sprintf("%d", 5), "5d");
    EXPECT_EQ(Utils::sprintf("% %", nullptr, true, "surplus"), "null true");
    EXPECT_EQ(Utils::sprintf(""), "");
}

TEST(UtilsText, NumberWithCommas) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(Utils::numberWithCommas(number), text);
}

// Digits are cut, not rounded: 99999 becomes "99.9k" and not "100k". Abbreviation starts at 10000,
// so "9999" stays. Commas in the input are ignored, and trailing zeros vanish, as in "1M". From
// 1000000000 on there is no suffix and the text comes back unchanged, as do negative numbers and
// text that is no number.
TEST(UtilsText, AbbreviatesToThreeSignificantDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"9999", "9999"},
        {"10000", "10k"},
        {"12345", "12.3k"},
        {"99999", "99.9k"},
        {"123456", "123k"},
        {"999999", "999k"},
        {"1000000", "1M"},
        {"1,234,567", "1.23M"},
        {"12345678", "12.3M"},
        {"999999999", "999M"},
        {"1000000000", "1000000000"},
        {"0", "0"},
        {"abc", "abc"},
        {"-50000", "-50000"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Utils::createAbbreviatedTextValueForString(value, Utils::kAbbreviationThreshold), expected)
            << value;
}

TEST(UtilsText, SmallFormats) {
    EXPECT_EQ(Utils::doubleDigitFormat(9), "09");
    EXPECT_EQ(Utils::doubleDigitFormat(0), "00");
    EXPECT_EQ(Utils::doubleDigitFormat(10), "10");
    // Values from 1 to 15 are padded to two digits, but 0 stays a single "0". Longer values get no
    // padding, and the top bit does not turn the result negative.
    const std::pair<uint32_t, const char*> hex[] = {
        {0, "0"}, {5, "05"}, {15, "0f"}, {16, "10"}, {255, "ff"}, {4096, "1000"}, {0xFFFFFFFFu, "ffffffff"}};
    for (const auto& [value, text] : hex)
        EXPECT_EQ(Utils::aToHex(value), text);
    // The pairs sit on both sides of each byte boundary: 65535 still fits two bytes, 65536 needs a
    // third.
    const std::pair<uint32_t, int32_t> widths[] = {{255, 1},   {256, 2},      {65535, 2},
                                                   {65536, 3}, {16777215, 3}, {16777216, 4}};
    for (const auto& [value, bytes] : widths)
        EXPECT_EQ(Utils::numBytesToEncode(value), bytes) << value;
}

// The smaller of the two ratios scales both sides, which keeps the proportions: 1024x768 in
// 512x512 has ratios 0.5 and 0.67, so 0.5 gives 512x384. A size that already fits is returned as
// it is, and a zero limit brings both sides to 0.
TEST(UtilsText, ClampDimensionsScalesDownOnly) {
    EXPECT_EQ(Utils::clampDimensions(200, 100, 100, 100), rt::Point(100, 50));
    EXPECT_EQ(Utils::clampDimensions(50, 20, 100, 100), rt::Point(50, 20));
    EXPECT_EQ(Utils::clampDimensions(1024, 768, 512, 512), rt::Point(512, 384));
    EXPECT_EQ(Utils::clampDimensions(10, 10, 0, 10), rt::Point(0, 0));
}

TEST(UtilsText, CaseAndWhiteSpace) {
    EXPECT_EQ(Utils::capitalizeString("hELLO"), "Hello");
    EXPECT_EQ(Utils::capitalizeString(""), "");
    // Case mapping works on whole UTF-8 characters, not on bytes: the two-byte letters at both
    // ends change case too.
    EXPECT_EQ(Utils::capitalizeString("\xC3\xA9T\xC3\x89"), "\xC3\x89t\xC3\xA9");
    EXPECT_EQ(Utils::trimString("  a b \t"), "a b");
    // The bytes C2 A0 are the UTF-8 no-break space, which is trimmed like ordinary white space.
    EXPECT_EQ(Utils::trimString(" \xC2\xA0x\n"), "x");
    EXPECT_TRUE(Utils::stringsMatch("Fire", "fIRE"));
    // In the last letter the lead byte itself differs between the cases, D0 against D1, so folding
    // only the second byte would not match.
    EXPECT_TRUE(Utils::stringsMatch("\xD0\x9E\xD0\x93\xD0\x9E\xD0\x9D\xD0\xAC",
                                    "\xD0\xBE\xD0\xB3\xD0\xBE\xD0\xBD\xD1\x8C"));
    EXPECT_FALSE(Utils::stringsMatch("fire", "fires"));
    EXPECT_EQ(Utils::santizeFilename("My Pet Name"), "mypetname");
}

// Each part is shifted in as one byte: "1.5.12" is 1 * 65536 + 5 * 256 + 12 = 66828. A part that
// is no number counts as 0, and a fourth part pushes the first into the top byte.
TEST(UtilsText, ApplicationVersionPacksABytePerPart) {
    EXPECT_EQ(Utils::parseApplicationVersion("1.5.12"), 66828u);
    EXPECT_EQ(Utils::parseApplicationVersion("2.0.0"), 131072u);
    EXPECT_EQ(Utils::parseApplicationVersion("1.x.3"), 0x010003u);
    EXPECT_EQ(Utils::parseApplicationVersion("1.2.3.4"), 0x01020304u);
    rt::Config::instance().set("appVersion", "1.5.12");
    EXPECT_EQ(Utils::getApplicationVersionString(), "1.5.12");
    EXPECT_EQ(Utils::getApplicationVersion(), 66828u);
    // Config is shared by the process, so the key is removed before other tests can read it.
    rt::Config::instance().unset("appVersion");
}

TEST(UtilsText, PathsAndUrls) {
    EXPECT_TRUE(Utils::isAbsoluteUrl("https:"));
    EXPECT_FALSE(Utils::isAbsoluteUrl("assets/a.png"));
    EXPECT_EQ(Utils::addPath("a.png", "ui"), "ui/a.png");
    EXPECT_EQ(Utils::addPath("a.png", "ui/"), "ui/a.png");
    // A path that already starts with the folder is not prefixed again, and an empty name stays
    // empty instead of becoming "ui/".
    EXPECT_EQ(Utils::addPath("ui/a.png", "ui"), "ui/a.png");
    EXPECT_EQ(Utils::addPath("", "ui"), "");
    EXPECT_EQ(Utils::stripPath("a/b/c.png"), "c.png");
    // A slash at index 0 does not count as a folder separator, so it stays in the result.
    EXPECT_EQ(Utils::stripPath("/c.png"), "/c.png");
    EXPECT_EQ(Utils::stripPath("c.png"), "c.png");
    EXPECT_EQ(Utils::stripPath(""), "");
    EXPECT_EQ(Utils::getSiteFromURL("https://cdn.example.com:8080/a/b.png"), "https://cdn.example.com");
    EXPECT_EQ(Utils::getSiteFromURL("assets/ui"), "assets");
    EXPECT_EQ(Utils::getSiteFromURL("http://"), "http");
    EXPECT_THROW(Utils::getSiteFromURL("/x"), rt::TypeError);
    EXPECT_TRUE(Utils::address(rt::Value(1)).isNull());
}

TEST(UtilsText, ExternalUrlsLieOutsideTheServerAndContentHosts) {
    rt::Config::instance().reset();
    rt::Config::instance().set("serverUrl", "http://127.0.0.1:9000/");
    rt::Config::instance().set("cdnUrl", "http://cdn.example.com/");
    game::Globals::reset();
    game::Globals::loadSettings();
    const std::string root = game::Globals::SERVER_ROOT_PATH;
    EXPECT_FALSE(Utils::isExternalURL(root + "x.php"));
    EXPECT_FALSE(Utils::isExternalURL("https://127.0.0.1:9000/" + game::Globals::s_Branch + "/x"));
    // Against an http server root, https addresses are compared as http.
    EXPECT_FALSE(Utils::isExternalURL("https://cdn.example.com/assets/a.png"));
    // A path with a leading slash counts as internal, while a relative path without one is
    // reported as external.
    EXPECT_FALSE(Utils::isExternalURL("/x"));
    EXPECT_TRUE(Utils::isExternalURL("assets/x"));
    EXPECT_TRUE(Utils::isExternalURL("https://elsewhere.example.com/a.png"));
    game::Globals::reset();
    rt::Config::instance().reset();
}

// The shape is 8-4-4-4-12: 32 upper-case hex digits plus 4 dashes make 36 characters. The dashes
// fall at 8, then every 5 places up to 23.
TEST(UtilsText, UidHasTheUsualShapeAndChanges) {
    const std::string first = Utils::createUid();
    ASSERT_EQ(first.size(), 36u);
    for (size_t i = 0; i < first.size(); ++i) {
        const bool isDash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = first[i];
        EXPECT_TRUE(isDash ? c == '-' : ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) << first;
    }
    EXPECT_NE(first, Utils::createUid());
}

} // namespace
