#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace game::hud {
class HudElement;
}

namespace hudprobe {

// The inbox's options of the symbol mode:
//   --battle-log <file>  {"log": [log entries with the server's keys], "players": [player
//                        objects]}: the players' summaries cached and the defence log set, as
//                        their replies would, before the symbol is built
//   --trace-inbox        "<frame> inbox rows <n> visible <0|1>" after a frame (0 the build) that
//                        changed either, for the first inbox list under the root, and
//                        "<frame> loading done <key>" when a wait is released
struct ProbeInboxOptions {
    std::string battleLog;
    bool trace = false;
};

class ProbeInboxTrace {
public:
    ProbeInboxTrace(ProbeInboxOptions options, std::ostream& out);

    // Takes the options above (and their values); false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeInboxOptions& options);

    // After the player's load, before the symbol is built.
    void setUp();
    void afterFrame(game::hud::HudElement* root, int frame);

private:
    ProbeInboxOptions m_Options;
    std::ostream& m_Out;
    std::string m_Shown;
    std::vector<std::string> m_Waits;
};

} // namespace hudprobe
