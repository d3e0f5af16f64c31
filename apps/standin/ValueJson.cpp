/*
 * Turns runtime values into JSON and back. The public toJson starts a Walk and passes it by
 * reference through the recursion, in which the private toJson and objectToJson call each other.
 * The Walk carries what the limits on cycles, depth and size need, and a value that breaks one
 * becomes null while the rest goes on. fromJson is no exact inverse: a dictionary, a byte array or
 * an object of a class comes back as a plain object.
 */
#include "standin/ValueJson.h"

#include "rt/lang/Array.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <unordered_set>

namespace standin {

namespace {

constexpr size_t kMaxDepth = 64;
// What one value counts towards the output's size besides its text.
constexpr size_t kValueBytes = 8;
// Doubles up to 2^53 are whole numbers exactly.
constexpr double kMaxExactInteger = 9007199254740992.0;

nlohmann::json numberToJson(double number) {
    if (!std::isfinite(number))
        return nullptr;
    // The range test comes before the cast, which is undefined for a double outside int64_t. So
    // 2.0 gives 2, while 2.5 and 1e300 stay doubles.
    if (std::trunc(number) == number && std::fabs(number) <= kMaxExactInteger)
        return static_cast<int64_t>(number);
    return number;
}

} // namespace

// The objects from the root to the value being written, and what is left
// of the output's size.
struct ValueJson::Walk {
    // Ancestors only, not everything seen: an object that two siblings share is no cycle and is
    // written twice.
    std::unordered_set<const rt::Object*> path;
    size_t budget = kMaxJsonBytes;

    bool spend(size_t bytes) {
        if (bytes > budget) {
            // Emptying the budget makes the refusal final: with 20 left, a 15-byte string (cost
            // 23) is refused, and so is the integer after it, whose 8 would have fit.
            budget = 0;
            return false;
        }
        budget -= bytes;
        return true;
    }
};

nlohmann::json ValueJson::toJson(const rt::Value& value) {
    Walk walk;
    return toJson(value, walk);
}

nlohmann::json ValueJson::toJson(const rt::Value& value, Walk& walk) {
    if (!walk.spend(kValueBytes + (value.isString() ? value.asString().size() : 0)))
        return nullptr;
    switch (value.type()) {
    case rt::Value::Type::Undefined:
    case rt::Value::Type::Null:
        return nullptr;
    case rt::Value::Type::Boolean:
        return value.asBoolean();
    case rt::Value::Type::Int:
        return value.toInt32();
    case rt::Value::Type::Uint:
        return value.toUint32();
    case rt::Value::Type::Number:
        return numberToJson(value.toNumber());
    case rt::Value::Type::String:
        return value.asString();
    case rt::Value::Type::Object:
        break;
    }
    const rt::ObjectPtr& object = value.asObject();
    if (!object || walk.path.size() >= kMaxDepth || walk.path.contains(object.get()))
        return nullptr;
    walk.path.insert(object.get());
    nlohmann::json json = objectToJson(*object, walk);
    // Must pair with the insert above, or the next sibling holding this object would be taken for
    // a cycle.
    walk.path.erase(object.get());
    return json;
}

nlohmann::json ValueJson::objectToJson(const rt::Object& object, Walk& walk) {
    // The special kinds are tested first: they are objects as well and would otherwise be written
    // by their fields and dynamic members.
    if (const auto* array = dynamic_cast<const rt::Array*>(&object)) {
        nlohmann::json items = nlohmann::json::array();
        for (const rt::Value& item : array->items())
            items.push_back(toJson(item, walk));
        return items;
    }
    if (const auto* bytes = dynamic_cast<const rt::ByteArray*>(&object))
        return nlohmann::json{{"byteArrayLength", bytes->length()}};
    nlohmann::json members = nlohmann::json::object();
    if (const auto* dictionary = dynamic_cast<const rt::Dictionary*>(&object)) {
        // An object key is named by its place: its own text can be huge.
        size_t index = 0;
        for (const auto& [key, item] : dictionary->entries()) {
            const std::string name =
                key.isObject() ? "[object " + std::to_string(index) + "]" : key.toString();
            members[name] = toJson(item, walk);
            // Counts every entry, not only object keys: an object key after one string key is
            // "[object 1]".
            ++index;
        }
        return members;
    }
    if (const rt::ClassInfo* info = object.classInfo()) {
        for (const rt::FieldInfo* field : info->fields()) {
            if (field->get)
                members[field->name] = toJson(field->get(object), walk);
        }
    }
    // Written after the fields, so a dynamic member with a field's name replaces it.
    for (const auto& [name, item] : object.dynamicMembers())
        members[name] = toJson(item, walk);
    return members;
}

rt::Value ValueJson::fromJson(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
        return rt::Value::null();
    case nlohmann::json::value_t::boolean:
        return rt::Value(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return rt::Value::fromInteger(json.get<int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
        const uint64_t number = json.get<uint64_t>();
        // Up to 4294967295 the number goes through fromInteger; from 4294967296 on it becomes a
        // double, which may round beyond 2^53.
        if (number <= 0xFFFFFFFFull)
            return rt::Value::fromInteger(static_cast<long long>(number));
        return rt::Value(static_cast<double>(number));
    }
    case nlohmann::json::value_t::number_float:
        return rt::Value(json.get<double>());
    case nlohmann::json::value_t::string:
        return rt::Value(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        auto array = rt::Array::create();
        for (const auto& item : json)
            array->push(fromJson(item));
        return rt::Value(array);
    }
    case nlohmann::json::value_t::object: {
        auto object = rt::Object::create();
        for (const auto& [name, item] : json.items())
            object->set(name, fromJson(item));
        return rt::Value(object);
    }
    case nlohmann::json::value_t::binary:
        break;
    }
    return rt::Value::null();
}

} // namespace standin
