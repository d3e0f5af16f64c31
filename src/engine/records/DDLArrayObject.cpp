/*
 * Holds the elements of a DDLArray in one rt::Array and decides how a change to them gets saved.
 * Changes made through setLength and setAtIndex go to markDirty, which passes them to the parent
 * record for a fixed list or queues the list itself for a dynamic one. Loaded data comes in
 * through applyArrayValues, which keeps the length, or applyObject, which replaces the array;
 * neither reports a change. The element calls go through m_Data unchecked, so it is never left
 * null between them.
 */
#include "engine/records/DDLArrayObject.h"

#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view kDDLArrayObjectLog = "DDLArrayObject";

} // namespace

std::shared_ptr<DDLArrayObject> DDLArrayObject::create(std::string name,
                                                       const std::shared_ptr<DDLObject>& parent,
                                                       const std::shared_ptr<DDLArray>& owner) {
    // The owner and the empty array are set before constructObject registers the list, so a lookup
    // by hash finds it complete. As the name is given, not generated, construction queues no save.
    auto list = std::make_shared<DDLArrayObject>(ConstructKey{});
    list->m_ProxyInterface = owner;
    list->m_Data = rt::Array::create();
    list->constructObject(std::move(name), parent);
    return list;
}

DDLArrayObject::~DDLArrayObject() = default;

void DDLArrayObject::setFixedDimensions(int32_t count) {
    m_Data->setLength(static_cast<uint32_t>(std::max(count, 0)));
    m_Fixed = true;
}

int32_t DDLArrayObject::length() const {
    return static_cast<int32_t>(m_Data->length());
}

void DDLArrayObject::setLength(int32_t count) {
    // Clamped before the cast: -1 would otherwise become 4294967295.
    const auto newLength = static_cast<uint32_t>(std::max(count, 0));
    if (m_Data->length() == newLength)
        return;
    m_Data->setLength(newLength);
    markDirty();
}

int32_t DDLArrayObject::allocate() {
    if (m_Fixed)
        throw rt::Error("fixed arrays can't call extend their length");
    // Taken before the push, so a list of 3 returns 3 and then has length 4. Nothing is reported
    // here; a later setAtIndex does that, unless it stores null again.
    const int32_t index = length();
    m_Data->push(rt::Value::null());
    return index;
}

void DDLArrayObject::checkIndex(int32_t index) const {
    if (index < 0 || index >= length())
        throw rt::Error("Invalid index");
}

rt::Value DDLArrayObject::getAtIndex(int32_t index) const {
    checkIndex(index);
    return m_Data->at(static_cast<uint32_t>(index));
}

void DDLArrayObject::initializeElement(int32_t index, rt::Value value) {
    checkIndex(index);
    m_Data->setAt(static_cast<uint32_t>(index), std::move(value));
}

void DDLArrayObject::setAtIndex(int32_t index, rt::Value value) {
    checkIndex(index);
    // A loosely equal value is not stored either: the old one stays.
    if (m_Data->at(static_cast<uint32_t>(index)).looseEquals(value))
        return;
    m_Data->setAt(static_cast<uint32_t>(index), std::move(value));
    markDirty();
}

void DDLArrayObject::markDirty() {
    if (!m_Updating)
        return;
    if (m_Fixed) {
        // Saved inside the record, under the field's label (our own name).
        if (auto record = getParent())
            record->markFieldDirtyByName(getSaveObjectName());
        return;
    }
    DDLRegistry::saveDirty(self());
}

void DDLArrayObject::applyArrayValues(const rt::Value& data) {
    auto values = data.as<rt::Array>();
    if (!values) {
        rt::Log::info(kDDLArrayObjectLog, "input object was not an array.");
        return;
    }
    // With 5 loaded values and 3 slots the last 2 are dropped; with 2 values the third slot keeps
    // its element.
    const uint32_t count = std::min(values->length(), m_Data->length());
    for (uint32_t i = 0; i < count; ++i)
        m_Data->setAt(i, values->at(i));
}

void DDLArrayObject::checkLoadedData(const rt::Object& data) const {
    auto owner = getProxyInterface();
    if (!owner || owner->getArrayType() != DDLArray::kArrayTypeAggregate)
        return;
    // Other values would push the records out of the list while they stay
    // registered under it: saved again, found by their hash, but no longer
    // in the array. The same records in another order are harmless.
    const auto* values = dynamic_cast<const rt::Array*>(&data);
    // Equal length, membership and no repeats together mean a reordering. For a list of A and B,
    // the values B, A pass, but A, A fail: the second A is first found at 0, not 1.
    bool isOwnRecords = values && values->length() == m_Data->length();
    for (uint32_t i = 0; isOwnRecords && i < values->length(); ++i) {
        const rt::Value& value = values->at(i);
        const auto record = value.as<DDLObject>();
        isOwnRecords = record && record->isParent(this) && m_Data->indexOf(value) >= 0 &&
                       values->indexOf(value) == static_cast<int32_t>(i);
    }
    if (!isOwnRecords)
        throw rt::Error("DDLArrayObject: " + getFieldSpecification() +
                        " holds records and takes no loaded values");
}

void DDLArrayObject::applyObject(const rt::ObjectPtr& data) {
    auto values = std::dynamic_pointer_cast<rt::Array>(data);
    if (!values) {
        rt::Log::info(kDDLArrayObjectLog, "input object was not an array.");
        return;
    }
    // The loaded array itself is taken, not a copy, and the length becomes its length.
    m_Data = std::move(values);
}

rt::ObjectPtr DDLArrayObject::writeToObjectInternal() const {
    // The bare list: a dynamic list's data carries no parent and no version.
    return m_Data->slice();
}

void DDLArrayObject::unregister() {
    // The base call walks the children through weak pointers, so m_Data must still hold the
    // records until it returns.
    DDLObject::unregister();
    // The elements go with the list; an empty list keeps later reads safe.
    m_Data = rt::Array::create();
}

} // namespace engine
