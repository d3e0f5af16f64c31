#pragma once

namespace formats::json {

// Kinds of JSON tokens. The keyword kinds carry a trailing underscore because
// TRUE, FALSE, NULL and NAN are macros in common C and platform headers.
class JSONTokenType {
public:
    JSONTokenType() = delete;

    static constexpr int UNKNOWN = -1;
    static constexpr int COMMA = 0;
    static constexpr int LEFT_BRACE = 1;
    static constexpr int RIGHT_BRACE = 2;
    static constexpr int LEFT_BRACKET = 3;
    static constexpr int RIGHT_BRACKET = 4;
    // 5 is not used.
    static constexpr int COLON = 6;
    static constexpr int TRUE_ = 7;
    static constexpr int FALSE_ = 8;
    static constexpr int NULL_ = 9;
    static constexpr int STRING = 10;
    static constexpr int NUMBER = 11;
    static constexpr int NAN_ = 12;
};

} // namespace formats::json
