#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Playfield;
}

namespace navprobe {

// A playfield built from a text map (below) through the level loader, with
// the tile catalogue and services it needs, set as the path finder's. The
// statics it touches are reset when it goes. One at a time.
class NavProbeMap {
public:
    explicit NavProbeMap(const std::string& text);
    ~NavProbeMap();
    NavProbeMap(const NavProbeMap&) = delete;
    NavProbeMap& operator=(const NavProbeMap&) = delete;

    // Empty when the map loaded, otherwise why not.
    const std::string& failure() const { return m_Failure; }
    const std::shared_ptr<engine::Playfield>& playfield() const { return m_Playfield; }

private:
    std::string m_Failure;
    std::shared_ptr<engine::Playfield> m_Playfield;
};

// The command line of nav_probe, headless, on a playfield whose tiles enter
// as the level loader adds them; numbers in the runtime's text form:
//
//   nav_probe MAP path SX,SY,SZ GX,GY,GZ [--shortRange] [--maxIterations=N]
//             [--maxTileLookups=N] [--distThresh=D] [--ignoreGoalPosCollision]
//       "path N" and N lines "x,y,z", or "null"; then "lookups N"
//   nav_probe MAP ground X,Y,Z [--currentGroundZ=V]
//       the ground height under the position
//   nav_probe MAP walk AX,AY,AZ BX,BY,BZ
//       "true" or "false": whether a straight walk from A to B is possible
//
// MAP is a file, or the map itself with its rows separated by "/". Row k is
// y = k, character j is x = j: "." nothing, "0"-"9" a floor at that level,
// "#" a level-0 wall, "L"/"R" a left/right ramp at level 0, "l"/"r" at level 1.
// The path finder's log lines go to the error stream.
class NavProbe {
public:
    NavProbe() = delete;

    // 0 when done, 2 on a usage error, 1 when the map does not load.
    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
    // The usage lines --help prints: every command and option the tool takes.
    static const char* usage();
};

} // namespace navprobe
