/*
 * Presses buttons on a simulated stage and checks what a player would notice: clicks, the release
 * sound, the shrunken size, the greyed look and the toggled face. A typical test places art, wraps
 * it in an element, sends down, move and up at stage coordinates, then reads the fixture's
 * counters, which the click and stage listeners raise. Because one press lock covers all buttons,
 * tests wait 1000 ms before a press that has to be accepted. Elements are cleaned up by the test
 * that made them.
 */
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/buttons/ToggleButtons.h"
#include "game/hud/common/ScrollCollection.h"

#include "engine/app/LocalizationManager.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/HudInputSupport.h"
#include "managers/ui/InputManager.h"
#include "rt/display/MovieClip.h"
#include "rt/events/MouseEvent.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/filters/GlowFilter.h"
#include "rt/lang/Error.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::HudElement;

// Records its release sound instead of playing it.
class SoundRecordingButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;
    // Called after m_Sounds has gone up, so a test can look at other objects at the moment of the
    // sound. May stay empty.
    std::function<void()> m_OnSound;
    int m_Sounds = 0;

protected:
    void onMouseUpEffect() override {
        // An id of -1 means there is no sound, so neither the count nor the callback moves for
        // such a button.
        if (m_MouseUpSoundId == -1)
            return;
        ++m_Sounds;
        if (m_OnSound)
            m_OnSound();
    }
};

// The counters start at zero for each test, because gtest builds a new fixture every time, but not
// for each round of a loop inside a test.
class ButtonElementTest : public vex::test::HudInputFixture {
protected:
    // An OK button (100 x 40) at (300, 400) with a sound and a counting click function.
    std::shared_ptr<SoundRecordingButton> okButton(double x = 300, double y = 400, HudElement* parent = nullptr) {
        // The click function holds the fixture's pointer, so the button has to be cleaned up
        // before the test ends.
        auto button = HudElement::create<SoundRecordingButton>(place("OkButtonMC", x, y), parent);
        button->setMouseUpSound(5);
        button->addClickFunction([this](rt::MouseEvent&) { ++m_Clicks; });
        return button;
    }
    // Counts the presses and releases that reach the stage's own listeners.
    void countStageEvents() {
        runtime().stage().addEventListener("mouseDown", [this](rt::Event&) { ++m_StagePresses; });
        runtime().stage().addEventListener("mouseUp", [this](rt::Event&) { ++m_StageReleases; });
    }

    int m_Clicks = 0;
    int m_StagePresses = 0;
    int m_StageReleases = 0;
};

// The lock belongs to all buttons together: a tap on the first one makes the second refuse a press
// 150 ms later and accept one 210 ms later.
TEST_F(ButtonElementTest, OnePressLockOf210MsForAllButtons) {
    struct Case {
        double gapMs;
        bool secondAccepted;
    };
    for (const Case& c : {Case{150, false}, Case{210, true}}) {
        m_StagePresses = 0;
        auto first = okButton(300, 400);
        auto second = okButton(500, 400);
        countStageEvents();
        runtime().wait(1000);
        // x 350 falls in the first button (300 to 400) and 550 in the second (500 to 600); y 420
        // is within both.
        runtime().tap(350, 420);
        runtime().wait(c.gapMs);
        runtime().down(550, 420);
        EXPECT_EQ(second->isButtonDown(), c.secondAccepted) << c.gapMs;
        // A held button is drawn smaller, so a scale below 1 is the visible sign that the press
        // was taken.
        EXPECT_EQ(second->getDisplay()->scaleX() < 1, c.secondAccepted) << c.gapMs;
        // An ignored press goes on to the stage.
        EXPECT_EQ(m_StagePresses, c.secondAccepted ? 0 : 1) << c.gapMs;
        runtime().up(550, 420);
        first->cleanup();
        second->cleanup();
    }
}

TEST_F(ButtonElementTest, AReleaseUpTo15PixelsOutsideClicksAndTheSoundAlwaysPlays) {
    struct Case {
        double releaseX;
        bool clicks;
    };
    // The art spans x 300 to 400. A release at 415 or 285 is exactly 15 pixels outside and still
    // clicks; 416 and 284 are one pixel further and do not.
    for (const Case& c : {Case{415, true}, Case{416, false}, Case{285, true}, Case{284, false}}) {
        m_Clicks = 0;
        auto button = okButton();
        runtime().wait(1000);
        runtime().down(350, 420);
        EXPECT_LT(button->getDisplay()->scaleX(), 1);
        runtime().up(c.releaseX, 420);
        EXPECT_EQ(m_Clicks, c.clicks ? 1 : 0) << c.releaseX;
        // The sound depends on the press, not on the click, so it is expected once even for the
        // two releases that are too far away.
        EXPECT_EQ(button->m_Sounds, 1) << c.releaseX;
        EXPECT_EQ(button->getDisplay()->scaleX(), 1);
        // Position is checked along with scale, since both have to be back at their old values for
        // repeated presses not to shift the button.
        EXPECT_EQ(button->getDisplay()->x(), 300);
        button->cleanup();
    }
}

// Each step is seen from inside a callback: the handler must find the scale back at 1 and the list
// still held, and the sound must find the list let go.
TEST_F(ButtonElementTest, AClickRestoresThenCallsThenStopsThenReleasesTheListThenSounds) {
    auto holder = HudElement::create<HudElement>(rt::Sprite::create(), nullptr);
    auto list = HudElement::create<game::hud::ScrollCollection>(place("ListTestMC"), holder.get(),
                                                                 game::hud::ScrollCollection::kDirectionY, false, true);
    auto item = art::ArtLibrary::create("OkButtonMC");
    list->addScrollableObject(item);
    // The same art is both a scrollable item of the list and the display of a button whose parent
    // is the list, so one press at (50, 20) holds the two together.
    auto button = HudElement::create<SoundRecordingButton>(item, list.get());
    button->setMouseUpSound(5);
    countStageEvents();
    // The callbacks push a text that depends on the state they find, so one comparison checks both
    // the order of the calls and the state at each of them.
    std::vector<std::string> order;
    button->addClickFunction([&](rt::MouseEvent& event) {
        order.push_back(button->getDisplay()->scaleX() == 1 ? "restored, handler" : "handler before restore");
        EXPECT_NE(dynamic_cast<engine::ButtonMouseEvent*>(&event), nullptr);
        EXPECT_TRUE(list->isMouseDown());
    });
    button->m_OnSound = [&] { order.push_back(list->isMouseDown() ? "sound before release" : "list released, sound"); };
    runtime().wait(1000);
    runtime().down(50, 20);
    EXPECT_TRUE(list->isMouseDown());
    EXPECT_EQ(m_StagePresses, 0);
    runtime().up(50, 20);
    EXPECT_EQ(order, (std::vector<std::string>{"restored, handler", "list released, sound"}));
    // The button keeps both halves of an accepted click to itself; neither the press nor the
    // release gets to the stage.
    EXPECT_EQ(m_StageReleases, 0);

    // After a large drag the release neither clicks nor sounds, and the list keeps its gesture.
    order.clear();
    runtime().wait(1000);
    runtime().down(50, 20);
    // Moving from y 20 to y 10 is 10 pixels along the list's scroll direction, which is enough to
    // turn the press into a drag.
    runtime().move(50, 10);
    EXPECT_TRUE(list->isDragging());
    runtime().up(50, 10);
    EXPECT_TRUE(order.empty());
    // Still 1 from the first click, because the counters are not reset between the two gestures.
    // The stage's release count below is likewise a total: 0 from the click plus 1 from the drag.
    EXPECT_EQ(button->m_Sounds, 1);
    EXPECT_EQ(m_StageReleases, 1);
    button->cleanup();
    list->cleanup();
}

// Disabling appends the grey filter to the list the art already has: the glow stays at index 0 and
// grey comes at index 1. Enabling takes away just the grey one, so one filter is left.
TEST_F(ButtonElementTest, DisableGreysAfterTheArtsFiltersAndIgnoresPresses) {
    auto art = place("OkButtonMC", 300, 400);
    auto glow = std::make_shared<rt::GlowFilter>();
    art->setFilters({glow});
    auto button = HudElement::create<SoundRecordingButton>(art, nullptr);
    button->addClickFunction([this](rt::MouseEvent&) { ++m_Clicks; });
    EXPECT_FALSE(button->m_ButtonSelected);
    button->disable();
    const auto filters = art->filters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::GlowFilter>(filters[0]));
    auto grey = std::dynamic_pointer_cast<rt::ColorMatrixFilter>(filters[1]);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->matrix()[0], 0.3);
    // With the lock surely over, the ignored tap can only be due to the disabled state.
    runtime().wait(1000);
    runtime().tap(350, 420);
    EXPECT_EQ(m_Clicks, 0);
    EXPECT_FALSE(button->isButtonDown());
    button->enable();
    EXPECT_EQ(art->filters().size(), 1u);
    runtime().wait(1000);
    runtime().tap(350, 420);
    EXPECT_EQ(m_Clicks, 1);
    button->cleanup();
}

// Whether a click counts is settled at the release, so disabling between down and up cancels it.
// The size must come back all the same, or the button would stay shrunken.
TEST_F(ButtonElementTest, AButtonDisabledWhileHeldDoesNotClickAndRestoresItsSize) {
    auto button = okButton();
    runtime().wait(1000);
    runtime().down(350, 420);
    button->disable();
    runtime().up(350, 420);
    EXPECT_EQ(m_Clicks, 0);
    EXPECT_EQ(button->getDisplay()->scaleX(), 1);
    button->cleanup();
}

TEST_F(ButtonElementTest, NestedButtonsStayPressable) {
    auto outerArt = rt::Sprite::create();
    outerArt->setName("outer");
    auto innerArt = art::ArtLibrary::create("OkButtonMC");
    innerArt->setName("inner");
    // Shifted by 20, the inner art covers x 20 to 120, so the press at x 60 lands on it.
    innerArt->setX(20);
    outerArt->addChild(innerArt);
    runtime().stage().addChild(outerArt);
    auto outer = HudElement::create<ButtonElement>(outerArt, nullptr);
    // The test never creates the inner button itself; it is found among the children of the outer
    // element.
    auto inner = outer->getChildElement<ButtonElement>();
    ASSERT_TRUE(inner);
    runtime().wait(1000);
    runtime().down(60, 20);
    EXPECT_TRUE(inner->isButtonDown());
    // Only the innermost button takes the press. If the outer one took it as well, one tap would
    // count for both.
    EXPECT_FALSE(outer->isButtonDown());
    runtime().up(60, 20);
    outer->cleanup();
}

TEST_F(ButtonElementTest, TheHitAreaSweepMapsTheButton) {
    auto square = rt::Sprite::create();
    square->graphics().beginFill(0xFF0000);
    square->graphics().drawRect(0, 0, 10, 10);
    square->setX(100);
    square->setY(100);
    runtime().stage().addChild(square);
    auto button = HudElement::create<ButtonElement>(square, nullptr);
    // Must be set before the press, since it is the press that writes the map to the log.
    button->setTestingPress();
    runtime().wait(1000);
    runtime().down(105, 105);
    EXPECT_EQ(loggedCount("button x steps: 20 button y steps: 20"), 1);
    // Thirty rows; a row through the button marks its ten columns as reached.
    EXPECT_EQ(loggedCount(": W,"), 30);
    // All thirty rows begin with W, so W is a column that misses the button. In the row at y 105,
    // ten misses are followed by ten hits, as wide as the square.
    EXPECT_EQ(loggedCount("105: W,W,W,W,W,W,W,W,W,W,c,c,c,c,c,c,c,c,c,c,"), 1);
    runtime().up(105, 105);
    button->cleanup();
}

// A tap as a player's: only a button a player could press is pressed, and
// through the stage (a block there eats it); the others say why and are not
// tapped at all (no press reaches the stage).
TEST_F(ButtonElementTest, APlayersTapPressesOnlyAShownEnabledUncoveredButton) {
    using Press = ButtonElement::PlayerPress;
    // One situation a player may meet: arrange changes the finished button or the stage, and the
    // rest is what the tap must report and cause.
    struct Case {
        const char* name;
        std::function<void(ButtonElement&)> arrange;
        Press press;
        int clicks;
        int stagePresses;
    };
    const Case cases[] = {
        {"shown", [](ButtonElement&) {}, Press::Pressed, 1, 0},
        {"hidden", [](ButtonElement& button) { button.getDisplay()->setVisible(false); }, Press::Hidden, 0, 0},
        {"off the stage",
         [](ButtonElement& button) { button.getDisplay()->parent()->removeChild(button.getDisplay().get()); },
         Press::Hidden, 0, 0},
        {"disabled", [](ButtonElement& button) { button.disable(); }, Press::Disabled, 0, 0},
        {"covered",
         [this](ButtonElement&) {
             // Added after the button, so it lies on top. It is half transparent, which shows that
             // a cover the player can see through still counts.
             auto cover = rt::Sprite::create();
             cover->graphics().beginFill(0x000000, 0.5);
             cover->graphics().drawRect(0, 0, 1024, 768);
             runtime().stage().addChild(cover);
         },
         Press::Covered, 0, 0},
        {"blocked", [](ButtonElement&) { managers::InputManager::blockAllInput(); }, Press::NotClicked, 0, 0},
        // A part shown only later (a marker, a lock) widens the bounds but not what the finger aims at.
        {"a hidden wide part",
         [](ButtonElement& button) {
             // With this part the bounds run from 0 to 700, and their middle would be stage x 650,
             // far from the visible 300 to 400. The tap has to aim at the visible art to click.
             auto part = rt::Sprite::create();
             part->graphics().beginFill(0xFFFFFF, 1);
             part->graphics().drawRect(0, 0, 600, 40);
             part->setX(100);
             part->setVisible(false);
             button.getDisplayAsContainer()->addChild(part);
         },
         Press::Pressed, 1, 0},
    };
    // Registered once for all cases: the listeners sit on the stage itself and emptying the stage
    // of children leaves them in place.
    countStageEvents();
    for (const Case& c : cases) {
        m_Clicks = 0;
        m_StagePresses = 0;
        // Takes away what the last case left behind; the cover would otherwise lie over the
        // buttons that follow.
        runtime().stage().removeChildren();
        auto button = okButton();
        c.arrange(*button);
        runtime().wait(1000);
        EXPECT_EQ(button->pressAsPlayer(), c.press) << c.name;
        EXPECT_EQ(m_Clicks, c.clicks) << c.name;
        // The button's own count must agree with the number of times the handler ran.
        EXPECT_EQ(button->clickCount(), c.clicks) << c.name;
        EXPECT_EQ(m_StagePresses, c.stagePresses) << c.name;
        EXPECT_FALSE(button->isButtonDown()) << c.name;
        // The block is static and outlives the button, so without this line the case after it
        // would be refused too.
        managers::InputManager::unblockAllInput();
        button->cleanup();
    }
    EXPECT_STREQ(ButtonElement::playerPressWord(Press::Hidden), "hidden");
    EXPECT_STREQ(ButtonElement::playerPressWord(Press::Disabled), "disabled");
    EXPECT_STREQ(ButtonElement::playerPressWord(Press::Covered), "covered");
}

// Trigger runs the click function directly with an event of type mouseUp. No input passes through
// the stage, so no wait is needed, but without a function it throws.
TEST_F(ButtonElementTest, TriggerNeedsAClickFunction) {
    auto button = HudElement::create<ButtonElement>(place("OkButtonMC"), nullptr);
    EXPECT_THROW(button->trigger(), rt::Error);
    std::string type;
    button->addClickFunction([&](rt::MouseEvent& event) { type = event.type(); });
    button->trigger();
    EXPECT_EQ(type, "mouseUp");
    button->cleanup();
}

// ---- toggles -------------------------------------------------------------------------------------

class ToggleButtonTest : public ButtonElementTest {
protected:
    // Toggles look their texts up in the static localisation manager, so it is reset here to keep
    // its state out of later tests.
    void TearDown() override {
        managers::LocalizationManager::reset();
        ButtonElementTest::TearDown();
    }
};

TEST_F(ToggleButtonTest, ANewOnOffButtonShowsOnAndOnlyAChangeRelocalises) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(place("ToggleSoundButtonMC", 500, 400, "sound"));
    auto toggle = HudElement::create<game::hud::ToggleOnOffButton>(clip, nullptr);
    auto field = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("toggleText"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(toggle->m_ToggledTo);
    EXPECT_EQ(clip->currentLabel(), "on");
    // Not a known tag: the literal stays.
    EXPECT_EQ(field->text(), "toggle_on");
    toggle->toggleTo(false);
    EXPECT_EQ(clip->currentLabel(), "off");
    EXPECT_EQ(field->text(), "toggle_off");
    // Plants a tag that does have a translation. Toggling to the same value must leave it alone; a
    // new lookup would turn it into "Lost Connection!".
    field->setText("Lost Connection Title");
    toggle->toggleTo(false);
    EXPECT_EQ(field->text(), "Lost Connection Title");
    toggle->cleanup();
}

// The toggle value is empty until the first call, so even toggling to "on" counts as a change then
// and localises the field. Repeating "on" does nothing, and "off" moves the clip to frame 2.
TEST_F(ToggleButtonTest, AMultipleButtonKeepsItsFrameUntilTheFirstToggleAndLocalisesItsLabel) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(place("ToggleSoundButtonMC"));
    auto toggle = HudElement::create<game::hud::ToggleMultipleButton>(clip, nullptr);
    auto field = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("toggleText"));
    ASSERT_TRUE(field);
    EXPECT_FALSE(toggle->m_ToggleValue);
    field->setText("Lost Connection Title");
    toggle->toggleTo("on");
    EXPECT_EQ(field->text(), "Lost Connection!");
    field->setText("Lost Connection Title");
    toggle->toggleTo("on");
    EXPECT_EQ(field->text(), "Lost Connection Title");
    toggle->toggleTo("off");
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(*toggle->m_ToggleValue, "off");
    toggle->cleanup();
    // A toggle needs a movie clip for its faces, so a plain sprite is refused at creation.
    EXPECT_THROW(HudElement::create<game::hud::ToggleOnOffButton>(rt::Sprite::create(), nullptr), rt::TypeError);
}

} // namespace
