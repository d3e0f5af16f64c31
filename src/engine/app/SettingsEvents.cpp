/*
 * Holds the inert defaults behind the hooks, for use until a subclass overrides them.
 */
#include "engine/app/SettingsEvents.h"

#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

namespace game {

// Null and undefined count as no conditions and hold; a non-list value does not.
bool SettingsEvents::checkConditionsComplete(const rt::Value& conditions) {
    if (conditions.isNullish())
        return true;
    if (const auto array = conditions.as<rt::Array>())
        return array->items().empty();
    if (const auto vector = conditions.as<rt::VectorObject>())
        return vector->items().empty();
    return false;
}

void SettingsEvents::clearConditionStatuses(const rt::Value&) {}

// The callback is dropped, so it never fires from here.
void SettingsEvents::addConditionListener(ConditionCallback, int32_t, const rt::Value&) {}

void SettingsEvents::removeConditionListener(int32_t) {}

void SettingsEvents::doGameActions(const rt::Value&, std::string_view) {}

int32_t SettingsEvents::getCurLevel() {
    return -1;
}

} // namespace game
