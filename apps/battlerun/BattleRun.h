#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace battlerun {

// One battle fought headless, without a server:
//
//   battlerun <player.json> <enemy.json> --seed=<n> [--data=<content>]
//             [--play=first] [--start-actions=<file>]
//             [--chests=<lunar>:<options>] [--limit=<ticks>] [--events]
//
// A line-up is a JSON array of at most six beast plain objects (null: an empty
// place; the index is the position). --data names a content folder or a
// compiled data file (default: the bundled content). Without --play no
// orders are given; --play=first: on every tick each ready beast, side 1
// then 2 in position order, attacks the first target of the other side. A
// frame that starts at battle time >= the limit (default 2700) ends the
// battle. Start actions are a JSON array of objects with the start action
// record's field names.
//
// The output holds only the run's lines (see BattleTranscript); log lines go
// to the error stream.
class BattleRun {
public:
    BattleRun() = delete;

    // 0 when done, 1 when the content or an input cannot be read, 2 on a usage error.
    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
};

} // namespace battlerun
