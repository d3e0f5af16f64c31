#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace game::battle {

class IBattleAttacker;
class IBattleTarget;

// A short list of pointers kept in place: the beasts and chests of a battle
// (at most 9 a side), asked for several times a tick without allocating.
// Converts to a vector for callers that keep or pass one.
template <typename T, size_t Capacity = 18> class BattleRoster {
public:
    using value_type = T*;
    using const_iterator = T* const*;

    void push_back(T* item) {
        // The two sides hold no more than Capacity; an overflow is a fault of the caller's layout.
        if (m_Size < Capacity)
            m_Items[m_Size++] = item;
    }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    T* operator[](size_t index) const { return m_Items[index]; }
    T* front() const { return m_Items[0]; }
    T* back() const { return m_Items[m_Size - 1]; }
    const_iterator begin() const { return m_Items.data(); }
    const_iterator end() const { return m_Items.data() + m_Size; }
    operator std::vector<T*>() const { return std::vector<T*>(begin(), end()); }

private:
    std::array<T*, Capacity> m_Items{};
    size_t m_Size = 0;
};

using AttackerRoster = BattleRoster<IBattleAttacker>;
using TargetRoster = BattleRoster<IBattleTarget>;

} // namespace game::battle
