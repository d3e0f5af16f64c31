#include "formats/json/JSONTokenizer.h"

#include "formats/json/JSONParseError.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>

namespace formats::json {

namespace {

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char32_t c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char32_t c) {
    if (isDigit(c))
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    return int(c - 'A' + 10);
}

// Appends one UTF-16 code unit; a high surrogate is only ever appended
// together with its low half by the caller, so lone halves become U+FFFD.
void appendCodeUnit(std::string& out, char32_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF)
        unit = rt::kReplacementCharacter;
    rt::appendUtf8(out, unit);
}

// Decoded strings are UTF-8: each invalid sequence of the input (a stray
// byte, an overlong form, an encoded surrogate, a cut sequence) becomes
// U+FFFD, by the rule the runtime applies to all text it reads from bytes.
std::string validUtf8(std::string_view text) {
    return rt::ByteArray::textFromUtf8(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Whether any of the eight bytes at p is a quote, a backslash, a control
// character or not ASCII: the bytes that end a string's plain run.
bool hasSpecialByte(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const auto hasZero = [](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    const uint64_t belowSpace = (word - kOnes * 0x20) & ~word & kHigh;
    return ((belowSpace | hasZero(word ^ (kOnes * '"')) | hasZero(word ^ (kOnes * '\\')) | (word & kHigh)) != 0);
}

bool containsNonAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

} // namespace

JSONTokenizer::JSONTokenizer(std::string_view s, bool strict) : m_Strict(strict), m_JsonString(s) {
    nextChar();
}

// ---- reading characters -------------------------------------------------------

void JSONTokenizer::nextCharSlow() {
    if (m_Loc >= m_JsonString.size()) {
        m_CharStart = m_JsonString.size();
        m_Ch = kEnd;
        ++m_PastEnd;
        return;
    }
    m_CharStart = m_Loc;
    auto byte = static_cast<unsigned char>(m_JsonString[m_Loc]);
    if (byte < 0x80) {
        m_Ch = byte;
        ++m_Loc;
        return;
    }
    m_Ch = rt::nextCodePoint(m_JsonString, m_Loc);
}

std::string JSONTokenizer::currentCharText() const {
    if (m_Ch == kEnd)
        return std::string();
    return std::string(m_JsonString.substr(m_CharStart, m_Loc - m_CharStart));
}

int JSONTokenizer::location() const {
    if (m_Ch == kEnd)
        return static_cast<int>(rt::utf16Length(m_JsonString) + m_PastEnd);
    return static_cast<int>(rt::utf16Length(m_JsonString.substr(0, m_CharStart)) + 1);
}

void JSONTokenizer::parseError(const std::string& message) const {
    throw JSONParseError(message, location(), std::string(m_JsonString));
}

// ---- tokens -------------------------------------------------------------------

JSONToken* JSONTokenizer::getNextToken() {
    skipIgnored();
    switch (m_Ch) {
    case '{':
        m_Token.set(JSONTokenType::LEFT_BRACE);
        break;
    case '}':
        m_Token.set(JSONTokenType::RIGHT_BRACE);
        break;
    case '[':
        m_Token.set(JSONTokenType::LEFT_BRACKET);
        break;
    case ']':
        m_Token.set(JSONTokenType::RIGHT_BRACKET);
        break;
    case ',':
        m_Token.set(JSONTokenType::COMMA);
        break;
    case ':':
        m_Token.set(JSONTokenType::COLON);
        break;
    case 't':
        return readKeyword("true", JSONTokenType::TRUE_);
    case 'f':
        return readKeyword("false", JSONTokenType::FALSE_);
    case 'n':
        return readKeyword("null", JSONTokenType::NULL_);
    case 'N':
        return readKeyword("NaN", JSONTokenType::NAN_);
    case '"':
        return readString();
    case kEnd:
        return nullptr;
    default:
        if (m_Ch == '-' || isDigit(m_Ch))
            return readNumber();
        parseError("Unexpected " + currentCharText() + " encountered");
    }
    nextChar();
    return &m_Token;
}

JSONToken* JSONTokenizer::readKeyword(std::string_view word, int type) {
    if (m_JsonString.substr(m_CharStart, word.size()) == word) {
        m_Loc = m_CharStart + word.size();
    } else {
        // Read as many characters as the word has, to quote them.
        std::string found = currentCharText();
        for (size_t i = 1; i < word.size(); ++i) {
            nextChar();
            found += currentCharText();
        }
        parseError("Expecting '" + std::string(word) + "' but found " + found);
    }
    m_Token.set(type);
    nextChar();
    return &m_Token;
}

JSONToken* JSONTokenizer::readString() {
    const char* const text = m_JsonString.data();
    const char* const end = text + m_JsonString.size();
    const char* const start = text + m_Loc;
    // The closing quote is the first one not escaped by a backslash (one
    // after an even run of backslashes); a backslash always takes the next
    // character with it. One pass also notes escapes and control characters.
    bool hasEscape = false;
    bool hasControl = false;
    bool hasNonAscii = false;
    const char* p = start;
    while (true) {
        // Eight plain bytes at a time (no quote, backslash, control or non-ASCII byte).
        while (end - p >= 8 && !hasSpecialByte(p))
            p += 8;
        if (p >= end)
            parseError("Unterminated string literal");
        auto c = static_cast<unsigned char>(*p);
        if (c == '"')
            break;
        if (c == '\\') {
            hasEscape = true;
            if (end - p < 2)
                parseError("Unterminated string literal");
            // The escaped byte is kept as written when the escape is unknown,
            // so it must pass the UTF-8 check like any other byte.
            hasNonAscii |= static_cast<unsigned char>(p[1]) >= 0x80;
            p += 2;
            continue;
        }
        hasControl |= c < 0x20;
        hasNonAscii |= c >= 0x80;
        ++p;
    }
    std::string_view raw(start, static_cast<size_t>(p - start));
    std::string& out = m_Token.stringBuffer();
    if (!hasEscape && !(m_Strict && hasControl)) {
        if (hasNonAscii)
            out = validUtf8(raw);
        else
            out.assign(raw);
    } else {
        out.clear();
        unescapeInto(raw, out);
        if (hasNonAscii)
            out = validUtf8(out);
    }
    m_Token.set(JSONTokenType::STRING);
    m_Loc = static_cast<size_t>(p - text) + 1;
    nextChar();
    return &m_Token;
}

std::string JSONTokenizer::unescapeString(std::string_view input) {
    std::string out;
    unescapeInto(input, out);
    return containsNonAscii(input) ? validUtf8(out) : out;
}

void JSONTokenizer::unescapeInto(std::string_view input, std::string& out) {
    if (m_Strict) {
        for (char c : input) {
            if (static_cast<unsigned char>(c) < 0x20)
                parseError("String contains unescaped control character (0x00-0x1F)");
        }
    }
    out.reserve(out.size() + input.size());
    size_t i = 0;
    while (true) {
        size_t backslash = input.find('\\', i);
        if (backslash == std::string_view::npos) {
            out.append(input.substr(i));
            return;
        }
        out.append(input.substr(i, backslash - i));
        if (backslash + 1 >= input.size()) {
            out += '\\';
            return;
        }
        char escaped = input[backslash + 1];
        i = backslash + 2;
        switch (escaped) {
        case '"':
        case '\\':
        case '/':
            out += escaped;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            // Four characters must follow, counted in UTF-16 code units.
            size_t position = i;
            size_t units = 0;
            char32_t digits[4] = {};
            size_t digitEnds[4] = {};
            while (units < 4 && position < input.size()) {
                char32_t c = rt::nextCodePoint(input, position);
                digits[units] = c;
                digitEnds[units] = position;
                units += c > 0xFFFF ? 2 : 1;
            }
            if (units < 4)
                parseError("Unexpected end of input.  Expecting 4 hex digits after \\u.");
            char32_t unit = 0;
            for (int k = 0; k < 4; ++k) {
                if (!isHexDigit(digits[k])) {
                    size_t begin = k == 0 ? i : digitEnds[k - 1];
                    parseError("Excepted a hex digit, but found: " +
                               std::string(input.substr(begin, digitEnds[k] - begin)));
                }
                unit = unit * 16 + char32_t(hexValue(digits[k]));
            }
            i = position;
            // A high surrogate joins a directly following low-surrogate escape.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 6 <= input.size() && input[i] == '\\' &&
                input[i + 1] == 'u') {
                char32_t low = 0;
                bool isHex = true;
                for (size_t k = 0; k < 4; ++k) {
                    char32_t c = static_cast<unsigned char>(input[i + 2 + k]);
                    if (!isHexDigit(c)) {
                        isHex = false;
                        break;
                    }
                    low = low * 16 + char32_t(hexValue(c));
                }
                if (isHex && low >= 0xDC00 && low <= 0xDFFF) {
                    rt::appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    i += 6;
                    break;
                }
            }
            appendCodeUnit(out, unit);
            break;
        }
        default:
            // Unknown escapes stay as they were written.
            out += '\\';
            i = backslash + 1;
            break;
        }
    }
}

JSONToken* JSONTokenizer::readNumber() {
    const char* const text = m_JsonString.data();
    const char* const end = text + m_JsonString.size();
    const char* const begin = text + m_CharStart;
    const char* p = begin;
    auto isDigitAt = [end](const char* q) { return q < end && static_cast<unsigned>(*q - '0') < 10; };
    // Errors are reported with the offending character current, as a
    // character-by-character reader would stand.
    auto failAt = [&](const char* q, const std::string& message) {
        m_Loc = static_cast<size_t>(q - text);
        nextChar();
        parseError(message);
    };

    const bool isNegative = *p == '-';
    if (isNegative)
        ++p;
    if (!isDigitAt(p))
        failAt(p, "Expecting a digit");

    // The digits are collected on the way, for the common short numbers.
    uint64_t mantissa = 0;
    int digitCount = 0;
    bool isHex = false;
    if (*p == '0') {
        ++p;
        if (isDigitAt(p))
            failAt(p, "A digit cannot immediately follow 0");
        if (!m_Strict && p < end && *p == 'x') {
            ++p;
            const char* digits = p;
            while (p < end && isHexDigit(static_cast<unsigned char>(*p)))
                ++p;
            if (p == digits)
                failAt(p, "Number in hex format require at least one hex digit after \"0x\"");
            isHex = true;
        }
        digitCount = 1;
    } else {
        while (isDigitAt(p)) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            ++digitCount;
            ++p;
        }
    }
    int fractionDigits = 0;
    if (p < end && *p == '.') {
        ++p;
        if (!isDigitAt(p))
            failAt(p, "Expecting a digit");
        while (isDigitAt(p)) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            ++digitCount;
            ++fractionDigits;
            ++p;
        }
    }
    bool hasExponent = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        hasExponent = true;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (!isDigitAt(p))
            failAt(p, "Scientific notation number needs exponent value");
        while (isDigitAt(p))
            ++p;
    }
    if (isHex || hasExponent || digitCount > 15)
        return finishNumber(begin, p, isNegative, isHex);

    // Up to 15 digits: the digits and the power of ten are exact doubles, so
    // one correctly rounded division gives the same double as a full conversion.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double number = static_cast<double>(mantissa);
    if (fractionDigits > 0)
        number /= kPowersOfTen[fractionDigits];
    m_Token.setNumber(isNegative ? -number : number);
    m_Loc = static_cast<size_t>(p - text);
    nextChar();
    return &m_Token;
}

JSONToken* JSONTokenizer::finishNumber(const char* begin, const char* end, bool isNegative, bool isHex) {
    const char* const text = m_JsonString.data();
    double number;
    if (isHex) {
        // A sign before a hexadecimal number negates it.
        const char* digits = begin + (isNegative ? 1 : 0);
        number = rt::num::toNumber(std::string_view(digits, static_cast<size_t>(end - digits)));
        if (isNegative)
            number = -number;
    } else {
        // A JSON number is a decimal literal that from_chars reads with the
        // same correct rounding as the language's conversion; only results
        // beyond the double range need the general routine.
        auto result = std::from_chars(begin, end, number);
        if (result.ec != std::errc() || result.ptr != end)
            number = rt::num::toNumber(std::string_view(begin, static_cast<size_t>(end - begin)));
    }
    m_Loc = static_cast<size_t>(end - text);
    nextChar();
    if (!std::isfinite(number))
        parseError("Number " + rt::num::toString(number) + " is not valid!");
    m_Token.setNumber(number);
    return &m_Token;
}

// ---- ignored text -------------------------------------------------------------

void JSONTokenizer::skipIgnoredSlow() {
    // White space, then a comment and the white space after it, while comments follow.
    while (true) {
        skipWhite();
        if (m_Ch != '/')
            return;
        skipComment();
    }
}

bool JSONTokenizer::skipWhite() {
    const auto isAsciiWhite = [](char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    bool hasMoved = false;
    while (true) {
        if (isAsciiWhite(m_Ch)) {
            // A run of ASCII white space (the indentation of a pretty-printed
            // file) is passed over as bytes, then read on as one character.
            const char* const text = m_JsonString.data();
            size_t at = m_Loc;
            while (at < m_JsonString.size() && isAsciiWhite(static_cast<unsigned char>(text[at])))
                ++at;
            m_Loc = at;
        } else if (m_Strict || m_Ch != kNoBreakSpace) {
            return hasMoved;
        }
        nextChar();
        hasMoved = true;
    }
}

bool JSONTokenizer::skipComment() {
    if (m_Ch != '/')
        return false;
    nextChar();
    if (m_Ch == '/') {
        size_t lineFeed = m_JsonString.find('\n', m_Loc);
        if (lineFeed == std::string_view::npos) {
            // Read to the end, then one more read as after a line feed.
            m_Loc = m_JsonString.size();
            nextChar();
        } else {
            m_Loc = lineFeed + 1;
        }
        nextChar();
        return true;
    }
    if (m_Ch == '*') {
        size_t close = m_JsonString.find("*/", m_Loc);
        if (close == std::string_view::npos) {
            m_Loc = m_JsonString.size();
            nextChar();
            parseError("Multi-line comment not closed");
        }
        m_Loc = close + 2;
        nextChar();
        return true;
    }
    parseError("Unexpected " + currentCharText() + " encountered (expecting '/' or '*' )");
}

} // namespace formats::json
