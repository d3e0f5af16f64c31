/*
 * Puts type checks and parent links in front of an element list that holds the values. Indexed
 * writes, push and the moves and insertions of splice meet in setPropertyInternal, which refuses
 * wrong types and keeps each record's parent in step with its place in the list. Loading and
 * initial values go to the element list directly and skip those checks. Removal, pop included, is
 * done by splice.
 */
#include "engine/records/DDLArray.h"

#include "engine/records/DDLArrayObject.h"
#include "engine/records/DDLObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<DDLArray> DDLArray::create(uint32_t arrayType, int32_t dimensions, std::string name,
                                           const std::shared_ptr<DDLObject>& parent) {
    // The array object has to exist first, because its element list is created with a pointer to
    // it.
    auto array = std::make_shared<DDLArray>(ConstructKey{});
    array->m_DDLArrayObject = DDLArrayObject::create(std::move(name), parent, array);
    array->m_ArrayType = arrayType;
    if (arrayType == kArrayTypeAggregate)
        array->m_DDLArrayObject->setUpdating(false);
    if (dimensions > 0)
        array->m_DDLArrayObject->setFixedDimensions(dimensions);
    return array;
}

DDLArray::~DDLArray() = default;

int32_t DDLArray::length() const {
    return m_DDLArrayObject->length();
}

// ---- indexed access -----------------------------------------------------------------

int32_t DDLArray::checkIndex(const rt::Value& index) const {
    const double number = index.toNumber();
    // NaN compares false with everything, so it needs its own test. The range is checked before
    // truncation: with length 3, 2.9 gives element 2, while -0.5 and 3 are refused.
    if (std::isnan(number) || number < 0 || number >= length())
        throw rt::Error("Invalid index");
    return rt::num::toInt32(number);
}

rt::Value DDLArray::getProperty(const rt::Value& index) const {
    return m_DDLArrayObject->getAtIndex(checkIndex(index));
}

void DDLArray::setProperty(const rt::Value& index, rt::Value value) {
    setPropertyInternal(checkIndex(index), std::move(value));
}

// The index must already be valid. Both type checks come before any change, so a refused value
// leaves the old element and its parent alone.
void DDLArray::setPropertyInternal(int32_t index, rt::Value value) {
    // Values that are not truthy (0, false, "", NaN, null) count as "null",
    // so a native array takes them and an aggregate array refuses them.
    const std::string typeName = value.toBoolean() ? value.typeOf() : "null";
    if (m_ArrayType == kArrayTypeNative && typeName == "object")
        throw rt::Error("native arrays are only for native primitive types!");
    if (m_ArrayType == kArrayTypeAggregate && typeName != "object")
        throw rt::Error("aggregate arrays are only for object types!");

    const rt::Value old = m_DDLArrayObject->getAtIndex(index);
    // The old record is released before the new one is linked, so writing a record over itself
    // ends with its parent set. A record that has since been given another parent keeps that one.
    if (auto oldElement = old.as<DDLObject>(); oldElement && oldElement->isParent(m_DDLArrayObject.get()))
        oldElement->setParent(nullptr);
    if (auto element = value.as<DDLObject>())
        element->setParent(m_DDLArrayObject);
    m_DDLArrayObject->setAtIndex(index, std::move(value));
}

rt::Value DDLArray::get(std::string_view name) const {
    if (name == "length")
        return rt::Value(length());
    // A name such as "2" reads element 2; a name that is no number fails as an invalid index.
    return getProperty(rt::Value(name));
}

void DDLArray::set(std::string_view name, rt::Value value) {
    setProperty(rt::Value(name), std::move(value));
}

// ---- list operations ----------------------------------------------------------------

void DDLArray::push(rt::Value value) {
    const int32_t index = m_DDLArrayObject->allocate();
    setPropertyInternal(index, std::move(value));
}

// Removing two of a b c d e from index 1 and inserting x gives tail 2, shift -1 and new length 4:
// d moves from 3 to 2, e from 4 to 3, x lands at 1, and the result is a x d e. A negative start
// means 0, not a distance from the end.
void DDLArray::splice(int32_t start, int32_t deleteCount, const std::vector<rt::Value>& items) {
    const int32_t oldLength = length();
    start = std::clamp(start, 0, oldLength);
    deleteCount = std::clamp(deleteCount, 0, oldLength - start);
    const auto itemCount = static_cast<int32_t>(items.size());
    const int32_t tail = oldLength - start - deleteCount;
    const int32_t shift = itemCount - deleteCount;
    const int32_t newLength = oldLength + shift;

    // Growing comes first so that the shifted indices exist, and so that a fixed array refuses
    // before any element has moved.
    if (oldLength < newLength)
        m_DDLArrayObject->setLength(newLength);
    if (shift != 0 && tail > 0) {
        // Moving towards the front walks the tail forwards, towards the end
        // backwards, so no element is overwritten before it has moved.
        for (int32_t step = 0; step < tail; ++step) {
            const int32_t t = shift < 0 ? step : tail - 1 - step;
            const int32_t from = start + deleteCount + t;
            setPropertyInternal(from + shift, m_DDLArrayObject->getAtIndex(from));
            // Emptied directly: setPropertyInternal would refuse null in an aggregate array, and
            // here the old element is the record just moved, whose parent must stay.
            m_DDLArrayObject->setAtIndex(from, rt::Value::null());
        }
    }
    // Written after the tail has moved, since extra items would otherwise land on elements still
    // waiting to move.
    for (int32_t i = 0; i < itemCount; ++i)
        setPropertyInternal(start + i, items[static_cast<size_t>(i)]);
    // Shrinking waits until here because the tail is read from the old end of the list.
    if (length() != newLength)
        m_DDLArrayObject->setLength(newLength);
}

rt::Value DDLArray::pop() {
    const int32_t count = length();
    if (count < 1)
        return rt::Value::null();
    // Read before the splice takes it out of the list.
    rt::Value last = m_DDLArrayObject->getAtIndex(count - 1);
    splice(count - 1, 1);
    return last;
}

int32_t DDLArray::indexOf(const rt::Value& value) const {
    const int32_t count = length();
    for (int32_t i = 0; i < count; ++i) {
        if (m_DDLArrayObject->getAtIndex(i).looseEquals(value))
            return i;
    }
    return -1;
}

// ---- set-up and loading -------------------------------------------------------------

void DDLArray::initializeElement(int32_t index, rt::Value value) {
    m_DDLArrayObject->initializeElement(checkIndex(rt::Value(index)), std::move(value));
}

void DDLArray::applyObject(const rt::Value& data) {
    m_DDLArrayObject->applyArrayValues(data);
}

// Writing through the returned list would bypass the type checks and the parent links.
const rt::ArrayPtr& DDLArray::getArrayValues() const {
    return m_DDLArrayObject->getArrayValues();
}

} // namespace engine
