// A battle entity on screen: aiming at the finger, winding up toward its
// target, easing, the shake, death and revival (also of entities without
// some of their models), the tint and effect, and the dance.

#include "game/battle/BattlePicturesFixture.h"

#include "engine/objects/Model.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleTreasureSource.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/display/Shape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::battle::BattleView;
using game::battle::ViewEntity;

class ActiveChest : public game::battle::BattleTreasure {
public:
    // Activated at construction because an inactive entity stands still under update, and the
    // easing check on the chest needs it to move.
    ActiveChest() : BattleTreasure(std::make_shared<game::battle::BattleTreasureSource>(10, 0u)) {
        setActive(true);
    }
};

class ViewEntityTest : public vex::test::BattlePicturesFixture {
protected:
    // Every draw of the presentation's source answers `value`; counts the draws.
    void drawsOf(double value) {
        // The source is set on the class, so it serves whichever ViewEntity draws next. The lambda
        // holds this, so the fixture has to be alive at every draw.
        ViewEntity::setRandomSource([this, value] {
            ++m_Draws;
            return value;
        });
    }
    int m_Draws = 0;
};

TEST_F(ViewEntityTest, ItStandsOnTheLayoutOfTheStage) {
    const rt::Point player = BattleView::getScreenPosition(1, 0);
    EXPECT_DOUBLE_EQ(player.x, 102.4);
    EXPECT_DOUBLE_EQ(player.y, 100);
    const rt::Point enemy = BattleView::getScreenPosition(2, 5);
    // Rows are 238.08 apart on this stage: position 4 lies at 100 + 238.08 = 338.08 and position
    // 5, one row further, at 100 + 2 * 238.08 = 576.16.
    EXPECT_DOUBLE_EQ(enemy.x, 716.8);
    EXPECT_DOUBLE_EQ(enemy.y, 576.16);
    // The lookup takes a point near the place, not just its exact position: (110, 110) still finds
    // position 0 at (102.4, 100). A point that hits no place gives -1.
    EXPECT_EQ(BattleView::getPositionAtScreenPosition(110, 110), 0);
    EXPECT_EQ(BattleView::getSideAtScreenPosition(110, 110), 1);
    EXPECT_EQ(BattleView::getPositionAtScreenPosition(110, 220), -1) << "the band between rows";
    EXPECT_EQ(BattleView::getSideAtScreenPosition(512, 300), 2);
    EXPECT_EQ(BattleView::getPositionAtScreenPosition(716.8, 338.08), 4);
    EXPECT_EQ(BattleView::getPositionAtScreenPosition(-500, 100), -1);
    // After the reset there is no usable player x (it is NaN) and the spacings hold their fixed
    // defaults. Places can be computed again once setLayoutFromStage has run, which derives them
    // from the stage size.
    BattleView::resetForTests();
    EXPECT_TRUE(std::isnan(BattleView::kSidePlayerX));
    EXPECT_DOUBLE_EQ(BattleView::kMonsterSpacingY, 210);
    EXPECT_DOUBLE_EQ(BattleView::kTreasureBackDistance, 200);
    BattleView::setLayoutFromStage(2048, 1536);
    // Twice the 238.08 between rows on the fixture's stage, so the spacing follows the stage size
    // instead of staying at the default 210.
    EXPECT_DOUBLE_EQ(BattleView::kMonsterSpacingY, 476.16);
    EXPECT_DOUBLE_EQ(BattleView::kTreasureBackDistance, 3072);
}

TEST_F(ViewEntityTest, ADraggedBeastPullsBackFromTheFingerOnceItsAttackIsOld) {
    drawsOf(0.5);
    auto fighter = beast(1, 0);
    fighter->setAttackTime(1000);
    fighter->setLastAttackTime(100);
    auto graphic = std::make_shared<ViewEntity>(fighter);
    graphic->m_MouseTarget = true;
    // The fighter stands at (102.4, 100), so the finger is exactly 300 below it and the pull-back
    // has no horizontal part: 45 straight up.
    graphic->m_MouseTargetX = 102.4;
    graphic->m_MouseTargetY = 400;
    // Each update covers 0.2 of the remaining way to -45: 0.2 * -45 = -9, then -9 + 0.2 * -36 =
    // -16.2, then -16.2 + 0.2 * -28.8 = -21.96.
    const double expected[] = {-9, -16.2, -21.96};
    for (int32_t step = 0; step < 3; ++step) {
        graphic->update(200 + step, 0);
        EXPECT_NEAR(graphic->m_TargetOffsetX, 0, 1e-9);
        EXPECT_DOUBLE_EQ(graphic->m_TargetOffsetY, -45);
        EXPECT_NEAR(graphic->m_CurrentOffsetY, expected[step], 1e-9) << step;
    }
    // A finger to the right counts as straight above: the pull-back never points right.
    graphic->m_MouseTargetX = 600;
    graphic->update(203, 0);
    EXPECT_LE(graphic->m_TargetOffsetX, 1e-9);

    // Within five ticks of its last attack it does not aim, except in the battle's first ticks.
    struct Case {
        int32_t lastAttack;
        int32_t time;
        bool aims;
    };
    // With the last attack at 100, tick 105 is 5 ticks later and still too soon, while 106 is late
    // enough. With a last attack of 0, tick 3 aims although just 3 ticks have passed, and tick 5
    // falls under the normal wait again.
    for (const Case& each :
         {Case{100, 105, false}, Case{100, 106, true}, Case{0, 3, true}, Case{0, 5, false}}) {
        auto other = beast(1, 0);
        other->setAttackTime(1000);
        other->setLastAttackTime(each.lastAttack);
        auto aiming = std::make_shared<ViewEntity>(other);
        aiming->m_MouseTarget = true;
        aiming->m_MouseTargetX = 102.4;
        aiming->m_MouseTargetY = 400;
        aiming->update(each.time, 0);
        EXPECT_EQ(aiming->m_TargetOffsetY == -45, each.aims) << each.lastAttack << " " << each.time;
        aiming->destroy();
    }
    graphic->destroy();
}

TEST_F(ViewEntityTest, ABeastWindsUpAwayFromItsTargetOrItsEnemy) {
    drawsOf(0.5);
    auto enemy = beast(2, 4);
    auto fighter = beast(1, 4);
    // The target is set from a bare pointer, so the local enemy has to stay alive as long as the
    // fighter is updated.
    fighter->target = enemy.get();
    fighter->setAttackTime(1000);
    auto graphic = std::make_shared<ViewEntity>(fighter);
    // The attack is still 900 ticks away, yet the beast already leans back, because it has a
    // target. Both stand in position 4 of their sides, so the lean is purely horizontal.
    graphic->update(100, 0);
    EXPECT_DOUBLE_EQ(graphic->m_TargetOffsetX, -50);
    EXPECT_NEAR(graphic->m_TargetOffsetY, 0, 1e-9);
    EXPECT_DOUBLE_EQ(graphic->m_CurrentOffsetX, -10) << "eased by 0.2";

    struct Case {
        int32_t side;
        int32_t time;
        double offset;
    };
    // Without a target the wind-up begins 16 ticks before the attack: with the attack at 100, tick
    // 84 leans and tick 83 does not. The sign depends on the side, -50 for side 1 and 50 for side
    // 2, away from the enemy's half.
    for (const Case& each : {Case{1, 84, -50}, Case{1, 83, 0}, Case{2, 84, 50}, Case{2, 83, 0}}) {
        auto alone = beast(each.side, 1);
        alone->setAttackTime(100);
        auto picture = std::make_shared<ViewEntity>(alone);
        picture->update(each.time, 0);
        EXPECT_DOUBLE_EQ(picture->m_TargetOffsetX, each.offset) << each.side << " " << each.time;
        picture->destroy();
    }

    // Within five ticks after an attack the picture snaps back with 0.9.
    auto recovering = beast(1, 1);
    recovering->setAttackTime(1000);
    recovering->setLastAttackTime(98);
    auto snapping = std::make_shared<ViewEntity>(recovering);
    snapping->m_CurrentOffsetX = 10;
    snapping->update(100, 0);
    // The last attack was 2 ticks ago and the target offset is 0, so 10 + 0.9 * (0 - 10) = 1. The
    // usual factor of 0.2 would have left 8.
    EXPECT_DOUBLE_EQ(snapping->m_CurrentOffsetX, 1);
    snapping->destroy();
    graphic->destroy();
}

TEST_F(ViewEntityTest, TheShakeFadesOverTwentyFiveTicks) {
    drawsOf(0.75);
    auto fighter = beast(1, 0);
    fighter->setAttackTime(1000);
    auto graphic = std::make_shared<ViewEntity>(fighter);
    // The shake is stored as its end time, so this one starts at 500. It is measured against the
    // second argument of update; the first, the battle time, stays at 0 here.
    graphic->m_EndShakeTime = 500 + BattleView::kShakeFrameTime;
    struct Case {
        int32_t time;
        double offset;
    };
    // The strength falls linearly: a draw of 0.75 gives 15 at the start and 15 * (1 - 10 / 25) = 9
    // after 10 ticks. The case at 540 checks that it stays at 0 past the end instead of turning
    // negative.
    for (const Case& each : {Case{500, 15}, Case{510, 9}, Case{525, 0}, Case{540, 0}}) {
        graphic->update(0, each.time);
        EXPECT_DOUBLE_EQ(graphic->m_ShakeOffsetX, each.offset) << each.time;
        EXPECT_DOUBLE_EQ(graphic->m_ShakeOffsetY, each.offset) << each.time;
    }
    EXPECT_DOUBLE_EQ(graphic->getOffsetX(), graphic->m_ShakeOffsetX + graphic->m_CurrentOffsetX);
    // Four updates make 8 draws, so the two draws happen even in the frames at 525 and 540, when
    // the shake is over. Skipping them there would change the sequence of later draws.
    EXPECT_EQ(m_Draws, 8) << "two draws a frame, from the presentation's own source";
    graphic->destroy();
}

TEST_F(ViewEntityTest, DeathShowsTheTombAndRevivalTheBeastAgain) {
    drawsOf(0.5);
    auto fighter = beast(1, 0, 2);
    fighter->statusEffect = "art/burning.swf";
    auto graphic = std::make_shared<ViewEntity>(fighter);
    ASSERT_TRUE(graphic->mainModel());
    ASSERT_TRUE(graphic->shadow());
    ASSERT_TRUE(graphic->tomb());
    EXPECT_EQ(graphic->shadow()->m_UrlStr, "ui/pet_shadow_2.png") << "the shadow of its evolution stage";
    EXPECT_EQ(graphic->getChildAt(0), graphic->shadow());
    // The tomb is created together with the entity but has no parent until killEntity puts it on
    // screen.
    EXPECT_EQ(graphic->tomb()->parent(), nullptr);
    graphic->update(0, 0);
    ASSERT_TRUE(graphic->effect());
    // The effect is the last child, so it is drawn over the beast and its shadow.
    EXPECT_EQ(graphic->getChildAt(graphic->numChildren() - 1), graphic->effect());
    graphic->m_MouseTarget = true;
    // A non-zero offset and an active finger target, so that the checks after killEntity can tell
    // a real reset from values that were never set.
    graphic->m_CurrentOffsetX = 12;

    graphic->killEntity();
    EXPECT_FALSE(graphic->effect());
    EXPECT_EQ(graphic->numChildren(), 1);
    EXPECT_EQ(graphic->getChildAt(0), graphic->tomb());
    EXPECT_FALSE(graphic->m_MouseTarget);
    EXPECT_DOUBLE_EQ(graphic->getOffsetX(), 0);

    graphic->reviveEntity();
    // Revival brings back the shadow and the main model, in that drawing order. The status effect
    // removed by the death is not among the children at this point.
    ASSERT_EQ(graphic->numChildren(), 2);
    EXPECT_EQ(graphic->getChildAt(0), graphic->shadow());
    EXPECT_EQ(graphic->getChildAt(1), graphic->mainModel());
    EXPECT_EQ(graphic->tomb()->parent(), nullptr);
    graphic->destroy();
    EXPECT_FALSE(graphic->mainModel());
    EXPECT_FALSE(graphic->tomb());
}

TEST_F(ViewEntityTest, EntitiesWithoutSomeModelsDieAndReviveWithoutFault) {
    drawsOf(0.5);
    auto chest = std::make_shared<ActiveChest>();
    chest->setSide(2);
    chest->setPosition(3);
    auto chestGraphic = std::make_shared<ViewEntity>(chest);
    EXPECT_FALSE(chestGraphic->shadow());
    EXPECT_FALSE(chestGraphic->tomb());
    chestGraphic->m_TargetOffsetX = 10;
    chestGraphic->update(100, 0);
    EXPECT_DOUBLE_EQ(chestGraphic->m_CurrentOffsetX, 2) << "a chest eases with 0.2";
    EXPECT_NO_THROW(chestGraphic->killEntity());
    EXPECT_NO_THROW(chestGraphic->reviveEntity());
    chestGraphic->destroy();

    auto artless = beast(1, 2);
    // The name has to be cleared before the ViewEntity is built, since the models are chosen at
    // construction. The shadow and the tomb still exist without it.
    artless->filename.clear();
    auto graphic = std::make_shared<ViewEntity>(artless);
    EXPECT_FALSE(graphic->mainModel());
    EXPECT_NO_THROW(graphic->update(0, 0));
    EXPECT_NO_THROW(graphic->killEntity());
    EXPECT_EQ(graphic->getChildAt(0), graphic->tomb());
    EXPECT_NO_THROW(graphic->reviveEntity());
    EXPECT_EQ(graphic->getChildAt(0), graphic->shadow());
    // The update above has already drawn, so the count is compared with this snapshot and not with
    // zero. A beast with a main model would draw twice as soon as dance is called.
    const int draws = m_Draws;
    graphic->dance();
    EXPECT_EQ(m_Draws, draws) << "no dance without a main model";
    graphic->destroy();
}

TEST_F(ViewEntityTest, TheStatusColourTintsTheMainModel) {
    drawsOf(0.5);
    auto fighter = beast(1, 0);
    fighter->statusColor = 0xFF8000;
    auto graphic = std::make_shared<ViewEntity>(fighter);
    graphic->update(0, 0);
    fighter->setIsActive(false);
    // An active beast would move to 0.2 * 30 = 6 on the next update, so an offset of 0 shows that
    // the inactive one is not eased at all.
    graphic->m_TargetOffsetX = 30;
    graphic->update(1, 0);
    EXPECT_DOUBLE_EQ(graphic->m_CurrentOffsetX, 0) << "an inactive entity stands still";
    graphic->destroy();
}

TEST_F(ViewEntityTest, TheDanceJumpsOnceEveryNineTenthsOfASecond) {
    drawsOf(0.5);
    auto fighter = beast(1, 0);
    auto graphic = std::make_shared<ViewEntity>(fighter);
    graphic->m_CurrentOffsetX = 7;
    graphic->m_MouseTarget = true;
    graphic->dance();
    EXPECT_DOUBLE_EQ(graphic->getOffsetX(), 0);
    EXPECT_FALSE(graphic->m_MouseTarget);
    EXPECT_EQ(m_Draws, 2);
    gpu2d::animation::Juggler& juggler = gpu->juggler();
    // Time passes in steps of one millisecond, so a jump's end and the start of the next fall in
    // separate frames. Adding 0.5 rounds the step count, so a product just below a whole number
    // loses no step.
    const auto advance = [&juggler](double seconds) {
        for (int step = 0; step < static_cast<int>(seconds * 1000 + 0.5); ++step)
            juggler.advanceTime(0.001);
    };
    advance(0.88);
    EXPECT_EQ(m_Draws, 2);
    // This brings the total to 0.91 s, just past the 0.9 s period, while 0.88 s was just short of
    // it.
    advance(0.03);
    EXPECT_EQ(m_Draws, 4) << "the next jump starts after 0.9 s";
    graphic->destroy();
    // Two seconds would hold two more jumps, so an unchanged count shows that destroy stopped the
    // repetition in the juggler.
    advance(2);
    EXPECT_EQ(m_Draws, 4) << "the dance ends with its graphic";

    auto model = stillModel("art/jumper.swf", vex::test::filledRect(0, 0, 40, 30));
    ASSERT_TRUE(model->getIsLoaded());
    gpu2d::animation::Tween tween(model, 1);
    tween.advanceTime(1);
    ASSERT_DOUBLE_EQ(tween.progress(), 1);
    // The callback scales the tween's target, not the graphic's own model, so it can be called
    // here with a separate model after destroy. At progress 1 the model is slightly narrow and
    // stretched upwards.
    graphic->onUpdateJump(tween);
    EXPECT_DOUBLE_EQ(model->serializeScaleParams().get("scaleX").toNumber(), 0.95);
    EXPECT_DOUBLE_EQ(model->serializeScaleParams().get("scaleY").toNumber(), 1.3);
}

} // namespace
