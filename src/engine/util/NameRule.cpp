#include "engine/util/NameRule.h"

#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"

#include <array>
#include <utility>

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

bool NameRule::isAcceptable(std::string_view name) {
    int32_t count = 0;
    bool isAnyVisible = false;
    size_t position = 0;
    while (position < name.size()) {
        const size_t start = position;
        const char32_t code = rt::nextCodePoint(name, position);
        // Invalid bytes decode as U+FFFD; the character itself is three bytes.
        if (code == rt::kReplacementCharacter && name.substr(start, position - start) != "\xEF\xBF\xBD")
            return false;
        if (nameRuleIsControl(code) || isFormatCharacter(code) || code == 0x2028 || code == 0x2029)
            return false;
        if (++count > kMaxLength)
            return false;
        if (!nameRuleIsSeparator(code) && !rt::num::isWhiteSpace(code))
            isAnyVisible = true;
    }
    return count >= kMinLength && isAnyVisible;
}

} // namespace engine
