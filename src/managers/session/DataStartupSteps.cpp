/*
 * Prepares the asset loader and registers the start-up steps of the asset and data services with
 * InitManager. Each step is a name, an init function, a function telling whether it is done and,
 * where needed, the name of a step to wait for. Most of the data steps hang on
 * "GlobalDataManager".
 */
#include "managers/session/DataStartupSteps.h"

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/UIManager.h"
#include "managers/platform/DeviceCapabilitiesManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/InitManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/TipsManager.h"

namespace managers {

// AssetManager::init runs here directly, ahead of the step with the same function that
// registerSteps adds, so the loader is started before its location and naming rule are set.
void DataStartupSteps::prepare() {
    using engine::vo::FilenameTagVO;
    RegisterClassAliases::registerClassAliases();
    AssetManager::init();
    SnoAssetManager::setVersionedSwfLocation(game::Globals::SERVER_ROOT_DEV_PATH);
    // Until the step "FilenameTagVO" has read the table, every name is its plain self.
    AssetManager::setVersionedFilenameFunction(
        [](std::string_view path) { return FilenameTagVO::getVersionedFilename(path); });
}

void DataStartupSteps::registerSteps() {
    using engine::vo::FilenameTagVO;
    prepare();

    InitManager::registerFunction("AssetManager", &AssetManager::init, &AssetManager::inited);
    InitManager::registerFunction("SnoAssetManager", &SnoAssetManager::init, &SnoAssetManager::inited);
    InitManager::registerFunction("GlobalDataManager", &GlobalDataManager::init, &GlobalDataManager::inited,
                                  "Platform");
    // FilenameTagVO registers its own step, so its name and dependency are kept in that class and
    // not in this list.
    FilenameTagVO::registerStep();
    InitManager::registerFunction("LocalizationManager", &LocalizationManager::init,
                                  &LocalizationManager::inited, "GlobalDataManager");
    InitManager::registerFunction("DeviceCapabilitiesManager", &DeviceCapabilitiesManager::init,
                                  &DeviceCapabilitiesManager::inited, "GlobalDataManager");
    InitManager::registerFunction("UIManager", &UIManager::init, &UIManager::inited, "GlobalDataManager");
    InitManager::registerFunction("TipsManager", &TipsManager::init, &TipsManager::inited, "GlobalDataManager");
    InitManager::registerFunction(SoundManager::kStepName, &SoundManager::init, &SoundManager::inited,
                                  "GlobalDataManager");
    // The HUD's art, before the first screen.
    InitManager::registerFunction("ArtLibrary", &art::ArtLibrary::init, &art::ArtLibrary::inited);
    // GlobalDataManager serves two steps, each with its own init and done function. The chain is
    // GlobalDataManager, then LocalizationManager, then DailyNewsManager, so the main data is read
    // well before the news.
    InitManager::registerFunction("DailyNewsManager", &GlobalDataManager::dailyNewsInit,
                                  &GlobalDataManager::dailyNewsInited, kDailyNewsDependency);
}

} // namespace managers
