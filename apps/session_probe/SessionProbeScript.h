#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sessionprobe {

// A --script file: one operation per line (blank lines and lines starting
// with '#' are skipped), run once the client reaches play. After each
// operation frames run until its replies are handled (at most
// kOperationLimitMs of frame time), then it prints its result. Operations:
//   name <text>                  sets the player's name
//   info <id>...                 info <id> name "<n>" level <l> medals <m> lunar <j>
//                                  alliance <id> rank <r> icon "<file>" (per id;
//                                  info <id> none for an id the server does not know)
//   search [<excluded>...]       opponent <id|none> attempts <n>, then the loaded
//                                  opponent's info line
//   stop-search                  ends a search still running
//   check <id>                   check <id> <code>
//   raid <defender> <stars 0-3> <lunar>
//                                battle <id|none> ("initBattle", then "finalizeBattle"
//                                  of a finished raid)
//   wait <s>                     runs frames for s seconds
//   whoami                       me <id>
//   alliance-found <name> <private 0|1> <min medals>, alliance-edit (the same),
//   alliance-join <id>, alliance-request <id> [<text>], alliance-leave,
//   alliance-private <0|1>, alliance-rank <member> <rank>, alliance-remove <member>,
//   alliance-refresh             alliance <id> rank <r> points <p> members <id>:<rank>...
//                                  after every dialog opened, each as
//                                  dialog "<title key>" "<text key>" (the first
//                                  also those of the start-up's refresh)
//   alliances <filter>           alliances <id>... ("join", "top", "search~<text>")
//   chat-room <n>, chat-poll, chat-send <text>, chat-mute <id>, chat-unmute <id>
//                                chat room <n> new <count> messages <id>:<type>:<author>:"<content>"...
//                                  (a refused send first: chat error "<key>")
//   chat-silence <id>            silence <id> done|refused
//   referral-code                code "<formatted>"
//   referral-add <text>          referral <id|-1> "<name>"
//   referrals                    referral <referred> level <l> last <k> (each), then
//                                  reward <referred> <level> when one is presented
//   close-dialogs                closes every dialog (a presented reward is claimed)
//   level-up                     level <l> (the player's own level-up, saved)
// The referral operations play tutorial 64 as finished (the tutorials do not
// run headless).
//   tournaments, register, unregister, can-battle, charge, victory, claim
//                                (SessionProbeTournaments.h)
//   log, records, end-view, leaders
//                                (SessionProbeBattleLog.h)
//   alliance-chat, alliance-say <text>, alliance-replay <battle> <text>, alliance-viewed
//                                (SessionProbeAllianceChat.h)
// An operation whose replies do not come in time prints "timeout <line>"
// (a search: its "opponent none" line and keeps searching).
// New operations are rows of the table in SessionProbeScript.cpp.
class Script {
public:
    static constexpr double kOperationLimitMs = 10000;

    struct Step {
        std::string line;
        size_t operation = 0;
        std::vector<std::string> arguments;
    };

    // The operations of the text; nothing, and the message naming the line,
    // for an unknown operation or wrong arguments.
    static std::optional<Script> parse(std::string_view text, std::string* error);
    static std::optional<Script> load(const std::string& path, std::string* error);

    // Runs the operations in order; runFrame runs one frame of frameMs.
    void run(const std::function<void()>& runFrame, double frameMs, std::ostream& out) const;

    const std::vector<Step>& steps() const { return m_Steps; }

private:
    std::vector<Step> m_Steps;
};

} // namespace sessionprobe
