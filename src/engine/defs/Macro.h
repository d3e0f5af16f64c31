/*
 * Declares the lookup of tunable values: the string keys, the name index over the loaded records,
 * and static formulas for rewards, prices and sizes. Loading fills the state, with onTagEntered
 * adding a record at a time, and has to come before reads, which otherwise report an unknown name
 * and return 0. The state is shared by the static methods, so a multiplier set in one place
 * changes what getVal gives to every caller. Some lookups use raw rows and ignore that multiplier,
 * so the section a method stands in decides whether an event's scaling reaches it.
 */
#pragma once

#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/MacroValVO.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pugi {
// A forward declaration is enough because parseXML takes the node by reference. Code that calls
// parseXML has to include pugixml itself.
class xml_node;
}

namespace engine::vo {
// Used here only inside a shared_ptr in a return type, which an incomplete type allows. A caller
// that reads the costs needs the full definition.
class CostVO;
}

namespace game {

// Every tunable number of the game, read by name at the moment of use: a
// small table of doubles per name (row `index`, column `subIndex`), scaled
// by a run-time multiplier per name that special events adjust. Unknown
// names and rows or columns out of range are reported and read as 0. The
// formulas built on the values live here too (MacroFormulas.cpp).
class Macro : public engine::DefsCatalogue<Macro, MacroValVO> {
public:
    // The start-up step and the log channel in Macro.cpp spell "Macro" in literals of their own,
    // so a change here does not carry over to them.
    static constexpr std::string_view kCatalogueName = "Macro";
    // parseXML stores its list of records under this GlobalData key right before it runs the load
    // steps.
    static constexpr std::string_view kDataKey = "Macro.s_AllTags";
    // A multiplier within this distance of 1 is dropped.
    static constexpr double kDelta = 0.001;

    // The keys, spelt as the data file holds them (two constants share "seededFuel").
    // A/B tests and opponent auto-tuning
    static constexpr std::string_view AB_TEST_PRICE_ADJUST = "abTestStorePriceAdjuster";
    // Keys are compared as exact, case-sensitive strings. These two end in PVE and PVP in
    // capitals, while keys further down use "PvP" or "pvp", so a key cannot be derived from the
    // look of its neighbours.
    static constexpr std::string_view AUTO_TUNE_DAMAGE_PVE = "autoTuneDamagePVE";
    static constexpr std::string_view AUTO_TUNE_DAMAGE_PVP = "autoTuneDamagePVP";
    static constexpr std::string_view AUTO_TUNE_BEAST_LEVEL_MAX_ADJ = "autoTuneBeastLevelMaxAdj";
    static constexpr std::string_view AUTO_TUNE_BEAST_LEVEL_MIN_DELTA = "autoTuneBeastLevelMinDelta";
    // Resources, caps and starting amounts
    static constexpr std::string_view GAME_VAR_CAP_CURRENCY = "gameVarCapCurrency";
    static constexpr std::string_view GAME_VAR_CAP_FUEL = "gameVarCapFuel";
    static constexpr std::string_view GAME_VAR_CAP_GLOWBUGS = "gameVarCapGlowBug";
    static constexpr std::string_view PLAYER_SEEDED_CURRENCY = "seededCurrency";
    static constexpr std::string_view PLAYER_SEEDED_CURRENCY2 = "seededCurrency2";
    static constexpr std::string_view PLAYER_SEEDED_FUEL = "seededFuel";
    // The unit of a value stands only in its key, since getVal returns a bare double. This key
    // speaks of seconds and the next one of minutes, so combining the two needs a factor of 60.
    static constexpr std::string_view kFuelReplenishPerSecond = "fuelReplenishPerSecond";
    static constexpr std::string_view kFuelFullNotificationMinutes = "FuelFullNotificationMinutes";
    static constexpr std::string_view ENERGY_COST_HARVEST = "harvestEnergyCost";
    static constexpr std::string_view ENERGY_DAILY_FRIEND_BONUS = "energyDailyFriendBonus";
    static constexpr std::string_view kBigLunarEffectValue = "bigLunarEffectValue";
    static constexpr std::string_view kCosmicDustCollectorRate = "CosmicDustCollectorRate";
    static constexpr std::string_view kCosmicDustCollectorCap = "CosmicDustCollectorCap";
    static constexpr std::string_view ALLIANCE_START_COST_LUNAR = "allianceStartCostLunar";
    // Conversions to star gems and speed-ups
    static constexpr std::string_view kFuelToStargemCost = "fuelToStargemCost";
    static constexpr std::string_view kLunarToStarGems = "lunarToStarGems";
    static constexpr std::string_view kDustToStarGems = "dustToStarGems";
    // The exponent that totalRunesToStarGems puts on the number of runes. With an average price of
    // 10 and 4 runes, an exponent of 0.5 gives 10 * 2 = 20 instead of 40, and an exponent of 1
    // gives no discount.
    static constexpr std::string_view kRunePricePowerModifier = "RunePricePowerModifier";
    static constexpr std::string_view SPEED_UP_COST_STARGEM_BASE = "speedUpCostStarGemBase";
    static constexpr std::string_view SPEED_UP_COST_STARGEM_EXPONENT = "speedUpCostStarGemExponent";
    // Player level and experience
    static constexpr std::string_view PLAYER_XP_THRESHOLD = "playerXpThresh";
    static constexpr std::string_view kXpBattleGainFactor = "xpBattleGainFactor";
    static constexpr std::string_view XP_REWARD_BATTLE_MONSTER_CONSTANT =
        "XPReward_Battle_SinglePlayerNonNPC_Constant";
    // The constant and the multiplier of a reward are separate records, each with its own run-time
    // multiplier. An event that adjusts one of them leaves the other as it was.
    static constexpr std::string_view XP_REWARD_BATTLE_MONSTER_MULTIPLIER =
        "XPReward_Battle_SinglePlayerNonNPC_Multiplier";
    // This key differs from the monster key above only by the missing "Non". Mixing them up gives
    // no report when both records are loaded, just the wrong number.
    static constexpr std::string_view XP_REWARD_BATTLE_NPC_CONSTANT =
        "XPReward_Battle_SinglePlayerNPC_Constant";
    static constexpr std::string_view XP_REWARD_BATTLE_NPC_MULTIPLIER =
        "XPReward_Battle_SinglePlayerNPC_Multiplier";
    static constexpr std::string_view XP_REWARD_QUEST_COMPLETE_CONSTANT = "XPReward_QuestComplete_Constant";
    static constexpr std::string_view XP_REWARD_QUEST_COMPLETE_MULTIPLIER =
        "XPReward_QuestComplete_Multiplier";
    static constexpr std::string_view XP_REWARD_QUEST_COMPLETE_ROUND =
        "XPReward_QuestComplete_RoundToNearest";
    static constexpr std::string_view XP_REWARD_HARVEST = "XPReward_Harvest";
    static constexpr std::string_view XP_PER_APPOINTMENT_SECOND = "xpPerAppointmentSecond";
    static constexpr std::string_view XP_PER_LUNAR_SPENT = "xpPerLunarSpent";
    static constexpr std::string_view XP_PER_STARGEM = "xpPerStargem";
    static constexpr std::string_view kTotalControlUnlockLevel = "totalControlUnlockLevel";
    // Currency payouts
    static constexpr std::string_view CURRENCY_PAYOUT_BATTLE_MULTIPLIER =
        "LunarPayout_Battle_SinglePlayer_Multiplier";
    static constexpr std::string_view CURRENCY_PAYOUT_BATTLE_CONSTANT =
        "LunarPayout_Battle_SinglePlayer_Constant";
    // Constants that say CURRENCY mostly have keys that say "Lunar", so a search of the data file
    // should use the key text and not the constant's name.
    static constexpr std::string_view CURRENCY_PAYOUT_LEVELUP_MULTIPLIER = "LunarPayout_LevelUp_Multiplier";
    static constexpr std::string_view CURRENCY_PAYOUT_LEVELUP_CONSTANT = "LunarPayout_LevelUp_Constant";
    static constexpr std::string_view CURRENCY_PAYOUT_QUEST_MULTIPLIER =
        "LunarPayout_QuestComplete_Multiplier";
    static constexpr std::string_view CURRENCY_PAYOUT_QUEST_CONSTANT = "LunarPayout_QuestComplete_Constant";
    // Battles
    static constexpr std::string_view kBattleFuelCost = "battleFuelCost";
    static constexpr std::string_view kBattleSearchFuelCost = "battleSearchFuelCost";
    static constexpr std::string_view kBattleThirdStarTimeSeconds = "battleThirdStarTimeSeconds";
    static constexpr std::string_view kBattleSpeedAdjust = "battleSpeedAdjust";
    // The constant and its key share few words here, and the key is what the data file and the
    // error reports show.
    static constexpr std::string_view BATTLE_CHEAT_COST_HEALTH = "InstantCostPerHealth";
    static constexpr std::string_view BATTLE_CHEAT_COST_STAMINA = "InstantCostPerStamina";
    static constexpr std::string_view BATTLE_CHEAT_COST_REVIVE = "InstantCostPerReviveLevel";
    static constexpr std::string_view ONE_CLICK_HEAL_COST = "oneClickHealCosts";
    // getCampaignDifficulty throws when this record is missing, while getVal with the same key
    // would report it and return 0. The data file therefore has to hold it before any campaign
    // level is asked for.
    static constexpr std::string_view kCampaignAiDifficulty = "campaignAiDifficulty";
    static constexpr std::string_view kCampaignFuelCostMultiplier = "campaignFuelCostMultiplier";
    static constexpr std::string_view kBattleDynamicLootCrystalChance = "battleDynamicLootCrystalChance";
    static constexpr std::string_view kBattleDynamicLootCrystalLevel = "battleDynamicLootCrystalLevel";
    static constexpr std::string_view kBattleDynamicLootCrystalLevelPvp = "battleDynamicLootCrystalLevelPvp";
    static constexpr std::string_view kBattleDynamicLootEggChance = "battleDynamicLootEggChance";
    static constexpr std::string_view kBattleDynamicLootOldBattleBonusRune =
        "battleDynamicLootOldBattleBonusRune";
    static constexpr std::string_view kBattleDynamicLootOldBattleBonusRuneCap =
        "battleDynamicLootOldBattleBonusRuneCap";
    static constexpr std::string_view kBattleDynamicLootRuneChance = "battleDynamicLootRuneChance";
    static constexpr std::string_view kBattleDynamicLootStartPlanetIndex =
        "battleDynamicLootStartPlanetIndex";
    static constexpr std::string_view kBattleDynamicLootRecipeChance = "battleDynamicLootRecipeChance";
    static constexpr std::string_view kBattleDynamicLootRecipeBase = "battleDynamicLootRecipeBase";
    static constexpr std::string_view kBattleDynamicLootTalismanChance = "battleDynamicLootTalismanChance";
    static constexpr std::string_view kBattleDynamicLootTalismanBase = "battleDynamicLootTalismanBase";
    // Player against player
    static constexpr std::string_view PVP_UNLOCK_PLAYER_LEVEL = "pvpUnlockPlayerLevel";
    static constexpr std::string_view PVP_CURRENCY_INFLATION = "pvpCurrencyInflation";
    static constexpr std::string_view PVP_CURRENCY_LOSS_TABLE = "pvpCurrencyLossTable";
    // The player-against-player rewards come in two parallel sets of five keys, one for XP and one
    // for lunar: add, divider, maximum, minimum and multiplier. A change to the tuning of one set
    // does not touch the other.
    static constexpr std::string_view XP_REWARD_BATTLE_PVP_DIFFERENTIAL_ADD =
        "XPReward_Battle_PvP_BattleDifferentialAdd";
    static constexpr std::string_view XP_REWARD_BATTLE_PVP_DIFFERENTIAL_DIVIDER =
        "XPReward_Battle_PvP_BattleDifferentialDivider";
    static constexpr std::string_view XP_REWARD_BATTLE_PVP_MAX = "XPReward_Battle_PvP_Maximum";
    static constexpr std::string_view XP_REWARD_BATTLE_PVP_MIN = "XPReward_Battle_PvP_Minimum";
    static constexpr std::string_view XP_REWARD_BATTLE_PVP_MULTIPLIER = "XPReward_Battle_PvP_Multiplier";
    static constexpr std::string_view CURRENCY_REWARD_BATTLE_PVP_DIFFERENTIAL_ADD =
        "LunarPayout_Battle_PvP_BattleDifferentialAdd";
    static constexpr std::string_view CURRENCY_REWARD_BATTLE_PVP_DIFFERENTIAL_DIVIDER =
        "LunarPayout_Battle_PvP_BattleDifferentialDivider";
    static constexpr std::string_view CURRENCY_REWARD_BATTLE_PVP_MAX = "LunarPayout_Battle_PvP_Maximum";
    static constexpr std::string_view CURRENCY_REWARD_BATTLE_PVP_MIN = "LunarPayout_Battle_PvP_Minimum";
    static constexpr std::string_view CURRENCY_REWARD_BATTLE_PVP_MULTIPLIER =
        "LunarPayout_Battle_PvP_Multiplier";
    static constexpr std::string_view kPvpXpBonus = "pvpXpBonus";
    static constexpr std::string_view kPvpLunarBonus = "pvpLunarBonus";
    static constexpr std::string_view kPvpLunarBonusFromPower = "pvpLunarBonusFromPower";
    // Alliance challenges and tournaments
    static constexpr std::string_view kChallengeMapPlanetCounts = "challengeMapPlanetCounts";
    static constexpr std::string_view kChallengeFuel = "challengeFuel";
    static constexpr std::string_view kChallengeFuelCostStarGems = "challengeFuelCostStarGems";
    static constexpr std::string_view kChallengeTeamSize = "challengeTeamSize";
    static constexpr std::string_view kChallengePowerRarityMultiplierBase =
        "challengePowerRarityMultiplierBase";
    static constexpr std::string_view kChallengePowerTeamWeights = "challengePowerTeamWeights";
    // Each cup, and each tier below, is a record of its own and not a row of one table. A further
    // cup or tier would need a new constant and a matching record.
    static constexpr std::string_view kTournamentCupBronze = "TournamentCupBronze";
    static constexpr std::string_view kTournamentCupSilver = "TournamentCupSilver";
    static constexpr std::string_view kTournamentCupGold = "TournamentCupGold";
    static constexpr std::string_view kTournamentCupPlatinum = "TournamentCupPlatinum";
    static constexpr std::string_view kTournamentTier1 = "TournamentTier1";
    static constexpr std::string_view kTournamentTier2 = "TournamentTier2";
    static constexpr std::string_view kTournamentTier3 = "TournamentTier3";
    // Home world, harvest and expansion
    static constexpr std::string_view OIL_SPRINGS_AT_GAME_START = "oilSpringsOnHomeworld";
    static constexpr std::string_view OIL_SPRINGS_PER_EXPANSION = "oilSpringsPerExpansion";
    static constexpr std::string_view MAX_HOMEWORLD_EXPANSIONS = "HomeworldExpansion_Max";
    static constexpr std::string_view HOMEWORLD_EXPANSION_CURRENCY_COST = "homeworldExpansionCostCurrency";
    // landExpansionCraftableCosts throws when this record is missing, unlike a plain getVal, which
    // returns 0.
    static constexpr std::string_view HOMEWORLD_EXPANSION_MATERIAL_COSTS = "homeworldExpansionMaterialCosts";
    static constexpr std::string_view HOMEWORLD_EXPANSION_COST_MULTIPLIER = "LandExpCraftableCost_Multiplier";
    static constexpr std::string_view GLOWBUG_GATE_STARGEM_COST_PRIMARY = "glowBugGateStargemCostPrimary";
    static constexpr std::string_view GLOWBUG_GATE_STARGEM_COST_SECONDARY = "glowBugGateStargemCostSecondary";
    static constexpr std::string_view GLOWBUG_TREE_PAYOUT_CURRENCY = "glowBugTreeLunarPayout";
    static constexpr std::string_view GLOWBUG_TREE_PAYOUT_GLOWBUGS = "glowBugTreeGlowbugPayout";
    static constexpr std::string_view DROP_RATE_GLOW_BUGS = "GlowBug_DropRate";
    static constexpr std::string_view kHabitatMinimumThreshold = "HabitatMinimumThreshold";
    static constexpr std::string_view HARVEST_PAYOUT_HIGH = "Harvest_LunarPayout_High";
    static constexpr std::string_view HARVEST_PAYOUT_LOW = "Harvest_LunarPayout_Low";
    static constexpr std::string_view HARVEST_PAYOUT_MED = "Harvest_LunarPayout_Medium";
    // The drop keys form a grid: common, uncommon and rare, each with a high, low and medium
    // probability and a frequency, twelve records in all. MED in a constant is "Medium" in its
    // key, so keys cannot be built from the constants' endings.
    static constexpr std::string_view HARVEST_COMMON_PROB_HIGH = "Harvest_Common_ProbHigh";
    static constexpr std::string_view HARVEST_COMMON_PROB_LOW = "Harvest_Common_ProbLow";
    static constexpr std::string_view HARVEST_COMMON_PROB_MED = "Harvest_Common_ProbMedium";
    static constexpr std::string_view HARVEST_COMMON_FREQUENCY = "Harvest_Common_Frequency";
    static constexpr std::string_view HARVEST_UNCOMMON_PROB_HIGH = "Harvest_Uncommon_ProbHigh";
    static constexpr std::string_view HARVEST_UNCOMMON_PROB_LOW = "Harvest_Uncommon_ProbLow";
    static constexpr std::string_view HARVEST_UNCOMMON_PROB_MED = "Harvest_Uncommon_ProbMedium";
    // The key has to stay letter for letter as it stands here, because the lookup is by exact
    // text. With one letter changed to differ from the data, getVal reports an unknown var and
    // returns 0.
    static constexpr std::string_view HARVEST_UNCOMMON_FREQUENCY = "Harvest_Unommon_Frequency";
    static constexpr std::string_view HARVEST_RARE_PROB_HIGH = "Harvest_Rare_ProbHigh";
    static constexpr std::string_view HARVEST_RARE_PROB_LOW = "Harvest_Rare_ProbLow";
    static constexpr std::string_view HARVEST_RARE_PROB_MED = "Harvest_Rare_ProbMedium";
    static constexpr std::string_view HARVEST_RARE_FREQUENCY = "Harvest_Rare_Frequency";
    static constexpr std::string_view HARVEST_CURRENCY_PAYOUT_INFLATION_PER_LEVEL =
        "Harvest_LunarPayout_Inflation";
    static constexpr std::string_view kLunarJackLevelOffset = "lunarJackLevelOffset";
    static constexpr std::string_view kLunarJackBPOffset = "lunarJackBPOffset";
    static constexpr std::string_view kLunarJackCap = "lunarJackCap";
    static constexpr std::string_view kLunarJackIdlePercent = "lunarJackIdlePercent";
    static constexpr std::string_view kLunarJackSources = "lunarJackSources";
    static constexpr std::string_view kJackLootMultiplier = "jackLootMultiplier";
    // Spaceship, sectors and staff
    static constexpr std::string_view SECTOR_CURRENCY_COST_TABLE = "sectorLunarCost";
    static constexpr std::string_view SECTOR_SHIP_LEVEL_REQUIRED_TABLE = "sectorShipLevelRequired";
    // Reads the same record as PLAYER_SEEDED_FUEL, so both constants always give the same numbers,
    // and adjusting that record's multiplier moves both.
    static constexpr std::string_view SECTOR_STAR_COORDS_COST_TABLE = "seededFuel";
    static constexpr std::string_view SHIP_UPGRADE_STAFF_REQUIRED_TABLE = "shipStaffRequired";
    static constexpr std::string_view STAFF_MEMBER_COST_IN_STARGEMS = "StarGemCost_OneStaffMember";
    static constexpr std::string_view STAFF_MEMBER_COST_IN_LUNAR = "LunarCost_OneStaffMember";
    // Friend actions
    static constexpr std::string_view FRIEND_ACTION_ARMORY_CURRENCY_PAYOUT =
        "FriendAction_Armory_LunarPayout";
    // The key says "Barracks" where the constant says FEEDER, so error reports about this value
    // name the barracks.
    static constexpr std::string_view FRIEND_ACTION_FEEDER_CURRENCY_PAYOUT =
        "FriendAction_Barracks_LunarPayout";
    static constexpr std::string_view FRIEND_ACTION_BEAST_PAYOUT_CURRENCY = "FriendAction_Beast_LunarPayout";
    static constexpr std::string_view FRIEND_ACTION_FUEL_PUMP_PAYOUT_FUEL = "FriendAction_Fuel_FuelPayout";
    static constexpr std::string_view FRIEND_ACTION_GLOWBUG_TREE_PAYOUT_GLOWBUGS =
        "FriendAction_GlowBug_GlowBugPayout";
    static constexpr std::string_view FRIEND_ACTION_HARVEST_PAYOUT_CURRENCY =
        "FriendAction_Harvest_LunarPayout";
    static constexpr std::string_view FRIEND_ACTION_LABORATORY_PAYOUT_CURRENCY =
        "FriendAction_Laboratory_LunarPayout";
    static constexpr std::string_view FRIEND_ACTION_SPEED_UP = "FriendAction_SpeedUp";
    // Pets: value, health, abilities and experience
    static constexpr std::string_view BASE_MAX_PETS = "baseMaxPets";
    static constexpr std::string_view PET_VALUE_BASE = "petValueBase";
    static constexpr std::string_view PET_VALUE_MULTIPLIER = "petValueMultiplier";
    static constexpr std::string_view PET_SELL_VALUE_NUM_HARVEST_HOURS = "petSellValueNumHarvestHours";
    static constexpr std::string_view EGG_OVER_PET_SELL_VALUE_MULTIPLIER = "eggOverPetSellValueMultiplier";
    // By their keys these three rates are in seconds, while the training times further down are in
    // minutes: 1.5 minutes there compares with 90 seconds here.
    static constexpr std::string_view PET_HEALTH_REGEN_IN_SECS = "petHealthRechargeRateInSecs";
    static constexpr std::string_view PET_STAMINA_REGEN_IN_SECS = "petStaminaRechargeRateInSecs";
    static constexpr std::string_view PET_REVIVE_REGEN_IN_SECS = "petReviveRechargeRateInSecs";
    static constexpr std::string_view ABILITY_SLOT_COSTS = "StarGem_BeastAbilitySlots";
    static constexpr std::string_view INSTANT_STAT_UPGRADE = "InstantStatUpgrade";
    static constexpr std::string_view INSTANT_STAT_UPGRADE_AMOUNT = "InstantStatUpgradeAmount";
    static constexpr std::string_view BEAST_XP_MULTIPLIER = "beastXpMultiplier";
    static constexpr std::string_view BEAST_XP_BASE = "beastXpBase";
    static constexpr std::string_view OUT_OF_BATTLE_PET_XP_BASE_PERCENT = "battleXpOutOfBattleBasePercent";
    static constexpr std::string_view kXpFromMonsterPower = "xpFromMonsterPower";
    static constexpr std::string_view kBeastMaxLevelBonus = "beastMaxLevelBonus";
    static constexpr std::string_view kPetSkinRarity = "petSkinRarity";
    // Pets: training and breeding
    static constexpr std::string_view TRAINING_TICKET_COST_PER_BEAST_LEVEL_IN_STARGEMS =
        "TrainingTicketCost_PerBeastLevel";
    static constexpr std::string_view TRAINING_TIME_MIN_IN_MINS = "trainingTimeMinInMins";
    static constexpr std::string_view TRAINING_TIME_MAX_IN_MINS = "trainingTimeMaxInMins";
    static constexpr std::string_view TRAINING_TIME_MINUTES_PER_XP = "trainingTimeMinutesPerXP";
    static constexpr std::string_view TRAINING_MATERIAL_TYPE_TABLE = "trainingMaterialType";
    static constexpr std::string_view TRAINING_MATERIAL_COST_BASE_TABLE = "trainingMaterialCostBase";
    static constexpr std::string_view TRAINING_MATERIAL_COST_MULTIPLIER_TABLE =
        "trainingMaterialCostMultiplier";
    static constexpr std::string_view TRAINING_COST_BASE = "Training_LunarCost_Base";
    static constexpr std::string_view TRAINING_COST_MULTIPLIER = "Training_LunarCost_Multiplier";
    // Not to be confused with the per-beast-level ticket cost at the start of this group: the two
    // keys differ in where the underscore stands as well as in their ending, and they name
    // separate records.
    static constexpr std::string_view TRAINING_TICKET_COST_MULTIPLIER = "Training_TicketCost_Multiplier";
    static constexpr std::string_view kTrainToMaxDiscount = "Train_To_Max_Discount";
    static constexpr std::string_view BREEDING_TIME = "breedingTime";
    static constexpr std::string_view kBreedingStrongBeastWeight = "breedingStrongBeastWeight";
    // Crystals, talismans and fusion
    static constexpr std::string_view kCrystalSellValue = "crystalSellValue";
    static constexpr std::string_view kTalismanCrystalRarityPercentPower =
        "talismanCrystalRarityPercentPower";
    static constexpr std::string_view kCrystallizationCostFactor = "crystallizationCostFactor";
    static constexpr std::string_view kCrystallizationTimeMultiplier = "crystallizationTimeMultiplier";
    static constexpr std::string_view kCrystalEnhancementMaxPerEchelon = "crystalEnhancementMaxPerEchelon";
    static constexpr std::string_view kFuseCostLunarPerStatPoint = "fuseCostLunarPerStatPoint";
    static constexpr std::string_view kFusionCostMinutesByRarity = "fusionCostMinutesByRarity";
    static constexpr std::string_view kFusionHealthBonus = "fusionHealthBonus";
    static constexpr std::string_view kFusionStatBonus = "fusionStatBonus";
    static constexpr std::string_view kFusionStatBonusFromFusion = "fusionStatBonusFromFusion";
    // Loot
    static constexpr std::string_view LOOT_DROP_RATE_COLLECTION_ITEM = "lootDropRateCollectionItem";
    static constexpr std::string_view LOOT_DROP_RATE_COLLECTION_ITEM_BATTLE =
        "lootDropRateCollectionItemBattle";
    static constexpr std::string_view LOOT_DROP_RATE_COLLECTION_ITEM_DOUBLE_DROP =
        "lootDropRateCollectionItemDoubleDrop";
    static constexpr std::string_view LOOT_SUPER_DROP_CHANCE = "lootSuperDropChance";
    static constexpr std::string_view LOOT_UBER_DROP_CHANCE = "lootUberDropChance";
    // Gifts
    static constexpr std::string_view kGiftRandomChancesPerType = "GiftRandomChancesPerType";
    // The gift getters below return no rows when a key is missing, so a caller has to handle an
    // empty table. getVal on the same key would log an error and return 0.
    static constexpr std::string_view kGiftLunarThresholdsByLevel = "GiftLunarThresholdsByLevel";
    static constexpr std::string_view kGiftStargemThresholdsByLevel = "GiftStargemThresholdsByLevel";
    static constexpr std::string_view kGiftMaxStargemsPerDay = "GiftMaxStargemsPerDay";
    static constexpr std::string_view kGiftMaxGiftsPerLoad = "GiftMaxGiftsPerLoad";
    static constexpr std::string_view kGiftUpgradeValues = "GiftUpgradeValues";
    // Promotions, referrals and chat
    static constexpr std::string_view kPromotionCooldownHours = "promotionCooldownHours";
    // A std::string and not a constexpr view, so it cannot be used in constant expressions. It
    // converts to a string_view by itself when passed to getVal.
    static inline std::string kReferralTutorialLevel = "referralTutorialLevel";
    static constexpr std::string_view kGlobalChatRooms = "globalChatRooms";

    using Rows = MacroValVO::Rows;

    // What getVal reads: the record of a name and its multiplier, in one map
    // entry so that a read is one lookup.
    struct ValEntry {
        // getVal uses this pointer without a null check, so an entry must not stay in valIndex
        // without a record. onTagEntered keeps to this by setting it right after creating the
        // entry.
        std::shared_ptr<MacroValVO> tag;
        // A copy of what getMultiplier gives for the name, kept here to save getVal a second
        // lookup. Code that changes macroMultiplier has to refresh it, as adjustMultiplier does.
        double multiplier = 1;
    };
    // Together with std::equal_to<>, the is_transparent mark lets find take a string_view
    // directly, so a read with one of the key constants builds no std::string. This works because
    // the standard gives a string and a view of the same text equal hashes.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // Adds the lookup maps to the state the catalogue base already keeps, which includes the
    // inited flag that parseXML sets.
    struct State : engine::DefsState<MacroValVO> {
        std::unordered_map<std::string, ValEntry, NameHash, std::equal_to<>> valIndex;
        // Several ids may lead to one name. getValByID and adjustMultiplier go through this map,
        // so both act on the name and not on a single record.
        std::unordered_map<int32_t, std::string> idsToNames;
        // Holds just the names whose multiplier differs from 1 by kDelta or more, or was set to 0.
        // It is kept apart from valIndex so that a factor outlives the replacement of its record.
        std::unordered_map<std::string, double> macroMultiplier;
    };

    // The start-up step "Macro", after "GlobalDataManager" and "ABTestManager".
    static void registerStartupStep();
    // Adds one record to both lookup maps and picks up a multiplier already set for its name.
    // Calling it again for the same name replaces the record without losing that factor.
    static void onTagEntered(const RecordPtr& tag);

    // ---- values ----------------------------------------------------------------------
    static double getVal(std::string_view name, int32_t index = 0, int32_t subIndex = 0);
    // Finds the name first and then calls getVal, so range checks, reports and the multiplier are
    // the same as for a read by name.
    static double getValByID(int32_t id, int32_t index = 0, int32_t subIndex = 0);
    // Multiplies the value's run-time multiplier; a product within kDelta of 1 is dropped.
    static void adjustMultiplier(int32_t macroId, double multiplier);
    // One of the formulas without arguments, by name; an unknown name is
    // reported and reads as 0. Gift tables answer an Array of rows.
    static rt::Value getFuncVal(std::string_view funcName);
    // The names getFuncVal knows.
    static std::vector<std::string_view> funcNames();
    // Fills the table from XML (<vars><var><id/><name/><type/><val><val/><val2/>...</val></var></vars>).
    static void parseXML(const pugi::xml_node& xmlData);

    // ---- player level and rewards ------------------------------------------------------
    static int32_t getPlayerLevelXpThreshold(int32_t lvl);
    // Takes an offset and not a level, unlike getPlayerLevelXpThreshold. getFuncVal uses the
    // default of 0, so data that names this formula cannot choose another offset.
    static int32_t currencyPayoutPerLevelUp(int32_t levelOffset = 0);
    // Takes XP where battleCurrencyReward takes a monster level. Both are int32_t, so the compiler
    // does not notice when one is passed for the other, and the XP has to be known before the
    // call.
    static int32_t currencyPayoutPerBattle(int32_t xpAwarded);
    static int32_t battleXpReward(int32_t monsterLevel);
    static int32_t npcXpReward(int32_t monsterLevel);
    static int32_t battleCurrencyReward(int32_t monsterLevel);
    // Data can reach this formula through getFuncVal by the text in the function table in
    // Macro.cpp. Renaming the method is harmless to data as long as that text stays.
    static int32_t glowbugTreeGlowbugPayout();
    static int32_t glowbugTreeCurrencyPayout();
    // Returns a double so that a fractional chance survives; the int32_t payouts around it can
    // hold only whole amounts.
    static double getGlowbugDropChance();

    // ---- experience for spending -------------------------------------------------------
    static double getXpForStargemsSpent(int32_t stargems, int32_t playerLevel);
    // Needs no player level, in contrast to the star gem and time versions beside it.
    static double getXpForLunarSpent(double lunar);
    // The time comes first and the level second. Swapped arguments still compile, because both
    // convert to each other's type.
    static double getXpForAppointmentTime(double seconds, int32_t playerLevel);

    // ---- prices in star gems -----------------------------------------------------------
    static int32_t fuelToStarGems(int32_t fuel);
    // Also needs a level, which the fuel and dust prices do not. Amount and level are both
    // int32_t, so their order has to be checked by eye.
    static int32_t lunarToStarGems(int32_t lunar, int32_t level);
    static int32_t dustToStarGems(int32_t dust);
    // The rune price of the rarity of the rune (a loot item); 0 when that
    // rarity is unknown. Throws rt::ReferenceError for an unknown rune id.
    static int32_t runeToStarGems(int32_t runeId);
    // Rune id -> count: the average price times the number of runes raised to
    // "RunePricePowerModifier", so a batch can cost less than its runes one by one.
    static int32_t totalRunesToStarGems(const std::map<int32_t, double>& runeDictionary);

    // ---- table lookups (raw rows: no multiplier) ----------------------------------------
    static double getOneClickHealCost(int32_t time);
    // Since this section reads raw rows, adjustMultiplier on the underlying record does not change
    // the result. An event meant to shorten these times has to work in another way.
    static double getBreedTime(int32_t rarity);
    // Throws when "campaignAiDifficulty" is missing.
    static int32_t getCampaignDifficulty(int32_t level);
    // Throws when "homeworldExpansionMaterialCosts" is missing.
    static std::vector<std::shared_ptr<engine::vo::CostVO>>
    landExpansionCraftableCosts(int32_t expansionNumber);

    // ---- gift tables (raw rows; a missing key gives no rows) ------------------------------
    static Rows getStargemGiftValues();
    // Returned by value, so a caller owns its table. getFuncVal copies the rows once more into
    // runtime arrays when data asks for them by name.
    static Rows getLunarGiftValues();
    static Rows getGiftRandomChances();
    // Works on a table the caller passes in and not on a named record, so the caller decides which
    // rows are searched and whether they were scaled beforehand.
    static int32_t getPositionOfClosestValue(double value, const Rows& macroList, int32_t pos = 0);
    static int32_t getPositionOfClosestValueWithoutGoingOver(double value, const Rows& macroList,
                                                             int32_t pos = 0);

    // ---- alliance challenge sizing ---------------------------------------------------------
    static int32_t getMinChallengePlanetsForPlayerCountMetric(int32_t playerCount);
    // The lower and upper bounds are separate calls, and both have to get the same player count
    // for the range to make sense.
    static int32_t getMaxChallengePlanetsForPlayerCountMetric(int32_t playerCount);
    // From here on the input is a planet count, while the two methods above take a player count.
    // Both are int32_t, so a mix-up compiles without complaint.
    static int32_t getChallengeFuelMax(int32_t planetCount);
    static int32_t getChallengeFuelRegenPeriodMinutes(int32_t planetCount);
    static int32_t getChallengeTeamSize(int32_t planetCount);

private:
    // Reads the stored factor for onTagEntered and adjustMultiplier, which copy it into the index.
    // getVal uses that copy and does not come here.
    static double getMultiplier(std::string_view name);
};

} // namespace game
