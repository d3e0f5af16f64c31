#pragma once

#include "rt/events/Event.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace game::hud {
class HudElement;
class PartySetupCollection;
} // namespace game::hud

namespace hudprobe {

// The symbol mode's battle party slots (a root PartySetupCollection).
//   --party '<json list>'  binds the list's pets with setPartyPets (name objects: {"$monster": id}, ...);
//                          without --player-data the bundled content's definitions are loaded for them
//   --side 1|-1            setSide before the script runs
//   --trace-party          prints "party<i> power <p>|-" per slot once after the build, "start party<i>
//                          x <x>" per slot at each set-up, "<frame> party<i> x <x>" for the portrait
//                          that moved in a frame and "<frame> finish" per finish event (x as the
//                          stream prints doubles)
//   script lines "<frame> party in|out" (setupAndExecuteAnimationIn / Out)
struct ProbePartyOptions {
    std::optional<std::string> party;
    std::optional<int32_t> side;
    bool trace = false;
    bool wanted() const { return party || side || trace; }
};

class ProbePartyTrace {
public:
    ProbePartyTrace(ProbePartyOptions options, std::ostream& out);
    ~ProbePartyTrace();
    ProbePartyTrace(const ProbePartyTrace&) = delete;
    ProbePartyTrace& operator=(const ProbePartyTrace&) = delete;

    // Takes "--party", "--side" and "--trace-party" (with their values); false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, ProbePartyOptions& options);
    static bool isStep(const std::string& op) { return op == "party"; }

    // After the root's build: the pets, the side, the power lines (a runtime_error when the options
    // want a party and the root is none).
    void start(game::hud::HudElement* root);
    // "party in|out".
    void runStep(const std::string& direction);
    // After a frame: the moved portrait, then the finish events.
    void flush(int frame);
    void stop();

private:
    std::vector<double> currentXs() const;
    void onFinish(rt::Event& event);
    void loadDefinitions();

    ProbePartyOptions m_Options;
    std::ostream& m_Out;
    game::hud::PartySetupCollection* m_Party = nullptr;
    bool m_Listening = false;
    bool m_LoadedDefinitions = false;
    int m_Finishes = 0;
    std::vector<double> m_Xs;
};

} // namespace hudprobe
