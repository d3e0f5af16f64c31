/*
 * Checks a player's text one code point at a time and returns the reason for the first thing it
 * refuses, or nothing when the text passes. Malformed UTF-8 is tested first, then the character
 * set for the kind of text, then the start of a tag. The reason names the character by code point
 * and does not quote the text.
 */
#include "standin/PlayerTexts.h"

#include "game/hud/common/HudText.h"
#include "rt/lang/Utf16.h"
#include "rt/text/TextField.h"

#include <unordered_map>

namespace standin {

namespace {

// Four digits up to U+FFFF and six above: 0x200B gives U+200B, 0x1F600 gives U+01F600.
std::string playerTextsCharacter(char32_t c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "U+";
    for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
        text += kDigits[(c >> shift) & 0xF];
    return text;
}

// The kind of a character no input lets be typed, for the log.
const char* playerTextsClass(char32_t c) {
    // Tested before the control range, which would also take 0. These tests only word the reason;
    // the character has already been refused.
    if (c == 0)
        return "NUL";
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return "a control character";
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
        c == 0x061C)
        return "a bidirectional control";
    if ((c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF)
        return "a zero-width character";
    return "a character the input does not offer";
}

bool playerTextsAllowed(char32_t c, PlayerTexts::Kind kind) {
    // The sets are fixed: each character's answer is kept.
    thread_local std::unordered_map<char32_t, bool> s_Names;
    // The same character can be allowed in texts and not in names, so the kinds need separate
    // maps. Being thread_local, they need no lock.
    thread_local std::unordered_map<char32_t, bool> s_Texts;
    auto& known = kind == PlayerTexts::Kind::kName ? s_Names : s_Texts;
    if (const auto found = known.find(c); found != known.end())
        return found->second;
    const std::string& set = kind == PlayerTexts::Kind::kName ? game::hud::HudText::kCharacterSetNames
                                                              : game::hud::HudText::kCharacterSetDefault;
    const bool isAllowed = rt::TextField::isCharacterAllowedBy(set, c);
    // Caps the memory that varied input can take; past 4096 entries, new characters are simply
    // worked out each time.
    if (known.size() < 4096)
        known.emplace(c, isAllowed);
    return isAllowed;
}

bool playerTextsStartsTag(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '!' || c == '?';
}

} // namespace

std::optional<std::string> PlayerTexts::refusal(std::string_view text, Kind kind) {
    char32_t previous = 0;
    for (size_t position = 0; position < text.size();) {
        const size_t start = position;
        const char32_t c = rt::nextCodePoint(text, position);
        // U+FFFD can be the decoder's replacement for bad bytes or a character really sent as EF
        // BF BD. Comparing the bytes read tells them apart; the real one goes on to the set test.
        if (c == 0xFFFD && text.substr(start, position - start) != "\xEF\xBF\xBD")
            return std::string("not UTF-8");
        if (!playerTextsAllowed(c, kind))
            return std::string(playerTextsClass(c)) + " (" + playerTextsCharacter(c) + ")";
        // A `<` alone is no tag: "a < b" and "<3" pass this test, while "<b" and "</" are refused.
        if (previous == '<' && playerTextsStartsTag(c))
            return std::string("markup");
        previous = c;
    }
    return std::nullopt;
}

} // namespace standin
