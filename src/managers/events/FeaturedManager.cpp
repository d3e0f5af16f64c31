/*
 * Filters the catalogue's tags down to those current for the player and tracks which ids the
 * player has seen. The tags come from the catalogue base, while the seen ids live in a list owned
 * by LocalPlayerFacts, so the two have separate lifetimes. Without a player that list is null:
 * nothing counts as viewed, and marking or clearing does nothing.
 */
#include "managers/events/FeaturedManager.h"

#include "managers/events/EventManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/LocalPlayerFacts.h"

#include <algorithm>

namespace managers {

namespace {

// The player's seen list; none without a player.
std::vector<int32_t>* featuredSeen() {
    return LocalPlayerFacts::get().featuredTable();
}

} // namespace

void FeaturedManager::reset() {
    // Replaces the catalogue's state only; the seen ids stay with the player facts.
    state() = State();
}

FeaturedManager::List FeaturedManager::allTags() {
    List list;
    for (const RecordPtr& tag : tags()) {
        if (tag)
            list.push_back(tag);
    }
    return list;
}

FeaturedManager::List FeaturedManager::getCurrentFeatured() {
    List current;
    for (const RecordPtr& tag : tags()) {
        if (tag && TimeManager::inServerTimeRange(tag->startTimestamp, tag->endTimestamp) &&
            EventManager::checkConditionsComplete(tag->unlockConditions))
            current.push_back(tag);
    }
    return current;
}

void FeaturedManager::orderFeatured(List& list) {
    // count marks the end of the part not yet examined. A seen item moves to the back and count
    // shrinks, so it is not met again; j stays, because the next item has slid into its place.
    // With A and C seen, A B C D becomes B C D A, then B D A C.
    size_t count = list.size();
    size_t j = 0;
    while (j < count) {
        if (list[j] && isViewed(list[j]->id)) {
            RecordPtr seen = list[j];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
            list.push_back(std::move(seen));
            --count;
        } else {
            ++j;
        }
    }
}

bool FeaturedManager::isViewed(int32_t id) {
    const auto* seen = featuredSeen();
    return seen && std::find(seen->begin(), seen->end(), id) != seen->end();
}

void FeaturedManager::markViewed(int32_t id) {
    auto* seen = featuredSeen();
    // The check keeps ids unique, which is why clearViewed can stop at the first match.
    if (seen && !isViewed(id))
        seen->push_back(id);
}

void FeaturedManager::clearViewed(int32_t id) {
    auto* seen = featuredSeen();
    if (!seen)
        return;
    const auto found = std::find(seen->begin(), seen->end(), id);
    if (found != seen->end())
        seen->erase(found);
}

void FeaturedManager::clearAllViewed() {
    auto* seen = featuredSeen();
    while (seen && !seen->empty())
        seen->pop_back();
}

bool FeaturedManager::viewedAll() {
    for (const RecordPtr& tag : getCurrentFeatured()) {
        if (!isViewed(tag->id))
            return false;
    }
    return true;
}

} // namespace managers
