#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace managers::vo {
class AllianceMessageVO;
class BattleLogRecordVO;
} // namespace managers::vo

namespace game::hud {

// The HUD value of one alliance chat message (no runtime object itself), as
// a chat row binds it under "chatMessage": the art reads its text, its age
// and its author's name.
class AllianceMessageBinding : public rt::Object {
    RT_DECLARE_CLASS(AllianceMessageBinding)
public:
    using MessagePtr = std::shared_ptr<managers::vo::AllianceMessageVO>;

    explicit AllianceMessageBinding(MessagePtr message);
    ~AllianceMessageBinding() override;

    // Null for null.
    static rt::Value of(const MessagePtr& message);
    // The message a value stands for; null for any other value.
    static MessagePtr message(const rt::Value& value);

    int32_t id() const;
    std::string content() const;
    double secondsAgo() const;
    std::string authorName() const;

private:
    MessagePtr m_Message;
};

// The HUD value of the alliance chat's messages as the panel bound them
// under "chatMessageList": a copy of the service's ordered list, taken when bound.
class AllianceMessageListBinding : public rt::Object {
    RT_DECLARE_CLASS(AllianceMessageListBinding)
public:
    using MessagePtr = std::shared_ptr<managers::vo::AllianceMessageVO>;
    using MessageList = std::vector<MessagePtr>;

    explicit AllianceMessageListBinding(MessageList messages);
    ~AllianceMessageListBinding() override;

    static rt::Value of(const MessageList& messages);
    // The messages a value stands for; null for any other value.
    static const MessageList* messages(const rt::Value& value);

    int32_t length() const { return static_cast<int32_t>(m_Messages.size()); }

private:
    MessageList m_Messages;
};

// The HUD value of a battle of the player's log (no runtime object itself),
// as the dialogs that share a battle take it.
class BattleLogRecordBinding : public rt::Object {
    RT_DECLARE_CLASS(BattleLogRecordBinding)
public:
    using RecordPtr = std::shared_ptr<managers::vo::BattleLogRecordVO>;

    explicit BattleLogRecordBinding(RecordPtr record);
    ~BattleLogRecordBinding() override;

    // Null for null.
    static rt::Value of(const RecordPtr& record);
    // The record a value (or a kept "$battleLogRecord" argument) stands for;
    // null for any other value.
    static RecordPtr record(const rt::Value& value);

    int32_t id() const;
    int32_t attackerId() const;
    int32_t defenderId() const;
    // The players as the log's lookup found them (null until then): the
    // log-in report's rows show the attacker's name and level.
    rt::Value attackerPlayerInfo() const;
    rt::Value defenderPlayerInfo() const;

private:
    RecordPtr m_Record;
};

} // namespace game::hud
