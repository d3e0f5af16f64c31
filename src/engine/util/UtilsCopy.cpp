/*
 * Copies runtime values and object graphs, creates empty objects of a matching type, finds classes
 * by short name and compares arrays. clone sends lists to copyListElements and records through
 * newSibling and copyObjectData, and nested values come back in through copyObjectProperty. All
 * nested calls share one table from source object to copy, opened by the outermost call and
 * dropped when it ends. A new copy enters that table before its contents are filled, which is what
 * lets cyclic graphs end.
 */
#include "engine/util/Utils.h"

#include "formats/encoding/ArrayUtil.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <array>
#include <typeinfo>
#include <unordered_map>

namespace engine {

namespace {

constexpr std::string_view kUtilsCopyLog = "Utils";

// Packages searched by getClassByName, in order; "" is the name itself.
constexpr std::array<std::string_view, 8> kClassSearchPackages = {
    "com.vexmoor.engine.vo",    "",
    "com.vexmoor.game.effects", "com.vexmoor.game.customTileClasses",
    "com.vexmoor.engine",       "com.vexmoor.game.tracked",
    "com.vexmoor.game.vo",      "com.vexmoor.managers.vo",
};

// The copies made so far in one top-level copy, by source object. An object
// met again (a back-reference such as a record's parent) gets the copy
// already made, so cyclic graphs end and keep their shape.
class CopySession {
public:
    // The outermost session installs its table; sessions opened further down find one in place and
    // leave their own unused.
    CopySession() : m_IsOwner(s_Current == nullptr) {
        if (m_IsOwner)
            s_Current = &m_Copies;
    }
    // The table is keyed by raw addresses, which may be reused once sources are freed, so it must
    // not outlast the top-level copy.
    ~CopySession() {
        if (m_IsOwner)
            s_Current = nullptr;
    }
    CopySession(const CopySession&) = delete;
    CopySession& operator=(const CopySession&) = delete;

    static const rt::Value* find(const rt::Object* source) {
        // Needs a live session, as s_Current is null otherwise.
        auto found = s_Current->find(source);
        return found == s_Current->end() ? nullptr : &found->second;
    }
    static void remember(const rt::Object* source, const rt::Value& copy) { (*s_Current)[source] = copy; }

private:
    bool m_IsOwner;
    std::unordered_map<const rt::Object*, rt::Value> m_Copies;
    static inline std::unordered_map<const rt::Object*, rt::Value>* s_Current = nullptr;
};

} // namespace

// ---- copying ---------------------------------------------------------------------------------

rt::ObjectPtr Utils::newSibling(const rt::ObjectPtr& sourceObj) {
    // The order of the tests matters: the class registry is asked before the checks for arrays,
    // dictionaries and byte arrays, so a registered class derived from one of them is built as
    // itself.
    if (!sourceObj)
        return nullptr;
    const rt::Object& source = *sourceObj;
    // The element type is carried over, so the copy is declared for the same elements.
    if (auto* vector = dynamic_cast<const rt::VectorObject*>(&source))
        return rt::VectorObject::create(vector->typeName());
    if (dynamic_cast<const rt::VectorInt*>(&source))
        return rt::VectorInt::create();
    if (dynamic_cast<const rt::VectorUint*>(&source))
        return rt::VectorUint::create();
    if (dynamic_cast<const rt::VectorNumber*>(&source))
        return rt::VectorNumber::create();
    if (const rt::ClassInfo* info = source.classInfo())
        return info->createInstance();
    if (dynamic_cast<const rt::Array*>(&source))
        return rt::Array::create();
    if (auto* dictionary = dynamic_cast<const rt::Dictionary*>(&source))
        return rt::Dictionary::create(dictionary->weakKeys());
    if (dynamic_cast<const rt::ByteArray*>(&source))
        return rt::ByteArray::create();
    // Compares the exact type. A derived type that got this far has no known way to be built and
    // gives null, instead of shrinking to a plain object.
    if (typeid(source) == typeid(rt::Object))
        return rt::Object::create();
    return nullptr;
}

rt::Value Utils::clone(const rt::Value& obj) {
    // Undefined comes back as null too.
    if (obj.isNullish())
        return rt::Value::null();
    // Scalars, functions and XML are values to share, not records to rebuild.
    if (obj.typeOf() != "object")
        return obj;
    CopySession session;
    if (const rt::Value* copy = CopySession::find(obj.asObject().get()))
        return *copy;
    if (isArrayOrVector(obj))
        return copyObjectProperty(obj);
    rt::ObjectPtr copy = newSibling(obj.asObject());
    if (!copy) {
        rt::Log::warning(kUtilsCopyLog, "clone: cannot build an instance of " + rt::getQualifiedClassName(obj));
        return rt::Value();
    }
    // Must precede the field copy. If A holds B and B's parent is A, copying B asks for A again
    // and receives this still unfinished copy.
    CopySession::remember(obj.asObject().get(), rt::Value(copy));
    copyObjectData(copy, obj.asObject());
    return rt::Value(copy);
}

// Also works between different classes: fields the destination lacks are passed over, as are
// transient fields and those without a setter.
void Utils::copyObjectData(const rt::ObjectPtr& destination, const rt::ObjectPtr& source) {
    if (!destination || !source)
        return;
    const rt::ClassInfo* info = source->classInfo();
    if (!info)
        return;
    CopySession session;
    const rt::FieldInfo* current = nullptr;
    try {
        // Declared fields first, then read-write accessors, so a setter sees
        // the copied fields.
        for (const bool isAccessorPass : {false, true}) {
            for (const rt::FieldInfo* field : info->fields()) {
                if (field->isAccessor != isAccessorPass || field->isTransient || !field->set)
                    continue;
                if (!destination->hasOwnProperty(field->name))
                    continue;
                // Remembered so that the handler can name the field at which the copy stopped.
                current = field;
                destination->set(field->name, copyObjectProperty(field->get(*source)));
            }
        }
    } catch (const std::exception& error) {
        // The error goes no further than the log. Fields copied before the failure keep their new
        // values; the rest are left as they were.
        rt::Log::error(kUtilsCopyLog, "copyObjectData: copy of " +
                                        rt::getQualifiedClassName(rt::Value(source)) + " stopped at \"" +
                                        (current ? current->name : std::string()) + "\": " + error.what());
    }
}

// Handles one value of any kind. Records go to clone, while lists are dealt with here, with a
// session of their own in case this is the outermost call.
rt::Value Utils::copyObjectProperty(const rt::Value& property) {
    if (property.typeOf() != "object")
        return property;
    if (!isArrayOrVector(property))
        return clone(property);
    CopySession session;
    if (const rt::Value* copy = CopySession::find(property.asObject().get()))
        return *copy;
    // The first element decides whether the elements are records to copy.
    const bool isDeep = listLength(property) > 0 && listElement(property, 0).typeOf() == "object";
    // In a list that begins with a number, objects further on are shared with the source, not
    // copied.
    return copyListElements(property, isDeep);
}

// Opens no session itself and relies on the caller's.
rt::Value Utils::copyListElements(const rt::Value& list, bool isDeep) {
    const rt::ObjectPtr& source = list.asObject();
    rt::ObjectPtr copy = newSibling(source);
    // Registered while still empty, so that an element that refers back to the list finds it.
    CopySession::remember(source.get(), rt::Value(copy));
    const auto copyElement = [&](const rt::Value& element) { return isDeep ? clone(element) : element; };
    if (auto* array = dynamic_cast<const rt::Array*>(source.get())) {
        // Holes stay holes.
        auto target = std::static_pointer_cast<rt::Array>(copy);
        array->forEachElement(
            [&](uint32_t index, const rt::Value& element) { target->setAt(index, copyElement(element)); });
        // Restores holes at the end: with length 10 and the last element at index 3, setting
        // elements reaches just length 4.
        target->setLength(array->length());
    } else if (auto* vector = dynamic_cast<const rt::VectorObject*>(source.get())) {
        auto target = std::static_pointer_cast<rt::VectorObject>(copy);
        for (const rt::Value& element : vector->items())
            target->push(copyElement(element));
        // Set after the elements are in, since a fixed vector cannot grow.
        target->setFixed(vector->fixed());
    } else if (auto* ints = dynamic_cast<const rt::VectorInt*>(source.get())) {
        // Numbers need no copying one by one, so the whole vector is built from the items and
        // replaces the empty one made above.
        copy = rt::VectorInt::create(ints->items(), ints->fixed());
    } else if (auto* uints = dynamic_cast<const rt::VectorUint*>(source.get())) {
        copy = rt::VectorUint::create(uints->items(), uints->fixed());
    } else if (auto* numbers = dynamic_cast<const rt::VectorNumber*>(source.get())) {
        copy = rt::VectorNumber::create(numbers->items(), numbers->fixed());
    }
    // The numeric branches made a new object, so the entry has to be pointed at it.
    CopySession::remember(source.get(), rt::Value(copy));
    return rt::Value(copy);
}

// The result is a plain object whatever the source was. Values are shared with it, and keys that
// are not strings are turned into text.
rt::Value Utils::shallowCopy(const rt::Value& obj) {
    if (obj.isNullish())
        return rt::Value::null();
    auto copy = rt::Object::create();
    for (const auto& [key, value] : enumerableEntries(obj))
        copy->set(key.toString(), value);
    return rt::Value(copy);
}

// ---- class lookup --------------------------------------------------------------------------------

const rt::ClassInfo* Utils::getClassByName(std::string_view className) {
    // The first match wins, so a name found in two packages resolves to the earlier one. A fully
    // qualified name is matched by the empty entry.
    for (std::string_view package : kClassSearchPackages) {
        std::string fullName =
            package.empty() ? std::string(className) : std::string(package) + "." + std::string(className);
        if (const rt::ClassInfo* info = rt::getDefinitionByName(fullName))
            return info;
    }
    return nullptr;
}

bool Utils::arraysAreEqual(const rt::ArrayPtr& arr1, const rt::ArrayPtr& arr2) {
    // Also covers two null arrays, which count as equal; one null alone does not.
    if (arr1 == arr2)
        return true;
    if (!arr1 || !arr2)
        return false;
    return formats::encoding::ArrayUtil::arraysAreEqual(*arr1, *arr2);
}

} // namespace engine
