// The beast built from a species: level, stats and their formulas, skills
// and options, evolution, crystals, fusion, talismans, skin and art options.

#include "managers/CreatureCatalogueFixture.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "engine/creatures/vo/SkillTriggerVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "rt/amf/Amf3Reader.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::Monster;

// The beast takes its art options as a dynamic object, so the two flags travel under string keys,
// and a key spelled differently here would not reach the setting the test means to drive.
rt::Value monsterTestOptions(bool waitForAnims, bool noAnims) {
    auto options = rt::Object::create();
    options->set("waitForAnims", rt::Value(waitForAnims));
    options->set("noAnims", rt::Value(noAnims));
    return rt::Value(options);
}

// A skill: passive unless a trigger is named; one action of each (type, stat, value, shape).
struct MonsterTestAction {
    const char* type;
    int32_t stat;
    double value;
    int32_t shape;
};
// Parts that are not asked for stay null instead of becoming empty objects: no trigger leaves
// m_Trigger null, which is what makes a skill passive, and no actions leave m_Actions null. The
// tests therefore also run the beast's skill code over skills that carry nothing but an id and a
// name.
std::shared_ptr<engine::vo::MonsterSkillVO> monsterTestSkill(int32_t id, std::vector<MonsterTestAction> actions = {},
                                                             const char* trigger = nullptr,
                                                             std::vector<int32_t> group = {}) {
    auto skill = std::make_shared<engine::vo::MonsterSkillVO>();
    skill->m_Id = id;
    skill->m_Name = "skill" + std::to_string(id);
    if (trigger) {
        skill->m_Trigger = std::make_shared<engine::vo::SkillTriggerVO>();
        skill->m_Trigger->m_Type = trigger;
    }
    if (!actions.empty()) {
        skill->m_Actions = rt::VectorObject::create(engine::vo::SkillActionVO::kAlias);
        for (const MonsterTestAction& action : actions) {
            auto vo = std::make_shared<engine::vo::SkillActionVO>();
            vo->m_Type = action.type;
            vo->m_Stat = action.stat;
            vo->m_Value = action.value;
            vo->m_ShapeId = action.shape;
            skill->m_Actions->push(rt::Value(vo));
        }
    }
    if (!group.empty()) {
        // The flag and the id list are set together. The group holds ids, not skills, so the
        // members must be registered in the same table, as 300 and 301 are for group 303.
        skill->m_Group = true;
        skill->m_GroupSkills = rt::Vector<int32_t>::create(group);
    }
    return skill;
}

// Reduces a skill list to ids so that a whole list can be compared in order. A null entry shows up
// as -1 instead of crashing the test, while an absent list and an empty one both give an empty
// vector; tests that care about the difference check the optional itself.
std::vector<int32_t> monsterTestSkillIds(const std::optional<Monster::SkillList>& skills) {
    std::vector<int32_t> ids;
    if (skills)
        for (const auto& skill : *skills)
            ids.push_back(skill ? skill->m_Id : -1);
    return ids;
}

// A talisman slot with a crystal.
std::shared_ptr<game::tracked::TalismanCrystalDataVO> monsterTestSlot(int32_t type, uint32_t modifiers,
                                                                      int32_t percent, int32_t attack,
                                                                      int32_t defense) {
    auto slot = std::make_shared<game::tracked::TalismanCrystalDataVO>();
    slot->m_Type = type;
    slot->m_TypeModifiers = modifiers;
    slot->m_PercentPower = percent;
    // Slots start unlocked so that their crystal counts at once; a test that needs a locked one
    // clears this flag after the call.
    slot->m_IsUnlocked = true;
    slot->m_CrystalData = std::make_shared<game::tracked::CrystalDataVO>();
    slot->m_CrystalData->m_Attack = attack;
    slot->m_CrystalData->m_Defense = defense;
    return slot;
}

std::shared_ptr<game::tracked::TalismanDataVO>
monsterTestTalisman(const std::vector<std::shared_ptr<game::tracked::TalismanCrystalDataVO>>& slots) {
    auto talisman = std::make_shared<game::tracked::TalismanDataVO>();
    // An arbitrary non-default recipe, so that the AMF3 round trip can tell a recipe that was read
    // back from one that was left at its default.
    talisman->m_RecipeId = 3;
    // A null slot is pushed as a null value and not skipped, so the positions of the slots after
    // it stay as the caller listed them.
    talisman->m_CrystalSlots = rt::VectorObject::create(game::tracked::TalismanCrystalDataVO::kAlias);
    for (const auto& slot : slots)
        talisman->m_CrystalSlots->push(slot ? rt::Value(slot) : rt::Value::null());
    return talisman;
}

// Exposes what the beast keeps to itself, and counts skill rebuilds.
class MonsterProbe : public Monster {
public:
    using Monster::Monster;
    // Reads the raw field. getCrystalEnhancement() reports at most the echelon's maximum, so the
    // surplus beyond it can be seen only through this.
    int32_t storedEnhancement() const { return m_CrystalEnhancement; }
    int32_t talismanStat(int32_t stat) const { return getStatFromTalisman(stat); }
    void addCrystalStat(int32_t stat, int32_t amount) { incStatFromCrystal(stat, amount); }
    // Counts from zero once construction is over: a virtual call made inside Monster's constructor
    // does not reach the override below, so tests compare the counter before and after a step
    // instead of expecting an absolute number.
    int32_t m_Rebuilds = 0;

protected:
    void updateSkills() override {
        ++m_Rebuilds;
        Monster::updateSkills();
    }
};

} // namespace

class MonsterTest : public vex::test::CreatureCatalogueTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, and every species below is altered before
        // loadCreatures hands the whole set to the manager.
        CreatureCatalogueTest::SetUp();
        rt::Log::setLevel(rt::LogLevel::Debug);
        // Species 11 is the reference beast: rarity 1, element 1, three stages topping out at
        // levels 10, 20 and 100, attack and defense of 100 at level 25. The last top lies above
        // the global limit of 25, which lets a test see that limit win.
        auto threeStages = makeCreature(11, 1, 1, {10, 20, 100});
        threeStages->m_Skills->push(7);
        threeStages->m_Skins->push(1011);
        threeStages->m_Skins->push(1012);
        // Attack 200, defense 60, speed 0.
        auto strong = makeCreature(14, 1, 2, {10, 20});
        // Coefficients are in stat order: attack, defense, speed, health. The first equals the
        // attack at level 25, and level 1 gives 0.52 of it, so 200 becomes 104. The health
        // coefficient of 100 comes out as 60 for a species of rarity 1.
        strong->statCoeffs->items() = {200, 60, 0, 100};
        // Attack 12.5 at level 25; the others 60 there.
        auto half = makeCreature(15, 1, 3);
        half->statCoeffs->items() = {12.5, 60, 60, 100};
        // Four stats of 60 at level 25.
        auto even = makeCreature(19, 1, 3);
        even->statCoeffs->items() = {60, 60, 60, 100};
        auto skilled = makeCreature(17, 1, 3);
        // The group 303 stands in the list in place of its members 300 and 301, which reach the
        // beast only when the list is flattened.
        skilled->m_Skills->items() = {303, 302, 304, 305};
        auto shape = std::make_shared<managers::vo::MonsterModShape>();
        shape->m_Id = 5;
        // Stage 0 offers only option B.
        auto oneSided = makeCreature(16, 1, 3, {10, 20});
        // With option A gone there is nothing to choose at stage 0, so that stage must not be
        // reported as undetermined.
        oneSided->m_Evos->items()[0].as<engine::vo::MonsterEvoVO>()->m_OptionASkillIds = nullptr;

        auto table = rt::Object::create();
        // One row per echelon: 10, 20 and 30 for echelons 0 to 2, and 0 for echelon 3, the row
        // that drives the division by zero case. In the fusion bonus rows the first column serves
        // a feeder below the top level and the second one at level 25.
        addMacros(table, {{"crystalEnhancementMaxPerEchelon", {{10}, {20}, {30}, {0}}},
                          {"fusionStatBonus", {{0.1, 0.125}}},
                          {"fusionHealthBonus", {{4, 8}}},
                          {"fusionStatBonusFromFusion", {{0.05}}},
                          {"fusionCostMinutesByRarity", {{1.5}}},
                          {"crystallizationTimeMultiplier", {{0.1}}}});
        addSkills(table, {monsterTestSkill(7), monsterTestSkill(100), monsterTestSkill(101), monsterTestSkill(102),
                          monsterTestSkill(200), monsterTestSkill(201), monsterTestSkill(202),
                          // Passive boosts of attack, one triggered, one group of both.
                          monsterTestSkill(300, {{"stat boost", 0, 0.5, 0}}),
                          monsterTestSkill(301, {{"stat boost", 0, 0.25, 0}, {"heal", 0, 9, 0}}),
                          monsterTestSkill(302, {{"stat boost", 0, 4, 0}}, "on attack"),
                          monsterTestSkill(303, {}, nullptr, {300, 301}),
                          monsterTestSkill(304, {{"shape attack", 0, 0, 99}}),
                          monsterTestSkill(305, {{"shape attack", 0, 0, 5}})});
        table->set(managers::MonsterManager::kDataKeyShapes,
                   creatureVector(managers::vo::MonsterModShape::kAlias, {rt::Value(shape)}));
        std::vector<rt::Value> skins;
        // The order of ids in the species' m_Skins decides the skin index: 1011 is index 0 and
        // 1012 is index 1. These tags make both ids known to the manager.
        for (int32_t id : {1011, 1012}) {
            auto skin = std::make_shared<engine::MonsterSkinTag>();
            skin->m_Id = id;
            skins.emplace_back(skin);
        }
        table->set(managers::MonsterManager::kDataKeySkins, creatureVector(engine::MonsterSkinTag::kAlias, skins));
        loadCreatures(
            {threeStages, makeCreature(12, 6, 2), makeCreature(13, 1, 3), strong, half, even, oneSided, skilled,
             makeCreature(5, 1, 1), makeCreature(7, 2, 2, {10, 20})},
            table);
        startMacros();
    }
    void TearDown() override {
        // Some tests install a sink that captures a local vector by reference. That vector is gone
        // once the test body returns, so the sink has to be dropped before anything logs again,
        // including the base fixture's own teardown.
        rt::Log::setSink(nullptr);
        CreatureCatalogueTest::TearDown();
    }

    // Builds through the species registered in SetUp, with null options. The shared pointer has
    // the probe's type, so tests can reach the protected state without a cast.
    static std::shared_ptr<MonsterProbe> make(int32_t id, int32_t level) {
        return std::make_shared<MonsterProbe>(managers::MonsterManager::getTagById(id), level, rt::Value::null());
    }
};

TEST_F(MonsterTest, LevelsStayWithinOneAndTheStageTop) {
    struct Case {
        int32_t built;
        int32_t set;
        int32_t stored;
    };
    // Construction and setLevel clamp to 1..25 alone and pay no heed to the stage: the beast
    // starts at stage 0, whose top is 10, yet 12 and then 13 are stored as given. The stage's
    // limit acts in incLevel, checked below.
    for (const Case& test : {Case{0, 0, 1}, Case{-3, 30, 25}, Case{30, 25, 25}, Case{12, 13, 13}}) {
        const auto monster = make(11, test.built);
        EXPECT_EQ(monster->level(), std::clamp(test.built, 1, 25)) << test.built;
        monster->setLevel(test.set);
        EXPECT_EQ(monster->level(), test.stored) << test.set;
    }
    EXPECT_EQ(make(11, 25)->getNextLevel(), 25);
    EXPECT_EQ(make(11, 24)->getNextLevel(), 25);

    // The stage's highest level holds until the beast evolves; the last stage caps at 25.
    const auto monster = make(11, 10);
    monster->incLevel();
    EXPECT_EQ(monster->level(), 10);
    EXPECT_TRUE(monster->canEvolve());
    // At level 10 the beast sits exactly on the top of stage 0, so evolving is both possible and
    // required before it can gain another level.
    EXPECT_TRUE(monster->mustEvolve());
    monster->doEvolution();
    monster->incLevel();
    EXPECT_EQ(monster->level(), 11);
    monster->setEvolutionStage(2);
    // The stage's own top is 100, so the global limit of 25 is what comes back.
    EXPECT_EQ(monster->getMaxLevelForEvolutionStage(), 25);
    // Evolving at the last stage changes nothing: the index stays 2 and does not run past the list
    // of stages.
    monster->doEvolution();
    EXPECT_EQ(monster->getEvolutionStage(), 2);
    // An index of -1 stands for the current stage, here 2, and an index past the last stage gives
    // null.
    EXPECT_EQ(monster->getEvolution(-1), monster->getEvolution(2));
    EXPECT_EQ(monster->getEvolution(3), nullptr);
}

TEST_F(MonsterTest, StatsFollowTheSpeciesLevelRarityAndIncrements) {
    const auto strong = make(14, 1);
    // Level 1 gives 0.52 of the coefficient, 200 x 0.52 = 104, and level 25 gives it in full.
    EXPECT_EQ(strong->attack(), 104);
    EXPECT_EQ(make(14, 25)->attack(), 200);
    // Health follows the rarity order alone.
    for (int32_t level : {1, 9, 25})
        EXPECT_EQ(make(11, level)->maxHealth(), 60) << level;
    EXPECT_EQ(make(12, 1)->maxHealth(), 120);
    // No speed: an attack takes for ever and there is no power.
    EXPECT_TRUE(std::isinf(strong->speedAsTime()));
    EXPECT_EQ(strong->power(), 0);

    const auto levelTwentyFive = make(11, 25);
    EXPECT_EQ(levelTwentyFive->power(), 450);
    EXPECT_EQ(levelTwentyFive->dps(), levelTwentyFive->power());
    EXPECT_EQ(levelTwentyFive->speedAsTime(), 4);
    struct Boost {
        int32_t boost;
        double attack;
        double defense;
    };
    // A campaign boost is split between attack and defense in whole points, with the odd one going
    // to defense: 5 becomes 2 and 3, while 4 becomes 2 and 2.
    for (const Boost& test : {Boost{5, 2, 3}, Boost{4, 2, 2}, Boost{0, 0, 0}}) {
        const auto monster = make(11, 25);
        monster->addCampaignStatBoost(test.boost);
        EXPECT_EQ(monster->attack(), 100 + test.attack) << test.boost;
        EXPECT_EQ(monster->defense(), 100 + test.defense) << test.boost;
    }
    // A beast cannot exist without a species: the constructor throws, so no half-built object is
    // left for callers to handle.
    EXPECT_THROW(Monster(nullptr, 1, rt::Value::null()), rt::TypeError);
}

TEST_F(MonsterTest, HighestStatOrderAndRounding) {
    // Attack and defense tie at 100: the lower index wins.
    EXPECT_EQ(make(11, 25)->getHighestStat(), 0);
    // The order runs from the lowest stat to the highest, by index 0 attack, 1 defense, 2 speed, 3
    // health. Attack and defense, both at 100, come last and keep their index order.
    EXPECT_EQ(make(11, 25)->getStatOrder(), (std::vector<int32_t>{2, 3, 0, 1}));
    // Four equal stats keep their index order.
    const auto even = make(19, 25);
    EXPECT_EQ(even->getStatOrder(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(even->getHighestStat(), 0);
    // One point lifts attack from 60 to 61 and moves it from the front to the end, while the three
    // stats still tied keep their places.
    even->addCrystalStat(0, 1);
    EXPECT_EQ(even->getStatOrder(), (std::vector<int32_t>{1, 2, 3, 0}));

    const auto half = make(15, 25);
    EXPECT_EQ(half->attack(), 12.5);
    // attack() keeps the fraction and attacki() rounds a half upward: 12.5 gives 13, and after 47
    // crystal points 59.5 gives 60.
    EXPECT_EQ(half->attacki(), 13);
    EXPECT_EQ(half->getHighestStat(), 1);
    half->addCrystalStat(0, 47);
    EXPECT_EQ(half->attacki(), 60);
    // Nothing above 0 but the health.
    const auto nothing = make(14, 1);
    // Level 1 attack is 104, so this brings it to exactly 0. Defense is pushed far below 0 and
    // speed is 0 already, which leaves health, index 3, as the highest.
    nothing->addCrystalStat(0, -104);
    nothing->addCrystalStat(1, -1000);
    EXPECT_EQ(nothing->getHighestStat(), 3);
}

TEST_F(MonsterTest, SkillsFollowTheStageAndItsOptions) {
    const auto monster = make(11, 12);
    monster->doEvolution();
    monster->setEvolutionSkillOption(1, "b");
    // Setting the option of stage 1 fills the stage before it with an empty string, so the
    // position in the list remains the stage number.
    EXPECT_EQ(monster->evolutionSkillOptions(), (std::vector<std::string>{"", "b"}));
    // The species' own skill 7 comes first, then the skill of option b at stage 1. Stage 0 has no
    // choice and adds nothing.
    EXPECT_EQ(monsterTestSkillIds(monster->getSkills()), (std::vector<int32_t>{7, 201}));

    const auto fresh = make(11, 1);
    fresh->setEvolutionSkillOption(2, "a");
    EXPECT_EQ(fresh->evolutionSkillOptions(), (std::vector<std::string>{"", "", "a"}));
    // Options of stages not reached wait for the evolution.
    EXPECT_EQ(monsterTestSkillIds(fresh->getSkills()), (std::vector<int32_t>{7}));
    // An option other than a or b and a negative stage are both ignored before any work is done:
    // the list stays as it was and the skills are not rebuilt. Reading a stage past the end gives
    // an empty string.
    const int32_t rebuilds = fresh->m_Rebuilds;
    fresh->setEvolutionSkillOption(0, "c");
    fresh->setEvolutionSkillOption(-1, "a");
    EXPECT_EQ(fresh->m_Rebuilds, rebuilds);
    EXPECT_EQ(fresh->evolutionSkillOptions(), (std::vector<std::string>{"", "", "a"}));
    EXPECT_EQ(fresh->getEvolutionSkillOption(7), "");

    // Undetermined: an examined stage without a choice that offers both options.
    EXPECT_TRUE(make(11, 1)->hasUndeterminedEvolutionSkillOption(-1));
    EXPECT_FALSE(make(16, 1)->hasUndeterminedEvolutionSkillOption(-1));
    const auto chosen = make(11, 12);
    chosen->setEvolutionSkillOption(0, "a");
    EXPECT_FALSE(chosen->hasUndeterminedEvolutionSkillOption(-1));
    chosen->doEvolution();
    EXPECT_TRUE(chosen->hasUndeterminedEvolutionSkillOption(-1));
    EXPECT_FALSE(chosen->hasUndeterminedEvolutionSkillOption(0));
    EXPECT_TRUE(chosen->hasUndeterminedEvolutionSkillOption(2));
}

TEST_F(MonsterTest, PassiveSkillsBoostTheBaseAndGiveTheShape) {
    // Species 17: a group of two passive attack boosts (0.5 and 0.25, the
    // second beside a heal), a triggered boost that does not count, a shape
    // attack of an unknown shape, then one of shape 5.
    const auto monster = make(17, 25);
    EXPECT_EQ(monsterTestSkillIds(monster->getSkills()), (std::vector<int32_t>{303, 302, 304, 305}));
    const std::vector<int32_t> flattened = monsterTestSkillIds(monster->getFlattenedSkills());
    // Flattening puts a group's members in its place: 303 turns into 300 and 301, and with 302,
    // 304 and 305 that makes five. The group itself is not kept, or there would be six.
    EXPECT_EQ(flattened.size(), 5u);
    // The triggered skill 302 carries a boost of 4; were it counted, the sum would be 4.75 and not
    // 0.5 + 0.25 = 0.75.
    EXPECT_EQ(monster->getBonusStatFromSkills(0), 0.75);
    EXPECT_EQ(monster->getBonusStatFromSkills(1), 0);
    // The bonus scales the base alone: 100 x 1.75, then the increments.
    monster->addCrystalStat(0, 10);
    EXPECT_EQ(monster->attack(), 185);
    // With the second argument true the skill bonus is left out: 100 + 10 = 110, against 100 x
    // 1.75 + 10 = 185 with it.
    EXPECT_EQ(monster->getStat(0, true), 110);
    const auto shape = monster->getAttackShapeFromSkills();
    ASSERT_TRUE(shape);
    // Skill 304 is met first but names shape 99, which is not registered, so the search goes on to
    // 305 instead of giving up with null.
    EXPECT_EQ(shape->m_Id, 5);
    EXPECT_EQ(monsterTestSkillIds(monster->getSkillsByTriggerType("on attack")), (std::vector<int32_t>{302}));
    EXPECT_FALSE(monster->getSkillsByTriggerType("on defend"));

    const auto plain = make(13, 25);
    // A beast without skills has no list at all, not an empty one, and the queries on it must
    // cope: the bonus is 0, the shape is null and the text is the key for having no skills.
    EXPECT_FALSE(plain->getSkills());
    EXPECT_EQ(plain->getBonusStatFromSkills(0), 0);
    EXPECT_EQ(plain->getAttackShapeFromSkills(), nullptr);
    EXPECT_EQ(plain->describeMonsterSkills(), "monster_no_skills");
}

TEST_F(MonsterTest, CrystalsFillUpToTheEchelonsMaximum) {
    const auto monster = make(11, 25);
    EXPECT_EQ(monster->getCrystalEnhancementMax(), 10);
    monster->incCrystalEnhancement(9);
    EXPECT_EQ(monster->getCrystalEnhancementProgress(), 0.9);
    game::tracked::CrystalDataVO crystal;
    crystal.m_Attack = 6;
    crystal.m_Defense = 4;
    // Below the maximum the crystal is taken; what it carries past it is
    // kept but not reported.
    monster->fuseCrystal(crystal);
    monster->incCrystalEnhancement(4);
    // 9 to start with, 1 from fusing the crystal and 4 more make 14. The increment itself does not
    // clamp; the limit of 10 is applied on reading.
    EXPECT_EQ(monster->storedEnhancement(), 14);
    EXPECT_EQ(monster->getCrystalEnhancement(), 10);
    EXPECT_EQ(monster->getCrystalEnhancementProgress(), 1);
    EXPECT_EQ(monster->attack(), 106);
    EXPECT_EQ(monster->defense(), 104);

    std::vector<std::string> errors;
    rt::Log::setSink([&errors](rt::LogLevel level, std::string_view, std::string_view message) {
        if (level == rt::LogLevel::Error)
            errors.emplace_back(message);
    });
    // The beast is now at its maximum, so the crystal is refused: one error is logged, and neither
    // the stats nor the stored 14 move.
    monster->fuseCrystal(crystal);
    EXPECT_EQ(errors, (std::vector<std::string>{"Trying to fuse crystal when already at max enhancement"}));
    EXPECT_EQ(monster->attack(), 106);
    EXPECT_EQ(monster->storedEnhancement(), 14);

    // A maximum of 0 allows no progress rather than a NaN.
    monster->setEchelon(3);
    EXPECT_EQ(monster->getCrystalEnhancementMax(), 0);
    EXPECT_EQ(monster->getCrystalEnhancementProgress(), 0);

    struct Value {
        int32_t stat;
        int32_t level;
        int32_t order;
        int32_t expected;
    };
    for (const Value& test : {Value{100, 25, 0, 7}, Value{0, 25, 3, 4}, Value{200, 10, 2, 12}, Value{60, 1, 0, 2}})
        EXPECT_EQ(Monster::crystalValue(test.stat, test.level, test.order), test.expected) << test.stat;
    game::tracked::CrystalDataVO made;
    // The values agree with crystalValue(100, 25, 0) = 7 from the table above, for the beast's
    // attack and defense of 100 at level 25 and the lowest rarity order.
    make(11, 25)->populateCrystal(made);
    EXPECT_EQ(made.getAttack(), 7);
    EXPECT_EQ(made.getDefense(), 7);
    EXPECT_EQ(made.getElementId(), 1);
    EXPECT_EQ(make(11, 25)->calcCrystallizationTime(), 20 * 60);
    EXPECT_EQ(make(11, 1)->calcCrystallizationTime(), 10 * 60);
}

TEST_F(MonsterTest, TalismanSlotsAddTruncatedShares) {
    using game::tracked::TalismanCrystalDataVO;
    const auto monster = make(11, 25);
    EXPECT_TRUE(monster->canEquipTalisman());
    monster->equipTalisman(monsterTestTalisman(
        {monsterTestSlot(1, 0, 100, 40, 20), nullptr, monsterTestSlot(2, 2, 50, 99, 30)}));
    // The first slot gives its whole crystal, 40 attack and 20 defense. The second, of type 2 with
    // modifier 2, gives defense alone at 50 percent, 15, so its attack of 99 is left out and
    // defense sums to 35. The null slot between them is passed over.
    EXPECT_EQ(monster->talismanStat(0), 40);
    EXPECT_EQ(monster->talismanStat(1), 35);
    EXPECT_EQ(monster->talismanStat(2), 0);
    EXPECT_EQ(monster->talismanStat(3), 0);
    EXPECT_EQ(monster->attack(), 140);
    // A second one is refused.
    const auto second = monsterTestTalisman({monsterTestSlot(1, 0, 35, 10, 0), monsterTestSlot(1, 0, 35, 10, 0)});
    // The worn talisman has to be removed before another can go on. Equipping over it leaves the
    // first in force, so attack from the talisman is still 40.
    monster->equipTalisman(second);
    EXPECT_EQ(monster->talismanStat(0), 40);
    monster->removeTalisman();
    EXPECT_EQ(monster->getEquipedTalisman(), nullptr);
    // Removing when nothing is worn is harmless and leaves the beast ready to equip.
    monster->removeTalisman();
    monster->equipTalisman(second);
    // int(3.5) = 3, then int(3 + 3.5) = 6.
    EXPECT_EQ(monster->talismanStat(0), 6);
    EXPECT_EQ(monster->talismanStat(1), 0);
}

TEST_F(MonsterTest, FusionAddsTheFeedersShareAndRaisesTheEchelon) {
    const auto base = make(11, 20);
    const auto feeder = make(11, 25);
    base->incCrystalEnhancement(4);
    // Describing works out the result without applying it: the base keeps its stats, its echelon
    // and its 4 points of enhancement until fuse is called, which is why the attack read further
    // down still counts as the value before fusion.
    const rt::ObjectPtr description = Monster::describeFusion(*base, *feeder);
    const rt::Value total = description->get("totalBoost");
    // 100 x 0.125 = 12.5 rounds to 13; the top-level feeder's health bonus is 8.
    EXPECT_EQ(total.get("attack").toNumber(), 13);
    EXPECT_EQ(total.get("defense").toNumber(), 13);
    EXPECT_EQ(total.get("maxHealth").toNumber(), 8);
    EXPECT_EQ(total.get("echelon").toNumber(), 1);
    // The feeder's share is reported unrounded, while the total applied to the base is in whole
    // points.
    EXPECT_EQ(description->get("feederBoost").get("attack").toNumber(), 12.5);
    EXPECT_EQ(description->get("baseFinal").get("attack").toNumber(), base->attack() + 13);
    EXPECT_EQ(description->get("baseFinal").get("echelon").toNumber(), 1);
    // The macro holds minutes and the cost is given in seconds: 1.5 x 60 = 90.
    EXPECT_EQ(description->get("costs").get("seconds").toNumber(), 90);
    const double attackBefore = base->attack();
    Monster::fuse(*base, *feeder);
    EXPECT_EQ(base->getEchelon(), 1);
    // Raising the echelon empties the crystal enhancement, so the 4 points added earlier are gone.
    // Health goes from 60 to 68 through the bonus of 8.
    EXPECT_EQ(base->getCrystalEnhancement(), 0);
    EXPECT_EQ(base->attack(), attackBefore + 13);
    EXPECT_EQ(base->maxHealth(), 68);
    // A fused feeder below the top adds its further share: 0.1 + 0.05 of 96.
    const auto fusedFeeder = make(11, 24);
    fusedFeeder->setEchelon(1);
    const rt::Value again = Monster::describeFusion(*base, *fusedFeeder)->get("totalBoost");
    // Rounding here is floor(x + 0.5), with halves going up, the same rule that turns 12.5 into 13
    // above.
    EXPECT_EQ(again.get("attack").toNumber(), std::floor(0.15 * fusedFeeder->attack() + 0.5));
    EXPECT_EQ(again.get("maxHealth").toNumber(), 4);

    // A beast may not feed itself, another species or a null base, nor a base of a lower echelon
    // than its own. A feeder of echelon 0 still suits a base of echelon 1.
    EXPECT_FALSE(feeder->canFuseAsFeederTo(feeder.get()));
    EXPECT_FALSE(feeder->canFuseAsFeederTo(make(13, 25).get()));
    EXPECT_FALSE(fusedFeeder->canFuseAsFeederTo(make(11, 1).get()));
    EXPECT_FALSE(feeder->canFuseAsFeederTo(nullptr));
    EXPECT_TRUE(feeder->canFuseAsFeederTo(base.get()));
    base->setEchelon(3);
    // Echelon 3 is the last one with a row in the macro, and a beast there can no longer serve as
    // a base.
    EXPECT_FALSE(base->canFuseAsBase());
    EXPECT_TRUE(feeder->canFuseAsBase());
}

TEST_F(MonsterTest, SkinsTextsAndArtOptions) {
    const auto monster = make(11, 1);
    EXPECT_EQ(monster->getSkinId(), 1011);
    monster->setSkinId(1012);
    EXPECT_EQ(monster->skinIndex(), 1);
    EXPECT_EQ(monster->getSkinId(), 1012);
    // A skin the species does not list puts the index back to 0 and does not keep the previous
    // choice. A species with no skins answers -1.
    monster->setSkinId(5);
    EXPECT_EQ(monster->skinIndex(), 0);
    EXPECT_EQ(make(13, 1)->getSkinId(), -1);
    EXPECT_TRUE(monster->gender() == Monster::GENDER_MALE || monster->gender() == Monster::GENDER_FEMALE);
    EXPECT_EQ(monster->petNameAndLevel(), monster->getEvolution(0)->m_Name + " [common]");
    const rt::ObjectPtr description = make(11, 25)->describe();
    EXPECT_EQ(description->get("name").toString(), managers::MonsterManager::getTagById(11)->name);
    EXPECT_EQ(description->get("elementName").toString(), "element1");
    EXPECT_EQ(description->get("attack").toNumber(), 100);
    EXPECT_TRUE(description->get("trainingXp").isUndefined());
    EXPECT_NE(description->get("skills").toString().find("\n"), std::string::npos);

    struct Case {
        bool wait;
        bool noAnims;
        bool loadedAtOnce;
        bool loadedAfterFinish;
    };
    // Waiting holds back animsLoaded until finishWaitingForAnims is called. With noAnims set it
    // stays false even after that, whether or not the beast was told to wait.
    for (const Case& test : {Case{false, false, true, true}, Case{true, false, false, true},
                             Case{true, true, false, false}, Case{false, true, false, false}}) {
        Monster subject(managers::MonsterManager::getTagById(11), 1, monsterTestOptions(test.wait, test.noAnims));
        EXPECT_EQ(subject.animsLoaded(), test.loadedAtOnce) << test.wait << test.noAnims;
        subject.finishWaitingForAnims();
        EXPECT_EQ(subject.animsLoaded(), test.loadedAfterFinish) << test.wait << test.noAnims;
        EXPECT_FALSE(subject.waitingForAnims());
    }

    const auto spawn = make(11, 12)->createSpawnInfo();
    EXPECT_EQ(spawn->m_SpawnType, managers::vo::SpawnInfoVO::kSpawnTypeSpecific);
    EXPECT_EQ(spawn->m_MonsterId, 11);
    // The range is closed on the beast's own level, so the spawn cannot come out at a different
    // one.
    EXPECT_EQ(spawn->m_MinLevel, 12);
    EXPECT_EQ(spawn->m_MaxLevel, 12);
}

TEST_F(MonsterTest, PetsSortRarerFirstThenByPower) {
    const auto tag = [](int32_t id) { return managers::MonsterManager::getTagById(id); };
    const engine::Pet legendary(tag(12), 1, rt::Value::null(), 7);
    const engine::Pet commonStrong(tag(11), 25, rt::Value::null());
    const engine::Pet commonWeak(tag(13), 1, rt::Value::null());
    const engine::Pet sameSpecies(tag(11), 25, rt::Value::null());
    EXPECT_EQ(legendary.getOwnerId(), 7);
    // The comparators follow the usual sort convention: -1 puts the first argument ahead. Rarity 6
    // at level 1 precedes rarity 1 at level 25, so power counts only within the same rarity.
    EXPECT_EQ(engine::Pet::petSortByRarityThenDps(legendary, commonStrong), -1);
    EXPECT_EQ(engine::Pet::petSortByRarityThenDps(commonWeak, commonStrong), 1);
    EXPECT_EQ(engine::Pet::petSortByRarityThenDps(commonStrong, sameSpecies), 0);
    // The same pair turns around compared with the check above: power plays no part here, and with
    // the rarities equal species 13 goes ahead of 11, in the order sortPetsByTagId uses.
    EXPECT_EQ(engine::Pet::petSortByRarity(commonWeak, commonStrong), -1);
    EXPECT_EQ(engine::Pet::sortPetsByTagId(commonStrong, sameSpecies), 0);
    EXPECT_EQ(engine::Pet::sortPetsByTagId(commonStrong, commonWeak), 1);
    // Equal power falls back to the species, higher id first.
    const engine::Pet weakTwin(tag(13), 1, rt::Value::null());
    EXPECT_EQ(engine::Pet::sortPetsByDps(commonWeak, weakTwin), 0);
    EXPECT_EQ(engine::Pet::sortPetsByDps(commonWeak, commonStrong), 1);
}

TEST_F(MonsterTest, ThePlainObjectAndItsChecksum) {
    // 5 x 1 + 10 x 2 + 97 x 13; an empty option has no code and zeroes the sum.
    const auto five = make(5, 10);
    five->setEvolutionSkillOption(0, "a");
    // The terms are the species id 5, the level 10 doubled and the character code of the letter a,
    // 97, times 13: 5 + 20 + 1261 = 1286.
    EXPECT_EQ(five->getChecksum(0), 1286);
    five->setEvolutionSkillOption(0, "");
    EXPECT_EQ(five->getChecksum(0), 0);
    EXPECT_EQ(five->getChecksum(3), 0);

    auto minimal = rt::Object::create();
    // The species id is enough to build a beast. Every other key falls back to a default: level 1,
    // stage 0, no increments and no talisman.
    minimal->set("tagId", rt::Value(7));
    const auto seven = Monster::objectConstructor(rt::Value(minimal), rt::Value::null());
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->id(), 7);
    EXPECT_EQ(seven->level(), 1);
    EXPECT_EQ(seven->getEvolutionStage(), 0);
    EXPECT_EQ(seven->crystalStatIncrease(), (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(seven->getEquipedTalisman(), nullptr);
    const rt::ObjectPtr written = seven->createObject();
    // The talisman key is left out when none is worn, instead of being written as null, so readers
    // have to test for its presence.
    EXPECT_FALSE(written->hasOwnProperty("tal"));
    std::vector<std::string> keys;
    for (const auto& [name, value] : written->dynamicMembers())
        keys.push_back(name);
    // The comparison covers the order of the keys as well as their names, so moving a line in
    // createObject is enough to break it.
    EXPECT_EQ(keys, (std::vector<std::string>{"tagId", "level", "crystalEnhancement", "echelon", "evolutionStage",
                                              "skinIndex", "crystalStats", "echelonStats", "skillOptions"}));
    // At stage 0 one option entry is written even though no choice was made.
    EXPECT_EQ(written->get("skillOptions").as<rt::VectorObject>()->items().size(), 1u);
    EXPECT_TRUE(written->get("crystalStats").as<rt::Vector<int32_t>>());
}

TEST_F(MonsterTest, EveryKeySurvivesAmf3AndTheReadBack) {
    const auto beast = make(11, 22);
    beast->doEvolution();
    beast->setEvolutionSkillOption(0, "b");
    beast->setEvolutionSkillOption(1, "a");
    beast->setSkinId(1012);
    beast->setEchelon(1);
    // 25 is more than the 20 that echelon 1 allows, so the plain object carries 20 and the surplus
    // of 5 does not reach the copy.
    beast->incCrystalEnhancement(25);
    beast->addCrystalStat(0, 4);
    beast->addCrystalStat(1, 5);
    // A locked middle slot travels as null; a power slot with an empty crystal writes only its type.
    auto locked = monsterTestSlot(4, 1, 80, 3, 3);
    locked->m_IsUnlocked = false;
    beast->equipTalisman(monsterTestTalisman(
        {monsterTestSlot(1, 0, 100, 0, 0), locked, monsterTestSlot(2, 1, 60, 12, 0)}));

    const rt::ObjectPtr written = beast->createObject();
    const rt::Value slots = written->get("tal").get("slots");
    ASSERT_TRUE(slots.as<rt::Array>());
    ASSERT_EQ(slots.as<rt::Array>()->length(), 3u);
    // A crystal with neither attack nor defense leaves nothing but the slot's type to write, and
    // its strength of 100 is dropped too, as that is what reading assumes when none is given.
    EXPECT_EQ(slots.as<rt::Array>()->at(0).asObject()->dynamicMembers().size(), 1u);
    EXPECT_TRUE(slots.as<rt::Array>()->at(1).isNull());

    rt::ByteArray bytes;
    rt::Amf3Writer(bytes).writeValue(rt::Value(written));
    // Writing leaves the position at the end of the bytes, so it must go back to 0 or the reader
    // would find nothing to read.
    bytes.setPosition(0);
    const rt::Value read = rt::Amf3Reader(bytes).readValue();
    const auto copy = Monster::objectConstructor(read, rt::Value::null());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id(), 11);
    EXPECT_EQ(copy->level(), 22);
    EXPECT_EQ(copy->getEvolutionStage(), 1);
    EXPECT_EQ(copy->skinIndex(), 1);
    EXPECT_EQ(copy->getEchelon(), 1);
    // The enhancement comes back as written: at most the echelon's 20.
    EXPECT_EQ(copy->getCrystalEnhancement(), 20);
    EXPECT_EQ(copy->evolutionSkillOptions(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(copy->crystalStatIncrease(), beast->crystalStatIncrease());
    EXPECT_EQ(copy->echelonStats(), beast->echelonStats());
    ASSERT_TRUE(copy->getEquipedTalisman());
    EXPECT_EQ(copy->getEquipedTalisman()->m_RecipeId, 3);
    EXPECT_TRUE(copy->getEquipedTalisman()->m_CrystalSlots->items()[1].isNull());
    // Replays compute the live stats: the slots read back unlocked and, without a strength, at 100;
    // the locked slot, which the live beast counts, does not travel (98 + 2 + 7 against 98 + 7).
    EXPECT_EQ(beast->attack(), 107);
    EXPECT_EQ(copy->attack(), 105);
    EXPECT_EQ(copy->getChecksum(11), beast->getChecksum(11));
    // Writing the copy again shows that strength and attack were kept as separate values and not
    // merged into the 7 points they yield.
    const rt::Value rewritten = copy->createObject()->get("tal").get("slots");
    EXPECT_EQ(rewritten.as<rt::Array>()->at(2).get("pow").toInt32(), 60);
    EXPECT_EQ(rewritten.as<rt::Array>()->at(2).get("attack").toInt32(), 12);
}

TEST_F(MonsterTest, PlainObjectsFromOutsideAreBounded) {
    std::vector<std::string> warnings;
    rt::Log::setSink([&warnings](rt::LogLevel level, std::string_view, std::string_view message) {
        if (level >= rt::LogLevel::Warning)
            warnings.emplace_back(message);
    });
    auto unknown = rt::Object::create();
    unknown->set("tagId", rt::Value(999));
    EXPECT_EQ(Monster::objectConstructor(rt::Value(unknown), rt::Value::null()), nullptr);
    // The count is taken right after the unknown species, before the next two calls, so it pins
    // one warning to that case and says nothing of what a missing id or a null value logs.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Monster::objectConstructor(rt::Value(rt::Object::create()), rt::Value::null()), nullptr);
    EXPECT_EQ(Monster::objectConstructor(rt::Value::null(), rt::Value::null()), nullptr);

    auto odd = rt::Object::create();
    odd->set("tagId", rt::Value(11));
    odd->set("evolutionStage", rt::Value(9));
    odd->set("skinIndex", rt::Value(-2));
    // A value of the wrong type is treated as missing: the string gives four zeros, and the vector
    // of doubles further down gives no skill options. A list that is too short is filled up with
    // zeros, so {3} becomes 3, 0, 0, 0.
    odd->set("crystalStats", rt::Value("1,2"));
    odd->set("echelonStats", rt::Value(rt::Vector<int32_t>::create({3})));
    odd->set("skillOptions", rt::Value(rt::Vector<double>::create({1, 2})));
    const auto bounded = Monster::objectConstructor(rt::Value(odd), rt::Value::null());
    ASSERT_TRUE(bounded);
    // The stage is clamped to the last one, 9 to 2 and, further down, -4 to 0, while an index
    // outside the skins goes to 0.
    EXPECT_EQ(bounded->getEvolutionStage(), 2);
    EXPECT_EQ(bounded->skinIndex(), 0);
    EXPECT_EQ(bounded->crystalStatIncrease(), (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(bounded->echelonStats(), (std::array<int32_t, 4>{3, 0, 0, 0}));
    EXPECT_TRUE(bounded->evolutionSkillOptions().empty());
    odd->set("evolutionStage", rt::Value(-4));
    // The species has two skins, so 2 is the first index past the end. It falls back to 0 and is
    // not clamped to the last skin, 1.
    odd->set("skinIndex", rt::Value(2));
    // A plain array is accepted as well as a typed vector, and entries after the fourth are
    // dropped, which keeps the fixed array of four stats from being overrun.
    odd->set("crystalStats", rt::Value(rt::Array::create({rt::Value(1), rt::Value(2), rt::Value(3), rt::Value(4),
                                                          rt::Value(5)})));
    const auto low = Monster::objectConstructor(rt::Value(odd), rt::Value::null());
    ASSERT_TRUE(low);
    EXPECT_EQ(low->getEvolutionStage(), 0);
    EXPECT_EQ(low->skinIndex(), 0);
    EXPECT_EQ(low->crystalStatIncrease(), (std::array<int32_t, 4>{1, 2, 3, 4}));
}
