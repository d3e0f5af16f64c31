/*
 * Keeps one shared slot of event lookups that current reads and install swaps, with a default
 * object in it from first use.
 */
#include "engine/creatures/MonsterEventLookups.h"

#include <utility>

namespace engine {

namespace {

std::shared_ptr<MonsterEventLookups>& installedMonsterEventLookups() {
    static std::shared_ptr<MonsterEventLookups> s_Lookups = std::make_shared<MonsterEventLookups>();
    return s_Lookups;
}

} // namespace

MonsterEventLookups& MonsterEventLookups::current() {
    return *installedMonsterEventLookups();
}

std::shared_ptr<MonsterEventLookups>
MonsterEventLookups::install(std::shared_ptr<MonsterEventLookups> lookups) {
    std::shared_ptr<MonsterEventLookups> previous = std::move(installedMonsterEventLookups());
    // The move above left the slot null, so it must be refilled here before current dereferences
    // it again.
    installedMonsterEventLookups() = lookups ? std::move(lookups) : std::make_shared<MonsterEventLookups>();
    return previous;
}

double MonsterEventLookups::isModifiedBeast(const MonsterTag&) {
    return 0;
}

} // namespace engine
