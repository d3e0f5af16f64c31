#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace battlerun {

// One battle fought headless, without a server:
//
//   battlerun <player.json> <enemy.json> --seed=<n> [--data=<content>]
//             [--play=first|auto] [--difficulty=<0..100>] [--items=<file>]
//             [--out=<file>] [--start-actions=<file>]
//             [--chests=<lunar>:<options>] [--limit=<ticks>] [--events]
//             [--widgets=<png> [--stage=<W>x<H>]]
//   battlerun --replay=<file> [--data=<content>] [--events]
//
// A line-up is a JSON array of at most six beast plain objects (null: an empty
// place; the index is the position). --data names a content folder or a
// compiled data file (default: the bundled content). Without --play no
// orders are given; --play=first: on every tick each ready beast, side 1
// then 2 in position order, attacks the first target of the other side. A
// frame that starts at battle time >= the limit (default 2700) ends the
// battle unfinished: "result outcome=unfinished" and status 3. Start actions are a JSON array of objects with the start action
// record's field names.
//
// --play=auto: both AIs fight (the enemy at --difficulty, default 50) with
// the general random source drawn from the seed, so one seed gives one
// battle. --items: [{"id", "level", "tick" >= 1, "pos"}], held from the start
// and used on the player's beast at pos after the frame that reaches the tick
// when the item accepts it. --out: the battle record's text. --replay plays a
// record and prints the same lines, then "record outcome= end= matches=";
// a record it refuses: "cannot play: <reason>" and status 2.
//
// --widgets=<png> [--stage=WxH] draws the started battle's pictures instead
// of fighting it (see BattleRunWidgets); it takes no orders or items.
//
// The output holds only the run's lines (see BattleTranscript); log lines go
// to the error stream.
class BattleRun {
public:
    BattleRun() = delete;

    // 0 when done, 1 when the content or an input cannot be read, 2 on a usage
    // error, 3 when the tick limit cut the battle off.
    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
    // The usage lines --help prints: every command and option the tool takes.
    static const char* usage();
};

} // namespace battlerun
