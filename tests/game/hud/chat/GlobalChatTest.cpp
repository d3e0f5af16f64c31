// The global chat page over the bundled art: the list's 50 rows in the
// manager's view order, reused by message id; the refresh gate; the rows'
// looks for reported, muted, own and system messages; the options popup a
// tap on a row's options button toggles, its buttons by role and its
// actions; the input line.

#include "game/hud/MemberOptionsFixture.h"
#include "game/campaign/GameCampaignView.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/chat/AdminGiftDialog.h"
#include "game/hud/chat/GlobalChatBindings.h"
#include "game/hud/chat/GlobalChatOptions.h"
#include "game/hud/chat/GlobalChatPanel.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "game/hud/chat/GlobalChatScrollItem.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/chat/AdminPlayerTitleDialog.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "game/player/PlayerServices.h"
#include "game/session/SocialBindings.h"
#include "managers/combat/CampaignView.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/SocialServices.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/image/BitmapData.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::GlobalChatOptions;
using game::hud::GlobalChatPanel;
using game::hud::GlobalChatScrollCollection;
using game::hud::GlobalChatScrollItem;
using game::hud::HudManager;
using managers::GlobalChatManager;
using managers::vo::GlobalChatMessageVO;

// The fixed present of these tests: messages are dated by subtracting from it, so a larger
// subtraction means an older message. With kGlobalChatNow - 5 and kGlobalChatNow - 2 the second is
// the newer one and takes the upper row.
constexpr double kGlobalChatNow = 1000000;

// One message as a test writes it, before deliver() turns it into a reply object. The field order
// matters because the tests fill it by position; flags comes last so that it can be left out,
// which means nobody has flagged the message.
struct GlobalLine {
    int32_t id;
    int32_t type;
    int32_t author;
    double time;
    std::string content;
    int32_t flags = 0;
};

// The game's binding of the player's mute list to the chat.
class GlobalChatPlayerServices : public game::PlayerServices {
public:
    void globalChatMutePlayer(int32_t playerId) override { GlobalChatManager::mutePlayer(playerId); }
    void globalChatUnmutePlayer(int32_t playerId) override { GlobalChatManager::unmutePlayer(playerId); }
};

// Puts a real panel over the real GlobalChatManager, whose state is static, so each test has to
// start from a reset manager and leave one behind. Tests feed messages through deliver(), build
// the page through page(), and read rows through list(). Most changes reach the display at
// HudManager::update(), so the helpers that build, tap or press end with one.
class GlobalChatTest : public MemberOptionsFixture {
protected:
    void SetUp() override {
        MemberOptionsFixture::SetUp();
        game::installSocialBindings();
        // install() hands back the services it replaces, which are kept for TearDown. With the
        // chat's own services in place, a mute made on the local player reaches the manager and
        // thus the rows.
        m_PreviousPlayerServices = game::PlayerServices::install(std::make_shared<GlobalChatPlayerServices>());
        game::hud::HudVariableManager::init();
        GlobalChatManager::reset();
        GlobalChatManager::init();
        // Set after init() and before a test delivers anything, so that every test reads the same
        // language's chat.
        GlobalChatManager::setChatLanguage("en");
        m_PreviousView = managers::CampaignView::install(std::make_shared<game::campaign::GameCampaignView>());
    }
    void TearDown() override {
        // Work still queued for the display runs while the page, the manager and the services are
        // in place.
        HudManager::update();
        if (m_Page)
            m_Page->cleanup();
        // The page goes before the manager is reset and before the services are put back, since
        // its rows and its list use both. The null check above covers tests that dropped the page
        // themselves.
        m_Page.reset();
        GlobalChatManager::reset();
        managers::CampaignView::install(m_PreviousView);
        game::PlayerServices::install(m_PreviousPlayerServices);
        managers::SocialServices::install(nullptr);
        MemberOptionsFixture::TearDown();
    }

    // A reply of "getGlobalChatMessages" merged as the manager merges it.
    static void deliver(const std::vector<GlobalLine>& lines) {
        auto list = rt::Array::create();
        for (const GlobalLine& line : lines) {
            auto object = rt::Object::create();
            object->set("id", rt::Value(line.id));
            object->set("type", rt::Value(line.type));
            object->set("authorId", rt::Value(line.author));
            object->set("authorName", rt::Value("A" + std::to_string(line.author)));
            object->set("content", rt::Value(line.content));
            object->set("creationTime", rt::Value(line.time));
            object->set("flagCount", rt::Value(line.flags));
            list->push(rt::Value(object));
        }
        auto reply = rt::Array::create();
        reply->push(rt::Value(true));
        reply->push(rt::Value(list));
        GlobalChatManager::onGetMessagesComplete(nullptr, reply);
    }

    // Ids 1 to 60 by three authors in turn, ten seconds apart; 5 and 9
    // sticky; 30 written at 31's time.
    static std::vector<GlobalLine> sixty() {
        std::vector<GlobalLine> lines;
        for (int32_t id = 1; id <= 60; ++id) {
            const int32_t type = id == 5 || id == 9 ? GlobalChatMessageVO::kMessageTypeSticky
                                                    : GlobalChatMessageVO::kMessageTypeChat;
            lines.push_back({id, type, 900001 + (id % 3), kGlobalChatNow - 1000 + (id == 30 ? 31 : id) * 10,
                             "m" + std::to_string(id)});
        }
        return lines;
    }

    // Builds the page on first use and returns the same one afterwards. Enabling is separate so
    // that list() can reach the page without switching it on again; a call with the default
    // argument enables it each time.
    GlobalChatPanel& page(bool enabled = true) {
        if (!m_Page) {
            auto art = place("GlobalChatWindowMC", 0, 0, "globalChatPage");
            m_Page = game::hud::HudElement::create<GlobalChatPanel>(art, nullptr);
            // The dialogs stay above the page, as the game's layers keep them.
            runtime().stage().addChild(m_Display);
            HudManager::update();
        }
        if (enabled) {
            m_Page->enable();
            HudManager::update();
        }
        return *m_Page;
    }
    // The page left and built again, as a player leaving the chat and coming
    // back: a newer message arrives meanwhile, so the rows are made anew.
    void rebuildPage(int32_t newId) {
        if (m_Page)
            m_Page->cleanup();
        m_Page.reset();
        HudManager::update();
        deliver({{newId, GlobalChatMessageVO::kMessageTypeChat, 900002, kGlobalChatNow - 1, "later"}});
        page();
    }
    // Creates the page if there is none, but leaves it disabled in that case. After a clean-up of
    // the page, a test must drop m_Page before it calls this again.
    GlobalChatScrollCollection& list() { return *page(false).chatLog(); }

    // The message ids from the top row down, read from the rows themselves and not from the
    // manager, so a test sees what the list really holds.
    std::vector<int32_t> shownIds() {
        std::vector<int32_t> ids;
        for (const auto& row : list().rows())
            ids.push_back(row->message()->m_Id);
        return ids;
    }

    // The service name is matched with the space after it, at the very start of the text, so a
    // longer service name with the same beginning is not counted. A found entry looks like
    // "flagGlobalChatMessage [1]".
    std::vector<std::string> sendsOf(std::string_view service) const {
        std::vector<std::string> found;
        for (const std::string& sent : m_Sent)
            if (sent.rfind(std::string(service) + " ", 0) == 0)
                found.push_back(sent);
        return found;
    }
    // The messages sent, each checked for its request id (128 bits as hex, last), shown without it.
    std::vector<std::string> postsOf(std::string_view service) const {
        static const std::regex kRequestId(",\"[0-9a-f]{32}\"\\]$");
        std::vector<std::string> found;
        for (const std::string& sent : sendsOf(service)) {
            EXPECT_TRUE(std::regex_search(sent, kRequestId)) << sent;
            // The id differs from send to send, so it is cut off to let tests compare whole texts:
            // ["hi","<32 hex digits>"] becomes ["hi"]. An entry without an id fails the
            // expectation above and is kept unchanged.
            found.push_back(std::regex_replace(sent, kRequestId, "]"));
        }
        return found;
    }

    // The recorded calls that hold the chat extended or let it go, in the order made. Their
    // argument is part of the text, so "chatKeepExtended true" followed by "chatKeepExtended
    // false" is a hold that was released.
    std::vector<std::string> keepExtendedCalls() {
        std::vector<std::string> found;
        for (const std::string& call : services().m_Calls)
            if (call.rfind("chatKeepExtended", 0) == 0)
                found.push_back(call);
        return found;
    }

    static bool darkened(const GlobalChatScrollItem& row) {
        return GlobalChatScrollCollection::isDarkened(*row.getDisplay());
    }

    // A tap on the row's options button, as a player taps it.
    void tapOptions(int32_t messageId) {
        const auto row = list().getGlobalChatScrollItem(messageId);
        ASSERT_TRUE(row && row->optionsButton());
        const auto& button = row->optionsButton();
        // The button's position is in its parent's coordinates, so the parent converts it to the
        // stage. The 12 and 6 move the point off the button's origin and onto its face.
        const rt::Point at = button->parent()->localToGlobal(rt::Point(button->x() + 12, button->y() + 6));
        runtime().tap(at.x, at.y);
        HudManager::update();
    }

    // The popup object outlives its closing: after it is hidden it can still be asked for its
    // visibility. Whether it is open is told by globalChatOptionsId(), which is -1 when closed and
    // the author's id when open.
    GlobalChatOptions& popup() {
        EXPECT_TRUE(list().globalChatOptions());
        return *list().globalChatOptions();
    }

    // Presses by art class and returns what the press met, so a test can tell a press that worked
    // from a covered or hidden button. The click lock is cleared first, which keeps an earlier
    // press in the same test from affecting this one. An absent button is reported and counts as
    // Hidden.
    game::hud::ButtonElement::PlayerPress pressPopup(std::string_view artClass) {
        game::hud::ButtonElement::resetClickLock();
        const auto button = popup().button(artClass);
        EXPECT_TRUE(button) << artClass;
        const auto press = button ? button->pressAsPlayer() : game::hud::ButtonElement::PlayerPress::Hidden;
        HudManager::update();
        return press;
    }

    // The class names in the order the popup lists its shown buttons, so comparing them checks the
    // order as well as the choice.
    std::vector<std::string> shownClasses() {
        std::vector<std::string> names;
        for (const auto& button : popup().shownButtons())
            names.push_back(button->getDisplay()->qualifiedClassName());
        return names;
    }

    // Null until page() builds it, and null again after rebuildPage() or a test has dropped it.
    std::shared_ptr<GlobalChatPanel> m_Page;
    // What SetUp replaced, held so that TearDown can install it again for the tests that follow.
    std::shared_ptr<game::PlayerServices> m_PreviousPlayerServices;
    std::shared_ptr<managers::CampaignView> m_PreviousView;
};

TEST_F(GlobalChatTest, FiftyRowsInViewOrderReusedByMessageId) {
    deliver(sixty());
    page();
    // Sticky messages lead, the newer first, then chat from new to old: 2 sticky rows and the 48
    // ids from 60 down to 13 make 50. Ids 30 and 31 share a time, and the higher id comes first.
    std::vector<int32_t> expected = {9, 5};
    for (int32_t id = 60; id >= 13; --id)
        expected.push_back(id);
    EXPECT_EQ(shownIds(), expected);
    EXPECT_EQ(list().counts().made, 50);
    EXPECT_EQ(list().counts().layouts, 1);
    // Drawing the rows is what counts the messages as viewed; no call here does it explicitly.
    EXPECT_FALSE(GlobalChatManager::hasUnviewedMessages());

    // A newer message pushes the oldest shown out: only its row goes.
    const auto before = list().rows();
    const auto beforeIds = shownIds();
    deliver({{61, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow, "new"}});
    HudManager::update();
    // Index 2 is the first place below the two sticky rows, so even the newest chat message does
    // not pass them. Id 13, the last, falls out to keep the count at 50.
    expected.insert(expected.begin() + 2, 61);
    expected.pop_back();
    EXPECT_EQ(shownIds(), expected);
    EXPECT_EQ(list().counts().made, 51);
    EXPECT_EQ(list().counts().removed, 1);
    // Stops one short of the end because the last row is the one removed. The other 49 must be the
    // very same objects, found by message id although their places have shifted; made rising only
    // from 50 to 51 says the same.
    for (size_t index = 0; index + 1 < before.size(); ++index)
        EXPECT_EQ(list().getGlobalChatScrollItem(beforeIds[index]), before[index]) << beforeIds[index];
    EXPECT_EQ(beforeIds.back(), 13);
    EXPECT_TRUE(before.back()->isCleanedUp());
}

TEST_F(GlobalChatTest, TheRefreshGate) {
    deliver({{1, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 5, "hi"}});
    auto& chat = page();
    const auto counts = list().counts();
    // Nothing unviewed, no room change: a redraw touches no row.
    chat.updateDisplay();
    HudManager::update();
    EXPECT_EQ(list().counts().made, counts.made);
    EXPECT_EQ(list().counts().layouts, counts.layouts);

    // New messages: drawn, counted viewed.
    deliver({{2, GlobalChatMessageVO::kMessageTypeChat, 900002, kGlobalChatNow - 2, "more"}});
    ASSERT_TRUE(GlobalChatManager::hasUnviewedMessages());
    HudManager::update();
    EXPECT_EQ(shownIds(), (std::vector<int32_t>{2, 1}));
    EXPECT_FALSE(GlobalChatManager::hasUnviewedMessages());
    EXPECT_EQ(GlobalChatManager::numNewMessages(), 0);
}

TEST_F(GlobalChatTest, LayoutGapTimesTheUiScaleAndTheEndKeptWhenRowsGo) {
    // Set before the page is built, so the list and its rows are made at this scale.
    game::Globals::s_GlobalScale = 2;
    deliver(sixty());
    page();
    const auto rows = list().rows();
    ASSERT_EQ(rows.size(), 50u);
    // Every row gets one forced height, which makes the expected positions independent of the
    // font. The forced height alone does not move the rows, so a new layout is requested next.
    for (const auto& row : rows)
        row->getDisplay()->setHeight(60);
    list().setNeedsReposition();
    HudManager::update();
    EXPECT_EQ(rows[0]->getDisplay()->y(), 0);
    // The step is the row's height of 60 plus a gap of 12 times the scale of 2, so 60 + 24 = 84,
    // and the third row starts at twice that.
    EXPECT_EQ(rows[1]->getDisplay()->y(), 84);
    EXPECT_EQ(rows[2]->getDisplay()->y(), 168);

    // Scrolled to the end, then most rows go: the list shows its (new) end.
    list().scrollByValue(1e6);
    const double end = list().scrollPosition();
    ASSERT_LT(end, -1000);
    // The first three messages of the current list, so their rows can stay while the other 47 go.
    GlobalChatScrollCollection::MessageList few(list().messageList().begin(), list().messageList().begin() + 3);
    list().setMessageList(&few);
    HudManager::update();
    EXPECT_LT(list().scrollLimit(), 1) << "three rows fit the window";
    // The old position lies far past the new content and would show an empty window. It has to be
    // pulled back to the new end, which for three rows is practically the top, so the first row is
    // at about 0.
    EXPECT_DOUBLE_EQ(list().scrollPosition(), -list().scrollLimit());
    EXPECT_NEAR(list().rows()[0]->getDisplay()->y(), 0, 1);
}

// Follows the list the manager holds as open: none before a page exists, this one while it does,
// none after its clean-up.
TEST_F(GlobalChatTest, TheListIsTheManagersOpenCollectionUntilItsCleanUp) {
    EXPECT_FALSE(GlobalChatScrollCollection::s_CurrentCollection());
    page(false);
    EXPECT_EQ(GlobalChatScrollCollection::s_CurrentCollection().get(), &list());
    m_Page->cleanup();
    EXPECT_FALSE(GlobalChatScrollCollection::s_CurrentCollection());
    // Checked while the test still holds the page: the clean-up itself has to release the list,
    // not the later destruction of the panel.
    EXPECT_TRUE(GlobalChatManager::s_CurrentCollection.expired());
    m_Page.reset();
}

TEST_F(GlobalChatTest, RowStatesInOrder) {
    const std::string report = managers::LocalizationManager::msg("report_message");
    const std::string muted = managers::LocalizationManager::msg("muted_player");
    // msg() is compared with its own key because an untranslated key would make the later text
    // comparisons pass without any real text.
    ASSERT_NE(report, "report_message") << "a raw key on screen";
    ASSERT_NE(muted, "muted_player");
    // Both are done before the messages arrive, so the rows are built with these states and not
    // changed into them later.
    m_Local->reportGlobalChatMessage(2, nullptr);
    m_Local->mutePlayer(900003);
    // What one message should look like: its text, whether the row is dark, and whether the
    // options button and the mascot are visible.
    struct Case {
        GlobalLine line;
        std::string text;
        bool dark;
        bool options;
        bool mascot;
    };
    const int32_t chat = GlobalChatMessageVO::kMessageTypeChat;
    const int32_t system = GlobalChatMessageVO::kMessageTypeSystem;
    // Three flags hide a message behind the report text while two leave it readable. A muted
    // author's row keeps its options button, which is the way to unmute; a reported row, the
    // player's own message (author 42) and a system message have none. System and sticky rows show
    // no mascot.
    const std::vector<Case> cases = {
        {{1, chat, 900001, kGlobalChatNow - 60, "flagged", 3}, report, true, false, true},
        {{2, chat, 900001, kGlobalChatNow - 50, "reported by me"}, report, true, false, true},
        {{3, chat, 900003, kGlobalChatNow - 40, "by a muted author"}, muted, true, true, true},
        {{4, chat, 900001, kGlobalChatNow - 30, "plain", 2}, "plain", false, true, true},
        {{5, chat, 42, kGlobalChatNow - 20, "mine"}, "mine", false, false, true},
        {{6, system, 0, kGlobalChatNow - 10, "DONE"}, managers::LocalizationManager::msg("DONE"), false, false, false},
        {{7, GlobalChatMessageVO::kMessageTypeSticky, 900002, kGlobalChatNow - 5, "pinned"}, "pinned", false, true,
         false},
    };
    std::vector<GlobalLine> lines;
    for (const Case& c : cases)
        lines.push_back(c.line);
    deliver(lines);
    page();
    for (const Case& c : cases) {
        SCOPED_TRACE("message " + std::to_string(c.line.id));
        const auto row = list().getGlobalChatScrollItem(c.line.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->contentText()->getText(), c.text);
        EXPECT_EQ(darkened(*row), c.dark);
        ASSERT_TRUE(row->optionsButton());
        EXPECT_EQ(row->optionsButton()->visible(), c.options);
        ASSERT_TRUE(row->mascot());
        EXPECT_EQ(row->mascot()->visible(), c.mascot);
    }
    // A flagged message carries the limit from now on; a system text stays localised.
    EXPECT_EQ(list().getGlobalChatScrollItem(2)->message()->m_FlagCount, 3);
    EXPECT_NE(list().getGlobalChatScrollItem(6)->message()->m_Content, "DONE");

    // Leaving and coming back: the report still shows.
    rebuildPage(20);
    // The counts belong to the new list and start from zero: the seven messages above and the one
    // added by the rebuild make 8.
    EXPECT_EQ(list().counts().made, 8);
    const auto again = list().getGlobalChatScrollItem(2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->contentText()->getText(), report);
    EXPECT_TRUE(darkened(*again));
    EXPECT_FALSE(again->optionsButton()->visible());

    // Unmuted, the author's message shows the text as received again.
    m_Local->unmutePlayer(900003);
    // The muted text was only shown in place of the message, so the received text has to come back
    // from the message once the mute is gone.
    rebuildPage(21);
    EXPECT_EQ(list().getGlobalChatScrollItem(3)->contentText()->getText(), "by a muted author");
}

TEST_F(GlobalChatTest, TheBackgroundGrowsWithTheText) {
    deliver({{1, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 5, "hi"}});
    page();
    const auto row = list().getGlobalChatScrollItem(1);
    ASSERT_TRUE(row && row->contentText() && row->background());
    ASSERT_NEAR(GlobalChatScrollItem::s_OriginalBackgroundSize, 70, 0.5) << "the bundled row";
    const auto& text = row->contentText()->getDisplay();
    ASSERT_EQ(text->y(), 20);
    struct Case {
        double height;
        double background;
        bool relayout;
    };
    // The background reaches 10 pixels below the text, which starts at 20: 20 + 45 + 10 = 75. For
    // a height of 30 that sum is 60, less than the original 70, so the original size is the lower
    // bound. Growing asks the list for one new layout; going back to the original size does not.
    for (const Case& c : std::vector<Case>{{45, 75, true}, {30, GlobalChatScrollItem::s_OriginalBackgroundSize, false}}) {
        SCOPED_TRACE("text " + std::to_string(c.height) + " high");
        // With automatic sizing on, the field would take its height from its text and the height
        // set next would not hold.
        row->contentText()->textField()->setAutoSize("none");
        text->setHeight(c.height);
        const int32_t layouts = list().counts().layouts;
        // Called directly because the text itself has not changed; this is the step that measures
        // the field and sizes the background.
        row->onSetText(*row->contentText());
        HudManager::update();
        EXPECT_NEAR(row->background()->height(), c.background, 1e-6);
        EXPECT_EQ(list().counts().layouts, layouts + (c.relayout ? 1 : 0));
    }
}

// The picture of a row whose message is markup: its characters drawn in the
// row's own small type and colour, as typed, not as a large red word.
TEST_F(GlobalChatTest, AMessageOfMarkupIsDrawnAsTheCharactersTyped) {
    const std::string typed = "<font size='80' color='#ff0000'>W</font>";
    deliver({{1, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 5, typed},
             {2, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 4, "W"}});
    page();
    // The box around the pixels drawn, both edges included, so columns 10 to 14 are 5 wide. The
    // start values lie the wrong way round, so a picture with nothing in it has width and height
    // 0, not a huge size.
    struct Ink {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        int red = 0;
        int width() const { return right < left ? 0 : right - left + 1; }
        int height() const { return bottom < top ? 0 : bottom - top + 1; }
    };
    const auto ink = [](rt::DisplayObject& field) {
        constexpr int kWidth = 1200;
        constexpr int kHeight = 400;
        // Starts fully transparent, so whatever has opacity afterwards was drawn by the field. The
        // size leaves room for the whole line, so the measured box is not cut at the picture's
        // edge.
        auto picture = rt::BitmapData::create(kWidth, kHeight, true, 0x00000000);
        picture->draw(field);
        Ink found;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t pixel = picture->getPixel32(x, y);
                // Pixels less than a quarter opaque are skipped, so the faint edges of smoothed
                // letters do not widen the box.
                if ((pixel >> 24) < 0x40)
                    continue;
                found.left = std::min(found.left, x);
                found.right = std::max(found.right, x);
                found.top = std::min(found.top, y);
                found.bottom = std::max(found.bottom, y);
                const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
                // Counts clearly red pixels only: red above 192 with green and blue below 96.
                // White or grey text has three similar channels and cannot meet this.
                if (r > 0xC0 && g < 0x60 && b < 0x60)
                    ++found.red;
            }
        }
        return found;
    };
    const auto marked = list().getGlobalChatScrollItem(1);
    const auto plain = list().getGlobalChatScrollItem(2);
    ASSERT_TRUE(marked && marked->contentText() && plain && plain->contentText());
    // The field holds the tags as plain characters; had they been read as markup, the text would
    // be just "W".
    EXPECT_EQ(marked->contentText()->textField()->text(), typed);
    const Ink markup = ink(*marked->contentText()->getDisplay());
    const Ink letter = ink(*plain->contentText()->getDisplay());
    ASSERT_GT(letter.height(), 0) << "the plain row draws its letter";
    ASSERT_GT(markup.height(), 0);
    EXPECT_EQ(markup.red, 0) << "not in the markup's colour";
    EXPECT_EQ(letter.red, 0);
    // Every character drawn: far wider than the one letter, a line or two of
    // the row's own type high.
    EXPECT_GT(markup.width(), 10 * letter.width());
    EXPECT_LE(markup.height(), 3 * letter.height() + 4);
    EXPECT_LT(markup.height(), 40) << "a letter of size 80 alone is about 60 pixels high";
}

TEST_F(GlobalChatTest, ATitleAppearingOrLeavingAtARedrawMovesTheText) {
    std::shared_ptr<managers::vo::PlayerTitle> title;
    // Takes the first bundled title with an index above 0, so the test does not depend on a
    // particular title. An index of -1 is used further down for a player without one.
    for (const auto& each : managers::PlayerTitleManager::getPlayerTitles())
        if (!title && each && each->m_Index > 0)
            title = each;
    ASSERT_TRUE(title) << "the bundled titles";
    auto summaries = rt::Array::create();
    auto plain = rt::Object::create();
    plain->set("player_id", rt::Value(900001));
    plain->set("username", rt::Value("Brisa"));
    summaries->push(rt::Value(plain));
    // The author's record has to exist before the row is made, since the test changes the title on
    // the row's authorInfo(). The record comes without a title, so the row starts with the title
    // hidden.
    managers::PlayerInfoManager::playerInfosFromArray(summaries);
    deliver({{1, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 5, "hi"}});
    page();
    const auto row = list().getGlobalChatScrollItem(1);
    ASSERT_TRUE(row && row->authorInfo() && row->titleText());
    // The text's place without a title, the base for both checks: it moves down by the title's
    // height when one appears and must return here exactly when it goes, with no drift.
    const double y = row->contentText()->getDisplay()->y();
    EXPECT_FALSE(row->titleText()->getDisplay()->visible());

    row->authorInfo()->m_PlayerTitle = title->m_Index;
    int32_t layouts = list().counts().layouts;
    // Changing the record alone does not touch the row; the redraw compares it with what is shown.
    // Because the row's height changes, the list does exactly one new layout each way.
    row->updateDisplay();
    HudManager::update();
    EXPECT_TRUE(row->titleText()->getDisplay()->visible());
    EXPECT_EQ(row->titleText()->getText(), title->getTitle());
    EXPECT_DOUBLE_EQ(row->contentText()->getDisplay()->y(), y + row->titleText()->getDisplay()->height());
    EXPECT_EQ(list().counts().layouts, layouts + 1);

    row->authorInfo()->m_PlayerTitle = -1;
    layouts = list().counts().layouts;
    row->updateDisplay();
    HudManager::update();
    EXPECT_FALSE(row->titleText()->getDisplay()->visible());
    EXPECT_DOUBLE_EQ(row->contentText()->getDisplay()->y(), y);
    EXPECT_EQ(list().counts().layouts, layouts + 1);
}

TEST_F(GlobalChatTest, PopupButtonsAndBackgroundByRole) {
    struct Case {
        uint32_t type;
        std::vector<std::string> shown;
    };
    // The order of the cases matters: type 1 comes first because its background height is the base
    // for the other two. Type 3 adds the silence button, and type 2 adds the gift and title
    // buttons as well.
    const std::vector<Case> cases = {
        {1, {"ProfilebuttonMC", "ReportButtonMC", "MuteButtonMC"}},
        {3, {"ProfilebuttonMC", "ReportButtonMC", "MuteButtonMC", "SilenceButtonMC"}},
        {2, {"ProfilebuttonMC", "ReportButtonMC", "MuteButtonMC", "SilenceButtonMC", "GiftButtonMC", "TitleButtonMC"}},
    };
    // Not a number until the first case sets it, so a changed case order fails the comparisons, as
    // NaN equals nothing.
    double authored = NAN;
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("player type " + std::to_string(c.type));
        m_Local->m_PlayerType = c.type;
        // The popup takes the role when it is made: a new page per role.
        rebuildPage(id);
        tapOptions(id++);
        ASSERT_EQ(list().globalChatOptionsId(), 900002);
        EXPECT_EQ(shownClasses(), c.shown);
        // The vertical distance between two buttons, positive when the first is lower. It also
        // works for buttons the role hides, since the popup still finds them, so the checks at the
        // end of the loop hold for type 1 too.
        const auto step = [this](std::string_view lower, std::string_view upper) {
            return popup().button(lower)->getDisplay()->y() - popup().button(upper)->getDisplay()->y();
        };
        const double height = popup().background()->height();
        if (c.type == 1)
            authored = height;
        else if (c.type == 3)
            EXPECT_DOUBLE_EQ(height, authored + step("SilenceButtonMC", "ReportButtonMC"));
        else
            EXPECT_DOUBLE_EQ(height, authored + step("SilenceButtonMC", "ReportButtonMC") +
                                         step("GiftButtonMC", "SilenceButtonMC") +
                                         step("TitleButtonMC", "GiftButtonMC"));
        // Each staff button sits one step below the one its step is measured from.
        EXPECT_GT(step("SilenceButtonMC", "ReportButtonMC"), 0);
        EXPECT_GT(step("TitleButtonMC", "GiftButtonMC"), 0);
    }
}

TEST_F(GlobalChatTest, TappingOptionsTogglesMovesAndDarkensTheOtherAuthors) {
    // Reported before it is delivered, so row 4 is built without a visible options button while
    // the other message of the same author keeps its own.
    m_Local->reportGlobalChatMessage(4, nullptr);
    deliver({{1, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 40, "from B"},
             {2, GlobalChatMessageVO::kMessageTypeChat, 900002, kGlobalChatNow - 30, "from C"},
             {3, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 20, "B again"},
             {4, GlobalChatMessageVO::kMessageTypeChat, 900002, kGlobalChatNow - 10, "reported"}});
    page();
    const auto rowB = list().getGlobalChatScrollItem(1);
    const auto rowC = list().getGlobalChatScrollItem(2);
    const auto rowB2 = list().getGlobalChatScrollItem(3);
    ASSERT_TRUE(rowB && rowC && rowB2);
    ASSERT_TRUE(list().isEnabled());

    tapOptions(1);
    // The popup is remembered by author and not by message, so both rows of 900001 stay bright
    // while the other author's rows darken.
    ASSERT_EQ(list().globalChatOptionsId(), 900001);
    EXPECT_TRUE(popup().getDisplay()->visible());
    EXPECT_FALSE(darkened(*rowB));
    EXPECT_FALSE(darkened(*rowB2));
    EXPECT_TRUE(darkened(*rowC));
    EXPECT_FALSE(list().isEnabled()) << "no scrolling while open";
    EXPECT_TRUE(list().isListening());
    EXPECT_TRUE(popup().button("ReportButtonMC")->m_ButtonEnabled);

    // The same author's button again: hidden.
    tapOptions(3);
    EXPECT_EQ(list().globalChatOptionsId(), -1);
    EXPECT_FALSE(popup().getDisplay()->visible());
    EXPECT_FALSE(darkened(*rowC));
    EXPECT_TRUE(list().isEnabled());
    EXPECT_FALSE(list().isListening());

    // Another author's button moves the popup; a reported message greys report.
    tapOptions(1);
    // The tap on another author's button closes nothing in between: the popup stays open, its id
    // changes and the darkening swaps sides.
    tapOptions(2);
    EXPECT_EQ(list().globalChatOptionsId(), 900002);
    EXPECT_TRUE(darkened(*rowB));
    EXPECT_FALSE(darkened(*rowC));
    EXPECT_TRUE(popup().button("ReportButtonMC")->m_ButtonEnabled);
    tapOptions(1);
    // The hidden button does not take the tap, so it counts as a press outside the popup and
    // closes it.
    tapOptions(4);
    EXPECT_EQ(list().globalChatOptionsId(), -1) << "no options button on a reported message";
    // No tap can open the popup on a reported message, so it is opened directly to see its report
    // button disabled.
    list().showGlobalChatOptions(list().getGlobalChatScrollItem(4)->message(), nullptr);
    EXPECT_FALSE(popup().button("ReportButtonMC")->m_ButtonEnabled);

    // A press outside closes it and gives the rows their look back.
    runtime().down(1000, 740);
    runtime().up(1000, 740);
    HudManager::update();
    EXPECT_EQ(list().globalChatOptionsId(), -1);
    EXPECT_FALSE(darkened(*rowB));
    EXPECT_FALSE(darkened(*rowB2));
    EXPECT_TRUE(list().isEnabled());
}

TEST_F(GlobalChatTest, ReportMuteAndUnmuteFromThePopup) {
    deliver({{1, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 40, "from B"},
             {2, GlobalChatMessageVO::kMessageTypeChat, 900002, kGlobalChatNow - 30, "from C"},
             {3, GlobalChatMessageVO::kMessageTypeChat, 900002, kGlobalChatNow - 20, "C flagged", 3}});
    page();
    tapOptions(1);
    // Opening the popup may send something of its own; clearing here leaves only what the report
    // sends.
    m_Sent.clear();
    int32_t layouts = list().counts().layouts;
    EXPECT_EQ(pressPopup("ReportButtonMC"), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(sendsOf("flagGlobalChatMessage"), std::vector<std::string>{"flagGlobalChatMessage [1]"});
    const auto rowB = list().getGlobalChatScrollItem(1);
    // The row changes in place at the press, without a reply from the server being delivered and
    // without a rebuilt page.
    EXPECT_EQ(rowB->contentText()->getText(), managers::LocalizationManager::msg("report_message"));
    EXPECT_TRUE(darkened(*rowB));
    EXPECT_FALSE(rowB->optionsButton()->visible());
    EXPECT_EQ(list().globalChatOptionsId(), -1);
    EXPECT_EQ(list().counts().layouts, layouts + 1);
    EXPECT_FALSE(m_Local->canReportGlobalChatMessage(1));

    // Mute C: the unflagged rows darken with the muted text; the popup shows "unmute" next time.
    tapOptions(2);
    EXPECT_EQ(pressPopup("MuteButtonMC"), game::hud::ButtonElement::PlayerPress::Pressed);
    const auto rowC = list().getGlobalChatScrollItem(2);
    EXPECT_TRUE(m_Local->isPlayerMuted(900002));
    EXPECT_TRUE(darkened(*rowC));
    EXPECT_EQ(rowC->contentText()->getText(), managers::LocalizationManager::msg("mute_player"));
    // Message 3 has three flags already. Being flagged outranks being muted, so its text stays the
    // report text when its author is muted, and it stays dark after the unmute below.
    EXPECT_EQ(list().getGlobalChatScrollItem(3)->contentText()->getText(),
              managers::LocalizationManager::msg("report_message"));
    EXPECT_EQ(list().globalChatOptionsId(), -1);
    tapOptions(2);
    ASSERT_EQ(list().globalChatOptionsId(), 900002);
    // The mute button is one clip with a frame for each meaning, so the frame label tells which of
    // the two it offers.
    auto* clip = dynamic_cast<rt::MovieClip*>(popup().button("MuteButtonMC")->getDisplay().get());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->currentFrameLabel(), "unmute");
    EXPECT_FALSE(darkened(*list().getGlobalChatScrollItem(1)) == false) << "reported rows stay dark";
    EXPECT_EQ(pressPopup("MuteButtonMC"), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_FALSE(m_Local->isPlayerMuted(900002));
    EXPECT_FALSE(darkened(*rowC));
    EXPECT_EQ(rowC->contentText()->getText(), "from C");
    EXPECT_TRUE(darkened(*list().getGlobalChatScrollItem(3)));
}

TEST_F(GlobalChatTest, SilenceAfterTheConfirmationOnly) {
    m_Local->m_PlayerType = 3;
    deliver({{1, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 40, "from B"},
             {2, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 30, "B again"}});
    // Declining comes first because it must leave everything as it was: the row keeps its options
    // button, and the second pass needs that button to open the popup again.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        page();
        tapOptions(1);
        services().m_Calls.clear();
        m_Sent.clear();
        EXPECT_EQ(pressPopup("SilenceButtonMC"), game::hud::ButtonElement::PlayerPress::Pressed);
        // The popup closes as soon as the confirmation opens, before there is an answer.
        EXPECT_EQ(list().globalChatOptionsId(), -1);
        auto* confirmation = activeConfirmation();
        ASSERT_TRUE(confirmation);
        EXPECT_EQ(confirmation->infoTitle(), managers::LocalizationManager::msg("silence_title"));
        EXPECT_EQ(confirmation->infoText(), managers::LocalizationManager::msg("silence_info"));
        EXPECT_NE(confirmation->infoText(), "silence_info") << "a raw key on screen";
        game::hud::ButtonElement::resetClickLock();
        const auto& answer = accept ? confirmation->acceptButton() : confirmation->declineButton();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        HudManager::update();
        // The chat is held extended while the question is open and has to be released by either
        // answer; otherwise declining would leave it held.
        EXPECT_EQ(keepExtendedCalls(), accept ? (std::vector<std::string>{"chatKeepExtended true",
                                                                          "chatKeepExtended false"})
                                              : (std::vector<std::string>{"chatKeepExtended true",
                                                                          "chatKeepExtended false"}));
        EXPECT_EQ(sendsOf("silencePlayer"), accept ? std::vector<std::string>{"silencePlayer [900001]"}
                                                   : std::vector<std::string>{});
        // Only the row the silence was started from loses its button, and only when accepted.
        // Message 2 is by the same author and still keeps its button.
        EXPECT_EQ(list().getGlobalChatScrollItem(1)->optionsButton()->visible(), !accept);
        EXPECT_TRUE(list().getGlobalChatScrollItem(2)->optionsButton()->visible()) << "the other rows keep theirs";
    }
}

TEST_F(GlobalChatTest, GiftAndTitleHoldTheListUntilTheirCloseFunction) {
    m_Local->m_PlayerType = 2;
    services().m_IsAdmin = true;
    deliver({{1, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 40, "from B"}});
    for (const std::string button : {"GiftButtonMC", "TitleButtonMC"}) {
        SCOPED_TRACE(button);
        // Each pass starts without a dialog left from the one before, so the active dialog found
        // below is the one this press opened.
        managers::DialogManager::reset();
        page();
        tapOptions(1);
        EXPECT_EQ(pressPopup(button), game::hud::ButtonElement::PlayerPress::Pressed);
        auto* active = managers::DialogManager::getActive();
        // The list neither scrolls nor reacts to presses outside the popup while the dialog is up.
        // The dialog's close function has to bring the listening back; if it did not, the popup
        // could no longer be closed by pressing elsewhere.
        EXPECT_FALSE(list().isListening());
        EXPECT_FALSE(list().isEnabled());
        if (button == "GiftButtonMC") {
            auto* gift = dynamic_cast<game::hud::dialog::AdminGiftDialog*>(active);
            ASSERT_TRUE(gift);
            gift->close();
        } else {
            auto* tool = dynamic_cast<game::hud::dialog::AdminPlayerTitleDialog*>(active);
            ASSERT_TRUE(tool);
            EXPECT_EQ(tool->playerId(), 900001);
            // A give redraws the list and takes its popup away before the close function runs.
            game::hud::ButtonElement::resetClickLock();
            ASSERT_TRUE(tool->giveButton());
            EXPECT_EQ(tool->giveButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
            HudManager::update();
            EXPECT_TRUE(tool->isClosed());
            // Given without choosing a title, so the index sent is -1, after the id of the author
            // whose popup opened the dialog.
            EXPECT_EQ(sendsOf("dubPlayerTitle"), std::vector<std::string>{"dubPlayerTitle [900001,-1]"});
            EXPECT_TRUE(list().isListening());
            EXPECT_EQ(list().globalChatOptionsId(), -1);
            // Skips the shared checks after the branch, which expect the popup to be open still;
            // the give has already closed it.
            continue;
        }
        EXPECT_TRUE(list().isListening());
        EXPECT_EQ(list().globalChatOptionsId(), 900001) << "the next outside press closes it";
        runtime().down(1000, 740);
        runtime().up(1000, 740);
        // Checked without an update in between: the press itself closes the popup.
        EXPECT_EQ(list().globalChatOptionsId(), -1);
    }
}

TEST_F(GlobalChatTest, TheProfileWaitsForTheRecordAndOpensTheCardOnce) {
    auto summaries = rt::Array::create();
    auto author = rt::Object::create();
    author->set("player_id", rt::Value(900001));
    author->set("username", rt::Value("Brisa"));
    summaries->push(rt::Value(author));
    // The author's name is known before the message arrives; the card at the end shows this name
    // although the full record brings none in this test.
    managers::PlayerInfoManager::playerInfosFromArray(summaries);
    deliver({{1, GlobalChatMessageVO::kMessageTypeChat, 900001, kGlobalChatNow - 40, "from B"}});
    page();
    tapOptions(1);
    EXPECT_EQ(pressPopup("ProfilebuttonMC"), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_NE(HudManager::loadingSummary().find(std::string(GlobalChatOptions::kLoadingKey)), std::string::npos);
    const auto record = game::Player::getInstance(900001);
    ASSERT_TRUE(record);
    // Only the hold has been made so far; the chat is kept extended for as long as the record is
    // loading.
    EXPECT_EQ(keepExtendedCalls(), std::vector<std::string>{"chatKeepExtended true"});

    // A second press while the record loads does nothing: no second wait, no second record.
    // The wait's curtain covers the popup; a click that still reaches the
    // button (a double tap in one frame) is the second press.
    ASSERT_TRUE(popup().getDisplay()->visible());
    EXPECT_EQ(pressPopup("ProfilebuttonMC"), game::hud::ButtonElement::PlayerPress::Covered);
    // Calls the button's action directly, which passes by the curtain that stopped the player's
    // press. The popup itself has to ignore this second request while it is waiting.
    popup().button("ProfilebuttonMC")->trigger();
    HudManager::update();
    EXPECT_EQ(HudManager::loadingSummary(), std::string(GlobalChatOptions::kLoadingKey) + "(x1) ");
    EXPECT_EQ(game::Player::getInstance(900001), record);

    // Set before the event is sent, so that a listener that looks at the record finds it loaded.
    record->m_PlayerDataLoaded = true;
    gpu2d::events::Event loaded(std::string(game::Player::EVENT_PLAYER_DATA_LOADED));
    record->dispatchEvent(loaded);
    HudManager::update();
    EXPECT_EQ(HudManager::loadingSummary(), "");
    auto* card = dynamic_cast<game::hud::dialog::PlayerInfoDialog*>(managers::DialogManager::getActive());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->playerData(), record);
    // The card owns the clean-up of the record from here on. That is why the popup must not drop
    // the record when it is cleaned up first, as the end of the test checks.
    EXPECT_TRUE(card->cleansUpPlayer());
    const auto info = game::hud::PlayerInfoBinding::player(card->playerInfo());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_Name, "Brisa");

    // The popup's clean-up while the card shows the record leaves it to the card.
    m_Page->cleanup();
    m_Page.reset();
    EXPECT_EQ(game::Player::getInstance(900001), record);
}

TEST_F(GlobalChatTest, SendingFromTheInputLine) {
    auto& chat = page();
    ASSERT_TRUE(chat.inputText() && chat.fauxInputText() && chat.sendButton());
    EXPECT_EQ(chat.fauxInputText()->getText(), managers::LocalizationManager::msg("Type chat message..."));
    const auto& field = chat.inputText()->textField();
    struct Case {
        std::string typed;
        std::vector<std::string> sent;
    };
    // An empty line can be pressed but sends nothing. Three spaces are sent exactly as typed,
    // without trimming. The input is emptied after every press, so each case starts with an empty
    // field.
    for (const Case& c : std::vector<Case>{{"", {}},
                                           {"hi", {"sendGlobalChatMessage [\"hi\"]"}},
                                           {"   ", {"sendGlobalChatMessage [\"   \"]"}}}) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        m_Sent.clear();
        field->typeText(c.typed);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(chat.sendButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        EXPECT_EQ(postsOf("sendGlobalChatMessage"), c.sent);
        EXPECT_EQ(chat.inputText()->getText(), "");
        if (!c.sent.empty())
            EXPECT_EQ(chat.fauxInputText()->getText(), "");
    }
    // The input takes at most 140 characters, so of the 150 typed the last ten are dropped in the
    // field, before anything is sent.
    field->typeText(std::string(150, 'x'));
    EXPECT_EQ(chat.inputText()->getText().size(), 140u);
}

} // namespace

} // namespace vex::test
