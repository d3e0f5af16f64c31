#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// The language's numeric rules in one place. Every formula and every
// conversion between numbers, integers and text goes through here, so that
// results match the original bit for bit and no plain double-to-integer cast
// (undefined behaviour on NaN and overflow) is ever needed.
namespace rt::num {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- text to number ---------------------------------------------------------

// Number(text): surrounding white space (including U+00A0, U+FEFF and the line
// and paragraph separators) is ignored; empty or blank text gives 0; "0x1F"
// gives 31; "Infinity" may carry a sign; anything else that is not entirely a
// decimal literal gives NaN. A sign before a hexadecimal literal ("-0x1F") is
// not a numeric literal and gives NaN.
double toNumber(std::string_view text);

// The global parseInt: leading white space, an optional sign, then the longest
// run of digits of the radix. Radix 0 means 10, or 16 when the digits start
// with "0x"/"0X" (a leading "0" alone does not mean octal). A radix outside
// 2..36, or no digit at all, gives NaN.
double parseInt(std::string_view text, int radix = 0);

// The global parseFloat: leading white space, then the longest prefix that is
// a decimal literal ("Infinity" included, hexadecimal not); none gives NaN.
double parseFloat(std::string_view text);

// ---- number to text ---------------------------------------------------------

// Number.toString(): the shortest digits that read back to the same double,
// positional from 1e-6 up to below 1e21 and in exponent form outside
// ("1e+21", "1e-7"). -0 gives "0".
std::string toString(double value);

// Number.toString(radix) for radix 2..36 (other radixes throw rt::RangeError).
// Integers are exact at any magnitude. Fractions are written until the digits
// identify the double (not always the shortest such digits), in lower case.
std::string toString(double value, int radix);

// Number.toFixed: `digits` (0..20) decimals, exact halves rounded away from
// zero; magnitudes from 1e21 use toString. Throws rt::RangeError for other digit counts.
std::string toFixed(double value, int digits);

// Number.toExponential with 0..20 decimals (exact halves away from zero), and
// without an argument, with as many digits as the value needs.
std::string toExponential(double value, int fractionDigits);
std::string toExponential(double value);

// Number.toPrecision with 1..21 significant digits; positional unless the
// exponent is below -6 or at least the precision. Without an argument, toString.
std::string toPrecision(double value, int precision);
inline std::string toPrecision(double value) {
    return toString(value);
}

// ---- number to integer ------------------------------------------------------

// ToInt32 / ToUint32 / ToUint16: truncate toward zero and wrap modulo 2^32
// (2^16); NaN and the infinities give 0.
int32_t toInt32(double value);
uint32_t toUint32(double value);
uint16_t toUint16(double value);

// ToInteger: NaN gives 0; otherwise truncation toward zero (infinities and -0 kept).
double toInteger(double value);

// Saturating conversions for game code where wrapping would be wrong: NaN
// gives 0, values beyond the range give the nearest bound.
int32_t toIntClamped(double value);
int64_t toInt64Clamped(double value);

// For amounts (costs, harvests) where only a positive number counts: truncated
// toward zero and capped at the int32 maximum; zero, negatives, NaN and both
// infinities give 0.
int32_t toPositiveIntClamped(double value);

// ---- arithmetic -------------------------------------------------------------

// Math.round: the nearest integer, exact halves toward +Infinity (2.5 → 3,
// -2.5 → -2); results between -0.5 and 0 are -0. Exact for every double
// (unlike floor(x + 0.5), which is wrong for 0.49999999999999994 and above 2^52).
double round(double value);

// ---- character classes ------------------------------------------------------

// White space and line terminators as the language's number parsing skips them.
bool isWhiteSpace(char32_t codePoint);

} // namespace rt::num
