/*
 * Does the untyped part of RecordList::read: fetches the value, finds its items and logs why a
 * value was refused.
 */
#include "managers/assets/RecordList.h"

#include "managers/session/GlobalDataManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

namespace managers {

rt::Value RecordList::dataValue(std::string_view key) {
    return GlobalDataManager::getData(key);
}

// The returned pointer leads into the object that the value holds, so it is valid while the caller
// keeps that value, as read does.
const std::vector<rt::Value>* RecordList::listItems(const rt::Value& value) {
    if (const auto* array = dynamic_cast<const rt::Array*>(value.asObject().get()))
        return &array->items();
    if (const auto* vector = dynamic_cast<const rt::VectorObject*>(value.asObject().get()))
        return &vector->items();
    return nullptr;
}

void RecordList::reportRejected(std::string_view key, std::string_view logChannel, const rt::Value& value,
                                std::string_view reason) {
    std::string line(logChannel);
    // An undefined value means the key is missing; otherwise the line names the reason and the
    // value's class.
    if (value.isUndefined())
        line += ": the data table has no \"" + std::string(key) + "\"";
    else
        line += ": \"" + std::string(key) + "\" is unusable, " + std::string(reason) + " (" +
                rt::getQualifiedClassName(value) + ")";
    rt::Log::error(logChannel, line + "; using no records");
}

} // namespace managers
