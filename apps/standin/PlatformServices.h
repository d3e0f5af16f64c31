#pragma once

namespace standin {

class ServiceRegistry;

// Device services: "remoteNotificationToken" stores the player's latest
// push token. (Operator actions, "createCrmAction": AdminServices.h.)
void registerPlatformServices(ServiceRegistry& services);

} // namespace standin
