/*
 * Binds alias names found in AMF 3 data to the C++ record classes that objects under those names
 * decode into. One constant table holds the bindings, each row naming a catalogue, an alias and a
 * getter for the class information. registerClassAliases walks the whole table, registerRowsOf
 * walks it for one catalogue, and both hand their rows to the same helper, which skips rows
 * without a getter. The table never changes at run time; the effect of a call lives in the
 * runtime's class registry. Registration has to come before decoding, since data read earlier
 * finds no class for its alias.
 */
#include "managers/RegisterClassAliases.h"

#include "engine/LootCollectionTag.h"
#include "engine/LootTag.h"
#include "engine/RewardTag.h"
#include "engine/vo/BattleItemUpgradeVO.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/LootCollectionItemVO.h"
#include "engine/vo/LootRewardVO.h"
#include "engine/vo/LootTablePrius.h"
#include "engine/vo/LootTableRowPrius.h"
#include "engine/vo/LootTableVO.h"
#include "engine/vo/MonsterSpawnChanceVO.h"
#include "engine/vo/PetStatIncreaseVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/MacroValVO.h"
#include "game/Settings.h"
#include "game/vo/DemoTagVO.h"
#include "game/vo/PatchTagVO.h"
#include "managers/vo/ABTestActionVO.h"
#include "managers/vo/ABTestGroupVO.h"
#include "managers/vo/ABTestTagVO.h"
#include "managers/vo/CrmActionVO.h"
#include "managers/vo/DeviceTag.h"
#include "managers/vo/LocTokenVO.h"
#include "managers/vo/StatEventVO.h"
#include "managers/vo/StatOptionGroupVO.h"
#include "managers/vo/StatOptionVO.h"
#include "managers/vo/StatVO.h"
#include "managers/vo/UIButtonSoundVO.h"
#include "managers/vo/UIImageAssetVO.h"
#include "rt/lang/ClassRegistry.h"
#include "utils/vo/RollDataVO.h"

namespace managers {

namespace {

using ClassAliasRow = RegisterClassAliases::ClassAliasRow;

// A row whose record type a later part of the game builds: until then its
// objects restore as dynamic objects that keep the alias and write it back.
constexpr RegisterClassAliases::ClassInfoGetter kPending = nullptr;

// Every registration in order, grouped by the catalogue that makes it. Some
// aliases appear under several catalogues; they name one record type each.
// "String" needs no class (the AMF 3 reader keeps text as the runtime's own
// values), and the runtime's point, rectangle and sound types are registered
// by the animation library.
constexpr ClassAliasRow kClassAliasRows[] = {
    // RegisterClassAliases
    {"RegisterClassAliases", "String", kPending},
    {"RegisterClassAliases", "com.vexmoor.engine.vo.UnlockVO", kPending},
    // LocalNotificationManager
    {"LocalNotificationManager", "com.vexmoor.managers.vo.NotificationTagVO", kPending},
    {"LocalNotificationManager", "com.vexmoor.managers.vo.NotificationConditionVO", kPending},
    // FilenameTagVO
    {"FilenameTagVO", "com.vexmoor.engine.vo.FilenameTagVO", &engine::vo::FilenameTagVO::staticClassInfo},
    // LootTag
    {"LootTag", "com.vexmoor.engine.vo.PetStatIncreaseVO", &engine::vo::PetStatIncreaseVO::staticClassInfo},
    {"LootTag", "com.vexmoor.engine.vo.BattleItemUpgradeVO",
     &engine::vo::BattleItemUpgradeVO::staticClassInfo},
    {"LootTag", "com.vexmoor.engine.vo.CostVO", &engine::vo::CostVO::staticClassInfo},
    // LootCollectionTag
    {"LootCollectionTag", "com.vexmoor.engine.vo.LootCollectionItemVO",
     &engine::vo::LootCollectionItemVO::staticClassInfo},
    {"LootCollectionTag", "com.vexmoor.engine.vo.MonsterSpawnChanceVO",
     &engine::vo::MonsterSpawnChanceVO::staticClassInfo},
    // DummyPlayerTag
    {"DummyPlayerTag", "com.vexmoor.engine.DummyPlayerTag", kPending},
    // EffectTag
    {"EffectTag", "com.vexmoor.engine.EffectTag", kPending},
    {"EffectTag", "com.vexmoor.engine.vo.FilenameTagVO", &engine::vo::FilenameTagVO::staticClassInfo},
    {"EffectTag", "com.vexmoor.engine.vo.AbilityStageVO", kPending},
    {"EffectTag", "com.vexmoor.engine.vo.AbilityUpgradeVO", kPending},
    {"EffectTag", "com.vexmoor.engine.vo.GameplayEffectVO", kPending},
    {"EffectTag", "com.vexmoor.managers.vo.AttackMultiplierVO", kPending},
    // LevelTag
    {"LevelTag", "com.vexmoor.engine.LevelTag", kPending},
    {"LevelTag", "com.vexmoor.managers.vo.AutoTuneVO", kPending},
    {"LevelTag", "com.vexmoor.engine.vo.BackgroundTagVO", kPending},
    {"LevelTag", "com.vexmoor.engine.vo.CustomGateVO", kPending},
    {"LevelTag", "com.vexmoor.engine.vo.GlowbugGateReqVO", kPending},
    {"LevelTag", "com.vexmoor.engine.vo.LevelSwapVO", kPending},
    {"LevelTag", "com.vexmoor.engine.vo.RegionTagVO", kPending},
    {"LevelTag", "com.vexmoor.managers.vo.GameConditionVO", kPending},
    {"LevelTag", "com.vexmoor.managers.vo.SpawnTableRowVO", kPending},
    // MonsterManager
    {"MonsterManager", "com.vexmoor.engine.MonsterTag", kPending},
    {"MonsterManager", "com.vexmoor.managers.vo.IntPoint", kPending},
    {"MonsterManager", "com.vexmoor.managers.vo.MonsterModShape", kPending},
    {"MonsterManager", "Vector.IntPoint", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterEvoVO", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterSkillVO", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.SkillTriggerVO", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.SkillTriggerConditionVO", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.SkillActionVO", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterSkillEffectVO", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterStatusVO", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterStatusActionVO", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterStatusTypeVO", kPending},
    {"MonsterManager", "com.vexmoor.engine.MonsterSkinTag", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterSkinEvoVO", kPending},
    // TutorialManager
    {"TutorialManager", "com.vexmoor.managers.vo.TutorialTag", kPending},
    {"TutorialManager", "com.vexmoor.managers.vo.TutorialTarget", kPending},
    {"TutorialManager", "com.vexmoor.managers.vo.TutorialSetTag", kPending},
    {"TutorialManager", "com.vexmoor.managers.vo.GameConditionVO", kPending},
    {"TutorialManager", "com.vexmoor.managers.vo.TutorialDialogTag", kPending},
    // MonsterRarityManager
    {"MonsterRarityManager", "com.vexmoor.managers.vo.MonsterRarityTagVO", kPending},
    {"MonsterRarityManager", "com.vexmoor.managers.vo.LunarPerLevelVO", kPending},
    // TileTag
    {"TileTag", "com.vexmoor.engine.TileTag", kPending},
    {"TileTag", "com.vexmoor.engine.GroupDebugData", kPending},
    {"TileTag", "com.vexmoor.engine.vo.CostVO", &engine::vo::CostVO::staticClassInfo},
    {"TileTag", "com.vexmoor.engine.vo.TileLimitVO", kPending},
    {"TileTag", "com.vexmoor.engine.vo.CollectVO", kPending},
    {"TileTag", "com.vexmoor.engine.vo.FilenameTagVO", &engine::vo::FilenameTagVO::staticClassInfo},
    {"TileTag", "com.vexmoor.engine.vo.TileCustomColorVO", kPending},
    {"TileTag", "com.vexmoor.engine.vo.TileUpgradeVO", kPending},
    // Macro
    {"Macro", "com.vexmoor.managers.vo.MacroValVO", &game::MacroValVO::staticClassInfo},
    // Settings
    {"Settings", "com.vexmoor.game.Settings", &game::Settings::staticClassInfo},
    {"Settings", "com.vexmoor.game.vo.DemoTagVO", &game::vo::DemoTagVO::staticClassInfo},
    {"Settings", "com.vexmoor.game.vo.PatchTagVO", &game::vo::PatchTagVO::staticClassInfo},
    {"Settings", "com.vexmoor.managers.vo.CrmActionVO", &managers::vo::CrmActionVO::staticClassInfo},
    // ABTestManager
    {"ABTestManager", "com.vexmoor.managers.vo.ABTestActionVO",
     &managers::vo::ABTestActionVO::staticClassInfo},
    {"ABTestManager", "com.vexmoor.managers.vo.ABTestGroupVO", &managers::vo::ABTestGroupVO::staticClassInfo},
    {"ABTestManager", "com.vexmoor.managers.vo.ABTestTagVO", &managers::vo::ABTestTagVO::staticClassInfo},
    // BreedingManager
    {"BreedingManager", "com.vexmoor.managers.vo.BreedRuleVO", kPending},
    {"BreedingManager", "com.vexmoor.managers.vo.EggDataVO", kPending},
    {"BreedingManager", "com.vexmoor.managers.vo.MonsterOutcomeVO", kPending},
    // BuildingManager
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingTagVO", kPending},
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingItemVO", kPending},
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingUpgradeVO", kPending},
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingRewardVO", kPending},
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingPerkVO", kPending},
    {"BuildingManager", "com.vexmoor.managers.vo.CraftableUpgradeVO", kPending},
    {"BuildingManager", "com.vexmoor.managers.vo.CraftableItemPrius", kPending},
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingChargeVO", kPending},
    // ElementManager
    {"ElementManager", "com.vexmoor.managers.vo.ElementVO", kPending},
    {"ElementManager", "com.vexmoor.engine.vo.FilenameTagVO", &engine::vo::FilenameTagVO::staticClassInfo},
    // DailyBonusManager
    {"DailyBonusManager", "com.vexmoor.managers.vo.DailyBonusVO", kPending},
    {"DailyBonusManager", "com.vexmoor.managers.vo.DailyBonusItemVO", kPending},
    {"DailyBonusManager", "com.vexmoor.managers.vo.DailyBonusItemRewardsVO", kPending},
    // FeaturedManager
    {"FeaturedManager", "com.vexmoor.managers.vo.FeaturedTagVO", kPending},
    // LocalizationManager
    {"LocalizationManager", "com.vexmoor.managers.vo.LocTokenVO", &managers::vo::LocTokenVO::staticClassInfo},
    // LootManager
    {"LootManager", "com.vexmoor.engine.LootTag", &engine::LootTag::staticClassInfo},
    {"LootManager", "com.vexmoor.engine.vo.BattleItemUpgradeVO",
     &engine::vo::BattleItemUpgradeVO::staticClassInfo},
    {"LootManager", "com.vexmoor.engine.vo.CostVO", &engine::vo::CostVO::staticClassInfo},
    {"LootManager", "com.vexmoor.engine.LootCollectionTag", &engine::LootCollectionTag::staticClassInfo},
    {"LootManager", "LootManager.LootTablePrius", &engine::vo::LootTablePrius::staticClassInfo},
    {"LootManager", "Vector.LootTablePrius", kPending},
    {"LootManager", "LootManager.LootTableRowVO", &engine::vo::LootTableRowPrius::staticClassInfo},
    {"LootManager", "Vector.LootTableRowVO", kPending},
    {"LootManager", "LootManager.LootTableVO", &engine::vo::LootTableVO::staticClassInfo},
    {"LootManager", "Vector.<LootTableVO>", kPending},
    {"LootManager", "com.vexmoor.utils.vo.RollDataVO", &utils::vo::RollDataVO::staticClassInfo},
    {"LootManager", "com.vexmoor.managers.vo.LootRewardVO", &engine::vo::LootRewardVO::staticClassInfo},
    {"LootManager", "Vector.LootRewardVO", kPending},
    {"LootManager", "com.vexmoor.engine.RewardTag", &engine::RewardTag::staticClassInfo},
    {"LootManager", "Vector.RewardTag", kPending},
    {"LootManager", "com.vexmoor.game.tracked.CrystalDataVO", kPending},
    // CampaignManager
    {"CampaignManager", "com.vexmoor.managers.CampaignMapPlanetVO", kPending},
    {"CampaignManager", "com.vexmoor.engine.CampaignPlanetTag", kPending},
    {"CampaignManager", "com.vexmoor.engine.BattleFormationTag", kPending},
    {"CampaignManager", "com.vexmoor.managers.SpawnInfoDynamicElementVO", kPending},
    {"CampaignManager", "com.vexmoor.managers.SpawnInfoVO", kPending},
    {"CampaignManager", "com.vexmoor.engine.CampaignBattleTag", kPending},
    {"CampaignManager", "com.vexmoor.engine.BattleBackgroundVO", kPending},
    {"CampaignManager", "com.vexmoor.managers.vo.CampaignManagerSettingsVO", kPending},
    {"CampaignManager", "flash.geom.Point", kPending},
    // AllianceManager
    {"AllianceManager", "com.vexmoor.game.challenge.ChallengePlanetLocationTag", kPending},
    {"AllianceManager", "com.vexmoor.game.challenge.ChallengePlanetTag", kPending},
    {"AllianceManager", "com.vexmoor.game.challenge.ChallengeBattleTag", kPending},
    // ReferralManager
    {"ReferralManager", "com.vexmoor.managers.vo.ReferralRewardTag", kPending},
    // SkillPointManager
    {"SkillPointManager", "com.vexmoor.engine.SkillPointTag", kPending},
    {"SkillPointManager", "com.vexmoor.managers.vo.GameConditionVO", kPending},
    // TalismanManager
    {"TalismanManager", "com.vexmoor.engine.TalismanRecipeTag", kPending},
    {"TalismanManager", "com.vexmoor.engine.TalismanTypeTag", kPending},
    {"TalismanManager", "com.vexmoor.engine.TalismanNameTag", kPending},
    {"TalismanManager", "com.vexmoor.game.tracked.TalismanDataVO", kPending},
    {"TalismanManager", "com.vexmoor.game.tracked.TalismanCrystalDataVO", kPending},
    // SoundManager
    {"SoundManager", "com.vexmoor.managers.vo.SoundObjVO", kPending},
    {"SoundManager", "com.vexmoor.managers.vo.SoundTagVO", kPending},
    {"SoundManager", "com.vexmoor.managers.vo.ChannelObjVO", kPending},
    {"SoundManager", "com.vexmoor.managers.vo.AudioBankVO", kPending},
    {"SoundManager", "com.vexmoor.managers.vo.SoundCategoryVO", kPending},
    {"SoundManager", "com.vexmoor.managers.vo.AudioBankChunkVO", kPending},
    {"SoundManager", "flash.media.Sound", kPending},
    // StatsManager
    {"StatsManager", "com.vexmoor.managers.vo.StatEventVO", &managers::vo::StatEventVO::staticClassInfo},
    {"StatsManager", "com.vexmoor.managers.vo.StatOptionGroupVO",
     &managers::vo::StatOptionGroupVO::staticClassInfo},
    {"StatsManager", "com.vexmoor.managers.vo.StatOptionVO", &managers::vo::StatOptionVO::staticClassInfo},
    {"StatsManager", "com.vexmoor.managers.vo.StatVO", &managers::vo::StatVO::staticClassInfo},
    // StoreManager
    {"StoreManager", "com.vexmoor.managers.vo.StoreTabVO", kPending},
    {"StoreManager", "com.vexmoor.managers.vo.StoreItemVO", kPending},
    {"StoreManager", "com.vexmoor.managers.vo.GameConditionVO", kPending},
    {"StoreManager", "com.vexmoor.managers.vo.CostVectorVO", kPending},
    {"StoreManager", "com.vexmoor.managers.vo.GameConditionVectorVO", kPending},
    {"StoreManager", "com.vexmoor.game.vo.StoreTabItemVO", kPending},
    {"StoreManager", "com.vexmoor.managers.vo.StoreItemDiscountVO", kPending},
    // TimeLengthVO
    {"TimeLengthVO", "com.vexmoor.engine.vo.TimeLengthVO", &engine::vo::TimeLengthVO::staticClassInfo},
    // TipsManager
    {"TipsManager", "com.vexmoor.managers.vo.GameplayTipVO", kPending},
    // UIManager
    {"UIManager", "com.vexmoor.managers.vo.UIImageAssetVO", &managers::vo::UIImageAssetVO::staticClassInfo},
    {"UIManager", "com.vexmoor.engine.vo.FilenameTagVO", &engine::vo::FilenameTagVO::staticClassInfo},
    {"UIManager", "com.vexmoor.managers.vo.UIButtonSoundVO", &managers::vo::UIButtonSoundVO::staticClassInfo},
    // Playfield
    {"Playfield", "com.vexmoor.engine.vo.PlayfieldPriusVO", kPending},
    {"Playfield", "com.vexmoor.engine.vo.AssetPriusVO", kPending},
    {"Playfield", "com.vexmoor.engine.vo.TilePriusVO", kPending},
    {"Playfield", "com.vexmoor.engine.vo.GameObjPriusVO", kPending},
    {"Playfield", "com.vexmoor.engine.vo.MonsterGameDataVO", kPending},
    {"Playfield", "com.vexmoor.engine.vo.MoonGameDataVO", kPending},
    {"Playfield", "com.vexmoor.engine.vo.PathGameDataVO", kPending},
    {"Playfield", "com.vexmoor.engine.vo.RectGameDataVO", kPending},
    {"Playfield", "com.vexmoor.engine.vo.TileGameDataVO", kPending},
    // DeviceCapabilitiesManager
    {"DeviceCapabilitiesManager", "com.vexmoor.managers.vo.DeviceTag",
     &managers::vo::DeviceTag::staticClassInfo},
    // ChallengeManager
    {"ChallengeManager", "com.vexmoor.managers.vo.ChallengeTag", kPending},
    {"ChallengeManager", "com.vexmoor.managers.vo.TournamentTag", kPending},
    {"ChallengeManager", "com.vexmoor.managers.vo.ChallengeActionVO", kPending},
    {"ChallengeManager", "com.vexmoor.managers.vo.TournamentOrderTag", kPending},
    // MPTournamentManager
    {"MPTournamentManager", "com.vexmoor.engine.TournamentRewardTag", kPending},
    {"MPTournamentManager", "com.vexmoor.engine.TournamentRestrictionTag", kPending},
    // PlayerTitleManager
    {"PlayerTitleManager", "com.vexmoor.managers.vo.PlayerTitle", kPending},
    // SpecialEventsManager
    {"SpecialEventsManager", "com.vexmoor.managers.vo.SpecialEventTag", kPending},
    {"SpecialEventsManager", "com.vexmoor.managers.vo.SpecialEventStateVO", kPending},
};

// Both public registration methods end here, so the rule for pending rows is kept in one place.
// The alias is the name written in the data, not the C++ name: "LootManager.LootTableRowVO" binds
// to LootTableRowPrius, and "com.vexmoor.managers.vo.MacroValVO" to game::MacroValVO. A C++ class
// can therefore be renamed or moved as long as its row follows, while a changed alias string no
// longer matches objects already stored under the old name.
void registerClassAliasRow(const ClassAliasRow& row) {
    // A pending row has a null getter, and calling through a null function pointer is undefined,
    // so this test must stay ahead of the call. To bring a pending record to life, replace
    // kPending in every row with its alias. GameConditionVO, for example, stands under LevelTag,
    // TutorialManager, SkillPointManager and StoreManager: with just the LevelTag row filled in, a
    // full registration would bind it, but registerRowsOf("StoreManager") would still skip it.
    if (row.classInfo)
        rt::registerClassAlias(std::string(row.alias), row.classInfo());
}

} // namespace

// Gives read access to the table itself, pending rows and repeats included, without registering
// anything. A reader must test classInfo before calling it, because many rows carry null. It also
// must not take an alias as a unique key: FilenameTagVO occurs five times, under FilenameTagVO,
// EffectTag, TileTag, ElementManager and UIManager. The pair of catalogue and alias is what tells
// such rows apart.
std::span<const RegisterClassAliases::ClassAliasRow> RegisterClassAliases::rows() {
    // The span takes its length from the array, so a new row is seen here and in both loops below
    // with no count to update. Nothing is copied: the span points at a constant with static
    // storage, so it stays valid for the whole run and may be kept by the caller.
    return kClassAliasRows;
}

// Registers the complete table in row order and keeps no record of having done so, so a second
// call repeats every registration. Repeats also happen within a single pass: the CostVO alias is
// registered under LootTag, then TileTag, then LootManager. Because these rows share one getter,
// it does not matter which comes last. Keep that so when adding a row: two rows with the same
// alias but different classes would make the result depend on their order.
void RegisterClassAliases::registerClassAliases() {
    // Pending rows are visited too and dropped by the helper, so a full pass binds fewer aliases
    // than the table has rows. Of the 16 LootManager rows, for example, 10 have a getter and are
    // registered; the five Vector rows and the CrystalDataVO row are passed over. The getters run
    // here, during the pass, and not when the constant table is set up, which needs nothing but
    // their addresses.
    for (const ClassAliasRow& row : kClassAliasRows)
        registerClassAliasRow(row);
}

// Registers the aliases of a single catalogue, for callers that need just that part of the table.
// This is why a shared alias is repeated under each catalogue that uses it:
// registerRowsOf("UIManager") binds FilenameTagVO by itself, without the FilenameTagVO catalogue
// having been registered first. A row that looks redundant in a full pass is still needed here, so
// removing it would leave its catalogue incomplete.
void RegisterClassAliases::registerRowsOf(std::string_view catalogue) {
    // The scan covers the whole table instead of stopping after the first matching group. The
    // result therefore does not depend on a catalogue's rows standing next to each other, and a
    // row added further down under the same catalogue name is still found. The grouping in the
    // table serves the reader, not this loop.
    for (const ClassAliasRow& row : kClassAliasRows) {
        // The catalogue must match exactly, including case. A catalogue is not the class of the
        // same name: "LootTag" selects PetStatIncreaseVO, BattleItemUpgradeVO and CostVO, while
        // the alias of LootTag itself is bound by the "LootManager" rows. An unknown name selects
        // nothing, and "Playfield" selects nine rows that are all pending; in both cases nothing
        // is registered and the caller gets no sign of it.
        if (row.catalogue == catalogue)
            registerClassAliasRow(row);
    }
}

} // namespace managers
