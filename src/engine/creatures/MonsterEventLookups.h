#pragma once

#include <memory>

namespace engine {

class MonsterTag;

// What monster definitions read of the running special events. The events
// manager installs an implementation; until then no event changes a beast.
class MonsterEventLookups {
public:
    virtual ~MonsterEventLookups() = default;

    // The installed lookups (the default until install is called).
    static MonsterEventLookups& current();
    // Installs lookups (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<MonsterEventLookups> install(std::shared_ptr<MonsterEventLookups> lookups);

    // The number a running event sets for the beast's id; 0 when none does.
    virtual double isModifiedBeast(const MonsterTag& monster);
};

} // namespace engine
