#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace playerload {

// The command line of playerload:
//
//   playerload <reply.amf> [--data=<file>] [--other] [--saves] [--grant <rewards.json>]
//   playerload <reply.amf> [--data=<file>] [--clock=<server seconds>] [--seed=<n>] <command> [args]
//
// Reads a load reply [info, blobs, playerId] (AMF 3, as `contentc io2blobs`
// writes it), brings up the definition catalogues from the data (a data file
// .sno or a content folder; the bundled content by default), and loads the
// reply's player through the save-data transport's reply handling and the
// player's own load, as the main player or, with --other, as another player
// (read-only records). Neighbours the player calls are the logging defaults
// but for the few playerload/PlayerLoadServices.h answers. The server time is
// 1,000,000 s unless --clock says otherwise.
//
// --grant (main player only; with --other a usage error) then registers the
// player's reward handlers and offers each reward of the file (contentc's
// JSON notation: a list of com.vexmoor.engine.RewardTag records) through them
// as the loot service would; draws come from a seeded source.
//
// Output: one line per runtime table the load builds, then the "IO2 error:"
// lines of the log in order, then with --grant per reward its line and what
// it changed (playerload/PlayerLoadGrant.h), then the command's lines, then
// with --saves one line per save envelope queued ("save <type> <path> <data
// as JSON>"). Other log lines go to the error stream.
//
// A command (main player only) runs after the load: the server time is
// --clock (1,000,000 s without it), the general random source draws from a
// seeded generator (--seed, 1 without it), the definitions' bindings and the
// building catalogue start, the economy sees the player's active level as the
// level loaded, and the event hub listens to the player. Commands:
// `conditions <file.json>` (playerload/PlayerLoadConditions.h), `roll`
// (playerload/PlayerLoadRoll.h), `missions` and `notify`
// (playerload/PlayerLoadMissions.h); these two take the rest of the line.
class PlayerLoadTool {
public:
    PlayerLoadTool() = delete;

    // Returns 0 when loaded, 1 when the files cannot be read, 2 on a usage error.
    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
    // The usage lines --help prints: every command and option the tool takes.
    static const char* usage();
};

// A command argument that is a whole decimal number from min to max; none otherwise.
std::optional<long long> playerLoadInteger(const std::string& text, long long min, long long max);

} // namespace playerload
