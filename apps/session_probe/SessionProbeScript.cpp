/*
 * Turns a text script into steps and plays them one after another against the running game
 * session, printing a line or more of results for most of them. Parsing looks a line's first word
 * up in a table of operations and keeps the row's index and the arguments, so that a bad line is
 * refused before anything runs. Running calls the row's start function, which asks a manager for
 * something and returns a predicate; frames are then run until that predicate holds or the time is
 * up. Replies reach the output through a shared outcome object, closed when its step ends. The
 * alliance dialog trace is state shared between steps: parsing installs a recorder, alliance steps
 * replace it, and running clears it.
 */
#include "session_probe/SessionProbeScript.h"
#include "session_probe/SessionProbeAllianceChat.h"
#include "session_probe/SessionProbeBattleLog.h"
#include "session_probe/SessionProbeChallenge.h"
#include "session_probe/SessionProbeTournaments.h"

#include "engine/events/CustomEvent.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/ReferralManager.h"
#include "managers/social/SocialServices.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "managers/social/vo/ReferralVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Log.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <utility>

namespace sessionprobe {

namespace {

constexpr std::string_view kScriptLog = "session_probe";

using Arguments = std::vector<std::string>;

// What a started operation leaves: polled after each frame until it is done;
// when the time is up, timedOut prints what is known.
struct Progress {
    // Null means that the step is nothing but frames: run then reads argument 0 as seconds, so the
    // row must guarantee a number there. Several of these predicates print their result just
    // before returning true, which is why run must not ask again after a true answer.
    std::function<bool()> done;
    // May be null; run then prints "timeout" and the script line instead.
    std::function<void()> timedOut;
};

// The printing side of one operation. Replies may still arrive after the
// operation ended (a late search, the run's last frames): a closed outcome
// prints nothing.
class Outcome {
public:
    // Keeps a plain pointer to the stream, so the stream has to live until close(). Callbacks hold
    // the outcome itself through a shared pointer and may outlive the step.
    explicit Outcome(std::ostream& out) : m_Out(&out) {}
    // Flushed line by line, so that what a step found is out before the next frame runs.
    void print(const std::string& line) {
        if (m_Out)
            *m_Out << line << "\n" << std::flush;
    }
    // Sets a flag and nothing more: lines can still be printed until run calls close().
    void finish() { m_Finished = true; }
    bool finished() const { return m_Finished; }
    void close() { m_Out = nullptr; }
    bool closed() const { return m_Out == nullptr; }

private:
    std::ostream* m_Out;
    bool m_Finished = false;
};
using OutcomePtr = std::shared_ptr<Outcome>;

// The operation's step and where it prints.
struct Context {
    // A reference to the script's own step, while the Context is a temporary of run. A lambda that
    // lives on after the start function returned must therefore copy what it needs (ids, text, the
    // outcome pointer) and not capture the context.
    const Script::Step& step;
    OutcomePtr outcome;
};

// Decides how parse cuts the rest of the line and what it verifies itself. With Numbers, start
// functions may dereference number() freely; with Words that holds only for the arguments which
// the row's check has tested.
enum class ArgumentKind {
    // The rest of the line, one argument (may hold spaces).
    Text,
    // Whole numbers (32 bits).
    Numbers,
    // Words; the operation's check reads them.
    Words,
};

struct Operation {
    std::string_view name;
    ArgumentKind kind;
    // Both bounds are inclusive. Parse tests them before calling the check, so a check may read
    // arguments up to the minimum without looking at the size.
    size_t minArguments;
    size_t maxArguments;
    // Null when the arguments are fine, else why not (no check: null).
    const char* (*check)(const Arguments& arguments);
    // Called by run once per step, after count, number format and check have passed during
    // parsing. It must not block: it sends its request and leaves the waiting to the returned
    // Progress.
    Progress (*start)(const Context& context);
};

// Accepts a text only when all of it is a decimal number that fits 32 bits. "12" and "-3" pass;
// "", "+3", "3.5" (reading stops at the point) and "3000000000" (out of range) give nullopt.
std::optional<int32_t> number(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Dereferences without a test, which relies on parse having refused anything that is not a number.
// Use it for rows of kind Numbers, or for an argument that the row's check has verified.
int32_t numberArgument(const Context& context, size_t index) {
    return *number(context.step.arguments.at(index));
}

// Quoted, with quotes and backslashes escaped: names are other players' text.
std::string quotedText(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        // The escape goes in front of the character, so a"b becomes "a\"b" and the closing quote
        // of a field can be told from one inside the name.
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + "\"";
}

// Prints whole doubles without a fraction or exponent: 3.0 gives "3", 2.5 gives "2.5".
std::string wholeOrNot(double value) {
    if (std::isnan(value))
        return "NaN";
    // Below 9e15 a double still holds whole numbers exactly and the cast to 64 bits is in range.
    // Larger values and infinities go through the stream, which keeps six significant digits:
    // 1234567.5 prints as 1.23457e+06.
    if (std::floor(value) == value && std::fabs(value) < 9e15)
        return std::to_string(static_cast<int64_t>(value));
    std::ostringstream text;
    text << value;
    return text.str();
}

// Shared by the info and search operations, so that both describe a player in the same format.
// Names and icons are quoted because they may contain spaces.
std::string infoLine(const managers::PlayerInfoVO& info) {
    return "info " + std::to_string(info.m_Id) + " name " + quotedText(info.m_Name) + " level " +
           std::to_string(info.m_Level) + " medals " + std::to_string(info.m_Medals) + " lunar " +
           wholeOrNot(info.m_TotalLunarJacked) + " alliance " + std::to_string(info.m_AllianceId) + " rank " +
           std::to_string(info.m_AllianceRank) + " icon " + quotedText(info.getIconFilename());
}

// Nothing waits in the transaction queues: every reply sent for has been handled.
bool transactionsIdle() {
    // Both counts are needed: a batch that still waits is not yet in flight, and looking at one
    // count alone could end a step with its request unsent. Run asks before the first frame, so a
    // start function that relies on this must have queued its request by the time it returns.
    return managers::TransactionManager::inFlightCount() == 0 &&
           managers::TransactionManager::waitingBatchCount() == 0;
}

// For operations whose reply calls back: the step ends when the callback calls finish(). If the
// callback does not come, the step runs into the time limit and prints the timeout line.
Progress finishedWhen(const OutcomePtr& outcome) {
    return {[outcome] { return outcome->finished(); }, nullptr};
}

// Gives -1 when there is no player; whoami prints "none" for a negative id.
int32_t myId() {
    const auto& player = game::Player::player();
    return player ? static_cast<int32_t>(player->playerID) : -1;
}

// ---- the operations --------------------------------------------------------------------

Progress startName(const Context& context) {
    const auto& player = game::Player::player();
    if (!player) {
        // With no player there is nothing to send, so the line is printed at once and the step is
        // done before a frame runs.
        context.outcome->print("name none");
        return {[] { return true; }, nullptr};
    }
    auto outcome = context.outcome;
    player->setPlayerName(context.step.arguments.at(0), [outcome] { outcome->finish(); });
    // A refusal never calls back: done once its reply is handled.
    return {[outcome] { return outcome->finished() || transactionsIdle(); }, nullptr};
}

Progress startInfo(const Context& context) {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < context.step.arguments.size(); ++i)
        ids.push_back(numberArgument(context, i));
    auto outcome = context.outcome;
    managers::PlayerInfoManager::getPlayerInfos(
        ids, [outcome, ids](const std::vector<managers::PlayerInfoManager::InfoPtr>& infos) {
            // The reply's summaries stop at the first id it did not know.
            for (size_t i = 0; i < ids.size(); ++i) {
                // The index tests cover a list shorter than the one asked for. With ids 5, 6, 7
                // and 6 unknown, the reply holds one entry: 5 gets its info line, while 6 and 7
                // both print "none", even if 7 exists.
                if (i < infos.size() && infos[i])
                    outcome->print(infoLine(*infos[i]));
                else
                    outcome->print("info " + std::to_string(ids[i]) + " none");
            }
            outcome->finish();
        });
    return finishedWhen(outcome);
}

Progress startSearch(const Context& context) {
    // The arguments are ids the search must not return; without arguments the list is empty.
    std::vector<int32_t> excluded;
    for (size_t i = 0; i < context.step.arguments.size(); ++i)
        excluded.push_back(numberArgument(context, i));
    auto outcome = context.outcome;
    managers::PvpManager::getPvpOpponent(
        [outcome](const managers::PvpManager::PlayerHandle& handle) {
            // The handle hides its type, and the static cast relies on it holding a game::Player.
            // A null handle ends the step without an opponent line.
            const auto player = std::static_pointer_cast<game::Player>(handle);
            if (player) {
                outcome->print("opponent " + std::to_string(static_cast<int32_t>(player->playerID)) +
                               " attempts " + std::to_string(managers::PvpManager::searchAttempts()));
                if (player->m_PlayerInfo)
                    outcome->print(infoLine(*player->m_PlayerInfo));
            }
            // The outcome is finished and the handle given back even when the step has already
            // timed out: prints into a closed outcome vanish, but the cleanup still has to happen
            // for a late opponent.
            outcome->finish();
            // The script only reads the opponent: nobody raids this one.
            managers::PvpPlayerServices::get().cleanup(handle);
        },
        excluded);
    return {[outcome] { return outcome->finished(); },
            [outcome] {
                // Reaching the limit is a normal result of a search, so it prints its own line
                // with the attempts made so far in place of the general timeout line. The lookup
                // itself is not stopped here; stop-search does that.
                outcome->print("opponent none attempts " +
                               std::to_string(managers::PvpManager::searchAttempts()));
            }};
}

Progress startStopSearch(const Context&) {
    managers::PvpManager::stopOpponentLookup();
    return {[] { return true; }, nullptr};
}

Progress startCheck(const Context& context) {
    const int32_t id = numberArgument(context, 0);
    auto outcome = context.outcome;
    managers::PvpManager::checkPvp(id, [outcome, id](int32_t code) {
        outcome->print("check " + std::to_string(id) + " " + std::to_string(code));
        outcome->finish();
    });
    return finishedWhen(outcome);
}

const char* checkRaid(const Arguments& arguments) {
    // The table asks for exactly three numbers, so both dereferences hold by the time this runs.
    // The returned text names the rule that was broken and ends up in the parse error.
    const int32_t stars = *number(arguments.at(1));
    if (stars < 0 || stars > 3)
        return "stars from 0 to 3";
    return *number(arguments.at(2)) < 0 ? "lunar of 0 or more" : nullptr;
}

Progress startRaid(const Context& context) {
    const int32_t defender = numberArgument(context, 0);
    // A result carries its stars as bits, one per star won.
    const uint32_t stars = (1u << numberArgument(context, 1)) - 1;
    const int32_t lunar = numberArgument(context, 2);
    // Shared by the battle callback, which fills it in, and the predicate, which reads it after
    // this function has returned.
    struct Raid {
        int32_t battleId = 0;
        bool reported = false;
    };
    auto raid = std::make_shared<Raid>();
    // The result can be reported only from inside this callback, because it needs the battle id of
    // the reply. Sending it there also gives the queues work again before the predicate is next
    // asked, so the step waits for both replies.
    managers::PvpManager::initBattle(myId(), defender, managers::PvpManager::kBattleTypePvp,
                                     [raid, defender, stars, lunar](int32_t battleId) {
                                         raid->battleId = battleId;
                                         managers::PvpManager::finalizeBattle(defender, battleId, stars,
                                                                              lunar, std::nullopt);
                                         raid->reported = true;
                                     });
    auto outcome = context.outcome;
    // The callback comes only with a battle id; without one the raid ends
    // when "initBattle"'s reply is handled.
    return {[raid, outcome] {
                if (!transactionsIdle())
                    return false;
                // Prints "battle" with the id once the result was sent, or "battle none" when no
                // battle id came back.
                outcome->print("battle " + (raid->reported ? std::to_string(raid->battleId) : "none"));
                return true;
            },
            nullptr};
}

const char* checkWait(const Arguments& arguments) {
    // Run multiplies these seconds into a number of frames; the upper bound keeps a mistyped value
    // from holding the script for more than an hour of game time.
    const int32_t seconds = *number(arguments.at(0));
    return seconds < 0 || seconds > 3600 ? "seconds from 0 to 3600" : nullptr;
}

Progress startWait(const Context&) {
    // The runner's limit does not apply: the frames are the operation.
    return {nullptr, nullptr};
}

Progress startWhoami(const Context& context) {
    const int32_t id = myId();
    context.outcome->print("me " + (id >= 0 ? std::to_string(id) : std::string("none")));
    return {[] { return true; }, nullptr};
}

// ---- alliances ---------------------------------------------------------------------------

using managers::AllianceManager;

// "alliance <id> rank <r> points <p> members <id>:<rank> ..." of the player's own alliance.
std::string allianceLine() {
    // Reads what AllianceManager holds at that moment and asks the server for nothing, so it
    // should be called after the replies were handled. Without an alliance or a member list the
    // line simply ends with "members".
    std::string line = "alliance " + std::to_string(AllianceManager::playerAllianceId()) + " rank " +
                       std::to_string(AllianceManager::playerAllianceRank()) + " points " +
                       std::to_string(AllianceManager::playerAlliancePoints()) + " members";
    const auto alliance = AllianceManager::playerAlliance();
    if (alliance && alliance->members) {
        for (const auto& member : *alliance->members)
            line += " " + wholeOrNot(member->friendID) + ":" + std::to_string(member->allianceRank);
    }
    return line;
}

// Done once every reply is handled; then the player's alliance is printed.
Progress allianceDone(const OutcomePtr& outcome) {
    // Printing is left to the predicate because the state is not up to date before the queues are
    // empty. Dialogs raised by the replies are therefore printed before the alliance line.
    return {[outcome] {
                if (!transactionsIdle())
                    return false;
                outcome->print(allianceLine());
                return true;
            },
            nullptr};
}

// Alliance dialogs of the start-up (the first refresh announces what others
// changed meanwhile), printed by the first alliance operation.
std::vector<std::string>& earlyAllianceDialogs() {
    // One list for the whole process: the recorder installed by parse appends to it, and the first
    // operation that traces dialogs prints and empties it.
    static std::vector<std::string> lines;
    return lines;
}

std::string allianceDialogLine(std::string_view title, std::string_view text) {
    return "dialog " + quotedText(title) + " " + quotedText(text);
}

// Prints every alliance dialog while the operation runs.
void traceAllianceDialogs(const OutcomePtr& outcome) {
    // Must run before the operation calls AllianceManager, or dialogs raised by that call would
    // still go to the previous trace. The recorded lines come first, which keeps the output in the
    // order in which the dialogs appeared.
    for (const std::string& line : earlyAllianceDialogs())
        outcome->print(line);
    earlyAllianceDialogs().clear();
    // Replaces the recorder of parse. The closure owns a share of the outcome, and run removes the
    // trace when the step ends.
    AllianceManager::dialogTrace() = [outcome](std::string_view title, std::string_view text) {
        outcome->print(allianceDialogLine(title, text));
    };
}

// These rows are of kind Words, so parse has not tested any number; the start functions
// dereference number() for arguments 1 and 2 on the strength of this check. The name is a single
// word: "alliance-found Red Star 0 100" has four arguments and is refused.
const char* checkAllianceDetails(const Arguments& arguments) {
    if (arguments.size() != 3)
        return "a name, 0 or 1, and the medals to join";
    const auto isPrivate = number(arguments.at(1));
    if (!isPrivate || (*isPrivate != 0 && *isPrivate != 1))
        return "private is 0 or 1";
    return number(arguments.at(2)) ? nullptr : "the medals are a whole number";
}

Progress startAllianceFound(const Context& context) {
    traceAllianceDialogs(context.outcome);
    const Arguments& arguments = context.step.arguments;
    // Only the name, the private flag and the medals come from the script; the other arguments are
    // fixed.
    AllianceManager::startAlliance(arguments.at(0), "", 0, 0, 0, *number(arguments.at(1)),
                                   *number(arguments.at(2)));
    return allianceDone(context.outcome);
}

Progress startAllianceEdit(const Context& context) {
    traceAllianceDialogs(context.outcome);
    const Arguments& arguments = context.step.arguments;
    AllianceManager::editAlliance(arguments.at(0), "", 0, 0, 0, *number(arguments.at(1)),
                                  *number(arguments.at(2)));
    return allianceDone(context.outcome);
}

const char* checkAllianceRequest(const Arguments& arguments) {
    // Only the id is tested, since the remaining words are free text and may be absent.
    return arguments.empty() || !number(arguments.at(0)) ? "an alliance id first" : nullptr;
}

// The alliance's record first (fetched when not known), then the request.
Progress withAlliance(const Context& context,
                      void (*request)(const managers::AllianceVO&, const std::string&)) {
    traceAllianceDialogs(context.outcome);
    std::string text;
    // Puts the message together again from its words, so runs of blanks shrink to one:
    // "alliance-request 12 hi   there" sends "hi there". With nothing but the id the text is
    // empty, as it is for alliance-join.
    for (size_t i = 1; i < context.step.arguments.size(); ++i)
        text += (i > 1 ? " " : "") + context.step.arguments[i];
    // The request waits for the record. When no alliance comes back, nothing is requested and the
    // step still ends normally with the player's unchanged alliance line.
    AllianceManager::getCachedAlliance(*number(context.step.arguments.at(0)), false,
                                       [request, text](const AllianceManager::AlliancePtr& alliance) {
                                           if (alliance)
                                               request(*alliance, text);
                                       });
    return allianceDone(context.outcome);
}

Progress startAllianceJoin(const Context& context) {
    // The request parameter is a plain function pointer, so this lambda cannot capture anything;
    // whatever a request needs has to come in through its two parameters.
    return withAlliance(context, [](const managers::AllianceVO& alliance, const std::string&) {
        AllianceManager::joinAlliance(alliance);
    });
}

Progress startAllianceRequest(const Context& context) {
    return withAlliance(context, [](const managers::AllianceVO& alliance, const std::string& text) {
        AllianceManager::joinAllianceRequest(alliance, text);
    });
}

Progress startAllianceLeave(const Context& context) {
    traceAllianceDialogs(context.outcome);
    AllianceManager::leaveAlliance();
    return allianceDone(context.outcome);
}

Progress startAlliancePrivate(const Context& context) {
    traceAllianceDialogs(context.outcome);
    // Any number other than 0 makes the alliance private.
    AllianceManager::setAlliancePrivate(numberArgument(context, 0) != 0);
    // Flushed before run first polls, so that the step waits for the reply to this change and does
    // not find the queues already empty.
    managers::TransactionManager::flush();
    return allianceDone(context.outcome);
}

// The member's record from a fresh refresh, then the change; its reply
// refreshes again as the alliance window would.
Progress withMember(const Context& context, int32_t newRank) {
    traceAllianceDialogs(context.outcome);
    // Copied out of the context because the refresh callback can run long after this function
    // returned.
    const int32_t memberId = numberArgument(context, 0);
    AllianceManager::refreshPlayerAlliance([memberId, newRank] {
        const auto member = AllianceManager::getPlayerAllianceMember(memberId);
        // An id that is not a member changes nothing; the step then ends with the alliance line
        // like any other, so the script's reader has to compare the members listed.
        if (!member)
            return;
        // Removal has its own call. An alliance-rank step given this same rank value also takes
        // this branch and removes the member.
        if (newRank == AllianceManager::kAllianceRankRemoved)
            AllianceManager::removeMember(*member);
        else
            AllianceManager::changeMemberRank(*member, newRank);
    });
    return allianceDone(context.outcome);
}

Progress startAllianceRank(const Context& context) {
    return withMember(context, numberArgument(context, 1));
}

Progress startAllianceRemove(const Context& context) {
    return withMember(context, AllianceManager::kAllianceRankRemoved);
}

Progress startAllianceRefresh(const Context& context) {
    traceAllianceDialogs(context.outcome);
    AllianceManager::refreshPlayerAlliance();
    return allianceDone(context.outcome);
}

Progress startAlliances(const Context& context) {
    auto outcome = context.outcome;
    // Does not install the dialog trace as the operations on the player's own alliance do: the
    // output is the list of ids, or the bare word "alliances" when the reply is empty.
    AllianceManager::getAlliances(context.step.arguments.at(0),
                                  managers::AllianceManager::kAllianceMemberLimit,
                                  [outcome](const std::vector<AllianceManager::AlliancePtr>& alliances) {
                                      std::string line = "alliances";
                                      for (const auto& alliance : alliances)
                                          line += " " + std::to_string(alliance->id);
                                      outcome->print(line);
                                      outcome->finish();
                                  });
    return finishedWhen(outcome);
}

// ---- global chat and referrals ---------------------------------------------------------

using managers::GlobalChatManager;
using managers::ReferralManager;

// "chat room <n> new <count> messages <id>:<type>:<author>:"<content>" ..." of the current room.
std::string chatLine() {
    std::string line = "chat room " + std::to_string(GlobalChatManager::getCurrentChatRoomNumber()) +
                       " new " + std::to_string(GlobalChatManager::numNewMessages()) + " messages";
    // The content is quoted so that it stays one field. A message 7 of type 1 by author 42 saying
    // hi prints as 7:1:42:"hi".
    for (const auto& message : GlobalChatManager::getCachedMessages())
        line += " " + std::to_string(message->m_Id) + ":" + std::to_string(message->m_Type) + ":" +
                std::to_string(message->m_AuthorId) + ":" + quotedText(message->content());
    return line;
}

// Done once every reply is handled; then the room is printed.
Progress chatDone(const OutcomePtr& outcome) {
    // As with alliances, the room is read after the queues have emptied, so new messages brought
    // by the replies are in the line.
    return {[outcome] {
                if (!transactionsIdle())
                    return false;
                outcome->print(chatLine());
                return true;
            },
            nullptr};
}

Progress startChatRoom(const Context& context) {
    GlobalChatManager::setChatRoomNumber(numberArgument(context, 0));
    managers::TransactionManager::flush();
    return chatDone(context.outcome);
}

Progress startChatPoll(const Context& context) {
    GlobalChatManager::getMessages();
    managers::TransactionManager::flush();
    return chatDone(context.outcome);
}

Progress startChatSend(const Context& context) {
    GlobalChatManager::sendMessage(context.step.arguments.at(0));
    auto outcome = context.outcome;
    return {[outcome] {
                if (!transactionsIdle())
                    return false;
                // Looked at here and not in the start function, since a refusal is known only once
                // the reply was handled. The error line comes before the room's line, which is
                // printed in both cases.
                if (!GlobalChatManager::lastSendError().empty())
                    outcome->print("chat error " + quotedText(GlobalChatManager::lastSendError()));
                outcome->print(chatLine());
                return true;
            },
            nullptr};
}

Progress startChatMute(const Context& context) {
    // Without a player nothing is muted, yet the room is still printed, so the step has the same
    // output form either way.
    if (const auto& player = game::Player::player())
        player->mutePlayer(numberArgument(context, 0));
    return chatDone(context.outcome);
}

Progress startChatUnmute(const Context& context) {
    if (const auto& player = game::Player::player())
        player->unmutePlayer(numberArgument(context, 0));
    return chatDone(context.outcome);
}

Progress startChatSilence(const Context& context) {
    const int32_t id = numberArgument(context, 0);
    auto outcome = context.outcome;
    GlobalChatManager::silencePlayer(id, [outcome, id](const rt::ArrayPtr& reply) {
        // Success is read from the second element of the reply. A null reply, one with fewer than
        // two elements, or a false flag all count as refused, so the step prints a line whenever
        // the callback comes.
        const bool silenced = reply && reply->length() > 1 && reply->at(1).get("success").toBoolean();
        outcome->print("silence " + std::to_string(id) + (silenced ? " done" : " refused"));
        outcome->finish();
    });
    managers::TransactionManager::flush();
    return finishedWhen(outcome);
}

// The tutorials do not run headless: the referral operations play tutorial
// 64 as finished, answering it complete and announcing it on the player as
// the tutorials would.
class ProbeSocialServices final : public managers::SocialServices {
public:
    explicit ProbeSocialServices(std::shared_ptr<managers::SocialServices> next) : m_Next(std::move(next)) {}

    // Apart from tutorialComplete, the calls are handed on unchanged, so the rest of the game
    // keeps the behaviour of the services installed before. A new method of the interface has to
    // be forwarded here as well.
    bool playerDataLoaded() override { return next().playerDataLoaded(); }
    std::shared_ptr<gpu2d::events::EventDispatcher> playerDispatcher() override {
        return next().playerDispatcher();
    }
    bool isPlayerMuted(int32_t playerId) override { return next().isPlayerMuted(playerId); }
    int32_t playerLevel() override { return next().playerLevel(); }
    bool tutorialComplete(int32_t tutorialId) override {
        // Answers true for the referral tutorial without asking further; other tutorials keep
        // their real state.
        return tutorialId == ReferralManager::kReferralTutorialId || next().tutorialComplete(tutorialId);
    }
    bool getReferralWindowOpen() override { return next().getReferralWindowOpen(); }
    void setReferralWindowOpen() override { next().setReferralWindowOpen(); }
    bool getWasReferred() override { return next().getWasReferred(); }
    int32_t getReferringPlayerId() override { return next().getReferringPlayerId(); }
    void setReferringPlayerId(int32_t playerId) override { next().setReferringPlayerId(playerId); }
    void addReferringReward(const managers::vo::ReferralRewardTag& tag, int32_t referredPlayerId) override {
        next().addReferringReward(tag, referredPlayerId);
    }
    void addReferredReward(const managers::vo::ReferralRewardTag& tag) override {
        next().addReferredReward(tag);
    }
    std::shared_ptr<rt::EventDispatcher> infoDialog(std::string_view title, std::string_view text) override {
        return next().infoDialog(title, text);
    }
    void enterReferralCodeDialog() override { next().enterReferralCodeDialog(); }
    void startLoading(std::string_view key) override { next().startLoading(key); }
    void doneLoading(std::string_view key) override { next().doneLoading(key); }

private:
    managers::SocialServices& next() { return m_Next ? *m_Next : managers::SocialServices::get(); }
    std::shared_ptr<managers::SocialServices> m_Next;
};

// Called first by each referral operation. It does nothing when the wrapper is already in place or
// the player really has finished the tutorial, so repeated referral steps neither stack wrappers
// nor announce the tutorial twice.
void ensureReferralsReady() {
    // Each run installs the game's services afresh.
    if (dynamic_cast<ProbeSocialServices*>(&managers::SocialServices::get()) ||
        managers::SocialServices::get().tutorialComplete(ReferralManager::kReferralTutorialId))
        return;
    // Installing null takes the current services out and returns them, so that the wrapper can own
    // them. They must be fetched before the wrapper goes in.
    auto previous = managers::SocialServices::install(nullptr);
    managers::SocialServices::install(std::make_shared<ProbeSocialServices>(std::move(previous)));
    if (const auto& player = game::Player::player()) {
        // Dispatched after the wrapper is installed: a listener that checks tutorialComplete while
        // handling the event must already get true. Without a player the event is left out.
        game::CustomEvent event{std::string(game::Player::kEventFinishTutorial),
                                rt::Value(ReferralManager::kReferralTutorialId)};
        player->dispatchEvent(event);
    }
    managers::TransactionManager::flush();
}

// The general form of the predicates above: wait until the queues are empty, then print once. A
// null function is allowed and means that the step has no output of its own.
Progress whenIdle(std::function<void()> print) {
    return {[print = std::move(print)] {
                if (!transactionsIdle())
                    return false;
                if (print)
                    print();
                return true;
            },
            nullptr};
}

Progress startReferralCode(const Context& context) {
    ensureReferralsReady();
    auto outcome = context.outcome;
    // The code is read when the queues are empty and not now, because finishing the tutorial just
    // above may have set off requests.
    return whenIdle(
        [outcome] { outcome->print("code " + quotedText(ReferralManager::getFormattedReferralCode())); });
}

Progress startReferralAdd(const Context& context) {
    ensureReferralsReady();
    auto outcome = context.outcome;
    // The callback is the one thing that ends this step. A code for which it does not come ends in
    // the timeout line.
    ReferralManager::addReferral(
        context.step.arguments.at(0), [outcome](int32_t id, const std::string& name) {
            outcome->print("referral " + std::to_string(id) + " " + quotedText(name));
            outcome->finish();
        });
    return finishedWhen(outcome);
}

Progress startReferrals(const Context& context) {
    ensureReferralsReady();
    // Calls the timer's handler directly, so the step does not depend on when the next minute
    // falls.
    ReferralManager::onMinuteTimer();
    managers::TransactionManager::flush();
    auto outcome = context.outcome;
    return whenIdle([outcome] {
        for (const auto& referral : ReferralManager::referrals())
            outcome->print("referral " + std::to_string(referral.m_ReferredPlayerId) + " level " +
                           std::to_string(referral.m_ReferredPlayerLevel) + " last " +
                           std::to_string(referral.m_LastRewardLevel));
        // There may be no reward on show; the line is then left out and the step prints just the
        // referrals, if there are some.
        if (const auto reward = ReferralManager::presentedReward())
            outcome->print("reward " + std::to_string(reward->first) + " " + std::to_string(reward->second));
    });
}

Progress startCloseDialogs(const Context&) {
    managers::DialogManager::closeAll();
    managers::TransactionManager::flush();
    return whenIdle(nullptr);
}

Progress startLevelUp(const Context& context) {
    const auto& player = game::Player::player();
    if (!player) {
        context.outcome->print("level none");
        return {[] { return true; }, nullptr};
    }
    // Grants exactly the experience missing up to the next level, so the script does not need to
    // know the level curve or the current total.
    player->incXP(player->getXPToGoBeforeLevelingUp(), "session_probe", rt::Value::null());
    managers::SaveDataManager::exec();
    auto outcome = context.outcome;
    return whenIdle([outcome] {
        // The player is looked up again instead of being captured, so the level printed is the one
        // after the replies. Level 0 stands for no player.
        const auto& now = game::Player::player();
        outcome->print("level " + std::to_string(now ? now->getLevel() : 0));
    });
}

// ---- operations of their own files: their name, number arguments and printer ---------------

std::string operationName(const Context& context) {
    // Several rows share one start function, and the context does not carry the row's name, so it
    // is cut from the line again. Parse has trimmed the line, hence it begins with the name:
    // "claim 12" gives "claim". For a bare "log" the search returns npos, which the minimum turns
    // into the full length.
    const std::string& line = context.step.line;
    return line.substr(0, std::min(line.find_first_of(" \t"), line.size()));
}

// For rows of kind Numbers only. An argument such as "win" has no number to dereference, which is
// why challenge-attack has a start function of its own.
std::vector<int32_t> numberArguments(const Context& context) {
    std::vector<int32_t> arguments;
    for (size_t i = 0; i < context.step.arguments.size(); ++i)
        arguments.push_back(numberArgument(context, i));
    return arguments;
}

// The returned function holds its own share of the outcome, so it may be kept and called after the
// step has ended; it then prints nothing.
std::function<void(const std::string&)> outcomePrinter(const Context& context) {
    auto outcome = context.outcome;
    return [outcome](const std::string& text) { outcome->print(text); };
}

// ---- tournaments (SessionProbeTournaments.cpp) ---------------------------------------------

Progress startTournament(const Context& context) {
    // The idle test is passed in, so both sides agree on when all replies are handled. This
    // operation may also bring its own timeout output, whereas the ones below leave it null and
    // get the general line.
    TournamentProgress started = startTournamentOperation(operationName(context), numberArguments(context),
                                                          outcomePrinter(context), &transactionsIdle);
    return {std::move(started.done), std::move(started.timedOut)};
}

// ---- battle log and leaderboards (SessionProbeBattleLog.cpp) -------------------------------

Progress startBattleLog(const Context& context) {
    BattleLogProgress started = startBattleLogOperation(operationName(context), numberArguments(context),
                                                        outcomePrinter(context), &transactionsIdle);
    return {std::move(started.done), nullptr};
}

// ---- the alliance challenge (SessionProbeChallenge.cpp) -------------------------------------

Progress startChallenge(const Context& context) {
    // Comes before the start so that dialogs raised while the operation is being started are
    // printed too.
    traceAllianceDialogs(context.outcome);
    ChallengeProgress started = startChallengeOperation(operationName(context), numberArguments(context),
                                                        outcomePrinter(context), &transactionsIdle);
    return {std::move(started.done), nullptr};
}

const char* checkChallengeAttack(const Arguments& arguments) {
    // The size is tested first, so the reads that follow stay within the list. The second word
    // must match exactly: "Win" is refused.
    return arguments.size() != 2 || !number(arguments.at(0)) ||
                   (arguments.at(1) != "win" && arguments.at(1) != "lose")
               ? "a planet and win or lose"
               : nullptr;
}

Progress startChallengeAttack(const Context& context) {
    traceAllianceDialogs(context.outcome);
    const Arguments& arguments = context.step.arguments;
    auto outcome = context.outcome;
    // Turns the words into the numbers the operation expects: "challenge-attack 3 win" by player
    // 42 becomes 3, 1, 42. Without a player the last one is -1.
    ChallengeProgress started = startChallengeOperation(
        "challenge-attack", {numberArgument(context, 0), arguments.at(1) == "win" ? 1 : 0, myId()},
        [outcome](const std::string& text) { outcome->print(text); }, &transactionsIdle);
    return {std::move(started.done), nullptr};
}

// ---- alliance chat (SessionProbeAllianceChat.cpp) -----------------------------------------------

const char* checkAllianceReplay(const Arguments& arguments) {
    // The minimum of two means that a replay cannot be shared without at least one word of text.
    return arguments.size() < 2 || !number(arguments.at(0)) ? "a battle id and the text" : nullptr;
}

Progress startAllianceChat(const Context& context) {
    // Passes the arguments as strings, because some of these rows carry free text that
    // numberArguments could not read.
    AllianceChatProgress started = startAllianceChatOperation(operationName(context), context.step.arguments,
                                                              outcomePrinter(context), &transactionsIdle);
    return {std::move(started.done), nullptr};
}

// The largest size there is, so the upper bound in parse cannot be exceeded and no special case is
// needed for open-ended rows.
constexpr size_t kAny = std::numeric_limits<size_t>::max();

// The operations, by name. An operation is a row: its arguments and the
// function that starts it and says when its replies are handled.
const Operation kOperations[] = {
    {"name", ArgumentKind::Text, 1, 1, nullptr, &startName},
    {"info", ArgumentKind::Numbers, 1, kAny, nullptr, &startInfo},
    {"search", ArgumentKind::Numbers, 0, kAny, nullptr, &startSearch},
    {"stop-search", ArgumentKind::Numbers, 0, 0, nullptr, &startStopSearch},
    {"check", ArgumentKind::Numbers, 1, 1, nullptr, &startCheck},
    {"raid", ArgumentKind::Numbers, 3, 3, &checkRaid, &startRaid},
    {"wait", ArgumentKind::Numbers, 1, 1, &checkWait, &startWait},
    {"whoami", ArgumentKind::Numbers, 0, 0, nullptr, &startWhoami},
    {"alliance-found", ArgumentKind::Words, 3, 3, &checkAllianceDetails, &startAllianceFound},
    {"alliance-edit", ArgumentKind::Words, 3, 3, &checkAllianceDetails, &startAllianceEdit},
    {"alliance-join", ArgumentKind::Numbers, 1, 1, nullptr, &startAllianceJoin},
    {"alliance-request", ArgumentKind::Words, 1, kAny, &checkAllianceRequest, &startAllianceRequest},
    {"alliance-leave", ArgumentKind::Numbers, 0, 0, nullptr, &startAllianceLeave},
    {"alliance-private", ArgumentKind::Numbers, 1, 1, nullptr, &startAlliancePrivate},
    {"alliance-rank", ArgumentKind::Numbers, 2, 2, nullptr, &startAllianceRank},
    {"alliance-remove", ArgumentKind::Numbers, 1, 1, nullptr, &startAllianceRemove},
    {"alliance-refresh", ArgumentKind::Numbers, 0, 0, nullptr, &startAllianceRefresh},
    {"alliances", ArgumentKind::Text, 1, 1, nullptr, &startAlliances},
    {"chat-room", ArgumentKind::Numbers, 1, 1, nullptr, &startChatRoom},
    {"chat-poll", ArgumentKind::Numbers, 0, 0, nullptr, &startChatPoll},
    {"chat-send", ArgumentKind::Text, 1, 1, nullptr, &startChatSend},
    {"chat-mute", ArgumentKind::Numbers, 1, 1, nullptr, &startChatMute},
    {"chat-unmute", ArgumentKind::Numbers, 1, 1, nullptr, &startChatUnmute},
    {"chat-silence", ArgumentKind::Numbers, 1, 1, nullptr, &startChatSilence},
    {"referral-code", ArgumentKind::Numbers, 0, 0, nullptr, &startReferralCode},
    {"referral-add", ArgumentKind::Text, 1, 1, nullptr, &startReferralAdd},
    {"referrals", ArgumentKind::Numbers, 0, 0, nullptr, &startReferrals},
    {"close-dialogs", ArgumentKind::Numbers, 0, 0, nullptr, &startCloseDialogs},
    {"level-up", ArgumentKind::Numbers, 0, 0, nullptr, &startLevelUp},
    {"tournaments", ArgumentKind::Numbers, 0, 0, nullptr, &startTournament},
    {"register", ArgumentKind::Numbers, 1, 1, nullptr, &startTournament},
    {"unregister", ArgumentKind::Numbers, 1, 1, nullptr, &startTournament},
    {"can-battle", ArgumentKind::Numbers, 2, 2, nullptr, &startTournament},
    {"charge", ArgumentKind::Numbers, 2, 2, nullptr, &startTournament},
    {"victory", ArgumentKind::Numbers, 3, 3, nullptr, &startTournament},
    {"claim", ArgumentKind::Numbers, 1, 1, nullptr, &startTournament},
    {"log", ArgumentKind::Numbers, 0, 0, nullptr, &startBattleLog},
    {"records", ArgumentKind::Numbers, 1, kAny, nullptr, &startBattleLog},
    {"end-view", ArgumentKind::Numbers, 1, 1, nullptr, &startBattleLog},
    {"leaders", ArgumentKind::Numbers, 0, 0, nullptr, &startBattleLog},
    {"challenge", ArgumentKind::Numbers, 0, 0, nullptr, &startChallenge},
    {"challenge-register", ArgumentKind::Numbers, 0, 0, nullptr, &startChallenge},
    {"challenge-deregister", ArgumentKind::Numbers, 0, 0, nullptr, &startChallenge},
    {"challenge-abandon", ArgumentKind::Numbers, 1, 1, nullptr, &startChallenge},
    {"challenge-pets", ArgumentKind::Numbers, 1, 1, nullptr, &startChallenge},
    {"challenge-attack", ArgumentKind::Words, 2, 2, &checkChallengeAttack, &startChallengeAttack},
    {"challenge-claim", ArgumentKind::Numbers, 0, 0, nullptr, &startChallenge},
    {"challenge-screen", ArgumentKind::Numbers, 0, 0, nullptr, &startChallenge},
    {"challenge-standings", ArgumentKind::Numbers, 0, 0, nullptr, &startChallenge},
    {"alliance-chat", ArgumentKind::Numbers, 0, 0, nullptr, &startAllianceChat},
    {"alliance-say", ArgumentKind::Text, 1, 1, nullptr, &startAllianceChat},
    {"alliance-replay", ArgumentKind::Words, 2, kAny, &checkAllianceReplay, &startAllianceChat},
    {"alliance-viewed", ArgumentKind::Numbers, 0, 0, nullptr, &startAllianceChat},
};

// Splits at blanks and tabs and treats a run of them as one separator, so no empty word arises:
// "12 \t win" gives "12" and "win". An empty text gives no words.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> result;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        size_t end = text.find_first_of(" \t", start);
        if (end == std::string_view::npos)
            end = text.size();
        result.emplace_back(text.substr(start, end - start));
        // Stays on the separator; the next round skips it together with those that follow.
        at = end;
    }
    return result;
}

// Also strips carriage returns, so that scripts with Windows line ends parse the same. The result
// is a view into the text passed in and lives no longer than that text.
std::string_view trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t\r");
    // The end found is the last character kept, hence the plus one: for " ab " start is 1, end is
    // 2 and the length is 2.
    return text.substr(start, end - start + 1);
}

} // namespace

// All or nothing: the first bad line refuses the whole script, so none of its steps runs. The
// error pointer is written without a test on failure and must not be null.
std::optional<Script> Script::parse(std::string_view text, std::string* error) {
    Script script;
    size_t lineNumber = 0;
    size_t at = 0;
    // The bound is inclusive and the position moves one past each line end. For "a" the line end
    // is set to 1 and the position becomes 2, which ends the loop; "a" with a line break adds one
    // empty last line, which is skipped.
    while (at <= text.size()) {
        size_t newline = text.find('\n', at);
        if (newline == std::string_view::npos)
            newline = text.size();
        const std::string_view line = trimmed(text.substr(at, newline - at));
        at = newline + 1;
        // Counted before blank and comment lines are skipped, so the number in an error is the one
        // an editor shows.
        ++lineNumber;
        // The mark makes a comment only at the start of a line. Later in the line it belongs to
        // the arguments, as a name or a chat message may contain it.
        if (line.empty() || line.front() == '#')
            continue;
        const auto fail = [&](const std::string& why) {
            *error = "--script line " + std::to_string(lineNumber) + " \"" + std::string(line) + "\": " + why;
            return std::nullopt;
        };
        const size_t nameEnd = std::min(line.find_first_of(" \t"), line.size());
        const std::string_view name = line.substr(0, nameEnd);
        const std::string_view rest = trimmed(line.substr(nameEnd));
        // A linear search that takes the first match, so a second row with the same name would not
        // be reached. The index is stored in the step and is used by run to find the row again.
        size_t index = 0;
        while (index < std::size(kOperations) && kOperations[index].name != name)
            ++index;
        if (index == std::size(kOperations))
            return fail("unknown operation");
        const Operation& operation = kOperations[index];
        // Holds copies and not views, so the script does not depend on the text after parsing.
        Step step{std::string(line), index, {}};
        if (operation.kind == ArgumentKind::Text) {
            // An empty rest adds no argument, so that "name" without a text fails the count below
            // instead of passing an empty string on.
            if (!rest.empty())
                step.arguments.emplace_back(rest);
        } else {
            step.arguments = words(rest);
        }
        // The order of the three tests matters: the number test and the row's check rely on the
        // count, and some checks dereference numbers that the test before them has verified.
        if (step.arguments.size() < operation.minArguments || step.arguments.size() > operation.maxArguments)
            return fail("wrong number of arguments");
        if (operation.kind == ArgumentKind::Numbers) {
            for (const std::string& argument : step.arguments)
                if (!number(argument))
                    return fail("\"" + argument + "\" is not a whole number");
        }
        if (const char* why = operation.check ? operation.check(step.arguments) : nullptr)
            return fail(why);
        script.m_Steps.push_back(std::move(step));
    }
    // Reached only when every line was accepted; a refused script leaves the trace as it was.
    // Clearing drops lines left from an earlier parse. Dialogs are recorded from here on, so
    // parsing has to come before the session starts if those of the start-up are to be seen.
    earlyAllianceDialogs().clear();
    AllianceManager::dialogTrace() = [](std::string_view title, std::string_view text) {
        earlyAllianceDialogs().push_back(allianceDialogLine(title, text));
    };
    collectChallengeRewards();
    return script;
}

std::optional<Script> Script::load(const std::string& path, std::string* error) {
    // Opened as binary, so the bytes reach parse untouched; it copes with carriage returns itself.
    // An empty file gives a script without steps, not an error.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "--script: cannot read \"" + path + "\"";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), error);
}

// runFrame has to advance the session so that replies get handled, since nothing else here does.
// Time is counted in frames of frameMs and not by a clock, so frameMs must be greater than 0 or
// the loops would not come to an end.
void Script::run(const std::function<void()>& runFrame, double frameMs, std::ostream& out) const {
    for (const Step& step : m_Steps) {
        const Operation& operation = kOperations[step.operation];
        rt::Log::info(kScriptLog, "script: " + step.line);
        // A new outcome for each step: a late reply still holds the outcome of its own step, which
        // is closed, and so cannot print among the lines of a later one.
        auto outcome = std::make_shared<Outcome>(out);
        const Progress progress = operation.start(Context{step, outcome});
        if (!progress.done) {
            // wait: only frames.
            const double ms = 1000.0 * *number(step.arguments.at(0));
            // "wait 2" with frames of 16 ms runs 125 of them, and "wait 0" runs none. The early
            // continue leaves the dialog trace alone, so a script that begins with a wait goes on
            // recording the start-up's alliance dialogs.
            for (double elapsed = 0; elapsed < ms; elapsed += frameMs)
                runFrame();
            outcome->close();
            continue;
        }
        bool done = false;
        // The predicate is asked before the first frame, so a step that is done at once costs no
        // frame.
        for (double elapsed = 0; elapsed < kOperationLimitMs && !(done = progress.done()); elapsed += frameMs)
            runFrame();
        // The loop tests the time before the predicate, so a reply handled in the very last frame
        // would go unseen without this second question. It is skipped after a true answer, which
        // would otherwise print the result twice.
        if (!done && !(done = progress.done())) {
            if (progress.timedOut)
                progress.timedOut();
            else
                outcome->print("timeout " + step.line);
            rt::Log::warning(kScriptLog, "script: no answer within 10 s: " + step.line);
        }
        // Comes after the timeout output, which still has to get through. From here on, callbacks
        // that hold this outcome run without printing.
        outcome->close();
        // Releases the outcome held by the trace. It also ends the recording begun by parse,
        // whatever kind of step this was: after a first "whoami", later dialogs are not kept,
        // while those already recorded wait for the first operation that traces them.
        managers::AllianceManager::dialogTrace() = nullptr;
    }
}

} // namespace sessionprobe
