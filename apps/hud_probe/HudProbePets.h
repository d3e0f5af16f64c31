#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace hudprobe {

// The run's player and the sounds asked for, as lines (with --economy or --player-data).
//   --print-player   the wallet at frame 0 and after each frame that changed it: "<frame> player
//                    currency <c> currency2 <g> level <l> xp <x> dust <d> fuel <f>/<max>"; the pets
//                    after frame 1 and, per pet, after each frame that changed it: "<frame> pet
//                    <index> monster <id> level <l> xp <x> stage <s> options <o1>/<o2> attack <a>
//                    defense <d> production <p>" (a, d, p rounded; "pet <index> gone" once it is
//                    deleted); "<frame> statistic <name> <json, keys sorted>" per statistics event
//   --print-sounds   "<frame> play <name>" per sound asked for by name, "<frame> play #<id>" by id
struct ProbePetOptions {
    bool printPlayer = false;
    bool printSounds = false;
    bool any() const { return printPlayer || printSounds; }
};

class ProbePetTrace {
public:
    // `frame` is the run's frame counter, read when an event or a sound arrives.
    ProbePetTrace(ProbePetOptions options, const int& frame, std::ostream& out);
    ~ProbePetTrace();
    ProbePetTrace(const ProbePetTrace&) = delete;
    ProbePetTrace& operator=(const ProbePetTrace&) = delete;

    // Takes "--print-player" and "--print-sounds"; false for another argument.
    static bool takeOption(const std::string& argument, ProbePetOptions& options);

    // After the player's load: starts listening (a runtime_error when --print-player has no player).
    void start();
    // The changed lines after `frame` (0: the set-up).
    void flush(int frame);

private:
    ProbePetOptions m_Options;
    const int& m_Frame;
    std::ostream& m_Out;
    bool m_Started = false;
    std::string m_Wallet;
    // Per pet index its last printed line; "gone" once printed gone.
    std::map<int, std::string> m_Pets;
};


} // namespace hudprobe
