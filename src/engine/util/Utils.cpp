/*
 * Gives uniform read access to dynamic values, whether they hold an Array, one of four typed
 * vectors, a Dictionary or another object. listLength and listElement find the concrete type by
 * dynamic_cast, and the index and entry listings build on them for vectors. An object of an
 * unsupported type yields -1, undefined or an empty result instead of an error.
 */
#include "engine/util/Utils.h"

#include "engine/util/FileUtils.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

namespace engine {

// ---- shared helpers over dynamic values ------------------------------------------------

int64_t Utils::listLength(const rt::Value& list) {
    const rt::Object* object = list.asObject().get();
    // -1 marks a value that is no list, which keeps it apart from an empty list with length 0.
    if (!object)
        return -1;
    if (auto* array = dynamic_cast<const rt::Array*>(object))
        return array->length();
    if (auto* vector = dynamic_cast<const rt::VectorObject*>(object))
        return vector->length();
    if (auto* vector = dynamic_cast<const rt::VectorInt*>(object))
        return vector->length();
    if (auto* vector = dynamic_cast<const rt::VectorUint*>(object))
        return vector->length();
    if (auto* vector = dynamic_cast<const rt::VectorNumber*>(object))
        return vector->length();
    return -1;
}

rt::Value Utils::listElement(const rt::Value& list, uint32_t index) {
    const rt::Object* object = list.asObject().get();
    // A null object fails each cast and ends at undefined, the same result as an index past the
    // end.
    if (auto* array = dynamic_cast<const rt::Array*>(object))
        return index < array->length() ? array->at(index) : rt::Value();
    if (auto* vector = dynamic_cast<const rt::VectorObject*>(object))
        return index < vector->length() ? vector->items()[index] : rt::Value();
    if (auto* vector = dynamic_cast<const rt::VectorInt*>(object))
        return index < vector->length() ? rt::Value(vector->items()[index]) : rt::Value();
    if (auto* vector = dynamic_cast<const rt::VectorUint*>(object))
        return index < vector->length() ? rt::Value(vector->items()[index]) : rt::Value();
    if (auto* vector = dynamic_cast<const rt::VectorNumber*>(object))
        return index < vector->length() ? rt::Value(vector->items()[index]) : rt::Value();
    return rt::Value();
}

std::vector<uint32_t> Utils::listIndices(const rt::Value& list) {
    std::vector<uint32_t> indices;
    if (auto* array = dynamic_cast<const rt::Array*>(list.asObject().get())) {
        // Holes are skipped: an Array with elements only at 0 and 5 gives 0 and 5, though its
        // length is at least 6.
        array->forEachElement([&](uint32_t index, const rt::Value&) { indices.push_back(index); });
        return indices;
    }
    const int64_t length = listLength(list);
    // A length of -1 runs no round, so a non-list gives no indices.
    for (int64_t index = 0; index < length; ++index)
        indices.push_back(static_cast<uint32_t>(index));
    return indices;
}

std::vector<std::pair<rt::Value, rt::Value>> Utils::enumerableEntries(const rt::Value& object) {
    std::vector<std::pair<rt::Value, rt::Value>> entries;
    const rt::ObjectPtr& pointer = object.asObject();
    if (!pointer)
        return entries;
    if (auto* dictionary = dynamic_cast<const rt::Dictionary*>(pointer.get())) {
        entries = dictionary->entries();
        // Returned before the dynamic members are appended, so a Dictionary lists only its own
        // entries.
        return entries;
    }
    if (auto* array = dynamic_cast<const rt::Array*>(pointer.get())) {
        // Holes are not entries.
        array->forEachElement([&](uint32_t index, const rt::Value& element) {
            entries.emplace_back(rt::Value::fromInteger(index), element);
        });
    } else {
        // For an object that is no list the length is -1, so only the dynamic members below are
        // listed.
        const int64_t length = listLength(object);
        for (int64_t index = 0; index < length; ++index)
            entries.emplace_back(rt::Value(static_cast<int32_t>(index)),
                                 listElement(object, static_cast<uint32_t>(index)));
    }
    // Named members follow the indexed elements, so callers see numeric keys first and names last.
    for (const auto& [name, value] : pointer->dynamicMembers())
        entries.emplace_back(rt::Value(name), value);
    return entries;
}

std::vector<std::string> Utils::declaredVariableNames(const rt::Value& object) {
    std::vector<std::string> names;
    const rt::ObjectPtr& pointer = object.asObject();
    if (!pointer)
        return names;
    if (const rt::ClassInfo* info = pointer->classInfo()) {
        for (const rt::FieldInfo* field : info->fields()) {
            // Accessors are left out; an object without class information gives an empty list.
            if (!field->isAccessor)
                names.push_back(field->name);
        }
    }
    return names;
}

// ---- file dumps ------------------------------------------------------------------------------

void Utils::dumpFile(const rt::Value& data, std::string_view prefix,
                     std::function<void(bool isSaved)> callback) {
    FileUtils::dumpFile(data, prefix, std::move(callback));
}

} // namespace engine
