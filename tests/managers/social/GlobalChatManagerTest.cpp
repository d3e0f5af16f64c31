/*
 * Drives the static GlobalChatManager through scripted server replies and checks the room caches,
 * the recorded requests, the callbacks and the log. A test queues a reply with script, triggers a
 * fetch, and calls exchange so that request and answer both pass before anything is asserted. The
 * fixture supplies the room tuning, counts update events on the player and resets the manager
 * afterwards, since its state is static and would leak into the next test. The recorder methods at
 * the top turn reward calls into text lines, and the last test checks the message type alone,
 * without the fixture.
 */
#include "managers/social/GlobalChatManager.h"

#include "managers/social/SocialTestSupport.h"

#include "engine/events/CustomEvent.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "managers/ui/vo/ReferralRewardTag.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vex::test {

// Writes the call as one text line, so level 3 and player 12 become "addReferringReward 3 12" and
// a test can compare whole strings.
void RecordingSocialServices::addReferringReward(const managers::vo::ReferralRewardTag& tag,
                                                 int32_t referredPlayerId) {
    calls.push_back("addReferringReward " + std::to_string(tag.m_ReferredPlayerLevel) + " " +
                    std::to_string(referredPlayerId));
}

void RecordingSocialServices::addReferredReward(const managers::vo::ReferralRewardTag& tag) {
    calls.push_back("addReferredReward " + std::to_string(tag.m_ReferredPlayerLevel));
}

} // namespace vex::test

namespace {

using managers::GlobalChatManager;
using managers::vo::GlobalChatMessageVO;

// Builds the object by plain concatenation, so content is not escaped: a quote or backslash in it
// would break the JSON. The time is written with six decimals, 100 as 100.000000, which is still a
// valid JSON number.
std::string chatMessageJson(int id, int type, double time, int author = 9, int flags = 0,
                            const std::string& content = "hi") {
    return "{\"id\":" + std::to_string(id) + ",\"type\":" + std::to_string(type) +
           ",\"authorId\":" + std::to_string(author) + ",\"authorName\":\"Nine\",\"content\":\"" + content +
           "\",\"creationTime\":" + std::to_string(time) + ",\"flagCount\":" + std::to_string(flags) + "}";
}

// Joins the ids in list order, so one string comparison checks order, length and duplicates
// together. An empty list gives an empty string.
std::string chatIds(const GlobalChatManager::MessageList& messages) {
    std::string text;
    for (const auto& message : messages)
        text += (text.empty() ? "" : " ") + std::to_string(message->m_Id);
    return text;
}

// Stands in for an open chat list and records the mute notices in the order they arrive.
class RecordingOpenCollection : public GlobalChatManager::OpenCollection {
public:
    void onPlayerMuted(int32_t id) override { calls.push_back("muted " + std::to_string(id)); }
    void onPlayerUnmuted(int32_t id) override { calls.push_back("unmuted " + std::to_string(id)); }
    std::vector<std::string> calls;
};

class GlobalChatManagerTest : public vex::test::SocialManagerTest {
protected:
    // The base set-up runs first because the social services used here come from it. The tuning
    // gives six rooms, three buttons per page and a flag limit of three, and it is in place before
    // init runs.
    void SetUp() override {
        SocialManagerTest::SetUp();
        vex::test::setTuningValue(9101, "globalChatRooms", {6, 3});
        vex::test::setTuningValue(9102, "maxFlagInappropriateCount", {3});
        GlobalChatManager::init();
        social->player->addEventListener(
            "kEventGlobalChatMessageUpdate",
            gpu2d::events::EventListener([this](gpu2d::events::Event&) { ++updates; }));
    }
    // Resets the manager while the base services still exist, the reverse of the set-up order.
    void TearDown() override {
        GlobalChatManager::reset();
        SocialManagerTest::TearDown();
    }
    // Joins a room as the game load does and answers with `messages`.
    void join(const std::string& messages) {
        // The language comes first because the room key is built from it. The reply is queued
        // before the exchange that delivers it.
        GlobalChatManager::setChatLanguage("en");
        script("getGlobalChatMessages", messages);
        GlobalChatManager::onGameLoadComplete();
        exchange();
    }
    // Fetches again for the current room without changing it, which is what a repeated poll does.
    void poll(const std::string& messages) {
        script("getGlobalChatMessages", messages);
        GlobalChatManager::getMessages();
        exchange();
    }
    // Counts the update events sent through the player. It starts at zero in each test because
    // gtest builds a new fixture for each one.
    int updates = 0;
};

TEST_F(GlobalChatManagerTest, KeysNormaliseToRoomZeroOfALanguage) {
    EXPECT_EQ(GlobalChatManager::g_TotalChatRooms, 6);
    EXPECT_EQ(GlobalChatManager::g_ChatRoomButtonsPerPage, 3);
    EXPECT_EQ(GlobalChatManager::getCurrentChatRoomNumber(), 0);
    // The first two letters are kept and the room becomes 0, so "fr4" turns into "fr0" and "de"
    // into "de0". Keys shorter than two letters fall back to "en0".
    const std::pair<const char*, const char*> cases[] = {
        {"fr4", "fr0"}, {"", "en0"}, {"x", "en0"}, {"de", "de0"}};
    for (const auto& [key, expected] : cases) {
        GlobalChatManager::setChatLanguage(key);
        EXPECT_EQ(GlobalChatManager::currentChatRoomKey(), expected) << key;
        EXPECT_EQ(GlobalChatManager::getCurrentChatRoomNumber(), 0) << key;
    }
    // Six rooms are numbered 0 to 5, so 5 is the highest that is accepted.
    GlobalChatManager::setChatRoomNumber(5);
    EXPECT_EQ(GlobalChatManager::currentChatRoomKey(), "de5");
    // Rooms beyond the tuning have no cache: room 0 instead.
    GlobalChatManager::setChatRoomNumber(7);
    EXPECT_EQ(GlobalChatManager::currentChatRoomKey(), "de0");
    GlobalChatManager::setChatRoomNumber(-1);
    EXPECT_EQ(GlobalChatManager::currentChatRoomKey(), "de0");
    // Nothing was exchanged until here, so all the changes above were still waiting and a single
    // request goes out.
    exchange();
    EXPECT_EQ(sentCount("updatePlayerLanguage"), 1) << "an unsent room change is replaced";
    // The flag outlives the exchange and stays set until doneChangingChatRoom clears it.
    EXPECT_TRUE(GlobalChatManager::hasChangedChatRoom());
    GlobalChatManager::doneChangingChatRoom();
    EXPECT_FALSE(GlobalChatManager::hasChangedChatRoom());
}

TEST_F(GlobalChatManagerTest, RepliesMergeInViewOrderOnceEachAndCountTheUnviewed) {
    join("[" + chatMessageJson(1, 1, 100) + "," + chatMessageJson(2, 2, 50) + "]");
    EXPECT_EQ(GlobalChatManager::numNewMessages(), 0) << "the first fetch after login counts nothing";
    GlobalChatManager::setMessagesViewed();
    // Id 3 comes twice in one reply but is cached and counted once, hence two new messages.
    // Message 2 leads through its type despite the oldest time, 4 follows with time 200, and 3
    // precedes 1 because equal times of 100 put the higher id first.
    poll("[" + chatMessageJson(3, 1, 100) + "," + chatMessageJson(4, 1, 200) + "," +
         chatMessageJson(3, 1, 100) + "]");
    EXPECT_EQ(chatIds(GlobalChatManager::getCachedMessages()), "2 4 3 1");
    EXPECT_EQ(GlobalChatManager::numNewMessages(), 2);
    EXPECT_TRUE(GlobalChatManager::hasUnviewedMessages());
    // Two replies have arrived by now, yet just one update event has been counted.
    EXPECT_EQ(updates, 1);
    // The next poll asks from the highest id.
    poll("[" + chatMessageJson(3, 1, 100) + "]");
    EXPECT_EQ(sent.back(), "getGlobalChatMessages [4]");
    // A reply that repeats a cached id leaves the list as it was.
    EXPECT_EQ(chatIds(GlobalChatManager::getCachedMessages()), "2 4 3 1");
    GlobalChatManager::setMessagesViewed();
    EXPECT_FALSE(GlobalChatManager::hasUnviewedMessages());
    EXPECT_EQ(GlobalChatManager::numNewMessages(), 0);
}

TEST_F(GlobalChatManagerTest, TheFiveSecondTickPollsOnceTheFirstRoomAnswered) {
    GlobalChatManager::setChatLanguage("en");
    // Must stop the test on failure, since the next line dereferences the timer.
    ASSERT_TRUE(managers::TimeManager::fiveSecondTimer());
    // This tick comes before any room was joined, so it must not lead to a fetch.
    managers::TimeManager::fiveSecondTimer()->dispatchEvent(*std::make_shared<rt::Event>(rt::Event::kTimer));
    exchange();
    EXPECT_EQ(sentCount("getGlobalChatMessages"), 0);
    join("[]");
    // Comparing the whole list also shows that the early tick left nothing behind. The language
    // goes out before the fetch, and the fetch asks from 0 because the cache holds no id yet.
    EXPECT_EQ(sent,
              (std::vector<std::string>{"updatePlayerLanguage [\"en0\"]", "getGlobalChatMessages [0]"}));
    managers::TimeManager::fiveSecondTimer()->dispatchEvent(*std::make_shared<rt::Event>(rt::Event::kTimer));
    exchange();
    EXPECT_EQ(sentCount("getGlobalChatMessages"), 2);
    GlobalChatManager::onGameLoadComplete();
    exchange();
    EXPECT_EQ(sentCount("updatePlayerLanguage"), 1) << "the first room is joined once";
}

TEST_F(GlobalChatManagerTest, EachRoomKeepsItsCacheAndAsksFromItsLastId) {
    join("[]");
    // The room change itself causes the fetch, so its reply can still be queued after this call as
    // long as that happens before the exchange.
    GlobalChatManager::setChatRoomNumber(2);
    script("getGlobalChatMessages", "[" + chatMessageJson(12, 1, 10) + "]");
    exchange();
    GlobalChatManager::setChatRoomNumber(5);
    script("getGlobalChatMessages", "[" + chatMessageJson(30, 1, 10) + "]");
    exchange();
    EXPECT_EQ(chatIds(GlobalChatManager::getCachedMessages()), "30");
    std::string seen;
    // No reply is queued for the return to room 2. The callback still gets the cached message 12,
    // and the request starts from 12, not from room 5's id 30.
    GlobalChatManager::setChatRoomNumber(
        2, [&seen](const GlobalChatManager::MessageList& messages) { seen = chatIds(messages); });
    exchange();
    EXPECT_EQ(sent.back(), "getGlobalChatMessages [12]");
    EXPECT_EQ(seen, "12");
}

// 2147483647 is the largest 32-bit signed id, so polling from it would leave no higher id to ask
// for. Such a message is cached and shown, but the cursor stays at the highest ordinary id, here
// 6.
TEST_F(GlobalChatManagerTest, AWildIdIsNoCursorSoALaterMessageIsStillFetched) {
    join("[" + chatMessageJson(5, 1, 10) + "," + chatMessageJson(6, 1, 11) + "]");
    poll("[" + chatMessageJson(2147483647, 1, 12) + "]");
    // Both the list and the id are padded with spaces so that only a whole id matches. Without
    // that, "7" would be found at the end of "2147483647".
    const auto cached = [](const char* id) {
        return (" " + chatIds(GlobalChatManager::getCachedMessages()) + " ").find(" " + std::string(id) + " ") !=
               std::string::npos;
    };
    EXPECT_TRUE(cached("2147483647")) << "the message itself is shown";
    // The next poll still asks past 6, and a later message with a normal id arrives.
    poll("[" + chatMessageJson(2147483647, 1, 12) + "," + chatMessageJson(7, 1, 13) + "]");
    EXPECT_EQ(sent.back(), "getGlobalChatMessages [6]");
    EXPECT_TRUE(cached("7"));
    poll("[]");
    EXPECT_EQ(sent.back(), "getGlobalChatMessages [7]");
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("message id 2147483647 lies beyond") != std::string::npos;
    }));
    // The first poll of a room takes its cursor from the reply's own range.
    GlobalChatManager::setChatRoomNumber(4);
    // Size alone does not rule an id out: in an empty room 900000000 becomes the cursor, while
    // 2147483647 from the same reply does not.
    script("getGlobalChatMessages", "[" + chatMessageJson(900000000, 1, 10) + "," +
                                         chatMessageJson(2147483647, 1, 12) + "]");
    exchange();
    poll("[]");
    EXPECT_EQ(sent.back(), "getGlobalChatMessages [900000000]");
}

TEST_F(GlobalChatManagerTest, MutedAuthorsShowTheMuteTextBelowTheFlagThreshold) {
    // The author is muted before the messages arrive, so the mute text must be applied as they are
    // read in.
    social->muted.insert(9);
    // The flag limit is 3. Message 1 has 2 flags and shows the mute text, while message 2 has
    // reached 3 and keeps its own content although its author is muted too.
    join("[" + chatMessageJson(1, 1, 100, 9, 2, "rude") + "," + chatMessageJson(2, 1, 90, 9, 3, "flagged") +
         "," + chatMessageJson(3, 3, 80, 4, 0, "system_key") + "]");
    const auto& messages = GlobalChatManager::getCachedMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]->content(), "mute_player");
    EXPECT_EQ(messages[1]->content(), "flagged");
    // The operator's keys are localised (no table here: the key itself), the key kept.
    EXPECT_EQ(messages[2]->m_OriginalContent, "system_key");
    // Unmuting restores the text in every room, and the open list hears of it.
    auto collection = std::make_shared<RecordingOpenCollection>();
    GlobalChatManager::s_CurrentCollection = collection;
    GlobalChatManager::setChatRoomNumber(1);
    script("getGlobalChatMessages", "[" + chatMessageJson(7, 1, 100, 9, 0, "again") + "]");
    exchange();
    // Room 1 is current at this point. Room 0 is checked after switching back, which shows that
    // the change also reaches rooms that are not on display.
    GlobalChatManager::unmutePlayer(9);
    EXPECT_EQ(GlobalChatManager::getCachedMessages()[0]->content(), "again");
    GlobalChatManager::setChatRoomNumber(0);
    exchange();
    EXPECT_EQ(GlobalChatManager::getCachedMessages()[0]->content(), "rude");
    GlobalChatManager::mutePlayer(9);
    EXPECT_EQ(GlobalChatManager::getCachedMessages()[0]->content(), "mute_player");
    EXPECT_EQ(GlobalChatManager::getCachedMessages()[1]->content(), "flagged");
    // One notice is sent for each change, although two rooms hold messages by this player.
    EXPECT_EQ(collection->calls, (std::vector<std::string>{"unmuted 9", "muted 9"}));
}

TEST_F(GlobalChatManagerTest, AnErrorReplyKeepsTheCacheAndStillCallsBack) {
    join("[" + chatMessageJson(1, 1, 100) + "]");
    script("getGlobalChatMessages", R"({"error": true})");
    // Starts as "none" because an empty list would give an empty string; this way a callback that
    // never ran can be told apart.
    std::string seen = "none";
    GlobalChatManager::getMessages(
        [&seen](const GlobalChatManager::MessageList& messages) { seen = chatIds(messages); });
    exchange();
    EXPECT_EQ(seen, "1");
    EXPECT_TRUE(hasLog("error fetching global chat"));
}

TEST_F(GlobalChatManagerTest, ASendErrorShowsTheReplysKeyThenPolls) {
    // The room is left empty so that the poll after the failed send is expected to ask from 0.
    join("[]");
    script("sendGlobalChatMessage", R"({"error": true, "errorMsg": "global_chat_rate_limited"})");
    GlobalChatManager::sendMessage("hello");
    // The dialog must appear within these frames. The poll that follows it is checked after the
    // exchange.
    runFrames(5);
    EXPECT_EQ(social->calls, (std::vector<std::string>{
                                 "infoDialog global_chat_send_error_title | global_chat_rate_limited"}));
    exchange();
    EXPECT_EQ(sent.back(), "getGlobalChatMessages [0]");
    // Without an errorMsg the dialog falls back to the general body key.
    script("sendGlobalChatMessage", R"({"error": true})");
    GlobalChatManager::sendMessage("hello");
    runFrames(5);
    EXPECT_EQ(social->calls.back(), "infoDialog global_chat_send_error_title | global_chat_send_error_body");
}

TEST_F(GlobalChatManagerTest, ARoomKeepsAtMostFiveHundredStickyFirstOldestDropped) {
    // Message 1 is the oldest of all, so it would be the first to be dropped if age alone decided.
    std::string list = "[" + chatMessageJson(1, 2, 1);
    for (int id = 2; id <= 600; ++id)
        list += "," + chatMessageJson(id, 1, id);
    join(list + "]");
    const auto& messages = GlobalChatManager::getCachedMessages();
    // Of 600 messages 500 stay: the sticky one and the 499 newest, ids 600 down to 102.
    ASSERT_EQ(messages.size(), GlobalChatManager::kMaxCachedMessages);
    EXPECT_EQ(messages.front()->m_Id, 1) << "the sticky message stays";
    EXPECT_EQ(messages[1]->m_Id, 600);
    EXPECT_EQ(messages.back()->m_Id, 102);
}

TEST_F(GlobalChatManagerTest, AReplysTextsAreKeptNoLongerThanTheyCanBeTyped) {
    // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. For the
    // bytes C3 A9, C3 counts and A9 does not, giving one letter.
    const auto characters = [](const std::string& text) {
        return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    // 200 letters of two bytes each make 400 bytes, so a limit applied to bytes would keep too few
    // letters.
    std::string accents;
    for (int index = 0; index < 200; ++index)
        accents += "\xC3\xA9";
    // The two expected lengths are in characters, not bytes. Operator notices have their own
    // limit, the same for name and content.
    const struct {
        const char* what;
        int32_t type;
        std::string name;
        std::string content;
        size_t nameKept;
        size_t contentKept;
    } cases[] = {
        {"a word of 100,000 letters", GlobalChatMessageVO::kMessageTypeChat, std::string(10000, 'n'),
         std::string(100000, 'a'), GlobalChatManager::kMaxNameLength, GlobalChatManager::kMaxMessageLength},
        {"two-byte letters count once", GlobalChatMessageVO::kMessageTypeSticky, accents, accents,
         GlobalChatManager::kMaxNameLength, GlobalChatManager::kMaxMessageLength},
        {"the operator's notice", GlobalChatMessageVO::kMessageTypeSystem, std::string(100000, 'n'),
         std::string(100000, 'a'), GlobalChatManager::kMaxSystemTextLength, GlobalChatManager::kMaxSystemTextLength},
        {"a short line", GlobalChatMessageVO::kMessageTypeChat, "Nine", "hi", 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = rt::Object::create();
        object->set("id", rt::Value(1));
        object->set("type", rt::Value(c.type));
        object->set("authorId", rt::Value(9));
        object->set("authorName", rt::Value(c.name));
        object->set("content", rt::Value(c.content));
        object->set("creationTime", rt::Value(100.0));
        const auto message = GlobalChatManager::buildMessageVO(rt::Value(object));
        ASSERT_TRUE(message);
        EXPECT_EQ(characters(message->m_AuthorName), c.nameKept);
        EXPECT_EQ(characters(message->m_Content), c.contentKept);
        // size() is in bytes, so the same number of bytes is taken from the input. Equality shows
        // that the text was cut at its end and not otherwise altered.
        EXPECT_EQ(message->m_Content, c.content.substr(0, message->m_Content.size())) << "the text's start, whole letters";
    }
}

// A negative result puts the first argument ahead. Each step below removes one difference so that
// the next rule decides.
TEST(GlobalChatMessageVO, ViewOrderIsStickyThenLaterThenHigherId) {
    GlobalChatMessageVO a, b;
    a.m_Id = 1;
    a.m_Type = 2;
    a.m_CreationTime = 10;
    b.m_Id = 2;
    b.m_Type = 1;
    b.m_CreationTime = 99;
    // The type outweighs the time: a leads although b is later, 99 against 10.
    EXPECT_LT(GlobalChatMessageVO::compareViewOrder(a, b), 0);
    a.m_Type = 1;
    EXPECT_GT(GlobalChatMessageVO::compareViewOrder(a, b), 0);
    a.m_CreationTime = 99;
    // With type and time equal, b leads through its higher id, 2 against 1.
    EXPECT_GT(GlobalChatMessageVO::compareViewOrder(a, b), 0);
    b.m_Id = 1;
    EXPECT_EQ(GlobalChatMessageVO::compareViewOrder(a, b), 0);
    GlobalChatMessageVO fresh;
    // An unset time is NaN, which does not equal even itself, so it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(fresh.m_CreationTime));
    EXPECT_TRUE(fresh.m_ParamsObj.isNull());
    EXPECT_EQ(fresh.authorName(), "");
}

} // namespace
