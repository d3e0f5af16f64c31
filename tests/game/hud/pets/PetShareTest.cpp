// A pet card's share: the 18 values the server is sent (a pet of two, one or
// no skills, with and without crystal enhancement), the reply read only
// where it holds its three links, and the notice that the card is ready: its
// page opened only when it is a web address, its post to Facebook once.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/social/PetShareCompleteDialog.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/PetShare.h"
#include "rt/lang/Array.h"
#include "engine/app/Globals.h"
#include "game/hud/dialog/InfoDialog.h"
#include "managers/platform/FacebookManager.h"
#include "rt/lang/Vector.h"
#include "rt/platform/FakeSocialShareExtension.h"
#include "rt/platform/UrlOpener.h"

namespace vex::test {
namespace {

class PetShareTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        m_Opener = std::make_shared<rt::RecordingUrlOpener>();
        m_PreviousOpener = rt::UrlOpener::install(m_Opener);
        m_Extension = std::make_shared<rt::FakeSocialShareExtension>();
        rt::SocialShareExtension::install(m_Extension);
        // The Facebook state is static and would carry over between tests, so it is reset both
        // here and in TearDown.
        managers::ios::FacebookManager::reset();
    }
    void TearDown() override {
        DialogManager::reset();
        managers::ios::FacebookManager::reset();
        rt::SocialShareExtension::install(nullptr);
        rt::UrlOpener::install(m_PreviousOpener);
        // A global that one of the tests fills; emptied here so that later tests do not resolve
        // links against it.
        game::Globals::SERVER_DEV_CDNS.clear();
        EconomyDialogsFixture::TearDown();
    }
    // The notice as the pet card opens it, drawn once.
    std::shared_ptr<game::hud::dialog::PetShareCompleteDialog> notice(const std::string& url) {
        auto dialog = HudCreationManager::petShareCompleteDialog(url, "https://x.example/b/1");
        HudManager::update();
        return dialog;
    }

    std::shared_ptr<rt::RecordingUrlOpener> m_Opener;
    std::shared_ptr<rt::UrlOpener> m_PreviousOpener;
    std::shared_ptr<rt::FakeSocialShareExtension> m_Extension;
};

// Each case shortens the tag's skill list, makes a new pet from it and checks the values by
// position. The order is the contract with the server, so a value that moves breaks this test even
// if its content is right.
TEST_F(PetShareTest, TheCardsValuesFollowTheServicesOrderWithMissingSkillsEmpty) {
    const auto tag = managers::MonsterManager::getTagById(21);
    ASSERT_TRUE(tag && tag->m_Skills && tag->m_Skills->length() == 2);
    // The list belongs to a tag held by the monster manager, not to this test, so it is kept here
    // and put back at the end.
    const auto stored = tag->m_Skills;
    // skills is how many of the tag's skills are kept, enhancement is how much is added to the
    // pet, and percent is the value expected at position 6: 3 gives 30 and 10 gives 100.
    struct Case {
        const char* name;
        size_t skills;
        int32_t enhancement;
        int32_t percent;
    };
    for (const Case& c : {Case{"two skills", 2, 0, 0}, Case{"one skill", 1, 3, 30}, Case{"no skills", 0, 10, 100}}) {
        SCOPED_TRACE(c.name);
        // Copies the first c.skills ids; for zero the range is empty. The tag was checked to have
        // exactly two, so the end of the range stays within the list.
        std::vector<int32_t> ids(stored->items().begin(), stored->items().begin() + c.skills);
        tag->m_Skills = rt::Vector<int32_t>::create(ids);
        auto pet = m_Player->newPetById(21, 5, rt::Value::null(), "", rt::Value::null());
        ASSERT_TRUE(pet);
        if (c.enhancement)
            pet->incCrystalEnhancement(c.enhancement);
        const std::vector<rt::Value> values = game::hud::petShareParameters(*pet, "Ada");
        // Fatal, because the checks below index up to 17.
        ASSERT_EQ(values.size(), 18u);
        // Texts and whole numbers where the service wants them.
        for (size_t index = 0; index < values.size(); ++index) {
            // Position 2 and positions 5 to 12 are numbers, nine in all; the other nine must be
            // texts.
            const bool number = index == 2 || (index >= 5 && index <= 12);
            EXPECT_EQ(values[index].isNumber(), number) << index;
            EXPECT_EQ(values[index].isString(), !number) << index;
        }
        EXPECT_EQ(values[0], rt::Value("Ada"));
        EXPECT_EQ(values[1], rt::Value(pet->petName()));
        EXPECT_EQ(values[2].toInt32(), pet->getIndex());
        // rfind from position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(values[3].toString().rfind("http", 0), 0u) << values[3].toString();
        EXPECT_EQ(values[6].toInt32(), c.percent);
        EXPECT_EQ(values[7].toInt32(), 5);
        // The power is sent as a whole number, with its fraction cut off and not rounded.
        EXPECT_EQ(values[8].toNumber(), std::trunc(pet->power()));
        const auto& skills = pet->getSkills();
        // A pet without skills may have no list at all, which counts as zero here.
        ASSERT_EQ(skills ? skills->size() : 0u, c.skills);
        // Each slot takes two places, name then description: slot 0 uses 13 and 14, slot 1 uses 15
        // and 16. A missing skill leaves empty texts, so the rarity stays at 17.
        for (size_t slot = 0; slot < 2; ++slot) {
            const bool present = slot < c.skills;
            EXPECT_EQ(values[13 + 2 * slot], rt::Value(present ? (*skills)[slot]->name() : std::string()));
            EXPECT_EQ(values[14 + 2 * slot], rt::Value(present ? (*skills)[slot]->description() : std::string()));
        }
        EXPECT_EQ(values[17], rt::Value(pet->getRarityName()));
    }
    tag->m_Skills = stored;
}

TEST_F(PetShareTest, OnlyAReplyOfThreeLinkTextsOpensTheLinksAndTheWaitEndsEitherWay) {
    // Builds a reply in the server's shape: an object comes first and the links follow from
    // position 1. Three links therefore make four entries, and the case called "two entries" has
    // the object and one link.
    const auto entry = [](std::vector<rt::Value> values) {
        auto array = rt::Array::create();
        array->push(rt::Value(rt::Object::create()));
        for (auto& value : values)
            array->push(std::move(value));
        return array;
    };
    struct Case {
        const char* name;
        rt::ArrayPtr reply;
        bool opens;
    };
    // The second case has the right length and three texts, yet must not open: a failure message
    // and two empty texts are not links.
    const std::vector<Case> cases = {
        {"the three links", entry({rt::Value("c"), rt::Value("p"), rt::Value("i")}), true},
        {"the server made none", entry({rt::Value("Failed to get url"), rt::Value(""), rt::Value("")}), false},
        {"two entries", entry({rt::Value("c")}), false},
        {"a link not a text", entry({rt::Value(5), rt::Value("p"), rt::Value("i")}), false},
        {"no reply", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogManager::reset();
        // Puts up the wait the card would be showing. An empty loading summary afterwards proves
        // that showBeastLink() ended it, for a refused or null reply too.
        HudManager::startLoading(game::hud::dialog::PetInfoDialog::kShareLoadingKey, true);
        game::hud::dialog::PetInfoDialog::showBeastLink(c.reply);
        HudManager::update();
        EXPECT_EQ(HudManager::loadingSummary(), "");
        const auto dialogs = DialogManager::queueSnapshot();
        const bool opened = std::any_of(dialogs.begin(), dialogs.end(), [](const auto& dialog) {
            return std::dynamic_pointer_cast<game::hud::dialog::PetShareCompleteDialog>(dialog) != nullptr;
        });
        EXPECT_EQ(opened, c.opens);
    }
}

TEST_F(PetShareTest, TheNoticeOpensOnlyAWebPageOnceAndGreysThePostWhileSignedOut) {
    game::Globals::SERVER_DEV_CDNS = {"https://cdn.example/"};
    struct Case {
        const char* url;
        // Null means that the address must be refused: no page opens and one line is logged.
        const char* opened;
    };
    const std::vector<Case> cases = {
        {"https://x.example/p/1", "https://x.example/p/1"},
        {"http://x.example/p/2", "http://x.example/p/2"},
        {"/cards/p/3", "https://cdn.example/cards/p/3"},
        {"javascript:alert(1)", nullptr},
        {"ftp://x.example/p/1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        DialogManager::reset();
        m_Opener->m_Opened.clear();
        // Cleared with the opened pages, so that each case counts only its own.
        m_LogLines.clear();
        auto dialog = notice(c.url);
        ASSERT_TRUE(dialog && dialog->viewButton() && dialog->postButton());
        EXPECT_EQ(dialog->m_DialogFlag, game::hud::dialog::Dialog::kDialogFlagHaveBlackBackground);
        EXPECT_EQ(text(*dialog, "title"), LocalizationManager::msg("share_pet_ready_title"));
        EXPECT_EQ(text(*dialog, "info"), LocalizationManager::msg("share_pet_ready_text"));
        // If the lookup handed back the bare key, the comparison above would still hold; this one
        // would not.
        EXPECT_NE(text(*dialog, "title"), "share_pet_ready_title");
        ASSERT_NO_FATAL_FAILURE(tap(*dialog, "view"));
        EXPECT_EQ(m_Opener->m_Opened, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        EXPECT_EQ(logLinesWith("PetShareCompleteDialog").size(), c.opened ? 0u : 1u);
        // Not signed in to Facebook: the post button is greyed and a tap posts nothing.
        EXPECT_FALSE(dialog->postButton()->m_ButtonEnabled);
        ASSERT_NO_FATAL_FAILURE(tap(*dialog, "post"));
        EXPECT_TRUE(m_Extension->shares.empty());
        // The tap does not start a sign-in either.
        EXPECT_EQ(m_Extension->count("authenticateWithFacebook " + std::string(managers::ios::FacebookManager::kPermissions)), 0);
    }
}

TEST_F(PetShareTest, ASignedInPlayerPostsTheCardOnceAndOnlyAFinishedPostEndsIt) {
    // Both sides have to agree that the player is signed in: the manager's flag and the
    // extension's answer.
    managers::ios::FacebookManager::s_LoggedIn = true;
    m_Extension->authenticated = true;
    using Event = rt::SocialShareEvent;
    // Each answer gets a new notice. Canceled and failed leave the post button enabled, while
    // finished disables it and brings up the info dialog.
    for (const std::string_view answer : {Event::kDialogCanceled, Event::kDialogFailed, Event::kDialogFinished}) {
        SCOPED_TRACE(std::string(answer));
        DialogManager::reset();
        m_Extension->shares.clear();
        auto dialog = notice("https://x.example/p/1");
        ASSERT_TRUE(dialog && dialog->postButton());
        ASSERT_TRUE(dialog->postButton()->m_ButtonEnabled);
        ASSERT_NO_FATAL_FAILURE(tap(*dialog, "post"));
        ASSERT_EQ(m_Extension->shares.size(), 1u);
        EXPECT_EQ(m_Extension->shares[0].link, "https://x.example/b/1");
        m_Extension->deliver(answer);
        HudManager::update();
        const bool finished = answer == Event::kDialogFinished;
        EXPECT_EQ(dialog->postButton()->m_ButtonEnabled, !finished);
        // The cast gives null when the active dialog is of another type, so the same line shows
        // that a canceled or failed post brings no such message to the front.
        const auto* front = dynamic_cast<game::hud::dialog::InfoDialog*>(DialogManager::getActive());
        EXPECT_EQ(front != nullptr, finished);
        if (front) {
            EXPECT_EQ(front->infoTitle(), LocalizationManager::msg("share_wall_post_complete_title"));
            EXPECT_EQ(front->infoText(), LocalizationManager::msg("share_wall_post_complete_info"));
        }
        // Once finished, a second tap posts nothing; before, the player may try again.
        m_Extension->shares.clear();
        ASSERT_NO_FATAL_FAILURE(tap(*dialog, "post"));
        EXPECT_EQ(m_Extension->shares.size(), finished ? 0u : 1u);
        // Ends the second post made after a canceled or failed answer, so the next round does not
        // begin with one still waiting.
        m_Extension->deliver(Event::kDialogCanceled);
    }
}

} // namespace
} // namespace vex::test

#endif
