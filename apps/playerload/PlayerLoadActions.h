#pragma once

#include <iosfwd>
#include <string>

namespace game {
class Player;
}

namespace playerload {

// "actions <file.json>": runs a patch's action list (a JSON array of plain
// objects, as the data stores them) on the loaded player, whose active
// level stands for the level loaded; its build-table tiles stand on a
// playfield of their own. After each action one line per effect:
// "set <field> <value>" (a patchable field, or a game variable's new
// value), "refused <field>", "state <luid> <state>" (a tile's new state),
// "upgrade <luid> <level>" (a building record's new upgrade), "level <id>"
// (a level load asked for) and "loot <kind>:<id>:<value>" (a reward
// offered). Throws contentc::ContentError for a file that is not an array.
void playerLoadActions(game::Player& player, const std::string& fileName, std::ostream& output);

} // namespace playerload
