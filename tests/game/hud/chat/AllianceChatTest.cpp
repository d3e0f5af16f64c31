// The alliance chat page over the bundled art: the list's 50 rows in the
// service's order, reused by message id; the rows' request buttons, their
// answers and the replay widget's place; the member options a tap on a row
// toggles; the input line; and the dialog that shares a battle.

#include "game/hud/MemberOptionsFixture.h"
#include "game/hud/challenge/ChallengeHud.h"
#include "game/hud/chat/AllianceChatPanel.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/chat/ChatScrollCollection.h"
#include "game/hud/chat/ChatScrollItem.h"
#include "game/hud/chat/ShareReplayMessageDialog.h"
#include "game/hud/common/HudText.h"
#include "game/hud/alliance/AllianceInfoDialog.h"
#include "game/campaign/GameCampaignView.h"
#include "game/session/AllianceBindings.h"
#include "managers/combat/CampaignView.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "game/session/AllianceMessageBindings.h"
#include "managers/alliance/AllianceChatServices.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/filters/ColorMatrixFilter.h"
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

using game::hud::AllianceChatPanel;
using game::hud::ChatScrollCollection;
using game::hud::ChatScrollItem;
using game::hud::HudManager;
using managers::AllianceManager;
using managers::vo::AllianceMessageVO;

// Exercises the alliance chat page with replies built in memory: the fixture hands them straight
// to AllianceManager, HudManager::update() lets the page react, and the tests read the rows and
// the calls collected in m_Sent. The player is put into the alliance first, messages are delivered
// next, and the page is then built once and kept for the rest of the test. Message times are
// counted back from the constant below, which is also the refresh time of the alliance record. The
// share dialog's tests build on the same fixture and add the dialog with the answers it gives.
constexpr double kChatNow = 1000000;

// One message in the form deliver() turns into a reply object. An empty params leaves that key out
// of the object altogether.
struct ChatLine {
    int32_t id;
    int32_t type;
    int32_t author;
    double time;
    std::string content;
    std::string params = {};
};

class AllianceChatTest : public MemberOptionsFixture {
protected:
    void SetUp() override {
        MemberOptionsFixture::SetUp();
        // The player hears the alliance's events and keeps what was read, as in the game.
        game::installAllianceBindings();
        game::installAllianceMessageBindings();
        game::hud::HudVariableManager::init();
        // The message cache in its first state, as the game's start leaves it.
        AllianceManager::reset();
        // The join comes after the reset, since a reset leaves the player outside any alliance.
        joinAlliance(0);
    }
    void TearDown() override {
        // Pending HUD work runs first, then the page is cleaned up while the services and the base
        // fixture are still in place.
        HudManager::update();
        if (m_Page)
            m_Page->cleanup();
        m_Page.reset();
        managers::AllianceServices::install(nullptr);
        managers::AllianceChatServices::install(nullptr);
        MemberOptionsFixture::TearDown();
    }

    // The player holds `rank` in alliance 57 of `count` members (42, captain
    // 900001, lieutenant 900002, cadet 900003, then cadets from 900010) and
    // the requester 900004; the record is newer than every message.
    void joinAlliance(int32_t rank, int32_t count = 4, int32_t challengeId = 0) {
        auto members = rt::Array::create();
        std::vector<std::pair<int32_t, int32_t>> ranks = {
            {42, rank}, {900001, 1}, {900002, 3}, {900003, 4}, {900004, 7}};
        // The list above already holds four counted members, so the loop starts at 4: a count of
        // 49 adds 45 cadets, 900014 to 900058. The requester of rank 7 is in the list but not in
        // member_count. A count below 4 adds nobody and removes nobody.
        for (int32_t extra = 4; extra < count; ++extra)
            ranks.emplace_back(900010 + extra, 4);
        for (const auto& [id, memberRank] : ranks) {
            auto member = rt::Object::create();
            member->set("player_id", rt::Value(id));
            member->set("name", rt::Value("M" + std::to_string(id)));
            member->set("alliance_id", rt::Value(kAlliance));
            member->set("alliance_rank", rt::Value(memberRank));
            member->set("level", rt::Value(12));
            members->push(rt::Value(member));
        }
        auto data = rt::Object::create();
        data->set("id", rt::Value(kAlliance));
        data->set("name", rt::Value("Night Owls"));
        data->set("member_count", rt::Value(count));
        data->set("members", rt::Value(members));
        // With an id of 0 both keys stay out of the record, so the alliance appears to be in no
        // challenge.
        if (challengeId != 0) {
            data->set("status", rt::Value(AllianceManager::kChallengeStatusActive));
            data->set("active_challenge_id", rt::Value(challengeId));
        }
        auto reply = rt::Object::create();
        reply->set("success", rt::Value(true));
        reply->set("refresh_time", rt::Value(kChatNow));
        reply->set("alliance_id", rt::Value(kAlliance));
        reply->set("alliance_rank", rt::Value(rank));
        reply->set("alliance_data", rt::Value(data));
        AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
        // Drops whatever joining has queued, so a test sees only the calls it causes itself.
        m_Sent.clear();
    }

    // Alliance 57 in challenge `challengeId` against alliance 58, every
    // planet of the map neutral.
    void enterChallenge(int32_t challengeId) {
        // The alliance record has to name the challenge as well as the challenge reply below, so
        // the player joins again as leader with the id set.
        joinAlliance(0, 4, challengeId);
        // The event runs from an hour before to an hour after the server's present time, so it is
        // under way while the test runs.
        const double now = managers::TimeManager::getServerTime();
        const auto object = [](std::initializer_list<std::pair<const char*, rt::Value>> fields) {
            auto made = rt::Object::create();
            for (const auto& [key, value] : fields)
                made->set(key, value);
            return rt::Value(made);
        };
        // Each planet carries its id and no owner.
        auto planets = rt::Array::create();
        for (int32_t id = 0; id < AllianceManager::kChallengeMaxPlanets; ++id)
            planets->push(object({{"planetId", rt::Value(id)}}));
        // The event id 3 appears in both the event and the challenge, and the challenge id matches
        // the one in the alliance record. The player's own alliance is side 0 and alliance 58 is
        // side 1.
        AllianceManager::parseChallengeResponse(object(
            {{"success", rt::Value(true)},
             {"status", rt::Value(AllianceManager::kChallengeStatusActive)},
             {"challengeEvent", object({{"challengeEventId", rt::Value(3)},
                                        {"startTimeSec", rt::Value(now - 3600)},
                                        {"endTimeSec", rt::Value(now + 3600)}})},
             {"challenge", object({{"challengeEventId", rt::Value(3)},
                                   {"challengeId", rt::Value(challengeId)},
                                   {"status", rt::Value(AllianceManager::kChallengeStatusActive)},
                                   {"allianceId0", rt::Value(kAlliance)},
                                   {"allianceId1", rt::Value(58)},
                                   {"playerCount", rt::Value(16)},
                                   {"tier", rt::Value(2)},
                                   {"challengePlanets", rt::Value(planets)}})},
             {"challengePlayer", object({{"playerId", rt::Value(42)}, {"allianceId", rt::Value(kAlliance)}})}}));
        m_Sent.clear();
    }

    // A reply of "getAllianceMessages" merged as the service merges it.
    static void deliver(const std::vector<ChatLine>& messages) {
        auto list = rt::Array::create();
        for (const ChatLine& message : messages) {
            auto object = rt::Object::create();
            object->set("id", rt::Value(message.id));
            object->set("player_id", rt::Value(message.author));
            object->set("type", rt::Value(message.type));
            object->set("content", rt::Value(message.content));
            object->set("timestamp", rt::Value(message.time));
            if (!message.params.empty())
                object->set("params", rt::Value(message.params));
            list->push(rt::Value(object));
        }
        // The reply is an array of two: the success flag, then the list of messages.
        auto data = rt::Array::create();
        data->push(rt::Value(true));
        data->push(rt::Value(list));
        AllianceManager::onMessageCallComplete(nullptr, data);
    }

    // Ids 1 to 60 by the three members in turn, ten seconds apart; 5 and 9
    // sticky; 30 written at 31's time.
    static std::vector<ChatLine> sixty() {
        std::vector<ChatLine> messages;
        for (int32_t id = 1; id <= 60; ++id) {
            const int32_t type = id == 5 || id == 9 ? AllianceMessageVO::kMessageTypeSticky
                                                    : AllianceMessageVO::kMessageTypeChat;
            // Id 1 is written at 999010 and id 60 at 999600. Id 30 takes 31's time, 999310, which
            // makes a tie that only the id can break.
            const double time = kChatNow - 1000 + (id == 30 ? 31 : id) * 10;
            // The remainder of id by 3 picks the author, so ids 1, 2 and 3 come from 900002,
            // 900003 and 900001.
            messages.push_back({id, type, 900001 + (id % 3), time, "m" + std::to_string(id)});
        }
        return messages;
    }

    // The page built as the chat window's art builds it, then shown.
    AllianceChatPanel& page(bool enabled = true) {
        // The page is built once and later calls reuse it. With enabled false it is only built,
        // and a page that is already enabled stays so.
        if (!m_Page) {
            auto art = place("AllianceChatPanelMC", 0, 0, "chatPage");
            m_Page = game::hud::HudElement::create<AllianceChatPanel>(art, nullptr);
            HudManager::update();
        }
        if (enabled) {
            m_Page->enable();
            HudManager::update();
        }
        return *m_Page;
    }
    // Goes through page(false), so reading the list never enables a page that a test has disabled.
    ChatScrollCollection& list() { return *page(false).chatLog(); }

    std::vector<int32_t> shownIds() {
        std::vector<int32_t> ids;
        for (const auto& row : list().rows())
            ids.push_back(row->message()->m_Id);
        return ids;
    }

    // The name must stand at the start and be followed by a space, so a service whose name merely
    // begins the same is not counted.
    std::vector<std::string> sendsOf(std::string_view service) const {
        std::vector<std::string> found;
        for (const std::string& sent : m_Sent)
            if (sent.rfind(std::string(service) + " ", 0) == 0)
                found.push_back(sent);
        return found;
    }
    // The messages sent, each checked for its request id (128 bits as hex, last), shown without it.
    std::vector<std::string> postsOf(std::string_view service) const {
        // Strips the trailing request id so that a send can be compared as a whole: [1,"hi",7,"<32
        // hex digits>"] becomes [1,"hi",7]. A send without such an id fails the expectation in the
        // loop.
        static const std::regex kRequestId(",\"[0-9a-f]{32}\"\\]$");
        std::vector<std::string> found;
        for (const std::string& sent : sendsOf(service)) {
            EXPECT_TRUE(std::regex_search(sent, kRequestId)) << sent;
            found.push_back(std::regex_replace(sent, kRequestId, "]"));
        }
        return found;
    }

    static bool darkened(const ChatScrollItem& row) {
        return ChatScrollCollection::isDarkened(*row.getDisplay());
    }

    // A tap on the row's text, as a player taps it.
    void tapRow(const ChatScrollItem& row) {
        // The point lies 5 to the right of and 5 below the text's corner. The text's position is
        // relative to its parent, so the parent converts it to the stage coordinates the tap
        // needs.
        const auto& text = row.contentText()->getDisplay();
        const rt::Point at = text->parent()->localToGlobal(rt::Point(text->x() + 5, text->y() + 5));
        runtime().tap(at.x, at.y);
        HudManager::update();
    }

    std::shared_ptr<AllianceChatPanel> m_Page;
};

// Checks the order of the rows and, through the list's counters, how much work each change costs.
// Sixty messages compete for 50 places: the two stickies take the first ones and the 48 newest
// others, 60 down to 13, fill the rest.
TEST_F(AllianceChatTest, FiftyRowsStickiesFirstThenTheNewestReusedByMessageId) {
    deliver(sixty());
    page();
    std::vector<int32_t> expected = {9, 5};
    for (int32_t id = 60; id >= 13; --id)
        expected.push_back(id);
    EXPECT_EQ(shownIds(), expected);
    // 30 was written at 31's time: the higher id is above.
    const auto ids = shownIds();
    EXPECT_LT(std::find(ids.begin(), ids.end(), 31), std::find(ids.begin(), ids.end(), 30));
    // A first fill makes one row per place and lays the list out once, not once per row.
    EXPECT_EQ(list().counts().made, 50);
    EXPECT_EQ(list().counts().layouts, 1);

    // A withdrawal of one shown message: that row goes, the 51st newest comes, the rest stay.
    std::vector<std::shared_ptr<ChatScrollItem>> before = list().rows();
    // The withdrawal is itself a message: its content "40" names the message to remove, and its
    // own id 61 gets no row.
    deliver({{61, AllianceMessageVO::kMessageTypeDeleteMessage, 900001, kChatNow, "40"}});
    HudManager::update();
    expected.erase(std::find(expected.begin(), expected.end(), 40));
    // With 40 gone there are 49 rows left, and 12 is the newest message that had no place, so it
    // joins at the end.
    expected.push_back(12);
    EXPECT_EQ(shownIds(), expected);
    // One new row for 12 brings the 50 made to 51. Rebuilding the list would have made 50 more.
    EXPECT_EQ(list().counts().made, 51);
    EXPECT_EQ(list().counts().removed, 1);
    EXPECT_EQ(list().counts().layouts, 2);
    for (const auto& row : before) {
        // Compares pointers: a message that stays must keep the very row it had, not get an equal
        // new one.
        if (row->message()->m_Id != 40)
            EXPECT_EQ(list().rowForMessage(row->message()->m_Id), row) << row->message()->m_Id;
    }
    EXPECT_TRUE(before[0]->isCleanedUp() == false);

    // A fetch that changes nothing makes, removes and lays out nothing.
    deliver({{12, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 1000 + 120, "m12"}});
    // Asks for an update outright, so the list goes through its comparison even if the repeated
    // message announces no change.
    list().updateCollection();
    HudManager::update();
    EXPECT_EQ(list().counts().made, 51);
    EXPECT_EQ(list().counts().removed, 1);
    EXPECT_EQ(list().counts().layouts, 2);
}

TEST_F(AllianceChatTest, LayoutFromTheTruncatedScrollPositionWithAGapOfTwelve) {
    deliver(sixty());
    page();
    const auto rows = list().rows();
    ASSERT_EQ(rows.size(), 50u);
    const double height = rows[0]->getDisplay()->height();
    // The positions below are written for rows of 60: with a gap of 12 they start at 0, 72 and
    // 144.
    ASSERT_NEAR(height, 60, 1e-3) << "the bundled row is 60 high";
    EXPECT_EQ(rows[0]->getDisplay()->y(), 0);
    EXPECT_EQ(rows[1]->getDisplay()->y(), 72);
    EXPECT_EQ(rows[2]->getDisplay()->y(), 144);
    const auto mask = list().getDisplayAsContainer()->getChildByName("mask");
    ASSERT_TRUE(mask);
    // Fifty rows and the 49 gaps between them take 3000 + 588 = 3588; the limit is what remains
    // once the visible height of the mask is taken off.
    EXPECT_NEAR(list().scrollLimit(), 50 * 60 + 49 * 12 - mask->height(), 1e-3);

    // The half pixel shows how the position is rounded. -30.5 is cut to -30, where rounding down
    // would give -31, and the next rows follow at 42 and 114.
    list().scrollByValue(30.5);
    ASSERT_EQ(list().scrollPosition(), -30.5);
    // The layout runs in the HUD's update, so it is requested here and read after the next line.
    list().setNeedsReposition();
    HudManager::update();
    EXPECT_EQ(rows[0]->getDisplay()->y(), -30);
    EXPECT_EQ(rows[1]->getDisplay()->y(), 42);
    EXPECT_EQ(rows[2]->getDisplay()->y(), 114);
}

// One row is shorter than the mask, so content minus mask would be negative; the limit must stop
// at 0.
TEST_F(AllianceChatTest, AShortListDoesNotScroll) {
    deliver({{1, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 5, "hi"}});
    page();
    EXPECT_EQ(list().scrollLimit(), 0);
}

TEST_F(AllianceChatTest, RequestButtonsByTypeAndRankWithTheAgeHiddenWhileTheyShow) {
    struct Case {
        int32_t rank;
        int32_t type;
        bool buttons;
    };
    // Join requests can be answered at ranks 0 and 1 but not at 3 or 4. The other request type
    // shows its buttons to a cadet too, while chat and sticky messages have none even for a leader
    // or captain.
    const std::vector<Case> cases = {
        {0, AllianceMessageVO::kMessageTypeJoinRequest, true},  {1, AllianceMessageVO::kMessageTypeJoinRequest, true},
        {3, AllianceMessageVO::kMessageTypeJoinRequest, false}, {4, AllianceMessageVO::kMessageTypeJoinRequest, false},
        {0, AllianceMessageVO::kMessageTypeRequest, true},      {4, AllianceMessageVO::kMessageTypeRequest, true},
        {0, AllianceMessageVO::kMessageTypeChat, false},        {1, AllianceMessageVO::kMessageTypeSticky, false},
    };
    // A new id for each case gives it a message and a row of its own on the page that the cases
    // share.
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank) + ", type " + std::to_string(c.type));
        joinAlliance(c.rank);
        deliver({{id, c.type, 900004, kChatNow - 5, "request"}});
        page();
        const auto row = list().rowForMessage(id);
        ASSERT_TRUE(row);
        // The row is refreshed explicitly, so its buttons are judged by the rank set for this
        // case.
        row->updateDisplay();
        HudManager::update();
        ASSERT_TRUE(row->acceptButton() && row->declineButton());
        EXPECT_EQ(row->acceptButton()->getDisplay()->visible(), c.buttons);
        EXPECT_EQ(row->declineButton()->getDisplay()->visible(), c.buttons);
        const auto age = row->getChildElementByName("chatMessage$secondsAgo");
        ASSERT_TRUE(age);
        // The age and the buttons exclude each other: one is visible exactly when the other is
        // not.
        EXPECT_EQ(age->getDisplay()->visible(), !c.buttons);
        ++id;
    }
}

TEST_F(AllianceChatTest, AnsweringAJoinRequestInTheRow) {
    struct Case {
        const char* button;
        int32_t members;
        std::vector<std::string> sent;
        bool answered;
    };
    // Fifty members is the limit. At 49 accepting sends the cadet's rank 4; at 50 it sends nothing
    // and leaves the request open. Declining needs no free place, so at 50 it still sends rank 9.
    const std::vector<Case> cases = {
        {"accept", 49, {"changeAllianceMemberRank [900004,4]"}, true},
        {"accept", 50, {}, false},
        {"decline", 50, {"changeAllianceMemberRank [900004,9]"}, true},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(c.members) + " members");
        joinAlliance(0, c.members);
        // The second case leaves the notice about a full alliance open. Without this reset the
        // third case would find it as the active dialog and fail.
        managers::DialogManager::reset();
        deliver({{id, AllianceMessageVO::kMessageTypeJoinRequest, 900004, kChatNow - 5, "join?"}});
        page();
        const auto row = list().rowForMessage(id);
        ASSERT_TRUE(row);
        // Cleared after the page is built, so that only the press can account for what is sent.
        m_Sent.clear();
        game::hud::ButtonElement::resetClickLock();
        const auto& button = std::string(c.button) == "accept" ? row->acceptButton() : row->declineButton();
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        HudManager::update();
        EXPECT_EQ(sendsOf("changeAllianceMemberRank"), c.sent);
        EXPECT_EQ(row->responseSubmitted(), c.answered);
        EXPECT_EQ(row->acceptButton()->getDisplay()->visible(), !c.answered);
        // Null when no dialog is active or when the active one is of another type.
        auto* full = dynamic_cast<game::hud::dialog::AllianceInfoDialog*>(managers::DialogManager::getActive());
        if (c.answered) {
            EXPECT_FALSE(full);
            // Gone for the row's life: a second press reaches nothing.
            game::hud::ButtonElement::resetClickLock();
            // The lock was cleared just before, so a refused press is due to the button itself.
            // The count of one send confirms that nothing more went out.
            EXPECT_NE(row->acceptButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
            EXPECT_EQ(sendsOf("changeAllianceMemberRank").size(), 1u);
        } else {
            ASSERT_TRUE(full);
            EXPECT_EQ(full->infoTitle(), managers::LocalizationManager::msg("alliance"));
            EXPECT_EQ(full->infoText(), managers::LocalizationManager::msg("alliance_max_players"));
            // The line above would also hold if the lookup gave back the key on both sides, so the
            // text is checked against the key as well.
            EXPECT_NE(full->infoText(), "alliance_max_players") << "a raw key on screen";
        }
        ++id;
    }
}

TEST_F(AllianceChatTest, AReplayRowGrowsItsBackgroundAroundTheWidget) {
    // The row is measured with its widget first at its own height and then at a forced height of
    // 100, which must grow the background.
    deliver({{1, AllianceMessageVO::kMessageTypeReplay, 900001, kChatNow - 5, "gg"}});
    page();
    const auto row = list().rowForMessage(1);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->replayShare());
    const auto& widget = row->replayShare()->getDisplay();
    EXPECT_EQ(widget->x(), ChatScrollItem::kReplayShareX);
    const auto& content = row->contentText()->getDisplay();
    EXPECT_EQ(widget->y(), content->y() + content->height());
    // The background reaches 10 below the widget's lower edge but does not shrink below its
    // original size.
    EXPECT_DOUBLE_EQ(row->background()->height(),
              std::max(widget->y() + widget->height() + 10, row->originalBackgroundSize()));

    // A taller widget grows the background and lays the rows out again.
    widget->setHeight(100);
    // The counter is read before the change, so the check at the end measures this change alone:
    // one more layout, since the rows below have to move.
    const int32_t layouts = list().counts().layouts;
    row->positionElements();
    HudManager::update();
    EXPECT_EQ(widget->y(), content->y() + content->height());
    EXPECT_DOUBLE_EQ(row->background()->height(), widget->y() + 100 + 10);
    EXPECT_EQ(list().counts().layouts, layouts + 1);
}

TEST_F(AllianceChatTest, ATitledAuthorsRowShowsTheTitleInItsColours) {
    // The game's view places a chat line's title.
    const auto previous = managers::CampaignView::install(std::make_shared<game::campaign::GameCampaignView>());
    std::shared_ptr<managers::vo::PlayerTitle> title;
    // Takes the first title with an index above 0, so the test does not depend on a particular
    // title being in the bundle.
    for (const auto& each : managers::PlayerTitleManager::getPlayerTitles())
        if (!title && each && each->m_Index > 0)
            title = each;
    ASSERT_TRUE(title) << "the bundled titles";
    auto summaries = rt::Array::create();
    auto titled = rt::Object::create();
    titled->set("player_id", rt::Value(900001));
    titled->set("username", rt::Value("Brisa"));
    titled->set("playerTitle", rt::Value(title->m_Index));
    summaries->push(rt::Value(titled));
    // This author's summary has no title key, which gives a row without a title to measure the
    // titled one against.
    auto plain = rt::Object::create();
    plain->set("player_id", rt::Value(900002));
    plain->set("username", rt::Value("Kite"));
    summaries->push(rt::Value(plain));
    managers::PlayerInfoManager::playerInfosFromArray(summaries);
    deliver({{1, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 30, "titled"},
             {2, AllianceMessageVO::kMessageTypeChat, 900002, kChatNow - 20, "plain"}});
    page();
    const auto titledRow = list().rowForMessage(1);
    const auto plainRow = list().rowForMessage(2);
    ASSERT_TRUE(titledRow && plainRow);
    const auto titleText = std::dynamic_pointer_cast<game::hud::HudText>(titledRow->getChildElementByName("title"));
    ASSERT_TRUE(titleText);
    EXPECT_TRUE(titleText->getDisplay()->visible());
    EXPECT_EQ(titleText->getText(), title->getTitle());
    EXPECT_FALSE(plainRow->getChildElementByName("title")->getDisplay()->visible());
    // The message moves below the title.
    EXPECT_DOUBLE_EQ(titledRow->contentText()->getDisplay()->y(),
                     plainRow->contentText()->getDisplay()->y() + titleText->getDisplay()->height());
    // A title may have no background colour, and then there is nothing to compare.
    if (const auto background = title->getBackgroundColor())
        EXPECT_EQ(titledRow->background()->colorTransform().color(), background->color());
    // Puts back the view that was installed before the test, since it would otherwise stay in
    // place for later tests.
    managers::CampaignView::install(previous);
}

// Follows one member's options through opening, toggling off, switching to another member and
// hiding. An id of -1 means no options are shown, and the rows of other messages are dark exactly
// while some are.
TEST_F(AllianceChatTest, ATapOnARowTogglesItsAuthorsOptionsAndDarkensTheOthers) {
    deliver({{1, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 30, "from B"},
             {2, AllianceMessageVO::kMessageTypeChat, 900002, kChatNow - 20, "from C"},
             {3, AllianceMessageVO::kMessageTypeChat, 42, kChatNow - 10, "mine"}});
    page();
    const auto rowB = list().rowForMessage(1);
    const auto rowC = list().rowForMessage(2);
    const auto mine = list().rowForMessage(3);
    ASSERT_TRUE(rowB && rowC && mine);

    tapRow(*rowB);
    ASSERT_TRUE(list().memberOptions());
    EXPECT_EQ(list().memberOptionsId(), 900001);
    // The options stand a third of the way across the 1024 wide stage, whichever row was tapped.
    EXPECT_NEAR(list().memberOptions()->getDisplay()->x(), 1024.0 / 3, 1e-9);
    EXPECT_TRUE(list().memberOptions()->getDisplay()->visible());
    EXPECT_FALSE(darkened(*rowB));
    EXPECT_TRUE(darkened(*rowC));
    EXPECT_TRUE(darkened(*mine));
    const auto& matrix = ChatScrollCollection::s_NotSelectedFilter()->matrix();
    // Four rows of five numbers. Red, green and blue each become 0.11 times the sum of the three,
    // so (200, 100, 50) turns into a dark grey of 38.5. In the last row alpha keeps its own weight
    // of 1.
    EXPECT_EQ(std::vector<double>(matrix.begin(), matrix.end()),
              (std::vector<double>{0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 0, 0, 0.11, 0.11,
                                   0.11, 1, 0}));

    // A press on the shown member's row keeps them; the tap it ends hides them.
    const auto& text = rowB->contentText()->getDisplay();
    const rt::Point at = text->parent()->localToGlobal(rt::Point(text->x() + 5, text->y() + 5));
    // Press and release are sent apart to look in between. If the press already hid the options,
    // the release would find none and open them again, and the row could not toggle them off.
    runtime().down(at.x, at.y);
    EXPECT_EQ(list().memberOptionsId(), 900001);
    runtime().up(at.x, at.y);
    HudManager::update();
    EXPECT_EQ(list().memberOptionsId(), -1);
    EXPECT_FALSE(list().memberOptions()->getDisplay()->visible());
    EXPECT_FALSE(darkened(*rowC));
    EXPECT_FALSE(darkened(*mine));

    // Another member's row switches; a press elsewhere on the stage hides.
    tapRow(*rowB);
    // Tapping another row while options are open leads straight to that member, without a tap in
    // between to close the first.
    tapRow(*rowC);
    EXPECT_EQ(list().memberOptionsId(), 900002);
    EXPECT_TRUE(darkened(*rowB));
    runtime().down(1000, 740);
    // Checked before the release: outside the rows the press alone is enough to hide the options.
    EXPECT_EQ(list().memberOptionsId(), -1);
    runtime().up(1000, 740);
    EXPECT_FALSE(darkened(*rowB));

    // The player's own message opens nothing.
    tapRow(*mine);
    EXPECT_EQ(list().memberOptionsId(), -1);
}

TEST_F(AllianceChatTest, NoOptionsForAFormerMemberOrAPlayerNotYetACadet) {
    deliver({{1, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 30, "from B"},
             {2, AllianceMessageVO::kMessageTypeChat, 900003, kChatNow - 20, "from D"}});
    page();
    // 900003 leaves: the record the page binds no longer holds the member.
    auto alliance = AllianceManager::playerAlliance();
    ASSERT_TRUE(alliance);
    ASSERT_TRUE(alliance->members);
    // Takes the member out of the client's alliance record in place. The message stays in the
    // list, so its row can still be tapped although the author has left.
    std::erase_if(*alliance->members, [](const auto& member) { return member && member->friendID == 900003; });
    tapRow(*list().rowForMessage(2));
    EXPECT_EQ(list().memberOptionsId(), -1);
    // Rank 4 is the cadet's, and the ranks tested here lie beyond it. The author tapped is still a
    // member, so it is the player's own rank that keeps the options closed.
    for (const int32_t rank : {5, 6, 7, 8, 9}) {
        SCOPED_TRACE("player rank " + std::to_string(rank));
        joinAlliance(rank);
        page();
        tapRow(*list().rowForMessage(1));
        EXPECT_EQ(list().memberOptionsId(), -1);
        EXPECT_FALSE(darkened(*list().rowForMessage(2)));
    }
}

// Eight messages from one member let the same options open beside a high and a low row. They line
// up with the row where they fit and are moved up where they would pass the list's bottom.
TEST_F(AllianceChatTest, TheOptionsEndThreeAboveTheListsBottom) {
    std::vector<ChatLine> messages;
    for (int32_t id = 1; id <= 8; ++id)
        messages.push_back({id, AllianceMessageVO::kMessageTypeChat, 900003, kChatNow - 100 + id, "m"});
    deliver(messages);
    page();
    const double bottom = list().screenBottom();
    // The newest message is on top, so id 8 is the first row and id 3 the sixth.
    for (const int32_t id : {8, 3}) {
        const auto row = list().rowForMessage(id);
        ASSERT_TRUE(row);
        SCOPED_TRACE("row at y " + std::to_string(row->getDisplay()->y()));
        tapRow(*row);
        ASSERT_EQ(list().memberOptionsId(), 900003);
        const auto& options = *list().memberOptions();
        const double height = options.background()->getDisplay()->height();
        const double y = row->getDisplay()->y();
        // With a bottom of 400 and options 200 high, a row at 360 would end at 560, so the options
        // go to 400 - 200 - 3 = 197. A row at 0 ends at 200 and they stay at 0.
        const double expected = y + height > bottom ? bottom - height - 3 : y;
        EXPECT_EQ(options.getDisplay()->y(), expected);
        // The second tap closes the options, so the next row starts with none shown.
        tapRow(*row);
    }
}

// The line has two texts: the input the player types into and a faux copy that shows the prompt or
// the trimmed text. What is sent comes from the input, so the spaces survive even though the faux
// copy hides them.
TEST_F(AllianceChatTest, SendingFromTheInputLine) {
    deliver({{7, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 5, "hi"}});
    auto& chat = page();
    ASSERT_TRUE(chat.inputText() && chat.fauxInputText() && chat.sendButton());
    EXPECT_EQ(chat.fauxInputText()->getText(), managers::LocalizationManager::msg("Type chat message..."));
    const auto& field = chat.inputText()->textField();

    // Nothing for an empty input.
    m_Sent.clear();
    game::hud::ButtonElement::resetClickLock();
    // The press itself is accepted; it is the empty text that keeps anything from being sent.
    EXPECT_EQ(chat.sendButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_TRUE(sendsOf("sendAllianceMessage").empty());

    field->typeText("  hello");
    EXPECT_EQ(chat.fauxInputText()->getText(), "hello") << "the faux copy is trimmed";
    game::hud::ButtonElement::resetClickLock();
    EXPECT_EQ(chat.sendButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    // The arguments are the chat type 1, the text as typed, and 7, the id of the newest message
    // the client holds.
    EXPECT_EQ(postsOf("sendAllianceMessage"), std::vector<std::string>{"sendAllianceMessage [1,\"  hello\",7]"});
    EXPECT_EQ(chat.inputText()->getText(), "");
    EXPECT_EQ(chat.fauxInputText()->getText(), "");

    // Spaces only go as typed; Enter sends too.
    m_Sent.clear();
    // The key is injected into the stage, so the field has to hold the focus to receive it.
    runtime().stage().setFocus(field.get());
    field->typeText("   ");
    EXPECT_EQ(chat.fauxInputText()->getText(), "");
    // Enter is recognised on release; 13 is its code both as a key and as a character.
    runtime().stage().injectKey("keyUp", 13, 13);
    EXPECT_EQ(postsOf("sendAllianceMessage"), std::vector<std::string>{"sendAllianceMessage [1,\"   \",7]"});

    // The 141st character is refused.
    field->typeText(std::string(150, 'x'));
    // Of the 150 characters typed, the first 140 are kept.
    EXPECT_EQ(chat.inputText()->getText().size(), 140u);
}

// The page is opened on an empty list, and no test code asks the list to update. The delivery and
// the next HUD update must be enough, with the newer message placed on top.
TEST_F(AllianceChatTest, LinesArrivingWhileThePageIsOpenAreShown) {
    page();
    EXPECT_TRUE(list().rows().empty());
    deliver({{1, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 30, "from B"}});
    HudManager::update();
    EXPECT_EQ(shownIds(), std::vector<int32_t>{1});
    deliver({{2, AllianceMessageVO::kMessageTypeChat, 900002, kChatNow - 20, "from C"}});
    HudManager::update();
    EXPECT_EQ(shownIds(), (std::vector<int32_t>{2, 1}));
}

TEST_F(AllianceChatTest, ADisabledPageIsHiddenDeafAndKeepsItsRows) {
    deliver({{1, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 30, "from B"},
             {2, AllianceMessageVO::kMessageTypeChat, 900002, kChatNow - 20, "from C"}});
    auto& chat = page();
    EXPECT_TRUE(chat.getDisplay()->visible());
    ASSERT_TRUE(m_Local);
    // The page listens on the local player's object while it is enabled, and the same query must
    // fail after disable().
    EXPECT_TRUE(game::hud::HudVariableManager::hasEventListener(*m_Local, "EVENT_ALLIANCE_MESSAGE_UPDATE", &chat));
    tapRow(*list().rowForMessage(1));
    ASSERT_EQ(list().memberOptionsId(), 900001);
    // A copy, used below to show that disabling keeps the same row objects.
    const auto rows = list().rows();

    chat.disable();
    HudManager::update();
    EXPECT_FALSE(chat.getDisplay()->visible());
    EXPECT_FALSE(game::hud::HudVariableManager::hasEventListener(*m_Local, "EVENT_ALLIANCE_MESSAGE_UPDATE", &chat));
    EXPECT_EQ(list().memberOptionsId(), -1);
    EXPECT_FALSE(list().memberOptions()->getDisplay()->visible());
    EXPECT_EQ(list().rows(), rows);

    // New messages while disabled reach the list once enabled again.
    deliver({{3, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 10, "later"}});
    HudManager::update();
    // The message is in the cache by now, but the disabled page does not listen, so there are
    // still two rows.
    EXPECT_EQ(list().rows().size(), 2u);
    chat.enable();
    HudManager::update();
    // Enabling catches up with what was missed: the two kept rows and the new one.
    EXPECT_EQ(list().rows().size(), 3u);
}

TEST_F(AllianceChatTest, APlanetLinkShowsOnlyForTheCurrentChallenge) {
    struct Case {
        int32_t challenge;
        std::string params;
        bool linked;
    };
    // The link needs a current challenge, a planet id and a challenge id equal to the current one;
    // 4241 against 4242 hides it. The case outside a challenge has to come first, because nothing
    // in the loop leaves a challenge once it is entered.
    const std::vector<Case> cases = {
        {0, R"({"planetId":1,"challengeId":4242})", false},
        {4242, R"({"planetId":1,"challengeId":4242})", true},
        {4242, R"({"planetId":1,"challengeId":4241})", false},
        {4242, R"({"challengeId":4242})", false},
        {4242, "", false},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("challenge " + std::to_string(c.challenge) + ", params " + c.params);
        if (c.challenge != 0)
            enterChallenge(c.challenge);
        ASSERT_EQ(AllianceManager::isInAllianceChallenge(), c.challenge != 0);
        deliver({{id, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 5, "over here", c.params}});
        page();
        const auto row = list().rowForMessage(id);
        // The link's element exists in every case here; only its visibility differs.
        ASSERT_TRUE(row && row->planetProfile());
        row->updateDisplay();
        HudManager::update();
        EXPECT_EQ(row->planetProfile()->getDisplay()->visible(), c.linked);
        ++id;
    }
}

TEST_F(AllianceChatTest, APlanetLinkTappedOutsideTheChallengeScreenRefreshesTheChallengeFirst) {
    // The bundled planet definitions, so the challenge's map has planets.
    AllianceManager::loadLocal();
    enterChallenge(4242);
    const auto map = AllianceManager::getChallengeMap();
    ASSERT_TRUE(map && map->getPlanetCount() > 1);
    // The id is taken from the loaded map and not written as a number, so the link points to a
    // planet the map has.
    const int32_t planet = map->getPlanets()[1]->getId();
    deliver({{70, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 5, "help here",
              R"({"planetId":)" + std::to_string(planet) + R"(,"challengeId":4242})"}});
    page();
    const auto row = list().rowForMessage(70);
    ASSERT_TRUE(row && row->planetProfile());
    row->updateDisplay();
    HudManager::update();
    ASSERT_TRUE(row->planetProfile()->getDisplay()->visible());
    // Entering the challenge and showing the row may have queued calls, so the list is emptied
    // right before the press.
    m_Sent.clear();
    game::hud::ButtonElement::resetClickLock();
    EXPECT_EQ(row->planetProfile()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    HudManager::update();
    // Sends what is still waiting in a batch, so that the call can be found among the sent lines.
    managers::TransactionManager::flush();
    // This page was created without a parent screen, so the tap has to fetch the challenge before
    // it can show the planet.
    EXPECT_EQ(sendsOf("getChallengeInfo").size(), 1u) << ::testing::PrintToString(m_Sent);

    // A link to a planet the map does not have does nothing.
    deliver({{71, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 4, "lost", R"({"planetId":999,"challengeId":4242})"}});
    HudManager::update();
    const auto lost = list().rowForMessage(71);
    ASSERT_TRUE(lost && lost->planetProfile());
    m_Sent.clear();
    game::hud::ButtonElement::resetClickLock();
    // Triggered directly and not through a player's press; the unknown planet 999 must still lead
    // to no call at all.
    lost->planetProfile()->trigger();
    managers::TransactionManager::flush();
    EXPECT_TRUE(m_Sent.empty()) << ::testing::PrintToString(m_Sent);
}

TEST_F(AllianceChatTest, APlanetLinkTappedInTheChallengeScreenViewsThePlanetThere) {
    AllianceManager::loadLocal();
    enterChallenge(4242);
    const auto map = AllianceManager::getChallengeMap();
    ASSERT_TRUE(map && map->getPlanetCount() > 1);
    const int32_t planet = map->getPlanets()[1]->getId();
    deliver({{72, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 5, "help here",
              R"({"planetId":)" + std::to_string(planet) + R"(,"challengeId":4242})"}});
    // The page inside the challenge screen, as its chat window holds it.
    auto screen = game::hud::HudElement::create<game::hud::dialog::ChallengeHud>(nullptr);
    ASSERT_TRUE(screen);
    auto art = place("AllianceChatPanelMC", 0, 0, "chatPage");
    // A separate page with the screen as its parent, which is what sets this test apart from the
    // one before. It is not stored in m_Page, so TearDown does not clean it up and the test has
    // to.
    auto inScreen = game::hud::HudElement::create<AllianceChatPanel>(art, screen.get());
    inScreen->enable();
    HudManager::update();
    const auto row = inScreen->chatLog()->rowForMessage(72);
    ASSERT_TRUE(row && row->planetProfile());
    row->updateDisplay();
    HudManager::update();
    m_Sent.clear();
    game::hud::ButtonElement::resetClickLock();
    EXPECT_EQ(row->planetProfile()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    HudManager::update();
    managers::TransactionManager::flush();
    // Inside the screen the tap asks for the planet right away, where a page without that parent
    // asks for the whole challenge first.
    EXPECT_EQ(sendsOf("getChallengePlanetInfo").size(), 1u) << ::testing::PrintToString(m_Sent);
    EXPECT_TRUE(sendsOf("getChallengeInfo").empty()) << "no refresh: the screen is already open";
    // The page goes before the screen it points to.
    inScreen->cleanup();
    screen->cleanup();
}

// ---- the share dialog ----

class ShareReplayMessageDialogTest : public AllianceChatTest {
protected:
    // Opens the dialog on battle 7 between the two given players. Earlier answers are cleared
    // first, so m_Results holds those of this dialog alone: 1 when the battle was shared and 0
    // when it was not.
    std::shared_ptr<game::hud::dialog::ShareReplayMessageDialog> open(int32_t attacker, int32_t defender) {
        auto record = std::make_shared<managers::vo::BattleLogRecordVO>();
        record->m_Id = 7;
        record->m_AttackerId = attacker;
        record->m_DefenderId = defender;
        m_Results.clear();
        auto dialog = game::hud::HudCreationManager::shareReplayMessageDialog(
            game::hud::BattleLogRecordBinding::of(record),
            [this](const std::vector<rt::Value>& arguments) { m_Results.push_back(arguments.at(0).toInt32()); });
        HudManager::update();
        return dialog;
    }
    std::vector<int32_t> m_Results;
};

TEST_F(ShareReplayMessageDialogTest, AcceptSharesTheBattleWithTheOpponentAndTheLastId) {
    deliver({{12, AllianceMessageVO::kMessageTypeChat, 900001, kChatNow - 5, "hi"}});
    struct Case {
        int32_t attacker, defender;
        std::string typed;
        bool enter;
        std::string sent;
    };
    // The opponent is whichever side is not player 42: attacker 77 in the first case, defender 88
    // in the second. The message may be empty and keeps its outer spaces, and 12 is the id of the
    // newest message delivered above.
    const std::vector<Case> cases = {
        {77, 42, "", false, R"(sendAllianceReplay ["","{\"replay\":7,\"opponent\":77}",12])"},
        {42, 88, "gg", false, R"(sendAllianceReplay ["gg","{\"replay\":7,\"opponent\":88}",12])"},
        {77, 42, " well played ", true, R"(sendAllianceReplay [" well played ","{\"replay\":7,\"opponent\":77}",12])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + (c.enter ? " and Enter" : " and the confirm button"));
        const auto dialog = open(c.attacker, c.defender);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->doesDialogHaveFlag(game::hud::dialog::Dialog::kDialogFlagHaveBlackBackground));
        EXPECT_TRUE(dialog->doesDialogHaveFlag(game::hud::dialog::Dialog::kDialogFlagAlwaysInFront));
        ASSERT_TRUE(dialog->input() && dialog->acceptButton());
        EXPECT_EQ(dialog->acceptButton()->getDisplay()->qualifiedClassName(), "ConfirmButtonMC");
        // Emptied after the dialog is open, so that only this case's confirmation is counted.
        m_Sent.clear();
        const auto& field = dialog->input()->textField();
        // With nothing typed, the field is left untouched and the message goes out empty.
        if (!c.typed.empty())
            field->typeText(c.typed);
        if (c.enter) {
            // Enter reaches the message field only while it has the focus; it must do the same as
            // the confirm button.
            runtime().stage().setFocus(field.get());
            runtime().stage().injectKey("keyUp", 13, 13);
        } else {
            game::hud::ButtonElement::resetClickLock();
            EXPECT_EQ(dialog->acceptButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        }
        HudManager::update();
        EXPECT_EQ(postsOf("sendAllianceReplay"), std::vector<std::string>{c.sent});
        // Exactly one answer: the dialog must not report a second time when it closes.
        EXPECT_EQ(m_Results, std::vector<int32_t>{1});
        EXPECT_TRUE(dialog->isClosed());
    }
}

// Two ways of not sharing must look the same to the opener: a decline inside an alliance and a
// confirmation outside one. Both send nothing and answer 0 once.
TEST_F(ShareReplayMessageDialogTest, DeclineAndOutsideAnAllianceShareNothingAndAnswerZero) {
    auto dialog = open(77, 42);
    ASSERT_TRUE(dialog && dialog->declineButton());
    m_Sent.clear();
    game::hud::ButtonElement::resetClickLock();
    EXPECT_EQ(dialog->declineButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    HudManager::update();
    EXPECT_TRUE(sendsOf("sendAllianceReplay").empty());
    EXPECT_EQ(m_Results, std::vector<int32_t>{0});

    // Accepted outside an alliance nothing goes out, and the opener must not mark the battle shared.
    AllianceManager::reset();
    ASSERT_FALSE(AllianceManager::isInAlliance());
    dialog = open(77, 42);
    ASSERT_TRUE(dialog);
    m_Sent.clear();
    game::hud::ButtonElement::resetClickLock();
    // The button still takes the press; the missing alliance shows only in the answer and in the
    // absent call.
    EXPECT_EQ(dialog->acceptButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    HudManager::update();
    EXPECT_TRUE(sendsOf("sendAllianceReplay").empty());
    EXPECT_EQ(m_Results, std::vector<int32_t>{0});
}

TEST_F(ShareReplayMessageDialogTest, TheMessageIsLimitedTo140Characters) {
    const auto dialog = open(77, 42);
    ASSERT_TRUE(dialog && dialog->input());
    // One character more than the limit, so the check fails if the limit is off by one. The faux
    // copy must be cut at the same place.
    dialog->input()->textField()->typeText(std::string(141, 'y'));
    EXPECT_EQ(dialog->getMessage(), std::string(140, 'y'));
    EXPECT_EQ(dialog->fauxInput()->getText(), std::string(140, 'y'));
    // No button was pressed in this test, so the dialog is still open and is closed here, with an
    // update to finish the work.
    dialog->close();
    HudManager::update();
}

} // namespace

} // namespace vex::test
