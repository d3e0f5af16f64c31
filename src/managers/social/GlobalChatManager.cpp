/*
 * Runs the global chat as a chain of queued transactions whose replies return to static handlers.
 * onGameLoadComplete sends the room key, the reply to that fetches messages, and the first fetch
 * starts the five-second timer, which fetches again on each tick. A fetch reply is merged into the
 * cache of the current room, and a changed count of new messages is announced on the player
 * dispatcher. Everything shares one GlobalChatState, which reset puts back to its defaults. init
 * should run first: until it has read the room count, only room 0 exists.
 */
#include "managers/social/GlobalChatManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Macro.h"
#include "engine/events/CustomEvent.h"
#include "engine/util/TextUtils.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/session/RequestId.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/ChatCursor.h"
#include "managers/social/SocialServices.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <unordered_set>
#include <vector>

namespace managers {

namespace {

constexpr std::string_view kGlobalChatManagerLog = "GlobalChatManager";
constexpr std::string_view kGlobalChatUpdateEvent = "kEventGlobalChatMessageUpdate";

// The two ids are marks in the message sequence: the received one goes out with the next fetch,
// and cached messages above the viewed one count as new at each merge.
struct ChatRoomInfo {
    int32_t m_LastReceivedMessageId = 0;
    int32_t m_LastViewedMessageId = 0;
    int32_t m_NewMessageCount = 0;
    GlobalChatManager::MessageList m_Messages;
};

// s_CurrentLanguage holds the whole room key, language and number together, such as "en3".
// timerListening records that the poll listener is attached, so that it is added once and can be
// removed.
struct GlobalChatState {
    bool s_Inited = false;
    bool s_OnGameLoadCompleteCalled = false;
    std::map<int32_t, ChatRoomInfo> s_ChatRoomInfo;
    bool s_ChangedChatRoom = false;
    std::string s_CurrentLanguage;
    bool timerListening = false;
    std::string lastSendError;
};

GlobalChatState& chatState() {
    static GlobalChatState state;
    return state;
}

// Item 1 of a reply is its body. A null reply or one with fewer than two items yields a null
// value, so the handlers need no length check of their own.
rt::Value chatReplyBody(const rt::ArrayPtr& reply) {
    return reply && reply->length() > 1 ? reply->at(1) : rt::Value::null();
}

// A successful fetch returns an array, so arrays are ruled out before the "error" key is read.
bool chatReplyIsError(const rt::Value& body) {
    return body.isObject() && !body.as<rt::Array>() && body.get("error").toBoolean();
}

std::string chatText(const rt::Value& object, std::string_view key) {
    const rt::Value value = object.get(key);
    return value.isNullish() ? std::string() : value.toString();
}

// Rooms that exist: at least room 0, even when the tuning names none.
int32_t chatRoomCount() {
    return std::max<int32_t>(1, GlobalChatManager::g_TotalChatRooms);
}

// The language part of a key; a key too short for one chats in English.
std::string chatLanguageOf(std::string_view key) {
    return key.size() >= 2 ? std::string(key.substr(0, 2)) : std::string(GlobalChatManager::kDefaultLanguage);
}

// A room without a cache gets an empty one here. The reference stays valid when other rooms are
// added, as std::map does not move its entries, but not across initChatRooms or reset.
ChatRoomInfo& currentRoom() {
    GlobalChatState& state = chatState();
    const int32_t room = GlobalChatManager::getCurrentChatRoomNumber();
    return state.s_ChatRoomInfo[room];
}

int32_t maxFlagCount() {
    return rt::num::toInt32(game::Macro::getVal("maxFlagInappropriateCount"));
}

void chatOnTimer(rt::Event&) {
    GlobalChatManager::onTimerFiveSeconds();
}

const rt::EventListener& chatTimerListener() {
    // A free function's delegate: every copy equals it, so it can be removed.
    static const rt::EventListener listener(&chatOnTimer);
    return listener;
}

} // namespace

GlobalChatManager::OpenCollection::~OpenCollection() = default;

// ---- life cycle ---------------------------------------------------------------------------------

void GlobalChatManager::init() {
    // The count must be read before initChatRooms, which makes one cache per room: a count of 3
    // gives rooms 0, 1 and 2.
    g_TotalChatRooms = rt::num::toInt32(game::Macro::getVal(game::Macro::kGlobalChatRooms, 0, 0));
    g_ChatRoomButtonsPerPage = rt::num::toInt32(game::Macro::getVal(game::Macro::kGlobalChatRooms, 0, 1));
    initChatRooms();
    chatState().s_Inited = true;
    // Lets onGameLoadComplete do its work once more after a repeated init.
    chatState().s_OnGameLoadCompleteCalled = false;
}

bool GlobalChatManager::inited() {
    return chatState().s_Inited;
}

void GlobalChatManager::initChatRooms() {
    GlobalChatState& state = chatState();
    state.s_ChatRoomInfo.clear();
    for (int32_t room = 0; room < chatRoomCount(); ++room)
        state.s_ChatRoomInfo[room] = ChatRoomInfo();
}

void GlobalChatManager::onGameLoadComplete() {
    GlobalChatState& state = chatState();
    if (state.s_OnGameLoadCompleteCalled)
        return;
    state.s_OnGameLoadCompleteCalled = true;
    // A session start that named no key leaves English.
    if (state.s_CurrentLanguage.empty())
        setChatLanguage({});
    // Sends the current key and ends, by way of onSetChatRoom and getMessages, in
    // onInitialGetMessagesComplete, where polling starts.
    setChatRoomNumber(getCurrentChatRoomNumber(), &GlobalChatManager::onInitialGetMessagesComplete);
}

// The listener has to go before the state is replaced: the fresh state says that none is attached,
// so nothing would remove it afterwards.
void GlobalChatManager::reset() {
    GlobalChatState& state = chatState();
    if (state.timerListening) {
        if (const auto& timer = TimeManager::fiveSecondTimer())
            timer->removeEventListener(rt::Event::kTimer, chatTimerListener());
    }
    state = GlobalChatState();
    g_TotalChatRooms = 0;
    g_ChatRoomButtonsPerPage = 0;
    s_CurrentCollection.reset();
}

// ---- language and room --------------------------------------------------------------------------

void GlobalChatManager::setChatLanguage(std::string_view language) {
    // Every login starts in room 0 of the player's language.
    chatState().s_CurrentLanguage = chatLanguageOf(language) + "0";
}

// The reference shows the live key, which changes as soon as setChatRoomNumber is called, before
// the server has replied.
const std::string& GlobalChatManager::currentChatRoomKey() {
    return chatState().s_CurrentLanguage;
}

// Reads the number after the two-letter language. With four rooms, "en3" gives 3, while "en7" is
// out of range and "en3x" leaves a character unread, so both give 0.
int32_t GlobalChatManager::getCurrentChatRoomNumber() {
    const std::string& key = chatState().s_CurrentLanguage;
    if (key.size() <= 2)
        return 0;
    int32_t room = 0;
    const char* first = key.data() + 2;
    const char* last = key.data() + key.size();
    const auto [end, error] = std::from_chars(first, last, room);
    // Only a room that has a cache counts; any other key is room 0.
    if (error != std::errc() || end != last || room < 0 || room >= chatRoomCount())
        return 0;
    return room;
}

// Keeps the language and replaces the number: with four rooms and the key "en0", room 3 makes
// "en3" and room 9 falls back to "en0". The key changes before the request is queued, so the cache
// functions refer to the new room at once.
void GlobalChatManager::setChatRoomNumber(int32_t newChatRoom, MessagesCallback callback) {
    GlobalChatState& state = chatState();
    const int32_t room = newChatRoom >= 0 && newChatRoom < chatRoomCount() ? newChatRoom : 0;
    state.s_CurrentLanguage = chatLanguageOf(state.s_CurrentLanguage) + std::to_string(room);
    TransactionManager::queueWithOverride(
        kUpdatePlayerLanguage,
        TransactionManager::Callback(
            [callback = std::move(callback)](const rt::ArrayPtr& reply) { onSetChatRoom(callback, reply); }),
        state.s_CurrentLanguage);
}

// The reply's content is not read; its arrival alone sets the flag and starts the fetch.
void GlobalChatManager::onSetChatRoom(const MessagesCallback& callback, const rt::ArrayPtr&) {
    chatState().s_ChangedChatRoom = true;
    getMessages(callback);
}

// Stays true until doneChangingChatRoom is called; fetching messages does not clear it.
bool GlobalChatManager::hasChangedChatRoom() {
    return chatState().s_ChangedChatRoom;
}

void GlobalChatManager::doneChangingChatRoom() {
    chatState().s_ChangedChatRoom = false;
}

// ---- messages -----------------------------------------------------------------------------------

void GlobalChatManager::getMessages(MessagesCallback callback) {
    // The request carries the last received id but no room: the server learns the room from
    // kUpdatePlayerLanguage.
    TransactionManager::queue(
        kGetGlobalChatMessages,
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& reply) {
            onGetMessagesComplete(callback, reply);
        }),
        currentRoom().m_LastReceivedMessageId);
}

// The callback runs on every path, with the unchanged cache after an error or an empty reply. The
// cache, the cursor and the count are replaced together, and only when the reply held at least one
// usable message.
void GlobalChatManager::onGetMessagesComplete(const MessagesCallback& callback, const rt::ArrayPtr& reply) {
    ChatRoomInfo& room = currentRoom();
    // Remembered before the merge and the callback, as both can change the count.
    const int32_t previousCount = room.m_NewMessageCount;
    const rt::Value body = chatReplyBody(reply);
    if (chatReplyIsError(body)) {
        rt::Log::warning(kGlobalChatManagerLog, "error fetching global chat");
    } else if (const rt::ArrayPtr list = body.as<rt::Array>()) {
        MessageList merged = buildMessageVOs(list);
        if (!merged.empty()) {
            // Only the reply's own ids go to the cursor. With the cached ones included, an outlier
            // kept in the cache would be logged again at every merge.
            std::vector<int32_t> ids;
            ids.reserve(merged.size());
            for (const MessagePtr& message : merged)
                ids.push_back(message->m_Id);
            const int32_t last = ChatCursor::next(room.m_LastReceivedMessageId, ids, kGlobalChatManagerLog);
            // The reply goes in front of the cache because the stable sort keeps that order among
            // equals, which lets the newer copy of a message win below.
            merged.insert(merged.end(), room.m_Messages.begin(), room.m_Messages.end());
            std::stable_sort(merged.begin(), merged.end(), [](const MessagePtr& a, const MessagePtr& b) {
                return vo::GlobalChatMessageVO::compareViewOrder(*a, *b) < 0;
            });
            // One copy of each id: the first in view order, a repeat in the reply before the cached one.
            std::unordered_set<int32_t> seen;
            merged.erase(std::remove_if(merged.begin(), merged.end(),
                                        [&seen](const MessagePtr& message) {
                                            // insert reports false for an id already in the set,
                                            // which marks the later copy for removal.
                                            return !seen.insert(message->m_Id).second;
                                        }),
                         merged.end());
            // The cache is bounded: sticky messages lead the order, so the oldest go.
            if (merged.size() > kMaxCachedMessages)
                merged.resize(kMaxCachedMessages);
            // Counted after the trim, so dropped messages do not show up as new. With the viewed
            // id at 100, cached ids 99, 101 and 105 give 2.
            int32_t count = 0;
            for (const MessagePtr& message : merged)
                count += message->m_Id > room.m_LastViewedMessageId ? 1 : 0;
            room.m_Messages = std::move(merged);
            room.m_LastReceivedMessageId = last;
            room.m_NewMessageCount = count;
        }
    }
    // Runs before the counts are compared, so a callback that clears the count also prevents the
    // event: on a first load the count may go from 0 to 40 and back to 0, and nothing is
    // dispatched.
    if (callback)
        callback(room.m_Messages);
    if (room.m_NewMessageCount == previousCount)
        return;
    // Without a player dispatcher the change goes unannounced, but the new count is already
    // stored.
    if (const auto player = SocialServices::get().playerDispatcher()) {
        game::CustomEvent update{std::string(kGlobalChatUpdateEvent), rt::Value(-1)};
        player->dispatchEvent(update);
    }
}

// Clears only the count; the viewed id stays as it was, so hasUnviewedMessages is not affected.
void GlobalChatManager::onInitialGetMessagesComplete(const MessageList&) {
    currentRoom().m_NewMessageCount = 0;
    GlobalChatState& state = chatState();
    // Later joins that use this callback return here, or each would add to the polling. If there
    // was no timer, the flag stayed false and the next such join tries again.
    if (state.timerListening)
        return;
    if (const auto& timer = TimeManager::fiveSecondTimer()) {
        timer->addEventListener(rt::Event::kTimer, chatTimerListener());
        state.timerListening = true;
    }
}

void GlobalChatManager::onTimerFiveSeconds() {
    getMessages();
}

void GlobalChatManager::sendMessage(std::string_view content, MessagesCallback) {
    // The text is copied into a string because the view may end with this call, while the queued
    // request lives on.
    TransactionManager::queue(kSendGlobalChatMessage,
                              TransactionManager::Callback(&GlobalChatManager::onSendMessageComplete),
                              std::string(content), newRequestId());
    TransactionManager::flush();
}

// The server's reason serves as a message key for the dialog, with a general text when it is
// empty. The fetch follows a refusal as well as a success, and it is what brings the player's own
// message into the cache.
void GlobalChatManager::onSendMessageComplete(const rt::ArrayPtr& reply) {
    const rt::Value body = chatReplyBody(reply);
    if (chatReplyIsError(body)) {
        const std::string reason = chatText(body, "errorMsg");
        SocialServices::get().infoDialog(
            LocalizationManager::msg("global_chat_send_error_title"),
            LocalizationManager::msg(reason.empty() ? std::string_view("global_chat_send_error_body")
                                                    : reason));
    }
    getMessages();
}

// The callback receives the raw reply, errors included, and has to examine it itself. No cached
// message changes here.
void GlobalChatManager::silencePlayer(int32_t id, ReplyCallback callback) {
    TransactionManager::queue(
        kSilencePlayer,
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& reply) {
            if (callback)
                callback(reply);
        }),
        id);
}

// Goes through every room, not just the current one, because the caches outlive a room change.
void GlobalChatManager::mutePlayer(int32_t id) {
    const std::string muteText = LocalizationManager::msg("mute_player");
    const int32_t threshold = maxFlagCount();
    for (auto& [number, room] : chatState().s_ChatRoomInfo) {
        for (const MessagePtr& message : room.m_Messages) {
            // Messages flagged up to the threshold or beyond are left alone. buildMessageVO
            // applies the same test to new messages, so the two must be changed together.
            if (message->m_AuthorId == id && message->m_FlagCount < threshold)
                message->mute(muteText);
        }
    }
    // Told last, so the open list finds the messages already changed. The weak pointer yields null
    // once that list is gone.
    if (const auto collection = s_CurrentCollection.lock())
        collection->onPlayerMuted(id);
}

// No flag count is tested here, so unmute is also called on messages that mutePlayer passed over.
void GlobalChatManager::unmutePlayer(int32_t id) {
    for (auto& [number, room] : chatState().s_ChatRoomInfo) {
        for (const MessagePtr& message : room.m_Messages) {
            if (message->m_AuthorId == id)
                message->unmute();
        }
    }
    if (const auto collection = s_CurrentCollection.lock())
        collection->onPlayerUnmuted(id);
}

// This is the current room's live cache: the next merge replaces its contents, so iterators must
// not be kept across a fetch.
const GlobalChatManager::MessageList& GlobalChatManager::getCachedMessages() {
    return currentRoom().m_Messages;
}

int32_t GlobalChatManager::numNewMessages() {
    return currentRoom().m_NewMessageCount;
}

// Compares ids, not the count: viewed 100 and received 105 give true even when the count has been
// cleared.
bool GlobalChatManager::hasUnviewedMessages() {
    const ChatRoomInfo& room = currentRoom();
    return room.m_LastViewedMessageId < room.m_LastReceivedMessageId;
}

// Both values are needed: the id makes the next merge count from here, and the count drops to 0 at
// once. No update event is sent.
void GlobalChatManager::setMessagesViewed() {
    ChatRoomInfo& room = currentRoom();
    room.m_LastViewedMessageId = room.m_LastReceivedMessageId;
    room.m_NewMessageCount = 0;
}

const std::string& GlobalChatManager::lastSendError() {
    return chatState().lastSendError;
}

void GlobalChatManager::onDebugActionComplete(const rt::ArrayPtr& data) {
    // A developer tool's reply: release builds have nothing that sends it.
    if (!rt::Config::instance().getBool("debugBuild"))
        return;
    if (chatReplyBody(data).get("success").toBoolean()) {
        rt::Log::info(kGlobalChatManagerLog, "GlobalChatManager.onDebugActionComplete: Success.");
        // Takes the same path as the end of game loading, so the room is joined and fetched anew.
        setChatRoomNumber(getCurrentChatRoomNumber(), &GlobalChatManager::onInitialGetMessagesComplete);
    } else {
        rt::Log::info(kGlobalChatManagerLog, "GlobalChatManager.onDebugActionComplete: Error.");
    }
}

// ---- building messages --------------------------------------------------------------------------

GlobalChatManager::MessagePtr GlobalChatManager::buildMessageVO(const rt::Value& object) {
    // Anything that is not an object gives null, which buildMessageVOs leaves out of its list.
    if (!object.isObject())
        return nullptr;
    auto message = std::make_shared<vo::GlobalChatMessageVO>();
    message->m_Id = object.get("id").toInt32();
    message->m_Type = object.get("type").toInt32();
    message->m_AuthorId = object.get("authorId").toInt32();
    // Texts from outside are kept no longer than a player can type them,
    // before anything lays them out; the operator's notices get more room.
    const bool isSystem = message->m_Type == vo::GlobalChatMessageVO::kMessageTypeSystem;
    // The limit applies to the text as received; the localised text that replaces a system
    // message's name and content below is not capped again.
    message->m_AuthorName =
        engine::TextUtils::capped(chatText(object, "authorName"), isSystem ? kMaxSystemTextLength : kMaxNameLength);
    message->m_Content =
        engine::TextUtils::capped(chatText(object, "content"), isSystem ? kMaxSystemTextLength : kMaxMessageLength);
    message->m_CreationTime = object.get("creationTime").toNumber();
    message->m_FlagCount = object.get("flagCount").toInt32();
    // Taken after the cap but before localisation and muting, so for a system message it holds the
    // text that served as the key.
    message->m_OriginalContent = message->m_Content;
    // Only the operator's messages are localised; players' texts stay as written.
    if (message->m_Type == vo::GlobalChatMessageVO::kMessageTypeSystem) {
        message->m_AuthorName = LocalizationManager::msg(message->m_AuthorName);
        message->m_Content = LocalizationManager::msg(message->m_Content);
    }
    // mutePlayer only reaches messages already cached, so later ones by a muted author have to be
    // muted as they are built.
    if (SocialServices::get().isPlayerMuted(message->m_AuthorId) && message->m_FlagCount < maxFlagCount())
        message->mute(LocalizationManager::msg("mute_player"));
    return message;
}

// Keeps the reply's order; a null list gives an empty result.
GlobalChatManager::MessageList GlobalChatManager::buildMessageVOs(const rt::ArrayPtr& list) {
    MessageList messages;
    if (!list)
        return messages;
    for (const rt::Value& object : list->items()) {
        if (MessagePtr message = buildMessageVO(object))
            messages.push_back(std::move(message));
    }
    return messages;
}

} // namespace managers
