/*
 * Keeps scheduled notifications in a map from code to list and logs the calls that change it, so a
 * test can check both the final state and the order of calls.
 */
#include "rt/platform/FakeLocalNotificationExtension.h"

#include "rt/lang/Num.h"

namespace rt {

void FakeLocalNotificationExtension::create() {
    calls.emplace_back("create");
}

void FakeLocalNotificationExtension::setApplicationBadgeNumber(int number) {
    badge = number;
    calls.push_back("badge " + std::to_string(number));
}

void FakeLocalNotificationExtension::cancelAll() {
    scheduled.clear();
    calls.emplace_back("cancelAll");
}

void FakeLocalNotificationExtension::cancel(std::string_view code) {
    // Erases by iterator because the map's transparent comparator lets find() take a string_view.
    // An unknown code removes nothing but is still logged.
    if (const auto found = scheduled.find(code); found != scheduled.end())
        scheduled.erase(found);
    calls.push_back("cancel " + std::string(code));
}

void FakeLocalNotificationExtension::notifyUser(std::string_view code, const Notification& notification) {
    // A repeated code adds to its list and replaces nothing.
    scheduled[std::string(code)].push_back(notification);
    calls.push_back("notify " + std::string(code) + " " + num::toString(notification.fireDate));
}

void FakeLocalNotificationExtension::act(std::string_view code) const {
    dispatch(NotificationEvent{std::string(NotificationEvent::kNotificationAction), std::string(code)});
}

// An unknown code yields a shared empty list, so the reference is valid either way; one to a real
// list ends when its code is cancelled.
const std::vector<Notification>& FakeLocalNotificationExtension::scheduledUnder(std::string_view code) const {
    static const std::vector<Notification> s_None;
    const auto found = scheduled.find(code);
    return found == scheduled.end() ? s_None : found->second;
}

} // namespace rt
