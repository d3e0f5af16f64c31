#pragma once

#include "rt/lang/Object.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace rt {

// The language's Array: elements by index from 0 and an associative part
// (string keys that are not indices, kept as dynamic members in insertion order).
//
// An index below the length may hold no element: a hole. A hole is absent,
// not undefined: it reads as undefined, but hasOwnProperty, indexOf and
// enumeration skip it, and AMF 3 writes the elements after the first hole by
// their index. Elements are kept in a vector (items()) where a hole holds
// undefined, as long as holes do not outnumber the elements there by more
// than kHoleSlack; elements beyond a larger gap, and holes at the end beyond
// the last element, cost no memory (sparseItems(), the length).
class Array : public Object {
public:
    // Holes the vector may hold beyond one per element.
    static constexpr size_t kHoleSlack = 16;
    // Work allowed to one outermost join (characters written plus elements
    // visited): arrays that share sub-arrays can spell an exponential text.
    static constexpr size_t kMaxJoinWork = size_t(1) << 24;

    static std::shared_ptr<Array> create() { return std::make_shared<Array>(); }
    static std::shared_ptr<Array> create(std::vector<Value> items) {
        return std::make_shared<Array>(std::move(items));
    }
    static std::shared_ptr<Array> of(std::initializer_list<Value> items) {
        return std::make_shared<Array>(std::vector<Value>(items));
    }

    Array() = default;
    explicit Array(std::vector<Value> items) : m_Items(std::move(items)) {}

    // One past the highest index that holds an element, or more when the
    // length was set larger or the last element deleted (holes at the end).
    uint32_t length() const;
    // Shrinking drops the elements at and past the new length; growing adds holes.
    void setLength(uint32_t length);

    // Whether an element is present at the index (false for a hole).
    bool hasElement(uint32_t index) const;
    // The element, or undefined for a hole.
    const Value& at(uint32_t index) const;
    // 4294967295 is no array index: the language keeps it as a named member.
    void setAt(uint32_t index, Value value);
    // Makes the index a hole; the length stays. False when there was no element.
    bool deleteAt(uint32_t index);
    // Appends at index length().
    void push(Value value);
    Value pop();
    Value shift();
    void unshift(Value value);
    // Language indexOf with strict equality, skipping holes; -1 when absent.
    int32_t indexOf(const Value& value, int32_t fromIndex = 0) const;
    // Elements joined by their text (holes, undefined and null give ""). An
    // array that contains itself gives "" at the inner level; past
    // kMaxJoinWork the text ends early.
    std::string join(std::string_view separator = ",") const;

    // The elements from index 0, holes as undefined (hasElement tells them
    // apart). Callers may change them directly; a hole that gets a value other
    // than undefined becomes an element.
    std::vector<Value>& items() { return m_Items; }
    const std::vector<Value>& items() const { return m_Items; }
    // The elements beyond a large gap after items(), by index.
    const std::map<uint32_t, Value>& sparseItems() const { return m_Sparse; }
    // Whether there are no holes: items() is then the whole array.
    bool isDense() const { return m_Holes.empty() && m_Sparse.empty() && m_Length <= m_Items.size(); }
    // The number of elements before the first hole.
    uint32_t denseLength() const;
    // Calls visit(index, value) for every element present, in index order.
    template <typename Visit> void forEachElement(Visit&& visit) const {
        auto hole = m_Holes.begin();
        for (size_t index = 0; index < m_Items.size(); ++index) {
            while (hole != m_Holes.end() && *hole < index)
                ++hole;
            if (hole != m_Holes.end() && *hole == index && m_Items[index].isUndefined())
                continue;
            visit(static_cast<uint32_t>(index), m_Items[index]);
        }
        for (auto it = m_Sparse.lower_bound(static_cast<uint32_t>(m_Items.size())); it != m_Sparse.end();
             ++it)
            visit(it->first, it->second);
    }
    // Removes the first `limit` elements for which remove(value) is true and
    // moves the later elements and holes down over them, as splice does: the
    // length drops by the count removed, which is returned.
    template <typename Remove> uint32_t removeElementsIf(Remove&& remove, uint32_t limit = UINT32_MAX) {
        uint32_t removed = 0;
        if (isDense()) {
            size_t kept = 0;
            for (size_t index = 0; index < m_Items.size(); ++index) {
                if (removed < limit && remove(static_cast<const Value&>(m_Items[index]))) {
                    ++removed;
                    continue;
                }
                if (kept != index)
                    m_Items[kept] = std::move(m_Items[index]);
                ++kept;
            }
            m_Items.resize(kept);
            return removed;
        }
        uint32_t oldLength = length();
        std::vector<std::pair<uint32_t, Value>> kept;
        forEachElement([&](uint32_t index, const Value& value) {
            if (removed < limit && remove(value))
                ++removed;
            else
                kept.emplace_back(index - removed, value);
        });
        if (removed == 0)
            return 0;
        clearElements();
        for (auto& [index, value] : kept)
            setAt(index, std::move(value));
        setLength(oldLength - removed);
        return removed;
    }
    // A new array with the same elements and holes (the language's slice()).
    std::shared_ptr<Array> slice() const;
    // Removes every element: the length becomes 0 (named members stay).
    void clearElements();

    // Names that are canonical array indices address the elements.
    Value get(std::string_view name) const override;
    void set(std::string_view name, Value value) override;
    bool hasOwnProperty(std::string_view name) const override;
    bool deleteProperty(std::string_view name) override;
    std::string toString() const override { return join(); }

    // "12" → 12; anything that is not a canonical index → nullopt.
    static std::optional<uint32_t> parseIndex(std::string_view name);

private:
    bool isHoleSlot(size_t index) const;
    // Whether the vector may take this many more holes.
    bool hasRoomForHoles(uint64_t count) const;
    // Extends the vector to `size` slots: holes, or the sparse elements there.
    void growTo(size_t size);
    // Drops the marks and keys that a direct change of the vector made stale.
    void dropStale();
    // Restores the layout after a change: also moves the elements that
    // continue the vector into it, and drops a length they reach.
    void settle();

    std::vector<Value> m_Items;
    // The holes among m_Items, ascending. A mark whose slot is no longer
    // undefined (the vector was changed directly) is stale and ignored.
    std::vector<uint32_t> m_Holes;
    // Keys beyond m_Items.size(); lower ones are stale and ignored (the vector wins).
    std::map<uint32_t, Value> m_Sparse;
    // A length beyond the last element (holes at the end); 0 when the
    // elements give the length.
    uint32_t m_Length = 0;
};

} // namespace rt
