/*
 * Declares one flat record that covers every kind of gameplay effect, with defaults that mark what
 * was not set. Integers start at 0, doubles at NaN, strings empty and lists null.
 */
#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
// A forward declaration is enough for the shared_ptr members; code that reads the lists needs
// rt/lang/Vector.h.
template <typename T> class Vector;
} // namespace rt

namespace engine::vo {

// A gameplay effect of an ability (buffs, damage multipliers, custom
// functions, spawned effects, status lists, loot multipliers). Plain data:
// the battle carries it out.
class GameplayEffectVO : public rt::Object {
    RT_DECLARE_CLASS(GameplayEffectVO)

public:
    // Equals the package given to RT_DEFINE_CLASS, a dot and the class name; keep the two in step.
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.GameplayEffectVO";

    std::string type;
    std::string name;
    int32_t buffDebuffStat = 0;
    // NaN spreads through arithmetic and fails every ordered comparison: 100 * NaN is NaN, and NaN
    // > 0 is false. Test with isnan before use.
    double buffDebuffPercent = rt::num::kNaN;
    int32_t statusEffect = 0;
    int32_t invulnerabilityType = 0;
    std::string target;
    int32_t altAttackType = 0;
    int32_t altAttackStat = 0;
    int32_t damageMultiplierType = 0;
    double damageMultiplierValue = rt::num::kNaN;
    int32_t damageMultiplierStat = 0;
    int32_t damageMultiplierRatioStat = 0;
    std::string customFunction;
    std::string customFunctionTarget;
    int32_t customFunctionStatusEffect = 0;
    double customFunctionStatusEffectChance = rt::num::kNaN;
    int32_t customFunctionType = 0;
    bool customFunctionPermanent = false;
    int32_t minTurns = 0;
    int32_t maxTurns = 0;
    int32_t varFunction = 0;
    int32_t varFunctionVar = 0;
    std::string varFunctionTarget;
    double varFunctionPercent = rt::num::kNaN;
    int32_t varFunctionVal = 0;
    std::string spawnedEffectIdleFilename;
    std::string spawnedEffectDamageFilename;
    int32_t spawnedEffectMinTurns = 0;
    int32_t spawnedEffectMaxTurns = 0;
    int32_t spawnedEffectDamageModel = 0;
    double spawnedEffectDamageValue = rt::num::kNaN;
    std::string spawnedEffectDesc;
    // Null rather than empty by default, so check the pointer before iterating.
    std::shared_ptr<rt::Vector<int32_t>> cureStatusList;
    std::string randomStatusTarget;
    std::shared_ptr<rt::Vector<int32_t>> randomStatusList;
    int32_t statusShieldTurns = 0;
    std::shared_ptr<rt::Vector<int32_t>> statusShieldList;
    double percentDamageTaken = rt::num::kNaN;
    // Unset is NaN, not 1, so multiplying by it unchecked does not leave a count unchanged.
    double lootCountMultiplier = rt::num::kNaN;
    double lootRarityMultiplier = rt::num::kNaN;
};

} // namespace engine::vo
