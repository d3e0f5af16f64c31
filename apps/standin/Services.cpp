#include "standin/Services.h"

#include "standin/ABTestServices.h"
#include "standin/CoreServices.h"
#include "standin/PlatformServices.h"
#include "standin/SaveServices.h"
#include "standin/SocialServices.h"
#include "standin/StatServices.h"

namespace standin {

void registerAllServices(ServiceRegistry& services) {
    registerCoreServices(services);
    registerSaveServices(services);
    registerStatServices(services);
    registerABTestServices(services);
    registerPlatformServices(services);
    registerSocialServices(services);
}

} // namespace standin
