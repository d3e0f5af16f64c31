/*
 * Ties the alias names that serialized records carry to the runtime class descriptions of the C++
 * records, through one constant table of catalogue, alias and getter. Two functions register from
 * it: registerClassAliases walks the whole table, registerRowsOf picks the rows of one catalogue.
 * Both use registerClassAliasRow to reach the runtime's registry, except that the full walk leaves
 * the playfield's group to engine::Playfield. No function here keeps state between calls, so the
 * lasting effect lies in that registry. A catalogue's aliases have to be registered before its
 * data is read, or its records come back without their classes.
 */
#include "managers/session/RegisterClassAliases.h"
#include "managers/events/vo/FeaturedTagVO.h"
#include "managers/loot/vo/DailyBonusVO.h"

#include "engine/app/LocTokenVO.h"
#include "engine/app/Settings.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/SkillPointTag.h"
#include "engine/creatures/TalismanNameTag.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/TalismanTypeTag.h"
#include "engine/creatures/vo/AbilityStageVO.h"
#include "engine/creatures/vo/AbilityUpgradeVO.h"
#include "engine/creatures/vo/AttackMultiplierVO.h"
#include "engine/creatures/vo/BattleItemUpgradeVO.h"
#include "engine/creatures/vo/BreedRuleVO.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/GameplayEffectVO.h"
#include "engine/creatures/vo/LunarPerLevelVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/creatures/vo/MonsterOutcomeVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillEffectVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/MonsterSkinEvoVO.h"
#include "engine/creatures/vo/MonsterSpawnChanceVO.h"
#include "engine/creatures/vo/MonsterStatusActionVO.h"
#include "engine/creatures/vo/MonsterStatusTypeVO.h"
#include "engine/creatures/vo/MonsterStatusVO.h"
#include "engine/creatures/vo/PetStatIncreaseVO.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "engine/creatures/vo/SkillTriggerConditionVO.h"
#include "engine/creatures/vo/SkillTriggerVO.h"
#include "engine/creatures/vo/SpawnInfoDynamicElementVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/creatures/vo/SpawnTableRowVO.h"
#include "engine/defs/BattleBackgroundVO.h"
#include "engine/defs/BattleFormationTag.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/DummyPlayerTag.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/loot/LootCollectionItemVO.h"
#include "engine/defs/loot/LootCollectionTag.h"
#include "engine/defs/loot/LootRewardVO.h"
#include "engine/defs/loot/LootTablePrius.h"
#include "engine/defs/loot/LootTableRowPrius.h"
#include "engine/defs/loot/LootTableVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "engine/defs/loot/TournamentRewardTag.h"
#include "engine/defs/vo/AutoTuneVO.h"
#include "engine/defs/vo/BackgroundTagVO.h"
#include "engine/defs/vo/BuildingChargeVO.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingPerkVO.h"
#include "engine/defs/vo/BuildingRewardVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CollectVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/CraftableItemPrius.h"
#include "engine/defs/vo/CraftableUpgradeVO.h"
#include "engine/defs/vo/CrmActionVO.h"
#include "engine/defs/vo/CustomGateVO.h"
#include "engine/defs/vo/DemoTagVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/GlowbugGateReqVO.h"
#include "engine/defs/vo/IntPoint.h"
#include "engine/defs/vo/LevelSwapVO.h"
#include "engine/defs/vo/PatchTagVO.h"
#include "engine/defs/vo/RegionTagVO.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/defs/vo/TileCustomColorVO.h"
#include "engine/defs/vo/TileLimitVO.h"
#include "engine/defs/vo/TileUpgradeVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/defs/vo/UnlockVO.h"
#include "engine/objects/EffectTag.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/playfield/vo/PlayfieldPriusVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/GroupDebugData.h"
#include "managers/assets/vo/UIButtonSoundVO.h"
#include "managers/assets/vo/UIImageAssetVO.h"
#include "managers/challenge/ChallengeBattleTag.h"
#include "managers/challenge/ChallengePlanetLocationTag.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/combat/vo/CampaignManagerSettingsVO.h"
#include "managers/combat/vo/CampaignMapPlanetVO.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/combat/vo/StartBattleActionVO.h"
#include "managers/combat/vo/TournamentOrderTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/events/vo/GameConditionVectorVO.h"
#include "managers/events/vo/NotificationConditionVO.h"
#include "managers/events/vo/NotificationTagVO.h"
#include "managers/events/vo/SpecialEventTag.h"
#include "managers/session/vo/ABTestActionVO.h"
#include "managers/session/vo/ABTestGroupVO.h"
#include "managers/session/vo/ABTestTagVO.h"
#include "managers/session/vo/DeviceTag.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/session/vo/StatOptionGroupVO.h"
#include "managers/session/vo/StatOptionVO.h"
#include "managers/session/vo/StatVO.h"
#include "managers/sound/vo/AudioBankChunkVO.h"
#include "managers/sound/vo/AudioBankVO.h"
#include "managers/sound/vo/ChannelObjVO.h"
#include "managers/sound/vo/SoundCategoryVO.h"
#include "managers/sound/vo/SoundObjVO.h"
#include "managers/sound/vo/SoundTagVO.h"
#include "managers/store/vo/CostVectorVO.h"
#include "managers/store/vo/StoreItemDiscountVO.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "managers/ui/vo/ReferralRewardTag.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "managers/events/vo/TutorialSetTag.h"
#include "managers/events/vo/TutorialTag.h"
#include "managers/events/vo/TutorialTarget.h"
#include "reel/mold/PointRecord.h"
#include "rt/audio/Sound.h"
#include "rt/lang/ClassRegistry.h"
#include "utils/vo/RollDataVO.h"

namespace managers {

namespace {

using ClassAliasRow = RegisterClassAliases::ClassAliasRow;

// A row whose record type a later part of the game builds: until then its
// objects restore as dynamic objects that keep the alias and write it back.
constexpr RegisterClassAliases::ClassInfoGetter kPending = nullptr;
// Marks the one group that registerClassAliases does not register row by row. The text has to
// match the first field of the nine playfield rows exactly, capitals included. If the two drifted
// apart, the full walk would never call engine::Playfield::registerClassAliases and would register
// those nine rows from the table like the rest. registerRowsOf does not consult this constant.
// Because it is a string view, the comparison is one of contents, not of addresses.
constexpr std::string_view kPlayfieldCatalogue = "Playfield";

// Every registration in order, grouped by the catalogue that makes it. Some
// aliases appear under several catalogues; they name one record type each.
// "String" needs no class (the AMF 3 reader keeps text as the runtime's own
// values), and the runtime's point and rectangle types are registered by the
// animation library.
constexpr ClassAliasRow kClassAliasRows[] = {
    // RegisterClassAliases
    {"RegisterClassAliases", "String", kPending},
    {"RegisterClassAliases", "com.vexmoor.engine.vo.UnlockVO", &engine::vo::UnlockVO::staticClassInfo},
    // LocalNotificationManager
    {"LocalNotificationManager", "com.vexmoor.managers.vo.NotificationTagVO",
     &managers::vo::NotificationTagVO::staticClassInfo},
    {"LocalNotificationManager", "com.vexmoor.managers.vo.NotificationConditionVO",
     &managers::vo::NotificationConditionVO::staticClassInfo},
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
    {"DummyPlayerTag", "com.vexmoor.engine.DummyPlayerTag", &engine::DummyPlayerTag::staticClassInfo},
    // EffectTag
    {"EffectTag", "com.vexmoor.engine.EffectTag", &engine::EffectTag::staticClassInfo},
    {"EffectTag", "com.vexmoor.engine.vo.FilenameTagVO", &engine::vo::FilenameTagVO::staticClassInfo},
    {"EffectTag", "com.vexmoor.engine.vo.AbilityStageVO", &engine::vo::AbilityStageVO::staticClassInfo},
    {"EffectTag", "com.vexmoor.engine.vo.AbilityUpgradeVO", &engine::vo::AbilityUpgradeVO::staticClassInfo},
    {"EffectTag", "com.vexmoor.engine.vo.GameplayEffectVO", &engine::vo::GameplayEffectVO::staticClassInfo},
    {"EffectTag", "com.vexmoor.managers.vo.AttackMultiplierVO",
     &managers::vo::AttackMultiplierVO::staticClassInfo},
    // LevelTag
    {"LevelTag", "com.vexmoor.engine.LevelTag", &engine::LevelTag::staticClassInfo},
    {"LevelTag", "com.vexmoor.managers.vo.AutoTuneVO", &managers::vo::AutoTuneVO::staticClassInfo},
    {"LevelTag", "com.vexmoor.engine.vo.BackgroundTagVO", &engine::vo::BackgroundTagVO::staticClassInfo},
    {"LevelTag", "com.vexmoor.engine.vo.CustomGateVO", &engine::vo::CustomGateVO::staticClassInfo},
    {"LevelTag", "com.vexmoor.engine.vo.GlowbugGateReqVO", &engine::vo::GlowbugGateReqVO::staticClassInfo},
    {"LevelTag", "com.vexmoor.engine.vo.LevelSwapVO", &engine::vo::LevelSwapVO::staticClassInfo},
    {"LevelTag", "com.vexmoor.engine.vo.RegionTagVO", &engine::vo::RegionTagVO::staticClassInfo},
    {"LevelTag", "com.vexmoor.managers.vo.GameConditionVO", &managers::vo::GameConditionVO::staticClassInfo},
    {"LevelTag", "com.vexmoor.managers.vo.SpawnTableRowVO", &managers::vo::SpawnTableRowVO::staticClassInfo},
    // MonsterManager
    {"MonsterManager", "com.vexmoor.engine.MonsterTag", &engine::MonsterTag::staticClassInfo},
    {"MonsterManager", "com.vexmoor.managers.vo.IntPoint", &managers::vo::IntPoint::staticClassInfo},
    {"MonsterManager", "com.vexmoor.managers.vo.MonsterModShape",
     &managers::vo::MonsterModShape::staticClassInfo},
    {"MonsterManager", "Vector.IntPoint", kPending},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterEvoVO", &engine::vo::MonsterEvoVO::staticClassInfo},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterSkillVO", &engine::vo::MonsterSkillVO::staticClassInfo},
    {"MonsterManager", "com.vexmoor.engine.vo.SkillTriggerVO", &engine::vo::SkillTriggerVO::staticClassInfo},
    {"MonsterManager", "com.vexmoor.engine.vo.SkillTriggerConditionVO",
     &engine::vo::SkillTriggerConditionVO::staticClassInfo},
    {"MonsterManager", "com.vexmoor.engine.vo.SkillActionVO", &engine::vo::SkillActionVO::staticClassInfo},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterSkillEffectVO",
     &engine::vo::MonsterSkillEffectVO::staticClassInfo},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterStatusVO",
     &engine::vo::MonsterStatusVO::staticClassInfo},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterStatusActionVO",
     &engine::vo::MonsterStatusActionVO::staticClassInfo},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterStatusTypeVO",
     &engine::vo::MonsterStatusTypeVO::staticClassInfo},
    {"MonsterManager", "com.vexmoor.engine.MonsterSkinTag", &engine::MonsterSkinTag::staticClassInfo},
    {"MonsterManager", "com.vexmoor.engine.vo.MonsterSkinEvoVO",
     &engine::vo::MonsterSkinEvoVO::staticClassInfo},
    // TutorialManager
    {"TutorialManager", "com.vexmoor.managers.vo.TutorialTag", &managers::vo::TutorialTag::staticClassInfo},
    {"TutorialManager", "com.vexmoor.managers.vo.TutorialTarget",
     &managers::vo::TutorialTarget::staticClassInfo},
    {"TutorialManager", "com.vexmoor.managers.vo.TutorialSetTag",
     &managers::vo::TutorialSetTag::staticClassInfo},
    {"TutorialManager", "com.vexmoor.managers.vo.GameConditionVO",
     &managers::vo::GameConditionVO::staticClassInfo},
    {"TutorialManager", "com.vexmoor.managers.vo.TutorialDialogTag",
     &managers::vo::TutorialDialogTag::staticClassInfo},
    // MonsterRarityManager
    {"MonsterRarityManager", "com.vexmoor.managers.vo.MonsterRarityTagVO",
     &managers::vo::MonsterRarityTagVO::staticClassInfo},
    {"MonsterRarityManager", "com.vexmoor.managers.vo.LunarPerLevelVO",
     &managers::vo::LunarPerLevelVO::staticClassInfo},
    // TileTag
    {"TileTag", "com.vexmoor.engine.TileTag", &engine::TileTag::staticClassInfo},
    {"TileTag", "com.vexmoor.engine.GroupDebugData", &engine::GroupDebugData::staticClassInfo},
    {"TileTag", "com.vexmoor.engine.vo.CostVO", &engine::vo::CostVO::staticClassInfo},
    {"TileTag", "com.vexmoor.engine.vo.TileLimitVO", &engine::vo::TileLimitVO::staticClassInfo},
    {"TileTag", "com.vexmoor.engine.vo.CollectVO", &engine::vo::CollectVO::staticClassInfo},
    {"TileTag", "com.vexmoor.engine.vo.FilenameTagVO", &engine::vo::FilenameTagVO::staticClassInfo},
    {"TileTag", "com.vexmoor.engine.vo.TileCustomColorVO", &engine::vo::TileCustomColorVO::staticClassInfo},
    {"TileTag", "com.vexmoor.engine.vo.TileUpgradeVO", &engine::vo::TileUpgradeVO::staticClassInfo},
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
    {"BreedingManager", "com.vexmoor.managers.vo.BreedRuleVO", &managers::vo::BreedRuleVO::staticClassInfo},
    {"BreedingManager", "com.vexmoor.managers.vo.EggDataVO", &managers::vo::EggDataVO::staticClassInfo},
    {"BreedingManager", "com.vexmoor.managers.vo.MonsterOutcomeVO",
     &managers::vo::MonsterOutcomeVO::staticClassInfo},
    // BuildingManager
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingTagVO",
     &managers::vo::BuildingTagVO::staticClassInfo},
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingItemVO",
     &managers::vo::BuildingItemVO::staticClassInfo},
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingUpgradeVO",
     &managers::vo::BuildingUpgradeVO::staticClassInfo},
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingRewardVO",
     &managers::vo::BuildingRewardVO::staticClassInfo},
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingPerkVO",
     &managers::vo::BuildingPerkVO::staticClassInfo},
    {"BuildingManager", "com.vexmoor.managers.vo.CraftableUpgradeVO",
     &engine::vo::CraftableUpgradeVO::staticClassInfo},
    {"BuildingManager", "com.vexmoor.managers.vo.CraftableItemPrius",
     &managers::prius::CraftableItemPrius::staticClassInfo},
    {"BuildingManager", "com.vexmoor.managers.vo.BuildingChargeVO",
     &managers::vo::BuildingChargeVO::staticClassInfo},
    // ElementManager
    {"ElementManager", "com.vexmoor.managers.vo.ElementVO", &managers::vo::ElementVO::staticClassInfo},
    {"ElementManager", "com.vexmoor.engine.vo.FilenameTagVO", &engine::vo::FilenameTagVO::staticClassInfo},
    // DailyBonusManager
    {"DailyBonusManager", "com.vexmoor.managers.vo.DailyBonusVO",
     &managers::vo::DailyBonusVO::staticClassInfo},
    {"DailyBonusManager", "com.vexmoor.managers.vo.DailyBonusItemVO",
     &managers::vo::DailyBonusItemVO::staticClassInfo},
    {"DailyBonusManager", "com.vexmoor.managers.vo.DailyBonusItemRewardsVO",
     &managers::vo::DailyBonusItemRewardsVO::staticClassInfo},
    // FeaturedManager
    {"FeaturedManager", "com.vexmoor.managers.vo.FeaturedTagVO",
     &managers::vo::FeaturedTagVO::staticClassInfo},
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
    {"LootManager", "com.vexmoor.game.tracked.CrystalDataVO", &game::tracked::CrystalDataVO::staticClassInfo},
    // CampaignManager
    {"CampaignManager", "com.vexmoor.managers.CampaignMapPlanetVO",
     &managers::vo::CampaignMapPlanetVO::staticClassInfo},
    {"CampaignManager", "com.vexmoor.engine.CampaignPlanetTag", &engine::CampaignPlanetTag::staticClassInfo},
    {"CampaignManager", "com.vexmoor.engine.BattleFormationTag",
     &engine::BattleFormationTag::staticClassInfo},
    {"CampaignManager", "com.vexmoor.managers.SpawnInfoDynamicElementVO",
     &managers::vo::SpawnInfoDynamicElementVO::staticClassInfo},
    {"CampaignManager", "com.vexmoor.managers.SpawnInfoVO", &managers::vo::SpawnInfoVO::staticClassInfo},
    {"CampaignManager", "com.vexmoor.engine.CampaignBattleTag", &engine::CampaignBattleTag::staticClassInfo},
    {"CampaignManager", "com.vexmoor.engine.BattleBackgroundVO",
     &engine::BattleBackgroundVO::staticClassInfo},
    {"CampaignManager", "com.vexmoor.managers.vo.CampaignManagerSettingsVO",
     &managers::vo::CampaignManagerSettingsVO::staticClassInfo},
    // The planets' battle positions: registered here, not only when the first
    // animation library loads, so that they restore as points from the start.
    {"CampaignManager", "flash.geom.Point", &reel::mold::PointRecord::staticClassInfo},
    // AllianceManager
    {"AllianceManager", "com.vexmoor.game.challenge.ChallengePlanetLocationTag",
     &managers::ChallengePlanetLocationTag::staticClassInfo},
    {"AllianceManager", "com.vexmoor.game.challenge.ChallengePlanetTag",
     &managers::ChallengePlanetTag::staticClassInfo},
    {"AllianceManager", "com.vexmoor.game.challenge.ChallengeBattleTag",
     &managers::ChallengeBattleTag::staticClassInfo},
    // ReferralManager
    {"ReferralManager", "com.vexmoor.managers.vo.ReferralRewardTag",
     &managers::vo::ReferralRewardTag::staticClassInfo},
    // SkillPointManager
    {"SkillPointManager", "com.vexmoor.engine.SkillPointTag", &engine::SkillPointTag::staticClassInfo},
    {"SkillPointManager", "com.vexmoor.managers.vo.GameConditionVO",
     &managers::vo::GameConditionVO::staticClassInfo},
    // TalismanManager
    {"TalismanManager", "com.vexmoor.engine.TalismanRecipeTag", &engine::TalismanRecipeTag::staticClassInfo},
    {"TalismanManager", "com.vexmoor.engine.TalismanTypeTag", &engine::TalismanTypeTag::staticClassInfo},
    {"TalismanManager", "com.vexmoor.engine.TalismanNameTag", &engine::TalismanNameTag::staticClassInfo},
    {"TalismanManager", "com.vexmoor.game.tracked.TalismanDataVO",
     &game::tracked::TalismanDataVO::staticClassInfo},
    {"TalismanManager", "com.vexmoor.game.tracked.TalismanCrystalDataVO",
     &game::tracked::TalismanCrystalDataVO::staticClassInfo},
    // SoundManager
    {"SoundManager", "com.vexmoor.managers.vo.SoundObjVO", &managers::vo::SoundObjVO::staticClassInfo},
    {"SoundManager", "com.vexmoor.managers.vo.SoundTagVO", &managers::vo::SoundTagVO::staticClassInfo},
    {"SoundManager", "com.vexmoor.managers.vo.ChannelObjVO", &managers::vo::ChannelObjVO::staticClassInfo},
    {"SoundManager", "com.vexmoor.managers.vo.AudioBankVO", &managers::vo::AudioBankVO::staticClassInfo},
    {"SoundManager", "com.vexmoor.managers.vo.SoundCategoryVO",
     &managers::vo::SoundCategoryVO::staticClassInfo},
    {"SoundManager", "com.vexmoor.managers.vo.AudioBankChunkVO",
     &managers::vo::AudioBankChunkVO::staticClassInfo},
    {"SoundManager", "flash.media.Sound", &rt::Sound::staticClassInfo},
    // StatsManager
    {"StatsManager", "com.vexmoor.managers.vo.StatEventVO", &managers::vo::StatEventVO::staticClassInfo},
    {"StatsManager", "com.vexmoor.managers.vo.StatOptionGroupVO",
     &managers::vo::StatOptionGroupVO::staticClassInfo},
    {"StatsManager", "com.vexmoor.managers.vo.StatOptionVO", &managers::vo::StatOptionVO::staticClassInfo},
    {"StatsManager", "com.vexmoor.managers.vo.StatVO", &managers::vo::StatVO::staticClassInfo},
    // StoreManager
    {"StoreManager", "com.vexmoor.managers.vo.StoreTabVO", &managers::vo::StoreTabVO::staticClassInfo},
    {"StoreManager", "com.vexmoor.managers.vo.StoreItemVO", &managers::vo::StoreItemVO::staticClassInfo},
    {"StoreManager", "com.vexmoor.managers.vo.GameConditionVO",
     &managers::vo::GameConditionVO::staticClassInfo},
    {"StoreManager", "com.vexmoor.managers.vo.CostVectorVO", &managers::vo::CostVectorVO::staticClassInfo},
    {"StoreManager", "com.vexmoor.managers.vo.GameConditionVectorVO",
     &managers::vo::GameConditionVectorVO::staticClassInfo},
    {"StoreManager", "com.vexmoor.game.vo.StoreTabItemVO", &game::vo::StoreTabItemVO::staticClassInfo},
    {"StoreManager", "com.vexmoor.managers.vo.StoreItemDiscountVO",
     &managers::vo::StoreItemDiscountVO::staticClassInfo},
    // TimeLengthVO
    {"TimeLengthVO", "com.vexmoor.engine.vo.TimeLengthVO", &engine::vo::TimeLengthVO::staticClassInfo},
    // TipsManager
    {"TipsManager", "com.vexmoor.managers.vo.GameplayTipVO", &managers::vo::GameplayTipVO::staticClassInfo},
    // UIManager
    {"UIManager", "com.vexmoor.managers.vo.UIImageAssetVO", &managers::vo::UIImageAssetVO::staticClassInfo},
    {"UIManager", "com.vexmoor.engine.vo.FilenameTagVO", &engine::vo::FilenameTagVO::staticClassInfo},
    {"UIManager", "com.vexmoor.managers.vo.UIButtonSoundVO", &managers::vo::UIButtonSoundVO::staticClassInfo},
    // Playfield
    {"Playfield", "com.vexmoor.engine.vo.PlayfieldPriusVO", &engine::vo::PlayfieldPriusVO::staticClassInfo},
    {"Playfield", "com.vexmoor.engine.vo.AssetPriusVO", &engine::vo::AssetPriusVO::staticClassInfo},
    {"Playfield", "com.vexmoor.engine.vo.TilePriusVO", &engine::vo::TilePriusVO::staticClassInfo},
    {"Playfield", "com.vexmoor.engine.vo.GameObjPriusVO", &engine::vo::GameObjPriusVO::staticClassInfo},
    {"Playfield", "com.vexmoor.engine.vo.MonsterGameDataVO", &engine::vo::MonsterGameDataVO::staticClassInfo},
    {"Playfield", "com.vexmoor.engine.vo.MoonGameDataVO", &engine::vo::MoonGameDataVO::staticClassInfo},
    {"Playfield", "com.vexmoor.engine.vo.PathGameDataVO", &engine::vo::PathGameDataVO::staticClassInfo},
    {"Playfield", "com.vexmoor.engine.vo.RectGameDataVO", &engine::vo::RectGameDataVO::staticClassInfo},
    {"Playfield", "com.vexmoor.engine.vo.TileGameDataVO", &engine::vo::TileGameDataVO::staticClassInfo},
    // DeviceCapabilitiesManager
    {"DeviceCapabilitiesManager", "com.vexmoor.managers.vo.DeviceTag",
     &managers::vo::DeviceTag::staticClassInfo},
    // ChallengeManager
    {"ChallengeManager", "com.vexmoor.managers.vo.ChallengeTag",
     &managers::vo::ChallengeTag::staticClassInfo},
    {"ChallengeManager", "com.vexmoor.managers.vo.TournamentTag",
     &managers::vo::TournamentTag::staticClassInfo},
    {"ChallengeManager", "com.vexmoor.managers.vo.ChallengeActionVO",
     &managers::vo::StartBattleActionVO::staticClassInfo},
    {"ChallengeManager", "com.vexmoor.managers.vo.TournamentOrderTag",
     &managers::vo::TournamentOrderTag::staticClassInfo},
    // MPTournamentManager
    {"MPTournamentManager", "com.vexmoor.engine.TournamentRewardTag",
     &engine::TournamentRewardTag::staticClassInfo},
    {"MPTournamentManager", "com.vexmoor.engine.TournamentRestrictionTag",
     &engine::TournamentRestrictionTag::staticClassInfo},
    // PlayerTitleManager
    {"PlayerTitleManager", "com.vexmoor.managers.vo.PlayerTitle",
     &managers::vo::PlayerTitle::staticClassInfo},
    // SpecialEventsManager
    {"SpecialEventsManager", "com.vexmoor.managers.vo.SpecialEventTag",
     &managers::vo::SpecialEventTag::staticClassInfo},
    {"SpecialEventsManager", "com.vexmoor.managers.vo.SpecialEventStateVO",
     &managers::vo::SpecialEventStateVO::staticClassInfo},
};

// Hands one row to the runtime's class registry; both registering functions go through here. The
// alias is the name the data carries and the getter leads to the class the program builds, and the
// two need not be called the same: the alias ending in ChallengeActionVO leads to
// StartBattleActionVO, and LootManager.LootTableRowVO leads to LootTableRowPrius. A C++ record can
// therefore be renamed while its row keeps the old alias, but changing the alias cuts the link to
// data already written under it.
void registerClassAliasRow(const ClassAliasRow& row) {
    // The test has to come before the call, since calling through a null function pointer is
    // undefined behaviour. Seven rows have no getter: String, Vector.IntPoint and five Vector rows
    // of LootManager. They are passed over without a message. Giving such a row a real getter is
    // enough to make it register; no code here changes. The getter runs only at this point, so the
    // table itself holds just function addresses and can be a compile-time constant. The registry
    // call gets a std::string built from the alias, not the table's own text.
    if (row.classInfo)
        rt::registerClassAlias(std::string(row.alias), row.classInfo());
}

} // namespace

// Gives read access to the whole table without registering anything. Pending rows, repeated
// aliases and the playfield group are all included, so a caller after the aliases that have a
// class must test classInfo and expect to meet the same alias more than once. The FilenameTagVO
// alias, for instance, appears five times: under FilenameTagVO, EffectTag, TileTag, ElementManager
// and UIManager.
std::span<const RegisterClassAliases::ClassAliasRow> RegisterClassAliases::rows() {
    // The span takes its length from the array type, so adding or removing a row leaves no count
    // to update. No row is copied: the span points at an array with static storage duration, so it
    // stays valid until the program ends, and its const element type keeps callers from writing to
    // the table.
    return kClassAliasRows;
}

// Registers the aliases of all catalogues in table order: the groups from RegisterClassAliases to
// UIManager, then the playfield through its own function, then the groups from
// DeviceCapabilitiesManager to SpecialEventsManager. An alias that stands under several catalogues
// is handed over once for each row. GameConditionVO, for example, goes in four times, for
// LevelTag, TutorialManager, SkillPointManager and StoreManager. Those rows share one getter, so
// it makes no difference which of them comes last; a new row that repeats an alias has to keep to
// this.
void RegisterClassAliases::registerClassAliases() {
    // Limits the playfield to one call in a walk. The flag is a plain local, so a second call of
    // this function calls the playfield again, just as it registers the other rows again. It has
    // to stand outside the loop: declared inside, it would be false at every row and the
    // playfield's function would run nine times.
    bool playfieldRegistered = false;
    // The loop does not need the playfield rows to stand together. The first one it meets decides
    // when the playfield is called, so moving that group within the table also moves the call
    // relative to the other catalogues, and a table without such rows would not call the playfield
    // at all.
    for (const ClassAliasRow& row : kClassAliasRows) {
        // The level records are the playfield's to register, once, in their order.
        if (row.catalogue == kPlayfieldCatalogue) {
            // True at the first playfield row, PlayfieldPriusVO, and false at the eight that
            // follow, from AssetPriusVO to TileGameDataVO. The call stands for the whole group;
            // the row at hand is only the trigger, and its alias and getter are not read here.
            // Whether this walk registers a playfield row newly added to the table is therefore
            // decided inside engine::Playfield::registerClassAliases, not by this loop.
            if (!playfieldRegistered)
                engine::Playfield::registerClassAliases();
            // Written at each playfield row, though only the first write changes the value. It
            // comes after the call, and an exception from that call leaves the whole function: the
            // groups before the playfield then stay registered, while those from
            // DeviceCapabilitiesManager on are not reached.
            playfieldRegistered = true;
            // Keeps all nine playfield rows, the first included, away from the registration below.
            // Without it their aliases would also be handed to the registry straight from the
            // table, on top of the playfield's own call.
            continue;
        }
        // Reached by the rows of all other catalogues. Pending rows arrive here too and are
        // dropped inside the helper, so the loop needs no test of its own. Of LootManager's
        // sixteen rows, for example, five have no getter and eleven reach the registry.
        registerClassAliasRow(row);
    }
}

// Registers the aliases of a single catalogue, without the full walk; ManagerCatalogueServices
// passes the names it is given to this function. A name that stands nowhere in the table is not
// reported, so a misspelt one shows up only later, as records restored without their class. The
// playfield gets no special treatment here: its nine rows are registered directly from the table
// and engine::Playfield is not called. Calling this twice with the same name repeats the same
// registrations.
void RegisterClassAliases::registerRowsOf(std::string_view catalogue) {
    // Runs to the end of the table even after the wanted group has passed. A catalogue's rows are
    // thus found even if they do not stand together, and they are registered in the order in which
    // the table lists them.
    for (const ClassAliasRow& row : kClassAliasRows) {
        // The whole name has to match, case included, so catalogues with similar names do not mix.
        // LootTag picks just three rows: PetStatIncreaseVO, BattleItemUpgradeVO and CostVO. The
        // alias of the LootTag record itself is not among them, because it stands under
        // LootManager. CostVO is listed under LootTag, TileTag and LootManager alike, and such
        // repeats matter here: a catalogue registered on its own gets only its own rows, so
        // removing a seeming duplicate could leave it without a record it relies on.
        if (row.catalogue == catalogue)
            registerClassAliasRow(row);
    }
}

} // namespace managers
