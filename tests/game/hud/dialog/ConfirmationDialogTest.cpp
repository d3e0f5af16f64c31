/*
 * Opens confirmation and info dialogs through HudCreationManager, ends them by a press at stage
 * coordinates, by close, by closeAll or by the back key, and checks what their callbacks were
 * given. The recorder turns each callback call into one line of text, led by the answer code: 1
 * for accept, 0 for the other ways out. The fixture also listens to the buttons' release sounds
 * and reads the logged service calls. Its callbacks hold the fixture by pointer, so a dialog made
 * with them has to be finished before the fixture goes.
 */
#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/session/GameSocialServices.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"

#include <gtest/gtest.h>

using game::hud::HudCreationManager;
using managers::DialogManager;

namespace vex::test {

class ConfirmationDialogTest : public DialogFixture {
protected:
    // The observer is static on ButtonElement and captures this fixture, so it has to be taken off
    // again before the fixture is destroyed.
    void SetUp() override {
        DialogFixture::SetUp();
        game::hud::ButtonElement::setReleaseSoundObserver(
            [this](int32_t sound) { m_Sounds.push_back(sound); });
    }
    void TearDown() override {
        game::hud::ButtonElement::setReleaseSoundObserver(nullptr);
        DialogFixture::TearDown();
    }
    // Joins the arguments with single spaces, so 1, 7, 8 is recorded as "1 7 8". A call without
    // arguments still adds an empty line, which keeps the number of calls visible.
    HudCreationManager::Callback recorder() {
        return [this](const std::vector<rt::Value>& arguments) {
            std::string line;
            for (const auto& argument : arguments)
                line += (line.empty() ? "" : " ") + argument.toString();
            m_Answers.push_back(line);
        };
    }
    // The parameters 7 and 8 are expected behind the answer code, and sound 12 is looked for in
    // the service log as "playSound 12".
    static rt::Value sellOptions() {
        auto options = rt::Object::create();
        options->set("title", "Sell?");
        auto params = rt::Array::create();
        params->push(rt::Value(7));
        params->push(rt::Value(8));
        options->set("callbackParams", rt::Value(params));
        options->set("sound", 12);
        return rt::Value(options);
    }
    // Presses the button's centre on the stage.
    void press(const game::hud::ButtonElement& button) {
        // The bounds are asked for in stage coordinates because the tap is given in them: x 100
        // and width 40 are tapped at 120. The click lock is reset so that a following press is not
        // held back.
        const rt::Rectangle bounds = button.getDisplay()->getBounds(&runtime().stage());
        runtime().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        game::hud::ButtonElement::resetClickLock();
    }
    std::vector<std::string> m_Answers;
    std::vector<int32_t> m_Sounds;
};

TEST_F(ConfirmationDialogTest, AcceptAndDeclineReportTheirCodesWithTheParameters) {
    struct Case {
        bool accept;
        const char* answer;
        size_t sounds;
    };
    // Both answers run on one fixture, so the recordings are emptied first and the service log
    // last; otherwise the accept's sound would be counted for the decline too.
    for (const Case& test : {Case{true, "1 7 8", 1}, Case{false, "0 7 8", 0}}) {
        m_Answers.clear();
        m_Sounds.clear();
        auto dialog = HudCreationManager::confirmationDialogSimple(recorder(), sellOptions());
        ASSERT_TRUE(dialog->acceptButton() && dialog->declineButton());
        press(test.accept ? *dialog->acceptButton() : *dialog->declineButton());
        EXPECT_EQ(m_Answers, std::vector<std::string>{test.answer});
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(layerText(), "-");
        EXPECT_EQ(std::count(services().m_Calls.begin(), services().m_Calls.end(), "playSound 12"),
                  static_cast<long>(test.sounds));
        services().m_Calls.clear();
    }
}

TEST_F(ConfirmationDialogTest, WithoutOptionsTheCodeComesAlone) {
    // Null options carry no callbackParams, so the answer is the bare code.
    auto dialog = HudCreationManager::confirmationDialogSimple(recorder(), rt::Value::null());
    press(*dialog->acceptButton());
    EXPECT_EQ(m_Answers, std::vector<std::string>{"1"});
}

// No button is pressed here. Each dialog is ended before the next one opens, so three lines of "0"
// mean one answer for each.
TEST_F(ConfirmationDialogTest, CloseAllAndTheBackKeyAnswerZero) {
    HudCreationManager::confirmationDialogSimple(recorder(), rt::Value::null());
    DialogManager::closeAll();
    HudCreationManager::confirmationDialogSimple(recorder(), rt::Value::null());
    DialogManager::onAndroidBackButton();
    HudCreationManager::confirmationDialogSelectWhichGameCenterSave(recorder(), rt::Value::null());
    DialogManager::onAndroidBackButton();
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(ConfirmationDialogTest, TheTitleReachesTheBoundText) {
    auto dialog = HudCreationManager::confirmationDialogSimple(recorder(), sellOptions());
    // The title is read from the text element after a frame has run, as the binding fills it and
    // not the test.
    runtime().runFrame();
    auto title = std::dynamic_pointer_cast<game::hud::HudText>(dialog->getChildElementByName("info$infoTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getText(), "Sell?");
    dialog->close();
}

TEST_F(ConfirmationDialogTest, ACallbackClosingItsOwnDialogRunsOnce) {
    std::shared_ptr<game::hud::dialog::ConfirmationDialogSimple> dialog;
    int calls = 0;
    // The callback captures the pointer by reference because the dialog exists only after this
    // call returns. It runs on the first close and calls close again from inside, which must not
    // bring a second answer.
    dialog = HudCreationManager::confirmationDialogSimple(
        [&](const std::vector<rt::Value>&) {
            ++calls;
            dialog->close();
        },
        rt::Value::null());
    dialog->close();
    dialog->close();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(DialogManager::queueSnapshot().empty());
}

TEST_F(ConfirmationDialogTest, AnOnlyOneDialogLeavesTheExitQuestionOnTheLayer) {
    HudCreationManager::confirmationDialogExitAndroid(recorder(), rt::Value::null());
    // The exit question has to stay on the layer beneath this dialog. Once this one is closed, the
    // back key reaches the question and answers 0.
    auto only = make(managers::DialogFlags::kOnlyShowThisOne, "O");
    DialogManager::pushDialog(only);
    EXPECT_NE(layerText().find("ConfirmationDialogExitAndroid"), std::string::npos);
    only->close();
    DialogManager::onAndroidBackButton();
    EXPECT_EQ(m_Answers, std::vector<std::string>{"0"});
}

TEST_F(ConfirmationDialogTest, InfoDialogClickFunctionKeepsItOpenAndNullGreysTheButton) {
    auto info = HudCreationManager::infoDialog("T", "X");
    ASSERT_TRUE(info->acceptButton());
    int clicks = 0;
    // With a click function of its own the accept button calls that and the dialog stays open.
    // Null takes the function away, so the second press leaves the count at 1.
    info->setClickFunction([&](rt::MouseEvent&) { ++clicks; });
    press(*info->acceptButton());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(info->isClosed());
    info->setClickFunction(nullptr);
    EXPECT_FALSE(info->acceptButton()->getClickFunction());
    press(*info->acceptButton());
    EXPECT_EQ(clicks, 1);
    info->close();
}

TEST_F(ConfirmationDialogTest, InfoDialogsTellTheChatWhetherToStayExtended) {
    for (bool keep : {true, false}) {
        // Made directly, as the third argument decides the chat call that close is expected to log
        // last.
        auto info = game::hud::HudElement::create<game::hud::dialog::InfoDialog>("T", "X", keep);
        info->close();
        EXPECT_EQ(services().m_Calls.back(), std::string("chatKeepExtended ") + (keep ? "true" : "false"));
    }
}

TEST_F(ConfirmationDialogTest, TheLostConnectionButtonLeavesTheLoadingLayer) {
    auto lost = HudCreationManager::showLostConnectionDialog("lost_connection_title", "lost_connection_info");
    // This dialog hangs on the loading layer and stays out of the dialog queue, so its parent and
    // the layer's child count are checked instead.
    auto loading = m_Display->resolveClip("loadingUi");
    EXPECT_EQ(lost->getDisplay()->parent(), loading.get());
    EXPECT_TRUE(DialogManager::queueSnapshot().empty());
    // A touch outside the art closes nothing.
    runtime().tap(5, 5);
    EXPECT_FALSE(lost->isClosed());
    press(*lost->acceptButton());
    EXPECT_TRUE(lost->isClosed());
    EXPECT_EQ(loading->numChildren(), 0);
}

TEST_F(ConfirmationDialogTest, TheBackKeyLeavesTheCourtesyDialog) {
    auto courtesy = HudCreationManager::courtesyLoadingDialog();
    DialogManager::onAndroidBackButton();
    EXPECT_FALSE(courtesy->isClosed());
    // The back key leaves it open, so it is closed by hand.
    courtesy->close();
}

TEST_F(ConfirmationDialogTest, ThePlatformManagersDialogCallsOpenTheseDialogs) {
    // install hands back the services it replaces, which are put back at the end of the case.
    auto previous = managers::ios::SocialGameServices::install(std::make_shared<game::GameSocialServices>());
    std::vector<int32_t> results;
    auto data = rt::Object::create();
    data->set("title", "Which save?");
    managers::ios::SocialGameServices::get().confirmationDialogSelectWhichGameCenterSave(
        [&](int32_t result) { results.push_back(result); }, data);
    // A plain pointer that does not own the dialog, so it is not touched after the press.
    auto* choice = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogSelectWhichGameCenterSave>();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->infoTitle(), "Which save?");
    ASSERT_TRUE(choice->acceptButton());
    press(*choice->acceptButton());
    EXPECT_EQ(results, std::vector<int32_t>{1});
    managers::ios::SocialGameServices::get().infoDialog("T", "X");
    auto* info = DialogManager::getDialogByType<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoText(), "X");
    info->close();
    managers::ios::SocialGameServices::install(previous);
}

} // namespace vex::test
