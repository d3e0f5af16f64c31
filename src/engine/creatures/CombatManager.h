#pragma once

#include "rt/Forward.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace pugi {
class xml_node;
}
namespace engine {
class Monster;
class MonsterTag;
} // namespace engine

namespace managers {

namespace vo {
class AutoTuneVO;
}

// The combat formulas and the vocabulary of combat stats, the synchronised
// random sequence and the auto-tuning of opponents' levels.
//
// Every formula works in doubles in the order written; int results truncate
// toward zero as the runtime's int() does (NaN and the infinities give 0).
// Division by zero is left to the doubles: base damage against no defense is
// infinite, and the battle clamps it.
class CombatManager {
public:
    CombatManager() = delete;

    // ---- formula constants ----
    static constexpr double kDamageCoefficient = 30;
    static constexpr double kHealthMultiplier = 2;
    static constexpr double kSpeedTime = 4;
    static constexpr double kSpeedBaseline = 20;
    static constexpr int32_t DEFAULT_BASE_STAT = 200;
    static constexpr int32_t MAX_BASE_STAT = 1000;
    static constexpr int32_t BASE_STAT_NORMALIZER = 200;
    static constexpr int32_t STAT_MAX_NORMALIZER = 500;
    static constexpr int32_t ATTACK_POWER_NORMALIZER = 200;
    static constexpr double STAT_MOD_TOTAL_POINTS = 100;
    static constexpr double NPC_BATTLE_XP_MULTIPLIER = 1.5;
    static constexpr double CATCH_RATE_KLUDGE = 1.5;
    static constexpr double BASE_CRIT_HIT_CHANCE = 0.09;
    static constexpr double BASE_ABILITY_DAMAGE_COEFF = 0.8;
    static constexpr double BASE_ABILITY_DAMAGE_EXPONENT = 0.9;
    static inline bool allowBattleTesterDamage = true;

    // ---- stats ----
    static constexpr int32_t STAT_ATTACK = 0;
    static constexpr int32_t STAT_DEFENSE = 1;
    static constexpr int32_t STAT_SPEED = 2;
    static constexpr int32_t STAT_HEALTH = 3;
    static constexpr int32_t TOTAL_STATS = 4;
    static constexpr std::array<std::string_view, 4> STAT_NAMES = {"attack", "defense", "speed", "health"};
    static constexpr int32_t BATTLE_STAT_ATTACK = 0;
    static constexpr int32_t BATTLE_STAT_DEFENSE = 1;
    static constexpr int32_t BATTLE_STAT_SPEED = 2;
    static constexpr int32_t BATTLE_STAT_HEALTH = 3;
    static constexpr int32_t BATTLE_STAT_SP_ATTACK = 4;
    static constexpr int32_t BATTLE_STAT_SP_DEFENSE = 5;
    static constexpr int32_t BATTLE_STAT_SP_STAMINA = 6;
    static constexpr int32_t BATTLE_STAT_ACCURACY = 7;
    static constexpr int32_t BATTLE_STAT_EVADE = 8;
    static constexpr int32_t BATTLE_STAT_CRITICAL_HIT = 9;
    static constexpr int32_t TOTAL_BATTLE_STATS = 10;
    static constexpr std::array<std::string_view, 10> BATTLE_STAT_NAMES = {
        "attack",         "defense", "speed",    "health", "cosmic attack",
        "cosmic defense", "stamina", "accuracy", "evade",  "critical hit"};

    // ---- battle actions ----
    static constexpr int32_t BATTLE_ACTION_ABILITY = 0;
    static constexpr int32_t BATTLE_ACTION_ITEM = 1;
    static constexpr int32_t BATTLE_ACTION_SWITCH = 2;
    static constexpr int32_t BATTLE_ACTION_FLEE = 3;
    static constexpr int32_t BATTLE_ACTION_NOTHING = 4;
    static constexpr int32_t BATTLE_ACTION_CAPTURE = 5;
    // ---- targeting ----
    static constexpr std::string_view TARGETING_TYPE_AUTO = "auto";
    static constexpr std::string_view TARGETING_TYPE_SELECT = "select";
    static constexpr std::string_view TARGETING_TYPE_RANDOM = "random";
    // ---- attack turns ----
    static constexpr int32_t ATTACK_TURNS_TYPE_SINGLE = 0;
    static constexpr int32_t ATTACK_TURNS_TYPE_MIN_MAX = 1;
    static constexpr int32_t ATTACK_TURNS_TYPE_CUSTOM_ROLL = 2;
    static constexpr int32_t ATTACK_TURNS_TYPE_CUSTOM_ROLL_2_TO_5 = 0;
    // Pairs of attack count and weight.
    static constexpr std::array<double, 8> AttackCntRollArray2to5 = {2, 0.35, 3, 0.35, 4, 0.15, 5, 0.15};
    // ---- power functions ----
    static constexpr int32_t POWER_FUNCTION_NONE = 0;
    static constexpr int32_t POWER_FUNCTION_HEALTH = 1;
    static constexpr int32_t POWER_FUNCTION_WEIGHT = 3;
    static constexpr int32_t POWER_FUNCTION_HEIGHT = 4;
    static constexpr int32_t POWER_FUNCTION_DAMAGE_TAKEN = 5;
    static constexpr int32_t POWER_FUNCTION_STAT = 6;
    // ---- accuracy functions ----
    static constexpr int32_t ACCURACY_FUNCTION_NONE = 0;
    static constexpr int32_t ACCURACY_FUNCTION_STAT_RATIO = 1;
    static constexpr int32_t ACCURACY_FUNCTION_GENDER_CONDITION = 2;
    // ---- gameplay effect categories ----
    static constexpr std::string_view GAMEPLAY_EFFECT_CATEGORY_BUFF = "buff";
    static constexpr std::string_view GAMEPLAY_EFFECT_CATEGORY_DEBUFF = "debuff";
    static constexpr std::string_view GAMEPLAY_EFFECT_CATEGORY_STATUS_EFFECT = "status effect";
    static constexpr std::string_view GAMEPLAY_EFFECT_CATEGORY_STATUS_SHIELD = "status shield";
    static constexpr std::string_view GAMEPLAY_EFFECT_CATEGORY_CUSTOM_FUNCTION = "custom function";
    static constexpr std::string_view GAMEPLAY_EFFECT_CATEGORY_DAMAGE_MULTIPLIER = "damage multiplier";
    static constexpr std::string_view GAMEPLAY_EFFECT_CATEGORY_SPAWNED_EFFECT = "spawned effect";
    static constexpr std::string_view GAMEPLAY_EFFECT_CATEGORY_ALT_ATTACK_STAT = "alt attack stat";
    static constexpr std::string_view GAMEPLAY_EFFECT_CATEGORY_INVULNERABILITY = "invulnerability";
    static constexpr std::string_view GAMEPLAY_EFFECT_CATEGORY_BOOST = "boost";
    // Without "boost".
    static constexpr std::array<std::string_view, 9> GAMEPLAY_EFFECT_CATEGORY_NAMES = {
        GAMEPLAY_EFFECT_CATEGORY_BUFF,
        GAMEPLAY_EFFECT_CATEGORY_DEBUFF,
        GAMEPLAY_EFFECT_CATEGORY_STATUS_EFFECT,
        GAMEPLAY_EFFECT_CATEGORY_STATUS_SHIELD,
        GAMEPLAY_EFFECT_CATEGORY_CUSTOM_FUNCTION,
        GAMEPLAY_EFFECT_CATEGORY_DAMAGE_MULTIPLIER,
        GAMEPLAY_EFFECT_CATEGORY_SPAWNED_EFFECT,
        GAMEPLAY_EFFECT_CATEGORY_ALT_ATTACK_STAT,
        GAMEPLAY_EFFECT_CATEGORY_INVULNERABILITY};
    // ---- alternative attack types ----
    static constexpr int32_t ALT_ATTACK_TYPE_NONE = 0;
    static constexpr int32_t ALT_ATTACK_TYPE_STAT = 1;
    static constexpr int32_t ALT_ATTACK_TYPE_HIGHEST = 2;
    static constexpr std::array<std::string_view, 3> ALT_ATTACK_TYPE_NAMES = {"", "stat", "highest"};
    // ---- gender options ----
    static constexpr int32_t GENDER_OPTION_MALE = 0;
    static constexpr int32_t GENDER_OPTION_FEMALE = 1;
    static constexpr int32_t GENDER_OPTION_SAME = 2;
    static constexpr int32_t GENDER_OPTION_OPPOSITE = 3;
    static constexpr std::array<std::string_view, 4> GENDER_OPTION_NAMES = {"male", "female", "same",
                                                                            "opposite"};
    // ---- conditionals and operators ----
    static constexpr int32_t CONDITIONAL_NONE = 0;
    static constexpr int32_t CONDITIONAL_ATTACK_HIT = 1;
    static constexpr int32_t CONDITIONAL_CHANCE = 2;
    static constexpr int32_t CONDITIONAL_GENDER = 3;
    static constexpr int32_t CONDITIONAL_HEALTH = 4;
    static constexpr int32_t CONDITIONAL_HAS_STATUS_EFFECT = 6;
    static constexpr int32_t MATH_OPERATOR_LESS_THAN = 0;
    static constexpr int32_t MATH_OPERATOR_GREATER_THAN = 1;
    // ---- spawned-effect damage models ----
    static constexpr int32_t SPAWNED_EFFECT_DAMAGE_MODEL_NONE = 0;
    static constexpr int32_t SPAWNED_EFFECT_DAMAGE_MODEL_PERCENT_MAX_HP = 1;
    static constexpr int32_t SPAWNED_EFFECT_DAMAGE_MODEL_ATTACK_POWER = 2;
    static constexpr int32_t SPAWNED_EFFECT_DAMAGE_MODEL_SP_ATTACK_POWER = 3;
    static constexpr int32_t SPAWNED_EFFECT_DAMAGE_MODEL_PERCENT_MAX_HP_ACCUM = 4;
    static constexpr int32_t SPAWNED_EFFECT_DAMAGE_MODEL_ATTACK_POWER_ACCUM = 5;
    static constexpr int32_t SPAWNED_EFFECT_DAMAGE_MODEL_SP_ATTACK_POWER_ACCUM = 6;
    // ---- variable functions ----
    static constexpr int32_t VAR_FUNCTION_REDUCE_BY_PERCENT = 0;
    static constexpr int32_t VAR_FUNCTION_INCREASE_BY_PERCENT_OF_MAX = 1;
    static constexpr int32_t VAR_FUNCTION_REDUCE_BY_PERCENT_OF_MAX = 2;
    static constexpr int32_t VAR_FUNCTION_PERCENT_OF_MAX = 3;
    static constexpr int32_t VAR_FUNCTION_SWAP_WITH_ENEMY = 4;
    static constexpr int32_t VAR_FUNCTION_AVG_WITH_ENEMY = 5;
    static constexpr int32_t VAR_FUNCTION_SET_TO_VAL = 6;
    static constexpr int32_t VAR_FUNCTION_VAR_HEALTH = 0;
    static constexpr int32_t VAR_FUNCTION_VAR_STAMINA = 1;
    // ---- damage multiplier types ----
    static constexpr int32_t DAMAGE_MULTIPLIER_TYPE_NONE = 0;
    static constexpr int32_t DAMAGE_MULTIPLIER_TYPE_SIMPLE = 1;
    static constexpr int32_t DAMAGE_MULTIPLIER_TYPE_STAT_VALUE = 2;
    static constexpr int32_t DAMAGE_MULTIPLIER_TYPE_STAT_RATIO_VS_ENEMY = 3;
    static constexpr int32_t DAMAGE_MULTIPLIER_TYPE_SUCCESSIVE_HITS = 4;
    // ---- auto-tune types ----
    static constexpr std::string_view AUTO_TUNE_TYPE_DEFAULT = "default";
    static constexpr std::string_view AUTO_TUNE_TYPE_NO_TUNING = "no tuning";
    static constexpr std::string_view AUTO_TUNE_TYPE_MATCH_HIGHEST_PET = "match highest pet";
    // Indexed by the option "sectorIndex".
    static constexpr std::array<double, 7> kSectorFactors = {1.2, 1.27, 1.3, 1.31, 1.32, 1.37, 1.45};

    // Not a start-up step: nothing to load.
    static void init() {}
    static bool inited() { return false; }

    // ---- damage, speed, health, power (per attack: kept inline) ----
    // The caller adds the elemental bonuses to both operands.
    static double calculateBaseDamage(double attackerAttack, double defenderDefense) {
        return (attackerAttack * 30) / defenderDefense;
    }
    static double speedToSeconds(double speed) { return 80 / speed; }
    static double secondsToSpeed(double seconds) { return 80 / seconds; }
    static double calculateDamagePerSecond(double attack, double speed) {
        return (attack * 30) / speedToSeconds(speed);
    }
    static double calculateEffectiveHealth(double defense, double health) { return defense * health; }
    static double calculatePower(double attack, double speed, double defense, double health) {
        return calculateDamagePerSecond(attack, speed) * calculateEffectiveHealth(defense, health);
    }
    // Times 0.0001, truncated: 0 for an infinite or NaN power.
    static int32_t userFriendlyPower(double attack, double speed, double defense, double health);
    // Health of a beast of the rarity order (0 to 5): 60 to 120, whatever
    // its coefficient and level.
    static double calculateHealth(int32_t rarityOrder) { return (2 + rarityOrder * 0.4) * 30; }
    // Half the stat at level 0, the stat at 25, one and a half times it at 50.
    static double calculateStatAtLevel(double stat, int32_t level) {
        return ((level / 25.0) * 0.5) * stat + stat * 0.5;
    }

    // ---- perks and experience ----
    // Throws rt::Error for a null attacker or defender.
    static double getPerkDamageMultiplier(int32_t attackType, const engine::Monster* attacker,
                                          const engine::Monster* defender);
    static int32_t baseEnemyXp(int32_t lvl);
    // Option "levelCap" (> 0) caps the level. Throws rt::Error for a null
    // monster or one without a definition.
    static int32_t enemyXp(const engine::Monster* monster, bool npcBattle = false,
                           const rt::Value& options = rt::Value::null());

    // ---- stat totals ----
    static int32_t calcStatTotalForLevel(const engine::MonsterTag* monsterTag, int32_t stat, int32_t lvl,
                                         double baseStat = -1, double statMod = 0, double gemMultiplier = 1,
                                         int32_t trainedLevels = 0);
    // With the monster's definition (none for a null monster).
    static int32_t calcStatMaxValForLevel(const engine::Monster* moby, int32_t stat, int32_t lvl);
    static int32_t calcStatNominalValForLevel(const engine::Monster* moby, int32_t stat, int32_t lvl);
    static int32_t calcStatDeltaForLevel(const engine::Monster* moby, int32_t stat, int32_t lvl,
                                         double baseStat = -1, double statMod = 1, double gemMultiplier = 1,
                                         int32_t trainedLevels = 0);

    // ---- power values by stat and conditionals (for the battle rules) ----
    static double getPowerValByStatPercent(int32_t statVal, int32_t statMax, bool invert, int32_t min,
                                           int32_t max);
    // Always within 10 to 700.
    static double getPowerValByStatDeviation(double statVal, double statAvg, double stdDevPercent,
                                             bool invert, int32_t min, int32_t max);
    // Throws rt::Error for a null attacker (for "same" and "opposite" only
    // when there is a defender).
    static bool evaluateGenderConditional(const engine::Monster* attacker, const engine::Monster* defender,
                                          int32_t genderConditionalValue);
    static bool evaluateMathOperator(double val1, double val2, int32_t mathOperator);

    // ---- names ----
    // The first index whose entry loosely equals the lower-cased name; -1
    // when `nameArray` is not a non-empty list or holds no such entry.
    static int32_t getConstantByName(const rt::Value& nameArray, std::string_view name);
    // Empty outside 0 to 3 (0 to 9).
    static std::string_view getStatName(int32_t index);
    static std::string_view getStatEffectStatName(int32_t index);
    // -1 when unknown.
    static int32_t getStatIndexByName(std::string_view statName);
    static int32_t getBattleStatByName(std::string_view statName);

    // ---- synchronised random values ----
    // 100 draws of the general source, each rounded to four decimals.
    static rt::ArrayPtr createSyncedRandValuesArray();
    // From now on combatRand reads `arr`, starting after entry 0.
    static void initSyncedRandValues(const rt::ArrayPtr& arr);
    static void clearSyncedRandValues();
    // The position of the value drawn last.
    static int32_t getSyncedRandIndex();
    static void setSyncedRandIndex(int32_t val);
    // The next installed value (the index moves first and wraps), or a draw
    // of the general source when none is installed. Entries that are not
    // numbers give NaN.
    static double combatRand();
    // From min to max (max below min gives min); whole numbers with intFormat.
    static double combatRandInRange(double min, double max, bool intFormat = false);

    // ---- auto-tuning of opponents ----
    // Options (all optional): "tuneToHighestPetLevel", "isNpcBattle",
    // "maxAdj", "minAdj", "avgAdj" (booleans), "sectorIndex" (-1 means 1).
    // A null tag uses the current level's. Throws rt::Error without a local player.
    static int32_t getAutoTunedMonsterLevel(int32_t monsterLevel,
                                            const std::shared_ptr<vo::AutoTuneVO>& autoTuneTag,
                                            const rt::Value& options = rt::Value::null());
    // The rounded mean level of the local player's `numBeastsToAvg` highest
    // pets (first of equals wins; level 0 never counts); 0 without any.
    // Throws rt::Error without a local player.
    static int32_t getAvgHighestPetLevel(int32_t numBeastsToAvg = 3);
    // The tag's multiplier and addition, at least 1; the level itself for a null tag.
    static int32_t applyAutoTuneVals(int32_t monsterLevel,
                                     const std::shared_ptr<vo::AutoTuneVO>& autoTuneTag);
    // Fields "auto_tune_type", "auto_tune_multiplier", "auto_tune_add_val";
    // null when they are all at their defaults.
    static std::shared_ptr<vo::AutoTuneVO> parseXmlAutoTuneVO(const pugi::xml_node& node);
};

} // namespace managers
