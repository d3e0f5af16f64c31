// The administrator's title tool over the bundled art and the content's
// titles: the sample and rows it opens on, a choice, give and strip (what
// they queue, the cached summary, the close), and a non-administrator's press.

#include "game/hud/MemberOptionsFixture.h"
#include "game/hud/chat/AdminPlayerTitleDialog.h"
#include "game/hud/chat/PlayerTitleScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/geom/ColorTransform.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::ButtonElement;
using game::hud::HudManager;
using game::hud::dialog::AdminPlayerTitleDialog;

// Drives the title dialog for player 900002 through button presses and reads back what it queued,
// what the cached summary holds and how often its close callback ran. SetUp makes the local player
// an administrator and caches a summary with title 2, open() builds the dialog from that state,
// and press() acts on its buttons. The helpers list() and shades() read m_Dialog, so they need
// open() first. The sent lines, service calls and cached summary outlive a dialog, so a test that
// opens several has to put them back between rounds.
class AdminTitleDialogTest : public MemberOptionsFixture {
protected:
    void SetUp() override {
        MemberOptionsFixture::SetUp();
        m_Local->m_PlayerType = game::Player::kPlayerTypeAdmin;
        // The service's flag is separate from the local player's type above. The give and strip
        // cases clear this flag alone and then expect nothing to be sent.
        services().m_IsAdmin = true;
        // The author's summary as a lookup leaves it: title 2.
        auto players = rt::Array::create();
        auto author = rt::Object::create();
        author->set("player_id", rt::Value(900002));
        author->set("username", rt::Value("Brisa"));
        author->set("playerTitle", rt::Value(2));
        players->push(rt::Value(author));
        managers::PlayerInfoManager::playerInfosFromArray(players);
    }
    void TearDown() override {
        // A test may already have closed the dialog, so it is closed here only when still open.
        // This comes before the base TearDown, while the HUD the dialog belongs to is still up.
        if (m_Dialog && !m_Dialog->isClosed())
            m_Dialog->close();
        m_Dialog.reset();
        MemberOptionsFixture::TearDown();
    }

    AdminPlayerTitleDialog& open() {
        // The callback captures the fixture and counts closes in m_Closes, so a test can tell one
        // close from two.
        m_Dialog = game::hud::HudCreationManager::adminTitleDialog(
            900002, [this](const std::vector<rt::Value>&) { ++m_Closes; });
        EXPECT_TRUE(m_Dialog);
        HudManager::update();
        return *m_Dialog;
    }
    std::shared_ptr<game::hud::PlayerTitleScrollCollection> list() const { return m_Dialog->titleList(); }
    // A row counts as greyed when its display carries at least one filter; which filter it is does
    // not matter here.
    static bool greyed(const ButtonElement& button) { return !button.getDisplay()->filters().empty(); }
    // Gives one letter per row in list order, so three rows with the middle one chosen read "gng".
    std::string shades() const {
        std::string seen;
        for (const auto& button : list()->buttons())
            seen += greyed(*button) ? 'g' : 'n';
        return seen;
    }
    // Presses follow each other at once, so the click lock is cleared before each one. A failed
    // ASSERT returns from this helper only, and the calling test carries on.
    static void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        ButtonElement::resetClickLock();
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        HudManager::update();
    }
    // A missing summary gives -100, which cannot be mistaken for the -1 a strip leaves or for a
    // title's index.
    static int32_t cachedTitle() {
        const auto info = managers::PlayerInfoManager::findCached(900002);
        return info ? info->m_PlayerTitle : -100;
    }
    // The search text with its trailing space occurs in both "dubPlayerTitle [" and
    // "stripPlayerTitle [", so one filter catches give and strip alike.
    std::vector<std::string> titleSends() const {
        std::vector<std::string> found;
        for (const std::string& sent : m_Sent)
            if (sent.find("PlayerTitle ") != std::string::npos)
                found.push_back(sent);
        return found;
    }
    std::vector<std::string> keepExtendedCalls() {
        std::vector<std::string> found;
        for (const std::string& call : services().m_Calls)
            if (call.rfind("chatKeepExtended", 0) == 0)
                found.push_back(call);
        return found;
    }

    std::shared_ptr<AdminPlayerTitleDialog> m_Dialog;
    int m_Closes = 0;
};

// Starts from the cached title 2, which is the second row, then chooses the third and the first
// row. Row positions count from 0 and title indexes from 1, so buttons[2] stands for title 3.
TEST_F(AdminTitleDialogTest, OpensOnThePlayersTitleAndAChoiceMovesTheSample) {
    auto& tool = open();
    ASSERT_TRUE(list() && tool.sampleTitle() && tool.playerName() && tool.background());
    EXPECT_EQ(tool.playerName()->getText(), "Brisa");
    EXPECT_EQ(tool.getTitleIndex(), 2);
    EXPECT_EQ(tool.sampleTitle()->getText(), "Champion");
    const auto& buttons = list()->buttons();
    ASSERT_EQ(buttons.size(), managers::PlayerTitleManager::getPlayerTitles().size());
    // The shade strings and the fixed row numbers below rely on there being exactly three titles.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(shades(), "gng");
    EXPECT_EQ(list()->selectedButton(), buttons[1]);
    for (size_t row = 0; row < buttons.size(); ++row) {
        EXPECT_DOUBLE_EQ(buttons[row]->getDisplay()->height(), 30) << row;
        // Rows 30 high at steps of 42 leave a gap of 12, so the third row sits at 84.
        EXPECT_DOUBLE_EQ(buttons[row]->getDisplay()->y(), row * 42.0) << row;
        const auto text = std::dynamic_pointer_cast<game::hud::HudText>(buttons[row]->getChildElementByName("title"));
        ASSERT_TRUE(text) << row;
        EXPECT_EQ(text->getText(), managers::PlayerTitleManager::getPlayerTitles()[row]->getTitle());
    }
    // Held by value, so the presses below cannot change what is compared against.
    const rt::ColorTransform before = tool.background()->colorTransform();

    // Warlord: its colour; multipliers alone make no background transform, so the background stays.
    press(buttons[2]);
    EXPECT_EQ(shades(), "ggn");
    EXPECT_EQ(tool.getTitleIndex(), 3);
    EXPECT_EQ(tool.sampleTitle()->getText(), "Warlord");
    EXPECT_EQ(tool.sampleTitle()->textField()->textColor(), 0xFF4444u);
    EXPECT_EQ(tool.background()->colorTransform().redOffset, before.redOffset);
    // Tamer: its colour and its background transform.
    press(buttons[0]);
    EXPECT_EQ(shades(), "ngg");
    EXPECT_EQ(tool.getTitleIndex(), 1);
    const auto tamer = managers::PlayerTitleManager::getPlayerTitle(1);
    ASSERT_TRUE(tamer && tamer->getBackgroundColor());
    EXPECT_EQ(tool.sampleTitle()->textField()->textColor(), tamer->getTextColor());
    EXPECT_DOUBLE_EQ(tool.background()->colorTransform().redOffset, tamer->getBackgroundColor()->redOffset);
    EXPECT_DOUBLE_EQ(tool.background()->colorTransform().greenOffset, tamer->getBackgroundColor()->greenOffset);
    EXPECT_TRUE(titleSends().empty()) << "a choice sends nothing";
}

TEST_F(AdminTitleDialogTest, GiveAndStripQueueTheirServiceOnceSetTheSummaryAndClose) {
    struct Case {
        const char* name;
        bool admin;
        bool give;
        std::vector<std::string> sends;
        int32_t title;
    };
    // The last two cases expect the starting title 2 to survive, while the dialog still closes and
    // still calls back.
    for (const Case& c : {
             Case{"give Warlord", true, true, {"dubPlayerTitle [900002,3]"}, 3},
             Case{"strip", true, false, {"stripPlayerTitle [900002]"}, -1},
             Case{"a non-administrator's give", false, true, {}, 2},
             Case{"a non-administrator's strip", false, false, {}, 2},
         }) {
        SCOPED_TRACE(c.name);
        // The case before may have left 3 or -1 in the shared summary, so it goes back to 2 before
        // the dialog reads it.
        managers::PlayerInfoManager::findCached(900002)->m_PlayerTitle = 2;
        m_Sent.clear();
        services().m_Calls.clear();
        m_Closes = 0;
        // The dialog is opened and a row chosen as an administrator, and the right is withdrawn
        // just before the press. That tests the check made at the press itself, not one made on
        // opening.
        services().m_IsAdmin = true;
        auto& tool = open();
        ASSERT_TRUE(list());
        press(list()->buttons()[2]);
        services().m_IsAdmin = c.admin;
        press(c.give ? tool.giveButton() : tool.removeButton());
        EXPECT_EQ(titleSends(), c.sends);
        EXPECT_EQ(cachedTitle(), c.title);
        EXPECT_TRUE(tool.isClosed());
        EXPECT_EQ(m_Closes, 1);
        // Comparing the whole list also fails when the call is made twice in one close.
        EXPECT_EQ(keepExtendedCalls(), std::vector<std::string>{"chatKeepExtended false"});
        // Releases this round's dialog before the next open(); the reference taken from open()
        // must not be used after this.
        m_Dialog.reset();
    }
}

// A summary with title 0 matches no row, so the index is -1, all three rows are greyed and the
// sample is empty. Giving in that state still sends, and the summary ends at -1, as it does after
// a strip.
TEST_F(AdminTitleDialogTest, GivingWithNoTitleChosenSendsMinusOne) {
    managers::PlayerInfoManager::findCached(900002)->m_PlayerTitle = 0;
    auto& tool = open();
    EXPECT_EQ(tool.getTitleIndex(), -1);
    EXPECT_EQ(shades(), "ggg");
    EXPECT_EQ(tool.sampleTitle()->getText().empty(), true);
    press(tool.giveButton());
    EXPECT_EQ(titleSends(), std::vector<std::string>{"dubPlayerTitle [900002,-1]"});
    EXPECT_EQ(cachedTitle(), -1);
}

TEST_F(AdminTitleDialogTest, ArtWithoutItsPartsStillOpensAndCloses) {
    auto bare = rt::Sprite::create();
    // Created directly and not through open(), so that a sprite without children can serve as the
    // art. The list and the button are then null, but the chosen title still comes from the
    // summary.
    m_Dialog = game::hud::HudElement::create<AdminPlayerTitleDialog>(bare, 900002, nullptr);
    EXPECT_FALSE(m_Dialog->titleList());
    EXPECT_FALSE(m_Dialog->giveButton());
    EXPECT_EQ(m_Dialog->getTitleIndex(), 2) << "the player's title is still the one chosen";
    m_Dialog->close();
    EXPECT_TRUE(m_Dialog->isClosed());
}

} // namespace

} // namespace vex::test
