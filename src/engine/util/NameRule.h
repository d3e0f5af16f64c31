#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one rule for player names, kept by the client before it sends a name
// and by the server before it stores one. White space at either end is cut
// off (the name is sent and stored so); what is left must be 2 to 16 code
// points of valid UTF-8, none of them a control, format (such as the
// right-to-left override or a zero-width character) or line/paragraph
// separator character, and must not be empty once the default-ignorable and
// blank characters (spaces, Hangul fillers, the Braille blank) are removed.
class NameRule {
public:
    static constexpr int32_t kMinLength = 2;
    static constexpr int32_t kMaxLength = 16;

    NameRule() = delete;

    // The name as sent and stored, or nothing when the rule refuses it.
    static std::optional<std::string> accepted(std::string_view name);
    static bool isAcceptable(std::string_view name) { return accepted(name).has_value(); }
    // Unicode general category Cf.
    static bool isFormatCharacter(char32_t codePoint);
    // Default-ignorable code points, and characters that show as nothing.
    static bool isBlankCharacter(char32_t codePoint);
};

} // namespace engine
