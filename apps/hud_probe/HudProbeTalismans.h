#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game::tracked {
class CrystalDataVO;
class TalismanCrystalDataVO;
} // namespace game::tracked
namespace rt {
class Value;
}

namespace hudprobe {

// The symbol mode's crystals and sockets (with --player-data).
//   --crystals '<element>:<attack>:<defence>,…'  those crystals, in order, as finished storage jobs of
//                         the stored player's first crystallizer (one is placed when there is none)
//   --sockets <talisman index>=<lock>,…  the talisman gets unlocked elemental sockets with those
//                         element locks, each with its saved record (name object {"$socket": [t, s]})
//   --print-crystals      after frame 0 and each frame that changed them: "<frame> storage
//                         <e:a:d,…|->" and, per socket of --sockets, "<frame> socket <t>:<s> <e:a:d|empty>"
//                         and, after a frame that changed the player's lunar, "<frame> lunar <n>"
struct ProbeTalismanOptions {
    bool storeCrystals = false;
    std::vector<std::array<int32_t, 3>> crystals;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> sockets;
    bool printCrystals = false;
    bool any() const { return storeCrystals || !sockets.empty() || printCrystals; }
};

class ProbeTalismanTrace {
public:
    ProbeTalismanTrace(ProbeTalismanOptions options, std::ostream& out);

    // Takes "--crystals", "--sockets" and "--print-crystals" (with their values); false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeTalismanOptions& options);

    // After the player's load: the sockets and the stored crystals (a runtime_error without a player).
    void setUp();
    // The changed lines of --print-crystals.
    void flush(int frame);

private:
    std::vector<std::string> currentLines() const;

    ProbeTalismanOptions m_Options;
    std::ostream& m_Out;
    std::vector<std::string> m_Printed;
    // The lunar the last flush saw; none before the first.
    std::optional<int32_t> m_Lunar;
};

// "<element>:<attack>:<defence>", or "empty" for no crystal.
std::string probeCrystalText(const game::tracked::CrystalDataVO* crystal);
// Socket `socket` of the stored player's talisman `talisman` ({"$socket": [t, s]}).
std::shared_ptr<game::tracked::TalismanCrystalDataVO> probeSocket(const rt::Value& numbers);

} // namespace hudprobe
