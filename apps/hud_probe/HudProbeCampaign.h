#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace game::hud {
class HudElement;
}

namespace hudprobe {

// The campaign screen's parts of the symbol mode.
//   --ratings '<planet>:<battle>=<bits>,<battle>=<bits>,...,<planet>:<battle>=<bits>,...'
//                   the stored player's campaign progress becomes these ratings alone (a battle
//                   takes the planet named before it; bits 0 to 7, one per star)
//   --print-campaign  after a frame that changed it, while a campaign screen is queued:
//                   "frame <n> map <shown|hidden> planet <id|-> selected <battle id|-> stars
//                   <b0><b1><b2> runes <loot id>@<x>,...|-", then per mission button in battle
//                   order "mission <battle id> rating <r> at <x> <y> size <w> <h> scale <s> frame
//                   <label> locked <0|1>" (its place in "planetParent", the art's unscaled size)
//   script line "<frame> mission <battle id>": a tap on that mission button's "battleButton"
struct ProbeRating {
    int32_t planet = 0;
    int32_t battle = 0;
    int32_t bits = 0;
};
// A runtime_error naming the entry that is not "<planet>:<battle>=<bits>" or "<battle>=<bits>".
std::vector<ProbeRating> parseProbeRatings(const std::string& text);
// On the stored player: every earlier rating goes; a planet or battle that is not in the
// campaign is a runtime_error naming it.
void applyProbeRatings(const std::vector<ProbeRating>& ratings);

// The --print-campaign block of the queued campaign screen; "" without one.
std::string probeCampaignState();

// Presses the mission button of that battle as a player does ("<frame> mission: <id> is
// <why>" when a player could not); a runtime_error when the screen shows no such button.
void probeMission(int32_t battleId, int frame, std::ostream& out);

// The planet list's parts of the symbol mode.
//   --print-planets  "<frame> reported <count left>" at each planet art's report, "<frame>
//                   flattened objects <n>" when the list draws its entries into one picture,
//                   and at the end per entry in list order "planet <id> progress \"<text>\"
//                   lock <0|1> rect <x> <y> <w> <h>|-" (the tap rectangle, "-" before the art)
// Starts the per-frame lines; `frame` is read at each line.
void watchProbePlanets(const int& frame, std::ostream& out);
void unwatchProbePlanets();
// The end lines of the planet list under `root` (itself or a child element); none without one.
void printProbePlanets(const game::hud::HudElement* root, std::ostream& out);

} // namespace hudprobe
