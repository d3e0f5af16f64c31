#include "rt/lang/Array.h"

#include "rt/lang/Error.h"

#include <charconv>

namespace rt {

namespace {
const Value kUndefined;
}

std::optional<uint32_t> Array::parseIndex(std::string_view name) {
    if (name.empty() || name.size() > 10)
        return std::nullopt;
    if (name.size() > 1 && name[0] == '0')
        return std::nullopt;
    uint64_t index = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size() || index >= 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<uint32_t>(index);
}

void Array::setLength(uint32_t length) {
    if (length > kMaxDenseLength)
        throw RangeError("Array: length " + std::to_string(length) + " is too large", 1005);
    m_Items.resize(length);
}

const Value& Array::at(uint32_t index) const {
    return index < m_Items.size() ? m_Items[index] : kUndefined;
}

void Array::setAt(uint32_t index, Value value) {
    if (index >= m_Items.size())
        setLength(index + 1);
    m_Items[index] = std::move(value);
}

Value Array::pop() {
    if (m_Items.empty())
        return Value();
    Value last = std::move(m_Items.back());
    m_Items.pop_back();
    return last;
}

Value Array::shift() {
    if (m_Items.empty())
        return Value();
    Value first = std::move(m_Items.front());
    m_Items.erase(m_Items.begin());
    return first;
}

void Array::unshift(Value value) {
    m_Items.insert(m_Items.begin(), std::move(value));
}

int32_t Array::indexOf(const Value& value, int32_t fromIndex) const {
    size_t start = fromIndex < 0 ? 0 : static_cast<size_t>(fromIndex);
    for (size_t i = start; i < m_Items.size(); ++i) {
        if (m_Items[i].strictEquals(value))
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::string Array::join(std::string_view separator) const {
    // An array that contains itself joins as "" at the inner level instead of
    // recursing forever (decoded data can hold such cycles).
    static thread_local std::vector<const Array*> s_Joining;
    for (const Array* active : s_Joining) {
        if (active == this)
            return {};
    }
    s_Joining.push_back(this);
    struct Pop {
        ~Pop() { s_Joining.pop_back(); }
    } pop;
    std::string text;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        if (i > 0)
            text += separator;
        if (!m_Items[i].isNullish())
            text += m_Items[i].toString();
    }
    return text;
}

Value Array::get(std::string_view name) const {
    if (auto index = parseIndex(name))
        return at(*index);
    if (name == "length")
        return Value(length());
    return Object::get(name);
}

void Array::set(std::string_view name, Value value) {
    if (auto index = parseIndex(name)) {
        setAt(*index, std::move(value));
        return;
    }
    if (name == "length") {
        setLength(value.toUint32());
        return;
    }
    Object::set(name, std::move(value));
}

bool Array::hasOwnProperty(std::string_view name) const {
    if (auto index = parseIndex(name))
        return *index < m_Items.size();
    return name == "length" || Object::hasOwnProperty(name);
}

bool Array::deleteProperty(std::string_view name) {
    if (auto index = parseIndex(name)) {
        if (*index >= m_Items.size())
            return false;
        m_Items[*index] = Value();
        return true;
    }
    return Object::deleteProperty(name);
}

} // namespace rt
