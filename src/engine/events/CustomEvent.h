#pragma once

#include "gpu2d/events/Event.h"
#include "rt/Forward.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace game {

// The program's general-purpose event record, dispatched through the GPU
// framework's dispatchers. The payload is an int (it becomes `id`) or an
// options object whose keys fill the fields; anything else is ignored. The
// base event's data stays null: listeners read the fields.
class CustomEvent : public gpu2d::events::Event {
public:
    CustomEvent(std::string type, const rt::Value& payload, bool bubbles = false);
    ~CustomEvent() override;

    // The game object and definition tag concerned; use gameTargetAs/gameTagAs
    // for their classes.
    template <typename T> std::shared_ptr<T> gameTargetAs() const {
        return std::dynamic_pointer_cast<T>(gameTarget);
    }
    template <typename T> std::shared_ptr<T> gameTagAs() const {
        return std::dynamic_pointer_cast<T>(gameTag);
    }

    // Main identifier (a tag id, a building id, an amount, ...).
    int32_t id = 0;
    int32_t id2 = 0;
    double val = std::numeric_limits<double>::quiet_NaN();
    // Text fields: nullopt is the language's null.
    std::optional<std::string> itemType;
    // Name of a bound HUD variable.
    std::optional<std::string> varName;
    std::optional<std::string> message;
    // By how much a counted value changed.
    double changeCount = 1;
    // What caused the event.
    std::optional<std::string> trigger;
    rt::ObjectPtr gameTarget;
    rt::ObjectPtr gameTag;
    rt::ArrayPtr battleEnemyParty;
    bool flag = false;
    // Local unique id of an object.
    int32_t luid = 0;
    int32_t level = -1;
    std::optional<std::string> requestType;
    // The options object itself, for listeners that need more of it.
    rt::ObjectPtr m_Data;
};

} // namespace game
