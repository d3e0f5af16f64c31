// The combat formulas, the synchronised random sequence and the auto-tuning
// of opponents' levels.

#include "managers/DataTableFixture.h"

#include "engine/app/Globals.h"
#include "engine/creatures/CombatManager.h"
#include "engine/creatures/CombatPlayer.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/vo/AutoTuneVO.h"
#include "engine/util/MathUtils.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"
#include "support/TestData.h"

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using managers::CombatManager;
using managers::vo::AutoTuneVO;

// Builds a minimal monster definition from an id and four stat coefficients. The default of four
// ones suits tests that ignore the coefficients, while the experience test passes its own because
// their sum enters the result.
std::shared_ptr<engine::MonsterTag> combatTestTag(int32_t id,
                                                  std::vector<double> coefficients = {1, 1, 1, 1}) {
    auto tag = std::make_shared<engine::MonsterTag>();
    tag->id = id;
    tag->statCoeffs = rt::Vector<double>::create(std::move(coefficients));
    return tag;
}

// Options for the pets built here. They go to the Pet constructor, so every pet in these tests is
// created with noAnims set.
rt::Value combatTestNoArt() {
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    return rt::Value(options);
}

// A beast whose damage multipliers are given.
class CombatTestPet : public engine::Pet {
public:
    // The owner id comes before the two multipliers, so a test that sets a multiplier must also
    // name an owner. With the defaults, attack and defense are both 1 and the owner is 0.
    CombatTestPet(int32_t level, int32_t ownerId = 0, double attackMultiplier = 1,
                  double defenseMultiplier = 1)
        : Pet(combatTestTag(900), level, combatTestNoArt(), ownerId), m_Attack(attackMultiplier),
          m_Defense(defenseMultiplier) {}
    // The stat type is ignored, so a test gets the same multiplier whichever type it passes.
    double getAttackMultiplierByType(int32_t) const override { return m_Attack; }
    double getDefenseMultiplierByType(int32_t) const override { return m_Defense; }

private:
    double m_Attack;
    double m_Defense;
};

// Supplies the player data the level and perk tests need: a fixed level, a pet list and one damage
// reduction. CombatManager reaches it only after CombatPlayer::install, and each test case that
// needs other pets installs a new one.
class CombatTestPlayer : public managers::CombatPlayer {
public:
    CombatTestPlayer(int32_t level, const std::vector<int32_t>& petLevels) : m_Level(level) {
        // Levels go through the real Pet constructor, so its limits apply. A requested 0 becomes 1
        // and a requested 30 becomes 25, which the averaging and auto-tuning tests rely on.
        for (const int32_t petLevel : petLevels)
            m_Pets.push_back(std::make_shared<CombatTestPet>(petLevel));
    }
    const std::vector<PetPtr>& pets() const override { return m_Pets; }
    int32_t level() const override { return m_Level; }
    // A reduction of 0.8 is a factor on the damage, not an amount taken off: the perk test expects
    // 3 x 0.8 = 2.4 for the player's own pet.
    double getOpponentDamageReductionByType(int32_t) const override { return 0.8; }

private:
    int32_t m_Level;
    std::vector<PetPtr> m_Pets;
};

// The defaults, multiplier 1 and addition 0, leave a level as it is, so a tune made from the type
// alone tests the type alone.
std::shared_ptr<AutoTuneVO> combatTestTune(std::string type, double multiplier = 1, double addVal = 0) {
    auto tune = std::make_shared<AutoTuneVO>();
    tune->type = std::move(type);
    tune->multiplier = multiplier;
    tune->addVal = addVal;
    return tune;
}

// Turns name and value pairs into the dynamic object that CombatManager takes as options. A
// repeated name would keep its last value, since the entries are set in order.
rt::Value combatTestOptions(std::vector<std::pair<std::string, rt::Value>> entries) {
    auto options = rt::Object::create();
    for (auto& [key, value] : entries)
        options->set(key, value);
    return rt::Value(options);
}

} // namespace

// Fixture for tests that need the tuning macros or that change process-wide state such as the
// player, the random source or the synchronised sequence. The pure formula tests use plain TEST
// under the name CombatManager and so run without the data table.
class CombatManagerTest : public vex::test::DataTableTest {
protected:
    // The order matters: the base fixture comes first, then the class aliases, then the table, and
    // Macro::init last because it reads the table that was just loaded.
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        // The tuning values the experience and auto-tuning read.
        auto list = rt::Array::create();
        // The numbers are small so that expected results can be worked out by hand. Experience is
        // 10 + 2 x level, the largest level step is 5, and a gap of less than 3 levels is left
        // alone.
        const std::pair<const char*, double> values[] = {{"beastXpMultiplier", 2},
                                                         {"beastXpBase", 10},
                                                         {"autoTuneBeastLevelMaxAdj", 5},
                                                         {"autoTuneBeastLevelMinDelta", 3}};
        int32_t id = 1;
        for (const auto& [name, value] : values) {
            auto tag = std::make_shared<game::MacroValVO>();
            tag->id = id++;
            tag->name = name;
            // The value sits two deep, as an array holding a vector of one number. A plain number
            // here would not have the shape that the macro records use.
            tag->valArr = rt::Value(rt::Array::create({rt::Value(rt::Vector<double>::create({value}))}));
            list->push(rt::Value(tag));
        }
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(list));
        loadDataTable(table);
        game::Macro::init();
    }
    // Everything a test may have installed is global, so it is undone here even after a failed
    // assertion. The base fixture is torn down last, in the reverse order of SetUp.
    void TearDown() override {
        CombatManager::clearSyncedRandValues();
        managers::CombatPlayer::install(nullptr);
        // Some tests install a lambda that captures their local variables by reference. Those
        // locals are gone by now, so the lambda must be removed before anything draws again.
        engine::MathUtils::setRandomSource(nullptr);
        game::Globals::playerID = -1;
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }
};

// The expected values fit damage = 30 x attack / defense, so 30 x 150 / 100 = 45. A zero defense
// is not guarded in the formula and yields infinity, or NaN when the attack is zero too.
TEST(CombatManager, DamageSpeedAndPowerFormulas) {
    EXPECT_EQ(CombatManager::calculateBaseDamage(150, 100), 45);
    // An elemental attack bonus of 50 is added by the caller.
    EXPECT_EQ(CombatManager::calculateBaseDamage(200, 100), 60);
    // The battle clamps what no defense gives.
    EXPECT_EQ(CombatManager::calculateBaseDamage(150, 0), rt::num::kInfinity);
    // NaN is unequal to itself, so this needs isnan where the other lines can use EXPECT_EQ.
    EXPECT_TRUE(std::isnan(CombatManager::calculateBaseDamage(0, 0)));
    EXPECT_EQ(CombatManager::speedToSeconds(20), 4);
    EXPECT_EQ(CombatManager::secondsToSpeed(4), 20);
    // At speed 20 an attack comes every 4 seconds, so 30 x 100 / 4 = 750. A speed of zero must
    // give 0 and not a division by zero.
    EXPECT_EQ(CombatManager::calculateDamagePerSecond(100, 20), 750);
    EXPECT_EQ(CombatManager::calculateDamagePerSecond(100, 0), 0);
    // Power is damage per second times the other two values: 750 x 100 x 500 = 37500000. The
    // friendly form divides that by 10000, giving 3750, and turns an infinite or NaN input into 0
    // so that it can be displayed.
    EXPECT_EQ(CombatManager::calculatePower(100, 20, 100, 500), 37500000);
    EXPECT_EQ(CombatManager::userFriendlyPower(100, 20, 100, 500), 3750);
    EXPECT_EQ(CombatManager::userFriendlyPower(100, 20, 100, rt::num::kInfinity), 0);
    EXPECT_EQ(CombatManager::userFriendlyPower(100, 20, rt::num::kNaN, 500), 0);
    // The stat grows by a fiftieth of its nominal value per level from a base of one half: 100 x
    // (0.5 + 1 / 50) = 52. The nominal value itself is reached at level 25.
    EXPECT_EQ(CombatManager::calculateStatAtLevel(100, 1), 52);
    EXPECT_EQ(CombatManager::calculateStatAtLevel(100, 0), 50);
    EXPECT_EQ(CombatManager::calculateStatAtLevel(100, 25), 100);
    EXPECT_EQ(CombatManager::calculateStatAtLevel(100, 50), 150);
}

// A beast's health depends on its rarity only: 60 for common up to 120 for legendary.
TEST(CombatManager, HealthFollowsTheRarityOrderOnly) {
    // Indexed by rarity order; each step adds 12, a fifth of the first value.
    const double health[] = {60, 72, 84, 96, 108, 120};
    for (int32_t order = 0; order < 6; ++order)
        EXPECT_DOUBLE_EQ(CombatManager::calculateHealth(order), health[order]) << order;
}

TEST(CombatManager, StatTotalsTruncateEachTerm) {
    // The cases hold raw pointers into this definition, so the shared pointer must stay alive
    // until the loop has ended.
    const auto starter = combatTestTag(21);
    struct Case {
        const engine::MonsterTag* tag;
        int32_t stat;
        int32_t level;
        double statMod;
        int32_t trainedLevels;
        int32_t total;
    };
    // A null definition is valid input and gives the general growth. The definition with id 21
    // grows faster, 110 against 103 for stat 0 at level 50. Stat 3 is health, which is half as
    // large again: about 103.3 x 1.5 = 155. Level 0 gives 0.
    const Case cases[] = {
        {nullptr, 0, 50, 0, 0, 103},       {nullptr, 3, 50, 0, 0, 155},       {nullptr, 0, 0, 0, 0, 0},
        {starter.get(), 0, 50, 0, 0, 110}, {starter.get(), 3, 50, 0, 0, 165}, {nullptr, 1, 50, 1, 50, 153},
        {nullptr, 1, 33, 0.5, 3, 70},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CombatManager::calcStatTotalForLevel(test.tag, test.stat, test.level, -1, test.statMod, 1,
                                                       test.trainedLevels),
                  test.total)
            << test.stat << " " << test.level;
    const engine::Pet pet(combatTestTag(900), 10, combatTestNoArt());
    // The level asked for, 50, is used and not the pet's own level 10. That is why the nominal
    // value equals the 103 of the first case above.
    EXPECT_EQ(CombatManager::calcStatMaxValForLevel(&pet, 0, 50), 253);
    EXPECT_EQ(CombatManager::calcStatNominalValForLevel(&pet, 0, 50), 103);
    EXPECT_EQ(CombatManager::calcStatDeltaForLevel(nullptr, 0, 1, -1, 1, 1, 0), 5);
}

TEST(CombatManager, NamesAndConditionals) {
    EXPECT_EQ(CombatManager::getStatName(3), "health");
    // Index 4 lies past the end of this list of names, yet it is a valid result of
    // getBattleStatByName below. The two use different numberings and must not be mixed.
    EXPECT_EQ(CombatManager::getStatName(4), "");
    EXPECT_EQ(CombatManager::getStatEffectStatName(-1), "");
    EXPECT_EQ(CombatManager::getStatEffectStatName(9), "critical hit");
    EXPECT_EQ(CombatManager::getBattleStatByName("cosmic attack"), 4);
    EXPECT_EQ(CombatManager::getStatIndexByName("speed"), 2);
    EXPECT_EQ(CombatManager::getStatIndexByName("stamina"), -1);
    const rt::Value genders(rt::Array::create({rt::Value("male"), rt::Value("female")}));
    // The search ignores case and returns the position in the array. An unknown name, an empty
    // array and a value that is not an array all give -1 instead of an error.
    EXPECT_EQ(CombatManager::getConstantByName(genders, "FEMALE"), 1);
    EXPECT_EQ(CombatManager::getConstantByName(genders, "other"), -1);
    EXPECT_EQ(CombatManager::getConstantByName(rt::Value(rt::Array::create()), "male"), -1);
    EXPECT_EQ(CombatManager::getConstantByName(rt::Value("male"), "male"), -1);

    EXPECT_TRUE(CombatManager::evaluateMathOperator(1, 2, CombatManager::MATH_OPERATOR_LESS_THAN));
    EXPECT_TRUE(CombatManager::evaluateMathOperator(3, 2, CombatManager::MATH_OPERATOR_GREATER_THAN));
    // Each comparison with NaN is false, so a condition on an undefined number does not hold. An
    // operator code that is not known, such as 7, is also false.
    EXPECT_FALSE(
        CombatManager::evaluateMathOperator(rt::num::kNaN, 2, CombatManager::MATH_OPERATOR_LESS_THAN));
    EXPECT_FALSE(CombatManager::evaluateMathOperator(1, 2, 7));

    CombatTestPet male(1);
    male.setGender(engine::Monster::GENDER_MALE);
    CombatTestPet female(1);
    female.setGender(engine::Monster::GENDER_FEMALE);
    struct Case {
        const engine::Monster* attacker;
        const engine::Monster* defender;
        int32_t option;
        bool result;
    };
    // The options for a fixed gender look only at the attacker, so they work without a defender.
    // The two comparing options are false when the defender is null, and that check comes before
    // the attacker is used: both null gives false, not an error. An unknown option such as 9 is
    // false even for a null attacker.
    const Case cases[] = {
        {&male, nullptr, CombatManager::GENDER_OPTION_MALE, true},
        {&female, nullptr, CombatManager::GENDER_OPTION_MALE, false},
        {&female, nullptr, CombatManager::GENDER_OPTION_FEMALE, true},
        {&male, &male, CombatManager::GENDER_OPTION_SAME, true},
        {&male, &female, CombatManager::GENDER_OPTION_SAME, false},
        {&male, &female, CombatManager::GENDER_OPTION_OPPOSITE, true},
        {&male, nullptr, CombatManager::GENDER_OPTION_OPPOSITE, false},
        {nullptr, nullptr, CombatManager::GENDER_OPTION_SAME, false},
        {nullptr, &male, 9, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CombatManager::evaluateGenderConditional(test.attacker, test.defender, test.option),
                  test.result)
            << test.option;
    // A null attacker is an error as soon as its gender is needed, which is at once for a fixed
    // gender and, for the comparing options, once there is a defender.
    EXPECT_THROW(
        CombatManager::evaluateGenderConditional(nullptr, nullptr, CombatManager::GENDER_OPTION_MALE),
        rt::Error);
    EXPECT_THROW(CombatManager::evaluateGenderConditional(nullptr, &male, CombatManager::GENDER_OPTION_SAME),
                 rt::Error);
}

TEST(CombatManager, PowerValuesStayWithinTheirBounds) {
    // The percentage moves the result between the two bounds: 10 + 0.5 x 10 = 15. Inverted, it
    // starts from the upper bound, so 20 - 0.25 x 10 = 17.5. At 150 percent the result stops at
    // 20.
    EXPECT_DOUBLE_EQ(CombatManager::getPowerValByStatPercent(50, 100, false, 10, 20), 15);
    EXPECT_DOUBLE_EQ(CombatManager::getPowerValByStatPercent(25, 100, true, 10, 20), 17.5);
    EXPECT_DOUBLE_EQ(CombatManager::getPowerValByStatPercent(150, 100, false, 10, 20), 20);
    const double stats[] = {0, 1, 50, 99, 100, 101, 1000, 1e9};
    // Empty, far too wide and reversed bounds are included on purpose. Whatever the caller passes,
    // the result must stay within 10 to 700, for stats from zero up to a billion.
    const int32_t bounds[][2] = {{0, 0}, {10, 700}, {-5000, 5000}, {900, 2}};
    for (const double stat : stats) {
        for (const auto& bound : bounds) {
            for (const bool invert : {false, true}) {
                const double power =
                    CombatManager::getPowerValByStatDeviation(stat, 100, 0.2, invert, bound[0], bound[1]);
                EXPECT_GE(power, 10) << stat;
                EXPECT_LE(power, 700) << stat;
            }
        }
    }
}

TEST_F(CombatManagerTest, ExperienceAndPerkMultipliers) {
    // The coefficients add up to 1000, the numerator of the factor 1000 / 800.
    const engine::Pet beast(combatTestTag(900, {100, 200, 300, 400}), 10, combatTestNoArt());
    // base 10 + 10 x 2 = 30, times 1000 / 800.
    EXPECT_EQ(CombatManager::baseEnemyXp(10), 30);
    // 30 x 1.25 = 37.5 is truncated to 37. The next result, 55, agrees with 37 x 1.5 truncated;
    // starting from the untruncated 37.5 would give 56.
    EXPECT_EQ(CombatManager::enemyXp(&beast), 37);
    EXPECT_EQ(CombatManager::enemyXp(&beast, true), 55);
    // The cap replaces the beast's level 10 by 5: (10 + 5 x 2) x 1.25 = 25. A cap of 0 means no
    // cap, so the following line gives 37 again.
    EXPECT_EQ(CombatManager::enemyXp(&beast, false, combatTestOptions({{"levelCap", rt::Value(5)}})), 25);
    EXPECT_EQ(CombatManager::enemyXp(&beast, false, combatTestOptions({{"levelCap", rt::Value(0)}})), 37);
    EXPECT_THROW(CombatManager::enemyXp(nullptr), rt::Error);

    managers::CombatPlayer::install(std::make_shared<CombatTestPlayer>(10, std::vector<int32_t>{}));
    // This id decides whose pet a defender is. It matches the owner of the pet named own but not
    // that of stranger.
    game::Globals::playerID = 77;
    const CombatTestPet attacker(1, 0, 1.5);
    const CombatTestPet stranger(1, 12, 1, 0.5);
    const CombatTestPet own(1, 77, 1, 0.5);
    // The attacker's multiplier is divided by the defender's: 1.5 / 0.5 = 3.
    EXPECT_DOUBLE_EQ(CombatManager::getPerkDamageMultiplier(0, &attacker, &stranger), 3);
    // The local player's own pets take the player's reduction.
    EXPECT_DOUBLE_EQ(CombatManager::getPerkDamageMultiplier(0, &attacker, &own), 2.4);
    EXPECT_THROW(CombatManager::getPerkDamageMultiplier(0, nullptr, &own), rt::Error);
}

TEST_F(CombatManagerTest, SynchronisedDrawsAdvanceBeforeReading) {
    // The index begins at 0 and moves before each read, so the first draw is the second value and
    // 0.1 comes up only after the wrap. After four draws the index has gone 1, 2, 0, 1.
    CombatManager::initSyncedRandValues(rt::Array::create({rt::Value(0.1), rt::Value(0.2), rt::Value(0.3)}));
    std::vector<double> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(CombatManager::combatRand());
    EXPECT_EQ(draws, (std::vector<double>{0.2, 0.3, 0.1, 0.2}));
    EXPECT_EQ(CombatManager::getSyncedRandIndex(), 1);
    CombatManager::setSyncedRandIndex(0);
    EXPECT_EQ(CombatManager::combatRand(), 0.2);
    // This uses the next value, 0.3: 10 + 0.3 x 10 = 13. The line after it wraps round to 0.1 and
    // asks for whole numbers, which gives 3.
    EXPECT_EQ(CombatManager::combatRandInRange(10, 20), 13);
    EXPECT_EQ(CombatManager::combatRandInRange(3, 5, true), 3);

    // An index at the largest int starts over instead of overflowing.
    CombatManager::setSyncedRandIndex(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CombatManager::combatRand(), 0.1);
    EXPECT_EQ(CombatManager::getSyncedRandIndex(), 0);

    // The first draw reads index 1, the text. A value that is not a number becomes NaN instead of
    // being skipped, so the index stays in step.
    CombatManager::initSyncedRandValues(rt::Array::create({rt::Value(0.5), rt::Value("x")}));
    EXPECT_TRUE(std::isnan(CombatManager::combatRand()));

    // Without a sequence the general source draws.
    CombatManager::clearSyncedRandValues();
    double next = 0;
    engine::MathUtils::setRandomSource([&next] { return next; });
    // In whole-number mode both ends can be drawn, so 3 to 5 has three equal parts: 0.5 x 3 = 1.5
    // gives 3 + 1 = 4, and 0.99 x 3 = 2.97 gives 5.
    const std::pair<double, double> ranged[] = {{0, 3}, {0.5, 4}, {0.99, 5}};
    for (const auto& [value, result] : ranged) {
        next = value;
        EXPECT_EQ(CombatManager::combatRandInRange(3, 5, true), result) << value;
    }
    next = 0.5;
    // A reversed range returns its first argument. With a draw of 0.5, interpolation would have
    // given 4.
    EXPECT_EQ(CombatManager::combatRandInRange(5, 3), 5);
    EXPECT_EQ(CombatManager::combatRandInRange(5, 3, true), 5);
}

TEST_F(CombatManagerTest, SynchronisedValuesAreFourDecimalsOfTheGeneralSource) {
    // Values are rounded, not cut off: 0.99996 becomes 1, where cutting would leave 0.9999. A
    // synchronised value can therefore be exactly 1.
    const double sources[] = {0.12344, 0.99996, 0.00004, 0.5};
    size_t draw = 0;
    engine::MathUtils::setRandomSource([&] { return sources[draw++ % 4]; });
    const rt::ArrayPtr values = CombatManager::createSyncedRandValuesArray();
    ASSERT_EQ(values->length(), 100u);
    EXPECT_DOUBLE_EQ(values->at(0).toNumber(), 0.1234);
    EXPECT_DOUBLE_EQ(values->at(1).toNumber(), 1);
    EXPECT_DOUBLE_EQ(values->at(2).toNumber(), 0);
    // One draw is made per entry, so entry 99 takes source 99 % 4 = 3, which is 0.5.
    EXPECT_DOUBLE_EQ(values->at(99).toNumber(), 0.5);
}

TEST_F(CombatManagerTest, AverageOfTheHighestPets) {
    // No player is installed at this point, which is an error and not an average of 0.
    EXPECT_THROW(CombatManager::getAvgHighestPetLevel(), rt::Error);
    struct Case {
        std::vector<int32_t> levels;
        int32_t count;
        int32_t average;
    };
    // The highest levels are chosen first and a count above the number of pets uses them all: 65 /
    // 4 = 16.25 gives 16. The average is rounded, so 1 and 2 give 2. No pets at all give 0.
    const Case cases[] = {
        {{12, 24, 24, 5}, 3, 20},
        {{12, 24, 24, 5}, 2, 24},
        {{12, 24, 24, 5}, 9, 16},
        {{1, 2}, 2, 2},
        {{}, 3, 0},
        // Beasts have at least level 1 and at most 25.
        {{0, 0}, 3, 1},
        {{30, 30}, 2, 25},
    };
    for (const Case& test : cases) {
        managers::CombatPlayer::install(std::make_shared<CombatTestPlayer>(10, test.levels));
        EXPECT_EQ(CombatManager::getAvgHighestPetLevel(test.count), test.average) << test.count;
    }
}

TEST_F(CombatManagerTest, AutoTunedLevelsFollowThePlayersPets) {
    // Random adjustments land in the middle: 0 for -1..1, 2 for 1..2.
    engine::MathUtils::setRandomSource([] { return 0.5; });
    const auto highest = combatTestTune(std::string(CombatManager::AUTO_TUNE_TYPE_MATCH_HIGHEST_PET));
    struct Case {
        const char* what;
        int32_t playerLevel;
        std::vector<int32_t> pets;
        int32_t monsterLevel;
        // Null means there is no tuning record, which still leaves the sector scale and the new
        // player's rule in force.
        std::shared_ptr<AutoTuneVO> tag;
        rt::Value options;
        int32_t level;
    };
    // A level 4 player meets a monster no higher than the pets' average, so 12 drops to 10. The
    // capped step adds the macro's 5 to 10. Pets of 12 against level 10 are a gap of 2, under the
    // least gap of 3, so nothing changes. With pets at 25, the adjustment of 2 is cut back to 25
    // in an ordinary battle but stands at 27 against the computer. The type for no tuning outranks
    // every option.
    const Case cases[] = {
        {"new player, pets ahead", 4, {10, 10}, 8, nullptr, rt::Value::null(), 8},
        {"new player, pets behind", 4, {10, 10}, 12, nullptr, rt::Value::null(), 10},
        {"sector scale only", 30, {20, 20}, 10, nullptr, rt::Value::null(), 13},
        {"sector 6", 30, {20, 20}, 12, nullptr, combatTestOptions({{"sectorIndex", rt::Value(6)}}), 17},
        {"no such sector", 30, {20, 20}, 12, nullptr, combatTestOptions({{"sectorIndex", rt::Value(9)}}), 12},
        {"largest step, capped",
         30,
         {20, 20},
         10,
         nullptr,
         combatTestOptions({{"tuneToHighestPetLevel", rt::Value(true)}, {"maxAdj", rt::Value(true)}}),
         15},
        {"largest step, matched",
         30,
         {20, 20},
         10,
         highest,
         combatTestOptions({{"maxAdj", rt::Value(true)}}),
         24},
        {"level 10 to 14", 12, {20, 20}, 10, highest, combatTestOptions({{"minAdj", rt::Value(true)}}), 19},
        {"level 9 and below", 7, {20, 20}, 10, highest, combatTestOptions({{"avgAdj", rt::Value(true)}}), 17},
        {"level 15 to 20", 18, {20, 20}, 10, highest, rt::Value::null(), 20},
        {"within the least gap", 30, {12, 12}, 10, highest, rt::Value::null(), 10},
        {"capped at 25", 30, {25, 25}, 10, highest, combatTestOptions({{"avgAdj", rt::Value(true)}}), 25},
        {"opponent of the computer",
         30,
         {25, 25},
         10,
         highest,
         combatTestOptions({{"avgAdj", rt::Value(true)}, {"isNpcBattle", rt::Value(true)}}),
         27},
        {"tag scales the result",
         30,
         {20, 20},
         10,
         combatTestTune("default", 0.5, -10),
         rt::Value::null(),
         1},
        {"no tuning",
         30,
         {40, 40},
         10,
         combatTestTune(std::string(CombatManager::AUTO_TUNE_TYPE_NO_TUNING)),
         combatTestOptions({{"maxAdj", rt::Value(true)}, {"isNpcBattle", rt::Value(true)}}),
         10},
    };
    for (const Case& test : cases) {
        managers::CombatPlayer::install(std::make_shared<CombatTestPlayer>(test.playerLevel, test.pets));
        EXPECT_EQ(CombatManager::getAutoTunedMonsterLevel(test.monsterLevel, test.tag, test.options),
                  test.level)
            << test.what;
    }
    // 10 x 0.5 - 10 = -5 is raised to 1, the lowest level. A null tune returns the level
    // unchanged.
    EXPECT_EQ(CombatManager::applyAutoTuneVals(10, combatTestTune("default", 0.5, -10)), 1);
    EXPECT_EQ(CombatManager::applyAutoTuneVals(10, nullptr), 10);
}

TEST(CombatManager, AutoTuneRecordsFromXml) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((vex::test::testDataFolder() / "game" / "auto_tune.xml").c_str()));
    std::vector<std::shared_ptr<AutoTuneVO>> tunes;
    // Null results are pushed as well, so positions in the vector match positions in the file.
    for (const pugi::xml_node level : document.document_element().children("level"))
        tunes.push_back(CombatManager::parseXmlAutoTuneVO(level));
    ASSERT_EQ(tunes.size(), 5u);
    // Records that change nothing are not made.
    EXPECT_EQ(tunes[0], nullptr);
    EXPECT_EQ(tunes[1], nullptr);
    // The first record has multiplier 1 and addition 0 and is made all the same, because its type
    // alone changes how levels are tuned.
    const std::tuple<std::string, double, double> expected[] = {
        {"no tuning", 1, 0}, {"default", 0.5, -10}, {"match highest pet", 1, 2}};
    for (size_t index = 0; index < 3; ++index) {
        const auto& tune = tunes[index + 2];
        ASSERT_TRUE(tune) << index;
        EXPECT_EQ(tune->type, std::get<0>(expected[index]));
        EXPECT_EQ(tune->multiplier, std::get<1>(expected[index]));
        EXPECT_EQ(tune->addVal, std::get<2>(expected[index]));
    }
}
