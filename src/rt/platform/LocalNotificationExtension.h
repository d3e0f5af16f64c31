#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One local notification as the device schedules it.
struct Notification {
    std::string title;
    std::string tickerText;
    std::string body;
    // Milliseconds of the device clock (since 1970) at which it fires.
    double fireDate = 0;
    std::string actionLabel;
    bool cancelOnSelect = false;
    std::string iconType;
    int numberAnnotation = 0;
    bool ongoing = false;
    bool playSound = true;
    bool repeatAlertUntilAcknowledged = false;
    bool vibrate = true;
};

// The user acted on a notification.
struct NotificationEvent {
    static constexpr std::string_view kNotificationAction = "notificationAction";

    std::string type;
    // The code the notification was scheduled under.
    std::string notificationCode;
};

// The platform's local notifications: scheduled under a code, cancelled by
// it. The installed extension (the Linux one until install is called) is
// the one the game uses; actions arrive as events on the main thread.
//
// Linux schedules nothing: a desktop session has nobody to remind later,
// so its extension is not supported and every call does nothing.
class LocalNotificationExtension {
public:
    using Handler = std::function<void(const NotificationEvent& event)>;

    // The installed extension.
    static LocalNotificationExtension& shared();
    // Installs an extension (null: back to the Linux one) and returns the one it replaces.
    static std::shared_ptr<LocalNotificationExtension>
    install(std::shared_ptr<LocalNotificationExtension> extension);

    virtual ~LocalNotificationExtension();

    virtual bool isSupported() const = 0;
    // Creates the device's notification manager (once, before the calls below).
    virtual void create() = 0;
    virtual void setApplicationBadgeNumber(int number) = 0;
    virtual int applicationBadgeNumber() const = 0;
    virtual void cancelAll() = 0;
    // Every notification scheduled under the code.
    virtual void cancel(std::string_view code) = 0;
    virtual void notifyUser(std::string_view code, const Notification& notification) = 0;

    // Handlers run in the order they were added.
    void addEventListener(std::string_view type, Handler handler);
    void removeAllEventListeners() { m_Listeners.clear(); }
    size_t listenerCount() const { return m_Listeners.size(); }

protected:
    void dispatch(const NotificationEvent& event) const;

private:
    std::vector<std::pair<std::string, Handler>> m_Listeners;
};

class LinuxLocalNotificationExtension : public LocalNotificationExtension {
public:
    bool isSupported() const override { return false; }
    void create() override {}
    void setApplicationBadgeNumber(int) override {}
    int applicationBadgeNumber() const override { return 0; }
    void cancelAll() override {}
    void cancel(std::string_view) override {}
    void notifyUser(std::string_view, const Notification&) override {}
};

} // namespace rt
