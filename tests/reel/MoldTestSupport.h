#pragma once

#include "rt/lang/Value.h"

#include <string>
#include <string_view>

namespace reel::test {

// The parsed JSON text (the description's form before the readers see it).
rt::Value parseJson(std::string_view text);
// The fixture tests/data/reel/<name>, as text.
std::string readFixture(std::string_view name);

} // namespace reel::test
