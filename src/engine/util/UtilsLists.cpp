/*
 * Works on dynamic values whose concrete type is known only at run time: it tests, copies,
 * searches, edits and compares lists, objects and dictionaries, and adds a few function and event
 * helpers. List edits share one pattern. An Array is often handled first through its own methods,
 * because its elements may lie outside the plain item storage, and typed vectors go through
 * withItems, which hands their storage to a generic lambda. Read-only code relies on listLength,
 * listElement and enumerableEntries instead. The edits change the caller's list in place, while
 * the copy functions build new containers.
 */
#include "engine/util/Utils.h"

#include "engine/util/MathUtils.h"
#include "gpu2d/events/Event.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <cmath>
#include <pugixml.hpp>
#include <utility>

namespace engine {

namespace {

// Runs `visit` on the items of an Array or typed Vector; false for other values.
template <typename Visit> bool withItems(const rt::Value& list, Visit&& visit) {
    // A value that holds no object gives a null pointer here; the casts below then fail in turn
    // and the result is false. The visitor must be generic, because the item type differs between
    // the branches.
    rt::Object* object = list.asObject().get();
    if (auto* array = dynamic_cast<rt::Array*>(object)) {
        visit(array->items());
        return true;
    }
    if (auto* vector = dynamic_cast<rt::VectorObject*>(object)) {
        visit(vector->items());
        return true;
    }
    if (auto* vector = dynamic_cast<rt::VectorInt*>(object)) {
        visit(vector->items());
        return true;
    }
    if (auto* vector = dynamic_cast<rt::VectorUint*>(object)) {
        visit(vector->items());
        return true;
    }
    if (auto* vector = dynamic_cast<rt::VectorNumber*>(object)) {
        visit(vector->items());
        return true;
    }
    return false;
}

// Converts a value to the item type of a typed vector before it is stored. Item types other than
// the three numeric ones take the value as it is.
template <typename T> T itemFromValue(const rt::Value& value) {
    if constexpr (std::is_same_v<T, int32_t>)
        return value.toInt32();
    else if constexpr (std::is_same_v<T, uint32_t>)
        return value.toUint32();
    else if constexpr (std::is_same_v<T, double>)
        return value.toNumber();
    else
        return value;
}

bool isXmlNode(const rt::Value& value) {
    return value.is<rt::XML>();
}

int32_t childElementCount(const pugi::xml_node& node) {
    int32_t count = 0;
    for (const pugi::xml_node& child : node.children()) {
        // Text, comments and other non-element nodes are also children in pugixml, so they are
        // filtered out. A node holding two elements with text between them counts as 2.
        if (child.type() == pugi::node_element)
            ++count;
    }
    return count;
}

[[noreturn]] void throwListsNullReference(const char* operation) {
    throw rt::TypeError(std::string("Utils.") + operation +
                            ": Cannot access a property or method of a null object reference.",
                        1009);
}

} // namespace

// ---- type tests -----------------------------------------------------------------------------

bool Utils::isArrayOrVector(const rt::Value& val) {
    // The test goes by class name, and the Vector part may stand anywhere in it, so vectors of any
    // item type match.
    const std::string name = rt::getQualifiedClassName(val);
    return name.find("Vector.<") != std::string::npos || name == "Array";
}

bool Utils::isArray(const rt::Value& val) {
    return rt::getQualifiedClassName(val) == "Array";
}

bool Utils::isNumeric(const rt::Value& val) {
    // Empty text is refused before the conversion, so it is not numeric whatever number toNumber
    // would make of it.
    if (val.isString() && val.asString().empty())
        return false;
    return !std::isnan(val.toNumber());
}

bool Utils::isPrimitiveScalar(const rt::Value& val) {
    return val.typeOf() != "object";
}

bool Utils::isEmptyObject(const rt::Value& object) {
    return enumerableEntries(object).empty();
}

std::string Utils::getClassName(const rt::Value& o) {
    const std::string name = rt::getQualifiedClassName(o);
    const size_t separator = name.find("::");
    // Skips both colons: a.b::C gives C, and a name without a package is returned whole.
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

// ---- objects and dictionaries -------------------------------------------------------------------

rt::ArrayPtr Utils::objectToArray(const rt::Value& object) {
    auto result = rt::Array::create();
    for (auto& entry : enumerableEntries(object))
        result->push(std::move(entry.second));
    return result;
}

// Copies one level only, without walking into nested objects. Keys are turned into text, so two
// keys with the same text end up as one property and the later value wins.
rt::ObjectPtr Utils::cloneObject(const rt::Value& source) {
    auto copy = rt::Object::create();
    for (const auto& [key, value] : enumerableEntries(source))
        copy->set(key.toString(), value);
    return copy;
}

rt::DictionaryPtr Utils::copyDictionary(const rt::DictionaryPtr& dict, uint32_t flags) {
    // The flag decides only how the new dictionary holds its keys. A null source gives an empty
    // dictionary, not null.
    auto copy = rt::Dictionary::create((flags & COPY_DICTIONARY_FLAG_WEAK_KEYS) != 0);
    if (dict) {
        for (const auto& [key, value] : dict->entries())
            copy->insert(key, value);
    }
    return copy;
}

void Utils::clearDictionary(const rt::DictionaryPtr& dictionary) {
    if (dictionary)
        dictionary->clear();
}

bool Utils::hasElements(const rt::Value& object) {
    return getNumElements(object) > 0;
}

int32_t Utils::getNumElements(const rt::Value& object) {
    // An XML value is counted by the child elements of its root, not by enumerable entries.
    if (isXmlNode(object))
        return getNumElements(object.as<rt::XML>()->root());
    return static_cast<int32_t>(enumerableEntries(object).size());
}

bool Utils::hasElements(const pugi::xml_node& object) {
    return getNumElements(object) > 0;
}

int32_t Utils::getNumElements(const pugi::xml_node& object) {
    return childElementCount(object);
}

// ---- lists ----------------------------------------------------------------------------------------

rt::ArrayPtr Utils::copyList(const rt::Value& list) {
    if (!isArrayOrVector(list))
        return nullptr;
    // An array's holes stay holes.
    if (auto* array = dynamic_cast<const rt::Array*>(list.asObject().get()))
        return array->slice();
    // A typed vector is copied into a plain Array, so the result does not keep the item type.
    // Values that are not lists have already given null.
    auto copy = rt::Array::create();
    const int64_t length = listLength(list);
    for (int64_t index = 0; index < length; ++index)
        copy->push(listElement(list, static_cast<uint32_t>(index)));
    return copy;
}

void Utils::clearList(const rt::Value& list) {
    if (auto* array = dynamic_cast<rt::Array*>(list.asObject().get())) {
        array->clearElements();
        return;
    }
    withItems(list, [](auto& items) { items.clear(); });
}

void Utils::randomizeList(const rt::Value& list) {
    withItems(list, [](auto& items) {
        // Swaps each slot, from the last down to index 1, with one drawn from the range 0 to n;
        // drawing n itself leaves the item in place. The size is made signed before 1 is
        // subtracted, so an empty list starts at -1 and skips the loop instead of wrapping round.
        for (int32_t n = static_cast<int32_t>(items.size()) - 1; n >= 1; --n) {
            const int32_t j = MathUtils::randInRangeInt(0, n);
            std::swap(items[static_cast<size_t>(n)], items[static_cast<size_t>(j)]);
        }
    });
}

void Utils::addUnique(const rt::Value& list, const rt::Value& elem) {
    if (auto* array = dynamic_cast<rt::Array*>(list.asObject().get())) {
        // Its elements may lie beyond items(), and push() appends at the length.
        bool isPresent = false;
        array->forEachElement(
            [&](uint32_t, const rt::Value& item) { isPresent = isPresent || item.strictEquals(elem); });
        if (!isPresent)
            array->push(elem);
        return;
    }
    withItems(list, [&](auto& items) {
        using Item = typename std::decay_t<decltype(items)>::value_type;
        for (const Item& item : items) {
            if (rt::Value(item).strictEquals(elem))
                return;
        }
        items.push_back(itemFromValue<Item>(elem));
    });
}

void Utils::removeElement(const rt::Value& list, const rt::Value& element) {
    // Callers use this on lists that may already have lost the element; nothing here may throw.
    try {
        if (auto* array = dynamic_cast<rt::Array*>(list.asObject().get())) {
            // The limit of 1 removes just the first match and leaves later duplicates in the list.
            array->removeElementsIf([&](const rt::Value& item) { return item.strictEquals(element); }, 1);
            return;
        }
        withItems(list, [&](auto& items) {
            for (auto it = items.begin(); it != items.end(); ++it) {
                if (rt::Value(*it).strictEquals(element)) {
                    items.erase(it);
                    // The erase invalidates the iterator, so the visit must end here. This also
                    // gives the same first-match rule as the Array branch.
                    return;
                }
            }
        });
    } catch (...) {
    }
}

// Keeps the first of several equal items and preserves the order, so 1, 2, 1, 3 becomes 1, 2, 3.
// Equality is loose here, whereas addUnique and removeElement compare strictly.
void Utils::makeListUnique(const rt::Value& list) {
    if (auto* array = dynamic_cast<rt::Array*>(list.asObject().get())) {
        // Its elements may lie beyond items(); holes are no elements to compare.
        std::vector<rt::Value> seen;
        // The test builds up the list of items kept so far, so its answer for an item depends on
        // those visited before it.
        array->removeElementsIf([&](const rt::Value& item) {
            for (const rt::Value& earlier : seen) {
                if (earlier.looseEquals(item))
                    return true;
            }
            seen.push_back(item);
            return false;
        });
        return;
    }
    withItems(list, [](auto& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            size_t j = i + 1;
            while (j < items.size()) {
                // After an erase the next item has moved into slot j, so j advances only when
                // nothing was removed.
                if (rt::Value(items[i]).looseEquals(rt::Value(items[j])))
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(j));
                else
                    ++j;
            }
        }
    });
}

int32_t Utils::countFilter(const rt::Value& v, const std::function<rt::Value(const rt::Value&)>& filterTest) {
    int32_t count = 0;
    for (uint32_t index : listIndices(v)) {
        if (filterTest(listElement(v, index)).toBoolean())
            ++count;
    }
    return count;
}

// Binary search over elements sorted in ascending order by the given property; on an unsorted list
// the result means nothing. Returns an index or -1. With 10, 20, 30 and a search for 30, mid is 1,
// lo becomes 2 and index 2 is returned. Among duplicates it returns whichever is probed first. A
// null list or a null element that is probed throws.
int32_t Utils::bsearch(const rt::Value& list, std::string_view property, const rt::Value& value) {
    if (list.isNullish())
        throwListsNullReference("bsearch");
    const int64_t length = listLength(list);
    int32_t hi = static_cast<int32_t>(length) - 1;
    if (hi < 0)
        return -1;
    int32_t lo = 0;
    while (true) {
        const int32_t mid = (lo + hi) >> 1;
        const rt::Value element = listElement(list, static_cast<uint32_t>(mid));
        if (element.isNullish())
            throwListsNullReference("bsearch");
        const rt::Value c = element.get(property);
        if (rt::Value::lessThan(c, value).value_or(false)) {
            lo = mid + 1;
            if (lo > hi)
                return -1;
        } else if (rt::Value::lessThan(value, c).value_or(false)) {
            hi = mid - 1;
            if (hi < lo)
                return -1;
        } else {
            return mid;
        }
    }
}

// ---- comparisons ------------------------------------------------------------------------------------

bool Utils::primitivesAreEqual(const rt::Value& x, const rt::Value& y) {
    // Settles the null cases before any property is read. Two nullish values are reported as not
    // equal.
    if ((x.toBoolean() && y.isNullish()) || (y.toBoolean() && x.isNullish()) ||
        (x.isNullish() && y.isNullish()))
        return false;
    if (getNumElements(x) != getNumElements(y))
        return false;
    // Goes by the variables declared on x and reads the same names from y.
    for (const std::string& name : declaredVariableNames(x)) {
        const rt::Value a = x.get(name);
        const rt::Value b = y.get(name);
        // A pair of nested objects is skipped, not compared, so a difference inside them does not
        // affect the result.
        if (!isPrimitiveScalar(a) && !isPrimitiveScalar(b))
            continue;
        if (std::isnan(a.toNumber()) && std::isnan(b.toNumber()))
            continue;
        if (!a.looseEquals(b))
            return false;
    }
    return true;
}

bool Utils::opCompare(const rt::Value& valueOne, uint32_t compare, const rt::Value& valueTwo) {
    switch (compare) {
    case kComparisonGreaterThan:
        // Greater than is expressed as less than with the operands swapped. An undefined
        // comparison, as with NaN, gives false.
        return rt::Value::lessThan(valueTwo, valueOne).value_or(false);
    case kComparisonEqualTo:
        return valueOne.looseEquals(valueTwo);
    case kComparisonLessThan:
        return rt::Value::lessThan(valueOne, valueTwo).value_or(false);
    case kComparisonGreaterThanEqual: {
        // a >= b is "not a < b", and false when the comparison is undefined (NaN).
        const auto isLess = rt::Value::lessThan(valueOne, valueTwo);
        return isLess.has_value() && !*isLess;
    }
    case kComparisonLessThanEqual: {
        const auto isGreater = rt::Value::lessThan(valueTwo, valueOne);
        return isGreater.has_value() && !*isGreater;
    }
    default:
        return false;
    }
}

bool Utils::doesFlagContainValue(uint32_t flag, uint32_t value) {
    // One shared bit is enough: flag 4 with value 6 gives 4 and so true. A value of 0 gives false.
    return (flag & value) != 0;
}

// ---- functions and events -------------------------------------------------------------------------------

std::shared_ptr<rt::Function> Utils::curry(std::shared_ptr<rt::Function> func,
                                           std::vector<rt::Value> arguments) {
    return rt::Function::create(
        [func = std::move(func), held = std::move(arguments)](const std::vector<rt::Value>& callArguments) {
            // The held arguments are copied for each call and the new ones are appended after
            // them, so repeated calls do not pile up arguments. Holding 1 and calling with 2
            // passes 1, 2.
            std::vector<rt::Value> all = held;
            all.insert(all.end(), callArguments.begin(), callArguments.end());
            return func->call(all);
        },
        0);
}

void Utils::throwErrorEvent(const rt::Object&) {
    throw rt::Error("Error!", 0);
}

void Utils::getStackTraceEventHandler(const rt::Value& e) {
    std::string type = e.get("type").toString();
    if (auto event = e.as<rt::Event>())
        type = event->type();
    else if (auto frameworkEvent = e.as<gpu2d::events::Event>())
        type = frameworkEvent->type();
    // This runtime keeps no call stacks; the line says where the event came by.
    rt::trace(type, "Error");
}

double Utils::ownerPlayerIdFromRootName(const rt::Value& rootName) {
    // Missing or empty names give -1, the same answer as text that is not a number, so callers
    // have a single value to test for.
    if (rootName.isNullish() || (rootName.isString() && rootName.asString().empty()))
        return -1;
    const double id = rootName.toNumber();
    return std::isnan(id) ? -1 : id;
}

bool Utils::fixCompilerBug() {
    return true;
}

} // namespace engine
