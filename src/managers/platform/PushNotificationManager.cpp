/*
 * On iOS, init creates a notifier, sets its listeners and subscribes; each token event then stores
 * the token and queues it for the server with the profile id. On other device types init only sets
 * the inited flag.
 */
#include "managers/platform/PushNotificationManager.h"

#include "engine/app/Globals.h"
#include "managers/session/TransactionManager.h"
#include "rt/platform/RemoteNotifier.h"

namespace managers {

void PushNotificationManager::init() {
    if (game::Globals::s_DeviceType != game::Globals::kDeviceTypeiOS) {
        m_Inited = true;
        return;
    }
    rt::RemoteNotifierSubscribeOptions options;
    options.notificationStyles = {"alert", "badge"};
    m_RemoteNotifier = rt::RemoteNotifier::create();
    // Listeners go in before subscribe, so an event raised while subscribing already finds them.
    m_RemoteNotifier->setListeners({&onTokenEvent, &onNotificationEvent, &onStatusEvent});
    m_RemoteNotifier->subscribe(options);
    m_Inited = true;
}

void PushNotificationManager::onTokenEvent(std::string_view tokenId) {
    // A later token replaces the stored one and is queued again, even if it is the same.
    m_TokenId = std::string(tokenId);
    m_Inited = true;
    TransactionManager::queue(kServiceName, TransactionManager::Callback(&remoteNotificationTokenCallback),
                              *m_TokenId, int32_t{0}, game::Globals::s_ProfileId);
}

void PushNotificationManager::reset() {
    m_Inited = false;
    m_TokenId.reset();
    m_RemoteNotifier.reset();
}

} // namespace managers
