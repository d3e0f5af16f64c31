#pragma once

// Conversions shared by the molds' JSON readers and their AMF 3 fields. Only
// the molds' sources include this header.

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reel::mold::detail {

// A String that may be null: null and undefined give nullopt, anything else its text.
std::optional<std::string> toNullableString(const rt::Value& value);
rt::Value fromNullableString(const std::optional<std::string>& text);
// A String field's text: null and undefined give "".
std::string textOf(const rt::Value& value);

// Throws rt::TypeError (1009) for null and undefined, as reading a member of null does.
void checkNotNull(const rt::Value& object, std::string_view operation, std::string_view field);

// The values a `for each` loop visits: an array's or vector's items, then an
// object's own members; nothing for null or a primitive. A description's
// lists are read this way, so a null list reads as an empty one.
std::vector<rt::Value> elementsOf(const rt::Value& list);

// Element `index` of an array-like value; undefined past its end.
rt::Value elementAt(const rt::Value& list, uint32_t index);

// The items of an object vector or of an array's dense part; null for anything else.
const std::vector<rt::Value>* listItems(const rt::Value& value);

// The language's int of a sum too large for 32 bits: wrapped modulo 2^32.
int32_t wrapInt32(int64_t value);

[[noreturn]] void throwNotAList(std::string_view owner, std::string_view field, const rt::Value& value);
[[noreturn]] void throwWrongItem(std::string_view owner, std::string_view field, size_t index,
                                 std::string_view expected);

// The items of a mold list arriving through AMF 3 (a typed object vector or
// an array). Null gives no items; anything else, or an item that is not an M
// (null included), throws rt::TypeError, so no mold holds a null child.
template <typename M>
std::vector<std::shared_ptr<M>> moldsFromValue(const rt::Value& value, std::string_view owner,
                                               std::string_view field) {
    std::vector<std::shared_ptr<M>> molds;
    if (value.isNullish())
        return molds;
    const std::vector<rt::Value>* items = listItems(value);
    if (!items)
        throwNotAList(owner, field, value);
    molds.reserve(items->size());
    for (size_t index = 0; index < items->size(); ++index) {
        auto mold = (*items)[index].as<M>();
        if (!mold)
            throwWrongItem(owner, field, index, M::kAlias);
        molds.push_back(std::move(mold));
    }
    return molds;
}

// A mold list as AMF 3 writes it: an object vector typed with the molds' alias.
template <typename M> rt::Value moldsToValue(const std::vector<std::shared_ptr<M>>& molds) {
    auto vector = rt::VectorObject::create(std::string(M::kAlias));
    vector->items().reserve(molds.size());
    for (const auto& mold : molds)
        vector->push(mold ? rt::Value(mold) : rt::Value::null());
    return rt::Value(std::move(vector));
}

} // namespace reel::mold::detail

namespace rt {

// A String field that may be null (a keyframe's ref and label).
template <> struct FieldTraits<std::optional<std::string>> {
    static constexpr FieldType kType = FieldType::String;
    static const char* typeName() { return "String"; }
    static Value toValue(const std::optional<std::string>& v) {
        return reel::mold::detail::fromNullableString(v);
    }
    static std::optional<std::string> fromValue(const Value& v) {
        return reel::mold::detail::toNullableString(v);
    }
};

} // namespace rt
