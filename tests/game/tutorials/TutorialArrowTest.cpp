// The onboarding arrow and speech box over the bundled art: angles, the
// upright mark, the box's height, masks and placement, and that neither
// takes the mouse.

#include "art/ArtTestSupport.h"

#include "engine/app/Globals.h"
#include "game/tutorials/TutorialArrow.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using game::tutorials::TutorialArrow;
using game::tutorials::TutorialArrowText;

// Fixes the global scale at 1 so that the sizes and places asserted below are plain art pixels.
// The scale is shared with other tests, so the earlier value is kept and put back in TearDown.
class TutorialArrowTest : public vex::test::ArtLibraryFixture {
protected:
    void SetUp() override {
        ArtLibraryFixture::SetUp();
        loadFixture("bundled");
        m_Scale = game::Globals::s_GlobalScale;
        game::Globals::s_GlobalScale = 1;
    }
    void TearDown() override {
        game::Globals::s_GlobalScale = m_Scale;
        ArtLibraryFixture::TearDown();
    }

    // Every interactive object of the subtree with the mouse off, every container's children too.
    static void expectMouseOff(const rt::DisplayObject& object, int& visited) {
        // The count lets the caller prove that the walk reached the art and did not pass on an
        // empty container. Objects that are not interactive are counted but have no mouse flag to
        // check.
        ++visited;
        if (const auto* interactive = dynamic_cast<const rt::InteractiveObject*>(&object))
            EXPECT_FALSE(interactive->mouseEnabled()) << object.name();
        if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
            EXPECT_FALSE(container->mouseChildren()) << object.name();
            for (const auto& child : container->children())
                expectMouseOff(*child, visited);
        }
    }

    static const char* kLongText;
    double m_Scale = 1;
};

const char* TutorialArrowTest::kLongText =
    "Tap the glowing building to open it. Inside you can pick a job for it, watch its timer run, "
    "and collect what it made when the timer is done. Come back often: every building works while you are "
    "away, and a full building waits for you before it starts again.";

TEST_F(TutorialArrowTest, TheArrowTurnsByDirectionAndItsMarkStaysUpright) {
    ASSERT_TRUE(art::ArtLibrary::has(TutorialArrow::kSymbol));
    TutorialArrow arrow;
    const auto exclamation = arrow.display()->getChildByName("exclamation");
    ASSERT_TRUE(exclamation);
    for (const auto& [direction, angle] : std::vector<std::pair<std::string, double>>{{"bottom center", 0},
                                                                                      {"bottom left", 60},
                                                                                      {"bottom right", -60},
                                                                                      {"top left", 120},
                                                                                      {"top right", -120},
                                                                                      {"top center", 180},
                                                                                      {"none", 0},
                                                                                      {"Top Left", 0},
                                                                                      {"", 0}}) {
        // Starts from -120 so that an ignored direction is caught: unknown names, wrong case and
        // the empty string have to turn the arrow back to 0, not leave it as it was.
        arrow.setDirection("top right");
        arrow.setDirection(direction);
        EXPECT_DOUBLE_EQ(TutorialArrow::angleOf(direction), angle) << direction;
        EXPECT_DOUBLE_EQ(arrow.rotation(), angle) << direction;
        // 180 and -180 are one turn.
        EXPECT_DOUBLE_EQ(std::abs(exclamation->rotation()), std::abs(angle)) << direction;
        // The mark's own turn has to cancel the arrow's: at 60 it stands at -60, and (-60 + 60 +
        // 360) mod 360 is 0. The added 360 keeps the sum from going negative.
        EXPECT_NEAR(std::fmod(exclamation->rotation() + angle + 360, 360), 0, 1e-9) << direction;
    }
}

TEST_F(TutorialArrowTest, BothIgnoreTheMouseAndAreScaledByTheGlobalScale) {
    // Set before the two objects are built and not changed after, so the expected scale is the one
    // their constructors pick up.
    game::Globals::s_GlobalScale = 0.8333;
    TutorialArrow arrow;
    TutorialArrowText box("Hello");
    for (const rt::DisplayObjectContainer* object :
         std::vector<const rt::DisplayObjectContainer*>{&arrow, &box}) {
        int visited = 0;
        expectMouseOff(*object, visited);
        EXPECT_GT(visited, 3);
        EXPECT_DOUBLE_EQ(object->scaleX(), 0.8333);
        EXPECT_DOUBLE_EQ(object->scaleY(), 0.8333);
    }
    // Nothing under the point takes it, not even the drawn art.
    auto parent = rt::Sprite::create();
    parent->addChild(std::make_shared<TutorialArrow>());
    parent->addChild(std::make_shared<TutorialArrowText>("Hello"));
    // The parent is asked, with its own mouse settings left as created, so a null answer means
    // that parent, arrow and box all let the point through.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, -5}, {0, -60}, {1, 1}, {-60, 0}})
        EXPECT_EQ(parent->findPointerTarget(x, y, rt::Point{x, y}), nullptr) << x << " " << y;
}

TEST_F(TutorialArrowTest, TheBoxIsTheTextFieldPlusPaddingAndNeverBelowItsArt) {
    // The height is the field's plus 28, but at least the art's 182. The two meet at a field of
    // 154 (154 + 28 = 182); 155 gives 183 and 200 gives 228.
    for (const auto& [field, box] :
         std::vector<std::pair<double, double>>{{0, 182}, {100, 182}, {154, 182}, {155, 183}, {200, 228}})
        EXPECT_DOUBLE_EQ(TutorialArrowText::boxHeightFor(field), box) << field;

    TutorialArrowText box("Tap here.");
    EXPECT_DOUBLE_EQ(box.boxWidth(), 300);
    EXPECT_DOUBLE_EQ(box.boxHeight(), 182);
    ASSERT_TRUE(box.textField());
    EXPECT_EQ(box.textField()->text(), "Tap here.");
    EXPECT_EQ(box.textField()->autoSize(), "center");
    box.setDirection("bottom center");
    const double shortY = box.display()->y();

    // A longer text changes the height but not the place, so the box needs its direction set
    // again. Setting the same direction twice must therefore not be skipped as no change: it moves
    // y from -95 - 182 = -277 to -95 minus the new height.
    box.setText(kLongText);
    const double field = box.textField()->height();
    ASSERT_GT(field, 154) << "the long text needs more room than the art's";
    EXPECT_DOUBLE_EQ(box.boxHeight(), field + 28);
    EXPECT_DOUBLE_EQ(box.boxWidth(), 300) << "the width stays the art's";
    const auto window =
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(box.display()->getChildByName("window"));
    ASSERT_TRUE(window);
    EXPECT_NEAR(window->getChildByName("outline")->height(), field + 28, 1e-9);
    EXPECT_DOUBLE_EQ(box.display()->y(), shortY) << "setText does not move the box";
    box.setDirection("bottom center");
    EXPECT_DOUBLE_EQ(box.display()->y(), -95 - (field + 28));
}

TEST_F(TutorialArrowTest, TheMasksTakeTheArtMasksPlaceAndAreOctagonsOfTheCurrentHeight) {
    TutorialArrowText box("");
    const auto window =
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(box.display()->getChildByName("window"));
    ASSERT_TRUE(window);
    // The art's bgMask is gone from the window and two drawn masks stand right above bg instead,
    // maskBg first and maskElectra after it.
    EXPECT_EQ(window->getChildByName("bgMask"), nullptr);
    const auto background = window->getChildByName("bg");
    const auto electra = window->getChildByName("electra");
    ASSERT_TRUE(background && electra);
    EXPECT_EQ(background->mask(), box.maskBg());
    EXPECT_EQ(electra->mask(), box.maskElectra());
    const int bgIndex = window->getChildIndex(background.get());
    EXPECT_EQ(window->getChildIndex(box.maskBg().get()), bgIndex + 1) << "where the art mask was";
    EXPECT_EQ(window->getChildIndex(box.maskElectra().get()), bgIndex + 2);

    // The value is a switch rather than a size: the first round tests the box as built, and 0 asks
    // for the long text first. The real height is read from boxHeight after that, so the lower
    // points move with it.
    for (const double height : {182.0, 0.0}) {
        if (height == 0)
            box.setText(kLongText);
        const double h = box.boxHeight();
        // A cut corner runs along x + y = 22, measured from that corner: (23, 2) adds up to 25 and
        // is inside, (8, 8) to 16 and is outside, and (292, 8) is again 8 and 8 from the right
        // edge at 300.
        for (const rt::Sprite* mask : {box.maskBg().get(), box.maskElectra().get()}) {
            // Inside the octagon, and outside its cut corners (22 pixels each way).
            for (const auto& [x, y, inside] :
                 std::vector<std::tuple<double, double, bool>>{{150, h / 2, true},
                                                               {23, 2, true},
                                                               {8, 8, false},
                                                               {292, 8, false},
                                                               {8, h - 8, false},
                                                               {292, h - 8, false},
                                                               {2, 23, true},
                                                               {150, h - 2, true},
                                                               {150, h + 3, false}})
                EXPECT_EQ(mask->hitTestContent(x, y), inside) << h << ": " << x << " " << y;
        }
    }
}

TEST_F(TutorialArrowTest, EachDirectionShowsItsTailAndPlacesTheBoxBesideThePoint) {
    TutorialArrowText box("Tap here.");
    EXPECT_EQ(box.visibleTail(), "") << "a new box has no direction";
    EXPECT_DOUBLE_EQ(box.display()->x(), -151);
    EXPECT_DOUBLE_EQ(box.display()->y(), -91);
    // A direction names the part of the box that carries the tail, so the box lies on the opposite
    // side of the point: "bottom left" puts it above and to the right. With the height of 182,
    // -277 is -95 - 182, -242 is -60 - 182, and -91 without a direction is half the height.
    // Across, 59, -361 and -151 are one pixel left of 60, -60 - 300 and -300 / 2.
    for (const auto& [direction, tail, x, y] :
         std::vector<std::tuple<std::string, std::string, double, double>>{
             {"bottom center", "bottomCenter", -151, -277},
             {"bottom left", "bottomLeft", 59, -242},
             {"bottom right", "bottomRight", -361, -242},
             {"top left", "topLeft", 59, 60},
             {"top right", "topRight", -361, 60},
             {"top center", "topCenter", -151, 95},
             {"none", "", -151, -91},
             {"Top Left", "", -151, -91}}) {
        // As with the arrow, starts from a tail and a place that an ignored direction would leave
        // behind.
        box.setDirection("top right");
        box.setDirection(direction);
        EXPECT_EQ(box.visibleTail(), tail) << direction;
        EXPECT_EQ(TutorialArrowText::tailOf(direction), tail) << direction;
        EXPECT_DOUBLE_EQ(box.display()->x(), x) << direction;
        EXPECT_DOUBLE_EQ(box.display()->y(), y) << direction;
        // visibleTail names one tail; counting the six children also catches a second one left
        // showing from the direction before.
        int shown = 0;
        for (const char* name :
             {"topLeft", "topCenter", "topRight", "bottomLeft", "bottomCenter", "bottomRight"})
            shown += box.display()->getChildByName(name)->visible() ? 1 : 0;
        EXPECT_EQ(shown, tail.empty() ? 0 : 1) << direction;
    }
}

} // namespace
