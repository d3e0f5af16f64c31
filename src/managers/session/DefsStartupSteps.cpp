/*
 * Holds the table of start-up steps that load the game's definition catalogues and registers them
 * with InitManager. A row names a step, its init and done functions, and the steps it depends on.
 * registerSteps first runs prepare, which puts the class aliases and catalogue bindings in place,
 * then turns each row into a registration. Dependencies are matched by name, and some of them,
 * such as "GlobalDataManager", are steps that DataStartupSteps registers.
 */
#include "managers/session/DefsStartupSteps.h"
#include "managers/events/FeaturedManager.h"

#include "engine/app/Settings.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/defs/DummyPlayerTag.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/Macro.h"
#include "engine/objects/EffectTag.h"
#include "engine/tiles/TileTag.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/SpecialEventsManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/loot/DailyBonusManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/InitManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/StatsManager.h"
#include "managers/store/StoreManager.h"
#include "managers/ui/PlayerTitleManager.h"

#include <string>
#include <vector>

namespace managers {

namespace {

// A dependency that is itself a row stands above the row that needs it: StoreManager, for example,
// comes after TileTags, LootManager and Macro. Keep that order when adding rows. The names are
// plain strings, so the compiler does not notice a misspelt one. Catalogues with test variants
// must name "ABTestManager", because the choice between ordinary record and variant is made while
// they build their lookup tables. StoreManager has the longest list with five names, which the
// dependencies member of Step must have room for.
constexpr DefsStartupSteps::Step kDefsStartupSteps[] = {
    // The catalogues' variants are chosen from this data; nothing else
    // registers the step yet.
    {"ABTestManager", &ABTestManager::init, &ABTestManager::inited, {"GlobalDataManager"}},
    {"Settings", &game::Settings::init, &game::Settings::inited, {"GlobalDataManager"}},
    {"Macro", &game::Macro::init, &game::Macro::inited, {"GlobalDataManager", "ABTestManager"}},
    {"FeaturedManager",
     &FeaturedManager::init,
     &FeaturedManager::inited,
     {"GlobalDataManager", "ABTestManager"}},
    // Before the monster catalogue, which reads rarities while it loads.
    {"MonsterRarityManager",
     &MonsterRarityManager::init,
     &MonsterRarityManager::inited,
     {"GlobalDataManager", "LocalizationManager"}},
    {"ElementManager", &ElementManager::init, &ElementManager::inited, {"GlobalDataManager"}},
    {"EffectTags", &engine::EffectTag::init, &engine::EffectTag::inited, {"GlobalDataManager"}},
    // Before the beasts, whose breeding scarcity a running event may set.
    {"SpecialEventsManager",
     &SpecialEventsManager::init,
     &SpecialEventsManager::inited,
     {"GlobalDataManager", "ABTestManager"}},
    // Its stage costs read the rarities.
    {"MonsterManager",
     &MonsterManager::init,
     &MonsterManager::inited,
     {"LocalizationManager", "GlobalDataManager", "MonsterRarityManager", "SpecialEventsManager"}},
    {"TileTags",
     &engine::TileTag::init,
     &engine::TileTag::inited,
     {"LocalizationManager", "GlobalDataManager", "ABTestManager"}},
    {"LootManager", &LootManager::init, &LootManager::inited, {"GlobalDataManager", "ABTestManager"}},
    // Its tile items, eggs and fills read the tiles, the loot and the tuning values.
    {"StoreManager",
     &StoreManager::init,
     &StoreManager::inited0,
     {"TileTags", "LootManager", "GlobalDataManager", "ABTestManager", "Macro"}},
    {"LevelTags", &engine::LevelTag::init, &engine::LevelTag::inited, {"GlobalDataManager", "ABTestManager"}},
    {"CampaignManager",
     &CampaignManager::init,
     &CampaignManager::inited,
     {"LocalizationManager", "GlobalDataManager", "ABTestManager"}},
    {"ChallengeManager",
     &ChallengeManager::init,
     &ChallengeManager::inited,
     {"GlobalDataManager", "ABTestManager", "LootManager", "SpecialEventsManager"}},
    {"PlayerTitleManager", &PlayerTitleManager::init, &PlayerTitleManager::inited, {"LocalizationManager"}},
    {"TalismanManager",
     &TalismanManager::init,
     &TalismanManager::inited,
     {"LocalizationManager", "GlobalDataManager"}},
    {"DummyPlayerTags",
     &engine::DummyPlayerTag::init,
     &engine::DummyPlayerTag::inited,
     {"GlobalDataManager"}},
    // Without its definitions every statistics event is refused as unknown.
    {"StatsManager", &StatsManager::init, &StatsManager::inited, {"GlobalDataManager"}},
    {"SkillPointManager",
     &SkillPointManager::init,
     &SkillPointManager::inited,
     {"LocalizationManager", "GlobalDataManager"}},
    {"TutorialManager",
     &TutorialManager::init,
     &TutorialManager::inited,
     {"LocalizationManager", "GlobalDataManager"}},
    {"DailyBonusManager",
     &DailyBonusManager::init,
     &DailyBonusManager::inited,
     {"GlobalDataManager", "MonsterManager"}},
};

} // namespace

// The view points at a table with static storage, so it stays valid for the whole run. Reading it
// registers nothing and does not call prepare(); a caller that registers the rows itself has to do
// both.
std::span<const DefsStartupSteps::Step> DefsStartupSteps::steps() {
    return kDefsStartupSteps;
}

// Call this before any of the steps runs, since their init functions may read records by class
// alias or ask the lookups.
void DefsStartupSteps::prepare() {
    // DataStartupSteps::prepare makes the same call, so a start-up that uses both classes
    // registers the aliases twice, and registration has to allow for that.
    RegisterClassAliases::registerClassAliases();
    // The definitions' lookups answer from the catalogues these steps load.
    CatalogueBindings::install();
}

void DefsStartupSteps::registerSteps() {
    prepare();
    for (const DefsStartupSteps::Step& step : kDefsStartupSteps) {
        // A new list for each row, because registerStep takes it over by move at the end of the
        // pass.
        std::vector<std::string> dependencies;
        for (std::string_view dependency : step.dependencies) {
            // Unused places in a row's dependencies are empty names. They are dropped here so that
            // no step is made to wait for a step without a name: the Settings row passes on just
            // "GlobalDataManager".
            if (!dependency.empty())
                dependencies.emplace_back(dependency);
        }
        // This only records the step; the row's init function is handed over as a pointer and is
        // not called in this loop.
        InitManager::registerStep(step.name, step.init, step.inited, std::move(dependencies));
    }
}

} // namespace managers
