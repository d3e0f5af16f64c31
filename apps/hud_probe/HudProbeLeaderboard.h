#pragma once

#include <string>
#include <vector>

namespace hudprobe {

// The symbol mode's leaderboards.
//   --leaderboard-reply <file.json>  the file, laid out as the "getLeaderboardTopPlayersAndAlliances"
//                          reply ([service, lunar players, medal players, alliances by medals, by
//                          occupation, by challenges, {rarity: [tournament players]}]), goes to
//                          LeaderboardManager as the transaction's reply would, its tournament players
//                          to MPTournamentManager; without --player-data or --economy the bundled
//                          content's definitions are loaded for it (the cups' thresholds)
class ProbeLeaderboardReply {
public:
    ProbeLeaderboardReply() = default;
    ~ProbeLeaderboardReply();
    ProbeLeaderboardReply(const ProbeLeaderboardReply&) = delete;
    ProbeLeaderboardReply& operator=(const ProbeLeaderboardReply&) = delete;

    // Takes "--leaderboard-reply" with its value; false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, std::string& file);

    // Reads the file and hands it over (a runtime_error naming the file when it is no reply).
    void apply(const std::string& file, bool definitionsLoaded);

private:
    bool m_LoadedDefinitions = false;
    bool m_Applied = false;
};

} // namespace hudprobe
