#pragma once

#include "rt/Forward.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class RemoteNotifier;
}

namespace managers {

// Registers an iOS device for push notifications and passes every device
// token the system issues to the game server ("remoteNotificationToken"), so
// the server can address the device. Other devices have no subscription.
// Incoming notifications are not handled here. Nothing is stored.
class PushNotificationManager {
public:
    static constexpr std::string_view kServiceName = "remoteNotificationToken";
    static constexpr bool s_PushNotificationTrace = false;

    PushNotificationManager() = delete;

    // Once, when every start-up step is complete.
    static void init();
    static bool inited() { return m_Inited; }
    static void onStatusEvent(std::string_view code, std::string_view level) {}
    static void registerClassAliases() {}
    static void onGameLoadComplete() {}

    // The last token the system delivered.
    static const std::optional<std::string>& tokenId() { return m_TokenId; }

    // Back to the state at process start (tests).
    static void reset();

private:
    static void onTokenEvent(std::string_view tokenId);
    static void onNotificationEvent(std::string_view payload) {}
    static void remoteNotificationTokenCallback(const rt::ArrayPtr& reply) {}

    static inline bool m_Inited = false;
    static inline std::optional<std::string> m_TokenId;
    static inline std::shared_ptr<rt::RemoteNotifier> m_RemoteNotifier;
};

} // namespace managers
