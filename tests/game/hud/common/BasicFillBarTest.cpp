/*
 * Checks how a fill bar sizes and colours its fill, and how the full-screen elements size
 * themselves against a scaled parent. The bar tests get their element from one helper, which puts
 * the art on the stage and lets a root element find the bar among its children. Values then arrive
 * either through a model in the variable hash followed by a manager update, or through a direct
 * call that takes effect at once. The root is shared state of the fixture and is cleaned up before
 * the base fixture goes down.
 */
#include "game/hud/HudTestSupport.h"

#include "game/hud/common/BasicFillBar.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"

#include <gtest/gtest.h>

namespace {

using game::hud::BasicFillBar;
using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::HudVariableManager;

class BasicFillBarTest : public vex::test::HudFixture {
protected:
    // The bar symbol of the test art under a named root, as the walk makes it.
    std::shared_ptr<BasicFillBar> bar(const std::string& name, double scale = 1) {
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto art = art::ArtLibrary::create("BasicFillBarMC");
        art->setName(name);
        art->setScaleX(scale);
        art->setScaleY(scale);
        holder->addChild(art);
        m_Stage->addChild(holder);
        m_Root = HudElement::create<HudElement>(holder, nullptr);
        auto element = m_Root->getChildElement<BasicFillBar>();
        EXPECT_TRUE(element);
        return element;
    }
    void TearDown() override {
        // Null when a test never called bar(), as in the background test, which cleans up its own
        // root.
        if (m_Root)
            m_Root->cleanup();
        HudFixture::TearDown();
    }
    static std::shared_ptr<rt::DisplayObject> part(const BasicFillBar& element, const char* name) {
        return element.getDisplayAsContainer()->getChildByName(name);
    }
    // Set by each call of bar(), without cleaning up an earlier root, so a test should call bar()
    // once.
    std::shared_ptr<HudElement> m_Root;
};

TEST_F(BasicFillBarTest, AFuelBarFillsAndClampsToItsBackground) {
    auto player = std::make_shared<vex::test::HudTestModel>();
    // A quarter full: 50 of 200 on a background 200 wide gives a fill of 50. The model goes into
    // the hash before the bar is made.
    player->set("getFuel", rt::Value(50));
    player->set("getMaxFuel", rt::Value(200));
    HudVariableManager::addToHash("player", rt::Value(player));
    auto fuel = bar("fuel");
    HudManager::update();
    EXPECT_NEAR(part(*fuel, "fill")->width(), 50, 1e-9);
    EXPECT_DOUBLE_EQ(part(*fuel, "fill")->colorTransform().redOffset, 0x4E);
    EXPECT_DOUBLE_EQ(part(*fuel, "fill")->colorTransform().greenOffset, 0x24);
    EXPECT_DOUBLE_EQ(part(*fuel, "fill")->colorTransform().blueOffset, 0xE1);

    // 300 of 200 would give a fill one and a half times the background; the width has to stop at
    // the background's.
    player->set("getFuel", rt::Value(300));
    player->dispatch("EventFuelChange");
    HudManager::update();
    EXPECT_NEAR(part(*fuel, "fill")->width(), part(*fuel, "bg")->width(), 1e-9);
}

TEST_F(BasicFillBarTest, DirectValuesCountFromTheMinimum) {
    auto plain = bar("plain", 0.6);
    // Drawn 120 wide at scale 0.6: the parts take the drawn size at scale 1.
    EXPECT_DOUBLE_EQ(plain->getDisplay()->scaleX(), 1);
    EXPECT_NEAR(part(*plain, "bg")->width(), 120, 1e-9);
    EXPECT_NEAR(part(*plain, "fill")->width(), 0, 1e-9);
    plain->updateBarWithValue(0, 100, 25);
    EXPECT_NEAR(part(*plain, "fill")->width(), 30, 1e-9);
    // The share is (50 - 20) / (120 - 20) = 0.3, and 0.3 of 120 is 36. Counting from zero would
    // give 50.
    plain->updateBarWithValue(20, 120, 50);
    EXPECT_NEAR(part(*plain, "fill")->width(), 36, 1e-9);
    // Equal ends leave the fill as it was.
    plain->updateBarWithValue(5, 5, 50);
    EXPECT_NEAR(part(*plain, "fill")->width(), 36, 1e-9);
}

TEST_F(BasicFillBarTest, ColouringKeepsTheFillsTransparency) {
    auto plain = bar("plain");
    // Set before the colouring, so the test fails if colorBar() replaces the whole transform,
    // alpha included.
    part(*plain, "fill")->setAlpha(0.5);
    plain->colorBar(0x9853C9);
    const auto& transform = part(*plain, "fill")->colorTransform();
    // A multiplier of 0 drops the art's own red, and the offset alone gives the new one: 0x98 is
    // 152.
    EXPECT_DOUBLE_EQ(transform.redMultiplier, 0);
    EXPECT_DOUBLE_EQ(transform.redOffset, 152);
    EXPECT_DOUBLE_EQ(transform.greenOffset, 83);
    EXPECT_DOUBLE_EQ(transform.blueOffset, 201);
    EXPECT_DOUBLE_EQ(transform.alphaMultiplier, 0.5);
}

TEST_F(BasicFillBarTest, BackgroundsCoverTheStage) {
    auto dialog = rt::Sprite::create();
    dialog->setName("dialog");
    dialog->setScaleX(0.5);
    dialog->setScaleY(0.5);
    auto backdrop = rt::Shape::create();
    backdrop->graphics().beginFill(0x000000);
    backdrop->graphics().drawRect(0, 0, 100, 100);
    backdrop->setName("backdrop");
    dialog->addChild(backdrop);
    m_Stage->addChild(dialog);
    auto root = HudElement::create<HudElement>(dialog, nullptr);
    auto background = HudElement::create<game::hud::FullScreenBackground>(backdrop, root.get());
    background->initVariables();
    // Sizes are in the parent's coordinates: at scale 0.5, 2056 by 1544 covers 1028 by 772 on the
    // stage, and the offset of -2 becomes -1.
    EXPECT_NEAR(backdrop->width(), 2056, 1e-6);
    EXPECT_NEAR(backdrop->height(), 1544, 1e-6);
    EXPECT_DOUBLE_EQ(backdrop->x(), -2);
    EXPECT_DOUBLE_EQ(backdrop->y(), -2);

    struct Case {
        double parentScale;
        double grown;
    };
    // The expected scale is the inverse of the parent's plus 0.1, so 0.5 gives 2 + 0.1 = 2.1 and
    // not 1.1 / 0.5 = 2.2.
    for (const Case& entry : {Case{1, 1.1}, Case{0.5, 2.1}}) {
        dialog->setScaleX(entry.parentScale);
        dialog->setScaleY(entry.parentScale);
        auto modal = rt::Shape::create();
        modal->graphics().drawRect(0, 0, 10, 10);
        dialog->addChild(modal);
        auto fusion = HudElement::create<game::hud::FusionModal>(modal, root.get());
        fusion->initVariables();
        EXPECT_NEAR(modal->scaleX(), entry.grown, 1e-9) << entry.parentScale;
        EXPECT_NEAR(modal->scaleY(), entry.grown, 1e-9) << entry.parentScale;
        fusion->cleanup();
    }
    background->cleanup();
    root->cleanup();
}

} // namespace
