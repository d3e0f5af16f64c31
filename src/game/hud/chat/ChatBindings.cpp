/*
 * Wraps alliance messages, message lists and battle log records as rt::Value objects, so that code
 * working with named properties can read them. Each wrapper has a static of() that packs native
 * data and a static counterpart that gets it back, answering null for a value that does not hold
 * it. The registered readers forward to the wrapped object at the moment they are called, so the
 * wrappers keep no copies of single fields.
 */
#include "game/hud/chat/ChatBindings.h"

#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/combat/vo/BattleLogRecordVO.h"

#include <utility>

namespace game::hud {

// The strings are the names the properties are read by, and they need not match the C++ methods:
// "m_Id" is answered by id(). Renaming a string breaks its readers without a compile error.
RT_DEFINE_CLASS(AllianceMessageBinding, "com.vexmoor.game.hud.chat", rt::Object,
                [](rt::ClassBuilder<AllianceMessageBinding>& c) {
                    c.reader("m_Id", &AllianceMessageBinding::id)
                        .reader("content", &AllianceMessageBinding::content)
                        .reader("secondsAgo", &AllianceMessageBinding::secondsAgo)
                        .reader("authorName", &AllianceMessageBinding::authorName);
                })
RT_DEFINE_CLASS(AllianceMessageListBinding, "com.vexmoor.game.hud.chat", rt::Object,
                [](rt::ClassBuilder<AllianceMessageListBinding>& c) {
                    // Only the length is exposed by name; C++ code reaches the messages themselves
                    // through messages().
                    c.reader("length", &AllianceMessageListBinding::length);
                })

RT_DEFINE_CLASS(BattleLogRecordBinding, "com.vexmoor.game.hud.chat", rt::Object,
                [](rt::ClassBuilder<BattleLogRecordBinding>& c) {
                    c.reader("m_Id", &BattleLogRecordBinding::id)
                        .reader("m_AttackerId", &BattleLogRecordBinding::attackerId)
                        .reader("m_DefenderId", &BattleLogRecordBinding::defenderId)
                        .reader("m_AttackerPlayerInfo", &BattleLogRecordBinding::attackerPlayerInfo)
                        .reader("m_DefenderPlayerInfo", &BattleLogRecordBinding::defenderPlayerInfo);
                })

AllianceMessageBinding::AllianceMessageBinding(MessagePtr message) : m_Message(std::move(message)) {}

AllianceMessageBinding::~AllianceMessageBinding() = default;

// A null message becomes a null value instead of a wrapper around nothing. The readers below
// depend on this, as they use m_Message without checking it.
rt::Value AllianceMessageBinding::of(const MessagePtr& message) {
    if (!message)
        return rt::Value::null();
    return rt::Value(std::make_shared<AllianceMessageBinding>(message));
}

AllianceMessageBinding::MessagePtr AllianceMessageBinding::message(const rt::Value& value) {
    const auto binding = value.as<AllianceMessageBinding>();
    return binding ? binding->m_Message : nullptr;
}

int32_t AllianceMessageBinding::id() const {
    return m_Message->m_Id;
}

std::string AllianceMessageBinding::content() const {
    return m_Message->content();
}

// Asked of the message on every read, so a wrapper made earlier does not freeze the age.
double AllianceMessageBinding::secondsAgo() const {
    return m_Message->secondsAgo();
}

std::string AllianceMessageBinding::authorName() const {
    return m_Message->authorName();
}

AllianceMessageListBinding::AllianceMessageListBinding(MessageList messages) : m_Messages(std::move(messages)) {}

AllianceMessageListBinding::~AllianceMessageListBinding() = default;

rt::Value AllianceMessageListBinding::of(const MessageList& messages) {
    return rt::Value(std::make_shared<AllianceMessageListBinding>(messages));
}

// The pointer leads into the wrapper, so it is valid only while something, such as the value
// passed in, keeps that wrapper alive. An empty list still gives a non-null pointer; null means
// the value holds no list wrapper.
const AllianceMessageListBinding::MessageList* AllianceMessageListBinding::messages(const rt::Value& value) {
    const auto binding = value.as<AllianceMessageListBinding>();
    return binding ? &binding->m_Messages : nullptr;
}

BattleLogRecordBinding::BattleLogRecordBinding(RecordPtr record) : m_Record(std::move(record)) {}

BattleLogRecordBinding::~BattleLogRecordBinding() = default;

// Null is turned away here for the same reason as with messages: the record's readers use m_Record
// unchecked.
rt::Value BattleLogRecordBinding::of(const RecordPtr& record) {
    if (!record)
        return rt::Value::null();
    return rt::Value(std::make_shared<BattleLogRecordBinding>(record));
}

// Accepts two forms: the wrapper made by of() is tried first, and any other value goes on to
// heldArgument(). Callers therefore need not know which form they were handed.
BattleLogRecordBinding::RecordPtr BattleLogRecordBinding::record(const rt::Value& value) {
    const auto binding = value.as<BattleLogRecordBinding>();
    if (binding)
        return binding->m_Record;
    // The form the start-up and the tools hand a log's records in.
    return dialog::heldArgument<managers::vo::BattleLogRecordVO>(value);
}

int32_t BattleLogRecordBinding::id() const {
    return m_Record->m_Id;
}

int32_t BattleLogRecordBinding::attackerId() const {
    return m_Record->m_AttackerId;
}

int32_t BattleLogRecordBinding::defenderId() const {
    return m_Record->m_DefenderId;
}

// Builds the player info value anew on each read, so two reads need not return the same object.
rt::Value BattleLogRecordBinding::attackerPlayerInfo() const {
    return PlayerInfoBinding::of(m_Record->m_AttackerPlayerInfo);
}

rt::Value BattleLogRecordBinding::defenderPlayerInfo() const {
    return PlayerInfoBinding::of(m_Record->m_DefenderPlayerInfo);
}

} // namespace game::hud
