#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace rt;

namespace {

constexpr double kNaN = num::kNaN;
constexpr double kInf = num::kInfinity;
constexpr double kMax = std::numeric_limits<double>::max();

// NaN equals NaN here, and -0 differs from +0.
void expectSameNumber(double expected, double actual, const std::string& context) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << context << " gave " << actual;
        return;
    }
    EXPECT_EQ(expected, actual) << context;
    EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << context << " (sign of zero)";
}

} // namespace

// ---- number to text ---------------------------------------------------------------

TEST(Num, ToStringGivesShortestRoundTripInTheLanguagesLayout) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {12.3, "12.3"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {1e-6, "0.000001"},
        {1.5e-6, "0.0000015"},
        {1e-7, "1e-7"},
        {123e-20, "1.23e-18"},
        {-2.5e-10, "-2.5e-10"},
        {5e-324, "5e-324"},
        {kMax, "1.7976931348623157e+308"},
        {4294967295.0, "4294967295"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, num::toString(c.value)) << c.text;
    }
}

TEST(Num, ToStringWithRadix) {
    const struct {
        double value;
        int radix;
        std::string text;
    } cases[] = {
        {255, 16, "ff"},
        {-255, 2, "-11111111"},
        {0, 2, "0"},
        {-0.0, 16, "0"},
        {35, 36, "z"},
        {0.5, 2, "0.1"},
        {-0.75, 4, "-0.3"},
        {3.25, 16, "3.4"},
        {255.5, 10, "255.5"},
        {1e21, 16, "3635c9adc5dea00000"},
        {18446744073709551616.0, 2, "1" + std::string(64, '0')},
        {std::ldexp(1.0, 70) * 3, 3, "1012100221221111221111222011211102002101000210"},
        {kNaN, 2, "NaN"},
        {-kInf, 16, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, num::toString(c.value, c.radix)) << c.value << " radix " << c.radix;
    }
}

TEST(Num, ToStringWithRadixRoundTripsFractions) {
    for (double value : {0.1, 1.0 / 3.0, 123.456, 1e-10}) {
        for (int radix : {2, 3, 7, 16, 36}) {
            const std::string text = num::toString(value, radix);
            const size_t point = text.find('.');
            ASSERT_NE(std::string::npos, point) << text;
            double parsed = num::parseInt(text.substr(0, point), radix);
            double scale = 1;
            for (size_t i = point + 1; i < text.size(); ++i) {
                scale /= radix;
                parsed += num::parseInt(text.substr(i, 1), radix) * scale;
            }
            EXPECT_NEAR(value, parsed, value * 1e-14) << text << " radix " << radix;
        }
    }
}

TEST(Num, ToStringRejectsRadixOutside2To36) {
    EXPECT_THROW(num::toString(1, 1), RangeError);
    EXPECT_THROW(num::toString(1, 37), RangeError);
}

TEST(Num, ToFixedRoundsExactHalvesUp) {
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {0, 2, "0.00"},
        {-0.0, 0, "0"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {1.125, 2, "1.13"}, // exactly representable half
        {1.005, 2, "1.00"}, // really 1.00499999999999989...
        {0.005, 2, "0.01"}, // really 0.005000000000000000104...
        {0.0004, 2, "0.00"},
        {-0.0000001, 2, "-0.00"},
        {99.995, 2, "100.00"}, // really 99.99500000000000454...
        {9.5, 0, "10"},
        {123.456, 1, "123.5"},
        {0.1, 20, "0.10000000000000000555"},
        {1e20, 2, "100000000000000000000.00"},
        {1e21, 2, "1e+21"},
        {-1.5e300, 5, "-1.5e+300"},
        {kNaN, 2, "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, num::toFixed(c.value, c.digits)) << c.value << " digits " << c.digits;
    }
    EXPECT_THROW(num::toFixed(1, 21), RangeError);
    EXPECT_THROW(num::toFixed(1, -1), RangeError);
}

TEST(Num, ToExponentialAndToPrecision) {
    const struct {
        double value;
        int digits;
        const char* exponential;
        const char* precision; // nullptr when the digit count is not a valid precision
    } cases[] = {
        {0, 0, "0e+0", nullptr},
        {0, 2, "0.00e+0", "0.0"},
        {1, 1, "1.0e+0", "1"},
        {123456, 2, "1.23e+5", "1.2e+5"},
        {123456, 6, "1.234560e+5", "123456"},
        {0.00001234, 2, "1.23e-5", "0.000012"},
        {1.25, 1, "1.3e+0", "1"}, // exact half
        {-1.25, 2, "-1.25e+0", "-1.3"},
        {9.99, 1, "1.0e+1", "1e+1"},
        {0.000001, 1, "1.0e-6", "0.000001"},
        {0.0000001, 1, "1.0e-7", "1e-7"},
        {99.5, 2, "9.95e+1", "1.0e+2"},
        {kNaN, 2, "NaN", "NaN"},
        {-kInf, 2, "-Infinity", "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.exponential, num::toExponential(c.value, c.digits)) << c.value << " digits " << c.digits;
        if (c.precision) {
            EXPECT_EQ(c.precision, num::toPrecision(c.value, c.digits))
                << c.value << " precision " << c.digits;
        }
    }
    EXPECT_EQ("1.5e+300", num::toExponential(1.5e300));
    EXPECT_EQ("-1.23e-7", num::toExponential(-1.23e-7));
    EXPECT_EQ("0e+0", num::toExponential(0));
    EXPECT_EQ("0.1", num::toPrecision(0.1));
    EXPECT_THROW(num::toExponential(1, 21), RangeError);
    EXPECT_THROW(num::toPrecision(1, 0), RangeError);
    EXPECT_THROW(num::toPrecision(1, 22), RangeError);
}

// ---- text to number ---------------------------------------------------------------

TEST(Num, ToNumberFollowsStringToNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"  12  ", 12},
        {"\t\n", 0},
        {"\u00A0\u2028 7 \uFEFF\u3000", 7}, // NBSP, LS, BOM, ideographic space
        {"0x1F", 31},
        {"0X1f", 31},
        {"-0x1F", kNaN},
        {"+0x1F", kNaN},
        {"0x", kNaN},
        {"0x1G", kNaN},
        {"1e3", 1000},
        {"1E-3", 0.001},
        {".5", 0.5},
        {"5.", 5},
        {"+5", 5},
        {"-0", -0.0},
        {"-.5e1", -5},
        {"007", 7},
        {"-", kNaN},
        {".", kNaN},
        {"1a", kNaN},
        {"--1", kNaN},
        {"1e", kNaN},
        {"1e+", kNaN},
        {"1 2", kNaN},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
        {"+Infinity", kInf},
        {"infinity", kNaN},
        {"NaN", kNaN},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0},
        {"0.1", 0.1},
        {"4294967296", 4294967296.0},
        {"0x10000000000000000", 18446744073709551616.0},
        {"\u200B1", kNaN}, // zero-width space is not white space
    };
    for (const auto& c : cases) {
        expectSameNumber(c.value, num::toNumber(c.text), std::string("toNumber(\"") + c.text + "\")");
    }
}

TEST(Num, ParseIntReadsTheLeadingDigitsOfTheRadix) {
    const struct {
        const char* text;
        int radix;
        double value;
    } cases[] = {
        {"  42px", 0, 42},
        {"-17", 0, -17},
        {"+3", 10, 3},
        {"-0", 0, -0.0},
        {"0x1F", 0, 31},
        {"0x1F", 16, 31},
        {"-0xff", 0, -255},
        {"0x1F", 10, 0},
        {"010", 0, 10}, // no octal guess
        {"ff", 16, 255},
        {"z", 36, 35},
        {"101", 2, 5},
        {"777", 8, 511},
        {"12", 3, 5},
        {"3.9", 0, 3},
        {"1e3", 0, 1},
        {"", 0, kNaN},
        {"abc", 0, kNaN},
        {"0x", 0, kNaN},
        {"5", 1, kNaN},
        {"5", 37, kNaN},
        {"9007199254740993", 10, 9007199254740992.0},
        {"20000000000001", 32, 73786976294838206464.0}, // 2^66 + 1 rounds to 2^66
        // 2^56 - 1 rounds up to 2^56
        {"11111111111111111111111111111111111111111111111111111111", 2, 72057594037927936.0},
    };
    for (const auto& c : cases) {
        expectSameNumber(c.value, num::parseInt(c.text, c.radix),
                         std::string("parseInt(\"") + c.text + "\", " + std::to_string(c.radix) + ")");
    }
}

TEST(Num, ParseFloatReadsTheLongestDecimalPrefix) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"3.14abc", 3.14},
        {"  -.5e-3x", -0.0005},
        {"1e", 1},
        {"1e+", 1},
        {"0x1F", 0},
        {"Infinityx", kInf},
        {"-Infinity", -kInf},
        {"-0", -0.0},
        {".", kNaN},
        {"-", kNaN},
        {"abc", kNaN},
        {"", kNaN},
        {"5.", 5},
        {"\t\n12 3", 12},
    };
    for (const auto& c : cases) {
        expectSameNumber(c.value, num::parseFloat(c.text), std::string("parseFloat(\"") + c.text + "\")");
    }
}

TEST(Num, NumberTextRoundTrips) {
    for (double value : {0.1, 1.0 / 3.0, 5e-324, kMax, 1e21, 123e-20, 2.2250738585072014e-308, -987654.321}) {
        EXPECT_EQ(value, num::toNumber(num::toString(value))) << num::toString(value);
    }
}

// ---- number to integer ------------------------------------------------------------

TEST(Num, ToInt32AndToUint32WrapModulo2To32) {
    const double twoPow32 = 4294967296.0;
    const struct {
        double value;
        int32_t asInt;
        uint32_t asUint;
    } cases[] = {
        {0, 0, 0},
        {-0.0, 0, 0},
        {-2.9, -2, 4294967294u},
        {2.9, 2, 2},
        {-1, -1, 4294967295u},
        {twoPow32 + 5, 5, 5},
        {2147483648.0, -2147483647 - 1, 2147483648u},
        {-2147483649.0, 2147483647, 2147483647u},
        {twoPow32 * 3 - 1, -1, 4294967295u},
        {1e300, 0, 0},
        {-1e300, 0, 0},
        {9007199254740993.0, 0, 0}, // 2^53: the double is 2^53 exactly
        {kNaN, 0, 0},
        {kInf, 0, 0},
        {-kInf, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.asInt, num::toInt32(c.value)) << c.value;
        EXPECT_EQ(c.asUint, num::toUint32(c.value)) << c.value;
    }
    EXPECT_EQ(65535, num::toUint16(-1));
    EXPECT_EQ(4, num::toUint16(65540.7));
    EXPECT_EQ(0, num::toUint16(kNaN));
}

TEST(Num, ClampedConversionsSaturate) {
    const struct {
        double value;
        int32_t asInt;
        int64_t asInt64;
    } cases[] = {
        {kNaN, 0, 0},
        {-2.9, -2, -2},
        {3e9, INT32_MAX, 3000000000},
        {-3e9, INT32_MIN, -3000000000},
        {1e300, INT32_MAX, INT64_MAX},
        {-kInf, INT32_MIN, INT64_MIN},
        {9223372036854775808.0, INT32_MAX, INT64_MAX},
        {-9223372036854775808.0, INT32_MIN, INT64_MIN},
        {kInf, INT32_MAX, INT64_MAX},
        {-0.5, 0, 0},
        {2147483647.5, INT32_MAX, 2147483647},
        {-2147483648.5, INT32_MIN, -2147483648},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.asInt, num::toIntClamped(c.value)) << c.value;
        EXPECT_EQ(c.asInt64, num::toInt64Clamped(c.value)) << c.value;
    }
}

TEST(Num, PositiveClampedConversionCountsOnlyPositiveFiniteValues) {
    const struct {
        double value;
        int32_t asInt;
    } cases[] = {
        {kNaN, 0},
        {kInf, 0}, // unlike toIntClamped: an infinite amount is no amount
        {-kInf, 0},
        {-0.0, 0},
        {-0.5, 0},
        {-3e9, 0},
        {0.9, 0},
        {1, 1},
        {2.9, 2},
        {2147483646.9, 2147483646},
        {2147483647.0, INT32_MAX},
        {3e9, INT32_MAX},
        {kMax, INT32_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.asInt, num::toPositiveIntClamped(c.value)) << c.value;
    }
}

TEST(Num, ToIntegerTruncatesAndMapsNaNToZero) {
    const double cases[][2] = {{kNaN, 0}, {-2.7, -2}, {2.7, 2}, {-0.5, -0.0}, {kInf, kInf}, {-kInf, -kInf}};
    for (const auto& c : cases) {
        expectSameNumber(c[1], num::toInteger(c[0]), "toInteger(" + num::toString(c[0]) + ")");
    }
}

TEST(Num, RoundTakesHalvesTowardPositiveInfinity) {
    const double cases[][2] = {
        {2.5, 3},
        {-2.5, -2},
        {-2.6, -3},
        {1.4, 1},
        {-0.5, -0.0},
        {-0.2, -0.0},
        {0.2, 0},
        {-0.0, -0.0},
        {0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497.0}, // 2^52 + 1: floor(x + 0.5) would give 2^52 + 2
        {-4503599627370497.0, -4503599627370497.0},
        {1e300, 1e300},
        {kNaN, kNaN},
        {kInf, kInf},
        {-kInf, -kInf},
    };
    for (const auto& c : cases) {
        expectSameNumber(c[1], num::round(c[0]), "round(" + num::toString(c[0]) + ")");
    }
}
