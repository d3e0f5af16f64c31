/*
 * Builds small skill objects by hand, files them in a skill table by trigger word, and checks the
 * groups, gates and visiting order that come back. Two helpers carry most of the work: one turns
 * an id, a word and a list of conditions into a skill, the other reduces a group to its ids so
 * that order can be compared in one line. The first tests use a bare table. The later ones go
 * through a battle entity, which joins the bonus skills given to it with a table of its own that
 * the test can switch off. Each test makes its own table or entity, so no skills carry over
 * between tests.
 */
#include "game/battle/BattleSkillTable.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/SkillTriggerConditionVO.h"
#include "engine/creatures/vo/SkillTriggerVO.h"
#include "game/battle/BattleEntity.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using game::battle::SkillTable;
using game::battle::SkillTrigger;
using game::battle::TableSkill;
using MM = managers::MonsterManager;

// The two texts are views, so whatever they point at must outlive the condition; the trigger
// constants and literals used here do. They become owned strings once a skill is built from them.
struct SkillTableTestCondition {
    std::string_view type;
    std::string_view target;
    int32_t timer = 0;
};

// An empty trigger word gives a skill with a null trigger, and an empty condition list leaves the
// condition vector null rather than empty. Both are inputs the table has to cope with.
std::shared_ptr<engine::vo::MonsterSkillVO> skillTableTestSkill(int32_t id, std::string_view trigger,
                                                                std::vector<SkillTableTestCondition> conditions = {}) {
    auto skill = std::make_shared<engine::vo::MonsterSkillVO>();
    skill->m_Id = id;
    if (trigger.empty())
        return skill;
    skill->m_Trigger = std::make_shared<engine::vo::SkillTriggerVO>();
    skill->m_Trigger->m_Type = std::string(trigger);
    if (!conditions.empty()) {
        skill->m_Trigger->m_Conditions = rt::VectorObject::create(engine::vo::SkillTriggerConditionVO::kAlias);
        for (const SkillTableTestCondition& condition : conditions) {
            auto vo = std::make_shared<engine::vo::SkillTriggerConditionVO>();
            vo->m_Type = std::string(condition.type);
            vo->m_Target = std::string(condition.target);
            vo->m_Timer = condition.timer;
            skill->m_Trigger->m_Conditions->push(rt::Value(vo));
        }
    }
    return skill;
}

// Keeps the group's order, so comparing the result with a literal list checks sequence as well as
// membership.
std::vector<int32_t> skillTableTestIds(const SkillTable::Group& group) {
    std::vector<int32_t> ids;
    for (const TableSkill& entry : group)
        ids.push_back(entry.skill->m_Id);
    return ids;
}

// A chest-like entity whose own skills are a table the test fills.
class SkillTableTestEntity : public game::battle::BattleEntity {
public:
    SkillTable own;
    // Set to true, this makes the entity report no table of its own, although the skills in it
    // stay where they are.
    bool isOwnBlocked = false;

protected:
    const SkillTable* ownSkillTable() const override { return isOwnBlocked ? nullptr : &own; }
};

TEST(BattleSkillTable, EveryTriggerWordHasItsNumberAndOtherWordsNone) {
    // Pairs each word with its expected trigger. The size check below compares the rows with the
    // trigger count, so a trigger added to the game without a row here fails the test.
    const std::pair<std::string_view, SkillTrigger> words[] = {
        {MM::kSkillTriggerOnStart, SkillTrigger::BattleStart},
        {MM::kSkillTriggerOnAttack, SkillTrigger::Attack},
        {MM::kSkillTriggerOnAllyAttack, SkillTrigger::AllyAttack},
        {MM::kSkillTriggerOnDefend, SkillTrigger::Defend},
        {MM::kSkillTriggerOnAllyDefend, SkillTrigger::AllyDefend},
        {MM::kSkillTriggerOnTakeDamage, SkillTrigger::TakeDamage},
        {MM::kSkillTriggerOnPostTakeDamage, SkillTrigger::PostTakeDamage},
        {MM::kSkillTriggerPostAttack, SkillTrigger::PostAttack},
        {MM::kSkillTriggerPostDefend, SkillTrigger::PostDefend},
        {MM::kSkillTriggerOnPostAllDefend, SkillTrigger::PostAllyDefend},
        {MM::kSkillTriggerOnTime, SkillTrigger::Time},
        {MM::kSkillTriggerOnReady, SkillTrigger::Ready},
        {MM::kSkillTriggerOnHeal, SkillTrigger::EntityHeal},
        {MM::kSkillTriggerOnStatus, SkillTrigger::EntityStatus},
        {MM::kSkillTriggerOnEntityStart, SkillTrigger::EntityBattleStart},
        {MM::kSkillTriggerOnAttackBlocked, SkillTrigger::AttackBlocked},
    };
    ASSERT_EQ(std::size(words), game::battle::kSkillTriggerCount);
    for (const auto& [word, trigger] : words)
        EXPECT_EQ(game::battle::skillTriggerOf(word), trigger) << word;
    // Near misses count as unknown: a capital letter or a trailing space is enough for the lookup
    // to give nothing.
    for (const std::string_view word : {"", "On Attack", "on attack ", "on timer"})
        EXPECT_FALSE(game::battle::skillTriggerOf(word)) << word;
}

TEST(BattleSkillTable, SkillsAreGroupedInTheirOrderAndUntriggeredOnesLeftOut) {
    SkillTable table;
    table.add(skillTableTestSkill(1, MM::kSkillTriggerOnAttack));
    table.add(skillTableTestSkill(2, ""));
    // The list overload takes an optional list. Within it the null entry and the skill with an
    // unknown word are skipped, and the skills after them are still added.
    table.add(std::optional<SkillTable::SkillList>(
        {skillTableTestSkill(3, MM::kSkillTriggerOnTime), nullptr, skillTableTestSkill(4, "no such word"),
         skillTableTestSkill(5, MM::kSkillTriggerOnAttack)}));
    // An absent list adds nothing and leaves the earlier groups alone.
    table.add(std::optional<SkillTable::SkillList>());
    // Skill 1 came in singly and skill 5 through the list, yet they share one group in the order
    // of adding. Skill 2 has no trigger and appears nowhere.
    EXPECT_EQ(skillTableTestIds(table.of(SkillTrigger::Attack)), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(skillTableTestIds(table.of(SkillTrigger::Time)), (std::vector<int32_t>{3}));
    EXPECT_FALSE(table.has(SkillTrigger::Defend));
    table.clear();
    EXPECT_FALSE(table.has(SkillTrigger::Attack));
}

TEST(BattleSkillTable, TheFirstConditionTellsWhatTheOwnerNeeds) {
    struct Case {
        const char* what;
        std::vector<SkillTableTestCondition> conditions;
        TableSkill::Gate gate;
        int32_t timer;
    };
    // The timer is passed on just for the owner-ready gate: a ready condition with timer 4 gives
    // 4, while a cooldown of 90 gives 0. In the last case the cooldown stands second and is
    // ignored, because the chance before it decides the gate.
    const Case cases[] = {
        {"no condition", {}, TableSkill::Gate::None, 0},
        {"cooldown first", {{MM::kSkillTriggerConditionCooldown, MM::kSkillTargetOwner, 90}}, TableSkill::Gate::Cooldown,
         0},
        {"owner ready", {{MM::kSkillTriggerConditionReady, MM::kSkillTargetOwner, 4}}, TableSkill::Gate::OwnerReady, 4},
        {"friend ready", {{MM::kSkillTriggerConditionReady, MM::kSkillTargetFriend, 0}}, TableSkill::Gate::OwnerReady,
         0},
        // The target's readiness is not the owner's; a chance draws from the battle's generator.
        {"target ready", {{MM::kSkillTriggerConditionReady, MM::kSkillTargetTarget, 0}}, TableSkill::Gate::None, 0},
        {"chance first",
         {{MM::kSkillTriggerConditionPercent, MM::kSkillTargetOwner, 0},
          {MM::kSkillTriggerConditionCooldown, MM::kSkillTargetOwner, 90}},
         TableSkill::Gate::None,
         0},
    };
    for (const Case& test : cases) {
        SkillTable table;
        table.add(skillTableTestSkill(7, MM::kSkillTriggerOnTime, test.conditions));
        // Stops the test on an empty group, since the next lines index its first entry.
        ASSERT_EQ(table.of(SkillTrigger::Time).size(), 1u) << test.what;
        EXPECT_EQ(table.of(SkillTrigger::Time)[0].gate, test.gate) << test.what;
        EXPECT_EQ(table.of(SkillTrigger::Time)[0].timer, test.timer) << test.what;
    }
}

TEST(BattleSkillTable, AnEntityGivesItsBonusSkillsThenItsOwnUnlessBlocked) {
    SkillTableTestEntity entity;
    entity.own.add(skillTableTestSkill(10, MM::kSkillTriggerOnDefend));
    entity.own.add(skillTableTestSkill(11, MM::kSkillTriggerOnDefend));
    // The bonus skill is added after the entity's own two, but the visit must still give 20 before
    // 10 and 11. The order comes from the source of a skill, not from the time it was added.
    entity.addSkill(skillTableTestSkill(20, MM::kSkillTriggerOnDefend));
    entity.addSkill(skillTableTestSkill(21, MM::kSkillTriggerOnAttack));

    std::vector<int32_t> visited;
    entity.forEachSkill(SkillTrigger::Defend, [&](const TableSkill& entry) { visited.push_back(entry.skill->m_Id); });
    EXPECT_EQ(visited, (std::vector<int32_t>{20, 10, 11}));
    const auto byWord = entity.getSkillsByTriggerType(MM::kSkillTriggerOnDefend);
    ASSERT_TRUE(byWord);
    EXPECT_EQ(byWord->size(), 3u);
    EXPECT_FALSE(entity.getSkillsByTriggerType("no such word"));
    EXPECT_TRUE(entity.anySkill(SkillTrigger::Defend, [](const TableSkill& entry) { return entry.skill->m_Id == 11; }));

    // Blocking takes 10 and 11 out of the very next visit, so the own table has to be asked for at
    // each call and not remembered.
    entity.isOwnBlocked = true;
    visited.clear();
    entity.forEachSkill(SkillTrigger::Defend, [&](const TableSkill& entry) { visited.push_back(entry.skill->m_Id); });
    EXPECT_EQ(visited, (std::vector<int32_t>{20}));
    EXPECT_FALSE(entity.anySkill(SkillTrigger::Defend, [](const TableSkill& entry) { return entry.skill->m_Id == 11; }));

    // A restart drops the bonus skills from the table as from the list.
    entity.restart();
    // Skill 21, a bonus skill, was the one attack skill here. If the restart emptied just the
    // list, the trigger table would still report it.
    EXPECT_FALSE(entity.hasSkills(SkillTrigger::Attack));
    EXPECT_FALSE(entity.bonusSkills());
}

TEST(BattleSkillTable, ASkillAddedDuringAVisitWaitsForTheNextOne) {
    SkillTableTestEntity entity;
    entity.addSkill(skillTableTestSkill(1, MM::kSkillTriggerOnHeal));
    int visits = 0;
    // The callback adds to the group being visited. A visit that followed the growing group would
    // meet each new skill, add another and never end; it must keep to the entries present when it
    // began. The added skill is stored all the same, hence a size of 2 afterwards.
    entity.forEachSkill(SkillTrigger::EntityHeal, [&](const TableSkill&) {
        ++visits;
        entity.addSkill(skillTableTestSkill(2, MM::kSkillTriggerOnHeal));
    });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(entity.getSkillsByTriggerType(MM::kSkillTriggerOnHeal)->size(), 2u);
}

} // namespace
