#include "managers/RegisterClassAliases.h"

#include "engine/vo/FilenameTagVO.h"
#include "managers/ABTestManager.h"
#include "managers/DeviceCapabilitiesManager.h"
#include "managers/LocalizationManager.h"
#include "managers/StatsManager.h"
#include "managers/UIManager.h"

namespace managers {

void RegisterClassAliases::registerClassAliases() {
    // The data file's typed vectors of text name their element type "String";
    // the AMF 3 reader keeps text as the runtime's own string values, so that
    // alias needs no class behind it.
    engine::vo::FilenameTagVO::registerClassAliases();
    ABTestManager::registerClassAliases();
    DeviceCapabilitiesManager::registerClassAliases();
    LocalizationManager::registerClassAliases();
    StatsManager::registerClassAliases();
    UIManager::registerClassAliases();
}

} // namespace managers
