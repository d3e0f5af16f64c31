#pragma once

namespace standin {

class ServiceRegistry;

// Every service the server answers. Each feature's file offers one
// register function; this is the one list that calls them.
void registerAllServices(ServiceRegistry& services);

} // namespace standin
