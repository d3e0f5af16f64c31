// The monster catalogue's own rules: stage costs from the rarity, group
// skills, power, experience and stat differences.

#include "managers/CreatureCatalogueFixture.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/PreviousPetStatsVO.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using managers::MonsterManager;

// Members make the skill a group; without them m_Group and m_GroupSkills stay as the constructor
// left them. A group names its members by id alone, so it can list itself or an id that no skill
// has, and the expansion test uses both.
std::shared_ptr<engine::vo::MonsterSkillVO> catalogueSkill(int32_t id, std::vector<int32_t> members = {}) {
    auto skill = std::make_shared<engine::vo::MonsterSkillVO>();
    skill->m_Id = id;
    if (!members.empty()) {
        skill->m_Group = true;
        skill->m_GroupSkills = rt::Vector<int32_t>::create();
        for (int32_t member : members)
            skill->m_GroupSkills->push(member);
    }
    return skill;
}

// Keeps the list order, so a failed comparison shows a skill in the wrong place as well as a wrong
// skill.
std::vector<int32_t> catalogueSkillIds(const MonsterManager::SkillList& skills) {
    std::vector<int32_t> ids;
    for (const auto& skill : skills)
        ids.push_back(skill->m_Id);
    return ids;
}

// One cost per stage, in stage order, read from the loaded catalogue. The id must be known,
// because the tag is used without a check.
std::vector<double> catalogueStageCosts(int32_t monsterId) {
    std::vector<double> costs;
    for (const rt::Value& stage : MonsterManager::getTagById(monsterId)->m_Evos->items())
        costs.push_back(stage.as<engine::vo::MonsterEvoVO>()->m_EvolutionCost);
    return costs;
}

} // namespace

class MonsterCatalogueRulesTest : public vex::test::CreatureCatalogueTest {};

TEST_F(MonsterCatalogueRulesTest, StageCostsComeFromTheRarityGates) {
    // The fixture stores 0.05 on every stage; its rarities have gates 0.2 / 0.3 and only gate 0.25.
    loadCreatures({makeCreature(1, 4, 1, {10, 20, 100}), makeCreature(2, 2, 1, {15, 100}),
                   makeCreature(3, 1, 1, {100}), makeCreature(4, 1, 1, {5, 10, 15, 100}),
                   makeCreature(5, 42, 1, {10, 20, 100})});
    // Creature 1 has two gates for three stages: the first two costs become 0.2 and 0.3, and the
    // last stage keeps its stored 0.05. Creature 2 has one gate for two stages, so again only the
    // last keeps 0.05. With a single stage, or with four, every stage keeps the stored share.
    EXPECT_EQ(catalogueStageCosts(1), (std::vector<double>{0.2, 0.3, 0.05}));
    EXPECT_EQ(catalogueStageCosts(2), (std::vector<double>{0.25, 0.05}));
    EXPECT_EQ(catalogueStageCosts(3), (std::vector<double>{0.05}));
    EXPECT_EQ(catalogueStageCosts(4), (std::vector<double>{0.05, 0.05, 0.05, 0.05}));
    // An unknown rarity keeps the stored shares and does not stop start-up.
    EXPECT_EQ(catalogueStageCosts(5), (std::vector<double>{0.05, 0.05, 0.05}));
    EXPECT_TRUE(MonsterManager::inited());
    EXPECT_EQ(countLog("monster 5 has an unknown rarity 42"), 1);
}

TEST_F(MonsterCatalogueRulesTest, GroupSkillsExpandInPlaceReversed) {
    // 1 A, 2 B, 3 C, 4 D, 5 G = [B, C], 6 H = [Y, Z], 7 X, 8 Y, 9 Z, 10 G2 = [H, X],
    // 11 holds itself, 12 has no known member.
    auto table = rt::Object::create();
    std::vector<rt::Value> skills;
    for (const auto& skill : {catalogueSkill(1), catalogueSkill(2), catalogueSkill(3), catalogueSkill(4),
                              catalogueSkill(5, {2, 3}), catalogueSkill(6, {8, 9}), catalogueSkill(7),
                              catalogueSkill(8), catalogueSkill(9), catalogueSkill(10, {6, 7}),
                              catalogueSkill(11, {11, 1}), catalogueSkill(12, {99})})
        skills.emplace_back(skill);
    table->set(MonsterManager::kDataKeySkills, creatureVector(engine::vo::MonsterSkillVO::kAlias, skills));
    loadCreatures({}, table);

    struct Case {
        std::vector<int32_t> list;
        std::vector<int32_t> expected;
    };
    // Group 5 gives way to 3, 2 at its own place between 1 and 4. Groups nest: 10 holds [6, 7],
    // reversed to 7, 6, and 6 then opens to 9, 8, which gives 7, 9, 8. Group 12 leaves nothing
    // behind, so only 1 remains.
    const Case cases[] = {
        {{1, 5, 4}, {1, 3, 2, 4}},
        {{10}, {7, 9, 8}},
        {{12, 1}, {1}},
        {{}, {}},
    };
    for (const Case& test : cases) {
        // The fallback lets the empty case pass whether idsToSkills answers with an empty list or
        // with nothing.
        auto list = MonsterManager::idsToSkills(rt::Vector<int32_t>::create(test.list))
                        .value_or(MonsterManager::SkillList{});
        MonsterManager::flattenSkills(list);
        EXPECT_EQ(catalogueSkillIds(list), test.expected);
    }
    // A group that holds itself stops, with one error line.
    auto looping = *MonsterManager::idsToSkills(rt::Vector<int32_t>::create({11}));
    MonsterManager::flattenSkills(looping);
    // The exact result of a cut-off expansion is left open: it must hold something, and no group
    // may remain in it.
    EXPECT_FALSE(looping.empty());
    for (const auto& skill : looping)
        EXPECT_FALSE(skill->m_Group);
    EXPECT_EQ(countLog("skill group 11 expands without end"), 1);

    // An unknown id is dropped while the known ones stay. Skill 5 comes back as the group itself,
    // since looking up ids does not expand them.
    EXPECT_EQ(catalogueSkillIds(*MonsterManager::idsToSkills(rt::Vector<int32_t>::create({5, 999}))),
              std::vector<int32_t>{5});
    // No list at all, rather than an empty one, is the answer when no id is known, when the id
    // list is null, and when a skill that is no group is asked for its members.
    EXPECT_FALSE(MonsterManager::idsToSkills(rt::Vector<int32_t>::create({999})));
    EXPECT_FALSE(MonsterManager::idsToSkills(nullptr));
    EXPECT_FALSE(MonsterManager::getSkillsFromSkill(*MonsterManager::getSkill(1)));
}

TEST_F(MonsterCatalogueRulesTest, PartyPowerIsTheCountTimesTheSum) {
    // At level 25 the stats are the coefficients; health 60 (common), speed 20:
    // power = int(0.045 x attack x defense).
    auto weak = makeCreature(1, 1, 1);
    // 0.045 x 40 x 56 is 100.8, cut to 100. For the second creature 0.045 x 58 x 115 is 300.15,
    // cut to 300.
    weak->statCoeffs = rt::Vector<double>::create({40, 56, 20, 100});
    auto strong = makeCreature(2, 1, 1);
    strong->statCoeffs = rt::Vector<double>::create({58, 115, 20, 100});
    loadCreatures({weak, strong});
    const auto first = MonsterManager::createMonster(1, 25);
    const auto second = MonsterManager::createMonster(2, 25);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->power(), 100);
    EXPECT_EQ(second->power(), 300);
    // A null member counts neither in the sum nor in the number of monsters: 2 x (100 + 300) =
    // 800, where three places would give 1200.
    EXPECT_EQ(MonsterManager::calculatePartyPower({first, nullptr, second}), 800);
    EXPECT_EQ(MonsterManager::calculatePartyPower({}), 0);
    EXPECT_EQ(MonsterManager::createMonster(999, 1), nullptr);

    const auto same = MonsterManager::describeDifferenceInStats(*second, *second);
    EXPECT_EQ(same.m_Attack + same.m_Defense + same.m_Speed + same.m_Health, 0);
    // The first argument minus the second: 58 - 40 = 18 and 115 - 56 = 59. m_Power stays 0
    // although the two powers are 300 and 100.
    const auto difference = MonsterManager::describeDifferenceInStats(*second, *first);
    EXPECT_EQ(difference.m_Attack, 18);
    EXPECT_EQ(difference.m_Defense, 59);
    EXPECT_EQ(difference.m_Speed, 0);
    EXPECT_EQ(difference.m_Health, 0);
    EXPECT_EQ(difference.m_Power, 0);

    // Without the tuning value, factor and exponent read 0: 0^0 is 1 for every power.
    EXPECT_EQ(MonsterManager::monsterPowerToExperience(500), 1);
    // Two monsters still give 1 and not 2, so the experience is not a sum of one conversion per
    // monster.
    EXPECT_EQ(MonsterManager::getExperienceFromMonsters({first, second}), 1);
}
