/*
 * Converts dynamic runtime values to the strings, lists and integers the molds hold, and raises
 * the errors for values that do not fit. The isNullish tests treat null and undefined alike. The
 * list readers differ in strictness: elementsOf accepts a value that is no list, while listItems
 * gives nullptr so that its caller can refuse it.
 */
#include "reel/mold/MoldValues.h"

#include "rt/lang/Array.h"

namespace reel::mold::detail {

std::optional<std::string> toNullableString(const rt::Value& value) {
    if (value.isNullish())
        return std::nullopt;
    return value.toString();
}

rt::Value fromNullableString(const std::optional<std::string>& text) {
    return text ? rt::Value(*text) : rt::Value::null();
}

std::string textOf(const rt::Value& value) {
    return value.isNullish() ? std::string() : value.toString();
}

void checkNotNull(const rt::Value& object, std::string_view operation, std::string_view field) {
    if (!object.isNullish())
        return;
    throw rt::TypeError(std::string(operation) + ": cannot read '" + std::string(field) + "' of " +
                            object.toString() + " (a null object reference)",
                        1009);
}

std::vector<rt::Value> elementsOf(const rt::Value& list) {
    std::vector<rt::Value> elements;
    const rt::ObjectPtr& object = list.asObject();
    if (!object)
        return elements;
    if (auto* array = dynamic_cast<const rt::Array*>(object.get()))
        elements = array->items();
    else if (auto* vector = dynamic_cast<const rt::Vector<rt::Value>*>(object.get()))
        elements = vector->items();
    // Members come after the items, and an object that is no list still yields its member values:
    // one holding a = 1 and b = 2 gives two elements.
    for (const auto& [name, value] : object->dynamicMembers())
        elements.push_back(value);
    return elements;
}

rt::Value elementAt(const rt::Value& list, uint32_t index) {
    if (auto array = list.as<rt::Array>())
        return array->at(index);
    return list.get(std::to_string(index));
}

// The pointer leads into the list object itself, so it is good only while that object lives and
// its items are not changed. A dynamic_cast of a null pointer gives null, so a value without an
// object ends at nullptr.
const std::vector<rt::Value>* listItems(const rt::Value& value) {
    const rt::ObjectPtr& object = value.asObject();
    if (auto* vector = dynamic_cast<const rt::Vector<rt::Value>*>(object.get()))
        return &vector->items();
    if (auto* array = dynamic_cast<const rt::Array*>(object.get()))
        return &array->items();
    return nullptr;
}

// Keeps the low 32 bits: 2147483648 becomes -2147483648 and 4294967297 becomes 1.
int32_t wrapInt32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

void throwNotAList(std::string_view owner, std::string_view field, const rt::Value& value) {
    throw rt::TypeError(std::string(owner) + ": '" + std::string(field) + "' is " + value.toString() +
                            ", not a vector",
                        1034);
}

void throwWrongItem(std::string_view owner, std::string_view field, size_t index, std::string_view expected) {
    throw rt::TypeError(std::string(owner) + ": item " + std::to_string(index) + " of '" +
                            std::string(field) + "' is not a " + std::string(expected),
                        1034);
}

} // namespace reel::mold::detail
