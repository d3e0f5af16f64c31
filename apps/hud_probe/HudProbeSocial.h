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
// Script line "<frame> friend <id|none>": the --symbol root's options panel gets the member of
// the player's alliance (or null) as "friend", as its hosts bind it, and redraws.
// Script line "<frame> panel on|off": the --symbol root's alliance chat page is enabled or
// disabled as the chat window does it. With --trace-list each layout of a chat list prints
// "<frame> rows <message id>:<y>:<height>,…" (the rows in order, y and height in the content).
struct ProbeSocialOptions {
    std::string playerAlliance;
    std::string players;
    std::string allianceMessages;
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
    static bool isStep(const std::string& op) { return op == "friend" || op == "panel" || op == "members"; }

    // After the player's load, before the symbol is built.
    void setUp();
    // "friend <id|none>" on the root (the panel itself or the first one below it); "panel on|off"
    // on the root's alliance chat page; "members": the player's alliance bound to the root's member
    // list and its rows rebuilt (with --trace-list, "<frame> rows <member id>:<y>:<height>,…").
    void runStep(game::hud::HudElement* root, const std::string& op, const std::string& word);

private:
    ProbeSocialOptions m_Options;
    const int& m_Frame;
    std::ostream& m_Out;
};

} // namespace hudprobe
