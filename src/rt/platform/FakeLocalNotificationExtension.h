#pragma once

#include "rt/platform/LocalNotificationExtension.h"

#include <map>
#include <string>
#include <vector>

namespace rt {

// A local-notification extension for tests and tools: it keeps every
// notification of a code in a list, as a device does, writes every call to
// `calls`, and act() sends the user's action as the device would.
class FakeLocalNotificationExtension : public LocalNotificationExtension {
public:
    bool isSupported() const override { return supported; }
    void create() override;
    void setApplicationBadgeNumber(int number) override;
    int applicationBadgeNumber() const override { return badge; }
    void cancelAll() override;
    void cancel(std::string_view code) override;
    void notifyUser(std::string_view code, const Notification& notification) override;

    void act(std::string_view code) const;
    // The notifications under a code, in scheduling order.
    const std::vector<Notification>& scheduledUnder(std::string_view code) const;

    bool supported = true;
    int badge = -1;
    std::map<std::string, std::vector<Notification>, std::less<>> scheduled;
    std::vector<std::string> calls;
};

} // namespace rt
