#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace defsdump {

// What to generate: the challenge's seed (its id), player count, tier and
// distribution texts, and the server's planet state ids (without them one
// neutral state per planet the range allows).
struct ChallengeMapRequest {
    uint32_t seed = 0;
    int32_t players = 0;
    int32_t tier = 0;
    std::string rarityDistribution;
    std::string spaceshipDistribution;
    bool hasStates = false;
    std::vector<int32_t> states;
    // Also the neutral defenders' battle tag of every planet.
    bool defenders = false;
};

// Loads the table's tuning and challenge definitions, generates the map as a
// client does and prints it: "count <n> min <a> max <b>", one "planet <i> ..."
// line per planet, "ChallengeMap checksum: <c>", and with defenders one
// "defenders <i> tag <id>" line per planet. 1 (after a line on `errors`)
// when there is no map; log lines go to `errors`.
int printChallengeMap(const rt::Value& table, const ChallengeMapRequest& request, std::ostream& output,
                      std::ostream& errors);
// The same from a JSON description of the inputs (see DefsDump.h).
int printChallengeMapFromInputs(const std::string& path, bool defenders, std::ostream& output,
                                std::ostream& errors);

} // namespace defsdump
