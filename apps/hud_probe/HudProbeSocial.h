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
// Script line "<frame> friend <id|none>": the --symbol root's options panel gets the member of
// the player's alliance (or null) as "friend", as its hosts bind it, and redraws.
struct ProbeSocialOptions {
    std::string playerAlliance;
    std::string players;
    bool traceOptions = false;
    bool printSends = false;
};

class ProbeSocialTrace {
public:
    ProbeSocialTrace(ProbeSocialOptions options, const int& frame, std::ostream& out);
    ~ProbeSocialTrace();
    ProbeSocialTrace(const ProbeSocialTrace&) = delete;
    ProbeSocialTrace& operator=(const ProbeSocialTrace&) = delete;

    // Takes the options above (and their values); false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeSocialOptions& options);
    static bool isStep(const std::string& op) { return op == "friend"; }

    // After the player's load, before the symbol is built.
    void setUp();
    // "friend <id|none>" on the root (the panel itself or the first one below it).
    void runStep(game::hud::HudElement* root, const std::string& word);

private:
    ProbeSocialOptions m_Options;
    const int& m_Frame;
    std::ostream& m_Out;
};

} // namespace hudprobe
