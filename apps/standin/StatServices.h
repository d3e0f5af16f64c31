#pragma once

namespace standin {

class ServiceRegistry;

// Gameplay telemetry: "statEvent" stores one row per event and player, with
// its values as JSON. A record whose values do not fit one row of the
// statistics table (the client's own rule) is refused, answering false.
void registerStatServices(ServiceRegistry& services);

} // namespace standin
