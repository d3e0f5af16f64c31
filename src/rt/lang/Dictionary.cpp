/*
 * Keeps the pairs in a vector and finds them through a hash index from the normalised key to a
 * position in that vector. Adding or removing a key must update both, as a stale position would
 * lead lookup to the wrong pair.
 */
#include "rt/lang/Dictionary.h"

#include <cmath>
#include <functional>

namespace rt {

Value Dictionary::normalise(const Value& key) {
    if (key.isInt() || key.isUint() || key.isDouble()) {
        double number = key.toNumber();
        // -0 and 0 are one key, as are 1 and 1.0 and the uint 1.
        if (number == 0)
            return Value(0.0);
        return Value(number);
    }
    return key;
}

// Keys that KeyEqual holds equal must hash alike, so the numeric types share the hash of their
// double value and NaN has a fixed one.
size_t Dictionary::KeyHash::operator()(const Value& key) const {
    switch (key.type()) {
    case Value::Type::Undefined:
        return 0x9e37;
    case Value::Type::Null:
        return 0x7f4a;
    case Value::Type::Boolean:
        return key.asBoolean() ? 1 : 2;
    case Value::Type::Int:
    case Value::Type::Uint:
    case Value::Type::Number: {
        double number = key.toNumber();
        if (std::isnan(number))
            return 0x51ed;
        return std::hash<double>()(number);
    }
    case Value::Type::String:
        return std::hash<std::string>()(key.asString());
    case Value::Type::Object:
        return std::hash<const void*>()(key.asObject().get());
    }
    return 0;
}

bool Dictionary::KeyEqual::operator()(const Value& left, const Value& right) const {
    if (left.isNumber() && right.isNumber()) {
        double a = left.toNumber();
        double b = right.toNumber();
        // NaN keys meet each other so that a NaN key can be found again.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    return left.strictEquals(right);
}

bool Dictionary::contains(const Value& key) const {
    return m_Index.count(normalise(key)) != 0;
}

// A stored undefined and an absent key look the same here; contains tells them apart.
Value Dictionary::lookup(const Value& key) const {
    auto found = m_Index.find(normalise(key));
    return found == m_Index.end() ? Value() : m_Entries[found->second].second;
}

void Dictionary::insert(const Value& key, Value value) {
    Value normalised = normalise(key);
    auto found = m_Index.find(normalised);
    if (found != m_Index.end()) {
        // The first key and its place stay: after int 1, inserting 1.0 changes the value alone.
        m_Entries[found->second].second = std::move(value);
        return;
    }
    // Keep the key as given (an int stays an int when written back).
    m_Entries.emplace_back(key, std::move(value));
    // Comes after the append, so that size() - 1 is the new pair's position.
    m_Index.emplace(std::move(normalised), m_Entries.size() - 1);
}

bool Dictionary::remove(const Value& key) {
    auto found = m_Index.find(normalise(key));
    if (found == m_Index.end())
        return false;
    size_t index = found->second;
    m_Index.erase(found);
    m_Entries.erase(m_Entries.begin() + static_cast<ptrdiff_t>(index));
    // The pairs behind the gap moved down one place: with the first of three gone, positions 1 and
    // 2 become 0 and 1. The walk covers the whole index, so removal takes time linear in the size.
    for (auto& [indexedKey, position] : m_Index) {
        if (position > index)
            --position;
    }
    return true;
}

void Dictionary::clear() {
    m_Entries.clear();
    m_Index.clear();
}

} // namespace rt
