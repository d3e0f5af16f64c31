/*
 * Checks what one press of the back key does in each state of the HUD. A test sets flags on the
 * recording services or opens dialogs, sends Escape through the stage, and then reads the recorded
 * calls and the dialog state. One press is meant to undo one thing, so tests with several open
 * things press repeatedly and check after each press which one reacted. The last two tests use the
 * same setup for other input: a key typed into a focused text field, and a mouse press on a list
 * beneath another dialog.
 */
#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/ScrollCollection.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "managers/combat/CampaignView.h"
#include "managers/ui/InputManager.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

using managers::DialogManager;
using managers::InputManager;

namespace vex::test {

class BackKeyTest : public DialogFixture {
protected:
    // The base class prepares the runtime and its stage first; the input manager is initialised on
    // top of that.
    void SetUp() override {
        DialogFixture::SetUp();
        InputManager::init();
    }
    void escape() { runtime().stage().injectKey("keyDown", 0, InputManager::kKeyCodeEscape); }
    // Pushes the dialog and also returns it, so a test can still ask whether it was closed after
    // the dialog manager has dropped it.
    std::shared_ptr<TestDialog> open(std::string label) {
        auto dialog = make(0, std::move(label));
        DialogManager::pushDialog(dialog);
        return dialog;
    }
};

// All three are open at once and each press takes one. The checks between presses show that the
// later ones are left alone: the dialog survives the first press and the placement the second.
TEST_F(BackKeyTest, TheChatWindowGoesFirstThenTheDialogThenThePlacement) {
    services().m_ChatWindowOpen = true;
    services().m_PlacementInProgress = true;
    auto dialog = open("A");
    escape();
    EXPECT_EQ(services().m_Calls.back(), "mainHudBackButton");
    EXPECT_FALSE(dialog->isClosed());
    services().m_ChatWindowOpen = false;
    escape();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(services().called("cancelPlacement"));
    escape();
    EXPECT_EQ(services().m_Calls.back(), "cancelPlacement");
}

// Both presses happen with a tile selection running and a target tile set. Only the visibility of
// the cancel button differs, and it decides between clearing the tile and cancelling the
// selection.
TEST_F(BackKeyTest, ATileSelectionWithoutItsCancelButtonFallsThroughToTheSelectedTile) {
    services().m_TileSelectInProgress = true;
    services().m_HasTargetTile = true;
    escape();
    EXPECT_EQ(services().m_Calls.back(), "clearTargetTile");
    services().m_CancelPlacementButtonVisible = true;
    escape();
    EXPECT_EQ(services().m_Calls.back(), "cancelTileSelect");
}

TEST_F(BackKeyTest, OnTheHomeWorldItAsksToQuitAndOnlyYesExits) {
    escape();
    auto* question = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogExitAndroid>();
    ASSERT_TRUE(question);
    EXPECT_TRUE(InputManager::androidQuitConfirmActive);
    // The back key now declines the question.
    escape();
    EXPECT_FALSE(InputManager::androidQuitConfirmActive);
    EXPECT_FALSE(services().called("exitApplication 0"));
    escape();
    // Looked up again because the earlier question was declined; this press opened a new dialog
    // and the old pointer must not be used.
    question = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogExitAndroid>();
    ASSERT_TRUE(question);
    ASSERT_TRUE(question->acceptButton());
    question->acceptButton()->trigger();
    EXPECT_TRUE(services().called("exitApplication 0"));
}

TEST_F(BackKeyTest, OnTheCampaignMapItLeavesForTheHomeWorld) {
    // The view is replaced for this test and put back at the end. The checks in between are all
    // non-fatal, so the last line is reached even when one fails.
    const auto previous = managers::CampaignView::install(std::make_shared<managers::CampaignView>());
    managers::CampaignView::current().setGameMode(managers::CampaignView::GAME_MODE_MAP);
    // The mode is set both on the view and on the recording services, so the two agree that the
    // map is showing.
    services().m_GameMode = managers::CampaignView::GAME_MODE_MAP;
    auto notice = open("notice");
    escape();
    EXPECT_TRUE(notice->isClosed()) << "a dialog over the map goes first";
    EXPECT_EQ(managers::CampaignView::current().gameMode(), managers::CampaignView::GAME_MODE_MAP);
    escape();
    EXPECT_EQ(managers::CampaignView::current().gameMode(), managers::CampaignView::GAME_MODE_PLAY);
    EXPECT_EQ(DialogManager::getActive(), nullptr) << "no quit question on the way";
    managers::CampaignView::install(previous);
}

// In mode 7 the press neither opens a dialog nor sets the quit flag, unlike on the home world,
// where it does both.
TEST_F(BackKeyTest, DuringLoadingModesNothingHappens) {
    services().m_GameMode = 7;
    escape();
    EXPECT_EQ(DialogManager::getActive(), nullptr);
    EXPECT_FALSE(InputManager::androidQuitConfirmActive);
}

TEST_F(BackKeyTest, AKeyTypedIntoAFocusedTextFieldReachesNoHandler) {
    RecordingInputHandler handler;
    InputManager::registerHandler(handler.function(), "h");
    auto field = rt::TextField::create();
    runtime().stage().addChild(field);
    runtime().stage().setFocus(field.get());
    gpu2d::events::KeyboardEvent key("keyDown", 0, 65);
    runtime().world().dispatchEvent(key);
    EXPECT_TRUE(handler.m_Events.empty());
    // The same key is sent again without focus. Its arrival proves that the handler was registered
    // all along and that only the focus had held the first one back.
    runtime().stage().setFocus(nullptr);
    runtime().world().dispatchEvent(key);
    EXPECT_EQ(handler.m_Events, std::vector<std::string>{"keyDown"});
}

TEST_F(BackKeyTest, AListInAnInactiveDialogTakesNoPress) {
    auto under = open("U");
    auto art = art::ArtLibrary::create("ListTestMC");
    under->getDisplayAsContainer()->addChild(art);
    auto list = game::hud::HudElement::create<game::hud::ScrollCollection>(
        art, under.get(), game::hud::ScrollCollection::kDirectionY, false, true);
    under->addChildElement(list);
    auto top = open("T");
    // Inside the list: the dialog sits at (312, 234).
    runtime().down(400, 300);
    EXPECT_FALSE(list->isMouseDown());
    runtime().up(400, 300);
    top->close();
    // The same point once the top dialog is closed. Now the list takes the press, so the first one
    // was refused because its dialog was inactive and not because it missed.
    runtime().down(400, 300);
    EXPECT_TRUE(list->isMouseDown());
    runtime().up(400, 300);
    under->close();
}

} // namespace vex::test
