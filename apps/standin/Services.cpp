#include "standin/Services.h"

#include "standin/CoreServices.h"

namespace standin {

void registerAllServices(ServiceRegistry& services) {
    registerCoreServices(services);
}

} // namespace standin
