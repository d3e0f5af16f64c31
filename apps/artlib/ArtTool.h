#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace artlib {

// The command line of artlib, for a compiled art library or loose clip:
//
//   artlib check <lib>     one summary line: "symbols <n> (<base> <count>, ...);
//                          declared children <n> (text <t>, clip <c>, symbol <s>);
//                          binding names <b>; missing <m>"
//   artlib dump <lib>      "symbol <name> <base>[ <w>x<h>]" per symbol, then
//                          "  child <name> <kind>" per declared child (kind
//                          text, clip, shape or the symbol placed), and with
//                          a manifest "  need <name> <kind>" per other named
//                          item (a part the code needs), as check counts them
//   artlib render <lib> <symbol> [--frame N|--label L] [--scale S] --out <png>
//                          the symbol on that frame (a picture symbol as it
//                          is), its bounds scaled, as a PNG
//   artlib frames <lib> <symbol> (--label L|--frame N) [--stop] --steps K
//                          after a gotoAndPlay (with --stop a gotoAndStop) on a
//                          new instance: "<step> <frame>" for step 0 and after
//                          each of K frames
//   artlib sheet <lib> [--columns C] [--cell WxH] --out <png> --index <json>
//                          a contact sheet of every symbol, by name: each fitted
//                          into its cell with a 4-pixel margin, its name under it
//                          (fonts show "Aa Бб 12", bitmap fonts "12:34", bitmaps
//                          their picture); the index lists per symbol {"name",
//                          "picture": [x, y, w, h], "label": [x, y, w, h]}
//
// A library that fails its checks prints the fault and exits 1; a usage
// error exits 2.
class ArtTool {
public:
    ArtTool() = delete;

    static constexpr int kDefaultColumns = 20;
    static constexpr int kDefaultCellWidth = 160;
    static constexpr int kDefaultCellHeight = 128;
    static constexpr int kMinCellSide = 32;
    static constexpr int kMaxCellSide = 1024;
    static constexpr int kMaxColumns = 256;
    static constexpr int kSheetMargin = 4;
    static constexpr int kSheetLabelHeight = 16;
    static constexpr int kMaxSheetSide = 16384;

    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
    // The usage lines --help prints: every command and option the tool takes.
    static const char* usage();
};

} // namespace artlib
