#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The one rule for player names, kept by the client before it sends a name
// and by the server before it stores one: 2 to 16 code points of valid
// UTF-8, none of them a control, format (such as the right-to-left override
// or a zero-width character) or line/paragraph separator character, and at
// least one visible character (not white space, not a control, format or
// separator character).
class NameRule {
public:
    static constexpr int32_t kMinLength = 2;
    static constexpr int32_t kMaxLength = 16;

    NameRule() = delete;

    static bool isAcceptable(std::string_view name);
    // Unicode general category Cf.
    static bool isFormatCharacter(char32_t codePoint);
};

} // namespace engine
