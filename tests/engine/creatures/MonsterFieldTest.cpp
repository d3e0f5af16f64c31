// Wild beasts on a real playfield: the step cap, attack and cooldown, the
// spread of aggression, giving up the chase, redraws, walking and burial.
#include "engine/PlayfieldFixture.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/iso/IsoVec.h"
#include "engine/nav/Nav.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "rt/app/Clock.h"
#include "rt/lang/Object.h"
#include "support/FakeSoundServices.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int32_t kFieldFloor = 1;
constexpr int32_t kFieldWall = 2;

// With noAnims set a beast has no animation whose end could finish an action, so the tests drive
// actions by the clock alone.
rt::Value fieldNoArt() {
    auto options = rt::Object::create();
    options->set("noAnims", true);
    return rt::Value(options);
}

// A beast without art that counts its redraws and clean-ups.
class FieldBeast : public Monster {
public:
    FieldBeast() : Monster(std::make_shared<MonsterTag>(), 1, fieldNoArt()) {}
    // Counts first and then runs the real redraw, so the beast behaves as any Monster does.
    void igRender(double t) override {
        ++renders;
        Monster::igRender(t);
    }
    void cleanup() override {
        ++cleanups;
        Monster::cleanup();
    }
    int renders = 0;
    int cleanups = 0;
};

class MonsterFieldTest : public test::PlayfieldFixture {
protected:
    // Nav and the field state of Monster are static and outlive a single test, so both are reset
    // before use. The clock starts at 100000, and the tests only advance it from there.
    void SetUp() override {
        setUpPlayfield({tileTag(kFieldFloor, TileTag::ITEM_TYPE_FLOOR, GameObj::COLL_TYPE_FLOOR),
                        tileTag(kFieldWall, TileTag::ITEM_TYPE_LWALL, GameObj::COLL_TYPE_SOLID)});
        Nav::reset();
        Nav::init();
        Monster::resetField();
        m_Clock->setTime(100000);
    }
    // The fixture's own references go first, then the static state, and the base class takes down
    // the playfield last.
    void TearDown() override {
        m_Beasts.clear();
        Monster::resetField();
        Nav::reset();
        PlayfieldFixture::TearDown();
    }
    // Both ends are included: floor(0, 3) lays four tiles, at x 0, 1, 2 and 3.
    void floor(int32_t fromX, int32_t toX, int32_t y = 0) {
        for (int32_t x = fromX; x <= toX; ++x) {
            auto tile = std::make_shared<Tile>();
            tile->setTag(TileTag::getTagByID(kFieldFloor));
            tile->pos.setFromScalars(x, y, 0);
            m_Playfield->addTile(tile, Playfield::LAYER_FOREGROUND);
        }
    }
    // Meandering is off, so a beast acts only as the test tells it. lastUpdateTime is set to now,
    // which makes the first update measure just the time the test has advanced, and renders is
    // cleared last so that redraws caused by joining the playfield are not counted.
    std::shared_ptr<FieldBeast> beast(double x, double y, double z = 0) {
        auto b = std::make_shared<FieldBeast>();
        b->pos.setFromScalars(x, y, z);
        b->canMeander = false;
        m_Playfield->addGameplayObject(b);
        b->lastUpdateTime = rt::getTimer();
        b->renders = 0;
        m_Beasts.push_back(b);
        return b;
    }

    vex::test::ManualClock::Installed m_Clock;
    std::vector<std::shared_ptr<FieldBeast>> m_Beasts;
};

TEST_F(MonsterFieldTest, ALongFrameMovesABeastOnlyAFifthOfASecond) {
    floor(0, 20);
    auto b = beast(0, 0);
    b->walkTo(IsoVec(10, 0, 0), nullptr);
    m_Clock->advance(1000);
    b->updateActions();
    // A full second has passed, yet only 0.2 s counts. The position must follow that capped
    // interval, not the clock.
    EXPECT_DOUBLE_EQ(b->actionTimeInterval, 0.2);
    EXPECT_NEAR(b->pos.x, 0.2 * b->walkSpeed, 1e-9);
    EXPECT_EQ(b->action(), Monster::ACTION_WALK);
}

TEST_F(MonsterFieldTest, AFirstUpdateTakesNoTimeRatherThanANaNStep) {
    floor(0, 20);
    auto b = beast(0, 0);
    // NaN stands for a beast that was never updated. A difference taken from it would be NaN too
    // and would spoil the position for good, so the interval has to become 0.
    b->lastUpdateTime = std::nan("");
    b->walkTo(IsoVec(10, 0, 0), nullptr);
    b->updateActions();
    EXPECT_DOUBLE_EQ(b->pos.x, 0);
    EXPECT_DOUBLE_EQ(b->actionTimeInterval, 0);
}

TEST_F(MonsterFieldTest, AnAttackWithoutItsAnimationEndsAfterHalfASecondWithTheCooldownAhead) {
    floor(0, 3);
    auto b = beast(1, 0);
    b->setAction(Monster::ACTION_ATTACK, "", rt::Value::null());
    // The limit itself still belongs to the attack: at 500 ms it goes on, and at 501 ms it ends.
    // The cooldown is counted from that end, not from the start of the attack.
    m_Clock->advance(500);
    b->updateActions();
    EXPECT_EQ(b->action(), Monster::ACTION_ATTACK);
    m_Clock->advance(1);
    b->updateActions();
    EXPECT_EQ(b->action(), Monster::ACTION_IDLE);
    EXPECT_DOUBLE_EQ(b->coolDownTimer, rt::getTimer() + 7000);
}

TEST_F(MonsterFieldTest, OnlyTheAttackPlaysTheAttackSound) {
    vex::test::FakeSoundServices::Installed sounds;
    floor(0, 3);
    auto b = beast(1, 0);
    for (int32_t action :
         {Monster::ACTION_ATTACK, Monster::ACTION_HIT, Monster::ACTION_IDLE, Monster::ACTION_WALK})
        b->setAction(action, "", rt::Value::null());
    // Comparing the whole list also proves that the attack sound is played just once.
    EXPECT_EQ(sounds->played, std::vector<std::string>{"monster_attack"});
}

TEST_F(MonsterFieldTest, AggressionRunsAlongAChainOfBeastsWithinTenOfOneAnother) {
    floor(0, 30);
    auto first = beast(0, 0);
    auto second = beast(8, 0);
    auto third = beast(16, 0);
    // First to second and second to third are 8 apart, so third, 16 from first, is reached only
    // through second. This one is 11 from third and stays out.
    auto apart = beast(27, 0);
    first->setAction(Monster::ACTION_AGGRO, "", rt::Value::null());
    EXPECT_EQ(first->action(), Monster::ACTION_AGGRO);
    EXPECT_EQ(second->action(), Monster::ACTION_AGGRO);
    EXPECT_EQ(third->action(), Monster::ACTION_AGGRO);
    EXPECT_EQ(apart->action(), Monster::ACTION_IDLE);
    // Each remembers where its own chase began.
    EXPECT_TRUE(third->startPos.equals(IsoVec(16, 0, 0)));
}

TEST_F(MonsterFieldTest, ALongChainSpreadsWithoutDeepRecursion) {
    std::vector<std::shared_ptr<FieldBeast>> line;
    for (int32_t i = 0; i < 400; ++i)
        line.push_back(beast(i * 5, 0));
    // The line is 1995 long, so the aggression has to be handed on many times within this one
    // call. Handling each beast inside the call of the one before would nest that deeply.
    line.front()->setAction(Monster::ACTION_AGGRO, "", rt::Value::null());
    EXPECT_TRUE(std::all_of(line.begin(), line.end(),
                            [](const auto& b) { return b->action() == Monster::ACTION_AGGRO; }));
}

TEST_F(MonsterFieldTest, AChaseThatCannotStepGoesHomeAtOnce) {
    floor(0, 0);
    // The chase aims at this position, far to the right of the single floor tile, so the beast has
    // to leave its cell at once.
    m_Services->planetPos = std::make_shared<IsoVec>(5, 0, 0);
    // Its next step crosses into the cell beyond, which has no floor.
    auto b = beast(0.49, 0);
    b->setAction(Monster::ACTION_AGGRO, "", rt::Value::null());
    m_Clock->advance(16);
    b->updateActions();
    // The first update finds the step blocked and turns the chase into the way home. The beast
    // never left 0.49, where the chase began, so the second update finds it at home and idle.
    EXPECT_EQ(b->action(), Monster::ACTION_GO_HOME);
    m_Clock->advance(16);
    b->updateActions();
    EXPECT_EQ(b->action(), Monster::ACTION_IDLE);
}

TEST_F(MonsterFieldTest, ABeastAboveTheGroundIsRedrawnOnEveryUpdate) {
    struct Case {
        double z;
        int renders;
    };
    // Standing on the ground, an idle beast needs no redraw, so three updates give 0. At height 1
    // each of the three updates gives one.
    for (const Case& c : {Case{0, 0}, Case{1, 3}}) {
        floor(0, 2);
        auto b = beast(1, 0, c.z);
        for (int i = 0; i < 3; ++i) {
            m_Clock->advance(16);
            b->updateActions();
        }
        EXPECT_EQ(b->renders, c.renders) << "z " << c.z;
    }
}

TEST_F(MonsterFieldTest, WalkingWhereNoRouteLeadsHeadsStraightForTheDestination) {
    floor(0, 3);
    auto b = beast(0, 0);
    b->walkTo(IsoVec(40, 40, 0), nullptr);
    // An empty navPath is no failure here: targetPos takes the destination itself and the walk
    // starts all the same.
    EXPECT_TRUE(b->navPath.empty());
    EXPECT_TRUE(b->targetPos.equals(IsoVec(40, 40, 0)));
    EXPECT_EQ(b->action(), Monster::ACTION_WALK);
}

TEST_F(MonsterFieldTest, ABlockedWalkKeepsWalking) {
    floor(0, 3);
    auto b = beast(3.4, 0);
    b->walkTo(IsoVec(40, 0, 0), nullptr);
    // Unlike a chase, a plain walk does not give up: the position stays at 3.4 while the action
    // remains ACTION_WALK through every update.
    for (int i = 0; i < 3; ++i) {
        m_Clock->advance(100);
        b->updateActions();
        EXPECT_EQ(b->action(), Monster::ACTION_WALK);
    }
    EXPECT_DOUBLE_EQ(b->pos.x, 3.4);
}

TEST_F(MonsterFieldTest, BuryingRemovesTheBeastOnlyWhenAPlayfieldExists) {
    floor(0, 3);
    auto b = beast(1, 0);
    b->bury();
    EXPECT_EQ(b->cleanups, 1);
    EXPECT_TRUE(b->deleted);
    EXPECT_TRUE(std::none_of(m_Playfield->gameplayObjects.begin(), m_Playfield->gameplayObjects.end(),
                             [&](const auto& object) { return object == b; }));
    // A death update after the burial, or a second burial, releases nothing again.
    b->bury();
    EXPECT_EQ(b->cleanups, 1);

    // This beast never joins a playfield. Both the fixture's reference and the static state are
    // dropped before the burial, so bury finds no playfield and must change nothing: no cleanup,
    // and the same position.
    auto alone = std::make_shared<FieldBeast>();
    alone->pos.setFromScalars(2, 0, 0);
    m_Playfield.reset();
    Playfield::reset();
    alone->bury();
    EXPECT_EQ(alone->cleanups, 0);
    EXPECT_TRUE(alone->pos.equals(IsoVec(2, 0, 0)));
}

TEST_F(MonsterFieldTest, TheMissingAttackTransitionsAreLoggedOnce) {
    floor(0, 2);
    auto a = beast(0, 0);
    auto b = beast(2, 0);
    for (int i = 0; i < 3; ++i) {
        m_Clock->advance(16);
        a->updateActions();
        b->updateActions();
    }
    // Two beasts with three updates each make six chances to log. One line in all means the memory
    // of having logged is shared by the beasts.
    EXPECT_EQ(std::count(m_Lines.begin(), m_Lines.end(), "STUB Monster.updateAttackTransitions"), 1);
}

} // namespace
} // namespace engine
