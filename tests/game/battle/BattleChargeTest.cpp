// Attack graphics: the charge that grows over the last five ticks before
// its hit, and the aiming line whose shaft stretches with its width.

#include "game/battle/BattlePicturesFixture.h"

#include "engine/objects/Model.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleAttackLine.h"
#include "game/battle/BattleCharge.h"
#include "gpu2d/display/Image.h"
#include "rt/NativeDisplaySupport.h"

#include <gtest/gtest.h>

namespace {

using game::battle::BattleAttackLine;
using game::battle::BattleCharge;

// Supplies a charge with an attack whose landing tick the test picks, on top of the shared picture
// fixture.
class BattleChargeTest : public vex::test::BattlePicturesFixture {
protected:
    // The info is handed raw pointers, so the fixture's members own both beasts and keep them
    // alive while the test runs. A second call replaces them, so use one attack at a time.
    std::shared_ptr<game::battle::BattleAttackInfo> attack(int32_t landsAt) {
        m_Attacker = beast(1, 0);
        m_Attacker->elementId = elementNamed("flame");
        m_Defender = beast(2, 0);
        auto info = std::make_shared<game::battle::BattleAttackInfo>(nullptr);
        info->setAttacker(m_Attacker.get());
        info->setDefender(m_Defender.get());
        info->m_AttackTime = landsAt;
        return info;
    }
    std::shared_ptr<vex::test::PictureBeast> m_Attacker;
    std::shared_ptr<vex::test::PictureBeast> m_Defender;
};

// setLength adds a hundred, so 200 becomes 300. With the hit at tick 110 the drawn length goes
// from almost nothing at 107 to 150 at 108 (half), 240 at 109 (four fifths) and the full 300 at
// 110, while the shaft's x stays at -100.
TEST_F(BattleChargeTest, TheChargeGrowsOverItsLastTicksForAtLeastThreeUpdates) {
    auto charge = std::make_shared<BattleCharge>(attack(110));
    ASSERT_TRUE(charge->shaft());
    // The shaft's art arrives: 40 wide at scale 1.
    for (std::size_t request = 0; request < loaders->requests.size(); ++request)
        loaders->deliverArt(request, vex::test::filledRect(0, 0, 40, 10));
    // The art has to be delivered and the callbacks run before the shaft counts as loaded; without
    // a width of its own it could not be stretched to the drawn lengths below.
    managers::ModelManager::handleCallbacks(0);
    ASSERT_TRUE(charge->shaft()->getIsLoaded());
    charge->setLength(200);
    EXPECT_DOUBLE_EQ(charge->length(), 300);
    const double drawn[] = {0.0001, 150, 240, 300};
    for (int32_t tick = 107; tick <= 110; ++tick) {
        charge->update(tick);
        EXPECT_NEAR(charge->drawnLength(), drawn[tick - 107], 1e-9) << tick;
        EXPECT_NEAR(charge->shaft()->width(), drawn[tick - 107], 1e-6) << tick;
        EXPECT_DOUBLE_EQ(charge->shaft()->x(), -100);
    }
    // The tick of the hit itself is not yet done; the one after it is. Four updates have run by
    // now, so only the tick decides here.
    EXPECT_FALSE(charge->attackDone(110));
    EXPECT_TRUE(charge->attackDone(111));
    charge->destroy();
    // The second call checks that destroying an already destroyed charge is harmless.
    charge->destroy();
}

// No art is delivered here, so there is no width to work a scale out from and the scale must stay
// at 1. The test also shows that passing the hit's tick is not enough: at 111 the charge is
// unfinished after two updates and finished after the third.
TEST_F(BattleChargeTest, AChargeWhoseShaftHasNoWidthKeepsItsScale) {
    auto charge = std::make_shared<BattleCharge>(attack(110));
    charge->setLength(0);
    charge->update(108);
    charge->update(109);
    EXPECT_DOUBLE_EQ(charge->shaft()->dynamicScaleX(), 1);
    EXPECT_FALSE(charge->attackDone(111)) << "two updates are too few";
    charge->update(110);
    EXPECT_TRUE(charge->attackDone(111));
    EXPECT_DOUBLE_EQ(charge->drawnLength(), 100) << "setLength(0) still draws the added hundred";
    charge->destroy();
}

// The rows fit a shaft of width / scale - 200, but never under 20. Width 300 at scale 1 gives 100;
// 264 at 0.6 is 440 before the subtraction and gives 240; 130 would give -70 and so becomes 20.
TEST_F(BattleChargeTest, TheLinesShaftStretchesWithItsWidthAboveAMinimum) {
    struct Case {
        double scale;
        double width;
        double shaft;
    };
    for (const Case& each : {Case{1, 0, 20}, Case{1, 130, 20}, Case{1, 300, 100}, Case{0.6, 264, 240}}) {
        game::Globals::s_GlobalScale = each.scale;
        auto line = std::make_shared<BattleAttackLine>();
        line->setWidth(each.width);
        EXPECT_DOUBLE_EQ(line->shaftBack()->width(), each.shaft) << each.width;
        EXPECT_DOUBLE_EQ(line->shaftTop()->width(), each.shaft) << each.width;
        // The tip overlaps the last 20 units of the shaft, so at the minimum shaft of 20 both
        // start at the same x.
        EXPECT_DOUBLE_EQ(line->tipBack()->x(), line->shaftBack()->x() + each.shaft - 20);
        EXPECT_DOUBLE_EQ(line->tipTop()->x(), line->tipBack()->x() + 5);
        EXPECT_DOUBLE_EQ(line->scaleX(), each.scale);
    }
    auto line = std::make_shared<BattleAttackLine>();
    // Child order is drawing order: the back pieces lie lowest, the ball covers them, and the top
    // pieces cover the ball. The count is asserted first so that the indexed reads below are in
    // range.
    ASSERT_EQ(line->numChildren(), 5);
    EXPECT_EQ(line->getChildAt(0), line->shaftBack());
    EXPECT_EQ(line->getChildAt(1), line->tipBack());
    EXPECT_EQ(line->getChildAt(2), line->ball());
    EXPECT_EQ(line->getChildAt(3), line->shaftTop());
    EXPECT_EQ(line->getChildAt(4), line->tipTop());
    // The ball is centred on x 100, whatever the width of its art.
    EXPECT_DOUBLE_EQ(line->ball()->x(), 100 - line->ball()->width() / 2);
    EXPECT_GT(line->ball()->width(), 0) << "the bundled art's ball";
    // A static call: it drops what the lines share, not this one line.
    BattleAttackLine::destroy();
    EXPECT_FALSE(BattleAttackLine::isInited());
}

} // namespace
