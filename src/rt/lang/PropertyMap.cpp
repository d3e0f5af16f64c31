#include "rt/lang/PropertyMap.h"

namespace rt {

PropertyMap::PropertyMap(const PropertyMap& other) : m_Entries(other.m_Entries) {
    if (!other.m_Index.empty())
        rebuildIndex();
}

PropertyMap& PropertyMap::operator=(const PropertyMap& other) {
    if (this != &other) {
        m_Entries = other.m_Entries;
        m_Index.clear();
        if (!other.m_Index.empty())
            rebuildIndex();
    }
    return *this;
}

// Moving a vector keeps its heap buffer, and with it the strings the views point into.
PropertyMap::PropertyMap(PropertyMap&& other) noexcept
    : m_Entries(std::move(other.m_Entries)), m_Index(std::move(other.m_Index)) {
    other.m_Index.clear();
}

PropertyMap& PropertyMap::operator=(PropertyMap&& other) noexcept {
    m_Entries = std::move(other.m_Entries);
    m_Index = std::move(other.m_Index);
    other.m_Index.clear();
    return *this;
}

void PropertyMap::reserve(size_t count) {
    if (count <= m_Entries.capacity())
        return;
    m_Entries.reserve(count);
    if (!m_Index.empty())
        rebuildIndex();
}

ptrdiff_t PropertyMap::indexOf(std::string_view name) const {
    if (!m_Index.empty()) {
        auto found = m_Index.find(name);
        return found == m_Index.end() ? -1 : static_cast<ptrdiff_t>(found->second);
    }
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i].first == name)
            return static_cast<ptrdiff_t>(i);
    }
    return -1;
}

const Value* PropertyMap::find(std::string_view name) const {
    ptrdiff_t index = indexOf(name);
    return index < 0 ? nullptr : &m_Entries[static_cast<size_t>(index)].second;
}

Value* PropertyMap::find(std::string_view name) {
    ptrdiff_t index = indexOf(name);
    return index < 0 ? nullptr : &m_Entries[static_cast<size_t>(index)].second;
}

void PropertyMap::set(std::string_view name, Value value) {
    if (Value* existing = find(name)) {
        *existing = std::move(value);
        return;
    }
    // Growing the vector moves the strings, which invalidates the index's views.
    bool willReallocate = m_Entries.size() == m_Entries.capacity();
    m_Entries.emplace_back(std::string(name), std::move(value));
    if (willReallocate || m_Entries.size() == kIndexThreshold) {
        if (m_Entries.size() >= kIndexThreshold)
            rebuildIndex();
    } else if (!m_Index.empty()) {
        m_Index.emplace(m_Entries.back().first, m_Entries.size() - 1);
    }
}

bool PropertyMap::erase(std::string_view name) {
    ptrdiff_t index = indexOf(name);
    if (index < 0)
        return false;
    m_Entries.erase(m_Entries.begin() + index);
    m_Index.clear();
    if (m_Entries.size() >= kIndexThreshold)
        rebuildIndex();
    return true;
}

void PropertyMap::clear() {
    m_Entries.clear();
    m_Index.clear();
}

void PropertyMap::rebuildIndex() {
    m_Index.clear();
    m_Index.reserve(m_Entries.size());
    for (size_t i = 0; i < m_Entries.size(); ++i)
        m_Index.emplace(m_Entries[i].first, i);
}

} // namespace rt
