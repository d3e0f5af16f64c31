#pragma once

#include "rt/Forward.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace managers {

namespace vo {
class GlobalChatMessageVO;
}

// The global chat: the player's language and room, one message cache per
// room number (shared by the languages, kept for the process), polling of
// the current room every five seconds once the first room is joined,
// sending, silencing (the server decides who may) and muting (the player's
// own list; here only the cached messages change). All state is static.
class GlobalChatManager {
public:
    using MessagePtr = std::shared_ptr<vo::GlobalChatMessageVO>;
    using MessageList = std::vector<MessagePtr>;
    using MessagesCallback = std::function<void(const MessageList& messages)>;
    using ReplyCallback = std::function<void(const rt::ArrayPtr& reply)>;

    // The open message list of the chat window, told when an author's
    // messages change; none until the chat window exists.
    class OpenCollection {
    public:
        virtual ~OpenCollection();
        virtual void onPlayerMuted(int32_t playerId) = 0;
        virtual void onPlayerUnmuted(int32_t playerId) = 0;
    };

    static constexpr std::string_view kStepName = "GlobalChatManager";
    static constexpr std::string_view kUpdatePlayerLanguage = "updatePlayerLanguage";
    static constexpr std::string_view kGetGlobalChatMessages = "getGlobalChatMessages";
    static constexpr std::string_view kSendGlobalChatMessage = "sendGlobalChatMessage";
    static constexpr std::string_view kSilencePlayer = "silencePlayer";
    // A key too short to name a language chats in English.
    static constexpr std::string_view kDefaultLanguage = "en";
    // Messages kept per room: sticky ones first, then the newest.
    static constexpr size_t kMaxCachedMessages = 500;
    // The longest texts a reply's message keeps: what the chat input takes,
    // what a player name may be, and the operator's notices.
    static constexpr size_t kMaxMessageLength = 140;
    static constexpr size_t kMaxNameLength = 16;
    static constexpr size_t kMaxSystemTextLength = 1024;

    GlobalChatManager() = delete;

    // ---- life cycle ----
    static void init();
    static bool inited();
    static void onGameLoadComplete();
    static void reset();

    // ---- language and room ----
    // The key the server holds, from the session start: its language, room 0.
    static void setChatLanguage(std::string_view language);
    // The room key ("en3").
    static const std::string& currentChatRoomKey();
    static int32_t getCurrentChatRoomNumber();
    static void setChatRoomNumber(int32_t newChatRoom, MessagesCallback callback = nullptr);
    static bool hasChangedChatRoom();
    static void doneChangingChatRoom();

    // ---- messages ----
    static void getMessages(MessagesCallback callback = nullptr);
    // The callback is not called: the reply fetches the room again.
    static void sendMessage(std::string_view content, MessagesCallback callback = nullptr);
    static void silencePlayer(int32_t id, ReplyCallback callback);
    static void mutePlayer(int32_t id);
    static void unmutePlayer(int32_t id);
    static const MessageList& getCachedMessages();
    static int32_t numNewMessages();
    static bool hasUnviewedMessages();
    static void setMessagesViewed();
    static void onDebugActionComplete(const rt::ArrayPtr& data);
    // The reason key of the last refused send ("global_chat_send_error_body"
    // when the reply named none); empty after an accepted one (tools).
    static const std::string& lastSendError();

    // One message object of a reply.
    static MessagePtr buildMessageVO(const rt::Value& object);
    static MessageList buildMessageVOs(const rt::ArrayPtr& list);
    // Merges a fetch reply into the room current now (the reply handler).
    static void onGetMessagesComplete(const MessagesCallback& callback, const rt::ArrayPtr& reply);
    static void onTimerFiveSeconds();

    static inline int32_t g_TotalChatRooms = 0;
    static inline int32_t g_ChatRoomButtonsPerPage = 0;
    static inline std::weak_ptr<OpenCollection> s_CurrentCollection;

private:
    static void initChatRooms();
    static void onSetChatRoom(const MessagesCallback& callback, const rt::ArrayPtr& reply);
    static void onInitialGetMessagesComplete(const MessageList& messages);
    static void onSendMessageComplete(const rt::ArrayPtr& reply);
};

} // namespace managers
