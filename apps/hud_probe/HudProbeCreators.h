#pragma once

#include "rt/lang/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace hudprobe {

// Opens a dialog through the factory creator of that name with positional
// arguments (a JSON array's items); `callback` gets every callback's
// arguments. False for a name that is no creator. A missing argument is
// null, 0, false or "" by its type; tiles, pets and creatures are null.
bool openProbeCreator(const std::string& creator, const std::vector<rt::Value>& arguments,
                      const std::function<void(const std::vector<rt::Value>&)>& callback);

// The creators openProbeCreator knows, in order (the benchmark walks them).
const std::vector<std::string>& probeCreatorNames();

// "dialog <Class> flags <n>[ args <json>]" of a queued dialog (args: a stand-in's kept arguments).
std::string probeDialogLine(const rt::Value& dialog);

} // namespace hudprobe
