#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace objectsprobe {

// The command line of objects_probe, headless; numbers are read and written
// in the runtime's text form:
//
//   objects_probe tint R G B
//       the tint text of an object after setTint(R, G, B, null)
//   objects_probe depth X Y Z PUSH ADJ
//       the depth key of a base object at (X, Y, Z) with depthPush PUSH and
//       depthAdj ADJ after setDepth(true)
//   objects_probe rect W H X Y ROT
//       one "x,y,z" line per cell of a W x H rectangle at (X, Y, 0) with
//       rotation ROT, in the order of getPosGrid(null)
//   objects_probe model-size SW SH TW TH MODE
//       "scale SX SY": a loaded display model of SW x SH art after
//       setWidthHeight(TW, TH, MODE, -1)
//   objects_probe tile-grid W H X Y Z ROT SCALE [edgesOnly] [flattenZ] [noRound]
//       one "x,y,z" line per footprint cell of a tile whose definition is
//       W x H, at (X, Y, Z) with rotation ROT and scale SCALE
//   objects_probe tile-sort TYPE DEFPUSH PUSH X Y Z
//       "x,y,z": the depth-sort position of (X, Y, Z) for a tile of item type
//       TYPE, definition depthPush DEFPUSH and own depthPush PUSH
//   objects_probe tile-size W H ROT SCALE
//       "xTiles N yTiles M" of a W x H definition at rotation ROT and scale SCALE
//   objects_probe atf FILE
//       "WxH" of an ATF header, or "error: " and why it is refused (exit 1)
//   objects_probe scene [--screenshot=PNG]
//       on a dark GPU stage of a headless window: white art tinted (0.5, 0.5,
//       0.5), a selected white model and a collision rectangle's outline;
//       "tinted X,Y" (a stage pixel inside the tinted art) and "outline X,Y"
//       (one on the middle of the outline's first line); the frame as PNG
//
// Log lines go to the error stream.
class ObjectsProbe {
public:
    ObjectsProbe() = delete;

    // 0 when done, 1 for refused data, 2 on a usage error.
    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
    // The usage lines --help prints: every command and option the tool takes.
    static const char* usage();
};

} // namespace objectsprobe
