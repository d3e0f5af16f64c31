#include "managers/DefsStartupSteps.h"

#include "engine/DummyPlayerTag.h"
#include "engine/EffectTag.h"
#include "engine/LevelTag.h"
#include "engine/TileTag.h"
#include "game/Macro.h"
#include "game/Settings.h"
#include "managers/ABTestManager.h"
#include "managers/CampaignManager.h"
#include "managers/CatalogueBindings.h"
#include "managers/ChallengeManager.h"
#include "managers/ElementManager.h"
#include "managers/InitManager.h"
#include "managers/MonsterManager.h"
#include "managers/MonsterRarityManager.h"
#include "managers/PlayerTitleManager.h"
#include "managers/RegisterClassAliases.h"
#include "managers/StatsManager.h"
#include "managers/TalismanManager.h"

#include <string>
#include <vector>

namespace managers {

namespace {

constexpr DefsStartupSteps::Step kDefsStartupSteps[] = {
    // The catalogues' variants are chosen from this data; nothing else
    // registers the step yet.
    {"ABTestManager", &ABTestManager::init, &ABTestManager::inited, {"GlobalDataManager"}},
    {"Settings", &game::Settings::init, &game::Settings::inited, {"GlobalDataManager"}},
    {"Macro", &game::Macro::init, &game::Macro::inited, {"GlobalDataManager", "ABTestManager"}},
    // Before the monster catalogue, which reads rarities while it loads.
    {"MonsterRarityManager",
     &MonsterRarityManager::init,
     &MonsterRarityManager::inited,
     {"GlobalDataManager", "LocalizationManager"}},
    {"ElementManager", &ElementManager::init, &ElementManager::inited, {"GlobalDataManager"}},
    {"EffectTags", &engine::EffectTag::init, &engine::EffectTag::inited, {"GlobalDataManager"}},
    // Its stage costs read the rarities. It would also wait for "SpecialEventsManager",
    // which has no step yet (no beast is modified by an event until it has).
    {"MonsterManager",
     &MonsterManager::init,
     &MonsterManager::inited,
     {"LocalizationManager", "GlobalDataManager", "MonsterRarityManager"}},
    {"TileTags",
     &engine::TileTag::init,
     &engine::TileTag::inited,
     {"LocalizationManager", "GlobalDataManager", "ABTestManager"}},
    {"LevelTags", &engine::LevelTag::init, &engine::LevelTag::inited, {"GlobalDataManager", "ABTestManager"}},
    {"CampaignManager",
     &CampaignManager::init,
     &CampaignManager::inited,
     {"LocalizationManager", "GlobalDataManager", "ABTestManager"}},
    // The challenges also wait for the special events and the loot service,
    // whose steps nothing registers yet: waiting for them would stall start-up.
    {"ChallengeManager",
     &ChallengeManager::init,
     &ChallengeManager::inited,
     {"GlobalDataManager", "ABTestManager"}},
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
};

} // namespace

std::span<const DefsStartupSteps::Step> DefsStartupSteps::steps() {
    return kDefsStartupSteps;
}

void DefsStartupSteps::prepare() {
    RegisterClassAliases::registerClassAliases();
    // The definitions' lookups answer from the catalogues these steps load.
    CatalogueBindings::install();
}

void DefsStartupSteps::registerSteps() {
    prepare();
    for (const DefsStartupSteps::Step& step : kDefsStartupSteps) {
        std::vector<std::string> dependencies;
        for (std::string_view dependency : step.dependencies) {
            if (!dependency.empty())
                dependencies.emplace_back(dependency);
        }
        InitManager::registerStep(step.name, step.init, step.inited, std::move(dependencies));
    }
}

} // namespace managers
