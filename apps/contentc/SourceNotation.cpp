/*
 * Parses JSON sources strictly and converts between them and the runtime's values, with "$"
 * directives for what plain JSON cannot say: class instances, typed vectors, dictionaries and
 * arrays with named members. parse checks the text itself, refusing repeated names and whole
 * numbers that a double cannot hold exactly. toValue walks the parsed tree with a Reader, which
 * builds the values and checks them against the registered classes; fromValue goes the other way
 * with a Writer. Both count their depth as they recurse, and faults are thrown as ContentError.
 */
#include "contentc/SourceNotation.h"

#include "contentc/ContentError.h"

#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

namespace contentc {

namespace {

using Json = nlohmann::ordered_json;

// Deeper sources are refused, and deeper values (a cycle of references) too.
constexpr int kMaxDepth = 256;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ContentError(where + ": " + what);
}

// An alias of the client's table whose record class nothing builds yet.
// "String" names no record.
bool isPendingAlias(std::string_view alias) {
    if (alias == "String")
        return false;
    const auto rows = managers::RegisterClassAliases::rows();
    return std::any_of(rows.begin(), rows.end(),
                       [alias](const managers::RegisterClassAliases::ClassAliasRow& row) {
                           return row.alias == alias && !row.classInfo;
                       });
}

// Supplies the last words of Reader's messages. The default covers signed, unsigned and float
// numbers alike.
std::string describe(const Json& source) {
    switch (source.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a Boolean";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "a number";
    }
}

// Whole numbers beyond this lose digits as a Number.
constexpr uint64_t kMaxExactWhole = uint64_t(1) << 53;

rt::Value numberValue(const Json& source, const std::string& where) {
    // Asked first, because is_number_integer is true for unsigned numbers as well. The parser
    // makes non-negative integers unsigned and negative ones signed.
    if (source.is_number_unsigned()) {
        const uint64_t number = source.get<uint64_t>();
        if (number > kMaxExactWhole)
            fail(where, source.dump() + " is beyond 2^53 and would lose digits");
        // 2147483647 still becomes an Int; 2147483648 no longer fits and becomes a Number, which
        // holds it exactly.
        if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return rt::Value(static_cast<int32_t>(number));
        return rt::Value(static_cast<double>(number));
    }
    if (source.is_number_integer()) {
        const int64_t number = source.get<int64_t>();
        if (number < -static_cast<int64_t>(kMaxExactWhole))
            fail(where, source.dump() + " is beyond -2^53 and would lose digits");
        return rt::Value::fromInteger(number);
    }
    // Numbers written with a fraction or an exponent stay Numbers, even 3.0. A whole number beyond
    // 64 bits arrives as a float too, which is why parse looks for those in the text.
    return rt::Value(source.get<double>());
}

// Judges the value and not its spelling: 3.0 and 3e0 are whole, 3.5 is not. Both limits are
// included.
bool isWholeIn(const Json& source, double minimum, double maximum) {
    if (!source.is_number())
        return false;
    const double number = source.get<double>();
    return number == std::trunc(number) && number >= minimum && number <= maximum;
}

// Whether a source fits a declared field; the message says what it takes.
const char* fieldMismatch(const rt::FieldInfo& field, const Json& source) {
    // Null means that the source fits; any other result completes the message "takes ..." in
    // readRecord. Only the JSON kind and the range are checked here. Whether an object is of the
    // field's class shows after the field has been set.
    switch (field.type) {
    case rt::FieldType::Any:
        return nullptr;
    case rt::FieldType::Boolean:
        return source.is_boolean() ? nullptr : "a Boolean";
    case rt::FieldType::Int:
        return isWholeIn(source, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())
                   ? nullptr
                   : "a whole number of 32 bits";
    case rt::FieldType::Uint:
        return isWholeIn(source, 0, std::numeric_limits<uint32_t>::max())
                   ? nullptr
                   : "a whole number from 0 to 4294967295";
    case rt::FieldType::Number:
        return source.is_number() ? nullptr : "a number";
    case rt::FieldType::String:
        return source.is_string() || source.is_null() ? nullptr : "a text or null";
    case rt::FieldType::Object:
        // An array fits as well, since rt::Array is itself an rt::Object.
        return source.is_object() || source.is_array() || source.is_null() ? nullptr : "an object or null";
    }
    return nullptr;
}

// Builds runtime values from a parsed tree. Nested values go back through read, which counts the
// depth, and `where` grows on the way down, so that a message can name a spot such as
// "movies[2].layers[0].id".
class Reader {
public:
    rt::Value read(const Json& source, const std::string& where) {
        // Scalars count as a level too: in [[1]] the number is at level 3. A throw leaves the
        // count raised, which does not matter because toValue makes a new Reader for each call.
        if (++m_Depth > kMaxDepth)
            fail(where, "nested more than " + std::to_string(kMaxDepth) + " levels deep");
        rt::Value value = readAny(source, where);
        --m_Depth;
        return value;
    }

private:
    rt::Value readAny(const Json& source, const std::string& where) {
        switch (source.type()) {
        case Json::value_t::null:
            return rt::Value::null();
        case Json::value_t::boolean:
            return rt::Value(source.get<bool>());
        case Json::value_t::string:
            return rt::Value(source.get<std::string>());
        case Json::value_t::array:
            return readArrayItems(source, where);
        case Json::value_t::object:
            return readObject(source, where);
        case Json::value_t::discarded:
        case Json::value_t::binary:
            fail(where, "is not JSON");
        default:
            return numberValue(source, where);
        }
    }

    rt::ArrayPtr readArrayItems(const Json& source, const std::string& where) {
        std::vector<rt::Value> items;
        items.reserve(source.size());
        for (size_t index = 0; index < source.size(); ++index)
            items.push_back(read(source[index], where + "[" + std::to_string(index) + "]"));
        return rt::Array::create(std::move(items));
    }

    rt::Value readObject(const Json& source, const std::string& where) {
        // The first directive found picks the method, and that method refuses the others: an
        // object with both "$class" and "$vector" goes to readRecord, which reports "$vector" as
        // unknown.
        if (source.contains("$class"))
            return readRecord(source, where, nullptr);
        if (source.contains("$vector"))
            return readVector(source, where);
        if (source.contains("$dictionary"))
            return readDictionary(source, where);
        if (source.contains("$array"))
            return readNamedArray(source, where);
        auto object = rt::Object::create();
        for (const auto& [name, member] : source.items()) {
            // Names that start with a dollar sign are reserved, so a misspelled directive is an
            // error and does not become a member.
            if (!name.empty() && name[0] == '$')
                fail(where, "unknown directive \"" + name + "\"");
            object->set(name, read(member, where + "." + name));
        }
        return object;
    }

    // An instance of a registered class; `vectorClass` is the class of the
    // enclosing typed vector, which items without "$class" take.
    rt::ObjectPtr readRecord(const Json& source, const std::string& where, const rt::ClassInfo* vectorClass) {
        // Either `source` has "$class" or `vectorClass` is not null, or createInstance would be
        // called on null below. readObject ensures the first, readVector the second.
        const rt::ClassInfo* info = vectorClass;
        if (source.contains("$class")) {
            const Json& alias = source["$class"];
            if (!alias.is_string())
                fail(where, "\"$class\" must be a class alias, not " + describe(alias));
            info = rt::getClassByAlias(alias.get<std::string>());
            if (!info) {
                // A pending alias has no class to find either, so this second test is what tells
                // it from a misspelled one.
                if (isPendingAlias(alias.get<std::string>()))
                    return readPendingRecord(source, where, alias.get<std::string>());
                fail(where, "unknown class alias \"" + alias.get<std::string>() + "\"");
            }
        }
        rt::ObjectPtr object = info->createInstance();
        if (!object)
            fail(where, "class " + info->qualifiedName() + " cannot be made from data");
        // Members are set in the order of the source, which ordered_json keeps. Fields that the
        // source leaves out stay as createInstance made them.
        for (const auto& [name, member] : source.items()) {
            if (name == "$class")
                continue;
            const std::string memberWhere = where + "." + name;
            if (!name.empty() && name[0] == '$')
                fail(where, "unknown directive \"" + name + "\" in an instance of " + info->qualifiedName());
            // A declared field is checked and set through its FieldInfo. A name without one is
            // accepted only by a dynamic class and stored with no check of its kind.
            const rt::FieldInfo* field = info->findField(name);
            if (!field) {
                if (!info->isDynamic())
                    fail(memberWhere, info->qualifiedName() + " has no field \"" + name + "\"");
                object->set(name, read(member, memberWhere));
                continue;
            }
            if (!field->set)
                fail(memberWhere, "field \"" + name + "\" of " + info->qualifiedName() + " is read-only");
            // Tested before the value is built, so that a wrong kind is reported against this
            // field and not from somewhere inside the value.
            if (const char* expected = fieldMismatch(*field, member))
                fail(memberWhere, "field \"" + name + "\" takes " + expected + ", not " + describe(member));
            const rt::Value value = read(member, memberWhere);
            field->set(*object, value);
            // A reference field of another class restores as null: say so rather than lose the value.
            if (value.isObject() && !field->get(*object).strictEquals(value))
                fail(memberWhere, "field \"" + name + "\" of " + info->qualifiedName() + " cannot hold " +
                                      rt::getQualifiedClassName(value));
        }
        return object;
    }

    // An object of an alias the client knows but whose record class is not
    // built yet: the client restores it as a dynamic object that keeps the
    // alias, so it is written as one; its members cannot be checked.
    rt::ObjectPtr readPendingRecord(const Json& source, const std::string& where, const std::string& alias) {
        auto object = rt::Object::create();
        object->setUnknownAlias(alias);
        for (const auto& [name, member] : source.items()) {
            if (name == "$class")
                continue;
            if (!name.empty() && name[0] == '$')
                fail(where, "unknown directive \"" + name + "\" in an instance of " + alias);
            object->set(name, read(member, where + "." + name));
        }
        return object;
    }

    // Reads {"$vector": "int", "items": [1, 2], "fixed": true}, where "fixed" may be left out and
    // then means false. The type is "int", "uint", "Number" or a class alias; the three numeric
    // names are tested first and are not looked up as classes.
    rt::Value readVector(const Json& source, const std::string& where) {
        const Json& typeName = source["$vector"];
        if (!typeName.is_string())
            fail(where, "\"$vector\" must be a class alias, not " + describe(typeName));
        for (const auto& [name, member] : source.items()) {
            if (name != "$vector" && name != "items" && name != "fixed")
                fail(where, "a vector has no member \"" + name + "\"");
        }
        if (!source.contains("items") || !source["items"].is_array())
            fail(where, "a vector needs \"items\", an array");
        const Json& items = source["items"];
        bool isFixed = false;
        if (source.contains("fixed")) {
            if (!source["fixed"].is_boolean())
                fail(where + ".fixed", "must be a Boolean");
            isFixed = source["fixed"].get<bool>();
        }
        const std::string type = typeName.get<std::string>();
        if (type == "int")
            return numericVector<int32_t>(items, where, isFixed, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max());
        if (type == "uint")
            return numericVector<uint32_t>(items, where, isFixed, 0, std::numeric_limits<uint32_t>::max());
        if (type == "Number")
            return numericVector<double>(items, where, isFixed, -HUGE_VAL, HUGE_VAL);

        // For a registered class `itemClass` is set and the items are checked against it. For a
        // pending alias only `isPendingType` is set: items without a directive take the alias, and
        // no class check is possible.
        const rt::ClassInfo* itemClass = nullptr;
        bool isPendingType = false;
        if (!type.empty()) {
            itemClass = rt::getClassByAlias(type);
            isPendingType = !itemClass && isPendingAlias(type);
            if (!itemClass && !isPendingType)
                fail(where, "unknown class alias \"" + type + "\"");
        }
        auto vector = rt::VectorObject::create(type);
        for (size_t index = 0; index < items.size(); ++index) {
            const std::string itemWhere = where + ".items[" + std::to_string(index) + "]";
            const Json& item = items[index];
            // An object without one of these directives takes the vector's class. Scalars, arrays
            // and objects with a directive of their own go through read.
            const bool isPlainItem = item.is_object() && !item.contains("$class") &&
                                     !item.contains("$vector") && !item.contains("$dictionary") &&
                                     !item.contains("$array");
            rt::Value value;
            if ((itemClass || isPendingType) && isPlainItem) {
                // The record methods are called directly here and not through read, so the level
                // has to be counted by hand, or nested vectors would count too few levels.
                if (++m_Depth > kMaxDepth)
                    fail(itemWhere, "nested too deep");
                value = itemClass ? rt::Value(readRecord(item, itemWhere, itemClass))
                                  : rt::Value(readPendingRecord(item, itemWhere, type));
                --m_Depth;
            } else {
                value = read(item, itemWhere);
            }
            // Null is allowed as an item. Anything else must be an instance of the vector's class
            // or of a subclass; a number or a text has no class info and is refused.
            if (itemClass && !value.isNull()) {
                const rt::Object* object = value.asObject().get();
                const rt::ClassInfo* info = object ? object->classInfo() : nullptr;
                if (!info || !info->isSubclassOf(*itemClass))
                    fail(itemWhere,
                         "a vector of " + type + " cannot hold " + rt::getQualifiedClassName(value));
            }
            vector->push(std::move(value));
        }
        // Set last, so that the pushes above go to a vector whose length may still change.
        vector->setFixed(isFixed);
        return vector;
    }

    // A Number vector takes any JSON number. The int and uint vectors take whole numbers within
    // their limits, so a uint vector refuses -1 and 1.5 but takes 3.0. The test has to come before
    // the cast, since converting a double that is out of range to an integer is undefined in C++.
    template <typename T>
    rt::Value numericVector(const Json& items, const std::string& where, bool isFixed, double minimum,
                            double maximum) {
        auto vector = rt::Vector<T>::create();
        for (size_t index = 0; index < items.size(); ++index) {
            const Json& item = items[index];
            const bool isWhole =
                std::is_same_v<T, double> ? item.is_number() : isWholeIn(item, minimum, maximum);
            if (!isWhole)
                fail(where + ".items[" + std::to_string(index) + "]",
                     std::string("does not fit the vector's type, ") + describe(item));
            vector->push(static_cast<T>(item.get<double>()));
        }
        vector->setFixed(isFixed);
        return vector;
    }

    // Takes two forms: an object when the keys are texts, as in {"$dictionary": {"a": 1}}, and
    // pairs when they may be of other kinds, as in {"$dictionary": [[1, "one"]]}. writeDictionary
    // chooses between the same two.
    rt::Value readDictionary(const Json& source, const std::string& where) {
        if (source.size() != 1)
            fail(where, "a dictionary has only \"$dictionary\"");
        const Json& entries = source["$dictionary"];
        auto dictionary = rt::Dictionary::create();
        // The names within one JSON object are distinct, as parse refuses a repeat, so no test is
        // needed before these inserts.
        if (entries.is_object()) {
            for (const auto& [key, member] : entries.items())
                dictionary->insert(rt::Value(key), read(member, where + "[\"" + key + "\"]"));
            return dictionary;
        }
        if (!entries.is_array())
            fail(where, "\"$dictionary\" must be an object or an array of [key, value] pairs");
        for (size_t index = 0; index < entries.size(); ++index) {
            const std::string entryWhere = where + "[" + std::to_string(index) + "]";
            const Json& pair = entries[index];
            if (!pair.is_array() || pair.size() != 2)
                fail(entryWhere, "a dictionary entry must be [key, value]");
            const rt::Value key = read(pair[0], entryWhere);
            // To the parser the pairs are plain arrays, so a repeated key, as in [[1, "a"], [1,
            // "b"]], only shows here.
            if (dictionary->contains(key))
                fail(entryWhere, "the key is given twice");
            dictionary->insert(key, read(pair[1], entryWhere));
        }
        return dictionary;
    }

    // Reads {"$array": [1, 2], "named": {"label": "x"}}, an array with named members besides its
    // items; "named" may be left out.
    rt::Value readNamedArray(const Json& source, const std::string& where) {
        for (const auto& [name, member] : source.items()) {
            if (name != "$array" && name != "named")
                fail(where, "an array has no member \"" + name + "\"");
        }
        if (!source["$array"].is_array())
            fail(where, "\"$array\" must be an array");
        rt::ArrayPtr array = readArrayItems(source["$array"], where);
        if (source.contains("named")) {
            const Json& named = source["named"];
            if (!named.is_object())
                fail(where + ".named", "must be an object");
            for (const auto& [name, member] : named.items()) {
                // To an Array a name like "3" means an element, so it is refused here and not
                // mixed with the items of "$array".
                if (rt::Array::parseIndex(name))
                    fail(where + ".named", "\"" + name + "\" is an index; put it in \"$array\"");
                array->set(name, read(member, where + "." + name));
            }
        }
        return array;
    }

    // The levels open at the moment. Each increment needs its decrement on the normal way out, or
    // siblings would add up as if they were nested.
    int m_Depth = 0;
};

// Turns a value back into source notation. It keeps no record of the objects already written: one
// referenced from two places is written twice, and a cycle runs on until the depth limit throws.
class Writer {
public:
    Json write(const rt::Value& value) {
        if (++m_Depth > kMaxDepth)
            throw ContentError("the value is nested more than " + std::to_string(kMaxDepth) +
                               " levels deep (a cycle of references?)");
        Json json = writeAny(value);
        --m_Depth;
        return json;
    }

private:
    Json writeAny(const rt::Value& value) {
        switch (value.type()) {
        // JSON has no undefined, so it is written as null and comes back from toValue as null.
        case rt::Value::Type::Undefined:
        case rt::Value::Type::Null:
            return nullptr;
        case rt::Value::Type::Boolean:
            return value.asBoolean();
        case rt::Value::Type::Int:
            return value.toInt32();
        case rt::Value::Type::Uint:
            return value.toUint32();
        case rt::Value::Type::Number: {
            const double number = value.toNumber();
            // JSON cannot express NaN or infinity either; both become null.
            return std::isfinite(number) ? Json(number) : Json(nullptr);
        }
        case rt::Value::Type::String:
            return value.asString();
        case rt::Value::Type::Object:
            return writeObject(value);
        }
        return nullptr;
    }

    // The containers are tested before classInfo, so that a vector, dictionary or array gets its
    // own directive and is not written as a record. Plain objects come last, once the more
    // specific kinds are ruled out.
    Json writeObject(const rt::Value& value) {
        const rt::Object& object = *value.asObject();
        if (const auto* vector = dynamic_cast<const rt::VectorObject*>(&object))
            return writeVectorObject(*vector);
        if (const auto* vector = dynamic_cast<const rt::VectorInt*>(&object))
            return numericVector(*vector, "int");
        if (const auto* vector = dynamic_cast<const rt::VectorUint*>(&object))
            return numericVector(*vector, "uint");
        if (const auto* vector = dynamic_cast<const rt::VectorNumber*>(&object))
            return numericVector(*vector, "Number");
        if (const auto* dictionary = dynamic_cast<const rt::Dictionary*>(&object))
            return writeDictionary(*dictionary);
        if (const auto* array = dynamic_cast<const rt::Array*>(&object))
            return writeArray(*array);
        if (const rt::ClassInfo* info = object.classInfo())
            return writeRecord(object, *info, nullptr);
        // A native type without class info cannot be described by fields. The marker keeps its
        // name visible in the output, and toValue refuses it as an unknown directive.
        if (typeid(object) != typeid(rt::Object))
            return {{"$unsupported", rt::getQualifiedClassName(value)}};
        Json json = Json::object();
        // Writes back the alias that readPendingRecord stored, so a pending record keeps its
        // "$class" through reading and writing.
        if (!object.unknownAlias().empty())
            json["$class"] = object.unknownAlias();
        writeMembers(object, json);
        return json;
    }

    void writeMembers(const rt::Object& object, Json& json) {
        for (const auto& [name, member] : object.dynamicMembers())
            json[name] = write(member);
    }

    // "$class" is left out for an item of a vector of its own class.
    Json writeRecord(const rt::Object& object, const rt::ClassInfo& info, const rt::ClassInfo* vectorClass) {
        Json json = Json::object();
        // Compared by address. writeObject passes a null `vectorClass`, so a record outside a
        // typed vector always names its class.
        if (&info != vectorClass) {
            const std::string_view alias = rt::ClassRegistry::instance().aliasOf(info);
            json["$class"] = alias.empty() ? info.dottedName() : std::string(alias);
        }
        for (const rt::FieldInfo* field : info.fields()) {
            // Read-only accessors are computed, not data; one over a declared
            // field would only repeat that field.
            if (field->set && field->backingField.empty())
                json[field->name] = write(field->get(object));
        }
        if (info.isDynamic())
            writeMembers(object, json);
        return json;
    }

    Json writeVectorObject(const rt::VectorObject& vector) {
        // Null for a vector without a type name and for an alias with no registered class. The
        // items then go through write, which adds "$class" where it is known.
        const rt::ClassInfo* itemClass =
            vector.typeName().empty() ? nullptr : rt::getClassByAlias(vector.typeName());
        Json items = Json::array();
        for (const rt::Value& item : vector.items()) {
            const rt::Object* object = item.asObject().get();
            // Only an exact match may drop "$class". An item of a subclass has to keep it, or
            // readVector would build the vector's own class instead.
            if (itemClass && object && object->classInfo() == itemClass) {
                if (++m_Depth > kMaxDepth)
                    throw ContentError("the value is nested too deep (a cycle of references?)");
                items.push_back(writeRecord(*object, *itemClass, itemClass));
                --m_Depth;
            } else {
                items.push_back(write(item));
            }
        }
        // Each inner pair starts with a text, which makes nlohmann build an object from this list
        // and not an array of arrays.
        Json json = {{"$vector", vector.typeName()}, {"items", std::move(items)}};
        if (vector.fixed())
            json["fixed"] = true;
        return json;
    }

    template <typename T> Json numericVector(const rt::Vector<T>& vector, const char* typeName) {
        Json items = Json::array();
        for (T item : vector.items())
            items.push_back(write(rt::Value(item)));
        Json json = {{"$vector", typeName}, {"items", std::move(items)}};
        if (vector.fixed())
            json["fixed"] = true;
        return json;
    }

    // One key that is not a text puts the whole dictionary into pairs, because as a member name
    // the number 1 would become the text "1". An empty dictionary counts as having text keys and
    // gives {"$dictionary": {}}.
    Json writeDictionary(const rt::Dictionary& dictionary) {
        bool hasTextKeys = true;
        for (const auto& [key, member] : dictionary.entries())
            hasTextKeys = hasTextKeys && key.isString();
        if (hasTextKeys) {
            Json entries = Json::object();
            for (const auto& [key, member] : dictionary.entries())
                entries[key.asString()] = write(member);
            return {{"$dictionary", std::move(entries)}};
        }
        // Json::array keeps each pair an array. A bare list would become an object whenever key
        // and member are both two-item arrays that start with a text.
        Json entries = Json::array();
        for (const auto& [key, member] : dictionary.entries())
            entries.push_back(Json::array({write(key), write(member)}));
        return {{"$dictionary", std::move(entries)}};
    }

    // Without named members a bare JSON array says everything; with them the result takes the form
    // that readNamedArray reads.
    Json writeArray(const rt::Array& array) {
        Json items = Json::array();
        for (const rt::Value& item : array.items())
            items.push_back(write(item));
        if (array.dynamicMembers().empty())
            return items;
        Json named = Json::object();
        for (const auto& [name, member] : array.dynamicMembers())
            named[name] = write(member);
        return {{"$array", std::move(items)}, {"named", std::move(named)}};
    }

    int m_Depth = 0;
};

} // namespace

namespace {

// For each number of a JSON text, in order: its literal when it is written
// as a whole number (no fraction, no exponent) beyond ±2^53, else nothing.
// The parser gives a float for those beyond 64 bits, already rounded, so the
// text is the only witness.
std::vector<std::string_view> wholeLiteralsBeyondExact(std::string_view text) {
    // Gets one entry per number, an empty one when the number is within the limit, so that parse
    // can match entries to the parser's numbers by position. The views point into `text`, which
    // has to outlive them.
    std::vector<std::string_view> beyond;
    const std::string_view limit = "9007199254740992"; // 2^53
    size_t position = 0;
    while (position < text.size()) {
        const char character = text[position];
        // Digits inside a string are not numbers; counting them would shift all later positions.
        if (character == '"') {
            // Skip the string, escapes included.
            for (++position; position < text.size() && text[position] != '"'; ++position)
                if (text[position] == '\\')
                    ++position;
            ++position;
            continue;
        }
        if (character != '-' && (character < '0' || character > '9')) {
            ++position;
            continue;
        }
        const size_t start = position;
        bool isWhole = true;
        // Takes the whole literal in one go, so -1.5e+3 is one entry. A run such as 1-2 needs no
        // care, because the parser refuses the text anyway.
        while (position < text.size() &&
               std::string_view("0123456789+-.eE").find(text[position]) != std::string_view::npos) {
            if (text[position] == '.' || text[position] == 'e' || text[position] == 'E')
                isWhole = false;
            ++position;
        }
        const std::string_view literal = text.substr(start, position - start);
        std::string_view digits = literal;
        if (!digits.empty() && digits.front() == '-')
            digits.remove_prefix(1);
        while (digits.size() > 1 && digits.front() == '0')
            digits.remove_prefix(1);
        // Compares digits as text, so nothing is rounded; between equal lengths the text order is
        // the numeric order. 9007199254740992 is not beyond, 9007199254740993 is, and so is a
        // number of 17 digits.
        const bool isBeyond =
            isWhole && (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit));
        beyond.push_back(isBeyond ? literal : std::string_view());
    }
    return beyond;
}

} // namespace

// Parses with a callback that only watches: it tracks the path of the open values and notes the
// first repeated name and the first oversized number. Those two are thrown after parsing has
// ended, so malformed JSON is reported ahead of them, and a repeated name ahead of a number.
Json SourceNotation::parse(std::string_view text, const std::string& name) {
    // Each open object's member names, to refuse one given twice (the parser
    // would silently keep one of them), and where the parser is, to name the
    // key of a value it cannot take.
    struct OpenValue {
        bool isObject = false;
        // Belongs to one object, so the same name in a nested or neighbouring object is no repeat.
        std::set<std::string> names;
        std::string key;
        // The number of array items finished so far, which is also the index of the current one.
        size_t items = 0;
    };
    std::vector<OpenValue> open;
    std::string duplicate;
    // Whole numbers beyond 2^53 lose digits as a Number, whatever kind the
    // parser makes of them: the first one is refused with its key.
    const std::vector<std::string_view> bigLiterals = wholeLiteralsBeyondExact(text);
    size_t numberIndex = 0;
    std::string bigLiteral;
    // Runs after each finished value. Only an enclosing array counts it; in an object the key
    // gives the position.
    const auto itemDone = [&open] {
        if (!open.empty() && !open.back().isObject)
            ++open.back().items;
    };
    // Inside "movies", then its third item, then that item's "id", this gives "movies[2].id".
    const auto where = [&open] {
        std::string path;
        for (const OpenValue& each : open)
            path +=
                each.isObject ? (path.empty() ? "" : ".") + each.key : "[" + std::to_string(each.items) + "]";
        return path.empty() ? std::string("the top") : path;
    };
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            open.push_back({event == Json::parse_event_t::object_start, {}, {}, 0});
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            // The closed value leaves the stack first, so that itemDone counts it in the array
            // around it.
            if (!open.empty())
                open.pop_back();
            itemDone();
            break;
        case Json::parse_event_t::key:
            if (!open.empty()) {
                open.back().key = parsed.get<std::string>();
                if (!open.back().names.insert(open.back().key).second && duplicate.empty())
                    duplicate = open.back().key;
            }
            break;
        case Json::parse_event_t::value:
            // The parser reports numbers in the order of the text, so the n-th number takes the
            // n-th entry. The path is taken before itemDone, while the index still points at this
            // item.
            if (parsed.is_number() && numberIndex < bigLiterals.size()) {
                const std::string_view literal = bigLiterals[numberIndex++];
                if (!literal.empty() && bigLiteral.empty())
                    bigLiteral = where() + ": " + std::string(literal);
            }
            itemDone();
            break;
        }
        // Returning false would drop the value from the document.
        return true;
    };
    Json document;
    try {
        // The two specific exceptions are caught ahead of Json::exception, their base. `open`
        // stays as it was when the parser stopped, so where() still names the value at fault.
        document = Json::parse(text, watch);
    } catch (const Json::parse_error& error) {
        throw ContentError(name + ": malformed JSON: " + error.what());
    } catch (const Json::out_of_range&) {
        // The parser refuses a number beyond a double rather than keep infinity.
        throw ContentError(name + ": " + where() + ": a number too large for a double");
    } catch (const Json::exception& error) {
        throw ContentError(name + ": " + where() + ": " + error.what());
    }
    if (!duplicate.empty())
        throw ContentError(name + ": key \"" + duplicate + "\" is given twice");
    if (!bigLiteral.empty())
        throw ContentError(name + ": " + bigLiteral + " is beyond 2^53 and would lose digits");
    return document;
}

Json SourceNotation::parseFile(const std::filesystem::path& path, const std::string& name) {
    // Binary mode passes the bytes on unchanged. An empty file gives an empty text, which parse
    // refuses as malformed JSON.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ContentError(name + ": cannot read " + path.string());
    std::stringstream text;
    text << file.rdbuf();
    return parse(text.str(), name);
}

// `where` is the start of the path in messages. Repeated names and digits lost beyond 64 bits can
// no longer be seen in the tree; parse has to catch them in the text.
rt::Value SourceNotation::toValue(const Json& source, const std::string& where) {
    return Reader().read(source, where);
}

Json SourceNotation::fromValue(const rt::Value& value) {
    return Writer().write(value);
}

} // namespace contentc
