#pragma once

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

} // namespace hudprobe
