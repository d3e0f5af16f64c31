/*
 * Wraps global chat messages, and lists of them, in runtime objects so that their values can be
 * read by name. The static of functions turn a message or a list into an rt::Value, and message
 * and messages get it back out of one.
 */
#include "game/hud/chat/GlobalChatBindings.h"

#include "managers/social/vo/GlobalChatMessageVO.h"

#include <utility>

namespace game::hud {

// The strings are the names readers are looked up by, so they must stay as they are even if a
// method is renamed. Every read goes through to the message, and no value is cached here.
RT_DEFINE_CLASS(GlobalChatMessageBinding, "com.vexmoor.game.hud.chat", rt::Object,
                [](rt::ClassBuilder<GlobalChatMessageBinding>& c) {
                    c.reader("m_Id", &GlobalChatMessageBinding::id)
                        .reader("m_AuthorId", &GlobalChatMessageBinding::authorId)
                        .reader("content", &GlobalChatMessageBinding::content)
                        .reader("secondsAgo", &GlobalChatMessageBinding::secondsAgo)
                        .reader("authorName", &GlobalChatMessageBinding::authorName);
                })
RT_DEFINE_CLASS(GlobalChatMessageListBinding, "com.vexmoor.game.hud.chat", rt::Object,
                [](rt::ClassBuilder<GlobalChatMessageListBinding>& c) {
                    c.reader("length", &GlobalChatMessageListBinding::length);
                })

GlobalChatMessageBinding::GlobalChatMessageBinding(MessagePtr message) : m_Message(std::move(message)) {}

GlobalChatMessageBinding::~GlobalChatMessageBinding() = default;

rt::Value GlobalChatMessageBinding::of(const MessagePtr& message) {
    // A null message becomes a null value, not an empty binding, because the readers below
    // dereference m_Message without a check.
    if (!message)
        return rt::Value::null();
    return rt::Value(std::make_shared<GlobalChatMessageBinding>(message));
}

GlobalChatMessageBinding::MessagePtr GlobalChatMessageBinding::message(const rt::Value& value) {
    const auto binding = value.as<GlobalChatMessageBinding>();
    // A value that holds no such binding gives null, so callers must test the result.
    return binding ? binding->m_Message : nullptr;
}

int32_t GlobalChatMessageBinding::id() const {
    return m_Message->m_Id;
}

int32_t GlobalChatMessageBinding::authorId() const {
    return m_Message->m_AuthorId;
}

std::string GlobalChatMessageBinding::content() const {
    return m_Message->content();
}

double GlobalChatMessageBinding::secondsAgo() const {
    return m_Message->secondsAgo();
}

std::string GlobalChatMessageBinding::authorName() const {
    return m_Message->authorName();
}

GlobalChatMessageListBinding::GlobalChatMessageListBinding(MessageList messages) : m_Messages(std::move(messages)) {}

GlobalChatMessageListBinding::~GlobalChatMessageListBinding() = default;

// An empty list still gets a binding, unlike a null message. The list is copied, so entries the
// caller adds later do not appear in it.
rt::Value GlobalChatMessageListBinding::of(const MessageList& messages) {
    return rt::Value(std::make_shared<GlobalChatMessageListBinding>(messages));
}

const GlobalChatMessageListBinding::MessageList* GlobalChatMessageListBinding::messages(const rt::Value& value) {
    const auto binding = value.as<GlobalChatMessageListBinding>();
    // The pointer leads into the binding and does not keep it alive, so it may be used only while
    // the value, or another owner, holds that binding.
    return binding ? &binding->m_Messages : nullptr;
}

} // namespace game::hud
