#include "rt/lang/Num.h"

#include "rt/lang/Error.h"
#include "rt/lang/Utf16.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace rt::num {

namespace {

constexpr double kTwoPow32 = 4294967296.0;
constexpr double kTwoPow52 = 4503599627370496.0;
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;
constexpr std::string_view kDigitChars = "0123456789abcdefghijklmnopqrstuvwxyz";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of an alphanumeric digit in radixes up to 36, or 99 for anything else.
int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

// ---- white space ----

std::string_view trimLeadingWhiteSpace(std::string_view text) {
    size_t position = 0;
    while (position < text.size()) {
        size_t next = position;
        if (!isWhiteSpace(nextCodePoint(text, next))) {
            break;
        }
        position = next;
    }
    return text.substr(position);
}

std::string_view trimWhiteSpace(std::string_view text) {
    text = trimLeadingWhiteSpace(text);
    // White space characters are at most three bytes long in UTF-8.
    bool trimmed = true;
    while (trimmed && !text.empty()) {
        trimmed = false;
        for (size_t length = 1; length <= 3 && length <= text.size(); ++length) {
            size_t position = text.size() - length;
            if (isWhiteSpace(nextCodePoint(text, position)) && position == text.size()) {
                text.remove_suffix(length);
                trimmed = true;
                break;
            }
        }
    }
    return text;
}

// ---- decimal literals ----

// Length of the longest prefix that is a decimal literal: optional sign, then
// "Infinity" or digits with an optional point and an optional exponent
// (an exponent needs at least one digit); 0 when there is none.
size_t scanDecimalLiteral(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    if (text.substr(i).starts_with("Infinity")) {
        return i + 8;
    }
    const size_t integerStart = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    const bool hasIntegerDigits = i > integerStart;
    bool hasFractionDigits = false;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
        }
        hasFractionDigits = j > i + 1;
        if (hasIntegerDigits || hasFractionDigits) {
            i = j;
        }
    }
    if (!hasIntegerDigits && !hasFractionDigits) {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const size_t exponentStart = j;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
        }
        if (j > exponentStart) {
            i = j;
        }
    }
    return i;
}

// Whether an unsigned decimal literal that does not fit a double is too large
// (rather than too small): the decimal magnitude of its first significant
// digit plus its exponent decides.
bool decimalOverflows(std::string_view body) {
    long long magnitude = 0;
    size_t i = 0;
    size_t integerDigits = 0;
    while (i < body.size() && isDigit(body[i])) {
        ++i;
        ++integerDigits;
    }
    size_t firstSignificant = body.find_first_not_of("0.");
    if (firstSignificant == std::string_view::npos || !isDigit(body[firstSignificant])) {
        return false;
    }
    if (firstSignificant < integerDigits) {
        magnitude = static_cast<long long>(integerDigits - firstSignificant);
    } else {
        magnitude = -static_cast<long long>(firstSignificant - integerDigits - 1);
    }
    const size_t exponentMark = body.find_first_of("eE");
    if (exponentMark != std::string_view::npos) {
        size_t j = exponentMark + 1;
        const bool negative = j < body.size() && body[j] == '-';
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) {
            ++j;
        }
        long long exponent = 0;
        for (; j < body.size() && exponent < 100000000; ++j) {
            exponent = exponent * 10 + (body[j] - '0');
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

// The value of a complete decimal literal as found by scanDecimalLiteral,
// correctly rounded.
double decimalLiteralValue(std::string_view literal) {
    bool negative = false;
    if (!literal.empty() && (literal[0] == '+' || literal[0] == '-')) {
        negative = literal[0] == '-';
        literal.remove_prefix(1);
    }
    double value = 0;
    if (literal == "Infinity") {
        value = kInfinity;
    } else {
        const auto result = std::from_chars(literal.data(), literal.data() + literal.size(), value,
                                            std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            value = decimalOverflows(literal) ? kInfinity : 0.0;
        }
    }
    return negative ? -value : value;
}

// A run of valid digits of the radix, correctly rounded (round half to even).
double digitsValue(std::string_view digits, int radix) {
    if (radix == 10) {
        return decimalLiteralValue(digits);
    }
    // Exact in a double while below 2^53: 10 digits of radix 36 at most.
    if (digits.size() <= 10) {
        double value = 0;
        for (char c : digits) {
            value = value * radix + digitValue(c);
        }
        return value;
    }
    // Otherwise an exact big integer (32-bit limbs, least significant first).
    std::vector<uint32_t> limbs;
    for (char c : digits) {
        uint64_t carry = static_cast<uint64_t>(digitValue(c));
        for (uint32_t& limb : limbs) {
            const uint64_t product = static_cast<uint64_t>(limb) * static_cast<uint64_t>(radix) + carry;
            limb = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs.push_back(static_cast<uint32_t>(carry));
        }
        if (limbs.size() > 34) {
            return kInfinity; // past 2^1088, far beyond the largest double
        }
    }
    while (!limbs.empty() && limbs.back() == 0) {
        limbs.pop_back();
    }
    if (limbs.size() <= 2) {
        const uint64_t low = limbs.empty() ? 0 : limbs[0];
        const uint64_t high = limbs.size() < 2 ? 0 : limbs[1];
        return static_cast<double>((high << 32) | low); // correctly rounded conversion
    }
    // The top 64 bits, with every lower bit folded into the lowest one so that
    // the conversion still rounds as the whole number would.
    const int topBits = std::bit_width(limbs.back());
    const size_t count = limbs.size();
    const int shift = 64 - topBits; // 32..63
    uint64_t top = (static_cast<uint64_t>(limbs[count - 1]) << shift) |
                   (static_cast<uint64_t>(limbs[count - 2]) << (shift - 32)) |
                   (static_cast<uint64_t>(limbs[count - 3]) >> (64 - shift));
    bool sticky = (limbs[count - 3] & ((uint64_t{1} << (64 - shift)) - 1)) != 0;
    for (size_t i = 0; i + 3 < count && !sticky; ++i) {
        sticky = limbs[i] != 0;
    }
    if (sticky) {
        top |= 1;
    }
    const int dropped = static_cast<int>(count - 3) * 32 + (32 - shift + 32);
    return std::ldexp(static_cast<double>(top), dropped);
}

// ---- exact decimal digits ----

// A non-negative finite double as its exact decimal digits:
// value = d1.d2d3... × 10^exponent, without leading or trailing zeros; empty
// digits mean zero.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal exactDecimal(double value) {
    // The exact expansion has as many decimals as the double has binary
    // fraction digits (at most 1074), and at most 309 integer digits.
    int binaryExponent = 0;
    std::frexp(value, &binaryExponent);
    const int fractionDigits = std::clamp(53 - binaryExponent, 0, 1074);
    std::array<char, 1500> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, fractionDigits);
    const std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    const size_t point = text.find('.');
    const size_t integerLength = point == std::string_view::npos ? text.size() : point;
    std::string all(text.substr(0, integerLength));
    if (point != std::string_view::npos) {
        all.append(text.substr(point + 1));
    }
    Decimal decimal;
    const size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        return decimal;
    }
    const size_t last = all.find_last_not_of('0');
    decimal.digits = all.substr(first, last - first + 1);
    decimal.exponent = static_cast<int>(integerLength) - 1 - static_cast<int>(first);
    return decimal;
}

// Rounds to `count` significant digits with exact halves going up (the
// language's rule for toFixed, toExponential and toPrecision). A count of 0
// keeps only a carry into the next power of ten; below 0 the result is zero.
void roundDecimal(Decimal& decimal, int count) {
    if (decimal.digits.empty() || count >= static_cast<int>(decimal.digits.size())) {
        return;
    }
    if (count < 0) {
        decimal.digits.clear();
        return;
    }
    const bool roundsUp = decimal.digits[static_cast<size_t>(count)] >= '5';
    decimal.digits.resize(static_cast<size_t>(count));
    if (roundsUp) {
        while (!decimal.digits.empty() && decimal.digits.back() == '9') {
            decimal.digits.pop_back();
        }
        if (decimal.digits.empty()) {
            decimal.digits = "1";
            ++decimal.exponent;
        } else {
            ++decimal.digits.back();
        }
    }
    while (!decimal.digits.empty() && decimal.digits.back() == '0') {
        decimal.digits.pop_back();
    }
}

// The digit for 10^power.
char digitAt(const Decimal& decimal, int power) {
    const int index = decimal.exponent - power;
    if (index < 0 || index >= static_cast<int>(decimal.digits.size())) {
        return '0';
    }
    return decimal.digits[static_cast<size_t>(index)];
}

std::string exponentSuffix(int exponent) {
    return std::string("e") + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
}

// d or d.ddd followed by e±n, for `fractionDigits` digits after the point.
std::string exponentialForm(const Decimal& decimal, int fractionDigits) {
    std::string out(1, decimal.digits.empty() ? '0' : digitAt(decimal, decimal.exponent));
    if (fractionDigits > 0) {
        out.push_back('.');
        for (int i = 1; i <= fractionDigits; ++i) {
            out.push_back(decimal.digits.empty() ? '0' : digitAt(decimal, decimal.exponent - i));
        }
    }
    return out + exponentSuffix(decimal.digits.empty() ? 0 : decimal.exponent);
}

// ---- radix text ----

// Digits of a non-negative integral double in a radix, exact at any magnitude.
std::string integerDigits(double integer, int radix) {
    std::string reversed;
    if (integer < kTwoPow64) {
        auto value = static_cast<uint64_t>(integer); // in range: checked above
        do {
            reversed.push_back(kDigitChars[value % static_cast<uint64_t>(radix)]);
            value /= static_cast<uint64_t>(radix);
        } while (value != 0);
    } else {
        // mantissa × 2^shift as 32-bit limbs, least significant first, then
        // repeated long division by the radix.
        int binaryExponent = 0;
        const double fraction = std::frexp(integer, &binaryExponent);
        const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53)); // < 2^53
        const int shift = binaryExponent - 53;
        std::vector<uint32_t> limbs(static_cast<size_t>(shift / 32 + 3), 0);
        const int limbShift = shift / 32;
        const int bitShift = shift % 32;
        const unsigned __int128 shifted = static_cast<unsigned __int128>(mantissa) << bitShift;
        for (int i = 0; i < 3; ++i) {
            limbs[static_cast<size_t>(limbShift + i)] = static_cast<uint32_t>(shifted >> (32 * i));
        }
        while (!limbs.empty()) {
            uint64_t remainder = 0;
            for (size_t i = limbs.size(); i-- > 0;) {
                const uint64_t current = (remainder << 32) | limbs[i];
                limbs[i] = static_cast<uint32_t>(current / static_cast<uint64_t>(radix));
                remainder = current % static_cast<uint64_t>(radix);
            }
            reversed.push_back(kDigitChars[remainder]);
            while (!limbs.empty() && limbs.back() == 0) {
                limbs.pop_back();
            }
        }
    }
    return {reversed.rbegin(), reversed.rend()};
}

void checkRange(int value, int low, int high, const char* method) {
    if (value < low || value > high) {
        throw RangeError(std::string("Number.") + method + ": the argument must be between " +
                             std::to_string(low) + " and " + std::to_string(high) + ", got " +
                             std::to_string(value),
                         1002);
    }
}

} // namespace

// ---- text to number -------------------------------------------------------------

double toNumber(std::string_view text) {
    const std::string_view trimmed = trimWhiteSpace(text);
    if (trimmed.empty()) {
        return 0;
    }
    if (trimmed.size() > 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X')) {
        const std::string_view digits = trimmed.substr(2);
        const bool allHex =
            std::all_of(digits.begin(), digits.end(), [](char c) { return digitValue(c) < 16; });
        return allHex ? digitsValue(digits, 16) : kNaN;
    }
    if (scanDecimalLiteral(trimmed) != trimmed.size()) {
        return kNaN;
    }
    return decimalLiteralValue(trimmed);
}

double parseInt(std::string_view text, int radix) {
    std::string_view rest = trimLeadingWhiteSpace(text);
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    bool mayHaveHexPrefix = true;
    if (radix != 0) {
        if (radix < 2 || radix > 36) {
            return kNaN;
        }
        mayHaveHexPrefix = radix == 16;
    } else {
        radix = 10;
    }
    if (mayHaveHexPrefix && rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        rest.remove_prefix(2);
        radix = 16;
    }
    size_t end = 0;
    while (end < rest.size() && digitValue(rest[end]) < radix) {
        ++end;
    }
    if (end == 0) {
        return kNaN;
    }
    const double value = digitsValue(rest.substr(0, end), radix);
    return negative ? -value : value;
}

double parseFloat(std::string_view text) {
    const std::string_view rest = trimLeadingWhiteSpace(text);
    const size_t length = scanDecimalLiteral(rest);
    if (length == 0) {
        return kNaN;
    }
    return decimalLiteralValue(rest.substr(0, length));
}

// ---- number to text -------------------------------------------------------------

std::string toString(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (value == 0) {
        return "0";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // Shortest round-trip digits in scientific form: "d.ddde±xx".
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific);
    const std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    const size_t mark = text.find('e');
    std::string digits(text.substr(0, 1));
    if (mark > 1) {
        digits.append(text.substr(2, mark - 2));
    }
    int exponent = 0;
    std::from_chars(text.data() + mark + (text[mark + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);

    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1; // the value is 0.digits × 10^n
    std::string out = value < 0 ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<size_t>(n));
        out += '.';
        out += digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exponentSuffix(n - 1);
    }
    return out;
}

std::string toString(double value, int radix) {
    if (radix < 2 || radix > 36) {
        throw RangeError("Number.toString: the radix must be between 2 and 36, got " + std::to_string(radix),
                         1003);
    }
    if (radix == 10 || !std::isfinite(value)) {
        return toString(value);
    }
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    double integer = std::floor(magnitude);
    double fraction = magnitude - integer;

    // Fraction digits until the rest is below half the gap to the next double,
    // with the last digit rounded; a carry may reach the integer part.
    std::string fractionDigits;
    double delta =
        std::max(0.5 * (std::nextafter(magnitude, kInfinity) - magnitude), std::nextafter(0.0, 1.0));
    if (fraction >= delta) {
        do {
            fraction *= radix;
            delta *= radix;
            const int digit = static_cast<int>(fraction); // fraction < radix here
            fractionDigits.push_back(kDigitChars[static_cast<size_t>(digit)]);
            fraction -= digit;
            if ((fraction > 0.5 || (fraction == 0.5 && (digit & 1) != 0)) && fraction + delta > 1) {
                // Round up, dropping digits that carry over.
                while (true) {
                    if (fractionDigits.empty()) {
                        integer += 1;
                        break;
                    }
                    const int last = digitValue(fractionDigits.back()) + 1;
                    if (last < radix) {
                        fractionDigits.back() = kDigitChars[static_cast<size_t>(last)];
                        break;
                    }
                    fractionDigits.pop_back();
                }
                break;
            }
        } while (fraction >= delta);
    }
    std::string out = negative ? "-" : "";
    out += integerDigits(integer, radix);
    if (!fractionDigits.empty()) {
        out += '.';
        out += fractionDigits;
    }
    return out;
}

std::string toFixed(double value, int digits) {
    checkRange(digits, 0, 20, "toFixed");
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::fabs(value) >= 1e21) {
        return toString(value);
    }
    // -0 is not below zero and prints without a sign; small negatives keep theirs ("-0.00").
    std::string out = value < 0 ? "-" : "";
    Decimal decimal = exactDecimal(std::fabs(value));
    if (!decimal.digits.empty()) {
        roundDecimal(decimal, decimal.exponent + 1 + digits);
    }
    const int highest = decimal.digits.empty() ? 0 : std::max(decimal.exponent, 0);
    for (int power = highest; power >= 0; --power) {
        out.push_back(digitAt(decimal, power));
    }
    if (digits > 0) {
        out.push_back('.');
        for (int power = -1; power >= -digits; --power) {
            out.push_back(digitAt(decimal, power));
        }
    }
    return out;
}

std::string toExponential(double value, int fractionDigits) {
    if (std::isnan(value)) {
        return "NaN";
    }
    const std::string sign = value < 0 ? "-" : "";
    if (std::isinf(value)) {
        return sign + "Infinity";
    }
    checkRange(fractionDigits, 0, 20, "toExponential");
    Decimal decimal = value == 0 ? Decimal{} : exactDecimal(std::fabs(value));
    roundDecimal(decimal, fractionDigits + 1);
    return sign + exponentialForm(decimal, fractionDigits);
}

std::string toExponential(double value) {
    if (!std::isfinite(value)) {
        return toString(value);
    }
    const std::string sign = value < 0 ? "-" : "";
    if (value == 0) {
        return "0e+0";
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific);
    std::string text(buffer.data(), result.ptr);
    // "1.5e+300" is already the language's form, except that the exponent has no leading zeros.
    const size_t mark = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + mark + (text[mark + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    return sign + text.substr(0, mark) + exponentSuffix(exponent);
}

std::string toPrecision(double value, int precision) {
    if (std::isnan(value)) {
        return "NaN";
    }
    const std::string sign = value < 0 ? "-" : "";
    if (std::isinf(value)) {
        return sign + "Infinity";
    }
    checkRange(precision, 1, 21, "toPrecision");
    Decimal decimal = value == 0 ? Decimal{} : exactDecimal(std::fabs(value));
    roundDecimal(decimal, precision);
    const int exponent = decimal.digits.empty() ? 0 : decimal.exponent;
    if (exponent < -6 || exponent >= precision) {
        return sign + exponentialForm(decimal, precision - 1);
    }
    std::string out = sign;
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        for (int i = 0; i < precision; ++i) {
            out.push_back(digitAt(decimal, exponent - i));
        }
        return out;
    }
    for (int i = 0; i < precision; ++i) {
        if (i == exponent + 1) {
            out.push_back('.');
        }
        out.push_back(decimal.digits.empty() ? '0' : digitAt(decimal, exponent - i));
    }
    return out;
}

// ---- number to integer ----------------------------------------------------------

uint32_t toUint32(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    // fmod is exact; the remainder of an integral value is an integer in (-2^32, 2^32).
    double remainder = std::fmod(std::trunc(value), kTwoPow32);
    if (remainder < 0) {
        remainder += kTwoPow32;
    }
    return static_cast<uint32_t>(remainder);
}

int32_t toInt32(double value) {
    // The conversion of an out-of-range unsigned value wraps modulo 2^32 (C++20).
    return static_cast<int32_t>(toUint32(value));
}

uint16_t toUint16(double value) {
    return static_cast<uint16_t>(toUint32(value) & 0xFFFFu);
}

double toInteger(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return std::trunc(value);
}

int32_t toIntClamped(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int64_t toInt64Clamped(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 itself is out of range; -2^63 is the minimum exactly.
    if (value >= kTwoPow63) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -kTwoPow63) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

int32_t toPositiveIntClamped(double value) {
    if (!std::isfinite(value) || value <= 0) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

// ---- arithmetic -----------------------------------------------------------------

double round(double value) {
    // Infinities, NaN, zeros and everything from 2^52 up are already integral.
    if (!std::isfinite(value) || value == 0 || std::fabs(value) >= kTwoPow52) {
        return value;
    }
    const double floor = std::floor(value);
    // Exact below 2^52: floor and value are within a factor of two, or floor is 0 or -1.
    const double rounded = value - floor >= 0.5 ? floor + 1 : floor;
    if (rounded == 0 && value < 0) {
        return -0.0;
    }
    return rounded;
}

// ---- character classes ----------------------------------------------------------

bool isWhiteSpace(char32_t codePoint) {
    switch (codePoint) {
    case 0x09: // tab
    case 0x0A: // line feed
    case 0x0B: // vertical tab
    case 0x0C: // form feed
    case 0x0D: // carriage return
    case 0x20:
    case 0xA0:   // no-break space
    case 0x1680: // ogham space mark
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: // byte order mark
        return true;
    default:
        return codePoint >= 0x2000 && codePoint <= 0x200A; // en quad .. hair space
    }
}

} // namespace rt::num
