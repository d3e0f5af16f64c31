// The tutorial battles on a 1024 x 768 stage at scale 1: the layers, the soft
// hole, the veils' quads, the followed beast, damage steering, text boxes and
// the finger on the framework's juggler, and the first battle's script.

#include "game/battle/BattlePicturesFixture.h"

#include "engine/objects/DisposableImage.h"
#include "engine/objects/Model.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/BattleTutorial.h"
#include "game/battle/BattleViewInput.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/ITouchProcessor.h"
#include "gpu2d/events/TouchPhase.h"
#include "gpu2d/textures/Texture.h"
#include "rt/display/Shape.h"
#include "rt/image/BitmapData.h"
#include "support/FakeBattleServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace {

using game::battle::BattleTutorial;
using game::battle::BattleTutorialOne;
using game::battle::BattleView;
using gpu2d::display::Sprite;

using Rect = std::array<double, 4>;

// An image that counts its releases.
class TutorialCountedImage : public engine::DisposableImage {
public:
    explicit TutorialCountedImage(gpu2d::textures::TexturePtr texture)
        : DisposableImage(std::move(texture)) {}
    // Counts first and then really releases the image. Tests keep their own shared pointer to the
    // box, so the count can still be read after the battle has let go of it.
    void dispose() override {
        ++releases;
        DisposableImage::dispose();
    }
    int releases = 0;
};

class BattleTutorialTest : public vex::test::BattlePicturesFixture {
protected:
    void SetUp() override {
        BattlePicturesFixture::SetUp();
        // The rectangles expected below are worked out for this size. Half the width, 512, is also
        // the line where the two halves of the two-beast veil meet.
        gpu->stage()->setStageWidth(1024);
        gpu->stage()->setStageHeight(768);
        game::Globals::stage = gpu->stage().get();
        // Scripts report veils, texts, finger steps and holds as text lines, and most timing
        // checks count those lines. The hook captures this fixture, so it has to be removed again
        // in TearDown.
        BattleView::s_Trace = [this](const std::string& line) { lines.push_back(line); };
        // A pair of elements where the first is strong against the second.
        for (int32_t own = 0; own < 12 && strong < 0; ++own) {
            // Takes the first pair whose multiplier is above 1. Setting strong also ends the outer
            // loop, so the pair found first is the one kept.
            for (int32_t other = 0; other < 12; ++other) {
                if (managers::ElementManager::getElementMultiplier(own, other) > 1) {
                    strong = own;
                    weakTarget = other;
                    break;
                }
            }
        }
        // Finds an element against which the strong one has no advantage. A multiplier of 1 or
        // less qualifies, so it may also be a disadvantage.
        for (int32_t other = 0; other < 12 && strong >= 0; ++other) {
            if (managers::ElementManager::getElementMultiplier(strong, other) <= 1) {
                neutral = other;
                break;
            }
        }
    }
    // The battle is destroyed while the trace hook and the stage are still in place, and the
    // static settings go back afterwards. The null check covers tests that have already dropped
    // their battle.
    void TearDown() override {
        if (battle)
            battle->destroy();
        battle.reset();
        BattleView::s_Trace = nullptr;
        game::battle::Battle::s_AllowClickTarget = true;
        game::Globals::stage = nullptr;
        gpu->stage()->setStageWidth(320);
        gpu->stage()->setStageHeight(240);
        BattlePicturesFixture::TearDown();
    }

    // Builds the scene type asked for and replaces the current battle, so loops that make several
    // call destroy on the old one first. The cast holds because the object was created as that
    // very type on the line before.
    template <typename Scene = BattleTutorial> Scene& make() {
        battle = std::make_shared<Scene>(nullptr);
        return static_cast<Scene&>(*battle);
    }

    // The returned pointer owns nothing; it is good for as long as the simulation keeps the beast.
    vex::test::PictureBeast* add(int32_t side, int32_t position, int32_t element) {
        auto beast = vex::test::BattlePicturesFixture::beast(side, position);
        beast->elementId = element;
        battle->simulation().addEntity(beast);
        return beast.get();
    }

    // Starts the battle and runs one update, in which the scene picks the beast to follow. Beasts
    // that should be candidates must therefore be added before this call.
    void start() {
        battle->simulation().startBattle();
        battle->updateBattle();
    }

    // Asks for one chest in a given row of side 2, with the row given as a bit: row 0 is mask 1,
    // row 2 would be mask 4. The chest is updated once at the current battle time before it is
    // handed out. Null means no chest stands in that row, so callers check the result.
    game::battle::BattleTreasure* addChest(int32_t row) {
        auto& simulation = battle->simulation();
        simulation.setLunarJackAmount(2, std::make_shared<game::battle::BattleTreasureSource>(
                                             30, game::battle::BattleGrid::createChestOptions(1, 1u << row)));
        for (const auto& chest : simulation.getTreasures(2)) {
            if (chest->getPosition() == row) {
                chest->updateTreasure(simulation.getBattleTime());
                return chest.get();
            }
        }
        return nullptr;
    }

    // Lists the solid parts of a veil in child order, which the expected lists rely on. Holes are
    // drawn as images, and the cast is what tells them from plain quads.
    static std::vector<Rect> quadsOf(const Sprite& veil) {
        std::vector<Rect> quads;
        for (int32_t index = 0; index < veil.numChildren(); ++index) {
            const auto& child = *veil.getChildAt(index);
            if (!dynamic_cast<const gpu2d::display::Image*>(&child))
                quads.push_back({child.x(), child.y(), child.width(), child.height()});
        }
        return quads;
    }
    // The counterpart of quadsOf: gives the top left corner of each hole and leaves out its size.
    static std::vector<std::pair<double, double>> holesOf(const Sprite& veil) {
        std::vector<std::pair<double, double>> holes;
        for (int32_t index = 0; index < veil.numChildren(); ++index) {
            const auto& child = *veil.getChildAt(index);
            if (dynamic_cast<const gpu2d::display::Image*>(&child))
                holes.emplace_back(child.x(), child.y());
        }
        return holes;
    }

    // Moves just the juggler's clock, in seconds, and with it fades and finger steps. Battle time
    // stands still here; it moves through updateBattle.
    void advance(double seconds) { gpu->juggler().advanceTime(seconds); }

    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            // A match at position 0 is the only one rfind may return here, so this means "starts
            // with".
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        }
        return found;
    }

    // Sends the event of a started attack straight to the simulation's listeners, with no real
    // fight behind it. The scene changes the factor inside the shared info while the event is
    // dispatched, so it can be read back on the line after.
    void attack(game::battle::IBattleAttacker* attacker, double factor,
                game::battle::BattleAttackInfo** out = nullptr) {
        auto info = std::make_shared<game::battle::BattleAttackInfo>(&battle->simulation());
        info->setAttacker(attacker);
        info->m_DamageMod = factor;
        game::battle::BattleEvent event(game::battle::BattleEvent::kStartAttack);
        event.m_AttackInfo = info;
        battle->simulation().dispatchEvent(event);
        lastFactor = info->m_DamageMod;
        if (out)
            *out = info.get();
    }

    // Eight pixels are enough, since these boxes are checked for opacity and releases and not for
    // their look.
    std::shared_ptr<TutorialCountedImage> countedBox() {
        return std::make_shared<TutorialCountedImage>(BattleTutorial::makeSpotlightTexture(8));
    }

    std::shared_ptr<BattleTutorial> battle;
    std::vector<std::string> lines;
    // The value -1 means that no such element was found. Tests that depend on a pair assert this
    // first.
    int32_t strong = -1;
    int32_t weakTarget = -1;
    int32_t neutral = -1;
    double lastFactor = 0;
    // Being a member, the scope begins before SetUp and ends after TearDown, so the services
    // outlast the battle that uses them.
    vex::test::BattleServicesScope services;
};

// ---- layers and the hole --------------------------------------------------------------

TEST_F(BattleTutorialTest, TheViewLiesUnderTheVeilFingerAndTextHoldersWhichTakeNoTouch) {
    auto& tutorial = make();
    const auto& scene = *tutorial.sprite();
    ASSERT_EQ(scene.numChildren(), 4);
    EXPECT_EQ(scene.getChildAt(0), tutorial.view());
    EXPECT_EQ(scene.getChildAt(1), tutorial.dimHolder());
    EXPECT_EQ(scene.getChildAt(2), tutorial.dragHolder());
    EXPECT_EQ(scene.getChildAt(3), tutorial.textHolder());
    // Starts at 1 because layer 0 is the battle view itself. The layers over it have to let
    // touches through, or the player could not give the order the script waits for.
    for (int32_t index = 1; index < 4; ++index)
        EXPECT_FALSE(scene.getChildAt(index)->touchable()) << index;
    ASSERT_TRUE(tutorial.spotlightTexture());
    EXPECT_DOUBLE_EQ(tutorial.spotlightTexture()->width(), 220);
}

TEST_F(BattleTutorialTest, TheHoleIsClearToTwoHundredOf255OfItsRadiusAndBlackAtSevenTenthsOutside) {
    // The size is 220 times the scale, rounded: 0.8333 gives 183.3 and so 183, and 0.6 gives 132.
    for (const auto& [scale, size] :
         std::vector<std::pair<double, int32_t>>{{1, 220}, {0.8333, 183}, {0.6, 132}})
        EXPECT_EQ(BattleTutorial::spotlightSizeFor(scale), size) << scale;
    const int32_t size = 220;
    // The shape is drawn on a fully transparent bitmap, so the alpha read back from the top byte
    // of a pixel comes from the shape alone.
    auto bitmap = rt::BitmapData::create(size, size, true, 0);
    bitmap->draw(*BattleTutorial::makeSpotlightShape(size));
    const auto alpha = [&](int x, int y) { return static_cast<int>(bitmap->getPixel32(x, y) >> 24); };
    EXPECT_LE(alpha(110, 110), 3);
    // Seven tenths of 255 is 178.5. The margin of 3 leaves room for how the gradient is
    // rasterised.
    EXPECT_NEAR(alpha(0, 0), 178, 3);
    EXPECT_EQ(bitmap->getPixel32(0, 0) & 0xFFFFFF, 0u);
    // The clear part reaches 200/255 of the radius of 110, which is 86 whole pixels. One pixel
    // inside that edge is x = 195, and it must still be clear.
    const int atRatio = 110 + static_cast<int>(110.0 * 200 / 255) - 1;
    EXPECT_LE(alpha(atRatio, 110), 3);
}

// ---- veils ------------------------------------------------------------------------------

TEST_F(BattleTutorialTest, VeilsCoverEverythingButTheirHolesOnce) {
    ASSERT_GE(strong, 0);
    make();
    add(1, 4, strong);
    add(2, 4, weakTarget);
    start();
    ASSERT_TRUE(battle->playerMonster());

    const auto enemyDim = battle->createEnemyDim();
    EXPECT_DOUBLE_EQ(enemyDim->alpha(), 0);
    // The hole is 220 wide and high, so it ends at x = 827 and y = 468. The quads follow from
    // that: full-height strips of 607 and 197 at the sides, then 248 above and 300 below within
    // the hole's own column.
    EXPECT_EQ(holesOf(*enemyDim), (std::vector<std::pair<double, double>>{{607, 248}}));
    EXPECT_EQ(
        quadsOf(*enemyDim),
        (std::vector<Rect>{{0, 0, 607, 768}, {827, 0, 197, 768}, {607, 0, 220, 248}, {607, 468, 220, 300}}));

    // Each half of the stage is tiled by itself. The left hole ends at 417 and leaves 95 up to the
    // middle at 512; the right half begins there with another 95 up to its hole at 607.
    const auto twoDim = battle->createTwoBeastDim();
    EXPECT_EQ(holesOf(*twoDim), (std::vector<std::pair<double, double>>{{197, 248}, {607, 248}}));
    EXPECT_EQ(quadsOf(*twoDim), (std::vector<Rect>{{0, 0, 197, 768},
                                                   {417, 0, 95, 768},
                                                   {197, 0, 220, 248},
                                                   {197, 468, 220, 300},
                                                   {512, 0, 95, 768},
                                                   {827, 0, 197, 768},
                                                   {607, 0, 220, 248},
                                                   {607, 468, 220, 300}}));
    // Two holes and eight quads. The second hole at index 5 opens the right half, after the five
    // children of the left one.
    ASSERT_EQ(twoDim->numChildren(), 10);
    EXPECT_FALSE(dynamic_cast<gpu2d::display::Image*>(twoDim->getChildAt(1).get()));
    EXPECT_TRUE(dynamic_cast<gpu2d::display::Image*>(twoDim->getChildAt(5).get()));
    // Counts how many quads cover each pixel. Overlapping quads would show as a darker band in a
    // half-transparent veil, so no pixel may be counted twice.
    std::vector<uint8_t> cover(1024 * 768, 0);
    for (const Rect& quad : quadsOf(*twoDim)) {
        for (int y = static_cast<int>(quad[1]); y < quad[1] + quad[3]; ++y) {
            for (int x = static_cast<int>(quad[0]); x < quad[0] + quad[2]; ++x)
                ++cover[static_cast<size_t>(y) * 1024 + x];
        }
    }
    size_t open = 0;
    for (const uint8_t count : cover) {
        EXPECT_LE(count, 1);
        open += count == 0;
    }
    // The uncovered pixels are exactly the two holes: 2 x 220 x 220 = 96800.
    EXPECT_EQ(open, 96800u);
    EXPECT_TRUE(linesStartingWith("veil 2 hole 197 248 220 220").size() == 1);
}

TEST_F(BattleTutorialTest, WithoutAnEnemyOrPastAnEdgeTheVeilHasNoHoleThereAndNoEmptyQuad) {
    ASSERT_GE(neutral, 0);
    make();
    add(1, 4, strong);
    add(2, 4, neutral);
    start();
    // The enemy looked for is one the followed beast has an advantage over, so a neutral one gives
    // null although it stands on the field.
    EXPECT_EQ(battle->getEnemy(), nullptr);
    const auto enemyDim = battle->createEnemyDim();
    EXPECT_TRUE(holesOf(*enemyDim).empty());
    // Without a hole the veil is one quad over the whole stage, not four pieces around nothing.
    EXPECT_EQ(quadsOf(*enemyDim), (std::vector<Rect>{{0, 0, 1024, 768}}));
    const auto twoDim = battle->createTwoBeastDim();
    EXPECT_EQ(holesOf(*twoDim).size(), 1u);
    // The right half of the two-beast veil has likewise become a single quad, while the player's
    // hole stays.
    EXPECT_EQ(quadsOf(*twoDim).back(), (Rect{512, 0, 512, 768}));
    battle->showDragAction();
    // Ends the first finger step. With no enemy to travel to, the cycle goes from step 1 straight
    // to step 3.
    advance(0.3);
    EXPECT_TRUE(linesStartingWith("finger 2 ").empty()) << "no travel without an enemy";
    EXPECT_EQ(linesStartingWith("finger 3 ").size(), 1u);
    battle->removeDragAction();

    // A stage that ends where the hole does: no quad of width 0 on the right.
    gpu->stage()->setStageWidth(827);
    // This enemy arrives after the start and still gets its hole, so the enemy is looked up when a
    // veil is built and not fixed once like the followed beast.
    add(2, 3, weakTarget);
    const auto edgeDim = battle->createEnemyDim();
    ASSERT_EQ(holesOf(*edgeDim).size(), 1u);
    for (const Rect& quad : quadsOf(*edgeDim)) {
        EXPECT_GT(quad[2], 0);
        EXPECT_GT(quad[3], 0);
    }
}

// ---- followed beast and damage ----------------------------------------------------------

TEST_F(BattleTutorialTest, TheFollowedBeastIsTheFirstNotAtTopFrontAndIsChosenOnce) {
    // Position 3 is passed over as long as another beast is there: 3 and 4 give 4. Alone on the
    // field, it is taken after all.
    for (const auto& [places, chosen] :
         std::vector<std::pair<std::vector<int32_t>, int32_t>>{{{3}, 3}, {{0, 3}, 0}, {{3, 4}, 4}}) {
        make();
        for (const int32_t place : places)
            add(1, place, strong);
        add(2, 4, weakTarget);
        // An update before the start must not choose yet, because the line-up may still be
        // incomplete.
        battle->updateBattle();
        EXPECT_EQ(battle->playerMonster(), nullptr) << "not before the start";
        start();
        ASSERT_TRUE(battle->playerMonster());
        EXPECT_EQ(battle->playerMonster()->getPosition(), chosen);
        const auto first = battle->playerMonster();
        // A further update must leave the choice alone, since the veils and the finger are placed
        // around this beast.
        battle->updateBattle();
        EXPECT_EQ(battle->playerMonster(), first);
        // The stored point lies 20 below the beast's own screen position.
        EXPECT_DOUBLE_EQ(battle->playerPos()->y, BattleView::getScreenPosition(1, chosen).y + 20);
        battle->destroy();
    }
}

TEST_F(BattleTutorialTest, EnemyAttacksDoHalfAndPlayerAttacksKeepTheirFactor) {
    make();
    auto* own = add(1, 0, strong);
    auto* enemy = add(2, 4, weakTarget);
    // The enemy's factor is halved, 0.25 to 0.125, whereas the player's 0.25 comes back unchanged.
    // The rule works per attack and needs no started battle.
    attack(enemy, 0.25);
    EXPECT_DOUBLE_EQ(lastFactor, 0.125);
    attack(own, 0.25);
    EXPECT_DOUBLE_EQ(lastFactor, 0.25);
}

// ---- fades --------------------------------------------------------------------------------

TEST_F(BattleTutorialTest, VeilsFadeInAndOutOnlyFromTheirHolder) {
    make();
    // A null veil stands for whichever one is in the holder. With the holder empty there is
    // nothing to fade, so no tween is made and none is left on the juggler.
    EXPECT_EQ(battle->removeDimTarget(nullptr, std::nullopt), nullptr);
    EXPECT_FALSE(gpu->juggler().containsTweens(battle->dimHolder().get()));
    const auto veil = battle->createEnemyDim();
    const auto in = battle->dimTarget(veil, std::nullopt);
    ASSERT_TRUE(in);
    EXPECT_TRUE(battle->isDimmed());
    EXPECT_EQ(in->transition(), "linear");
    // Half a second is the full length of the default fade.
    advance(0.5);
    EXPECT_DOUBLE_EQ(veil->alpha(), 1);
    // A veil that was never put in the holder is refused with null, so a caller cannot start a
    // fade on something that is not shown.
    EXPECT_EQ(battle->removeDimTarget(battle->createEnemyDim(), std::nullopt), nullptr)
        << "not in the holder";
    ASSERT_TRUE(battle->removeDimTarget(nullptr, std::nullopt));
    EXPECT_FALSE(battle->isDimmed());
    advance(0.5);
    EXPECT_DOUBLE_EQ(veil->alpha(), 0);
    // Fading out does not detach the veil. Whoever started the fade has to remove it when it is
    // over.
    EXPECT_EQ(veil->parent(), battle->dimHolder().get()) << "kept for the caller";
    battle->dimTarget(battle->createEnemyDim(), std::nullopt);
    // Clears the holder while the new veil is still fading in. The final advance then runs the
    // juggler past the time that fade would have ended, to show that nothing goes wrong with the
    // veil gone.
    battle->clearDim();
    EXPECT_EQ(battle->dimHolder()->numChildren(), 0);
    EXPECT_TRUE(battle->isDimmed()) << "clearDim leaves the flag";
    advance(1);
}

TEST_F(BattleTutorialTest, ANewBoxFadesTheOldOutWhichIsReleasedOnce) {
    make();
    const auto first = countedBox();
    const auto second = countedBox();
    battle->showText(first);
    advance(0.5);
    EXPECT_DOUBLE_EQ(first->alpha(), 1);
    // Both boxes are on screen for the half second of the change. Midway each stands at one half,
    // and the old one is released when its fade ends, not when the new one arrives.
    battle->showText(second);
    EXPECT_EQ(battle->tutorialText(), second);
    advance(0.25);
    EXPECT_NEAR(first->alpha(), 0.5, 1e-9);
    EXPECT_NEAR(second->alpha(), 0.5, 1e-9);
    EXPECT_EQ(first->releases, 0);
    advance(0.25);
    EXPECT_EQ(first->releases, 1);
    EXPECT_EQ(first->parent(), nullptr);
    // The first box is already released; hiding it once more must not release it again.
    battle->hideText(first);
    advance(1);
    EXPECT_EQ(first->releases, 1);
    battle->hideText(second);
    // The current text is cleared as soon as hiding begins, while the box itself goes on fading.
    // Hiding it again during that fade must not lead to a second release.
    EXPECT_EQ(battle->tutorialText(), nullptr);
    battle->hideText(second);
    advance(0.5);
    EXPECT_EQ(second->releases, 1);
}

TEST_F(BattleTutorialTest, ABoxIsBuiltFromItsArtFrameAndScaled) {
    make();
    ASSERT_TRUE(art::ArtLibrary::has(BattleTutorial::kTextBoxSymbol));
    // The second argument is the frame of the box art. Frames 1 and 8 differ in shape, which is
    // why their heights can be compared.
    const auto first = battle->createTextBox("tutorial_charging_0", 1);
    const auto small = battle->createTextBox("tutorial_charging_1", 8);
    ASSERT_TRUE(first && small);
    EXPECT_NEAR(first->width(), 448, 6) << "the box's own art";
    EXPECT_GT(first->height(), small->height()) << "the frame picks the shape";
    EXPECT_DOUBLE_EQ(first->scaleX(), 1);
    // The scale is read each time a box is built, so the first box keeps its size and the next
    // comes out half as large.
    game::Globals::s_GlobalScale = 0.5;
    const auto scaled = battle->createTextBox("tutorial_charging_0", 1);
    EXPECT_DOUBLE_EQ(scaled->scaleY(), 0.5);
    EXPECT_NEAR(scaled->width(), first->width() * 0.5, 1);
}

TEST_F(BattleTutorialTest, TheFingerRepeatsAFourStepCycleUntilStoppedMidStep) {
    make();
    add(1, 0, strong);
    // The first enemy stays under the veil; the hole is on the weak one.
    ASSERT_GE(neutral, 0);
    add(2, 0, neutral);
    add(2, 4, weakTarget);
    start();
    ASSERT_TRUE(battle->finger());
    battle->showDragAction();
    EXPECT_TRUE(battle->isShowingDrag());
    EXPECT_EQ(battle->finger()->parent(), battle->dragHolder().get());
    const auto steps = [this] { return linesStartingWith("finger ").size(); };
    // The first step is reported as soon as the drag hint is shown, before any time has passed.
    EXPECT_EQ(steps(), 1u);
    // The four steps last 0.3, 1.3, 0.3 and 2.0 seconds, 3.9 in all. Each is first run to 0.01 s
    // before its end, where nothing may be reported, and then over it, where exactly one new line
    // must appear.
    for (const double time : {0.3, 1.3, 0.3, 2.0}) {
        const size_t before = steps();
        advance(time - 0.01);
        EXPECT_EQ(steps(), before) << time;
        advance(0.01);
        EXPECT_EQ(steps(), before + 1) << time;
    }
    EXPECT_EQ(linesStartingWith("finger 1 ").size(), 2u) << "a new cycle after 3.9 s";
    const rt::Point to = BattleView::getScreenPosition(2, 4);
    char expected[64];
    // Formats the point with two decimals like the trace line, so the texts can be compared
    // directly.
    std::snprintf(expected, sizeof expected, "finger 3 %.2f %.2f", to.x, to.y);
    EXPECT_EQ(linesStartingWith("finger 3 ").front(), expected) << "the travel ends on the uncovered beast";
    ASSERT_TRUE(battle->getEnemy());
    EXPECT_EQ(battle->getEnemy()->getPosition(), 4);
    // Half a second into the second cycle the first step is over and the travel is 0.2 s old.
    // Stopping here shows that a step under way is cut off rather than finished.
    advance(0.5);
    battle->removeDragAction();
    EXPECT_FALSE(battle->isShowingDrag());
    EXPECT_EQ(battle->finger()->parent(), nullptr);
    EXPECT_EQ(battle->fingerTween(), nullptr);
    const size_t stopped = steps();
    // Ten seconds would cover more than two cycles, so a tween left behind would show up as new
    // lines.
    advance(10);
    EXPECT_EQ(steps(), stopped);
}

TEST_F(BattleTutorialTest, DestroyReleasesEveryLayerAndNoFadeOutlivesIt) {
    make();
    add(1, 0, strong);
    add(2, 4, weakTarget);
    start();
    // One box is shown in the normal way; the other is only ever given to hideText. The battle
    // must release both when it is destroyed.
    const auto shown = countedBox();
    const auto loose = countedBox();
    battle->showText(shown);
    battle->hideText(loose);
    battle->dimTarget(battle->createTwoBeastDim(), std::nullopt);
    battle->showDragAction();
    // Keeps the holder alive past destroy, so that its missing parent can be checked.
    const auto dim = battle->dimHolder();
    battle->destroy();
    EXPECT_EQ(shown->releases, 1);
    EXPECT_EQ(loose->releases, 1);
    EXPECT_EQ(dim->parent(), nullptr);
    EXPECT_EQ(battle->sprite()->numChildren(), 0);
    // No line may be added once the battle is destroyed, even though a text fade, a veil fade and
    // the finger were all running at that moment.
    const size_t traced = lines.size();
    advance(5);
    EXPECT_EQ(lines.size(), traced);
    EXPECT_EQ(shown->releases, 1);
    // Lets the object itself go after destroy, and leaves TearDown nothing to destroy a second
    // time.
    battle.reset();
}

// ---- the first battle ---------------------------------------------------------------------

class BattleTutorialOneTest : public BattleTutorialTest {
protected:
    // Valid just after the battle was made as BattleTutorialOne, since the cast checks nothing.
    BattleTutorialOne& one() { return static_cast<BattleTutorialOne&>(*battle); }
    // One frame is a battle update followed by 1/30 s on the juggler. The update comes first, so a
    // fade it starts already gets that much time: after frames(1) a fade is slightly under way,
    // not at its beginning.
    void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            battle->updateBattle();
            advance(1.0 / 30);
        }
    }
};

TEST_F(BattleTutorialOneTest, TheBattleIsHeldAtSpeedThreeUntilTheFirstOrder) {
    make<BattleTutorialOne>();
    ASSERT_TRUE(battle->inputView());
    EXPECT_FALSE(battle->inputView()->m_ShowLunarFrenzy);
    auto* own = add(1, 0, strong);
    add(2, 4, weakTarget);
    start();
    EXPECT_EQ(battle->simulation().getBattleSpeed(), 3);
    // About 6.7 seconds of held frames. Battle time must stay at 0, and the holder must still
    // contain a single veil, so the held state may not build a new one per frame.
    frames(200);
    EXPECT_EQ(battle->simulation().getBattleTime(), 0);
    EXPECT_TRUE(battle->isDimmed());
    EXPECT_TRUE(battle->isShowingDrag());
    EXPECT_EQ(battle->dimHolder()->numChildren(), 1);
    EXPECT_EQ(holesOf(*std::static_pointer_cast<Sprite>(battle->dimHolder()->getChildAt(0))).size(), 2u);

    // Setting the target directly stands for the player's order. One update later the battle has
    // moved 3 ticks, one step at speed 3.
    own->target = battle->simulation().getTargets(2).front();
    battle->updateBattle();
    EXPECT_EQ(battle->simulation().getBattleTime(), 3);
    // The flags fall in the same update, but the veil stays in its holder until its half-second
    // fade is over.
    EXPECT_FALSE(battle->isDimmed());
    EXPECT_FALSE(battle->isShowingDrag());
    EXPECT_EQ(battle->textStage(), 1);
    advance(0.5);
    EXPECT_EQ(battle->dimHolder()->numChildren(), 0) << "the veil goes when its fade ends";
}

TEST_F(BattleTutorialOneTest, NoHoldWhereNoTouchCouldReleaseIt) {
    // In the first pass there is no stage to be touched, in the second the battle plays itself. A
    // hold would never end in either case, so time has to run from the start.
    for (const bool withView : {false, true}) {
        game::Globals::stage = withView ? gpu->stage().get() : nullptr;
        make<BattleTutorialOne>();
        if (withView)
            battle->setBattleStyle(game::battle::PlayerBattle::kBattleStyleAuto);
        add(1, 0, strong);
        add(2, 4, weakTarget);
        start();
        frames(3);
        EXPECT_GT(battle->simulation().getBattleTime(), 0) << withView;
        battle->destroy();
    }
}

TEST_F(BattleTutorialOneTest, TheChargingTextFollowsTheChargeAndThePlayersAttackEndsIt) {
    make<BattleTutorialOne>();
    auto* own = add(1, 0, strong);
    add(2, 4, weakTarget);
    start();
    own->target = battle->simulation().getTargets(2).front();
    // With the attack still 12 ticks away the first charging text stays.
    own->setAttackTime(battle->simulation().getBattleTime() + 12);
    battle->updateBattle();
    EXPECT_EQ(battle->textStage(), 1);
    // An attack time in the past means fully charged. The text goes from stage 1 to stage 3 at
    // once, without passing through 2.
    own->setAttackTime(battle->simulation().getBattleTime() - 5);
    battle->updateBattle();
    EXPECT_EQ(battle->textStage(), 3);
    ASSERT_TRUE(battle->tutorialText());
    // The factor is replaced and not multiplied: 0.5 becomes 5, not 2.5. The same attack also
    // takes down the text.
    attack(own, 0.5);
    EXPECT_DOUBLE_EQ(lastFactor, 5);
    EXPECT_EQ(one().attackCount(), 1);
    EXPECT_EQ(battle->tutorialText(), nullptr);

    // Stage 2 was skipped above, so it is reached here by calling its step directly.
    one().showSecondText();
    EXPECT_EQ(battle->textStage(), 2);
}

TEST_F(BattleTutorialOneTest, ALostTargetBringsBackANewVeilAndTheFingerFromItsFirstStep) {
    make<BattleTutorialOne>();
    auto* own = add(1, 0, strong);
    add(2, 4, weakTarget);
    start();
    frames(2);
    own->target = battle->simulation().getTargets(2).front();
    // One frame gives the order and starts the veil's fade, with just 1/30 s of it done. Losing
    // the target now catches the old veil still in its holder.
    frames(1);
    EXPECT_FALSE(battle->isShowingDrag());
    own->target = nullptr;
    const size_t firstSteps = linesStartingWith("finger 1 ").size();
    battle->updateBattle();
    EXPECT_TRUE(battle->isDimmed());
    // The old veil has to leave before the new one comes in; otherwise two would lie over each
    // other and darken the stage.
    EXPECT_EQ(battle->dimHolder()->numChildren(), 1) << "the fading veil was released at once";
    EXPECT_TRUE(battle->isShowingDrag());
    // The finger starts again at step 1 instead of going on from where it was stopped.
    EXPECT_EQ(linesStartingWith("finger 1 ").size(), firstSteps + 1);
    EXPECT_EQ(battle->textStage(), 1) << "the text stays";
}

TEST_F(BattleTutorialOneTest, WithOnlyAChestLeftTheFollowedBeastMustOrderAndTheChestTextShowsOnce) {
    make<BattleTutorialOne>();
    auto* own = add(1, 0, strong);
    auto* other = add(1, 1, strong);
    auto* chest = addChest(0);
    ASSERT_TRUE(chest);
    start();
    attack(own, 1);
    ASSERT_EQ(one().attackCount(), 1);
    // No enemy beast was added, so the first target on side 2 is the chest.
    ASSERT_TRUE(dynamic_cast<game::battle::BattleTreasure*>(battle->simulation().getTargets(2).front()));
    // The order comes from a beast that is not the followed one. The hold looks at the followed
    // beast's target alone, so time stays put.
    other->target = chest;
    const int32_t time = battle->simulation().getBattleTime();
    frames(5);
    EXPECT_EQ(battle->simulation().getBattleTime(), time)
        << "another beast's order does not release the hold";
    EXPECT_EQ(battle->textStage(), 4);
    // Five held frames give one line, so the chest text is not put up anew on each frame.
    EXPECT_EQ(linesStartingWith("text \"tutorial_treasure_0\"").size(), 1u);
    own->target = chest;
    frames(1);
    EXPECT_GT(battle->simulation().getBattleTime(), time);
    EXPECT_EQ(battle->tutorialText(), nullptr);
    // Taking the target away brings back the hold and its veil, but the chest text has had its
    // turn.
    own->target = nullptr;
    frames(3);
    EXPECT_EQ(linesStartingWith("text \"tutorial_treasure_0\"").size(), 1u) << "once only";
    EXPECT_TRUE(battle->isDimmed());
}

TEST_F(BattleTutorialOneTest, AShapedAttackOnThreeCountsThreeAndEndsTheScript) {
    make<BattleTutorialOne>();
    auto* own = add(1, 0, strong);
    add(2, 4, weakTarget);
    start();
    // Three different factors, one result: each attack of the script gets exactly 5, whatever its
    // distance made of it before.
    for (const double distance : {1.0, 0.5, 0.25}) {
        attack(own, distance);
        EXPECT_DOUBLE_EQ(lastFactor, 5);
    }
    EXPECT_EQ(one().attackCount(), 3);
    const int32_t time = battle->simulation().getBattleTime();
    frames(2);
    // Two updates at speed 3 make 6 ticks, although the beast has no target. After the third
    // attack a missing order no longer holds the battle.
    EXPECT_EQ(battle->simulation().getBattleTime(), time + 6) << "free from here";
}

// ---- the second battle --------------------------------------------------------------------

using game::battle::BattleTutorialThree;
using game::battle::BattleTutorialTwo;

class BattleTutorialTwoTest : public BattleTutorialTest {
protected:
    BattleTutorialTwo& two() { return static_cast<BattleTutorialTwo&>(*battle); }
    void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            battle->updateBattle();
            advance(1.0 / 30);
        }
    }
    // Advancing by 0 handles the queued touch at once, so its effect can be checked before the
    // next frame.
    void touch(const char* phase, rt::Point point) {
        gpu->touchProcessor()->enqueue(1, phase, point.x, point.y);
        gpu->touchProcessor()->advanceTime(0);
    }
    // A started attack of a beast on a defender, as the simulation sends it.
    double attackOn(game::battle::IBattleAttacker* attacker, game::battle::IBattleTarget* defender,
                    double factor) {
        // Unlike attack, this one names a defender, because the second battle decides the factor
        // by comparing the two elements.
        auto info = std::make_shared<game::battle::BattleAttackInfo>(&battle->simulation());
        info->setAttacker(attacker);
        info->setDefender(defender);
        info->m_DamageMod = factor;
        game::battle::BattleEvent event(game::battle::BattleEvent::kStartAttack);
        event.m_AttackInfo = info;
        battle->simulation().dispatchEvent(event);
        return info->m_DamageMod;
    }
    // Counts lines equal to the whole text, where linesStartingWith would also take longer ones.
    size_t count(const std::string& line) const {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(BattleTutorialTwoTest, ItsLayersAndTheLargerHole) {
    auto& tutorial = make<BattleTutorialTwo>();
    const auto& scene = *tutorial.sprite();
    // This scene has one layer more than the plain tutorial, on top of the texts.
    ASSERT_EQ(scene.numChildren(), 5);
    EXPECT_EQ(scene.getChildAt(4), two().arrowHolder()) << "the arrows over the texts";
    EXPECT_FALSE(two().arrowHolder()->touchable());
    ASSERT_EQ(two().arrowHolder()->numChildren(), 2);
    EXPECT_NE(two().playerArrow(), two().enemyArrow());
    EXPECT_DOUBLE_EQ(two().playerArrow()->alpha(), 0);
    ASSERT_TRUE(two().elementSpotlightTexture());
    EXPECT_DOUBLE_EQ(two().elementSpotlightTexture()->width(), 300);
    // The size is 300 times the scale, rounded to the nearest whole: 0.8333 gives 249.99 and must
    // become 250, where cutting off would give 249.
    for (const auto& [scale, size] : std::vector<std::pair<double, int32_t>>{{1, 300}, {0.8333, 250}})
        EXPECT_EQ(BattleTutorialTwo::elementSpotlightSizeFor(scale), size) << scale;
    auto bitmap = rt::BitmapData::create(300, 300, true, 0);
    bitmap->draw(*BattleTutorialTwo::makeElementSpotlightShape(300));
    const auto alpha = [&](int x, int y) { return static_cast<int>(bitmap->getPixel32(x, y) >> 24); };
    // This hole is clear to 220/255 of its radius of 150, or 129 whole pixels. The sample is one
    // pixel inside that edge, at x = 278.
    const int clearEdge = 150 + static_cast<int>(150.0 * 220 / 255) - 1;
    EXPECT_LE(alpha(clearEdge, 150), 3) << "clear to 220/255";
    EXPECT_NEAR(alpha(0, 0), 178, 3);
}

TEST_F(BattleTutorialTwoTest, DragsSwitchTheVeilsEachWayFromWhereTheyAreAndBuildThemOnce) {
    make<BattleTutorialTwo>();
    add(1, 0, strong);
    add(2, 4, weakTarget);
    start();
    frames(1);
    EXPECT_TRUE(two().isCharDimmed());
    // Both veils exist from the first frame on, although just the character veil is shown. Later
    // drags switch between these two.
    EXPECT_EQ(two().veilsBuilt(), 2);
    // Trace lines carry the veil's name, so the names are read here to tell the fades of one from
    // those of the other.
    const std::string character = "veil " + two().characterDim()->name();
    const std::string element = "veil " + two().elementDim()->name();
    EXPECT_EQ(count(character + " in"), 1u);
    EXPECT_EQ(battle->simulation().getBattleTime(), 0) << "held";
    advance(0.5);
    EXPECT_DOUBLE_EQ(two().characterDim()->alpha(), 1);
    EXPECT_DOUBLE_EQ(two().playerArrow()->alpha(), 1);
    const rt::Point own = BattleView::getScreenPosition(1, 0);
    // Each round presses on the followed beast, which starts a drag and brings the element veil,
    // and then lets go at (512, 700), which ends the drag without an order.
    for (int round = 0; round < 5; ++round) {
        touch(gpu2d::events::TouchPhase::BEGAN, own);
        ASSERT_TRUE(battle->inputView()->isDragging());
        frames(1);
        EXPECT_FALSE(two().isCharDimmed());
        // Half way, then back: the next fade starts where this one is.
        advance(0.2);
        const double character = two().characterDim()->alpha();
        const double arrow = two().playerArrow()->alpha();
        EXPECT_GT(character, 0);
        EXPECT_LT(character, 1);
        // The fade has had one frame and 0.2 s, 0.2333 s in all. Over 0.4 s that leaves 1 - 0.5833
        // = 0.4167 of the arrow.
        EXPECT_NEAR(arrow, 1 - (0.2 + 1.0 / 30) / 0.4, 1e-6) << "arrows fade linearly over 0.4 s";
        touch(gpu2d::events::TouchPhase::ENDED, rt::Point(512, 700));
        frames(1);
        EXPECT_TRUE(two().isCharDimmed());
        // A fade that began again from 0 would be below the earlier value here, and the player
        // would see a jump.
        EXPECT_GT(two().characterDim()->alpha(), character) << "from the current opacity up";
        EXPECT_GT(two().playerArrow()->alpha(), arrow);
        advance(0.5);
        EXPECT_DOUBLE_EQ(two().characterDim()->alpha(), 1) << "veils fade in 0.5 s";
        EXPECT_DOUBLE_EQ(two().elementDim()->alpha(), 0);
    }
    // One fade in at the start plus one per round makes six; the other three counts come from the
    // five rounds alone.
    EXPECT_EQ(count(character + " in"), 6u);
    EXPECT_EQ(count(character + " out"), 5u);
    EXPECT_EQ(count(element + " in"), 5u);
    EXPECT_EQ(count(element + " out"), 5u);
    EXPECT_EQ(two().veilsBuilt(), 2) << "built once";
    EXPECT_EQ(battle->simulation().getBattleTime(), 0);
    EXPECT_EQ(linesStartingWith("text \"tutorial_element_1\" frame 2 at ").size(), 5u);
}

TEST_F(BattleTutorialTwoTest, TheFirstTextIsBelowABeastAtMidFrontElseAbove) {
    // A beast at position 4 gets frame 1 with the box 50 below its point, one at position 0 gets
    // frame 8 with the box 40 above. Sideways the offset is 40 in both cases.
    for (const auto& [position, frame, dy] :
         std::vector<std::tuple<int32_t, int, double>>{{4, 1, 50}, {0, 8, -40}}) {
        // Lines pile up over the passes of the loop, so the old ones go before each new battle.
        lines.clear();
        make<BattleTutorialTwo>();
        add(1, position, strong);
        add(2, 4, weakTarget);
        start();
        frames(1);
        const rt::Point p = *battle->playerPos();
        EXPECT_EQ(linesStartingWith("text \"tutorial_element_0\""),
                  (std::vector<std::string>{"text \"tutorial_element_0\" frame " + std::to_string(frame) +
                                            " at " + std::to_string(static_cast<int>(std::round(p.x + 40))) +
                                            " " + std::to_string(static_cast<int>(std::round(p.y + dy)))}))
            << position;
        const rt::Point e = BattleView::getScreenPosition(2, 4);
        char arrows[128];
        // The enemy's arrow stands 70 to the left of and 40 above the enemy's screen position.
        std::snprintf(arrows, sizeof arrows, "arrow enemy %d %d alpha 1",
                      static_cast<int>(std::round(e.x - 70)), static_cast<int>(std::round(e.y - 40)));
        EXPECT_EQ(linesStartingWith("arrow enemy").back(), arrows);
        battle->destroy();
    }
}

TEST_F(BattleTutorialTwoTest, OnlyElementAdvantageGetsFactorFiveAndTheOrderReleasesTheHold) {
    int32_t weakAgainst = -1;
    // Looks for the first element with a multiplier below 1. Together with weakTarget and neutral
    // it covers advantage, no advantage and disadvantage.
    for (int32_t other = 0; other < 12 && strong >= 0 && weakAgainst < 0; ++other) {
        if (managers::ElementManager::getElementMultiplier(strong, other) < 1)
            weakAgainst = other;
    }
    ASSERT_GE(weakAgainst, 0);
    make<BattleTutorialTwo>();
    auto* own = add(1, 0, strong);
    auto* good = add(2, 4, weakTarget);
    auto* plain = add(2, 3, neutral);
    auto* bad = add(2, 5, weakAgainst);
    start();
    frames(2);
    own->target = good;
    frames(1);
    EXPECT_GT(battle->simulation().getBattleTime(), 0);
    EXPECT_EQ(battle->tutorialText(), nullptr);
    // Half a second covers both the 0.4 s of the arrows and the 0.5 s of the veil. The battle
    // running on must not cut these fades short.
    advance(0.5);
    EXPECT_DOUBLE_EQ(two().characterDim()->alpha(), 0) << "the order's fades run to the end";
    EXPECT_DOUBLE_EQ(two().playerArrow()->alpha(), 0);
    // Just the target with the weaker element turns the factor into 5. The two others keep what
    // they came with, 0.5 and 1, and the enemy's own attack is halved.
    EXPECT_DOUBLE_EQ(attackOn(own, good, 1), 5);
    EXPECT_DOUBLE_EQ(attackOn(own, plain, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(attackOn(own, bad, 1), 1);
    EXPECT_DOUBLE_EQ(attackOn(good, own, 1), 0.5);
    // The player's three attacks count whether or not they had the advantage; the enemy's does
    // not.
    EXPECT_EQ(two().attackCount(), 3);
}

TEST_F(BattleTutorialTwoTest, OnlyChestsLeftHoldTheBattleOnceFor31To121Frames) {
    // The three passes are no touch at all, a touch lifted again early, and a touch that begins on
    // frame 31. A 0 never matches a frame, since counting starts at 1.
    for (const int touchAt : {0, 10, 31}) {
        lines.clear();
        make<BattleTutorialTwo>();
        auto* own = add(1, 0, strong);
        auto* enemy = add(2, 4, weakTarget);
        ASSERT_TRUE(addChest(0));
        start();
        // An attack on the beast comes first, so the script is past its opening hold before only
        // the chest is left.
        attackOn(own, enemy, 1);
        frames(1);
        const int32_t before = battle->simulation().getBattleTime();
        // Takes the enemy out of the fight and leaves the chest as the one remaining target.
        enemy->setIsActive(false);
        int frame = 0;
        // The limit of 200 ends the loop if the hold never does; the frame count below would then
        // fail.
        while (!two().isLunarFrenzyShown() && frame < 200) {
            ++frame;
            if (touchAt && frame == touchAt)
                touch(gpu2d::events::TouchPhase::BEGAN, rt::Point(512, 700));
            // An early touch is lifted again before frame 31.
            if (touchAt == 10 && frame == 12)
                touch(gpu2d::events::TouchPhase::ENDED, rt::Point(512, 700));
            frames(1);
            EXPECT_EQ(battle->simulation().getBattleTime(), before) << frame;
        }
        if (touchAt == 31)
            touch(gpu2d::events::TouchPhase::ENDED, rt::Point(512, 700));
        // The hold lasts at least 31 frames, and a touch at that point ends it. Without one it
        // ends by itself after 121. The touch lifted on frame 12 does not shorten it.
        EXPECT_EQ(frame, touchAt == 31 ? 31 : 121) << touchAt;
        EXPECT_EQ(linesStartingWith("frenzy-hold ").size(), static_cast<size_t>(frame));
        EXPECT_EQ(linesStartingWith("text \"tutorial_frenzy_1\" frame 2 at ").size(), 1u);
        EXPECT_EQ(battle->tutorialText(), nullptr);
        // The chest is still the one target left, yet time runs now and no further hold lines
        // appear.
        frames(3);
        EXPECT_GT(battle->simulation().getBattleTime(), before) << "once only";
        EXPECT_EQ(linesStartingWith("frenzy-hold ").size(), static_cast<size_t>(frame));
        battle->destroy();
    }
}

// The element veil's ten quads, worked out from its three printed hole corners.
std::vector<Rect> expectedElementQuads(double gx, double gy, double px, double py, double ex, double ey,
                                       double uw, double tw, double w, double h, std::array<int, 2>& cases) {
    // The veil is worked out in two halves that meet at the middle of the stage. The chart's hole
    // lies across that line; the other two holes lie one on each side.
    const double m = w * 0.5;
    const double gr = gx + uw;
    const double gb = gy + uw;
    const double pr = px + tw;
    const double pb = py + tw;
    const double er = ex + tw;
    const double eb = ey + tw;
    // These three pieces are the same in both cases: the strip left of the player's hole, the part
    // below that hole, and the part below the chart up to the middle.
    std::vector<Rect> all{{0, 0, px, h}, {px, pb, tw, h - pb}, {pr, gb, m - pr, h - gb}};
    // Here the player's hole is beside the chart: it starts above the chart's lower edge or ends
    // left of it. The piece above it has the full hole width, and the gap towards the chart is
    // filled down to the chart's lower edge.
    if (gb > py || pr <= gx) {
        all.push_back({px, 0, tw, py});
        all.push_back({pr, 0, gx - pr, gb});
        cases[0] |= 1;
    } else {
        // Here the hole lies below the chart and partly under it. The piece above it loses the
        // overlap, and a second piece fills the space between chart and hole. With gx = 362 and pr
        // = 417 the overlap is 55, so the upper piece is 165 wide instead of 220.
        all.push_back({px, 0, tw - (pr - gx), py});
        all.push_back({gx, gb, pr - gx, py - gb});
        // Bit 1 marks the case beside the chart and bit 2 the one below it, so 3 means that both
        // have occurred.
        cases[0] |= 2;
    }
    // The same reasoning mirrored for the enemy's hole. The overlap is now measured from the
    // enemy's left edge to the chart's right edge.
    all.push_back({er, 0, w - er, h});
    all.push_back({ex, eb, tw, h - eb});
    all.push_back({m, gb, ex - m, h - gb});
    if (gb > ey || gr <= ex) {
        all.push_back({ex, 0, tw, ey});
        all.push_back({gr, 0, ex - gr, gb});
        cases[1] |= 1;
    } else {
        all.push_back({gr, 0, tw - (gr - ex), ey});
        all.push_back({ex, gb, gr - ex, ey - gb});
        cases[1] |= 2;
    }
    std::vector<Rect> made;
    for (Rect quad : all) {
        // Width and height lose their fraction, while the corner keeps it. Pieces that end up at
        // zero or negative are dropped, for example the gap towards the chart when the hole
        // already reaches under it.
        quad[2] = std::trunc(quad[2]);
        quad[3] = std::trunc(quad[3]);
        if (quad[2] > 0 && quad[3] > 0)
            made.push_back(quad);
    }
    return made;
}

TEST_F(BattleTutorialTwoTest, TheElementVeilsQuadsFollowTheTableInBothCasesAndNoneIsEmpty) {
    std::array<int, 2> cases{0, 0};
    // Holes beside the chart's column (back column, top row) and below it (front column, lower rows).
    for (const auto& [own, enemy] :
         std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {4, 3}, {3, 0}, {5, 2}, {1, 5}, {4, 4}, {2, 1}}) {
        make<BattleTutorialTwo>();
        add(1, own, strong);
        add(2, enemy, weakTarget);
        start();
        const auto veil = two().createElementDimmer();
        const auto holes = holesOf(*veil);
        ASSERT_EQ(holes.size(), 3u);
        // Three holes plus the quads account for all children, so nothing else may be in the veil.
        ASSERT_EQ(veil->numChildren(), 3 + static_cast<int>(quadsOf(*veil).size()));
        EXPECT_TRUE(dynamic_cast<gpu2d::display::Image*>(veil->getChildAt(0).get()));
        EXPECT_TRUE(dynamic_cast<gpu2d::display::Image*>(veil->getChildAt(1).get()));
        const auto expected =
            expectedElementQuads(holes[0].first, holes[0].second, holes[1].first, holes[1].second,
                                 holes[2].first, holes[2].second, 300, 220, 1024, 768, cases);
        EXPECT_EQ(quadsOf(*veil), expected) << own << " " << enemy;
        for (const Rect& quad : quadsOf(*veil)) {
            EXPECT_GT(quad[2], 0);
            EXPECT_GT(quad[3], 0);
        }
        battle->destroy();
    }
    // Makes sure the chosen positions really reached both branches on both sides. Without this, a
    // change of layout could leave one of them untested unnoticed.
    EXPECT_EQ(cases[0], 3) << "P beside and below the chart";
    EXPECT_EQ(cases[1], 3) << "E beside and below the chart";
}

// ---- the third battle ---------------------------------------------------------------------

class BattleTutorialThreeTest : public BattleTutorialTwoTest {
protected:
    BattleTutorialThree& three() { return static_cast<BattleTutorialThree&>(*battle); }
    // The followed beast's charge: below half (f = 1/4) or at it (f = 1/2).
    void charge(vex::test::PictureBeast* own, bool half) {
        // The further off the attack, the lower the charge: 18 ticks to go is one quarter and 12
        // is one half, which makes a full charge 24 ticks.
        own->setAttackTime(battle->simulation().getBattleTime() + (half ? 12 : 18));
    }
};

TEST_F(BattleTutorialThreeTest, DragsAreOffUntilTheSwitchAndTheScriptHoldsAtHalfCharge) {
    make<BattleTutorialThree>();
    ASSERT_EQ(battle->sprite()->numChildren(), 5);
    EXPECT_EQ(battle->sprite()->getChildAt(4), three().clickHolder());
    EXPECT_FALSE(three().clickHolder()->touchable());
    auto* own = add(1, 0, strong);
    // Two enemies are needed, one to attack first and one to switch to. The script points at the
    // last of them first.
    add(2, 3, weakTarget);
    auto* last = add(2, 4, weakTarget);
    start();
    frames(3);
    EXPECT_EQ(three().targetPhase(), 0);
    EXPECT_EQ(battle->simulation().getBattleTime(), 0) << "held for the first target";
    EXPECT_TRUE(three().isCharDimmed());
    EXPECT_TRUE(three().isShowingClick());
    // The hole is 220 wide, so it starts 110 to the left of the enemy's screen position.
    EXPECT_EQ(holesOf(*three().characterDim()).front().first,
              std::round(BattleView::getScreenPosition(2, 4).x - 110))
        << "the veil's hole is over the last enemy";
    EXPECT_EQ(linesStartingWith("text \"tutorial_click_1\" frame 3 at ").size(), 1u);
    const rt::Point ownPoint = BattleView::getScreenPosition(1, 0);
    // A press that would start a drag in the second battle does nothing here, because this script
    // teaches ordering by taps.
    touch(gpu2d::events::TouchPhase::BEGAN, ownPoint);
    EXPECT_FALSE(battle->inputView()->isDragging()) << "phase 0";
    touch(gpu2d::events::TouchPhase::ENDED, ownPoint);

    own->target = last;
    // Kept below half charge, so the battle runs on in phase 1. The hold that follows depends on
    // reaching half.
    charge(own, false);
    frames(1);
    EXPECT_EQ(three().targetPhase(), 1);
    EXPECT_FALSE(three().isShowingClick());
    EXPECT_EQ(battle->tutorialText(), nullptr);
    EXPECT_EQ(three().characterDim(), nullptr) << "dropped; a new one is built next frame";
    const int32_t below = battle->simulation().getBattleTime();
    EXPECT_GT(below, 0) << "below half charge it runs";
    frames(1);
    ASSERT_TRUE(three().characterDim());
    touch(gpu2d::events::TouchPhase::BEGAN, ownPoint);
    EXPECT_FALSE(battle->inputView()->isDragging()) << "phase 1";
    touch(gpu2d::events::TouchPhase::ENDED, ownPoint);

    // The beast now stands at half charge while its target is still the first enemy. That
    // combination stops the battle until the player switches.
    charge(own, true);
    const int32_t held = battle->simulation().getBattleTime();
    frames(4);
    EXPECT_EQ(battle->simulation().getBattleTime(), held) << "held at half charge on the wrong target";
    EXPECT_TRUE(three().isShowingClick());
    EXPECT_TRUE(three().isCharDimmed());
    EXPECT_EQ(linesStartingWith("text \"tutorial_click_3\" frame 4 at ").size(), 1u);

    // The front enemy is the one to switch to. The order ends the hold, and the same frame opens
    // phase 2 and allows drags.
    own->target = battle->simulation().getTargets(2).front();
    frames(1);
    EXPECT_EQ(three().targetPhase(), 2);
    EXPECT_TRUE(battle->inputView()->m_CanDrag);
    EXPECT_FALSE(three().isShowingClick());
    EXPECT_FALSE(three().isCharDimmed());
    touch(gpu2d::events::TouchPhase::BEGAN, ownPoint);
    EXPECT_TRUE(battle->inputView()->isDragging()) << "from the frame that enters phase 2";
    touch(gpu2d::events::TouchPhase::ENDED, ownPoint);
}

TEST_F(BattleTutorialThreeTest, ASingleTapCycleLastsThreeSecondsADoubleTapCycleThreePointFour) {
    make<BattleTutorialThree>();
    auto* own = add(1, 0, strong);
    add(2, 3, weakTarget);
    add(2, 4, weakTarget);
    start();
    // The clock in millisecond steps; the time from one cycle's start to the next.
    const auto cycle = [this](double& largestScale) {
        three().removeClickAction();
        lines.clear();
        three().showClickAction();
        const std::string first = linesStartingWith("tap 1 ").back();
        // The number after the last space of a tap line is the finger's scale.
        EXPECT_EQ(first.substr(first.rfind(' ') + 1), "2.00") << "a tap starts at twice the size";
        largestScale = 0;
        double elapsed = 0;
        while (linesStartingWith("tap 1 ").size() < 2 && elapsed < 10) {
            advance(0.001);
            elapsed += 0.001;
            // Samples the scale just between the report of step 2 and that of step 3, which is the
            // second tap. In phase 0 there is no step 2, so the value stays 0.
            if (!linesStartingWith("tap 2 ").empty() && linesStartingWith("tap 3 ").empty())
                largestScale = std::max(largestScale, three().finger()->dynamicScaleX());
        }
        return elapsed;
    };
    double swell = 0;
    EXPECT_NEAR(cycle(swell), 3.0, 0.005) << "phase 0";
    EXPECT_TRUE(linesStartingWith("tap 2 ").empty()) << "one tap in phase 0";
    const std::string pressed = linesStartingWith("tap 3 ").front();
    EXPECT_EQ(pressed.substr(pressed.rfind(' ') + 1), "1.00") << "pressed down to 1";

    own->target = battle->simulation().getTargets(2).back();
    frames(1);
    ASSERT_EQ(three().targetPhase(), 1);
    // The second tap makes the cycle 0.4 s longer than in phase 0.
    EXPECT_NEAR(cycle(swell), 3.4, 0.005) << "phase 1";
    EXPECT_EQ(linesStartingWith("tap 2 ").size(), 1u);
    EXPECT_NEAR(swell, 1.3, 0.01) << "the second tap swells to 1.3 and back";
    three().removeClickAction();
    EXPECT_EQ(three().finger()->parent(), nullptr);
    EXPECT_EQ(three().clickTween(), nullptr);
    const size_t stopped = lines.size();
    // Several cycles' worth of time must add no line once the hint has been removed.
    advance(10);
    EXPECT_EQ(lines.size(), stopped);
}

TEST_F(BattleTutorialThreeTest, TheEnemyToSwitchToIsTheLastOrTheLastButOne) {
    // With enemies at 3, 4 and 5, aiming at the last makes the last but one the enemy to switch
    // to. Aiming at any other, here the first, makes it the last.
    for (const bool firstIsLast : {true, false}) {
        make<BattleTutorialThree>();
        auto* own = add(1, 0, strong);
        auto* first = add(2, 3, weakTarget);
        add(2, 4, weakTarget);
        auto* last = add(2, 5, weakTarget);
        start();
        frames(1);
        own->target = firstIsLast ? last : first;
        charge(own, false);
        // The first frame takes in the order and enters phase 1, the second fixes the enemy to
        // switch to. After one frame there would be nothing to compare yet.
        frames(2);
        ASSERT_EQ(three().targetPhase(), 1) << "fixed on the first frame of phase 1";
        const auto targets = battle->simulation().getTargets(2);
        const game::battle::IBattleEntity* expected =
            firstIsLast ? targets[targets.size() - 2] : targets.back();
        EXPECT_EQ(three().phaseOneTarget(), expected) << firstIsLast;
        battle->destroy();
    }
}

TEST_F(BattleTutorialThreeTest, ASwitchBeforeHalfChargeEndsPhaseOneAtHalfChargeWithoutAHold) {
    make<BattleTutorialThree>();
    auto* own = add(1, 0, strong);
    add(2, 3, weakTarget);
    auto* last = add(2, 4, weakTarget);
    start();
    frames(1);
    own->target = last;
    charge(own, false);
    frames(2);
    ASSERT_EQ(three().phaseOneTarget(), battle->simulation().getTargets(2).front());
    // The switch comes early, below half charge. Phase 1 must go on regardless, as its end is tied
    // to the charge.
    own->target = battle->simulation().getTargets(2).front();
    charge(own, false);
    frames(1);
    EXPECT_EQ(three().targetPhase(), 1) << "below half charge";
    charge(own, true);
    // Drops what earlier phases reported, so the checks below speak for this one frame.
    lines.clear();
    const int32_t time = battle->simulation().getBattleTime();
    frames(1);
    EXPECT_EQ(three().targetPhase(), 2);
    // The switch was already made when half charge came, so there is nothing to wait for: time
    // moves, and no text, tap or veil appears.
    EXPECT_GT(battle->simulation().getBattleTime(), time);
    EXPECT_TRUE(linesStartingWith("hold").empty());
    EXPECT_TRUE(linesStartingWith("text ").empty());
    EXPECT_TRUE(linesStartingWith("tap ").empty());
    EXPECT_FALSE(three().isCharDimmed());
}

TEST_F(BattleTutorialThreeTest, TheClosingTextShowsPastSixtyTicksAndGoesPastOneEighty) {
    make<BattleTutorialThree>();
    auto* own = add(1, 0, strong);
    add(2, 3, weakTarget);
    auto* last = add(2, 4, weakTarget);
    // A very long charge time keeps the beast from attacking during the few hundred ticks of this
    // test, which could disturb the phases.
    own->speed = 100000;
    start();
    frames(1);
    own->target = last;
    charge(own, false);
    frames(2);
    own->target = battle->simulation().getTargets(2).front();
    // With 40000 of 100000 ticks to go the beast is at 0.6, past half. As its target is already
    // the right one, the next frame enters phase 2.
    own->setAttackTime(battle->simulation().getBattleTime() + 40000);
    frames(1);
    ASSERT_EQ(three().targetPhase(), 2);
    // The value -1 means not counting yet. The start is noted one frame after phase 2 begins.
    EXPECT_EQ(three().switchTargetStartTime(), -1);
    frames(1);
    const int32_t start = three().switchTargetStartTime();
    // The script notes the time before the update adds its single tick, so the time read
    // afterwards is one too high. The loop below subtracts the same 1.
    EXPECT_EQ(start, battle->simulation().getBattleTime() - 1) << "the first frame of phase 2";
    int32_t shownAt = -1;
    int32_t hiddenAt = -1;
    // Runs until phase 3 or at most 400 frames. If the text never came or never left, the two
    // results would stay at -1 and fail.
    for (int frame = 0; frame < 400 && three().targetPhase() == 2; ++frame) {
        const bool had = battle->tutorialText() != nullptr;
        frames(1);
        const int32_t since = battle->simulation().getBattleTime() - 1 - start;
        // Records just the first appearance, so a text shown again later could not move the
        // result.
        if (!had && battle->tutorialText() && shownAt < 0)
            shownAt = since;
        if (three().targetPhase() == 3)
            hiddenAt = since;
    }
    EXPECT_EQ(shownAt, 61) << "the first frame past 60 ticks";
    EXPECT_EQ(hiddenAt, 181) << "the first frame past 180";
    EXPECT_EQ(battle->tutorialText(), nullptr);
    EXPECT_EQ(linesStartingWith("text \"tutorial_click_2\" frame 1 at ").size(), 1u);
}

TEST_F(BattleTutorialThreeTest, WithASingleEnemyTheScriptGoesOnAtHalfCharge) {
    make<BattleTutorialThree>();
    auto* own = add(1, 0, strong);
    auto* only = add(2, 4, weakTarget);
    start();
    frames(1);
    own->target = only;
    charge(own, false);
    frames(1);
    ASSERT_EQ(three().targetPhase(), 1);
    // The one enemy is already the target, so no enemy to switch to can be named and the result
    // stays null.
    EXPECT_EQ(three().phaseOneTarget(), nullptr) << "no other enemy";
    charge(own, true);
    lines.clear();
    frames(1);
    // Holding here would wait for an order that cannot be given. With nobody to switch to, half
    // charge leads straight to phase 2, and drags are allowed as after a real switch.
    EXPECT_EQ(three().targetPhase(), 2) << "not held at half charge for ever";
    EXPECT_TRUE(linesStartingWith("hold").empty());
    EXPECT_FALSE(three().isShowingClick());
    EXPECT_FALSE(three().isCharDimmed());
    EXPECT_TRUE(battle->inputView()->m_CanDrag);
}

} // namespace
