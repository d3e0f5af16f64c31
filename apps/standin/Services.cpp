#include "standin/Services.h"

#include "standin/CoreServices.h"
#include "standin/SaveServices.h"

namespace standin {

void registerAllServices(ServiceRegistry& services) {
    registerCoreServices(services);
    registerSaveServices(services);
}

} // namespace standin
