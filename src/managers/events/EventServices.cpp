/*
 * Keeps one replaceable object that answers for the store, tutorials, missions and alliances, and
 * builds the default on first access. get() reads that slot and install() swaps what it holds, so
 * calls made through get() reach whichever object was installed last. The mission methods forward
 * to SkillPointManager, while three other answers are constants that pass through logUnanswered
 * first.
 */
#include "managers/events/EventServices.h"

#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/SkillPointManager.h"
#include "rt/app/Log.h"

#include <set>
#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kEventServicesLog = "EventServices";

std::shared_ptr<EventServices>& installedEventServices() {
    static std::shared_ptr<EventServices> s_Services = std::make_shared<EventServices>();
    return s_Services;
}

} // namespace

EventServices& EventServices::get() {
    return *installedEventServices();
}

std::shared_ptr<EventServices> EventServices::install(std::shared_ptr<EventServices> services) {
    // The move leaves the slot null until the next statement refills it, so nothing may call get()
    // between the two. A reference taken from get() earlier stays valid only while someone owns
    // the returned pointer.
    std::shared_ptr<EventServices> previous = std::move(installedEventServices());
    installedEventServices() = services ? std::move(services) : std::make_shared<EventServices>();
    return previous;
}

EventServices::~EventServices() = default;

bool EventServices::getVipPromotionUnderway() {
    logUnanswered("getVipPromotionUnderway");
    return false;
}

std::shared_ptr<gpu2d::events::EventDispatcher> EventServices::storeDispatcher() {
    // One dispatcher is shared by all calls, so a listener added through one call can be removed
    // through another.
    static const auto s_Dispatcher = std::make_shared<gpu2d::events::EventDispatcher>();
    return s_Dispatcher;
}

bool EventServices::tutorialComplete(int32_t) {
    logUnanswered("tutorialComplete");
    return true;
}

// The missions answer for themselves.
bool EventServices::isCompleteOrCollected(int32_t skillPointId) {
    return SkillPointManager::isCompleteOrCollected(skillPointId);
}

bool EventServices::isCollected(int32_t skillPointId) {
    return SkillPointManager::isCollected(skillPointId);
}

int32_t EventServices::hasBeenSeen(int32_t skillPointId) {
    return SkillPointManager::hasBeenSeen(skillPointId);
}

bool EventServices::isInAlliance() {
    logUnanswered("isInAlliance");
    return false;
}

// Once per question: kinds are evaluated on every event that concerns them.
void EventServices::logUnanswered(std::string_view what) {
    // std::less<> lets count() look up the string_view directly; a std::string is built only for a
    // question's first entry.
    static std::set<std::string, std::less<>> s_Logged;
    if (s_Logged.count(what) != 0)
        return;
    s_Logged.emplace(what);
    rt::Log::info(kEventServicesLog, "EventServices: " + std::string(what) + " answered by the default");
}

} // namespace managers
