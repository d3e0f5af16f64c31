#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hudprobe {

// The party editor queued by the script ("open spaceshipDialog [...]").
//   --print-party <id>   once the editor is queued: "slot <n> <x> <y>" per slot (its centre on the
//                        stage), "list <i> pet <index> monster <id>" in list order; then after each
//                        frame that changed them "<frame> party <id> <six pet indexes, -1 empty>" and
//                        "<frame> size \"<text>\" valid <0|1> visible <0|1>"
//   script lines "<frame> drag <monster id> <x> <y>" and "<frame> drop <monster id> <x> <y>" (the
//   editor's callbacks with the player's first pet of that creature, stage coordinates) and
//   "<frame> drop-slot <slot> <x> <y>" (the pet in that slot of the edited party); without a
//   party editor, "drop" reaches the queued challenge team picker's drop callback
struct ProbeSpaceshipOptions {
    std::optional<int32_t> printParty;
};

// Script line "<frame> end-time <server seconds>": updateEndTime on the queued
// GettingAttackedDialog (a runtime_error when none is queued).
void probeEndTime(double serverSeconds);

class ProbeSpaceshipTrace {
public:
    ProbeSpaceshipTrace(ProbeSpaceshipOptions options, std::ostream& out);

    // Takes "--print-party <id>"; false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index,
                           ProbeSpaceshipOptions& options);
    static bool isStep(const std::string& op) { return op == "drag" || op == "drop" || op == "drop-slot"; }
    static size_t stepNumbers() { return 3; }

    // A runtime_error when no editor is queued or the pet is not the player's.
    void runStep(const std::string& op, const std::vector<double>& values);
    // After a frame: the once lines when the editor first shows, then what changed.
    void flush(int frame);

private:
    ProbeSpaceshipOptions m_Options;
    std::ostream& m_Out;
    bool m_Printed = false;
    std::string m_Party;
    std::string m_Size;
};

} // namespace hudprobe
