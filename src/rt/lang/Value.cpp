/*
 * Gives each kind of value its conversions, equality, ordering and member access. Nearly every
 * method switches on type(), which is the index of the variant in m_Data, so the Type enum and the
 * variant's alternatives must keep the same order. Objects take part through primitiveOf:
 * toNumber, looseEquals and lessThan reduce an object to a primitive first and then apply the
 * rules for primitives. The to... conversions coerce, while asBoolean and asString throw when the
 * kind is wrong.
 */
#include "rt/lang/Value.h"

#include "rt/lang/Date.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Utf16.h"
#include "rt/lang/XML.h"

#include <cmath>
#include <limits>

namespace rt {

namespace {

enum class Hint { Default, Number };

// ToPrimitive. Without a hint Dates prefer their text; with the number hint
// (ToNumber, relational comparison) every object tries valueOf first. Never
// returns an object: when valueOf gives one back, the object's toString is used.
Value primitiveOf(const Value& value, Hint hint) {
    const ObjectPtr& object = value.asObject();
    if (!object) {
        return value;
    }
    // Only the default hint stops here, so a Date compared with == to a string uses its text,
    // while a Date under < or toNumber goes on to valueOf.
    if (hint == Hint::Default && dynamic_cast<const Date*>(object.get()) != nullptr) {
        return Value(object->toString());
    }
    Value primitive = object->valueOf();
    if (!primitive.isObject()) {
        return primitive;
    }
    // The text makes this a String value, so a caller that feeds the result back into its own
    // conversion does not meet the same object again.
    return Value(object->toString());
}

// The relational comparison of two primitives: two strings by UTF-16 code
// units, anything else as numbers; NaN makes the result undefined.
std::optional<bool> primitiveLessThan(const Value& left, const Value& right) {
    // Both sides must be strings for text order: "10" is less than "9" because '1' sorts before
    // '9', but "10" against the int 9 compares 10 with 9 and is not less.
    if (left.isString() && right.isString()) {
        return compareUtf16(left.asString(), right.asString()) < 0;
    }
    const double leftNumber = left.toNumber();
    const double rightNumber = right.toNumber();
    if (std::isnan(leftNumber) || std::isnan(rightNumber)) {
        return std::nullopt;
    }
    return leftNumber < rightNumber;
}

// Kind names for error messages, as the language names its types.
const char* kindName(Value::Type type) {
    switch (type) {
    case Value::Type::Undefined:
        return "undefined";
    case Value::Type::Null:
        return "null";
    case Value::Type::Boolean:
        return "Boolean";
    case Value::Type::Int:
        return "int";
    case Value::Type::Uint:
        return "uint";
    case Value::Type::Number:
        return "Number";
    case Value::Type::String:
        return "String";
    case Value::Type::Object:
        return "Object";
    }
    return "unknown";
}

// Does not return, so the accessors can read the variant straight after their check. The message
// includes the value's text, which for an object runs that object's own toString.
[[noreturn]] void throwKindMismatch(const Value& value, const char* method, const char* expected) {
    throw TypeError(std::string("Value::") + method + ": expected a " + expected + " but the value is " +
                        kindName(value.type()) + " (" + value.toString() + ")",
                    1034);
}

} // namespace

// ---- construction ---------------------------------------------------------------

Value::Value(ObjectPtr object) {
    // An empty pointer is stored as Null, so isNull() and typeOf() treat a missing object like a
    // plain null.
    if (object) {
        m_Data = std::move(object);
    } else {
        m_Data = NullTag{};
    }
}

// 2147483647 stays an int, but 2147483648 becomes a Number even though a uint could hold it.
// Beyond 2^53 the double may round.
Value Value::fromInteger(long long value) {
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        return Value(static_cast<int32_t>(value));
    }
    return Value(static_cast<double>(value));
}

// ---- conversions ----------------------------------------------------------------

bool Value::toBoolean() const {
    switch (type()) {
    case Type::Undefined:
    case Type::Null:
        return false;
    case Type::Boolean:
        return std::get<bool>(m_Data);
    case Type::Int:
        return std::get<int32_t>(m_Data) != 0;
    case Type::Uint:
        return std::get<uint32_t>(m_Data) != 0;
    case Type::Number: {
        const double number = std::get<double>(m_Data);
        // NaN needs its own test because NaN != 0 is true in C++. Both 0 and -0 are false.
        return number != 0 && !std::isnan(number);
    }
    case Type::String:
        // Only the length counts, so "0" and "false" are both true.
        return !std::get<std::string>(m_Data).empty();
    case Type::Object:
        return std::get<ObjectPtr>(m_Data) != nullptr;
    }
    return false;
}

double Value::toNumber() const {
    switch (type()) {
    case Type::Undefined:
        return num::kNaN;
    case Type::Null:
        return 0;
    case Type::Boolean:
        return std::get<bool>(m_Data) ? 1 : 0;
    case Type::Int:
        return std::get<int32_t>(m_Data);
    case Type::Uint:
        return std::get<uint32_t>(m_Data);
    case Type::Number:
        return std::get<double>(m_Data);
    case Type::String:
        return num::toNumber(std::get<std::string>(m_Data));
    case Type::Object:
        // The primitive goes through this switch a second time: an object whose valueOf gives true
        // counts as 1.
        return primitiveOf(*this, Hint::Number).toNumber();
    }
    return num::kNaN;
}

// Ints and uints skip the trip through double. A uint of 4294967295 comes out as -1.
int32_t Value::toInt32() const {
    if (isInt()) {
        return std::get<int32_t>(m_Data);
    }
    if (isUint()) {
        return static_cast<int32_t>(std::get<uint32_t>(m_Data)); // wraps modulo 2^32
    }
    return num::toInt32(toNumber());
}

// The mirror of toInt32: an int of -1 comes out as 4294967295.
uint32_t Value::toUint32() const {
    if (isUint()) {
        return std::get<uint32_t>(m_Data);
    }
    if (isInt()) {
        return static_cast<uint32_t>(std::get<int32_t>(m_Data)); // wraps modulo 2^32
    }
    return num::toUint32(toNumber());
}

std::string Value::toString() const {
    switch (type()) {
    case Type::Undefined:
        return "undefined";
    case Type::Null:
        return "null";
    case Type::Boolean:
        return std::get<bool>(m_Data) ? "true" : "false";
    case Type::Int:
        return std::to_string(std::get<int32_t>(m_Data));
    case Type::Uint:
        return std::to_string(std::get<uint32_t>(m_Data));
    case Type::Number:
        return num::toString(std::get<double>(m_Data));
    case Type::String:
        return std::get<std::string>(m_Data);
    case Type::Object: {
        const ObjectPtr& object = std::get<ObjectPtr>(m_Data);
        return object ? object->toString() : "null";
    }
    }
    return "undefined";
}

std::string Value::typeOf() const {
    switch (type()) {
    case Type::Undefined:
        return "undefined";
    case Type::Null:
        return "object";
    case Type::Boolean:
        return "boolean";
    case Type::Int:
    case Type::Uint:
    case Type::Number:
        return "number";
    case Type::String:
        return "string";
    case Type::Object:
        break;
    }
    // Functions and XML are objects to type(), so only the dynamic type tells them apart. Any
    // other class, Date and the vectors included, answers "object".
    const Object* object = asObject().get();
    if (dynamic_cast<const Function*>(object) != nullptr) {
        return "function";
    }
    if (dynamic_cast<const XML*>(object) != nullptr) {
        return "xml";
    }
    return "object";
}

// ---- direct access --------------------------------------------------------------

bool Value::asBoolean() const {
    if (!isBoolean()) {
        throwKindMismatch(*this, "asBoolean", "Boolean");
    }
    return std::get<bool>(m_Data);
}

// The reference points into this value's own storage, so it must not be used after the value is
// reassigned or destroyed.
const std::string& Value::asString() const {
    if (!isString()) {
        throwKindMismatch(*this, "asString", "String");
    }
    return std::get<std::string>(m_Data);
}

const ObjectPtr& Value::asObject() const {
    // A reference needs something that outlives the call, so values without an object share this
    // one empty pointer. It lets callers such as primitiveOf, get and as<T>() test kind and
    // pointer in one step.
    static const ObjectPtr kNoObject;
    if (!isObject()) {
        return kNoObject;
    }
    return std::get<ObjectPtr>(m_Data);
}

// ---- comparison -----------------------------------------------------------------

bool Value::strictEquals(const Value& other) const {
    if (isNumber() && other.isNumber()) {
        // Mixed int and uint must not be compared as C++ integers: -1 would convert to 4294967295
        // and equal that uint. As doubles the two stay different.
        if (type() == other.type() && !isDouble()) {
            return m_Data == other.m_Data;
        }
        // Every int and uint is exact as a double; NaN stays unequal to itself.
        return toNumber() == other.toNumber();
    }
    // Numbers are settled by now, so a different type means unequal; null and undefined are
    // therefore not strictly equal.
    if (type() != other.type()) {
        return false;
    }
    switch (type()) {
    case Type::Undefined:
    case Type::Null:
        return true;
    case Type::Boolean:
        return std::get<bool>(m_Data) == std::get<bool>(other.m_Data);
    case Type::String:
        return std::get<std::string>(m_Data) == std::get<std::string>(other.m_Data);
    case Type::Object:
        return std::get<ObjectPtr>(m_Data) == std::get<ObjectPtr>(other.m_Data);
    default:
        return false;
    }
}

// The order of the tests carries the rules. Null and undefined are settled before booleans turn
// into numbers, so null == false is false although both convert to 0. Each recursive call has
// replaced a boolean by a number or an object by its primitive, which brings the pair closer to a
// direct comparison. For true == "1", true becomes 1, then "1" is read as a number and the two
// match. Two objects share a type and so compare by identity, without valueOf.
bool Value::looseEquals(const Value& other) const {
    const bool sameKind = (isNumber() && other.isNumber()) || type() == other.type();
    if (sameKind) {
        return strictEquals(other);
    }
    if (isNullish() || other.isNullish()) {
        return isNullish() && other.isNullish();
    }
    if (isBoolean()) {
        return Value(toNumber()).looseEquals(other);
    }
    if (other.isBoolean()) {
        return looseEquals(Value(other.toNumber()));
    }
    if ((isNumber() && other.isString()) || (isString() && other.isNumber())) {
        return toNumber() == other.toNumber();
    }
    // An object against a string or number compares by its primitive.
    if (isObject()) {
        return toPrimitive(*this).looseEquals(other);
    }
    if (other.isObject()) {
        return looseEquals(toPrimitive(other));
    }
    return false;
}

// An empty result is not the same as false: a caller that builds a <= b as !(b < a) would
// otherwise get true when one side is NaN.
std::optional<bool> Value::lessThan(const Value& left, const Value& right) {
    if (left.isInt() && right.isInt()) {
        return std::get<int32_t>(left.m_Data) < std::get<int32_t>(right.m_Data);
    }
    if (left.isObject() || right.isObject()) {
        // Both sides are reduced before the kinds are looked at, so two objects whose primitives
        // are strings are ordered as text.
        return primitiveLessThan(primitiveOf(left, Hint::Number), primitiveOf(right, Hint::Number));
    }
    return primitiveLessThan(left, right);
}

// ---- member access --------------------------------------------------------------

Value Value::get(std::string_view name) const {
    if (const ObjectPtr& object = asObject()) {
        return object->get(name);
    }
    // The text is stored as UTF-8, so its byte count is not the language's length: "é" takes two
    // bytes but has length 1.
    if (isString() && name == "length") {
        return Value::fromInteger(static_cast<long long>(utf16Length(std::get<std::string>(m_Data))));
    }
    return Value();
}

// Const because the value keeps pointing at the same object; the change lands in that object and
// shows through each value that shares it.
void Value::set(std::string_view name, Value value) const {
    if (const ObjectPtr& object = asObject()) {
        object->set(name, std::move(value));
    }
}

// ---- free functions ---------------------------------------------------------------

Value toPrimitive(const Value& value) {
    return primitiveOf(value, Hint::Default);
}

} // namespace rt
