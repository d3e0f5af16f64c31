/*
 * Declares the monster catalogue and the fixed words and numbers used to read its records.
 * DefsCatalogue supplies the shared machinery for monsters, and State adds a list and an id map
 * for each of the five other record kinds. Data flows one way: loadLocal fills the lists,
 * loadFinalize indexes them by id, and the getters answer from those indexes. A getter therefore
 * finds nothing useful until finalizing has run. The vocabulary constants take no part in loading;
 * they give code one spelling to compare with record fields.
 */
#pragma once

#include "engine/DefsCatalogue.h"
#include "engine/MonsterTag.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace engine {
// Forward declarations are enough here, since the header only holds these types through shared
// pointers. Code that reads a record's members must include the full definition.
class MonsterSkinTag;
}
namespace engine::vo {
class MonsterSkillVO;
class MonsterStatusTypeVO;
class MonsterStatusVO;
} // namespace engine::vo

namespace managers {

namespace vo {
class MonsterModShape;
}

// The catalogue of everything that defines a beast: the monster definitions,
// their skins, the attack shapes, the skills, the statuses and the status
// types, each restored from the data file and looked up by id (monsters
// also by their stored name). Also the home of the skill and status
// vocabulary that the battle reads in the records' word fields.
class MonsterManager : public engine::DefsCatalogue<MonsterManager, engine::MonsterTag> {
public:
    static constexpr std::string_view kCatalogueName = "MonsterManager";
    // These six keys name the record arrays in the global data table. They must match the data
    // file letter for letter: GlobalDataManager::getData returns undefined for a key it does not
    // find, without raising an error.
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
    // Lies outside the 0 to 3 range of the single timings, so it must not be used as an index into
    // kSkillTimingConversion.
    static constexpr int32_t kSkillTimingAll = 100;
    // The position of each word is its timing number: index 2 holds "post damage", which is
    // kSkillTimingPostDamage. Reordering the words or inserting one in the middle would shift the
    // meaning of the numbers.
    static constexpr std::array<std::string_view, 4> kSkillTimingConversion = {"attack start", "pre damage",
                                                                               "post damage", "final"};
    // ---- trigger words ----
    static constexpr std::string_view kSkillTriggerOnStart = "battle start";
    static constexpr std::string_view kSkillTriggerOnAttack = "on attack";
    static constexpr std::string_view kSkillTriggerOnAllyAttack = "on ally attack";
    static constexpr std::string_view kSkillTriggerOnDefend = "on defend";
    static constexpr std::string_view kSkillTriggerOnAllyDefend = "on ally defend";
    static constexpr std::string_view kSkillTriggerOnTakeDamage = "take damage";
    // Contains the whole of "take damage", the trigger above. Triggers must be compared as
    // complete strings, since a substring search would confuse the two.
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
    // A different condition from "status type", although it ends with the same words. The same
    // care applies to "element" beside "element compare", and to "position" beside "position
    // absolute".
    static constexpr std::string_view kSkillTriggerConditionOnStatusType = "on status type";
    static constexpr std::string_view kSkillTriggerConditionElement = "element";
    static constexpr std::string_view kSkillTriggerConditionPosition = "position";
    static constexpr std::string_view kSkillTriggerConditionHealth = "health";
    static constexpr std::string_view kSkillTriggerConditionCooldown = "cooldown";
    // The condition is the bare word "ready", while the trigger is "on ready". The two
    // vocabularies are separate, so a word from one must not be tested against a field of the
    // other.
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
    // An action word. kModTypeAttackShape below has the same two words in the opposite order and
    // names a mod type, so the two constants are not interchangeable.
    static constexpr std::string_view kSkillActionShapeAttack = "shape attack";
    static constexpr std::string_view kSkillActionStatBoost = "stat boost";
    static constexpr std::string_view kSkillActionDrainLife = "drain life";
    static constexpr std::string_view kSkillActionRemoveStatusType = "remove status type";
    static constexpr std::string_view kSkillActionBlock = "block";
    // Removing by trigger status and removing by status type are separate actions with separate
    // words, so handling one does not cover the other.
    static constexpr std::string_view kSkillActionRemoveTriggerStatus = "remove trigger status";
    static constexpr std::string_view kSkillActionMultiplyTriggerStatusTime = "multiply trigger status time";
    // ---- target and shape words ----
    static constexpr std::string_view kSkillTargetOwner = "owner";
    static constexpr std::string_view kSkillTargetTarget = "target";
    static constexpr std::string_view kSkillTargetFriend = "friend";
    static constexpr std::string_view kModTypeAttackShape = "attack shape";
    // ---- status action words ----
    static constexpr std::string_view kStatusActionStatChange = "stat change";
    // Belongs to the status actions, whereas "atb change" above is a skill action; the extra word
    // keeps the two spellings distinct.
    static constexpr std::string_view kStatusActionAtbSpeedChange = "atb speed change";
    static constexpr std::string_view kStatusActionAtbFreeze = "atb freeze";
    static constexpr std::string_view kStatusActionRemoveOnDamage = "remove on damage";
    static constexpr std::string_view kStatusActionDamagePerTurn = "damage per turn";
    // Differs from "damage per turn" only in its last word, so one counts by turns and the other
    // by time. Healing has a word only for the time form.
    static constexpr std::string_view kStatusActionDamagePerTime = "damage per time";
    static constexpr std::string_view kStatusActionHealPerTime = "heal per time";
    static constexpr std::string_view kStatusActionMultiplyHealing = "multiply healing";
    static constexpr std::string_view kStatusActionMultiplyDamage = "multiply damage";
    // ---- how a harmful status shows (MonsterStatusVO::m_NegativeType) ----
    static constexpr int32_t kNegativeTypeStatBar = 1;
    // Numbering starts at 1, so a field holding 0 matches neither way of showing.
    static constexpr int32_t kNegativeTypeMonsterEffect = 2;
    // ---- spawns, breeding, damage types ----
    static constexpr int32_t kSpawnTypeSpecific = 0;
    static constexpr int32_t kSpawnTypeElemental = 1;
    static constexpr int32_t kSpawnTypeDynamic = 2;
    // A marker, not a quantity. Test for it before comparing or subtracting: a plain "greater than
    // zero" check would treat -1 as used up, and subtracting one would give -2, which no longer
    // matches.
    static constexpr int32_t kBreedingScarcityInfinite = -1;
    // Each of these three numbers has a word of the same name among the strings below, for example
    // 1001 and "same type". Change or extend both sets together.
    static constexpr int32_t DAMAGE_TYPE_STRONG = 1000;
    static constexpr int32_t DAMAGE_TYPE_SAME_TYPE = 1001;
    static constexpr int32_t DAMAGE_TYPE_STARTER_PET = 1002;
    static constexpr std::string_view DAMAGE_TYPE_STRONG_STRING = "strong";
    static constexpr std::string_view DAMAGE_TYPE_SAME_TYPE_STRING = "same type";
    static constexpr std::string_view DAMAGE_TYPE_STARTER_PET_STRING = "starter pet";
    // Shares the number 1000 with DAMAGE_TYPE_STRONG. The two belong to different sets, so a bare
    // 1000 says nothing until it is known which kind of field it came from.
    static constexpr int32_t MONSTER_TYPE_ALL = 1000;

    // Holds at most one record per id. The shared pointers let a map refer to the same record as a
    // list without copying it.
    template <typename T> using ById = std::unordered_map<int32_t, std::shared_ptr<T>>;

    // Everything the catalogue loads, gathered in one object. The monsters' own list and indexes
    // come from the base; a new record kind needs its list, its map, a data key and a getter.
    struct State : engine::DefsState<engine::MonsterTag> {
        engine::DefsList<vo::MonsterModShape> shapes;
        engine::DefsList<engine::MonsterSkinTag> skins;
        engine::DefsList<engine::vo::MonsterSkillVO> skills;
        engine::DefsList<engine::vo::MonsterStatusVO> statuses;
        engine::DefsList<engine::vo::MonsterStatusTypeVO> statusTypes;
        // The maps are derived from the lists above. If two records both have id 7, the later one
        // is what a lookup by 7 returns, so changing a list's contents calls for indexing again.
        ById<vo::MonsterModShape> shapeHash;
        ById<engine::MonsterSkinTag> skinHash;
        ById<engine::vo::MonsterSkillVO> skillHash;
        ById<engine::vo::MonsterStatusVO> statusHash;
        ById<engine::vo::MonsterStatusTypeVO> statusTypeHash;
    };

    // Not meant to be instantiated: the interface is static throughout.
    MonsterManager() = delete;

    // Whether the data file held at least one monster.
    static bool tagsLoaded() { return !tags().empty(); }

    // ---- lookups: null for an unknown id ----
    static RecordPtr getTagById(int32_t id) { return getTagByID(id); }
    // The getters return shared pointers, so a caller may hold a record beyond the lookup, but
    // must test for null before using it.
    static std::shared_ptr<engine::MonsterSkinTag> getSkinById(int32_t id);
    static std::shared_ptr<vo::MonsterModShape> getShape(int32_t id);
    static std::shared_ptr<engine::vo::MonsterSkillVO> getSkill(int32_t id);
    static std::shared_ptr<engine::vo::MonsterStatusVO> getStatus(int32_t id);
    static std::shared_ptr<engine::vo::MonsterStatusTypeVO> getStatusType(int32_t id);

    // ---- life cycle hooks ----
    // The six lists, in the order monsters, shapes, skins, skills, statuses, status types.
    static void loadLocal();
    // Monsters by id and stored name; shapes, skins, skills, statuses and
    // status types by m_Id (later records win).
    static void loadFinalize();
    // Monster names from nameTag (debugName when it has no text), the
    // descriptions naming their monster, stage names, and the skills' and
    // statuses' names and descriptions.
    static void localizeTags();
};

} // namespace managers
