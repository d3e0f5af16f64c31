#pragma once

#include "rt/lang/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

// Dynamic members of an object, kept in insertion order (the encoders walk them
// in this order, which keeps encoded bytes deterministic). Small maps are
// searched linearly; an index is built once a map grows. Most objects (records,
// vectors, display objects) never hold a member, so an empty map is one null
// pointer and the entries are made with the first member.
class PropertyMap {
public:
    using Entry = std::pair<std::string, Value>;

    PropertyMap() = default;
    // The index holds views into the entries' strings, so copies rebuild their own.
    PropertyMap(const PropertyMap& other);
    PropertyMap& operator=(const PropertyMap& other);
    PropertyMap(PropertyMap&& other) noexcept = default;
    PropertyMap& operator=(PropertyMap&& other) noexcept = default;
    ~PropertyMap();

    bool empty() const { return !m_Body || m_Body->entries.empty(); }
    size_t size() const { return m_Body ? m_Body->entries.size() : 0; }

    const Value* find(std::string_view name) const;
    Value* find(std::string_view name);
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    // Replaces the value in place when the name exists (keeping its position).
    void set(std::string_view name, Value value);
    bool erase(std::string_view name);
    void clear();
    // Room for this many members without moving the entries again.
    void reserve(size_t count);

    std::vector<Entry>::const_iterator begin() const { return entries().begin(); }
    std::vector<Entry>::const_iterator end() const { return entries().end(); }
    const std::vector<Entry>& entries() const { return m_Body ? m_Body->entries : noEntries(); }

private:
    static constexpr size_t kIndexThreshold = 12;
    // Moving the body keeps the entries' heap buffer, and with it the
    // strings the index's views point into.
    struct Body {
        std::vector<Entry> entries;
        std::unordered_map<std::string_view, size_t> index;
    };

    static const std::vector<Entry>& noEntries();
    Body& body();
    void rebuildIndex();
    ptrdiff_t indexOf(std::string_view name) const;

    std::unique_ptr<Body> m_Body;
};

} // namespace rt
