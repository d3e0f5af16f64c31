/*
 * Each chat operation is started at once and hands back a `done` closure that the caller polls
 * until it returns true. Except for the viewed mark, the operations end on the same closure, which
 * waits for replies, flushes once more, waits again and then prints the whole message cache. The
 * cache and the unread counters belong to AllianceManager's static state, so the lines show
 * whatever it holds at that moment, not just the effect of this operation.
 */
#include "session_probe/SessionProbeAllianceChat.h"

#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/TransactionManager.h"

#include <charconv>
#include <memory>
#include <utility>

namespace sessionprobe {

namespace {

using managers::AllianceManager;

// Quoted, with quotes and backslashes escaped: names and texts are players'.
std::string allianceChatQuoted(std::string_view text) {
    std::string result = "\"";
    for (const char c : text) {
        // The backslash goes in before the character itself, so a"b becomes "a\"b" and a quote in
        // a name cannot end the field early.
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + "\"";
}

std::string allianceChatCountLine() {
    return "unread " + std::to_string(AllianceManager::getNumNewMessages()) + " arrived " +
           (AllianceManager::newMessagesArrived() ? "1" : "0");
}

void printAllianceChat(const std::function<void(const std::string&)>& print) {
    for (const auto& message : AllianceManager::getCachedMessages()) {
        std::string line = "msg " + std::to_string(message->m_Id) + " type " +
                           std::to_string(message->m_Type) + " sub " + std::to_string(message->m_SubType) +
                           " author " + allianceChatQuoted(message->authorName()) + " content " +
                           allianceChatQuoted(message->content());
        // Messages without a loaded record simply end after the content, so the replay fields are
        // optional for whoever parses the line.
        if (const auto& record = message->m_ReplayRecord)
            line += " replay " + std::to_string(record->m_Id) + " attacker " +
                    std::to_string(record->m_AttackerId) + " defender " +
                    std::to_string(record->m_DefenderId);
        print(line);
    }
    print(allianceChatCountLine());
}

// Done once every reply is handled twice over: a replay message asks for its
// record and summaries when it is built, and those go with the next batch.
AllianceChatProgress allianceChatDone(std::function<void(const std::string&)> print,
                                      std::function<bool()> idle) {
    // Shared rather than captured by value, so that copies of the std::function count the same
    // rounds.
    auto settled = std::make_shared<int>(0);
    return {[print = std::move(print), idle = std::move(idle), settled] {
        if (!idle())
            return false;
        // The first idle poll makes this 1, flushes and reports not done; the next idle poll makes
        // it 2 and prints. Polling again after true would print the cache a second time.
        if (++*settled < 2) {
            managers::TransactionManager::flush();
            return false;
        }
        printAllianceChat(print);
        return true;
    }};
}

} // namespace

// The name is only read during this call and is not kept by the closure. Saying and replaying need
// a first argument, since at(0) throws std::out_of_range without one.
AllianceChatProgress startAllianceChatOperation(std::string_view name,
                                                const std::vector<std::string>& arguments,
                                                std::function<void(const std::string&)> print,
                                                std::function<bool()> idle) {
    if (name == "alliance-viewed") {
        AllianceManager::setMessagesViewed();
        print(allianceChatCountLine());
        // The line is already printed, so the first poll finishes.
        return {[] { return true; }};
    }
    if (name == "alliance-say") {
        AllianceManager::sendMessage(arguments.at(0));
    } else if (name == "alliance-replay") {
        int32_t battleId = 0;
        const std::string& first = arguments.at(0);
        // A text that is not a number, or one too large for int32_t, leaves battleId at 0.
        std::from_chars(first.data(), first.data() + first.size(), battleId);
        std::string text;
        // The words after the id are rejoined with single spaces: 12 good fight gives battle 12
        // and the text "good fight".
        for (size_t index = 1; index < arguments.size(); ++index)
            text += (index > 1 ? " " : "") + arguments[index];
        // The callback takes copies because it may run after this function has returned, and
        // `print` itself is moved from at the end.
        managers::PvpManager::getRecord(
            battleId, [print, battleId, text](const managers::PvpManager::RecordPtr& record) {
                if (record)
                    AllianceManager::sendReplay(text, *record);
                else
                    print("replay " + std::to_string(battleId) + " none");
            });
        managers::TransactionManager::flush();
    } else {
        AllianceManager::getMessages();
        managers::TransactionManager::flush();
    }
    return allianceChatDone(std::move(print), std::move(idle));
}

} // namespace sessionprobe
