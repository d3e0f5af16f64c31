// The options, rate, player-name, referral, pet-filter and tutorial dialogs
// over the test art, with the recording HUD services, a recording URL opener
// and a scriptable social extension.
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/buttons/ToggleButtons.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/EnterReferralCodeDialog.h"
#include "game/hud/dialog/FilterPetListDialog.h"
#include "game/hud/dialog/GameOptionsDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/RateThisAppDialog.h"
#include "game/hud/dialog/SetPlayerNameDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/SocialShareManager.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/app/Config.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/platform/FakeSocialShareExtension.h"
#include "rt/platform/UrlOpener.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using game::hud::HudCreationManager;
using managers::LocalizationManager;
using managers::ios::FacebookManager;

namespace vex::test {

// Swaps the process-wide URL opener and social extension for recording ones, so tests read what a
// dialog asked of the platform. All of this is static state and has to be put back in TearDown.
class FeatureDialogsTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        m_Opener = std::make_shared<rt::RecordingUrlOpener>();
        // install hands back the opener it replaces, which is kept so that TearDown can restore
        // it.
        m_PreviousOpener = rt::UrlOpener::install(m_Opener);
        m_Extension = std::make_shared<rt::FakeSocialShareExtension>();
        rt::SocialShareExtension::install(m_Extension);
        managers::ios::SocialShareManager::m_CanAccessSocialShare = true;
        FacebookManager::reset();
        // The rate dialog stores this build identifier as the answered version, and both mail
        // bodies print it together with the id below.
        game::Globals::s_BuildIdentifier = "2.4.1";
        game::Globals::setUuid("uuid-77");
    }
    void TearDown() override {
        // Dialogs go first, while the services and recorders they may call are still installed.
        managers::DialogManager::reset();
        FacebookManager::reset();
        managers::ios::SocialShareManager::reset();
        rt::SocialShareExtension::install(nullptr);
        rt::UrlOpener::install(m_PreviousOpener);
        // Single tests fill the server list and the store settings. Left set, they would give
        // later tests an address to open where none is expected.
        game::Globals::SERVER_DEV_CDNS.clear();
        rt::Config::instance().set("appStoreReviewUrl", "");
        rt::Config::instance().set("appStoreId", "");
        game::Globals::reset();
        DialogFixture::TearDown();
    }
    // Types into an input as the text field reports it.
    static void type(game::hud::HudText& input, const std::string& text) {
        // The text is set first and the change event is dispatched by hand afterwards, so
        // listeners read the new text.
        input.textField()->setText(text);
        rt::Event change(rt::Event::kChange, false, false);
        input.textField()->dispatchEvent(change);
    }
    int calls(const std::string& line) const {
        // Counts whole lines that match exactly, arguments included, so "setMutedSound true" and
        // "setMutedSound false" are separate counts. The cast is there because this method is
        // const and reaches the services through the fixture's accessor.
        const auto& all = const_cast<FeatureDialogsTest*>(this)->services().m_Calls;
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }

    std::shared_ptr<rt::RecordingUrlOpener> m_Opener;
    std::shared_ptr<rt::UrlOpener> m_PreviousOpener;
    std::shared_ptr<rt::FakeSocialShareExtension> m_Extension;
};

// ---- options ----

TEST_F(FeatureDialogsTest, OptionsShowWhetherSoundPlaysAndStoreEachPress) {
    // The toggles show the opposite of the stored value: muted means toggled off.
    services().m_MutedSound = true;
    services().m_MutedMusic = true;
    auto dialog = HudCreationManager::gameOptionsDialog();
    ASSERT_TRUE(dialog->soundEffectsButton() && dialog->musicButton());
    EXPECT_FALSE(dialog->soundEffectsButton()->m_ToggledTo);
    EXPECT_FALSE(dialog->musicButton()->m_ToggledTo);
    EXPECT_TRUE(services().called("removeTutorialTarget close dialog null"));

    // One press takes the music from muted to playing, which stores false for muted and also
    // starts the level's music.
    dialog->musicButton()->trigger();
    EXPECT_TRUE(dialog->musicButton()->m_ToggledTo);
    EXPECT_TRUE(services().called("setMutedMusic false"));
    EXPECT_TRUE(services().called("startLevelMusic"));

    // Two presses go from muted to playing and back, so each value is stored exactly once and the
    // toggle ends where it began.
    dialog->soundEffectsButton()->trigger();
    dialog->soundEffectsButton()->trigger();
    EXPECT_FALSE(dialog->soundEffectsButton()->m_ToggledTo);
    EXPECT_EQ(calls("setMutedSound false"), 1);
    EXPECT_EQ(calls("setMutedSound true"), 1);
    // Remembers how many calls were recorded so far, so the loop looks just at those made by
    // closing. None may begin with "setMuted", since each press has already stored its value.
    const size_t before = services().m_Calls.size();
    dialog->close();
    for (size_t index = before; index < services().m_Calls.size(); ++index)
        EXPECT_EQ(services().m_Calls[index].rfind("setMuted", 0), std::string::npos) << services().m_Calls[index];
}

TEST_F(FeatureDialogsTest, OptionsAskForEachSocialChangeOnce) {
    struct Case {
        bool accessible;
        int presses;
        int logIns;
        int logOutAttempts;
    };
    // One press logs in, a second press tries to log out again, and without access the button
    // exists but is hidden.
    for (const Case& test : {Case{true, 1, 1, 0}, Case{true, 2, 1, 1}, Case{false, 0, 0, 0}}) {
        // Manager state, recorded calls and log lines all carry over between rounds, so each round
        // clears them before counting. The access flag is set after the reset and before the
        // dialog is built, which reads it for the button's visibility.
        FacebookManager::reset();
        m_Extension->calls.clear();
        logLines.clear();
        FacebookManager::s_CanAccessFacebook = test.accessible;
        auto dialog = HudCreationManager::gameOptionsDialog();
        ASSERT_TRUE(dialog->facebookButton());
        EXPECT_EQ(dialog->facebookButton()->getDisplay()->visible(), test.accessible);
        for (int press = 0; press < test.presses; ++press)
            dialog->facebookButton()->trigger();
        // The counts are taken after closing, so a request repeated by the close would show up as
        // one too many.
        dialog->close();
        int logIns = 0;
        for (const auto& call : m_Extension->calls)
            logIns += call.rfind("authenticateWithFacebook", 0) == 0 ? 1 : 0;
        EXPECT_EQ(logIns, test.logIns) << test.presses;
        EXPECT_EQ(loggedCount("Tried to log out of Facebook"), test.logOutAttempts) << test.presses;
    }
}

TEST_F(FeatureDialogsTest, OptionsSupportMailAndFaqPage) {
    auto dialog = HudCreationManager::gameOptionsDialog();
    // The rulers here are ten dashes long, and the build and id lines come from the values given
    // in SetUp.
    const std::string expected = LocalizationManager::msg("support body") + "\n\n\n----------" +
                                 LocalizationManager::msg("email_support_gameinformation") +
                                 "----------\nBuild: 2.4.1\nId: uuid-77\n";
    EXPECT_EQ(game::hud::dialog::GameOptionsDialog::supportEmailBody(), expected);
    // The recipient is read from the configuration at the press, so it can be set after the dialog
    // exists.
    rt::Config::instance().set("supportEmail", "help@vexmoor.test");
    ASSERT_TRUE(dialog->emailSupportButton());
    dialog->emailSupportButton()->trigger();
    EXPECT_EQ(m_Extension->count("showEmailComposer " +
                                 rt::SocialShareExtension::mailtoUrl("help@vexmoor.test",
                                                                     LocalizationManager::msg("support request"),
                                                                     expected)),
              1);

    // The page address is relative: it opens under the content-delivery base.
    ASSERT_TRUE(dialog->faqButton());
    dialog->faqButton()->trigger();
    // With no delivery base configured the press opens nothing. Once a base is set the same button
    // works without reopening the dialog, so the address is put together at each press.
    EXPECT_TRUE(m_Opener->m_Opened.empty());
    game::Globals::SERVER_DEV_CDNS = {"http://127.0.0.1:47616/cdn/"};
    dialog->faqButton()->trigger();
    ASSERT_EQ(m_Opener->m_Opened.size(), 1u);
    EXPECT_EQ(m_Opener->m_Opened[0], "http://127.0.0.1:47616/cdn/" + LocalizationManager::msg("faq_url_linkage"));
    EXPECT_FALSE(dialog->isClosed());
    dialog->close();
}

// ---- rate ----

TEST_F(FeatureDialogsTest, RateIsAskedOncePerVersion) {
    // When the services refuse, the factory returns null and queues nothing, so callers have to
    // expect a null dialog.
    services().m_CanViewRateAppDialog = false;
    EXPECT_EQ(HudCreationManager::rateThisAppDialog(), nullptr);
    EXPECT_FALSE(managers::DialogManager::hasDialog());
}

TEST_F(FeatureDialogsTest, ARateAnswerOpensTheReviewPageStoresTheVersionAndCloses) {
    rt::Config::instance().set("appStoreReviewUrl", "https://store.example/reviews?id=");
    rt::Config::instance().set("appStoreId", "4242");
    auto dialog = HudCreationManager::rateThisAppDialog();
    ASSERT_TRUE(dialog && dialog->rateButton());
    dialog->rateButton()->trigger();
    // The address is the review URL with the store id appended directly, with no separator added.
    EXPECT_EQ(m_Opener->m_Opened, std::vector<std::string>{"https://store.example/reviews?id=4242"});
    EXPECT_TRUE(dialog->isClosed());
    // Keeps the stored values and statistics and drops other service calls, so the comparison
    // below also fixes their order: version, then the rate answer, then the close.
    std::vector<std::string> answers;
    for (const auto& call : services().m_Calls) {
        if (call.rfind("set", 0) == 0 || call.rfind("stat", 0) == 0)
            answers.push_back(call);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"setNewRateAppLastVersion 2.4.1", "stat rateApp click=rate",
                                                 "stat rateApp click=close"}));
    // The answer has stored the current version, so a second request in the same version yields no
    // dialog.
    EXPECT_EQ(HudCreationManager::rateThisAppDialog(), nullptr);
}

TEST_F(FeatureDialogsTest, WithoutAReviewPageTheRateAnswerStillCounts) {
    // Neither store setting is filled here. The press must still store the version, count the
    // answer and close, or the player would be asked again.
    auto dialog = HudCreationManager::rateThisAppDialog();
    dialog->rateButton()->trigger();
    EXPECT_TRUE(m_Opener->m_Opened.empty());
    EXPECT_EQ(calls("stat rateApp click=rate"), 1);
    EXPECT_EQ(calls("setNewRateAppLastVersion 2.4.1"), 1);
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(FeatureDialogsTest, FeedbackOpensAComposerEachTimeAndStaysOpen) {
    auto dialog = HudCreationManager::rateThisAppDialog();
    ASSERT_TRUE(dialog->noThanksButton());
    // Feedback is not an answer that ends the dialog: each press opens a composer and is counted,
    // and the dialog remains.
    dialog->noThanksButton()->trigger();
    dialog->noThanksButton()->trigger();
    int composers = 0;
    for (const auto& call : m_Extension->calls)
        composers += call.rfind("showEmailComposer", 0) == 0 ? 1 : 0;
    EXPECT_EQ(composers, 2);
    EXPECT_EQ(calls("stat rateApp click=feedback"), 2);
    EXPECT_FALSE(dialog->isClosed());
    const std::string body = game::hud::dialog::RateThisAppDialog::feedbackEmailBody();
    EXPECT_NE(body.find("\n\n\n-----" + LocalizationManager::msg("email_support_gameinformation") +
                        "-----\nBuild: 2.4.1\nId: uuid-77\n"),
              std::string::npos);
    // Five dashes are expected, and the search above would also match inside a longer ruler.
    // Ruling out six in a row pins the length.
    EXPECT_EQ(body.find("------"), std::string::npos);
    dialog->close();
    // The second close must not count a second "click=close".
    dialog->close();
    EXPECT_EQ(calls("stat rateApp click=close"), 1);
}

// ---- player name ----

TEST_F(FeatureDialogsTest, AGameCentreNameIsCutToSixteenCharacters) {
    // Twenty letters, a to t; the first sixteen end at p.
    services().m_GameCenterName = "Abcdefghijklmnopqrst";
    auto dialog = HudCreationManager::setPlayerNameDialog(nullptr);
    ASSERT_TRUE(dialog->input() && dialog->fauxInput());
    EXPECT_EQ(dialog->input()->getText(), "Abcdefghijklmnop");
    EXPECT_EQ(dialog->fauxInput()->getText(), "Abcdefghijklmnop");
    // The real input is fully transparent. What the player sees is the faux input, which therefore
    // has to carry the same text.
    EXPECT_DOUBLE_EQ(dialog->input()->getDisplay()->alpha(), 0);
    dialog->close();
}

TEST_F(FeatureDialogsTest, AShortNameIsIgnoredAndATwoLetterNameIsSent) {
    int continued = 0;
    auto dialog = HudCreationManager::setPlayerNameDialog([&continued] { ++continued; });
    ASSERT_TRUE(dialog->confirmButton());
    // Nothing has been typed yet, so confirming must not send a name.
    dialog->confirmButton()->trigger();
    EXPECT_FALSE(services().called("setPlayerName "));

    // The spaces are trimmed before the length is judged: three characters typed leave "a", which
    // is too short, and confirming keeps the dialog open.
    type(*dialog->input(), " a ");
    EXPECT_EQ(dialog->fauxInput()->getText(), "a");
    EXPECT_FALSE(dialog->fauxInput()->isValidFormat());
    dialog->confirmButton()->trigger();
    EXPECT_FALSE(dialog->isClosed());

    type(*dialog->input(), "Zo");
    EXPECT_TRUE(dialog->fauxInput()->isValidFormat());
    dialog->confirmButton()->trigger();
    EXPECT_EQ(calls("setPlayerName Zo"), 1);
    EXPECT_TRUE(dialog->isClosed());
    // The dialog has closed without waiting for the reply. The recording services keep the
    // callback, and calling it here plays the reply that lets the caller's continuation run.
    ASSERT_TRUE(services().m_NameCallback);
    services().m_NameCallback();
    EXPECT_EQ(continued, 1);
}

// ---- referral ----

TEST_F(FeatureDialogsTest, ReferralCodesAreCheckedAndARefusalShowsInPlace) {
    struct Case {
        const char* typed;
        bool valid;
    };
    // Spaces do not count against a code: nine digits in three groups are valid, ten digits are
    // not.
    for (const Case& test : {Case{"123 456 789", true}, Case{"1234567890", false}}) {
        // Clears the record so that each round counts its own call.
        services().m_Calls.clear();
        auto dialog = HudCreationManager::enterReferralCodeDialog(nullptr);
        ASSERT_TRUE(dialog->input() && dialog->confirmButton());
        type(*dialog->input(), test.typed);
        EXPECT_EQ(dialog->input()->isValidFormat(), test.valid) << test.typed;
        EXPECT_EQ(dialog->fauxInput()->isValidFormat(), test.valid) << test.typed;
        dialog->confirmButton()->trigger();
        // The format check marks the field but does not hold the code back: the invalid one is
        // sent too, and the valid one goes out with its spaces as typed.
        EXPECT_EQ(calls(std::string("addReferral ") + test.typed), 1);
        // No answer is scripted, so both codes are refused. The refusal replaces the prompt's text
        // and leaves the dialog open for another try.
        auto prompt = std::dynamic_pointer_cast<game::hud::HudText>(dialog->getChildElementByName("referralCodePrompt"));
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->getText(), LocalizationManager::msg("referral_code_invalid"));
        EXPECT_FALSE(dialog->isClosed());
        dialog->close();
    }
    EXPECT_FALSE(game::hud::dialog::EnterReferralCodeDialog::isValidCode("12a"));
}

TEST_F(FeatureDialogsTest, AnAcceptedCodeNamesTheReferrerAndTheCloseButtonEndsTheWindow) {
    // A scripted referrer makes the service accept the code.
    services().m_ReferralAnswerId = 81;
    services().m_ReferralAnswerName = "Ann";
    auto dialog = HudCreationManager::enterReferralCodeDialog(nullptr);
    type(*dialog->input(), "123456789");
    dialog->confirmButton()->trigger();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(layerText(), "InfoDialog*");
    // Success closes the dialog by another path than the close button, and just the button reports
    // the window as closed.
    EXPECT_FALSE(services().called("setReferralWindowClosed"));
    // Removes the info dialog, so the second half starts with an empty queue.
    managers::DialogManager::closeAll();

    auto closing = HudCreationManager::enterReferralCodeDialog(nullptr);
    ASSERT_TRUE(closing->closeButton());
    closing->closeButton()->trigger();
    EXPECT_TRUE(closing->isClosed());
    EXPECT_TRUE(services().called("setReferralWindowClosed"));
}

// ---- pet filter ----

TEST_F(FeatureDialogsTest, FilterButtonsShowTheMasksAndTheCloseButtonReportsThem) {
    using game::hud::dialog::FilterPetListDialog;
    // Collects each report as an (elements, rarity) pair, in order.
    std::vector<std::pair<uint32_t, uint32_t>> reported;
    auto report = [&reported](uint32_t elements, uint32_t rarity) { reported.emplace_back(elements, rarity); };

    // A set bit means filtered out, so two zero masks leave every button selected.
    auto open = HudCreationManager::filterPetListDialog(report, 0, 0);
    for (const auto* rows : {&FilterPetListDialog::elementRows(), &FilterPetListDialog::rarityRows()}) {
        for (const auto& row : *rows) {
            auto button = open->filterButton(row.symbol);
            ASSERT_TRUE(button) << row.symbol;
            EXPECT_TRUE(button->m_ButtonSelected) << row.symbol;
        }
    }
    open->closeButton()->trigger();
    EXPECT_EQ(reported, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}));

    // 16 is the snow bit and 8 the elite bit, so those two buttons start unselected while flame
    // stays selected.
    auto snow = HudCreationManager::filterPetListDialog(report, 16, 8);
    EXPECT_FALSE(snow->filterButton("SnowTypeButtonMC")->m_ButtonSelected);
    EXPECT_TRUE(snow->filterButton("FlameTypeButtonMC")->m_ButtonSelected);
    EXPECT_FALSE(snow->filterButton("EliteBeastButtonMC")->m_ButtonSelected);
    EXPECT_EQ(snow->getValue("element0.index").toInt32(), 16);
    auto flame = snow->filterButton("FlameTypeButtonMC");
    // Two presses cancel out and leave the flame bit clear.
    flame->trigger();
    flame->trigger();
    EXPECT_TRUE(flame->m_ButtonSelected);
    // Selecting snow clears its bit, 16 to 0, while the rarity mask stays 8. The close button then
    // reports (0, 8).
    snow->filterButton("SnowTypeButtonMC")->trigger();
    EXPECT_TRUE(snow->filterButton("SnowTypeButtonMC")->m_ButtonSelected);
    snow->closeButton()->trigger();
    EXPECT_EQ(reported.back(), (std::pair<uint32_t, uint32_t>{0, 8}));

    // With the last argument false the element buttons are hidden, but the element mask 5 is still
    // carried through and reported unchanged.
    auto talismans = HudCreationManager::filterPetListDialog(report, 5, 0, false);
    for (const auto& row : FilterPetListDialog::elementRows())
        EXPECT_FALSE(talismans->filterButton(row.symbol)->getDisplay()->visible()) << row.symbol;
    talismans->closeButton()->trigger();
    EXPECT_EQ(reported.back(), (std::pair<uint32_t, uint32_t>{5, 0}));

    // Closed another way, the dialog reports nothing.
    auto dropped = HudCreationManager::filterPetListDialog(report, 1, 1);
    dropped->close();
    // Three dialogs were ended with their close button, which makes three reports; the plain close
    // adds none.
    EXPECT_EQ(reported.size(), 3u);
}

// ---- tutorial ----

TEST_F(FeatureDialogsTest, TheTutorialMessageLaysOutWithAndWithoutAPicture) {
    // Runs the plain layout first, then the one with a picture, which needs the tag to hold a file
    // name.
    for (const bool picture : {false, true}) {
        auto tag = std::make_shared<managers::vo::TutorialDialogTag>();
        tag->m_TitleTag = "tutorial_title_welcome";
        tag->m_MessageTag = "tutorial_message_welcome";
        if (picture) {
            tag->m_Filename = std::make_shared<engine::vo::FilenameTagVO>();
            tag->m_Filename->_filename = "tutorial/welcome.png";
        }
        auto dialog = HudCreationManager::tutorialDialog(tag);
        // A frame has to pass before the layout is read.
        runtime().runFrame();
        ASSERT_TRUE(dialog->title() && dialog->description());
        EXPECT_EQ(dialog->title()->getText(), LocalizationManager::msg("tutorial_title_welcome"));
        EXPECT_EQ(dialog->description()->getText(), LocalizationManager::msg("tutorial_message_welcome"));
        // The picture pushes the description down by 140, from 215 to 355.
        EXPECT_DOUBLE_EQ(dialog->description()->getDisplay()->y(), picture ? 355 : 215);
        auto* art = dialog->getDisplayAsContainer();
        // Border and backdrop frame the picture, so they are hidden when there is none.
        EXPECT_EQ(art->getChildByName("border")->visible(), picture);
        EXPECT_EQ(art->getChildByName("backdrop")->visible(), picture);
        if (picture)
            EXPECT_EQ(dialog->getValue("filename").toString(), "tutorial/welcome.png");
        ASSERT_TRUE(dialog->button());
        dialog->button()->trigger();
        EXPECT_TRUE(dialog->isClosed());
        // The layers are empty again, so the next round does not see this dialog.
        EXPECT_EQ(layerText(), "-");
    }
}

} // namespace vex::test
