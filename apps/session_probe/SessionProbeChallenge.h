#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sessionprobe {

// The alliance challenge operations of --script (rows of the table in
// SessionProbeScript.cpp):
//   challenge                    the player's alliance, then the refresh with players:
//                                  challenge <id> status <s> event <id> planets <n> points <p0> <p1>
//                                  (challenge none status <s> without one), the map's
//                                  "ChallengeMap checksum: <c>" line, per planet
//                                  planet <i> alliance <a> player <p> party <i,i,...|->,
//                                  per participant by id
//                                  player <id> points <p> pending <q> defending <n>
//   challenge-register, challenge-deregister
//                                challenge-status <s> after the alliance's reload
//   challenge-abandon <planet>   the challenge lines of the merged reply
//   challenge-pets <planet>      pets <indexes> the player may send there
//   challenge-attack <planet> <win|lose>
//                                the start, the battle's registration (type 3) and the
//                                result as the battle's end reports it (a won party of
//                                the lowest index defending no planet, the stolen report
//                                first over a held planet), then
//                                  attack <planet> ok | attack <planet> refused "<key>"
//                                  planet <i> holder <id> points <holder's points>
//                                (arguments: planet, 1 to win, the player's id)
//   challenge-screen             the refreshed challenge's screen as the alliance panel
//                                opens it (showChallengeMap), 10 s of frames from the
//                                step's start, then
//                                  screen mine <n> enemy <n> left "<name>" right "<name>"
//                                  fuel "<text>"|hidden
//                                (the planets each side holds, the alliance records held
//                                for its sides, the next-fuel text; screen none without one)
//   challenge-standings          the standings dialog opened as the challenge screen opens
//                                it (it fetches the players itself), then, once its wait
//                                ended, standings <id>:<points> ... in its order
//   challenge-claim              the player's alliance refreshed (a finished challenge's
//                                reward is paid and claimed then), then the first reward
//                                paid in this run and not yet printed:
//                                  reward lunar <l> gems <g> tokens <t> | reward none
struct ChallengeProgress {
    std::function<bool()> done;
};

// From the script's start on, the rewards paid are kept for challenge-claim.
void collectChallengeRewards();

// Starts the operation of that name; `idle` tells when every reply is handled.
ChallengeProgress startChallengeOperation(std::string_view name, const std::vector<int32_t>& arguments,
                                          std::function<void(const std::string&)> print,
                                          std::function<bool()> idle);

} // namespace sessionprobe
