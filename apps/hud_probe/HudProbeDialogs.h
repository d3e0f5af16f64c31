#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace hudprobe {

// One dialog of the dialogs table: the factory creator, its arguments (a JSON
// list, name objects as HudProbeNames.h reads them) and whose world it opens
// over: "fixture" (the stored player of --player-data) or "home" (the
// scenario dialogs.json beside the table, a grown home world).
struct ProbeDialogEntry {
    std::string creator;
    std::string arguments;
    std::string player;
    // More hud_probe options the dialog needs ("--set", "playerType=2").
    std::vector<std::string> options;
    // Frames to run (0: the run's --frames).
    int frames = 0;
};

// The table's entries ({"dialogs": [{"creator", "args", "player", "options", "frames"}]}); throws
// std::runtime_error naming what is wrong with the file.
std::vector<ProbeDialogEntry> readProbeDialogTable(const std::string& path);

// hud_probe --dialogs <table.json> --out <folder> [--only <creator>] [--player-data <reply.amf>]
// [--art <library.zip>]... [--frames N] [--screen-allowed <file>]: opens each dialog of the table
// in a run of its own, with the screen check over its last frame, and writes <folder>/<creator>.png.
// Prints "<creator> <png>" per dialog and the screen check's "screen: ..." lines; exits
// kScreenFaultStatus when a dialog shows a text no player should read, 1 when one cannot open.
int runProbeDialogs(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace hudprobe
