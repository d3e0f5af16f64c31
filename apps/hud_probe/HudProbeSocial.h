#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace game::hud {
class HudElement;
}

namespace hudprobe {

// The alliance and social options of the symbol mode:
//   --player-alliance <file>   a player-alliance reply object (the keys of "refreshPlayerAlliance":
//                              "success", "alliance_id", "alliance_rank", "alliance_data" with its
//                              "members"), applied before frame 1
//   --players <file>           a list of player summaries ("getPlayerInfos" keys), cached as fresh
//   --trace-options            at each redraw of a member options panel: "<frame> options <id|none>
//                              at <x> <y> shown <ArtClass>:<y>:<h>,…|- bg <h>"
//   --print-sends              each transaction as it is queued: "<frame> send <service> <json>"
//   --alliance-messages <file> a list of alliance chat messages (the keys of "getAllianceMessages":
//                              "id", "player_id", "type", "content", "timestamp", …), merged as a
//                              reply before frame 1, after --player-alliance
//   --chat-messages <file>     a list of global chat messages (the keys of "getGlobalChatMessages":
//                              "id", "type", "authorId", "authorName", "content", "creationTime",
//                              "flagCount"), merged into the current room as a reply before frame 1
// Script line "<frame> friend <id|none>": the --symbol root's options panel gets the member of
// the player's alliance (or null) as "friend", as its hosts bind it, and redraws.
// Script line "<frame> panel on|off": the --symbol root's alliance or global chat page is
// enabled or disabled as the chat window does it. With --trace-list each layout of a chat list
// prints "<frame> rows <message id>:<y>:<height>,…" (the rows in order, y and height in the
// content). Script line "<frame> options <message id>": a tap on the options button of that row
// of the --symbol root's member list (by member id) or else of the global chat list (scrolled into the window first when it is out of it); "<frame> press <ArtClass>": a tap on that button of the open options
// popup. With --trace-options each redraw of the popup prints "<frame> options <author|none> at
// <x> <y> shown <ArtClass>:<y>:<h>,…|- bg <h>".
struct ProbeSocialOptions {
    std::string playerAlliance;
    std::string players;
    std::string allianceMessages;
    std::string chatMessages;
    bool traceOptions = false;
    bool printSends = false;
    bool traceChatRows = false;
};

class ProbeSocialTrace {
public:
    ProbeSocialTrace(ProbeSocialOptions options, const int& frame, std::ostream& out);
    ~ProbeSocialTrace();
    ProbeSocialTrace(const ProbeSocialTrace&) = delete;
    ProbeSocialTrace& operator=(const ProbeSocialTrace&) = delete;

    // Takes the options above (and their values); false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeSocialOptions& options);
    static bool isStep(const std::string& op) {
        return op == "friend" || op == "panel" || op == "options" || op == "press" || op == "members";
    }

    // After the player's load, before the symbol is built.
    void setUp();
    // "friend <id|none>" on the root (the panel itself or the first one below it); "panel on|off"
    // on the root's chat page; "options <message id>" and "press <ArtClass>" on its global chat list;
    // "members": the player's alliance bound to the root's member list and its rows rebuilt (with
    // --trace-list, "<frame> rows <member id>:<y>:<height>,…").
    void runStep(game::hud::HudElement* root, const std::string& op, const std::string& word);
    // "reply <service> <json list>": the list answers the oldest unanswered transaction of the
    // service (recorded with --print-sends), as the server's reply entry (its first item stands
    // for the header).
    static void reply(const std::string& service, const std::string& json);

private:
    ProbeSocialOptions m_Options;
    const int& m_Frame;
    std::ostream& m_Out;
};

} // namespace hudprobe
