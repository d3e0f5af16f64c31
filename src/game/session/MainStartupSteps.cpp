// Main: the table of start-up steps, in registration order.

#include "game/session/Main.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/nav/Nav.h"
#include "engine/playfield/Playfield.h"
#include "game/session/Debug.h"
#include "game/session/GameServices.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/combat/PvpManager.h"
#include "managers/platform/DeviceCapabilitiesManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/DataStartupSteps.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/InitManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/ReferralManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/TipsManager.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace game {

namespace {

using Deps = std::initializer_list<const char*>;

// Builds a row from plain function pointers. Names are copied into strings, so the row does not
// depend on the list passed in. A null pointer becomes an empty std::function, which throws
// std::bad_function_call if it is called.
StartupStep step(const char* name, void (*init)(), bool (*inited)(), Deps dependencies) {
    StartupStep row;
    row.name = name;
    row.init = init;
    row.inited = inited;
    for (const char* dependency : dependencies)
        row.dependencies.emplace_back(dependency);
    return row;
}

// A catalogue step whose functions DefsStartupSteps keeps.
StartupStep defsStep(const char* name, Deps dependencies) {
    // Searches the catalogue by exact name, so the name used in the table must match the one
    // DefsStartupSteps keeps. A name it lacks still yields a row, with empty functions and
    // isStandIn set, so the step stays visible in the table and s_StepFilter can recognise it and
    // supply functions.
    for (const managers::DefsStartupSteps::Step& defs : managers::DefsStartupSteps::steps()) {
        if (defs.name == name)
            return step(name, defs.init, defs.inited, dependencies);
    }
    StartupStep missing = step(name, nullptr, nullptr, dependencies);
    missing.isStandIn = true;
    return missing;
}

// A step no manager owns yet: GameServices answers it.
StartupStep standIn(const char* name, Deps dependencies) {
    StartupStep row = step(name, nullptr, nullptr, dependencies);
    const std::string key = name;
    row.init = [key] { GameServices::get().startupStepInit(key); };
    row.inited = [key] { return GameServices::get().startupStepInited(key); };
    row.isStandIn = true;
    return row;
}

} // namespace

// Dependencies refer to steps by name, and a row may name one that is pushed later. The names must
// therefore match exactly, including the steps whose label differs from their class, and a new
// dependency must not close a circle. A typical chain is Platform, GlobalDataManager,
// ABTestManager, SpecialEventsManager, MonsterManager, ReferralManager, each needing the one
// before it.
std::vector<StartupStep> Main::startupSteps(bool firstTimePlayer, bool debugBuild) {
    using namespace managers;
    std::vector<StartupStep> steps;
    // Has no dependencies. doMain1() also calls this same init directly, before the table is
    // registered.
    steps.push_back(step("AssetManager", &AssetManager::init, &AssetManager::inited, {}));
    steps.push_back(step("SaveDataManager", &SaveDataManager::init, &SaveDataManager::inited, {}));
    // Depends on Platform, whose row comes two places further down: position in the table alone
    // does not express what a step needs. A large part of the table names this step in turn, so a
    // delay here holds back most catalogues.
    steps.push_back(step("GlobalDataManager", &GlobalDataManager::init, &GlobalDataManager::inited, {"Platform"}));
    steps.push_back(step("SnoAssetManager", &SnoAssetManager::init, &SnoAssetManager::inited, {}));
    steps.push_back(step("Platform", &PlatformManager::init, &PlatformManager::inited, {}));
    steps.push_back(step("Debug", &Debug::init, &Debug::inited, {"Platform"}));
    steps.push_back(step("Nav", &engine::Nav::init, &engine::Nav::inited, {}));
    steps.push_back(step("DeviceCapabilitiesManager", &DeviceCapabilitiesManager::init,
                         &DeviceCapabilitiesManager::inited, {"GlobalDataManager"}));
    steps.push_back(step("UIManager", &UIManager::init, &UIManager::inited, {"GlobalDataManager"}));
    steps.push_back(
        step("TransactionManager", &TransactionManager::init, &TransactionManager::inited, {"Platform"}));
    steps.push_back(step("PvpManager", &PvpManager::init, &PvpManager::inited, {"TransactionManager", "GlobalDataManager"}));
    // The functions of this row come from the catalogue list, as for every defsStep() row; only
    // the dependencies are decided here.
    steps.push_back(defsStep("ABTestManager", {"GlobalDataManager", "Platform"}));
    steps.push_back(defsStep("Settings", {"GlobalDataManager"}));
    steps.push_back(defsStep("Macro", {"GlobalDataManager", "ABTestManager"}));
    steps.push_back(defsStep("FeaturedManager", {"GlobalDataManager", "ABTestManager"}));
    // Needs LocalizationManager, which is pushed a few rows later.
    steps.push_back(defsStep("MonsterRarityManager", {"GlobalDataManager", "LocalizationManager"}));
    steps.push_back(defsStep("ElementManager", {"GlobalDataManager"}));
    steps.push_back(step("ModelManager", &ModelManager::init, &ModelManager::inited, {}));
    // doMain1() has chosen the language before this step is registered, so the step starts with
    // that choice already made.
    steps.push_back(
        step("LocalizationManager", &LocalizationManager::init, &LocalizationManager::inited, {"GlobalDataManager"}));
    // The step has its own name but its functions belong to GlobalDataManager. It names only
    // LocalizationManager, and through it also waits for GlobalDataManager.
    steps.push_back(step("DailyNewsManager", &GlobalDataManager::dailyNewsInit, &GlobalDataManager::dailyNewsInited,
                         {"LocalizationManager"}));
    steps.push_back(defsStep("EffectTags", {"GlobalDataManager"}));
    // Waits for SpecialEventsManager, pushed further down, and through it for ABTestManager. Steps
    // that name MonsterManager, such as DailyBonusManager, inherit that wait.
    steps.push_back(defsStep("MonsterManager", {"LocalizationManager", "GlobalDataManager", "SpecialEventsManager"}));
    steps.push_back(defsStep("TutorialManager", {"LocalizationManager", "GlobalDataManager"}));
    steps.push_back(defsStep("TileTags", {"LocalizationManager", "GlobalDataManager", "ABTestManager"}));
    steps.push_back(step("SoundManager", &SoundManager::init, &SoundManager::inited, {"GlobalDataManager"}));
    steps.push_back(defsStep("LootManager", {"GlobalDataManager", "ABTestManager"}));
    steps.push_back(defsStep("LevelTags", {"GlobalDataManager", "ABTestManager"}));
    steps.push_back(defsStep("CampaignManager", {"LocalizationManager", "GlobalDataManager", "ABTestManager"}));
    steps.push_back(defsStep("ChallengeManager",
                             {"GlobalDataManager", "ABTestManager", "SpecialEventsManager", "LootManager"}));
    // Macro and MonsterManager already bring in GlobalDataManager and ABTestManager, so these are
    // not listed again.
    steps.push_back(step("MPTournamentManager", &MPTournamentManager::init, &MPTournamentManager::inited,
                         {"TransactionManager", "Macro", "MonsterManager"}));
    steps.push_back(defsStep("PlayerTitleManager", {"LocalizationManager"}));
    steps.push_back(defsStep("SpecialEventsManager", {"GlobalDataManager", "ABTestManager"}));
    steps.push_back(step("ReferralManager", &ReferralManager::init, &ReferralManager::inited,
                         {"GlobalDataManager", "ABTestManager", "MonsterRarityManager", "MonsterManager"}));
    steps.push_back(defsStep("SkillPointManager", {"LocalizationManager", "GlobalDataManager"}));
    steps.push_back(defsStep("TalismanManager", {"LocalizationManager", "GlobalDataManager"}));
    steps.push_back(defsStep("StatsManager", {"GlobalDataManager"}));
    // Takes its two functions from Playfield and waits for no other step, so it can run before any
    // catalogue is there.
    steps.push_back(step("InitialScale", &engine::Playfield::setScaleInit, &engine::Playfield::initialScaleInited, {}));
    steps.push_back(
        step("FilenameTagVO", &engine::vo::FilenameTagVO::init, &engine::vo::FilenameTagVO::inited, {"GlobalDataManager"}));
    steps.push_back(step("AllianceManager", &AllianceManager::init, &AllianceManager::inited,
                         {"Platform", "GlobalDataManager", "TransactionManager", "LocalizationManager"}));
    steps.push_back(step("GlobalChatManager", &GlobalChatManager::init, &GlobalChatManager::inited,
                         {"Platform", "TransactionManager", "LocalizationManager", "Macro"}));
    steps.push_back(step("BreedingManager", &BreedingManager::init, &BreedingManager::inited,
                         {"LocalizationManager", "GlobalDataManager", "ABTestManager"}));
    // One of the longest waits in the table: beyond the tile and loot catalogues it needs
    // UIManager, which StoreManager below does not list.
    steps.push_back(step("BuildingManager", &BuildingManager::init, &BuildingManager::inited,
                         {"TileTags", "LootManager", "GlobalDataManager", "ABTestManager", "Macro", "UIManager"}));
    steps.push_back(
        defsStep("StoreManager", {"TileTags", "LootManager", "GlobalDataManager", "ABTestManager", "Macro"}));
    steps.push_back(step("TipsManager", &TipsManager::init, &TipsManager::inited, {"GlobalDataManager"}));
    steps.push_back(defsStep("DailyBonusManager", {"GlobalDataManager", "MonsterManager"}));
    steps.push_back(step("HomeworldManager", &HomeworldManager::init, &HomeworldManager::inited, {}));
    // Left out entirely in other builds, so no other row may depend on it; a dependency on it
    // would name a step that is not registered. The same holds for the step that follows.
    if (debugBuild)
        steps.push_back(defsStep("DummyPlayerTags", {"GlobalDataManager"}));
    // Its init does nothing; the step exists for its check, which asks GameServices whether the
    // loading screen is done. It thereby keeps the sequence from completing on a first run until
    // that screen has finished, even if all the data is ready sooner.
    if (firstTimePlayer)
        steps.push_back(
            step("WaitForLoadingScreen", &Main::waitForLoadingScreenInit, &Main::waitForLoadingScreenInited, {}));
    return steps;
}

void Main::registerStartupSteps(const std::vector<StartupStep>& steps) {
    // Both prepare calls come before the first registration. The rows already carry their
    // functions at this point, since the caller has built the table.
    managers::DataStartupSteps::prepare();
    managers::DefsStartupSteps::prepare();
    // Each row is copied so that the filter can change it freely while the caller's table stays as
    // it was.
    for (StartupStep row : steps) {
        // The filter is empty unless someone sets it, and calling an empty one would throw. It
        // runs before registration, so a changed name, function or dependency list is what
        // InitManager receives.
        if (s_StepFilter)
            s_StepFilter(row);
        // isStandIn is not passed on; it serves only readers of the table and the filter.
        managers::InitManager::registerStep(row.name, row.init, row.inited, row.dependencies);
    }
}

} // namespace game
