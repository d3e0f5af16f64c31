#pragma once

#include "rt/Forward.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace defsdump {

// defs_dump <datafile> <Catalogue.key>: the records the client restores from
// one key of a data file (.sno), as text. Each record is its alias, then
// every declared field in declaration order with its value, one per line;
// nested records, lists and maps are indented below the field that holds
// them. NaN, null and negative numbers are shown as they are, texts quoted.
//
// defs_dump <datafile> --lineup <battleId> --seed <n>: the enemy line-up of a
// battle (campaign battles first, then any other battle list of the file)
// made with a generator seeded with n, without a player (dynamic entries
// stay empty) and without art: one line per position 0 to 5,
// "<position>: <species id> <name> level <level> stage <stage> options <a|b,...>"
// or "<position>: -". The same seed prints the same lines.
//
// defs_dump <datafile> --challenge-map <seed> <players> <tier>: the alliance-
// challenge map a client generates for that seed from the file's planet and
// battle tags and tuning (both distributions empty, so [1]), with a neutral
// planet state for every planet the range allows.
//
// defs_dump --challenge-map-inputs <inputs.json> [--defenders]: the same from
// a description {"seed", "players", "tier", "counts": [[players, min, max],
// ...] (the rows of "challengeMapPlanetCounts"), "tags": [{"id", "file"}, ...]
// (the unique images taken from the files as the alliance service does),
// "rarityDistribution": <text>, "spaceshipDistribution": <text>, "states":
// [ids], "battleTags": [{"id", "difficulty", "rarityOrder", "upgrade"}, ...]}.
// Both print "count <n> min <a> max <b>", one line per planet
// "planet <i> name <tag id> image <tag id> stars <s> difficulty <d> rarity <r>
// ship <u> seed <n> checksum <planet checksum at offset 101 + i>", then
// "ChallengeMap checksum: <c>", and with --defenders "defenders <i> tag <id>".
class DefsDump {
public:
    DefsDump() = delete;

    // Returns the exit status: 0 printed, 1 no such key or battle or an
    // unreadable file (after a line on `errors`), 2 a usage error. Log lines
    // of the line-up go to `errors`.
    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
    // The usage lines --help prints: every command and option the tool takes.
    static const char* usage();

    // The text of one value of the table: a list prints each item under its
    // index, anything else prints as itself.
    static void print(const rt::Value& value, std::ostream& output);
};

} // namespace defsdump
