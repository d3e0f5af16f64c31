#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The notification styles asked for when subscribing ("alert", "badge", "sound").
struct RemoteNotifierSubscribeOptions {
    std::vector<std::string> notificationStyles;
};

// The runtime's remote (push) notifications: subscribing asks the operating
// system's push service for a device token, which arrives as a "token" event;
// "notification" and "status" events report incoming notifications and
// registration trouble. Events arrive on the main thread.
//
// Notifiers are made by the installed factory (the Linux one until install is
// called). Linux has no push service: its notifier accepts a subscription and
// never delivers an event.
class RemoteNotifier {
public:
    struct Listeners {
        std::function<void(std::string_view tokenId)> onToken;
        std::function<void(std::string_view payload)> onNotification;
        std::function<void(std::string_view code, std::string_view level)> onStatus;
    };
    using Factory = std::function<std::shared_ptr<RemoteNotifier>()>;

    static std::shared_ptr<RemoteNotifier> create();
    // Installs a factory (null: back to the Linux one) and returns the one it replaces.
    static Factory install(Factory factory);

    virtual ~RemoteNotifier();

    void setListeners(Listeners listeners) { m_Listeners = std::move(listeners); }
    virtual void subscribe(const RemoteNotifierSubscribeOptions& options) = 0;

protected:
    const Listeners& listeners() const { return m_Listeners; }

private:
    Listeners m_Listeners;
};

class LinuxRemoteNotifier : public RemoteNotifier {
public:
    void subscribe(const RemoteNotifierSubscribeOptions& options) override;
};

} // namespace rt
