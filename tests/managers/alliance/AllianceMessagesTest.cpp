// The alliance chat's cache: replies built and merged, withdrawals, the view
// order, location parameters, unread counts, the viewed state, clearing and
// the batches put aside for a refresh, over a recording game and fake server.
#include "managers/alliance/AllianceManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "managers/alliance/AllianceChatServices.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using managers::AllianceManager;
using managers::TransactionManager;
using managers::vo::AllianceMessageVO;

// Server seconds of today: sums of several are far beyond an int.
constexpr double kMessagesNow = 1'700'000'000;

// Holds the player's last alliance in memory in place of a saved session. Both fields start at -1,
// so a test begins with no alliance on record until a reply stores one through setLastAlliance.
class MessagesAllianceServices final : public managers::AllianceServices {
public:
    bool playerDataLoaded() override { return true; }
    int32_t lastAllianceId() override { return lastId; }
    int32_t lastAllianceRank() override { return lastRank; }
    void setLastAlliance(int32_t id, int32_t rank) override {
        lastId = id;
        lastRank = rank;
    }
    // Counts the chat's update event and ignores other event types, so the alliance reply played
    // in SetUp cannot disturb what a test reads from `updates`.
    void dispatchPlayerEvent(std::string_view type) override {
        updates += type == AllianceManager::EVENT_ALLIANCE_MESSAGE_UPDATE ? 1 : 0;
    }
    void allianceInfoDialog(std::string_view, std::string_view) override {}
    int32_t lastId = -1;
    int32_t lastRank = -1;
    int updates = 0;
};

// Keeps the viewed state that AllianceManager would otherwise store with the player. The checksum
// starts at 0 and clearing writes -1, so a test can tell a cleared checksum from an untouched one.
class MessagesChatServices final : public managers::AllianceChatServices {
public:
    bool hasPlayer() override { return true; }
    int32_t viewedMessageChecksum() override { return checksum; }
    void setViewedMessageChecksum(int32_t value) override { checksum = value; }
    double lastMessageViewTime() override { return viewTime; }
    void setLastMessageViewTime(double time) override { viewTime = time; }
    int32_t checksum = 0;
    double viewTime = -1;
};

rt::Value messagesObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return rt::Value(object);
}

// Builds a typed vector rather than a plain array. The alias names the class of its elements,
// which the data file's table needs so that its planet tags are read back as ChallengePlanetTag.
rt::Value messagesVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

// A message object as the server sends it.
rt::Value message(int32_t id, int32_t type, double time, const std::string& content = "hi",
                  int32_t author = 20) {
    // The tests use these type codes: 1 for plain chat, 2 for a sticky line, 4 for a request to
    // join, 5 for a notice, 6 for a withdrawal whose content is the id withdrawn, and 7 for a
    // shared replay. The default author, 20, is the player himself.
    return messagesObject({{"id", rt::Value(id)},
                           {"player_id", rt::Value(author)},
                           {"type", rt::Value(type)},
                           {"sub_type", rt::Value(0)},
                           {"content", rt::Value(content)},
                           {"timestamp", rt::Value(time)}});
}

// Sets or replaces one member and hands the object back, so calls can be nested: the notice test
// puts both sub_type and loc_params on a single message this way.
rt::Value withKey(rt::Value object, const char* key, const rt::Value& value) {
    object.asObject()->set(key, value);
    return object;
}

// A reply entry is a pair: an object first, left empty here, then the body at index 1. Error
// replies and alliance refreshes use the same shape as message batches.
rt::ArrayPtr messagesReply(const rt::Value& body) {
    auto entry = rt::Array::create();
    entry->push(rt::Value(rt::Object::create()));
    entry->push(body);
    return entry;
}

// Wraps the messages as the body of one reply, in the order given. An empty vector makes a reply
// with an empty list, which is how the test of empty replies gets its input.
rt::ArrayPtr batch(std::vector<rt::Value> messages) {
    auto list = rt::Array::create();
    for (auto& value : messages)
        list->push(value);
    return messagesReply(rt::Value(list));
}

// Lists the ids in the cache's own order, so a comparison checks the view order as well as which
// messages are held.
std::vector<int32_t> cachedIds() {
    std::vector<int32_t> ids;
    for (const auto& cached : AllianceManager::getCachedMessages())
        ids.push_back(cached->m_Id);
    return ids;
}

// Signs in player 20 as a member of alliance 1 beside player 21, with the server clock at
// kMessagesNow. Tests feed replies through merge() and then read the cache, the two fakes and the
// requests that went out.
class AllianceMessagesTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        game::Globals::playerID = 20;
        TransactionManager::init();
        // Server time, the alliance's refresh time and the message times share this base, so an
        // offset such as +100 means later than the last refresh and -10 means before it.
        managers::TimeManager::setServerTime(kMessagesNow);
        answerTransactionsWithGoodReplies();
        AllianceManager::reset();
        game = std::make_shared<MessagesAllianceServices>();
        managers::AllianceServices::install(game);
        chat = std::make_shared<MessagesChatServices>();
        managers::AllianceChatServices::install(chat);
        // The aliases have to be registered before the table below is written and read back,
        // because the reader finds the class of each tag by its alias.
        managers::RegisterClassAliases::registerClassAliases();
        // Texts and one challenge planet tag (4) from the data file.
        auto tag = std::make_shared<managers::ChallengePlanetTag>();
        tag->id = 4;
        tag->m_LocName = "planet_red";
        auto texts = rt::Array::create();
        // Each text is an object with its key under "name" and its English wording under "e". The
        // list is turned into single tag objects further down.
        const auto text = [&texts](const char* name, const char* english) {
            texts->push(messagesObject({{"name", rt::Value(name)}, {"e", rt::Value(english)}}));
        };
        text("planet_red", "Red Giant");
        text("kay", "Kay");
        text("alliance_rank_captain", "Captain");
        text("notice_joined", "%1 joined as %2");
        auto table = rt::Object::create();
        table->set(AllianceManager::kDataKeyChallengePlanets,
                   messagesVector(managers::ChallengePlanetTag::kAlias, {rt::Value(tag)}));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position behind the last byte, so it goes back to 0 for the reader to
        // start at the table.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        // Hands each text to the localization manager under its name, with an object that holds
        // just the English wording, such as "kay" with {"e": "Kay"}.
        for (uint32_t index = 0; index < texts->length(); ++index) {
            const rt::Value entry = texts->at(index);
            managers::LocalizationManager::insertTagObject(entry.get("name").toString(),
                                                           messagesObject({{"e", entry.get("e")}}));
        }
        AllianceManager::init();
        // Comes last because it plays a server reply into the manager, which by now has its
        // services, texts and planet tags in place.
        becomeMember({20, 21});
    }
    // The managers keep their state outside the fixture, so whatever is not reset here would carry
    // over into the next test. The base class is torn down last, after everything built on it.
    void TearDown() override {
        managers::AllianceServices::install(nullptr);
        managers::AllianceChatServices::install(nullptr);
        AllianceManager::reset();
        managers::PlayerInfoManager::reset();
        managers::PvpManager::reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        game::Globals::playerID = -1;
        ManagerTest::TearDown();
    }
    // The player leads alliance 1 with these members, refreshed just now.
    void becomeMember(std::vector<int32_t> memberIds) {
        auto members = rt::Array::create();
        for (const int32_t id : memberIds)
            members->push(messagesObject({{"player_id", rt::Value(id)},
                                          {"name", rt::Value("member" + std::to_string(id))},
                                          {"alliance_id", rt::Value(1)},
                                          {"alliance_rank", rt::Value(0)}}));
        // Passes the bare body to the response handler, without the pair that messagesReply
        // builds. The refresh time equals the server time, which later decides whether a notice
        // counts as newer than the member list.
        AllianceManager::onPlayerAllianceResponse(messagesObject(
            {{"success", rt::Value(true)},
             {"refresh_time", rt::Value(kMessagesNow)},
             {"alliance_id", rt::Value(1)},
             {"alliance_rank", rt::Value(0)},
             {"alliance_data", messagesObject({{"id", rt::Value(1)}, {"members", rt::Value(members)}})}}));
    }
    // Feeds a reply straight to the handler of a finished message call, with no request behind it.
    // The callback ignores the messages and counts its runs, so `callbacks` tells how many replies
    // got as far as being merged.
    void merge(const rt::ArrayPtr& reply) {
        AllianceManager::onMessageCallComplete([this](const AllianceManager::MessageList&) { ++callbacks; },
                                               reply);
    }
    // The alliance refreshes sent since the last call.
    int refreshesSent() {
        // Goes through sent(), so it also uses up the names of other services sent since the last
        // call. A test that needs both has to call sent() once and count for itself.
        const std::vector<std::string> names = sent();
        return static_cast<int>(std::count(names.begin(), names.end(), "refreshPlayerAlliance"));
    }
    // The services sent since the last call.
    std::vector<std::string> sent() {
        // Queued transactions leave on the flush, and the frames then let the fake transport carry
        // them and their replies. Several tests call this for that effect and ignore the names.
        TransactionManager::flush();
        runFrames(5);
        std::vector<std::string> names;
        // Starts at the first request not reported yet. One request can carry several services, so
        // the result may hold more names than there were requests.
        for (size_t index = seen; index < transactionRequests.size(); ++index) {
            for (const std::string& name : transactionRequests[index].services())
                names.push_back(name);
        }
        seen = transactionRequests.size();
        return names;
    }
    static std::vector<std::string> locParams(const std::string& text, int32_t type = 5) {
        // Builds the parameters of one message of the given type, a notice unless told otherwise.
        // A null result is returned as an empty list, so a test that must tell null from empty
        // calls the manager itself.
        const rt::ArrayPtr params = AllianceManager::buildAllianceMessageLocParams(
            withKey(message(1, type, kMessagesNow), "loc_params", rt::Value(text)));
        std::vector<std::string> values;
        if (params) {
            for (uint32_t index = 0; index < params->length(); ++index)
                values.push_back(params->at(index).toString());
        }
        return values;
    }

    std::shared_ptr<MessagesAllianceServices> game;
    std::shared_ptr<MessagesChatServices> chat;
    int callbacks = 0;
    // Index into transactionRequests of the first request sent() has not reported yet.
    size_t seen = 0;
};

TEST_F(AllianceMessagesTest, WithdrawalsRemoveCachedMessagesAndOnesOfTheirOwnBatch) {
    // Message 17 is one second newer than message 1 and so comes first.
    merge(batch({message(1, 1, kMessagesNow), message(17, 1, kMessagesNow + 1)}));
    EXPECT_EQ(cachedIds(), (std::vector<int32_t>{17, 1}));
    // The withdrawal names message 17 in its content. It is not cached itself, yet its own id
    // moves the last received id on to 18, so it is not asked for again.
    merge(batch({message(18, 6, kMessagesNow + 2, "17")}));
    EXPECT_EQ(cachedIds(), (std::vector<int32_t>{1}));
    EXPECT_EQ(AllianceManager::lastReceivedMessageId(), 18);
    // Withdrawn in the same batch: it never shows; a withdrawal of a message
    // not cached changes nothing.
    merge(batch({message(20, 1, kMessagesNow + 3), message(21, 6, kMessagesNow + 4, "20"),
                 message(22, 6, kMessagesNow + 5, "999")}));
    EXPECT_EQ(cachedIds(), (std::vector<int32_t>{1}));
    EXPECT_EQ(AllianceManager::lastReceivedMessageId(), 22);
    // Each of the three merges ran its callback, including the last one, which left the visible
    // list as it was.
    EXPECT_EQ(callbacks, 3);
}

// Checks the three sorting rules at once. Message 2 is the oldest but sticky, so it leads; 3 and 1
// share the time +5, so the higher id goes first; 4 at +1 comes last.
TEST_F(AllianceMessagesTest, StickyMessagesLeadThenNewerThenHigherIds) {
    merge(batch({message(1, 1, kMessagesNow + 5), message(2, 2, kMessagesNow),
                 message(3, 1, kMessagesNow + 5), message(4, 1, kMessagesNow + 1)}));
    EXPECT_EQ(cachedIds(), (std::vector<int32_t>{2, 3, 1, 4}));
    // A message compared with itself has to give 0, since a sort needs equal items to be neither
    // before nor after each other.
    AllianceMessageVO same;
    same.m_Id = 3;
    EXPECT_EQ(AllianceMessageVO::compareViewOrder(same, same), 0);
}

TEST_F(AllianceMessagesTest, LocationParametersBecomePlainText) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
    };
    // The text is split at each bar. A leading backtick marks a text key, so "`kay" gives "Kay",
    // while "Bob" stays as written. planetTagName{4} goes by way of tag 4 and its text planet_red
    // to "Red Giant", and an unknown tag gives "---". A form that is not known stays whole, text
    // after a closing brace is dropped, and the gap in "a||b" is kept as an empty value so later
    // parameters keep their places.
    const Case cases[] = {
        {"`kay|planetTagName{4}|Bob", {"Kay", "Red Giant", "Bob"}},
        {"planetTagName{9}", {"---"}},
        // No challenge map: no planet has a name.
        {"planetName{3}", {"---"}},
        {"other{3}", {"other{3}"}},
        {"`planetTagName{4}tail", {"Red Giant"}},
        {"a||b", {"a", "", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(locParams(c.text), c.values) << c.text;
    // Plain chat takes no parameters even if the message carries some, and a message without the
    // member gives null rather than an empty array.
    EXPECT_TRUE(locParams("`kay", 1).empty());
    EXPECT_EQ(AllianceManager::buildAllianceMessageLocParams(message(1, 4, kMessagesNow)), nullptr);
}

TEST_F(AllianceMessagesTest, AReplysChatLineIsKeptNoLongerThanItCanBeTyped) {
    // Each é takes two bytes in UTF-8, so this is 200 characters in 400 bytes. The limit counts
    // characters: the expected text is cut at 2 * kMessageMaxLength bytes, where a limit in bytes
    // would keep half as much.
    std::string accents;
    for (int index = 0; index < 200; ++index)
        accents += "\xC3\xA9";
    const struct {
        int32_t type;
        std::string content;
        std::string kept;
    } cases[] = {
        {1, std::string(100000, 'a'), std::string(AllianceManager::kMessageMaxLength, 'a')},
        {2, accents, accents.substr(0, 2 * AllianceManager::kMessageMaxLength)},
        {1, "hi", "hi"},
    };
    for (const auto& c : cases) {
        const auto built = AllianceManager::buildAllianceMessageVO(message(1, c.type, kMessagesNow, c.content));
        // Stops the test here if nothing was built, as the next line reads through the pointer.
        ASSERT_TRUE(built);
        EXPECT_EQ(built->m_Content, c.kept) << c.content.size() << " bytes of type " << c.type;
    }
}

TEST_F(AllianceMessagesTest, NoticesShowTheirParametersAsWrittenAndAuthorsByType) {
    // All four are dated before the last refresh, so neither notice makes the batch wait for a new
    // member list.
    merge(batch({withKey(message(1, 5, kMessagesNow - 10, "notice_joined"), "loc_params",
                         rt::Value("^kay^ #Coins# %2|`alliance_rank_captain")),
                 withKey(withKey(message(2, 5, kMessagesNow - 10, "x"), "sub_type", rt::Value(3)),
                         "loc_params", rt::Value("a")),
                 message(3, 1, kMessagesNow - 10, "hi", 555), message(4, 1, kMessagesNow - 10, "hi", 21)}));
    // The times are equal, so the ids alone decide the order and run downwards. Message 1 is
    // therefore list[3] and message 4 is list[0].
    ASSERT_EQ(cachedIds(), (std::vector<int32_t>{4, 3, 2, 1}));
    const auto& list = AllianceManager::getCachedMessages();
    // The first parameter has no backtick and shows exactly as written. Its own "%2" must survive:
    // if the placeholders were filled one after the other over the whole line, "Captain" would
    // land there too.
    EXPECT_EQ(list[3]->content(), "^kay^ #Coins# %2 joined as Captain");
    EXPECT_EQ(list[3]->authorName(), managers::LocalizationManager::msg("alliance_chat_author_system"));
    // The sub type picks the author shown for a notice: 3 stands for the challenge, while message
    // 1 with sub type 0 is signed by the system.
    EXPECT_EQ(list[2]->authorName(), managers::LocalizationManager::msg("alliance_chat_author_challenge"));
    // Author 555 is not in the member list, so the line is signed as a former member's; author 21
    // is listed and shows by name.
    EXPECT_EQ(list[1]->authorName(),
              managers::LocalizationManager::msg("alliance_chat_author_former_member"));
    EXPECT_EQ(list[0]->authorName(), "member21");
}

// One message with broken parameters must not cost the player the rest of the batch. Message 1 is
// kept with a null object and its planet and challenge ids read as -1, while message 2 beside it
// gives 3 and 9.
TEST_F(AllianceMessagesTest, ParametersThatAreNotJsonLeaveTheObjectNullAndTheBatchMerged) {
    merge(batch(
        {withKey(message(1, 1, kMessagesNow), "params", rt::Value("{bad")),
         withKey(message(2, 1, kMessagesNow), "params", rt::Value("{\"planetId\":3,\"challengeId\":9}"))}));
    ASSERT_EQ(cachedIds(), (std::vector<int32_t>{2, 1}));
    const auto& list = AllianceManager::getCachedMessages();
    EXPECT_TRUE(list[1]->m_ParamsObj.isNull());
    EXPECT_EQ(list[1]->getChallengePlanetId(), -1);
    EXPECT_EQ(list[1]->getChallengeId(), -1);
    EXPECT_EQ(list[0]->getChallengePlanetId(), 3);
    EXPECT_EQ(list[0]->getChallengeId(), 9);
}

TEST_F(AllianceMessagesTest, EmptyAndErrorRepliesChangeNothingAndNotMemberRefreshesOnce) {
    merge(batch({}));
    merge(messagesReply(messagesObject({{"error", rt::Value(true)}, {"errorName", rt::Value("notmember")}})));
    merge(messagesReply(messagesObject({{"error", rt::Value(true)}})));
    // None of the three replies reaches the callback, raises an update or moves the last received
    // id.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(game->updates, 0);
    EXPECT_EQ(AllianceManager::lastReceivedMessageId(), 0);
    // Just one refresh goes out for the three replies. The error named "notmember" means the
    // player's alliance data is out of date; the empty list and the error without a name do not
    // ask for it.
    EXPECT_EQ(refreshesSent(), 1);
}

TEST_F(AllianceMessagesTest, TheFirstMergeAndEveryChangeRaiseTheUpdate) {
    EXPECT_FALSE(AllianceManager::newMessagesArrived());
    merge(batch({message(1, 1, kMessagesNow)}));
    EXPECT_EQ(game->updates, 1);
    // The same message again: cached already, nothing changed.
    merge(batch({message(1, 1, kMessagesNow)}));
    EXPECT_EQ(game->updates, 1);
    // The callback runs for a merge that changed nothing as well; the update event is raised for a
    // real change.
    EXPECT_EQ(callbacks, 2);
    merge(batch({message(2, 1, kMessagesNow + 1)}));
    EXPECT_EQ(game->updates, 2);
}

TEST_F(AllianceMessagesTest, ViewedMessagesAreNotNewUntilANewerOneComes) {
    // Message 1 carries exactly the time of the last view and counts as seen, so of the three
    // messages two are new.
    chat->viewTime = kMessagesNow;
    merge(batch(
        {message(1, 1, kMessagesNow), message(2, 1, kMessagesNow + 5), message(3, 1, kMessagesNow + 9)}));
    EXPECT_EQ(AllianceManager::getNumNewMessages(), 2);
    EXPECT_TRUE(AllianceManager::newMessagesArrived());
    AllianceManager::setMessagesViewed();
    EXPECT_FALSE(AllianceManager::newMessagesArrived());
    EXPECT_EQ(AllianceManager::getNumNewMessages(), 0);
    // Viewing moves the view time to the newest cached message, +9, and not to the server's
    // present time.
    EXPECT_EQ(chat->viewTime, kMessagesNow + 9);
    // A message that was cached and seen comes again, which must not bring the new mark back.
    merge(batch({message(1, 1, kMessagesNow)}));
    EXPECT_FALSE(AllianceManager::newMessagesArrived());
    EXPECT_EQ(AllianceManager::getNumNewMessages(), 0);
    merge(batch({message(4, 1, kMessagesNow + 10)}));
    EXPECT_TRUE(AllianceManager::newMessagesArrived());
    EXPECT_EQ(AllianceManager::getNumNewMessages(), 1);
    // Forgetting the viewed checksum counts nothing new but makes the next merge a change.
    AllianceManager::invalidateCachedMessages();
    EXPECT_EQ(AllianceManager::getNumNewMessages(), 0);
    // Remembers the count so far, so that the check below measures the one merge alone.
    const int updates = game->updates;
    merge(batch({message(4, 1, kMessagesNow + 10)}));
    EXPECT_EQ(game->updates, updates + 1);
}

TEST_F(AllianceMessagesTest, ClearingAsksFromZeroAndForgetsTheView) {
    // Caching and viewing a message first gives the clearing something to undo: a last id, a view
    // time and a checksum.
    merge(batch({message(7, 1, kMessagesNow)}));
    AllianceManager::setMessagesViewed();
    const int updates = game->updates;
    AllianceManager::clearCachedMessages();
    EXPECT_TRUE(AllianceManager::getCachedMessages().empty());
    EXPECT_EQ(chat->viewTime, -1);
    EXPECT_EQ(chat->checksum, -1);
    EXPECT_EQ(game->updates, updates + 1);
    AllianceManager::getMessages();
    // Called to push the request out; the names are not needed.
    sent();
    // An entry of the batch is the service name followed by its arguments. The first argument is
    // the last received id, which is 0 after the clearing, so the whole chat is fetched again.
    const rt::ArrayPtr request = transactionRequests.back().batch->at(0).as<rt::Array>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->at(0).toString(), "getAllianceMessages");
    EXPECT_EQ(request->at(1).as<rt::Array>()->at(0).toNumber(), 0);
}

// The highest 32-bit id must not become the last received id. Requests ask from that id on, so a
// later message such as 8 would lie below it and not be fetched again.
TEST_F(AllianceMessagesTest, AWildIdIsNoCursorSoALaterMessageIsStillFetched) {
    merge(batch({message(7, 1, kMessagesNow)}));
    merge(batch({message(2147483647, 1, kMessagesNow)}));
    merge(batch({message(8, 1, kMessagesNow)}));
    const std::vector<int32_t> ids = cachedIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 8), ids.end());
    // Sends whatever is still queued first, so that the last request after the next call is the
    // one for messages.
    sent();
    AllianceManager::getMessages();
    sent();
    const rt::ArrayPtr request = transactionRequests.back().batch->at(0).as<rt::Array>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->at(0).toString(), "getAllianceMessages");
    // The request asks from 8, the highest ordinary id, and not from 2147483647.
    EXPECT_EQ(request->at(1).as<rt::Array>()->at(0).toNumber(), 8);
}

TEST_F(AllianceMessagesTest, ARemovalClearsTheCache) {
    merge(batch({message(1, 1, kMessagesNow)}));
    ASSERT_EQ(cachedIds(), (std::vector<int32_t>{1}));
    // This handler takes the whole reply pair, unlike the one used by becomeMember. The alliance
    // id is still 1, so it is the rank of 6 that marks the player as removed and empties the chat.
    AllianceManager::onRefreshPlayerAllianceComplete(
        messagesReply(messagesObject({{"success", rt::Value(true)},
                                      {"refresh_time", rt::Value(kMessagesNow)},
                                      {"alliance_id", rt::Value(1)},
                                      {"alliance_rank", rt::Value(6)}})));
    EXPECT_TRUE(AllianceManager::getCachedMessages().empty());
    EXPECT_EQ(AllianceManager::lastReceivedMessageId(), 0);
    EXPECT_EQ(chat->viewTime, -1);
}

TEST_F(AllianceMessagesTest, ABatchWaitsForARefreshOnceAndIsMergedTheNextTime) {
    // Player 99 asks to join; the member list does not hold him yet.
    const rt::ArrayPtr request =
        batch({message(1, 1, kMessagesNow - 5), message(2, 4, kMessagesNow - 5, "join", 99)});
    // The unknown author holds back the entire batch, message 1 included. The last received id
    // stays at 0, so the next request brings the same messages again.
    merge(request);
    EXPECT_TRUE(AllianceManager::getCachedMessages().empty());
    EXPECT_EQ(AllianceManager::lastReceivedMessageId(), 0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(refreshesSent(), 1);
    // The refresh never lists him: the batch comes again and is merged.
    merge(batch({message(1, 1, kMessagesNow - 5), message(2, 4, kMessagesNow - 5, "join", 99),
                 message(3, 1, kMessagesNow)}));
    EXPECT_EQ(cachedIds(), (std::vector<int32_t>{3, 2, 1}));
    // The request to join is shown although its author is still unknown, so code that reads
    // author() has to expect null.
    EXPECT_EQ(AllianceManager::getCachedMessages()[1]->author(), nullptr);
    EXPECT_EQ(AllianceManager::lastReceivedMessageId(), 3);
    // The batch is put aside once and not each time; otherwise an author who is not listed would
    // hold up the chat and cause a refresh with every request.
    EXPECT_EQ(refreshesSent(), 0);
    // A notice newer than the last refresh (another clock) waits once as well.
    merge(batch({message(4, 5, kMessagesNow + 100, "x")}));
    EXPECT_EQ(refreshesSent(), 1);
    merge(batch({message(4, 5, kMessagesNow + 100, "x")}));
    EXPECT_EQ(AllianceManager::lastReceivedMessageId(), 4);
    EXPECT_EQ(refreshesSent(), 0);
}

TEST_F(AllianceMessagesTest, TheCacheKeepsTheFiveHundredNewestStickyOnesFirst) {
    // Sticky but older than all the others, so it keeps its place through its type and not through
    // its time.
    std::vector<rt::Value> messages{message(601, 2, kMessagesNow - 1000)};
    for (int32_t id = 1; id <= 600; ++id)
        messages.push_back(message(id, 1, kMessagesNow + id));
    merge(batch(std::move(messages)));
    const std::vector<int32_t> ids = cachedIds();
    // Of 601 messages 500 stay: the sticky one and the 499 newest, which are 600 down to 102.
    ASSERT_EQ(ids.size(), AllianceManager::kMaxCachedMessages);
    EXPECT_EQ(ids.front(), 601);
    EXPECT_EQ(ids[1], 600);
    EXPECT_EQ(ids.back(), 102);
    // A message that went is not cached any more: withdrawing it changes nothing.
    merge(batch({message(602, 6, kMessagesNow + 700, "50")}));
    EXPECT_EQ(cachedIds().size(), AllianceManager::kMaxCachedMessages);
    // No message has been viewed, so all 500 cached ones count as new; the withdrawal is not
    // counted.
    EXPECT_EQ(AllianceManager::getNumNewMessages(), 500);
}

TEST_F(AllianceMessagesTest, ReplayParametersAreTheTwoIds) {
    EXPECT_EQ(AllianceMessageVO::createReplayParams(12, 34), "{\"replay\":12,\"opponent\":34}");
}

} // namespace

namespace {

// Follows a replay both ways: sent by the player, where the opponent has to be worked out from the
// battle, and received from the chat, where the two summaries have to be put on the right sides.
TEST_F(AllianceMessagesTest, ASharedReplayNamesTheOtherSideAndSetsTheSummariesByItsAuthor) {
    managers::vo::BattleLogRecordVO record;
    record.m_Id = 12;
    record.m_AttackerId = 20;
    record.m_DefenderId = 34;
    // The player is 20 and attacked 34 here. The second call swaps the sides, and both have to
    // name 34 as the opponent.
    AllianceManager::sendReplay("look", record);
    sent();
    record.m_AttackerId = 34;
    record.m_DefenderId = 20;
    AllianceManager::sendReplay("again", record);
    sent();
    std::vector<std::string> params;
    for (const auto& request : transactionRequests) {
        // Looks through every entry of every request, since a batch may hold other services too.
        // The second argument of sendAllianceReplay is the parameter text.
        for (uint32_t index = 0; index < request.batch->length(); ++index) {
            const rt::ArrayPtr entry = request.batch->at(index).as<rt::Array>();
            if (entry && entry->at(0).toString() == "sendAllianceReplay")
                params.push_back(entry->at(1).as<rt::Array>()->at(1).toString());
        }
    }
    EXPECT_EQ(params, (std::vector<std::string>{"{\"replay\":12,\"opponent\":34}",
                                                "{\"replay\":12,\"opponent\":34}"}));

    // The author (20) defended: the opponent's summary is the attacker's.
    const auto shared = AllianceManager::buildAllianceMessageVO(withKey(
        message(5, 7, kMessagesNow), "params", rt::Value(AllianceMessageVO::createReplayParams(12, 34))));
    // The record arrives separately from the message and at first holds ids without summaries.
    auto battle = std::make_shared<managers::vo::BattleLogRecordVO>();
    battle->m_Id = 12;
    battle->m_AttackerId = 34;
    battle->m_DefenderId = 20;
    const auto author = std::make_shared<managers::PlayerInfoVO>(20);
    const auto opponent = std::make_shared<managers::PlayerInfoVO>(34);
    shared->onReplayLoaded(battle);
    shared->onPlayerLoaded(author);
    // The author alone is known so far, and he is the defender, so the attacker's side has to stay
    // empty until the opponent arrives.
    EXPECT_EQ(battle->m_AttackerPlayerInfo, nullptr);
    shared->onOpponentLoaded(opponent);
    EXPECT_EQ(battle->m_AttackerPlayerInfo, opponent);
    EXPECT_EQ(battle->m_DefenderPlayerInfo, author);
    // With the sides swapped and both summaries at hand, loading again places them by the new
    // attacker id.
    battle->m_AttackerId = 20;
    shared->loadPlayersInfos();
    EXPECT_EQ(battle->m_AttackerPlayerInfo, author);
    EXPECT_EQ(battle->m_DefenderPlayerInfo, opponent);
    // The message asked for the record and both summaries.
    const std::vector<std::string> names = sent();
    // One request each is enough: the two summaries are asked for together, and the second
    // loadPlayersInfos does not ask again.
    EXPECT_EQ(std::count(names.begin(), names.end(), "getBattleRecords"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "getPlayerInfos"), 1);
}

} // namespace
