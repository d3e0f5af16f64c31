// The bar under a fighter: the badge fill that rises toward the next
// attack, the health quad, the element badges and the status icon, over
// the bundled art.

#include "game/battle/BattlePicturesFixture.h"

#include "engine/objects/Model.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/textures/Texture.h"
#include "rt/geom/Point.h"

#include <gtest/gtest.h>

namespace {

using game::battle::BattleMonsterHud;

class BattleMonsterHudTest : public vex::test::BattlePicturesFixture {};

TEST_F(BattleMonsterHudTest, TheFillRisesOverTheLastIntervalBeforeTheAttack) {
    auto fighter = beast();
    fighter->speed = 24;
    fighter->setAttackTime(130);
    auto bar = std::make_shared<BattleMonsterHud>(fighter);
    const auto& fill = bar->elementFill();
    const double height = fill->texture()->height();
    ASSERT_GT(height, 0);
    struct Case {
        int32_t time;
        double share;
    };
    for (const Case& each : {Case{100, 0}, Case{106, 0}, Case{118, 0.5}, Case{130, 1}, Case{140, 1}}) {
        bar->updateBar(each.time);
        EXPECT_DOUBLE_EQ(fill->scaleY(), each.share) << each.time;
        EXPECT_DOUBLE_EQ(fill->y(), 1 + (1 - each.share) * height) << each.time;
        EXPECT_DOUBLE_EQ(fill->getTexCoords(0).y, 1 - each.share) << each.time;
        EXPECT_DOUBLE_EQ(fill->getTexCoords(1).y, 1 - each.share) << each.time;
        EXPECT_DOUBLE_EQ(fill->getTexCoords(0).x, 0);
        EXPECT_DOUBLE_EQ(fill->getTexCoords(1).x, 1);
    }
    bar->updateBar(118);
    EXPECT_DOUBLE_EQ(fill->y(), 1 + 0.5 * height);
}

TEST_F(BattleMonsterHudTest, TheHealthQuadIsRescaledOnlyWhenTheHealthChanged) {
    auto fighter = beast();
    fighter->maxHealth = 200;
    fighter->health = 50;
    auto bar = std::make_shared<BattleMonsterHud>(fighter);
    const auto& health = bar->healthBar();
    EXPECT_DOUBLE_EQ(health->skewX(), BattleMonsterHud::kHealthBarSkewX);
    bar->updateBar(0);
    EXPECT_DOUBLE_EQ(health->scaleX(), 0.25);
    // A scale set from outside stays while the health stands still.
    health->setScaleX(0.9);
    bar->updateBar(1);
    EXPECT_DOUBLE_EQ(health->scaleX(), 0.9);
    fighter->health = 100;
    bar->updateBar(2);
    EXPECT_DOUBLE_EQ(health->scaleX(), 0.5);
    EXPECT_EQ(health->color(), 0x00CCFFu);
    EXPECT_DOUBLE_EQ(health->x(), 59);
    EXPECT_DOUBLE_EQ(health->y(), 20);
}

TEST_F(BattleMonsterHudTest, UnknownElementsAndNamesOutsideTheBadgesShowTheMysteryBadge) {
    const int32_t snow = elementNamed("snow");
    ASSERT_NE(snow, -1);
    EXPECT_EQ(BattleMonsterHud::getElementIndex(snow), 4);
    EXPECT_EQ(BattleMonsterHud::getElementIndex(elementNamed("aquatic")), 0);
    EXPECT_EQ(BattleMonsterHud::getElementIndex(987654), BattleMonsterHud::kMysteryIndex);
    managers::ElementManager::getElementById(snow)->m_Name = "ether";
    EXPECT_EQ(BattleMonsterHud::getElementIndex(snow), BattleMonsterHud::kMysteryIndex);

    BattleMonsterHud::init();
    auto fighter = beast();
    fighter->elementId = snow;
    auto bar = std::make_shared<BattleMonsterHud>(fighter);
    EXPECT_EQ(bar->elementBg()->texture(), BattleMonsterHud::getElementBgTexture(987654));
    EXPECT_EQ(bar->elementIcon()->texture(), BattleMonsterHud::getElementIconTexture(987654));
    EXPECT_NE(BattleMonsterHud::getElementIconTexture(elementNamed("flame")),
              BattleMonsterHud::getElementIconTexture(987654));
}

TEST_F(BattleMonsterHudTest, TheBarIsMadeOfTheSymbolsPartsInItsOrder) {
    const int stageChildren = nativeStage->numChildren();
    auto bar = std::make_shared<BattleMonsterHud>(beast());
    ASSERT_EQ(bar->numChildren(), 6);
    EXPECT_EQ(bar->getChildAt(0), bar->bg());
    EXPECT_EQ(bar->getChildAt(1), bar->healthBar());
    EXPECT_EQ(bar->getChildAt(2), bar->elementBg());
    EXPECT_EQ(bar->getChildAt(3), bar->elementFill());
    EXPECT_EQ(bar->getChildAt(4), bar->elementGloss());
    EXPECT_EQ(bar->getChildAt(5), bar->elementIcon());
    // The bar's background is the symbol without the element badge and the fill.
    EXPECT_NEAR(bar->bg()->width(), 140, 6);
    EXPECT_NEAR(bar->elementIcon()->x() + bar->elementIcon()->width() / 2, 30, 1e-9);
    EXPECT_NEAR(bar->elementIcon()->y() + bar->elementIcon()->height() / 2, 20, 1e-9);
    EXPECT_EQ(nativeStage->numChildren(), stageChildren) << "the staging sprite leaves the stage";
    const auto texture = BattleMonsterHud::getElementFillTexture(-1);
    BattleMonsterHud::init();
    EXPECT_EQ(BattleMonsterHud::getElementFillTexture(-1), texture) << "made once";
    BattleMonsterHud::destroy();
    EXPECT_FALSE(BattleMonsterHud::isInited());
    EXPECT_EQ(BattleMonsterHud::getElementFillTexture(-1), nullptr);
}

TEST_F(BattleMonsterHudTest, TheStatusIconFollowsTheNegativeStatusAndGoesOnce) {
    auto fighter = beast();
    auto bar = std::make_shared<BattleMonsterHud>(fighter);
    bar->updateBar(0);
    EXPECT_FALSE(bar->statusIcon());
    fighter->negativeIcon = "art/poison.swf";
    bar->updateBar(1);
    const auto icon = bar->statusIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->parent(), bar.get());
    EXPECT_DOUBLE_EQ(icon->x(), 134);
    EXPECT_DOUBLE_EQ(icon->y(), 21);
    EXPECT_TRUE(icon->filter());
    bar->updateBar(2);
    EXPECT_EQ(bar->statusIcon(), icon) << "the same name keeps its icon";
    fighter->negativeIcon = "art/freeze.swf";
    bar->updateBar(3);
    EXPECT_NE(bar->statusIcon(), icon);
    EXPECT_EQ(icon->parent(), nullptr);
    EXPECT_EQ(icon->m_BestStageQualityKey, engine::Model::kDisposedQueueKey);
    bar->cleanup();
    EXPECT_FALSE(bar->statusIcon());
    bar->cleanup();
    fighter->negativeIcon.reset();
    bar->updateBar(4);
    EXPECT_FALSE(bar->statusIcon());
}

} // namespace
