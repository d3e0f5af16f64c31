#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace game {
class Player;
}

namespace playerload {

// "promotions --script <file> [--tz=<offset hours>] [--seed=<n>]": the
// promotions on a frozen clock. Each line is "<server seconds> <step>"; the
// first line also runs the load's hooks (store, then promotions). Steps and
// what they print:
//   evaluate          "pair <id> <id>" or "pair none", then every record
//   button            the dialogs opened ("dialog single <id>", "dialog pair <id> <id>", "dialog close <id>")
//   level <n>         the player at level n, its level-up event; dialogs, "button on|off", "regular <id>"
//   setback <event>   the player's event (kLosePvpBattle, kLosePveBattle, kEventOutOfTokens, kOutOfFuel)
//   tick              the one-second update; dialogs, "regular <id>|-1", "regular-stamps start <s> next <s>"
//   buy <item id>     the store's bookkeeping of a purchase; the item's record and the stamps
// A record reads "record <id> eligible <sts> expired <sts> purchased <0|1>".
// Throws contentc::ContentError for a bad line or option.
void playerLoadPromotions(game::Player& player, const std::vector<std::string>& arguments,
                          std::ostream& output);

// "daily <count> [--level=<n>] [--crystallizer=0|1]": the chest the count
// opens, "day <d> of <cycle length> item <name> band <i> reward <k> of <n>
// <kind>:<id>:<value>" ("... none" without a reward). The level and the
// crystallizer default to the loaded player's.
void playerLoadDaily(game::Player& player, const std::vector<std::string>& arguments, std::ostream& output);

} // namespace playerload
