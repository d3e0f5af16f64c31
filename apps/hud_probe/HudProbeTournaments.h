#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace game::hud {
class HudElement;
}

namespace hudprobe {

// The symbol mode's multiplayer tournaments.
//   --tournaments <replies.json>  an object whose keys "getTournamentPlayerInfo", "getTournamentPoolInfo",
//                          "getTournamentInfo" and "getTournamentRegistrationInfo" hold reply lists in
//                          the server's layout ([success, entries...]), handed to MPTournamentManager
//                          as those replies are, in that order, before frame 1; "stakes": [win, lose]
//                          sets its two medal stakes. Wants --player-data (the reward definitions).
//                          The pools are then named {"$pool": <pool id>} (HudProbeNames.h).
class ProbeTournaments {
public:
    ProbeTournaments() = default;
    ~ProbeTournaments();
    ProbeTournaments(const ProbeTournaments&) = delete;
    ProbeTournaments& operator=(const ProbeTournaments&) = delete;

    // Takes "--tournaments" with its value; false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, std::string& file);

    // Reads the file and hands it over (a runtime_error naming the file when it is no such object).
    void apply(const std::string& file, bool playerLoaded);

    // Script line "<frame> pool <pool id>": the --symbol root's pool panel (MPTournamentsPoolMC)
    // enabled with that pool of --tournaments, as the hub does without a battle-log button.
    static bool isStep(const std::string& op) { return op == "pool"; }
    static void runStep(game::hud::HudElement* root, const std::string& poolId);

private:
    bool m_Applied = false;
};

// The open tournaments hub, traced.
//   --name <text>   the local player's name (Globals::playerName) once the player is loaded
//   --print-hub     after a frame that changed it: "<frame> hub mode <n> event <id|-> panel
//                   <none|empty|register|pool|results> heading <shown|hidden> log <shown|hidden>" and,
//                   with the registration panel shown, "<frame> register view <open|registered|closing>
//                   time \"<text>\"|hidden cancel <0|1> register <0|1> icons <six of s, h, d>" (the
//                   element icons shown, hidden or dimmed, aquatic, flame, snow, flora, terra, lightning)
struct ProbeHubOptions {
    std::optional<std::string> name;
    bool print = false;
};

class ProbeHubTrace {
public:
    ProbeHubTrace(ProbeHubOptions options, std::ostream& out) : m_Options(std::move(options)), m_Out(out) {}

    // Takes --name with its value or --print-hub; false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeHubOptions& options);

    void applyName() const;
    void afterFrame(int frame);
    // The lines of the open hub now (empty without one).
    static std::string describe(int frame);

private:
    ProbeHubOptions m_Options;
    std::ostream& m_Out;
    std::string m_Last;
};

} // namespace hudprobe
