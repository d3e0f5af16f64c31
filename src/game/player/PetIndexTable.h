#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace game {

// Values by pet index. Saves number their pets from 0 up, so the indices
// below a bound sit in one flat list (a read of one small array) and only the
// others, which saved records may hold anyway, go to a map. A value-made T
// (0, false) means none.
template <typename T> class PetIndexTable {
public:
    // Drops every entry; the flat list covers indices 0 .. flatSize - 1.
    void reset(size_t flatSize) {
        m_Flat.assign(flatSize, T{});
        m_Others.clear();
    }

    // The index's value; T{} when it has none.
    T get(int32_t index) const {
        if (isFlat(index))
            return m_Flat[static_cast<size_t>(index)];
        const auto found = m_Others.find(index);
        return found == m_Others.end() ? T{} : found->second;
    }

    void set(int32_t index, T value) {
        if (isFlat(index))
            m_Flat[static_cast<size_t>(index)] = value;
        else
            m_Others[index] = value;
    }

private:
    bool isFlat(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < m_Flat.size(); }

    std::vector<T> m_Flat;
    std::unordered_map<int32_t, T> m_Others;
};

} // namespace game
