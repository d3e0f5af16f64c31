#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace game::hud {
class HudElement;
}

namespace hudprobe {

// The symbol mode's bestiary.
//   --encounters '<id>:<form>=seen|owned,…'  marks the run's player's bestiary records
//                               (the --player-data or --economy player)
//   --print-journal             after frame 0 and each frame that changed it, for the first
//                               bestiary list under the root: "<frame> journal element <index>
//                               loading <value>/<maximum>" while its row builds, else "<frame>
//                               journal element <index> shown enabled <0|1>" and per shown icon
//                               in layout order "icon <species>:<form> at <x> <y> look
//                               colour|grey|dark frame "<label>""
//   script line "<frame> journal <element index> <mask>"  rebinds "monsterElement" and
//                               "rarityMask" and calls the list's onFilterChanged
struct ProbeJournalOptions {
    // Species id, form, owned (else seen).
    struct Encounter {
        int id = 0;
        int form = 0;
        bool owned = false;
    };
    std::vector<Encounter> encounters;
    bool print = false;
};

class ProbeJournalTrace {
public:
    ProbeJournalTrace(ProbeJournalOptions options, std::ostream& out);

    // Takes "--encounters" (with its value) and "--print-journal"; false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeJournalOptions& options);
    static bool isStep(const std::string& op) { return op == "journal"; }
    static size_t stepNumbers() { return 2; }

    // Marks the run's player's records (a runtime_error without a player).
    void applyEncounters() const;
    // "journal <element> <mask>" on the root's first bestiary list (a runtime_error when there is none).
    void runStep(game::hud::HudElement* root, const std::vector<double>& values) const;
    // With --print-journal: the list's state when it changed since the last call.
    void afterFrame(game::hud::HudElement* root, int frame);

private:
    ProbeJournalOptions m_Options;
    std::ostream& m_Out;
    std::string m_Last;
};

} // namespace hudprobe
