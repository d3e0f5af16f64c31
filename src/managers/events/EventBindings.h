#pragma once

#include "engine/app/SettingsEvents.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <map>
#include <memory>

namespace gpu2d::events {
class Event;
}

namespace managers {

// The data patches' side of the event system answered by EventManager:
// lists are checked and watched there, actions carried out there, and the
// level loaded is the game's (GameActionServices::getCurLevel).
class EventSettingsEvents : public game::SettingsEvents,
                            public std::enable_shared_from_this<EventSettingsEvents> {
public:
    bool checkConditionsComplete(const rt::Value& conditions) override;
    // Drops each condition's status record, so the next check starts afresh.
    void clearConditionStatuses(const rt::Value& conditions) override;
    void addConditionListener(ConditionCallback callback, int32_t callbackId,
                              const rt::Value& conditions) override;
    void removeConditionListener(int32_t callbackId) override;
    void doGameActions(const rt::Value& actions, std::string_view source) override;
    int32_t getCurLevel() override;

private:
    void onProgress(const gpu2d::events::Event* event, int32_t callbackId, int32_t progress,
                    const rt::Value& data);

    std::map<int32_t, ConditionCallback> m_Callbacks;
};

// Binds the condition users below the hub to EventManager: the data
// patches (Settings::setEvents), the missions' counts
// (engine::SkillPointProgress) and the tips' triggers (TipsConditions,
// reporting to TipsManager::tipProgress). Installed with the catalogue
// bindings.
class EventBindings {
public:
    EventBindings() = delete;

    static void install();
    // Back to the defaults (tests).
    static void reset();
};

} // namespace managers
