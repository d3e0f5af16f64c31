#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace playerload {

// The command line of playerload:
//
//   playerload <reply.amf> [--data=<file>] [--other] [--saves]
//
// Reads a load reply [info, blobs, playerId] (AMF 3, as `contentc io2blobs`
// writes it), brings up the definition catalogues from the data (a data file
// .sno or a content folder; the bundled content by default), and loads the
// reply's player through the save-data transport's reply handling and the
// player's own load, as the main player or, with --other, as another player
// (read-only records). Neighbours the player calls are the logging defaults.
// The server time is 1,000,000 s.
//
// Output: one line per runtime table the load builds, then the "IO2 error:"
// lines of the log in order, then with --saves one line per save envelope
// that the load queued ("save <type> <path> <data as JSON>"). Other log
// lines go to the error stream.
class PlayerLoadTool {
public:
    PlayerLoadTool() = delete;

    // Returns 0 when loaded, 1 when the files cannot be read, 2 on a usage error.
    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
};

} // namespace playerload
