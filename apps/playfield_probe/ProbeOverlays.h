#pragma once

// The HUD's overlays of the world in the probe's window run: a job timer on
// a building, a placement footprint under one, a coin burst at a stage
// point, the text language, and their "iso", "timer", "cell", "arrows",
// "burst" and "flag" lines after the last frame.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Playfield;
}
namespace game {
class Player;
}
namespace gpu2d::core {
class Gpu2D;
}
namespace game::hud {
class GridFootprint;
class LunarAnimation;
} // namespace game::hud

namespace probeoverlays {

struct Options {
    // --timer=<luid|first>:<remaining>/<duration>
    std::optional<std::string> timerTile;
    double timerRemaining = 0;
    double timerDuration = 0;
    // --footprint=<x>x<y>
    std::optional<std::pair<int32_t, int32_t>> footprint;
    // --burst=<amount>[:dust][:explode]@<x>,<y>
    std::optional<int32_t> burstAmount;
    bool burstDust = false;
    bool burstExplode = false;
    double burstX = 0;
    double burstY = 0;
    std::optional<int32_t> language;
    bool print = false;

    bool any() const { return timerTile || footprint || burstAmount || language || print; }
};

// 1 when the argument is one of these flags, -1 when it is one with a bad
// value, 0 otherwise.
int parse(const std::string& argument, Options& options);

// Before the level loads: the HUD's art, UI image names, second timer and
// the framework instance the overlays use (once any overlay is asked for).
void prepare(const Options& options, gpu2d::core::Gpu2D& gpu);

// Made after the level's load, before the frames run.
class Overlays {
public:
    Overlays(const Options& options, engine::Playfield& playfield, const game::Player& player,
             gpu2d::core::Gpu2D& gpu);
    ~Overlays();
    // False (with the reason on stderr) when the timer's building is unknown.
    bool ok() const { return m_Ok; }
    void print(std::ostream& out) const;

private:
    Options m_Options;
    engine::Playfield& m_Playfield;
    gpu2d::core::Gpu2D& m_Gpu;
    int32_t m_TimerLuid = -1;
    std::shared_ptr<game::hud::GridFootprint> m_Footprint;
    std::shared_ptr<game::hud::LunarAnimation> m_Burst;
    bool m_Ok = true;
};

} // namespace probeoverlays
