/*
 * Formats, compares and takes apart text, from numbers and case mapping to versions, identifiers,
 * URLs and paths. Case work goes through mapUnits, which maps ASCII bytes in place and takes other
 * text through UTF-16; matching and file-name clean-up rest on it. String arguments are views and
 * results are new strings, so callers' text stays unchanged. What the results depend on beyond the
 * arguments is the clock, the random source, the appVersion setting and the server settings in
 * game::Globals, which must be loaded before they are read.
 */
#include "engine/util/Utils.h"

#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"

#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kSymbolForKilo = "k";
constexpr std::string_view kSymbolForMega = "M";
constexpr std::string_view kDefaultApplicationVersion = "1.0.0";

// Case mapping of single UTF-16 units for the scripts of the game's seven
// languages: Latin (with Latin-1 and Latin Extended-A), Greek and Cyrillic.
char16_t lowerUnit(char16_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c;
    // In these blocks the small letter lies 0x20 above the capital, as U+0410 and U+0430 do.
    // U+00D7 is the multiplication sign and U+03A2 is unassigned, so both are left out.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return static_cast<char16_t>(c + 0x20);
    // These Cyrillic capitals lie 0x50 below their small letters: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 0x50);
    if (c == 0x178)
        return 0xFF;
    if (c == 0x130)
        return 'i';
    // Latin Extended-A pairs: upper case on even code points below U+0138 and
    // from U+014A, on odd ones between.
    if ((c >= 0x100 && c < 0x138) || (c >= 0x14A && c < 0x178))
        return (c % 2 == 0) ? static_cast<char16_t>(c + 1) : c;
    if ((c >= 0x139 && c < 0x149) || (c >= 0x179 && c < 0x17F))
        return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;
    // The accented Greek capitals lie at uneven distances from their small letters, so each is
    // listed.
    switch (c) {
    case 0x386:
        return 0x3AC;
    case 0x388:
        return 0x3AD;
    case 0x389:
        return 0x3AE;
    case 0x38A:
        return 0x3AF;
    case 0x38C:
        return 0x3CC;
    case 0x38E:
        return 0x3CD;
    case 0x38F:
        return 0x3CE;
    default:
        return c;
    }
}

char16_t upperUnit(char16_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 32) : c;
    // U+00F7 is the division sign. U+03C2, the final sigma, would land on an unassigned code point
    // and is mapped in the switch instead. U+00DF stays as it is, because one unit can only become
    // one unit.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F))
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 0x50);
    // Some of these have no way back: the dotless i, the long s, the micro sign and the final
    // sigma become capitals that lowerUnit turns into other letters. U+0131 must be caught before
    // the pair rule, which would make it U+0130.
    switch (c) {
    case 0xFF:
        return 0x178;
    case 0xB5:
        return 0x39C;
    case 0x131:
        return 'I';
    case 0x17F:
        return 'S';
    case 0x3C2:
        return 0x3A3;
    case 0x3AC:
        return 0x386;
    case 0x3AD:
        return 0x388;
    case 0x3AE:
        return 0x389;
    case 0x3AF:
        return 0x38A;
    case 0x3CC:
        return 0x38C;
    case 0x3CD:
        return 0x38E;
    case 0x3CE:
        return 0x38F;
    default:
        break;
    }
    // The same pairs as in lowerUnit seen from the small letter, so the bounds sit one higher and
    // odd and even change places.
    if ((c > 0x100 && c <= 0x138) || (c > 0x14A && c <= 0x178))
        return (c % 2 == 1) ? static_cast<char16_t>(c - 1) : c;
    if ((c > 0x139 && c <= 0x149) || (c > 0x179 && c <= 0x17F))
        return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
    return c;
}

template <typename Map> std::string mapUnits(std::string_view text, Map map) {
    bool isAscii = true;
    for (char c : text)
        isAscii = isAscii && static_cast<unsigned char>(c) < 0x80;
    // For ASCII text the conversion to UTF-16 and back is saved. This relies on the map keeping
    // ASCII within ASCII, as lowerUnit and upperUnit do.
    if (isAscii) {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(map(static_cast<char16_t>(c)));
        return out;
    }
    // A letter outside ASCII takes several UTF-8 bytes and cannot be mapped byte by byte.
    // Surrogates fall outside the ranges of both maps and pass through unchanged.
    std::u16string units = rt::toUtf16(text);
    for (char16_t& unit : units)
        unit = map(unit);
    return rt::fromUtf16(units);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr shortens the piece when the text is shorter than the prefix, so the comparison just
    // fails and no length check is needed.
    return text.substr(0, prefix.size()) == prefix;
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The run of word characters, "+" and "." from `start`.
size_t siteRunEnd(std::string_view text, size_t start) {
    size_t end = start;
    while (end < text.size() && (isWordChar(text[end]) || text[end] == '+' || text[end] == '.'))
        ++end;
    return end;
}

} // namespace

// ---- formatting ----------------------------------------------------------------------------

std::string Utils::sprintfValues(std::string_view str, const std::vector<rt::Value>& arguments) {
    // Each "%" takes the next argument, with no type letter and no escape for a literal percent
    // sign: "% of %" with 3 and 5 gives "3 of 5". Arguments left over are ignored.
    std::string result;
    result.reserve(str.size() + 8 * arguments.size());
    size_t next = 0;
    for (char c : str) {
        if (c != '%') {
            result.push_back(c);
            continue;
        }
        if (next >= arguments.size()) {
            result += "undefined";
            continue;
        }
        const rt::Value& argument = arguments[next++];
        if (argument.isNumber())
            result += rt::num::toString(MathUtils::round(argument.toNumber(), 2));
        else
            result += argument.toString();
    }
    return result;
}

std::string Utils::numberWithCommas(double num) {
    const std::string text = rt::num::toString(num);
    std::string result;
    result.reserve(text.size() + text.size() / 3);
    // The first group takes what is left over when the rest splits into threes: 1234567 has seven
    // digits, so one stands alone in "1,234,567". A length divisible by three starts with a full
    // group, which avoids a leading comma. Each character counts as a digit, so the number must be
    // whole and not negative.
    const size_t firstGroup = text.size() % 3 == 0 ? 3 : text.size() % 3;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i >= firstGroup && (i - firstGroup) % 3 == 0)
            result.push_back(',');
        result.push_back(text[i]);
    }
    return result;
}

std::string Utils::createAbbreviatedTextValueForString(std::string_view value, int32_t threshold) {
    // Commas are dropped first, so text made by numberWithCommas can be passed in.
    std::string digits;
    digits.reserve(value.size());
    for (char c : value) {
        if (c != ',')
            digits.push_back(c);
    }
    const double n = rt::num::toNumber(digits);
    // Zero, text that is no number and values below the threshold come back as they were, commas
    // included.
    if (n == 0 || std::isnan(n) || n < threshold)
        return std::string(value);
    double o = n;
    int groups = 0;
    while (o >= 1000) {
        o /= 1000;
        ++groups;
    }
    double m = n;
    int digitCount = 0;
    while (m >= 1) {
        m /= 10;
        ++digitCount;
    }
    // Three significant digits: 0, 2 or 1 decimals for 3k, 3k+1 or 3k+2 digits.
    const int decimals = (3 - digitCount % 3) % 3;
    const double scale = std::pow(10.0, decimals);
    // Cutting off instead of rounding keeps 999999 at "999k" and not "1000k". For "12,345" there
    // are five digits, so one decimal: 12.345 is scaled to 123.45, cut to 123 and shown as
    // "12.3k".
    const double shown = std::trunc(o * scale) / scale;
    if (groups == 1)
        return rt::num::toString(shown) + std::string(kSymbolForKilo);
    if (groups == 2)
        return rt::num::toString(shown) + std::string(kSymbolForMega);
    // Reached below 1000 and from a thousand million up, where there is no symbol to use.
    return std::string(value);
}

std::string Utils::doubleDigitFormat(int32_t value) {
    if (value > 9)
        return std::to_string(value);
    return "0" + std::to_string(value);
}

// ---- case and white space --------------------------------------------------------------------

std::string Utils::toLowerCase(std::string_view str) {
    return mapUnits(str, lowerUnit);
}

std::string Utils::toUpperCase(std::string_view str) {
    return mapUnits(str, upperUnit);
}

std::string Utils::capitalizeString(std::string_view str) {
    std::u16string units = rt::toUtf16(str);
    // Everything after the first unit is lowered, so "hELLO wORLD" becomes "Hello world".
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = i == 0 ? upperUnit(units[i]) : lowerUnit(units[i]);
    return rt::fromUtf16(units);
}

std::string Utils::trimString(std::string_view str) {
    size_t start = 0;
    while (start < str.size()) {
        // nextCodePoint moves the position it is given, so a copy is used and start stays on the
        // first character that is not white space.
        size_t next = start;
        if (!rt::num::isWhiteSpace(rt::nextCodePoint(str, next)))
            break;
        start = next;
    }
    // UTF-8 is decoded from the front, so the end is found by going forward and noting the place
    // after each character that is not white space. Spaces between words stay, and text of white
    // space alone leaves end equal to start, which gives an empty string.
    size_t end = start;
    size_t position = start;
    while (position < str.size()) {
        const char32_t codePoint = rt::nextCodePoint(str, position);
        if (!rt::num::isWhiteSpace(codePoint))
            end = position;
    }
    return std::string(str.substr(start, end - start));
}

bool Utils::stringsMatch(std::string_view str1, std::string_view str2) {
    return toLowerCase(str1) == toLowerCase(str2);
}

std::string Utils::santizeFilename(std::string_view filename) {
    std::string result = toLowerCase(filename);
    // Erasing single bytes cannot damage UTF-8, because a space byte does not occur inside a
    // longer sequence. Other white space is kept.
    std::erase(result, ' ');
    return result;
}

// ---- numbers -------------------------------------------------------------------------------------

std::string Utils::aToHex(uint32_t value) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string digits;
    // Digits are put in front, starting from the lowest four bits: 255 gives "ff" and 10 gives
    // "a", padded to "0a" below. Zero skips the loop and gets its one "0" from the padding.
    for (uint32_t rest = value; rest != 0; rest >>= 4)
        digits.insert(digits.begin(), kDigits[rest & 0xF]);
    if (value < 16)
        digits.insert(digits.begin(), '0');
    return digits;
}

int32_t Utils::numBytesToEncode(uint32_t x) {
    if (x < 256)
        return 1;
    if (x < 65536)
        return 2;
    if (x < 16777216)
        return 3;
    return 4;
}

rt::Point Utils::clampDimensions(double width, double height, double maxWidth, double maxHeight) {
    // Both sides are divided by the same number, so the proportions hold, and the floor of 1 keeps
    // small sizes from growing. 400 by 100 in a 200 by 200 box is divided by 2 and gives 200 by
    // 50. The limits must not be zero.
    const double scale = MathUtils::maxf(1, MathUtils::maxf(width / maxWidth, height / maxHeight));
    return rt::Point(width / scale, height / scale);
}

std::string Utils::createUid() {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    const auto randomDigit = [&] {
        // The mask keeps the index within the sixteen digits whatever the random source returns.
        return kDigits[static_cast<size_t>(rt::num::toInt32(std::floor(MathUtils::random() * 16))) & 0xF];
    };
    // The time keeps identifiers made on different runs apart; the random
    // digits keep apart those made in the same millisecond.
    const uint32_t time = static_cast<uint32_t>(rt::num::toInt64Clamped(rt::clock().wallTime()));
    std::string uid;
    uid.reserve(36);
    for (int group : {8, 4, 4, 4}) {
        for (int i = 0; i < group; ++i)
            uid.push_back(randomDigit());
        uid.push_back('-');
    }
    // The last group has twelve digits: eight for the low 32 bits of the time, highest first, then
    // four random ones. With the groups and hyphens before it, that makes the 36 characters
    // reserved.
    for (int shift = 28; shift >= 0; shift -= 4)
        uid.push_back(kDigits[(time >> shift) & 0xF]);
    for (int i = 0; i < 4; ++i)
        uid.push_back(randomDigit());
    return uid;
}

uint32_t Utils::getApplicationVersion() {
    return parseApplicationVersion(getApplicationVersionString());
}

uint32_t Utils::parseApplicationVersion(std::string_view versionText) {
    // Each part takes one byte, the first ending up highest: "1.2.3" gives 0x010203, or 66051. The
    // number of parts shifts the result, so "1.2" gives 258, and two versions compare in order
    // only if they have equally many parts. Parts above 255 keep their low byte, and a fifth part
    // pushes out the first.
    uint32_t result = 0;
    size_t start = 0;
    while (true) {
        const size_t end = versionText.find('.', start);
        const std::string_view part =
            versionText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // A part that is not a number counts as 0.
        result = (result << 8) | (rt::num::toUint32(rt::num::toNumber(part)) & 0xFF);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return result;
}

std::string Utils::getApplicationVersionString() {
    rt::Config& config = rt::Config::instance();
    config.define("appVersion", std::string(kDefaultApplicationVersion));
    return config.getString("appVersion");
}

// ---- URLs and paths ------------------------------------------------------------------------------

bool Utils::isAbsoluteUrl(std::string_view urlStr) {
    // The prefix also covers "https". The test minds case.
    return startsWith(urlStr, "http");
}

bool Utils::isExternalURL(std::string_view url) {
    // Must run before the server root is read.
    game::Globals::ensureSettingsLoaded();
    const std::string& root = game::Globals::SERVER_ROOT_PATH;
    std::string u(url);
    // When the root uses "http:", a secure address is compared in that form too, so the same
    // server is recognised under either scheme. Dropping the six characters of "https:" leaves the
    // "//" and what follows.
    if (startsWith(root, "http:") && startsWith(u, "https:"))
        u = "http:" + u.substr(6);
    if (startsWith(u, root))
        return false;
    if (game::Globals::fromCdn(u))
        return false;
    // A leading slash means a path on the same host. A relative path without one, such as
    // "img/a.png", counts as external.
    return !startsWith(u, "/");
}

std::string Utils::getSiteFromURL(std::string_view urlStr) {
    // An optional scheme with "://", then the longest run of word characters,
    // "+" and "."; without a host after the scheme, the scheme's word itself.
    size_t schemeEnd = 0;
    while (schemeEnd < urlStr.size() && isWordChar(urlStr[schemeEnd]))
        ++schemeEnd;
    if (schemeEnd > 0 && urlStr.substr(schemeEnd, 3) == "://") {
        const size_t hostStart = schemeEnd + 3;
        const size_t hostEnd = siteRunEnd(urlStr, hostStart);
        if (hostEnd > hostStart)
            return std::string(urlStr.substr(0, hostEnd));
    }
    const size_t end = siteRunEnd(urlStr, 0);
    // Empty text, or text that begins with another character such as "/", has no site and throws
    // instead of returning an empty string.
    if (end == 0)
        throw rt::TypeError("Utils.getSiteFromURL: no site in \"" + std::string(urlStr) + "\"", 1009);
    return std::string(urlStr.substr(0, end));
}

std::string Utils::addPath(std::string_view filename, std::string_view path) {
    // A name that already contains the path is left alone, so adding the same path twice does no
    // harm.
    if (filename.empty() || path.empty() || filename.find(path) != std::string_view::npos)
        return std::string(filename);
    std::string result(path);
    // back() needs a character to look at; the check above has ruled out an empty path. "img" and
    // "a.png" give "img/a.png", as does "img/".
    if (result.back() != '/')
        result.push_back('/');
    result.append(filename);
    return result;
}

std::string Utils::stripPath(std::string_view filename) {
    const size_t slash = filename.rfind('/');
    // "a/b/c.swf" gives "c.swf", but a name whose only slash comes first, such as "/c.swf", is
    // kept whole. A trailing slash leaves an empty string.
    if (slash == std::string_view::npos || slash == 0)
        return std::string(filename);
    return std::string(filename.substr(slash + 1));
}

void Utils::hexDump(std::string_view) {}

rt::Value Utils::address(const rt::Value&) {
    return rt::Value::null();
}

} // namespace engine
