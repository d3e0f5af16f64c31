#pragma once

namespace standin {

class ServiceRegistry;

// Device and operator services: "remoteNotificationToken" stores the
// player's latest push token; "createCrmAction" records an operator action
// on the player's account and is accepted only from developer accounts,
// under the same rule as "setPlayerID" (answering false otherwise).
void registerPlatformServices(ServiceRegistry& services);

} // namespace standin
