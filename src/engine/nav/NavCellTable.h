#pragma once

#include "engine/nav/NavCell.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::nav {

// A table from cells to values for the path finder's per-search records:
// open addressing in one array that keeps its capacity, so a search
// allocates nothing once the table has grown to its size, and clearing costs
// only the entries used.
template <typename T>
class NavCellTable {
public:
    NavCellTable() { rebuild(64); }

    // The cell's value, or null when it has none.
    T* find(const NavCell& cell) {
        Slot& slot = m_Slots[probe(cell)];
        return slot.used ? &slot.value : nullptr;
    }
    const T* find(const NavCell& cell) const {
        const Slot& slot = m_Slots[probe(cell)];
        return slot.used ? &slot.value : nullptr;
    }
    bool contains(const NavCell& cell) const { return find(cell) != nullptr; }

    // The cell's value, a default one added when it has none.
    T& operator[](const NavCell& cell) {
        size_t index = probe(cell);
        if (m_Slots[index].used)
            return m_Slots[index].value;
        if ((m_Used.size() + 1) * 2 > m_Slots.size()) {
            rebuild(m_Slots.size() * 2);
            index = probe(cell);
        }
        Slot& slot = m_Slots[index];
        slot.used = true;
        slot.key = cell;
        m_Used.push_back(static_cast<uint32_t>(index));
        return slot.value;
    }

    size_t size() const { return m_Used.size(); }

    void clear() {
        for (uint32_t index : m_Used) {
            m_Slots[index].used = false;
            m_Slots[index].value = T();
        }
        m_Used.clear();
    }

private:
    struct Slot {
        NavCell key;
        bool used = false;
        T value = T();
    };

    static size_t mix(const NavCell& cell) {
        uint64_t h = static_cast<uint64_t>(cell.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(cell.y) * 0xC2B2AE3D27D4EB4Full;
        h ^= static_cast<uint64_t>(cell.z) * 0x165667B19E3779F9ull;
        return static_cast<size_t>(h ^ (h >> 31));
    }

    // The cell's slot, or the free slot where it would go.
    size_t probe(const NavCell& cell) const {
        const size_t mask = m_Slots.size() - 1;
        size_t index = mix(cell) & mask;
        while (m_Slots[index].used && !(m_Slots[index].key == cell))
            index = (index + 1) & mask;
        return index;
    }

    void rebuild(size_t capacity) {
        std::vector<Slot> old;
        old.swap(m_Slots);
        m_Slots.resize(capacity);
        m_Used.clear();
        for (Slot& slot : old) {
            if (!slot.used)
                continue;
            const size_t index = probe(slot.key);
            m_Slots[index] = std::move(slot);
            m_Used.push_back(static_cast<uint32_t>(index));
        }
    }

    std::vector<Slot> m_Slots;
    // Slots in use, so clearing touches only them.
    std::vector<uint32_t> m_Used;
};

} // namespace engine::nav
