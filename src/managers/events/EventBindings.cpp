/*
 * Connects three users of conditions to EventManager through small adapter objects that install
 * puts in place and reset takes out. Checks, counts and actions pass on to the static hub, while
 * the level is read from GameActionServices. Watching takes a detour on the settings side:
 * EventManager calls onProgress, which finds the caller's own callback by id in m_Callbacks. Tips
 * need no such map, since their shared callback forwards id and progress to TipsManager.
 */
#include "managers/events/EventBindings.h"

#include "engine/app/Settings.h"
#include "engine/creatures/SkillPointProgress.h"
#include "managers/events/EventManager.h"
#include "managers/events/GameActionServices.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/ui/TipsManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <utility>

namespace managers {

namespace {

class EventSkillPointProgress final : public engine::SkillPointProgress {
public:
    int32_t getConditionsTotalCount(const rt::Value& conditions) const override {
        return isList(conditions) ? EventManager::getConditionsTotalCount(conditions) : 0;
    }
    int32_t getConditionsCount(const rt::Value& conditions) const override {
        return isList(conditions) ? EventManager::getConditionsCount(conditions) : 0;
    }

private:
    // A mission without conditions counts 0, as the default did.
    static bool isList(const rt::Value& conditions) {
        return conditions.is<rt::VectorObject>() || conditions.is<rt::Array>();
    }
};

// A free function, so that adding and removing pass the same address: EventManager finds a
// listener by comparing function and id.
void eventBindingsTipProgress(const gpu2d::events::Event*, int32_t tipId, int32_t progress,
                              const rt::Value&) {
    TipsManager::tipProgress(tipId, progress);
}

class EventTipsConditions final : public TipsConditions {
public:
    void addConditionListener(int32_t tipId, const rt::Value& triggers) override {
        EventManager::addConditionListener(&eventBindingsTipProgress, tipId, triggers);
    }
    void removeConditionListener(int32_t tipId) override {
        EventManager::removeConditionListener(&eventBindingsTipProgress, tipId);
    }
};

} // namespace

bool EventSettingsEvents::checkConditionsComplete(const rt::Value& conditions) {
    return EventManager::checkConditionsComplete(conditions);
}

// An entry that is no condition is skipped, and a value that is no list changes nothing. With the
// status gone, checkConditionsChanged starts from count 0, 0 percent and incomplete, so a
// condition that still holds can report major progress again.
void EventSettingsEvents::clearConditionStatuses(const rt::Value& conditions) {
    const auto clear = [](const std::vector<rt::Value>& items) {
        for (const rt::Value& item : items)
            if (const auto condition = item.as<vo::GameConditionVO>())
                condition->m_Status = nullptr;
    };
    if (const auto vector = conditions.as<rt::VectorObject>())
        clear(vector->items());
    else if (const auto array = conditions.as<rt::Array>())
        clear(array->items());
}

void EventSettingsEvents::addConditionListener(ConditionCallback callback, int32_t callbackId,
                                               const rt::Value& conditions) {
    m_Callbacks[callbackId] = std::move(callback);
    EventManager::addConditionListener(rt::bind(this, &EventSettingsEvents::onProgress), callbackId,
                                       conditions);
}

// EventManager matches on delegate and id, so the object and method bound here must be the ones
// bound in addConditionListener.
void EventSettingsEvents::removeConditionListener(int32_t callbackId) {
    EventManager::removeConditionListener(rt::bind(this, &EventSettingsEvents::onProgress), callbackId);
    m_Callbacks.erase(callbackId);
}

void EventSettingsEvents::doGameActions(const rt::Value& actions, std::string_view source) {
    EventManager::doGameActions(actions, source);
}

int32_t EventSettingsEvents::getCurLevel() {
    return GameActionServices::get().getCurLevel();
}

void EventSettingsEvents::onProgress(const gpu2d::events::Event*, int32_t callbackId, int32_t progress,
                                     const rt::Value& data) {
    // EventManager dispatches over a copy of its listeners, so a call can still come for an id
    // removed moments before; it finds no entry and ends here.
    const auto found = m_Callbacks.find(callbackId);
    if (found == m_Callbacks.end())
        return;
    // A copy: the callback removes its own listener.
    const ConditionCallback callback = found->second;
    if (callback)
        callback(rt::Value::null(), callbackId, progress, data);
}

void EventBindings::install() {
    game::Settings::setEvents(std::make_shared<EventSettingsEvents>());
    engine::SkillPointProgress::install(std::make_shared<EventSkillPointProgress>());
    TipsConditions::install(std::make_shared<EventTipsConditions>());
}

void EventBindings::reset() {
    game::Settings::setEvents(nullptr);
    engine::SkillPointProgress::install(nullptr);
    TipsConditions::install(nullptr);
}

} // namespace managers
