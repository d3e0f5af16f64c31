/*
 * Checks the conversions and comparisons of rt::Value, which follow the rules of ECMAScript for
 * dynamically typed values. Most tests are tables: a row holds the input and the expected result,
 * and a loop runs the operation and names the failing value through describe. The two equality
 * tables are run with the operands in both orders, so a rule that works from one side only is
 * caught. Objects take part through their primitive value, which is why arrays, dates and the
 * Amount helper appear among the plain numbers and strings.
 */
#include "rt/lang/Value.h"
#include "rt/lang/Array.h"
#include "rt/lang/Date.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace rt;

namespace {

constexpr double kValueNaN = num::kNaN;
constexpr double kValueInf = num::kInfinity;
// 24 * 60 * 60 * 1000 milliseconds, so a Date made from it falls on January 2, 1970.
constexpr double kDayMs = 86400000.0;

// An object whose valueOf is a primitive, as a class with a numeric value would be.
class Amount : public Object {
public:
    explicit Amount(double amount) : m_Amount(amount) {}
    Value valueOf() const override { return Value(m_Amount); }

private:
    double m_Amount = 0;
};

// The type is added because the text alone is ambiguous: the number 1 and the string "1" read "1
// (number)" and "1 (string)".
std::string describe(const Value& value) {
    return value.toString() + " (" + value.typeOf() + ")";
}

} // namespace

TEST(Value, ConstructionPicksTheKind) {
    EXPECT_TRUE(Value().isUndefined());
    // A null pointer to an object type gives the value null, neither undefined nor an object with
    // nothing behind it.
    EXPECT_TRUE(Value(ObjectPtr()).isNull());
    EXPECT_TRUE(Value(std::shared_ptr<Array>()).isNull());
    EXPECT_TRUE(Value(Array::create()).isObject());
    // -2147483648 is the smallest number that fits a signed 32-bit int. 2147483648 is one past the
    // largest, so it becomes a double, which still holds it exactly.
    EXPECT_TRUE(Value::fromInteger(-2147483648LL).isInt());
    EXPECT_TRUE(Value::fromInteger(2147483648LL).isDouble());
    EXPECT_EQ(2147483648.0, Value::fromInteger(2147483648LL).toNumber());
    // For the 64-bit types the value decides the kind: 7 fits an int, while 2^40 needs a double. A
    // uint32_t keeps its own unsigned kind even for a small number.
    EXPECT_TRUE(Value(int64_t{7}).isInt());
    EXPECT_TRUE(Value(uint64_t{1} << 40).isDouble());
    EXPECT_TRUE(Value(uint16_t{7}).isInt());
    EXPECT_TRUE(Value(uint32_t{7}).isUint());
    EXPECT_TRUE(Value(7.0).isDouble());
}

// Text is not parsed here: "0", "false" and a single blank are true because they are not empty. An
// empty array is true as well, since it is an object, although its number is 0.
TEST(Value, ToBoolean) {
    const struct {
        Value value;
        bool expected;
    } cases[] = {
        {Value(), false},
        {Value(nullptr), false},
        {Value(false), false},
        {Value(true), true},
        {Value(0), false},
        {Value(-3), true},
        {Value(0u), false},
        {Value(0.0), false},
        {Value(-0.0), false},
        {Value(kValueNaN), false},
        {Value(0.5), true},
        {Value(-kValueInf), true},
        {Value(""), false},
        {Value("0"), true},
        {Value("false"), true},
        {Value(" "), true},
        {Value(Object::create()), true},
        {Value(Array::create()), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, c.value.toBoolean()) << describe(c.value);
    }
}

// undefined gives NaN but null gives 0. Blanks around text are ignored for the number and kept in
// the string, so " 0x10 " is 16. An array goes through its joined text: [5] gives "5" and then 5,
// an empty array gives "" and then 0. Null and undefined elements join as nothing, which turns the
// four-element array into "1,a,,".
TEST(Value, ToNumberAndToString) {
    const struct {
        Value value;
        double number;
        std::string text;
    } cases[] = {
        {Value(), kValueNaN, "undefined"},
        {Value(nullptr), 0, "null"},
        {Value(true), 1, "true"},
        {Value(false), 0, "false"},
        {Value(-5), -5, "-5"},
        {Value(4294967295u), 4294967295.0, "4294967295"},
        {Value(-0.0), -0.0, "0"},
        {Value(0.1 + 0.2), 0.1 + 0.2, "0.30000000000000004"},
        {Value(1e21), 1e21, "1e+21"},
        {Value(kValueNaN), kValueNaN, "NaN"},
        {Value(" 0x10 "), 16, " 0x10 "},
        {Value("abc"), kValueNaN, "abc"},
        {Value(""), 0, ""},
        {Value(Object::create()), kValueNaN, "[object Object]"},
        {Value(Array::create()), 0, ""},
        {Value(Array::of({Value(5)})), 5, "5"},
        {Value(Array::of({Value(1), Value("a"), Value(nullptr), Value()})), kValueNaN, "1,a,,"},
        {Value(std::make_shared<Amount>(2.5)), 2.5, "[object Object]"},
        // A Date's number is its time even though its default primitive is its text.
        {Value(Date::create(kDayMs)), kDayMs, "Fri Jan 2 00:00:00 GMT+0000 1970"},
    };
    for (const auto& c : cases) {
        const double number = c.value.toNumber();
        // NaN is not equal to itself, so EXPECT_EQ could not pass for it.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(number)) << describe(c.value);
        } else {
            EXPECT_EQ(c.number, number) << describe(c.value);
            // 0.0 and -0.0 compare equal, so the line above would not notice a lost sign. The -0.0
            // row needs this check.
            EXPECT_EQ(std::signbit(c.number), std::signbit(number)) << describe(c.value);
        }
        EXPECT_EQ(c.text, c.value.toString());
    }
}

// The fraction is cut off and the rest wraps modulo 2^32 = 4294967296. "4294967301" is 4294967296
// + 5 and gives 5 both ways; -2.9 is cut to -2, which is 4294967294 when read as unsigned. NaN
// gives 0, and so do undefined and "x", whose number is NaN.
TEST(Value, ToInt32AndToUint32Wrap) {
    const struct {
        Value value;
        // The smallest int is written as -2147483647 - 1 in the table, because 2147483648 without
        // its sign is already too large for an int literal.
        int32_t asInt;
        uint32_t asUint;
    } cases[] = {
        {Value(4294967295u), -1, 4294967295u},
        {Value(-1), -1, 4294967295u},
        {Value(2147483648.0), -2147483647 - 1, 2147483648u},
        {Value(-2.9), -2, 4294967294u},
        {Value("4294967301"), 5, 5},
        {Value("-1"), -1, 4294967295u},
        {Value(kValueNaN), 0, 0},
        {Value(), 0, 0},
        {Value(true), 1, 1},
        {Value("x"), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.asInt, c.value.toInt32()) << describe(c.value);
        EXPECT_EQ(c.asUint, c.value.toUint32()) << describe(c.value);
    }
}

// The int, uint and double kinds all report "number", so the storage kind does not show. Null,
// arrays and dates report "object", while functions and XML have names of their own.
TEST(Value, TypeOf) {
    const struct {
        Value value;
        const char* type;
    } cases[] = {
        {Value(), "undefined"},
        {Value(nullptr), "object"},
        {Value(true), "boolean"},
        {Value(1), "number"},
        {Value(1u), "number"},
        {Value(1.5), "number"},
        {Value("s"), "string"},
        {Value(Object::create()), "object"},
        {Value(Array::create()), "object"},
        {Value(Date::create(0)), "object"},
        {Value(Function::create([](const std::vector<Value>&) { return Value(); }, 0)), "function"},
        {Value(XML::parse("<a/>")), "xml"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, c.value.typeOf()) << c.value.toString();
    }
}

// asBoolean and asString do not convert: a value of another kind throws a TypeError, even where
// toBoolean or toString would give a result. asObject and as answer a mismatch with null instead,
// so their callers have to check the pointer.
TEST(Value, DirectAccessChecksTheKind) {
    EXPECT_TRUE(Value(true).asBoolean());
    EXPECT_EQ("text", Value("text").asString());
    EXPECT_THROW((void)Value(1).asBoolean(), TypeError);
    EXPECT_THROW((void)Value(true).asString(), TypeError);
    EXPECT_THROW((void)Value().asString(), TypeError);
    try {
        (void)Value(12.5).asString();
        FAIL() << "asString of a Number should throw";
    } catch (const TypeError& error) {
        // The message has to name both the kind and the value, so a failed access can be
        // understood from the log alone.
        EXPECT_NE(std::string::npos, error.message().find("Number (12.5)")) << error.message();
    }

    EXPECT_EQ(nullptr, Value("text").asObject());
    EXPECT_EQ(nullptr, Value(nullptr).asObject());
    const auto array = Array::create();
    EXPECT_EQ(array, Value(array).asObject());
    EXPECT_EQ(array, Value(array).as<Array>());
    EXPECT_EQ(nullptr, Value(array).as<Date>());
    EXPECT_TRUE(Value(array).is<Array>());
    EXPECT_FALSE(Value(5).is<Array>());
}

// The numeric kinds count as one type, so 1, 1u and 1.0 are equal. They compare by value and not
// by bits: 4294967295u and -1 share a bit pattern but differ. An object equals itself only, not
// another one with the same content.
TEST(Value, StrictEquality) {
    const auto object = Object::create();
    const struct {
        Value left;
        Value right;
        bool equal;
    } cases[] = {
        {Value(1), Value(1.0), true},
        {Value(1u), Value(1), true},
        {Value(4294967295u), Value(-1), false},
        {Value(0.0), Value(-0.0), true},
        {Value(kValueNaN), Value(kValueNaN), false},
        {Value("1"), Value(1), false},
        {Value(nullptr), Value(), false},
        {Value(), Value(), true},
        {Value(nullptr), Value(nullptr), true},
        {Value(true), Value(1), false},
        {Value("a"), Value("a"), true},
        {Value(object), Value(object), true},
        {Value(object), Value(Object::create()), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.equal, c.left.strictEquals(c.right)) << describe(c.left) << " === " << describe(c.right);
        EXPECT_EQ(c.equal, c.right.strictEquals(c.left)) << describe(c.right) << " === " << describe(c.left);
    }
}

// null equals undefined but not 0, "" or false. A boolean becomes a number first, so true equals 1
// and "1" but not 2. Text against a number compares as numbers, which makes "1.0" equal to 1. An
// object against a string, number or boolean is reduced to its primitive, while two objects
// compare by identity.
TEST(Value, LooseEquality) {
    const auto object = Object::create();
    const auto date = Date::create(0);
    const struct {
        Value left;
        Value right;
        bool equal;
    } cases[] = {
        {Value(nullptr), Value(), true},
        {Value(nullptr), Value(0), false},
        {Value(), Value(0), false},
        {Value(nullptr), Value(""), false},
        {Value(nullptr), Value(false), false},
        {Value("1"), Value(1), true},
        {Value("1.0"), Value(1u), true},
        {Value(true), Value(1), true},
        {Value(true), Value("1"), true},
        {Value(true), Value(2), false},
        {Value("0"), Value(false), true},
        {Value(false), Value(0.0), true},
        {Value(kValueNaN), Value(kValueNaN), false},
        {Value("NaN"), Value(kValueNaN), false},
        {Value(""), Value(0), true},
        {Value(" \t"), Value(0), true},
        {Value("abc"), Value("ABC"), false},
        {Value("abc"), Value("abc"), true},
        {Value(4294967295u), Value(-1), false},
        {Value(object), Value("[object Object]"), true},
        {Value(object), Value(object), true},
        {Value(object), Value(Object::create()), false},
        {Value(object), Value(nullptr), false},
        {Value(Array::of({Value(1), Value(2)})), Value("1,2"), true},
        {Value(Array::of({Value(5)})), Value(5), true},
        {Value(std::make_shared<Amount>(42)), Value("42"), true},
        {Value(std::make_shared<Amount>(1)), Value(true), true},
        {Value(date), Value(date->toString()), true},
        {Value(date), Value(0), false}, // its primitive is its text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.equal, c.left.looseEquals(c.right)) << describe(c.left) << " == " << describe(c.right);
        EXPECT_EQ(c.equal, c.right.looseEquals(c.left)) << describe(c.right) << " == " << describe(c.left);
    }
}

// The result has three states; an empty optional means that one side is NaN as a number and has no
// order. Two strings compare as text, so "10" is less than "9", but "10" against the number 9
// compares as numbers and is not less. The arrays [2] and [10] become "2" and "10", so they
// compare as text and the result is false.
TEST(Value, RelationalComparison) {
    const std::optional<bool> kUndefined;
    const struct {
        Value left;
        Value right;
        std::optional<bool> less;
    } cases[] = {
        {Value(1), Value(2), true},
        {Value(2), Value(1), false},
        {Value(1), Value(1.0), false},
        {Value(), Value(1), kUndefined},
        {Value(1), Value(), kUndefined},
        {Value(kValueNaN), Value(1), kUndefined},
        {Value("x"), Value(1), kUndefined},
        {Value(nullptr), Value(1), true},
        {Value("10"), Value("9"), true},
        {Value("10"), Value(9), false},
        {Value(9), Value("10"), true},
        {Value("B"), Value("a"), true},
        {Value("abc"), Value("abd"), true},
        {Value("abc"), Value("abc"), false},
        {Value("\U0001D11E"), Value("\uFF5E"), true}, // by UTF-16 units, not code points
        {Value(4294967295u), Value(-1), false},
        {Value(-1), Value(0u), true},
        {Value(true), Value(2), true},
        // Objects compare by their number-hint primitive: Dates by time, arrays by text.
        {Value(Date::create(0)), Value(Date::create(kDayMs)), true},
        {Value(Date::create(5)), Value(6), true},
        {Value(Array::of({Value(2)})), Value(Array::of({Value(10)})), false},
        {Value(std::make_shared<Amount>(1)), Value(std::make_shared<Amount>(2)), true},
    };
    // Unlike the equality tables this one runs in one direction only, since a false row says
    // nothing about the swapped operands: 1 < 1.0 is false both ways.
    for (const auto& c : cases) {
        EXPECT_EQ(c.less, Value::lessThan(c.left, c.right)) << describe(c.left) << " < " << describe(c.right);
    }
}

TEST(Value, MemberAccess) {
    const auto object = Object::create();
    const Value value(object);
    // value is const, yet set works, because it changes the object behind the value. That object
    // is shared and not copied, so the member also shows up through object below.
    value.set("gold", Value(12));
    EXPECT_EQ(Value(12), value.get("gold"));
    EXPECT_EQ(Value(12), object->get("gold"));
    EXPECT_TRUE(value.get("missing").isUndefined());

    EXPECT_EQ(Value(3), Value("abc").get("length"));
    EXPECT_EQ(Value(2), Value("\U0001D11E").get("length")); // one surrogate pair
    EXPECT_TRUE(Value("abc").get("size").isUndefined());
    EXPECT_TRUE(Value(5).get("length").isUndefined());
    Value(5).set("x", Value(1)); // ignored on primitives
    Value().set("x", Value(1));
}

// Without a hint a Date gives its text, whereas lessThan above sees its time. An Amount gives its
// number, and objects without a primitive valueOf fall back to their text.
TEST(Value, ToPrimitive) {
    const auto date = Date::create(0);
    EXPECT_EQ(Value(date->toString()), toPrimitive(Value(date)));
    EXPECT_EQ(Value(2.5), toPrimitive(Value(std::make_shared<Amount>(2.5))));
    EXPECT_EQ(Value("[object Object]"), toPrimitive(Value(Object::create())));
    EXPECT_EQ(Value("1,2"), toPrimitive(Value(Array::of({Value(1), Value(2)}))));
    EXPECT_EQ(Value(7), toPrimitive(Value(7)));
    EXPECT_TRUE(toPrimitive(Value()).isUndefined());
}
