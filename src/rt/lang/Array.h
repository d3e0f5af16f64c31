#pragma once

#include "rt/lang/Object.h"

#include <initializer_list>
#include <vector>

namespace rt {

// The language's Array: a dense part indexed from 0 and an associative part
// (string keys that are not indices, kept as dynamic members in insertion order).
class Array : public Object {
public:
    // Indices beyond this are refused rather than filling memory with holes.
    static constexpr uint32_t kMaxDenseLength = 1u << 26;

    static std::shared_ptr<Array> create() { return std::make_shared<Array>(); }
    static std::shared_ptr<Array> create(std::vector<Value> items) {
        return std::make_shared<Array>(std::move(items));
    }
    static std::shared_ptr<Array> of(std::initializer_list<Value> items) {
        return std::make_shared<Array>(std::vector<Value>(items));
    }

    Array() = default;
    explicit Array(std::vector<Value> items) : m_Items(std::move(items)) {}

    uint32_t length() const { return static_cast<uint32_t>(m_Items.size()); }
    // Shrinking drops items; growing adds undefined (throws RangeError past kMaxDenseLength).
    void setLength(uint32_t length);

    const Value& at(uint32_t index) const;
    void setAt(uint32_t index, Value value);
    void push(Value value) { m_Items.push_back(std::move(value)); }
    Value pop();
    Value shift();
    void unshift(Value value);
    // Language indexOf with strict equality; -1 when absent.
    int32_t indexOf(const Value& value, int32_t fromIndex = 0) const;
    // Items joined by their text (undefined and null give "").
    std::string join(std::string_view separator = ",") const;

    std::vector<Value>& items() { return m_Items; }
    const std::vector<Value>& items() const { return m_Items; }

    // Names that are canonical array indices go to the dense part.
    Value get(std::string_view name) const override;
    void set(std::string_view name, Value value) override;
    bool hasOwnProperty(std::string_view name) const override;
    bool deleteProperty(std::string_view name) override;
    std::string toString() const override { return join(); }

    // "12" → 12; anything that is not a canonical index → nullopt.
    static std::optional<uint32_t> parseIndex(std::string_view name);

private:
    std::vector<Value> m_Items;
};

} // namespace rt
