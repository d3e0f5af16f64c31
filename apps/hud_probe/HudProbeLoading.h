#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class NativeStage;
}

namespace hudprobe {

// The probe's loading screens, level-up splash and developer player tools:
//   --loading plain|first   the factory's loading screen on the probe's "loadingUi" layer
//   --progress <done>/<steps>[,<level>/<cap>][,initial]
//                           that many start-up steps (done of them complete) and, with a level, a
//                           game at that loading progress (its initial load with "initial")
//   --tips <n>              n first-time tips "tip 0" ... and the service started
//   --level-up <frame>      the level-up splash at the start of that frame
//   --debug-players <json>  a list of identities (UuidPlayerIdPair fields) in a debug build
//   --print-loading         per frame "loading progress <p> tip "<t>" done <0|1>"; once
//                           "splash <name> x <x> y <y> w <w> h <h>" and "gameLoad <x> <y> <w> <h>";
//                           "<frame> levelup on|off" when it changes; "row <name> y <y>" per row;
//                           with --debug-players a shown ten-key pad, "<frame> numpad "<digits>""
//                           when its digits change and "<frame> select <json list>" per
//                           selection asked for (the arguments in call order)
class LoadingProbe {
public:
    LoadingProbe();
    ~LoadingProbe();

    // Takes this probe's options out of the arguments; throws std::runtime_error on a bad value.
    std::vector<std::string> takeOptions(const std::vector<std::string>& arguments);
    bool active() const;
    // After the libraries are loaded and the native layers exist.
    void start(rt::NativeStage& stage, std::ostream& out);
    // At the start of a frame, before its events.
    void beforeFrame(int frame);
    // After the frame's events and the HUD pass.
    void afterFrame(int frame, std::ostream& out);
    void finish();

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace hudprobe
