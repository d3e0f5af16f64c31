/*
 * Helpers shared by the fuzz targets and the seed generator. The largest, releaseGraph, walks a
 * decoded value and then empties what it found, so that reference cycles no longer keep their
 * objects alive. The others quiet the log and end the process with a message.
 */
#include "FuzzSupport.h"

#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>

namespace vexfuzz {

void silenceLog() {
    rt::Log::setConsoleOutput(false);
    rt::Log::setLevel(rt::LogLevel::Error);
    rt::Log::setSink([](rt::LogLevel, std::string_view, std::string_view) {});
}

namespace {

// A stored field that can hold a reference.
bool isStoredField(const rt::FieldInfo& field) {
    // Accessors are left out because calling them would run code instead of reading a slot; a
    // field also needs both get and set, as it is read in the walk and nulled afterwards.
    return !field.isAccessor && field.get && field.set &&
           (field.type == rt::FieldType::Any || field.type == rt::FieldType::Object);
}

} // namespace

// Works in two passes: the first collects the reachable objects, the second empties them. An
// explicit stack replaces recursion, so deeply nested input cannot exhaust the call stack.
void releaseGraph(const rt::Value& root) {
    std::vector<rt::ObjectPtr> pending;
    std::vector<rt::ObjectPtr> all;
    std::unordered_set<const rt::Object*> seen;
    const auto visit = [&](const rt::Value& value) {
        if (!value.isObject())
            return;
        const rt::ObjectPtr& object = value.asObject();
        // An object enters the stack the first time it is seen, which ends the walk on cycles:
        // with A and B linked to each other, the second visit of A finds it in the set.
        if (object && seen.insert(object.get()).second)
            pending.push_back(object);
    };
    visit(root);
    while (!pending.empty()) {
        rt::ObjectPtr object = std::move(pending.back());
        pending.pop_back();
        for (const auto& [name, value] : object->dynamicMembers())
            visit(value);
        if (auto array = std::dynamic_pointer_cast<rt::Array>(object)) {
            for (const rt::Value& item : array->items())
                visit(item);
        } else if (auto vector = std::dynamic_pointer_cast<rt::Vector<rt::Value>>(object)) {
            for (const rt::Value& item : vector->items())
                visit(item);
        } else if (auto dictionary = std::dynamic_pointer_cast<rt::Dictionary>(object)) {
            for (const auto& [key, value] : dictionary->entries()) {
                visit(key);
                visit(value);
            }
        }
        if (const rt::ClassInfo* info = object->classInfo()) {
            for (const rt::FieldInfo* field : info->fields()) {
                if (isStoredField(*field))
                    visit(field->get(*object));
            }
        }
        // Holding a reference to each object keeps it alive while the second pass empties the
        // others that pointed to it.
        all.push_back(std::move(object));
    }
    for (const rt::ObjectPtr& object : all) {
        object->dynamicMembers().clear();
        if (auto array = std::dynamic_pointer_cast<rt::Array>(object)) {
            array->items().clear();
        } else if (auto vector = std::dynamic_pointer_cast<rt::Vector<rt::Value>>(object)) {
            vector->items().clear();
        } else if (auto dictionary = std::dynamic_pointer_cast<rt::Dictionary>(object)) {
            dictionary->clear();
        }
        if (const rt::ClassInfo* info = object->classInfo()) {
            for (const rt::FieldInfo* field : info->fields()) {
                if (!isStoredField(*field) || !field->get(*object).isObject())
                    continue;
                try {
                    field->set(*object, rt::Value::null());
                } catch (...) {
                    // A field that refuses null holds no reference worth breaking.
                }
            }
        }
    }
}

void failInvariant(std::string_view target, std::string_view what) {
    // A string_view need not end in a zero, so the length is given with the precision.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(target.size()), target.data(),
                 static_cast<int>(what.size()), what.data());
    std::abort();
}

} // namespace vexfuzz
