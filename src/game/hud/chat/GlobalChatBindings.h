#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace managers::vo {
class GlobalChatMessageVO;
}

namespace game::hud {

// The HUD value of one global chat message (no runtime object itself), as a
// row and the options popup bind it under "chatMessage": the art reads its
// text, its author's name and its age.
class GlobalChatMessageBinding : public rt::Object {
    RT_DECLARE_CLASS(GlobalChatMessageBinding)
public:
    using MessagePtr = std::shared_ptr<managers::vo::GlobalChatMessageVO>;

    explicit GlobalChatMessageBinding(MessagePtr message);
    ~GlobalChatMessageBinding() override;

    // Null for null.
    static rt::Value of(const MessagePtr& message);
    // The message a value stands for; null for any other value.
    static MessagePtr message(const rt::Value& value);

    int32_t id() const;
    int32_t authorId() const;
    std::string content() const;
    double secondsAgo() const;
    std::string authorName() const;

private:
    MessagePtr m_Message;
};

// The HUD value of the room's messages as the page bound them under
// "chatMessageList": a copy of the manager's ordered list, taken when bound.
class GlobalChatMessageListBinding : public rt::Object {
    RT_DECLARE_CLASS(GlobalChatMessageListBinding)
public:
    using MessagePtr = std::shared_ptr<managers::vo::GlobalChatMessageVO>;
    using MessageList = std::vector<MessagePtr>;

    explicit GlobalChatMessageListBinding(MessageList messages);
    ~GlobalChatMessageListBinding() override;

    static rt::Value of(const MessageList& messages);
    // The messages a value stands for; null for any other value.
    static const MessageList* messages(const rt::Value& value);

    int32_t length() const { return static_cast<int32_t>(m_Messages.size()); }

private:
    MessageList m_Messages;
};

} // namespace game::hud
