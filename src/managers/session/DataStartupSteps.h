#pragma once

namespace managers {

// The start-up steps of the asset and data services, for the start-up
// sequence to register before it starts InitManager (after Globals::init):
//   "AssetManager", "SnoAssetManager",
//   "GlobalDataManager" after "Platform" (the session start may name a
//   replacement data file),
//   "FilenameTagVO", "LocalizationManager", "DeviceCapabilitiesManager",
//   "UIManager" and "SoundManager" after "GlobalDataManager",
//   "DailyNewsManager" after "LocalizationManager".
// Before registering it registers the class aliases, starts AssetManager and
// installs the versioned-name rule of FilenameTagVO into the loader.
class DataStartupSteps {
public:
    // The news file's texts are filed in the localisation catalogue, whose
    // step must have run first.
    static constexpr const char* kDailyNewsDependency = "LocalizationManager";

    DataStartupSteps() = delete;

    static void registerSteps();
    // What registerSteps does before it registers (for a start-up that
    // registers the same step functions in its own table).
    static void prepare();
};

} // namespace managers
