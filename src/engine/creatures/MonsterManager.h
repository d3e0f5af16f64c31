#pragma once

#include "engine/creatures/MonsterTag.h"
#include "engine/defs/DefsCatalogue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Monster;
class MonsterSkinTag;
class Rand;
} // namespace engine
namespace game::vo {
struct PreviousPetStatsVO;
}
namespace engine::vo {
class MonsterSkillVO;
class MonsterStatusTypeVO;
class MonsterStatusVO;
} // namespace engine::vo

namespace managers {

class CreaturePlayer;

namespace vo {
class MonsterModShape;
class SpawnInfoVO;
struct SpawnAverageValuesVO;
} // namespace vo

// The catalogue of everything that defines a beast: the monster definitions,
// their skins, the attack shapes, the skills, the statuses and the status
// types, each restored from the data file and looked up by id (monsters
// also by their stored name). Also the home of the skill and status
// vocabulary that the battle reads in the records' word fields.
class MonsterManager : public engine::DefsCatalogue<MonsterManager, engine::MonsterTag> {
public:
    static constexpr std::string_view kCatalogueName = "MonsterManager";
    static constexpr std::string_view kDataKey = "MonsterManager.tagsArray";
    static constexpr std::string_view kDataKeyShapes = "MonsterManager.s_ShapeArray";
    static constexpr std::string_view kDataKeySkins = "MonsterManager.s_SkinArray";
    static constexpr std::string_view kDataKeySkills = "MonsterManager.s_SkillArray";
    static constexpr std::string_view kDataKeyStatuses = "MonsterManager.s_StatusArray";
    static constexpr std::string_view kDataKeyStatusTypes = "MonsterManager.s_StatusTypeArray";
    // Monster definitions are not A/B test variants.
    static constexpr engine::DefsFinalize kFinalize = engine::DefsFinalize::Plain;

    // ---- action timings (SkillVO::m_ActionTiming) ----
    static constexpr int32_t kSkillTimingAttackStart = 0;
    static constexpr int32_t kSkillTimingPreDamage = 1;
    static constexpr int32_t kSkillTimingPostDamage = 2;
    static constexpr int32_t kSkillTimingFinal = 3;
    static constexpr int32_t kSkillTimingAll = 100;
    static constexpr std::array<std::string_view, 4> kSkillTimingConversion = {"attack start", "pre damage",
                                                                               "post damage", "final"};
    // ---- trigger words ----
    static constexpr std::string_view kSkillTriggerOnStart = "battle start";
    static constexpr std::string_view kSkillTriggerOnAttack = "on attack";
    static constexpr std::string_view kSkillTriggerOnAllyAttack = "on ally attack";
    static constexpr std::string_view kSkillTriggerOnDefend = "on defend";
    static constexpr std::string_view kSkillTriggerOnAllyDefend = "on ally defend";
    static constexpr std::string_view kSkillTriggerOnTakeDamage = "take damage";
    static constexpr std::string_view kSkillTriggerOnPostTakeDamage = "post take damage";
    static constexpr std::string_view kSkillTriggerPostAttack = "post attack";
    static constexpr std::string_view kSkillTriggerPostDefend = "post defend";
    static constexpr std::string_view kSkillTriggerOnPostAllDefend = "on post ally defend";
    static constexpr std::string_view kSkillTriggerOnTime = "on time";
    static constexpr std::string_view kSkillTriggerOnReady = "on ready";
    static constexpr std::string_view kSkillTriggerOnHeal = "on entity heal";
    static constexpr std::string_view kSkillTriggerOnStatus = "on entity status";
    static constexpr std::string_view kSkillTriggerOnEntityStart = "on entity battle start";
    static constexpr std::string_view kSkillTriggerOnAttackBlocked = "on attack blocked";
    // ---- condition words ----
    static constexpr std::string_view kSkillTriggerConditionPercent = "percent chance";
    static constexpr std::string_view kSkillTriggerConditionStatusType = "status type";
    static constexpr std::string_view kSkillTriggerConditionOnStatusType = "on status type";
    static constexpr std::string_view kSkillTriggerConditionElement = "element";
    static constexpr std::string_view kSkillTriggerConditionPosition = "position";
    static constexpr std::string_view kSkillTriggerConditionHealth = "health";
    static constexpr std::string_view kSkillTriggerConditionCooldown = "cooldown";
    static constexpr std::string_view kSkillTriggerConditionReady = "ready";
    static constexpr std::string_view kSkillTriggerConditionElementCompare = "element compare";
    static constexpr std::string_view kSkillTriggerConditionSideCompare = "side compare";
    static constexpr std::string_view kSkillTriggerConditionDuplicateElement = "duplicate element";
    static constexpr std::string_view kSkillTriggerConditionDuplicateMonster = "duplicate monster";
    static constexpr std::string_view kSkillTriggerConditionPositionAbsolute = "position absolute";
    // ---- action words ----
    static constexpr std::string_view kSkillActionRevive = "revive";
    static constexpr std::string_view kSkillActionStatusEffect = "status effect";
    static constexpr std::string_view kSkillActionAtbChange = "atb change";
    static constexpr std::string_view kSkillActionDefend = "defend";
    static constexpr std::string_view kSkillActionMeatshield = "meatshield";
    static constexpr std::string_view kSkillActionHeal = "heal";
    static constexpr std::string_view kSkillActionBonusDamage = "bonus damage";
    static constexpr std::string_view kSkillActionBonusAttack = "bonus attack";
    static constexpr std::string_view kSkillActionKo = "ko";
    static constexpr std::string_view kSkillActionShapeAttack = "shape attack";
    static constexpr std::string_view kSkillActionStatBoost = "stat boost";
    static constexpr std::string_view kSkillActionDrainLife = "drain life";
    static constexpr std::string_view kSkillActionRemoveStatusType = "remove status type";
    static constexpr std::string_view kSkillActionBlock = "block";
    static constexpr std::string_view kSkillActionRemoveTriggerStatus = "remove trigger status";
    static constexpr std::string_view kSkillActionMultiplyTriggerStatusTime = "multiply trigger status time";
    // ---- target and shape words ----
    static constexpr std::string_view kSkillTargetOwner = "owner";
    static constexpr std::string_view kSkillTargetTarget = "target";
    static constexpr std::string_view kSkillTargetFriend = "friend";
    static constexpr std::string_view kModTypeAttackShape = "attack shape";
    // ---- status action words ----
    static constexpr std::string_view kStatusActionStatChange = "stat change";
    static constexpr std::string_view kStatusActionAtbSpeedChange = "atb speed change";
    static constexpr std::string_view kStatusActionAtbFreeze = "atb freeze";
    static constexpr std::string_view kStatusActionRemoveOnDamage = "remove on damage";
    static constexpr std::string_view kStatusActionDamagePerTurn = "damage per turn";
    static constexpr std::string_view kStatusActionDamagePerTime = "damage per time";
    static constexpr std::string_view kStatusActionHealPerTime = "heal per time";
    static constexpr std::string_view kStatusActionMultiplyHealing = "multiply healing";
    static constexpr std::string_view kStatusActionMultiplyDamage = "multiply damage";
    // ---- how a harmful status shows (MonsterStatusVO::m_NegativeType) ----
    static constexpr int32_t kNegativeTypeStatBar = 1;
    static constexpr int32_t kNegativeTypeMonsterEffect = 2;
    // ---- spawns, breeding, damage types ----
    static constexpr int32_t kSpawnTypeSpecific = 0;
    static constexpr int32_t kSpawnTypeElemental = 1;
    static constexpr int32_t kSpawnTypeDynamic = 2;
    static constexpr int32_t kBreedingScarcityInfinite = -1;
    static constexpr int32_t DAMAGE_TYPE_STRONG = 1000;
    static constexpr int32_t DAMAGE_TYPE_SAME_TYPE = 1001;
    static constexpr int32_t DAMAGE_TYPE_STARTER_PET = 1002;
    static constexpr std::string_view DAMAGE_TYPE_STRONG_STRING = "strong";
    static constexpr std::string_view DAMAGE_TYPE_SAME_TYPE_STRING = "same type";
    static constexpr std::string_view DAMAGE_TYPE_STARTER_PET_STRING = "starter pet";
    static constexpr int32_t MONSTER_TYPE_ALL = 1000;

    template <typename T> using ById = std::unordered_map<int32_t, std::shared_ptr<T>>;

    struct State : engine::DefsState<engine::MonsterTag> {
        engine::DefsList<vo::MonsterModShape> shapes;
        engine::DefsList<engine::MonsterSkinTag> skins;
        engine::DefsList<engine::vo::MonsterSkillVO> skills;
        engine::DefsList<engine::vo::MonsterStatusVO> statuses;
        engine::DefsList<engine::vo::MonsterStatusTypeVO> statusTypes;
        ById<vo::MonsterModShape> shapeHash;
        ById<engine::MonsterSkinTag> skinHash;
        ById<engine::vo::MonsterSkillVO> skillHash;
        ById<engine::vo::MonsterStatusVO> statusHash;
        ById<engine::vo::MonsterStatusTypeVO> statusTypeHash;
    };

    MonsterManager() = delete;

    // Whether the data file held at least one monster.
    static bool tagsLoaded() { return !tags().empty(); }

    // ---- lookups: null for an unknown id ----
    static RecordPtr getTagById(int32_t id) { return getTagByID(id); }
    static std::shared_ptr<engine::MonsterSkinTag> getSkinById(int32_t id);
    static std::shared_ptr<vo::MonsterModShape> getShape(int32_t id);
    static std::shared_ptr<engine::vo::MonsterSkillVO> getSkill(int32_t id);
    static std::shared_ptr<engine::vo::MonsterStatusVO> getStatus(int32_t id);
    static std::shared_ptr<engine::vo::MonsterStatusTypeVO> getStatusType(int32_t id);

    // ---- skills ----
    using SkillPtr = std::shared_ptr<engine::vo::MonsterSkillVO>;
    using SkillList = std::vector<SkillPtr>;
    // The skills of the ids, in their order, unknown ids skipped; nothing
    // when the ids are null or name no skill.
    static std::optional<SkillList> idsToSkills(const std::shared_ptr<rt::Vector<int32_t>>& ids);
    // A group's member skills (as idsToSkills); nothing for a plain skill.
    static std::optional<SkillList> getSkillsFromSkill(const engine::vo::MonsterSkillVO& skill);
    // Replaces every group, nested ones too, by its members in place; each
    // member goes in at the group's position, so they end up reversed.
    static void flattenSkills(SkillList& list);

    // ---- monsters, power and experience ----
    using MonsterPtr = std::shared_ptr<engine::Monster>;
    using MonsterList = std::vector<MonsterPtr>;
    // Null for an unknown id.
    static MonsterPtr createMonster(int32_t monsterId, int32_t level);
    static double calculateMonsterPowerFromMonster(const engine::Monster& monster);
    // The number of monsters times the sum of their powers; null entries skipped.
    static double calculatePartyPower(const MonsterList& party);
    // (power x factor) ^ exponent, from the tuning value "xpFromMonsterPower".
    static double monsterPowerToExperience(double power);
    static double getExperienceFromMonster(const engine::Monster& monster);
    static double getExperienceFromMonsters(const MonsterList& monsters);
    // first minus second, stat by stat; coinage and power 0.
    static game::vo::PreviousPetStatsVO describeDifferenceInStats(const engine::Monster& firstMonster,
                                                                  const engine::Monster& secondMonster);

    // ---- queries by rarity and element (every definition, in data order) ----
    using TagList = std::vector<RecordPtr>;
    // -1 matches any rarity, element or (for excludeId) none; nothing when no definition matches.
    static std::optional<TagList> getMonstersWithRarityAndElement(int32_t rarityTypeId, int32_t elementId,
                                                                  int32_t excludeId = -1);
    // -1 is a rarity like any other here; an empty list when none matches.
    static TagList getMonstersWithRarity(int32_t rarityTypeId);
    // -1 matches any element; nothing when no definition matches.
    static std::optional<TagList> getMonstersWithElement(int32_t elementId);
    static bool isBreedable(const engine::MonsterTag& monster);

    // A general (unseeded) source in [0, 1); empty: MathUtils::random.
    using RandomSource = std::function<double()>;

    // ---- rolls: an rt::Error naming the selection when it is empty ----
    // Uniform, from the general source (or `source`).
    static RecordPtr rollMonsterWithRarity(int32_t rarityTypeId, const RandomSource& source = {});
    // Weighted by breeding scarcity over the breedable candidates, from the
    // general source (or `source`); rand is not drawn from.
    static RecordPtr rollBreedingMonsterWithRarityAndElement(int32_t rarityTypeId, int32_t elementId,
                                                             int32_t excludeId = -1,
                                                             engine::Rand* rand = nullptr,
                                                             const RandomSource& source = {});
    // Uniform, one draw of rand (the default generator when null).
    static RecordPtr rollBattleMonsterWithRarityAndElement(int32_t rarityTypeId, int32_t elementId,
                                                           int32_t excludeId = -1,
                                                           engine::Rand* rand = nullptr);

    // ---- spawns ----
    // The definition a spawn entry names or derives from the player's party;
    // null when none. Dynamic entries draw their rule group from rand (the
    // default generator when null).
    static RecordPtr getMonsterTagFromSpawnInfo(const vo::SpawnInfoVO& spawnInfoVO,
                                                const CreaturePlayer* player, int32_t playerOffset,
                                                vo::SpawnAverageValuesVO* spawnAverageValues = nullptr,
                                                engine::Rand* rand = nullptr);
    // At most six positions; entries past the sixth are logged and dropped,
    // an entry without a definition leaves its position null. Every draw
    // that shapes the line-up comes from rand (the default generator when
    // null), in this order: the party summary; per entry the rule group of a
    // dynamic entry, then the level; per monster one skill option per stage.
    static MonsterList
    createMonstersFromSpawnInfos(const std::vector<std::shared_ptr<vo::SpawnInfoVO>>& spawnInfos,
                                 const CreaturePlayer* player = nullptr, engine::Rand* rand = nullptr,
                                 bool loadAnims = true);
    static constexpr int32_t kMaxLineupPositions = 6;
    // Bounds of the climb to a desired power, so that a monster whose power
    // cannot grow stops.
    static constexpr int32_t kDesiredPowerMaxLevel = 100;
    static constexpr int32_t kDesiredPowerMaxBoosts = 1000;

    // ---- life cycle hooks ----
    // The six lists, in the order monsters, shapes, skins, skills, statuses, status types.
    static void loadLocal();
    // Monsters by id and stored name; the stage costs of two- and
    // three-stage monsters from their rarity's gates; shapes, skins, skills,
    // statuses and status types by m_Id (later records win).
    static void loadFinalize();
    // Monster names from nameTag (debugName when it has no text), the
    // descriptions naming their monster, stage names, and the skills' and
    // statuses' names and descriptions.
    static void localizeTags();
};

} // namespace managers
