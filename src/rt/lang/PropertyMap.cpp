/*
 * Stores members in a vector that fixes their order, with an optional hash index from name to
 * position on top. An empty index means lookups scan the vector. The index's keys are views into
 * the entries' own strings, so whatever moves, replaces or removes entries must rebuild or drop
 * it.
 */
#include "rt/lang/PropertyMap.h"

namespace rt {

PropertyMap::PropertyMap(const PropertyMap& other) {
    if (other.empty())
        return;
    body().entries = other.m_Body->entries;
    if (!other.m_Body->index.empty())
        rebuildIndex();
}

PropertyMap& PropertyMap::operator=(const PropertyMap& other) {
    if (this != &other) {
        // An empty source releases this map's body, which returns it to the single null pointer.
        if (other.empty()) {
            clear();
            return *this;
        }
        Body& mine = body();
        mine.entries = other.m_Body->entries;
        // The old views refer to strings that were just replaced, so the index goes even when the
        // source has none.
        mine.index.clear();
        if (!other.m_Body->index.empty())
            rebuildIndex();
    }
    return *this;
}

PropertyMap::~PropertyMap() = default;

const std::vector<PropertyMap::Entry>& PropertyMap::noEntries() {
    static const std::vector<Entry> s_NoEntries;
    return s_NoEntries;
}

PropertyMap::Body& PropertyMap::body() {
    if (!m_Body)
        m_Body = std::make_unique<Body>();
    return *m_Body;
}

void PropertyMap::reserve(size_t count) {
    // Asking for zero, or for no more than the present capacity, neither allocates a body nor
    // disturbs the index.
    if (count == 0 || (m_Body && count <= m_Body->entries.capacity()))
        return;
    Body& mine = body();
    mine.entries.reserve(count);
    // Short strings keep their characters inside the string object, so moving the entries to a new
    // buffer leaves the views dangling.
    if (!mine.index.empty())
        rebuildIndex();
}

ptrdiff_t PropertyMap::indexOf(std::string_view name) const {
    if (!m_Body)
        return -1;
    const Body& mine = *m_Body;
    if (!mine.index.empty()) {
        auto found = mine.index.find(name);
        return found == mine.index.end() ? -1 : static_cast<ptrdiff_t>(found->second);
    }
    for (size_t i = 0; i < mine.entries.size(); ++i) {
        if (mine.entries[i].first == name)
            return static_cast<ptrdiff_t>(i);
    }
    return -1;
}

const Value* PropertyMap::find(std::string_view name) const {
    ptrdiff_t index = indexOf(name);
    return index < 0 ? nullptr : &m_Body->entries[static_cast<size_t>(index)].second;
}

Value* PropertyMap::find(std::string_view name) {
    ptrdiff_t index = indexOf(name);
    return index < 0 ? nullptr : &m_Body->entries[static_cast<size_t>(index)].second;
}

void PropertyMap::set(std::string_view name, Value value) {
    if (Value* existing = find(name)) {
        *existing = std::move(value);
        return;
    }
    Body& mine = body();
    // Growing the vector moves the strings, which invalidates the index's views.
    bool willReallocate = mine.entries.size() == mine.entries.capacity();
    mine.entries.emplace_back(std::string(name), std::move(value));
    // The 12th member builds the index. With spare capacity the 13th is simply added to it; if the
    // vector had to grow, all views are renewed. Growth below 12 members needs nothing, as no
    // index exists yet.
    if (willReallocate || mine.entries.size() == kIndexThreshold) {
        if (mine.entries.size() >= kIndexThreshold)
            rebuildIndex();
    } else if (!mine.index.empty()) {
        mine.index.emplace(mine.entries.back().first, mine.entries.size() - 1);
    }
}

bool PropertyMap::erase(std::string_view name) {
    ptrdiff_t index = indexOf(name);
    if (index < 0)
        return false;
    Body& mine = *m_Body;
    mine.entries.erase(mine.entries.begin() + index);
    // Removal shifts every later entry down by one, so stored positions and views are both stale.
    // Going from 12 members to 11 returns the map to scanning.
    mine.index.clear();
    if (mine.entries.size() >= kIndexThreshold)
        rebuildIndex();
    return true;
}

void PropertyMap::clear() {
    m_Body.reset();
}

// Needs an existing body; callers make sure of it.
void PropertyMap::rebuildIndex() {
    Body& mine = *m_Body;
    mine.index.clear();
    mine.index.reserve(mine.entries.size());
    for (size_t i = 0; i < mine.entries.size(); ++i)
        mine.index.emplace(mine.entries[i].first, i);
}

} // namespace rt
