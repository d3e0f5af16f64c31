/*
 * Checks the shared dialog behaviour: scaling and centring, the backdrop, ways of closing, input
 * blocking and flags. Most tests build plain dialogs with the fixture's make, and two subclasses
 * hook the close click and the backdrop. Where the active dialog matters, a test pushes its
 * dialogs to DialogManager in order, the last one meant to be on top. The input counters and the
 * manager's queue are static state, so tests close what they open.
 */
#include "game/hud/DialogTestSupport.h"
#include "game/hud/buttons/ButtonElement.h"
#include "managers/ui/InputManager.h"
#include "rt/display/Sprite.h"
#include "rt/events/MouseEvent.h"

#include <gtest/gtest.h>

using managers::DialogManager;

namespace vex::test {

class DialogTest : public DialogFixture {
protected:
    // A fresh runtime of another stage size, with the layers moved over.
    void restage(int width, int height) {
        // The layers leave the old stage before its runtime is destroyed, and the services are
        // installed again once the new runtime stands.
        runtime().stage().removeChild(m_Display.get());
        m_Runtime.reset();
        m_Runtime = std::make_unique<HudTestRuntime>(width, height);
        runtime().stage().addChild(m_Display);
        game::hud::HudServices::installDialogServices();
    }
};

// A dialog whose close button does more than close.
class CountingCloseDialog : public TestDialog {
public:
    using TestDialog::TestDialog;
    int m_CloseClicks = 0;

protected:
    // Counts before handing on to the base, which does the closing, so a back key that bypassed
    // this override would leave the count at 0.
    void onCloseClick(rt::MouseEvent& event) override {
        ++m_CloseClicks;
        TestDialog::onCloseClick(event);
    }
};

TEST_F(DialogTest, ScalesMeasuresAndCentresOnALargeStage) {
    restage(2048, 1536);
    auto dialog = make(0, "A");
    EXPECT_DOUBLE_EQ(dialog->dialogWidth(), 800);
    EXPECT_DOUBLE_EQ(dialog->dialogHeight(), 600);
    EXPECT_DOUBLE_EQ(dialog->getDisplay()->x(), 624);
    EXPECT_DOUBLE_EQ(dialog->getDisplay()->y(), 468);
    EXPECT_DOUBLE_EQ(dialog->getDisplay()->scaleX(), 2);
    // The backdrop lives in the dialog's scaled space: 2048 / 2 + 1 = 1025 wide, and x is -624 / 2
    // = -312, which puts it back at the stage's left edge.
    const auto& backdrop = dialog->backdrop();
    ASSERT_TRUE(backdrop);
    EXPECT_DOUBLE_EQ(backdrop->width(), 1025);
    EXPECT_DOUBLE_EQ(backdrop->height(), 769);
    EXPECT_DOUBLE_EQ(backdrop->x(), -312);
    EXPECT_DOUBLE_EQ(backdrop->y(), -234);
    dialog->close();
}

TEST_F(DialogTest, AtScaleOneTheBackdropIsTheStageAndAWideDialogStartsAtTheLeftEdge) {
    auto dialog = make(0, "A");
    EXPECT_DOUBLE_EQ(dialog->getDisplay()->scaleX(), 1);
    EXPECT_DOUBLE_EQ(dialog->backdrop()->width(), 1024);
    EXPECT_DOUBLE_EQ(dialog->backdrop()->height(), 768);
    // Centred: (1024 - 400) / 2 = 312. The wide dialog below is held at 0.
    EXPECT_DOUBLE_EQ(dialog->getDisplay()->x(), 312);
    auto wide = make(0, "W", "WideDialogTestMC");
    EXPECT_DOUBLE_EQ(wide->getDisplay()->x(), 0);
    EXPECT_DOUBLE_EQ(wide->backdrop()->x(), 0);
    EXPECT_FALSE(wide->closeButton());
    dialog->close();
    wide->close();
}

TEST_F(DialogTest, BackKeyRunsTheCloseClickIncludingOverrides) {
    auto plain = make(0, "A");
    ASSERT_TRUE(plain->closeButton());
    EXPECT_TRUE(services().called("addTutorialTarget close dialog"));
    DialogManager::pushDialog(plain);
    DialogManager::onAndroidBackButton();
    EXPECT_TRUE(plain->isClosed());

    auto counting = game::hud::HudElement::create<CountingCloseDialog>("PlainDialogTestMC", 0u, "C");
    DialogManager::pushDialog(counting);
    DialogManager::onAndroidBackButton();
    EXPECT_EQ(counting->m_CloseClicks, 1);
    EXPECT_TRUE(counting->isClosed());
}

TEST_F(DialogTest, AChildCloseRequestClosesOnlyTheActiveDialog) {
    auto a = make(0, "A");
    auto b = make(0, "B");
    DialogManager::pushDialog(a);
    DialogManager::pushDialog(b);
    auto request = [](game::hud::dialog::Dialog& dialog) {
        // The event must bubble, because it is dispatched on the close button and has to climb to
        // the dialog.
        rt::Event event(std::string(game::hud::dialog::Dialog::kEventTypeChildClose), true);
        dialog.closeButton()->getDisplay()->dispatchEvent(event);
    };
    request(*a);
    EXPECT_FALSE(a->isClosed());
    request(*b);
    EXPECT_TRUE(b->isClosed());
    a->close();
}

// A dialog that closes the active dialog when its backdrop is clicked.
class BackdropCloseDialog : public TestDialog {
public:
    using TestDialog::TestDialog;

protected:
    void createBackdrop() override {
        // Set before the base call, so the flag already stands while the backdrop is built.
        m_HasBackdropClose = true;
        TestDialog::createBackdrop();
    }
};

TEST_F(DialogTest, ABackdropClickClosesTheActiveDialog) {
    auto under = game::hud::HudElement::create<BackdropCloseDialog>("PlainDialogTestMC", 0u, "U");
    auto top = make(managers::DialogFlags::kAlwaysInFront, "T", "CourtesyLoadingDialogMC");
    DialogManager::pushDialog(under);
    DialogManager::pushDialog(top);
    rt::MouseEvent click(rt::MouseEvent::kClick);
    // The click lands on the lower dialog's backdrop, yet the one closed is the active dialog
    // above it.
    under->backdrop()->dispatchEvent(click);
    EXPECT_TRUE(top->isClosed());
    EXPECT_FALSE(under->isClosed());
    under->close();
}

TEST_F(DialogTest, WorldInputStaysBlockedUntilTheLastDialogCloses) {
    auto a = make(0, "A");
    auto b = make(0, "B");
    // Creating a dialog is enough to block input; neither was pushed.
    EXPECT_EQ(managers::InputManager::blockedInputCount(), 2);
    a->close();
    EXPECT_EQ(managers::InputManager::blockedInputCount(), 1);
    EXPECT_EQ(managers::InputManager::nativeStageResetCount(), 1);
    b->close();
    EXPECT_EQ(managers::InputManager::blockedInputCount(), 0);
    EXPECT_EQ(managers::InputManager::nativeStageResetCount(), 0);
}

TEST_F(DialogTest, CloseRunsOnceAndFlagsAnswerByBits) {
    auto a = make(2, "A");
    int closes = 0;
    a->addEventListener(game::hud::dialog::Dialog::kEventTypeClose, [&](rt::Event&) { ++closes; });
    // One shared bit is enough: 2 & 6 is 2, while 2 & 4 is 0.
    EXPECT_TRUE(a->doesDialogHaveFlag(6));
    EXPECT_FALSE(a->doesDialogHaveFlag(4));
    a->close();
    a->close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(managers::InputManager::nativeStageResetCount(), 0);
}

} // namespace vex::test
