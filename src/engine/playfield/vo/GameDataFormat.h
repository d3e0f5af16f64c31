#pragma once

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

// The editor's field tables of level and tile game data: one format object
// per field ("field", "type", "defaultVal" and whatever keys it adds).
namespace engine::vo::gamedata {

using FormatKeys = std::initializer_list<std::pair<const char*, rt::Value>>;

// The choices of a field as a list of names.
template<std::size_t N>
rt::Value optionList(const std::array<std::string_view, N>& names) {
    auto list = rt::Array::create();
    for (std::string_view n : names)
        list->push(rt::Value(n));
    return rt::Value(list);
}

// Adds one format object under its field name.
inline void addFormat(rt::Object& table, const char* field, const char* type, rt::Value defaultVal,
                      FormatKeys more) {
    auto format = rt::Object::create();
    format->set("field", rt::Value(field));
    format->set("type", rt::Value(type));
    format->set("defaultVal", std::move(defaultVal));
    for (const auto& [key, value] : more)
        format->set(key, value);
    table.set(field, rt::Value(format));
}

} // namespace engine::vo::gamedata
