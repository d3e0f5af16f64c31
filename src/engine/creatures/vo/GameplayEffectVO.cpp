/*
 * Registers every field of GameplayEffectVO under its own member name, and does nothing else. The
 * fields form one flat record shared by all kinds of effect, so a member added to the header needs
 * a line here to be registered too.
 */
#include "engine/creatures/vo/GameplayEffectVO.h"

#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(GameplayEffectVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("type", &GameplayEffectVO::type);
    c.field("name", &GameplayEffectVO::name);
    // The stat is an integer starting at 0 and the percent a double starting at NaN, so an effect
    // without a buff has no usable percent.
    c.field("buffDebuffStat", &GameplayEffectVO::buffDebuffStat);
    c.field("buffDebuffPercent", &GameplayEffectVO::buffDebuffPercent);
    c.field("statusEffect", &GameplayEffectVO::statusEffect);
    c.field("invulnerabilityType", &GameplayEffectVO::invulnerabilityType);
    c.field("target", &GameplayEffectVO::target);
    c.field("altAttackType", &GameplayEffectVO::altAttackType);
    c.field("altAttackStat", &GameplayEffectVO::altAttackStat);
    // The type and both stats are integer codes; the value alone is a double.
    c.field("damageMultiplierType", &GameplayEffectVO::damageMultiplierType);
    c.field("damageMultiplierValue", &GameplayEffectVO::damageMultiplierValue);
    c.field("damageMultiplierStat", &GameplayEffectVO::damageMultiplierStat);
    c.field("damageMultiplierRatioStat", &GameplayEffectVO::damageMultiplierRatioStat);
    // customFunction is a string, unlike the integer varFunction below.
    c.field("customFunction", &GameplayEffectVO::customFunction);
    c.field("customFunctionTarget", &GameplayEffectVO::customFunctionTarget);
    c.field("customFunctionStatusEffect", &GameplayEffectVO::customFunctionStatusEffect);
    c.field("customFunctionStatusEffectChance", &GameplayEffectVO::customFunctionStatusEffectChance);
    c.field("customFunctionType", &GameplayEffectVO::customFunctionType);
    c.field("customFunctionPermanent", &GameplayEffectVO::customFunctionPermanent);
    // Both bounds start at 0, and nothing here checks that the minimum stays at or below the
    // maximum.
    c.field("minTurns", &GameplayEffectVO::minTurns);
    c.field("maxTurns", &GameplayEffectVO::maxTurns);
    c.field("varFunction", &GameplayEffectVO::varFunction);
    c.field("varFunctionVar", &GameplayEffectVO::varFunctionVar);
    c.field("varFunctionTarget", &GameplayEffectVO::varFunctionTarget);
    // The percent is a double and starts at NaN, while varFunctionVal is an int32_t and starts at
    // 0, so an unset value looks the same as a stored 0.
    c.field("varFunctionPercent", &GameplayEffectVO::varFunctionPercent);
    c.field("varFunctionVal", &GameplayEffectVO::varFunctionVal);
    c.field("spawnedEffectIdleFilename", &GameplayEffectVO::spawnedEffectIdleFilename);
    c.field("spawnedEffectDamageFilename", &GameplayEffectVO::spawnedEffectDamageFilename);
    // The spawned effect has its own pair of turn bounds, separate from minTurns and maxTurns.
    c.field("spawnedEffectMinTurns", &GameplayEffectVO::spawnedEffectMinTurns);
    c.field("spawnedEffectMaxTurns", &GameplayEffectVO::spawnedEffectMaxTurns);
    c.field("spawnedEffectDamageModel", &GameplayEffectVO::spawnedEffectDamageModel);
    c.field("spawnedEffectDamageValue", &GameplayEffectVO::spawnedEffectDamageValue);
    c.field("spawnedEffectDesc", &GameplayEffectVO::spawnedEffectDesc);
    // This list and the two other status lists are null until something assigns them.
    c.field("cureStatusList", &GameplayEffectVO::cureStatusList);
    c.field("randomStatusTarget", &GameplayEffectVO::randomStatusTarget);
    c.field("randomStatusList", &GameplayEffectVO::randomStatusList);
    c.field("statusShieldTurns", &GameplayEffectVO::statusShieldTurns);
    c.field("statusShieldList", &GameplayEffectVO::statusShieldList);
    c.field("percentDamageTaken", &GameplayEffectVO::percentDamageTaken);
    c.field("lootCountMultiplier", &GameplayEffectVO::lootCountMultiplier);
    c.field("lootRarityMultiplier", &GameplayEffectVO::lootRarityMultiplier);
})

} // namespace engine::vo
