#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace game {

// What the data patches need of the event system and the game session,
// until those are built: testing and watching conditions, carrying out
// actions, and the level now loaded. The default has no conditions system:
// only an empty list of conditions holds, nothing is watched or carried out,
// and no level is loaded (-1).
class SettingsEvents {
public:
    // Condition progress as the event system reports it.
    static constexpr int32_t CONDITION_PROGRESS_NONE = 0;
    static constexpr int32_t CONDITION_PROGRESS_MINOR = 1;
    static constexpr int32_t CONDITION_PROGRESS_MAJOR = 2;
    static constexpr int32_t CONDITION_PROGRESS_COMPLETE = 3;

    // (event, callback id, progress, data)
    using ConditionCallback = std::function<void(const rt::Value&, int32_t, int32_t, const rt::Value&)>;

    virtual ~SettingsEvents() = default;

    virtual bool checkConditionsComplete(const rt::Value& conditions);
    // Clears the status record of each condition.
    virtual void clearConditionStatuses(const rt::Value& conditions);
    virtual void addConditionListener(ConditionCallback callback, int32_t callbackId,
                                      const rt::Value& conditions);
    virtual void removeConditionListener(int32_t callbackId);
    virtual void doGameActions(const rt::Value& actions, std::string_view source);
    virtual int32_t getCurLevel();
};

} // namespace game
