#pragma once

#include "rt/lang/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace hudprobe {

// Opens a dialog through the factory creator of that name with positional
// arguments (a JSON array's items); `callback` gets every callback's
// arguments. False for a name that is no creator. A missing argument is
// null, 0, false or "" by its type; tiles, pets and creatures are the name
// objects {"$tile": ...} (HudProbeNames.h: a luid, a scenario building's name
// or {"type": ...}) and {"$pet": index} of the run's player (--player-data or
// --economy) and {"$monster": id} (a new creature of that definition),
// null otherwise; a name object naming nothing throws std::runtime_error.
bool openProbeCreator(const std::string& creator, const std::vector<rt::Value>& arguments,
                      const std::function<void(const std::vector<rt::Value>&)>& callback);

// The creators openProbeCreator knows, in order (the benchmark walks them).
const std::vector<std::string>& probeCreatorNames();

// "dialog <Class> flags <n>[ args <json>]" of a queued dialog (args: a stand-in's kept arguments).
std::string probeDialogLine(const rt::Value& dialog);

} // namespace hudprobe
