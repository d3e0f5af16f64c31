/*
 * Keeps the installed notification extension in one slot and sends user actions to its listeners
 * by event type. Code that registered through shared() must register again after install(),
 * because listeners stay with the replaced object.
 */
#include "rt/platform/LocalNotificationExtension.h"

namespace rt {

namespace {

std::shared_ptr<LocalNotificationExtension>& installedLocalNotificationExtension() {
    static std::shared_ptr<LocalNotificationExtension> extension =
        std::make_shared<LinuxLocalNotificationExtension>();
    return extension;
}

} // namespace

LocalNotificationExtension::~LocalNotificationExtension() = default;

// The reference lasts only while something owns the extension; after install() that is whoever
// keeps the returned pointer.
LocalNotificationExtension& LocalNotificationExtension::shared() {
    return *installedLocalNotificationExtension();
}

std::shared_ptr<LocalNotificationExtension>
LocalNotificationExtension::install(std::shared_ptr<LocalNotificationExtension> extension) {
    // Moving the old pointer out leaves the slot null until the next statement fills it, so
    // shared() must not be called in between.
    std::shared_ptr<LocalNotificationExtension> previous = std::move(installedLocalNotificationExtension());
    installedLocalNotificationExtension() =
        extension ? std::move(extension) : std::make_shared<LinuxLocalNotificationExtension>();
    return previous;
}

void LocalNotificationExtension::addEventListener(std::string_view type, Handler handler) {
    m_Listeners.emplace_back(std::string(type), std::move(handler));
}

void LocalNotificationExtension::dispatch(const NotificationEvent& event) const {
    // A snapshot: a handler may add listeners.
    const auto listeners = m_Listeners;
    for (const auto& [type, handler] : listeners) {
        // Types must match exactly, and an empty handler is skipped because calling it would
        // throw.
        if (type == event.type && handler)
            handler(event);
    }
}

} // namespace rt
