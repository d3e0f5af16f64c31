#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace rt {

// A value of the original, dynamically typed language. Used only where the
// game's data is untyped: decoded data, server replies, options objects,
// event payloads and dynamic members. Conversions and comparisons follow the
// language's rules exactly (see rt/Num.h for the numeric ones).
class Value {
public:
    enum class Type : uint8_t { Undefined, Null, Boolean, Int, Uint, Number, String, Object };

    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };

    Value() = default;
    Value(std::nullptr_t) : m_Data(NullTag{}) {}
    Value(bool value) : m_Data(value) {}
    Value(int32_t value) : m_Data(value) {}
    Value(uint32_t value) : m_Data(value) {}
    Value(double value) : m_Data(value) {}
    Value(const char* text) : m_Data(std::string(text)) {}
    Value(std::string text) : m_Data(std::move(text)) {}
    Value(std::string_view text) : m_Data(std::string(text)) {}
    Value(ObjectPtr object);
    template<typename T>
        requires(std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>)
    Value(std::shared_ptr<T> object) : Value(std::static_pointer_cast<Object>(std::move(object))) {}
    // Other integer widths are numbers in the language; keep them exact where they fit.
    template<typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int32_t> &&
                 !std::is_same_v<T, uint32_t>)
    Value(T value) : Value(fromInteger(static_cast<long long>(value))) {}

    static Value undefined() { return Value(); }
    static Value null() { return Value(nullptr); }
    // An int when the value fits 32 bits, else a number.
    static Value fromInteger(long long value);

    Type type() const { return static_cast<Type>(m_Data.index()); }
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    // null or undefined
    bool isNullish() const { return type() <= Type::Null; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isInt() const { return type() == Type::Int; }
    bool isUint() const { return type() == Type::Uint; }
    bool isDouble() const { return type() == Type::Number; }
    // int, uint or Number
    bool isNumber() const { return type() >= Type::Int && type() <= Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isObject() const { return type() == Type::Object; }

    // Language conversions (never throw).
    bool toBoolean() const;
    double toNumber() const;
    int32_t toInt32() const;
    uint32_t toUint32() const;
    std::string toString() const;
    // typeof: "undefined", "object" (also null), "boolean", "number", "string", "function", "xml"
    std::string typeOf() const;

    // Direct access; the value must hold that kind (checked, throws rt::TypeError).
    bool asBoolean() const;
    const std::string& asString() const;
    // The object, or null when the value holds no object.
    const ObjectPtr& asObject() const;
    // The object cast to T, or null ("as" in the language).
    template<typename T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(asObject());
    }
    template<typename T>
    bool is() const {
        return dynamic_cast<const T*>(asObject().get()) != nullptr;
    }

    // Strict equality (===): numbers compare by value across int, uint and
    // Number; NaN is unequal to itself; objects compare by identity.
    bool strictEquals(const Value& other) const;
    // Loose equality (==) with the language's coercions.
    bool looseEquals(const Value& other) const;
    // Abstract relational comparison: nullopt when either side is NaN (undefined result).
    static std::optional<bool> lessThan(const Value& left, const Value& right);

    // C++ equality is strict equality; used by containers and tests.
    bool operator==(const Value& other) const { return strictEquals(other); }

    // Member access on an object value; undefined / no-op on primitives.
    Value get(std::string_view name) const;
    void set(std::string_view name, Value value) const;

private:
    std::variant<std::monostate, NullTag, bool, int32_t, uint32_t, double, std::string, ObjectPtr> m_Data;
};

// The language's ToPrimitive for an object with no hint: Dates give their text,
// others their valueOf when primitive, else toString.
Value toPrimitive(const Value& value);

} // namespace rt
