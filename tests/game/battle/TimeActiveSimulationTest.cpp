// The battle simulation on the fixture content of tests/data/battle: round
// beasts at level 25 (a legendary flame beast of 300 attack, 150 defense, 100
// speed and 120 health; epic beasts of 150/150/80 and 108 health, and speed
// variants), and the skills and statuses the cases name.
#if VEX_HAVE_STANDIN

#include "game/battle/TimeActiveSimulation.h"
#include "contentc/SourceNotation.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/defs/Defs.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "engine/util/RandUtils.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/BattleStatusEffect.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "game/battle/ReplayDriver.h"
#include "utils/AllocationCount.h"
#include "managers/combat/vo/StartBattleActionVO.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/ManagerTestSupport.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "support/FakeBattleServices.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game::battle;

// Each case starts from freshly loaded fixture content and an empty simulation seeded with 1. The
// helpers drive it by hand: beast() fills places, runTo() ticks, record() and playFirst() hang
// listeners on it. Cases that need several battles destroy m_Simulation and put a new one in its
// place, which the helpers then use, as they read the member at each call.
class BattleSimTest : public ::testing::Test {
protected:
    // The order matters: the content table is loaded before the catalogues are built from it, and
    // the simulation comes last, when the monsters it will hold can be constructed.
    void SetUp() override {
        rt::Log::setLevel(rt::LogLevel::Error);
        managers::bindEngineServices();
        vex::test::loadContentTable(vex::test::testDataFolder() / "battle");
        managers::LocalizationManager::init();
        // Only the catalogues a battle reads.
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps()) {
            // The steps run in the order steps() gives, not in the order of this list, so adding a
            // name here cannot put a catalogue ahead of one that comes before it at start-up.
            for (const std::string_view name : {"Macro", "MonsterRarityManager", "ElementManager", "MonsterManager"}) {
                if (step.name == name)
                    step.init();
            }
        }
        m_Simulation = std::make_shared<TimeActiveSimulation>();
        m_Simulation->setSeed(1);
    }

    void TearDown() override {
        // The simulation goes first, while the definitions its beasts were built from still exist;
        // the global managers are reset after it so that the next case loads its own.
        m_Simulation->destroy();
        m_Simulation.reset();
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        rt::Log::setLevel(rt::LogLevel::Info);
    }

    // Builds a level 25 beast from a plain record and places it at once. Any talisman other than
    // null gives the same single slot of 50 % power with 40 attack and 60 defense; the text itself
    // is not read and serves as a label at the call.
    std::shared_ptr<BattleMonster> beast(int32_t side, int32_t position, int32_t tagId, const char* talisman = nullptr) {
        auto data = rt::Object::create();
        data->set("tagId", rt::Value(tagId));
        data->set("level", rt::Value(25));
        if (talisman) {
            auto tal = rt::Object::create();
            tal->set("id", rt::Value(4));
            auto slot = rt::Object::create();
            slot->set("type", rt::Value(4));
            slot->set("mod", rt::Value(1));
            slot->set("pow", rt::Value(50));
            slot->set("attack", rt::Value(40));
            slot->set("defense", rt::Value(60));
            auto slots = rt::VectorObject::create();
            slots->push(rt::Value(slot));
            tal->set("slots", rt::Value(slots));
            data->set("tal", rt::Value(tal));
        }
        auto options = rt::Object::create();
        options->set("noAnims", rt::Value(true));
        auto monster = engine::Monster::objectConstructor(rt::Value(data), rt::Value(options));
        // An EXPECT, since the ASSERT macros return without a value and so cannot stand in a
        // function that returns one; a failure here is reported and the helper goes on.
        EXPECT_NE(monster, nullptr) << tagId;
        auto entity = std::make_shared<BattleMonster>(monster);
        // Side and position must be set before addEntity, which takes no place of its own and
        // refuses a position outside the side, as position 6 shows further down.
        entity->setSide(side);
        entity->setPosition(position);
        EXPECT_TRUE(m_Simulation->addEntity(entity));
        return entity;
    }

    // Ticks until the battle time reaches time.
    void runTo(int32_t time) {
        // The battle must have been started: before startBattle an update leaves battle time at 0,
        // and a wait for a later time would never end. At a battle speed above 1 an update moves
        // several ticks, so the time reached can lie past the one asked for.
        while (m_Simulation->getBattleTime() < time && !m_Simulation->isBattleEnded())
            m_Simulation->update();
    }

    // Records "tick type" for each event of the types.
    void record(std::vector<std::string>& lines, std::vector<std::string_view> types) {
        for (const std::string_view type : types) {
            // The lines are held by reference and must outlive the events that can still arrive.
            // The time is read when the event comes, so a line shows the tick of the dispatch
            // itself.
            m_Simulation->addEventListener(type, [this, &lines](gpu2d::events::Event& event) {
                lines.push_back(std::to_string(m_Simulation->getBattleTime()) + " " + event.type());
            });
        }
    }

    // Draws made since the seed was before (at most 20).
    static int draws(uint32_t before, uint32_t after) {
        // Steps the generator forward from before until it meets after. Equal seeds give 0 at
        // once, one step apart gives 1, and a pair more than 20 steps apart gives -1, which no
        // expected count matches.
        for (int count = 0; count <= 20; ++count) {
            if (before == after)
                return count;
            before = engine::RandUtils::random(before);
        }
        return -1;
    }

    // Each ready beast, side 1 then 2, attacks the other side's first target.
    void playFirst() {
        // Runs inside update, on each tick's kUpdateTime. It offers an attack for each attacker
        // and leaves it to startAttackWithCheck to turn down those that are not ready.
        m_Simulation->addEventListener(BattleEvent::kUpdateTime, [this](gpu2d::events::Event&) {
            for (const int32_t side : {1, 2}) {
                for (IBattleAttacker* attacker : m_Simulation->getAttackers(side)) {
                    // 3 - side is the other side: 1 gives 2 and 2 gives 1. The list is empty once
                    // nothing is left to aim at, so front() needs the check below.
                    const auto targets = m_Simulation->getTargets(3 - side);
                    if (!targets.empty())
                        m_Simulation->startAttackWithCheck(attacker, targets.front());
                }
            }
        });
    }

    // Declared ahead of the simulation and therefore destroyed after it. Cases reach the fake
    // through it to switch the app's activity and to read the sounds played.
    vex::test::BattleServicesScope m_Services;
    std::shared_ptr<TimeActiveSimulation> m_Simulation;
};

} // namespace

// Battle events by name and by number reach one table, with the dispatcher's
// rules; other names stay with the plain dispatcher.
TEST(BattleEventTable, ListenersByNameAndByNumberShareOneTableWithTheDispatchersRules) {
    auto owner = std::make_shared<SimulationLayout>();
    // The listener captures this plain pointer. Capturing the shared owner in a listener that the
    // simulation itself holds would form a cycle and keep both alive.
    SimulationLayout* simulation = owner.get();
    std::vector<std::string> heard;
    // Declared before the first listener, which captures it by reference, and filled in
    // afterwards; by the first dispatch it holds the listener to remove.
    gpu2d::events::EventListener second;
    simulation->addEventListener(BattleEvent::kTakeHeal, [&heard, &second, simulation](gpu2d::events::Event& event) {
        heard.push_back("first " + event.type());
        // Removed during the dispatch: still called in this one.
        simulation->removeEventListener(BattleEvent::kTakeHeal, second);
    });
    // Added by number but removed by name above, with the same handle: this works because both
    // ways lead to one table.
    second = simulation->addBattleListener(BattleEventType::TakeHeal, [&heard](gpu2d::events::Event& event) {
        heard.push_back("second " + event.type());
    });
    simulation->addEventListener("custom", [&heard](gpu2d::events::Event& event) { heard.push_back(event.type()); });
    EXPECT_TRUE(simulation->hasEventListener(BattleEvent::kTakeHeal));
    EXPECT_TRUE(simulation->hasBattleListener(BattleEventType::TakeHeal));
    EXPECT_FALSE(simulation->hasBattleListener(BattleEventType::TakeDamage));

    BattleEvent heal(BattleEvent::kTakeHeal);
    simulation->dispatchEvent(heal);
    // In the second dispatch the first listener asks again to remove one that is already gone,
    // which changes nothing. That is why heard has two lines from the first dispatch and one from
    // this one.
    simulation->dispatchEvent(heal);
    gpu2d::events::Event custom("custom");
    simulation->dispatchEvent(custom);
    // A BattleEvent may carry a name that has no number. It is dispatched without a listener and
    // adds nothing to heard.
    BattleEvent unknown("kNoSuchEvent");
    simulation->dispatchEvent(unknown);
    EXPECT_EQ(heard, (std::vector<std::string>{"first kTakeHeal", "second kTakeHeal", "first kTakeHeal", "custom"}));

    // The number and the text differ for this event: ItemRemoved travels under the name kItemUsed,
    // and kItemRemoved is not a name at all. Listeners by text must use kItemUsed.
    EXPECT_EQ(BattleEvent::typeOf("kItemUsed"), BattleEventType::ItemRemoved);
    EXPECT_EQ(BattleEvent::typeOf("kItemRemoved"), std::nullopt);
    EXPECT_EQ(BattleEvent(BattleEventType::ItemRemoved).type(), "kItemUsed");
    // Clears both stores at once, the numbered table and the plain dispatcher's names such as
    // custom.
    simulation->removeEventListeners();
    EXPECT_FALSE(simulation->hasEventListener(BattleEvent::kTakeHeal));
    EXPECT_FALSE(simulation->hasEventListener("custom"));
}

TEST_F(BattleSimTest, TheSeededGeneratorAndTheClockFollowTheirRules) {
    // The state is multiplied by 16807 modulo 2147483647 and the draw is the new state over that
    // modulus. From seed 1 the state becomes 16807, which is also what getSeed returns next.
    EXPECT_DOUBLE_EQ(m_Simulation->getRandom(), 16807.0 / 2147483647.0);
    EXPECT_EQ(m_Simulation->getSeed(), 16807u);
    // A tick is slightly shorter than a thirtieth of a second: 30 ticks give 998 ms, not 1000, and
    // 100 give 3329, not 3333. Convert a whole tick count in one go, since adding up converted
    // pieces loses the cut fractions.
    EXPECT_EQ(TimeActiveSimulation::ticksToMilliseconds(30), 998);
    EXPECT_EQ(TimeActiveSimulation::ticksToMilliseconds(100), 3329);
    EXPECT_DOUBLE_EQ(SimulationLayout::getDamageFalloff(7), 0.05);

    beast(1, 4, 901);
    beast(2, 4, 904);
    // Two clocks run here. Continuous time counts updates even before the start, while battle time
    // waits for startBattle; both stand still while the app is inactive.
    m_Simulation->update();
    EXPECT_EQ(m_Simulation->getContinuousTime(), 1);
    EXPECT_EQ(m_Simulation->getBattleTime(), 0) << "not started";
    m_Simulation->startBattle();
    m_Services.fake().m_IsActive = false;
    m_Simulation->update();
    EXPECT_EQ(m_Simulation->getContinuousTime(), 1) << "in the background nothing runs";
    m_Services.fake().m_IsActive = true;
    // Speed 4 does not stretch the tick. One update runs four whole ticks, each with its own
    // kUpdateTime, so listeners miss none of them.
    m_Simulation->setBattleSpeed(4);
    std::vector<std::string> lines;
    record(lines, {BattleEvent::kUpdateTime});
    m_Simulation->update();
    EXPECT_EQ(m_Simulation->getBattleTime(), 4);
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(BattleSimTest, IntervalsFollowSpeedAndEffects) {
    const struct {
        // getSpeed returns the ticks between two attacks, not the speed stat, so a smaller number
        // is a faster beast. The values fit 2400 divided by the stat: 100 gives 24 and 80 gives
        // 30.
        int32_t tagId;
        int32_t interval;
    } cases[] = {{901, 24}, {905, 27}, {906, 38}, {907, 16}, {908, 60}, {904, 30}};
    int32_t position = 0;
    for (const auto& row : cases) {
        // The six rows take positions 0 to 5, which fills the side; a seventh row would need a
        // second side or addEntity would refuse it.
        const auto entity = beast(1, position++, row.tagId);
        EXPECT_EQ(entity->getSpeed(), row.interval) << row.tagId;
    }
    auto fast = std::dynamic_pointer_cast<BattleMonster>(m_Simulation->getEntityPtr(1, 0));
    auto effect = std::make_shared<BattleStatusEffect>(managers::MonsterManager::getStatus(5));
    // Put on the beast directly, without the simulation: the interval of 24 ticks times 0.5 gives
    // 12.
    fast->newStatusEffect(effect);
    EXPECT_EQ(fast->getSpeed(), 12) << "factor 0.5";
}

TEST_F(BattleSimTest, SpeedChangesAndDelaysRetimeTheNextAttack) {
    auto slow = beast(1, 4, 908);
    beast(2, 4, 904);
    m_Simulation->startBattle();
    runTo(100);
    ASSERT_EQ(slow->getSpeed(), 60);
    // Set by hand so that the sums below do not depend on the staggered start.
    slow->setAttackTime(130);
    auto effect = m_Simulation->applyStatusEffect(slow.get(), 5);
    ASSERT_NE(effect, nullptr);
    // The wait that is left is scaled, not the whole interval: at 100 there are 30 ticks until
    // 130, half of them is 15, and the attack moves to 115.
    EXPECT_EQ(slow->getAttackTime(), 115);
    runTo(115);
    slow->removeStatus(effect);
    EXPECT_EQ(slow->getSpeed(), 60);
    // Removing the effect brings the interval back to 60, but at 115 no wait is left to stretch,
    // so the attack time stays.
    EXPECT_EQ(slow->getAttackTime(), 115);

    // Battle time is 115 and the interval 60, so a change is held between 115 and 175. A time
    // already past counts from now when it is delayed, 115 + 20 = 135 and not 125, while hurrying
    // it leaves it at 105.
    const struct {
        int32_t attackTime;
        int32_t delta;
        int32_t expected;
    } cases[] = {{145, 1000, 175}, {145, -1000, 115}, {145, 20, 165}, {105, 20, 135}, {105, -20, 105}};
    for (const auto& row : cases) {
        slow->setAttackTime(row.attackTime);
        slow->adjustAttackTime(row.delta);
        EXPECT_EQ(slow->getAttackTime(), row.expected) << row.attackTime << " " << row.delta;
    }
    // The comparison is strict: a beast with attack time 105 is ready from tick 106 on.
    EXPECT_FALSE(slow->isAttackReady(105));
    EXPECT_TRUE(slow->isAttackReady(106));
}

TEST_F(BattleSimTest, FirstAttacksAreStaggeredBySpeed) {
    // Each row lists the beasts and, in the same order, their first attack times. Equal intervals
    // share a time, and the whole field counts: beast 908 begins at 120 among three and at 60 in a
    // duel.
    const struct {
        std::vector<int32_t> tags;
        std::vector<int32_t> times;
    } cases[] = {{{908, 908, 910}, {120, 120, 150}}, {{908, 909, 910}, {120, 140, 160}}, {{908, 910}, {60, 90}}};
    for (const auto& row : cases) {
        // Each row needs an empty field, since beasts left from the row before would change the
        // start times. TearDown destroys the simulation of the last row.
        m_Simulation->destroy();
        m_Simulation = std::make_shared<TimeActiveSimulation>();
        std::vector<std::shared_ptr<BattleMonster>> beasts;
        for (size_t i = 0; i < row.tags.size(); ++i)
            beasts.push_back(beast(i == 0 ? 1 : 2, static_cast<int32_t>(i), row.tags[i]));
        m_Simulation->startBattle();
        for (size_t i = 0; i < beasts.size(); ++i)
            EXPECT_EQ(beasts[i]->getAttackTime(), row.times[i]) << i;
    }
}

TEST_F(BattleSimTest, AShapedAttackQueuesItsHits) {
    auto attacker = beast(1, 4, 901);
    attacker->addSkill(managers::MonsterManager::getSkill(110));
    beast(2, 3, 902);
    auto aimed = beast(2, 4, 902);
    beast(2, 5, 902);
    std::vector<std::string> lines;
    record(lines, {BattleEvent::kStartAttack, BattleEvent::kTakeDamage});
    m_Simulation->startBattle();
    runTo(10);
    // Attack time 0 makes the beast ready at once at tick 10, whatever the start gave it, so the
    // ticks below can be fixed numbers.
    attacker->setAttackTime(0);
    ASSERT_TRUE(m_Simulation->startAttackWithCheck(attacker.get(), aimed.get()));
    runTo(30);
    // Each hit flies six ticks from its own start: 10 to 16, 19 to 25 and 22 to 28. The two
    // neighbours' hits are queued and start nine and twelve ticks after the aimed one.
    EXPECT_EQ(lines, (std::vector<std::string>{"10 kStartAttack", "16 kTakeDamage", "19 kStartAttack",
                                               "22 kStartAttack", "25 kTakeDamage", "28 kTakeDamage"}))
        << "fired 10, 19, 22; landing 16, 25, 28";
}

TEST_F(BattleSimTest, DamageFollowsStatsElementsCrystalsAndFalloff) {
    auto attacker = beast(1, 0, 901);
    auto crystal = beast(1, 1, 901, "prismatic");
    auto neutral = beast(2, 0, 904);
    auto strong = beast(2, 1, 902);
    auto weak = beast(2, 2, 903);
    // Calculates an attack without starting it. Both beasts and the factor are set before
    // calculateInfo because the result is worked out from them there. The pointers are plain, so
    // the beasts must be held by the caller.
    const auto damage = [&](IBattleAttacker* from, IBattleTarget* to, double mod) {
        auto attack = std::make_shared<BattleAttackInfo>(m_Simulation.get());
        attack->setAttacker(from);
        attack->setDefender(to);
        attack->m_DamageMod = mod;
        attack->calculateInfo();
        return attack;
    };
    // Against 150 defense a fifth of the 300 attack gets through. The element then leaves that 60
    // as it is, doubles it to 120 or halves it to 30.
    EXPECT_DOUBLE_EQ(damage(attacker.get(), neutral.get(), 1)->getFinalDamage(), 60);
    EXPECT_DOUBLE_EQ(damage(attacker.get(), strong.get(), 1)->getFinalDamage(), 120);
    EXPECT_DOUBLE_EQ(damage(attacker.get(), weak.get(), 1)->getFinalDamage(), 30);
    // The prismatic slot (50 % of 40 attack and 60 defense) adds 50 against any
    // element; the beast's record already counts the slot's 20 attack in its stat.
    EXPECT_DOUBLE_EQ(crystal->getBonusAttackFromElement(1), 50);
    EXPECT_DOUBLE_EQ(crystal->getAttack(), 320);
    // The same fifth holds with the crystal: 320 attack gives 64, the element bonus of 50 gives
    // 10, together 74.
    EXPECT_DOUBLE_EQ(damage(crystal.get(), neutral.get(), 1)->getFinalDamage(), 74);
    auto falloff = damage(attacker.get(), neutral.get(), 0.25);
    EXPECT_DOUBLE_EQ(falloff->getFinalDamage(), 15);
    // The change is given in damage already scaled: 15 + 5 is 20, and the 5 is not cut to a
    // quarter again. A larger loss than there is damage stops at 0.
    falloff->adjustBaseDamage(5);
    EXPECT_DOUBLE_EQ(falloff->getBaseDamage(), 20);
    falloff->adjustBaseDamage(-100);
    EXPECT_DOUBLE_EQ(falloff->getBaseDamage(), 0);
    auto nothing = damage(attacker.get(), neutral.get(), 0);
    nothing->adjustBaseDamage(5);
    EXPECT_DOUBLE_EQ(nothing->getFinalDamage(), 0) << "scaled to nothing stays 0, never NaN";

    auto blocked = std::make_shared<managers::vo::StartBattleActionVO>();
    blocked->m_Type = managers::vo::StartBattleActionVO::kTypeNoAttackingElementBonus;
    // The ban applies to attacks from side 1. The doubled hit on the strong target falls from 120
    // back to 60, and the action counts without the battle being started.
    blocked->m_Side = 1;
    m_Simulation->setStartActions({blocked});
    EXPECT_DOUBLE_EQ(damage(attacker.get(), strong.get(), 1)->getFinalDamage(), 60);
}

TEST_F(BattleSimTest, HealthIgnoresUndefinedChangesAndClampsInfiniteOnes) {
    auto entity = beast(1, 0, 901);
    // NaN must be caught before any clamping, as it fails every ordered comparison and would
    // otherwise stay in the health for good. The call returns the health, here unchanged, and no
    // hit is counted.
    EXPECT_DOUBLE_EQ(entity->adjustHealth(rt::num::kNaN), 120);
    EXPECT_EQ(entity->hitCount(), 0);
    EXPECT_DOUBLE_EQ(entity->adjustHealth(rt::num::kInfinity), 120);
    // An infinite loss ends at 0 and knocks the beast out, which the revival below needs.
    EXPECT_DOUBLE_EQ(entity->adjustHealth(-rt::num::kInfinity), 0);
    EXPECT_FALSE(entity->isActive());
    // The amount is in health points and not a share, which would be 36 of 120. Less than one
    // point still brings the beast back with 1.
    m_Simulation->applyRevive(entity.get(), 0.3);
    EXPECT_DOUBLE_EQ(entity->getHealth(), 1);
    // The whole list is compared, so the changes of health above must not have played a sound of
    // their own.
    EXPECT_EQ(m_Services.fake().m_Sounds, (std::vector<std::string>{"battle_monster_revive"}));
}

TEST_F(BattleSimTest, ChestsShareTheStashAlongTheCurve) {
    // The first argument is the hits each chest takes, the second has one bit for each chest: (3,
    // 7) is three chests and nine hits, (3, 1) one chest and three hits. The shares of a row rise
    // from hit to hit and add up to exactly 1000, so nothing is lost to rounding.
    const struct {
        uint32_t options;
        std::vector<int32_t> hits;
    } cases[] = {{BattleGrid::createChestOptions(3, 7), {97, 98, 100, 105, 110, 115, 120, 125, 130}},
                 {BattleGrid::createChestOptions(3, 1), {295, 330, 375}},
                 {BattleGrid::createChestOptions(1, 2), {1000}}};
    for (const auto& row : cases) {
        BattleTreasureSource source(1000, row.options);
        std::vector<int32_t> taken;
        for (size_t i = 0; i < row.hits.size(); ++i) {
            // getLunarOnHit tells the share of the coming hit and addHit moves on to the next. The
            // other way round the first share would be missed and the last read would be 0.
            taken.push_back(source.getLunarOnHit());
            source.addHit();
        }
        EXPECT_EQ(taken, row.hits);
        EXPECT_EQ(source.getLunarJacked(), 1000);
        EXPECT_EQ(source.getLunarOnHit(), 0) << "a hit past the last takes nothing";
    }
    BattleTreasure chest(std::make_shared<BattleTreasureSource>(1000, 31));
    // This chest is updated first at 600 and is still there at 1050; one tick later it is gone, so
    // the limit itself still counts as open.
    chest.updateTreasure(600);
    EXPECT_TRUE(chest.isActive());
    chest.updateTreasure(1050);
    EXPECT_TRUE(chest.isActive());
    chest.updateTreasure(1051);
    EXPECT_FALSE(chest.isActive());
}

TEST_F(BattleSimTest, StatusEffectsScaleTimeAndStack) {
    auto holder = beast(1, 4, 901);
    beast(2, 4, 904);
    m_Simulation->applyStatusEffect(holder.get(), 1);
    m_Simulation->applyStatusEffect(holder.get(), 1);
    // Damage without an attacker still passes through the holder's effects. Two copies of status 1
    // multiply: 60 x 0.5 x 0.5 = 15, and 120 - 15 = 105.
    m_Simulation->startDamage(nullptr, holder.get(), 60);
    EXPECT_DOUBLE_EQ(holder->getHealth(), 105) << "two halves: a quarter";

    auto perTurn = std::make_shared<BattleStatusEffect>(managers::MonsterManager::getStatus(3));
    EXPECT_EQ(perTurn->getPerTurnDamage(holder.get()), 0);
    auto boost = std::make_shared<BattleStatusEffect>(managers::MonsterManager::getStatus(4));
    // The bonus is a share of the target's own stat, so the target is set before it is asked for:
    // a quarter of 300 attack is 75.
    boost->setTarget(holder.get());
    EXPECT_DOUBLE_EQ(boost->getStatBonus(0), 75) << "1.25 of 300";
    auto timed = std::make_shared<BattleStatusEffect>(managers::MonsterManager::getStatus(5));
    timed->setStartTime(100);
    timed->adjustTime(120, 1);
    // The end tick already counts as over: at 199 the effect stays, at 200 it goes.
    EXPECT_FALSE(timed->removeAtTime(199));
    EXPECT_TRUE(timed->removeAtTime(200));

    std::vector<std::string> lines;
    // Recording begins after the direct damage above, so the lines hold the burn's hits alone. Put
    // on at 100, it hurts every 30 ticks, three times.
    record(lines, {BattleEvent::kTakeDamage});
    m_Simulation->startBattle();
    runTo(100);
    auto burn = m_Simulation->applyStatusEffect(holder.get(), 2);
    runTo(200);
    EXPECT_EQ(lines, (std::vector<std::string>{"130 kTakeDamage", "160 kTakeDamage", "190 kTakeDamage"}));
    // The two left are the copies of status 1. The three effects made by hand above were not added
    // to the holder and do not count.
    EXPECT_TRUE(holder->statusEffects().size() == 2u) << "the burn is gone at 190";
}

TEST_F(BattleSimTest, ConditionsDrawAndCoolDownInTheirOrder) {
    // During its cooldown skill 101 still draws once a tick and skill 102 does not draw. The order
    // in which conditions are tested thus shows in the seed: one draw more or less shifts the
    // random results that follow it, so the order must be kept.
    const struct {
        int32_t skill;
        std::vector<int> drawsPerTick;
    } cases[] = {{101, {1, 1, 1}}, {102, {0, 0, 0}}};
    for (const auto& row : cases) {
        m_Simulation->destroy();
        m_Simulation = std::make_shared<TimeActiveSimulation>();
        // A new simulation does not take over the seed of SetUp, so each row sets its own.
        m_Simulation->setSeed(3);
        auto owner = beast(1, 4, 901);
        beast(2, 4, 904);
        owner->addSkill(managers::MonsterManager::getSkill(row.skill));
        m_Simulation->startBattle();
        std::vector<int> counted;
        // Until the skill has acted once, then three ticks of its cooldown.
        int acted = 0;
        m_Simulation->addEventListener(BattleEvent::kApplySkill, [&acted](gpu2d::events::Event&) { ++acted; });
        // The bound of 50 ticks turns a skill that never acts into a failed check instead of an
        // endless loop.
        while (acted == 0 && m_Simulation->getBattleTime() < 50)
            m_Simulation->update();
        ASSERT_EQ(acted, 1) << row.skill;
        for (int tick = 0; tick < 3; ++tick) {
            const uint32_t before = m_Simulation->getSeed();
            m_Simulation->update();
            counted.push_back(draws(before, m_Simulation->getSeed()));
        }
        EXPECT_EQ(counted, row.drawsPerTick) << row.skill;
    }
}

TEST_F(BattleSimTest, HealthConditionsCompareTheFraction) {
    const struct {
        int32_t skill;
        int expected;
    } cases[] = {{103, 1}, {104, 0}};
    for (const auto& row : cases) {
        m_Simulation->destroy();
        m_Simulation = std::make_shared<TimeActiveSimulation>();
        auto owner = beast(1, 4, 901);
        beast(2, 4, 904);
        // 60 of 120 health is exactly one half, the point where the two skills part: 103 acts and
        // 104 does not.
        owner->adjustHealth(-60);
        owner->addSkill(managers::MonsterManager::getSkill(row.skill));
        int acted = 0;
        m_Simulation->addEventListener(BattleEvent::kApplySkill, [&acted](gpu2d::events::Event&) { ++acted; });
        m_Simulation->startBattle();
        m_Simulation->update();
        EXPECT_EQ(acted, row.expected) << row.skill;
    }
}

TEST_F(BattleSimTest, DefendAndBlockShiftTheTriggeringAttack) {
    auto attacker = beast(1, 4, 904);
    auto defender = beast(2, 4, 901);
    // Plays the moment a hit arrives, without a running battle. The damage is set by hand, the
    // skill gets the defender as its owner, and applyPendingSkills lets it act on the attack it
    // was tied to by setAttack.
    const auto landed = [&](int32_t skillId, double damage) {
        auto attack = std::make_shared<BattleAttackInfo>(m_Simulation.get());
        attack->setAttacker(attacker.get());
        attack->setDefender(defender.get());
        attack->setDamage(damage);
        auto skill = std::make_shared<BattleSkill>(m_Simulation.get());
        skill->init(managers::MonsterManager::getSkill(skillId), defender);
        skill->setAttack(attack);
        attack->applyPendingSkills(1);
        return attack;
    };
    std::vector<double> taken;
    m_Simulation->addEventListener(BattleEvent::kTakeDamage, [&taken](gpu2d::events::Event& event) {
        // The cast holds because this name is dispatched with a BattleEvent, which carries the
        // attack.
        taken.push_back(static_cast<BattleEvent&>(event).m_AttackInfo->getFinalDamage());
    });
    // Skill 105 halves the hit: 45 becomes 22.5 for the attack, while the owner's own share of
    // 22.5 is rounded up to 23.
    EXPECT_DOUBLE_EQ(landed(105, 45)->getBaseDamage(), 22.5);
    EXPECT_EQ(taken, (std::vector<double>{23})) << "the owner takes the rounded-up share";
    EXPECT_DOUBLE_EQ(landed(106, 30)->getBaseDamage(), 0);

    // No setDamage here, so the skill has no amount to split. It halves the factor, which
    // calculateInfo will apply once the damage is worked out.
    auto early = std::make_shared<BattleAttackInfo>(m_Simulation.get());
    early->setAttacker(attacker.get());
    early->setDefender(defender.get());
    auto skill = std::make_shared<BattleSkill>(m_Simulation.get());
    skill->init(managers::MonsterManager::getSkill(105), defender);
    skill->setAttack(early);
    early->applyPendingSkills(1);
    EXPECT_DOUBLE_EQ(early->m_DamageMod, 0.5) << "before the damage exists only the factor changes";
    // Still the one event from the first case: neither the full block nor the early skill has
    // dealt damage.
    EXPECT_EQ(taken.size(), 1u);
}

TEST_F(BattleSimTest, ActionsOnTimeKnockOutAndHealAtRandom) {
    auto owner = beast(1, 4, 901);
    auto hurt = beast(1, 3, 904);
    auto target = beast(2, 4, 902);
    // 108 - 28 leaves 80 health. The knock-out takes its base from what is left, so it comes to
    // 160 and not to twice the full 108.
    target->adjustHealth(-28);
    hurt->adjustHealth(-20);
    owner->addSkill(managers::MonsterManager::getSkill(107));
    std::vector<double> bases;
    m_Simulation->addEventListener(BattleEvent::kTakeDamage, [&bases](gpu2d::events::Event& event) {
        // The raw base is read, the number the skill itself put in.
        bases.push_back(static_cast<BattleEvent&>(event).m_AttackInfo->rawBaseDamage());
    });
    m_Simulation->startBattle();
    m_Simulation->update();
    EXPECT_EQ(bases, (std::vector<double>{160})) << "twice the 80 left";
    EXPECT_FALSE(target->isActive());

    m_Simulation->destroy();
    m_Simulation = std::make_shared<TimeActiveSimulation>();
    m_Simulation->setSeed(7);
    // The old beasts belong to the destroyed simulation, so the names are given new ones. Seed 7
    // is set before any draw.
    owner = beast(1, 4, 901);
    hurt = beast(1, 3, 904);
    beast(2, 4, 902);
    hurt->adjustHealth(-20);
    owner->addSkill(managers::MonsterManager::getSkill(108));
    std::vector<int32_t> heals;
    m_Simulation->addEventListener(BattleEvent::kTakeHeal, [&heals](gpu2d::events::Event& event) {
        heals.push_back(static_cast<BattleEvent&>(event).m_Heal);
    });
    m_Simulation->startBattle();
    // Taken after the start and just before the tick, so that draws made while starting are not
    // counted as the skill's.
    const uint32_t before = m_Simulation->getSeed();
    m_Simulation->update();
    EXPECT_EQ(heals, (std::vector<int32_t>{10}));
    EXPECT_EQ(draws(before, m_Simulation->getSeed()), 1);
    // Heals are whole numbers and the fraction is cut, not rounded: 12.9 heals 12.
    m_Simulation->applyHeal(hurt.get(), 12.9);
    EXPECT_EQ(heals.back(), 12);
}

TEST_F(BattleSimTest, ACooldownHoldsItsSkillForItsTicks) {
    auto owner = beast(1, 4, 901);
    beast(2, 4, 904);
    std::vector<std::string> lines;
    record(lines, {BattleEvent::kApplySkill});
    m_Simulation->startBattle();
    // The skill is added after tick 99, so tick 100 is the first that can use it. The next use
    // comes at 190, after a cooldown of 90 ticks, and a third would lie past 200.
    runTo(99);
    owner->addSkill(managers::MonsterManager::getSkill(109));
    runTo(200);
    EXPECT_EQ(lines, (std::vector<std::string>{"100 kApplySkill", "190 kApplySkill"}));
}

TEST_F(BattleSimTest, TheFixtureDuelEndsInItsTickAsAVictory) {
    auto player = beast(1, 4, 901);
    auto enemy = beast(2, 4, 904);
    std::vector<std::string> lines;
    record(lines, {BattleEvent::kBattleEnded, BattleEvent::kUpdateTime});
    playFirst();
    m_Simulation->startBattle();
    runTo(3000);
    // The player's interval is 24, so it fires at 25 and 50 and lands at 31 and 56: two hits of 60
    // against 108 health. The enemy, with 30 ticks, lands one hit of 30 in that time, which leaves
    // the player 90.
    EXPECT_EQ(m_Simulation->getBattleTime(), 56);
    EXPECT_TRUE(m_Simulation->isVictory());
    EXPECT_EQ(m_Simulation->getVictoryTimeInMilliseconds(), 1864);
    EXPECT_DOUBLE_EQ(player->getHealth(), 90);
    EXPECT_DOUBLE_EQ(enemy->getHealth(), 0);
    ASSERT_GE(lines.size(), 2u);
    // The end is reported before the tick's own kUpdateTime, so a listener on the clock is called
    // once more after the battle has ended and must cope with that.
    EXPECT_EQ(lines[lines.size() - 2], "56 kBattleEnded");
    EXPECT_EQ(lines.back(), "56 kUpdateTime");
}

TEST_F(BattleSimTest, TheLastEnemyFallingBeforeOpenChestsStartsTheFrenzy) {
    for (int32_t position = 0; position < 4; ++position)
        beast(1, position, 901);
    beast(2, 4, 904);
    // Bits 1 and 4 of the 5 give two chests, each with three hits. They are set before the start
    // and are still closed when the single enemy falls to four attackers.
    m_Simulation->setLunarJackAmount(2, std::make_shared<BattleTreasureSource>(
                                            1000, BattleGrid::createChestOptions(3, 5)));
    int frenzies = 0;
    m_Simulation->addEventListener(BattleEvent::kLunarFrenzy, [&frenzies](gpu2d::events::Event&) { ++frenzies; });
    playFirst();
    m_Simulation->startBattle();
    runTo(3000);
    EXPECT_EQ(frenzies, 1);
    // The frenzy raises the speed to at least 4, and the battle goes on until the chests are
    // emptied; victory comes after that.
    EXPECT_GE(m_Simulation->getBattleSpeed(), 4);
    EXPECT_TRUE(m_Simulation->isVictory());
    EXPECT_EQ(m_Simulation->getBattleSide(2)->getLunarJacked(), 1000) << "six hits on two chests";
}

TEST_F(BattleSimTest, BothLastBeastsFallingInOneTickIsAVictory) {
    auto player = beast(1, 4, 901);
    auto enemy = beast(2, 4, 901);
    // Ten health is left on each side, less than one hit. With the same beast on both sides the
    // attacks start and land in the same tick, and the draw goes to side 1.
    player->adjustHealth(-110);
    enemy->adjustHealth(-110);
    playFirst();
    m_Simulation->startBattle();
    runTo(3000);
    EXPECT_FALSE(player->isActive());
    EXPECT_FALSE(enemy->isActive());
    EXPECT_TRUE(m_Simulation->isVictory());
    EXPECT_TRUE(m_Simulation->isBattleEnded());
}

TEST_F(BattleSimTest, UnknownSidesAndPlacesFindNothing) {
    EXPECT_EQ(m_Simulation->getBattleSide(3), nullptr);
    EXPECT_TRUE(m_Simulation->getEntities(7).empty());
    EXPECT_EQ(m_Simulation->getEntity(5, 0), nullptr);
    EXPECT_EQ(m_Simulation->removeEntity(9, 1), nullptr);
    EXPECT_EQ(m_Simulation->addTreasure(1, 4, std::make_shared<BattleTreasureSource>(10, 31)), nullptr);
    EXPECT_EQ(m_Simulation->getBattleSide(1)->getEntity(6), nullptr);
    EXPECT_EQ(m_Simulation->removeEntity(1, 8), nullptr);
    // Built here and not through beast(), which expects addEntity to succeed. Position 6 is the
    // first past the six places of a side.
    auto wrong = std::make_shared<BattleMonster>(engine::Monster::objectConstructor(
        [] {
            auto data = rt::Object::create();
            data->set("tagId", rt::Value(901));
            return rt::Value(data);
        }(),
        [] {
            auto options = rt::Object::create();
            options->set("noAnims", rt::Value(true));
            return rt::Value(options);
        }()));
    wrong->setSide(1);
    wrong->setPosition(6);
    EXPECT_FALSE(m_Simulation->addEntity(wrong));

    auto empty = std::make_shared<managers::vo::StartBattleActionVO>();
    empty->m_Type = managers::vo::StartBattleActionVO::kTypeStartStatus;
    empty->m_Side = 1;
    empty->m_Position = -1;
    // The list is there but holds no id. The start must pass over it and leave the owner without
    // effects.
    empty->m_Statuses = rt::Value(rt::Vector<int32_t>::create());
    auto owner = beast(1, 4, 901);
    beast(2, 4, 904);
    m_Simulation->setStartActions({empty});
    m_Simulation->startBattle();
    EXPECT_TRUE(owner->statusEffects().empty()) << "an action without ids is skipped";
}

// ---- six beasts a side of the bundled content, as the simulation bench fights them ----

namespace {

// Fights whole battles on the bundled content and counts the memory each tick takes. It needs the
// full set of start-up steps, a random source with a known seed, and a service fake that does not
// itself allocate during a tick.
class BattleTickAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setLevel(rt::LogLevel::Error);
        managers::bindEngineServices();
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        BattleRecordData::init();
        // The services and random source in place before are kept and put back in TearDown, since
        // both are shared by the whole process and would leak into later tests.
        m_PreviousServices = BattleServices::install(m_Services);
        // The source holds m_Rand by shared pointer. autoBattle reseeds by assigning a new value
        // into that same object, so the installed function needs no change.
        m_PreviousRandom = engine::MathUtils::setRandomSource([rand = m_Rand] { return rand->random(); });
    }

    void TearDown() override {
        engine::MathUtils::setRandomSource(std::move(m_PreviousRandom));
        BattleServices::install(m_PreviousServices);
        // All battles made in the case are destroyed while the definitions they were built from
        // are still loaded.
        for (const auto& simulation : m_Simulations)
            simulation->destroy();
        m_Simulations.clear();
        engine::Defs::current().reset();
        // Every start-up step ran: those that keep records outside the definitions are reset too.
        vex::test::resetStartupStepManagers();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        rt::Log::setLevel(rt::LogLevel::Info);
    }

    static rt::Value lineup(const std::string& name) {
        const auto path = vex::test::testDataFolder() / ".." / ".." / "apps" / "battlerun" / "lineups" / name;
        std::ifstream file(path);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return contentc::SourceNotation::toValue(contentc::SourceNotation::parse(text, path.string()), path.string());
    }

    static void addLineup(TimeActiveSimulation& simulation, int32_t side, const std::string& name) {
        auto options = rt::Object::create();
        options->set("noAnims", rt::Value(true));
        // The place in the file is the position on the side, so the order of the entries is part
        // of the line-up. A failed ASSERT leaves this helper alone, not the calling test.
        const auto array = lineup(name).as<rt::Array>();
        ASSERT_TRUE(array) << name;
        for (size_t position = 0; position < array->items().size(); ++position) {
            auto beast = std::make_shared<BattleMonster>(
                engine::Monster::objectConstructor(array->items()[position], rt::Value(options)));
            beast->setSide(side);
            beast->setPosition(static_cast<int32_t>(position));
            ASSERT_TRUE(simulation.addEntity(beast)) << name << " " << position;
        }
    }

    // Keeps a second reference in m_Simulations so that TearDown can destroy the battle, even when
    // an ASSERT ends the case early.
    template <typename T> std::shared_ptr<T> make() {
        auto simulation = std::make_shared<T>();
        m_Simulations.push_back(simulation);
        return simulation;
    }

    // Both AIs, three chests and the bench's item uses between ticks.
    std::shared_ptr<PlayerControlledSimulation> autoBattle() {
        *m_Rand = engine::Rand(5);
        auto simulation = make<PlayerControlledSimulation>();
        simulation->setPlayerAutoAttack(true);
        simulation->setSeed(5);
        addLineup(*simulation, 1, "six-player.json");
        addLineup(*simulation, 2, "six-enemy.json");
        simulation->setLunarJackAmount(2, std::make_shared<BattleTreasureSource>(1000, 31));
        m_Uses.clear();
        m_NextUse = 0;
        // The rows must stay sorted by tick: useDueItems stops at the first use that is not yet
        // due, so an early one behind a later one would wait for it.
        const struct {
            int32_t id, level, tick, position;
        } items[] = {{505, 1, 150, 0}, {503, 0, 240, 3}, {505, 0, 330, 5}, {503, 2, 420, 4}, {504, 2, 600, 1},
                     {504, 0, 900, 2}};
        for (const auto& item : items) {
            auto battleItem = BattleItem::itemFromItemInfo(item.id, item.level);
            EXPECT_TRUE(battleItem) << item.id;
            simulation->addItem(battleItem);
            // The object added to the simulation is kept here as well, because useItem is given
            // that same item later.
            m_Uses.push_back({item.tick, item.position, battleItem});
        }
        return simulation;
    }

    void useDueItems(PlayerControlledSimulation& simulation) {
        while (m_NextUse < m_Uses.size() && m_Uses[m_NextUse].tick <= simulation.getBattleTime()) {
            // The index moves on before the item is checked. A use whose beast is not valid at
            // that moment is dropped and not tried again in a later tick.
            const Use& use = m_Uses[m_NextUse++];
            auto entity = simulation.getEntityPtr(1, use.position);
            if (use.item->validEntity(entity.get()))
                simulation.useItem(use.item, entity);
        }
    }

    // Ticks the started battle to its end; the allocations of each tick but
    // the first, as "tick count" lines, and the number of ticks.
    std::pair<std::vector<std::string>, int32_t> tickToTheEnd(TimeActiveSimulation& simulation,
                                                              PlayerControlledSimulation* itemUser = nullptr) {
        // Runs update until the end and lists the ticks that allocated, so an empty list is the
        // wanted result.
        std::vector<std::string> allocating;
        allocating.reserve(4096);
        int32_t ticks = 0;
        // The second bound stops a battle that finds no end; the callers then fail on their own
        // checks of the end instead of hanging.
        while (!simulation.isBattleEnded() && ticks < 20000) {
            size_t count = 0;
            {
                // The counter lives just around update. Its count is copied out before the scope
                // closes, and building the text line and using items, which may allocate, stay
                // outside.
                const vex::test::AllocationCount allocations;
                simulation.update();
                count = allocations.count();
            }
            // The first tick is left out because it may still set up storage that later ticks
            // reuse.
            if (++ticks > 1 && count > 0)
                allocating.push_back(std::to_string(simulation.getBattleTime()) + " " + std::to_string(count));
            if (itemUser)
                useDueItems(*itemUser);
        }
        return {allocating, ticks};
    }

    struct Use {
        int32_t tick = 0;
        int32_t position = 0;
        std::shared_ptr<BattleItem> item;
    };

    // Counts the sounds played: a fake's list of their names would take memory the battle does not.
    class CountingServices : public vex::test::FakeBattleServices {
    public:
        void playSound(std::string_view) override { ++m_SoundCount; }
        size_t m_SoundCount = 0;
    };

    std::shared_ptr<CountingServices> m_Services = std::make_shared<CountingServices>();
    std::shared_ptr<BattleServices> m_PreviousServices;
    std::shared_ptr<engine::Rand> m_Rand = std::make_shared<engine::Rand>(5);
    std::function<double()> m_PreviousRandom;
    std::vector<std::shared_ptr<TimeActiveSimulation>> m_Simulations;
    std::vector<Use> m_Uses;
    size_t m_NextUse = 0;
};

} // namespace

// Once a battle runs, its ticks take no memory: attacks, skills, events and
// the record's moves use storage made before or in the first tick.
TEST_F(BattleTickAllocationTest, TicksAfterTheFirstAllocateNothingScriptedAutoAndReplayed) {
    auto scripted = make<TimeActiveSimulation>();
    addLineup(*scripted, 1, "six-player.json");
    addLineup(*scripted, 2, "six-enemy.json");
    TimeActiveSimulation& battle = *scripted;
    // This listener runs inside the counted update, so whatever it allocated would be charged to
    // the battle. It refers to the battle by reference, as a shared pointer held by the battle's
    // own listener would form a cycle.
    scripted->addBattleListener(BattleEventType::UpdateTime, [&battle](gpu2d::events::Event&) {
        for (const int32_t side : {1, 2}) {
            for (IBattleAttacker* attacker : battle.getAttackers(side)) {
                // Beasts still waiting are passed over before the targets are fetched, which keeps
                // the work of most ticks small.
                if (!attacker->isAttackReady(battle.getBattleTime()))
                    continue;
                const auto targets = battle.getTargets(3 - side);
                if (!targets.empty())
                    battle.startAttackWithCheck(attacker, targets.front());
            }
        }
    });
    scripted->setSeed(5);
    scripted->startBattle();
    const auto [scriptedAllocating, scriptedTicks] = tickToTheEnd(*scripted);
    EXPECT_TRUE(scripted->isBattleEnded());
    // A battle that ended after a few ticks would prove little, so a minimum length goes with the
    // empty list.
    EXPECT_GT(scriptedTicks, 100);
    EXPECT_EQ(scriptedAllocating, std::vector<std::string>{}) << "scripted: tick and allocations";

    auto fought = autoBattle();
    fought->startBattle();
    // The same battle goes in twice, as the one to tick and as the one whose items are used
    // between ticks.
    const auto [autoAllocating, autoTicks] = tickToTheEnd(*fought, fought.get());
    EXPECT_TRUE(fought->isBattleEnded());
    EXPECT_GT(autoTicks, 100);
    // Moves were being recorded while the ticks were counted, so the empty list below covers the
    // growing record too.
    EXPECT_GT(fought->getRecord()->moves().size(), 20u);
    EXPECT_EQ(autoAllocating, std::vector<std::string>{}) << "both AIs: tick and allocations";

    // The record goes through its text form and back, so the replay starts from what was written
    // and not from the live object.
    const std::string text = BattleRecordData::toString(*fought->getRecord());
    auto replayed = make<TimeActiveSimulation>();
    auto record = BattleRecordData::toRecord(text);
    ASSERT_TRUE(record);
    ReplayDriver driver(record, replayed);
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    std::string reason;
    // The driver is prepared, then set to listen, and then the battle starts; after the start the
    // first moves could pass unheard. On failure the reason is printed.
    ASSERT_TRUE(driver.prepare(reason, rt::Value(options))) << reason;
    driver.listen();
    replayed->startBattle();
    // No item user is passed here: the effects of the items have to come from the record.
    const auto [replayAllocating, replayTicks] = tickToTheEnd(*replayed);
    // Ending in the same tick as the fight shows that the replay has not drifted from it; a
    // skipped move could cause that, so none is allowed.
    EXPECT_EQ(replayed->getBattleTime(), fought->getBattleTime());
    EXPECT_EQ(driver.skippedCount(), 0u);
    EXPECT_EQ(replayAllocating, std::vector<std::string>{}) << "replay: tick and allocations";
}

#endif
