/*
 * Flattens the runtime's list kinds into plain C++ vectors. values() does the type dispatch, and
 * both numbers() and length() are built on it, so support for a new kind of list belongs there.
 */
#include "engine/defs/TagListFields.h"

#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

namespace engine {

namespace {

template <typename T> const rt::Vector<T>* tagListNumericVector(const rt::Object* list) {
    return dynamic_cast<const rt::Vector<T>*>(list);
}

} // namespace

std::vector<rt::Value> TagListFields::values(const rt::Value& field) {
    const rt::Object* list = field.isObject() ? field.asObject().get() : nullptr;
    if (!list)
        return {};
    if (const auto* array = dynamic_cast<const rt::Array*>(list))
        return array->items();
    if (const auto* vector = dynamic_cast<const rt::VectorObject*>(list))
        return vector->items();
    // The two kinds above already store values; numeric vectors need each element wrapped. A list
    // of another kind passes all three tests and returns empty.
    std::vector<rt::Value> result;
    const auto copy = [&result](const auto& items) {
        result.reserve(items.size());
        for (const auto& item : items)
            result.emplace_back(item);
    };
    if (const auto* ints = tagListNumericVector<int32_t>(list))
        copy(ints->items());
    else if (const auto* uints = tagListNumericVector<uint32_t>(list))
        copy(uints->items());
    else if (const auto* doubles = tagListNumericVector<double>(list))
        copy(doubles->items());
    return result;
}

std::vector<double> TagListFields::numbers(const rt::Value& field) {
    std::vector<double> result;
    for (const rt::Value& item : values(field))
        result.push_back(item.toNumber());
    return result;
}

// Builds the whole copy just to count it, so keep the result instead of calling this in a loop
// condition.
size_t TagListFields::length(const rt::Value& field) {
    return values(field).size();
}

} // namespace engine
