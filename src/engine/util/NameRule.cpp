#include "engine/util/NameRule.h"

#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"

#include <array>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The format (Cf) characters, as ranges of code points.
constexpr std::array<std::pair<char32_t, char32_t>, 21> kNameRuleFormatRanges = {{
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

// Default-ignorable code points beyond the format characters, and the
// characters that are drawn as nothing: combining grapheme joiner, Hangul
// fillers, Khmer inherent vowels, Mongolian variation selectors, Braille
// blank, variation selectors, Hangul half-width filler, the unassigned
// ignorables, and the ignorables of the higher planes.
constexpr std::array<std::pair<char32_t, char32_t>, 17> kNameRuleBlankRanges = {{
    {0x00AD, 0x00AD},
    {0x034F, 0x034F},
    {0x115F, 0x1160},
    {0x17B4, 0x17B5},
    {0x180B, 0x180F},
    {0x200B, 0x200F},
    {0x202A, 0x202E},
    {0x2060, 0x206F},
    {0x2800, 0x2800},
    {0x3164, 0x3164},
    {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFF8},
    {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF},
}};

bool nameRuleIsControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// Space (Zs), line (Zl) and paragraph (Zp) separators.
bool nameRuleIsSeparator(char32_t codePoint) {
    return codePoint == 0x20 || codePoint == 0xA0 || codePoint == 0x1680 ||
           (codePoint >= 0x2000 && codePoint <= 0x200A) || codePoint == 0x2028 || codePoint == 0x2029 ||
           codePoint == 0x202F || codePoint == 0x205F || codePoint == 0x3000;
}

} // namespace

bool NameRule::isFormatCharacter(char32_t codePoint) {
    for (const auto& [first, last] : kNameRuleFormatRanges) {
        if (codePoint >= first && codePoint <= last)
            return true;
    }
    return false;
}

bool NameRule::isBlankCharacter(char32_t codePoint) {
    for (const auto& [first, last] : kNameRuleBlankRanges) {
        if (codePoint >= first && codePoint <= last)
            return true;
    }
    return nameRuleIsSeparator(codePoint) || rt::num::isWhiteSpace(codePoint);
}

std::optional<std::string> NameRule::accepted(std::string_view name) {
    std::vector<std::pair<size_t, char32_t>> characters;
    for (size_t position = 0; position < name.size();) {
        const size_t start = position;
        const char32_t code = rt::nextCodePoint(name, position);
        // Invalid bytes decode as U+FFFD; the character itself is three bytes.
        if (code == rt::kReplacementCharacter && name.substr(start, position - start) != "\xEF\xBF\xBD")
            return std::nullopt;
        characters.emplace_back(start, code);
    }
    size_t first = 0;
    size_t last = characters.size();
    while (first < last && rt::num::isWhiteSpace(characters[first].second))
        ++first;
    while (last > first && rt::num::isWhiteSpace(characters[last - 1].second))
        --last;
    if (last - first < static_cast<size_t>(kMinLength) || last - first > static_cast<size_t>(kMaxLength))
        return std::nullopt;
    bool isAnyVisible = false;
    for (size_t i = first; i < last; ++i) {
        const char32_t code = characters[i].second;
        if (nameRuleIsControl(code) || isFormatCharacter(code) || code == 0x2028 || code == 0x2029)
            return std::nullopt;
        if (!isBlankCharacter(code))
            isAnyVisible = true;
    }
    if (!isAnyVisible)
        return std::nullopt;
    const size_t begin = characters[first].first;
    const size_t end = last < characters.size() ? characters[last].first : name.size();
    return std::string(name.substr(begin, end - begin));
}

} // namespace engine
