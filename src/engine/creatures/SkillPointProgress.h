#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>

namespace engine {

// What a skill point asks of the event system: how far a list of game
// conditions counts, and how far the player has come. Until the event
// system installs its own, every list counts 0.
class SkillPointProgress {
public:
    virtual ~SkillPointProgress() = default;

    // The total the conditions count to.
    virtual int32_t getConditionsTotalCount(const rt::Value& conditions) const = 0;
    // How far the player has come.
    virtual int32_t getConditionsCount(const rt::Value& conditions) const = 0;

    static const SkillPointProgress& current();
    // Null restores the default.
    static void install(std::shared_ptr<const SkillPointProgress> progress);
};

} // namespace engine
