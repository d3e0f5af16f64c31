#pragma once

#include "rt/lang/Object.h"

#include <unordered_map>
#include <vector>

namespace rt {

// The language's Dictionary: keys compared by identity for objects and by
// strict equality for primitives (1, 1.0 and the uint 1 are one key), kept in
// insertion order so encoders stay deterministic.
class Dictionary : public Object {
public:
    static std::shared_ptr<Dictionary> create(bool weakKeys = false) {
        return std::make_shared<Dictionary>(weakKeys);
    }
    explicit Dictionary(bool weakKeys = false) : m_WeakKeys(weakKeys) {}

    // Weak keys are recorded (and written back by the encoder); keys are held strongly.
    bool weakKeys() const { return m_WeakKeys; }

    size_t size() const { return m_Entries.size(); }
    bool contains(const Value& key) const;
    // undefined when absent
    Value lookup(const Value& key) const;
    void insert(const Value& key, Value value);
    bool remove(const Value& key);
    void clear();

    const std::vector<std::pair<Value, Value>>& entries() const { return m_Entries; }

    // Property access by name uses the string key.
    Value get(std::string_view name) const override { return lookup(Value(name)); }
    void set(std::string_view name, Value value) override { insert(Value(name), std::move(value)); }
    bool hasOwnProperty(std::string_view name) const override { return contains(Value(name)); }
    bool deleteProperty(std::string_view name) override { return remove(Value(name)); }

private:
    struct KeyHash {
        size_t operator()(const Value& key) const;
    };
    struct KeyEqual {
        bool operator()(const Value& left, const Value& right) const;
    };
    // Numbers are stored under one normalised form so that 1 and 1.0 meet.
    static Value normalise(const Value& key);

    bool m_WeakKeys = false;
    std::vector<std::pair<Value, Value>> m_Entries;
    std::unordered_map<Value, size_t, KeyHash, KeyEqual> m_Index;
};

} // namespace rt
