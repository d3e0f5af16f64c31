#pragma once

#include <iosfwd>
#include <map>
#include <string>

namespace game::hud {
class HudElement;
}

namespace hudprobe {

// --trace-art: after the set-up (frame 0) and after each frame, what the art shows of the root
// element and of every queued dialog, printed where it changed:
//   "<frame> text <path> "<text>"" per HudText whose text changed (a new one included),
//   "<frame> clip <path> <frame> "<label|->" playing|stopped" per named movie clip whose frame
//   or play state changed,
//   "<frame> at <path> <x> <y>" per named child of a queued dialog that moved.
// The path is the dialog's class (the root's name for the root), then the instance names down,
// joined by "."; a path met twice in one walk gains "#<n>". A dialog that leaves the queue is
// forgotten, so one opened again prints its texts again.
class ProbeArtTrace {
public:
    ProbeArtTrace(bool enabled, std::ostream& out) : m_Enabled(enabled), m_Out(out) {}

    // Takes "--trace-art"; false for another argument.
    static bool takeOption(const std::string& argument, bool& enabled);

    void flush(const game::hud::HudElement* root, int frame);

private:
    bool m_Enabled;
    std::ostream& m_Out;
    std::map<std::string, std::string> m_Texts;
    std::map<std::string, std::string> m_Clips;
    std::map<std::string, std::string> m_Places;
};

} // namespace hudprobe
