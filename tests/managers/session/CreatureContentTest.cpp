// The bundled beasts: every element and rarity has one, the starters and the
// boss are there, and every reference of a beast, skill and status resolves.

#ifdef VEX_HAVE_STANDIN // the content compiler comes with the stand-in's tests

#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/MonsterSkinEvoVO.h"
#include "engine/creatures/vo/MonsterStatusActionVO.h"
#include "engine/creatures/vo/MonsterStatusVO.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "engine/creatures/vo/SkillTriggerConditionVO.h"
#include "engine/creatures/vo/SkillTriggerVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/LootTag.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using managers::MonsterManager;

// Compared for equality with the words gathered from the skills, so two mistakes fail: a skill
// using a trigger missing here, and a trigger listed here that no ungrouped skill uses. The set
// holds views, so the constants have to outlive it.
const std::set<std::string_view> kCreatureContentTriggers = {
    MonsterManager::kSkillTriggerOnStart,          MonsterManager::kSkillTriggerOnAttack,
    MonsterManager::kSkillTriggerOnAllyAttack,     MonsterManager::kSkillTriggerOnDefend,
    MonsterManager::kSkillTriggerOnAllyDefend,     MonsterManager::kSkillTriggerOnTakeDamage,
    MonsterManager::kSkillTriggerOnPostTakeDamage, MonsterManager::kSkillTriggerPostAttack,
    MonsterManager::kSkillTriggerPostDefend,       MonsterManager::kSkillTriggerOnPostAllDefend,
    MonsterManager::kSkillTriggerOnTime,           MonsterManager::kSkillTriggerOnReady,
    MonsterManager::kSkillTriggerOnHeal,           MonsterManager::kSkillTriggerOnStatus,
    MonsterManager::kSkillTriggerOnEntityStart,    MonsterManager::kSkillTriggerOnAttackBlocked};
// Conditions hang on a trigger, so a passive skill adds nothing to this comparison. Each of these
// words needs at least one triggered skill in the bundled content.
const std::set<std::string_view> kCreatureContentConditions = {
    MonsterManager::kSkillTriggerConditionPercent,
    MonsterManager::kSkillTriggerConditionStatusType,
    MonsterManager::kSkillTriggerConditionOnStatusType,
    MonsterManager::kSkillTriggerConditionElement,
    MonsterManager::kSkillTriggerConditionPosition,
    MonsterManager::kSkillTriggerConditionHealth,
    MonsterManager::kSkillTriggerConditionCooldown,
    MonsterManager::kSkillTriggerConditionReady,
    MonsterManager::kSkillTriggerConditionElementCompare,
    MonsterManager::kSkillTriggerConditionSideCompare,
    MonsterManager::kSkillTriggerConditionDuplicateElement,
    MonsterManager::kSkillTriggerConditionDuplicateMonster,
    MonsterManager::kSkillTriggerConditionPositionAbsolute};
const std::set<std::string_view> kCreatureContentActions = {
    MonsterManager::kSkillActionRevive,
    MonsterManager::kSkillActionStatusEffect,
    MonsterManager::kSkillActionAtbChange,
    MonsterManager::kSkillActionDefend,
    MonsterManager::kSkillActionMeatshield,
    MonsterManager::kSkillActionHeal,
    MonsterManager::kSkillActionBonusDamage,
    MonsterManager::kSkillActionBonusAttack,
    MonsterManager::kSkillActionKo,
    MonsterManager::kSkillActionShapeAttack,
    MonsterManager::kSkillActionStatBoost,
    MonsterManager::kSkillActionDrainLife,
    MonsterManager::kSkillActionRemoveStatusType,
    MonsterManager::kSkillActionBlock,
    MonsterManager::kSkillActionRemoveTriggerStatus,
    MonsterManager::kSkillActionMultiplyTriggerStatusTime};
// Status actions have a vocabulary of their own, gathered from the statuses and not from the
// skills that apply them. A status that no skill applies still counts towards it.
const std::set<std::string_view> kCreatureContentStatusActions = {
    MonsterManager::kStatusActionStatChange,    MonsterManager::kStatusActionAtbSpeedChange,
    MonsterManager::kStatusActionAtbFreeze,     MonsterManager::kStatusActionRemoveOnDamage,
    MonsterManager::kStatusActionDamagePerTurn, MonsterManager::kStatusActionDamagePerTime,
    MonsterManager::kStatusActionHealPerTime,   MonsterManager::kStatusActionMultiplyHealing,
    MonsterManager::kStatusActionMultiplyDamage};
// Unlike the sets above, this one is only checked for membership: a target outside it fails, but a
// target that no skill uses goes unnoticed.
const std::set<std::string_view> kCreatureContentTargets = {MonsterManager::kSkillTargetOwner,
                                                            MonsterManager::kSkillTargetTarget,
                                                            MonsterManager::kSkillTargetFriend};

// A null list reads as empty, so an optional list needs no check at the call. The result is a
// copy, which lets a caller append to it without changing the beast it came from.
std::vector<int32_t> creatureContentIds(const std::shared_ptr<rt::Vector<int32_t>>& ids) {
    return ids ? ids->items() : std::vector<int32_t>{};
}

} // namespace

// Loads the bundled table and starts the creature managers anew for each test, so a test reads
// finished tags and needs no set-up of its own.
class CreatureContentTest : public vex::test::DataTableTest {
protected:
    // The order matters: class aliases are registered before the table is loaded, since the tests
    // read its entries as typed classes, and the managers start last, once the table they draw on
    // is there.
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        managers::LocalizationManager::reset();
        vex::test::loadContentTable();
        // Quieter messages are dropped before the managers start, so that an empty logLines in the
        // first test means that starting them gave no warning.
        rt::Log::setLevel(rt::LogLevel::Warning);
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        MonsterManager::init();
    }
    // The definitions and texts are shared by the whole process, so they are dropped here lest the
    // next test see the content of this one. The base comes last, mirroring SetUp.
    void TearDown() override {
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        DataTableTest::TearDown();
    }

    // A text exists for the tag.
    static bool texted(const std::string& tag) { return managers::LocalizationManager::msg(tag) != tag; }
};

TEST_F(CreatureContentTest, EveryElementAndRarityHasABeastAndTheStartersAndBossAreThere) {
    // The message is built only when the expectation fails, and then logLines has a first entry,
    // so front() is not called on an empty list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    // The pairs hold the rarity first and the element second. The lookup below has to use the same
    // order, or ids of one kind would be searched as the other.
    std::set<std::pair<int32_t, int32_t>> kinds;
    std::set<size_t> stageCounts;
    int32_t bosses = 0;
    for (const auto& tag : MonsterManager::tags()) {
        kinds.emplace(tag->rarityId, tag->elementId);
        stageCounts.insert(tag->m_Evos->length());
        // The boss is recognised by two traits together: exactly two skins, and not breedable.
        // Giving another unbreedable beast a second skin would raise the count to 2 and fail the
        // test.
        if (tag->m_Skins->length() == 2 && !MonsterManager::isBreedable(*tag))
            ++bosses;
    }
    // Full cross product: with 3 rarities and 4 elements, 12 pairs must have been seen. Several
    // beasts may share a pair, as the set keeps it once.
    for (int32_t rarityId : managers::MonsterRarityManager::getAllIdsInOrder()) {
        for (int32_t elementId : managers::ElementManager::getAllIds())
            EXPECT_TRUE(kinds.count({rarityId, elementId})) << rarityId << " " << elementId;
    }
    // Equality works in both directions: beasts with one, two and three stages must exist, and
    // none may have zero or four.
    EXPECT_EQ(stageCounts, (std::set<size_t>{1, 2, 3}));
    EXPECT_EQ(bosses, 1);
    // The ids and the type names are parallel arrays, so entry i of one belongs to entry i of the
    // other, and a new starter goes at the same place in both.
    for (size_t index = 0; index < engine::MonsterTag::STARTER_PET_IDS.size(); ++index) {
        const auto starter = MonsterManager::getTagById(engine::MonsterTag::STARTER_PET_IDS[index]);
        ASSERT_TRUE(starter) << index;
        EXPECT_TRUE(starter->isStarterPet());
        EXPECT_EQ(starter->element()->m_Name, engine::MonsterTag::STARTER_PET_TYPES[index]);
        EXPECT_EQ(managers::MonsterRarityManager::getRarityOrder(rt::Value(starter->rarityId)), 0);
    }
}

TEST_F(CreatureContentTest, EveryReferenceOfABeastResolves) {
    std::set<int32_t> lootIds;
    for (const rt::Value& loot :
         managers::GlobalDataManager::getData("LootManager.lootTags").as<rt::VectorObject>()->items())
        lootIds.insert(loot.as<engine::LootTag>()->id);
    for (const auto& tag : MonsterManager::tags()) {
        SCOPED_TRACE("monster " + std::to_string(tag->id));
        EXPECT_TRUE(tag->rarity());
        EXPECT_TRUE(tag->element());
        // The check compares the looked-up text with the tag, so a text that equals its own tag
        // would count as missing too.
        EXPECT_TRUE(texted(tag->nameTag));
        EXPECT_GT(tag->getStat(2), 0);
        // Starts with the innate skills and grows by the choices of each stage, so that one loop
        // further down can check that they all resolve.
        std::vector<int32_t> skills = creatureContentIds(tag->m_Skills);
        const auto& stages = tag->m_Evos->items();
        for (size_t stageIndex = 0; stageIndex < stages.size(); ++stageIndex) {
            const auto stage = stages[stageIndex].as<engine::vo::MonsterEvoVO>();
            EXPECT_TRUE(texted(stage->m_NameTag)) << stage->m_NameTag;
            for (const auto* list : {&stage->m_OptionASkillIds, &stage->m_OptionBSkillIds}) {
                const auto ids = creatureContentIds(*list);
                // The base form is no evolution: its skills are the innate ones, with no choice.
                if (stageIndex == 0)
                    EXPECT_TRUE(ids.empty()) << "the base form offers a choice";
                else
                    EXPECT_FALSE(ids.empty());
                skills.insert(skills.end(), ids.begin(), ids.end());
            }
            for (int32_t lootId : creatureContentIds(stage->m_RequiredLootIds))
                EXPECT_TRUE(lootIds.count(lootId)) << lootId;
        }
        // The stage in force at level 100 must also end there. A stage ending at 80 or 120 would
        // fail.
        EXPECT_EQ(tag->getEvoAtLevel(100)->m_MaxLevel, 100);
        for (int32_t skillId : skills)
            EXPECT_TRUE(MonsterManager::getSkill(skillId)) << skillId;
        for (int32_t skinIndex = 0; skinIndex < static_cast<int32_t>(tag->m_Skins->length()); ++skinIndex) {
            ASSERT_TRUE(tag->getSkin(skinIndex));
            // The loop below uses one stage index for the beast and the skin alike, so both need
            // the same number of stages. A failed ASSERT leaves the whole test, and later beasts
            // then go unchecked.
            ASSERT_EQ(tag->getSkin(skinIndex)->m_Evos->length(), stages.size());
            for (int32_t evo = 0; evo < static_cast<int32_t>(stages.size()); ++evo) {
                for (const char* anim : {"idle", "walk"}) {
                    // Each animation needs a file for both 0 and 1 in the second argument: for a
                    // beast with three stages, one skin is asked for 12 file names here.
                    EXPECT_NE(tag->getFilenameForEvo(anim, 0, evo, skinIndex), "");
                    EXPECT_NE(tag->getFilenameForEvo(anim, 1, evo, skinIndex), "");
                }
                EXPECT_NE(tag->getHudFilenamePortrait(evo, skinIndex), "");
                EXPECT_NE(tag->getHudFilenameFullBody(evo, skinIndex), "");
            }
        }
    }
}

// One pass over the skills and one over the statuses check the references and gather the words in
// use; the gathered sets are compared at the end. The word sets hold views into the loaded tags,
// which must stay loaded until then.
TEST_F(CreatureContentTest, SkillsAndStatusesUseEveryWordAndResolve) {
    std::set<std::string_view> triggers;
    std::set<std::string_view> conditions;
    std::set<std::string_view> actions;
    std::set<std::string_view> statusActions;
    std::set<int32_t> timings;
    std::set<std::string> limits;
    std::set<int32_t> negativeTypes;
    int32_t groups = 0;
    // Id 0 means no status type and passes without a lookup; any other id must resolve.
    const auto statusTypeKnown = [](int32_t id) { return id == 0 || MonsterManager::getStatusType(id); };
    for (const auto& skill : MonsterManager::state().skills) {
        SCOPED_TRACE("skill " + std::to_string(skill->m_Id));
        EXPECT_NE(skill->name(), "");
        // With start 0, rfind can match only at the beginning: skill_bite gives 0 and fails, Bite
        // gives npos and passes. A name that still has the prefix is taken for a tag without a
        // text.
        EXPECT_NE(skill->name().rfind("skill_", 0), 0u) << skill->name();
        if (skill->m_Group) {
            ++groups;
            EXPECT_TRUE(MonsterManager::getSkillsFromSkill(*skill));
            for (int32_t member : creatureContentIds(skill->m_GroupSkills))
                EXPECT_TRUE(MonsterManager::getSkill(member)) << member;
            // Words used by the group entry itself do not count towards the vocabularies, since
            // the rest of the loop is skipped for it.
            continue;
        }
        // A skill without a trigger is passive.
        if (skill->m_Trigger) {
            triggers.insert(skill->m_Trigger->m_Type);
            for (const auto& condition :
                 skill->m_Trigger->m_Conditions->itemsAs<engine::vo::SkillTriggerConditionVO>()) {
                conditions.insert(condition->m_Type);
                EXPECT_TRUE(kCreatureContentTargets.count(condition->m_Target)) << condition->m_Target;
                EXPECT_TRUE(statusTypeKnown(condition->m_StatusTypeId));
            }
        }
        timings.insert(skill->m_ActionTiming);
        for (const auto& action : skill->m_Actions->itemsAs<engine::vo::SkillActionVO>()) {
            actions.insert(action->m_Type);
            EXPECT_TRUE(kCreatureContentTargets.count(action->m_Target)) << action->m_Target;
            if (action->m_Type == MonsterManager::kSkillActionStatusEffect) {
                EXPECT_TRUE(MonsterManager::getStatus(action->m_StatusId)) << action->m_StatusId;
            }
            // A shape attack must have a shape, so even id 0 is looked up for it. For other
            // actions the shape is optional, and an id of 0 is skipped.
            if (action->m_Type == MonsterManager::kSkillActionShapeAttack || action->m_ShapeId > 0) {
                EXPECT_TRUE(MonsterManager::getShape(action->m_ShapeId)) << action->m_ShapeId;
            }
            EXPECT_TRUE(statusTypeKnown(action->m_StatusTypeId));
        }
    }
    for (const auto& status : MonsterManager::state().statuses) {
        EXPECT_NE(status->m_Name.rfind("status_", 0), 0u) << status->m_Name;
        for (int32_t type : creatureContentIds(status->m_Types))
            EXPECT_TRUE(MonsterManager::getStatusType(type)) << type;
        for (const auto& action : status->m_Actions->itemsAs<engine::vo::MonsterStatusActionVO>())
            statusActions.insert(action->m_Type);
        // The first pair is written out so that the element type of the list can be deduced; the
        // others convert to it. A status with 2 turns and 0 time, heals and hits adds only
        // "turns".
        for (const auto& [limit, value] : {std::pair<const char*, int32_t>{"turns", status->m_Turns},
                                           {"time", status->m_Time}, {"heals", status->m_Heals},
                                           {"hits", status->m_Hits}}) {
            if (value > 0)
                limits.insert(limit);
        }
        if (status->m_Negative)
            negativeTypes.insert(status->m_NegativeType);
    }
    EXPECT_EQ(timings, (std::set<int32_t>{0, 1, 2, 3, 100}));
    EXPECT_EQ(limits, (std::set<std::string>{"heals", "hits", "time", "turns"}));
    EXPECT_EQ(negativeTypes, (std::set<int32_t>{1, 2}));
    // Asked for by id, so these two shapes must exist even if no action uses them.
    for (const int32_t shape : {4, 5})
        EXPECT_TRUE(MonsterManager::getShape(shape)) << "the cross and the row";
    EXPECT_GE(groups, 1);
    EXPECT_EQ(triggers, kCreatureContentTriggers);
    EXPECT_EQ(conditions, kCreatureContentConditions);
    EXPECT_EQ(actions, kCreatureContentActions);
    EXPECT_EQ(statusActions, kCreatureContentStatusActions);
}

#endif
