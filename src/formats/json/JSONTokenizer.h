#pragma once

#include "formats/json/JSONToken.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace formats::json {

// Splits JSON text into tokens. Strict mode follows RFC 8259 but also skips
// comments and keeps unknown escapes; lenient mode also takes hexadecimal
// numbers, raw control characters in strings and the no-break space as white
// space. Positions in errors count UTF-16 code units, as the language's
// strings do; the text itself is scanned as UTF-8. Decoded strings are
// always valid UTF-8: invalid input sequences and escapes of lone surrogates
// become U+FFFD.
class JSONTokenizer {
public:
    // `s` must outlive the tokenizer.
    JSONTokenizer(std::string_view s, bool strict);

    // The next token, or null at the end of the input. The token is rewritten
    // by the following call. Throws JSONParseError.
    JSONToken* getNextToken();

    // Replaces the escapes of a string's raw text (between its quotes).
    std::string unescapeString(std::string_view input);

    // Throws JSONParseError with the current position and the whole input.
    [[noreturn]] void parseError(const std::string& message) const;

    // The read position in UTF-16 code units: the index just after the current character.
    int location() const;

private:
    static constexpr char32_t kEnd = 0xFFFFFFFF;
    static constexpr char32_t kNoBreakSpace = 0xA0;

    // The hot paths inline: most characters are ASCII, and most tokens follow
    // one another without white space or comments between them.
    void nextChar() {
        if (m_Loc < m_JsonString.size()) {
            auto byte = static_cast<unsigned char>(m_JsonString[m_Loc]);
            if (byte < 0x80) {
                m_CharStart = m_Loc++;
                m_Ch = byte;
                return;
            }
        }
        nextCharSlow();
    }
    void nextCharSlow();
    void skipIgnored() {
        if (m_Ch > ' ' && m_Ch != '/' && m_Ch != kNoBreakSpace)
            return;
        skipIgnoredSlow();
    }
    void skipIgnoredSlow();
    bool skipWhite();
    bool skipComment();
    JSONToken* readKeyword(std::string_view word, int type);
    JSONToken* readString();
    JSONToken* readNumber();
    // Converts the number text in [begin, end) the general way.
    JSONToken* finishNumber(const char* begin, const char* end, bool isNegative, bool isHex);
    void unescapeInto(std::string_view input, std::string& out);
    // The current character as UTF-8 text ("" at the end).
    std::string currentCharText() const;

    bool m_Strict = true;
    std::string_view m_JsonString;
    // Byte index of the next character to read.
    size_t m_Loc = 0;
    // Byte index where the current character starts.
    size_t m_CharStart = 0;
    // Reads past the end (each moves the position on by one, as with any character).
    size_t m_PastEnd = 0;
    // The current code point, or kEnd past the end of the input.
    char32_t m_Ch = kEnd;
    JSONToken m_Token;
};

} // namespace formats::json
