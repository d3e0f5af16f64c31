#pragma once

#include <array>
#include <span>
#include <string_view>

namespace managers {

// The start-up steps of the definition catalogues, for the start-up sequence
// to register after DataStartupSteps (whose "GlobalDataManager" and
// "LocalizationManager" they wait for), in this order, each waiting for the
// steps named after it:
//   "ABTestManager" (the A/B test data the catalogues' variants are chosen by)
//   "Settings", "Macro", "FeaturedManager", "MonsterRarityManager", "ElementManager",
//   "EffectTags", "SpecialEventsManager", "MonsterManager", "TileTags", "LootManager", "StoreManager", "LevelTags",
//   "CampaignManager", "ChallengeManager", "PlayerTitleManager",
//   "TalismanManager", "DummyPlayerTags", "StatsManager", "SkillPointManager", "TutorialManager"
// as far as those catalogues are built. "FilenameTagVO" is DataStartupSteps'
// own step. Each init function is synchronous, so a step is complete at the
// first test after it started, and steps whose waits are over start in
// registration order within one pass.
class DefsStartupSteps {
public:
    struct Step {
        std::string_view name;
        void (*init)();
        bool (*inited)();
        // The steps it waits for; unused places are empty.
        std::array<std::string_view, 5> dependencies;
    };

    DefsStartupSteps() = delete;

    // Registers the class aliases again (harmless), then every step.
    static void registerSteps();
    // What registerSteps does before it registers.
    static void prepare();
    // In registration order.
    static std::span<const Step> steps();
};

} // namespace managers
